// Small readings shared by the page-sequence sources: names from property values, element kinds, and the one
// length comparison of page making.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"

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

// The reference orientation rounded to the nearest quarter turn, halves away from zero: 0, 90, 180 or 270.
inline int normalizeReferenceOrientation(int degrees)
{
    const int quarter = degrees >= 0 ? (degrees + 45) / 90 : (degrees - 45) / 90;
    return (quarter & 3) * 90;
}

} // namespace GyrEngine
