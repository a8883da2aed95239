// Provisional: what stacking reads of floats, tables and CSS elements, until those are written: no float is
// waiting and floats stand before the content; absolutely positioned CSS boxes stay where they are.
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"
#include "pagination/Floater.h"

namespace GyrEngine {

int FloatReferenceArea::getFloatMove() const
{
    return InPlace;
}

ZuCommonNS::ZuName Floater::getFloatY() const
{
    return ZuCommonNS::name::before;
}

ZuCommonNS::ZuName Floater::getFloatMoveOrg() const
{
    return ZuCommonNS::name::auto_;
}

void XcssElement::relocateAbsolutePositionBox(Area*, Area*) {}

ZuCommonNS::ZuName XcssPageMaster::getPagePosition() const
{
    return {};
}

} // namespace GyrEngine
