// The keywords that read as true wherever a boolean property, trait or option is read: `true`, and `yes` beside it.
#pragma once

#include "common/ZuName.h"
#include "common/ZuNames.h"

namespace GyrEngine {

inline bool isTrueKeyword(ZuCommonNS::ZuName word) noexcept
{
    return word == ZuCommonNS::name::true_ || word == ZuCommonNS::name::yes;
}

} // namespace GyrEngine
