// Shortest decimal texts of numbers, which read back to the same number.
#pragma once

#include "common/ZuDefs.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ZuCommonNS::detail {

// "1.5", "12", "-0.25", "0.0000001"; "NaN" and "Infinity" for those. Written without an exponent, because the XSL
// grammar has none ("1e-07pt" would read back as text); only magnitudes no document uses, which do not fit the
// buffer, keep the exponent form.
inline UnicodeString formatReal(double value)
{
    if (std::isnan(value))
        return UnicodeString(u"NaN");
    if (std::isinf(value))
        return UnicodeString(value < 0 ? u"-Infinity" : u"Infinity");
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return UnicodeString(buffer, static_cast<std::int32_t>(result.ptr - buffer), US_INV);
}

inline UnicodeString formatInteger(long long value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return UnicodeString(buffer, static_cast<std::int32_t>(result.ptr - buffer), US_INV);
}

} // namespace ZuCommonNS::detail
