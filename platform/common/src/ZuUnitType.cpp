#include "common/ZuUnitType.h"

#include <cmath>
#include <limits>

namespace ZuCommonNS {

namespace {

struct UnitInfo
{
    const char16_t* spelling;
    ZuUnitKind kind;
    double factor; // to the normal unit of the kind: points, degrees, seconds, hertz, dots per px
};

constexpr double s_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double s_pi = 3.14159265358979323846;

// Indexed by the unit code.
constexpr UnitInfo s_units[] = {
    {u"", ZuUnitKind::none, s_nan},                   // none
    {u"", ZuUnitKind::number, 1},                     // number
    {u"%", ZuUnitKind::percent, 1},                   // percent
    {u"em", ZuUnitKind::relativeLength, s_nan},       //
    {u"ex", ZuUnitKind::relativeLength, s_nan},       //
    {u"px", ZuUnitKind::relativeLength, s_nan},       // resolved by the pixel setting
    {u"cm", ZuUnitKind::absoluteLength, 72.0 / 2.54}, //
    {u"mm", ZuUnitKind::absoluteLength, 72.0 / 25.4},
    {u"in", ZuUnitKind::absoluteLength, 72.0},
    {u"pt", ZuUnitKind::absoluteLength, 1.0},
    {u"pc", ZuUnitKind::absoluteLength, 12.0},
    {u"dd", ZuUnitKind::absoluteLength, 0.376065 * 72.0 / 25.4}, // the Didot point, 0.376065 mm
    {u"q", ZuUnitKind::absoluteLength, 0.25 * 72.0 / 25.4},
    {u"cc", ZuUnitKind::absoluteLength, 12 * 0.376065 * 72.0 / 25.4},
    {u"deg", ZuUnitKind::angle, 1.0},
    {u"rad", ZuUnitKind::angle, 180.0 / s_pi},
    {u"grad", ZuUnitKind::angle, 0.9},
    {u"turn", ZuUnitKind::angle, 360.0},
    {u"s", ZuUnitKind::time, 1.0},
    {u"ms", ZuUnitKind::time, 0.001},
    {u"", ZuUnitKind::other, s_nan}, // delimiter
    {u"", ZuUnitKind::text, s_nan},  // quotedString
    {u"", ZuUnitKind::text, s_nan},  // uri
    {u"", ZuUnitKind::none, s_nan},  // 23, not used
    {u"", ZuUnitKind::other, s_nan}, // keyword
    {u"", ZuUnitKind::other, s_nan}, // color
    {u"hz", ZuUnitKind::frequency, 1.0},
    {u"khz", ZuUnitKind::frequency, 1000.0},
    {u"dpi", ZuUnitKind::resolution, 1.0 / 96.0},
    {u"dpcm", ZuUnitKind::resolution, 2.54 / 96.0},
    {u"dppx", ZuUnitKind::resolution, 1.0},
    {u"rem", ZuUnitKind::relativeLength, s_nan},
    {u"ch", ZuUnitKind::relativeLength, s_nan},
    {u"ic", ZuUnitKind::relativeLength, s_nan},
    {u"fw", ZuUnitKind::relativeLength, s_nan},
    {u"lh", ZuUnitKind::relativeLength, s_nan},
    {u"rlh", ZuUnitKind::relativeLength, s_nan},
    {u"cap", ZuUnitKind::relativeLength, s_nan},
    {u"ilem", ZuUnitKind::relativeLength, s_nan},
    {u"vw", ZuUnitKind::relativeLength, s_nan},
    {u"vh", ZuUnitKind::relativeLength, s_nan},
    {u"vmin", ZuUnitKind::relativeLength, s_nan},
    {u"vmax", ZuUnitKind::relativeLength, s_nan},
    {u"pgvw", ZuUnitKind::relativeLength, s_nan},
    {u"pgvh", ZuUnitKind::relativeLength, s_nan},
    {u"pgvmin", ZuUnitKind::relativeLength, s_nan},
    {u"pgvmax", ZuUnitKind::relativeLength, s_nan},
    {u"gr", ZuUnitKind::relativeLength, s_nan},
    {u"fr", ZuUnitKind::flex, s_nan},
    {u"rel", ZuUnitKind::relativeLength, s_nan},
};
static_assert(sizeof(s_units) / sizeof(s_units[0]) == static_cast<int>(ZuUnitType::count));

const UnitInfo* info(ZuUnitType unit) noexcept
{
    const auto i = static_cast<unsigned>(unit);
    return i < static_cast<unsigned>(ZuUnitType::count) ? &s_units[i] : nullptr;
}

char16_t lower(char16_t c) noexcept
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

ZuUnitKind getUnitKind(ZuUnitType unit) noexcept
{
    const UnitInfo* u = info(unit);
    return u ? u->kind : ZuUnitKind::none;
}

const char16_t* getUnitSpelling(ZuUnitType unit) noexcept
{
    const UnitInfo* u = info(unit);
    return u ? u->spelling : u"";
}

ZuUnitType findUnit(const char16_t* text, std::int32_t length) noexcept
{
    if (length <= 0)
        return ZuUnitType::none;
    for (unsigned i = 0; i < static_cast<unsigned>(ZuUnitType::count); ++i) {
        const char16_t* s = s_units[i].spelling;
        std::int32_t k = 0;
        while (k < length && s[k] && lower(text[k]) == s[k])
            ++k;
        if (k == length && s[k] == 0)
            return static_cast<ZuUnitType>(i);
    }
    return ZuUnitType::none;
}

double pointsPerUnit(ZuUnitType unit) noexcept
{
    const UnitInfo* u = info(unit);
    return u && u->kind == ZuUnitKind::absoluteLength ? u->factor : s_nan;
}

double normalUnitFactor(ZuUnitType unit) noexcept
{
    const UnitInfo* u = info(unit);
    return u ? u->factor : s_nan;
}

ZuUnitType getNormalUnit(ZuUnitType unit) noexcept
{
    switch (getUnitKind(unit)) {
    case ZuUnitKind::absoluteLength:
        return ZuUnitType::pt;
    case ZuUnitKind::angle:
        return ZuUnitType::deg;
    case ZuUnitKind::time:
        return ZuUnitType::s;
    case ZuUnitKind::frequency:
        return ZuUnitType::hz;
    case ZuUnitKind::resolution:
        return ZuUnitType::dppx;
    default:
        return unit;
    }
}

} // namespace ZuCommonNS
