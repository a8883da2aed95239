// The background areas of a table piece: one per column that a column with a background covers, and one per run
// of rows of a row group with a background. They stand first among the piece's children, so they are painted
// behind the cells, and are made anew each time the piece's rows are sorted.
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "tables/TableArea.h"
#include "tables/TableColumnImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A null object counts as having no background, so a row without a group can be asked about
// directly.
bool hasBackground(const FObject* fo)
{
    return fo && fo->hasFlag(FOFlag::BackgroundSpecified);
}

// Gives null when the parent has no children or only markers, which ends the callers' loops at
// once.
FObject* firstChildPastMarkers(const FObject* parent)
{
    FObject* child = parent->getFirstChildFO();
    while (child && child->isMarker())
        child = child->getNextSiblingFO();
    return child;
}

FObject* nextSiblingPastMarkers(const FObject* fo)
{
    FObject* next = fo->getNextSiblingFO();
    while (next && next->isMarker())
        next = next->getNextSiblingFO();
    return next;
}

} // namespace

// Reads the before position and height of the piece's rows, so those must be set before this runs.
void TableImpl::makeBackgroundTableSubAreas(FObject* table, TableArea* tableArea)
{
    // The old areas are gathered first and removed afterwards, so the walk never asks a detached
    // area for its next sibling.
    std::vector<Area*> old;
    for (Area* child = tableArea->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::TableColumn || child->getAreaName() == name::TableRowGroup)
            old.push_back(child);
    for (Area* area : old)
        tableArea->removeChild(area);
    // Taken once the old areas are gone and then kept: each new area goes in before this same
    // child, so they stand in the order they are made, columns ahead of row groups.
    Area* anchor = tableArea->getFirstChildArea();

    // The area comes back begun but not finished: the caller sets its position and size, then
    // calls finish(). Null means none was generated.
    auto makeSubArea = [&](FObject* fo, ZuName kind) -> Area* {
        ZuPtr<Area> area = fo->generateArea(kind, tableArea);
        if (!area)
            return nullptr;
        tableArea->insertBefore(area.get(), anchor);
        area->begin();
        return area.get();
    };

    // Columns, each repetition its own area as wide as the columns it spans.
    auto makeColumnAreas = [&](FObject* column, bool placeBlockEdges) {
        const TableColumnImpl* impl = column->getTableColumnImpl();
        if (!impl || !hasBackground(column))
            return;
        // A span below 1 counts as 1, so the column number moves on with each repetition. Column
        // number 2, span 2 and repeat 3 give areas starting at columns 2, 4 and 6.
        const int span = impl->getColumnSpan() < 1 ? 1 : impl->getColumnSpan();
        int c = impl->getColumnNumber();
        for (int k = 0; k < impl->getRepeat(); ++k, c += span) {
            Area* area = makeSubArea(column, name::TableColumn);
            if (!area)
                return;
            area->setPosition(QmSide(QmSide_start), getTableColumnPosition(table, c));
            area->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
            area->setIPDim(getTableColumnWidth(table, c, span));
            if (placeBlockEdges) {
                area->setPosition(QmSide(QmSide_before), m_blockSpacing);
                area->setPosition(QmSide(QmSide_after), m_blockSpacing);
            }
            area->finish();
        }
    };
    // The walk ends at the first child that is neither a marker nor a column.
    for (FObject* child = firstChildPastMarkers(table); child && child->getTableColumnImpl();
         child = nextSiblingPastMarkers(child)) {
        const bool group = child->isCSS() && child->getFOName() == name::table_column_group;
        // A CSS column group with children gets no area itself; its columns do. Without children
        // it is treated as a column.
        if (group && child->getFirstChildFO()) {
            for (FObject* column = firstChildPastMarkers(child); column; column = nextSiblingPastMarkers(column))
                if (column->getTableColumnImpl())
                    makeColumnAreas(column, false);
            continue;
        }
        makeColumnAreas(child, true);
    }

    // Row groups, over each run of their rows in this piece.
    const FObject* previousGroup = nullptr;
    Area* open = nullptr;
    for (TableRowArea* row = tableArea->getFirstTableRowArea(); row;
         row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
        FObject* group = row->getRowGroupFO();
        // A run starts where the group changes. With backgrounds on both, rows of groups A, A, B,
        // A give three areas, two of them for A.
        if (group != previousGroup && hasBackground(group)) {
            open = makeSubArea(group, name::TableRowGroup);
            if (open) {
                open->setPosition(QmSide(QmSide_before), row->getPosition(QmSide(QmSide_before)));
                open->setPosition(QmSide(QmSide_start), m_inlineSpacing);
                open->setPosition(QmSide(QmSide_end), m_inlineSpacing);
            }
        }
        previousGroup = group;
        auto* next = zu_cast<TableRowArea>(row->getNextSiblingArea());
        if (open && (!next || next->getRowGroupFO() != group)) {
            // From the top of the run's first row to the bottom of its last, gaps between rows
            // included: a first row at 10 and a last row at 50, 20 high, give 60.
            const float extent = float(row->getPosition(QmSide(QmSide_before))) + float(row->getBPDimRange().value) -
                                 float(open->getPosition(QmSide(QmSide_before)));
            open->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
            open->setBPDim(extent);
            open->finish();
            open = nullptr;
        }
    }
}

} // namespace GyrEngine
