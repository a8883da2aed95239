// FlowReferenceArea: how much room the content takes and may take, measures of its lines, and the overflow value
// "replace".
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/EllipsingTextArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

const QmSide s_before(QmSide_before);

// Where a line ends in the flow: its position plus its extent.
ZuLength lineEnd(const Area* line)
{
    const QmLengthRange dim = line->getBPDimRange();
    const QmLengthRange pos = zu_cast<BlockArea>(line) ? zu_cast<BlockArea>(line)->getPositionRange() : QmLengthRange();
    QmLengthRange end(dim.value + pos.value, dim.minimum + pos.minimum, dim.optimum + pos.optimum,
                      dim.maximum + pos.maximum);
    end.normalize();
    return end.value;
}

// Every flow reference area below `area`, in tree order.
template <typename Visit> void forEachFlowBelow(const Area* area, Visit&& visit)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* flow = zu_cast<FlowReferenceArea>(child))
            visit(flow);
        forEachFlowBelow(child, visit);
    }
}

// Whether the content of `viewport`, an open XSL-FO block container of no extent of its own standing in the flow
// of a page's column, passes the room left below it there and a column beyond. Its whole content then counts, and
// the column's overflow check cuts the container as the page fills, the column beyond letting a paragraph that runs
// over the foot be weighed for widows and keeps as at the container's end. Held to the room, the container stood
// whole in its column until it ended; its end then cut the rest column by column, each cut moving all that was left.
bool passesTheColumnAndOneBeyond(const FlowReferenceArea& flow, const Area& viewport, const QmLengthRange& content)
{
    if (flow.isCSS() || !zu_cast<NormalFlowReferenceArea>(&flow) || viewport.isFinished() ||
        viewport.getAreaName() != name::BlockViewport || !std::isnan(viewport.getStoredBPDimRange().maximum))
        return false;
    const auto* block = zu_cast<BlockArea>(&viewport);
    const float limit = flow.getAmountLimit(nullptr);
    const float left = limit - (block ? float(block->getPositionRange().value) : 0.0f);
    return float(content.value) > left + limit + float(ZuLength::tolerance());
}

} // namespace

QmLengthRange FlowReferenceArea::getContentAmount(bool sideFloatArg, bool withoutSideFloats) const
{
    return contentAmount(openArea(), sideFloatArg, withoutSideFloats, true);
}

QmLengthRange FlowReferenceArea::getOpenContentAmount(const Area* open, bool sideFloatArg, bool withoutSideFloats) const
{
    return contentAmount(open, sideFloatArg, withoutSideFloats, true);
}

QmLengthRange FlowReferenceArea::getColumnContentAmount(bool sideFloatArg, bool withoutSideFloats) const
{
    return contentAmount(openArea(), sideFloatArg, withoutSideFloats, false);
}

const Area* FlowReferenceArea::openArea() const
{
    return isFinished() ? nullptr : getLastUnfinishedNormalArea();
}

QmLengthRange FlowReferenceArea::contentAmount(const Area* open, bool sideFloatArg, bool withoutSideFloats,
                                               bool withColumns) const
{
    QmLengthRange r = m_contentAmount;
    if (open) {
        // The block still being filled is not in the bookkeeping yet.
        if (open->isViewportArea())
            r = viewportAmount(open);
        const QmSpace after = open->getSpace(QmSide(QmSide_after));
        if (!after.discard)
            r += after.getLengthRange();
    }
    if (!withoutSideFloats)
        r.toLargerEachValue(QmLengthRange::fixed(getSideFloatAfterPosMax(nullptr, sideFloatArg)));
    bool filledByFloats = false;
    if (ZuLength::nearlyZero(r.value)) {
        const ZuLength offset = getBeforeAbsoluteFloatOffset(nullptr);
        r += QmLengthRange::fixed(offset);
        filledByFloats =
            offset > ZuLength::tolerance() && !isFloat() && ZuLength::nearlyEqual(offset, getBPDimRange().value);
    }
    const FContext* context = getFContext();
    if (!(context && context->m_dummyMode) && r.value > ZuLength::tolerance() && !filledByFloats)
        r += QmLengthRange::fixed(getFloatAmount(nullptr, withColumns));
    return r;
}

// The amount of a flow whose last block is an open viewport: the viewport's own content, held to its dimension,
// at the viewport's position, unless an XSL-FO block container runs past the page. A viewport held to its dimension is
// asked for it first, and the content's amount is asked knowing it; a table viewport is not held to it.
QmLengthRange FlowReferenceArea::viewportAmount(const Area* viewport) const
{
    QmLengthRange r;
    if (viewport->getAreaName() == name::TableViewport) {
        r = viewport->getContentAmount();
        // The after border and padding of an unfinished last cell fall away at a break.
        const Area* a = viewport;
        while (a && a->getAreaName() != name::TableCell)
            a = a->getLastChildArea();
        const auto* cell = zu_cast<TableCellArea>(a);
        if (cell && !cell->isFinished() && !cell->hasFlag(AreaFlag::HasNext)) {
            const ZuLength conditional = cell->getBorder2PlusPaddingAfterConditional(true);
            if (conditional > 0.0f)
                r -= QmLengthRange::fixed(conditional);
        }
    } else if (isCSS() && viewport->getFObject() && viewport->getFObject()->isRoot()) {
        r = viewport->getContentAmount();
    } else {
        const QmLengthRange bp = viewport->getBPDimRange();
        {
            const ViewportExtentScope known(viewport, bp);
            r = viewport->getContentAmount();
        }
        if (viewport->hasFlag(AreaFlag::FixedBPDim)) {
            QmLengthRange given = bp;
            given.intersectRange(r);
            r = given;
        } else if (!passesTheColumnAndOneBeyond(*this, *viewport, r)) {
            QmLengthRange bounds = bp;
            if (std::isnan(viewport->getStoredBPDimRange().value))
                bounds.minimum = viewport->getStoredBPDimRange().minimum;
            r.limitMinMaxValue(bounds);
        }
    }
    if (const auto* block = zu_cast<BlockArea>(viewport))
        r += block->getPositionRange();
    return r;
}

ZuLength FlowReferenceArea::getOverflowLimit() const
{
    ZuLength limit = getBPDimRange().value;
    const auto* column = zu_cast<ColumnReferenceArea>(getParentArea());
    const auto* multiColumn = column ? zu_cast<MultiColumnReferenceArea>(column->getParentArea()) : nullptr;
    if (multiColumn) {
        const ZuLength h = multiColumn->getBPDimRange().value;
        if (h - column->getPosition(s_before) < limit)
            limit = h - column->getPosition(s_before);
        const ColumnReferenceArea* first = multiColumn->getFirstColumnInLastSpan(nullptr);
        if (first && h - first->getPosition(s_before) <= ZuLength::tolerance()) {
            // The last span starts at the end of the area: each column's share of the area follows its content.
            ZuLength tallest = 0.0f;
            for (const ColumnReferenceArea* c = first; c; c = multiColumn->getNextColumn(c))
                if (const FlowReferenceArea* flow = c->getFlowReferenceArea())
                    tallest = std::max<ZuLength>(tallest, flow->getContentAmount().value);
            const ZuLength total = tallest + first->getPosition(s_before);
            if (std::fabs(total) > ZuLength::tolerance())
                limit = h * getContentAmount().value / total;
        }
    }
    if (hasOverlappingAbsoluteFloatArea(nullptr)) {
        if (isNumber(limit))
            limit -= getFloatAmount(nullptr, false);
        if (limit <= ZuLength::tolerance())
            limit = ZuLength::tolerance();
    }
    return limit;
}

ZuLength FlowReferenceArea::getContentLineWidth(ZuLength& overflowWidth, ZuLength& widestLine) const
{
    const ZuLength limit = getOverflowLimit();
    overflowWidth = 0.0f;
    widestLine = 0.0f;
    ZuLength total = 0.0f;
    ZuLength last = 0.0f;
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        if (!item.isContentItem())
            continue;
        const Area* area = item.getArea();
        if (const auto* line = zu_cast<LineArea>(area)) {
            const ZuLength w = line->getContentAmount().minimum;
            last = w;
            if (total != 0.0f && limit < lineEnd(line) && isNumber(w))
                overflowWidth += w;
            if (isNumber(w))
                total += w;
            if (w > widestLine)
                widestLine = w;
        } else {
            forEachFlowBelow(area, [&](const FlowReferenceArea* flow) {
                ZuLength innerOverflow = 0.0f;
                ZuLength innerWidest = 0.0f;
                const ZuLength w = flow->getContentLineWidth(innerOverflow, innerWidest);
                last = w;
                if (isNumber(w))
                    total += w;
                if (innerWidest > widestLine)
                    widestLine = innerWidest;
            });
        }
    }
    if (overflowWidth == 0.0f)
        overflowWidth = last;
    return total;
}

ZuLength FlowReferenceArea::getContentTextWidth(ZuLength* overflowText, ZuLength* widestLine, int* paragraphs,
                                                int* lines, ZuLength* totalText, ZuLength* widestLeading,
                                                ZuLength* widestTrailing) const
{
    const ZuLength limit = getOverflowLimit();
    const ZuLength inlineDim = getIPDimRange().value;
    int paragraphCount = 0;
    int lineCount = 0;
    ZuLength overflow = 0.0f, lastWidth = 0.0f, widest = 0.0f, total = 0.0f, paragraphSum = 0.0f, longest = 0.0f;
    ZuLength leadingMax = 0.0f, trailingMax = 0.0f;

    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open) {
            if (area->isBlock() && !area->isLineArea()) {
                ++paragraphCount;
                paragraphSum = 0.0f;
            }
            continue;
        }
        if (!item.isContentItem())
            continue;
        if (const auto* line = zu_cast<LineArea>(area)) {
            ++lineCount;
            ZuLength leading = 0.0f;
            ZuLength trailing = 0.0f;
            ZuLength w = line->getLineContentTextWidth(nullptr, &leading, &trailing);
            if (isNumber(w))
                total += w;
            leadingMax = std::max<ZuLength>(leadingMax, leading);
            trailingMax = std::max<ZuLength>(trailingMax, trailing);
            if (ZuLength::nearlyZero(w))
                w = line->getContentAmount().value;
            if (w > 0.0f)
                lastWidth = w;
            if (w > widest)
                widest = w;
            if (paragraphSum != 0.0f && isNumber(overflow)) {
                // Only the later lines of a paragraph count; a line partly below the limit counts by its share.
                const ZuLength end = lineEnd(line);
                if (end <= limit) {
                    if (inlineDim < w)
                        overflow += w - inlineDim;
                } else if (end > limit) {
                    const ZuLength top = zu_cast<BlockArea>(line)->getPositionRange().value;
                    if (limit <= ZuLength::tolerance() + top)
                        overflow += w;
                    else
                        overflow += w * (end - limit) / line->getBPDimRange().value;
                }
            }
            if (isNumber(w))
                paragraphSum += w;
            longest = std::max<ZuLength>(longest, paragraphSum);
            if (line->endsWithHardBreak()) {
                ++paragraphCount;
                paragraphSum = 0.0f;
            }
            continue;
        }
        forEachFlowBelow(area, [&](const FlowReferenceArea* flow) {
            ZuLength innerWidest = 0.0f;
            int innerParagraphs = 0;
            int innerLines = 0;
            const ZuLength w = flow->getContentTextWidth(nullptr, &innerWidest, &innerParagraphs, &innerLines, nullptr,
                                                         nullptr, nullptr);
            if (w > 0.0f && w > longest) {
                longest = w;
                widest = innerWidest;
                paragraphCount = innerParagraphs;
                lineCount = innerLines;
            }
            if (isNumber(w))
                total += w;
            lastWidth = w;
        });
    }
    if (overflowText)
        *overflowText = overflow != 0.0f ? overflow : lastWidth;
    if (widestLine)
        *widestLine = widest;
    if (paragraphs)
        *paragraphs = paragraphCount;
    if (lines)
        *lines = lineCount;
    if (totalText)
        *totalText = total;
    if (widestLeading)
        *widestLeading = leadingMax;
    if (widestTrailing)
        *widestTrailing = trailingMax;
    return longest;
}

// --- Overflow replacement.

namespace {

// Takes `cut` and everything after it out of the flow, and every block that is left empty by that.
void removeFrom(Area* cut, const Area* flow)
{
    Area* from = cut;
    while (from) {
        Area* parent = from->getParentArea();
        if (!parent)
            return;
        for (Area* next = nullptr; from; from = next) {
            next = from->getNextSiblingArea();
            parent->removeChild(from);
        }
        if (parent == flow)
            return;
        if (!parent->hasChildNodes()) {
            from = parent; // an emptied block goes too
            continue;
        }
        // What follows the cut further up goes as well.
        const Area* up = parent;
        while (up && up != flow && !up->getNextSiblingArea())
            up = up->getParentArea();
        from = up && up != flow ? up->getNextSiblingArea() : nullptr;
    }
}

} // namespace

void FlowReferenceArea::replaceOverflow()
{
    // While the lines are measured again the flow itself must not count as overflowing.
    const ZuName overflow = fp::overflow.getLocalName();
    const bool stored = hasAttributeNS({}, overflow);
    const ZuValue saved = stored ? getAttributeValueNS({}, overflow) : ZuValue();
    setTrait(fp::overflow, fp::overflow.getInitialValue());
    auto restore = [&] {
        if (stored)
            setAttributeNS({}, overflow, saved);
        else
            removeAttributeNS({}, overflow);
    };

    const ZuLength bound = ZuLength::tolerance() + getOverflowLimit();
    Area* first = nullptr;
    for (bool firstPass = true;; firstPass = false) {
        m_contentAmount = QmLengthRange::fixed(0.0f);
        Area* lastOpen = nullptr;
        Area* stop = nullptr;
        for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
            auto* area = const_cast<Area*>(item.getArea());
            auto* block = zu_cast<BlockArea>(area);
            if (item.getType() == Item::Open) {
                if (firstPass && area->isLineArea()) {
                    if (!first)
                        first = area;
                    if (!static_cast<LineArea*>(area)->replaceOverflow()) {
                        restore();
                        return;
                    }
                    area->refinish();
                }
                if (area->isSpecialNonReferenceNormalArea() && area->getAreaName() == name::ListItemBody)
                    if (const auto* listItem = zu_cast<BlockArea>(area->getParentArea()))
                        m_contentAmount = listItem->getPositionRange(); // the body starts level with its label
                if (block)
                    addOpenItem(block);
                lastOpen = area;
            } else if (item.getType() == Item::Close) {
                if (block)
                    addCloseItem(block, false);
            } else {
                if (block)
                    addContentItem(block);
                if (m_contentAmount.value > bound) {
                    stop = area;
                    break;
                }
            }
        }
        if (!lastOpen || m_contentAmount.value <= bound) {
            restore();
            return;
        }
        Area* cut = stop ? stop : lastOpen;
        const bool keepsFirstLineOnly = cut == first;
        if (keepsFirstLineOnly)
            cut = first->getNextSiblingArea(); // the first line stays
        if (cut) {
            if (Area* previous = cut->getPreviousContinued())
                previous->setNextContinued(nullptr);
            removeFrom(cut, this);
        }
        if (firstPass && first) {
            // A first line that is still too wide ends in an ellipsis line.
            Area* parent = first->getParentArea();
            if (first->getContentAmount().value > ZuLength::tolerance() + first->getIPDimRange().value && parent &&
                parent->getFObject()) {
                ZuPtr<Area> ellipsis = parent->getFObject()->generateArea(name::EllipsingText, parent);
                if (auto* text = zu_cast<EllipsingTextArea>(ellipsis.get()))
                    text->makeArea(ZuValue(ZuName(name::ellipsis)));
            }
        }
        // Without a cut nothing more can go: the remaining content is the first line alone.
        if (keepsFirstLineOnly || !cut) {
            restore();
            return;
        }
    }
}

} // namespace GyrEngine
