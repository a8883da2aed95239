// Provisional: absolute viewports, until stacking is written: no anchor and no position.
#include "areas/AbsoluteViewportArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

AbsoluteViewportArea::AbsoluteViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

AbsoluteViewportArea::~AbsoluteViewportArea() = default;

ZuName AbsoluteViewportArea::getAreaName() const
{
    // The empty name equals no named kind, so tests that compare area names pass this area by.
    return {};
}

void AbsoluteViewportArea::setAnchorArea(Area*) {}

void AbsoluteViewportArea::begin() {}

void AbsoluteViewportArea::finish() {}

QmCompoundRect AbsoluteViewportArea::getFlowCompoundRect(bool, const Area*) const
{
    return {};
}

bool AbsoluteViewportArea::hasAbsoluteFloatArea(const Area*) const
{
    // The empty braces give false. Unlike the base class's version, this one leaves
    // m_absoluteFloatState as it was.
    return {};
}

bool AbsoluteViewportArea::canHaveMargin() const
{
    // False here, as in the three answers that follow: the area takes no margin, border, padding
    // or background.
    return {};
}

bool AbsoluteViewportArea::canHaveBorder() const
{
    return {};
}

bool AbsoluteViewportArea::canHavePadding() const
{
    return {};
}

bool AbsoluteViewportArea::canHaveBackground() const
{
    return {};
}

ZuLength AbsoluteViewportArea::getAbsolutePosition(QmSide, const Area*) const
{
    // The side and the area asked about make no difference; the answer is a default-made length.
    return {};
}

} // namespace GyrEngine
