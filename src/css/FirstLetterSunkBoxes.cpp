// ::first-letter with initial letters: the letter sinks beside the first lines of its block. It goes into three
// holder boxes: an outer inline block of no size at the start of the first line, which carries the letters' layout;
// a middle block pulled back to the block's start edge and down by the letters' drop; and an inner box at the
// letters' size. The block's first lines are indented past the letter.
#include "common/ZuNames.h"
#include "common/ZuWritingMode.h"
#include "css/DisplayModel.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/XcssDocument.h"
#include "fotree/InitialLetters.h"
#include "properties/FPNames.h"
#include "traits/QmLengthRange.h"

#include <cmath>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuValue;

namespace {

float lengthOf(const FObject& fo, FPName property)
{
    const float length = float(QmLengthRange::lengthOf(fo.getComputedProperty(property)));
    return std::isnan(length) ? 0.0f : length;
}

float explicitLengthOf(const FObject& fo, FPName property)
{
    if (!fo.hasExplicitProperty(property))
        return std::nanf("");
    return lengthOf(fo, property);
}

ZuValue points(float length)
{
    return ZuValue(ZuLength(length));
}

// The block whose lines run beside the letter: the nearest ancestor from `parent` up that is not inline.
XcssElement* sunkLinesBlock(XcssElement* parent)
{
    XcssElement* block = parent;
    while (block && block->isInline())
        if (auto* up = zu_cast<XcssElement>(block->getParentNode()))
            block = up;
        else
            break;
    return block;
}

} // namespace

void FirstLetterPseudoElement::buildSunkLetterBoxes(const ZuPtr<ZuNode>& letter, XcssElement* parent,
                                                    bool lowerCaseFollows)
{
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    const InitialLetters* values = getInitialLetters();
    XcssElement* block = sunkLinesBlock(parent);
    ZuPtr<XcssElement> outer = document ? document->createPseudoElement(name::initial_letters) : nullptr;
    ZuPtr<XcssElement> middle = document ? document->createPseudoElement(name::initial_letters) : nullptr;
    ZuPtr<XcssElement> inner = document ? document->createPseudoElement(name::initial_letters) : nullptr;
    if (!values || !block || !outer || !middle || !inner) {
        // Nothing to sink beside: the letter stays a plain first letter.
        appendChild(letter.get());
        settled = true;
        return;
    }
    InitialLetters letters = *values;
    refine();

    const float fontSize = getFontSize();
    const bool vertical = isVertical(getWritingMode());
    const float across = vertical
                             ? lengthOf(*this, fp::padding_top) + lengthOf(*this, fp::padding_bottom) +
                                   lengthOf(*this, fp::border_top_width) + lengthOf(*this, fp::border_bottom_width)
                             : lengthOf(*this, fp::padding_left) + lengthOf(*this, fp::padding_right) +
                                   lengthOf(*this, fp::border_left_width) + lengthOf(*this, fp::border_right_width);

    ZuPtr<ZuNode> self(this);
    parent->insertBefore(outer.get(), this);
    outer->appendChild(middle.get());
    middle->appendChild(this);
    appendChild(inner.get());
    inner->appendChild(letter.get());

    for (FPName property : {fp::width, fp::height, fp::font_size, fp::text_indent, fp::start_indent, fp::end_indent})
        outer->setExplicitProperty(property, points(0.0f));
    outer->setExplicitProperty(fp::initial_letters, ZuValue(ZuName(name::normal)));
    outer->setExplicitProperty(fp::display, ZuValue(ZuName(name::inline_block)));
    outer->setExplicitProperty(fp::text_indent_if_first_on_page, ZuValue(ZuName(name::auto_)));
    middle->setExplicitProperty(fp::display, ZuValue(ZuName(name::block)));
    middle->setExplicitProperty(fp::line_height, ZuValue(1.0));
    InitialLettersInfo& info = outer->holdInitialLettersInfo();

    block->refine();
    const UnicodeString text =
        letter->getNodeType() == ZuCommonNS::ZuNodeType::text ? letter->getText() : letter->getInnerText();
    auto* image = zu_cast<XcssElement>(letter.get());
    const DisplayModel* model = image ? image->getDisplayModel() : nullptr;
    info.graphic = model && model->isGraphicContent();
    info.lowercase = lowerCaseFollows;
    info.lettersText = text;
    block->m_initialLetterContainer = outer.get();
    if (!block->makeInitialLettersInfo(info, letters, this)) {
        // No layout for the letters: they stay where they stand, at their own size, without sinking.
        block->m_initialLetterContainer = nullptr;
        settled = true;
        return;
    }

    const ZuValue orphans = block->getComputedProperty(fp::orphans, nullptr);
    if (!orphans.isNumber() || orphans.getIntegerValue() < info.sinkLines)
        block->setExplicitProperty(fp::orphans, ZuValue(info.sinkLines));
    if (info.rise > 0.0f) {
        const float before = explicitLengthOf(*block, fp::padding_top);
        block->setExplicitProperty(fp::padding_top, points(std::isnan(before) ? info.rise : before + info.rise));
    }
    if (info.graphic && image)
        image->setupInitialLettersGraphicProperties(info);
    // As in XSL-FO, the letters' line is their font's height, without leading, where the offset expects it.
    if (!info.graphic && info.fontHeight > 0.0f) {
        middle->setExplicitProperty(fp::line_height, points(info.fontHeight));
        setExplicitProperty(fp::line_height, points(info.fontHeight));
    }

    m_initialLetterContainer = outer.get();
    refine();
    m_initialLetterContainer = nullptr;

    const float gap = float(getInitialLettersEndIndent(0, -1));
    const float marginLeft = lengthOf(*this, vertical ? fp::margin_top : fp::margin_left);
    const float marginRight = lengthOf(*this, vertical ? fp::margin_bottom : fp::margin_right);
    const float total = (std::isnan(gap) ? 0.0f : gap) + info.width + across + marginLeft + marginRight;
    const float ownIndent = explicitLengthOf(*this, fp::text_indent);
    const float blockIndent = lengthOf(*block, fp::text_indent);
    block->setExplicitProperty(fp::text_indent, points(total + (std::isnan(ownIndent) ? blockIndent : ownIndent)));
    block->setExplicitProperty(fp::text_indent_lines, info.getTextIndentLinesValue());
    block->setChangeInitialLetterTextIndent();

    for (FPName margin : {fp::margin_top, fp::margin_bottom, fp::margin_left, fp::margin_right, fp::text_indent})
        setExplicitProperty(margin, points(0.0f));
    if (vertical) {
        middle->setExplicitProperty(fp::margin_top, points(marginLeft - total));
        middle->setExplicitProperty(fp::margin_right, points(info.offset));
    } else {
        middle->setExplicitProperty(fp::margin_left, points(marginLeft - total));
        middle->setExplicitProperty(fp::margin_top, points(info.offset));
    }
    setExplicitProperty(fp::font_size, points(fontSize));
    inner->setExplicitProperty(fp::font_size, points(info.fontSize));
    settled = true;
}

} // namespace GyrEngine
