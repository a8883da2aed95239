// CellBorderReads: what the collapsed-border pictures of table cells read of each other, each read once.
//
// A cell's picture (QmBorderInfoAdjacent) reads the cell's four sides and the sides of the cells around it, and
// looks those cells up in the grid; the pictures of the cells around it read most of the same again, and drawing
// the cell reads its own sides once more. This keeps, per cell area, where it stands in the grid, the cells next
// to its first row or column across each side, and each physical side as its border answers it.
//
// All of that comes from the cells' settled border records and from the grid of their table piece, which change
// whenever a cell is resolved again: when it opens, when its row finishes, when its table is cut at a break and
// when a repeated header or footer is placed. Keep one only while no cell that it has seen can be resolved again,
// as while one finished page is drawn, and clear it before the cells change or go.
#pragma once

#include "traits/AdjacentCellInfoHelper.h"
#include "traits/QmBorderInfo.h"
#include "traits/QmSide.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace GyrEngine {

class TableCellArea;

class CellBorderReads
{
public:
    // A cell as read: where it stands and how its writing mode turns its picture, and its sides.
    class Cell : public AdjacentCellInfoHelper
    {
    public:
        Cell() = default;
        // The border of a side as QmBorderInfo(getCell()->getBorder(), side) reads it; no border for no cell.
        QmBorderInfo side(QmSide side) const;

    private:
        friend class CellBorderReads;
        explicit Cell(const TableCellArea* cell) : AdjacentCellInfoHelper(cell, ZuCommonNS::ZuName(), 0) {}

        // By physical side (top, bottom, left, right): the side as read, and the cell across it next to the
        // cell's first row or column (the neighbour most pictures ask for).
        mutable std::array<QmBorderInfo, 4> m_sides;
        mutable std::uint8_t m_sidesRead = 0;
        mutable std::array<const Cell*, 4> m_next{};
        mutable std::uint8_t m_nextFound = 0;
    };

    // A cell area as read; no cell for null.
    const Cell& cell(const TableCellArea* cell);
    // The cell across `side` at `offset` rows or columns from the first of `cell` (one that this gave), as
    // AdjacentCellInfoHelper(cell, side, offset) describes it.
    const Cell& neighbour(const Cell& cell, ZuCommonNS::ZuName side, int offset);

    // Forgets every cell, before any of them is resolved again or freed.
    void clear() { m_cells.clear(); }

private:
    std::unordered_map<const TableCellArea*, Cell> m_cells;
};

} // namespace GyrEngine
