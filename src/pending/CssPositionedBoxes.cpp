// Provisional: absolutely positioned CSS boxes come with positioned boxes. Until then a box opens and closes
// nothing of its own and is laid out where it stands.
#include "css/XcssElement.h"

namespace GyrEngine {

void XcssElement::startAbsolutePositionBox(bool) {}

void XcssElement::endAbsolutePositionBox() {}

} // namespace GyrEngine
