// A length: a single-precision number of points (1/72 inch).
//
// NaN stands for auto or unset. It is never special-cased here: sums and differences with NaN stay NaN and every
// comparison with NaN is false, which the layout rules rely on (a NaN limit never clamps). A length converts to and
// from float implicitly, so arithmetic is plain float arithmetic.
//
// Lengths that should be equal but were computed along different paths are compared with the one tolerance,
// `ZuLength::tolerance()`, 0.001 mm: `nearlyEqual`, `nearlyZero`, `fitsWithin`.
#pragma once

#include "common/ZuUnitType.h"

#include <cmath>
#include <limits>

namespace ZuCommonNS {

class ZuValue;

class ZuLength
{
public:
    constexpr ZuLength() noexcept = default;
    constexpr ZuLength(float points) noexcept : m_points(points) {}
    // A length given in another unit, converted to points when made. A unit that is not an absolute length is
    // taken as points.
    ZuLength(double value, ZuUnitType unit) noexcept;
    ZuLength(double value, int unitCode) noexcept : ZuLength(value, static_cast<ZuUnitType>(unitCode)) {}
    // The length of a value (ZuValue::getLengthValue): NaN when it is no absolute length.
    explicit ZuLength(const ZuValue& value);

    constexpr operator float() const noexcept { return m_points; }
    constexpr float getValue() const noexcept { return m_points; }
    // The length expressed in a unit; NaN for a unit that is no absolute length.
    double getRealValue(ZuUnitType unit = ZuUnitType::pt) const noexcept;

    bool isAuto() const noexcept { return std::isnan(m_points); }
    bool isNaN() const noexcept { return std::isnan(m_points); }

    ZuLength& operator+=(float d) noexcept
    {
        m_points += d;
        return *this;
    }
    ZuLength& operator-=(float d) noexcept
    {
        m_points -= d;
        return *this;
    }
    ZuLength& operator*=(float f) noexcept
    {
        m_points *= f;
        return *this;
    }
    ZuLength& operator/=(float f) noexcept
    {
        m_points /= f;
        return *this;
    }
    constexpr ZuLength operator-() const noexcept { return ZuLength(-m_points); }

    static constexpr ZuLength autoLength() noexcept { return ZuLength(std::numeric_limits<float>::quiet_NaN()); }
    // 0.001 mm in points.
    static constexpr ZuLength tolerance() noexcept { return ZuLength(float(0.001 * 72.0 / 25.4)); }

    // |a - b| within the tolerance; false when either is NaN.
    static bool nearlyEqual(float a, float b) noexcept
    {
        const float d = a - b;
        return d >= -tolerance().m_points && d <= tolerance().m_points;
    }
    static bool nearlyZero(float a) noexcept { return nearlyEqual(a, 0.0f); }
    // a is at most limit, allowing the tolerance; false when either is NaN.
    static bool fitsWithin(float a, float limit) noexcept { return a - limit <= tolerance().m_points; }

private:
    float m_points = 0.0f;
};

// A length that is a number: not auto or unset (NaN).
inline bool isNumber(float length) noexcept
{
    return !std::isnan(length);
}

} // namespace ZuCommonNS
