// Provisional: what rows, cells and table areas ask of the table's start, its grid and its columns, until those are
// written: nothing is counted or placed in the grid, no column has a width, a table has no caption, no CSS cell is
// wrapped, and a cell's table is the nearest table above it.
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "tables/TableImpl.h"

namespace GyrEngine {

void TableImpl::countTableColumns(FObject*, bool) {}

void TableImpl::countTableRows(FObject*, FObject*) {}

void TableImpl::setOccupantFOTableCell(FObject*, int, int, FObject*) {}

FObject* TableImpl::getAncestorFOTable(const FObject* fo)
{
    return fo ? fo->getAncestorByFOName(ZuCommonNS::name::table) : nullptr;
}

FObject* TableImpl::getChildTableCaption(FObject*)
{
    return nullptr;
}

float TableImpl::getTableColumnWidth(const FObject*, int, int) const
{
    return 0.0f;
}

float TableImpl::getTableColumnPosition(const FObject*, int) const
{
    return 0.0f;
}

// A row ends by finishing the context's current area, its row area.
void TableImpl::finishTableRow(FObject* table)
{
    if (FContext* context = table->getFContext())
        context->finishArea();
}

XcssElement* TableImpl::insertAnonymousChild(ZuName, XcssElement*, XcssElement*)
{
    return nullptr;
}

} // namespace GyrEngine
