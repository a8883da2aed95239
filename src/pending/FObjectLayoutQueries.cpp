#include "fotree/FObject.h"

#include <cmath>

// Provisional: the viewport and the grid, until the page areas are written. Nothing is known yet: no viewport; grid
// units stay as they are.
namespace GyrEngine {

bool FObject::viewportSize(bool, ZuLength&, ZuLength&) const
{
    return false;
}

ZuValue FObject::resolveGridUnits(const ZuValue& value, GridAxis) const
{
    return value;
}

} // namespace GyrEngine
