/*
 * Keeps a length as a float number of points, converting from and to other units through
 * pointsPerUnit.
 */
#include "common/ZuLength.h"

#include "common/ZuValue.h"

namespace ZuCommonNS {

ZuLength::ZuLength(double value, ZuUnitType unit) noexcept
{
    const double factor = pointsPerUnit(unit);
    // A unit whose factor is NaN has no size in points, so its value is stored unscaled.
    m_points = static_cast<float>(std::isnan(factor) ? value : value * factor);
}

ZuLength::ZuLength(const ZuValue& value) : m_points(value.getLengthValue().m_points) {}

double ZuLength::getRealValue(ZuUnitType unit) const noexcept
{
    if (unit == ZuUnitType::none || unit == ZuUnitType::number)
        return m_points;
    return m_points / pointsPerUnit(unit);
}

} // namespace ZuCommonNS
