// AbsoluteViewportArea and FixedViewportArea: the viewports of absolutely and fixed positioned boxes, and the base
// of page, region and float viewports.
#include "areas/AbsoluteViewportArea.h"

#include "areas/BoxSizing.h"
#include "areas/FixedViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

ZuLength snapToZero(ZuLength v)
{
    return ZuLength::nearlyZero(v) ? ZuLength(0.0f) : v;
}

} // namespace

AbsoluteViewportArea::AbsoluteViewportArea(ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

AbsoluteViewportArea::~AbsoluteViewportArea() = default;

ZuName AbsoluteViewportArea::getAreaName() const
{
    return name::AbsoluteViewport;
}

void AbsoluteViewportArea::setAnchorArea(Area* area)
{
    m_anchorArea = area;
}

void AbsoluteViewportArea::begin()
{
    AbsoluteReferenceArea::begin();
    if (!isCSS() || !hasFlag2(AreaFlag2::BorderBox))
        return;
    // Only a dimension the box was given: one derived from the parent has no border box to take from.
    QmLengthRange ip = m_ipDim;
    if (!std::isnan(ip.value)) {
        takeOutBorderAndPadding(ip,
                                getBorderPlusPadding(QmSide(QmSide_end)) + getBorderPlusPadding(QmSide(QmSide_start)));
        setIPDimRange(ip);
    }
    QmLengthRange bp = m_bpDim;
    if (!std::isnan(bp.value)) {
        takeOutBorderAndPadding(bp, getBorderPlusPadding(QmSide(QmSide_after)) +
                                        getBorderPlusPadding(QmSide(QmSide_before)));
        setBPDimRange(bp);
    }
}

void AbsoluteViewportArea::finish()
{
    const FObject* fo = getFObject();
    const Area* content = getFirstChildArea();
    if (fo && fo->getFOName() == name::block_container && content && content == getFirstChild()) {
        // A block container is as large as its content area where its own dimension was not given exactly.
        const bool swapped = content->isBpIpSwapped();
        if (!(hasFlag(AreaFlag::FixedBPDim) && getBPDimRange().isExact()))
            setBPDimRange(
                QmLengthRange::fixed(swapped ? content->getIPDimRange().value : content->getBPDimRange().value));
        if (!(hasFlag(AreaFlag::FixedIPDim) && getIPDimRange().isExact()))
            setIPDimRange(
                QmLengthRange::fixed(swapped ? content->getBPDimRange().value : content->getIPDimRange().value));
    }
    AbsoluteReferenceArea::finish();
}

QmCompoundRect AbsoluteViewportArea::getFlowCompoundRect(bool withFloats, const Area* area) const
{
    // A positioned box is never cut into by floats; page, region and float viewports are.
    if (getAreaName() == name::AbsoluteViewport)
        return QmCompoundRect(getFlowRect());
    return AbsoluteReferenceArea::getFlowCompoundRect(withFloats, area);
}

bool AbsoluteViewportArea::hasAbsoluteFloatArea(const Area* area) const
{
    if (getAreaName() == name::AbsoluteViewport)
        return false;
    return AbsoluteReferenceArea::hasAbsoluteFloatArea(area);
}

bool AbsoluteViewportArea::canHaveMargin() const
{
    return isCSS();
}

// Page, region and float viewports carry their traits; a positioned CSS box only when its display model lays out
// blocks inside.
bool AbsoluteViewportArea::carriesBoxTraits() const
{
    const ZuName kind = getAreaName();
    if (kind != name::AbsoluteViewport && kind != name::FixedViewport)
        return true;
    const auto* element = zu_cast<XcssElement>(getFObject());
    const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
    if (!model || model->getName() == name::none)
        return true;
    static const FPName cssPosition(name::position, true);
    const ZuName position = element->getComputedProperty(cssPosition, getParentArea()).getNameValue();
    if (position == name::absolute || position == name::fixed)
        return model->isBlockInsideModel();
    return true;
}

bool AbsoluteViewportArea::canHaveBorder() const
{
    return carriesBoxTraits();
}

bool AbsoluteViewportArea::canHavePadding() const
{
    return carriesBoxTraits();
}

bool AbsoluteViewportArea::canHaveBackground() const
{
    return carriesBoxTraits();
}

ZuLength AbsoluteViewportArea::getAbsolutePosition(QmSide& side, const Area* upTo) const
{
    side = side.toRelative(getWritingMode());
    // The offsets as given: an auto one is placed from the opposite side below, not derived.
    auto givenOffset = [this](QmSide relative) {
        const int slot = relative.getIndex();
        return slot >= QmSide_before && slot <= QmSide_end ? m_position[slot] : ZuLength::autoLength();
    };
    ZuLength v = givenOffset(side);
    const Area* reference = getContainingReferenceArea();
    if (!std::isnan(v)) {
        // The offset measured outward through the reference areas up to `upTo`.
        side = side.toAbsolute(getWritingMode());
        for (; reference && reference != upTo && !std::isnan(v); reference = reference->getContainingReferenceArea())
            v -= reference->getPosition(side);
        return std::isnan(v) ? v : snapToZero(v);
    }
    // Placed from the opposite side: what the reference area leaves beyond this box.
    const QmSide opposite = side.toOpposite();
    if (std::isnan(givenOffset(opposite)) || !reference)
        return v;
    QmSide oppositeCopy = opposite;
    const ZuLength p = getAbsolutePosition(oppositeCopy, upTo);
    const bool blockSide = side.getIndex() == QmSide_before || side.getIndex() == QmSide_after;
    const ZuLength a = blockSide ? reference->getBPDimRange().value : reference->getIPDimRange().value;
    const ZuLength b = blockSide ? getBPDimRange().value : getIPDimRange().value;
    if (std::isnan(a) || std::isnan(b))
        return v;
    v = (a - b) - p;
    return std::isnan(v) ? v : snapToZero(v);
}

// --- FixedViewportArea.

ZuName FixedViewportArea::getAreaName() const
{
    return name::FixedViewport;
}

ZuName FixedViewportArea::getAreaClass() const
{
    return name::xsl_fixed;
}

ZuLength FixedViewportArea::getPosition(QmSide side) const
{
    if (!isCSS() || hasFlag(AreaFlag::Loaded))
        return AbsoluteReferenceArea::getPosition(side);
    // A fixed box stands against its page region, not against its nearest reference area.
    const Area* region = getContainingRegion();
    const Area* reference = region;
    if (region && region->isViewportArea())
        reference = region->getFirstChildArea();
    return getAbsolutePosition(side, reference);
}

QmCompoundRect FixedViewportArea::getFlowCompoundRect(bool, const Area*) const
{
    return QmCompoundRect(getFlowRect());
}

bool FixedViewportArea::hasAbsoluteFloatArea(const Area*) const
{
    return false;
}

} // namespace GyrEngine
