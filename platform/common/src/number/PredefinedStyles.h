// Helpers of the predefined counter styles that the number formatting reuses for its own sequences.
#pragma once

#include "common/ZuCounterStyle.h"

namespace ZuCommonNS::ZuUtil::predefined {

// A style of the system with each code point of `symbols` a symbol.
CounterStyle makeStyle(ZuName system, const char16_t* symbols);
CounterStyle makeRoman(bool upper);

} // namespace ZuCommonNS::ZuUtil::predefined
