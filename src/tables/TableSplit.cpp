// Splitting a table piece where its page or column ends. The break search picks the row; the piece is cut before
// it, the cells that span across the cut are cut too, the table's border at the cut is marked where a repeated
// header or footer does not provide it, and the header and footer are repeated into the continuation unless they
// are left out at breaks. The piece is then finished and the continuation begun.
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "pagination/floats/NotesCitedPastThePage.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"
#include "tables/TableRowArea.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);

// The splits of tables nested in a table being split, counted over the outermost split. Each level may try its
// cut more than once (a trial at a row's end, the real cut, the cut with its keeps giving way), and each try
// splits every level inside it again: tables nested deep, whose pieces leave less room on each page, would try
// their cuts a number of times that doubles with each level. Past the budget a nested table does not break at
// all in that split, as a table that fits no cut: it goes on whole past the break, and the levels around it
// break before it.
struct NestedSplitBudget
{
    int depth = 0;
    long long spent = 0;
};
thread_local NestedSplitBudget t_nestedSplits;

class NestedSplitScope
{
public:
    NestedSplitScope()
    {
        if (t_nestedSplits.depth++ == 0)
            t_nestedSplits.spent = 0;
        else
            ++t_nestedSplits.spent;
    }
    ~NestedSplitScope() { --t_nestedSplits.depth; }
    NestedSplitScope(const NestedSplitScope&) = delete;
    NestedSplitScope& operator=(const NestedSplitScope&) = delete;

    static bool exhausted() { return t_nestedSplits.depth > 1 && t_nestedSplits.spent > s_nestedSplitBudget; }

private:
    static constexpr long long s_nestedSplitBudget = 1000;
};

// A conditional width of an object, XSL's default conditionality being discard.
QmLengthConditional conditionalOf(const FObject* fo, FPName property)
{
    return fo ? QmLengthConditional(fo->getComputedProperty(property), true) : QmLengthConditional();
}

// The largest border-and-padding share of a side over a row's cells (only those of one row when `singleRowOnly`).
float largestShare(const TableRowArea& row, QmSide side, bool singleRowOnly)
{
    float largest = 0.0f;
    for (Area* child = row.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const auto* cell = zu_cast<TableCellArea>(child);
        if (!cell)
            break;
        if (singleRowOnly && cell->getRowspan() > 1)
            continue;
        largest = std::max(largest, float(cell->getBorder2PlusPadding(side)));
    }
    return largest;
}

// Reads a row's extent from its given block-progression dimension again and finishes it anew.
void refinishRowFromGivenHeight(TableRowArea& row)
{
    row.setBPDimRange(QmLengthRange(row.getFOTrait(fp::block_progression_dimension)));
    row.setFlag(AreaFlag::Unfinished);
    row.finish();
}

void growBy(Area& area, float amount)
{
    area.setBPDimRange(addToKnown(area.getBPDimRange(), amount));
}

// The shares of the cut's border that the rows on both sides had before the cut, in the collapsed model: a row
// whose extent was settled by them gives back what the border at the cut no longer needs.
struct SharesAtCut
{
    TableRowArea* previous;
    TableRowArea* next;
    float previousAfter;
    float nextBefore;

    static std::optional<SharesAtCut> record(const TableArea& piece, TableRowArea* row)
    {
        if (piece.isBorderSeparate() || !row || row->getPreviousContinued() || !row->isTableBody())
            return std::nullopt;
        auto* previous = zu_cast<TableRowArea>(row->getPreviousSiblingArea());
        if (!previous)
            return std::nullopt;
        return SharesAtCut{previous, row, largestShare(*previous, s_after, true), largestShare(*row, s_before, false)};
    }

    void shrinkRows() const
    {
        shrink(*previous, largestShare(*previous, s_after, true), previousAfter);
        shrink(*next, largestShare(*next, s_before, false), nextBefore);
    }

    static void shrink(TableRowArea& row, float now, float recorded)
    {
        if (row.hasFlag(AreaFlag::FixedBPDim) || !row.getBPDimRange().isFixed() || !(now < recorded))
            return;
        growBy(row, now - recorded);
    }
};

} // namespace

// --- Cutting.

namespace {

// Cuts one piece before a row: the steps share what the table and the cut are.
class TableCut
{
public:
    TableCut(TableArea& piece, TableRowArea* row, const BreakCondition& bc)
        : m_piece(piece), m_row(row), m_table(piece.getGeneratedByNode()),
          m_impl(m_table ? m_table->getTableImpl() : nullptr)
    {
        if (!m_impl)
            return;
        m_omitHeader = m_table->isTableOmitHeaderAtBreak(&piece);
        m_omitFooter = m_table->isTableOmitFooterAtBreak(&piece, bc);
        // A piece that begins a fresh column or page and keeps nothing of the body beside its header and footer
        // would have every piece after it as empty, were they repeated: the footer is left out from here on, and
        // the header where no footer stands or it fills the page alone.
        const bool keptNothing = (piece.getTableHeaderRowArea() || piece.getTableFooterRowArea()) &&
                                 !piece.keepsBodyBefore(row) && piece.beginsFreshPiece();
        m_withdrawFooter = !m_omitFooter && (piece.isFooterWithdrawn() || keptNothing);
        m_withdrawHeader =
            !m_omitHeader &&
            (piece.isHeaderWithdrawn() ||
             (keptNothing && (!piece.getTableFooterRowArea() ||
                              float(piece.getTableHeaderHeight().value) >= float(piece.getAmountLimit(nullptr)))));
        m_separate = m_impl->isSeparateBorders();
        m_tableAfter = conditionalOf(m_table, fp::border_after_width);
    }

    TableArea* run()
    {
        if (!m_impl)
            return nullptr;
        const std::optional<SharesAtCut> shares = SharesAtCut::record(m_piece, m_row);
        // Footer rows stand before the body, so that they stay in this piece.
        if (m_impl->hasFooter() && (!m_row || !m_row->isTableFooter()))
            m_piece.sortRowAreas(false, false);

        m_cont = zu_cast<TableArea>(m_piece.splitArea(m_row).get());
        if (!m_cont)
            return nullptr;
        m_cont->setFragmentNumber(m_piece.getFragmentNumber() + 1);
        m_cont->setHeaderWithdrawn(m_withdrawHeader);
        m_cont->setFooterWithdrawn(m_withdrawFooter);
        m_piece.setBPDimRange(QmLengthRange::allAuto());
        m_cont->setBPDimRange(QmLengthRange::allAuto());
        for (QmSideEnum side : {QmSide_after, QmSide_start, QmSide_end})
            m_cont->setBorderOverridden(QmSide(side), m_piece.isBorderOverridden(QmSide(side)));

        markTableBorderAtCut();
        cutSpanningCells();
        repeatHeaderAndFooter();
        m_piece.adjustSplittedTableBorder(m_cont);
        if (shares)
            shares->shrinkRows();
        return m_cont;
    }

private:
    bool repeatsHeader() const { return m_impl->hasHeader() && !m_omitHeader && !m_withdrawHeader; }
    bool repeatsFooter() const { return m_impl->hasFooter() && !m_omitFooter && !m_withdrawFooter; }

    // Where no repeated header or footer meets the cut, the table's own border there is dropped when it is
    // conditional (or of no width): the cells' borders stand at the cut instead.
    void markTableBorderAtCut()
    {
        if (!repeatsHeader()) {
            const QmLengthConditional before = conditionalOf(m_table, fp::border_before_width);
            m_cont->setBorderOverridden(s_before, before.discard || float(before.length) == 0.0f);
        }
        if (!repeatsFooter())
            m_piece.setBorderOverridden(s_after, m_tableAfter.discard || float(m_tableAfter.length) == 0.0f);
    }

    // Cells of the piece's last row that reach into later rows are cut at the row's end; their pieces go into the
    // continuation's first row and reach down to the row where the cell ends.
    void cutSpanningCells()
    {
        auto* last = zu_cast<TableRowArea>(m_piece.getLastChildArea());
        if (!last || !last->isTableBody() || last->getNextContinued() || !last->hasCellSpannedWithNextRow())
            return;
        const int r = last->getTableRowNumber();
        const float bottom = float(last->getBPDimRange().value) + float(last->getPosition(s_before));
        const int columns = m_piece.getNColumns();
        float grow = 0.0f;
        for (int c = 1; c <= columns; ++c) {
            TableCellArea* cell = m_piece.getOccupantTableCellArea(r, c);
            if (!cell || cell->getTableColumnNumber() != c || cell->getTableRowNumber() + cell->getRowspan() - 1 <= r)
                continue;
            grow = std::max(grow, cutCell(*cell, c, bottom));
        }
        if (grow == 0.0f)
            return;
        // The content left above the cut needs more than the row gives: the whole row grows.
        for (int c = 1; c <= columns; ++c) {
            TableCellArea* cell = m_piece.getOccupantTableCellArea(r, c);
            if (!cell || cell->getTableColumnNumber() != c)
                continue;
            growBy(*cell, grow);
            cell->refinish();
        }
        growBy(*last, grow);
    }

    // Cuts one spanning cell at `bottom` (an offset in the piece); answers by how much its content exceeds what
    // is left of it above the cut (0 when it fits).
    float cutCell(TableCellArea& cell, int column, float bottom)
    {
        const auto* holder = zu_cast<TableRowArea>(cell.getParentArea());
        float height = bottom - (holder ? float(holder->getPosition(s_before)) : 0.0f) -
                       float(cell.getBorder2PlusPadding(s_before));
        const FObject* fo = cell.getGeneratedByNode();
        QmLengthConditional border = conditionalOf(fo, fp::border_after_width);
        if (!m_separate && !m_tableAfter.discard)
            border.length = cell.getBorderWidth(s_after, false);
        const QmLengthConditional padding = conditionalOf(fo, fp::padding_after);
        if (!m_separate && repeatsFooter()) {
            height -= float(border.length) / 2 + float(padding.length);
        } else {
            if (!border.discard)
                height -= m_separate ? float(border.length) : float(border.length) / 2;
            if (!padding.discard)
                height -= float(padding.length);
        }

        // The cut is made as the check of the row's top that let the break fall here tried it (a forced split):
        // split as an ordinary flow, a cell whose side float reaches past its room found no place to cut, kept all
        // of its content, float and all, and the row grew past the room, the footer below it past the foot.
        cell.setBPDim(height);
        // A cell that ended holding a side float that waits for the next page is cut as at a page's end too, so
        // the float goes on to the piece where the cell has nothing else to carry.
        FlowSplitOptions options;
        options.forceSplit = true;
        options.force = cell.isFinished() && cell.holdsSideFloatWaitingInItsBoxes();
        auto* piece =
            zu_cast<TableCellArea>(cell.splitFlowReferenceArea(nullptr, options, KeepStrength(KeepStrength::Always)));
        cell.setBPDim(height);
        cell.setPosition(s_after, ZuLength::autoLength());
        if (!piece) {
            piece = zu_cast<TableCellArea>(cell.splitAtEndOfArea());
            if (piece && cell.isFinished())
                piece->finish();
        }
        const float content = cell.getContentAmount().value;
        const float shortfall = height < content ? content - height : 0.0f;
        if (piece)
            placeCellPiece(*piece, column);
        return shortfall;
    }

    void placeCellPiece(TableCellArea& piece, int column)
    {
        if (!m_row) {
            // An empty continuation has no row to hold the piece.
            piece.setTrait(fp::visibility, ZuValue(ZuName(name::hidden)));
            return;
        }
        Area* before = nullptr;
        for (Area* child = m_row->getFirstChildArea(); child && !before; child = child->getNextSiblingArea())
            if (child->getTableColumnNumber() >= column)
                before = child;
        m_row->insertBefore(&piece, before);
        if (m_row->isFinished())
            refinishRowFromGivenHeight(*m_row);

        TableRowArea* end = m_cont->getTableRowArea(piece.getTableRowNumber() + piece.getRowspan() - 1);
        if (!end)
            return;
        if (end->isFinished() && float(piece.getBPDimRange().value) < float(piece.getContentAmount().value))
            refinishRowFromGivenHeight(*end);
        float height =
            float(end->getBPDimRange().value) + float(end->getPosition(s_before)) - float(m_row->getPosition(s_before));
        float top = 0.0f;
        if (!m_separate) {
            top = float(piece.getBorderWidth(s_before, false)) / 2 + float(piece.getPadding(s_before));
            height -= float(piece.getBorderWidth(s_after, false)) / 2 + float(piece.getPadding(s_after)) + top;
        } else {
            top = piece.getBorderPlusPadding(s_before);
            height -= float(piece.getBorderPlusPadding(s_after)) + top;
        }
        piece.setPosition(s_before, top);
        piece.setBPDim(height);
        piece.setPosition(s_after, ZuLength::autoLength());
    }

    // A footer left out at breaks goes on with the continuation; a header or footer that is repeated is laid out
    // again into it.
    void repeatHeaderAndFooter()
    {
        FObject* footer = nullptr;
        if (!m_omitFooter) {
            if (!m_withdrawFooter)
                footer = TableImpl::getFOTableFooter(m_table);
        } else if (m_cont->getTableBodyRowArea() || !m_cont->getTableFooterRowArea())
            moveFooterRowsToContinuation();
        FObject* header = nullptr;
        if (!m_omitHeader && !m_withdrawHeader) {
            header = TableImpl::getFOTableHeader(m_table);
            m_cont->sortRowAreas(true, false);
        }
        if (header || footer)
            m_piece.duplicateTableHeaderFooter(m_cont, m_table, header, footer);
    }

    void moveFooterRowsToContinuation()
    {
        Area* anchor = m_cont->getFirstTableRowArea();
        std::vector<TableRowArea*> footerRows;
        for (Area* child = m_piece.getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* row = zu_cast<TableRowArea>(child); row && row->isTableFooter())
                footerRows.push_back(row);
        for (TableRowArea* row : footerRows)
            m_cont->insertBefore(row, anchor);
    }

    TableArea& m_piece;
    TableRowArea* m_row;
    FObject* m_table;
    TableImpl* m_impl;
    TableArea* m_cont = nullptr;
    bool m_omitHeader = false;
    bool m_omitFooter = false;
    bool m_withdrawHeader = false;
    bool m_withdrawFooter = false;
    bool m_separate = false;
    QmLengthConditional m_tableAfter;
};

} // namespace

TableArea* TableArea::splitTableArea2(TableRowArea* row, const BreakCondition& bc)
{
    const borderinputs::Rearranging cut;
    return TableCut(*this, row, bc).run();
}

// --- Splitting.

TableArea* TableArea::splitTableArea(FObject* nextFO, bool mustBreakInside, bool balancing, KeepStrength keep)
{
    const borderinputs::Rearranging split;
    const NestedSplitScope nested;
    if (!getFirstChildArea() || NestedSplitScope::exhausted())
        return nullptr;
    const bool wasFinished = isFinished();
    const bool hadRowspan = isRowspanJustified();
    deleteRowspanHeight();
    if (getTableFooterRowArea() && isBodyFooterOrdered())
        sortRowAreas(false, false);

    BreakCondition bc;
    TableRowArea* row = nullptr;
    {
        // Footnotes cited farther down than the page's columns reach take no room from the rows cut here.
        const NotesCitedPastThePage notes =
            isCSS() && !balancing ? NotesCitedPastThePage::around(*this) : NotesCitedPastThePage();
        std::optional<NotesCitedPastThePage::SetAside> aside;
        if (!notes.empty())
            aside.emplace(notes);
        row = findBreakPosRowArea(nextFO, bc, mustBreakInside, balancing, keep);
    }
    if (!row && (bc.isAuto() || bc.value == name::no_split)) {
        // No break here: what the search changed for it is put back.
        if (m_breakConditionAtSplit.isAuto())
            m_breakConditionAtSplit = bc;
        if (m_reformattedForBreak && m_reformattedAtFinish) {
            m_reformattedForBreak = false;
            FOMarker::refinishMarkerPageInfo(this, true, 0);
            sortRowAreas(true, false);
        }
        if (hadRowspan)
            justifyRowspanHeight();
        return nullptr;
    }

    // A forced break without a row to break before leaves an empty continuation.
    TableArea* cont = splitTableArea2(row, bc);
    if (!cont)
        return nullptr;
    cont->setBreakCondition(bc);
    FOMarker::refinishMarkerPageInfo(cont, true, 0);
    finishSplitTableArea();
    cont->beginSplitTableArea();
    if (wasFinished && row && row->isDescendantOf(cont) && !row->isFinished())
        row->finish();
    FObject* table = getGeneratedByNode();
    if (TableImpl* impl = table ? table->getTableImpl() : nullptr)
        impl->remakeLineNumberArea(false);
    return cont;
}

void TableArea::beginSplitTableArea()
{
    begin();
    // A row that could not break here may break in the continuation.
    for (TableRowArea* row = getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
        row->setFlag(AreaFlag::Unbreakable, false);
    FObject* table = getGeneratedByNode();
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (impl && impl->isRetrieveTableMarker())
        impl->reformatTableHeaderFooter(table, this);
    sortRowAreas(false, false);
}

void TableArea::finishSplitTableArea()
{
    if (!isFinished()) {
        finish();
        return;
    }
    if (isContentFinished()) {
        sortRowAreas(true, false);
        justifyRowspanHeight();
        setBPDimRange(QmLengthRange::fixed(getContentAmount().value));
    }
    refinish();
}

} // namespace GyrEngine
