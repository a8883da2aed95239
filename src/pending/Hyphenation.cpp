// Provisional: the hyphenation engines of the settings and their dictionary folder come with the hyphenation
// options. Until then no engine is loaded, so there is none to clear, and no folder is set.
#include "settings/QmSettings.h"

namespace GyrEngine {

void QmSettings::loadHyphenation(void*) {}

void QmSettings::clearHyphenation() {}

UnicodeString QmSettings::getHyphenDicPath() const
{
    return UnicodeString();
}

} // namespace GyrEngine
