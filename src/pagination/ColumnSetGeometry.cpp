// Multi-column areas and their columns: the column count, gap, spacing and width of a column set, and the walk
// over its columns and spans.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "pagination/Floater.h"
#include "pagination/MultiColumnManager.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A column count that is no positive integer ("auto", or a value the refiner let through) would divide by zero
// or never end the walk over a page's columns: such a set has one column, as the initial value gives.
int columnCountOf(const ZuValue& value)
{
    if (!value.isNumber())
        return 1;
    const double count = value.isInteger() ? double(value.getIntegerValue()) : std::floor(value.getRealValue());
    return count >= 1.0 && count <= double(INT_MAX) ? int(count) : 1;
}

// Span areas are columns too: a span is a run of one column across the set.
ColumnReferenceArea* asColumn(Area* area)
{
    return zu_cast<ColumnReferenceArea>(area);
}

// The first column met walking from `node` by `step`; the walk stops at the first node that is not an area.
template <class Step> ColumnReferenceArea* findColumn(ZuNode* node, Step step)
{
    for (; node; node = step(node)) {
        Area* area = zu_cast<Area>(node);
        if (!area)
            return nullptr;
        if (ColumnReferenceArea* column = asColumn(area))
            return column;
    }
    return nullptr;
}

ZuNode* forward(ZuNode* node)
{
    return node->getNextSibling();
}

ZuNode* backward(ZuNode* node)
{
    return node->getPreviousSibling();
}

// The relative floats deeper in a column than its flow's own children (in a table cell, a container, a nested
// column set) that are measured against an area outside the column, such as a side note set in the page's margin
// or one in a nested set that reaches past its column into the room beside the set (`Floater::roomPastFarEdge`):
// their inline positions were measured where the column stood, and they go with it to where it stands now. Floats
// measured in their own flow keep their places, which the move does not change.
void relocateFloatsMeasuredOutside(Area* area, bool nested)
{
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (zu_cast<TextArea>(child))
            continue; // text holds glyphs, never a float
        if (nested && child->isA(RelativeFloatArea::s_typeID)) {
            Floater floater(child);
            const ZuName reference = floater.getFloatReference();
            if ((reference != name::auto_ && reference != name::normal) || floater.isNote())
                floater.relocateRelativeFloat();
        }
        relocateFloatsMeasuredOutside(child, true);
    }
}

} // namespace

// A set that CSS made takes its count, gap and width from its column manager, which fits them to the room.
const MultiColumnManager* MultiColumnReferenceArea::cssManager() const
{
    return isCSS() ? getMultiColumnManager() : nullptr;
}

int MultiColumnReferenceArea::getColumnCount() const
{
    if (const MultiColumnManager* manager = cssManager())
        return std::max(manager->getColumnCount(), 1);
    return columnCountOf(getTrait(fp::column_count));
}

ZuLength MultiColumnReferenceArea::getColumnGap() const
{
    if (const MultiColumnManager* manager = cssManager())
        return manager->getColumnGap();
    const ZuValue gap = getTrait(fp::column_gap);
    return gap.isNull() ? ZuLength(12.0f) : gap.getLengthValue();
}

ZuLength MultiColumnReferenceArea::getColumnSpacing() const
{
    if (const MultiColumnManager* manager = cssManager())
        return manager->getColumnGap();
    const ZuLength gap = getColumnGap();
    const ZuName style = getTrait(fp::column_rule_style).getNameValue();
    const ZuValue width = getTrait(fp::column_rule_width);
    if (style && style != name::none && !width.isNull() && width.getLengthValue() > 0.0f && !std::isnan(float(gap)))
        return gap + width.getLengthValue();
    return gap;
}

ZuLength MultiColumnReferenceArea::getColumnWidth() const
{
    if (const MultiColumnManager* manager = cssManager())
        return manager->getColumnWidth();
    const int count = getColumnCount();
    const float spacing = getColumnSpacing();
    const float width = (getIPDimRange().value - float(count - 1) * spacing) / float(count);
    // More columns than the gaps leave room for: the columns have no width, never a negative one.
    return width < 0.0f ? 0.0f : width;
}

void MultiColumnReferenceArea::begin()
{
    setBPDimRange(QmLengthRange::allAuto());
    AbsoluteReferenceArea::begin();
}

void MultiColumnReferenceArea::repositionColumns()
{
    const ZuLength spacing = getColumnSpacing();
    const int count = getColumnCount();
    const ZuLength width = getColumnWidth();
    const QmLengthRange unset = QmLengthRange::allAuto();
    const ZuLength none = ZuLength::autoLength();
    for (ColumnReferenceArea* column = getFirstColumn(); column; column = getNextColumn(column)) {
        FlowReferenceArea* flow = column->getFlowReferenceArea();
        const ZuLength before = column->getPosition(QmSide_start);
        const bool whole = count == 1 || column->getColumnSpan() != 0;
        int number = column->getColumnNumber();
        if (number > count)
            number = (number - 1) % count + 1; // a column of the following page stands where its number says there
        const ZuLength start = whole ? ZuLength(0.0f) : ZuLength(float(number - 1) * (spacing + width));
        const QmLengthRange extent = whole ? unset : QmLengthRange::fixed(width);
        column->setPosition(QmSide_start, start);
        column->setPosition(QmSide_end, none);
        column->setIPDimRange(extent);
        if (!flow)
            continue;
        flow->setPosition(QmSide_start, 0.0f);
        flow->setPosition(QmSide_end, none);
        flow->setIPDimRange(extent);
        if (std::fabs(start - before) > ZuLength::tolerance())
            column->relocateRelativeFloats();
    }
}

void ColumnReferenceArea::moveAcrossSet(ZuLength start)
{
    const bool moved = std::fabs(float(getPosition(QmSide_start)) - float(start)) > ZuLength::tolerance();
    setPosition(QmSide_start, start);
    if (moved)
        relocateRelativeFloats();
}

void ColumnReferenceArea::relocateRelativeFloats()
{
    FlowReferenceArea* flow = getFlowReferenceArea();
    if (!flow)
        return;
    Area* child = flow->getFirstChildArea();
    while (child && child->getAreaName() != name::RelativeFloat)
        child = child->getNextSiblingArea();
    for (; child && child->isA(RelativeFloatArea::s_typeID); child = child->getNextSiblingArea())
        Floater(child).relocateRelativeFloat();
    relocateFloatsMeasuredOutside(flow, false);
}

ColumnReferenceArea* MultiColumnReferenceArea::getFirstColumn() const
{
    return findColumn(getFirstChild(), forward);
}

ColumnReferenceArea* MultiColumnReferenceArea::getLastColumn() const
{
    return findColumn(getLastChild(), backward);
}

ColumnReferenceArea* MultiColumnReferenceArea::getNextColumn(const Area* area)
{
    return area ? findColumn(area->getNextSibling(), forward) : nullptr;
}

ColumnReferenceArea* MultiColumnReferenceArea::getPreviousColumn(const Area* area)
{
    return area ? findColumn(area->getPreviousSibling(), backward) : nullptr;
}

ColumnReferenceArea* MultiColumnReferenceArea::getFirstColumnPast(int count) const
{
    for (ColumnReferenceArea* column = getFirstColumn(); column; column = getNextColumn(column))
        if (column->getColumnNumber() > count && column->getParentArea() == this)
            return column;
    return nullptr;
}

ColumnReferenceArea* MultiColumnReferenceArea::getFirstColumnInLastSpan(ColumnReferenceArea* column) const
{
    // Back over the columns before it of the same span, each asked its span once: asked for its number, each
    // column would walk back to the span's start again.
    ColumnReferenceArea* current = column ? column : getLastColumn();
    if (!current)
        return nullptr;
    const int span = current->getColumnSpan();
    for (ColumnReferenceArea* before = getPreviousColumn(current); before && before->getColumnSpan() == span;
         before = getPreviousColumn(before))
        current = before;
    return current;
}

int ColumnReferenceArea::getColumnNumber() const
{
    // The first column of a set is the usual answer (the flow's room check asks for it at the start and end of
    // every block and cell): the span is found only when there is a column before this one.
    ColumnReferenceArea* before = MultiColumnReferenceArea::getPreviousColumn(this);
    if (!before)
        return 1;
    const int span = getColumnSpan();
    int number = 1;
    for (; before && before->getColumnSpan() == span; before = MultiColumnReferenceArea::getPreviousColumn(before))
        ++number;
    return number;
}

int ColumnReferenceArea::getColumnCount() const
{
    const Area* parent = getParentArea();
    return parent ? parent->getColumnCount() : 1;
}

ZuLength ColumnReferenceArea::getColumnGap() const
{
    const Area* parent = getParentArea();
    return parent ? parent->getColumnGap() : ZuLength(0.0f);
}

FlowReferenceArea* ColumnReferenceArea::getFlowReferenceArea() const
{
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        auto* flow = zu_cast<FlowReferenceArea>(node);
        if (flow && !flow->isA(FloatReferenceArea::s_typeID))
            return flow;
    }
    return nullptr;
}

BreakCondition ColumnReferenceArea::getBreakCondition() const
{
    const FlowReferenceArea* flow = getFlowReferenceArea();
    return flow ? flow->getBreakCondition() : BreakCondition(name::auto_);
}

QmLengthRange ColumnReferenceArea::getBPDimRange() const
{
    const QmLengthRange& stored = getStoredBPDimRange();
    if (!std::isnan(float(stored.value)))
        return stored;
    // A column of the following page takes the room of the region it will stand in, not what this page's
    // footnotes leave of its body.
    const Area* parent = getParentArea();
    const Area* region = parent ? parent->getParentArea() : nullptr;
    if (region && parent->getAreaName() == name::MainRef && region->isA(RegionReferenceArea::s_typeID)) {
        // A main reference area counts one column at least, so only a later column can stand past its count:
        // the count, a trait of the set, is read only then (the flow asks for this room after every line).
        const int number = getColumnNumber();
        if (number > 1 && number > getColumnCount())
            return region->getBPDimRange();
    }
    return AbsoluteReferenceArea::getBPDimRange();
}

namespace {

// The page of `column`, the first of a run of columns of one span: that of the parent, or of the column before it
// (of another span), moved on for its break condition.
int firstPageOfRun(const ColumnReferenceArea& column, const ColumnReferenceArea* previous)
{
    const Area* parent = column.getParentArea();
    if (!parent)
        return 0;
    const ZuName breakValue = column.getBreakCondition().value;
    const int p = std::max(previous ? previous->getPageNumber() : 0, parent->getPageNumber());
    if ((p % 2 != 0 && breakValue == name::even_page) || (p % 2 == 0 && breakValue == name::odd_page))
        return p + 1;
    if (!previous || breakValue != name::page)
        return p;
    const auto nonZero = [](float length) { return !(length == 0.0f); }; // NaN counts as non-zero
    if (nonZero(column.getPosition(QmSide_before)) || nonZero(previous->getPosition(QmSide_before)) ||
        nonZero(previous->getBPDimRange().value))
        return p + 1;
    return p;
}

// The page of `column`, which follows a column of its span on page `p`, numbered `previousNumber`.
int pageAfterColumn(const ColumnReferenceArea& column, int p, int previousNumber)
{
    switch (column.getBreakCondition().value) {
    case name::odd_page:
        return p % 2 != 0 ? p + 2 : p + 1;
    case name::page:
        return p + 1;
    case name::even_page:
        return p % 2 == 0 ? p + 2 : p + 1;
    default:
        break;
    }
    const int count = column.getColumnCount();
    return count == 1 || previousNumber == count ? p + 1 : p;
}

} // namespace

int ColumnReferenceArea::getPageNumber() const
{
    // A column read back from a file stands on the page it was saved on: no break condition or column count came
    // with it to count from.
    if (hasFlag(AreaFlag::Loaded))
        return Area::getPageNumber();
    // Each column takes its page from the column before it of its span, and its number counts those columns: the
    // run back to its first is walked once and counted forward, not asked again of every column before.
    const int span = getColumnSpan();
    std::vector<const ColumnReferenceArea*> run{this};
    const ColumnReferenceArea* before = MultiColumnReferenceArea::getPreviousColumn(this);
    for (; before && before->getColumnSpan() == span; before = MultiColumnReferenceArea::getPreviousColumn(before))
        run.push_back(before);
    int page = firstPageOfRun(*run.back(), before);
    // run[i + 1], the column before run[i], is the (size - i - 1)th of the run.
    for (std::size_t i = run.size() - 1; i-- > 0;)
        page = pageAfterColumn(*run[i], page, int(run.size() - i - 1));
    return page;
}

int ColumnReferenceArea::getAbsPageNumber() const
{
    return getPageNumber() + (Area::getAbsPageNumber() - Area::getPageNumber());
}

} // namespace GyrEngine
