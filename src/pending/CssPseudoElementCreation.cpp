// Provisional: pseudo-element children come with generated content. Until then matching a pseudo-element
// selector on its owner makes nothing, and only pseudo-elements made otherwise are matched.
#include "css/XcssElement.h"

namespace GyrEngine {

void XcssElement::makePseudoElement(ZuName) {}

} // namespace GyrEngine
