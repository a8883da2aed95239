// Length-range arithmetic that table layout repeats: adding a length to the components that are known, taking a
// range from another where the first is known, and the normalised difference of two row offsets. Auto (NaN)
// components stay auto throughout.
#pragma once

#include "traits/QmLengthRange.h"

#include <cmath>

namespace GyrEngine {

// `length` added to every component of `range` that is not auto (a NaN length leaves the range as it is).
inline QmLengthRange addToKnown(QmLengthRange range, float length)
{
    if (std::isnan(length))
        return range;
    range += QmLengthRange::fixed(length);
    return range;
}

// `other` taken from each component of `range` that is not auto.
inline QmLengthRange subtractFromKnown(QmLengthRange range, const QmLengthRange& other)
{
    range -= other;
    return range;
}

// a minus b, component by component, normalised: how far one row offset lies below another.
inline QmLengthRange difference(const QmLengthRange& a, const QmLengthRange& b)
{
    QmLengthRange d(float(a.value) - float(b.value), float(a.minimum) - float(b.minimum),
                    float(a.optimum) - float(b.optimum), float(a.maximum) - float(b.maximum));
    d.normalize();
    return d;
}

// All four components set to the range's minimum: what the range needs at least.
inline QmLengthRange atLeastMinimum(const QmLengthRange& range)
{
    return QmLengthRange::fixed(range.minimum);
}

} // namespace GyrEngine
