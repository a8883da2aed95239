// TableImpl: the table part of an fo:table and of the CSS table and inline-table models. It owns the table's layout
// state: the border model and spacings, the row and column counts, where the header, footer and body rows begin,
// the column records and the occupant grid, which maps each row and column to the cell that covers it. The owning
// class forwards its formatting hooks here and passes itself as `table`: the part keeps no pointer to its owner.
//
// Rows and columns count from 1; 0 is "not numbered yet". Rows are numbered in document order (an XSL-FO footer
// before the bodies is numbered before them), while the layout order is header, body, footer.
#pragma once

#include "common/ZuMutex.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "tables/QmLengthRangeWithVolume.h"
#include "tables/StringAlignIndex.h"
#include "tables/TableBorderInputs.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrEngine {

class Area;
class FContext;
class FObject;
class QmLineNumberColumn;
class TableArea;
class TableCellImpl;
class TableViewportArea;
class XcssElement;

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;

class TableImpl
{
public:
    // One slot of the grid: the cell that occupies it, or null.
    struct OccupantTableCell
    {
        ZuPtr<FObject> cell;
    };

    // The grid of all rows: a row's vector is as long as the highest column written in it. Rows are held by
    // number from the first one that holds a cell, so that a lookup is an index; a row whose slots are all emptied
    // gives its slots back, and emptied rows at either end go, so freed pages give their share back.
    class OccupantTableRow
    {
    public:
        OccupantTableRow();
        ~OccupantTableRow();
        OccupantTableRow(const OccupantTableRow&) = delete;
        OccupantTableRow& operator=(const OccupantTableRow&) = delete;

        // The occupant, or null (also below row or column 1 and outside what was written).
        FObject* get(int row, int column) const;
        // Writes a slot; answers whether a cell placed earlier was overwritten. `replace` (trial layouts and
        // counting) writes without the collision test.
        bool set(int row, int column, FObject* cell, bool replace);
        // Drops every row after `rows`, or raises the row count to it.
        void resize(int rows);
        // Drops every row; the row count stays.
        void clear();
        int getRowCount() const { return m_rowCount; }

    private:
        using Slots = std::vector<OccupantTableCell>;
        // The slots of a row, made (with any rows between it and those held) when the row is not held yet.
        Slots& slotsOf(int row);
        // Gives an emptied row's slots back and lets emptied rows at the ends go.
        void release(int row);

        std::deque<Slots> m_rows; // m_rows[k] holds row m_first + k
        int m_first = 1;
        int m_rowCount = 0;
    };

    TableImpl();
    ~TableImpl();
    TableImpl(const TableImpl&) = delete;
    TableImpl& operator=(const TableImpl&) = delete;

    // --- Hooks of the owning class.
    void beforeFormatting(FObject* table) {}
    void startFormatting(FObject* table);
    void endFormatting(FObject* table);
    void abortFormatting(FObject* table);

    // The width of the room the table's columns were fitted to at its start; NaN before.
    float fittedRoom() const { return m_fittedRoom; }

    // Gives every CSS element below `node` its display model before the table is counted.
    static void fakeFormatting(FObject* node);
    // The table's first caption child, or null.
    static FObject* getChildTableCaption(FObject* table);
    // Makes, places and begins the area of a row (`row` is the row element, or the first cell of a row of bare
    // cells); finishes it again.
    void makeTableRow(FObject* table, FObject* row);
    void finishTableRow(FObject* table);

    // --- Skipping what a walk over a table's, group's or row's children passes over. Each answers the node itself
    // or the first following sibling that the walk stops at; null when none. Text and CSS elements without a display
    // model (or with `none`) are always passed over.
    // Also captions and change-bar points.
    static FObject* skipFOPoints(ZuCommonNS::ZuNode* node);
    // Also captions, change-bar points and column elements.
    static FObject* skipFOTableColumn(ZuCommonNS::ZuNode* node);
    // Change-bar points and markers; with `refining`, an element whose CSS rules are applied here is refined too,
    // and captions stop the walk; without it, captions are passed over as well.
    static FObject* skipFOMarker(ZuCommonNS::ZuNode* node, bool refining = false);
    // Backwards over ignorable nodes only.
    static FObject* skipTextPrevious(ZuCommonNS::ZuNode* node);

    // --- The occupant grid. Every access takes the table's lock.
    // The occupant of a slot, or null. `table` is the table's formatting object.
    static FObject* getOccupantFOTableCell(const FObject* table, int row, int column);
    // Whether the cell of a slot of `row` in columns 1 to `columns` meets `test`, all read under one taking of the
    // lock: what a row asks of every column it has.
    template <class Test> bool anyOccupantOfRow(int row, int columns, Test test) const
    {
        ZuCommonNS::ZuScopedLock lock(&m_lock);
        for (int column = 1; column <= columns; ++column)
            if (const FObject* cell = m_grid.get(row, column); cell && test(*cell))
                return true;
        return false;
    }
    // Writes a slot and reports a collision outside trial layout (11148); a null cell empties it.
    void setOccupantFOTableCell(FObject* table, int row, int column, FObject* cell);
    // Empties the slots a cell freed with its page occupies, so that the grid lets go of it and of its content, and
    // forgets that its numbers were reported.
    static void releaseFreedCell(const FObject* cell);
    ZuCommonNS::ZuMutex& getGridLock() const { return m_lock; }

    // --- Counting.
    // Numbers the column elements and sizes the column records; `countOnly` numbers them and sets the count only.
    void countTableColumns(FObject* table, bool countOnly);
    // Numbers rows and places cells; `start` is null at the table's start, else the row, body or cell whose start
    // asks for the rest to be counted.
    void countTableRows(FObject* table, FObject* start);
    // Places one cell at a row, from a column on; answers the column after it.
    int countTableRowsSub(FObject* table, FObject* cell, int row, int column);
    // Fills the free slots of columns 1 to `columns` of a row with empty cells; `reference` is the row element or a
    // cell of the row.
    void insertEmptyCells(FObject* table, FObject* reference, int row, int columns);
    void insertEmptyCellsSub(FObject* table, FObject* reference, int row, int column);

    // --- Row and group queries (row numbers as counted).
    FObject* getRowGroupFO(const FObject* table, int row) const;
    bool isFirstRowNumber(const FObject* table, int row) const;
    bool isFirstRowNumberInBody(const FObject* table, int row) const;
    bool isFirstRowNumberInRowGroup(const FObject* table, int row) const;
    bool isLastRowNumberInRowGroup(const FObject* table, int row) const;
    bool isLastRowNumberInBody(const FObject* table, int row) const;
    bool isLastRowNumber(const FObject* table, int row) const;
    // The row `n` steps away in layout order (header, body, footer); 0 when there is none.
    int advanceRowNumber(const FObject* table, int row, int n) const;
    // The row element numbered `row`; null when there is none or the group holds bare cells.
    FObject* getFOTableRow(const FObject* table, int row) const;
    static FObject* getFOTableHeader(const FObject* table);
    static FObject* getFOTableFooter(const FObject* table);
    static FObject* getFOTableBody(const FObject* table);
    // The column element for `span` columns from `column`: by its start, its end, or (neither) the best match;
    // `groupsOnly` looks at column groups only.
    FObject* getFOTableColumn(const FObject* table, int column, int span, bool byStart, bool byEnd,
                              bool groupsOnly) const;
    // The column element of `column` and `span` when its repeated range covers `target` (0: its last column).
    FObject* getFOTableColumn2(const FObject* table, int target, int column, int span) const;
    // Whether any column element, or the column group of a CSS column, has a background of its own: without one no
    // cell needs to look through the columns for the background it shows.
    bool hasColumnBackground() const;
    // The table that holds `fo`; inside a marker, the table in which the marker started.
    static FObject* getAncestorFOTable(const FObject* fo);

    // --- Column widths.
    // Fills a cell's width fields (by trial layout unless `onlySpecified`); answers whether they were set.
    bool calcMinMaxCellWidth(FObject* table, FObject* cell, bool onlySpecified);
    // Folds the cells' widths into the column records.
    void calcMinMaxColumnWidths(FObject* table);
    // Fits the columns to the table width and sets the table area's inline dimension.
    void calcTableWidth(Area* tableArea);
    // The number of rows that automatic layout measures; 0 for all.
    int getTableAutoLayoutLimit(const FObject* table) const;
    // The length of `proportional-column-width(factor)` in a column width.
    float calcProportionalColumnWidth(float factor);
    void clearProportionalColumnWidthUnit();
    // The width of `span` columns from `column`, and the offset of a column's start edge in the content rectangle.
    float getTableColumnWidth(const FObject* table, int column, int span) const;
    float getTableColumnPosition(const FObject* table, int column) const;

    // --- Row groups, captions, backgrounds, anonymous boxes, borders and line numbers.
    // Lays the header and footer out again inside one table piece (a table that retrieves table markers).
    void reformatTableHeaderFooter(FObject* table, TableArea* tableArea);
    // Positions the cursor on an after-side caption of the enclosing table-and-caption.
    void adjustCaption(FObject* table);
    // Makes the column and row-group background areas of one table piece anew.
    void makeBackgroundTableSubAreas(FObject* table, TableArea* tableArea);
    // Wraps the children of a CSS element (from `before` alone, or all from the first) in an anonymous element of
    // `display`; answers it, or null when nothing was wrapped.
    static XcssElement* insertAnonymousChild(ZuName display, XcssElement* element, XcssElement* before);
    // Wraps `element` itself in an anonymous element of `display`.
    static void insertAnonymousParent(ZuName display, XcssElement* element);
    // The collapsed-border styles of the table's edges.
    void modifyTableBorderStyle(Area* area);
    // Makes the line-number areas of the table again after its rows were split.
    void remakeLineNumberArea(bool flag);
    // The line numbering of column n (1-based); null outside the table's columns. An ordinary column's record
    // numbers nothing (isLineNumberColumn is false).
    QmLineNumberColumn* getLineNumberColumn(int n) const;

    // --- State.
    bool isDuplicating() const { return m_duplicating; }
    void setDuplicating(bool on) { m_duplicating = on; }
    bool isRowsComplete() const { return m_rowsComplete; }
    void setRowsComplete(bool on)
    {
        m_rowsComplete = on;
        borderinputs::changed();
    }
    bool hasHeader() const { return m_hasHeader; }
    bool hasFooter() const { return m_hasFooter; }
    bool hasNonFixedColumn() const { return m_nonFixedColumn; }
    bool isRetrieveTableMarker() const { return m_retrieveTableMarker; }
    void setRetrieveTableMarker(bool on) { m_retrieveTableMarker = on; }
    bool isFooterReformat() const { return m_footerReformat; }
    void setFooterReformat(bool on) { m_footerReformat = on; }
    bool isFixedLayout() const { return m_fixedLayout; }
    bool isFixedLayoutWithAutoWidth() const { return m_fixedLayoutWithAutoWidth; }
    bool isSeparateBorders() const { return m_separateBorders; }
    // Collapsed borders that weigh the precedence properties first (`collapse-with-precedence`).
    bool isCollapseWithPrecedence() const { return m_collapseWithPrecedence; }
    // The components of `border-separation`; 0 when borders collapse.
    float getInlineSpacing() const { return m_inlineSpacing; }
    float getBlockSpacing() const { return m_blockSpacing; }
    int getColumnCount() const { return m_columnCount; }
    int getRowCount() const { return m_rowCount; }
    // The last header row that a started cell was met in (0 at first).
    int getLastHeaderRowWithCell() const { return m_lastHeaderRowWithCell; }
    void setLastHeaderRowWithCell(int row) { m_lastHeaderRowWithCell = row; }
    int getFirstFooterRow() const { return m_firstFooterRow; }
    int getFirstBodyRow() const { return m_firstBodyRow; }
    // The context's footer-deferral flag as it was when the table started.
    bool getSavedFooterDeferral() const { return m_savedFooterDeferral; }
    const std::vector<QmLengthRangeWithVolume>& getColumnRecords() const { return m_columns; }
    std::vector<QmLengthRangeWithVolume>& getColumnRecords() { return m_columns; }
    // The cells of the table that align their first line on a string, by column, span and side.
    StringAlignIndex& stringAlignIndex() { return m_stringAlignIndex; }

    // The most columns a table takes; a column number or span that reaches further is cut there with a warning.
    static constexpr int s_maxColumns = 1000;
    // The most rows a retrieve-table-marker is numbered for in advance; more is cut there with a warning.
    static constexpr int s_maxReservedRows = 1000;

private:
    // A column element as column counting met it, in the order the column walk meets them.
    struct ColumnElement
    {
        FObject* element;
        // A CSS column group, or an XSL-FO column spanning two or more columns.
        bool groupLike;
    };
    class RowCounter;
    class ColumnCounter;

    // What a trial layout of a cell is measured against.
    struct Trial
    {
        float share;         // the cell's share of border and padding
        QmLengthRange given; // its specified dimension
        bool fixedColumn;    // its first column is fixed
        bool css;
        bool orthogonal; // a CSS cell turned across its table
    };
    // The border and padding that a cell's content box gives up at its start and end sides.
    float getCellBorderPaddingShare(const FObject* table, const FObject* cell) const;
    // The border and padding that it gives up at its before and after sides, its own only: the cells above and
    // below it are not known while it is measured.
    float getCellBorderPaddingAcross(const FObject* cell) const;
    // The room a row of the table has along the table's block progression at the top of the reference area it
    // starts in, inside the cell's border and padding: as far as content turned across the table runs its lines.
    // In a cell being measured, whose trial area has an open height, the room that cell was measured for; in
    // another reference area of open height, the room left in it.
    float getCellRoomAcross(const FObject* cell, const FContext& context) const;
    // The minimum and maximum passes of a cell's trial layout.
    void measureByTrial(FObject* table, FObject* cell, const Trial& trial);
    // CSS fixed layout: the first row's specified widths fix the columns that have none.
    void measureFirstRowSpecified(FObject* table);
    // The extra room of a table wider than its columns' maxima.
    void growToWidth(const FObject* table, float extra);
    // Whether a cell of the column alone gave it its width (a CSS cell's explicit width).
    bool isColumnWidthGiven(const FObject* table, int column) const;
    // The last fit of every layout: flexible columns, auto columns and proportional widths. Its steps tally the
    // columns, and then the table takes the width of its exact columns where nothing is left for the open ones,
    // spreads its room over the columns, or gives the open columns their proportional widths.
    void fitColumnsFinally(FObject* table, Area* tableArea);
    struct FinalColumns;
    FinalColumns tallyColumnsFinally();
    void fitToFixedColumns(FObject* table, Area* tableArea, const FinalColumns& columns, float spacing,
                           float tableWidth);
    void spreadOverColumns(const FinalColumns& columns, float room);
    void fitProportionalColumns(FObject* table, Area* tableArea, const FinalColumns& columns, float spacing,
                                float free);
    // --- The table's start.
    void placeUnderOwnBorder(FObject* table, Area* tableArea);
    void readSpacing(const FObject* table);
    void placeCollapsedStartEnd(FObject* table, TableViewportArea* viewport);
    void measureCells(FObject* table, Area* viewport);
    void measureRetrievedRows(FObject* table, FObject* retriever, FObject* marker);
    void shareRetrievedWidths(const TableCellImpl& retrieved, int span, TableCellImpl& existing, int existingSpan);
    void startCssTable(FObject* table, Area* viewport, Area* tableArea);
    void layOutCaptionsBefore(FObject* table, Area* viewport, Area* box);
    // A column number or span cut to the most columns, reported once the count is over.
    struct CapWarning
    {
        FObject* fo;
        ZuName property;
        int value;
    };
    // Keeps a column number and span within the most columns a table takes.
    void capColumns(const FObject* fo, int& column, int& span);
    void issueCapWarnings();
    // The rows a retrieve-table-marker stands for: its own number of rows, within 1 and the most reserved rows.
    int reservedRows(const FObject* marker);
    // countTableRows under a saved context, the dummy flag raised.
    void countTableRowsSaved(FObject* table, FObject* start);
    // The row number that the rows from `from` on reach after `rowsBefore`, counted until it reaches `reach`.
    int countRowsAhead(FObject* from, int rowsBefore, int reach);
    // The last row number that the rows of `group` from `first` on can reach (see countTableRows).
    int getGroupRowLimit(FObject* group, FObject* first, int rowsBefore);
    // The last row a cell placed now at `row` may span to over `span` rows: INT32_MAX when the rows still to come
    // in its group reach that far, else the last of them. The rows ahead are read only as far as the span reaches.
    int getRowSpanLimit(int row, int span);
    // Ends what the count of a group knew of its rows.
    void forgetRowsAhead();
    // Forgets every row number, for a table that starts again.
    void resetRowCount(FObject* table);
    void indexRow(int row, FObject* rowElement, FObject* group);
    void clearRowIndex();
    // getFOTableColumn by a walk over the column elements.
    FObject* findColumnElement(int column, int span, bool byStart, bool byEnd, bool groupsOnly) const;
    FObject* walkToRowElement(const FObject* table, int row) const;
    FObject* getRowGroupFOByWalk(const FObject* table, int row) const;

    bool m_duplicating = false;
    bool m_rowsComplete = false;
    bool m_hasHeader = false;
    bool m_hasFooter = false;
    bool m_nonFixedColumn = false;
    bool m_retrieveTableMarker = false;
    bool m_footerReformat = false;
    bool m_fixedLayout = false;
    bool m_fixedLayoutWithAutoWidth = false;
    // Both read from `border-collapse` at the table's start, which every layout of the table begins with.
    bool m_separateBorders = false;
    bool m_collapseWithPrecedence = false;
    float m_inlineSpacing = 0.0f;
    float m_blockSpacing = 0.0f;
    int m_columnCount = 0;
    int m_rowCount = 0;
    int m_lastHeaderRowWithCell = 0;
    int m_firstFooterRow = 0;
    int m_firstBodyRow = 0;
    bool m_savedFooterDeferral = false;
    float m_fittedRoom = std::numeric_limits<float>::quiet_NaN();
    float m_proportionalUnit = 0.0f;
    float m_proportionalSum = 0.0f;
    float m_proportionalTotal = 0.0f;
    mutable ZuCommonNS::ZuMutex m_lock;
    OccupantTableRow m_grid;
    std::vector<QmLengthRangeWithVolume> m_columns;
    std::vector<ZuPtr<QmLineNumberColumn>> m_lineNumberColumns;
    StringAlignIndex m_stringAlignIndex;

    // Raised while rows are counted: grid writes then replace without the collision test.
    bool m_counting = false;
    // The last row a cell placed now may span to, where it is known for the whole group (a group of bare cells,
    // whose cells are all read as it is counted).
    int m_rowSpanLimit = INT32_MAX;
    // In a group of rows, the rows still to come after the row being counted: the first element after it (null
    // after the group's last) and the row number that element follows. Only while `m_lookingAhead` is raised.
    bool m_lookingAhead = false;
    FObject* m_rowsAheadFrom = nullptr;
    int m_rowsAheadAfter = 0;
    // By row number - 1: the row element (null in groups of bare cells) and the row group of each counted row.
    // Counted: a row freed with its page is still asked for by number (a header repeated on a later page asks for
    // the row below it), as the grid still holds the row's cells.
    std::vector<ZuPtr<FObject>> m_rowElements;
    std::vector<ZuPtr<FObject>> m_rowGroups;
    // The last row number each group walked so far can reach.
    std::unordered_map<const FObject*, int> m_groupRowLimits;
    // The column elements, in walk order.
    std::vector<ColumnElement> m_columnElements;
    // The answers of getFOTableColumn by column, span and kind of match, forgotten when the columns are counted.
    mutable std::unordered_map<std::uint64_t, FObject*> m_columnLookups;
    // Objects whose numbers were cut, each reported once. A record holds its object, whose address no other object
    // can then take: an object freed while the table is laid out (a cell that goes with its row, which frees none of
    // its cells one by one) stays until the table ends, and a cell made later is reported itself.
    std::vector<CapWarning> m_capWarnings;
    std::unordered_map<const FObject*, ZuPtr<FObject>> m_cappedObjects;
    // Cells counted over a slot another cell holds, each reported once.
    struct Overlap
    {
        FObject* table;
        int row;
        int column;
    };
    std::vector<Overlap> m_overlaps;
    // Held as m_cappedObjects are.
    std::unordered_map<const FObject*, ZuPtr<FObject>> m_overlapped;
};

} // namespace GyrEngine
