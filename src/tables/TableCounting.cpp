// Counting a table into its occupant grid: numbering the column elements and sizing the column records, numbering
// the rows, placing each cell at its row and column, filling gaps with empty cells and recording where the header,
// footer and body rows begin. Counting is incremental: a table's start counts up to the automatic-layout row limit
// (or, in fixed layout, the first body row whose spans are settled), and row, body and cell starts count on.
#include "areas/AreaChildren.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "common/ZuStringUtil.h"
#include "engine/FContext.h"
#include "fotree/elements/FOTables.h"
#include "lines/QmLineNumberColumn.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableKinds.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuScopedValue;
using ZuCommonNS::ZuValue;

namespace {

// An integer the element sets itself; 0 when it sets none (or something else).
int explicitInteger(const FObject* fo, FPName property)
{
    if (!fo->hasExplicitProperty(property))
        return 0;
    // As written: a value that validation refuses must not stand in for it.
    const ZuValue given = fo->getExplicitProperty(property);
    if (given.isInteger())
        return given.getIntegerValue();
    const ZuValue value = fo->getComputedProperty(property);
    return value.isInteger() ? value.getIntegerValue() : 0;
}

int computedInteger(const FObject* fo, FPName property, int fallback)
{
    const ZuValue value = fo->getComputedProperty(property);
    return value.isInteger() ? value.getIntegerValue() : fallback;
}

bool computedTrue(const FObject* fo, FPName property)
{
    return isTrueKeyword(fo->getComputedProperty(property).getNameValue());
}

} // namespace

void TableImpl::issueCapWarnings()
{
    std::vector<CapWarning> warnings;
    warnings.swap(m_capWarnings);
    for (const CapWarning& warning : warnings)
        warning.fo->issueError(QmEngineErrorCode::InvalidPropertyValue, ZuName(warning.property).toString(),
                               ZuCommonNS::ZuUtil::toString(warning.value));
    std::vector<Overlap> overlaps;
    overlaps.swap(m_overlaps);
    for (const Overlap& overlap : overlaps)
        overlap.table->issueError(QmEngineErrorCode::OverlappedTableCell, ZuCommonNS::ZuUtil::toString(overlap.row),
                                  ZuCommonNS::ZuUtil::toString(overlap.column));
}

void TableImpl::capColumns(const FObject* fo, int& column, int& span)
{
    if (column <= s_maxColumns && span <= s_maxColumns - column + 1)
        return;
    // Counting runs where layout warnings are not heard: the warning waits for the count to end.
    if (m_cappedObjects.try_emplace(fo, const_cast<FObject*>(fo)).second)
        m_capWarnings.push_back({const_cast<FObject*>(fo),
                                 column > s_maxColumns ? name::column_number : name::number_columns_spanned,
                                 column > s_maxColumns ? column : span});
    column = std::min(column, s_maxColumns);
    span = std::min(span, s_maxColumns - column + 1);
}

int TableImpl::reservedRows(const FObject* marker)
{
    const int rows = std::max(1, computedInteger(marker, fp::retrieve_table_marker_rows, 10));
    if (rows <= s_maxReservedRows)
        return rows;
    if (m_cappedObjects.try_emplace(marker, const_cast<FObject*>(marker)).second)
        m_capWarnings.push_back({const_cast<FObject*>(marker), name::retrieve_table_marker_rows, rows});
    return s_maxReservedRows;
}

// --- Columns.

namespace {

bool insideMarginBox(const Area* area)
{
    return selfOrAncestorNamed(area, name::MarginRegionRef) != nullptr;
}

} // namespace

// One walk over the column elements: the column group it is in and the column numbers it has reached.
class TableImpl::ColumnCounter
{
public:
    ColumnCounter(TableImpl& impl, bool countOnly) : m_impl(impl), m_countOnly(countOnly) {}

    // Forgets the column records of the last count (and, where the table is measured again, its cells' widths).
    void clearRecords(const FObject* table)
    {
        m_impl.m_proportionalTotal = 0.0f;
        m_impl.m_columnLookups.clear();

        // Measured widths hold while the table is laid out again, after its trial in an enclosing cell's
        // measuring too: measuring every nested table afresh each time made the work grow with the power of the
        // nesting depth. A re-layout, or a page-margin box formatted anew for another page, measures again.
        const FContext* context = table->getFContext();
        const bool resetWidths =
            context &&
            (context->m_reflowing || (!m_impl.m_columns.empty() && insideMarginBox(context->m_currentArea.get())));
        m_impl.m_columns.clear();
        if (!m_countOnly)
            m_impl.m_columnElements.clear();
        if (m_impl.m_columnCount != 0)
            m_impl.m_columns.assign(m_impl.m_columnCount, QmLengthRangeWithVolume());
        if (resetWidths && m_impl.m_columnCount != 0)
            forgetCellWidths();
        else
            m_impl.m_nonFixedColumn = false;
    }

    // Numbers and records each column element from `child` on; a group that holds columns after its columns.
    void run(FObject* child)
    {
        while (child) {
            if (!m_group && tablekind::isColumnGroup(child)) {
                if (FObject* first = enterGroup(child)) {
                    child = first;
                    continue;
                }
            } else if (!tablekind::isColumn(child)) {
                break;
            }
            const bool leavingGroup = child == m_group;
            countElement(child, leavingGroup);
            child = nextElement(child, leavingGroup);
        }
    }

private:
    void forgetCellWidths()
    {
        ZuCommonNS::ZuScopedLock lock(&m_impl.m_lock);
        for (int row = 1; row <= m_impl.m_grid.getRowCount(); ++row)
            for (int column = 1; column <= m_impl.m_columnCount; ++column)
                if (FObject* cell = m_impl.m_grid.get(row, column))
                    if (TableCellImpl* impl = cell->getTableCellImpl())
                        impl->widths() = TableCellImpl::Widths{};
    }

    // Numbers a column group; its first column when it holds columns, which are then walked first.
    FObject* enterGroup(FObject* group)
    {
        const int given = explicitInteger(group, fp::column_number);
        m_groupFirst = given != 0 ? given : m_nextColumn;
        if (given == 0)
            group->setComputedProperty(fp::column_number, ZuValue(m_nextColumn));
        FObject* first = skipFOPoints(group->getFirstChild());
        if (!first || !tablekind::isColumn(first))
            return nullptr;
        m_group = group;
        m_nextColumn = m_groupFirst;
        return first;
    }

    // Places one column element (or a group, after its columns) at its columns and records it.
    void countElement(FObject* child, bool leavingGroup)
    {
        TableColumnImpl* impl = child->getTableColumnImpl();
        m_impl.clearProportionalColumnWidthUnit();
        child->refine();
        const int given = explicitInteger(child, fp::column_number);
        int column = given > 0 ? given : m_nextColumn;
        int span = computedInteger(child, fp::number_columns_spanned, 1);
        int repeat = computedInteger(child, fp::number_columns_repeated, 1);
        if (leavingGroup) {
            span = m_groupEnd - m_groupFirst;
            child->setComputedProperty(fp::number_columns_spanned, ZuValue(span));
            column = m_groupFirst;
        } else if (child->isCSS() && repeat == 1 && span >= 2 && !tablekind::isColumnGroup(child)) {
            repeat = span;
            span = 1;
        }
        span = std::max(span, 1);
        repeat = std::max(repeat, 1);
        int covered = span * std::min(repeat, s_maxColumns);
        m_impl.capColumns(child, column, covered);
        repeat = std::max(1, covered / span);
        if (impl)
            impl->set(column, span, repeat);
        if (!m_countOnly)
            m_impl.m_columnElements.push_back({child, tablekind::isColumnGroup(child) || span >= 2});
        m_nextColumn = column + span * repeat;
        if (m_nextColumn - 1 > m_impl.m_columnCount) {
            m_impl.m_columnCount = m_nextColumn - 1;
            if (!m_countOnly)
                m_impl.m_columns.resize(m_impl.m_columnCount);
        }
        if (!m_countOnly) {
            recordLineNumbering(child, column, span, repeat);
            recordWidth(child, column, span, repeat);
        }
    }

    // Line numbering: each column's state, a copy for each repetition.
    void recordLineNumbering(FObject* child, int column, int span, int repeat)
    {
        m_impl.m_lineNumberColumns.resize(m_impl.m_columnCount);
        auto state = ZuCommonNS::makeZu<QmLineNumberColumn>(child);
        for (int k = 0; k < repeat; ++k) {
            const int at = column + k * span;
            if (at >= 1 && at <= m_impl.m_columnCount)
                m_impl.m_lineNumberColumns[at - 1] = k == 0 ? state : ZuCommonNS::makeZu<QmLineNumberColumn>(*state);
        }
    }

    // The width the element gives each column it stands for, and its share of the proportional total.
    void recordWidth(FObject* child, int column, int span, int repeat)
    {
        const ZuValue specified = child->isCSS() ? child->getExplicitProperty(fp::width) : ZuValue();
        const bool flexible = m_impl.m_fixedLayout && child->isCSS() &&
                              (specified.getUnit() == ZuCommonNS::ZuUnitType::percent ||
                               (specified.isString() && !specified.getStringValue().isEmpty()));
        ZuValue width =
            child->getComputedProperty(child->isCSS() ? fp::inline_progression_dimension : fp::column_width);
        if (width.isNull() || (width.isName() && width.getNameValue().isEmpty()) ||
            (width.isString() && width.getStringValue().isEmpty()))
            width = ZuValue(name::auto_);
        const QmLengthRange range(width);
        if (!range.isExact())
            m_impl.m_nonFixedColumn = true;
        if (span != 1)
            return;
        const bool skip = tablekind::isColumnGroup(child) && (m_impl.m_fixedLayout || range.isAllAuto());
        for (int k = 0; k < repeat && !skip; ++k)
            if (column + k >= 1 && column + k <= m_impl.m_columnCount)
                m_impl.m_columns[column + k - 1] = QmLengthRangeWithVolume(range, 0.0f, flexible);
        m_impl.m_proportionalTotal += m_impl.m_proportionalSum * static_cast<float>(repeat);
    }

    // The element after `child`; after a group's last column the group itself.
    FObject* nextElement(FObject* child, bool leavingGroup)
    {
        FObject* next = skipFOPoints(child->getNextSibling());
        if (leavingGroup) {
            m_group = nullptr;
            return next;
        }
        if (m_group && !(next && tablekind::isColumn(next) && !tablekind::isColumnGroup(next))) {
            m_groupEnd = m_nextColumn;
            m_nextColumn = m_groupFirst;
            return m_group;
        }
        return next;
    }

    TableImpl& m_impl;
    const bool m_countOnly;
    FObject* m_group = nullptr; // the CSS column group whose columns are walked
    int m_groupFirst = 0;
    int m_groupEnd = 0; // the column after the group's last column
    int m_nextColumn = 1;
};

void TableImpl::countTableColumns(FObject* table, bool countOnly)
{
    const borderinputs::Rearranging counting;
    if (!countOnly && m_separateBorders && m_columnCount == 0)
        countTableColumns(table, true);
    ColumnCounter counter(*this, countOnly);
    counter.clearRecords(table);
    counter.run(skipFOMarker(table->getFirstChild()));
    clearProportionalColumnWidthUnit();
    // What was looked up while the columns were refined may have changed since.
    m_columnLookups.clear();
    if (!countOnly && static_cast<int>(m_columns.size()) < m_columnCount)
        m_columns.resize(m_columnCount);
    issueCapWarnings();
}

// --- Cells.

int TableImpl::countTableRowsSub(FObject* table, FObject* cell, int row, int column)
{
    TableCellImpl* impl = cell->getTableCellImpl();
    if (!impl)
        return column;
    cell->refineUnlessCurrent();
    impl->setRowNumber(row);

    int at = explicitInteger(cell, fp::column_number);
    if (at <= 0) {
        // The first free slot from `column` on; a slot the cell holds itself (counted again) is free for it.
        at = std::max(column, 1);
        for (FObject* occupant;
             at <= s_maxColumns && (occupant = getOccupantFOTableCell(table, row, at)) && occupant != cell;)
            ++at;
    }
    int columnSpan = std::max(1, explicitInteger(cell, fp::number_columns_spanned));
    int rowSpan = std::max(1, explicitInteger(cell, fp::number_rows_spanned));
    capColumns(cell, at, columnSpan);
    // No span reaches past the rows its group can have; the end of the group cuts it to the rows it has.
    rowSpan = std::min(rowSpan, std::max(1, getRowSpanLimit(row, rowSpan) - row + 1));

    impl->setColumnNumber(at);
    impl->setColumnSpan(columnSpan);
    impl->setRowSpan(rowSpan);
    cell->setComputedProperty(fp::column_number, ZuValue(at));
    cell->setComputedProperty(fp::number_columns_spanned, ZuValue(columnSpan));
    cell->setComputedProperty(fp::number_rows_spanned, ZuValue(rowSpan));
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = at; c < at + columnSpan; ++c) {
            // Counting writes without the grid's collision test, and a counted cell's start does not write again:
            // a cell placed over another one is reported here, once the count is over.
            FObject* occupant = getOccupantFOTableCell(table, r, c);
            if (occupant && occupant != cell && !tablekind::isInMarker(cell) &&
                m_overlapped.try_emplace(cell, cell).second)
                m_overlaps.push_back({table, r, c});
            setOccupantFOTableCell(table, r, c, cell);
        }
    // Refining the cell again would keep the numbers written here, unless one of them is an attribute of its own,
    // which it would read again.
    if (!cell->hasExplicitProperty(fp::column_number) && !cell->hasExplicitProperty(fp::number_columns_spanned) &&
        !cell->hasExplicitProperty(fp::number_rows_spanned))
        cell->confirmRefinementCurrent();
    return at + columnSpan;
}

void TableImpl::insertEmptyCells(FObject* table, FObject* reference, int row, int columns)
{
    for (int column = 1; column <= columns; ++column)
        insertEmptyCellsSub(table, reference, row, column);
}

void TableImpl::insertEmptyCellsSub(FObject* table, FObject* reference, int row, int column)
{
    borderinputs::changed();
    if (getOccupantFOTableCell(table, row, column))
        return;
    ZuPtr<FObject> empty = FOTableCell::createEmptyCell(table->getOwnerDocument(), row, column);
    if (tablekind::isRow(reference)) {
        reference->appendChild(empty.get());
    } else {
        // Among the cells of the group: before the first one of a later row or column.
        FObject* previous = nullptr;
        FObject* stop = reference;
        for (; stop; stop = stop->getNextSiblingFO()) {
            if (stop->getTableRowNumber() > row || stop->getTableColumnNumber() > column)
                break;
            previous = stop;
        }
        // The row ends after the empty cell now.
        if (previous && computedTrue(previous, fp::ends_row)) {
            previous->setExplicitProperty(fp::ends_row, ZuValue(name::false_));
            empty->setExplicitProperty(fp::ends_row, ZuValue(name::true_));
        }
        ZuNode* parent = (previous ? previous : reference)->getParentNode();
        if (stop)
            parent->insertBefore(empty.get(), stop);
        else
            parent->appendChild(empty.get());
    }
    countTableRowsSub(table, empty.get(), row, column);
}

// --- Rows.

void TableImpl::indexRow(int row, FObject* rowElement, FObject* group)
{
    if (row < 1)
        return;
    if (static_cast<int>(m_rowGroups.size()) < row) {
        m_rowGroups.resize(row, nullptr);
        m_rowElements.resize(row, nullptr);
    }
    m_rowGroups[row - 1] = group;
    m_rowElements[row - 1] = rowElement;
}

void TableImpl::clearRowIndex()
{
    m_rowGroups.clear();
    m_rowElements.clear();
    m_groupRowLimits.clear();
}

int TableImpl::countRowsAhead(FObject* from, int rowsBefore, int reach)
{
    // Every row still to come, and every row a table marker stands for. In a group of bare cells each row begins
    // with a cell, so the cells bound its rows.
    int rows = rowsBefore;
    for (FObject* child = from; child && rows < reach; child = skipFOPoints(child->getNextSibling())) {
        if (tablekind::isRetrieveTableMarker(child))
            rows += reservedRows(child);
        else if (tablekind::isRow(child) || tablekind::isCell(child))
            rows += child->getTableRowNumber() == 0 ? 1 : 0;
        else
            break;
    }
    return rows;
}

int TableImpl::getGroupRowLimit(FObject* group, FObject* first, int rowsBefore)
{
    if (auto found = m_groupRowLimits.find(group); found != m_groupRowLimits.end())
        return found->second;
    // Counted once per group.
    const int rows = countRowsAhead(first, rowsBefore, INT_MAX / 2);
    m_groupRowLimits.emplace(group, rows);
    return rows;
}

void TableImpl::forgetRowsAhead()
{
    m_rowSpanLimit = INT32_MAX;
    m_lookingAhead = false;
    m_rowsAheadFrom = nullptr;
}

int TableImpl::getRowSpanLimit(int row, int span)
{
    if (!m_lookingAhead || span <= 1)
        return m_rowSpanLimit;
    // Only until the span is covered: a table of many rows is read no further ahead than its cells reach.
    const int reach = span - 1 > INT_MAX / 2 - row ? INT_MAX / 2 : row + span - 1;
    const int rows = countRowsAhead(m_rowsAheadFrom, m_rowsAheadAfter, reach);
    return rows >= reach ? INT32_MAX : rows;
}

// One count: the mode it runs in and the running numbers that its groups share.
class TableImpl::RowCounter
{
public:
    enum class Mode
    {
        TableStart,      // automatic layout at the table's start: up to the row limit
        FixedTableStart, // fixed layout at the table's start: the first body row whose spans are settled
        Body,            // a body starts
        Row,             // a row, or a bare cell, starts
    };

    RowCounter(TableImpl& impl, FObject* table, Mode mode, int limit)
        : m_impl(impl), m_table(table), m_mode(mode), m_limit(limit), m_rows(impl.m_rowCount),
          m_maxColumn(impl.m_columnCount)
    {
    }

    // Counts from group `group`; `start` is the row or cell whose start asked (null otherwise).
    void run(FObject* group, FObject* start)
    {
        for (; group; group = skipFOPoints(group->getNextSibling())) {
            if (tablekind::isRetrieveTableMarker(group)) {
                group->setTableRowNumber(++m_rows);
                m_impl.indexRow(m_rows, nullptr, group);
                continue;
            }
            if (!tablekind::isRowGroup(group))
                break;
            group->refineUnlessCurrent();
            FObject* first = start && start->getParentFO() == group ? start : skipFOMarker(group->getFirstChild());
            start = nullptr;
            if (!first)
                continue;
            if (tablekind::isFooter(group)) {
                m_impl.m_hasFooter = true;
                if (m_impl.m_firstFooterRow == 0)
                    m_impl.m_firstFooterRow = m_rows + 1;
            } else if (tablekind::isHeader(group)) {
                m_impl.m_hasHeader = true;
            } else if (m_impl.m_firstBodyRow == 0) {
                m_impl.m_firstBodyRow = m_rows + 1;
            }
            // A group of bare cells is read whole as it is counted, and its limit with it; a group of rows is
            // looked ahead into only as far as a span reaches (getRowSpanLimit).
            if (tablekind::isCell(first))
                m_impl.m_rowSpanLimit = m_impl.getGroupRowLimit(group, first, m_rows);
            const bool stopped = tablekind::isCell(first) ? countCells(group, first) : countRows(group, first);
            m_impl.forgetRowsAhead();
            if (stopped) {
                stop();
                return;
            }
            finishGroup();
        }
        m_impl.m_rowsComplete = true;
        stop();
    }

private:
    bool anotherGroupFollows(const FObject* group) const { return skipFOPoints(group->getNextSibling()); }

    // Cells directly in the group; true when counting stops after them.
    bool countCells(FObject* group, FObject* first)
    {
        int current = m_rows;
        int column = 1;
        std::vector<FObject*> rowStarts;
        const FObject* previous = nullptr;
        for (FObject* cell = first; cell && tablekind::isCell(cell); cell = skipFOPoints(cell->getNextSibling())) {
            const TableCellImpl* impl = cell->getTableCellImpl();
            if (impl && impl->getRowNumber() != 0) {
                if (!tablekind::isBody(group))
                    break;
                // Counted before: placed again where it stood.
                current = impl->getRowNumber();
                column = m_impl.countTableRowsSub(m_table, cell, current, impl->getColumnNumber());
            } else {
                if (!previous || computedTrue(previous, fp::ends_row) || computedTrue(cell, fp::starts_row)) {
                    ++current;
                    column = 1;
                    rowStarts.push_back(cell);
                    m_impl.indexRow(current, nullptr, group);
                }
                column = m_impl.countTableRowsSub(m_table, cell, current, column);
            }
            m_maxColumn = std::max(m_maxColumn, column - 1);
            previous = cell;
        }
        for (std::size_t i = 0; i < rowStarts.size(); ++i)
            m_impl.insertEmptyCells(m_table, rowStarts[i], m_rows + 1 + static_cast<int>(i), m_maxColumn);
        if (rowStarts.empty())
            m_impl.insertEmptyCells(m_table, first, current, m_maxColumn);
        m_rows = current;
        const bool settled = m_rows >= m_impl.m_grid.getRowCount();
        return (m_mode == Mode::Body || (m_mode == Mode::FixedTableStart && tablekind::isBody(group))) && settled &&
               anotherGroupFollows(group);
    }

    // Row elements (and table markers among them); true when counting stops.
    bool countRows(FObject* group, FObject* first)
    {
        if (m_mode == Mode::Body)
            return true;
        for (FObject* child = first; child;) {
            FObject* next = skipFOPoints(child->getNextSibling());
            if (tablekind::isRow(child)) {
                if (child->getTableRowNumber() == 0) {
                    child->setTableRowNumber(++m_rows);
                    child->refineUnlessCurrent();
                    m_impl.indexRow(m_rows, child, group);
                    m_impl.m_lookingAhead = true;
                    m_impl.m_rowsAheadFrom = next;
                    m_impl.m_rowsAheadAfter = m_rows;
                    int column = 1;
                    for (FObject* cell = skipFOMarker(child->getFirstChild()); cell;
                         cell = skipFOMarker(cell->getNextSibling())) {
                        if (!tablekind::isCell(cell))
                            continue;
                        column = m_impl.countTableRowsSub(m_table, cell, m_rows, column);
                        m_maxColumn = std::max(m_maxColumn, column - 1);
                    }
                    m_impl.insertEmptyCells(m_table, child, m_rows, m_maxColumn);
                    const bool settled = m_rows >= m_impl.m_grid.getRowCount();
                    if ((m_mode == Mode::Row || (m_mode == Mode::FixedTableStart && tablekind::isBody(group))) &&
                        settled && (next || anotherGroupFollows(group)))
                        return true;
                    if (m_mode == Mode::TableStart && m_limit > 0 && m_rows >= m_limit)
                        return true;
                }
            } else if (tablekind::isRetrieveTableMarker(child)) {
                // Numbered in advance for the rows it will bring.
                if (child->getTableRowNumber() != m_rows + 1)
                    child->setTableRowNumber(m_rows + 1);
                const int reserved = m_impl.reservedRows(child);
                for (int k = 0; k < reserved; ++k)
                    m_impl.indexRow(m_rows + 1 + k, nullptr, group);
                m_rows += reserved;
            } else {
                break;
            }
            child = next;
        }
        return false;
    }

    // No row span reaches beyond the group's last row.
    void finishGroup()
    {
        ZuCommonNS::ZuScopedLock lock(&m_impl.m_lock);
        OccupantTableRow& grid = m_impl.m_grid;
        if (m_rows < grid.getRowCount()) {
            for (int column = 1; column <= m_maxColumn; ++column) {
                FObject* cell = grid.get(m_rows + 1, column);
                TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
                if (impl && impl->getRowNumber() <= m_rows) {
                    impl->setRowSpan(m_rows + 1 - impl->getRowNumber());
                    cell->setComputedProperty(fp::number_rows_spanned, ZuValue(impl->getRowSpan()));
                }
            }
            grid.resize(m_rows);
        }
    }

    // Cells reaching beyond the declared columns widen the table: every row gets empty cells in the new columns.
    void stop()
    {
        m_impl.m_rowCount = m_rows;
        const int declared = m_impl.m_columnCount;
        if (m_maxColumn <= declared)
            return;
        for (int row = 1; row <= m_impl.m_rowCount; ++row) {
            FObject* occupant = getOccupantFOTableCell(m_table, row, 1);
            if (!occupant)
                continue;
            FObject* rowElement = m_impl.getFOTableRow(m_table, row);
            FObject* reference = rowElement ? rowElement : occupant;
            for (int column = std::max(declared, 1); column <= m_maxColumn; ++column)
                m_impl.insertEmptyCellsSub(m_table, reference, row, column);
        }
        m_impl.m_columnCount = m_maxColumn;
        const float fill =
            m_mode == Mode::TableStart || m_mode == Mode::FixedTableStart ? float(ZuLength::autoLength()) : 0.0f;
        m_impl.m_columns.resize(m_maxColumn, QmLengthRangeWithVolume(QmLengthRange::fixed(fill), 0.0f, false));
        m_impl.m_nonFixedColumn = true;
    }

    TableImpl& m_impl;
    FObject* m_table;
    Mode m_mode;
    int m_limit;
    int m_rows;
    int m_maxColumn;
};

void TableImpl::resetRowCount(FObject* table)
{
    borderinputs::changed();
    m_rowCount = 0;
    m_rowsComplete = false;
    m_firstFooterRow = 0;
    m_firstBodyRow = 0;
    m_hasHeader = false;
    m_hasFooter = false;
    {
        ZuCommonNS::ZuScopedLock lock(&m_lock);
        m_grid.clear();
    }
    clearRowIndex();
    for (FObject* group = skipFOTableColumn(skipFOMarker(table->getFirstChild())); group;
         group = skipFOPoints(group->getNextSibling())) {
        group->setTableRowNumber(0);
        for (FObject* child = group->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            child->setTableRowNumber(0);
            if (tablekind::isRow(child))
                for (FObject* cell = child->getFirstChildFO(); cell; cell = cell->getNextSiblingFO())
                    cell->setTableRowNumber(0);
        }
    }
}

void TableImpl::countTableRows(FObject* table, FObject* start)
{
    if (m_duplicating || m_rowsComplete)
        return;
    countTableRowsSaved(table, start);
    issueCapWarnings();
}

void TableImpl::countTableRowsSaved(FObject* table, FObject* start)
{
    const borderinputs::Rearranging numbering;
    FContext* context = table->getFContext();
    std::optional<FContextSave> save;
    if (context)
        save.emplace(context, false);
    const ZuScopedValue dummy(context ? &context->m_dummyMode : nullptr, true);
    const ZuScopedValue counting(m_counting, true);
    const int limit = getTableAutoLayoutLimit(table);

    using Mode = RowCounter::Mode;
    Mode mode = Mode::Row;
    FObject* group = nullptr;
    if (!start) {
        mode = m_fixedLayout ? Mode::FixedTableStart : Mode::TableStart;
        group = skipFOTableColumn(skipFOMarker(table->getFirstChild()));
        if (m_rowCount != 0)
            resetRowCount(table);
        if (!group) {
            m_rowsComplete = true;
            return;
        }
    } else {
        if (!m_fixedLayout && limit > 0 && limit <= m_rowCount) {
            const int row = start->getTableRowNumber();
            if (row > 0 && row < m_rowCount)
                return;
        }
        if (tablekind::isBody(start)) {
            mode = Mode::Body;
            group = start;
        } else if (tablekind::isCell(start)) {
            if (tablekind::isRow(start->getParentFO()))
                return;
            group = start->getParentFO();
        } else {
            group = start->getParentFO();
            if (!group) {
                m_rowsComplete = true;
                return;
            }
        }
    }
    if (!tablekind::isRowGroup(group) && !tablekind::isRetrieveTableMarker(group))
        return;
    forgetRowsAhead();
    RowCounter(*this, table, mode, limit).run(group, mode == Mode::Row ? start : nullptr);
    forgetRowsAhead();
}

} // namespace GyrEngine
