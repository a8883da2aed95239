// Small readings shared by the page-sequence sources: names from property values, element kinds, and the one
// length comparison of page making.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <cmath>

namespace GyrEngine {

// The name a name-valued property stands for: a keyword as it is, any other value by its text; empty for none.
inline ZuCommonNS::ZuName nameOf(const ZuCommonNS::ZuValue& value)
{
    if (value.isName())
        return value.getNameValue();
    if (value.isNull())
        return {};
    const icu::UnicodeString text = value.toString();
    return text.isEmpty() ? ZuCommonNS::ZuName() : ZuCommonNS::ZuName(text);
}

// Two lengths differ beyond the tolerance; a NaN on either side differs.
inline bool differs(ZuCommonNS::ZuLength a, ZuCommonNS::ZuLength b)
{
    return !ZuCommonNS::ZuLength::nearlyEqual(a, b);
}

// An orientation rounded to the nearest quarter turn, halves away from zero: 0, 90, 180 or 270. The rounding is
// done in doubles, so that no angle a document gives can overflow; an angle that is no finite number turns nothing.
inline int normalizeReferenceOrientation(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    const double quarters = std::fmod(std::round(degrees / 90.0), 4.0);
    return static_cast<int>(quarters < 0.0 ? quarters + 4.0 : quarters) * 90;
}

} // namespace GyrEngine
