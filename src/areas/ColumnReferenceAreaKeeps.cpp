// How strongly the span of columns that a column starts is kept with the spans before it: the keeps of the
// content that meets at the span boundary, and how strongly the content of the previous span holds together.
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using Item = ProgressItem::ItemType;

bool isValid(const ProgressItem& item)
{
    return !item.isNone() && item.getArea();
}

// The keep between two rows at a column break: the later row's keep-with-previous, and while that is weaker than
// `r` the earlier row's keep-with-next; each within the page when stronger and the row is in its set's last column.
KeepStrength keepAtColumnBreak(const Area* row, const FObject* previousFO, const FObject* rowFO, KeepStrength r)
{
    const bool lastColumn = row->isLastColumn();
    auto fold = [lastColumn](KeepStrength b, const FObject* fo, FPName property) {
        if (!fo)
            return b;
        const KeepCondition keep(fo->getComputedProperty(property));
        b = std::max(b, keep.withinColumn);
        if (keep.withinPage > b && lastColumn)
            b = keep.withinPage;
        return b;
    };
    KeepStrength b = fold(KeepStrength(), rowFO, fp::keep_with_previous);
    if (b < r)
        b = fold(b, previousFO, fp::keep_with_next);
    return b;
}

// The weakest keep at which the content of `area` can be broken, never stronger than `limit`: auto when some break
// inside is free, always when it cannot be broken at all.
KeepStrength checkBreakable(const Area* area, KeepStrength limit)
{
    if (area->isUnbreakable())
        return KeepStrength::Always;
    if (area->isFlowReferenceArea()) {
        BlockProgressItem item(area, Item::Close);
        if (!isValid(item))
            return limit;
        KeepStrength k = limit;
        for (;;) {
            KeepStrength s = item.getKeepStrengthWithPrevious(nullptr);
            if (s == KeepStrength::Always)
                s = item.isContentItem() && item.getArea()->isViewportArea() ? checkBreakable(item.getArea(), k) : k;
            if (s >= k)
                s = k;
            else if (s.isAuto())
                return KeepStrength::Auto;
            item.previousItem();
            if (!isValid(item))
                return s;
            k = s;
        }
    }
    if (!area->isViewportArea())
        return limit;
    if (area->getAreaName() != name::TableViewport) {
        const Area* first = area->getFirstChildArea();
        return first && first->isFlowReferenceArea() ? checkBreakable(first, limit) : limit;
    }
    // A table is held together by the keeps between its body rows and by the cells of each row.
    const auto* table = zu_cast<TableArea>(area->getFirstChildArea());
    TableRowArea* row = table ? table->getTableBodyRowArea() : nullptr;
    if (!row)
        return limit;
    KeepStrength r = limit;
    for (const TableRowArea* previous = nullptr; row; previous = row, row = row->getNextTableRowArea()) {
        if (!row->isTableBody())
            return r;
        if (previous) {
            KeepStrength b = keepAtColumnBreak(row, previous->getGeneratedByNode(), row->getGeneratedByNode(), r);
            if (b.isAuto())
                return KeepStrength::Auto;
            r = std::min(r, b);
        }
        KeepStrength m = KeepStrength::Auto;
        for (Area* child = row->getFirstChildArea(); child && zu_cast<TableCellArea>(child);
             child = child->getNextSiblingArea()) {
            if (!child->hasChildNodes())
                continue;
            const KeepStrength v = checkBreakable(child, r);
            m = std::max(m, v);
            if (v >= r)
                break;
        }
        if (m.isAuto())
            return KeepStrength::Auto;
        r = std::min(r, m);
    }
    return r;
}

KeepStrength withinPage(const Area* area, FPName property)
{
    return KeepCondition(area->getTrait(property)).withinPage;
}

bool isChainArea(const Area* area)
{
    return !area->isInline() && area->getAreaName() != name::TableRow;
}

// The last normal child of `area`, walking back from its last child and stopping at a child that is no area.
Area* lastNormalChild(const Area* area)
{
    return area ? area->getLastChildNormalArea() : nullptr;
}

} // namespace

KeepStrength ColumnReferenceArea::getKeepStrengthWithPreviousSpan(FObject* fo) const
{
    const int number = getColumnNumber();
    if (float(getPosition(QmSide_before)) == 0.0f) {
        // A column at the top of its multi-column area.
        bool goOn = false;
        if (number != 1) {
            FContext* context = getFContext();
            const FObject* reference = context ? context->m_currentPageMasterReference : nullptr;
            goOn = getColumnCount() <= 1 ||
                   (reference && reference->getComputedProperty(fp::page_position).getNameValue() == name::first);
        }
        if (!goOn) {
            const Area* multi = getParentArea();
            const Area* viewport = multi ? multi->getParentArea() : nullptr;
            if (!viewport || viewport->getAreaName() != name::BlockViewport ||
                float(viewport->getPosition(QmSide_before)) == 0.0f)
                return KeepStrength::Always;
        }
    }

    const ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(this);
    if (!previous)
        return KeepStrength::Always;
    KeepStrength r = number == 1 ? KeepStrength(KeepStrength::Auto) : KeepStrength(KeepStrength::Forbidden);

    // The content that ends the previous column, from the outside in.
    const FlowReferenceArea* previousFlow = previous->getFlowReferenceArea();
    const Area* trailing = lastNormalChild(previousFlow);
    FObject* trailingFO = trailing ? trailing->getGeneratedByNode() : nullptr;
    if (trailingFO) {
        for (const Area* area = trailing; area && isChainArea(area); area = area->getLastChildArea()) {
            if (area->hasFlag(AreaFlag::HasNext))
                continue;
            const KeepStrength s = withinPage(area, fp::keep_with_next);
            if (s == KeepStrength::Always)
                return KeepStrength::Always;
            r = std::max(r, s);
        }
    }

    // The content that starts this column, past the pieces continued from before.
    const FlowReferenceArea* flow = getFlowReferenceArea();
    const Area* leading = flow ? flow->getFirstChildNormalArea() : nullptr;
    while (leading && leading->hasFlag(AreaFlag::HasPrevious) && leading->getFirstChildArea())
        leading = leading->getFirstChildArea();
    FObject* g = leading ? leading->getGeneratedByNode() : nullptr;
    if (g) {
        for (const Area* area = leading; area && isChainArea(area); area = area->getFirstChildArea()) {
            if (area->hasFlag(AreaFlag::HasPrevious))
                continue;
            const KeepStrength s = withinPage(area, fp::keep_with_previous);
            if (s == KeepStrength::Always)
                return KeepStrength::Always;
            r = std::max(r, s);
        }
    }

    // The objects that begin there, also those that have made no area yet.
    for (FObject* object = leading ? g : fo; object; object = object->getFirstChildFO()) {
        const KeepCondition keep(object->getComputedProperty(fp::keep_with_previous));
        const KeepStrength s = keep.atBlockBreak();
        if (s == KeepStrength::Always)
            return KeepStrength::Always;
        r = std::max(r, s);
    }

    // What holds both sides together.
    const FObject* after = g ? g : getGeneratedByNode();
    const FObject* before = trailingFO ? trailingFO : previous->getGeneratedByNode();
    auto* common = after && before ? zu_cast<FObject>(after->getCommonAncestorOrSelf(before)) : nullptr;
    if (!common)
        return r;
    const KeepStrength together = KeepCondition(common->getComputedProperty(fp::keep_together)).withinPage;
    if (together == KeepStrength::Always)
        return KeepStrength::Always;
    return std::max(r, together);
}

KeepStrength ColumnReferenceArea::getKeepStrengthWithPrecedingSpans(FObject* fo) const
{
    if (getColumnNumber() != 1)
        return KeepStrength::Always;
    KeepStrength k = getKeepStrengthWithPreviousSpan(fo);
    if (k.isAuto())
        return KeepStrength::Auto;
    if (float(getPosition(QmSide_before)) == 0.0f)
        return KeepStrength::Always;
    const ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(this);
    if (!previous)
        return KeepStrength::Always;

    const FlowReferenceArea* previousFlow = previous->getFlowReferenceArea();
    const bool onlyFlow =
        previousFlow && previous->getFirstChildArea() == previousFlow && previous->getLastChildArea() == previousFlow;
    if (previous->getColumnNumber() == 1 && onlyFlow) {
        // The previous span holds together as strongly as its weakest break.
        for (BlockProgressItem item(previousFlow, ProgressItem::ItemType::Close); isValid(item); item.previousItem()) {
            KeepStrength s = item.getKeepStrengthWithPrevious(nullptr);
            if (s == KeepStrength::Always) {
                if (!(item.isContentItem() && item.getArea()->isViewportArea()))
                    continue;
                s = checkBreakable(item.getArea(), k);
            }
            if (s < k) {
                if (s.isAuto())
                    return KeepStrength::Auto;
                k = s;
            }
        }
        return std::min(k, previous->getKeepStrengthWithPrecedingSpans(nullptr));
    }

    const ColumnReferenceArea* first = previous;
    while (first && first->getColumnNumber() != 1)
        first = MultiColumnReferenceArea::getPreviousColumn(first);
    if (!first)
        return KeepStrength::Always;
    return std::min(k, first->getKeepStrengthWithPrecedingSpans(nullptr));
}

} // namespace GyrEngine
