// Provisional: flow reference areas, until stacking and flow breaking are written: a flow takes no
// content, never breaks and never splits.
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

FlowReferenceArea::FlowReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

FlowReferenceArea::~FlowReferenceArea() = default;

ZuName FlowReferenceArea::getAreaName() const
{
    return {};
}

ZuLength FlowReferenceArea::getAmountLimit(Area*) const
{
    return {};
}

ZuAreaRect FlowReferenceArea::getFlowRect() const
{
    return {};
}

int FlowReferenceArea::getAbsPageNumber() const
{
    return {};
}

bool FlowReferenceArea::notifyAddFloatReferenceArea(const Area*)
{
    return {};
}

void FlowReferenceArea::unsplitArea() {}

ZuPtr<Area> FlowReferenceArea::clone(bool) const
{
    return {};
}

void FlowReferenceArea::begin() {}

void FlowReferenceArea::finish() {}

void FlowReferenceArea::refinish() {}

bool FlowReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    return {};
}

QmCompoundRect FlowReferenceArea::getFlowIntrusionRect(const Area*) const
{
    return {};
}

Area* FlowReferenceArea::getMultiColumnBlockViewportArea() const
{
    return {};
}

ZuName FlowReferenceArea::getDisplayAlign() const
{
    return {};
}

bool FlowReferenceArea::isLineGridAvailable() const
{
    return {};
}

int FlowReferenceArea::getSpaceCount(QmSpace::SSType) const
{
    return {};
}

void FlowReferenceArea::addReferenceRelativeAbsoluteArea(Area*, Area*) {}

Area* FlowReferenceArea::getLineNumberFirstArea() const
{
    return {};
}

FlowReferenceArea::LineNumberAreaInfo* FlowReferenceArea::lineNumberAreaInfo(bool)
{
    return {};
}

void FlowReferenceArea::setRefNumberArea(Area*) {}

void FlowReferenceArea::resetRefNumberArea() {}

void FlowReferenceArea::addOpenItem(BlockArea*) {}

void FlowReferenceArea::addContentItem(BlockArea*) {}

void FlowReferenceArea::addCloseItem(BlockArea*, bool) {}

ZuLength FlowReferenceArea::setOpenGridPosition(BlockArea*, bool)
{
    return {};
}

ZuLength FlowReferenceArea::setCloseGridPosition(BlockArea*, bool)
{
    return {};
}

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

bool FlowReferenceArea::beginSplitFlowReferenceArea()
{
    return {};
}

void FlowReferenceArea::finishSplitFlowReferenceArea() {}

ZuLength FlowReferenceArea::getFloatAmount(Area*, bool) const
{
    return {};
}

ZuLength FlowReferenceArea::getSideFloatAfterPosMax(Area*, bool) const
{
    return {};
}

Area* FlowReferenceArea::findFootnoteKeepAnchorOnNextColumnOrPage()
{
    return {};
}

Area* FlowReferenceArea::findHardBreakInCellArea(ZuLength, BreakCondition&)
{
    return {};
}

Area* FlowReferenceArea::getFirstBreakablePosArea() const
{
    return {};
}

bool FlowReferenceArea::checkFlowReferenceAreaBreakable() const
{
    return {};
}

void FlowReferenceArea::reflow() {}

bool FlowReferenceArea::recalcContentPosition()
{
    return {};
}

void FlowReferenceArea::justifyDisplayAlign() {}

QmLengthRange FlowReferenceArea::getContentAmount(bool, bool) const
{
    return {};
}

ZuLength FlowReferenceArea::getOverflowLimit() const
{
    return {};
}

ZuLength FlowReferenceArea::getContentLineWidth(ZuLength&, ZuLength&) const
{
    return {};
}

ZuLength FlowReferenceArea::getContentTextWidth(ZuLength*, ZuLength*, int*, int*, ZuLength*, ZuLength*, ZuLength*) const
{
    return {};
}

void FlowReferenceArea::replaceOverflow() {}

void FlowReferenceArea::expandSplitEdge() {}

void FlowReferenceArea::adjustSideFloatPos() {}

ZuName RegionReferenceArea::getAreaName() const
{
    return {};
}

void RegionReferenceArea::finish() {}

ZuName NormalFlowReferenceArea::getAreaName() const
{
    return {};
}

void NormalFlowReferenceArea::finish() {}

void NormalFlowReferenceArea::refinish() {}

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
