// Provisional: the registration of colour profiles, until colour profiles are written. No profile is registered,
// so colours that name one fall back as for a profile that cannot be read.
#include "fotree/FObject.h"

namespace GyrEngine {

void FObject::addColorProfile(const UnicodeString&, const UnicodeString&, ZuName) {}

} // namespace GyrEngine
