// Provisional: emphasis marks, until they are written: the marks stay where they were made.
#include "areas/kinds/EmphasisArea.h"

namespace GyrEngine {

void EmphasisArea::setStartPosition(const Area*) {}

} // namespace GyrEngine
