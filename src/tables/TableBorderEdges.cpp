// Collapsed borders where resolving each cell against its neighbours is not enough: the half borders outside a CSS
// table's edges, which its viewport keeps room for; the cells on both sides of a break, whose borders there are
// their own again (a conditional width is dropped where a cell goes on); and the rows around the header and the
// footer, which meet the body only once the rows are in their final order. Rows at a boundary only grow by what
// the cells' border share grew; they never shrink.
#include "areas/AreaFlags.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"
#include "traits/QmLengthConditional.h"
#include "traits/QmLengthRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

void growKnown(QmLengthRange& range, float amount)
{
    range = addToKnown(range, amount);
}

bool isFixedRange(const QmLengthRange& range)
{
    constexpr float epsilon = std::numeric_limits<float>::epsilon();
    const float v = range.value;
    return !std::isnan(v) && std::fabs(float(range.minimum) - v) <= epsilon &&
           std::fabs(float(range.optimum) - v) <= epsilon && std::fabs(float(range.maximum) - v) <= epsilon;
}

// The cells that begin in a row, in column order over `columns` columns.
template <typename Visit> void forEachCellOfRow(const TableArea& table, int row, int columns, Visit visit)
{
    for (int column = 1; column <= columns; ++column) {
        TableCellArea* cell = table.getOccupantTableCellArea(row, column);
        if (!cell || cell->getTableColumnNumber() != column)
            continue;
        FObject* fo = cell->getGeneratedByNode();
        TableCellImpl* impl = fo ? fo->getTableCellImpl() : nullptr;
        if (impl)
            visit(*cell, *fo, *impl);
    }
}

// A table edge taken over by the cells: the table keeps the cells' width there and pulls half of it back inside.
void takeCellEdge(TableArea& table, const TableRowArea* row, QmSideEnum side, FPName widthTrait, FPName paddingTrait)
{
    const auto* cell = row ? zu_cast<TableCellArea>(row->getFirstChildArea()) : nullptr;
    if (!cell)
        return;
    const float width = cell->borderPadding().getBorderWidth(side);
    QmLengthConditional border;
    border.length = width;
    border.discard = false;
    QmLengthConditional padding;
    padding.length = -width / 2;
    padding.discard = false;
    table.setTrait(widthTrait, border.toQmValue());
    table.setTrait(paddingTrait, padding.toQmValue());
}

// Resolves a row's cells again and answers how much the border share of `side` grew at most (0 at least); with
// `moveContent` the cells' content moves to their new before share.
float resolveRowAgain(const TableArea& table, const TableRowArea& row, int columns, QmSide side, bool moveContent)
{
    float grown = 0.0f;
    forEachCellOfRow(table, row.getTableRowNumber(), columns,
                     [&](TableCellArea& cell, FObject& fo, TableCellImpl& impl) {
                         const float old = cell.getBorder2PlusPadding(side);
                         impl.resolveBorderConflict(&fo, &cell);
                         const float now = cell.getBorder2PlusPadding(side);
                         if (moveContent)
                             cell.setPosition(side, now);
                         grown = std::max(grown, now - old);
                     });
    return grown;
}

void growRow(TableRowArea& row, float amount)
{
    if (amount <= 0.0f)
        return;
    QmLengthRange range = row.getBPDimRange();
    growKnown(range, amount);
    row.setBPDimRange(range);
}

} // namespace

// --- The outer half borders of a CSS table.

namespace {

// The viewport takes half a collapsed border on one side as a transparent border of its own, and moves its indent by
// the change, so that the table's content stays where it was.
void takeHalfBorder(TableViewportArea& viewport, QmSideEnum side, ZuLength width, ZuLength& indent)
{
    const QmSide relative(side);
    const float half = float(width) / 2;
    const float old = viewport.getBorderWidth(relative, false);
    viewport.setTrait(FPName(relative.concatName(name::border_width)), ZuValue(ZuLength(half)));
    viewport.setTrait(FPName(relative.concatName(name::border_color)), ZuValue(ZuName(name::transparent)));
    viewport.setTrait(FPName(relative.concatName(name::border_style)), ZuValue(ZuName(name::solid)));
    if (!indent.isAuto())
        indent = float(indent) + half - (std::isnan(old) ? 0.0f : old);
}

// Whether automatic margins may centre the table in its reference area: one of a given width, a region, or the
// content of a block container.
bool hasWidthForMargins(const Area* reference)
{
    if (!reference)
        return false;
    const FObject* fo = reference->getGeneratedByNode();
    if (fo && fo->isIPDimSpecified() && !zu_cast<RelativeFloatArea>(reference))
        return true;
    return zu_cast<RegionReferenceArea>(reference) || zu_cast<BlockViewportArea>(reference->getParentArea());
}

} // namespace

void TableViewportArea::adjustCollapsingBorderStartEndPosition(ZuLength startWidth, ZuLength endWidth)
{
    FObject* fo = getGeneratedByNode();
    takeHalfBorder(*this, QmSide_start, startWidth, m_startIndent);
    takeHalfBorder(*this, QmSide_end, endWidth, m_endIndent);
    auto writeIndents = [&] {
        if (!fo)
            return;
        fo->setComputedProperty(fp::start_indent, ZuValue(m_startIndent));
        fo->setComputedProperty(fp::end_indent, ZuValue(m_endIndent));
    };
    writeIndents();

    auto* table = zu_cast<TableArea>(getFirstChildArea());
    if (!fo || !table || table->isBpIpSwapped())
        return;
    QmLengthRange range(fo->getComputedProperty(fp::inline_progression_dimension));
    if (hasFlag2(AreaFlag2::BorderBox))
        growKnown(range, -(float(getBorderPlusPadding(QmSide(QmSide_start))) +
                           float(getBorderPlusPadding(QmSide(QmSide_end)))));
    setIPDimRange(range);
    if (range.value.isAuto())
        return;
    setFlag(AreaFlag::FixedIPDim);
    table->setIPDim(range.value);

    const Area* reference = getContainingReferenceArea();
    if (!hasWidthForMargins(reference))
        return;
    const float available = reference->getIPDimRange().value;
    const float width = range.optimum.isAuto() ? float(range.maximum) : float(range.optimum);
    const float free = available - width - float(m_endIndent) - float(m_startIndent);
    if (std::isnan(free))
        return;
    auto grow = [](ZuLength& indent, float by) {
        if (!indent.isAuto())
            indent = float(indent) + by;
    };
    if (fo->getComputedProperty(fp::space_start).getNameValue() != name::auto_) {
        grow(m_endIndent, free);
    } else if (fo->getComputedProperty(fp::space_end).getNameValue() != name::auto_) {
        grow(m_startIndent, free);
    } else {
        grow(m_startIndent, free / 2);
        grow(m_endIndent, free / 2);
    }
    writeIndents();
}

void TableViewportArea::adjustCollapsingBorderBeforePosition()
{
    const auto* table = zu_cast<TableArea>(getFirstChildArea());
    const TableRowArea* row = table ? table->getFirstTableRowArea() : nullptr;
    if (!row)
        return;
    float half = 0.0f;
    for (const Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* cell = zu_cast<TableCellArea>(child))
            half = std::max(half, float(cell->borderPadding().getBorderWidth(QmSide_before)) / 2);
    const float old = getBorderWidth(QmSide(QmSide_before), false);
    setTrait(fp::border_before_width, ZuValue(ZuLength(half)));
    setTrait(fp::border_before_color, ZuValue(ZuName(name::transparent)));
    setTrait(fp::border_before_style, ZuValue(ZuName(name::solid)));
    QmLengthRange position = getPositionRange();
    growKnown(position, half - (std::isnan(old) ? 0.0f : old));
    setPositionRange(position);
}

void TableViewportArea::adjustCollapsingBorderAfterPosition()
{
    const auto* table = zu_cast<TableArea>(getFirstChildArea());
    const TableRowArea* row = table ? table->getLastTableRowArea() : nullptr;
    if (!row)
        return;
    float half = 0.0f;
    for (const Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* cell = zu_cast<TableCellArea>(child))
            half = std::max(half, float(cell->borderPadding().getBorderWidth(QmSide_after)) / 2);
    setTrait(fp::border_after_width, ZuValue(ZuLength(half)));
    setTrait(fp::border_after_color, ZuValue(ZuName(name::transparent)));
    setTrait(fp::border_after_style, ZuValue(ZuName(name::solid)));
}

// --- Breaks.

namespace {

// The row of a piece that meets the break below it: the last footer row when the piece holds its footer, which
// ends the piece once its rows are in their final order (while the piece is searched it stands after the header),
// else the last row.
TableRowArea* rowAtBreak(const TableArea& piece)
{
    TableRowArea* footer = piece.getTableFooterRowArea();
    if (!footer)
        return piece.getLastTableRowArea();
    while (auto* next = zu_cast<TableRowArea>(footer->getNextSiblingArea())) {
        if (!next->isTableFooter())
            break;
        footer = next;
    }
    return footer;
}

// The borders on both sides of a break; `piece`, the table piece before it, is null when only the continuation
// `next` is settled.
void adjustBordersAtBreak(TableArea* piece, TableArea* next)
{
    if (!next || next->isBorderSeparate())
        return;
    const int columns = next->getNColumns();

    // The continuation: its first body row meets the break with the cells' own before borders, which resolving
    // them again gives back (without a conditional width where a cell continues).
    if (TableRowArea* first = next->getTableBodyRowArea()) {
        float grown = 0.0f;
        forEachCellOfRow(*next, first->getTableRowNumber(), columns,
                         [&](TableCellArea& cell, FObject& fo, TableCellImpl& impl) {
                             const QmSide side(QmSide_before);
                             const float old = cell.getBorder2PlusPadding(side);
                             impl.resolveBorderConflict(&fo, &cell);
                             const float now = cell.getBorder2PlusPadding(side);
                             cell.setPosition(side, now);
                             grown = std::max(grown, now - old);
                             // A spanning cell of fixed extent takes the change inside itself.
                             QmLengthRange range = cell.getBPDimRange();
                             if (impl.getRowSpan() > 1 && isFixedRange(range) && first->isFixedRowHeight(grown)) {
                                 growKnown(range, -(now - old));
                                 cell.setBPDimRange(range);
                             }
                         });
        if (!first->isFixedRowHeight(grown)) {
            QmLengthRange range = first->getBPDimRange();
            growKnown(range, grown);
            first->setBPDimRange(range);
        }
    }

    // The piece before the break: the row that ends it meets the break with the cells' own after borders.
    if (TableRowArea* last = piece ? rowAtBreak(*piece) : nullptr) {
        float grown = 0.0f;
        forEachCellOfRow(*piece, last->getTableRowNumber(), columns,
                         [&](TableCellArea& cell, FObject& fo, TableCellImpl& impl) {
                             const QmSide side(QmSide_after);
                             const float old = cell.getBorder2PlusPadding(side);
                             impl.resolveBorderConflict(&fo, &cell);
                             const float now = cell.getBorder2PlusPadding(side);
                             grown = std::max(grown, now - old);
                             QmLengthRange range = cell.getBPDimRange();
                             if (impl.getRowSpan() > 1 && isFixedRange(range) && last->isFixedRowHeight(grown)) {
                                 growKnown(range, -(now - old));
                                 cell.setBPDimRange(range);
                             }
                         });
        if (!last->isFixedRowHeight(grown)) {
            QmLengthRange range = last->getBPDimRange();
            growKnown(range, grown);
            last->setBPDimRange(range);
            if (grown > 0.0f) {
                // The cells of the last row reach down to its new end.
                QmLengthRange rowEnd = last->getRowOffset();
                rowEnd += last->getBPDimRange();
                forEachCellOfRow(*piece, last->getTableRowNumber(), columns,
                                 [&](TableCellArea& cell, FObject&, TableCellImpl&) {
                                     const auto* holder = zu_cast<TableRowArea>(cell.getParentArea());
                                     if (!holder)
                                         return;
                                     QmLengthRange target = difference(rowEnd, holder->getRowOffset());
                                     growKnown(target, -float(cell.getPosition(QmSide(QmSide_before))));
                                     growKnown(target, -float(cell.getBorder2PlusPadding(QmSide(QmSide_after))));
                                     if (float(cell.getBPDimRange().value) < float(target.value)) {
                                         cell.setBPDimRange(target);
                                         cell.refinish();
                                     }
                                 });
            }
        }
    }

    if (piece && piece->isBorderOverridden(QmSide(QmSide_after)))
        takeCellEdge(*piece, rowAtBreak(*piece), QmSide_after, fp::border_after_width, fp::padding_after);
    if (next->isBorderOverridden(QmSide(QmSide_before))) {
        TableRowArea* row = next->getFirstTableRowArea();
        if (row && row->isTableFooter() && next->getTableBodyRowArea())
            row = next->getTableBodyRowArea();
        takeCellEdge(*next, row, QmSide_before, fp::border_before_width, fp::padding_before);
    }
}

} // namespace

void TableArea::adjustSplittedTableBorder(TableArea* next)
{
    adjustBordersAtBreak(this, next);
}

// --- Header and footer rows.

void TableArea::resolveHeaderFooterBorder()
{
    const FObject* tableFO = getGeneratedByNode();
    const TableImpl* impl = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!impl || impl->isSeparateBorders())
        return;
    const int columns = getNColumns();

    if (hasFlag(AreaFlag::HasPrevious)) {
        auto* previous = zu_cast<TableArea>(getPreviousContinued());
        adjustBordersAtBreak(previous && previous->hasUnfinishedAreas() ? previous : nullptr, this);
        TableRowArea* lastHeader = getTableHeaderRowArea();
        while (lastHeader) {
            auto* next = zu_cast<TableRowArea>(lastHeader->getNextSiblingArea());
            if (!next || !next->isTableHeader())
                break;
            lastHeader = next;
        }
        auto* body = lastHeader ? zu_cast<TableRowArea>(lastHeader->getNextSiblingArea()) : nullptr;
        if (body && body->isTableBody()) {
            growRow(*lastHeader, resolveRowAgain(*this, *lastHeader, columns, QmSide(QmSide_after), false));
            growRow(*body, resolveRowAgain(*this, *body, columns, QmSide(QmSide_before), true));
        }
    }

    TableRowArea* footer = getTableFooterRowArea();
    auto* body = footer ? zu_cast<TableRowArea>(footer->getPreviousSiblingArea()) : nullptr;
    if (body && body->isTableBody()) {
        growRow(*body, resolveRowAgain(*this, *body, columns, QmSide(QmSide_after), false));
        growRow(*footer, resolveRowAgain(*this, *footer, columns, QmSide(QmSide_before), true));
    }
}

} // namespace GyrEngine
