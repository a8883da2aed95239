// Provisional: replacing and condensing overflowing lines, until they are written: the line stays as it is.
#include "areas/LineArea.h"

namespace GyrEngine {

void LineArea::replaceOverflow() {}

void LineArea::condenseOverflow() {}

} // namespace GyrEngine
