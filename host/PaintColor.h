// The colours of the area tree as cairo takes them.
#pragma once

#include "common/ZuColor.h"

#include <array>

namespace GyrHost {

// The red, green, blue and alpha of a colour; false for no colour, which paints nothing.
inline bool rgbaOf(const ZuCommonNS::ZuColor& color, std::array<double, 4>& rgba)
{
    if (color.isNone() || color.isInvalid())
        return false;
    const double alpha = color.hasAlpha() ? color.getAlpha() : 1.0;
    if (alpha <= 0.0)
        return false;
    rgba = {color.getRed() / 255.0, color.getGreen() / 255.0, color.getBlue() / 255.0, alpha};
    return true;
}

} // namespace GyrHost
