// FlowReferenceArea: closing the piece of a flow that stays before a split, and beginning the piece that follows.
#include "areas/BlockArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"

#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

bool FlowReferenceArea::beginSplitFlowReferenceArea()
{
    const BorderPaddingMemo memo;
    begin();
    const bool changed = recalcContentPosition();
    if (!m_footnoteFloats.empty())
        if (FloatReferenceArea* first = m_footnoteFloats.front().get())
            first->refinish();
    return changed;
}

void FlowReferenceArea::finishSplitFlowReferenceArea()
{
    m_contentAmount = QmLengthRange::fixed(0.0f);
    if (hasChildNodes()) {
        BlockProgressItem item(this, Item::Close);
        m_contentAmount = item.getItemAmount();

        // The areas that go on in the next piece close here too: walk back over their close items, from the
        // flow's own (its last block's) on. A special area that is no reference area (a list item and its label
        // and body) passes over its content in one step: the walk enters its last child, whose close item comes
        // next.
        std::vector<Area*> continued;
        while (!item.isNone() && item.getType() == Item::Close) {
            Area* area = item.getEditableArea();
            if (!area->hasFlag(AreaFlag::HasNext))
                break;
            continued.push_back(area);
            if (!area->isSpecialNonReferenceNormalArea())
                item.previousItem();
            else if (!item.goInside())
                break;
        }
        if (!continued.empty()) {
            const BorderPaddingMemo memo;
            m_contentAmount = item.getItemAmount();
            // Innermost first, so that each block closes inside the one that holds it.
            for (auto it = continued.rbegin(); it != continued.rend(); ++it) {
                Area* area = *it;
                if (!area->isFinished()) {
                    area->finish();
                } else {
                    area->refinish();
                    if (auto* block = zu_cast<BlockArea>(area))
                        addCloseItem(block, true);
                }
            }
        }
        BlockProgressItem(this, Item::Close).resolveSpace(true);
    }

    if (!isFinished()) {
        finish();
        return;
    }
    if (!isChildOfViewportArea() && getAreaName() != name::RelativeFloat) {
        refinish();
        return;
    }
    adjustSideFloatPos(true);
    // A CSS page's region stands in a viewport of the page's extent and keeps it, so that its footnotes stand at
    // that foot: sized to its content, it put them up the page, or, where a side float left waiting below the text
    // for its note to be met again past the break reached into their room, below the foot of the page.
    if (getOverflow(false) != name::repeat && getAreaName() != name::PageRegionRef) {
        // Nothing of its own, a flow measures none of the floats at its after edge (the footnotes carried onto its
        // page); sized to that, it would leave them standing above its before edge.
        QmLengthRange extent = getContentAmount();
        if (ZuLength::nearlyZero(extent.value))
            extent += QmLengthRange::fixed(getFloatAmount(nullptr, true));
        setBPDimRange(extent);
    }
    refinish();
}

} // namespace GyrEngine
