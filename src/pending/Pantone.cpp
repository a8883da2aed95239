// Provisional: the PANTONE colour-name index comes with the colour evaluation. Until then no index is ever built,
// so there is nothing to free.
#include "properties/Pantone.h"

namespace GyrEngine {

void cleanupPantone() {}

} // namespace GyrEngine
