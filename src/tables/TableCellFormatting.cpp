// A cell's formatting: its start places it in the grid and opens its area in the row, as wide as its columns; its
// end lines the first line up on an alignment string, hides an empty cell, carries the cell over the row pieces
// made while it was open, and ends a row of bare cells.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/SidePropertyNames.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The first line in a flow's content; null when something else ends the walk first.
LineArea* getLineArea(const FlowReferenceArea* flow)
{
    for (BlockProgressItem item(flow, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem())
        if (item.getType() == ProgressItem::ItemType::Line)
            return zu_cast<LineArea>(item.getEditableArea());
    return nullptr;
}

FObject* previousSiblingFO(const FObject* fo)
{
    for (ZuCommonNS::ZuNode* node = fo->getPreviousSibling(); node; node = node->getPreviousSibling())
        if (auto* sibling = zu_cast<FObject>(node); sibling && sibling->isFO())
            return sibling;
    return nullptr;
}

int integerProperty(const FObject* fo, FPName name)
{
    return fo->getComputedProperty(name).getIntegerValue();
}

bool isTrue(const ZuValue& value)
{
    return isTrueKeyword(value.getNameValue());
}

// An area made for CSS content that has no element of its own (an anonymous box).
bool isAnonymousBox(const Area* area)
{
    const FObject* fo = area->getGeneratedByNode();
    return fo && fo->isCSS() && fo->getLocalName() == name::anonymous;
}

// The first column free of cells that span into the row from above, after the cell before; a column past the
// table's last is not taken. The column found is the cell's computed column-number from then on.
void placeInFreeColumn(TableCellImpl& cell, FObject* fo, const TableArea& tableArea)
{
    int column = integerProperty(fo, fp::column_number);
    if (column > 0) {
        cell.setColumnNumber(column);
        return;
    }
    const FObject* previous = previousSiblingFO(fo);
    const TableCellImpl* before = previous ? previous->getTableCellImpl() : nullptr;
    column = before ? before->getColumnNumber() + before->getColumnSpan() : 1;
    if (cell.getRowNumber() > 1) {
        // Columns taken by cells that span into this row from above are passed.
        int c = column;
        while (const TableCellArea* above = tableArea.getOccupantTableCellArea(cell.getRowNumber(), c)) {
            if (above->getTableRowNumber() >= cell.getRowNumber() ||
                above->getTableRowNumber() + above->getRowspan() <= cell.getRowNumber())
                break;
            c += above->getColspan();
        }
        if (c <= tableArea.getNColumns())
            column = c;
    }
    cell.setColumnNumber(column);
    fo->setComputedProperty(fp::column_number, ZuValue(std::int32_t(column)));
}

void hideIfEmpty(TableCellArea& cell)
{
    // Only anonymous boxes, all the way down the first children, make an empty cell.
    for (const Area* area = cell.getFirstChildArea(); area; area = area->getFirstChildArea())
        if (!isAnonymousBox(area))
            return;
    // The cell area's own visibility: its refinish reads it back and keeps the cell hidden.
    cell.setTrait(fp::visibility, ZuValue(ZuName(name::hidden)));
}

// The cut of `cell` searched its page's break, which weighs the page's footnotes: one cut at its maximum height
// leaves its rest waiting beside it for the next page. When `next`, the cell's next piece, stands on a page made
// already, no page making takes the rest there.
bool leavesFootnotesWaitingBehind(const TableCellArea& cell, const TableCellArea& next)
{
    const auto* flow = zu_cast<Area>(cell.getAncestorByName(name::NormalFlowRef));
    const auto* nextFlow = zu_cast<Area>(next.getAncestorByName(name::NormalFlowRef));
    return flow && nextFlow && flow->getContainingPage() != nextFlow->getContainingPage() &&
           FOPageSequence::hasUnlocatedOutOfLineAreas(flow);
}

void carryOverRowPieces(FContext& context, TableCellArea& cell, TableRowArea& row, TableImpl* table)
{
    // The row was split while the cell was open: the cell is cut once per later piece of the row, each piece
    // going into the row piece it belongs to.
    TableCellArea* current = &cell;
    TableRowArea* currentRow = &row;
    while (auto* nextRow = zu_cast<TableRowArea>(currentRow->getNextContinued())) {
        const bool floatWaits = current->holdsSideFloatWaitingInItsBoxes();
        // A float waiting in the cell goes on to the piece of the next page, as at a page's end, where the cell has
        // nothing else to carry too; cut again on that page, the piece keeps it there, its next page reached.
        FlowSplitOptions options;
        options.force = floatWaits && current == &cell;
        FlowReferenceArea* split =
            current->splitFlowReferenceArea(nullptr, options, KeepStrength(KeepStrength::Always));
        auto* piece = zu_cast<TableCellArea>(split);
        if (!piece)
            piece = current->cutAtSideFloat(options, KeepStrength(KeepStrength::Always));
        if (!piece)
            piece = zu_cast<TableCellArea>(current->splitAtEndOfArea());
        if (!piece)
            break;
        nextRow->appendChild(piece);
        borderinputs::changed();
        piece->finish();
        FOMarker::refinishMarkerPageInfo(piece, true, 0);
        if (leavesFootnotesWaitingBehind(*current, *piece))
            row.noteLateFootnote();
        // The cut is made with the page before current, where the piece is not laid out again: a float that waited
        // in the cell and went on with the piece, away from its anchor, has the piece laid out again beside it on
        // its own page, the newest.
        if (floatWaits && piece->holdsFloatCarriedFromItsAnchor())
            if (auto* page = zu_cast<PageViewportArea>(nextRow->getContainingPage())) {
                context.m_currentPage = page;
                if (context.isReflowAvailable() && !context.refusesReflow())
                    context.reserveReflow(piece, false);
            }
        current = piece;
        currentRow = nextRow;
    }
    context.m_currentArea = currentRow;
    context.m_currentPage = zu_cast<PageViewportArea>(currentRow->getContainingPage());
    if (table)
        table->remakeLineNumberArea(false);
}

} // namespace

FObject* TableCellImpl::getFOTable(const FObject* fo) const
{
    const ZuCommonNS::ZuNode* parent = fo->getParentNode();
    const std::uint64_t moves = ZuCommonNS::ZuNode::subtreeMoves();
    if (m_keptTable.table && m_keptTable.parent == parent && m_keptTable.moves == moves)
        return m_keptTable.table;
    FObject* table = TableImpl::getAncestorFOTable(fo);
    // The table of a cell in a marker is the marker's, which the cell's ancestors do not tell.
    bool direct = false;
    for (const FObject* up = fo->getParentFO(); table && up && !up->isMarker() && !direct; up = up->getParentFO())
        direct = up == table;
    m_keptTable = direct ? KeptTable{parent, moves, table} : KeptTable{};
    return table;
}

// --- The cell's place.

void TableCellImpl::setColumnNumber(int column)
{
    m_columnNumber = column;
    borderinputs::changed();
}

void TableCellImpl::setRowNumber(int row)
{
    m_rowNumber = row;
    borderinputs::changed();
}

void TableCellImpl::setColumnSpan(int span)
{
    m_columnSpan = span;
    borderinputs::changed();
}

void TableCellImpl::setRowSpan(int span)
{
    m_rowSpan = span;
    borderinputs::changed();
}

void TableCellImpl::setCellVisible(bool on)
{
    m_cellVisible = on;
    borderinputs::changed();
}

// --- The cell's own border and padding.

void TableCellImpl::readBorderPadding(const FObject* fo)
{
    for (int side = QmSide_before; side <= QmSide_end; ++side) {
        const QmSide relative(static_cast<QmSideEnum>(side));
        const ZuValue style = fo->getComputedProperty(sidePropertyName(relative, name::border_style));
        const ZuValue color = fo->getComputedProperty(sidePropertyName(relative, name::border_color));
        const ZuValue width = fo->getComputedProperty(sidePropertyName(relative, name::border_width));
        const ZuValue padding = fo->getComputedProperty(sidePropertyName(relative, name::padding));
        m_borderPadding.setBorder(side, style.getNameValue().isEmpty() ? ZuName(name::none) : style.getNameValue(),
                                  color.getColorValue(), QmLengthConditional(width, true).length);
        m_borderPadding.setPadding(side, QmLengthConditional(padding, true).length);
    }
    // Refinement may change what ranks the cell: the next comparison reads it afresh.
    m_rankingName = ZuName();
}

void TableCellImpl::takeBorderPadding(const BorderPadding& record)
{
    m_borderPadding = record;
    m_rankingName = ZuName();
}

// --- Start.

void TableCellImpl::startFormatting(FObject* fo)
{
    if (fo->isCSS())
        TableImpl::insertAnonymousChild(name::block, zu_cast<XcssElement>(fo), nullptr);
    FContext* context = fo->getFContext();
    FObject* tableFO = getFOTable(fo);
    TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!context || !table)
        return;

    if (zu_cast<TableArea>(context->m_currentArea.get())) {
        // A cell directly in a row group opens a row of its own.
        if (m_rowNumber == 0)
            table->countTableRows(tableFO, fo);
        table->makeTableRow(tableFO, fo);
    } else if (m_columnNumber == 0 && m_rowNumber == 0) {
        if (!tableFO->isCSS() || table->getColumnCount() != 0) {
            table->countTableRows(tableFO, fo);
        } else {
            table->setRowsComplete(false);
            table->countTableColumns(tableFO, false);
            table->countTableRows(tableFO, nullptr);
        }
    }

    auto* row = zu_cast<TableRowArea>(context->m_currentArea.get());
    if (!row)
        return;
    if (row->hasFlag(AreaFlag::HasPrevious)) {
        // The row was split while earlier cells were laid out: this cell begins in the row's first piece.
        if (auto* first = zu_cast<TableRowArea>(row->getFirstContinued())) {
            row = first;
            context->m_currentArea = first;
            context->m_currentPage = zu_cast<PageViewportArea>(first->getContainingPage());
        }
    }
    auto* tableArea = zu_cast<TableArea>(row->getTableArea());
    if (!tableArea)
        return;

    const bool fresh = m_columnNumber == 0 && m_rowNumber == 0 && m_columnSpan == 0 && m_rowSpan == 0;
    if (m_columnSpan == 0)
        m_columnSpan = std::max(1, integerProperty(fo, fp::number_columns_spanned));
    if (m_rowSpan == 0)
        m_rowSpan = std::max(1, integerProperty(fo, fp::number_rows_spanned));
    if (m_rowNumber == 0) {
        m_rowNumber = row->getTableRowNumber();
        if (m_rowNumber == 0) {
            const auto* previous = zu_cast<TableRowArea>(row->getPreviousSiblingArea());
            m_rowNumber = previous ? previous->getTableRowNumber() + 1 : 1;
            row->setTableRowNumber(m_rowNumber);
        }
    }
    if (m_columnNumber == 0)
        placeInFreeColumn(*this, fo, *tableArea);

    if (fresh || m_occupantsRegistered) {
        fo->refine();
        for (int r = m_rowNumber; r < m_rowNumber + m_rowSpan; ++r)
            for (int c = m_columnNumber; c < m_columnNumber + m_columnSpan; ++c)
                table->setOccupantFOTableCell(tableFO, r, c, fo);
        const int bodyStart = table->hasFooter() ? table->getFirstFooterRow() : table->getFirstBodyRow();
        if (!m_occupantsRegistered && m_rowNumber < bodyStart && m_rowNumber != table->getLastHeaderRowWithCell())
            table->setLastHeaderRowWithCell(m_rowNumber);
        m_occupantsRegistered = true;
    }

    // As wide as the columns it spans, with the spacing between them.
    const std::vector<QmLengthRangeWithVolume>& columns = table->getColumnRecords();
    const float spacing = table->getInlineSpacing();
    auto columnWidth = [&columns](int column) {
        return column >= 1 && static_cast<std::size_t>(column) <= columns.size() ? float(columns[column - 1].value)
                                                                                 : 0.0f;
    };
    float width = columnWidth(m_columnNumber);
    for (int c = m_columnNumber + 1; c < m_columnNumber + m_columnSpan; ++c)
        if (static_cast<std::size_t>(c) <= columns.size())
            width += columnWidth(c) + spacing;

    ZuPtr<Area> made = fo->generateArea(name::TableCell, row);
    auto* cell = zu_cast<TableCellArea>(made.get());
    if (!cell)
        return;
    cell->borderPadding() = m_borderPadding;
    context->beginArea(cell);
    if (row->hasFlag(AreaFlag::HasNext))
        cell->setFlag(AreaFlag::HasNext);
    if (!table->isSeparateBorders())
        resolveBorderConflict(fo, cell);

    const float before = cell->getBorder2PlusPadding(QmSide(QmSide_before));
    const float start = cell->getBorder2PlusPadding(QmSide(QmSide_start));
    const float end = cell->getBorder2PlusPadding(QmSide(QmSide_end));
    float x = spacing;
    for (int c = 1; c < m_columnNumber; ++c)
        x += columnWidth(c) + spacing;
    cell->setPosition(QmSide(QmSide_before), before);
    cell->setPosition(QmSide(QmSide_start), std::isnan(x) ? x : x + start);
    cell->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
    cell->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
    cell->setIPDim(width - start - end);
}

// --- End.

void TableCellImpl::endFormatting(FObject* fo)
{
    FContext* context = fo->getFContext();
    auto* cell = context ? zu_cast<TableCellArea>(context->m_currentArea.get()) : nullptr;
    if (!cell)
        return;
    processTextAlignStr(fo, cell);
    context->finishArea();

    if (cell->isBorderSeparate() && (fo->getComputedProperty(fp::empty_cells).getNameValue() == name::hide ||
                                     fo->fromTableColumn(fp::empty_cells).getNameValue() == name::hide))
        hideIfEmpty(*cell);

    auto* row = zu_cast<TableRowArea>(context->m_currentArea.get());
    if (!row)
        return;
    FObject* tableFO = getFOTable(fo);
    TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (row->hasFlag(AreaFlag::HasNext) && !context->m_dummyMode) {
        carryOverRowPieces(*context, *cell, *row, table);
        if (fo->isCSS()) {
            // The cells after this one in the row, laid out late too, are cut without the room of a footnote taken
            // to a page made already.
            const FObject* next = fo->getNextSiblingFO();
            row->takeLateCitationsToTheirFootnotes(*cell, !(next && next->getTableCellImpl()));
        }
        row->yieldToLateFootnotes();
        if (auto* sequence = zu_cast<FOPageSequence>(fo->getFOPageSequence()))
            sequence->sendOnFloatsBetween(row, context->m_currentArea.get());
    }

    // A row of cells placed directly in a row group ends after its last cell, or where a cell says so.
    row = zu_cast<TableRowArea>(context->m_currentArea.get());
    const FObject* rowFO = row ? row->getGeneratedByNode() : nullptr;
    if (!rowFO || rowFO->getFOName() == name::table_row)
        return;
    if (!isTrue(fo->getComputedProperty(fp::ends_row))) {
        const FObject* next = fo->getNextSiblingFO();
        if (next && next->getTableCellImpl() && !isTrue(next->getComputedProperty(fp::starts_row)))
            return;
    }
    if (table && !context->m_dummyMode)
        table->finishTableRow(tableFO);
}

bool TableCellImpl::isEmptyCell(FObject* fo)
{
    if (m_emptyState != -1)
        return m_emptyState == 1;
    bool empty = true;
    if (fo->getFirstChildFO())
        empty = fo->getComputedProperty(fp::visibility).getNameValue() != name::visible ||
                fo->fromTableColumn(fp::visibility).getNameValue() != name::visible;
    m_emptyState = empty ? 1 : 0;
    return empty;
}

// --- Alignment on a string.

namespace {

// Where the side's formulas put the content of a line of width `lineWidth` whose own leading width is `own`.
float alignedOffset(ZuName side, float lineWidth, float leading, float trailing, float own)
{
    if (side == name::center)
        return 0.5f * (lineWidth - (leading + trailing)) + (leading - own);
    if (side == name::start)
        return leading - own;
    return lineWidth - (own + trailing);
}

// The alignment string and side that a text-align string value gives, read token by token: side keywords set
// the side, any other token is the string.
void readAlignmentString(const ZuValue& textAlign, const LineArea& line, UnicodeString& string, ZuName& side)
{
    ZuCommonNS::ZuTokenizer tokenizer(textAlign.toString());
    for (int code = tokenizer.nextToken(); code != ZuCommonNS::ZuTokenizer::tokenEnd; code = tokenizer.nextToken()) {
        const ZuName keyword =
            code == ZuCommonNS::ZuTokenizer::tokenName ? tokenizer.getLastTokenValue().getNameValue() : ZuName();
        switch (keyword) {
        case name::left:
            side = name::start;
            break;
        case name::right:
            side = name::end;
            break;
        case name::start:
        case name::center:
        case name::end:
            side = keyword;
            break;
        case name::inside:
        case name::outside:
        case name::relative:
            side = line.getResolvedTextAlignSide(keyword);
            break;
        default:
            // A character of its own (a decimal point, a comma) is a delimiter token; anything else is its value.
            string = code > 0 ? UnicodeString(UChar32(code)) : tokenizer.getLastTokenValue().toString();
            break;
        }
    }
}

// The inline distance from the start of the line's content to the last occurrence of `string` in a text of the
// line; the content width when no text holds it.
float stringPosition(const LineArea& line, const UnicodeString& string, float contentWidth)
{
    float position = contentWidth;
    if (string.isEmpty())
        return position;
    for (InlineProgressItem item(&line, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        auto* text = zu_cast<TextArea>(item.getEditableArea());
        if (!text || !item.isContentItem())
            continue;
        GyrFont::QmStringWithGlyphInfo* glyphs = text->getTextWithGlyphInfo();
        if (!glyphs)
            continue;
        const int at = glyphs->getText().indexOf(string);
        if (at < 0)
            continue;
        float offset = text->getPositionRange().value;
        if (at > 0 && !std::isnan(offset))
            offset += float(text->textFont().getTextFontWidthRange(text, glyphs, 0, at, false, nullptr).value);
        position = offset;
    }
    return position;
}

// The cells above in this table piece whose line aligns on the same side take the group's widths again.
void realignCellsAbove(const TableCellImpl& cell, const FlowReferenceArea& cellArea, ZuName side, float leading,
                       float trailing)
{
    // Only the cells of this table piece are laid out here: the walk goes over its rows above the cell.
    const auto* tableArea = zu_cast<TableArea>(cellArea.getAncestorByName(name::Table));
    if (!tableArea)
        return;
    std::vector<int> rows;
    for (TableRowArea* row = tableArea->getFirstTableRowArea(); row;
         row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
        if (row->getTableRowNumber() >= 1 && row->getTableRowNumber() < cell.getRowNumber())
            rows.push_back(row->getTableRowNumber());
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    int below = cell.getRowNumber();
    for (int r : rows) {
        if (r >= below)
            continue;
        TableCellArea* other = tableArea->getOccupantTableCellArea(r, cell.getColumnNumber());
        if (!other)
            continue;
        below = other->getTableRowNumber();
        const FObject* otherFO = other->getGeneratedByNode();
        const TableCellImpl* impl = otherFO ? otherFO->getTableCellImpl() : nullptr;
        LineArea* line = impl && impl->stringAlign().alignSide == side ? getLineArea(other) : nullptr;
        if (line)
            line->setContentAlignOffset(
                alignedOffset(side, line->getIPDimRange().value, leading, trailing, impl->stringAlign().leadingWidth));
    }
}

} // namespace

void TableCellImpl::processTextAlignStr(FObject* fo, FlowReferenceArea* cellArea)
{
    LineArea* line = cellArea ? getLineArea(cellArea) : nullptr;
    if (!line)
        return;
    switch (line->getResolvedTextAlign()) {
    case name::start:
    case name::center:
    case name::end:
    case name::justify:
        return; // only a text-align with a string value is handled here
    default:
        break;
    }
    const FContext* context = fo->getFContext();
    const bool measuring = context && context->m_dummyMode;

    const ZuValue textAlign = fo->getComputedProperty(fp::text_align);
    UnicodeString string = textAlign.toString();
    ZuName side = line->getResolvedTextAlignSide(fo->getComputedProperty(fp::string_align_side).getNameValue());
    if (textAlign.getNameValue().isEmpty())
        readAlignmentString(textAlign, *line, string, side);
    if (side != name::start && side != name::center && side != name::end)
        side = name::end;
    m_stringAlign.alignSide = side;

    const float contentWidth = line->getContentAmount().value;
    const float position = stringPosition(*line, string, contentWidth);
    m_stringAlign.leadingWidth = m_stringAlign.columnLeadingWidth = position;
    m_stringAlign.trailingWidth = m_stringAlign.columnTrailingWidth = contentWidth - position;
    const float lineWidth = line->getIPDimRange().value;
    line->setContentAlignOffset(measuring ? 0.0f : lineWidth - contentWidth);

    // Cells of the same columns and side above this one align together: the widest widths of the group win.
    FObject* tableFO = getFOTable(fo);
    TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!table)
        return;
    StringAlignIndex& index = table->stringAlignIndex();
    bool widerThanAbove = false;
    const StringAlignIndex::Widths* above = index.above(m_columnNumber, m_columnSpan, side, m_rowNumber);
    if (above) {
        if (m_stringAlign.columnLeadingWidth > above->columnLeadingWidth)
            widerThanAbove = true;
        else
            m_stringAlign.columnLeadingWidth = above->columnLeadingWidth;
        if (m_stringAlign.columnTrailingWidth > above->columnTrailingWidth)
            widerThanAbove = true;
        else
            m_stringAlign.columnTrailingWidth = above->columnTrailingWidth;
    }
    index.record(m_columnNumber, m_columnSpan, side, m_rowNumber,
                 {m_stringAlign.columnLeadingWidth, m_stringAlign.columnTrailingWidth});
    if (!above && side == name::end)
        return; // alone, the line stays end-aligned

    const float leading = m_stringAlign.columnLeadingWidth;
    const float trailing = m_stringAlign.columnTrailingWidth;
    if (measuring) {
        // Measured for its width: the cell is as wide as the aligned block of its group.
        line->contentAmount() = QmLengthRange::fixed(leading + trailing);
        return;
    }
    line->setContentAlignOffset(alignedOffset(side, lineWidth, leading, trailing, m_stringAlign.leadingWidth));
    if (widerThanAbove)
        realignCellsAbove(*this, *cellArea, side, leading, trailing);
}

} // namespace GyrEngine
