// fo:block and initial letters: before the block is formatted its letters move out of its text into a structure of
// their own, a zero-size inline container at the start of the first line holding a block container and a block with
// the letters. The container is pulled back to the block's start edge and moved down (or up) by its padding, so the
// letters stand beside the first lines, and those lines are indented past them for as many lines as they sink.
#include "common/ZuChar.h"
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "fotree/InitialLetters.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOBlock.h"
#include "fotree/elements/FOInlineContainer.h"
#include "properties/FPNames.h"
#include "traits/QmLengthRange.h"

#include <cmath>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuValue;

namespace {

using Info = FObject::InitialLettersInfo;
using Letters = FObject::InitialLetters;

constexpr char16_t s_zeroWidthJoiner = 0x200D;

ZuValue points(float length)
{
    return ZuValue(ZuLength(length));
}

ZuValue keyword(ZuName word)
{
    return ZuValue(word);
}

float lengthOf(const ZuValue& value)
{
    return float(QmLengthRange::lengthOf(value));
}

bool isBlank(const ZuCommonNS::ZuNode* node)
{
    const auto* text = zu_cast<TextFO>(node);
    return text && ZuCommonNS::ZuChar::isEmptyOrWhitespace(text->getText());
}

bool hasRubyBase(const FObject& ruby)
{
    for (const FObject* part = ruby.getFirstChildFO(); part; part = part->getNextSiblingFO())
        if (part->getFOName() == name::ruby_base)
            return true;
    return false;
}

bool startsLowerCase(const UnicodeString& text)
{
    return !text.isEmpty() && u_islower(text.char32At(0));
}

// The text-transform of `fo` without its capitalising modes; empty when it has none of them.
UnicodeString withoutCapitalize(const FObject& fo)
{
    ZuCommonNS::ZuTokenizer tokens(FObject::serializeTextTransform(fo.getTextTransform()));
    UnicodeString kept;
    bool capitalized = false;
    for (ZuValue token = tokens.nextTokenValue(); token.isName(); token = tokens.nextTokenValue()) {
        const ZuName word = token.getNameValue();
        if (word == name::capitalize || word == name::capitalize_lowercase) {
            capitalized = true;
            continue;
        }
        if (!kept.isEmpty())
            kept += u' ';
        kept += word.toString();
    }
    if (!capitalized)
        return {};
    return kept.isEmpty() ? UnicodeString(u"none") : kept;
}

// What follows an object among its siblings: nothing, blank text (which takeBlankAfter removes), or content.
enum class Next
{
    None,
    Blank,
    Content
};

Next takeBlankAfter(ZuCommonNS::ZuNode* after)
{
    auto* fo = zu_cast<FObject>(after);
    FObject* next = fo ? fo->getNextSiblingFO() : nullptr;
    if (!next)
        return Next::None;
    if (!isBlank(next))
        return Next::Content;
    if (ZuCommonNS::ZuNode* parent = next->getParentNode())
        parent->removeChild(next);
    return Next::Blank;
}

// Whether the letters stand alone: nothing but white space follows them in their paragraph's first inline level.
bool lettersStandAlone(FObject& container, FObject& lettersParent)
{
    if (takeBlankAfter(&container) == Next::Content)
        return false;
    for (FObject* a = &lettersParent; a;) {
        if (!a->isInline())
            return true;
        switch (takeBlankAfter(a)) {
        case Next::None:
            a = a->getParentFO();
            break;
        case Next::Blank:
            return true;
        case Next::Content:
            return false;
        }
    }
    return true;
}

void clearPaddingsAndBorders(FObject& fo)
{
    for (FPName padding : {fp::padding_start, fp::padding_end, fp::padding_before, fp::padding_after})
        fo.setExplicitProperty(padding, points(0.0f));
    for (FPName border :
         {fp::border_start_style, fp::border_end_style, fp::border_before_style, fp::border_after_style})
        fo.setExplicitProperty(border, keyword(name::none));
}

// The inline that holds the letters' leading punctuation: its size, colour, shift and how far it hangs or intrudes.
// Answers the amount the paragraph's indent gives up to it, NaN when it neither hangs nor intrudes.
float buildLeadingPunctuation(FObject& inlineFO, ZuCommonNS::ZuDocument& document, const Info& info,
                              const Letters& letters)
{
    if (!std::isnan(letters.leadingPunctSize))
        inlineFO.setExplicitProperty(fp::font_size, points(letters.leadingPunctSize));
    if (!letters.leadingPunctColor.isInvalid())
        inlineFO.setExplicitProperty(fp::color, ZuValue(letters.leadingPunctColor));

    float shift = letters.leadingPunctShift;
    const std::uint32_t flags = letters.leadingPunctFlags;
    if (flags & Letters::ShiftKeywords) {
        const float z = info.fontSize;
        const float h = info.letterHeight;
        const float p = std::isnan(letters.leadingPunctSize) ? z : letters.leadingPunctSize;
        const float hp = z != 0.0f ? h * p / z : 0.0f;
        float d = std::nanf("");
        if (!info.vertical && !info.emBox) {
            if (flags & Letters::ShiftBefore)
                d = h - hp;
            else if (flags & Letters::ShiftMiddle)
                d = (h - hp) / 2.0f;
        } else if (!info.vertical) {
            if (flags & Letters::ShiftBefore)
                d = h - hp;
            else if (flags & Letters::ShiftMiddle)
                d = (p - z) / 2.0f + (h - hp);
            else if (flags & Letters::ShiftAfter)
                d = h + (p - hp) - z;
        } else {
            if (flags & Letters::ShiftBefore)
                d = (h - hp) / 2.0f;
            else if (flags & Letters::ShiftAfter)
                d = (hp - h) / 2.0f;
            else if ((flags & Letters::ShiftBaseline) && info.baseFontSize != 0.0f)
                d = (0.5f - info.baseAscent / info.baseFontSize) * (h - hp);
        }
        if (!std::isnan(d))
            shift = (std::isnan(shift) ? 0.0f : shift) + d;
    }
    if (!std::isnan(shift))
        inlineFO.setExplicitProperty(fp::baseline_shift, points(shift));

    if (!(flags & (Letters::Hang | Letters::Intrude)))
        return std::nanf("");
    const float q = std::isnan(letters.leadingPunctPosition) ? 0.0f : letters.leadingPunctPosition;
    float k = (flags & Letters::Hang) ? info.leadingPunctWidth - q : -q;
    if (k < 0.0f) {
        ZuPtr<ZuCommonNS::ZuElement> space =
            document.createElementNS(inlineFO.getNamespaceUri(), inlineFO.getPrefix(), name::inline_);
        if (auto* spaceFO = zu_cast<FObject>(space.get())) {
            spaceFO->setExplicitProperty(fp::inline_progression_dimension, points(-k));
            inlineFO.appendChild(spaceFO);
        }
        k = 0.0f;
    }
    inlineFO.setExplicitProperty(fp::inline_progression_dimension, points(k));
    return k;
}

} // namespace

// Moving a block's initial letters into a structure of their own, once, before the block is formatted. The fields
// are what the steps share: the object that carries the letters, their texts, and the structure built for them.
class FOBlock::LettersDeployment
{
public:
    LettersDeployment(FOBlock& block, ZuCommonNS::ZuDocument& document, const InitialLetters& letters)
        : m_block(block), m_document(document), m_letters(letters)
    {
    }

    // Lays out anew the letters that the first formatting moved.
    static bool relayout(FOBlock& block, InitialLetters& letters);

    bool run();

private:
    bool isStartAligned() const;
    bool findLetters();
    bool buildStructure();
    void fillLettersBlock();
    void addLeadingPunctuation(Info& info);
    void makeParagraphBlock();
    void markBlocksBesideLetters() const;
    void keepRestOfText(Info& info);
    void dropLettersObject(Info& info);
    void alignLetters() const;
    void takeParagraphProperties(Info& info) const;
    ZuPtr<FObject> makeFO(ZuName localName) const;

    FOBlock& m_block;
    ZuCommonNS::ZuDocument& m_document;
    InitialLetters m_letters;

    UnicodeString m_lettersText;
    std::int32_t m_punctLength = 0;
    FObject* m_node = nullptr;
    FObject* m_lettersParent = nullptr;
    bool m_graphic = false;
    KZNORuby* m_ruby = nullptr;
    TextFO* m_text = nullptr;
    FObject* m_rubyBase = nullptr;
    FObject* m_rubyText = nullptr;
    UnicodeString m_restText;

    ZuPtr<FObject> m_container;
    ZuPtr<FObject> m_blockContainer;
    ZuPtr<FObject> m_lettersBlock;
    Info* m_info = nullptr;
    UnicodeString m_joiner;
    float m_positionAmount = std::nanf("");

    FObject* m_paragraph = nullptr;
    FObject* m_firstMarked = nullptr;
    ZuPtr<FObject> m_newBlock;
};

// Condensing lays the letters out anew in the structure the first formatting built; a block that built none has
// nothing to redo.
bool FOBlock::LettersDeployment::relayout(FOBlock& block, InitialLetters& letters)
{
    auto* container = const_cast<FObject*>(block.m_initialLetterContainer);
    Info* info = container ? container->getInitialLettersInfo() : nullptr;
    FObject* lettersParent = info ? info->lettersParent.get() : nullptr;
    if (!info || !lettersParent || !info->blockContainer || !info->lettersBlock || !info->paragraphBlock)
        return false;
    if (!block.makeInitialLettersInfo(*info, letters, lettersParent))
        return false;
    block.finishInitialLettersFO(*container, *info, std::nanf(""));
    return true;
}

bool FOBlock::LettersDeployment::run()
{
    if (!isStartAligned() || !findLetters() || !buildStructure())
        return false;
    Info& info = *m_info;
    fillLettersBlock();
    makeParagraphBlock();
    markBlocksBesideLetters();
    m_block.refine();
    if (!info.restText.isEmpty() && m_text)
        keepRestOfText(info);
    else if (!(m_ruby && hasRubyBase(*m_ruby)))
        dropLettersObject(info);
    if (!m_block.isCSS())
        alignLetters();
    takeParagraphProperties(info);
    m_block.finishInitialLettersFO(*m_container, info, m_positionAmount);
    return true;
}

ZuPtr<FObject> FOBlock::LettersDeployment::makeFO(ZuName localName) const
{
    ZuPtr<ZuCommonNS::ZuElement> element =
        m_document.createElementNS(m_block.getNamespaceUri(), m_block.getPrefix(), localName);
    return ZuPtr<FObject>(zu_cast<FObject>(element.get()));
}

// Only start-aligned and justified paragraphs take initial letters.
bool FOBlock::LettersDeployment::isStartAligned() const
{
    ZuName align = m_block.getComputedProperty(fp::text_align_first).getNameValue();
    if (align == name::relative || align.isEmpty())
        align = m_block.getComputedProperty(fp::text_align).getNameValue();
    return align == name::justify || align == name::start;
}

// The object that carries the letters (a text, the base of a ruby, or a graphic) and its parent; the text of a
// text object is cut into the letters and the rest.
bool FOBlock::LettersDeployment::findLetters()
{
    m_node = m_block.getInitialLettersFO(m_lettersText, m_punctLength);
    if (!m_node)
        return false;
    m_lettersParent = m_node->getParentFO();
    if (!m_lettersParent)
        return false;

    const ZuName nodeName = m_node->getFOName();
    m_graphic = nodeName == name::external_graphic || nodeName == name::instream_foreign_object;
    m_ruby = zu_cast<KZNORuby>(m_node);
    m_text = zu_cast<TextFO>(m_node);
    if (m_ruby) {
        for (FObject* part = m_ruby->getFirstChildFO(); part && !(m_rubyBase && m_rubyText);
             part = part->getNextSiblingFO()) {
            if (!m_rubyBase && part->getFOName() == name::ruby_base)
                m_rubyBase = part;
            else if (!m_rubyText && part->getFOName() == name::ruby_text)
                m_rubyText = part;
        }
        if (!m_rubyBase)
            return false;
        m_lettersText = m_rubyBase->getInnerText();
        if (m_lettersText.isEmpty())
            return false;
        m_block.prerefineForInitialLetters(m_rubyBase);
        return true;
    }
    if (m_text) {
        m_restText = UnicodeString(m_text->getText(), m_lettersText.length());
        m_block.prerefineForInitialLetters(m_lettersParent);
        return true;
    }
    return m_graphic;
}

// The inline container, the block container and the letters' block, with the layout record of the letters; the
// container stands before the letters' object.
bool FOBlock::LettersDeployment::buildStructure()
{
    m_container = makeFO(name::inline_container);
    m_blockContainer = makeFO(name::block_container);
    m_lettersBlock = makeFO(name::block);
    if (!m_container || !m_blockContainer || !m_lettersBlock)
        return false;
    m_block.m_initialLetterContainer = m_container.get();
    Info& info = m_container->holdInitialLettersInfo();

    info.graphic = m_graphic;
    if (m_graphic) {
        const auto* after = zu_cast<TextFO>(m_node->getNextSiblingFO());
        info.lowercase = after && startsLowerCase(after->getText());
    } else {
        info.lowercase = startsLowerCase(m_lettersText);
    }
    if (m_punctLength > 0 && m_letters.isInitialLettersLeadingPunctuation()) {
        info.leadingPunctText = UnicodeString(m_lettersText, 0, m_punctLength);
        m_lettersText.remove(0, m_punctLength);
    }
    info.lettersText = m_lettersText;
    info.restText = m_restText;

    if (!m_block.makeInitialLettersInfo(info, m_letters, m_lettersParent)) {
        m_block.m_initialLetterContainer = nullptr;
        return false;
    }
    m_info = &info;
    m_container->appendChild(m_blockContainer.get());
    m_blockContainer->appendChild(m_lettersBlock.get());
    m_lettersParent->insertBefore(m_container.get(), m_node);
    m_joiner = info.joiningScript ? UnicodeString(s_zeroWidthJoiner) : UnicodeString();
    return true;
}

// The letters' block takes the graphic, a copy of the ruby with its base and text, or the letters' text after
// their leading punctuation.
void FOBlock::LettersDeployment::fillLettersBlock()
{
    if (m_graphic) {
        m_node->setupInitialLettersGraphicProperties(*m_info);
        m_lettersBlock->appendChild(m_node);
        return;
    }
    if (m_ruby) {
        ZuPtr<ZuCommonNS::ZuNode> copy = m_ruby->cloneNode(false);
        copy->appendChild(m_rubyBase);
        if (m_rubyText)
            copy->appendChild(m_rubyText);
        m_lettersBlock->appendChild(copy.get());
        return;
    }
    if (!m_info->leadingPunctText.isEmpty())
        addLeadingPunctuation(*m_info);
    ZuPtr<ZuCommonNS::ZuNode> letterText =
        m_document.createTextNodeElement(UnicodeString(m_lettersText).append(m_joiner), m_lettersBlock.get());
    m_lettersBlock->appendChild(letterText.get());
}

void FOBlock::LettersDeployment::addLeadingPunctuation(Info& info)
{
    ZuPtr<FObject> punctuation = makeFO(name::inline_);
    if (!punctuation)
        return;
    info.leadingPunctFlags = m_letters.leadingPunctFlags;
    m_positionAmount = buildLeadingPunctuation(*punctuation, m_document, info, m_letters);
    ZuPtr<ZuCommonNS::ZuNode> mark = m_document.createTextNodeElement(info.leadingPunctText, punctuation.get());
    punctuation->appendChild(mark.get());
    m_lettersBlock->appendChild(punctuation.get());
}

// The lines beside the letters belong to the paragraph block: the block itself, or a new block that takes the
// first lines' content when the letters come from a block's own text.
void FOBlock::LettersDeployment::makeParagraphBlock()
{
    m_paragraph = &m_block;
    m_firstMarked = m_lettersParent->isInline() ? nullptr : m_lettersParent;
    if (!zu_cast<FOBlock>(m_lettersParent))
        return;
    m_newBlock = makeFO(name::block);
    if (!m_newBlock)
        return;
    m_paragraph = m_newBlock.get();
    if (m_lettersParent != &m_block) {
        m_lettersParent->getParentNode()->insertBefore(m_newBlock.get(), m_lettersParent);
        m_newBlock->appendChild(m_lettersParent);
        return;
    }
    // The new block takes the block's content up to the first block after the letters.
    ZuCommonNS::ZuNode* first = m_block.getFirstChild();
    m_block.insertBefore(m_newBlock.get(), first);
    bool pastLetters = false;
    for (ZuCommonNS::ZuNode* child = m_newBlock->getNextSibling(); child;) {
        auto* childFO = zu_cast<FObject>(child);
        if (child == m_container.get() || child == m_node)
            pastLetters = true;
        else if (pastLetters && childFO && !zu_cast<TextFO>(childFO) && !childFO->isInline() && childFO->isBlock())
            break;
        ZuCommonNS::ZuNode* next = child->getNextSibling();
        m_newBlock->appendChild(child);
        child = next;
    }
    m_firstMarked = m_newBlock.get();
}

// The blocks between the letters and this block take their letter container from their parent.
void FOBlock::LettersDeployment::markBlocksBesideLetters() const
{
    FObject* start = m_firstMarked;
    if (!start)
        for (FObject* up = m_lettersParent->getParentFO(); up && !start; up = up->getParentFO())
            if (zu_cast<FOBlock>(up))
                start = up;
    for (auto* marked = zu_cast<FOBlock>(start); marked && marked != &m_block;
         marked = zu_cast<FOBlock>(marked->getParentFO()))
        marked->setLetterContainerFromParent(true);
}

// The text object keeps what follows the letters, joined to them where the script joins, without a start edge
// and without the capitalising that the letters took.
void FOBlock::LettersDeployment::keepRestOfText(Info& info)
{
    FObject* edgeHolder = m_lettersParent == &m_block && m_newBlock ? m_newBlock.get() : m_lettersParent;
    m_text->setText(UnicodeString(m_joiner).append(info.restText));
    edgeHolder->setExplicitProperty(fp::padding_start, points(0.0f));
    edgeHolder->setExplicitProperty(fp::border_start_style, keyword(name::none));
    const UnicodeString transform = withoutCapitalize(*m_text);
    if (transform.isEmpty())
        return;
    if (ZuPtr<FObject> wrapper = makeFO(name::inline_)) {
        wrapper->setExplicitProperty(fp::text_transform, ZuValue(transform));
        ZuPtr<ZuCommonNS::ZuNode> kept(m_text);
        m_text->getParentNode()->insertBefore(wrapper.get(), m_text);
        wrapper->appendChild(m_text);
    }
}

// Nothing of the letters' object is left (a ruby with further bases stays): it goes, unless it is a graphic, which
// has moved, and the letters may stand alone.
void FOBlock::LettersDeployment::dropLettersObject(Info& info)
{
    if (!m_graphic && m_node->getParentNode())
        m_node->getParentNode()->removeChild(m_node);
    if (lettersStandAlone(*m_container, *m_lettersParent)) {
        if (auto* inlineContainer = zu_cast<FOInlineContainer>(m_container.get()))
            inlineContainer->setSolitaryInitialLetters(true);
        if (!std::isnan(info.offset))
            info.offset += (info.baseFontSize + float(info.lineHeight)) / 2.0f;
        if (!info.graphic && !std::isnan(info.offset))
            info.offset -= float(info.descentGap);
    }
    clearPaddingsAndBorders(*m_lettersParent);
}

// The letters' alignment and colour from the block's initial-letters properties (end, unless a side is named).
void FOBlock::LettersDeployment::alignLetters() const
{
    ZuName lettersAlign = m_block.getComputedProperty(fp::initial_letters_align).getNameValue();
    if (lettersAlign == name::auto_)
        lettersAlign = m_block.getComputedProperty(fp::text_align).getNameValue();
    switch (lettersAlign) {
    case name::left:
    case name::right:
    case name::start:
    case name::center:
    case name::end:
        break;
    default:
        lettersAlign = name::end;
    }
    m_lettersBlock->setExplicitProperty(fp::text_align, keyword(lettersAlign));
    m_lettersBlock->setExplicitProperty(fp::text_align_last, keyword(lettersAlign));
    const ZuValue colour = m_block.getComputedProperty(fp::initial_letters_color);
    if (colour.isColor() && !colour.getColorValue().isInvalid())
        m_lettersBlock->setExplicitProperty(fp::color, colour);
}

// The letters' block takes the background of the letters' parent and stays whole; the paragraph keeps at least as
// many lines together as the letters sink; the record keeps the indents to give back and the structure's parts.
void FOBlock::LettersDeployment::takeParagraphProperties(Info& info) const
{
    m_lettersBlock->setExplicitProperty(fp::background_color,
                                        m_lettersParent->getComputedProperty(fp::background_color));
    m_lettersBlock->setExplicitProperty(fp::keep_together, keyword(name::always));
    const ZuValue orphans = m_lettersParent->getComputedProperty(fp::orphans);
    if (orphans.isNumber() && orphans.getIntegerValue() < info.sinkLines)
        m_paragraph->setExplicitProperty(fp::orphans, ZuValue(info.sinkLines));
    info.savedTextIndent = lengthOf(m_lettersParent->getComputedProperty(fp::text_indent));
    if (std::isnan(info.savedTextIndent))
        info.savedTextIndent = 0.0f;
    info.savedFirstOnPageIndent = m_lettersParent->getComputedProperty(fp::text_indent_if_first_on_page);
    info.blockContainer = m_blockContainer.get();
    info.paragraphBlock = m_paragraph;
    info.lettersBlock = m_lettersBlock.get();
    info.lettersParent = m_lettersParent;
}

bool FOBlock::redeployInitialLettersFO(const InitialLetters& values, bool again)
{
    if (again) {
        InitialLetters letters = values;
        return LettersDeployment::relayout(*this, letters);
    }
    ZuCommonNS::ZuDocument* document = getOwnerDocument();
    if (!document)
        return false;
    return LettersDeployment(*this, *document, values).run();
}

void FOBlock::finishInitialLettersFO(FObject& container, InitialLettersInfo& info, float positionAmount)
{
    const float gap = float(getInitialLettersEndIndent(0, -1));
    const float w = (std::isnan(gap) ? 0.0f : gap) + info.width;
    const ZuValue autoValue = keyword(name::auto_);

    FObject& blockContainer = *info.blockContainer;
    FObject& lettersBlock = *info.lettersBlock;
    FObject& paragraph = *info.paragraphBlock;
    blockContainer.setExplicitProperty(fp::font_size, points(info.fontSize));
    blockContainer.setExplicitProperty(fp::overflow, keyword(name::visible));
    if (!(info.fontHeight > 0.0f))
        lettersBlock.setExplicitProperty(fp::line_height, ZuValue(1.0));
    else
        lettersBlock.setExplicitProperty(fp::line_height, points(info.fontHeight));
    lettersBlock.setExplicitProperty(fp::line_stacking_strategy,
                                     keyword(info.graphic ? name::max_height : name::font_height));
    lettersBlock.setExplicitProperty(fp::start_indent, points(-w));
    lettersBlock.setExplicitProperty(fp::end_indent, points(gap));
    lettersBlock.setExplicitProperty(fp::text_indent, points(0.0f));
    lettersBlock.setExplicitProperty(fp::text_indent_if_first_on_page, autoValue);
    lettersBlock.setExplicitProperty(fp::text_indent_lines, ZuValue(std::int32_t(0)));
    lettersBlock.setExplicitProperty(fp::padding_start, points(0.0f));
    lettersBlock.setExplicitProperty(fp::padding_end, points(0.0f));
    if (!std::isnan(info.offset))
        blockContainer.setExplicitProperty(fp::padding_before, points(info.offset));

    container.setExplicitProperty(fp::text_indent, points(0.0f));
    container.setExplicitProperty(fp::text_indent_if_first_on_page, autoValue);
    container.setExplicitProperty(fp::start_indent, points(0.0f));
    container.setExplicitProperty(fp::end_indent, points(0.0f));
    container.setExplicitProperty(fp::width, points(0.0f));
    container.setExplicitProperty(fp::height, points(0.0f));
    container.setExplicitProperty(fp::overflow, keyword(name::visible));
    if (!info.restText.isEmpty()) {
        const ZuValue spacing = getComputedProperty(fp::letter_spacing);
        const float letterSpacing = spacing.isLength() ? lengthOf(spacing) : 0.0f;
        if (letterSpacing != 0.0f && !std::isnan(letterSpacing))
            container.setExplicitProperty(fp::padding_end, points(-letterSpacing));
    }

    paragraph.setChangeInitialLetterTextIndent();
    float indent = w + info.savedTextIndent;
    if (!std::isnan(positionAmount))
        indent -= positionAmount;
    paragraph.setExplicitProperty(fp::text_indent, points(indent));
    if (info.savedFirstOnPageIndent.isLength())
        paragraph.setExplicitProperty(fp::text_indent_if_first_on_page,
                                      points(w + lengthOf(info.savedFirstOnPageIndent)));
    else
        paragraph.setExplicitProperty(fp::text_indent_if_first_on_page, info.savedFirstOnPageIndent);
    paragraph.setExplicitProperty(fp::text_indent_lines, info.getTextIndentLinesValue());
    paragraph.setExplicitProperty(fp::padding_before, points(info.rise >= 0.0f ? info.rise : 0.0f));
    refine();
}

} // namespace GyrEngine
