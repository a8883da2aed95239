// TableCellArea: a cell's place in the grid, its neighbours across each side, the border and padding it gives up
// on each side, and its extent and room when it spans rows.
#include "tables/TableCellArea.h"

#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellBorders.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

ZuName TableCellArea::getAreaName() const
{
    return name::TableCell;
}

void TableCellArea::setRepeatedMarker(FObject* marker)
{
    m_repeatedMarker = marker;
}

// --- The grid position.

namespace {

// A cell area read back from a file has no formatting object: its numbers are traits, at least 1, columns no more
// than a table may have, rows far enough below the largest integer that a number and a span add up safely.
int loadedNumber(const TableCellArea& area, FPName trait)
{
    const bool column = trait == fp::column_number || trait == fp::cell_column_span;
    const int number = area.getTrait(trait).getIntegerValue();
    return std::clamp(number, 1, column ? TableImpl::s_maxColumns : INT_MAX / 4);
}

} // namespace

int TableCellArea::getTableColumnNumber() const
{
    const FObject* fo = getGeneratedByNode();
    const TableCellImpl* cell = fo ? fo->getTableCellImpl() : nullptr;
    return cell ? cell->getColumnNumber() : loadedNumber(*this, fp::column_number);
}

int TableCellArea::getTableRowNumber() const
{
    const FObject* fo = getGeneratedByNode();
    const TableCellImpl* cell = fo ? fo->getTableCellImpl() : nullptr;
    return cell ? cell->getRowNumber() : loadedNumber(*this, fp::row_number);
}

int TableCellArea::getColspan() const
{
    const FObject* fo = getGeneratedByNode();
    const TableCellImpl* cell = fo ? fo->getTableCellImpl() : nullptr;
    return cell ? cell->getColumnSpan() : loadedNumber(*this, fp::cell_column_span);
}

int TableCellArea::getRowspan() const
{
    const FObject* fo = getGeneratedByNode();
    const TableCellImpl* cell = fo ? fo->getTableCellImpl() : nullptr;
    return cell ? cell->getRowSpan() : loadedNumber(*this, fp::cell_row_span);
}

Area* TableCellArea::getTableArea() const
{
    const Area* parent = getParentArea();
    return parent ? parent->getTableArea() : nullptr;
}

bool TableCellArea::isBorderSeparate() const
{
    if (m_borderSeparate)
        return *m_borderSeparate;
    const Area* table = getTableArea();
    const auto* tableArea = zu_cast<TableArea>(table);
    if (const TableViewportArea* viewport = tableArea ? tableArea->getTableViewportArea() : nullptr)
        m_borderSeparate = viewport->isBorderSeparate();
    return !table || table->isBorderSeparate();
}

ZuLength TableCellArea::getRowOrigin(bool horizontal) const
{
    const auto* row = zu_cast<TableRowArea>(getParentArea());
    if (!row)
        return 0.0f;
    const ZuAreaRect box = row->getContentRect();
    const ZuLength origin = horizontal ? box.left : box.top;
    return origin.isAuto() ? ZuLength(0.0f) : origin;
}

ZuLength TableCellArea::getCellProgressPos() const
{
    return float(getPosition(QmSide(QmSide_start))) - float(m_borderPadding.getBorderWidth(QmSide_start)) / 2.0f;
}

// --- Edges and neighbours.

namespace {

// Whether a relative side of a cell lies on an outer edge of its table area (null: the cell stands in none).
bool liesOnTableEdge(const TableCellArea& cell, const TableArea* table, QmSide side)
{
    if (!table || !side.isRelative())
        return false;
    switch (side.getIndex()) {
    case QmSide_before:
        return cell.getParentArea() == table->getFirstTableRowArea();
    case QmSide_after: {
        const auto* last = zu_cast<TableRowArea>(table->getLastChildArea());
        const auto* row = zu_cast<TableRowArea>(cell.getParentArea());
        return last && row && last->getRowGroupType() == row->getRowGroupType() &&
               cell.getTableRowNumber() + cell.getRowspan() > last->getTableRowNumber();
    }
    case QmSide_start:
        return cell.getTableColumnNumber() < 2;
    case QmSide_end:
        return cell.getTableColumnNumber() + cell.getColspan() > table->getNColumns();
    default:
        return false;
    }
}

} // namespace

bool TableCellArea::isTableEdge(QmSide side) const
{
    return liesOnTableEdge(*this, zu_cast<TableArea>(getTableArea()), side);
}

bool TableCellArea::isBorderOverridden(QmSide side) const
{
    // The table area is looked up once for the border model, the edges and the table's own borders: drawing asks
    // this of every side of every cell, and of its neighbours, several times.
    const Area* table = getTableArea();
    if (!table || table->isBorderSeparate())
        return false;
    const QmSide relative = side.toRelative(getWritingMode());
    // Read back from a file, the record says it: the file marks such a side.
    if (!getGeneratedByNode())
        return m_borderPadding.getOverridden(QmSideEnum(relative.getIndex())) ==
               BorderPadding::Overridden::WhollyOverridden;
    if (liesOnTableEdge(*this, zu_cast<TableArea>(table), relative))
        return !table->isBorderOverridden(relative);
    return m_borderPadding.getOverridden(QmSideEnum(relative.getIndex())) ==
           BorderPadding::Overridden::WhollyOverridden;
}

QmBorder::SideBorder TableCellArea::getBorderSide(QmSide side) const
{
    const QmSide relative = side.toRelative(getWritingMode());
    if (!relative.isRelative())
        return {0.0f, isBorderOverridden(side) ? ZuName(name::none) : ZuName(), ZuColor::noColor(), nullptr};
    const auto index = QmSideEnum(relative.getIndex());
    QmBorder::SideBorder result;
    result.width = hasFlag(AreaFlag::Border) ? m_borderPadding.getOwnBorderWidth(index) : ZuLength(0.0f);
    if (isBorderOverridden(side)) {
        result.style = name::none;
        result.color = ZuColor::noColor();
    } else {
        result.style = m_borderPadding.getBorderStyle(index);
        result.color = m_borderPadding.getBorderColor(index);
    }
    result.partial = m_borderPadding.getPartialOverridden(index);
    return result;
}

TableCellArea* TableCellArea::getAdjacentCell(QmSide side, int offset) const
{
    const auto* table = zu_cast<TableArea>(getTableArea());
    if (!table)
        return nullptr;
    const int r = getTableRowNumber();
    const int c = getTableColumnNumber();
    switch (side.toRelative(getWritingMode()).getIndex()) {
    case QmSide_start:
        return table->getOccupantTableCellArea(r + offset, c - 1);
    case QmSide_end:
        return table->getOccupantTableCellArea(r + offset, c + getColspan());
    case QmSide_before: {
        const auto* row = zu_cast<TableRowArea>(getParentArea());
        const TableRowArea* previous = row ? row->getPreviousTableRowArea() : nullptr;
        return previous ? table->getOccupantTableCellArea(previous->getTableRowNumber(), c + offset) : nullptr;
    }
    case QmSide_after: {
        const auto* row = zu_cast<TableRowArea>(getParentArea());
        if (!row)
            return nullptr;
        const int below = r + getRowspan();
        // Rows still covered by this cell's span are passed; a row of another group is the neighbour at once.
        for (const TableRowArea* next = row->getNextTableRowArea(); next; next = next->getNextTableRowArea()) {
            TableCellArea* cell = table->getOccupantTableCellArea(next->getTableRowNumber(), c + offset);
            if (!cell)
                return nullptr;
            if (next->getRowGroupType() != row->getRowGroupType() || cell->getTableRowNumber() == below)
                return cell;
            if (cell->getTableRowNumber() > below)
                return nullptr;
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// --- Border and padding shares.

ZuLength TableCellArea::getBorder2PlusPadding(QmSide side) const
{
    if (isBorderSeparate())
        return getBorderPlusPadding(side);
    // Half of a collapsed border lies outside the cell.
    const QmSide relative = side.toRelative(getWritingMode());
    const auto index = QmSideEnum(relative.getIndex());
    const ZuLength border = m_borderPadding.getBorderWidth(index);
    if (border.isAuto())
        return border;
    // The padding is the record's, as Area::getPadding answers for a cell, read here without finding the cell
    // again: the flow asks for these shares of the open row's cells after every line.
    const float padding =
        hasFlag(AreaFlag::Padding) && relative.isRelative() ? float(m_borderPadding.getPadding(index)) : 0.0f;
    return float(border) / 2.0f + padding;
}

ZuLength TableCellArea::getBorder2PlusPaddingAfterConditional(bool discard) const
{
    const Area* table = getTableArea();
    FObject* tableFO = table ? table->getGeneratedByNode() : nullptr;
    const TableImpl* impl = tableFO ? tableFO->getTableImpl() : nullptr;
    // A footer repeated at the break closes the cell there: its after border and padding stay whole.
    if (impl && impl->hasFooter() && !tableFO->isTableOmitFooterAtBreak(nullptr, BreakCondition()))
        return discard ? ZuLength(0.0f) : getBorder2PlusPadding(QmSide(QmSide_after));

    float share = 0.0f;
    const AfterDiscards discards = getAfterDiscards();
    if (discards.border == discard) {
        float width = m_borderPadding.getBorderWidth(QmSide_after);
        if (!isBorderSeparate() && !std::isnan(width))
            width /= 2.0f;
        share = width;
    }
    if (discards.padding == discard && !std::isnan(share))
        share += float(getPadding(QmSide(QmSide_after)));
    return share;
}

TableCellArea::AfterDiscards TableCellArea::getAfterDiscards() const
{
    if (!m_afterDiscards)
        m_afterDiscards = AfterDiscards{QmLengthConditional(getTrait(fp::border_after_width), true).discard,
                                        QmLengthConditional(getTrait(fp::padding_after), true).discard};
    return *m_afterDiscards;
}

// --- Extent and room.

QmLengthRange TableCellArea::getBPDimRange() const
{
    if (!m_bpDim.value.isAuto())
        return FlowReferenceArea::getBPDimRange();
    const float bp =
        float(getBorder2PlusPadding(QmSide(QmSide_after))) + float(getBorder2PlusPadding(QmSide(QmSide_before)));
    const QmLengthRange bpRange = QmLengthRange::fixed(bp);
    const auto* row = zu_cast<TableRowArea>(getParentArea());
    if (!row)
        return FlowReferenceArea::getBPDimRange();
    if (getRowspan() == 1 || row->hasFlag(AreaFlag::HasNext))
        return difference(row->getBPDimRange(), bpRange);

    // A cell that spans rows reaches from its own row's top to the bottom of its last row.
    const auto* table = zu_cast<TableArea>(getTableArea());
    if (!table)
        return difference(row->getBPDimRange(), bpRange);
    // A piece standing in its last row (a piece of that row split at a break) reaches the bottom of that very row.
    const int lastNumber = getTableRowNumber() + getRowspan() - 1;
    const TableRowArea* last = row->getTableRowNumber() == lastNumber ? row : table->getTableRowArea(lastNumber);
    if (!last && !row->hasFlag(AreaFlag::FixedBPDim) && row->isTableBody()) {
        const TableRowArea* lastRow = table->getLastTableRowArea();
        if (lastRow && lastRow->getTableRowNumber() > getTableRowNumber())
            last = lastRow;
    }
    if (!last) {
        // Not laid out that far yet: as tall as the row, or as the room left in the table below the row.
        QmLengthRange reach = row->getBPDimRange();
        reach.toLargerEachValue(
            difference(table->getBPDimRange(), QmLengthRange::fixed(row->getPosition(QmSide(QmSide_before)))));
        return difference(reach, bpRange);
    }
    QmLengthRange reach = difference(last->getRowOffset(), row->getRowOffset());
    reach += last->getBPDimRange();
    return subtractFromKnown(reach, bpRange);
}

namespace {

// The serials of the break search scopes open on this thread, outermost first. A serial is taken from a count
// that every thread shares, so that a record made on one thread never names a scope open on another.
thread_local std::vector<std::uint64_t> t_openSearches;
std::atomic<std::uint64_t> s_nextSearchSerial{1};
// The serial of the innermost question of a table's room open on this thread (0: none), from the same count.
thread_local std::uint64_t t_roomQuestion = 0;

} // namespace

TableCellArea::BreakSearchScope::BreakSearchScope(FlowReferenceArea& flow)
{
    auto* cell = zu_cast<TableCellArea>(&flow);
    if (!cell)
        return;
    SearchedRoom& room = cell->m_searchedRoom;
    // A search of the cell under way on this thread already keeps its room for this one.
    if (isOpen(room.depth, room.serial))
        return;
    room = SearchedRoom{};
    room.serial = s_nextSearchSerial.fetch_add(1, std::memory_order_relaxed);
    room.depth = t_openSearches.size();
    t_openSearches.push_back(room.serial);
    m_opened = true;
}

TableCellArea::BreakSearchScope::~BreakSearchScope()
{
    // The cell may be gone: its record lapses with the serial, unread.
    if (m_opened)
        t_openSearches.pop_back();
}

bool TableCellArea::BreakSearchScope::isOpen(std::size_t depth, std::uint64_t serial)
{
    const std::vector<std::uint64_t>& open = t_openSearches;
    return serial != 0 && depth < open.size() && open[depth] == serial;
}

TableCellArea::RoomQuestion::RoomQuestion() : m_outer(t_roomQuestion)
{
    t_roomQuestion = s_nextSearchSerial.fetch_add(1, std::memory_order_relaxed);
}

TableCellArea::RoomQuestion::~RoomQuestion()
{
    t_roomQuestion = m_outer;
}

std::uint64_t TableCellArea::RoomQuestion::current()
{
    return t_roomQuestion;
}

ZuLength TableCellArea::getAmountLimit(Area* child) const
{
    SearchedRoom& room = m_searchedRoom;
    const bool searched = BreakSearchScope::isOpen(room.depth, room.serial);
    // A cell outside a row answers as a flow, which its own rectangle's measure asks otherwise.
    const std::uint64_t question = zu_cast<TableRowArea>(getParentArea()) ? RoomQuestion::current() : 0;
    if (child || (!searched && question == 0) || !ViewportExtentScope::namesNone())
        return measureAmountLimit(child);
    const std::uint64_t changes = DerivedRangeMemo::changes();
    if (room.known && room.changes == changes && (searched || (question != 0 && room.question == question)))
        return room.limit;
    const ZuLength limit = measureAmountLimit(nullptr);
    // A measure that changed a range on its way (a trial range) is not kept.
    if (DerivedRangeMemo::changes() == changes) {
        room.known = true;
        room.changes = changes;
        room.limit = limit;
        room.question = question;
    }
    return limit;
}

ZuLength TableCellArea::measureAmountLimit(Area* child) const
{
    const float amount =
        float(getBorder2PlusPaddingAfterConditional(false)) + float(getBorder2PlusPadding(QmSide(QmSide_before)));
    const auto* row = zu_cast<TableRowArea>(getParentArea());
    if (!row)
        return FlowReferenceArea::getAmountLimit(child);
    if (getRowspan() == 1)
        return float(row->getAmountLimit(child)) - amount;
    const auto* table = zu_cast<TableArea>(getTableArea());
    const TableRowArea* last = table ? table->getTableRowArea(getTableRowNumber() + getRowspan() - 1) : nullptr;
    // A continued piece stands in a later row: the room counts from the row where the cell began.
    while (getTableRowNumber() < row->getTableRowNumber()) {
        const auto* before = zu_cast<TableRowArea>(row->getPreviousSiblingArea());
        if (!before || before->getTableRowNumber() < getTableRowNumber())
            break;
        row = before;
    }
    if (!last)
        return float(row->getAmountLimit(child)) - amount;
    return float(last->getRowOffset().value) - float(row->getRowOffset().value) + float(last->getAmountLimit(child)) -
           amount;
}

ZuLength TableCellArea::getTurnedContentRoom(ZuLength left) const
{
    const FObject* fo = getFObject();
    const TableCellImpl* impl = fo ? fo->getTableCellImpl() : nullptr;
    if (!impl || std::isnan(impl->widths().measuredRoom))
        return left;
    // Lines that run no longer than the room they were measured in break there as they did, and a room no shorter
    // than the longest of them breaks them the same: the cell keeps the width its column was measured for. A row
    // lower on the page with less room than that does not fit, and moves on, as a row too tall for the room left.
    const TableCellImpl::Widths& widths = impl->widths();
    const ZuLength room = std::min<ZuLength>(left, widths.measuredRoom);
    return std::isnan(widths.turnedLineLength) ? room : std::max<ZuLength>(room, widths.turnedLineLength);
}

QmLengthRange TableCellArea::getFirstLineBaselineBefore() const
{
    QmLengthRange sum = QmLengthRange::fixed(0.0f);
    const Area* first = getFirstChildArea();
    if (!first)
        return QmLengthRange::allAuto();
    BlockProgressItem item(first, ProgressItem::ItemType::Open);
    for (; !item.isNone(); item.nextItem()) {
        if (item.getType() == ProgressItem::ItemType::Open) {
            sum += item.getItemDim();
            continue;
        }
        if (item.getType() != ProgressItem::ItemType::Line)
            break;
        const Area* line = item.getArea();
        const float baseline = float(line->getBPDimRange().value) - float(line->getBaselineAfter()) +
                               float(line->getAllocContentOffset(QmSide(QmSide_before))) +
                               float(line->getAllocContentOffset(QmSide(QmSide_after)));
        return addToKnown(sum, baseline);
    }
    return QmLengthRange::allAuto();
}

namespace {

// Whether `test` holds for a side float of the cell's flow or of a box within it; floats and lines are not entered.
template <typename Test> bool anySideFloatIn(const TableCellArea& cell, Test test)
{
    std::vector<const Area*> pending{&cell};
    while (!pending.empty()) {
        const Area* area = pending.back();
        pending.pop_back();
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (const auto* floatArea = zu_cast<RelativeFloatArea>(child)) {
                if (test(*floatArea))
                    return true;
            } else if (!child->isFloat() && !child->isLineArea()) {
                pending.push_back(child);
            }
    }
    return false;
}

} // namespace

bool TableCellArea::holdsSideFloatWaitingInItsBoxes() const
{
    return anySideFloatIn(*this, [](const RelativeFloatArea& floatArea) { return !floatArea.isPlaced(); });
}

bool TableCellArea::holdsFloatCarriedFromItsAnchor() const
{
    return anySideFloatIn(*this, [this](const RelativeFloatArea& floatArea) {
        const Area* anchor = floatArea.getAnchorArea();
        return !floatArea.hasFlag(AreaFlag::HasPrevious) && anchor && !anchor->isDescendantOf(this);
    });
}

namespace {

// Whether a side float placed in the cell's flow reaches past the cell's room while the rest of the cell's content
// ends within it, and the float's first line stands within that room. Below a room too short for that line (a page
// float taller than the page pushing the table past the foot before it goes on), a cut would keep that line past
// the room all the same, and the rest, cut again on each page after, one line a page.
bool sideFloatPassesRoom(const TableCellArea& cell)
{
    const float limit = float(cell.getAmountLimit(nullptr)) + float(ZuLength::tolerance());
    if (const Area* last = floatwalk::lastNormalChild(&cell);
        last && float(last->getPosition(QmSide(QmSide_before))) + float(last->getBPDimRange().value) > limit)
        return false;
    for (const Area* child = cell.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* floatArea = zu_cast<RelativeFloatArea>(child); floatArea && floatArea->isPlaced()) {
            const float top = float(floatArea->getPosition(QmSide(QmSide_before)));
            if (top + float(floatArea->getBPDimRange().value) > limit && top + firstLineExtent(*floatArea) <= limit)
                return true;
        }
    return false;
}

} // namespace

TableCellArea* TableCellArea::cutAtSideFloat(FlowSplitOptions options, KeepStrength keep)
{
    if (!sideFloatPassesRoom(*this))
        return nullptr;
    options.forceSplit = true;
    return zu_cast<TableCellArea>(splitFlowReferenceArea(nullptr, options, keep));
}

bool TableCellArea::isRelativeAlignBaseline() const
{
    // relative-align first: it is seldom baseline, and the answer then needs no second trait.
    if (!m_relativeAlignBaseline)
        m_relativeAlignBaseline = getTrait(fp::relative_align).getNameValue() == name::baseline &&
                                  getTrait(fp::display_align).getNameValue() == name::auto_;
    return *m_relativeAlignBaseline;
}

// --- Layout.

void TableCellArea::refinish()
{
    FlowReferenceArea::refinish();
    if (!isCSS())
        return;
    // A CSS cell whose content is one block container of its own element: the container takes the cell's height.
    auto* viewport = zu_cast<BlockViewportArea>(getFirstChildArea());
    if (!viewport || viewport->getGeneratedByNode() != getGeneratedByNode())
        return;
    auto* flow = zu_cast<FlowReferenceArea>(viewport->getFirstChildArea());
    if (!flow)
        return;
    viewport->setBPDim(getBPDimRange().value);
    if (flow->isBpIpSwapped())
        flow->setIPDim(ZuLength::autoLength());
    flow->refinish2();
}

ZuPtr<Area> TableCellArea::clone(bool deep) const
{
    ZuPtr<Area> copy = FlowReferenceArea::clone(deep);
    if (auto* cell = zu_cast<TableCellArea>(copy.get()))
        cell->m_borderPadding = m_borderPadding;
    return copy;
}

// --- Splitting a cell: a conditional border or padding is dropped on both sides of the break.

void Area::splitTableCellBorders(Area* piece)
{
    auto* before = zu_cast<TableCellArea>(this);
    auto* after = zu_cast<TableCellArea>(piece);
    const FObject* fo = getGeneratedByNode();
    if (!before || !after || !fo || !hasFlag(AreaFlag::Border | AreaFlag::Padding))
        return;
    auto discarded = [fo](FPName name) { return QmLengthConditional(fo->getComputedProperty(name), true).discard; };
    if (discarded(fp::border_after_width))
        before->borderPadding().setBorderWidth(QmSide_after, 0.0f);
    if (discarded(fp::padding_after))
        before->borderPadding().setPadding(QmSide_after, 0.0f);
    if (discarded(fp::border_before_width))
        after->borderPadding().setBorderWidth(QmSide_before, 0.0f);
    if (discarded(fp::padding_before))
        after->borderPadding().setPadding(QmSide_before, 0.0f);
}

// --- The background a cell shows.

namespace {

bool hasBackground(const FObject* fo)
{
    return fo && fo->hasFlag(FOFlag::BackgroundSpecified);
}

// A CSS column without a background of its own shows its column group's.
FObject* columnOrItsGroup(FObject* column)
{
    if (!column || !column->isCSS() || hasBackground(column) || column->getFOName() != name::table_column)
        return column;
    FObject* group = column->getParentFO();
    return group && group->getFOName() == name::table_column_group ? group : column;
}

} // namespace

// The background a cell shows: its own when it has one. Without one, a cell of collapsed borders that spans, or
// whose row holds a cell reaching down from the row above, takes its row's or its column's; with separate borders
// every cell takes its row's, else that of the first column element that covers its first column.
FObject* Area::tableCellBackgroundSetup(FObject* setup) const
{
    if (hasBackground(setup))
        return setup;
    const int column = getTableColumnNumber();
    const int columnSpan = getColspan();
    const int rowSpan = getRowspan();
    const bool separate = isBorderSeparate();
    // Only collapsed borders ask about the row's cells, which costs a look at each of its columns.
    const auto* row = separate ? nullptr : zu_cast<TableRowArea>(getParentArea());
    const bool spannedFromAbove = row && row->hasCellSpannedWithPreviousRow();
    if (!separate && columnSpan + rowSpan < 3 && !spannedFromAbove)
        return setup;

    FObject* rowSetup = getParentArea() ? getParentArea()->getBackgroundSetupBy() : nullptr;
    const Area* tableArea = getTableArea();
    FObject* table = tableArea ? tableArea->getGeneratedByNode() : nullptr;
    const TableImpl* impl = table ? table->getTableImpl() : nullptr;
    const bool css = isCSS();

    if (!separate) {
        if (hasBackground(rowSetup))
            return spannedFromAbove || rowSpan >= 2 ? rowSetup : setup;
        FObject* columnSetup =
            impl ? impl->getFOTableColumn(table, column, css ? 1 : columnSpan, false, false, false) : nullptr;
        return hasBackground(columnSetup) ? columnSetup : setup;
    }

    if (css && !hasBackground(rowSetup) && column != 0 && impl)
        rowSetup = impl->getFOTableColumn(table, column, 1, false, false, false);
    if (hasBackground(rowSetup))
        return rowSetup;
    if (!impl || !impl->hasColumnBackground())
        return setup;
    // The columns that cover the cell's first column: starting at it or before it, as wide as the cell or wider.
    const int columnCount = impl->getColumnCount();
    for (int start = column; start >= 1; --start) {
        for (int span = std::max(columnSpan, 1);; ++span) {
            FObject* candidate = impl->getFOTableColumn2(table, column, start, span);
            if (css)
                candidate = columnOrItsGroup(candidate);
            if (hasBackground(candidate))
                return candidate;
            if (columnCount < span + start)
                break;
        }
    }
    return setup;
}

// A cell's visibility is its own (an empty cell hidden in the separated model sets it on its area), else its
// object's.
ZuValue Area::tableCellVisibility() const
{
    if (const ZuValue& own = getAttributeValueNS({}, fp::visibility.toName()); !own.isNull())
        return own;
    FObject* fo = getGeneratedByNode();
    return fo ? fo->getComputedProperty(fp::visibility) : ZuValue();
}

// --- What the border and padding queries of every area read of a cell.

ZuCommonNS::ZuLength getCellResolvedPadding(const Area* cell, QmSide side)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    return area && side.isRelative() ? area->borderPadding().getPadding(QmSideEnum(side.getIndex())) : ZuLength(0.0f);
}

ZuCommonNS::ZuLength getCellBorderWidth(const Area* cell, QmSide side, bool resolved)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    if (!area || !side.isRelative())
        return 0.0f;
    const BorderPadding& record = area->borderPadding();
    const auto index = QmSideEnum(side.getIndex());
    return resolved ? record.getOwnBorderWidth(index) : record.getBorderWidth(index);
}

ZuCommonNS::ZuName getCellBorderStyle(const Area* cell, QmSide side)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    return area && side.isRelative() ? area->borderPadding().getBorderStyle(QmSideEnum(side.getIndex())) : ZuName();
}

ZuCommonNS::ZuColor getCellBorderColor(const Area* cell, QmSide side)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    return area && side.isRelative() ? area->borderPadding().getBorderColor(QmSideEnum(side.getIndex()))
                                     : ZuCommonNS::ZuColor::noColor();
}

const std::vector<bool>* getCellPartialOverridden(const Area* cell, QmSide side)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    return area && side.isRelative() ? area->borderPadding().getPartialOverridden(QmSideEnum(side.getIndex()))
                                     : nullptr;
}

bool isCellTableEdge(const Area* cell, QmSide side)
{
    const auto* area = zu_cast<TableCellArea>(cell);
    return area && area->isTableEdge(side.toRelative(cell->getWritingMode()));
}

} // namespace GyrEngine
