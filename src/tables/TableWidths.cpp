// Column widths: measuring cells (by trial layout in automatic layout, from their specified widths otherwise),
// folding the cells' widths into the column records, fitting the columns to the table's width, the final fit with
// proportional widths, and the widths and positions that later layout reads.
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableCellImpl.h"
#include "tables/TableColumnImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuValue;

namespace {

// Widths are compared with the one tolerance; a trial layout measures content up to a thousand millimetres wide.
const float tolerance = ZuLength::tolerance();
const float widestTrial = ZuLength(1000.0f, ZuCommonNS::ZuUnitType::mm);

bool known(float length)
{
    return !std::isnan(length);
}

bool nearZero(float length)
{
    return length >= -tolerance && length <= tolerance;
}

float lengthOf(const FObject* fo, FPName property)
{
    if (!fo)
        return 0.0f;
    const float length = QmLengthConditional(fo->getComputedProperty(property), true).length;
    return known(length) ? length : 0.0f;
}

// A reference orientation to the nearest quarter turn (halves away from zero), in 0 to 270.
int quarterTurn(const FObject* fo)
{
    const ZuValue value = fo->getComputedProperty(fp::reference_orientation);
    const double degrees = value.isNumber() ? value.getRealValue() : 0.0;
    const int turned = static_cast<int>(std::lround(degrees / 90.0)) * 90;
    return ((turned % 360) + 360) % 360;
}

// A CSS cell whose content runs across its table: its width is measured along the table's block progression.
bool isOrthogonal(const FObject* table, const FObject* cell)
{
    const bool sameKind =
        ZuCommonNS::isVertical(table->getWritingMode()) == ZuCommonNS::isVertical(cell->getWritingMode());
    const int turn = quarterTurn(cell);
    return sameKind ? (turn == 90 || turn == 270) : (turn == 0 || turn == 180);
}

// Bounds a measured width by a range: its optimum or minimum as least, its maximum as most; whether one applied.
bool boundBy(float& width, const QmLengthRange& range)
{
    if (known(range.optimum) && range.optimum > width) {
        width = range.optimum;
    } else if (known(range.minimum) && range.minimum > width) {
        width = range.minimum;
    } else if (known(range.maximum) && (!known(range.optimum) || range.maximum > range.optimum) &&
               width > range.maximum) {
        width = range.maximum;
    } else {
        return false;
    }
    return true;
}

// The length of the lines of a cell turned across its table: the cell's own length along the table's block
// progression where it gives one, else the room its row leaves it, within the cell's limits.
QmLengthRange turnedLineRoom(const FObject* cell, float room)
{
    const QmLengthRange own(cell->getComputedProperty(fp::inline_progression_dimension));
    if (known(own.value))
        return own;
    QmLengthRange range = QmLengthRange::fixed(room);
    range.limitMinMaxValue(own);
    return range;
}

// How long the lines of content turned across the table came out in a cell's trial area, the longest of them:
// each turned flow, once finished, is as long as its longest line. NaN when the area holds no such flow.
float longestTurnedLines(const Area& trial)
{
    using Item = ProgressItem::ItemType;
    float longest = std::numeric_limits<float>::quiet_NaN();
    for (BlockProgressItem item(&trial, Item::Open); !item.isNone() && item.getArea(); item.nextItem()) {
        if (item.getType() == Item::Close || !item.getArea()->isViewportArea())
            continue;
        const Area* content = item.getArea()->getFirstChildArea();
        if (content && content->isBpIpSwapped() && known(content->getIPDimRange().value))
            longest = known(longest) ? std::max(longest, float(content->getIPDimRange().value))
                                     : float(content->getIPDimRange().value);
    }
    return longest;
}

// The region (else the page) around a trial area: a runaway trial stops at twice its larger dimension.
float runawayGuard(const FContext* context, const Area* trial)
{
    if (!context->m_currentFlow || context->m_currentFlow->getFOName() != name::flow)
        return ZuLength::autoLength();
    const Area* around = nullptr;
    for (const Area* a = trial->getParentArea(); a && !around; a = a->getParentArea())
        if (a->isA(RegionReferenceArea::s_typeID))
            around = a;
    if (!around)
        around = trial->getContainingPage();
    if (!around)
        return ZuLength::autoLength();
    return 2.0f * std::max(around->getIPDimRange().value, around->getBPDimRange().value);
}

// A block-level table, its width fitted once it has started, whose children hold nothing that could widen it: its
// rows.
bool startedTableOfRowsAlone(FObject* fo)
{
    return fo->getTableImpl() && tablekind::isTable(fo) && !fo->isInline() && !TableImpl::getChildTableCaption(fo);
}

} // namespace

int TableImpl::getTableAutoLayoutLimit(const FObject* table) const
{
    const ZuValue given = table->getComputedProperty(fp::table_auto_layout_limit);
    if (given.isInteger() && given.getIntegerValue() >= 0)
        return given.getIntegerValue();
    const QmSettings* settings = table->getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return formatter ? formatter->members().tableAutoLayoutLimit : 100;
}

// --- Proportional widths.

float TableImpl::calcProportionalColumnWidth(float factor)
{
    if (m_proportionalUnit != 0.0f)
        return factor * m_proportionalUnit;
    // The first evaluation gathers the factors; the column is fixed at 0 until the unit is known.
    m_proportionalSum += factor;
    return 0.0f;
}

void TableImpl::clearProportionalColumnWidthUnit()
{
    m_proportionalUnit = 0.0f;
    m_proportionalSum = 0.0f;
}

ZuValue FObject::proportionalColumnWidth(const ZuValue& factor) const
{
    if (!tablekind::isColumn(this) || !factor.isNumber())
        return ZuValue();
    FObject* table = TableImpl::getAncestorFOTable(this);
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return ZuValue();
    // The width changes once the unit is known: never kept.
    dependsOnContext();
    return ZuValue(ZuLength(impl->calcProportionalColumnWidth(static_cast<float>(factor.getRealValue()))));
}

// --- Measuring cells.

float TableImpl::getCellBorderPaddingShare(const FObject* table, const FObject* cell) const
{
    const TableCellImpl* impl = cell->getTableCellImpl();
    if (m_separateBorders)
        return lengthOf(cell, fp::border_start_width) + lengthOf(cell, fp::border_end_width) +
               lengthOf(cell, fp::padding_start) + lengthOf(cell, fp::padding_end);

    // Collapsed: half of the widest border that meets each side.
    const int column = impl->getColumnNumber();
    const int row = impl->getRowNumber();
    const int last = column + std::max(1, impl->getColumnSpan()) - 1;
    const FObject* parent = cell->getParentFO();
    const FObject* rowElement = tablekind::isRow(parent) ? parent : nullptr;
    const FObject* group = rowElement ? rowElement->getParentFO() : parent;
    const FObject* ownColumn = cell->findTableColumn();
    float start = std::max(lengthOf(cell, fp::border_start_width), lengthOf(ownColumn, fp::border_start_width));
    float end = std::max(lengthOf(cell, fp::border_end_width), lengthOf(ownColumn, fp::border_end_width));
    if (column <= 1) {
        start = std::max({start, lengthOf(table, fp::border_start_width), lengthOf(rowElement, fp::border_start_width),
                          lengthOf(group, fp::border_start_width)});
    } else if (const FObject* before = getOccupantFOTableCell(table, row, column - 1)) {
        start = std::max(
            {start, lengthOf(before, fp::border_end_width), lengthOf(before->findTableColumn(), fp::border_end_width)});
    }
    if (last >= m_columnCount) {
        end = std::max({end, lengthOf(table, fp::border_end_width), lengthOf(rowElement, fp::border_end_width),
                        lengthOf(group, fp::border_end_width)});
    } else if (const FObject* after = getOccupantFOTableCell(table, row, last + 1)) {
        end = std::max(
            {end, lengthOf(after, fp::border_start_width), lengthOf(after->findTableColumn(), fp::border_start_width)});
    }
    return lengthOf(cell, fp::padding_end) + lengthOf(cell, fp::padding_start) + start / 2.0f + end / 2.0f;
}

float TableImpl::getCellRoomAcross(const FObject* cell, const FContext& context) const
{
    const Area* reference = context.getCurrentReferenceArea();
    float room = float(ZuLength::autoLength());
    if (reference && !known(reference->getBPDimRange().value) && known(context.m_measuringRoom)) {
        // A table nested in a cell being measured stands in that cell's trial area, of open height, which has no
        // room to give: its rows have the room that cell was measured for.
        room = float(context.m_measuringRoom);
    } else {
        // What a row has at the top of the page, the same in every row and on every page of that size: the
        // block-progression dimension of the reference area the table stands in, or of the first one around it
        // that has one (a flow grows to its column's, a container of open height to the room around it).
        for (const Area* around = reference; around && !known(room); around = around->getContainingReferenceArea())
            room = float(around->getBPDimRange().value);
        if (!known(room) && reference)
            room = float(reference->getAmountLimit(nullptr));
    }
    return std::max(room - getCellBorderPaddingAcross(cell), tolerance);
}

float TableImpl::getCellBorderPaddingAcross(const FObject* cell) const
{
    // Collapsed borders lie half inside the cell.
    const float borderShare = m_separateBorders ? 1.0f : 0.5f;
    return borderShare * (lengthOf(cell, fp::border_before_width) + lengthOf(cell, fp::border_after_width)) +
           lengthOf(cell, fp::padding_before) + lengthOf(cell, fp::padding_after);
}

bool TableImpl::calcMinMaxCellWidth(FObject* table, FObject* cell, bool onlySpecified)
{
    TableCellImpl* impl = cell->getTableCellImpl();
    if (!impl)
        return false;
    TableCellImpl::Widths& widths = impl->widths();
    const bool css = table->isCSS();
    if (css) {
        // The content of a CSS cell stands in one anonymous block.
        auto* element = ZuCommonNS::zu_cast<XcssElement>(cell);
        if (XcssElement* block = element ? insertAnonymousChild(name::block, element, nullptr) : nullptr)
            for (FPName inherited : {fp::direction, fp::unicode_bidi, fp::writing_mode})
                if (cell->hasExplicitProperty(inherited))
                    block->setExplicitProperty(inherited, cell->getExplicitProperty(inherited));
    }

    const int column = impl->getColumnNumber();
    const int span = std::max(1, impl->getColumnSpan());
    const bool inColumns = column >= 1 && column <= static_cast<int>(m_columns.size());
    const bool fixedColumn = inColumns && m_columns[column - 1].isExact();
    if (css && onlySpecified && fixedColumn)
        return false;
    if (!css && fixedColumn) {
        if (onlySpecified)
            return false;
        // The widths of the fixed columns it spans.
        float total = m_columns[column - 1].value;
        bool allFixed = true;
        for (int c = column + 1; c < column + span && allFixed; ++c) {
            allFixed = c <= static_cast<int>(m_columns.size()) && m_columns[c - 1].isExact();
            if (allFixed)
                total += m_columns[c - 1].value + (m_separateBorders ? m_inlineSpacing : 0.0f);
        }
        if (allFixed) {
            widths.minWidth = widths.maxWidth = total;
            return true;
        }
    }

    float share = getCellBorderPaddingShare(table, cell);
    const bool orthogonal = css && isOrthogonal(table, cell);
    QmLengthRange given(
        cell->getComputedProperty(orthogonal ? fp::block_progression_dimension : fp::inline_progression_dimension));
    if (!given.isAllAuto()) {
        if (cell->getComputedProperty(fp::box_sizing).getNameValue() == name::border_box)
            share = 0.0f;
        if (!known(given.optimum))
            given.optimum = given.maximum;
        if (known(given.minimum) && known(given.optimum)) {
            widths.minWidth = given.minimum + share;
            widths.maxWidth = given.optimum + share;
            widths.widthFromDimension = true;
            if (!css || onlySpecified || m_fixedLayoutWithAutoWidth)
                return true;
        }
    }
    if (given.isAllAuto() || !known(given.minimum) || !known(given.optimum)) {
        if (onlySpecified)
            return false;
        if (m_fixedLayoutWithAutoWidth) {
            widths.minWidth = (known(given.minimum) ? float(given.minimum) : 0.0f) + share;
            widths.maxWidth = (known(given.optimum) ? float(given.optimum) : widestTrial) + share;
            widths.contentAmount = 1.0f;
            return true;
        }
    }
    FContext* context = table->getFContext();
    if (!nearZero(widths.contentAmount)) {
        // Measured once; only a cell whose turned content ran along the room of the table's first row is measured
        // again where the table starts afresh in another room (it moved on to the next page).
        if (!known(widths.measuredRoom) || !context ||
            std::fabs(getCellRoomAcross(cell, *context) - widths.measuredRoom) <= tolerance)
            return true;
        widths.contentAmount = 0.0f;
    }
    if (!context)
        return false;
    measureByTrial(table, cell,
                   {.share = share, .given = given, .fixedColumn = fixedColumn, .css = css, .orthogonal = orthogonal});
    return true;
}

void TableImpl::measureByTrial(FObject* table, FObject* cell, const Trial& trial)
{
    FContext* context = table->getFContext();
    TableCellImpl* impl = cell->getTableCellImpl();
    TableCellImpl::Widths& widths = impl->widths();
    const int column = impl->getColumnNumber();
    const QmLengthRange columnRange =
        column >= 1 && column <= static_cast<int>(m_columns.size()) ? m_columns[column - 1] : QmLengthRange::allAuto();

    FContextSave save(context, false);
    context->m_dummyMode = true;
    context->m_measuringMode = true;
    Area* parent = context->getCurrentReferenceArea();
    if (!parent)
        return;
    const bool skipMinimum = trial.orthogonal || (trial.css && (trial.fixedColumn || known(trial.given.optimum)));
    if (skipMinimum)
        widths.contentAmount = 1.0f;
    // Content turned across the table runs its lines along the room the cell's row will leave it, which the trial
    // area, of open height, cannot give.
    context->m_measuringRoom = getCellRoomAcross(cell, *context);
    const bool roomTakenAround = context->m_measuringRoomTaken;
    context->m_measuringRoomTaken = trial.orthogonal;

    for (const bool minimumPass : {true, false}) {
        if (minimumPass && skipMinimum)
            continue;
        ZuPtr<Area> area = cell->generateArea(name::FlowRef, parent);
        auto* flow = ZuCommonNS::zu_cast<FlowReferenceArea>(area.get());
        if (!flow)
            break;
        context->beginArea(flow);
        if (minimumPass)
            flow->setIPDim(0.0f);
        else if (trial.orthogonal)
            flow->setIPDimRange(turnedLineRoom(cell, context->m_measuringRoom));
        else if (trial.css && trial.fixedColumn)
            flow->setIPDimRange(columnRange);
        else if (trial.css && known(trial.given.optimum))
            flow->setIPDimRange(trial.given);
        else
            flow->setIPDim(widestTrial);
        const float guard = runawayGuard(context, flow);

        // The amount of the trial flow is asked once a step, and only where the step needs it: the largest amount
        // is a result of the minimum pass alone, and the guard against content that runs away needs a page around.
        // Each ask goes down through every open level of the content, and nested tables make a step for each.
        float largest = 0.0f;
        // The maximum pass measures its flow's width alone, which a table nested in the cell adds to as a whole,
        // by the width it takes once it has started: its rows are not laid out, unless the amount is asked for the
        // guard or turned content in them took the room of a row (then the lines they came out in count).
        const bool nestedTablesWhole =
            !minimumPass && !skipMinimum && !known(guard) && !trial.orthogonal && !context->m_measuringRoomTaken;
        for (FObject* child = cell->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            context->setNextFO(child, false);
            for (;;) {
                FObject* met = context->nextFormatting(nullptr);
                const float amount = minimumPass || known(guard) ? float(flow->getContentAmount().value) : 0.0f;
                if (minimumPass)
                    largest = std::max(largest, amount);
                if (!met || (met == child && context->m_leaving))
                    break;
                // Content that runs away is cut: the rest of the object it is in is not laid out.
                if (known(guard) && amount > guard && met == context->m_currentFO)
                    context->setNextFO(context->m_leaving ? met->getParentFO() : met, true);
                else if (nestedTablesWhole && !context->m_leaving && met == context->m_currentFO &&
                         startedTableOfRowsAlone(met))
                    context->setNextFO(met, true);
            }
        }
        impl->processTextAlignStr(cell, flow);
        flow->setIPDim(0.0f);
        float width = trial.orthogonal ? float(flow->getContentAmount().value) : flow->getFitIPDim();
        if (!boundBy(width, trial.given) && trial.css && !trial.fixedColumn)
            boundBy(width, columnRange);
        const float result = width + trial.share;
        if (minimumPass) {
            widths.minWidth = result;
            widths.contentAmount = largest;
        } else {
            // Turned lines already run as far as the room lets them: the cell is no narrower than its fewest lines.
            if (trial.orthogonal)
                widths.minWidth = result;
            widths.maxWidth = std::max(result, widths.minWidth);
            if (trial.css && trial.fixedColumn && m_columns[column - 1].value < widths.maxWidth)
                m_columns[column - 1] = QmLengthRangeWithVolume::fixedAt(widths.maxWidth);
        }
        // A CSS cell turned across its table is itself the turned flow: its lines are as long as it fits to.
        if (trial.orthogonal)
            widths.turnedLineLength = flow->getFitIPDim();
        else if (context->m_measuringRoomTaken)
            widths.turnedLineLength = longestTurnedLines(*flow);
        context->removeArea(flow);
    }
    widths.measuredRoom =
        context->m_measuringRoomTaken ? float(context->m_measuringRoom) : float(ZuLength::autoLength());
    context->m_measuringRoomTaken = roomTakenAround || context->m_measuringRoomTaken;
}

void TableImpl::measureFirstRowSpecified(FObject* table)
{
    FObject* group = skipFOTableColumn(skipFOMarker(table->getFirstChild()));
    FObject* first = group ? skipFOMarker(group->getFirstChild()) : nullptr;
    FObject* cell = first && tablekind::isRow(first) ? skipFOMarker(first->getFirstChild()) : first;
    for (; cell && tablekind::isCell(cell); cell = skipFOPoints(cell->getNextSibling())) {
        if (!calcMinMaxCellWidth(table, cell, true))
            continue;
        const TableCellImpl* impl = cell->getTableCellImpl();
        const int column = impl->getColumnNumber();
        const int span = std::max(1, impl->getColumnSpan());
        const float each = (impl->widths().minWidth - (m_separateBorders ? m_inlineSpacing : 0.0f)) / span;
        int firstSet = 0;
        int lastSet = 0;
        for (int c = column; c < column + span && c <= static_cast<int>(m_columns.size()); ++c) {
            if (m_columns[c - 1].isExact())
                continue;
            m_columns[c - 1] = QmLengthRangeWithVolume::fixedAt(each);
            if (firstSet == 0)
                firstSet = c;
            lastSet = c;
        }
        if (m_separateBorders && firstSet != 0) {
            const QmLengthRange half = QmLengthRange::fixed(m_inlineSpacing / 2.0f);
            m_columns[firstSet - 1] += half;
            m_columns[lastSet - 1] += half;
        }
    }
}

// --- Column records.

void TableImpl::calcMinMaxColumnWidths(FObject* table)
{
    const int columns = std::min(m_columnCount, static_cast<int>(m_columns.size()));
    for (int c = 1; c <= columns; ++c) {
        float minWidth = 0.0f;
        float maxWidth = 0.0f;
        float volume = 0.0f;
        for (int row = 1; row <= m_rowCount; ++row) {
            const FObject* cell = getOccupantFOTableCell(table, row, c);
            const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
            if (!impl)
                continue;
            if (impl->getColumnSpan() <= 1) {
                minWidth = std::max(minWidth, impl->widths().minWidth);
                maxWidth = std::max(maxWidth, impl->widths().maxWidth);
            }
            volume += impl->widths().contentAmount;
        }
        QmLengthRangeWithVolume& record = m_columns[c - 1];
        if (std::isnan(record.value)) {
            record.minimum = minWidth;
            record.maximum = maxWidth;
        } else if (!(record.isExact() && record.minimum >= minWidth)) {
            const bool exactlyAtMinimum = std::fabs(record.value - minWidth) <= 1.1920929e-7f &&
                                          std::fabs(record.optimum - minWidth) <= 1.1920929e-7f &&
                                          std::fabs(record.maximum - minWidth) <= 1.1920929e-7f;
            record.minimum = minWidth;
            if (!exactlyAtMinimum)
                record.maximum = maxWidth;
        }
        record.volume = volume;
    }

    // Cells spanning columns share what their columns lack among the spanned columns not yet settled.
    std::vector<bool> marked(columns + 1, false);
    for (int c = 1; c <= columns; ++c) {
        for (int row = 1; row <= m_rowCount; ++row) {
            const FObject* cell = getOccupantFOTableCell(table, row, c);
            const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
            if (!impl || impl->getColumnSpan() < 2 || impl->getRowNumber() != row)
                continue;
            const int first = impl->getColumnNumber();
            const int last = std::min(first + impl->getColumnSpan() - 1, columns);
            if (last != c)
                continue;
            const int span = last - first + 1;
            float minSum = 0.0f;
            float maxSum = 0.0f;
            int settled = 0;
            for (int k = first; k <= last; ++k) {
                minSum += m_columns[k - 1].minimum;
                maxSum += m_columns[k - 1].maximum;
                if (m_columns[k - 1].isExact() || marked[k])
                    ++settled;
            }
            if (settled == span)
                continue;
            if (m_separateBorders) {
                minSum += static_cast<float>(span - 1) * m_inlineSpacing;
                maxSum += static_cast<float>(span - 1) * m_inlineSpacing;
            }
            const float open = static_cast<float>(span - settled);
            const float minDeficit =
                impl->widths().minWidth > minSum ? (impl->widths().minWidth - minSum) / open : 0.0f;
            const float maxDeficit =
                impl->widths().maxWidth > maxSum ? (impl->widths().maxWidth - maxSum) / open : 0.0f;
            if (nearZero(minDeficit) && nearZero(maxDeficit))
                continue;
            for (int k = first; k <= last; ++k) {
                QmLengthRangeWithVolume& record = m_columns[k - 1];
                if (record.isExact() || marked[k])
                    continue;
                if (known(record.minimum))
                    record.minimum += minDeficit;
                if (known(record.maximum))
                    record.maximum += maxDeficit;
                marked[k] = impl->widths().widthFromDimension;
            }
        }
    }
}

// --- Fitting the columns to the table.

namespace {

// The content weight of the columns that may still grow (their maximum exceeds their minimum).
float openWeights(const std::vector<QmLengthRangeWithVolume>& columns)
{
    float weights = 0.0f;
    for (const auto& record : columns)
        if (record.maximum > record.minimum)
            weights += record.volume;
    return weights;
}

// The additive share: each column grows by its weight's part of what is left, until none reaches its maximum.
void shareAdditively(std::vector<QmLengthRangeWithVolume>& columns, float target, float spacing, float sumMin)
{
    float weights = openWeights(columns);
    if (weights <= 0.0f)
        return;
    const float ratio = (target - spacing) / weights;
    for (auto& record : columns)
        if (record.maximum > record.minimum && ratio * record.volume <= 0.0f) {
            record.maximum = record.minimum;
            weights -= record.volume;
        }
    float remaining = target - sumMin;
    for (bool reached = true; reached && weights > 0.0f;) {
        reached = false;
        const float perWeight = remaining / weights;
        for (auto& record : columns) {
            if (!(record.maximum > record.minimum))
                continue;
            float grow = perWeight * record.volume;
            if (record.minimum + grow > record.maximum) {
                grow = record.maximum - record.minimum;
                reached = true;
            }
            grow = std::min(grow, remaining);
            record.minimum += grow;
            if (std::fabs(record.maximum - record.minimum) <= tolerance) {
                record.minimum = record.maximum;
                weights -= record.volume;
            }
            remaining -= grow;
            if (nearZero(remaining))
                return;
        }
    }
}

// The proportional share: each column takes its weight's part of the room, held to its maximum.
void shareProportionally(std::vector<QmLengthRangeWithVolume>& columns, float target, float spacing)
{
    float weights = openWeights(columns);
    if (weights <= 0.0f)
        return;
    float available = target - spacing;
    const float ratio = available / weights;
    for (auto& record : columns) {
        if (record.maximum > record.minimum) {
            if (ratio * record.volume <= record.minimum) {
                record.maximum = record.minimum;
                weights -= record.volume;
            }
        } else {
            available -= record.minimum;
        }
    }
    // A column held below its maximum by the room left may be met again; each pass settles one column at least,
    // so no more passes than columns are needed.
    std::size_t passes = columns.size() + 1;
    for (bool reached = true; reached && weights > 0.0f && passes-- > 0;) {
        reached = false;
        const float perWeight = available / weights;
        for (auto& record : columns) {
            if (!(record.maximum > record.minimum))
                continue;
            float width = perWeight * record.volume;
            if (width > record.maximum) {
                width = std::min(float(record.maximum), available);
                reached = true;
            } else {
                width = std::min(width, available);
            }
            record.minimum = width;
            if (std::fabs(record.minimum - record.maximum) <= tolerance) {
                record.minimum = record.maximum;
                weights -= record.volume;
                available -= width;
            }
        }
    }
}

void fixAll(std::vector<QmLengthRangeWithVolume>& columns, ZuLength QmLengthRange::*component)
{
    for (auto& record : columns)
        record = QmLengthRangeWithVolume::fixedAt(record.*component);
}

} // namespace

void TableImpl::calcTableWidth(Area* tableArea)
{
    const float spacing = m_separateBorders ? static_cast<float>(m_columnCount + 1) * m_inlineSpacing : 0.0f;
    float sumMin = spacing;
    float sumMax = spacing;
    for (const auto& record : m_columns) {
        sumMin += record.minimum;
        sumMax += record.maximum;
    }

    Area* viewport = tableArea->getParentArea();
    const bool swapped = tableArea->isBpIpSwapped();
    QmLengthRange width = !viewport ? QmLengthRange::allAuto()
                          : swapped ? viewport->getBPDimRange()
                                    : viewport->getIPDimRange();
    // The viewport of a table without a width of its own may fill its reference area: what counts is whether the
    // table gave one.
    const bool autoWidth = std::isnan(width.value) || !tableArea->hasFlag(AreaFlag::FixedIPDim);
    float target = width.optimum;
    if (autoWidth) {
        const float own = tableArea->getIPDimRange().value;
        target = known(own) ? own : sumMin;
        width = QmLengthRange::fixed(target);
        if (!known(own))
            tableArea->setIPDim(sumMin);
    }

    if (sumMin >= target) {
        width = QmLengthRange::fixed(sumMin);
        fixAll(m_columns, &QmLengthRange::minimum);
    } else if (target >= sumMax) {
        if (autoWidth) {
            fixAll(m_columns, &QmLengthRange::maximum);
        } else {
            growToWidth(tableArea->getFObject(), target - sumMax);
        }
    } else {
        const QmSettings* settings = tableArea->getSettings();
        const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
        if (formatter && formatter->members().tableAutoLayoutAlgorithm >= 1)
            shareProportionally(m_columns, target, spacing);
        else
            shareAdditively(m_columns, target, spacing, sumMin);
        fixAll(m_columns, &QmLengthRange::minimum);
    }
    tableArea->setIPDim(width.optimum);
    if (viewport) {
        if (swapped)
            viewport->setBPDimRange(width);
        else
            viewport->setIPDimRange(width);
    }
}

// A table wider than its columns' maxima: the extra room goes to the columns that are not fixed, by their maxima
// (to every column when all are fixed). In a CSS table a column whose width one of its cells gives keeps it while
// columns without one can take the room, as a fixed column does.
void TableImpl::growToWidth(const FObject* table, float extra)
{
    const bool css = table && table->isCSS();
    std::vector<bool> held(m_columns.size(), false);
    float maxSum = 0.0f;
    float heldMaxima = 0.0f;
    int open = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const auto& record = m_columns[i];
        maxSum += record.maximum;
        held[i] = record.isExact() || (css && isColumnWidthGiven(table, static_cast<int>(i) + 1));
        if (held[i])
            heldMaxima += record.maximum;
        else
            ++open;
    }
    const bool allHeld = open == 0;
    const float divisor = allHeld ? maxSum : maxSum - heldMaxima;
    const float count = static_cast<float>(allHeld ? m_columns.size() : open);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        auto& record = m_columns[i];
        if (!allHeld && held[i]) {
            if (!record.isExact())
                record = QmLengthRangeWithVolume::fixedAt(record.maximum);
            continue;
        }
        const float grown =
            nearZero(divisor) ? record.maximum + extra / count : record.maximum + extra * record.maximum / divisor;
        record = QmLengthRangeWithVolume::fixedAt(grown);
    }
}

bool TableImpl::isColumnWidthGiven(const FObject* table, int column) const
{
    for (int row = 1; row <= m_rowCount; ++row) {
        const FObject* cell = getOccupantFOTableCell(table, row, column);
        const TableCellImpl* impl = cell ? cell->getTableCellImpl() : nullptr;
        if (impl && impl->getColumnSpan() <= 1 && impl->widths().widthFromDimension)
            return true;
    }
    return false;
}

// What the last fit reads of the columns: which are exact and which have no width at all, the sum of the exact
// widths and of the columns with a width, and how many are open and how many have no width.
struct TableImpl::FinalColumns
{
    std::vector<bool> markedFixed;
    std::vector<bool> isAuto;
    float fixedSum = 0.0f;
    int nonFixed = 0;
    int autoColumns = 0;
    QmLengthRange sum{0.0f, 0.0f, 0.0f, 0.0f};
};

void TableImpl::fitColumnsFinally(FObject* table, Area* tableArea)
{
    const float spacing = m_separateBorders ? static_cast<float>(m_columnCount + 1) * m_inlineSpacing : 0.0f;
    FinalColumns columns = tallyColumnsFinally();
    float tableWidth = tableArea->getIPDimRange().value;
    if (columns.autoColumns > 0 && columns.sum.value + spacing > tableWidth) {
        // No room is left for columns without widths: they count neither as open nor as auto.
        columns.nonFixed -= columns.autoColumns;
        columns.autoColumns = 0;
    }
    const bool proportional = m_proportionalTotal != 0.0f;
    const bool noOpenRoom = columns.nonFixed == 0 || columns.fixedSum + spacing > tableWidth;
    if (noOpenRoom && !proportional) {
        fitToFixedColumns(table, tableArea, columns, spacing, tableWidth);
        return;
    }
    if (noOpenRoom)
        columns.nonFixed = 0;

    // The table's own limits hold its width.
    const QmLengthRange limits(table->getComputedProperty(fp::inline_progression_dimension));
    if (known(limits.maximum) && tableWidth > limits.maximum)
        tableWidth = limits.maximum;
    if (known(limits.minimum) && tableWidth < limits.minimum)
        tableWidth = limits.minimum;
    tableArea->setIPDim(tableWidth);
    const float room = tableWidth - spacing;
    if (proportional)
        fitProportionalColumns(table, tableArea, columns, spacing, room - columns.fixedSum);
    else
        spreadOverColumns(columns, room);
}

TableImpl::FinalColumns TableImpl::tallyColumnsFinally()
{
    FinalColumns columns;
    columns.markedFixed.assign(m_columns.size(), false);
    columns.isAuto.assign(m_columns.size(), false);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        QmLengthRangeWithVolume& record = m_columns[i];
        if (record.flexible) {
            if (known(record.minimum))
                record.minimum /= 2.0f;
            if (known(record.maximum))
                record.maximum *= 2.0f;
        }
        if (record.isExact()) {
            columns.fixedSum += record.value;
            record.maximum *= 2.0f;
            columns.markedFixed[i] = true;
        } else {
            ++columns.nonFixed;
        }
        if (record.isAllAuto()) {
            columns.isAuto[i] = true;
            ++columns.autoColumns;
        } else {
            columns.sum += record;
        }
    }
    return columns;
}

void TableImpl::fitToFixedColumns(FObject* table, Area* tableArea, const FinalColumns& columns, float spacing,
                                  float tableWidth)
{
    const float fixedWidth = columns.fixedSum + spacing;
    if (m_fixedLayout && table->isCSS() && columns.sum.value > 0.0f && tableWidth > fixedWidth) {
        const float deviation = columns.sum.getDeviation(tableWidth + columns.sum.value - fixedWidth);
        for (auto& record : m_columns)
            record.value = record.getLengthByDeviation(deviation);
        return;
    }
    tableArea->setIPDim(fixedWidth);
    if (Area* viewport = tableArea->getParentArea())
        viewport->setIPDim(fixedWidth);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (!columns.markedFixed[i])
            m_columns[i] = QmLengthRangeWithVolume(QmLengthRange::fixed(0.0f), 0.0f, false);
}

void TableImpl::spreadOverColumns(const FinalColumns& columns, float room)
{
    if (columns.autoColumns == 0) {
        const float deviation = columns.sum.getDeviation(room);
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (columns.isAuto[i])
                m_columns[i] = QmLengthRangeWithVolume(QmLengthRange::fixed(0.0f), 0.0f, false);
            else
                m_columns[i].value = m_columns[i].getLengthByDeviation(deviation);
        }
        return;
    }
    const float each = (room - columns.sum.value) / static_cast<float>(columns.autoColumns);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (columns.isAuto[i])
            m_columns[i] = QmLengthRangeWithVolume::fixedAt(each);
}

void TableImpl::fitProportionalColumns(FObject* table, Area* tableArea, const FinalColumns& columns, float spacing,
                                       float free)
{
    // Every open column counts as factor 1, and each column's width is evaluated again now that the unit is known.
    const float total = m_proportionalTotal + static_cast<float>(columns.nonFixed);
    m_proportionalUnit = free / total;
    if (free < 0.0f) {
        // Fixed columns wider than the table leave the others nothing, not less than nothing: the table takes the
        // fixed columns' width, as it does when no column is proportional.
        m_proportionalUnit = 0.0f;
        tableArea->setIPDim(columns.fixedSum + spacing);
        if (Area* viewport = tableArea->getParentArea())
            viewport->setIPDim(columns.fixedSum + spacing);
    }
    FObject* child = skipFOMarker(table->getFirstChild());
    if (child && tablekind::isColumnGroup(child) && skipFOPoints(child->getFirstChild()))
        child = skipFOPoints(child->getFirstChild());
    for (; child && child->getTableColumnImpl(); child = skipFOPoints(child->getNextSibling())) {
        const TableColumnImpl* impl = child->getTableColumnImpl();
        const FPName property = child->isCSS() ? fp::width : fp::column_width;
        float width = m_proportionalUnit;
        if (child->hasExplicitProperty(property)) {
            // Refined again: the width that refinement stored was evaluated before the unit was known.
            child->refine();
            const float evaluated = QmLengthRange(child->getComputedProperty(property)).value;
            if (known(evaluated))
                width = evaluated;
        }
        const int first = impl->getColumnNumber();
        const int end = first + impl->getColumnSpan() * impl->getRepeat();
        for (int c = std::max(first, 1); c < end && c <= static_cast<int>(m_columns.size()); ++c)
            m_columns[c - 1] = QmLengthRangeWithVolume::fixedAt(width);
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (!columns.markedFixed[i])
            m_columns[i] = QmLengthRangeWithVolume::fixedAt(m_proportionalUnit);
}

// --- Widths and positions.

float TableImpl::getTableColumnWidth(const FObject* table, int column, int span) const
{
    const int records = static_cast<int>(m_columns.size());
    if (column < 1 || span < 1 || column > records)
        return 0.0f;
    // A span past the last column ends there.
    const int last = std::min(column + span - 1, records);
    float width = m_columns[column - 1].value;
    for (int c = column + 1; c <= last && known(width); ++c)
        width += m_inlineSpacing + m_columns[c - 1].value;
    return width;
}

float TableImpl::getTableColumnPosition(const FObject* table, int column) const
{
    if (column <= 1)
        return m_inlineSpacing;
    return getTableColumnWidth(table, 1, column - 1) + 2.0f * m_inlineSpacing;
}

} // namespace GyrEngine
