// Provisional: the hyphenation engines of the settings are built on the engine wrapper of line breaking, which is
// not written yet. Until then no engine is loaded, so there is none to clear, and getHyphenator answers null.
#include "settings/QmSettings.h"

namespace GyrEngine {

void QmSettings::loadHyphenation(void*) {}

void QmSettings::clearHyphenation() {}

} // namespace GyrEngine
