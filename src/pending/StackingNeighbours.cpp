// Provisional: what stacking reads of CSS elements, until those are written: absolutely positioned CSS boxes stay
// where they are.
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"

namespace GyrEngine {

void XcssElement::relocateAbsolutePositionBox(Area*, Area*) {}

} // namespace GyrEngine
