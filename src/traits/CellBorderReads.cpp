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

const AdjacentCellInfoHelper s_nowhere;

} // namespace

CellBorderReads::Known& CellBorderReads::known(const TableCellArea* cell)
{
    auto [at, added] = m_cells.try_emplace(cell);
    if (added)
        at->second.self = AdjacentCellInfoHelper(cell, ZuCommonNS::ZuName(), 0);
    return at->second;
}

const AdjacentCellInfoHelper& CellBorderReads::cell(const TableCellArea* cell)
{
    return cell ? known(cell).self : s_nowhere;
}

const AdjacentCellInfoHelper& CellBorderReads::neighbour(const TableCellArea* cell, ZuCommonNS::ZuName side, int offset)
{
    if (!cell)
        return s_nowhere;
    const QmSide across(side);
    const int slot = physicalSlot(across);
    if (offset != 0 || slot < 0)
        return this->cell(cell->getAdjacentCell(across, offset));
    Known& entry = known(cell);
    const auto bit = static_cast<std::uint8_t>(1u << slot);
    if (!(entry.nextFound & bit)) {
        entry.next[std::size_t(slot)] = cell->getAdjacentCell(across, 0);
        entry.nextFound |= bit;
    }
    return this->cell(entry.next[std::size_t(slot)]);
}

QmBorderInfo CellBorderReads::side(const TableCellArea* cell, QmSide side)
{
    if (!cell)
        return QmBorderInfo();
    const int slot = physicalSlot(side);
    if (slot < 0)
        return QmBorderInfo(cell->getBorder(), side);
    Known& entry = known(cell);
    const auto bit = static_cast<std::uint8_t>(1u << slot);
    if (!(entry.sidesRead & bit)) {
        entry.sides[std::size_t(slot)] = QmBorderInfo(cell->getBorder(), side);
        entry.sidesRead |= bit;
    }
    return entry.sides[std::size_t(slot)];
}

} // namespace GyrEngine
