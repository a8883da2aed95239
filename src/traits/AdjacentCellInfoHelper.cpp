#include "traits/AdjacentCellInfoHelper.h"

#include "common/ZuNames.h"
#include "tables/TableCellArea.h"

#include <cstddef>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;

namespace {

struct Orientation
{
    bool vertical;
    bool mirrorH;
    bool mirrorV;
};

// By writing-mode code: lr-tb, rl-tb, tb-rl, bt-rl, lr-bt, rl-bt, tb-lr, bt-lr.
constexpr Orientation s_orientations[8] = {
    {false, false, false}, {false, true, false}, {true, true, false},  {true, true, true},
    {false, false, true},  {false, true, true},  {true, false, false}, {true, false, true},
};

} // namespace

AdjacentCellInfoHelper::AdjacentCellInfoHelper(const TableCellArea* cell, ZuName side, int offset)
{
    if (cell && !side.isEmpty())
        cell = cell->getAdjacentCell(QmSide(side), offset);
    if (!cell)
        return;
    m_cell = cell;
    const Orientation& orientation = s_orientations[static_cast<int>(cell->getWritingMode()) & 7];
    m_vertical = orientation.vertical;
    m_mirrorH = orientation.mirrorH;
    m_mirrorV = orientation.mirrorV;
    m_colStart = cell->getTableColumnNumber();
    m_rowStart = cell->getTableRowNumber();
    m_colEnd = m_colStart + cell->getColspan();
    m_rowEnd = m_rowStart + cell->getRowspan();
}

ZuName AdjacentCellInfoHelper::r(ZuName side) const
{
    if (m_mirrorH) {
        if (side == name::left)
            side = name::right;
        else if (side == name::right)
            side = name::left;
    }
    if (m_mirrorV) {
        if (side == name::top)
            side = name::bottom;
        else if (side == name::bottom)
            side = name::top;
    }
    return side;
}

namespace {

// A number turned by the exchanges of the mirrored axes, left and right first, then top and bottom; numbers
// outside the tables pass unchanged.
template <std::size_t N>
int mirrored(int k, const int (&acrossH)[N], const int (&acrossV)[N], bool mirrorH, bool mirrorV)
{
    if (k < 0 || k >= int(N))
        return k;
    if (mirrorH)
        k = acrossH[k];
    if (mirrorV)
        k = acrossV[k];
    return k;
}

} // namespace

BICELLADJACENT AdjacentCellInfoHelper::r(BICELLADJACENT segment) const
{
    static constexpr int acrossH[16] = {3, 2, 1, 0, 7, 6, 5, 4, 12, 13, 14, 15, 8, 9, 10, 11};
    static constexpr int acrossV[16] = {4, 5, 6, 7, 0, 1, 2, 3, 11, 10, 9, 8, 15, 14, 13, 12};
    return static_cast<BICELLADJACENT>(mirrored(segment, acrossH, acrossV, m_mirrorH, m_mirrorV));
}

BICELLADJACENTMIDDLE AdjacentCellInfoHelper::r(BICELLADJACENTMIDDLE list) const
{
    static constexpr int acrossH[12] = {0, 1, 3, 2, 4, 5, 7, 6, 8, 9, 11, 10};
    static constexpr int acrossV[12] = {1, 0, 2, 3, 5, 4, 6, 7, 9, 8, 10, 11};
    return static_cast<BICELLADJACENTMIDDLE>(mirrored(list, acrossH, acrossV, m_mirrorH, m_mirrorV));
}

} // namespace GyrEngine
