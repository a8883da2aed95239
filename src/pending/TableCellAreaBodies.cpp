// Provisional: the table-cell area's own layout and queries, until the cell areas are written. Until then a cell
// area lays out as a plain flow, names its kind, stands in no table and keeps its borders separate.
#include "common/ZuNames.h"
#include "tables/TableCellArea.h"

namespace GyrEngine {

ZuName TableCellArea::getAreaName() const
{
    return ZuCommonNS::name::TableCell;
}

QmLengthRange TableCellArea::getBPDimRange() const
{
    return FlowReferenceArea::getBPDimRange();
}

ZuLength TableCellArea::getAmountLimit(Area* child) const
{
    return FlowReferenceArea::getAmountLimit(child);
}

void TableCellArea::refinish()
{
    FlowReferenceArea::refinish();
}

ZuPtr<Area> TableCellArea::clone(bool deep) const
{
    return FlowReferenceArea::clone(deep);
}

bool TableCellArea::isBorderOverridden(QmSide) const
{
    return false;
}

bool TableCellArea::isBorderSeparate() const
{
    return true;
}

int TableCellArea::getTableColumnNumber() const
{
    return 0;
}

int TableCellArea::getTableRowNumber() const
{
    return 0;
}

int TableCellArea::getColspan() const
{
    return 0;
}

int TableCellArea::getRowspan() const
{
    return 0;
}

Area* TableCellArea::getTableArea() const
{
    return nullptr;
}

ZuLength TableCellArea::getCellProgressPos() const
{
    return 0.0f;
}

} // namespace GyrEngine
