// A text area from construction to finishing and cloning: the switches it takes from its formatting object, its
// font and size, its texts, and its announcements to the line that holds it.
#include "areas/text/TextArea.h"

#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "common/ZuChar.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "common/ZuPrefetch.h"
#include "engine/FContext.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "fotree/ObjectFontSwitches.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmTextDecoration.h"

#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using ZuFontService_NS::FS_Tag;

// The kerning and ligature bits that FObject::getKerningMode and getLigatureMode answer.
namespace KerningMode {
constexpr int Pair = 0x800;
constexpr int Contextual = 0x1000;
} // namespace KerningMode
namespace LigatureMode {
constexpr int Latin = 0x2;
constexpr int Kana = 0x4;
constexpr int Jamo = 0x8;
} // namespace LigatureMode

// The glyph string's option that keeps zero-width joiners in the substituted text.
constexpr int s_joinersInReplacedText = 0x4000;

// The East Asian glyph variants that a Japanese glyph tag stands for.
struct GlyphTagVariant
{
    FS_Tag tag;
    ZuName variant;
};
const GlyphTagVariant s_japaneseGlyphVariants[] = {
    {ZuFontService_NS::FS_MakeTag('h', 'o', 'j', 'o'), name::hojo_kanji},
    {ZuFontService_NS::FS_MakeTag('j', 'p', '0', '4'), name::jis04},
    {ZuFontService_NS::FS_MakeTag('j', 'p', '7', '8'), name::jis78},
    {ZuFontService_NS::FS_MakeTag('j', 'p', '8', '3'), name::jis83},
    {ZuFontService_NS::FS_MakeTag('j', 'p', '9', '0'), name::jis90},
    {ZuFontService_NS::FS_MakeTag('n', 'l', 'c', 'k'), name::nlckanji},
    {ZuFontService_NS::FS_MakeTag('s', 'm', 'p', 'l'), name::simplified},
    {ZuFontService_NS::FS_MakeTag('t', 'r', 'a', 'd'), name::traditional},
};

// The formatting objects whose number text is corrected once its target is known.
bool isPendingNumberObject(const FObject* fo)
{
    return fo->isA(FOPageNumber::s_typeID) || fo->isA(FOPageNumberCitation::s_typeID) ||
           fo->isA(KZNOFootnoteNumber::s_typeID) || fo->isA(KZNOFootnoteNumberCitation::s_typeID);
}

} // namespace

TextArea::TextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : InlineArea(document, generatedBy), QmTextDecoration(this)
{
    FObject* fo = getFObject();
    takeTraitSwitches(fo);
    if (!fo)
        return;
    takeGlyphOrientation(fo->checkGlyphOrientation());
    takeFontSwitches(*fo);
}

TextArea::~TextArea() = default;

namespace {

// Layout makes and frees text areas by the thousand a page, one for each word and each space, and a text area is too
// large for the C library's cache of small blocks: each block freed went back through the library's bins and was
// split off them again for the next word, some 2% of a prose run. A thread keeps the blocks of the text areas it
// frees, about a page's worth, for the next ones it makes. The blocks of classes derived from TextArea, which are
// larger, and those past the page's worth go back to the library, and so does every block in a build with the
// address sanitizer, which is to see each use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t s_spareTextBlocks = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t s_spareTextBlocks = 0;
#else
constexpr std::size_t s_spareTextBlocks = 2048;
#endif
#else
constexpr std::size_t s_spareTextBlocks = 2048;
#endif

struct SpareTextBlocks
{
    SpareTextBlocks() = default;
    SpareTextBlocks(const SpareTextBlocks&) = delete;
    SpareTextBlocks& operator=(const SpareTextBlocks&) = delete;
    // The blocks go back when the thread ends; a text area freed after that goes back at once.
    ~SpareTextBlocks()
    {
        while (head) {
            void* block = head;
            head = *static_cast<void**>(block);
            ::operator delete(block, sizeof(TextArea));
        }
        count = s_spareTextBlocks;
    }

    void* head = nullptr; // each block holds the next in its first bytes
    std::size_t count = 0;
};

// Found at a fixed offset, as the other thread-local variables that every word reads (see DEVELOPERS.md).
thread_local SpareTextBlocks t_spareTextBlocks [[gnu::tls_model("initial-exec")]];

} // namespace

void* TextArea::operator new(std::size_t size)
{
    SpareTextBlocks& spare = t_spareTextBlocks;
    if (size != sizeof(TextArea) || !spare.head)
        return ::operator new(size);
    void* block = spare.head;
    spare.head = *static_cast<void**>(block);
    --spare.count;
    // The next block is fetched for writing now, while this one is made and laid out: a block freed with its page
    // has long left the cache, and the locked count operations after the constructor would each wait for its
    // stores to reach memory.
    if (spare.head)
        ZuCommonNS::prefetchForWriting(spare.head, sizeof(TextArea));
    return block;
}

void TextArea::operator delete(void* block, std::size_t size) noexcept
{
    SpareTextBlocks& spare = t_spareTextBlocks;
    if (size != sizeof(TextArea) || spare.count >= s_spareTextBlocks) {
        ::operator delete(block, size);
        return;
    }
    *static_cast<void**>(block) = spare.head;
    spare.head = block;
    ++spare.count;
}

void TextArea::takeGlyphOrientation(int orientation)
{
    struct Bit
    {
        int result;
        std::uint32_t flag;
    };
    static constexpr Bit s_bits[] = {
        {GlyphOrientationResult::HorizontalAngle | GlyphOrientationResult::VerticalAngle, TextFlag::GlyphOrientation},
        {GlyphOrientationResult::SnapsUpright, TextFlag::VerticalUprightAngle},
        {GlyphOrientationResult::SnapsQuarter, TextFlag::VerticalQuarterAngle},
        {GlyphOrientationResult::TextOrientation, TextFlag::TextOrientation},
        {GlyphOrientationResult::Upright, TextFlag::Upright},
        {GlyphOrientationResult::Mixed, TextFlag::Mixed},
        {GlyphOrientationResult::Sideways, TextFlag::Sideways},
    };
    for (const Bit& bit : s_bits)
        if (orientation & bit.result)
            setTextFlag(bit.flag);
}

namespace {
// The innermost producer's shared switches on this thread.
thread_local TextArea::SharedReads* s_sharedReads [[gnu::tls_model("initial-exec")]] = nullptr;
} // namespace

struct TextArea::SharedReads::Traits
{
    std::uint32_t textFlags;
    ZuName textJustify;
};

struct TextArea::SharedReads::Switches
{
    bool pairKerning, latinLigatures, kanaLigatures, jamoLigatures;
    GyrText::QmText::FontVariants variants;
    ZuFontService_NS::FS_FontFeatureSettings features;
};

struct TextArea::SharedReads::Paint
{
    Paint(bool sharedPaint, const ZuColor& fill, const ZuColor& stroke, float width)
        : shared(sharedPaint), color(fill), strokeColor(stroke), strokeWidth(width), colorValue(fill)
    {
    }

    bool shared; // false where the object is laid out in a first line's copy
    ZuColor color;
    ZuColor strokeColor;
    float strokeWidth;
    // The colour as the attribute holds it, made once for every run that shares it.
    ZuValue colorValue;
};

TextArea::SharedReads::SharedReads(const FObject& fo, const std::pair<QmSpace, QmSpace>* spacing,
                                   const GyrText::QmText::FontVariants* variants,
                                   const ZuFontService_NS::FS_FontFeatureSettings* features,
                                   const std::shared_ptr<const ObjectFontSwitches>* switches)
    : m_fo(fo), m_spacing(spacing), m_variants(variants), m_features(features), m_objectSwitches(switches),
      m_outer(s_sharedReads)
{
    s_sharedReads = this;
}

const std::pair<QmSpace, QmSpace>* TextArea::SharedReads::textSpacingOf(const FObject* fo)
{
    const SharedReads* shared = s_sharedReads;
    return shared && &shared->m_fo == fo ? shared->m_spacing : nullptr;
}

TextArea::SharedReads::~SharedReads()
{
    s_sharedReads = m_outer;
}

// A new area has no traits of its own yet: what it reads comes from its object, the same for every run of the
// object's text that a producer makes.
void TextArea::takeTraitSwitches(const FObject* fo)
{
    SharedReads* shared = s_sharedReads;
    const bool sharable = fo && shared && &shared->m_fo == fo;
    if (sharable && !shared->m_traits)
        shared->m_traits.reset(new SharedReads::Traits(readTraitSwitches()));
    const SharedReads::Traits traits = sharable ? *shared->m_traits : readTraitSwitches();
    setTextFlag(traits.textFlags);
    m_textFont.setTextJustify(traits.textJustify);
}

ZuCommonNS::ZuLang TextArea::getRunLang(std::optional<ZuCommonNS::ZuLang>* objectLang) const
{
    SharedReads* shared = s_sharedReads;
    const FObject* fo = getFObject();
    std::optional<ZuCommonNS::ZuLang>* kept = shared && fo && &shared->m_fo == fo ? &shared->m_lang : objectLang;
    // An area that holds a language or country of its own reads it, as getTrait does.
    if (!kept || !fo || hasAttributeNS({}, fp::language.toName()) || hasAttributeNS({}, fp::country.toName()))
        return getLang();
    if (!*kept)
        *kept = getLang();
    return **kept;
}

TextArea::SharedReads::Traits TextArea::readTraitSwitches() const
{
    SharedReads::Traits traits{0, ZuName()};
    if (getTrait(fp::soft_hyphen_treatment).getNameValue() == name::preserve)
        traits.textFlags |= TextFlag::SoftHyphensPreserved;
    if (const QmSettings* settings = getSettings())
        if (GyrFont::QmFontManager* fonts = settings->getFontManager(); fonts && fonts->isGlyphFallback())
            traits.textFlags |= TextFlag::GlyphFallback;
    traits.textJustify = getTrait(fp::text_justify).getNameValue();
    if (isTrueKeyword(getTrait(fp::no_break_space_justify).getNameValue()))
        traits.textFlags |= TextFlag::NoBreakSpaceJustify;
    const FObject* fo = getFObject();
    if (fo && fo->getComputedProperty(fp::direction, this).getNameValue() == name::rtl)
        traits.textFlags |= TextFlag::RightToLeft;
    return traits;
}

void TextArea::takeFontSwitches(const FObject& fo)
{
    SharedReads* shared = s_sharedReads;
    // A character reads its glyph selection through the area; it is made one run at a time anyway.
    if (!shared || &shared->m_fo != &fo || fo.isA(FOCharacter::s_typeID)) {
        readFontSwitches(fo);
        return;
    }
    if (!shared->m_switches) {
        readFontSwitches(fo, shared->m_variants, shared->m_features, shared->m_objectSwitches);
        shared->m_switches.reset(
            new SharedReads::Switches{hasFlag2(AreaFlag2::TextPairKerning), hasFlag2(AreaFlag2::TextLatinLigatures),
                                      hasFlag2(AreaFlag2::TextKanaLigatures), hasFlag3(AreaFlag3::TextJamoLigatures),
                                      m_fontVariants, m_featureSettings});
        return;
    }
    const SharedReads::Switches& switches = *shared->m_switches;
    setFlag2(AreaFlag2::TextPairKerning, switches.pairKerning);
    setFlag2(AreaFlag2::TextLatinLigatures, switches.latinLigatures);
    setFlag2(AreaFlag2::TextKanaLigatures, switches.kanaLigatures);
    setFlag3(AreaFlag3::TextJamoLigatures, switches.jamoLigatures);
    m_fontVariants = switches.variants;
    m_featureSettings = switches.features;
}

void TextArea::readFontSwitches(const FObject& fo, const GyrText::QmText::FontVariants* objectVariants,
                                const ZuFontService_NS::FS_FontFeatureSettings* objectFeatures,
                                const std::shared_ptr<const ObjectFontSwitches>* objectSwitches)
{
    // A character reads its glyph selection through the area, after these.
    std::shared_ptr<const ObjectFontSwitches> shared;
    if (!fo.isA(FOCharacter::s_typeID))
        shared = objectSwitches ? *objectSwitches : fo.getSharedFontSwitches();
    const int kerning = shared ? shared->kerningMode : fo.getKerningMode();
    std::uint8_t kerningSwitches = 0;
    setFlag2(AreaFlag2::TextPairKerning, (kerning & KerningMode::Pair) != 0);
    if (kerning & KerningMode::Pair)
        kerningSwitches |= GyrText::QmText::FontVariants::PairKerning;
    if (kerning & KerningMode::Contextual)
        kerningSwitches |= GyrText::QmText::FontVariants::ContextualKerning;
    m_fontVariants.setKerning(kerningSwitches);

    const int ligatures = fo.getLigatureMode();
    std::uint8_t ligatureSwitches = 0;
    if (ligatures & LigatureMode::Latin) {
        ligatureSwitches |= GyrText::QmText::FontVariants::LatinLigatures;
        setFlag2(AreaFlag2::TextLatinLigatures);
    }
    if (ligatures & LigatureMode::Kana) {
        ligatureSwitches |= GyrText::QmText::FontVariants::KanaLigatures;
        setFlag2(AreaFlag2::TextKanaLigatures);
    }
    if (ligatures & LigatureMode::Jamo) {
        ligatureSwitches |= GyrText::QmText::FontVariants::JamoLigatures;
        setFlag3(AreaFlag3::TextJamoLigatures);
    }
    m_fontVariants.setLigatures(ligatureSwitches);

    const FS_Tag japaneseTag = shared ? shared->japaneseGlyphTag : fo.getJapaneseGlyphTag();
    for (const GlyphTagVariant& entry : s_japaneseGlyphVariants)
        if (entry.tag == japaneseTag)
            m_fontVariants.setValue(entry.variant, std::vector<int>());

    const auto [alternateTag, alternateIndex] = shared ? shared->alternateGlyph : fo.getAlternateGlyph();
    if (alternateTag == ZuFontService_NS::FS_MakeTag('a', 'a', 'l', 't'))
        m_fontVariants.setValue(name::aalt, alternateIndex);
    else if (alternateTag == ZuFontService_NS::FS_MakeTag('n', 'a', 'l', 't'))
        m_fontVariants.setValue(name::nalt, alternateIndex);

    // The object's variants only add keywords: read into switches without keywords of their own, they are the
    // keywords the producer read.
    if (objectVariants && !m_fontVariants.isSet()) {
        const std::uint8_t kerningRead = m_fontVariants.getKerning();
        const std::uint8_t ligaturesRead = m_fontVariants.getLigatures();
        m_fontVariants = *objectVariants;
        m_fontVariants.setKerning(kerningRead);
        m_fontVariants.setLigatures(ligaturesRead);
    } else {
        fo.getFontVariants(m_fontVariants);
    }
    if (objectFeatures && m_featureSettings.isEmpty())
        m_featureSettings = *objectFeatures;
    else
        fo.getFontFeatureSettings(m_featureSettings);

    if (fo.isA(FOCharacter::s_typeID)) {
        static const FPName s_glyphSelections[] = {fp::glyph_number, fp::glyph_number_alternate};
        for (const FPName& property : s_glyphSelections) {
            const int glyph = fo.getComputedProperty(property, this).getIntegerValue();
            if (glyph != 0) {
                m_fontVariants.setValue(property.getLocalName(), glyph);
                break;
            }
        }
    }
}

ZuName TextArea::getAreaName() const
{
    return name::Text;
}

void TextArea::setTextFont(const UnicodeString& text, GyrFont::QmFont* font, ZuLength size, float sizeAdjust,
                           ZuScript script)
{
    m_textFont.setFont(font);
    setFontSize(size, sizeAdjust);
    m_textFont.setScript(script);
    setText(text);
}

void TextArea::setFontSize(ZuLength size, float sizeAdjust)
{
    m_textFont.setSpecifiedFontSize(size);
    const GyrFont::QmFont* font = m_textFont.getFont();
    ZuLength used = size;
    if (sizeAdjust > 0 && font && font->getXHeight() > 0 && !size.isAuto())
        used = size * sizeAdjust / font->getXHeight();
    const float ownAdjustment = font && font->getFontInfo() ? font->getFontInfo()->getFontSizeAdjust() : 1.0f;
    m_textFont.setFontSize(used * ownAdjustment);
}

void TextArea::setText(const UnicodeString& text)
{
    // The glyph string keeps bits 0 to 2 as they are; the four joiner bits move up one place there.
    constexpr std::uint32_t s_keptBits =
        TextFlag::SoftHyphensPreserved | TextFlag::NoBreakSpaceJustify | TextFlag::RightToLeft;
    constexpr std::uint32_t s_joinerBits = TextFlag::PrecededByJoiner | TextFlag::FollowedByJoiner |
                                           TextFlag::PrecededByNonJoiner | TextFlag::FollowedByNonJoiner;
    int options = int(m_textFlags & s_keptBits) | int((m_textFlags & s_joinerBits) << 1);
    if (GyrFont::QmStringWithGlyphInfo::includeZWNJZWJinReplacedText(m_textFont.getScript()))
        options |= s_joinersInReplacedText;
    m_textFont.setText(text, options);
}

UnicodeString TextArea::getText() const
{
    return getTextRef();
}

const UnicodeString& TextArea::noText()
{
    static const UnicodeString s_noText;
    return s_noText;
}

UnicodeString TextArea::getReplacedText() const
{
    const GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    return glyphs ? glyphs->getReplacedText() : UnicodeString();
}

GyrFont::QmFont* TextArea::getFont(bool fromTraits) const
{
    if (GyrFont::QmFont* font = m_textFont.getFont())
        return font;
    return InlineArea::getFont(fromTraits);
}

ZuLength TextArea::getFontSize() const
{
    return m_textFont.getFontSize();
}

ZuLength TextArea::getFontSizeOrg() const
{
    return m_textFont.getSpecifiedFontSize();
}

ZuScript TextArea::getScript() const
{
    return m_textFont.getScript();
}

const GyrFont::QmStringWithGlyphInfo* TextArea::getTextWithGlyphInfo() const
{
    return m_textFont.getTextWithGlyphInfo();
}

bool TextArea::isCJKDistribute() const
{
    return m_textFont.isCJKDistribute();
}

const QmTextDecoration* TextArea::getTextDecoration() const
{
    return hasFlag(AreaFlag::TextDecoration) ? static_cast<const QmTextDecoration*>(this) : nullptr;
}

ZuLength TextArea::getTextDepth() const
{
    return getBaselineAfter();
}

ZuLength TextArea::getTextAltitude() const
{
    return getAllocContentOffset(QmSide(QmSide_after)) + getAllocContentOffset(QmSide(QmSide_before)) +
           getBPDimRange().value - getBaselineAfter();
}

void TextArea::truncateText(int start, int length)
{
    m_textFont.truncateText(start, length, nullptr);
}

void TextArea::setTruncateText(const TextArea& source, int start, int length)
{
    m_textFont.truncateText(start, length, source.m_textFont.getTextWithGlyphInfo());
}

// A run opens and closes as a plain area: its extents are its text's, not those the inline steps would compute.
void TextArea::begin()
{
    Area::begin();
    initOwnTextDecoration();
    LineArea* line = getContainingLineArea();
    applyVerticalColoring();
    checkRubyEndSideOverhang();
    if (line) {
        // Text right after text pairs its open edge with the close edge just before it alone.
        auto* previous = zu_cast<TextArea>(getPreviousSibling());
        if (previous && LineArea::textBeforeText(previous) && LineArea::isTextAfter(this, previous))
            line->addOpenItemAfterText(this, previous);
        else
            line->addOpenItem(this);
        line->addContentItem(this);
    }
}

namespace {

// Whether the object's content is formatted in another place (a marker's content, say), where the decoration found
// depends on the run's place.
bool isFormattedElsewhere(const FObject& fo)
{
    for (const ZuCommonNS::ZuNode* node = &fo; node; node = node->getParentNode())
        if (const auto* ancestor = zu_cast<const FObject>(node); ancestor && FOMarker::isRetrievableFO(ancestor))
            return true;
    return false;
}

} // namespace

// The decoration of the text is read up the object's ancestors. When the first run of a producer's string found
// none, the others find none either.
void TextArea::initOwnTextDecoration()
{
    const FObject* fo = getFObject();
    SharedReads* shared = s_sharedReads;
    const bool sharing = fo && shared && &shared->m_fo == fo;
    if (sharing && shared->m_undecorated)
        return;
    const int attributesBefore = getAttributes() ? getAttributes()->getLength() : 0;
    initTextDecoration(fp::text_decoration, nullptr, fo);
    if (!sharing || shared->m_decorationRead)
        return;
    shared->m_decorationRead = true;
    const int attributesAfter = getAttributes() ? getAttributes()->getLength() : 0;
    shared->m_undecorated =
        !hasFlag(AreaFlag::TextDecoration) && attributesAfter == attributesBefore && !isFormattedElsewhere(*fo);
}

void TextArea::applyVerticalColoring()
{
    const QmSettings* settings = getSettings();
    if (!settings)
        return;
    const FormatterSettings::Members& options = settings->getFormatterSettings()->members();
    const bool vertical = !options.verticalColoringVertical.isInvalid();
    const bool noVertical = !options.verticalColoringNoVertical.isInvalid();
    if (options.verticalColoringText.isEmpty() || !(vertical || noVertical))
        return;
    const UnicodeString text = getText();
    if (text.isEmpty())
        return;
    const UChar32 first = text.char32At(0);
    const GyrFont::QmFont* font = m_textFont.getFont();
    if (vertical && font && font->getFontInfo() && font->getFontInfo()->hasVerticalGlyph(first))
        setColorTrait(options.verticalColoringVertical);
    if (noVertical && ZuCommonNS::ZuChar::isNoVerticalChar(first))
        setTrait(fp::background_color, ZuValue(options.verticalColoringNoVertical));
}

void TextArea::finish()
{
    LineArea* line = getContainingLineArea();
    if (line)
        line->addCloseItem(this);
    if (line && line->isFinished())
        finishText();
    Area::finish();
    writePaintAttributes();
}

// An area without a colour or stroke of its own takes them from its object, as every area of the run does; a first
// line's copy is left to read them area by area.
void TextArea::writePaintAttributes()
{
    SharedReads* shared = s_sharedReads;
    const FObject* fo = getGeneratedByNode();
    const bool ownPaint = !getAttributeValueNS({}, fp::color.toName()).isNull() ||
                          !getAttributeValueNS({}, fp::text_stroke_color.toName()).isNull() ||
                          !getAttributeValueNS({}, fp::text_stroke_width.toName()).isNull();
    const bool sharesReads = fo && shared && &shared->m_fo == fo && !ownPaint;
    std::optional<SharedReads::Paint> read;
    if (!sharesReads || !shared->m_paint || !shared->m_paint->shared) {
        const ZuColor color = getColor();
        ZuColor strokeColor;
        const float strokeWidth = getTextStroke(strokeColor);
        read.emplace(false, color, strokeColor, strokeWidth);
        if (sharesReads && !shared->m_paint) {
            read->shared = !fo->isInFirstLineCopy();
            shared->m_paint.reset(new SharedReads::Paint(*read));
        }
    }
    const SharedReads::Paint& paint = read ? *read : *shared->m_paint;
    setAttributeNS({}, fp::color.toName(), paint.colorValue);
    if (paint.strokeWidth > 0) {
        setAttributeNS(ZuName(), name::text_stroke_color, ZuValue(paint.strokeColor));
        setAttributeNS(ZuName(), name::text_stroke_width, ZuValue(ZuLength(paint.strokeWidth)));
    }
}

// An area without revision bar traits of its own has those of its object, as every area of the run does; a first
// line's copy reads them area by area.
bool TextArea::hasRevisionBarTraits() const
{
    SharedReads* shared = s_sharedReads;
    const FObject* fo = getGeneratedByNode();
    if (!fo || !shared || &shared->m_fo != fo || hasAttributeNS({}, fp::revision_bar_style.toName()) ||
        hasAttributeNS({}, fp::revision_bar_width.toName()) || hasAttributeNS({}, fp::change_bar_chain.toName()))
        return Area::hasRevisionBarTraits();
    if (!shared->m_revisionBars)
        shared->m_revisionBars = SharedReads::RevisionBars{!fo->isInFirstLineCopy(), Area::hasRevisionBarTraits()};
    if (!shared->m_revisionBars->shared)
        return Area::hasRevisionBarTraits();
    return shared->m_revisionBars->present;
}

void TextArea::refinish()
{
    checkRubyEndSideOverhang();
    InlineArea::refinish();
}

ZuPtr<Area> TextArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineArea::clone(deep);
    auto* text = zu_cast<TextArea>(copy.get());
    if (!text)
        return copy;
    // The whole text part: font, size, script and glyph string, and the justification mode and sizes with them.
    text->m_textFont = m_textFont;
    text->m_textFlags = m_textFlags;
    text->m_sourceOffset = m_sourceOffset;
    text->m_letterWordSpacing = m_letterWordSpacing;
    text->m_fontVariants = m_fontVariants;
    if (text != this)
        text->m_featureSettings = m_featureSettings;
    text->m_glyphAreasOwed = m_glyphAreasOwed;

    const FObject* fo = getFObject();
    if (fo && isPendingNumberObject(fo))
        if (FContext* context = fo->getFContext(); context && !context->m_dummyMode)
            context->addPendingArea(text);
    return copy;
}

} // namespace GyrEngine
