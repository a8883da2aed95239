// QmLengthRange: a flexible length, as XSL's length-range and the stretchable part of a space.
//
// Four lengths: the value currently chosen, and the minimum, optimum and maximum that bound it. NaN in a component
// means auto (not specified), and the arithmetic keeps it so: a sum with NaN is NaN. Ranges built from compound
// property values are normalised, so that a set optimum lies between a set minimum and a maximum that is NaN or not
// below it; a range built from a single length is that length four times and is left alone. Lengths that are equal
// within the length tolerance count as equal, and normalising snaps such limits exactly onto the optimum.
#pragma once

#include "common/ZuLength.h"

#include <cmath>
#include <limits>

namespace ZuCommonNS {
class ZuValue;
}

namespace GyrEngine {

using ZuCommonNS::ZuLength;

struct QmLengthRange
{
    ZuLength value = 0.0f;
    ZuLength minimum = 0.0f;
    ZuLength optimum = 0.0f;
    ZuLength maximum = 0.0f;

    // Components that differ by no more than single-precision epsilon are the same number: a range given exactly
    // stays exact through the arithmetic of layout, which the length tolerance would be too coarse to tell.
    static constexpr float s_exactEpsilon = std::numeric_limits<float>::epsilon();

    constexpr QmLengthRange() noexcept = default;
    constexpr QmLengthRange(ZuLength v, ZuLength min, ZuLength opt, ZuLength max) noexcept
        : value(v), minimum(min), optimum(opt), maximum(max)
    {
    }
    // The same length in all four components.
    static constexpr QmLengthRange fixed(ZuLength length) noexcept { return {length, length, length, length}; }
    static constexpr QmLengthRange allAuto() noexcept { return fixed(ZuLength::autoLength()); }
    // A plain length gives that length four times. A compound takes its unnamed item for all four, then its
    // `minimum`, `optimum` (which also sets the value) and `maximum` items where they are numbers, and is
    // normalised. An empty value or item counts as 0.
    explicit QmLengthRange(const ZuCommonNS::ZuValue& value);

    // A plain length when the four components agree, else a compound of `minimum`, `optimum` and `maximum`, with
    // the value as the unnamed item where it differs from the optimum.
    ZuCommonNS::ZuValue toQmValue() const;

    // Component by component; the sum is normalised. Layout adds up the ranges of every item of a line several
    // times over, so the arithmetic stands here, where the compiler sees it.
    QmLengthRange operator+(const QmLengthRange& other) const noexcept
    {
        QmLengthRange sum(value + other.value, minimum + other.minimum, optimum + other.optimum,
                          maximum + other.maximum);
        sum.normalize();
        return sum;
    }
    // Change only the components that are set here (auto stays auto); not normalised.
    QmLengthRange& operator+=(const QmLengthRange& other) noexcept
    {
        addWhereSet(value, other.value);
        addWhereSet(minimum, other.minimum);
        addWhereSet(optimum, other.optimum);
        addWhereSet(maximum, other.maximum);
        return *this;
    }
    QmLengthRange& operator-=(const QmLengthRange& other) noexcept
    {
        subtractWhereSet(value, other.value);
        subtractWhereSet(minimum, other.minimum);
        subtractWhereSet(optimum, other.optimum);
        subtractWhereSet(maximum, other.maximum);
        return *this;
    }

    bool isAllZero() const;       // every component exactly 0
    bool isAllZeroOrAuto() const; // every component 0 or NaN
    bool isAllAuto() const;
    bool isAllAlmostZero(float tolerance) const; // every component within ±tolerance; NaN fails
    // The value is set and all four agree within the tolerance.
    bool isFixed() const;
    // The value is set and all four agree within single-precision epsilon: a range given exactly.
    bool isExact() const noexcept
    {
        auto within = [](float d) { return d >= -s_exactEpsilon && d <= s_exactEpsilon; };
        return value == value && within(value - minimum) && within(minimum - optimum) && within(optimum - maximum);
    }

    // Where `length` lies as a ratio of the shrink (below the optimum, negative) or of the stretch (above it,
    // positive). 0 without an optimum or a limit on that side; the largest finite float, with the sign, when that
    // side has no room.
    float getDeviation(ZuLength length) const;
    // The inverse: the length at a ratio of the shrink or of the stretch.
    ZuLength getLengthByDeviation(float deviation) const;

    // Each component becomes the other's where this one is auto or the other's is larger (smaller); an auto
    // component of the other never replaces a set one.
    QmLengthRange& toLargerEachValue(const QmLengthRange& other);
    QmLengthRange& toSmallerEachValue(const QmLengthRange& other);
    // Clamps the components to the limits' maximum, then to their minimum, where those are set. An auto
    // component takes the limit, except an auto minimum under the maximum and an auto maximum over the minimum,
    // which stay auto. The limits' value and optimum are not used; not normalised.
    QmLengthRange& limitMinMaxValue(const QmLengthRange& limits);
    // A range that may shrink below zero is cut at zero; one that cannot even stretch to zero becomes zero.
    void toNonNegative();
    // Whether `toNonNegative` changes the range: its minimum lies below zero.
    bool mayShrinkBelowZero() const noexcept { return minimum < 0.0f; }
    // Puts a set optimum between the limits (see the header comment). The value is never changed.
    void normalize() noexcept
    {
        if (std::isnan(float(optimum)))
            return;
        if (std::isnan(float(minimum)))
            minimum = 0.0f;
        if (minimum > optimum)
            minimum = optimum;
        if (optimum > maximum) // false for an auto maximum, which stays auto
            maximum = optimum;
        if (nearlyEqual(minimum, optimum))
            minimum = optimum;
        if (nearlyEqual(maximum, optimum))
            maximum = optimum;
    }
    // The wider (narrower) of the two ranges; an auto limit here is replaced by the other's, auto counting as unset
    // rather than unbounded. Normalised.
    void unionRange(const QmLengthRange& other);
    void intersectRange(const QmLengthRange& other);
    // A range with an auto value takes its minimum (or a negative maximum, else 0) as value and optimum.
    void normalizeZeroDefault();

    // The length of a property value as the flexible-length classes read it: the empty value is 0, a value that
    // is no absolute length (auto, a percentage) NaN.
    static ZuLength lengthOf(const ZuCommonNS::ZuValue& value);
    // Two lengths are the same within the length tolerance; never when either is NaN.
    static bool nearlyEqual(float a, float b) noexcept { return ZuLength::nearlyEqual(a, b); }

private:
    static void addWhereSet(ZuLength& component, float change) noexcept
    {
        if (!std::isnan(float(component)))
            component += change;
    }
    static void subtractWhereSet(ZuLength& component, float change) noexcept
    {
        if (!std::isnan(float(component)))
            component -= change;
    }
    // Takes the other's limits where this one's are auto or where asked to, its optimum and value where this
    // one's are auto, and normalises.
    void combineWith(const QmLengthRange& other, bool takeMinimum, bool takeMaximum);
};

} // namespace GyrEngine
