// TableImpl and TableCellImpl: the table layout parts of table and cell objects. Only the grid queries that the flow
// layout reads are declared so far; the table layout comes with the tables.
#pragma once

namespace GyrEngine {

class FObject;

class TableImpl
{
public:
    int getColumnCount() const;
    // The cell object that occupies a grid position (one spanning into it included), or null.
    static FObject* getOccupantFOTableCell(const FObject* table, int row, int column);
};

class TableCellImpl
{
public:
    int getRowNumber() const;
};

} // namespace GyrEngine
