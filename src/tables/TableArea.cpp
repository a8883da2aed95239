// TableArea: the rows of one table piece and the cells in them by grid position, its finish and refinish, its room
// and its page numbers. Row heights are in TableRowFinish.cpp; breaking and splitting with the break search.
#include "tables/TableArea.h"

#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellBorders.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

ZuName TableArea::getAreaName() const
{
    return name::Table;
}

namespace {

const TableImpl* tableImplOf(const Area& area)
{
    const FObject* fo = area.getGeneratedByNode();
    return fo ? fo->getTableImpl() : nullptr;
}

} // namespace

TableViewportArea* TableArea::getTableViewportArea() const
{
    Area* parent = getParentArea();
    return parent && parent->getAreaName() == name::TableViewport ? zu_cast<TableViewportArea>(parent) : nullptr;
}

bool TableArea::isBorderSeparate() const
{
    const TableViewportArea* viewport = getTableViewportArea();
    return viewport && viewport->isBorderSeparate();
}

bool TableArea::canHaveBorder() const
{
    // The collapsed models keep the table's own border on the table area.
    const TableViewportArea* viewport = getTableViewportArea();
    return viewport && !viewport->isBorderSeparate();
}

ZuLength TableArea::getIPDimWithoutBorderPaddingSpacing() const
{
    ZuLength width = getIPDimRange().value;
    if (width.isAuto() || !isBorderSeparate())
        return width;
    const TableImpl* impl = tableImplOf(*this);
    if (!impl)
        return width;
    return float(width) - float(impl->getColumnCount() + 1) * impl->getInlineSpacing();
}

int TableArea::getNColumns() const
{
    if (!getGeneratedByNode())
        return loadedGrid().columns;
    const TableImpl* impl = tableImplOf(*this);
    return impl ? impl->getColumnCount() : 0;
}

int TableArea::getNRows() const
{
    const TableImpl* impl = tableImplOf(*this);
    return impl ? impl->getRowCount() : 0;
}

// --- Rows.

TableRowArea* TableArea::getFirstTableRowArea() const
{
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::TableRow)
            return zu_cast<TableRowArea>(child);
    return nullptr;
}

TableRowArea* TableArea::getLastTableRowArea() const
{
    for (Area* child = getLastChildArea(); child; child = child->getPreviousSiblingArea())
        if (child->getAreaName() == name::TableRow)
            return zu_cast<TableRowArea>(child);
    return nullptr;
}

TableRowArea* TableArea::getTableRowArea(int rowNumber) const
{
    // Every cell lookup comes here, so rows are found through an index by number. An entry is trusted while the
    // row still stands in this piece under that number; otherwise the rows are looked at again, from the last one
    // (most lookups ask for the rows laid out last) and the index learns what it finds.
    if (auto hit = m_rowIndex.find(rowNumber); hit != m_rowIndex.end()) {
        TableRowArea* row = hit->second.get();
        if (row->getParentNode() == this && row->getTableRowNumber() == rowNumber)
            return row;
        m_rowIndex.erase(hit);
    }
    TableRowArea* found = nullptr;
    for (Area* child = getLastChildArea(); child && !found; child = child->getPreviousSiblingArea()) {
        auto* row = child->getAreaName() == name::TableRow ? zu_cast<TableRowArea>(child) : nullptr;
        if (row && row->getTableRowNumber() == rowNumber)
            found = row;
    }
    if (!found)
        return nullptr;
    // A row split while this piece still holds both pieces: the first of them answers.
    while (auto* before = zu_cast<TableRowArea>(found->getPreviousSiblingArea())) {
        if (before->getTableRowNumber() != rowNumber)
            break;
        found = before;
    }
    m_rowIndex[rowNumber] = found;
    return found;
}

namespace {

TableRowArea* firstRowOfGroup(const TableArea& table, bool (TableRowArea::*inGroup)() const)
{
    for (TableRowArea* row = table.getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
        if ((row->*inGroup)())
            return row;
    return nullptr;
}

} // namespace

TableRowArea* TableArea::getTableHeaderRowArea() const
{
    return firstRowOfGroup(*this, &TableRowArea::isTableHeader);
}

TableRowArea* TableArea::getTableBodyRowArea() const
{
    return firstRowOfGroup(*this, &TableRowArea::isTableBody);
}

TableRowArea* TableArea::getTableFooterRowArea() const
{
    return firstRowOfGroup(*this, &TableRowArea::isTableFooter);
}

TableCellArea* TableArea::getTableCellArea(int rowNumber, int column) const
{
    if (TableRowArea* row = getTableRowArea(rowNumber))
        return row->getTableCellArea(column);
    // A cell continued from the previous page keeps the number of the row it began in, and stands in this
    // piece's first row, or in its first body row after a repeated header.
    if (!hasFlag(AreaFlag::HasPrevious))
        return nullptr;
    TableRowArea* first = getFirstTableRowArea();
    if (!first)
        return nullptr;
    if (TableCellArea* cell = first->getTableCellArea(column); cell && cell->getTableRowNumber() == rowNumber)
        return cell;
    if (first->isTableBody())
        return nullptr;
    TableRowArea* body = getTableBodyRowArea();
    TableCellArea* cell = body ? body->getTableCellArea(column) : nullptr;
    return cell && cell->getTableRowNumber() == rowNumber ? cell : nullptr;
}

const TableArea::LoadedGrid& TableArea::loadedGrid() const
{
    Area* last = getLastChildArea();
    if (m_loadedGrid.lastRow.get() == last)
        return m_loadedGrid;
    m_loadedGrid = LoadedGrid();
    m_loadedGrid.lastRow = last;
    int firstNumber = 0;
    int lastNumber = 0;
    for (TableRowArea* row = getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
        // A row that only spanning cells from above reach has no cell to take its number from.
        if (row->getTableRowNumber() < 1)
            row->setTableRowNumber(lastNumber + 1);
        lastNumber = row->getTableRowNumber();
        firstNumber = firstNumber ? std::min(firstNumber, lastNumber) : lastNumber;
    }
    for (TableRowArea* row = getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
        for (Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* cell = zu_cast<TableCellArea>(child);
            if (!cell)
                continue;
            const int column = cell->getTableColumnNumber();
            const int end = int(std::min<std::int64_t>(std::int64_t(column) + cell->getColspan(), INT_MAX));
            m_loadedGrid.columns = std::max(m_loadedGrid.columns, end - 1);
            // Only the rows this piece holds: a span saved as two billion rows costs no more than the piece.
            const int top = std::max(cell->getTableRowNumber(), firstNumber);
            const std::int64_t bottom =
                std::min<std::int64_t>(std::int64_t(cell->getTableRowNumber()) + cell->getRowspan() - 1, lastNumber);
            for (std::int64_t r = top; r <= bottom; ++r)
                m_loadedGrid.rows[int(r)].push_back(LoadedSlot{column, end, cell});
        }
    }
    for (auto& [number, slots] : m_loadedGrid.rows)
        std::sort(slots.begin(), slots.end(),
                  [](const LoadedSlot& a, const LoadedSlot& b) { return a.column < b.column; });
    return m_loadedGrid;
}

TableCellArea* TableArea::getOccupantTableCellArea(int rowNumber, int column) const
{
    if (!getGeneratedByNode()) {
        const LoadedGrid& grid = loadedGrid();
        const auto row = grid.rows.find(rowNumber);
        if (row == grid.rows.end())
            return nullptr;
        const std::vector<LoadedSlot>& slots = row->second;
        auto after = std::upper_bound(slots.begin(), slots.end(), column,
                                      [](int c, const LoadedSlot& slot) { return c < slot.column; });
        if (after == slots.begin())
            return nullptr;
        const LoadedSlot& slot = *std::prev(after);
        return column < slot.end ? slot.cell : nullptr;
    }
    const FObject* cell = TableImpl::getOccupantFOTableCell(getGeneratedByNode(), rowNumber, column);
    const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
    return impl ? getTableCellArea(impl->getRowNumber(), impl->getColumnNumber()) : nullptr;
}

bool TableArea::isBodyFooterOrdered() const
{
    TableRowArea* last = getLastTableRowArea();
    if (!last || last->isTableFooter())
        return true;
    for (TableRowArea* row = getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
        if (row->isTableBody())
            return true;
        if (row->isTableFooter())
            return false;
    }
    return true;
}

bool TableArea::isContentFinished() const
{
    const TableImpl* impl = tableImplOf(*this);
    TableRowArea* last = getLastTableRowArea();
    if (!last)
        return impl && impl->isRowsComplete() && impl->getRowCount() == 0;
    const int row = last->getTableRowNumber();
    if (row == 0)
        return false;
    for (int column = getNColumns(); column >= 1; --column)
        if (TableImpl::getOccupantFOTableCell(getGeneratedByNode(), row, column))
            return getOccupantTableCellArea(row, column) != nullptr;
    return true;
}

// --- Border-overridden flags.

bool TableArea::isBorderOverridden(QmSide side) const
{
    const int index = side.toRelative(getWritingMode()).getIndex();
    return index >= 0 && index < 4 && m_borderOverridden[index];
}

void TableArea::setBorderOverridden(QmSide side, bool value)
{
    const int index = side.toRelative(getWritingMode()).getIndex();
    if (index >= 0 && index < 4)
        m_borderOverridden[index] = value;
}

void TableArea::clearBorderOverridden()
{
    m_borderOverridden.fill(false);
}

// --- Room and pages.

namespace {

// The inline spans of the free rectangles that reach over the whole band [top, bottom] of the flow, in order.
std::vector<std::pair<float, float>> freeSpansOver(const QmCompoundRect& free, float top, float bottom)
{
    const float tolerance = float(ZuLength::tolerance());
    std::vector<std::pair<float, float>> spans;
    for (const ZuAreaRect& rect : free.getRects())
        if (float(rect.top) <= top + tolerance && float(rect.bottom) >= bottom - tolerance &&
            float(rect.right) - float(rect.left) > tolerance)
            spans.emplace_back(float(rect.left), float(rect.right));
    std::sort(spans.begin(), spans.end());
    return spans;
}

// Whether the spans, joined, cover [left, right].
bool holdsAcross(const std::vector<std::pair<float, float>>& spans, float left, float right)
{
    const float tolerance = float(ZuLength::tolerance());
    float reached = left;
    for (const auto& [from, to] : spans) {
        if (from > reached + tolerance)
            break;
        reached = std::max(reached, to);
    }
    return reached >= right - tolerance;
}

// The first position at or below `top` from which the region that the absolute floats leave free no longer holds
// the inline extent [left, right] across, or `top` when it does not hold it there already; auto when it holds it
// down to its end, or when the first band that does not hold it is taken across the whole flow. Floats and notes
// that take the flow's whole width stand at its edges, where the flow's own room already leaves them out (the
// notes of a CSS page only as far as the break tried cites them, which the table's rows ask for themselves).
float firstPositionBlockedAcross(const QmCompoundRect& free, float left, float right, float top)
{
    std::vector<float> edges{top};
    for (const ZuAreaRect& rect : free.getRects())
        for (const float edge : {float(rect.top), float(rect.bottom)})
            if (edge > top)
                edges.push_back(edge);
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i + 1] - edges[i] <= float(ZuLength::tolerance()))
            continue;
        const auto spans = freeSpansOver(free, edges[i], edges[i + 1]);
        if (!holdsAcross(spans, left, right))
            return spans.empty() ? NAN : edges[i];
    }
    return NAN;
}

// The room from the table's top down to where the absolute floats of its flow leave less than its width across;
// auto when they take none of it.
ZuLength roomBesideAbsoluteFloats(const TableArea& table)
{
    // A table is placed as a block: its rows take its whole width and are not narrowed by the floats of the flow
    // around it, which their cells do not see while the rows are still open. So the table's room ends where those
    // floats leave less than its width, as a block that needs its width is moved below them.
    const TableViewportArea* viewport = table.getTableViewportArea();
    if (!viewport)
        return ZuLength::autoLength();
    const auto* flow = zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea());
    if (!flow || QmSide(QmSide_before).toAbsolute(flow->getWritingMode()).getIndex() != QmSide_top ||
        !flow->hasOverlappingAbsoluteFloatArea(nullptr))
        return ZuLength::autoLength();
    const QmCompoundRect free = flow->getFlowIntrusionRect(nullptr);
    // The flow's frame seen from the viewport's content: its origin gives the viewport's offset in the flow.
    const ZuAreaRect flowSeen = viewport->getReferenceRect(flow);
    const ZuAreaRect content = viewport->getContentRect();
    const ZuAreaRect border = viewport->getBorderRect();
    // Where lines run from the right, the viewport's left position is set only as it is finished; its start
    // position, from the flow's right edge, holds from its start.
    float contentLeft = -float(flowSeen.left);
    if (QmSide(QmSide_start).toAbsolute(viewport->getWritingMode()).getIndex() == QmSide_right)
        contentLeft = float(flow->getContentRect().getWidth()) - float(viewport->getPosition(QmSide_start)) -
                      float(content.getWidth());
    const float left = float(border.left) - float(content.left) + contentLeft;
    const float right = float(border.right) - float(content.left) + contentLeft;
    // The rows' room is counted from the viewport's content edge, the band from its border edge.
    const float top = -float(flowSeen.top);
    const float borderTop = top - (float(content.top) - float(border.top));
    if (free.isEmpty() || std::isnan(left) || std::isnan(right) || std::isnan(borderTop) || !(right > left))
        return ZuLength::autoLength();
    const float blocked = firstPositionBlockedAcross(free, left, right, borderTop);
    // A table that begins where it does not fit across already stands where the intrusion search left it.
    if (!(blocked > borderTop + float(ZuLength::tolerance())))
        return ZuLength::autoLength();
    return blocked - top;
}

} // namespace

ZuLength TableArea::getRoomBesideFloats() const
{
    return roomBesideAbsoluteFloats(*this);
}

ZuLength TableArea::getAmountLimit(Area* area) const
{
    // The cell around is asked its room below and again through the floats of its flow: it measures it once.
    const TableCellArea::RoomQuestion question;
    float limit = AbsoluteReferenceArea::getAmountLimit(area);
    if (hasFlag(AreaFlag::HasNext)) {
        // A piece that goes on elsewhere has its extent already: it takes no more than that.
        float cap = getBPDimRange().value;
        if (cap > 0.0f)
            cap += float(ZuLength::tolerance());
        if (limit > cap)
            limit = cap;
    }
    const float besideFloats = getRoomBesideFloats();
    if (limit > besideFloats)
        limit = besideFloats;
    return limit;
}

namespace {

// A piece split off the previous one that still stands beside it, in the last column of its page, goes to the
// next page; the flow piece it stands in is then the column it will leave.
const NormalFlowReferenceArea* flowOfPieceMovingOn(const TableArea& piece)
{
    const Area* previous = piece.getPreviousContinued();
    if (!previous)
        return nullptr;
    const bool samePlace = previous->getParentNode() == piece.getParentNode() ||
                           (previous->getParentNode() && piece.getParentNode() &&
                            previous->getParentNode()->getParentNode() == piece.getParentNode()->getParentNode());
    if (!samePlace)
        return nullptr;
    for (Area* a = piece.getParentArea(); a; a = a->getParentArea())
        if (a->isA(NormalFlowReferenceArea::s_typeID)) {
            const auto* flow = zu_cast<NormalFlowReferenceArea>(a);
            return flow->getColumnNumber() == flow->getColumnCount() ? flow : nullptr;
        }
    return nullptr;
}

} // namespace

int TableArea::getPageNumber() const
{
    if (const NormalFlowReferenceArea* flow = flowOfPieceMovingOn(*this))
        return flow->getPageNumber() + 1;
    return AbsoluteReferenceArea::getPageNumber();
}

int TableArea::getAbsPageNumber() const
{
    if (const NormalFlowReferenceArea* flow = flowOfPieceMovingOn(*this))
        return flow->getAbsPageNumber() + 1;
    return AbsoluteReferenceArea::getAbsPageNumber();
}

// --- Life cycle.

void TableArea::begin()
{
    AbsoluteReferenceArea::begin();
}

void TableArea::finish()
{
    FObject* table = getGeneratedByNode();
    if (TableImpl* impl = table ? table->getTableImpl() : nullptr)
        impl->modifyTableBorderStyle(this);
    if (!isContentFinished()) {
        AbsoluteReferenceArea::finish();
        return;
    }
    if (TableRowArea* last = getLastTableRowArea()) {
        QmLengthRange range = last->getBPDimRange();
        range.intersectRange(last->getContentAmount());
        last->setBPDimRange(range);
    }
    sortRowAreas(true, false);
    if (hasFlag(AreaFlag::FixedBPDim)) {
        justifyTableBPDim();
    } else {
        justifyRowspanHeight();
        QmLengthRange height = QmLengthRange::fixed(getContentAmount().value);
        // A CSS table ends with the spacing after its last row (its content amount leaves it out).
        const TableImpl* impl = tableImplOf(*this);
        const float spacing = impl ? impl->getBlockSpacing() : 0.0f;
        if (isCSS() && !hasFlag(AreaFlag::HasNext) && spacing != 0.0f)
            height += QmLengthRange::fixed(spacing);
        setBPDimRange(height);
    }
    AbsoluteReferenceArea::finish();
}

void TableArea::refinish()
{
    if (TableRowArea* last = getLastTableRowArea())
        for (int column = 1; column <= getNColumns(); ++column)
            if (TableCellArea* cell = getOccupantTableCellArea(last->getTableRowNumber(), column))
                cell->refinish();
    // A later break search tests every row again.
    for (TableRowArea* row = getFirstTableRowArea(); row; row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
        row->setFlag(AreaFlag::Unbreakable, false);
    Area::refinish();
}

ZuPtr<Area> TableArea::clone(bool deep) const
{
    ZuPtr<Area> copy = AbsoluteReferenceArea::clone(deep);
    if (auto* table = zu_cast<TableArea>(copy.get())) {
        table->m_borderOverridden = m_borderOverridden;
        table->m_breakConditionAtSplit = m_breakConditionAtSplit;
        table->m_fragmentNumber = m_fragmentNumber;
        table->m_rowspanJustified = m_rowspanJustified;
        table->m_headerWithdrawn = m_headerWithdrawn;
        table->m_footerWithdrawn = m_footerWithdrawn;
        table->m_reformattedAtFinish = false;
        table->m_reformattedForBreak = false;
    }
    return copy;
}

// --- What the border code of every area reads of a table's grid.

int getTableRowCount(const Area* table)
{
    const auto* area = zu_cast<TableArea>(table);
    return area ? area->getNRows() : 0;
}

int getTableColumnCount(const Area* table)
{
    const auto* area = zu_cast<TableArea>(table);
    return area ? area->getNColumns() : 0;
}

const Area* getTableOccupantCell(const Area* table, int row, int column)
{
    const auto* area = zu_cast<TableArea>(table);
    return area ? area->getOccupantTableCellArea(row, column) : nullptr;
}

const Area* getPreviousTableRow(const Area* row)
{
    const auto* area = zu_cast<TableRowArea>(row);
    return area ? area->getPreviousTableRowArea() : nullptr;
}

const Area* getNextTableRow(const Area* row)
{
    const auto* area = zu_cast<TableRowArea>(row);
    return area ? area->getNextTableRowArea() : nullptr;
}

} // namespace GyrEngine
