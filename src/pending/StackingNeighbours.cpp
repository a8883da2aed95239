// Provisional: what stacking reads of CSS elements, until those are written: absolutely positioned CSS boxes stay
// where they are, and a CSS page has no page position.
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"

namespace GyrEngine {

void XcssElement::relocateAbsolutePositionBox(Area*, Area*) {}

ZuCommonNS::ZuName XcssPageMaster::getPagePosition() const
{
    return {};
}

} // namespace GyrEngine
