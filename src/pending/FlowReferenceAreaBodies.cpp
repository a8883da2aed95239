// Provisional: flow breaking, reflow, side floats, revision bars, shrink-to-fit and line numbering of flow reference
// areas, until they are written: a flow never breaks or splits, has no side floats, bars or line numbers, and keeps
// its inline dimension.
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

Area* FlowReferenceArea::findBreakPosArea(FObject*, BreakCondition&, const FlowSplitOptions&, KeepStrength)
{
    return {};
}

FlowReferenceArea* FlowReferenceArea::splitFlowReferenceArea(FObject*, const FlowSplitOptions&, KeepStrength)
{
    return {};
}

FlowReferenceArea* FlowReferenceArea::splitAtEndOfArea()
{
    return {};
}

Area* FlowReferenceArea::findFootnoteKeepAnchorOnNextColumnOrPage()
{
    return {};
}

void FlowReferenceArea::adjustSideFloatPos(bool) {}

void FlowReferenceArea::createRevisionBar() {}

void FlowReferenceArea::removeRevisionBar() {}

void FlowReferenceArea::fitIPDim(ZuLength limit) {}

float FlowReferenceArea::getFitIPDim() const
{
    return ZuLength::autoLength();
}

int FlowReferenceArea::condenseOverflow(ZuLength total, ZuLength beyond)
{
    return 0;
}

} // namespace GyrEngine
