// Provisional: the pseudo-elements and display models of CSS documents come with those documents. Until then no
// pseudo-element is made, and a display model is never set.
#include "css/XcssDocument.h"
#include "css/XcssElement.h"

namespace GyrEngine {

ZuPtr<XcssElement> XcssDocument::createPseudoElement(ZuName, ZuName)
{
    return {};
}

void XcssElement::setDisplayModel(ZuName, bool) {}

} // namespace GyrEngine
