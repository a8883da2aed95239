// Border-box sizing: a dimension given for the border box holds border and padding, which come out of every set
// component of its range, the value last. Border and padding wider than the box leave a box of no size, never one
// of negative size.
#pragma once

#include "traits/QmLengthRange.h"

#include <cmath>

namespace GyrEngine {

inline void takeOutBorderAndPadding(QmLengthRange& range, ZuCommonNS::ZuLength borderAndPadding)
{
    for (ZuCommonNS::ZuLength* component : {&range.minimum, &range.optimum, &range.maximum, &range.value})
        if (!std::isnan(*component))
            *component = std::fmax(float(*component) - float(borderAndPadding), 0.0f);
}

} // namespace GyrEngine
