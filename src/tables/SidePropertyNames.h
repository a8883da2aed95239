// The names of the border and padding properties of a relative side (border-before-style, padding-end), made once:
// table layout reads them for every cell it refines and every border it compares.
#pragma once

#include "common/ZuName.h"
#include "properties/FPName.h"
#include "traits/QmSide.h"

namespace GyrEngine {

// The property `base` (border-style, border-width, border-color, border-precedence or padding) of `side`; any other
// base or side is named as asked, each time.
FPName sidePropertyName(QmSide side, ZuName base);

} // namespace GyrEngine
