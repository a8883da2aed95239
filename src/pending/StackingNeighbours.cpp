// Provisional: what stacking reads of floats, tables and CSS elements, until those are written: no float is
// waiting and floats stand before the content; tables have no cells; CSS elements have no display model.
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "pagination/Floater.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"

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

FObject* TableImpl::getOccupantFOTableCell(const FObject*, int, int)
{
    return nullptr;
}

ZuCommonNS::ZuName DisplayModel::getName() const
{
    return ZuCommonNS::name::none;
}

bool DisplayModel::isBlockInsideModel() const
{
    return false;
}

DisplayModel* XcssElement::getDisplayModel() const
{
    return nullptr;
}

void XcssElement::relocateAbsolutePositionBox(Area*, Area*) {}

ZuCommonNS::ZuName XcssPageMaster::getPagePosition() const
{
    return {};
}

} // namespace GyrEngine
