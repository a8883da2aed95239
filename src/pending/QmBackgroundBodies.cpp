// Provisional: the background layers' colour, image loading and gradient images, until backgrounds are drawn:
// no colour, and nothing to load.
#include "traits/QmBackground.h"

namespace GyrEngine {

} // namespace GyrEngine
