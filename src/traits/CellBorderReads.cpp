/*
 * Answers border and neighbour questions about table cells from a store that fills on first use. A
 * lookup finds or makes the entry of a cell area, an entry reads each physical side once, and a
 * step to a neighbour ends in the same lookup, so a cell reached from several directions has one
 * entry.
 */
#include "traits/CellBorderReads.h"

#include "tables/TableCellArea.h"

namespace GyrEngine {

namespace {

// The slot of a physical side (top, bottom, left, right); -1 for a relative or empty side.
int physicalSlot(QmSide side)
{
    const int index = side.getIndex();
    return index >= QmSide_top && index <= QmSide_right ? index - QmSide_top : -1;
}

const CellBorderReads::Cell s_nowhere;

} // namespace

QmBorderInfo CellBorderReads::Cell::side(QmSide side) const
{
    const TableCellArea* cell = getCell();
    if (!cell)
        return QmBorderInfo();
    const int slot = physicalSlot(side);
    if (slot < 0)
        return QmBorderInfo(cell->getBorder(), side);
    const auto bit = static_cast<std::uint8_t>(1u << slot);
    // The bit, not the stored value, tells whether the slot was read: a side without a border is
    // an answer too.
    if (!(m_sidesRead & bit)) {
        m_sides[std::size_t(slot)] = QmBorderInfo(cell->getBorder(), side);
        m_sidesRead |= bit;
    }
    return m_sides[std::size_t(slot)];
}

const CellBorderReads::Cell& CellBorderReads::cell(const TableCellArea* cell)
{
    if (!cell)
        return s_nowhere;
    auto at = m_cells.find(cell);
    if (at == m_cells.end())
        at = m_cells.emplace(cell, Cell(cell)).first;
    return at->second;
}

const CellBorderReads::Cell& CellBorderReads::neighbour(const Cell& of, ZuCommonNS::ZuName side, int offset)
{
    const TableCellArea* cell = of.getCell();
    if (!cell)
        return s_nowhere;
    const QmSide across(side);
    const int slot = physicalSlot(across);
    if (offset != 0 || slot < 0)
        return this->cell(cell->getAdjacentCell(across, offset));
    const auto bit = static_cast<std::uint8_t>(1u << slot);
    if (!(of.m_nextFound & bit)) {
        // The pointer outlives later insertions, since std::unordered_map keeps its elements in
        // place when it rehashes.
        of.m_next[std::size_t(slot)] = &this->cell(cell->getAdjacentCell(across, 0));
        of.m_nextFound |= bit;
    }
    return *of.m_next[std::size_t(slot)];
}

} // namespace GyrEngine
