// TableRowArea: the area of one table row, or of one piece of a row split at a page or column end. It knows its row
// number, its group (header, body or footer), its offset in the table's content and, for a row of a repeated header
// or footer, the identifier of that copy. It steps to its neighbours in table order, which differs from the area
// order while a footer stands before the body.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "engine/KeepBreak.h"
#include "tables/TableBorderInputs.h"

#include <vector>

namespace GyrEngine {

class FOPageSequence;
class TableCellArea;

class TableRowArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableRowArea, AbsoluteReferenceArea, 0x8E164B61)
public:
    // Copies the context's table-fragment identifier when the row has a formatting object.
    TableRowArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    // False in the separated model and under a cell spanning in from the row before.
    bool canHaveBackground() const override;
    bool canHaveSpecialBorder() const override { return true; }
    const QmBorder* getBorder() const override;
    // The row's own extent, auto until its cells settle it; never derived from the table around it.
    QmLengthRange getBPDimRange() const override { return m_bpDim; }
    QmLengthRange getContentAmount() const override;
    ZuLength getAmountLimit(Area* area) const override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;
    bool isBorderSeparate() const override;
    bool hasUnfinishedAreas() const override;
    int getTableRowNumber() const override { return m_rowNumber; }
    ZuName getRowGroupType() const override { return m_rowGroupType; }
    // The nearest ancestor table area.
    Area* getTableArea() const override;

    bool isTableHeader() const;
    bool isTableBody() const;
    bool isTableFooter() const;
    // The cell area of a column among the row's leading cell areas; null when none.
    TableCellArea* getTableCellArea(int column) const;
    // The formatting object of the row's group (through a marker to its retriever).
    FObject* getRowGroupFO() const;
    // The neighbours in table order; null at the ends.
    TableRowArea* getPreviousTableRowArea() const;
    TableRowArea* getNextTableRowArea() const;
    // Whether a cell of the row reaches into the next row, or comes from an earlier one.
    bool hasCellSpannedWithNextRow() const;
    bool hasCellSpannedWithPreviousRow() const;
    bool isFixedRowHeight(ZuLength tolerance) const;

    // The first body row of a continued table takes the pieces of the cells that came down into it from the
    // previous piece: they began in an earlier row, so no cell of this piece holds them. Done when the row finishes,
    // and when it is cut before that, so that those cells are cut with it.
    void takeCellsContinuedIntoTable();

    // --- Breaking a row.
    // Whether the row may break (at its before edge when `atRowStart`); `cell` is skipped.
    bool checkTableRowBreakable(Area* cell, bool atRowStart, KeepStrength keep, bool flagA, bool flagB);
    // Splits the row at the break; the continuation, or null when nothing was split.
    TableRowArea* splitTableRowArea(FObject* fo, KeepStrength keep, bool equalize, bool flagB);
    // Splits again a row that has a continuation already; whether a cell was split.
    bool splitAlreadySplitedRow(FObject* fo);
    // Splits the row at the break with the keep-together of its cells giving way: for a row that no earlier break
    // can move on, so that its content does not run past the end of the room.
    TableRowArea* splitTableRowAreaAgainstKeeps(FObject* fo, bool balance);
    // Set while a split gives way to keeps that cannot be met.
    bool isKeepGivingWay() const { return m_keepGivingWay; }
    // A check found the row unbreakable with `room` left for it (its unbreakable flag is raised); it may break
    // where it has more room, once footnotes or floats have gone on and left it theirs.
    void noteUnbreakable(float room)
    {
        setFlag(AreaFlag::Unbreakable);
        m_unbreakableRoom = room;
    }
    bool hasMoreRoomThanWhenUnbreakable(float room) const
    {
        return room - m_unbreakableRoom > float(ZuLength::tolerance());
    }
    // A footnote cited in a cell laid out in this piece after the row had gone on over the page stands on this
    // piece's page, below the cells laid out before it; or the cut of a cell open while the row went on left the
    // rest of a footnote waiting on a page the row has left.
    void noteLateFootnote() { m_lateFootnote = true; }
    // Once such a footnote is placed, the cells of each piece give what no longer fits beside the page's footnotes
    // to the front of their next piece, page after page; the last piece takes it in and is broken with its page.
    void yieldToLateFootnotes();
    // A CSS footnote cited in `cell`, laid out in this piece after the row had gone on over the page, stands in the
    // footnotes of the page being made. It goes to the footnotes of its citation's page where the row's last cell
    // (`lastOfRow`) ends and every cell of the table's piece there keeps its room beside it; otherwise the cell gives
    // its lines from the citation's on to its next piece, piece after piece, until the citation stands on the
    // footnote's page or the footnote can go to the citation's.
    void takeLateCitationsToTheirFootnotes(TableCellArea& cell, bool lastOfRow);

    // --- State.
    void setTableRowNumber(int row)
    {
        m_rowNumber = row;
        borderinputs::changed();
    }
    void setRowGroupType(ZuName type) { m_rowGroupType = type; }
    // The offset of the row's before edge from the start of the table's content.
    const QmLengthRange& getRowOffset() const { return m_rowOffset; }
    void setRowOffset(const QmLengthRange& offset) { m_rowOffset = offset; }
    // A split piece whose final heights are still to be settled.
    bool isSplitPending() const { return m_splitPending; }
    void setSplitPending(bool on) { m_splitPending = on; }
    const UnicodeString& getFragmentId() const { return m_fragmentId; }
    void setFragmentId(const UnicodeString& id) { m_fragmentId = id; }

private:
    // Cuts each cell of this piece that runs past the room its page leaves it; what it cuts off goes to the front
    // of the cell's piece in `next`, this piece's continuation.
    void giveWhatOverflowsToTheNextPiece(FOPageSequence& sequence, TableRowArea& next);

    // The row's cells by column (slot `column - 1`), each trusted while it still stands in the row as that column's
    // first cell.
    mutable std::vector<ZuPtr<Area>> m_cellIndex;
    int m_rowNumber = 0;
    QmLengthRange m_rowOffset;
    bool m_splitPending = false;
    bool m_keepGivingWay = false;
    bool m_lateFootnote = false;
    float m_unbreakableRoom = ZuLength::autoLength();
    ZuName m_rowGroupType;
    UnicodeString m_fragmentId;
};

} // namespace GyrEngine
