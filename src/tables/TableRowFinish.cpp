// Row heights. A row is as tall as the cells that end in it need (a cell spanning rows gives its last row what it
// needs beyond the rows above); finishing the last piece of a split row settles all its pieces together. On whole
// tables: sharing the extra height of row-spanning cells over their rows and taking that back, stretching a table
// to its given height, and the heights of its row groups.
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

float blockSpacingOf(const TableArea* table)
{
    const FObject* fo = table ? table->getGeneratedByNode() : nullptr;
    const TableImpl* impl = fo ? fo->getTableImpl() : nullptr;
    return impl ? impl->getBlockSpacing() : 0.0f;
}

TableRowArea* nextRow(const Area* row)
{
    return zu_cast<TableRowArea>(row->getNextSiblingArea());
}

float beforeShare(const TableCellArea& cell)
{
    return cell.getBorder2PlusPadding(QmSide(QmSide_before));
}

float afterShare(const TableCellArea& cell)
{
    return cell.getBorder2PlusPadding(QmSide(QmSide_after));
}

// A cell's content with its border and padding before and after.
QmLengthRange cellNeed(const TableCellArea& cell)
{
    return addToKnown(cell.getContentAmount(), afterShare(cell) + beforeShare(cell));
}

// How far below the top of the row where `cell` began the top of `row` lies.
QmLengthRange offsetFromCellRow(const TableRowArea& row, const TableCellArea& cell)
{
    const auto* holder = zu_cast<TableRowArea>(cell.getParentArea());
    return holder ? difference(row.getRowOffset(), holder->getRowOffset()) : QmLengthRange::fixed(0.0f);
}

bool beginsInColumn(const FObject* cell, int column, int beforeRow)
{
    const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
    return impl && impl->getColumnNumber() == column && impl->getRowNumber() < beforeRow;
}

} // namespace

// --- Finishing a row.

namespace {

class RowFinisher
{
public:
    explicit RowFinisher(TableRowArea& row)
        : m_row(row), m_table(zu_cast<TableArea>(row.getTableArea())),
          m_tableFO(m_table ? m_table->getGeneratedByNode() : nullptr), m_columns(m_table ? m_table->getNColumns() : 0)
    {
    }

    void run()
    {
        if (!m_table) {
            m_row.AbsoluteReferenceArea::finish();
            return;
        }
        takeCellsContinuedIntoTable();
        const float baseline = commonBaseline();
        settleHeight(baseline);
        if (!m_row.hasFlag(AreaFlag::HasNext))
            settleSplitPieces();
        if (m_row.isCSS() && !m_row.isBorderSeparate() && m_table->getFirstTableRowArea() == &m_row)
            if (TableViewportArea* viewport = m_table->getTableViewportArea())
                viewport->adjustCollapsingBorderBeforePosition();
        m_row.AbsoluteReferenceArea::finish();
    }

    void takeContinuedCells()
    {
        if (m_table)
            takeCellsContinuedIntoTable();
    }

private:
    // The first body row of a continued table takes the pieces of the cells that came down from the previous
    // piece: they began in an earlier row, so no cell of this piece holds them.
    void takeCellsContinuedIntoTable()
    {
        auto* previousTable = zu_cast<TableArea>(m_table->getPreviousContinued());
        if (!previousTable || m_row.getPreviousContinued() || m_table->getTableBodyRowArea() != &m_row)
            return;
        const int r = m_row.getTableRowNumber();
        for (int column = 1; column <= m_columns; ++column) {
            if (m_table->getOccupantTableCellArea(r, column))
                continue;
            if (!beginsInColumn(TableImpl::getOccupantFOTableCell(m_tableFO, r, column), column, r))
                continue;
            TableCellArea* above = previousTable->getOccupantTableCellArea(r - 1, column);
            auto* piece = above ? zu_cast<TableCellArea>(above->getNextContinued()) : nullptr;
            if (!piece)
                continue;
            Area* before = m_row.getFirstChildArea();
            while (before && before->getTableColumnNumber() < column)
                before = before->getNextSiblingArea();
            m_row.insertBefore(piece, before);
            borderinputs::changed();
            piece->setTrait(fp::visibility, above->getTrait(fp::visibility));
            if (!piece->hasFlag(AreaFlag::FixedBPDim))
                piece->setBPDimRange(QmLengthRange::allAuto());
        }
    }

    // The lowest first baseline among the cells aligned on the baseline: every such cell is pushed down to it.
    float commonBaseline() const
    {
        float common = 0.0f;
        for (Area* child = m_row.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* cell = zu_cast<TableCellArea>(child);
            if (!cell)
                break;
            if (!cell->isRelativeAlignBaseline())
                continue;
            const float b = beforeShare(*cell) + float(cell->getFirstLineBaselineBefore().value);
            if (!std::isnan(b))
                common = std::max(common, b);
        }
        return common;
    }

    // The cell whose need column `column` gives this row; null for none. May number the row from its cells.
    TableCellArea* cellOfColumn(int& column, int& r)
    {
        TableCellArea* cell = m_table->getOccupantTableCellArea(r, column);
        if (!cell && r == 0) {
            // A row not numbered yet takes the number of its first numbered cell, and the walk starts again.
            cell = m_row.getTableCellArea(column);
            if (cell && cell->getTableRowNumber() != 0) {
                r = cell->getTableRowNumber();
                m_row.setTableRowNumber(r);
                if (TableRowArea* next = nextRow(&m_row); next && next->getTableRowNumber() <= r)
                    m_row.setTableRowNumber(0);
                column = 1;
                cell = m_table->getOccupantTableCellArea(r, column);
            }
        }
        if (!cell)
            return nullptr;
        // The row's own piece of the cell; a cell coming down from above has its piece in the first row piece,
        // and a row piece beside the one before it then takes the piece after that.
        if (TableCellArea* own = m_row.getTableCellArea(column); own && own != cell)
            return own;
        Area* previous = m_row.getPreviousContinued();
        if (previous && previous == m_row.getPreviousSiblingArea())
            cell = zu_cast<TableCellArea>(cell->getNextContinued());
        return cell;
    }

    void alignOnBaseline(TableCellArea& cell, int r, float common)
    {
        if (cell.getTableRowNumber() != r || !cell.isRelativeAlignBaseline())
            return;
        const float b = beforeShare(cell) + float(cell.getFirstLineBaselineBefore().value);
        if (std::isnan(b))
            return;
        float padding = cell.getPadding(QmSide(QmSide_before));
        if (!std::isnan(padding))
            padding += common - b;
        cell.borderPadding().setPadding(QmSide_before, padding);
        cell.setFlag(AreaFlag::Padding);
    }

    // What a cell that ends in this row needs of it.
    QmLengthRange needOf(TableCellArea& cell) const
    {
        QmLengthRange need;
        if (!cell.hasFlag(AreaFlag::FixedBPDim)) {
            need = cell.getBPDimRange();
        } else {
            const FObject* fo = cell.getGeneratedByNode();
            need = fo ? QmLengthRange(fo->getComputedProperty(fp::block_progression_dimension)) : cell.getBPDimRange();
            if (cell.hasFlag2(AreaFlag2::BorderBox))
                need = addToKnown(need, -(afterShare(cell) + beforeShare(cell)));
            if (!std::isnan(need.optimum) && !(need.minimum >= need.optimum))
                need.minimum = need.optimum;
        }
        need.toLargerEachValue(cell.getContentAmount());
        need.toLargerEachValue(atLeastMinimum(need));
        need = addToKnown(need, afterShare(cell) + beforeShare(cell));
        need.normalize();
        // A cell spanning rows needs of its last row what the rows above leave it short of; where they already give
        // it more than its content takes, it asks nothing of this row, never a height below nothing, which would
        // pull the rows after it up over the rows before.
        if (cell.getRowspan() > 1)
            if (const auto* holder = zu_cast<TableRowArea>(cell.getParentArea())) {
                need = subtractFromKnown(need, difference(m_row.getRowOffset(), holder->getRowOffset()));
                need.toNonNegative();
            }
        return need;
    }

    void settleHeight(float common)
    {
        QmLengthRange height = m_row.getBPDimRange();
        int r = m_row.getTableRowNumber();
        std::vector<TableCellArea*> ending;
        for (int column = 1; column <= m_columns; ++column) {
            TableCellArea* cell = cellOfColumn(column, r);
            if (!cell)
                continue;
            alignOnBaseline(*cell, r, common);
            if (cell->getTableRowNumber() + cell->getRowspan() - 1 != r)
                continue;
            height.toLargerEachValue(needOf(*cell));
            if (!cell->isFinished())
                cell->finish();
            ending.push_back(cell);
        }
        height.toLargerEachValue(atLeastMinimum(height));
        if (std::isnan(height.value))
            height = QmLengthRange::fixed(0.0f);
        if (m_row.isSplitPending())
            return;
        m_row.setBPDimRange(height);
        // A cell leaves the alignment of its content to its table: now that the row has its height, the cells that
        // end in it align their content in what it gives them.
        for (TableCellArea* cell : ending)
            cell->refinish();
        m_aligned = std::move(ending);
    }

    // The piece where the settling of a split row starts: the earliest of the run of pieces still pending.
    TableRowArea* firstPendingPiece()
    {
        auto* previous = zu_cast<TableRowArea>(m_row.getPreviousContinued());
        if (!previous)
            return &m_row;
        if (!previous->isSplitPending())
            return previous;
        while (auto* before = zu_cast<TableRowArea>(previous->getPreviousContinued())) {
            if (!before->isSplitPending())
                break;
            previous = before;
        }
        return previous;
    }

    // Resolves the cell's borders again, places its content below its before border and padding and aligns it in
    // the cell's height. A cell that settleHeight has just aligned is aligned again only when settling changed its
    // borders, that place or its height: aligning it twice in the same state would come to the same. Borders
    // resolved since the last change to what resolution reads (mostly: as the cell opened) are not resolved again,
    // which would write what they hold.
    void settleCell(TableCellArea& cell)
    {
        const BorderPadding resolved = cell.borderPadding();
        const bool bordered = cell.hasFlag(AreaFlag::Border);
        const unsigned takenOver = tableBordersTakenOver();
        if (FObject* fo = cell.getGeneratedByNode())
            if (TableCellImpl* impl = fo->getTableCellImpl(); impl && !cell.areBordersResolved())
                impl->resolveBorderConflict(fo, &cell);
        const QmSide before(QmSide_before);
        const ZuLength position = beforeShare(cell);
        const bool unchanged = cell.borderPadding() == resolved && cell.hasFlag(AreaFlag::Border) == bordered &&
                               tableBordersTakenOver() == takenOver && cell.getPosition(before) == position &&
                               cell.getStoredBPDimRange().isAllAuto();
        cell.setPosition(before, position);
        cell.setBPDim(ZuLength::autoLength());
        if (unchanged && std::find(m_aligned.begin(), m_aligned.end(), &cell) != m_aligned.end())
            return;
        cell.refinish();
    }

    void settleSplitPieces()
    {
        const int r = m_row.getTableRowNumber();
        for (TableRowArea* piece = firstPendingPiece(); piece;
             piece = zu_cast<TableRowArea>(piece->getNextContinued())) {
            auto* table = zu_cast<TableArea>(piece->getTableArea());
            if (!table)
                break;
            Area* previous = piece->getPreviousContinued();
            const bool besidePrevious = previous && previous == piece->getPreviousSiblingArea();
            for (int column = 1; column <= m_columns; ++column) {
                TableCellArea* cell = table->getOccupantTableCellArea(r, column);
                if (besidePrevious && cell) {
                    Area* next = cell->getNextContinued();
                    if (next != cell) {
                        cell = zu_cast<TableCellArea>(next);
                        if (!cell)
                            continue;
                    }
                }
                if (cell && cell->getTableColumnNumber() >= column) {
                    settleCell(*cell);
                    continue;
                }
                TableCellArea* above = table->getOccupantTableCellArea(r - 1, column);
                if (above && above != cell && above->getTableRowNumber() + above->getRowspan() > r)
                    settleCell(*above);
            }
            if (!piece->hasFlag(AreaFlag::HasNext) || besidePrevious) {
                piece->setSplitPending(false);
                break;
            }
            settlePieceHeight(*piece, *table);
            piece->setSplitPending(false);
        }
    }

    // The sides of the table whose borders the cells took over, one bit each.
    unsigned tableBordersTakenOver() const
    {
        unsigned sides = 0;
        for (int side = QmSide_before; side <= QmSide_end; ++side)
            if (m_table->isBorderOverridden(QmSide(static_cast<QmSideEnum>(side))))
                sides |= 1u << side;
        return sides;
    }

    // A piece that goes on: as tall as its content, the cells spanning down to its bottom, its table re-placed.
    void settlePieceHeight(TableRowArea& piece, TableArea& table)
    {
        piece.setBPDimRange(piece.getContentAmount());
        const int r = piece.getTableRowNumber();
        for (int column = 1; column <= m_columns; ++column)
            if (TableCellArea* cell = table.getOccupantTableCellArea(r, column))
                cell->refinish();
        for (int column = 1; column <= m_columns; ++column) {
            TableCellArea* cell = table.getOccupantTableCellArea(r, column);
            if (!cell || cell->getTableColumnNumber() != column || cell->getTableRowNumber() >= r ||
                !cell->hasFlag(AreaFlag::HasNext))
                continue;
            const auto* holder = zu_cast<TableRowArea>(cell->getParentArea());
            if (!holder)
                continue;
            QmLengthRange bottom = piece.getRowOffset() + piece.getBPDimRange();
            QmLengthRange reach = difference(bottom, holder->getRowOffset());
            reach = addToKnown(reach, -float(cell->getPosition(QmSide(QmSide_before))));
            reach = addToKnown(reach, -afterShare(*cell));
            cell->setBPDimRange(reach);
            cell->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
            cell->refinish();
        }
        table.sortRowAreas(true, !m_row.isTableBody());
        table.setBPDimRange(table.getContentAmount());
        auto* viewport = table.getTableViewportArea();
        if (!viewport)
            return;
        const float before = viewport->getBPDimRange().value;
        viewport->refinish();
        auto* flow = zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea());
        if (!flow || !flow->isFinished())
            return;
        if (!ZuLength::nearlyEqual(before, viewport->getBPDimRange().value)) {
            BlockProgressItem item(flow, ProgressItem::ItemType::Open);
            item.recalcContentAmount();
        }
    }

    TableRowArea& m_row;
    TableArea* m_table;
    FObject* m_tableFO;
    int m_columns;
    // The cells that settleHeight aligned in the row's height.
    std::vector<TableCellArea*> m_aligned;
};

} // namespace

void TableRowArea::finish()
{
    RowFinisher(*this).run();
}

void TableRowArea::takeCellsContinuedIntoTable()
{
    RowFinisher(*this).takeContinuedCells();
}

// --- Sharing the height of row-spanning cells.

namespace {

bool justifiesRowspanHeight(const TableArea& table)
{
    const QmSettings* settings = table.getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    return options && options->members().justifyRowspanHeight;
}

bool hasFixedCell(const TableRowArea& row)
{
    for (Area* child = row.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!zu_cast<TableCellArea>(child))
            break;
        if (child->hasFlag(AreaFlag::FixedBPDim))
            return true;
    }
    return false;
}

} // namespace

void TableArea::justifyRowspanHeight()
{
    if (!justifiesRowspanHeight(*this) || !isContentFinished() || m_rowspanJustified)
        return;
    int barrier = 0;
    const int columns = getNColumns();
    for (TableRowArea* row = getFirstTableRowArea(); row; row = nextRow(row)) {
        const int q = row->getTableRowNumber();
        if (row->hasFlag(AreaFlag::FixedBPDim) || hasFixedCell(*row)) {
            barrier = q + 1;
            continue;
        }
        if (!row->hasCellSpannedWithPreviousRow())
            continue;

        // What the row's own cells need; a row that begins a new spanning cell is no last row of a span.
        QmLengthRange own = QmLengthRange::fixed(0.0f);
        bool beginsSpan = false;
        for (Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* cell = zu_cast<TableCellArea>(child);
            if (!cell)
                break;
            if (cell->getRowspan() > 1 && !(row->hasFlag(AreaFlag::HasNext) && cell->getTableRowNumber() == q)) {
                barrier = q;
                beginsSpan = true;
                break;
            }
            own.toLargerEachValue(cellNeed(*cell));
        }
        if (beginsSpan)
            continue;

        // The cells that come down from above and need more than the row's own cells.
        QmLengthRange most = own;
        std::vector<int> spanning;
        bool gap = false;
        TableRowArea* below = nextRow(row);
        for (int column = 1; column <= columns && !gap; ++column) {
            TableCellArea* cell = getOccupantTableCellArea(q, column);
            if (!cell) {
                gap = true;
                break;
            }
            if (cell->getParentArea() == row)
                continue;
            if (below && below->getRowGroupType() == row->getRowGroupType() &&
                getOccupantTableCellArea(q + 1, column) == cell)
                continue;
            const QmLengthRange need = subtractFromKnown(cellNeed(*cell), offsetFromCellRow(*row, *cell));
            if (need.value > most.value) {
                most.toLargerEachValue(need);
                spanning.push_back(column);
            }
        }
        if (gap || spanning.empty())
            continue;

        int firstTouched = q;
        bool anyTouched = false;
        for (int column : spanning) {
            TableCellArea* cell = getOccupantTableCellArea(q, column);
            auto* top = cell ? zu_cast<TableRowArea>(cell->getParentArea()) : nullptr;
            if (!top)
                continue;
            const int from = std::max(top->getTableRowNumber(), barrier);
            firstTouched = anyTouched ? std::min(firstTouched, from) : from;
            anyTouched = true;
            const QmLengthRange need = subtractFromKnown(cellNeed(*cell), offsetFromCellRow(*row, *cell));
            float extra = float(need.value) - float(own.value);
            int sharing = q - from + 1;
            TableRowArea* current = top;
            while (current && current->getTableRowNumber() < from)
                current = nextRow(current);
            float moved = 0.0f;
            while (current && sharing > 1) {
                const float share = extra / float(sharing);
                extra -= share;
                current->setBPDimRange(addToKnown(current->getBPDimRange(), share));
                moved += share;
                current = nextRow(current);
                if (!current)
                    break;
                QmLengthRange offset = addToKnown(current->getRowOffset(), moved);
                offset.normalize();
                current->setRowOffset(offset);
                current->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
                current->setPosition(QmSide(QmSide_before), offset.value);
                --sharing;
            }
            own = addToKnown(own, extra);
        }
        row->setBPDimRange(own);
        for (int number = firstTouched; number <= q; ++number) {
            TableRowArea* touched = getTableRowArea(number);
            if (!touched)
                break;
            for (Area* child = touched->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                auto* cell = zu_cast<TableCellArea>(child);
                if (!cell)
                    break;
                cell->setBPDimRange(QmLengthRange::allAuto());
                cell->refinish();
            }
        }
        m_rowspanJustified = true;
    }
}

void TableArea::deleteRowspanHeight()
{
    if (!m_rowspanJustified)
        return;
    m_rowspanJustified = false;
    const float spacing = blockSpacingOf(this);
    QmLengthRange offset = QmLengthRange::fixed(spacing);
    for (TableRowArea* row = getFirstTableRowArea(); row; row = nextRow(row)) {
        row->setRowOffset(offset);
        row->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
        row->setPosition(QmSide(QmSide_before), offset.value);
        if (!row->hasFlag(AreaFlag::FixedBPDim)) {
            row->setFlag(AreaFlag::Unfinished);
            row->setBPDimRange(QmLengthRange::allAuto());
            row->finish();
        }
        offset += row->getBPDimRange();
        offset += QmLengthRange::fixed(spacing);
    }
}

// --- A table of given height.

void TableArea::justifyTableBPDim()
{
    const float height = justifyTableBPDimSub(ZuLength::autoLength(), nullptr, nullptr);
    if (std::isnan(height))
        return;
    setBPDimRange(QmLengthRange::fixed(height));
    if (TableViewportArea* viewport = getTableViewportArea()) {
        if (isBpIpSwapped())
            viewport->setIPDim(height);
        else
            viewport->setBPDim(height);
    }
}

float TableArea::justifyTableBPDimSub(ZuLength target, TableRowArea* first, TableRowArea* last)
{
    const float spacing = blockSpacingOf(this);
    TableViewportArea* viewport = getTableViewportArea();
    float goal = target;
    if (std::isnan(goal)) {
        const FObject* fo = getGeneratedByNode();
        const QmLengthRange given(fo ? fo->getComputedProperty(fp::block_progression_dimension) : ZuValue());
        goal = !std::isnan(given.value) ? float(given.optimum) : float(given.minimum);
        if (viewport && viewport->hasFlag2(AreaFlag2::BorderBox)) {
            const bool swapped = isBpIpSwapped();
            goal -= float(viewport->getBorderPlusPadding(QmSide(swapped ? QmSide_end : QmSide_after)));
            goal -= float(viewport->getBorderPlusPadding(QmSide(swapped ? QmSide_start : QmSide_before)));
        }
        if (!std::isnan(goal))
            goal -= 2.0f * spacing;
    }
    if (!first)
        first = getFirstTableRowArea();
    if (!last)
        last = getLastTableRowArea();
    int count = 0;
    for (TableRowArea* row = getFirstTableRowArea(); row; row = nextRow(row)) {
        ++count;
        if (row == last)
            break;
    }
    if (count == 0 || !first || !last)
        return ZuLength::autoLength();

    const float top = first->getRowOffset().value;
    const float bottom = float(last->getBPDimRange().value) + float(last->getRowOffset().value);
    const float extra = goal - (bottom - top);
    if (extra < 0.0f)
        return bottom + spacing;
    if (!isCSS())
        return goal + spacing + spacing; // XSL-FO rows keep their heights
    if (std::isnan(extra))
        return extra;

    // A CSS table's rows share the extra height equally.
    const float share = extra / float(count);
    float offset = top;
    for (TableRowArea* row = getFirstTableRowArea(); row; row = nextRow(row)) {
        row->setBPDim(float(row->getBPDimRange().value) + share);
        for (Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* cell = zu_cast<TableCellArea>(child);
            if (!cell)
                continue;
            if (cell->getRowspan() <= 1)
                cell->setBPDim(ZuLength::autoLength());
            else
                cell->setBPDim(float(cell->getBPDimRange().value) + float(cell->getRowspan()) * share);
            cell->refinish();
        }
        row->setRowOffset(QmLengthRange::fixed(offset));
        row->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
        row->setPosition(QmSide(QmSide_before), offset);
        offset += float(row->getBPDimRange().value) + spacing;
        if (row == last)
            break;
    }
    return offset;
}

// --- Heights of the row groups and of the table.

namespace {

QmLengthRange groupHeight(const TableArea& table, TableRowArea* first, bool (TableRowArea::*inGroup)() const)
{
    const float spacing = blockSpacingOf(&table);
    QmLengthRange sum = QmLengthRange::fixed(0.0f);
    for (TableRowArea* row = first; row && (row->*inGroup)(); row = nextRow(row)) {
        QmLengthRange height = row->getBPDimRange() + QmLengthRange::fixed(spacing);
        height.normalize();
        sum += height;
    }
    return sum;
}

} // namespace

QmLengthRange TableArea::getTableHeaderHeight() const
{
    return groupHeight(*this, getTableHeaderRowArea(), &TableRowArea::isTableHeader);
}

QmLengthRange TableArea::getTableFooterHeight() const
{
    return groupHeight(*this, getTableFooterRowArea(), &TableRowArea::isTableFooter);
}

QmLengthRange TableArea::getTableBodyHeight() const
{
    return groupHeight(*this, getTableBodyRowArea(), &TableRowArea::isTableBody);
}

QmLengthRange TableArea::getContentAmount() const
{
    const float spacing = blockSpacingOf(this);
    TableRowArea* last = getLastTableRowArea();
    if (!last)
        return QmLengthRange::fixed(spacing);
    const QmLengthRange height = std::isnan(float(last->getBPDimRange().value)) || last->isSplitPending()
                                     ? last->getContentAmount()
                                     : last->getBPDimRange();
    QmLengthRange amount = last->getRowOffset() + height;
    if (!isCSS()) {
        amount += QmLengthRange::fixed(spacing);
        amount.normalize();
    }
    return amount;
}

} // namespace GyrEngine
