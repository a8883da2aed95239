// How much of its owner the content before a break at an item would fill: where the item lies, plus what the
// break closes, less the spaces a break discards, plus those it revives, and never less than what floats take.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/ProgressItemInternal.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;
namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

namespace {

// Whether the block-direction line grid takes this area's start edge.
bool snapsToGrid(const Area* area)
{
    const bool baseline = area->getTrait(fp::line_snap).getNameValue() == name::baseline;
    if (area->isLineArea())
        return baseline;
    return area->getBoxSnap() != name::none || baseline;
}

// The list-item label beside the body that holds `area`, inside `flow`; null outside a list item.
const Area* labelBeside(const Area* area, const Area* flow)
{
    for (const Area* up = area->getParentArea(); up && up != flow; up = up->getParentArea()) {
        if (up->getAreaName() != name::ListItemBody)
            continue;
        if (!up->isDescendantOf(flow))
            return nullptr;
        const Area* before = up->getPreviousSiblingArea();
        return before && before->getAreaName() == name::ListItemLabel ? before : nullptr;
    }
    return nullptr;
}

// The width of the spaces that end a line's last text and vanish at the break.
QmLengthRange trailingBreakSpaces(ProgressItem item)
{
    for (; item.getArea(); item.previousItem()) {
        if (item.getType() != Type::Text) {
            if (item.isContentItem())
                break;
            continue;
        }
        TextArea* text = zu_cast<TextArea>(item.getEditableArea());
        if (!text)
            break;
        const UnicodeString content = text->getText();
        if (content.isEmpty())
            continue;
        if (content.charAt(content.length() - 1) != u' ')
            break;
        const FObject* fo = text->getFObject();
        const ZuCommonNS::ZuName treatment = text->getTrait(fp::white_space_treatment).getNameValue();
        if (!fo || !fo->suppressAtLineBreak(u' ') ||
            (treatment != name::ignore_if_before_linefeed && treatment != name::ignore_if_surrounding_linefeed))
            break;
        int start = content.length();
        while (start > 0 && content.charAt(start - 1) == u' ')
            --start;
        return text->calcTextWidthRange(text->getTextWithGlyphInfo(), start, -1);
    }
    return {};
}

} // namespace

QmLengthRange ProgressItem::getAmountAtBreak() const
{
    if (m_inline || m_type != Type::Open || !m_area)
        return getAmountAtBreakSub(nullptr);
    const FlowReferenceArea* flow = zu_cast<FlowReferenceArea>(m_area->getContainingReferenceArea());
    if (!flow)
        return getAmountAtBreakSub(nullptr);

    if (flow->isLineGridAvailable() && snapsToGrid(m_area)) {
        // A snapped start edge lies wherever the grid puts it: the break falls after what closed before it.
        const ProgressItem before = getPreviousItem();
        if (before.m_type == Type::Close && before.m_area)
            return before.getAmountAtBreakSub(zu_cast<NormalArea>(getEditableArea()));
    }
    QmLengthRange amount = getAmountAtBreakSub(nullptr);
    if (const Area* label = labelBeside(m_area, flow))
        amount.toLargerEachValue(BlockProgressItem(label, Type::Close).getAmountAtBreakSub(nullptr));
    return amount;
}

QmLengthRange ProgressItem::getAmountAtBreakSub(NormalArea* snapArea) const
{
    QmLengthRange amount = getItemPos();
    if (!m_area)
        return amount;
    if (m_type == Type::Close)
        amount += getItemDim();

    const QmLengthRange closing = getClosingBrdpadsp(true);
    if (!(closing.value == 0.0f)) {
        const Area* parent = m_area->getParentArea();
        if (m_type == Type::Open && parent) {
            const ProgressItem parentClose = m_inline ? ProgressItem(InlineProgressItem(parent, Type::Close))
                                                      : ProgressItem(BlockProgressItem(parent, Type::Close));
            if (parentClose.getClosingBrdpadsp(true).value == 0.0f) {
                // Nothing of the parent stays open across the break: the edges that just opened go with it.
                ProgressItem edge = getPreviousItem();
                for (; edge.m_type == Type::Open && edge.m_area; edge.previousItem()) {
                    if (edge.m_area->isBlock() && edge.m_area->hasFlag(AreaFlag::Intrusion))
                        break;
                    amount -= edge.getItemDim();
                }
                for (; edge.m_type == Type::Close && edge.m_area; edge.previousItem()) {
                    const QmSpace space = progress::edgeSpace(edge.m_area, m_inline, false);
                    if (space.precedence >= QmSpace::s_nearForcePrecedence || edge.hasFence())
                        break;
                    amount -= edge.getItemDim();
                }
            }
        }
        amount += closing;
    } else if (!isContentItem()) {
        ProgressItem edge = m_type == Type::Open ? getPreviousItem() : *this;
        // Conditional spaces before the break are dropped there; retained spaces that resolution counted as
        // zero apply at a break after all. Once a retained space is met, only more of those are taken.
        bool retainedMet = false;
        while (edge.m_type == Type::Close && edge.m_area) {
            const QmSpace space = progress::edgeSpace(edge.m_area, m_inline, false);
            if (space.discard) {
                if (retainedMet)
                    break;
                amount -= space.getLengthRange();
            } else {
                if (retainedMet && !space.suppressed)
                    break;
                if (space.suppressed)
                    amount += space.range;
                retainedMet = true;
            }
            if (edge.hasFence())
                break;
            edge.previousItem();
        }
        if (m_inline)
            amount -= trailingBreakSpaces(edge);
    }
    if (m_inline)
        return amount;

    FlowReferenceArea* flow = zu_cast<FlowReferenceArea>(m_area->getContainingReferenceArea());
    if (!flow)
        return amount;
    const FObject* fo = m_area->getFObject();
    const FContext* context = fo ? fo->getFContext() : m_area->getFContext();
    if (!context || !context->m_dummyMode) {
        Area* reaching = snapArea ? static_cast<Area*>(snapArea) : getEditableArea();
        amount.toLargerEachValue(QmLengthRange::fixed(flow->getSideFloatAfterPosMax(reaching, true)));
    }
    if (!flow->hasBeforeAbsoluteFloatOffset())
        return amount;
    const ZuLength offset = flow->getBeforeAbsoluteFloatOffset(nullptr) - flow->getBeforeAbsoluteFloatOffset(m_area);
    if (amount.value > offset)
        amount -= QmLengthRange::fixed(offset);
    return amount;
}

} // namespace GyrEngine
