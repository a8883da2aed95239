// What the border and padding queries of areas ask of a table cell: the values that collapsed-border resolution
// settled for its sides (its BorderPadding record).
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "traits/QmSide.h"

#include <vector>

namespace GyrEngine {

class Area;

// A relative side's resolved padding of a table-cell area.
ZuCommonNS::ZuLength getCellResolvedPadding(const Area* cell, QmSide side);
// A relative side's border width: with `resolved` the width of the border the cell draws there (what a renderer
// draws), else the width the side takes up, the larger of that and of a neighbour's border that overrides part of
// the side (NaN when unset).
ZuCommonNS::ZuLength getCellBorderWidth(const Area* cell, QmSide side, bool resolved);
// A relative side's resolved border style and colour.
ZuCommonNS::ZuName getCellBorderStyle(const Area* cell, QmSide side);
ZuCommonNS::ZuColor getCellBorderColor(const Area* cell, QmSide side);
// The stretches of a relative side where a neighbour's border is drawn, when the side is partly overridden.
const std::vector<bool>* getCellPartialOverridden(const Area* cell, QmSide side);
// Whether a relative side of the cell lies on the edge of its table.
bool isCellTableEdge(const Area* cell, QmSide side);
// The number of rows and columns of a table area's grid.
int getTableRowCount(const Area* table);
int getTableColumnCount(const Area* table);
// The occupant cell area of a grid position (1-based) of a table area; null when none.
const Area* getTableOccupantCell(const Area* table, int row, int column);
// The previous and next row areas of a row area in the table's order; null at the ends.
const Area* getPreviousTableRow(const Area* row);
const Area* getNextTableRow(const Area* row);

} // namespace GyrEngine
