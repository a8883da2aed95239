// Provisional: ellipsis lines and the restart of line numbering, until text overflow and line numbering are
// written: no ellipsis is made and numbering never restarts.
#include "areas/EllipsingTextArea.h"
#include "areas/LineArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void EllipsingTextArea::makeArea(const ZuValue&) {}

void Area::makeEllipsingTextArea(Area*, Area*) {}

void FObject::resetLineNumber() {}

} // namespace GyrEngine
