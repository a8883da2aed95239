// Provisional: list markers and counters come with generated content. Until then a list item gets no marker
// pseudo-element, and no counter is in scope (its value is 0).
#include "css/XcssDocument.h"
#include "css/XcssElement.h"

namespace GyrEngine {

XcssElement* XcssDocument::makeMarkerPseudoElement(ZuName, XcssElement*, const UnicodeString&)
{
    return nullptr;
}

int XcssElement::getCounterValue(const ZuValue&, bool* found) const
{
    if (found)
        *found = false;
    return 0;
}

} // namespace GyrEngine
