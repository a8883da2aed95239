// The CSS-wide keywords, which take a property's value from elsewhere rather than being one: `inherit`, `initial`,
// `unset`, and `default` beside them.
#pragma once

#include "common/ZuName.h"
#include "common/ZuNames.h"

namespace GyrEngine {

inline bool isWideKeyword(ZuCommonNS::ZuName word) noexcept
{
    return word == ZuCommonNS::name::inherit || word == ZuCommonNS::name::initial || word == ZuCommonNS::name::unset ||
           word == ZuCommonNS::name::default_;
}

} // namespace GyrEngine
