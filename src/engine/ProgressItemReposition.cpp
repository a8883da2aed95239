// Moving laid-out areas after something before them changed size: positions are shifted and the owner's running
// amount recomputed item by item, keeping the flow's line grid in step.
#include "areas/Area.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "engine/ProgressItem.h"
#include "engine/ProgressItemInternal.h"

#include <vector>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using Type = ProgressItem::ItemType;

namespace {

// The walk that both reposition operations share: each opened area takes the running amount as its position.
class Repositioner
{
public:
    // A line is never a flow, so the inline cursor snaps nothing.
    explicit Repositioner(const ProgressItem& start)
        : m_flow(start.isInline() ? nullptr : zu_cast<FlowReferenceArea>(start.getArea()->getContainingReferenceArea()))
    {
    }

    // Takes `amount` as the end of the item before and leaves it at the end of this one. The
    // caller must pass items in walk order with the same `amount`, since each area's position
    // rests on what the earlier steps added up.
    void step(const ProgressItem& item, QmLengthRange& amount)
    {
        amount += item.getItemDim();
        Area* area = item.getEditableArea();
        if (item.getType() == Type::Open) {
            const QmLengthRange& position = progress::positionRange(area);
            // Compares the value alone: an area already in place keeps its stored range, is not
            // refinished and is not put on the grid stack.
            if (!(position.value == amount.value)) {
                progress::setPositionRange(area, amount);
                area->refinish();
                if (BlockArea* block = zu_cast<BlockArea>(area); block && m_flow) {
                    block->setOpenGridOffset(m_flow->setOpenGridPosition(block, false));
                    m_snapped.push_back(block);
                    // Read back from the block, so that whatever position it has after the grid
                    // call is what its content is stacked from.
                    amount = block->getPositionRange();
                }
            }
        } else if (item.getType() == Type::Close && !m_snapped.empty() && m_snapped.back() == area) {
            // `m_snapped` gets entries only where `m_flow` is set, so the flow needs no test here.
            m_flow->setCloseGridPosition(m_snapped.back(), false);
            // Recomputed from the block's position, extent and closing edge instead of the running
            // sum, so the next sibling follows the block as it stands after the grid call.
            amount = item.getItemAmount();
            m_snapped.pop_back();
        }
    }

private:
    FlowReferenceArea* m_flow;
    // Blocks moved and not yet closed, innermost last; nested blocks close in reverse order, so
    // comparing with the last entry is enough.
    std::vector<BlockArea*> m_snapped;
};

} // namespace

// Walks with this cursor itself, which is therefore used up when the call returns.
void ProgressItem::repositionArea(ZuLength distance)
{
    if (isNone() || !m_area)
        return;
    const QmLengthRange position = progress::positionRange(m_area) + QmLengthRange::fixed(distance);
    QmLengthRange amount = position;
    // The first step adds the item's own extent again, so it is taken off here. For an open item
    // at 100 with an edge of 10 and a distance of 20, the amount starts at 110 and the step brings
    // it to 120.
    amount -= getItemDim();
    amount.normalize();
    Repositioner repositioner(*this);
    for (; !isNone() && m_area; nextItem())
        repositioner.step(*this, amount);
}

// Shifts what lies inside the area but not the area itself; the walk uses its own item, so this
// cursor stays where it is.
void ProgressItem::repositionAreaContent(ZuLength distance)
{
    if (isNone() || !m_area)
        return;
    const Area* first = m_area->getFirstChildNormalArea();
    if (!first)
        return;
    QmLengthRange amount = progress::positionRange(m_area) + QmLengthRange::fixed(distance);
    // The direction comes from the first child, not from this cursor: a block cursor on a line has
    // inline content to walk.
    ProgressItem item = first->isInline() ? ProgressItem(InlineProgressItem(first, Type::Open))
                                          : ProgressItem(BlockProgressItem(first, Type::Open));
    Repositioner repositioner(item);
    // Coming back to `m_area` means its closing edge is reached, which ends the walk before
    // anything after the area is moved.
    for (; !item.isNone() && item.m_area && item.m_area != m_area; item.nextItem())
        repositioner.step(item, amount);
}

} // namespace GyrEngine

namespace GyrEngine {

// Restacks from this item onward, storing new positions and extents on the way. The cursor does
// not move, as the loop walks a copy.
void ProgressItem::recalcContentAmount()
{
    if (isNone() || !m_area)
        return;
    QmLengthRange local;
    QmLengthRange* ownerAmount = getOwnerContentAmount();
    // A reference, so the owner's stored amount changes with every step; without such an owner the
    // sums go to a local and are dropped.
    QmLengthRange& amount = ownerAmount ? *ownerAmount : local;
    amount = getItemPos();
    FlowReferenceArea* flow = m_inline ? nullptr : zu_cast<FlowReferenceArea>(m_area->getContainingReferenceArea());
    std::vector<BlockArea*> snapped;
    for (ProgressItem item(*this); !item.isNone() && item.m_area; item.nextItem()) {
        Area* area = item.getEditableArea();
        // An area still being filled has no final extent: the walk stops inside it, with the
        // amount at the end of what it holds so far.
        if (!area->isFinished() && item.m_type != Type::Open)
            break;
        const QmLengthRange& position = progress::positionRange(area);
        if (item.m_type == Type::Close) {
            // A finished area takes the content that now lies inside it, unless its extent was fixed.
            const bool fixed = m_inline ? area->isIPDimFixed() : area->isBPDimFixed();
            if (!fixed) {
                // Must come before the closing edge is added below, or that edge would count as
                // content. With the position at 40 and the amount at 100, the extent becomes 60.
                QmLengthRange dim = amount;
                dim -= position;
                dim.normalize();
                if (m_inline)
                    area->setIPDimRange(dim);
                else
                    area->setBPDimRange(dim);
            } else {
                // A fixed extent overrides what the content took: at position 40 with an extent of
                // 80 the amount goes on from 120, even if the content ended at 100.
                amount = *item.getContentDim() + position;
            }
        }
        amount += item.getItemDim();
        if (item.m_type == Type::Open) {
            if (position.value == amount.value) {
                // The value agrees but minimum, optimum or maximum may not; a text area takes the
                // whole range, other areas keep theirs.
                if (TextArea* text = zu_cast<TextArea>(area))
                    text->setPositionRange(amount);
            } else {
                progress::setPositionRange(area, amount);
                // The walk also enters areas that are still open, and those have not been finished
                // a first time.
                if (area->isFinished())
                    area->refinish();
                if (BlockArea* block = zu_cast<BlockArea>(area); block && flow) {
                    // `amount` can be this flow's own content amount, so a change the flow makes
                    // to that amount in this call shows in the running sum.
                    block->setOpenGridOffset(flow->setOpenGridPosition(block, true));
                    snapped.push_back(block);
                }
            }
        } else if (item.m_type == Type::Close && flow && !snapped.empty() && snapped.back() == area) {
            flow->setCloseGridPosition(snapped.back(), true);
            snapped.pop_back();
        }
    }
}

} // namespace GyrEngine
