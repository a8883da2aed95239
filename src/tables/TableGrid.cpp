// The occupant grid: which cell covers each row and column of a table. Rows are held by number from the first that
// holds a cell and give their slots back when all of them are emptied, so the pages that the formatter frees give
// their share of the grid back.
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

TableImpl::OccupantTableRow::OccupantTableRow() = default;
TableImpl::OccupantTableRow::~OccupantTableRow() = default;

FObject* TableImpl::OccupantTableRow::get(int row, int column) const
{
    if (row < m_first || column < 1)
        return nullptr;
    const auto at = static_cast<std::size_t>(row - m_first);
    if (at >= m_rows.size())
        return nullptr;
    const Slots& slots = m_rows[at];
    if (static_cast<std::size_t>(column) > slots.size())
        return nullptr;
    return slots[static_cast<std::size_t>(column) - 1].cell.get();
}

TableImpl::OccupantTableRow::Slots& TableImpl::OccupantTableRow::slotsOf(int row)
{
    if (m_rows.empty()) {
        m_first = row;
        m_rows.emplace_back();
    } else if (row < m_first) {
        m_rows.insert(m_rows.begin(), static_cast<std::size_t>(m_first - row), Slots());
        m_first = row;
    } else if (static_cast<std::size_t>(row - m_first) >= m_rows.size()) {
        m_rows.resize(static_cast<std::size_t>(row - m_first) + 1);
    }
    return m_rows[static_cast<std::size_t>(row - m_first)];
}

void TableImpl::OccupantTableRow::release(int row)
{
    Slots().swap(m_rows[static_cast<std::size_t>(row - m_first)]);
    while (!m_rows.empty() && m_rows.front().empty()) {
        m_rows.pop_front();
        ++m_first;
    }
    while (!m_rows.empty() && m_rows.back().empty())
        m_rows.pop_back();
}

namespace {

// Both the cell's own visibility and the one its column gives are `visible`.
bool isVisibleCell(const FObject* cell)
{
    return cell->getComputedProperty(fp::visibility).getNameValue() == name::visible &&
           cell->fromTableColumn(fp::visibility).getNameValue() == name::visible;
}

} // namespace

bool TableImpl::OccupantTableRow::set(int row, int column, FObject* cell, bool replace)
{
    if (row < 1 || column < 1)
        return false;
    m_rowCount = std::max(m_rowCount, row);
    if (!cell && (row < m_first || static_cast<std::size_t>(row - m_first) >= m_rows.size()))
        return false;
    Slots& slots = slotsOf(row);
    if (slots.size() < static_cast<std::size_t>(column))
        slots.resize(column);
    OccupantTableCell& slot = slots[column - 1];
    bool collision = false;
    if (TableCellImpl* placed = cell ? cell->getTableCellImpl() : nullptr) {
        placed->setCellVisible(isVisibleCell(cell));
        if (!replace) {
            // A cell written again where it stands already (its start after a restart) overlaps nothing.
            const TableCellImpl* old = slot.cell ? slot.cell->getTableCellImpl() : nullptr;
            collision = old && slot.cell.get() != cell && old->isGridPlaced() && !tablekind::isInMarker(cell);
            placed->setGridPlaced(true);
        }
    }
    slot.cell = cell;
    if (!cell && std::none_of(slots.begin(), slots.end(), [](const OccupantTableCell& s) { return s.cell; }))
        release(row);
    return collision;
}

void TableImpl::OccupantTableRow::resize(int rows)
{
    if (m_rowCount > rows && !m_rows.empty()) {
        const int kept = std::max(0, rows - m_first + 1);
        if (static_cast<std::size_t>(kept) < m_rows.size())
            m_rows.resize(static_cast<std::size_t>(kept));
        while (!m_rows.empty() && m_rows.back().empty())
            m_rows.pop_back();
    }
    m_rowCount = rows;
}

void TableImpl::OccupantTableRow::clear()
{
    m_rows.clear();
}

FObject* TableImpl::getOccupantFOTableCell(const FObject* table, int row, int column)
{
    const TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return nullptr;
    ZuCommonNS::ZuScopedLock lock(&impl->m_lock);
    return impl->m_grid.get(row, column);
}

void TableImpl::setOccupantFOTableCell(FObject* table, int row, int column, FObject* cell)
{
    // Trial layouts and counting replace without the collision test: only a cell's own start can collide.
    const FContext* context = table->getFContext();
    const bool replace = m_counting || (context && context->m_dummyMode);
    borderinputs::changed();
    ZuCommonNS::ZuScopedLock lock(&m_lock);
    if (m_grid.set(row, column, cell, replace))
        table->issueError(QmEngineErrorCode::OverlappedTableCell, ZuCommonNS::ZuUtil::toString(row),
                          ZuCommonNS::ZuUtil::toString(column));
}

void TableImpl::releaseFreedCell(const FObject* cell)
{
    const TableCellImpl* placed = cell ? cell->getTableCellImpl() : nullptr;
    FObject* table = placed ? getAncestorFOTable(cell) : nullptr;
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return;
    const int lastColumn = placed->getColumnNumber() + std::max(placed->getColumnSpan(), 1) - 1;
    borderinputs::changed();
    ZuCommonNS::ZuScopedLock lock(&impl->m_lock);
    // A cell made later may take the freed one's address: it is another cell, whose cut numbers and overlap it
    // reports itself.
    impl->m_cappedObjects.erase(cell);
    impl->m_overlapped.erase(cell);
    for (int row = placed->getRowNumber(); row <= placed->getLastRowNumber(); ++row)
        for (int column = placed->getColumnNumber(); column <= lastColumn; ++column)
            if (impl->m_grid.get(row, column) == cell)
                impl->m_grid.set(row, column, nullptr, true);
}

} // namespace GyrEngine
