// Provisional: region viewports, until page making is written: they name no region or flow.
#include "areas/RegionViewportArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

ZuName RegionViewportArea::getAreaName() const
{
    return {};
}

void RegionViewportArea::setFORegion(FObject*) {}

void RegionViewportArea::setFOFlow(FObject*) {}

} // namespace GyrEngine
