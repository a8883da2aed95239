// AdjacentCellInfoHelper: where a table cell, or its neighbour across a side, stands in the grid, and how the cell's
// writing mode turns the upright picture of a cell (columns growing to the right, rows downwards) into the page's.
//
// The collapsed-border picture (QmBorderInfoAdjacent) is built once for that upright orientation; every side,
// corner segment and list it names passes through `r` first, which exchanges left and right and/or top and bottom
// as the writing mode demands. Grid numbers are logical (first row and column, and the numbers after the last);
// `colNum` and `rowNum` answer them along the page's horizontal and vertical, which a vertical writing mode swaps.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class TableCellArea;

// The sixteen border segments that meet at the four corners of a cell, two horizontal and two vertical at each:
// at corner C the arm that runs left, right, up or down from it. The arms pointing along the cell's own edges
// (TopLeftRight, TopLeftDown, ...) are the cell's own borders at their ends; the others lie outside the cell.
enum BICELLADJACENT : int
{
    TopLeftLeft = 0,
    TopLeftRight = 1,
    TopRightLeft = 2,
    TopRightRight = 3,
    BottomLeftLeft = 4,
    BottomLeftRight = 5,
    BottomRightLeft = 6,
    BottomRightRight = 7,
    TopLeftUp = 8,
    TopLeftDown = 9,
    BottomLeftUp = 10,
    BottomLeftDown = 11,
    TopRightUp = 12,
    TopRightDown = 13,
    BottomRightUp = 14,
    BottomRightDown = 15,
};

// The lists along a cell's edges. A line list holds the border on the edge, one per grid unit of the edge; an
// outward list, for each junction inside the edge, the border that leaves it away from the cell (between two
// neighbours); an inward list holds nothing inside, since no border leaves a spanning cell's edge inwards. Before
// its first entry and after its last, each list goes on with a corner segment.
enum BICELLADJACENTMIDDLE : int
{
    TopLine = 0,
    BottomLine = 1,
    LeftLine = 2,
    RightLine = 3,
    TopOutward = 4,
    BottomOutward = 5,
    LeftOutward = 6,
    RightOutward = 7,
    TopInward = 8,
    BottomInward = 9,
    LeftInward = 10,
    RightInward = 11,
};

class AdjacentCellInfoHelper
{
public:
    AdjacentCellInfoHelper() = default;
    // Describes `cell` itself when `side` is the empty name, else its neighbour across that side at `offset` rows
    // or columns from the cell's first; with no cell there, nothing (a null cell and zero numbers).
    AdjacentCellInfoHelper(const TableCellArea* cell, ZuCommonNS::ZuName side, int offset);

    const TableCellArea* getCell() const { return m_cell; }

    // The grid numbers along the page's horizontal (col) and vertical (row).
    int colNum() const { return m_vertical ? m_rowStart : m_colStart; }
    int rowNum() const { return m_vertical ? m_colStart : m_rowStart; }
    int colNext() const { return m_vertical ? m_rowEnd : m_colEnd; }
    int rowNext() const { return m_vertical ? m_colEnd : m_rowEnd; }
    int colSpan() const { return colNext() - colNum(); }
    int rowSpan() const { return rowNext() - rowNum(); }

    // From the upright picture to the page: a side name, a corner segment, a list kind.
    ZuCommonNS::ZuName r(ZuCommonNS::ZuName side) const;
    BICELLADJACENT r(BICELLADJACENT segment) const;
    BICELLADJACENTMIDDLE r(BICELLADJACENTMIDDLE list) const;

    bool isVertical() const { return m_vertical; }
    bool isMirroredH() const { return m_mirrorH; }
    bool isMirroredV() const { return m_mirrorV; }

private:
    const TableCellArea* m_cell = nullptr;
    int m_colStart = 0;
    int m_rowStart = 0;
    int m_colEnd = 0;
    int m_rowEnd = 0;
    bool m_vertical = false;
    bool m_mirrorH = false;
    bool m_mirrorV = false;
};

} // namespace GyrEngine
