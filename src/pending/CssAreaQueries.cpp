// Provisional: CSS elements, their display models and the calc() resolver come with CSS documents. Until then no
// object has a display model and no expression evaluates.
#include "css/CssAreaQueries.h"

namespace GyrEngine {

ZuCommonNS::ZuName getDisplayModelName(const FObject*) { return {}; }
ZuCommonNS::ZuName getDisplayRoleName(const FObject*) { return {}; }
bool isMarkerPseudoElement(const FObject*) { return false; }
ZuCommonNS::ZuValue resolveCalc(const icu::UnicodeString&, const FObject*, ZuCommonNS::ZuLength, ZuCommonNS::ZuLength)
{
    return {};
}

} // namespace GyrEngine
