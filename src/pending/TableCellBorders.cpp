// Provisional: collapsed-border resolution, until it is written: a cell keeps its own borders, and a CSS table's
// viewport keeps no room for the outer halves of its collapsed borders.
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableViewportArea.h"

namespace GyrEngine {

// Border resolution leaves every cell its own borders, and the table its edges.
void TableCellImpl::resolveBorderConflict(FObject*, TableCellArea*) {}

void TableImpl::modifyTableBorderStyle(Area*) {}

void TableViewportArea::adjustCollapsingBorderBeforePosition() {}

void TableViewportArea::adjustCollapsingBorderAfterPosition() {}

} // namespace GyrEngine
