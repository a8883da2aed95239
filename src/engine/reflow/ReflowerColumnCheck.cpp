// Reflower::isNeededReflowColumn: whether the CSS page maker must lay a flow out again because what it holds was
// laid out against conditions that a break changed (side floats of the previous piece, turned or
// percentage-height content, turned content in the cells of a table, columns that went on).
#include "areas/AreaChildren.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "engine/Reflower.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace {

// A later piece whose first line was narrowed by side floats of the previous piece must be laid out again; the
// line is then reset so that the new layout measures it afresh.
bool checkSideFloatForReflowColumn(FlowReferenceArea* flow)
{
    if (!flow || !flow->hasFlag(AreaFlag::HasPrevious))
        return false;
    Area* previous = flow->getPreviousContinued();
    BlockProgressItem item(flow, Item::Open);
    for (; !item.isNone() && item.getType() != Item::Line; item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open && area && area->getAreaName() == name::ListItem &&
            !area->hasFlag(AreaFlag::HasPrevious) && previous && childNamed(previous, name::RelativeFloat))
            return true;
    }
    if (item.isNone())
        return false;
    auto* first = zu_cast<LineArea>(const_cast<Area*>(item.getArea()));
    if (!first || (!first->hasFlag(AreaFlag::IntrusionAdjusted) && std::isnan(float(first->getIPDimValue()))))
        return false;
    if (!previous)
        return false;
    BlockProgressItem back(previous, Item::Close);
    while (!back.isNone() && back.getType() != Item::Line)
        back.previousItem();
    if (back.isNone())
        return false;
    const auto* last = zu_cast<LineArea>(back.getArea());
    if (!last || !last->hasFlag(AreaFlag::IntrusionAdjusted))
        return false;
    first->setFlag(AreaFlag::IntrusionAdjusted, false);
    first->setIPDimRange(QmLengthRange::allAuto());
    first->setIntrusionAdjustment(false);
    return true;
}

// A viewport whose content is turned across it and took its length from the room around it (nothing gave it
// one) must be laid out again in the room it has now; its sizes are reset for that.
bool resetTurnedContent(Area& viewport)
{
    Area* content = viewport.getFirstChildArea();
    if (!content || !content->isBpIpSwapped() || content->isIPDimFixed())
        return false;
    viewport.setBPDimRange(QmLengthRange::allAuto());
    content->setIPDimRange(QmLengthRange::allAuto());
    return true;
}

// A piece of a box of columns that goes on is laid out again on its new page, where its columns are cut afresh:
// an extent it took where it stood before (below a full page, a piece made there has none) would hold them there.
void resetColumnSetExtent(Area& viewport, MultiColumnReferenceArea& columns)
{
    if (columns.isBpIpSwapped() || viewport.isBPDimFixed())
        return;
    viewport.setBPDimRange(QmLengthRange::allAuto());
    columns.setBPDimRange(QmLengthRange::allAuto());
}

// A last piece of a box of columns that page making moved on whole before its columns were cut: all its content
// stands in its first column, and no column follows it in the set. The column holds more than its extent, or, where
// the columns were evened out to the fullest, as much as it holds: more than the room of the whole flow it now
// stands in, which no column cut on a page takes. (A span over the columns is no such column: what it holds past
// its extent is what no page can hold.)
bool isLeftUncut(const MultiColumnReferenceArea& columns, const ColumnReferenceArea& first, const Area& flow)
{
    if (columns.getColumnCount() < 2 || first.getColumnSpan() != 0 || MultiColumnReferenceArea::getNextColumn(&first))
        return false;
    const float tolerance = float(ZuLength::tolerance());
    const float extent = float(first.getBPDimRange().value);
    return float(first.getContentAmount().value) > extent + tolerance ||
           extent > float(flow.getBPDimRange().value) + tolerance;
}

// A cell of a table that moved holds content turned across the table: its lines ran along the room its row had
// on the page before. Only the body rows of a piece that continues a table came over; a repeated header or footer
// is laid out again with the piece.
bool holdsTurnedContent(const TableArea& table)
{
    const bool bodyOnly = table.hasFlag(AreaFlag::HasPrevious);
    for (Area* row = table.getFirstTableRowArea(); auto* tableRow = zu_cast<TableRowArea>(row);
         row = row->getNextSiblingArea()) {
        if (bodyOnly && !tableRow->isTableBody())
            continue;
        for (Area* cell = row->getFirstChildArea(); cell && cell->getAreaName() == name::TableCell;
             cell = cell->getNextSiblingArea()) {
            for (BlockProgressItem item(cell, Item::Open); !item.isNone() && item.getArea(); item.nextItem())
                if (item.getType() != Item::Close && item.getArea()->isViewportArea() &&
                    resetTurnedContent(*item.getEditableArea()))
                    return true;
        }
    }
    return false;
}

} // namespace

bool Reflower::isNeededReflowColumn(FlowReferenceArea* flow)
{
    if (!flow || flow->isReflowColumnPending())
        return false;
    auto mark = [flow] {
        flow->setReflowColumnPending(true);
        return true;
    };
    if (checkSideFloatForReflowColumn(flow))
        return mark();
    BlockProgressItem item(flow, Item::Open);
    while (!item.isNone() && item.getArea()) {
        auto* area = item.getEditableArea();
        if (item.getType() == Item::Close) {
            item.nextItem();
            continue;
        }
        // A viewport is met whole, as special content, or at its open edge.
        if (area->isViewportArea()) {
            if (Area* content = area->getFirstChildArea()) {
                if (resetTurnedContent(*area))
                    return mark();
                if (content->isPercentageHeight())
                    return mark();
                if (auto* columns = zu_cast<MultiColumnReferenceArea>(content)) {
                    if (area->hasFlag(AreaFlag::HasNext) && area->isBPDimFixed())
                        return false;
                    ColumnReferenceArea* first = columns->getFirstColumn();
                    if (first && (first->hasFlag(AreaFlag::HasNext) || isLeftUncut(*columns, *first, *flow))) {
                        resetColumnSetExtent(*area, *columns);
                        return mark();
                    }
                    if (first && checkSideFloatForReflowColumn(first->getFlowReferenceArea()))
                        return true;
                } else if (auto* table = zu_cast<TableArea>(content)) {
                    Area* row = table->getTableBodyRowArea();
                    for (Area* cell = row ? row->getFirstChildArea() : nullptr;
                         cell && cell->getAreaName() == name::TableCell; cell = cell->getNextSiblingArea())
                        if (checkSideFloatForReflowColumn(zu_cast<FlowReferenceArea>(cell)))
                            return mark();
                    if (holdsTurnedContent(*table))
                        return mark();
                } else if (auto* nested = zu_cast<FlowReferenceArea>(content)) {
                    if (checkSideFloatForReflowColumn(nested))
                        return mark();
                }
            }
        }
        if (!item.goInside())
            item.nextItem();
    }
    return false;
}

} // namespace GyrEngine
