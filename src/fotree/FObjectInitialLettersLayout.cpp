// Initial letters: how deployed letters are laid out (their size, sink, offset and rise), and the gap that the
// lines beside them keep from them, line by line.
#include "areas/Area.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "properties/FPNames.h"
#include "text/QmText.h"
#include "text/QmTextSplitter.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unicode/uchar.h>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::QmLang;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

namespace {

// Where the end indent of the letters is read: on a CSS element the first-letter box made for its letters (the
// first child of the letters' inline box), else the object itself.
const FObject& endIndentSource(const FObject& fo)
{
    if (!fo.isCSS())
        return fo;
    const FObject* container = fo.getInitialLetterContainer();
    if (!container)
        return fo;
    const FObject* box = container->getFirstChildFO();
    const FObject* letter = box ? box->getFirstChildFO() : nullptr;
    return letter ? *letter : *container;
}

// The lengths of a list of gaps, in order; other items do not count.
std::vector<float> gapsOf(const ZuValue& value)
{
    std::vector<float> gaps;
    ZuTokenizer tokens(value.toString());
    for (ZuValue item = tokens.nextTokenValueSigned(); tokens.getLastToken() != ZuTokenizer::tokenEnd;
         item = tokens.nextTokenValueSigned()) {
        if (item.isLength())
            gaps.push_back(float(item.getRealValue(ZuCommonNS::ZuUnitType::pt)));
        else if (item.isPlainNumber() && item.getRealValue() == 0.0)
            gaps.push_back(0.0f);
    }
    return gaps;
}

} // namespace

// With ref < 0 the gap of the line itself; otherwise how much more than line `ref` the line keeps, since that
// line's gap is already part of the paragraph's text indent.
ZuLength FObject::getInitialLettersEndIndent(int line, int ref) const
{
    if ((line == ref && ref >= 0) || line >= getInitialLetterSink(true))
        return 0.0f;
    const ZuValue value = endIndentSource(*this).getComputedProperty(fp::initial_letters_end_indent);
    if (!value.isList() && !value.isString() && (value.isLength() || value.isPlainNumber()))
        return ref < 0 ? ZuLength(float(value.getRealValue(ZuCommonNS::ZuUnitType::pt))) : ZuLength(0.0f);

    const std::vector<float> gaps = gapsOf(value);
    if (gaps.empty())
        return 0.0f;
    const auto gapOf = [&gaps](int index) { return gaps[std::min<std::size_t>(std::size_t(index), gaps.size() - 1)]; };
    float gap = gapOf(line);
    if (ref >= 0 && ref <= line && std::size_t(ref) < gaps.size())
        gap -= gaps[std::size_t(ref)];
    return gap;
}

// --- The layout record and what reads it.

const FObject::InitialLettersInfo* FObject::getInitialLettersInfo() const
{
    return m_initialLetters ? m_initialLetters->info.get() : nullptr;
}

FObject::InitialLettersInfo* FObject::getInitialLettersInfo()
{
    return m_initialLetters ? m_initialLetters->info.get() : nullptr;
}

FObject::InitialLettersInfo& FObject::holdInitialLettersInfo()
{
    if (!m_initialLetters)
        m_initialLetters = std::make_unique<InitialLettersState>();
    m_initialLetters->info = std::make_unique<InitialLettersInfo>();
    return *m_initialLetters->info;
}

std::int32_t FObject::getInitialLetterSink(bool withAddedLines) const
{
    const FObject* container = getInitialLetterContainer();
    const InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    if (!info)
        return 0;
    return withAddedLines ? info->sinkLines + info->addedSinkLines : info->sinkLines;
}

// The "ilem" unit: an em of the letters of the paragraph the object belongs to.
ZuLength FObject::initialLettersFontSize() const
{
    const FObject* container = getInitialLetterContainer();
    const InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    return info ? ZuLength(info->fontSize) : ZuLength(std::nanf(""));
}

ZuValue FObject::InitialLettersInfo::getTextIndentLinesValue(std::int32_t lines) const
{
    if (extraLines == InitialLetters::AllLines)
        return ZuValue(ZuName(name::all));
    return ZuValue(lines);
}

ZuValue FObject::InitialLettersInfo::getTextIndentLinesValue() const
{
    // Beside every line the count is no sum: "all" stands for it.
    if (extraLines == InitialLetters::AllLines)
        return getTextIndentLinesValue(extraLines);
    return getTextIndentLinesValue(sinkLines + extraLines);
}

namespace {

constexpr UChar32 s_noCharacter = 0xFFFF;

// The glyph the letters' measure starts from: the last one that begins a cluster, or without shaped records the glyph
// of the text's last character.
std::uint16_t referenceGlyph(const GyrFont::QmFont& font, const UnicodeString& text,
                             std::span<const GyrFont::GlyphIDPosition> records)
{
    if (records.empty()) {
        const UChar32 last = text.isEmpty() ? s_noCharacter : text.char32At(text.moveIndex32(text.length(), -1));
        return font.getGlyphIDCacheInfo(last).glyphID;
    }
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        if (r->count >= 1)
            return r->glyphID;
    return GyrFont::s_noGlyph;
}

float lengthOf(const ZuValue& value)
{
    return float(value.getRealValue(ZuUnitType::pt));
}

// The script that the splitter finds for the letters, with the script and language the object names.
ZuScript scriptOfLetters(const FObject& lettersFO, const UnicodeString& text)
{
    GyrText::QmTextSplitter splitter;
    const ZuValue value = lettersFO.getComputedProperty(fp::script);
    const ZuScript named = value.isNull()   ? ZuScript()
                           : value.isName() ? ZuScript(value.getNameValue().toString())
                                            : ZuScript(value.toString());
    QmLang specified;
    const QmLang effective(lettersFO.getSpecifiedLanguage(&specified));
    splitter.setScriptLang(named, specified, effective);
    splitter.setString(text);
    if (!splitter.splitText())
        return named;
    return splitter.getScript();
}

// Scripts set on the em box: Han, Hangul, Hiragana, Katakana, simplified and traditional Han, Korean.
bool isEmBoxScript(int code)
{
    switch (code) {
    case USCRIPT_HAN:
    case USCRIPT_HANGUL:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
    case USCRIPT_KOREAN:
    case -12:
        return true;
    default:
        return false;
    }
}

// Scripts whose letters join: a cut through a word must keep the joining forms.
bool isJoiningScript(int code)
{
    return code == USCRIPT_ARABIC || code == USCRIPT_SYRIAC || code == 145;
}

bool isIdeographic(UChar32 c)
{
    return u_hasBinaryProperty(c == 0x32FF ? 0x337B : c, UCHAR_IDEOGRAPHIC);
}

// The line pitch beside the letters: the block's line height, or on a baseline grid whole grid steps that hold F.
float linePitchOf(const FObject& block, float fontSize)
{
    const ZuValue value = block.getComputedProperty(fp::line_height);
    float pitch = value.isPlainNumber() ? float(value.getRealValue()) * fontSize
                                        : float(QmSpace(value, QmSpace::SSNormal).range.value);
    if (block.getComputedProperty(fp::line_snap).getNameValue() != name::baseline)
        return pitch;
    const FContext* context = block.getFContext();
    Area* current = context ? context->m_currentArea.get() : nullptr;
    const Area* flow = current ? FContext::getCurrentFlowReferenceArea(current) : nullptr;
    const Area* root = current ? current->getLineGridRoot() : nullptr;
    if (!flow || !flow->isGridAvailable() || !root)
        return pitch;
    const float grid = root->getGd();
    if (grid <= ZuLength::tolerance())
        return pitch;
    pitch = grid;
    if (fontSize > grid) {
        pitch = grid * std::trunc(fontSize / grid);
        if (fontSize > pitch)
            pitch += grid;
    }
    return pitch;
}

// Whether the letters ask for capitals, on them or, for a block, on its initial property set.
bool asksForCaps(const FObject& lettersFO)
{
    GyrText::QmText::FontVariants variants;
    lettersFO.getFontVariants(variants);
    if (variants.hasSmallCaps() || variants.hasAllSmallCaps())
        return true;
    if (lettersFO.isCSS() || lettersFO.getFOName() != name::block)
        return false;
    const FObject* first = lettersFO.getFirstChildFO();
    if (!first || first->getFOName() != name::initial_property_set)
        return false;
    first->getFontVariants(variants);
    return variants.hasSmallCaps() || variants.hasAllSmallCaps();
}

float descentPerPoint(const GyrFont::QmFont& font)
{
    return font.getUnitsPerEm() > 0 ? float(font.getDescent()) / float(font.getUnitsPerEm()) : 0.0f;
}

// Laying out a block's deployed letters: their size in lines, how many lines they sink, their font size, height,
// width, offset and rise, from the metrics of the paragraph's font and of the letters' own. The fields are the
// quantities the steps share, each named after what it measures.
class LettersMeasure
{
public:
    LettersMeasure(FObject& block, FObject::InitialLettersInfo& info, FObject::InitialLetters& letters,
                   FObject& lettersFO)
        : m_block(block), m_info(info), m_letters(letters), m_lettersFO(lettersFO)
    {
    }

    bool run();

private:
    void findFirstLetter();
    bool readParagraphFont();
    bool readLettersFont();
    bool measureAdvance();
    void classifyScript();
    float referenceHeight() const;
    bool sizeInLines();
    void horizontalGeometry();
    void verticalGeometry();
    void recordSizes();
    void alignDescents();

    FObject& m_block;
    FObject::InitialLettersInfo& m_info;
    FObject::InitialLetters& m_letters;
    FObject& m_lettersFO;

    UnicodeString m_text; // the letters without white space and leading punctuation
    UChar32 m_first = 0;  // their first character
    ZuScript m_script;
    float m_fontSize = 0.0f; // F: the paragraph's font size
    const GyrFont::QmFont* m_blockFont = nullptr;
    float m_ascent = 0.0f;    // A: the paragraph font's ascent
    float m_capHeight = 0.0f; // K: its cap height (its ascent for em-box scripts)
    const GyrFont::QmFont* m_font = nullptr;
    float m_lettersAscent = 0.0f;    // a: the letters' font's ascent per point
    float m_lettersCapHeight = 0.0f; // cL: its cap height per point
    float m_advance = 0.0f;          // W: the first letter's advance in vertical text
    float m_pitch = 0.0f;            // L: the line pitch
    float m_height = 0.0f;           // H: the reference height the letters span
    float m_sizeLines = 0.0f;        // N: the lines the letters span
    float m_sinkLines = 0.0f;        // S: the lines they sink
    float m_letterFontSize = 0.0f;   // z
};

bool LettersMeasure::run()
{
    findFirstLetter();
    if (!readParagraphFont() || !readLettersFont() || !measureAdvance())
        return false;
    m_pitch = linePitchOf(m_block, m_fontSize);
    if (!(m_pitch > 0.0f))
        return false;
    m_info.lineHeight = m_pitch;
    classifyScript();
    m_height = referenceHeight();
    if (!sizeInLines())
        return false;
    m_sinkLines = std::isnan(m_letters.sink) ? std::trunc(m_sizeLines) : m_letters.sink;
    if (!m_info.vertical)
        horizontalGeometry();
    else
        verticalGeometry();
    if (!m_block.isCSS()) {
        const ZuValue width = m_block.getComputedProperty(fp::initial_letters_width);
        if (width.isLength() || width.isPlainNumber()) {
            m_info.widthGiven = true;
            m_info.width = lengthOf(width);
        }
    }
    recordSizes();
    if (!m_info.vertical)
        alignDescents();
    return true;
}

// The letters without their white space and, unless it is split off, their leading punctuation; their first
// character and script.
void LettersMeasure::findFirstLetter()
{
    m_text = m_info.lettersText;
    m_text.trim();
    if (m_info.leadingPunctText.isEmpty()) {
        std::int32_t start = 0;
        while (start < m_text.length() && FObject::isFirstLetterPunct(m_text.char32At(start)))
            start = m_text.moveIndex32(start, 1);
        if (start < m_text.length())
            m_text.remove(0, start);
    }
    m_first = m_text.isEmpty() ? s_noCharacter : m_text.char32At(0);
    m_script = scriptOfLetters(m_lettersFO, m_text);
}

// The paragraph's font size, and the ascent and cap height of its font.
bool LettersMeasure::readParagraphFont()
{
    m_fontSize = m_block.getFontSize();
    if (!(m_fontSize > 0.0f))
        return false;
    m_blockFont = m_block.getFont(ZuScript(-1), QmLang(ZuCommonNS::ZuLang(icu::Locale::getRoot())), s_noCharacter,
                                  GyrFont::QmFontManager::FallbackNone);
    if (!m_blockFont || m_blockFont->getUnitsPerEm() <= 0)
        return false;
    m_ascent = m_fontSize * float(m_blockFont->getAscent()) / float(m_blockFont->getUnitsPerEm());
    m_capHeight = m_blockFont->getCapHeight() * m_fontSize;
    if (!(m_capHeight > 0.0f))
        m_capHeight = m_ascent;
    return m_capHeight > 0.0f;
}

// The ascent and cap height per point of the font the letters are set in.
bool LettersMeasure::readLettersFont()
{
    QmLang lettersLang(m_lettersFO.getSpecifiedLanguage(nullptr));
    m_font = m_lettersFO.getFont(m_script, lettersLang, m_first, GyrFont::QmFontManager::FallbackFamilies);
    if (!m_font || m_font->getUnitsPerEm() <= 0)
        return false;
    m_lettersAscent = float(m_font->getAscent()) / float(m_font->getUnitsPerEm());
    m_lettersCapHeight = m_font->getCapHeight();
    if (!(m_lettersCapHeight > 0.0f))
        m_lettersCapHeight = m_lettersAscent;
    return m_lettersCapHeight > 0.0f;
}

// In vertical text the letters are measured by the first one's advance, unless it is not set upright.
bool LettersMeasure::measureAdvance()
{
    m_advance = m_fontSize;
    m_info.vertical = m_info.measureByAdvance = false;
    if (!isVertical(m_block.getWritingMode()))
        return true;
    m_info.vertical = m_info.measureByAdvance = true;
    if (m_first == s_noCharacter)
        return true;
    if (ZuCommonNS::ZuChar::isNoVerticalChar(m_first)) {
        m_info.measureByAdvance = false;
        return true;
    }
    m_advance = float(m_font->getCharWidth(m_fontSize, m_first));
    return m_advance > 0.0f;
}

// Letters of an em-box script span their em box, those of a joining script join the text after them.
void LettersMeasure::classifyScript()
{
    const int code = m_script.getCode();
    m_info.emBox = m_info.joiningScript = false;
    if (isEmBoxScript(code) || (code == USCRIPT_JAPANESE && m_first == s_noCharacter))
        m_info.emBox = true;
    else if (isJoiningScript(code))
        m_info.joiningScript = true;
    else if (m_first != s_noCharacter && isIdeographic(m_first))
        m_info.emBox = true;
    if (m_info.emBox)
        m_capHeight = m_ascent;
}

// The reference height that the letters span from the first line's top: the cap height, or the x-height.
float LettersMeasure::referenceHeight() const
{
    const float xHeight = m_blockFont->getXHeight() * m_fontSize;
    switch (m_block.getComputedProperty(fp::initial_letters_height_basis).getNameValue()) {
    case name::x_height:
        return xHeight > 0.0f ? xHeight : m_capHeight;
    case name::auto_:
    case name::small_caps:
        if (m_letters.isSizeInLines() && m_letters.size == m_letters.sink && m_info.lowercase &&
            asksForCaps(m_lettersFO) && xHeight > 0.0f)
            return xHeight;
        return m_capHeight;
    default:
        return m_capHeight;
    }
}

// The lines the letters span: as given in lines, or from their size; a size of less than one line is reported.
bool LettersMeasure::sizeInLines()
{
    const float s = m_letters.size;
    m_sizeLines = s;
    if (m_letters.isSizeInLines())
        return true;
    const float f = m_fontSize;
    const float l = m_pitch;
    if (!m_info.vertical)
        m_sizeLines = m_info.emBox ? (s - f) / l + 1.0f : (m_lettersCapHeight * s - m_height) / l + 1.0f;
    else
        m_sizeLines =
            m_info.measureByAdvance ? (m_advance * s / f - f) / l + 1.0f : (m_lettersCapHeight * s - f) / l + 1.0f;
    if (m_sizeLines >= 1.0f)
        return true;
    const ZuValue value = m_block.getComputedProperty(fp::initial_letters);
    const FPName property(fp::initial_letters);
    if (m_block.isCSS())
        m_block.issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(),
                           property.getCssName().toString(), value.toValueText(), nullptr);
    else
        m_block.issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(), value.toString(),
                           UnicodeString(), nullptr);
    return false;
}

void LettersMeasure::horizontalGeometry()
{
    const float f = m_fontSize;
    const float l = m_pitch;
    const float span = (m_sizeLines - 1.0f) * l; // P
    const float sink = (m_sinkLines - 1.0f) * l; // B
    float z = 0.0f;
    if (m_info.emBox) {
        z = span + f;
        m_info.letterHeight = m_info.graphic ? z : m_ascent * z / f;
        m_info.offset = -((m_sizeLines - m_sinkLines) * l + m_ascent);
    } else {
        z = (span + m_height) / m_lettersCapHeight;
        m_info.letterHeight = m_lettersCapHeight * z;
        if (!std::isnan(span))
            m_info.offset = span - ((m_sizeLines - m_sinkLines) * l + m_ascent * z / f);
    }
    m_letterFontSize = z;
    m_info.fontSize = z;
    m_block.recalcLeadingPunctFontSize(m_info, m_letters, m_font);
    m_info.width = m_info.leadingPunctWidth + float(m_font->getTextWidth1(z, m_info.lettersText));
    m_info.rise = m_capHeight * z / f - sink - m_capHeight;
    m_info.descentGap = f - m_ascent;
}

void LettersMeasure::verticalGeometry()
{
    const float f = m_fontSize;
    const float l = m_pitch;
    const float span = (m_sizeLines - 1.0f) * l; // P
    const float sink = (m_sinkLines - 1.0f) * l; // B
    const float total = span + f;
    const float half = total / 2.0f;
    const float halfSink = sink / 2.0f;
    float z = 0.0f;
    if (m_info.measureByAdvance) {
        z = f * total / m_advance;
        m_info.fontSize = z;
        m_info.width = z;
        m_block.recalcLeadingPunctFontSize(m_info, m_letters, m_font);
        m_info.letterHeight = z;
        m_info.offset = halfSink - half;
    } else {
        z = total / m_lettersCapHeight;
        m_info.fontSize = z;
        m_block.recalcLeadingPunctFontSize(m_info, m_letters, m_font);
        m_info.width = m_info.leadingPunctWidth + float(m_font->getTextWidth1(z, m_info.lettersText));
        m_info.letterHeight = m_lettersAscent * z;
        m_info.offset = (halfSink - m_info.letterHeight) + half;
    }
    m_letterFontSize = z;
    const float h = half - halfSink;
    if (m_sizeLines > m_sinkLines) {
        m_info.rise = (m_sizeLines - m_sinkLines) * l / 2.0f;
        m_info.descentGap = std::isnan(h) ? h : h - (m_ascent - f / 2.0f);
    }
}

void LettersMeasure::recordSizes()
{
    m_info.fontHeight =
        m_letterFontSize * float(m_font->getAscent() + m_font->getDescent()) / float(m_font->getUnitsPerEm());
    m_info.sizeLines = m_sizeLines;
    m_info.sinkLines = std::int32_t(m_sinkLines);
    m_info.extraLines = m_letters.extraLines;
    m_info.baseFontSize = m_fontSize;
    m_info.baseAscent = m_ascent;
}

// Letters set in another font than the paragraph's sit on its baseline by the difference of their descents.
void LettersMeasure::alignDescents()
{
    const GyrFont::QmFont* lettersDefault =
        m_lettersFO.getFont(ZuScript(-1), QmLang(ZuCommonNS::ZuLang(icu::Locale::getRoot())), s_noCharacter,
                            GyrFont::QmFontManager::FallbackNone);
    if (!lettersDefault || lettersDefault == m_blockFont)
        return;
    const float delta = descentPerPoint(*m_blockFont) - descentPerPoint(*lettersDefault);
    if (!std::isnan(m_info.offset))
        m_info.offset -= delta * m_letterFontSize;
    if (delta < 0.0f && !std::isnan(m_info.offset))
        m_info.offset -= delta * m_fontSize;
}

} // namespace

bool FObject::makeInitialLettersInfo(InitialLettersInfo& info, InitialLetters& letters, FObject* lettersFO)
{
    return lettersFO && LettersMeasure(*this, info, letters, *lettersFO).run();
}

void FObject::recalcLeadingPunctFontSize(InitialLettersInfo& info, InitialLetters& letters, const GyrFont::QmFont* font)
{
    if (info.leadingPunctText.isEmpty())
        return;
    if (std::isnan(letters.leadingPunctSize)) {
        letters.readLeadingPunctuation(*this, true);
        letters.leadingPunctSize = info.fontSize;
    } else if (letters.leadingPunctSize != 0.0f) {
        const float size = letters.leadingPunctSize;
        letters.readLeadingPunctuation(*this, true);
        letters.leadingPunctSize = size;
    }
    info.leadingPunctWidth = font ? float(font->getTextWidth1(letters.leadingPunctSize, info.leadingPunctText)) : 0.0f;
}

void FObject::setupInitialLettersGraphicProperties(const InitialLettersInfo& info)
{
    const ZuValue autoValue{ZuName(name::auto_)};
    const ZuValue noneValue{ZuName(name::none)};
    const ZuValue anyValue{ZuName(name::any)};
    if (info.measureByAdvance) {
        setExplicitProperty(fp::content_width, ZuValue(ZuLength(info.letterHeight)));
        setExplicitProperty(fp::content_height, autoValue);
    } else {
        setExplicitProperty(fp::content_height, ZuValue(ZuLength(info.letterHeight)));
        setExplicitProperty(fp::content_width, autoValue);
    }
    setExplicitProperty(fp::scaling, ZuValue(ZuName(name::uniform)));
    setExplicitProperty(fp::height, autoValue);
    setExplicitProperty(fp::width, autoValue);
    setExplicitProperty(fp::max_height, noneValue);
    setExplicitProperty(fp::max_width, noneValue);
    setExplicitProperty(fp::min_height, ZuValue(ZuLength(0.0f)));
    setExplicitProperty(fp::min_width, ZuValue(ZuLength(0.0f)));
    setExplicitProperty(fp::allowed_height_scale, anyValue);
    setExplicitProperty(fp::allowed_width_scale, anyValue);
}

bool FObject::InitialLettersInfo::getMaxGlyphAscentDescent(const TextArea& text, float& ascent, float& descent,
                                                           float* size, float* overhang, float offset) const
{
    ascent = descent = 0.0f;
    const GyrFont::QmFont* font = text.getFont(false);
    const ZuFontService_NS::FS_FontInfo* face = font ? font->getFontInfo() : nullptr;
    if (!face || font->getUnitsPerEm() <= 0)
        return false;
    const GyrFont::QmStringWithGlyphInfo* glyphs = text.getTextWithGlyphInfo();
    const std::span<const GyrFont::GlyphIDPosition> records =
        glyphs && glyphs->hasGlyphs() ? glyphs->getGlyphPositions() : std::span<const GyrFont::GlyphIDPosition>();
    // Shaped glyph ids belong to the face the run was shaped with, which may be a fallback of the font's own.
    if (glyphs && !records.empty() && glyphs->getShapedFace())
        face = glyphs->getShapedFace();
    const UnicodeString characters = text.getText();
    const std::uint16_t reference = referenceGlyph(*font, characters, records);
    ZuFontService_NS::FS_GlyphDrawInfo outline;
    if (reference == GyrFont::s_noGlyph || !face->getGlyphDrawInfo(reference, outline))
        return false;
    const float scale = float(text.getFontSize()) / float(font->getUnitsPerEm());

    // The bearing on the end side: the right one unless the text runs right to left.
    std::int32_t endBearing = outline.left;
    if (text.getWritingMode() != ZuCommonNS::ZuWritingMode::rl_tb)
        endBearing = outline.advance - outline.width - outline.left;
    if (endBearing < 0 && size && overhang) {
        const float reach = std::min(float(endBearing) * scale + offset, 0.0f);
        *overhang = reach;
        *size -= reach;
    }

    auto widen = [&](const ZuFontService_NS::FS_GlyphDrawInfo& glyph, float raised) {
        ascent = std::max(ascent, float(glyph.top) * scale + raised);
        descent = std::max(descent, float(glyph.height - glyph.top) * scale - raised);
    };
    if (records.empty()) {
        widen(outline, 0.0f);
        for (std::int32_t i = 0; i < characters.length(); i = characters.moveIndex32(i, 1)) {
            const std::uint16_t glyph = font->getGlyphIDCacheInfo(characters.char32At(i)).glyphID;
            ZuFontService_NS::FS_GlyphDrawInfo other;
            if (glyph != reference && glyph != GyrFont::s_noGlyph && face->getGlyphDrawInfo(glyph, other))
                widen(other, 0.0f);
        }
        return true;
    }
    // A glyph that shaping raises (a mark above its base) reaches higher and less deep by as much.
    for (const GyrFont::GlyphIDPosition& record : records) {
        ZuFontService_NS::FS_GlyphDrawInfo glyph;
        if (record.startsCluster() && face->getGlyphDrawInfo(record.glyphID, glyph))
            widen(glyph, float(record.yOffset) * scale);
    }
    return true;
}

} // namespace GyrEngine
