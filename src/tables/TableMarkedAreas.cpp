// What markers ask of the table pieces their objects lie in: the piece that counts the fragments of a marked area,
// and whether an area is content repeated in a later piece (a repeated header or footer, or the repeated content of
// a split cell), whose markers are not marks of their own.
#include "areas/Area.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;

namespace {

template <typename T> T* nearest(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (auto* found = zu_cast<T>(const_cast<Area*>(a)))
            return found;
    return nullptr;
}

bool retrievesTableMarkers(const TableArea* table)
{
    const FObject* fo = table->getFObject();
    const TableImpl* impl = fo ? fo->getTableImpl() : nullptr;
    return impl && impl->isRetrieveTableMarker();
}

} // namespace

// Of nested tables, the innermost one whose header or footer retrieves table markers counts the fragments; when
// none does, the innermost table.
Area* FOMarker::getTableAreaOfMarkedArea(Area* area)
{
    TableArea* first = nearest<TableArea>(area);
    for (TableArea* table = first; table; table = nearest<TableArea>(table->getParentArea()))
        if (retrievesTableMarkers(table))
            return table;
    return first;
}

int FOMarker::getTableFragmentNumberOfMarkedArea(Area* area)
{
    const auto* table = zu_cast<TableArea>(getTableAreaOfMarkedArea(area));
    return table ? table->getFragmentNumber() : 0;
}

bool FOMarker::isRepeatedMarkedArea(const Area* area)
{
    if (const TableRowArea* row = nearest<TableRowArea>(area); row && (row->isTableHeader() || row->isTableFooter())) {
        const Area* table = row->getTableArea();
        if (table && table->getPreviousContinued())
            return true;
    }
    const TableCellArea* cell = nearest<TableCellArea>(area);
    if (!cell || !cell->getPreviousContinued())
        return false;
    if (!isTrueKeyword(cell->getTrait(fp::repeat_cell_content).getNameValue()))
        return false;
    return !cell->getRepeatedMarker() || cell->getPreviousContinued()->getPreviousContinued();
}

} // namespace GyrEngine
