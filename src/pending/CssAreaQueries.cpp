// Provisional: the calc() resolver comes with the values of CSS. Until then no expression evaluates.
#include "css/CssAreaQueries.h"

namespace GyrEngine {

ZuCommonNS::ZuValue resolveCalc(const icu::UnicodeString&, const FObject*, ZuCommonNS::ZuLength, ZuCommonNS::ZuLength)
{
    return {};
}

} // namespace GyrEngine
