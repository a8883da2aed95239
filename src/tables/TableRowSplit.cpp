// Breaking a table row: whether a page or column break may fall inside a row (or at its before edge), cutting the
// row there into a first piece and a continuation that holds one piece of every cell, and cutting a row again that
// was cut once already when its column is split anew.
//
// Whether a cell can be cut is learned by trial: a copy of the cell's area (or, for a cell that has no area yet,
// the cell laid out on trial) is split at the room left, under a saved context, and everything the trial made goes
// again. A trial costs a context save and a deep clone, so each cell is first asked whether there is anything to
// try at all.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::isNumber;
using ZuCommonNS::zu_cast;

namespace {

using Item = ProgressItem::ItemType;

constexpr float s_equalizeMargin = 6.0f;

float tolerance()
{
    return float(ZuLength::tolerance());
}

QmSide side(QmSideEnum index)
{
    return QmSide(index);
}

// A length read from a limit value; NaN for `all`, for no value and for anything else that is no length.
float limitOf(const ZuValue& value)
{
    return float(ZuLength(value));
}

// What a cell's keep-together asks of a break through it, with its keep-together limit applied. `fitsWithin` is
// set when the cell already fits in the room it has, so that its column needs no check.
KeepStrength cellKeepStrength(const TableCellArea& cell, const TableRowArea& row, bool& fitsWithin)
{
    fitsWithin = false;
    KeepStrength strength = KeepCondition(cell.getTrait(fp::keep_together)).atBlockBreakIn(row);
    if (strength.isAuto())
        return strength;

    const float content = float(cell.getContentAmount().value);
    const float own = limitOf(cell.getTrait(fp::keep_together_limit));
    if (isNumber(own)) {
        if (content - float(cell.getAmountLimit(nullptr)) <= tolerance()) {
            fitsWithin = true;
            return strength;
        }
        return content > own ? KeepStrength() : strength;
    }
    const FObject* cellFO = cell.getGeneratedByNode();
    if (cellFO && cellFO->hasExplicitProperty(fp::keep_together))
        return strength;

    // The cell takes the limit of its row (or of the group that holds bare cells), then the table's.
    const auto* holder = zu_cast<TableRowArea>(cell.getParentArea());
    if (!holder)
        holder = &row;
    const FObject* rowFO = holder->getGeneratedByNode();
    if (rowFO && rowFO->getFOName() != name::table_row)
        rowFO = rowFO->getParentFO();
    const float holderLimit = float(holder->getAmountLimit(nullptr));
    if (rowFO) {
        const float ofRow = limitOf(rowFO->getComputedProperty(fp::keep_together_limit));
        if (isNumber(ofRow))
            return ofRow < holderLimit ? KeepStrength() : strength;
        if (rowFO->hasExplicitProperty(fp::keep_together))
            return strength;
    }
    const Area* table = holder->getTableArea();
    const float ofTable =
        table ? limitOf(table->getTrait(fp::keep_together_limit)) - float(holder->getRowOffset().value) : NAN;
    if (isNumber(ofTable) && ofTable < holderLimit)
        return KeepStrength();
    return strength;
}

// Whether the content of a trial area has a place where a split can be tried: an open edge after which some
// content stands, or the opening of a block container.
bool hasSplitPlace(const Area* trial)
{
    BlockProgressItem item(trial, Item::Open);
    for (item.nextItem(); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (!area)
            return false;
        if (item.getType() != Item::Open)
            continue;
        if (float(item.getAmountAtBreak().value) > 0.0f || zu_cast<BlockViewportArea>(const_cast<Area*>(area)))
            return true;
    }
    return false;
}

// How far the top of `row` lies below the top of the row that `cell` begins in.
float distanceFromStartRow(const TableCellArea& cell, const TableRowArea& row)
{
    const auto* start = zu_cast<TableRowArea>(cell.getParentArea());
    if (!start || start == &row)
        return 0.0f;
    return float(row.getRowOffset().value) - float(start->getRowOffset().value);
}

// The last cell of the row still being laid out; the last child when every cell is finished.
Area* lastUnfinishedCell(const TableRowArea& row)
{
    Area* last = row.getLastChildArea();
    for (Area* child = last; child; child = child->getPreviousSiblingArea())
        if (zu_cast<TableCellArea>(child) && !child->isFinished())
            return child;
    return last;
}

// The first piece of a cut cell ends at its after border and padding, the next piece begins at its before ones.
void closeAfter(TableCellArea& cell)
{
    cell.setPosition(side(QmSide_after), cell.getBorder2PlusPadding(side(QmSide_after)));
}

void openBefore(TableCellArea& piece)
{
    piece.setPosition(side(QmSide_before), piece.getBorder2PlusPadding(side(QmSide_before)));
}

// The flags of one cut of a cell's flow.
FlowSplitOptions cellSplitOptions(bool rawContentTest, bool balance)
{
    FlowSplitOptions options;
    options.rawContentTest = rawContentTest;
    options.balance = balance;
    return options;
}

} // namespace

// ----- Breakability.

// One check of a row: the cells are tried column by column, each under a context saved and restored.
class RowBreakCheck
{
public:
    RowBreakCheck(TableRowArea& row, Area* skipped, bool atRowStart, KeepStrength keep, bool rawContentTest,
                  bool balance)
        : m_row(row), m_skipped(skipped), m_atRowStart(atRowStart), m_keep(keep), m_rawContentTest(rawContentTest),
          m_balance(balance)
    {
    }

    bool run()
    {
        // Only a check inside the row weighs the room left: one at the row's top never marks the row unbreakable,
        // and the break search asks that one of every row it weighs.
        const float room = m_atRowStart ? NAN : float(m_row.getAmountLimit(nullptr));
        if (!m_atRowStart && m_row.hasFlag(AreaFlag::Unbreakable) && !m_row.hasMoreRoomThanWhenUnbreakable(room))
            return false;
        if (m_row.getNextContinued())
            return true;
        auto* table = zu_cast<TableArea>(m_row.getTableArea());
        const int columns = table ? table->getNColumns() : 0;
        for (int column = 1; column <= columns; ++column) {
            switch (checkColumn(*table, column)) {
            case Verdict::Unbreakable:
                return false;
            case Verdict::AlreadyCut:
                return true;
            case Verdict::Next:
                break;
            }
            if (m_failure && m_keep != KeepStrength::Always)
                return false;
        }
        if (m_failure) {
            if (!m_atRowStart)
                m_row.noteUnbreakable(room);
            return false;
        }
        m_row.setFlag(AreaFlag::Unbreakable, false);
        return true;
    }

private:
    enum class Verdict
    {
        Next,
        Unbreakable,
        AlreadyCut,
    };

    Verdict checkColumn(TableArea& table, int column)
    {
        TableCellArea* cell = table.getOccupantTableCellArea(m_row.getTableRowNumber(), column);
        if (cell && cell->getTableColumnNumber() != column)
            return Verdict::Next;
        // At the row's before edge a cell that begins in the row is cut nowhere, whatever its keep: the break
        // search asks this at every row, and the keep is read only of cells coming down from above.
        if (m_atRowStart && (!cell || cell->getTableRowNumber() == m_row.getTableRowNumber()))
            return Verdict::Next;

        KeepStrength effective = m_keep;
        if (cell) {
            bool fitsWithin = false;
            const KeepStrength strength =
                m_row.isKeepGivingWay() ? KeepStrength() : cellKeepStrength(*cell, m_row, fitsWithin);
            if (fitsWithin)
                return Verdict::Next;
            if (strength == KeepStrength::Always || (!m_atRowStart && holdsAllItsContent(*cell)))
                return Verdict::Unbreakable;
            effective = std::max(strength, m_keep);
        }
        if (cell && cell == m_skipped)
            return Verdict::Next;

        if (m_atRowStart)
            return cell && reachesThisRow(*cell) ? tryClone(*cell, effective) : Verdict::Next;
        if (cell) {
            if (cell->getNextContinued())
                return Verdict::AlreadyCut;
            return tryClone(*cell, effective);
        }
        tryUnformatted(table, column, effective);
        return Verdict::Next;
    }

    // A cell of fixed height that already holds all of its content cannot give any of it to a later piece.
    static bool holdsAllItsContent(const TableCellArea& cell)
    {
        if (!cell.hasFlag(AreaFlag::FixedBPDim))
            return false;
        const float content = float(cell.getContentAmount().value);
        return content > 0.0f && float(cell.getBPDimRange().value) >= content;
    }

    // At the row's before edge only a cell coming down from an earlier row can be cut, and only when its content
    // reaches this row.
    bool reachesThisRow(const TableCellArea& cell) const
    {
        if (cell.getTableRowNumber() >= m_row.getTableRowNumber())
            return false;
        return distanceFromStartRow(cell, m_row) + tolerance() <= float(cell.getContentAmount().value);
    }

    Verdict tryClone(TableCellArea& cell, KeepStrength keep)
    {
        // A cut only tells something of a cell whose content passes its room (the copy has that room and a
        // little more); nothing to try either where the content offers no place to split.
        if (float(cell.getContentAmount().value) <= float(cell.getAmountLimit(nullptr)))
            return Verdict::Next;
        if (m_balance && !hasSplitPlace(&cell))
            return Verdict::Next;
        FContext* context = m_row.getFContext();
        FContextSave save(context, false);
        if (context)
            context->m_dummyMode = true;
        ZuPtr<Area> copy = cell.clone(true);
        auto* trial = zu_cast<TableCellArea>(copy.get());
        if (!trial)
            return Verdict::Next;
        // The copy's pieces continue each other as the cell's do: the rest of a box of columns left below its first
        // piece, which the cut sends on, is told so by its link to that piece.
        cell.linkClonedContinued();
        trial->setBPDim(cell.getAmountLimit(nullptr));
        m_row.appendChild(trial);
        splitTrial(*trial, keep);
        return Verdict::Next;
    }

    // A cell that has no area yet is laid out on trial in the row, as far as the room it may take.
    void tryUnformatted(TableArea& table, int column, KeepStrength keep)
    {
        const FObject* tableFO = table.getGeneratedByNode();
        FObject* cellFO = TableImpl::getOccupantFOTableCell(tableFO, m_row.getTableRowNumber(), column);
        const TableCellImpl* impl = cellFO ? cellFO->getTableCellImpl() : nullptr;
        if (!impl || impl->getRowNumber() != m_row.getTableRowNumber() || impl->getColumnNumber() != column)
            return;
        FContext* context = m_row.getFContext();
        if (!context)
            return;
        // Laid out on trial, the cell may not break the page it is tried on.
        FContextSave save(context, true);
        context->m_dummyMode = true;
        TableCellArea* trial = layOutOnTrial(*context, cellFO);
        if (!trial)
            return;
        // The trial may have cut the cell already: the piece in this row is the one to try. The pieces before it
        // go, and all of them when none reached this row (the cell begins in the row's first piece), so that no
        // trial stays behind in an earlier piece of the row.
        TableCellArea* inRow = trial;
        while (inRow && inRow->getParentArea() != &m_row)
            inRow = zu_cast<TableCellArea>(inRow->getNextContinued());
        for (Area* piece = trial; piece && piece != inRow;) {
            Area* next = piece->getNextContinued();
            context->removeArea(piece);
            piece = next;
        }
        if (!inRow)
            return;
        if (m_balance && !hasSplitPlace(inRow)) {
            context->removeArea(inRow);
            return;
        }
        splitTrial(*inRow, keep);
    }

    TableCellArea* layOutOnTrial(FContext& context, FObject* cellFO)
    {
        context.beginArea(&m_row);
        context.setNextFO(cellFO, false);
        TableCellArea* trial = nullptr;
        float limit = 0.0f;
        while (FObject* met = context.nextFormatting(nullptr)) {
            if (met == cellFO) {
                if (context.m_leaving)
                    break;
                trial = enteredCell(context);
                if (trial && limit == 0.0f)
                    limit = trialLimit(*trial);
                continue;
            }
            if (trial && float(trial->getContentAmount().value) > limit)
                break;
        }
        return trial;
    }

    static TableCellArea* enteredCell(const FContext& context)
    {
        for (Area* area = context.m_currentArea.get(); area; area = area->getParentArea())
            if (auto* cell = zu_cast<TableCellArea>(area))
                return cell;
        return nullptr;
    }

    // The trial goes as far as the room of the cell with a margin, measured from the row's top where the row and
    // the cell are free to grow.
    float trialLimit(const TableCellArea& trial) const
    {
        float limit = float(trial.getAmountLimit(nullptr));
        if (!isNumber(limit))
            return 0.0f;
        limit += 10.0f * tolerance();
        if (!m_row.hasFlag(AreaFlag::FixedBPDim) && !trial.hasFlag(AreaFlag::FixedBPDim))
            limit += float(m_row.getRowOffset().value);
        return limit;
    }

    // The room the trial has once its split is tried, as its own search weighed it. On a CSS page that search
    // fits the page's footnotes to each break it tries, cutting those cited above the break below their citations,
    // while the room asked with no break keeps them whole: a cell beside the citation of a long footnote that fits
    // above such a cut would count as one that cannot be cut, and its row as one that cannot break: the row would stand
    // whole over the footnote. The room is therefore asked at the trial's last place to break.
    static float roomAfterTrial(TableCellArea& trial)
    {
        if (trial.isCSS()) {
            BlockProgressItem item(&trial, Item::Close);
            for (item.previousItem(); !item.isNone() && item.getArea() && item.getArea() != &trial; item.previousItem())
                if (item.getType() == Item::Open)
                    return float(trial.getAmountLimit(item.getEditableArea()));
        }
        return float(trial.getAmountLimit(nullptr));
    }

    // Splits the trial area at the room it has and takes the trial and its piece away again.
    void splitTrial(TableCellArea& trial, KeepStrength keep)
    {
        ZuPtr<Area> hold = &trial;
        const float limit = float(trial.getAmountLimit(nullptr));
        const float content = float(trial.getContentAmount().value);
        FlowSplitOptions options = cellSplitOptions(m_rawContentTest, m_balance);
        options.forceSplit = true;
        ZuPtr<Area> piece = zu_cast<TableCellArea>(trial.splitFlowReferenceArea(nullptr, options, keep));
        if (!piece && content - limit > 0.0f)
            m_failure = float(trial.getContentAmount().value) > roomAfterTrial(trial);
        for (Area* made : {static_cast<Area*>(&trial), piece.get()})
            if (made)
                if (ZuCommonNS::ZuNode* parent = made->getParentNode())
                    parent->removeChild(made);
    }

    TableRowArea& m_row;
    Area* m_skipped;
    bool m_atRowStart;
    KeepStrength m_keep;
    bool m_rawContentTest;
    bool m_balance;
    bool m_failure = false;
};

bool TableRowArea::checkTableRowBreakable(Area* cell, bool atRowStart, KeepStrength keep, bool flagA, bool flagB)
{
    const borderinputs::Rearranging trials;
    return RowBreakCheck(*this, cell, atRowStart, keep, flagA, flagB).run();
}

// ----- Splitting.

namespace {

// The cut of a row: the cells split one by one into the continuation row, made when the first piece needs it.
class RowSplit
{
public:
    RowSplit(TableRowArea& row, bool balance) : m_row(row), m_balance(balance) {}

    TableRowArea* continuation() const { return m_continuation; }
    void setContinuation(TableRowArea* row) { m_continuation = row; }

    // Cuts one cell at the break; its piece goes to the end of the continuation. A finished cell that went on into
    // the continuation already, with content there, is cut higher up when the room shrank since (a footnote cited in
    // it came to the page): what the new cut takes joins the front of the piece it has there, so that the cell keeps
    // one piece there, in column order. A second piece behind it held the lines between the two cuts out of their
    // order, and a re-layout from the first one took them away as content after it. (Behind an empty piece, which
    // the re-layout passes over, the second piece stays as it is.)
    void splitCell(TableCellArea& cell, FObject* fo, bool rawContentTest, KeepStrength keep)
    {
        const bool wasFinished = cell.isFinished();
        Area* wentOn = cell.getNextContinued();
        auto* piece = zu_cast<TableCellArea>(
            cell.splitFlowReferenceArea(wasFinished ? nullptr : fo, cellSplitOptions(rawContentTest, m_balance), keep));
        if (!piece && wasFinished)
            piece = cell.cutAtSideFloat(cellSplitOptions(rawContentTest, m_balance), keep);
        if (cell.getRowspan() == 1)
            closeAfter(cell);
        if (!piece)
            return;
        openBefore(*piece);
        if (!m_continuation)
            m_continuation = zu_cast<TableRowArea>(m_row.splitArea(nullptr).get());
        if (!m_continuation)
            return;
        if (wasFinished && wentOn && wentOn->getParentArea() == m_continuation && wentOn->getFirstChildNormalArea() &&
            piece->getNextContinued() == wentOn && !wentOn->getNextContinued() && !holdsTheLayout(*wentOn)) {
            const bool wentOnFinished = wentOn->isFinished();
            m_continuation->insertBefore(piece, wentOn);
            piece->unsplitArea();
            if (wentOnFinished && !piece->isFinished())
                piece->finish();
            return;
        }
        m_continuation->appendChild(piece);
        if (wasFinished)
            piece->finish();
    }

    // Every cell that occupies the row and has no piece in the continuation yet gets one, empty when nothing of
    // it goes on, in column order.
    void completeContinuation(TableArea& table)
    {
        const int columns = table.getNColumns();
        for (int column = 1; column <= columns; ++column) {
            TableCellArea* cell = table.getOccupantTableCellArea(m_row.getTableRowNumber(), column);
            if (!cell || cell->getNextContinued())
                continue;
            const bool wasFinished = cell->isFinished();
            // A cell that ended holding a side float that waits for the next page is cut as at a page's end, so
            // the float goes on to the piece where the cell has nothing else to carry too.
            FlowSplitOptions options = cellSplitOptions(false, m_balance);
            options.force = wasFinished && cell->holdsSideFloatWaitingInItsBoxes();
            auto* piece = zu_cast<TableCellArea>(
                cell->splitFlowReferenceArea(nullptr, options, KeepStrength(KeepStrength::Always)));
            if (!piece && wasFinished)
                piece = cell->cutAtSideFloat(options, KeepStrength(KeepStrength::Always));
            if (cell->getRowspan() == 1)
                closeAfter(*cell);
            if (!piece)
                piece = zu_cast<TableCellArea>(cell->splitAtEndOfArea());
            if (!piece)
                continue;
            openBefore(*piece);
            m_continuation->insertBefore(piece, firstCellAfter(column));
            if (wasFinished)
                piece->finish();
        }
    }

private:
    // Whether layout goes on inside `area`.
    static bool holdsTheLayout(const Area& area)
    {
        const FContext* context = area.getFContext();
        const Area* current = context ? context->m_currentArea.get() : nullptr;
        return current && current->isDescendantOrSelfOf(&area);
    }

    Area* firstCellAfter(int column) const
    {
        for (Area* child = m_continuation->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const auto* cell = zu_cast<TableCellArea>(child);
            if (cell && cell->getTableColumnNumber() > column)
                return child;
        }
        return nullptr;
    }

    TableRowArea& m_row;
    bool m_balance;
    TableRowArea* m_continuation = nullptr;
};

// The height the content of a cell reaches in this row: from the row's top, for a cell that began above.
float cellReach(const TableCellArea& cell, const TableRowArea& row)
{
    return float(cell.getContentAmount().value) + float(cell.getPosition(side(QmSide_before))) -
           distanceFromStartRow(cell, row);
}

} // namespace

TableRowArea* TableRowArea::splitTableRowArea(FObject* fo, KeepStrength keep, bool equalize, bool flagB)
{
    const borderinputs::Rearranging cut;
    if (!getFirstChildArea())
        return nullptr;
    auto* table = zu_cast<TableArea>(getTableArea());
    if (!table)
        return nullptr;
    const int columns = table->getNColumns();
    takeCellsContinuedIntoTable();
    RowSplit split(*this, flagB);

    const bool hadContinuation = zu_cast<TableRowArea>(getNextContinued()) != nullptr;
    const bool wasFinished = isFinished();
    KeepStrength effective = keep;
    // Cuts every cell at the break; false when the row may not break there or nothing of it goes on.
    const auto cutEveryCell = [&]() {
        if (!checkTableRowBreakable(nullptr, false, keep, equalize, flagB))
            return false;
        // With `equalize`, only the cells whose content reaches near the tallest one are cut at their raw content.
        float threshold = 0.0f;
        if (equalize) {
            float tallest = 0.0f;
            for (int column = 1; column <= columns; ++column) {
                const TableCellArea* cell = table->getOccupantTableCellArea(m_rowNumber, column);
                if (cell && cell->getTableColumnNumber() == column)
                    tallest = std::max(tallest, cellReach(*cell, *this));
            }
            threshold = tallest - s_equalizeMargin;
        }
        for (int column = 1; column <= columns; ++column) {
            TableCellArea* cell = table->getOccupantTableCellArea(m_rowNumber, column);
            if (!cell || cell->getTableColumnNumber() != column)
                continue;
            const bool rawContentTest = equalize && threshold <= cellReach(*cell, *this);
            split.splitCell(*cell, fo, rawContentTest, keep);
        }
        return split.continuation() != nullptr;
    };
    if (hadContinuation) {
        split.setContinuation(zu_cast<TableRowArea>(getNextContinued()));
        effective = KeepStrength::Always;
    } else if (wasFinished && !cutEveryCell()) {
        return nullptr;
    }

    if (hadContinuation || !wasFinished) {
        auto* last = zu_cast<TableCellArea>(lastUnfinishedCell(*this));
        if (last && checkTableRowBreakable(last, false, effective, false, flagB))
            split.splitCell(*last, fo, true, effective);
        // A row whose cells are all laid out, that waits only for its end, can have an earlier cell run past the
        // room that the last one leaves alone: the room shrank after that cell was laid out (the rest of a
        // footnote cited in a cell laid out late in the row's first piece came to this page). Its cells are cut
        // as a finished row's are; left whole, the row would go on to the next page and leave this one to the
        // footnote's rest alone.
        if (!split.continuation() && !hadContinuation && last && last->isFinished() && !cutEveryCell())
            return nullptr;
        if (!split.continuation() || hadContinuation)
            return nullptr;
    }

    TableRowArea* continuation = split.continuation();
    split.completeContinuation(*table);
    m_splitPending = true;
    if (wasFinished) {
        refinish();
        continuation->begin();
        continuation->finish();
    } else {
        finish();
        continuation->begin();
    }
    return continuation;
}

TableRowArea* TableRowArea::splitTableRowAreaAgainstKeeps(FObject* fo, bool balance)
{
    // Raised for the time of the split, whichever way it ends.
    struct GivingWay
    {
        bool& flag;
        bool saved;
        explicit GivingWay(bool& on) : flag(on), saved(on) { flag = true; }
        ~GivingWay() { flag = saved; }
    } givingWay(m_keepGivingWay);
    return splitTableRowArea(fo, KeepStrength(KeepStrength::Always), false, balance);
}

bool TableRowArea::splitAlreadySplitedRow(FObject* fo)
{
    const borderinputs::Rearranging cut;
    auto* next = getNextContinued();
    Area* last = getLastChildArea();
    if (!next || !last || !zu_cast<TableCellArea>(last))
        return false;
    TableCellArea* cell = nullptr;
    for (Area* child = last; child; child = child->getPreviousSiblingArea()) {
        auto* candidate = zu_cast<TableCellArea>(child);
        if (!candidate)
            return false;
        if (!candidate->isFinished()) {
            cell = candidate;
            break;
        }
    }
    if (!cell || cell->getRowspan() > 1 ||
        !checkTableRowBreakable(cell, false, KeepStrength(KeepStrength::Always), false, false))
        return false;

    auto* piece = zu_cast<TableCellArea>(
        cell->splitFlowReferenceArea(fo, FlowSplitOptions{}, KeepStrength(KeepStrength::Always)));
    closeAfter(*cell);
    if (!piece)
        return false;
    openBefore(*piece);
    next->appendChild(piece);

    // The piece stands in another column: the number areas of the lines it took go over to that column's chain.
    if (FlowReferenceArea* numbering = cell->getAncestorFlowReferenceAreaForLineNumber();
        numbering && numbering != piece->getAncestorFlowReferenceAreaForLineNumber())
        numbering->remakeLineNumberArea(false);

    // The piece opens a column of the last page made so far: when that column must be laid out again, it is.
    const Area* page = piece->getContainingPage();
    const FObject* pieceFO = piece->getFObject();
    const auto* sequence = pieceFO ? zu_cast<FOPageSequence>(pieceFO->getFOPageSequence()) : nullptr;
    if (page && !page->getNextSibling() && sequence && sequence->isNeededReflowColumn(piece))
        if (FContext* context = getFContext())
            context->reserveReflow(piece, false);
    return true;
}

// ----- Making room for footnotes cited beside the row's earlier cells.

namespace {

// `later` continues `earlier` and now follows it among the same children: the two are one area again, and so are
// the pieces of a block that the seam between them cut.
void joinPieces(Area* earlier, Area* later)
{
    Area* seam = earlier->getLastChildArea();
    Area* first = later->getFirstChildArea();
    while (ZuCommonNS::ZuNode* child = later->getFirstChild())
        earlier->appendChild(child);
    if (seam && first && !first->isLineArea() && first->hasFlag(AreaFlag::HasPrevious) &&
        first->getPreviousContinued() == seam)
        joinPieces(seam, first);
    Area* after = later->hasFlag(AreaFlag::HasNext) ? later->getNextContinued() : nullptr;
    later->setPreviousContinued(nullptr);
    later->setNextContinued(nullptr);
    earlier->setNextContinued(after);
    if (after)
        after->setPreviousContinued(earlier);
    ZuPtr<Area> hold(later);
    if (ZuCommonNS::ZuNode* parent = later->getParentNode())
        parent->removeChild(later);
    earlier->refinish();
}

// A cell piece taller than the room of its page is cut again there (before `at`, when given); what it cuts off goes
// to the front of the cell's next piece, which already stands in the next piece of the row. A cell that cannot be
// cut stays as it is.
void giveBackToNextPiece(TableCellArea& cell, TableCellArea& next, Area* at = nullptr)
{
    auto* rest = zu_cast<TableCellArea>(
        at ? cell.splitFlowReferenceAreaBefore(at)
           : cell.splitFlowReferenceArea(nullptr, cellSplitOptions(false, false), KeepStrength(KeepStrength::Always)));
    closeAfter(cell);
    if (!rest)
        return;
    ZuPtr<Area> hold(rest);
    Area* first = next.getFirstChildArea();
    Area* last = nullptr;
    while (ZuCommonNS::ZuNode* child = rest->getFirstChild()) {
        next.insertBefore(child, first);
        if (auto* area = zu_cast<Area>(child))
            last = area;
    }
    if (last && first && !first->isLineArea() && first->hasFlag(AreaFlag::HasPrevious) &&
        first->getPreviousContinued() == last)
        joinPieces(last, first);
    rest->setPreviousContinued(nullptr);
    rest->setNextContinued(nullptr);
    cell.setNextContinued(&next);
    next.setPreviousContinued(&cell);
    if (ZuCommonNS::ZuNode* parent = rest->getParentNode())
        parent->removeChild(rest);
    BlockProgressItem(&next, Item::Open).recalcContentAmount();
    next.recalcContentPosition();
    next.refinish();
}

NormalFlowReferenceArea* pageFlowOf(const Area* area)
{
    return zu_cast<NormalFlowReferenceArea>(area->getAncestorByName(name::NormalFlowRef));
}

// The footnotes that the page of `flow` (its region's and its column's footnote areas) holds for citations in
// `piece`.
std::vector<ZuPtr<Area>> footnotesCitedIn(const Area* piece, const NormalFlowReferenceArea& flow)
{
    std::vector<ZuPtr<Area>> found;
    const auto collect = [&](const Area* holder) {
        for (Area* notes = holder ? holder->getFirstChildArea() : nullptr; notes; notes = notes->getNextSiblingArea())
            if (notes->getAreaName() == name::FootnoteRef)
                for (Area* note = notes->getFirstChildArea(); note; note = note->getNextSiblingArea())
                    if (const Area* citation = note->getAnchorArea(); citation && citation->isDescendantOf(piece))
                        found.emplace_back(note);
    };
    collect(flow.getParentArea());
    collect(zu_cast<Area>(flow.getAncestorByName(name::RegionRef)));
    return found;
}

// The first footnote of `notes` cited in `piece` from a page before the footnote's own; null when there is none.
FootnoteArea* footnoteCitedBeforeItsPage(const Area* notes, const Area* piece)
{
    const Area* page = notes->getContainingPage();
    for (Area* child = notes->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* footnote = zu_cast<FootnoteArea>(child))
            if (const Area* citation = footnote->getAnchorArea();
                citation && citation->isDescendantOf(piece) && citation->getContainingPage() != page)
                return footnote;
    return nullptr;
}

// The holder of notes of the kind that holds `notes` on the page of `citation`.
AbsoluteReferenceArea* notesHolderAt(const Area* citation, const Area* notes)
{
    const Area* own = notes->getParentArea();
    return own ? zu_cast<AbsoluteReferenceArea>(citation->getAncestorByName(own->getAreaName())) : nullptr;
}

// A note float on a page made already is not fitted to its footnotes by a break any more: it takes their extent
// when one comes or goes.
void fitToItsFootnotes(FloatReferenceArea& notes)
{
    notes.recalcContentPosition();
    notes.setBPDimRange(QmLengthRange::fixed(notes.getContentAmount().value));
    notes.refinish();
}

// Whether the note float of `footnote` stands within its holder, neither above its before edge nor past its after
// edge.
bool standsWithinItsHolder(const FootnoteArea& footnote)
{
    const Area* notes = footnote.getParentArea();
    const Area* holder = notes ? notes->getParentArea() : nullptr;
    if (!holder)
        return false;
    const float before = notes->getPosition(QmSide(QmSide_before));
    return before > -tolerance() &&
           before + float(notes->getBPDimRange().value) <= float(holder->getBPDimRange().value) + tolerance();
}

// What taking a footnote to the notes of another page changed, kept until the move holds or is taken back.
struct FootnoteMove
{
    ZuPtr<FloatReferenceArea> notes; // the note float it left
    ZuPtr<Area> next;                // its next sibling there
    QmLengthRange notesRange;
    ZuPtr<FloatReferenceArea> target; // the note float of the holder it joined
    QmLengthRange targetRange;
    ZuPtr<FloatReferenceArea> made; // or the note float cut for it there
    bool whole = false;             // or the note float it left, gone whole
};

// `footnote` leaves its note float for the footnotes of `holder`: among those of its last note float, before the
// first one cited after it, or, where the holder has none, in a note float of its own, cut from the one it leaves
// (or that one whole, when it holds nothing else). False when nothing moved.
bool takeFootnoteTo(FootnoteArea& footnote, AbsoluteReferenceArea& holder, FootnoteMove& move)
{
    auto* notes = zu_cast<FloatReferenceArea>(footnote.getParentArea());
    auto* from = notes ? zu_cast<AbsoluteReferenceArea>(notes->getParentArea()) : nullptr;
    if (!from || from == &holder)
        return false;
    const ZuPtr<Area> hold(&footnote);
    move.notes = notes;
    move.next = footnote.getNextSiblingArea();
    move.notesRange = notes->getBPDimRange();
    if (!holder.getFootnoteFloats().empty()) {
        FloatReferenceArea* target = holder.getFootnoteFloats().back().get();
        const Area* citation = footnote.getAnchorArea();
        Area* later = nullptr;
        for (Area* child = target->getFirstChildArea(); child && !later; child = child->getNextSiblingArea())
            if (const Area* cited = zu_cast<FootnoteArea>(child) ? child->getAnchorArea() : nullptr;
                cited && citation && citation->isPrecedingOf(cited))
                later = child;
        move.target = target;
        move.targetRange = target->getBPDimRange();
        target->insertBefore(&footnote, later);
        fitToItsFootnotes(*target);
    } else if (!footnote.getPreviousSiblingArea() && !footnote.getNextSiblingArea()) {
        move.whole = true;
        from->handOverNoteFloat(notes, holder);
        fitToItsFootnotes(*notes);
        from->notifyAddFloatReferenceArea(nullptr);
    } else {
        notes->appendChild(&footnote);
        const ZuPtr<Area> split = notes->splitArea(&footnote);
        auto* piece = zu_cast<FloatReferenceArea>(split.get());
        if (!piece) {
            notes->insertBefore(&footnote, move.next.get());
            return false;
        }
        notes->setNextContinued(nullptr);
        piece->setPreviousContinued(nullptr);
        piece->insertFloat(&holder);
        piece->setFloatMove(FloatReferenceArea::InPlace);
        fitToItsFootnotes(*piece);
        holder.addFloatReferenceArea(piece);
        move.made = piece;
    }
    if (!move.whole) {
        notes->recalcContentPosition();
        notes->refinish();
        from->notifyAddFloatReferenceArea(nullptr);
    }
    holder.notifyAddFloatReferenceArea(nullptr);
    return true;
}

// The move holds: the note float it left goes when it holds no footnote any more.
void keepFootnoteMove(FContext& context, const FootnoteMove& move)
{
    FloatReferenceArea* notes = move.notes.get();
    auto* from = zu_cast<AbsoluteReferenceArea>(notes->getParentArea());
    if (!move.whole && (!from || notes->getFirstChildArea()))
        return;
    // Gone to another page, or with no footnote left, it is no longer the note area the page being made fills.
    if (context.m_currentFootnoteArea.get() == notes)
        context.m_currentFootnoteArea = nullptr;
    if (!move.whole)
        from->deleteFloatReferenceArea(notes);
}

// The move is taken back: the footnote stands where it stood in the note float it left, and the note floats are as
// they were.
void takeFootnoteMoveBack(FootnoteArea& footnote, AbsoluteReferenceArea& from, AbsoluteReferenceArea& holder,
                          const FootnoteMove& move)
{
    const ZuPtr<Area> hold(&footnote);
    FloatReferenceArea* notes = move.notes.get();
    if (move.whole) {
        holder.handOverNoteFloat(notes, from);
        notes->setBPDimRange(move.notesRange);
        notes->refinish();
    } else {
        notes->insertBefore(&footnote, move.next.get());
        if (FloatReferenceArea* target = move.target.get()) {
            target->setBPDimRange(move.targetRange);
            target->recalcContentPosition();
            target->refinish();
        } else if (FloatReferenceArea* made = move.made.get()) {
            holder.deleteFloatReferenceArea(made);
        }
        notes->setBPDimRange(move.notesRange);
        notes->recalcContentPosition();
        notes->refinish();
    }
    holder.notifyAddFloatReferenceArea(nullptr);
    from.notifyAddFloatReferenceArea(nullptr);
}

// Whether every cell of the rows of the table's piece that holds `row` stays within the room its page leaves it,
// those that span down from rows before among them.
bool cellsKeepTheirRoom(const TableRowArea& row)
{
    const Area* table = row.getParentArea();
    for (const Area* rows = table ? table->getFirstChildArea() : &row; rows;
         rows = table ? rows->getNextSiblingArea() : nullptr) {
        if (!zu_cast<TableRowArea>(rows))
            continue;
        for (const Area* child = rows->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (const auto* cell = zu_cast<TableCellArea>(child);
                cell && float(cell->getContentAmount().value) - float(cell->getAmountLimit(nullptr)) > tolerance())
                return false;
    }
    return true;
}

// A footnote made on the page being made for a citation that a cell laid out late put on a page before goes to the
// footnotes of its citation's page when its note float stands within that page and the cells of the table's piece
// there keep their room beside it. False, with the footnote back where it was, when they do not.
bool bringFootnoteToItsCitation(FContext& context, FootnoteArea& footnote)
{
    const Area* citation = footnote.getAnchorArea();
    const auto* row = citation ? zu_cast<TableRowArea>(citation->getAncestorByName(name::TableRow)) : nullptr;
    auto* notes = zu_cast<FloatReferenceArea>(footnote.getParentArea());
    auto* from = notes ? zu_cast<AbsoluteReferenceArea>(notes->getParentArea()) : nullptr;
    AbsoluteReferenceArea* holder = notes ? notesHolderAt(citation, notes) : nullptr;
    // A footnote cut over pages, or one of a note float cut so, stays with its pieces.
    const auto cut = [](const Area* area) {
        return area->hasFlag(AreaFlag::HasPrevious) || area->hasFlag(AreaFlag::HasNext);
    };
    if (!row || !from || !holder || cut(&footnote) || cut(notes))
        return false;
    const ZuPtr<Area> current = context.getCurrentFootnoteArea();
    FootnoteMove move;
    if (!takeFootnoteTo(footnote, *holder, move))
        return false;
    if (standsWithinItsHolder(footnote) && cellsKeepTheirRoom(*row)) {
        keepFootnoteMove(context, move);
        return true;
    }
    // Back where it was made, the footnote leaves the context filling the note area it filled.
    takeFootnoteMoveBack(footnote, *from, *holder, move);
    context.m_currentFootnoteArea = current;
    return false;
}

// Where `piece` breaks to take `citation` to its next piece: before the line that holds it (the citation itself when
// it stands in no line), or before the nearest earlier line or block a break may fall before; its first line or
// block when there is none, which gives all of the piece's content on.
Area* breakBeforeCitation(const Area* citation, const Area* piece)
{
    const Area* line = citation->getContainingLineArea();
    BlockProgressItem item(line ? line : citation, Item::Open);
    Area* first = nullptr;
    for (; !item.isNone() && item.getArea() && item.getArea() != piece; item.previousItem()) {
        if (item.getType() != Item::Open || !item.getArea()->isDescendantOf(piece))
            continue;
        first = item.getEditableArea();
        if (item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable)
            return first;
    }
    return first;
}

// `cell` gives its lines from the one that holds `citation` on to `next`, its next piece.
void giveOnFromCitation(TableCellArea& cell, TableCellArea& next, const Area* citation)
{
    if (Area* at = breakBeforeCitation(citation, &cell))
        giveBackToNextPiece(cell, next, at);
}

// The cell piece of `piece` that holds `citation` gives its lines from the citation's on to its piece in `next`.
void takeCitationOn(const Area* citation, const TableRowArea& piece, const TableRowArea& next)
{
    auto* cell = citation ? zu_cast<TableCellArea>(citation->getAncestorByName(name::TableCell)) : nullptr;
    auto* following = cell ? zu_cast<TableCellArea>(cell->getNextContinued()) : nullptr;
    if (following && cell->getParentArea() == &piece && following->getParentArea() == &next)
        giveOnFromCitation(*cell, *following, citation);
}

} // namespace

void TableRowArea::yieldToLateFootnotes()
{
    if (!m_lateFootnote)
        return;
    m_lateFootnote = false;
    const FObject* fo = getFObject();
    auto* sequence = fo ? zu_cast<FOPageSequence>(fo->getFOPageSequence()) : nullptr;
    if (!sequence)
        return;
    for (TableRowArea* piece = this; piece && piece->hasFlag(AreaFlag::HasNext);) {
        auto* next = zu_cast<TableRowArea>(piece->getNextContinued());
        NormalFlowReferenceArea* flow = pageFlowOf(piece);
        NormalFlowReferenceArea* nextFlow = next ? pageFlowOf(next) : nullptr;
        // A piece that waits for its page to be made is broken with that page.
        if (!flow || !nextFlow || nextFlow->getColumnNumber() > nextFlow->getColumnCount())
            break;
        // The footnotes cited in the cells laid out late stand on the first piece's page: weighed for the break
        // before the row's next piece, they are cut to what fits below the lines that cite them, and what goes on
        // goes to the next page, made already. A later piece holds none of its own: what it has came over with the
        // lines given to it, and is weighed once its cells are cut (beside cells still running past the page's
        // foot, a footnote finds no room).
        sequence->intrudeOutOfLineAreas(flow);
        if (piece == this) {
            const std::vector<ZuPtr<Area>> cited = footnotesCitedIn(piece, *flow);
            sequence->relocateOutOfLineAreas(flow, next, false, false, false);
            sequence->intrudeOutOfLineAreas(flow);
            // A footnote with no room below its citation went on whole: the citation goes after it, as a page's
            // text goes after a footnote it cites that cannot stay. The cell that cites it gives its lines from the
            // citation's on to its next piece; the other cells keep the room the footnote left.
            const Area* page = flow->getContainingPage();
            for (const ZuPtr<Area>& note : cited)
                if (note->getContainingPage() != page)
                    takeCitationOn(note->getAnchorArea(), *piece, *next);
        }
        // Every cell is cut to the room the page's footnotes leave the row, each seeing the same footnotes: were
        // they relocated between the cuts, the first cell's search would send them on and the next cell, weighed
        // against a room without them, would stand whole past the foot.
        piece->giveWhatOverflowsToTheNextPiece(*sequence, *next);
        // The lines the cut gives to the next piece take their citations along: the footnotes they cite leave this
        // page with them, and those that no longer fit beside the cells go on too, to the next page at once.
        sequence->relocateOutOfLineAreas(flow, nullptr, false, false, false);
        sequence->intrudeOutOfLineAreas(flow);
        if (nextFlow->getContainingPage() != flow->getContainingPage()) {
            sequence->carryWaitingFootnotesOnto(flow, nextFlow);
            sequence->resettleFootnotesBetween(flow, nextFlow);
        }
        piece = next;
    }
}

void TableRowArea::takeLateCitationsToTheirFootnotes(TableCellArea& cell, bool lastOfRow)
{
    FContext* context = getFContext();
    const ZuPtr<Area> notes = context ? context->getCurrentFootnoteArea() : nullptr;
    if (!notes)
        return;
    // The footnote goes with the line that cites it: to the citation's page where the row leaves it room there, or
    // else the citation goes on to the next piece, towards the footnote.
    for (TableCellArea* piece = &cell; piece && notes->getParentNode();) {
        auto* next = zu_cast<TableCellArea>(piece->getNextContinued());
        if (FootnoteArea* footnote = footnoteCitedBeforeItsPage(notes.get(), piece)) {
            const ZuPtr<Area> hold(footnote);
            if (lastOfRow && bringFootnoteToItsCitation(*context, *footnote))
                continue;
            if (next)
                giveOnFromCitation(*piece, *next, footnote->getAnchorArea());
        }
        piece = next;
    }
}

void TableRowArea::giveWhatOverflowsToTheNextPiece(FOPageSequence& sequence, TableRowArea& next)
{
    std::vector<ZuPtr<TableCellArea>> cells;
    for (Area* child = getFirstChildArea(); zu_cast<TableCellArea>(child); child = child->getNextSiblingArea())
        cells.emplace_back(zu_cast<TableCellArea>(child));
    // The footnotes stand still meanwhile: each cell's search sees the room the page's footnotes leave now.
    const FOPageSequence::OutOfLineAreasHeld held(sequence);
    for (const ZuPtr<TableCellArea>& cell : cells) {
        auto* following = zu_cast<TableCellArea>(cell->getNextContinued());
        if (cell->getRowspan() != 1 || !following || following->getParentArea() != &next)
            continue;
        if (float(cell->getContentAmount().value) - float(cell->getAmountLimit(nullptr)) > tolerance())
            giveBackToNextPiece(*cell, *following);
    }
}

} // namespace GyrEngine
