// Provisional: list markers come with the pseudo-element classes. Until then a list item gets no marker
// pseudo-element.
#include "css/XcssDocument.h"

namespace GyrEngine {

XcssElement* XcssDocument::makeMarkerPseudoElement(ZuName, FObject*, const UnicodeString&)
{
    return nullptr;
}

} // namespace GyrEngine
