// TableRowArea: what a row answers of itself, its neighbours in table order, the cells that span across it, and
// how much room its content needs. Row finishing is in TableRowFinish.cpp, row splitting with the break search.
#include "tables/TableRowArea.h"

#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuThreadOwned.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"

#include <cmath>
#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

TableRowArea::TableRowArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
    m_rowOffset = QmLengthRange::fixed(0.0f);
    // A row of a repeated header or footer belongs to that copy; content laid out again in it keeps the copy's id.
    if (generatedBy)
        if (const FContext* context = generatedBy->getFContext())
            m_fragmentId = context->m_duplicateId;
}

ZuName TableRowArea::getAreaName() const
{
    return name::TableRow;
}

Area* TableRowArea::getTableArea() const
{
    return zu_cast<TableArea>(getAncestorByName(name::Table));
}

bool TableRowArea::isBorderSeparate() const
{
    const Area* table = getTableArea();
    return table && table->isBorderSeparate();
}

bool TableRowArea::canHaveBackground() const
{
    // In the separated model the cells paint the row's background; in the collapsing model a row under a cell
    // that comes down from the row before cannot paint one of its own.
    if (isBorderSeparate())
        return false;
    return !hasCellSpannedWithPreviousRow();
}

const QmBorder* TableRowArea::getBorder() const
{
    if (hasFlag(AreaFlag::Border | AreaFlag::SpecialBorder))
        return &m_border;
    if (isBorderSeparate())
        return nullptr;
    const Area* table = getTableArea();
    return table && table->hasFlag(AreaFlag::Border) ? &m_border : nullptr;
}

bool TableRowArea::isTableHeader() const
{
    return m_rowGroupType == name::table_header;
}

bool TableRowArea::isTableBody() const
{
    return m_rowGroupType == name::table_body;
}

bool TableRowArea::isTableFooter() const
{
    return m_rowGroupType == name::table_footer;
}

TableCellArea* TableRowArea::getTableCellArea(int column) const
{
    // Every cell lookup by grid position comes here, so the cells are found through an index by column. The cells
    // of a row stand at its head in column order (pieces carried over are put in their place): an entry holds
    // while its cell stands in the row under that column, first or after a cell of an earlier column.
    const bool indexed = column >= 1;
    const auto slot = indexed ? static_cast<std::size_t>(column - 1) : 0;
    if (indexed && slot < m_cellIndex.size() && m_cellIndex[slot] && zu_cast<TableCellArea>(getFirstChildArea())) {
        auto* cell = zu_cast<TableCellArea>(m_cellIndex[slot].get());
        const auto* before = cell ? zu_cast<TableCellArea>(cell->getPreviousSiblingArea()) : nullptr;
        if (cell && cell->getParentNode() == this && cell->getTableColumnNumber() == column &&
            (before ? before->getTableColumnNumber() < column : !cell->getPreviousSiblingArea()))
            return cell;
        m_cellIndex[slot] = nullptr;
    }
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* cell = zu_cast<TableCellArea>(child);
        if (!cell)
            break;
        if (cell->getTableColumnNumber() == column) {
            if (indexed) {
                if (m_cellIndex.size() <= slot)
                    m_cellIndex.resize(slot + 1);
                m_cellIndex[slot] = cell;
            }
            return cell;
        }
    }
    return nullptr;
}

// The background of a row without one of its own comes from its group.
FObject* Area::tableRowGroupFO() const
{
    const auto* row = zu_cast<TableRowArea>(this);
    return row ? row->getRowGroupFO() : nullptr;
}

FObject* TableRowArea::getRowGroupFO() const
{
    FObject* fo = getGeneratedByNode();
    if (!fo)
        return nullptr;
    FObject* group = fo;
    if (fo->getFOName() == name::table_row) {
        group = zu_cast<FObject>(fo->getParentNode());
        if (!group)
            return nullptr;
    }
    if (group->isMarker()) {
        const Area* table = getTableArea();
        return FOMarker::getRetrieverFO(group, table ? table->getGeneratedByNode() : nullptr, nullptr);
    }
    return group;
}

namespace {

// Steps from `row` over the footer rows in one direction; the first row that is no footer row, or null.
TableRowArea* skipFooterRows(Area* from, bool forward)
{
    for (Area* area = from; area; area = forward ? area->getNextSiblingArea() : area->getPreviousSiblingArea()) {
        auto* row = zu_cast<TableRowArea>(area);
        if (!row)
            return nullptr;
        if (!row->isTableFooter())
            return row;
    }
    return nullptr;
}

} // namespace

TableRowArea* TableRowArea::getPreviousTableRowArea() const
{
    auto* previous = zu_cast<TableRowArea>(getPreviousSiblingArea());
    if ((!previous || previous->isTableHeader()) && isTableFooter()) {
        // The footer stands before the body in the area order: the row before it is the last body row.
        const auto* table = zu_cast<TableArea>(getTableArea());
        return table ? skipFooterRows(table->getLastTableRowArea(), false) : nullptr;
    }
    if (!previous)
        return nullptr;
    if (previous->isTableFooter() && isTableBody())
        return skipFooterRows(previous, false);
    return previous;
}

TableRowArea* TableRowArea::getNextTableRowArea() const
{
    if (auto* next = zu_cast<TableRowArea>(getNextSiblingArea())) {
        if (isTableFooter() && next->isTableBody())
            return nullptr;
        if (next->isTableFooter() && isTableHeader())
            return skipFooterRows(next, true);
        return next;
    }
    if (!isTableBody())
        return nullptr;
    const auto* table = zu_cast<TableArea>(getTableArea());
    return table ? table->getTableFooterRowArea() : nullptr;
}

namespace {

// The grid of the table that holds the row, with its column count; null without one.
const TableImpl* gridTable(const TableRowArea& row)
{
    const Area* table = row.getTableArea();
    const FObject* tableFO = table ? table->getGeneratedByNode() : nullptr;
    return tableFO ? tableFO->getTableImpl() : nullptr;
}

} // namespace

bool TableRowArea::hasCellSpannedWithNextRow() const
{
    const TableImpl* table = gridTable(*this);
    return table && table->anyOccupantOfRow(m_rowNumber, table->getColumnCount(), [this](const FObject& cell) {
        const TableCellImpl* impl = cell.getTableCellImpl();
        return impl && impl->getLastRowNumber() > m_rowNumber;
    });
}

bool TableRowArea::hasCellSpannedWithPreviousRow() const
{
    const TableImpl* table = gridTable(*this);
    return table && table->anyOccupantOfRow(m_rowNumber, table->getColumnCount(), [this](const FObject& cell) {
        const TableCellImpl* impl = cell.getTableCellImpl();
        return impl && impl->getRowNumber() < m_rowNumber;
    });
}

bool TableRowArea::isFixedRowHeight(ZuLength tolerance) const
{
    if (!hasFlag(AreaFlag::FixedBPDim))
        return false;
    float t = std::fabs(float(tolerance));
    if (!std::isnan(t))
        t += float(ZuLength::tolerance());
    const QmLengthRange specified(getFOTrait(fp::block_progression_dimension));
    const float d = float(getBPDimRange().value) - float(specified.value);
    return -t <= d && d <= t;
}

ZuLength TableRowArea::getAmountLimit(Area* area) const
{
    const Area* table = getTableArea();
    if (!table)
        return AbsoluteReferenceArea::getAmountLimit(area);
    float limit = float(table->getAmountLimit(area)) - float(m_rowOffset.value);
    // While a piece is laid out its footer stands right after the header, inside the offset of every body row; a
    // finished piece puts it last, below the body. A body row laid out again there leaves the footer its room below.
    if (const auto* piece = zu_cast<TableArea>(const_cast<Area*>(table)); piece && isTableBody())
        if (const TableRowArea* last = piece->getLastTableRowArea(); last && last != this && last->isTableFooter())
            limit -= float(piece->getTableFooterHeight().value);
    return limit;
}

namespace {

// Whether an unfinished cell is still laid out in a multi-column container, which gives it no amount yet: the
// walk goes down from the cell's open area (its last unfinished normal area) through the open block containers, and
// a container of fixed height ends it.
bool insideOpenColumns(Area* open)
{
    for (Area* area = open; zu_cast<BlockViewportArea>(area);) {
        Area* content = area->getFirstChildArea();
        if (!content || content->hasFlag(AreaFlag::FixedBPDim))
            return false;
        if (content->getAreaName() == name::MultiColumnRef)
            return true;
        area = content->getLastUnfinishedNormalArea();
    }
    return false;
}

// The cell's flow amount with its border and padding before and after.
QmLengthRange cellExtent(const TableCellArea& cell, const QmLengthRange& flowAmount)
{
    return addToKnown(flowAmount, float(cell.getBorder2PlusPadding(QmSide(QmSide_before))) +
                                      float(cell.getBorder2PlusPadding(QmSide(QmSide_after))));
}

} // namespace

QmLengthRange TableRowArea::getContentAmount() const
{
    QmLengthRange result = QmLengthRange::fixed(0.0f);
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* cell = zu_cast<TableCellArea>(child);
        if (!cell)
            break;
        const bool finished = cell->isFinished();
        if (cell->getRowspan() >= 2 &&
            !(finished && hasFlag(AreaFlag::HasNext) && cell->getTableRowNumber() == getTableRowNumber()))
            continue;
        if (finished) {
            result.toLargerEachValue(cellExtent(*cell, cell->getContentAmount(false, false)));
            continue;
        }
        // The open area is looked for once, for both questions: the room check asks the open row's amount at the
        // start and end of every block in it, and each search walks the cell's content back from its end.
        Area* open = cell->getLastUnfinishedNormalArea();
        if (!insideOpenColumns(open))
            result.toLargerEachValue(cellExtent(*cell, cell->getOpenContentAmount(open, false, true)));
    }

    // Cells that came down from earlier rows and end here (or go on into a later piece) reach this far below the
    // row's top.
    if (isFinished() && hasCellSpannedWithPreviousRow()) {
        const auto* table = zu_cast<TableArea>(getTableArea());
        const int columns = table ? table->getNColumns() : 0;
        for (int column = 1; column <= columns; ++column) {
            TableCellArea* cell = table->getOccupantTableCellArea(m_rowNumber, column);
            if (!cell || cell->getTableRowNumber() >= m_rowNumber)
                continue;
            const bool endsHere = cell->getTableRowNumber() + cell->getRowspan() - 1 == m_rowNumber;
            if (!endsHere && !cell->hasFlag(AreaFlag::HasNext))
                continue;
            const auto* holder = zu_cast<TableRowArea>(cell->getParentArea());
            if (!holder)
                continue;
            const QmLengthRange shift = difference(m_rowOffset, holder->getRowOffset());
            result.toLargerEachValue(subtractFromKnown(cellExtent(*cell, cell->getContentAmount()), shift));
        }
    }
    return result;
}

namespace {

// The answers of the later pages asked during one question of a row: a page that the pieces of several rows reach
// is walked once, however many of them ask it, and each asks only the pages after its own.
struct LaterPages
{
    int depth = 0;
    std::vector<std::pair<const Area*, bool>> finished;
};
thread_local ZuCommonNS::ZuThreadOwned<LaterPages> t_laterPages;

bool isLaterPageFinished(const Area* page)
{
    for (const auto& [asked, finished] : t_laterPages->finished)
        if (asked == page)
            return finished;
    ++t_laterPages->depth;
    const bool finished = page->isFinished();
    --t_laterPages->depth;
    t_laterPages->finished.emplace_back(page, finished);
    return finished;
}

} // namespace

bool TableRowArea::hasUnfinishedAreas() const
{
    // The answers hold for this question only: the tree changes between questions.
    struct Forget
    {
        ~Forget()
        {
            if (t_laterPages->depth == 0)
                t_laterPages->finished.clear();
        }
    } forget;

    if (!isTableBody())
        return false;
    if (m_splitPending)
        return true;
    // The cells' next pieces are asked before the content of the cells, which is far larger: a row that goes on
    // answers from its cells alone.
    const Area* own = nullptr;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const auto* cell = zu_cast<TableCellArea>(child);
        Area* piece = cell ? cell->getNextContinued() : nullptr;
        if (!piece)
            continue;
        if (piece->getParentNode() == this)
            return true;
        const Area* page = piece->getContainingPage();
        if (!page || page->hasFlag(AreaFlag::Unfinished))
            return true;
        // A later page that is closed but not finished can still be laid out again, and a re-layout there reaches
        // back through the cells' earlier pieces to this row: a cell begun again begins in the row's first piece.
        // A piece on this row's own page (a table cut but not yet moved on) is asked by the open mark alone, since
        // that page asks this row.
        if (!own)
            own = getContainingPage();
        if (own && page->getAbsPageNumber() > own->getAbsPageNumber() && !isLaterPageFinished(page))
            return true;
    }
    return Area::hasUnfinishedAreas();
}

ZuPtr<Area> TableRowArea::clone(bool deep) const
{
    ZuPtr<Area> copy = AbsoluteReferenceArea::clone(deep);
    if (auto* row = zu_cast<TableRowArea>(copy.get())) {
        row->m_rowNumber = m_rowNumber;
        row->m_rowOffset = m_rowOffset;
        row->m_rowGroupType = m_rowGroupType;
        row->m_splitPending = false;
        row->m_fragmentId.remove();
    }
    return copy;
}

} // namespace GyrEngine
