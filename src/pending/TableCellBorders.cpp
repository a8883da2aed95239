// Provisional: table-cell areas and their collapsed-border records come with tables. Until then no area is a
// table cell, and a cell answers no border.
#include "tables/TableCellBorders.h"

namespace GyrEngine {

ZuCommonNS::ZuLength getCellResolvedPadding(const Area*, QmSide) { return 0.0f; }
ZuCommonNS::ZuLength getCellBorderWidth(const Area*, QmSide, bool) { return 0.0f; }
ZuCommonNS::ZuName getCellBorderStyle(const Area*, QmSide) { return {}; }
ZuCommonNS::ZuColor getCellBorderColor(const Area*, QmSide) { return ZuCommonNS::ZuColor::noColor(); }
const std::vector<bool>* getCellPartialOverridden(const Area*, QmSide) { return nullptr; }
bool isCellTableEdge(const Area*, QmSide) { return false; }
int getTableRowCount(const Area*) { return 0; }
int getTableColumnCount(const Area*) { return 0; }
const Area* getTableOccupantCell(const Area*, int, int) { return nullptr; }
const Area* getPreviousTableRow(const Area*) { return nullptr; }
const Area* getNextTableRow(const Area*) { return nullptr; }

} // namespace GyrEngine
