// The start of every table: its viewport and table areas, the table-level properties, counting, the choice between
// fixed and automatic layout, measuring the cells and fitting the columns, and for CSS tables the collapsed start
// and end borders, the box around the table and the captions that come before it.
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableCaptionImpl.h"
#include "tables/TableCaptionViewportArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"
#include "tables/TableViewportArea.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuValue;

namespace {

float widthOf(const FObject* fo, FPName property)
{
    if (!fo)
        return 0.0f;
    const float width = QmLengthConditional(fo->getComputedProperty(property), true).length;
    return std::isnan(width) ? 0.0f : width;
}

// The markers a table's rows and groups hold at their heads, and its table markers, by class (the first wins).
struct MarkerClasses
{
    std::map<UnicodeString, FObject*> retrievers;
    std::map<UnicodeString, FObject*> markers;

    void addRetriever(FObject* retriever)
    {
        retrievers.emplace(retriever->getComputedProperty(fp::retrieve_class_name).toString(), retriever);
    }
    // The consecutive markers at the head of a group or row.
    void addLeadingMarkers(FObject* holder)
    {
        for (FObject* child = holder->getFirstChildFO(); child && child->isMarker(); child = child->getNextSiblingFO())
            markers.emplace(child->getComputedProperty(fp::marker_class_name).toString(), child);
    }
};

} // namespace

void TableImpl::startFormatting(FObject* table)
{
    FContext* context = table->getFContext();
    if (!context)
        return;
    const bool css = table->isCSS();

    // Footers wait behind this table's bodies on their own; captions are laid out by the table itself.
    m_savedFooterDeferral = context->m_tableFooterDeferred;
    context->m_tableFooterDeferred = false;
    context->m_tableCaption = true;

    ZuPtr<Area> viewport = table->generateArea(name::TableViewport, context->m_currentArea.get());
    context->beginArea(viewport.get());
    if (const Area* reference = viewport->getContainingReferenceArea())
        m_fittedRoom = reference->getIPDimRange().value;
    ZuPtr<Area> tableArea = table->generateArea(name::Table, viewport.get());
    context->beginArea(tableArea.get());
    const bool autoWidth = !tableArea->hasFlag(AreaFlag::FixedIPDim);
    QmLengthRange startRange = tableArea->getIPDimRange();

    const UnicodeString summary = table->getComputedProperty(fp::table_summary).toString();
    if (!summary.isEmpty())
        tableArea->setTrait(fp::table_summary, ZuValue(summary));

    const ZuName collapse = table->getComputedProperty(fp::border_collapse).getNameValue();
    m_separateBorders = collapse == name::separate;
    m_collapseWithPrecedence = collapse == name::collapse_with_precedence;
    if (!m_separateBorders && table->hasFlag(FOFlag::BorderSpecified))
        placeUnderOwnBorder(table, tableArea.get());

    m_fixedLayout = false;
    m_fixedLayoutWithAutoWidth = false;
    if (table->getComputedProperty(fp::table_layout).getNameValue() == name::fixed) {
        if (!autoWidth)
            m_fixedLayout = true;
        else if (!css)
            m_fixedLayoutWithAutoWidth = true;
    }
    readSpacing(table);

    if (css) {
        FContextSave save(context, false);
        context->m_dummyMode = true;
        fakeFormatting(table);
    }
    countTableColumns(table, false);
    countTableRows(table, nullptr);

    auto* tableViewport = ZuCommonNS::zu_cast<TableViewportArea>(viewport.get());
    if (css && tableViewport && !tableViewport->isBorderSeparate()) {
        placeCollapsedStartEnd(table, tableViewport);
        startRange = tableArea->getIPDimRange();
    }
    if (css && m_nonFixedColumn && m_fixedLayout)
        measureFirstRowSpecified(table);
    if (!m_fixedLayout) {
        measureCells(table, viewport.get());
        if (m_proportionalTotal == 0.0f) {
            calcMinMaxColumnWidths(table);
            calcTableWidth(tableArea.get());
        } else {
            tableArea->setIPDim(startRange.value);
        }
    }
    fitColumnsFinally(table, tableArea.get());

    if (css)
        startCssTable(table, viewport.get(), tableArea.get());

    // An auto-width table begun beside an intruding float had no width yet when the floats were weighed: it gives
    // back how far that moved it down, in its flow too, and is weighed again with the width it now has. What the
    // floats take across (the adjustments on its sides) is no distance down the flow and stays where it is.
    if (autoWidth && viewport->hasFlag(AreaFlag::IntrusionAdjusted)) {
        if (auto* block = ZuCommonNS::zu_cast<BlockArea>(viewport.get())) {
            const float moved = float(block->getSideFloatClearance());
            if (!std::isnan(moved) && moved != 0.0f) {
                const QmLengthRange back = QmLengthRange::fixed(moved);
                if (auto* flow =
                        ZuCommonNS::zu_cast<FlowReferenceArea>(context->getCurrentFlowReferenceArea(viewport.get())))
                    flow->contentAmount() -= back;
                QmLengthRange position = block->getPositionRange();
                position -= back;
                block->setPositionRange(position);
                block->setSideFloatClearance(0.0f);
            }
        }
        viewport->setIntrusionAdjustment(false);
    }
}

// Collapsed borders on the table itself: the table's content reaches under half of its own border.
void TableImpl::placeUnderOwnBorder(FObject* table, Area* tableArea)
{
    struct SideProperties
    {
        FPName width;
        FPName padding;
    };
    static const SideProperties sides[] = {
        {fp::border_start_width, fp::padding_start},
        {fp::border_end_width, fp::padding_end},
        {fp::border_before_width, fp::padding_before},
        {fp::border_after_width, fp::padding_after},
    };
    for (const SideProperties& side : sides) {
        QmLengthConditional half(table->getComputedProperty(side.width), true);
        if (!std::isnan(half.length))
            half.length *= -0.5f;
        if (half.length == 0.0f) {
            if (table->hasComputedProperty(side.padding))
                tableArea->setTrait(side.padding, ZuValue(ZuLength(0.0f)));
        } else if (half.discard) {
            tableArea->setTrait(side.padding, half.toQmValue());
        } else {
            tableArea->setTrait(side.padding, ZuValue(ZuLength(half.length)));
        }
    }
}

void TableImpl::readSpacing(const FObject* table)
{
    m_inlineSpacing = 0.0f;
    m_blockSpacing = 0.0f;
    if (!m_separateBorders)
        return;
    const ZuValue separation = table->getComputedProperty(fp::border_separation);
    if (separation.isCompound()) {
        float base = ZuLength(separation.getNamedItem(ZuName()).getLengthValue());
        if (std::isnan(base))
            base = 0.0f;
        const float inlineSpacing = separation.getNamedItem(name::inline_progression_direction).getLengthValue();
        const float blockSpacing = separation.getNamedItem(name::block_progression_direction).getLengthValue();
        m_inlineSpacing = std::isnan(inlineSpacing) ? base : inlineSpacing;
        m_blockSpacing = std::isnan(blockSpacing) ? base : blockSpacing;
    } else {
        const float length = separation.getLengthValue();
        m_inlineSpacing = m_blockSpacing = std::isnan(length) ? 0.0f : length;
    }
}

// A CSS table with collapsed borders stands out by half the widest start and end borders of its first row.
void TableImpl::placeCollapsedStartEnd(FObject* table, TableViewportArea* viewport)
{
    const FObject* first = getOccupantFOTableCell(table, 1, 1);
    const FObject* last = getOccupantFOTableCell(table, 1, m_columnCount);
    const FObject* column = getFOTableColumn(table, 1, 1, false, false, false);
    const FObject* row = getFOTableRow(table, 1);
    const FObject* group = row ? row->getParentFO() : nullptr;
    const float start = std::max({widthOf(table, fp::border_start_width), widthOf(first, fp::border_start_width),
                                  widthOf(column, fp::border_start_width), widthOf(row, fp::border_start_width),
                                  widthOf(group, fp::border_start_width)});
    const float end = std::max({widthOf(table, fp::border_end_width), widthOf(last, fp::border_end_width),
                                widthOf(column, fp::border_end_width), widthOf(row, fp::border_end_width),
                                widthOf(group, fp::border_end_width)});
    viewport->adjustCollapsingBorderStartEndPosition(start, end);
}

// Automatic layout (and fixed layout of an XSL-FO table without a width): every cell up to the row limit.
void TableImpl::measureCells(FObject* table, Area* viewport)
{
    const QmLengthRange savedRange = viewport->getBPDimRange();
    if (const Area* reference = viewport->getContainingReferenceArea())
        viewport->setBPDimRange(QmLengthRange::fixed(reference->getBPDimRange().value));
    const int limit = getTableAutoLayoutLimit(table);
    MarkerClasses classes;

    const auto beyondLimit = [limit](const FObject* fo) {
        const int row = fo->getTableRowNumber();
        return row == 0 || (limit != 0 && row > limit);
    };
    // The walk ends at the first row beyond the limit without looking further: a long table stays unread.
    bool ended = false;
    for (FObject* group = skipFOTableColumn(skipFOMarker(table->getFirstChild())); group && !ended;
         group = ended ? nullptr : skipFOPoints(group->getNextSibling())) {
        if (tablekind::isRetrieveTableMarker(group)) {
            classes.addRetriever(group);
            continue;
        }
        if (!tablekind::isCell(group))
            classes.addLeadingMarkers(group);
        for (FObject* child = skipFOMarker(group->getFirstChild()); child && !ended;
             child = ended ? nullptr : skipFOPoints(child->getNextSibling())) {
            if (tablekind::isRetrieveTableMarker(child)) {
                classes.addRetriever(child);
            } else if (beyondLimit(child)) {
                ended = true;
            } else if (tablekind::isCell(child)) {
                calcMinMaxCellWidth(table, child, false);
            } else if (tablekind::isRow(child)) {
                classes.addLeadingMarkers(child);
                for (FObject* cell = skipFOMarker(child->getFirstChild()); cell;
                     cell = skipFOPoints(cell->getNextSibling()))
                    if (tablekind::isCell(cell))
                        calcMinMaxCellWidth(table, cell, false);
            }
        }
    }

    for (const auto& [className, retriever] : classes.retrievers) {
        FObject* holder = retriever->getParentFO();
        auto marker = classes.markers.find(className);
        if (!(tablekind::isHeader(holder) || tablekind::isFooter(holder)) || marker == classes.markers.end())
            continue;
        measureRetrievedRows(table, retriever, marker->second);
    }
    viewport->setBPDimRange(savedRange);
}

// A header or footer that retrieves a table marker is at least as wide as the rows the marker brings: each row of
// the marker is measured in the retriever's place, and its cells' widths are shared among the cells of the row that
// holds the marker, by the columns each covers.
void TableImpl::measureRetrievedRows(FObject* table, FObject* retriever, FObject* marker)
{
    FObject* holder = marker->getParentFO();
    if (tablekind::isBody(holder))
        holder = skipFOMarker(holder->getFirstChild());
    if (!tablekind::isRow(holder))
        return;
    ZuNode* place = retriever->getParentNode();
    for (FObject* row = skipFOMarker(marker->getFirstChild()); row && tablekind::isRow(row);
         row = skipFOPoints(row->getNextSibling())) {
        ZuPtr<ZuNode> clone = row->cloneNode(true);
        auto* copy = ZuCommonNS::zu_cast<FObject>(clone.get());
        if (!copy)
            continue;
        place->insertBefore(copy, retriever);
        copy->refine();
        int column = 1;
        for (FObject* cell = skipFOMarker(copy->getFirstChild()); cell; cell = skipFOPoints(cell->getNextSibling())) {
            cell->refine();
            TableCellImpl* retrieved = cell->getTableCellImpl();
            if (!retrieved)
                continue;
            const int span = std::max(1, cell->getComputedProperty(fp::number_columns_spanned).getIntegerValue());
            retrieved->setColumnNumber(column);
            retrieved->setColumnSpan(span);
            calcMinMaxCellWidth(table, cell, false);
            int taken = span;
            int covered = 0;
            FObject* target = nullptr;
            for (FObject* q = skipFOMarker(holder->getFirstChild()); q && !target;
                 q = skipFOPoints(q->getNextSibling()))
                if (q->getTableCellImpl() && q->getTableCellImpl()->getColumnNumber() == column)
                    target = q;
            for (FObject* q = target; q && covered < span; q = skipFOPoints(q->getNextSibling())) {
                TableCellImpl* existing = q->getTableCellImpl();
                if (!existing || existing->getColumnNumber() != column + covered)
                    break;
                const int qSpan = std::max(1, existing->getColumnSpan());
                covered += qSpan;
                taken = std::max(taken, covered);
                shareRetrievedWidths(*retrieved, span, *existing, qSpan);
            }
            column += taken;
        }
        place->removeChild(copy);
    }
}

void TableImpl::shareRetrievedWidths(const TableCellImpl& retrieved, int span, TableCellImpl& existing, int qSpan)
{
    const int column = existing.getColumnNumber();
    if (column < 1 || column > static_cast<int>(m_columns.size()) || !m_columns[column - 1].isAllAuto() ||
        existing.widths().widthFromDimension)
        return;
    TableCellImpl::Widths& widths = existing.widths();
    if (span > 1 && widths.contentAmount <= ZuLength::tolerance())
        return;
    const float part = static_cast<float>(qSpan) / static_cast<float>(span);
    widths.maxWidth = std::max(widths.maxWidth, retrieved.widths().maxWidth * part);
    widths.minWidth = std::max(widths.minWidth, retrieved.widths().minWidth * part);
    if (!std::isnan(widths.contentAmount))
        widths.contentAmount += retrieved.widths().contentAmount * part;
}

// CSS tables: the box around the table takes its width, captions before the table are laid out first, and the
// cursor goes on to the table's content.
void TableImpl::startCssTable(FObject* table, Area* viewport, Area* tableArea)
{
    FContext* context = table->getFContext();
    Area* box = viewport->getParentArea();
    if (box && box->getFObject() == table && !box->isA(FloatReferenceArea::s_typeID)) {
        const float width = viewport->getBorderPlusPadding(QmSide(QmSide_end)) +
                            viewport->getBorderPlusPadding(QmSide(QmSide_start)) + tableArea->getIPDimRange().value;
        if (width > ZuLength::tolerance()) {
            box->setIPDim(width);
            box->setFlag(AreaFlag::FixedIPDim);
        }
    }
    if (box)
        layOutCaptionsBefore(table, viewport, box);
    if (FObject* content = skipFOTableColumn(table->getFirstChild()))
        context->setNextFO(content, false);
    else
        context->setNextFO(table, true);
}

void TableImpl::layOutCaptionsBefore(FObject* table, Area* viewport, Area* box)
{
    FObject* caption = getChildTableCaption(table);
    if (!caption)
        return;
    FContext* context = table->getFContext();
    FContextSave save(context, false);
    // A page the captions fill is made as they go, and the re-layout that its floats ask for could take back the
    // box and the table's viewport, which the table goes on in below: it waits until the table has started.
    const ReservedReflowHeld hold(*context);
    context->m_currentArea = box;
    context->m_tableCaption = false;
    bool laidOut = false;
    for (; caption && caption->isTableCaption(); caption = skipFOMarker(caption->getNextSibling(), true)) {
        if (caption->isIPDimSpecified())
            caption->refine();
        if (TableCaptionImpl::getCaptionSide(caption) == name::after)
            continue;
        context->setNextFO(caption, false);
        for (FObject* met = nullptr;
             (met = context->nextFormatting(nullptr)) && !(met == caption && context->m_leaving);)
            ;
        laidOut = true;
    }
    if (laidOut) {
        // The table moves behind its captions.
        box->appendChild(viewport);
        if (!viewport->hasFlag(AreaFlag::FixedBPDim))
            viewport->setBPDimRange(QmLengthRange::allAuto());
        // The captions were begun behind the viewport, which stood open to the end of the room: the first of them
        // takes the viewport's place, and the spaces around them are resolved again. Their box is the table-and-
        // caption area in the flow, or the flow itself; the content amount made again is that of the flow.
        Area* flow = box->isFlowReferenceArea() ? box : box->getContainingReferenceArea();
        if (flow && flow->isFlowReferenceArea()) {
            if (auto* first = ZuCommonNS::zu_cast<TableCaptionViewportArea>(box->getFirstChildArea())) {
                const BlockProgressItem open(viewport, ProgressItem::ItemType::Open);
                const BlockProgressItem captionOpen(first, ProgressItem::ItemType::Open);
                QmLengthRange position = open.getItemPos() + captionOpen.getItemDim();
                position.normalize();
                first->setPositionRange(position);
                BlockProgressItem(first, ProgressItem::ItemType::Open).resolveSpace(false);
            }
            if (Area* before = viewport->getPreviousSibling()
                                   ? ZuCommonNS::zu_cast<Area>(viewport->getPreviousSibling())
                                   : nullptr)
                BlockProgressItem(before, ProgressItem::ItemType::Close).resolveSpace(false);
            BlockProgressItem(viewport, ProgressItem::ItemType::Open).resolveSpace(false);
            BlockProgressItem(flow, ProgressItem::ItemType::Open).recalcContentAmount();
        }
    }
}

} // namespace GyrEngine
