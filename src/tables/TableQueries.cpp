// What the rest of table layout asks of the counted table: the group of a row, where groups begin and end, the
// neighbour of a row in layout order (header, body, footer), and the row and column elements by number. Counted
// rows are answered from the index that counting keeps, so no question walks the table.
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumberColumn.h"
#include "tables/TableCellImpl.h"
#include "tables/TableColumnImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"
#include "tables/TableRowImpl.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

// The walk starts at the parent, so a table passed in answers the table around it, not itself.
FObject* TableImpl::getAncestorFOTable(const FObject* fo)
{
    for (const FObject* parent = fo ? fo->getParentFO() : nullptr; parent; parent = parent->getParentFO()) {
        if (tablekind::isTable(parent))
            return const_cast<FObject*>(parent);
        // A marker ends the walk: the table it reports is the answer, even when that is null, and
        // tables further up the tree are not tried.
        if (parent->isMarker()) {
            const auto* marker = ZuCommonNS::zu_cast<FOMarker>(parent);
            return marker ? marker->getTable() : nullptr;
        }
    }
    return nullptr;
}

// Line number columns are numbered from 1; any number outside the list, 0 included, answers null.
QmLineNumberColumn* TableImpl::getLineNumberColumn(int n) const
{
    if (n < 1 || n > static_cast<int>(m_lineNumberColumns.size()))
        return nullptr;
    return m_lineNumberColumns[n - 1].get();
}

// --- Row groups.

FObject* TableImpl::getRowGroupFO(const FObject* table, int row) const
{
    if (row < 1)
        return nullptr;
    // Row r is kept at index r - 1. An empty entry is not final: it falls through to the walk.
    if (row <= static_cast<int>(m_rowGroups.size()) && m_rowGroups[row - 1])
        return m_rowGroups[row - 1].get();
    return getRowGroupFOByWalk(table, row);
}

// Rows not counted yet: found from the groups' own row numbers.
FObject* TableImpl::getRowGroupFOByWalk(const FObject* table, int row) const
{
    // Numbers run header, footer, body, so a row below the first body row, or any row while no
    // body row is counted, belongs to the header or the footer. With header rows 1 and 2, footer
    // row 3 and a body from 4, row 2 gives the header and row 3 the footer.
    if (m_firstBodyRow == 0 || m_firstBodyRow > row) {
        if (row > m_rowCount)
            return nullptr;
        return !m_hasFooter || row < m_firstFooterRow ? getFOTableHeader(table) : getFOTableFooter(table);
    }
    // Only a finished count can rule a row out by number; before that, a row past the count may
    // still lie in a body group.
    if (m_rowsComplete && row > m_rowCount)
        return nullptr;
    FObject* body = getFOTableBody(table);
    if (!body)
        return nullptr;
    if (row == m_firstBodyRow)
        return body;
    // A group holds the row when it starts at or before it and the next group starts after it, has
    // no number yet or does not exist. With groups starting at 4 and 7, row 5 gives the first and
    // row 8 the second.
    for (FObject* group = body; group;) {
        FObject* next = skipFOPoints(group->getNextSibling());
        const int first = group->getTableRowNumber();
        if (first > row)
            return nullptr;
        const int nextFirst = next ? next->getTableRowNumber() : 0;
        if (first != 0 && (nextFirst == 0 || nextFirst > row))
            return group;
        group = next;
    }
    return nullptr;
}

// First in layout order, not by number. With a footer and no header, the footer takes the numbers
// from 1, so the first body row is the one laid out first; row 1 stands in until a body row is
// counted.
bool TableImpl::isFirstRowNumber(const FObject* table, int row) const
{
    if (m_hasFooter && !m_hasHeader)
        return row == (m_firstBodyRow == 0 ? 1 : m_firstBodyRow);
    return row == 1;
}

bool TableImpl::isFirstRowNumberInBody(const FObject* table, int row) const
{
    return row == m_firstBodyRow;
}

bool TableImpl::isFirstRowNumberInRowGroup(const FObject* table, int row) const
{
    // These starts need no group lookup. Answering row 1 here also keeps the index row - 2 below
    // from going negative.
    if (row == 1 || row == m_firstBodyRow || row == m_firstFooterRow)
        return true;
    const FObject* group = getRowGroupFO(table, row);
    // Header and footer starts were settled above, so any other row of theirs is not a first one.
    // The table itself may stand as the group of its rows.
    if (!group || !(tablekind::isBody(group) || group == table))
        return false;
    // For an indexed row, a different group at the row before marks the start; beyond the index,
    // the group's own first row number decides.
    if (row <= static_cast<int>(m_rowGroups.size()))
        return m_rowGroups[row - 2].get() != group;
    return group->getTableRowNumber() == row;
}

bool TableImpl::isLastRowNumberInRowGroup(const FObject* table, int row) const
{
    const FObject* group = getRowGroupFO(table, row);
    if (!group)
        return false;
    // The last header row that has a cell ends the header, even if header rows without cells
    // follow it.
    if (tablekind::isHeader(group) && row == m_lastHeaderRowWithCell)
        return true;
    const FObject* next = getRowGroupFO(table, row + 1);
    return !next || next != group;
}

// The body takes the highest numbers, so its last row is the one with a group while the next
// number has none. Body groups that follow one another count as one body here.
bool TableImpl::isLastRowNumberInBody(const FObject* table, int row) const
{
    return getRowGroupFO(table, row) && !getRowGroupFO(table, row + 1);
}

bool TableImpl::isLastRowNumber(const FObject* table, int row) const
{
    // The footer is laid out last but numbered just before the body: with footer row 3 and a body
    // from 4, row 3 is the last. This is not applied while m_footerReformat is set.
    if (m_hasFooter && !m_footerReformat && m_firstBodyRow != 0)
        return row == m_firstBodyRow - 1;
    if (row < m_rowCount)
        return false;
    if (m_rowsComplete)
        return true;
    // The count is still open here, so the tree decides: nothing may follow the row in its group,
    // nor the group in its parent.
    if (const FObject* rowElement = getFOTableRow(table, row))
        return !skipFOPoints(rowElement->getNextSibling()) &&
               !skipFOPoints(rowElement->getParentNode()->getNextSibling());
    // Bare cells, or a row a table marker stands for: the last when no group follows its group.
    const FObject* group = getRowGroupFO(table, row);
    return !group || !skipFOPoints(group->getNextSibling());
}

// Moves n rows in layout order (header, body, footer) although numbers run header, footer, body; 0
// means the move left the table or met a row without a group. With header 1-2, footer 3 and body
// 4-6, stepping forward from 1 gives 2, 4, 5, 6, 3 and then 0.
int TableImpl::advanceRowNumber(const FObject* table, int row, int n) const
{
    if (n == 0 || row == 0)
        return row;
    for (; n > 0; --n) {
        const FObject* group = getRowGroupFO(table, row);
        if (!group)
            return 0;
        // The number is raised first and then corrected at a group boundary. The jump from the
        // last body row to the footer needs a finished count, since until then more body rows may
        // follow.
        ++row;
        if (tablekind::isHeader(group) && m_hasFooter && row == m_firstFooterRow)
            row = m_firstBodyRow;
        else if (tablekind::isFooter(group) && row == m_firstBodyRow)
            return 0;
        else if (!tablekind::isHeader(group) && !tablekind::isFooter(group) && m_rowsComplete && row == m_rowCount + 1)
            row = m_hasFooter ? m_firstFooterRow : 0;
        if (row == 0)
            return 0;
    }
    for (; n < 0; ++n) {
        const FObject* group = getRowGroupFO(table, row);
        if (!group)
            return 0;
        // The mirror of the forward steps: from footer row 3 back to the last row 6, and from body
        // row 4 to header row 2. Without a header, the footer starts at 1 and the step back from
        // the body gives 0.
        if (tablekind::isFooter(group) && row == m_firstFooterRow)
            row = m_rowCount;
        else if (!tablekind::isHeader(group) && !tablekind::isFooter(group) && row == m_firstBodyRow)
            row = m_hasFooter ? m_firstFooterRow - 1 : row - 1;
        else
            --row;
        if (row <= 0)
            return 0;
    }
    return row;
}

// --- Row, group and column elements.

FObject* TableImpl::getFOTableRow(const FObject* table, int row) const
{
    if (row < 1)
        return nullptr;
    // An entry may be null, for a counted row that has no element of its own; that is the answer,
    // and no walk follows.
    if (row <= static_cast<int>(m_rowElements.size()))
        return m_rowElements[row - 1].get();
    return walkToRowElement(table, row);
}

// Beyond the counted rows: on from the last counted row element, each row one more than the one before.
FObject* TableImpl::walkToRowElement(const FObject* table, int row) const
{
    int number = 0;
    FObject* from = nullptr;
    // Trailing counted rows may have no element, so the search goes back to the last one that has,
    // and numbering resumes from its number.
    for (int r = static_cast<int>(m_rowElements.size()); r >= 1 && !from; --r)
        if (m_rowElements[r - 1]) {
            from = m_rowElements[r - 1].get();
            number = r;
        }
    FObject* group = from ? from->getParentFO() : skipFOTableColumn(skipFOMarker(table->getFirstChild()));
    FObject* child = from ? skipFOPoints(from->getNextSibling()) : nullptr;
    while (group) {
        // When resuming after a counted row that was the last in its group, child is null as well;
        // starting again at the group's first child would number its rows twice.
        if (!child && !from)
            child = skipFOMarker(group->getFirstChild());
        for (; child; child = skipFOPoints(child->getNextSibling())) {
            // A bare cell forms a row without an element, so later rows can't be numbered by
            // counting elements, and the walk gives up.
            if (tablekind::isCell(child))
                return nullptr;
            if (!tablekind::isRow(child))
                continue;
            // A number already given to the row wins; otherwise it is one more than the last, so
            // an unnumbered row after row 5 is 6.
            number = child->getTableRowNumber() != 0 ? child->getTableRowNumber() : number + 1;
            if (number == row)
                return child;
            if (number > row)
                return nullptr;
        }
        group = skipFOPoints(group->getNextSibling());
        // Clearing this lets the next group be entered at its first child.
        from = nullptr;
    }
    return nullptr;
}

FObject* TableImpl::getFOTableHeader(const FObject* table)
{
    FObject* first = skipFOTableColumn(skipFOMarker(table->getFirstChild()));
    return tablekind::isHeader(first) ? first : nullptr;
}

// The footer is found only as the first group or directly after the header, with markers and
// columns skipped; one placed after the body answers null.
FObject* TableImpl::getFOTableFooter(const FObject* table)
{
    FObject* first = skipFOTableColumn(skipFOMarker(table->getFirstChild()));
    if (tablekind::isFooter(first))
        return first;
    if (tablekind::isHeader(first)) {
        FObject* next = skipFOTableColumn(skipFOMarker(first->getNextSibling()));
        return tablekind::isFooter(next) ? next : nullptr;
    }
    return nullptr;
}

FObject* TableImpl::getFOTableBody(const FObject* table)
{
    for (FObject* child = table->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (tablekind::isBody(child))
            return child;
    return nullptr;
}

FObject* TableImpl::getFOTableColumn(const FObject* table, int column, int span, bool byStart, bool byEnd,
                                     bool groupsOnly) const
{
    // Every cell asks, for its borders and for what its column gives it: the answers are kept until the columns
    // are counted again, so a lookup does not walk the columns for every cell.
    if (span < 1 || span >= (1 << 28))
        return findColumnElement(column, span, byStart, byEnd, groupsOnly);
    // The column fills the high 32 bits, the span sits above three flag bits. The span limit
    // tested above keeps it from running into the column: column 2, span 1 with byStart gives 2 <<
    // 32 | 8 | 4.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(column)) << 32) | (std::uint64_t(span) << 3) |
                              (byStart ? 4u : 0u) | (byEnd ? 2u : 0u) | (groupsOnly ? 1u : 0u);
    if (auto found = m_columnLookups.find(key); found != m_columnLookups.end())
        return found->second;
    FObject* element = findColumnElement(column, span, byStart, byEnd, groupsOnly);
    // A null result is stored too, so a cell without a matching column element does not search
    // again.
    m_columnLookups.emplace(key, element);
    return element;
}

// With both byStart and byEnd an element must start at the column and have exactly the span as its
// width; with one of them, only that edge must match. With neither, an exact match wins, then the
// first element starting there, then the first one containing the column.
FObject* TableImpl::findColumnElement(int column, int span, bool byStart, bool byEnd, bool groupsOnly) const
{
    // Edge and group questions consider only group-like entries, except that both edges of a
    // single column may also be answered by a plain column.
    const bool restricted = (groupsOnly || byStart || byEnd) && !(byStart && byEnd && span == 1);
    const int last = column + span - 1;
    FObject* startingThere = nullptr;
    FObject* containing = nullptr;
    for (const ColumnElement& entry : m_columnElements) {
        if (restricted && !entry.groupLike)
            continue;
        const TableColumnImpl* impl = entry.element->getTableColumnImpl();
        // This also keeps the width used as a divisor below from being zero.
        if (!impl || impl->getColumnSpan() < 1)
            continue;
        // The element covers [first + k * width, first + (k + 1) * width) for each repetition k.
        const int first = impl->getColumnNumber();
        const int width = impl->getColumnSpan();
        const int end = first + width * impl->getRepeat();
        // An element at column 3 with span 2 and repeat 3 covers columns 3 to 8: it starts at 3, 5
        // and 7 and ends at 4, 6 and 8.
        const bool startsAtColumn = column >= first && column < end && (column - first) % width == 0;
        const bool endsAtLast = last >= first && last < end && (last + 1 - first) % width == 0;
        if (byStart && byEnd) {
            if (startsAtColumn && width == span)
                return entry.element;
        } else if (byStart) {
            if (startsAtColumn)
                return entry.element;
        } else if (byEnd) {
            if (endsAtLast)
                return entry.element;
        } else {
            if (startsAtColumn && width == span)
                return entry.element;
            if (startsAtColumn && !startingThere)
                startingThere = entry.element;
            if (!startsAtColumn && column > first && column < end && !containing)
                containing = entry.element;
        }
    }
    return startingThere ? startingThere : containing;
}

// Gives the element found for the span only if it also covers target, where 0 stands for the
// span's last column. For column 2 with span 3, an element covering just 2 and 3 fails, because
// the target is 4.
FObject* TableImpl::getFOTableColumn2(const FObject* table, int target, int column, int span) const
{
    FObject* element = getFOTableColumn(table, column, span, false, false, false);
    const TableColumnImpl* impl = element ? element->getTableColumnImpl() : nullptr;
    if (!impl)
        return nullptr;
    if (target == 0)
        target = column + span - 1;
    const int first = impl->getColumnNumber();
    return target >= first && target < first + impl->getColumnSpan() * impl->getRepeat() ? element : nullptr;
}

bool TableImpl::hasColumnBackground() const
{
    for (const ColumnElement& entry : m_columnElements) {
        if (entry.element->hasFlag(FOFlag::BackgroundSpecified))
            return true;
        // For CSS, a background on the column element's parent counts as well.
        const auto* group = entry.element->isCSS() ? entry.element->getParentFO() : nullptr;
        if (group && group->hasFlag(FOFlag::BackgroundSpecified))
            return true;
    }
    return false;
}

// --- The table numbers of formatting objects.

int FObject::getTableColumnNumber() const
{
    if (const TableColumnImpl* column = getTableColumnImpl())
        return column->getColumnNumber();
    const TableCellImpl* cell = getTableCellImpl();
    return cell ? cell->getColumnNumber() : 0;
}

// A cell answers with its own row; other objects, row groups included, answer through their row
// data. 0 means no number, which the walks above treat as not counted yet.
int FObject::getTableRowNumber() const
{
    if (const TableCellImpl* cell = getTableCellImpl())
        return cell->getRowNumber();
    const TableRowImpl* row = getTableRowImpl();
    return row ? row->getRowNumber() : 0;
}

FObject* FObject::findTableColumn() const
{
    const FObject* cell = this;
    // The search begins with the object itself, so a cell finds its own column and content inside
    // a cell finds that cell's.
    while (cell && !tablekind::isCell(cell))
        cell = cell->getParentFO();
    const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
    if (!impl || impl->getColumnNumber() < 1)
        return nullptr;
    const FObject* table = TableImpl::getAncestorFOTable(cell);
    const TableImpl* tableImpl = table ? table->getTableImpl() : nullptr;
    // The span is raised to at least 1, since a span of 0 would put the last column before the
    // first.
    return tableImpl ? tableImpl->getFOTableColumn(table, impl->getColumnNumber(), std::max(1, impl->getColumnSpan()),
                                                   false, false, false)
                     : nullptr;
}

} // namespace GyrEngine
