// Provisional: ellipsis lines, until text overflow is written: no ellipsis is made.
#include "areas/EllipsingTextArea.h"
#include "areas/LineArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void EllipsingTextArea::makeArea(const ZuValue&) {}

void Area::makeEllipsingTextArea(Area*, Area*) {}

} // namespace GyrEngine
