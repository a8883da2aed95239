// TableArea: the reference area of a table, or of one piece of it when the table breaks at a page or column end.
// It holds the row areas (header, body, footer; while the table is laid out and searched the footer rows stand
// after the header), answers cell areas by grid position, settles row heights for row-spanning cells, finds where
// the table may break and splits it there, repeating the header and footer into the continuation.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "engine/KeepBreak.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace GyrEngine {

class TableViewportArea;

class TableArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableArea, AbsoluteReferenceArea, 0x04C3B434)
public:
    using AbsoluteReferenceArea::AbsoluteReferenceArea;

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    // The inline extent less the spacing between and around the columns in the separated model.
    ZuLength getIPDimWithoutBorderPaddingSpacing() const override;
    // Collapsed models keep the table's border (and padding) on the table area; the viewport has them otherwise.
    bool canHaveBorder() const override;
    bool canHavePadding() const override { return canHaveBorder(); }
    bool canHaveBackground() const override { return false; }
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    // The table's own extent: given, or settled by its rows when it finishes; never derived from the box around it.
    QmLengthRange getBPDimRange() const override { return m_bpDim; }
    // The extent of the table's rows.
    QmLengthRange getContentAmount() const override;
    ZuLength getAmountLimit(Area* area) const override;
    // The room from the table's content edge down to where the absolute floats of its flow leave less than its
    // width across; auto when they take none of it.
    ZuLength getRoomBesideFloats() const;
    void begin() override;
    void finish() override;
    void refinish() override;
    ZuPtr<Area> clone(bool deep) const override;
    bool isBorderOverridden(QmSide side) const override;
    bool isBorderSeparate() const override;
    Area* getTableArea() const override { return const_cast<TableArea*>(this); }

    // --- Rows and cells.
    TableRowArea* getFirstTableRowArea() const;
    TableRowArea* getLastTableRowArea() const;
    TableRowArea* getTableRowArea(int rowNumber) const;
    TableRowArea* getTableHeaderRowArea() const;
    TableRowArea* getTableBodyRowArea() const;
    TableRowArea* getTableFooterRowArea() const;
    // The cell area that begins at a row and column (1-based), or null.
    TableCellArea* getTableCellArea(int row, int column) const;
    // The cell area of the cell that occupies a grid slot (where a spanning cell begins), or null.
    TableCellArea* getOccupantTableCellArea(int row, int column) const;
    int getNColumns() const;
    int getNRows() const;
    // The rows stand in body-before-footer order.
    bool isBodyFooterOrdered() const;
    // Every cell of the table has been laid out.
    bool isContentFinished() const;
    TableViewportArea* getTableViewportArea() const;

    // --- Row heights.
    // Stretches the rows under row-spanning cells, and takes that back.
    void justifyRowspanHeight();
    void deleteRowspanHeight();
    // Stretches the rows to a fixed table height.
    void justifyTableBPDim();
    // Stretches the rows from `first` to `last` (null: the table's) to `target` (NaN: the table's
    // block-progression dimension); answers the table height.
    float justifyTableBPDimSub(ZuLength target, TableRowArea* first, TableRowArea* last);
    QmLengthRange getTableHeaderHeight() const;
    QmLengthRange getTableFooterHeight() const;
    QmLengthRange getTableBodyHeight() const;
    // Nothing precedes the piece in its flow, which begins a fresh column or page, and it has all of its page
    // region's room: the next column or page gives it no more.
    bool beginsFreshPiece() const;
    // The piece begins a fresh column or page, and its header and footer rows alone take all of its room there.
    bool isFilledByHeaderAndFooter() const;
    // Some content of a body row stands in this piece before `row` (null: anywhere in it).
    bool keepsBodyBefore(const TableRowArea* row) const;
    // The header (footer) is not repeated in this piece nor in those that go on from it: a piece before it that
    // began a fresh column or page kept nothing of the body beside them.
    bool isHeaderWithdrawn() const { return m_headerWithdrawn; }
    void setHeaderWithdrawn(bool on) { m_headerWithdrawn = on; }
    bool isFooterWithdrawn() const { return m_footerWithdrawn; }
    void setFooterWithdrawn(bool on) { m_footerWithdrawn = on; }

    // --- Collapsed borders at edges and breaks.
    // Adjusts the borders of this piece and of the piece after it at a break.
    void adjustSplittedTableBorder(TableArea* next);
    void resolveHeaderFooterBorder();
    // The table's own border on a side is replaced at a break or by a header or footer.
    void setBorderOverridden(QmSide side, bool value);
    void clearBorderOverridden();

    // --- Breaking.
    // Whether the table may be broken at a page or column end.
    bool checkTableBreakable() const;
    // Puts the footer rows last (`finalOrder`) or right after the header, and places the rows anew;
    // `skipReformat` leaves the header and footer as they are.
    void sortRowAreas(bool finalOrder, bool skipReformat);
    // The row before which to break, a row continuation, or null (no break in this table).
    TableRowArea* findBreakPosRowArea(FObject* nextFO, BreakCondition& bc, bool mustBreakInside, bool balancing,
                                      KeepStrength keep);
    // Breaks the table at the best position; the continuation, or null. A table that must move whole says so by
    // the no-split marker in its break condition.
    TableArea* splitTableArea(FObject* nextFO, bool mustBreakInside, bool balancing, KeepStrength keep);
    // Cuts this piece before `row` (null: an empty continuation).
    TableArea* splitTableArea2(TableRowArea* row, const BreakCondition& bc);
    void beginSplitTableArea();
    void finishSplitTableArea();
    // Lays the header and footer (either may be null) out again into the continuation `cont`.
    void duplicateTableHeaderFooter(TableArea* cont, FObject* table, FObject* header, FObject* footer);

    // --- State.
    // The break condition under which this piece was split off, or the deferral the break search recorded.
    const BreakCondition& getBreakCondition() const { return m_breakConditionAtSplit; }
    void setBreakCondition(const BreakCondition& condition) { m_breakConditionAtSplit = condition; }
    bool isReformattedAtFinish() const { return m_reformattedAtFinish; }
    void setReformattedAtFinish(bool on) { m_reformattedAtFinish = on; }
    bool isReformattedForBreak() const { return m_reformattedForBreak; }
    void setReformattedForBreak(bool on) { m_reformattedForBreak = on; }
    // 1 for the first piece, one more for each continuation.
    int getFragmentNumber() const { return m_fragmentNumber; }
    void setFragmentNumber(int number) { m_fragmentNumber = number; }
    bool isRowspanJustified() const { return m_rowspanJustified; }
    void setRowspanJustified(bool on) { m_rowspanJustified = on; }
    // The room that the break search found this piece running over when it marked it overflowing (NaN: none).
    ZuLength getOverflowedRoom() const { return m_overflowedRoom; }
    void setOverflowedRoom(ZuLength room) { m_overflowedRoom = room; }

private:
    BreakCondition m_breakConditionAtSplit;
    // Before, after, start, end.
    std::array<bool, 4> m_borderOverridden{};
    bool m_reformattedAtFinish = false;
    bool m_reformattedForBreak = false;
    int m_fragmentNumber = 1;
    bool m_rowspanJustified = false;
    bool m_headerWithdrawn = false;
    bool m_footerWithdrawn = false;
    ZuLength m_overflowedRoom = ZuLength::autoLength();
    // The row areas of this piece by number (getTableRowArea); counted, so that an entry never dangles.
    mutable std::unordered_map<int, ZuPtr<TableRowArea>> m_rowIndex;

    // A table read back from a file has no grid of formatting objects: its slots are those its cell areas cover by
    // their saved numbers, row by row, within the rows of this piece. Made when first asked, and again when rows
    // have been added since.
    struct LoadedSlot
    {
        int column;
        int end; // the column after the cell's last
        TableCellArea* cell;
    };
    struct LoadedGrid
    {
        ZuPtr<Area> lastRow;
        int columns = 0;
        std::unordered_map<int, std::vector<LoadedSlot>> rows;
    };
    const LoadedGrid& loadedGrid() const;
    mutable LoadedGrid m_loadedGrid;
};

// Whether `area` holds nothing new of its document: it is a later piece of a table that keeps no content of a body
// row, only the header and footer repeated in it (and its borders), or all its children, one at least, hold nothing
// new in this sense. Floats are not looked at here: the caller decides how they count.
bool holdsOnlyRepeatedTableParts(const Area& area);

} // namespace GyrEngine
