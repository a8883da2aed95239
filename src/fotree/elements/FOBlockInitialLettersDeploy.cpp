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

bool FOBlock::redeployInitialLettersFO(const InitialLetters& values, bool again)
{
    InitialLetters letters = values;
    if (again) {
        // Condensing lays the letters out anew in the structure the first formatting built; a block that built
        // none has nothing to redo.
        auto* container = const_cast<FObject*>(m_initialLetterContainer);
        Info* info = container ? container->getInitialLettersInfo() : nullptr;
        FObject* lettersParent = info ? info->lettersParent.get() : nullptr;
        if (!info || !lettersParent || !info->blockContainer || !info->lettersBlock || !info->paragraphBlock)
            return false;
        if (!makeInitialLettersInfo(*info, letters, lettersParent))
            return false;
        finishInitialLettersFO(*container, *info, std::nanf(""));
        return true;
    }

    ZuCommonNS::ZuDocument* document = getOwnerDocument();
    if (!document)
        return false;
    const ZuName foNamespace = getNamespaceUri();
    const ZuName foPrefix = getPrefix();

    // Only start-aligned and justified paragraphs take initial letters.
    ZuName align = getComputedProperty(fp::text_align_first).getNameValue();
    if (align == name::relative || align.isEmpty())
        align = getComputedProperty(fp::text_align).getNameValue();
    if (align != name::justify && align != name::start)
        return false;

    UnicodeString lettersText;
    std::int32_t punctLength = 0;
    FObject* node = getInitialLettersFO(lettersText, punctLength);
    if (!node)
        return false;
    FObject* lettersParent = node->getParentFO();
    if (!lettersParent)
        return false;

    const ZuName nodeName = node->getFOName();
    const bool graphic = nodeName == name::external_graphic || nodeName == name::instream_foreign_object;
    auto* ruby = zu_cast<KZNORuby>(node);
    auto* text = zu_cast<TextFO>(node);
    FObject* rubyBase = nullptr;
    FObject* rubyText = nullptr;
    UnicodeString restText;
    if (ruby) {
        for (FObject* part = ruby->getFirstChildFO(); part && !(rubyBase && rubyText);
             part = part->getNextSiblingFO()) {
            if (!rubyBase && part->getFOName() == name::ruby_base)
                rubyBase = part;
            else if (!rubyText && part->getFOName() == name::ruby_text)
                rubyText = part;
        }
        if (!rubyBase)
            return false;
        lettersText = rubyBase->getInnerText();
        if (lettersText.isEmpty())
            return false;
        prerefineForInitialLetters(rubyBase);
    } else if (text) {
        restText = UnicodeString(text->getText(), lettersText.length());
        prerefineForInitialLetters(lettersParent);
    } else if (!graphic) {
        return false;
    }

    auto makeFO = [&](ZuName localName) {
        ZuPtr<ZuCommonNS::ZuElement> element = document->createElementNS(foNamespace, foPrefix, localName);
        return ZuPtr<FObject>(zu_cast<FObject>(element.get()));
    };
    ZuPtr<FObject> container = makeFO(name::inline_container);
    ZuPtr<FObject> blockContainer = makeFO(name::block_container);
    ZuPtr<FObject> lettersBlock = makeFO(name::block);
    if (!container || !blockContainer || !lettersBlock)
        return false;
    m_initialLetterContainer = container.get();
    Info& info = container->holdInitialLettersInfo();

    info.graphic = graphic;
    if (graphic) {
        const auto* after = zu_cast<TextFO>(node->getNextSiblingFO());
        info.lowercase = after && startsLowerCase(after->getText());
    } else {
        info.lowercase = startsLowerCase(lettersText);
    }
    if (punctLength > 0 && letters.isInitialLettersLeadingPunctuation()) {
        info.leadingPunctText = UnicodeString(lettersText, 0, punctLength);
        lettersText.remove(0, punctLength);
    }
    info.lettersText = lettersText;
    info.restText = restText;

    if (!makeInitialLettersInfo(info, letters, lettersParent)) {
        m_initialLetterContainer = nullptr;
        return false;
    }

    container->appendChild(blockContainer.get());
    blockContainer->appendChild(lettersBlock.get());
    lettersParent->insertBefore(container.get(), node);

    const UnicodeString joiner = info.joiningScript ? UnicodeString(s_zeroWidthJoiner) : UnicodeString();
    float positionAmount = std::nanf("");
    if (graphic) {
        node->setupInitialLettersGraphicProperties(info);
        lettersBlock->appendChild(node);
    } else if (ruby) {
        ZuPtr<ZuCommonNS::ZuNode> copy = ruby->cloneNode(false);
        copy->appendChild(rubyBase);
        if (rubyText)
            copy->appendChild(rubyText);
        lettersBlock->appendChild(copy.get());
    } else {
        if (!info.leadingPunctText.isEmpty()) {
            ZuPtr<FObject> punctuation = makeFO(name::inline_);
            if (punctuation) {
                info.leadingPunctFlags = letters.leadingPunctFlags;
                positionAmount = buildLeadingPunctuation(*punctuation, *document, info, letters);
                ZuPtr<ZuCommonNS::ZuNode> mark =
                    document->createTextNodeElement(info.leadingPunctText, punctuation.get());
                punctuation->appendChild(mark.get());
                lettersBlock->appendChild(punctuation.get());
            }
        }
        ZuPtr<ZuCommonNS::ZuNode> letterText =
            document->createTextNodeElement(UnicodeString(lettersText).append(joiner), lettersBlock.get());
        lettersBlock->appendChild(letterText.get());
    }

    // The lines beside the letters belong to the paragraph block: the block itself, or a new block that takes the
    // first lines' content when the letters come from a block's own text.
    FObject* paragraph = this;
    FObject* firstMarked = lettersParent->isInline() ? nullptr : lettersParent;
    ZuPtr<FObject> newBlock;
    if (zu_cast<FOBlock>(lettersParent)) {
        newBlock = makeFO(name::block);
        if (newBlock) {
            paragraph = newBlock.get();
            if (lettersParent == this) {
                ZuCommonNS::ZuNode* first = getFirstChild();
                insertBefore(newBlock.get(), first);
                bool pastLetters = false;
                for (ZuCommonNS::ZuNode* child = newBlock->getNextSibling(); child;) {
                    auto* childFO = zu_cast<FObject>(child);
                    if (child == container.get() || child == node)
                        pastLetters = true;
                    else if (pastLetters && childFO && !zu_cast<TextFO>(childFO) && !childFO->isInline() &&
                             childFO->isBlock())
                        break;
                    ZuCommonNS::ZuNode* next = child->getNextSibling();
                    newBlock->appendChild(child);
                    child = next;
                }
                firstMarked = newBlock.get();
            } else {
                lettersParent->getParentNode()->insertBefore(newBlock.get(), lettersParent);
                newBlock->appendChild(lettersParent);
            }
        }
    }
    FObject* start = firstMarked;
    if (!start)
        for (FObject* up = lettersParent->getParentFO(); up && !start; up = up->getParentFO())
            if (zu_cast<FOBlock>(up))
                start = up;
    for (auto* marked = zu_cast<FOBlock>(start); marked && marked != this;
         marked = zu_cast<FOBlock>(marked->getParentFO()))
        marked->setLetterContainerFromParent(true);

    refine();

    FObject* edgeHolder = lettersParent == this && newBlock ? newBlock.get() : lettersParent;
    if (!info.restText.isEmpty() && text) {
        text->setText(UnicodeString(joiner).append(info.restText));
        edgeHolder->setExplicitProperty(fp::padding_start, points(0.0f));
        edgeHolder->setExplicitProperty(fp::border_start_style, keyword(name::none));
        const UnicodeString transform = withoutCapitalize(*text);
        if (!transform.isEmpty()) {
            if (ZuPtr<FObject> wrapper = makeFO(name::inline_)) {
                wrapper->setExplicitProperty(fp::text_transform, ZuValue(transform));
                ZuPtr<ZuCommonNS::ZuNode> kept(text);
                text->getParentNode()->insertBefore(wrapper.get(), text);
                wrapper->appendChild(text);
            }
        }
    } else if (!(ruby && hasRubyBase(*ruby))) {
        // Nothing of the node is left (a ruby with further bases stays): it goes, unless it is a graphic, which
        // has moved, and the letters may stand alone.
        if (!graphic && node->getParentNode())
            node->getParentNode()->removeChild(node);
        if (lettersStandAlone(*container, *lettersParent)) {
            if (auto* inlineContainer = zu_cast<FOInlineContainer>(container.get()))
                inlineContainer->setSolitaryInitialLetters(true);
            if (!std::isnan(info.offset))
                info.offset += (info.baseFontSize + float(info.lineHeight)) / 2.0f;
            if (!info.graphic && !std::isnan(info.offset))
                info.offset -= float(info.descentGap);
        }
        clearPaddingsAndBorders(*lettersParent);
    }

    if (!isCSS()) {
        ZuName lettersAlign = getComputedProperty(fp::initial_letters_align).getNameValue();
        if (lettersAlign == name::auto_)
            lettersAlign = getComputedProperty(fp::text_align).getNameValue();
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
        lettersBlock->setExplicitProperty(fp::text_align, keyword(lettersAlign));
        lettersBlock->setExplicitProperty(fp::text_align_last, keyword(lettersAlign));
        const ZuValue colour = getComputedProperty(fp::initial_letters_color);
        if (colour.isColor() && !colour.getColorValue().isInvalid())
            lettersBlock->setExplicitProperty(fp::color, colour);
    }

    lettersBlock->setExplicitProperty(fp::background_color, lettersParent->getComputedProperty(fp::background_color));
    lettersBlock->setExplicitProperty(fp::keep_together, keyword(name::always));
    const ZuValue orphans = lettersParent->getComputedProperty(fp::orphans);
    if (orphans.isNumber() && orphans.getIntegerValue() < info.sinkLines)
        paragraph->setExplicitProperty(fp::orphans, ZuValue(info.sinkLines));
    info.savedTextIndent = lengthOf(lettersParent->getComputedProperty(fp::text_indent));
    if (std::isnan(info.savedTextIndent))
        info.savedTextIndent = 0.0f;
    info.savedFirstOnPageIndent = lettersParent->getComputedProperty(fp::text_indent_if_first_on_page);
    info.blockContainer = blockContainer.get();
    info.paragraphBlock = paragraph;
    info.lettersBlock = lettersBlock.get();
    info.lettersParent = lettersParent;

    finishInitialLettersFO(*container, info, positionAmount);
    return true;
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
