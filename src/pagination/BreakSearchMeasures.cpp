// FlowReferenceArea: the measures that the break search and the flow split ask of a flow: the room its floats take
// at the after edge, how far the relative floats reach, where a table cell's flow has its first forced break and
// where the first legal break of a flow lies.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/SavedBPDimRange.h"
#include "common/ZuNames.h"
#include "common/ZuThreadOwned.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/Floater.h"
#include "pagination/floats/CellFootFloats.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

bool isLegalBreak(const ProgressItem& item)
{
    return item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable;
}

// A break keyword as a name: the keyword itself, or the name made from a value's text.
ZuName breakName(const ZuValue& value)
{
    if (value.isNull())
        return ZuName();
    if (ZuName n = value.getNameValue())
        return n;
    return BreakCondition(value).value;
}

// The area of the first open item of the flow (walking inside blocks) that `accept` takes, from the open edge of
// the first block on; null at the end. A first block without children still leads on to the blocks after it.
template <class Accept> Area* firstOpenItem(const Area* flow, Accept accept)
{
    BlockProgressItem item(flow, Item::Open);
    while (!item.isNone()) {
        if (item.getType() == Item::Open && accept(item))
            return item.getEditableArea();
        if (!(item.getType() == Item::Open && item.goInside()))
            item.nextItem();
    }
    return nullptr;
}

} // namespace

ZuLength FlowReferenceArea::getFloatAmount(Area* area, bool withColumns) const
{
    if (!hasAbsoluteFloatArea(nullptr))
        return 0.0f;

    auto* self = const_cast<FlowReferenceArea*>(this);
    if (getAreaName() == name::TableCell) {
        ZuLength amount = 0.0f;
        if (!m_afterFloats.empty()) {
            // Asked for a break before `area`, a cell that grows with its content keeps in its piece only the floats
            // at its foot whose anchors stand before the break: the others go on with their anchors. Counted at every
            // break, they sent on with them lines that fitted above them.
            ZuLength staying = 0.0f;
            bool someGoOnWithTheirAnchors = false;
            for (const auto& registered : m_afterFloats)
                if (const FloatReferenceArea* afterFloat = registered.get()) {
                    if (area && floats::goesOnWithItsAnchor(*this, *afterFloat, *area))
                        someGoOnWithTheirAnchors = true;
                    else
                        staying += afterFloat->getBPDimValue();
                }
            const FloatReferenceArea* first = m_afterFloats.front().get();
            const FloatReferenceArea* last = m_afterFloats.back().get();
            if (someGoOnWithTheirAnchors)
                amount = staying;
            else if (first && last)
                amount = first->getPosition(QmSide_after) + first->getBPDimValue() - last->getPosition(QmSide_after);
        }
        if (!m_footnoteFloats.empty() && !std::isnan(float(amount))) {
            const FloatReferenceArea* first = m_footnoteFloats.front().get();
            const FloatReferenceArea* last = m_footnoteFloats.back().get();
            if (first && last)
                amount += first->getPosition(QmSide_after) +
                          (first->getBPDimValue() + first->getBorderPlusPadding(QmSide_before)) -
                          last->getPosition(QmSide_after);
        }
        return amount;
    }

    // The column's range is restored after the flow's, so that the flow's own is back first.
    auto* column = zu_cast<ColumnReferenceArea>(getParentArea());
    SavedBPDimRange columnRange(column);
    SavedBPDimRange flowRange(self);
    if (column) {
        const Area* columnParent = column->getParentArea();
        if (column->hasChildAbsoluteFloatArea(nullptr) ||
            (columnParent && column->getBPDimValue() > columnParent->getBPDimValue())) {
            column->setBPDimRange(QmLengthRange::allAuto());
            self->setBPDimRange(QmLengthRange::allAuto());
        }
    }

    ZuLength amount = 0.0f;
    const QmCompoundRect::Rect outer = getFlowIntrusionRect(area).getOuterRect();
    if (!(outer.getWidth() > 0.0f) || !(outer.getHeight() > 0.0f)) {
        if (area || hasAfterAbsoluteFloatArea()) {
            const ZuLength dim = getBPDimValue();
            amount = dim > 0.0f ? dim : ZuLength(0.0f);
        }
        return amount;
    }

    const ZuAreaRect flow = getFlowRect();
    amount = insetOnSide(flow, outer, absoluteSide(getWritingMode(), QmSide_after));

    auto* multi = column ? zu_cast<MultiColumnReferenceArea>(column->getParentArea()) : nullptr;
    if (withColumns && isColumnFlowReferenceArea() && multi) {
        const bool alongY = isVerticalWritingMode();
        // The column's extent along the column progression, which runs in the inline direction.
        const ZuLength columnExtent = column->getIPDimRange().value;
        const ZuLength step = multi->getColumnSpacing() + columnExtent;
        QmCompoundRect::Rect rect = column->getFlowRect();
        auto move = [&](ZuLength by) {
            if (alongY) {
                rect.top += by;
                rect.bottom += by;
            } else {
                rect.left += by;
                rect.right += by;
            }
        };
        const int number = column->getColumnNumber();
        const int count = column->getColumnCount();
        move(step * ZuLength(float(number - 1)));
        for (int next = number + 1; next <= count; ++next) {
            move(step);
            QmCompoundRect region = multi->getFlowIntrusionRect(nullptr);
            region.intersectRect(rect, ZuLength::tolerance());
            const QmCompoundRect::Rect bounds = region.getOuterRect();
            const ZuLength extent =
                alongY ? column->getBPDimValue() - bounds.getWidth() : column->getBPDimValue() - bounds.getHeight();
            if (!std::isnan(float(extent)))
                amount += extent;
        }
    }
    return amount;
}

namespace {

// Whether `area` lies in `flow`.
bool standsIn(const Area* area, const Area* flow)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a == flow)
            return true;
    return false;
}

} // namespace

ZuLength FlowReferenceArea::getSideFloatAfterPosMax(Area* before, bool splitFloats) const
{
    ZuLength max = 0.0f;
    bool moved = false;
    const auto precedes = [](const Area* a, const Area* b) { return a && b && a != b && a->isPrecedingOf(b); };
    const bool inCell = getAreaName() == name::TableCell;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != name::RelativeFloat)
            continue;
        auto* floatArea = zu_cast<FloatReferenceArea>(child);
        if (!floatArea)
            continue;
        Area* anchor = floatArea->getAnchorArea();
        if (anchor && anchor->isInline())
            if (Area* line = anchor->getContainingLineArea())
                anchor = line;
        const bool keep = Floater(floatArea).getFloatMove() == name::keep;

        if (moved || !floatArea->isPlaced()) {
            moved = true;
            if (!splitFloats && !before && getColumnNumber() >= getColumnCount())
                return max;
            if (keep && (!before || precedes(anchor, before)))
                return getAmountLimit(nullptr) * 2.0f;
            continue;
        }

        if (floatArea->isRemade())
            return max;
        if (before && !keep)
            continue;
        const ZuLength pos = floatArea->getPosition(QmSide_before);
        if (std::isnan(float(pos)))
            continue;
        // In a table cell, a float in place whose anchor went on with the rest of the cell, to a later piece or out
        // of the pages, waits for the anchor to be met again: it stands where the anchor stood and takes no room
        // here, where it would make the row, and the footer below it, run past the room. The rest of a float cut at
        // an earlier piece stands in place too, with its anchor in that piece before.
        if (inCell && anchor && floatArea->getFloatMove() == FloatReferenceArea::InPlace && !standsIn(anchor, this) &&
            !anchor->isPrecedingOf(this))
            continue;
        if (before && anchor && !(anchor != before && anchor->isPrecedingOf(before)))
            continue;

        ZuLength ext = floatArea->getBPDimValue();
        if (splitFloats) {
            ext = keptTrialSplitExtent(floatArea, pos, ext);
            const ZuLength flowExt = getBPDimValue();
            if (pos >= flowExt) {
                // as found
            } else if (ext > flowExt) {
                // One whose anchor leads the piece stands here whatever break follows, since no break can send it
                // on: it reaches down to the foot, and the text beside it fills the room beside it. Another weighs
                // as filling the room from where it stands, which sends its anchor on where a break before it can be
                // taken.
                ext = anchorLeadsThePiece(anchor) ? ZuLength(flowExt - pos) : flowExt;
            } else if (!(anchor && anchor->getContainingReferenceArea() == this &&
                         hasBreakableOpenItemBefore(anchor)) &&
                       pos + ext > flowExt) {
                ext = flowExt - pos;
            }
        }
        const ZuLength end = pos + ext - m_contentAlignOffset;
        if (!std::isnan(float(end)) && end > max)
            max = end;
    }
    return max;
}

namespace {

// The trial-cut scopes living on this thread, innermost last.
thread_local ZuCommonNS::ZuThreadOwned<std::vector<FlowReferenceArea::TrialExtentScope*>> t_trialExtentScopes;

} // namespace

FlowReferenceArea::TrialExtentScope::TrialExtentScope(const FlowReferenceArea& flow)
    : m_tree(flow.getOwnerDocument()), m_flowId(flow.getAreaId())
{
    t_trialExtentScopes->push_back(this);
}

FlowReferenceArea::TrialExtentScope::~TrialExtentScope()
{
    t_trialExtentScopes->pop_back();
    // A search within another may have changed the room (a column's extent left unset): the one around it on the
    // same flow goes on with nothing kept.
    for (auto it = t_trialExtentScopes->rbegin(); it != t_trialExtentScopes->rend(); ++it)
        if ((*it)->m_tree == m_tree && (*it)->m_flowId == m_flowId) {
            (*it)->forget();
            break;
        }
}

FlowReferenceArea::TrialExtentScope* FlowReferenceArea::TrialExtentScope::innermostFor(const FlowReferenceArea& flow)
{
    const std::int32_t id = flow.getAreaId();
    if (id < 0 || t_trialExtentScopes->empty())
        return nullptr;
    const ZuCommonNS::ZuDocument* tree = flow.getOwnerDocument();
    for (auto it = t_trialExtentScopes->rbegin(); it != t_trialExtentScopes->rend(); ++it)
        if ((*it)->m_flowId == id && (*it)->m_tree == tree)
            return *it;
    return nullptr;
}

// trialSplitExtent, taken from the cuts kept while a TrialExtentScope lives for this flow. The cut depends on the
// float's content and place and on the room the flow gives it; a kept cut serves only while the float and the flow
// still stand at the same place with the same extents, and the search drops every cut where it changes anything
// else.
ZuLength FlowReferenceArea::keptTrialSplitExtent(const Area* floatArea, ZuLength position, ZuLength extent) const
{
    TrialExtentScope* scope = TrialExtentScope::innermostFor(*this);
    const std::int32_t floatId = floatArea->getAreaId();
    if (!scope || floatId < 0)
        return trialSplitExtent(floatArea, extent);
    const ZuLength flowLimit = getAmountLimit(nullptr);
    const ZuLength flowExtent = getBPDimValue();
    for (const TrialExtentScope::Cut& cut : scope->m_cuts)
        if (cut.floatId == floatId && cut.position == position && cut.extent == extent && cut.flowLimit == flowLimit &&
            cut.flowExtent == flowExtent)
            return cut.kept;
    const ZuLength kept = trialSplitExtent(floatArea, extent);
    scope->m_cuts.push_back({floatId, position, extent, flowLimit, flowExtent, kept});
    return kept;
}

breaksearch::TrialFloatCut::TrialFloatCut(FlowReferenceArea& flow, const Area& floatArea)
    : m_flow(flow), m_hold(floatArea.clone(true)), m_copy(zu_cast<FlowReferenceArea>(m_hold.get()))
{
    if (!m_copy)
        return;
    m_flow.appendChild(m_copy);
    BreakCondition condition;
    FlowSplitOptions options;
    options.force = true;
    m_at = m_copy->findBreakPosArea(nullptr, condition, options, KeepStrength::Always);
}

breaksearch::TrialFloatCut::~TrialFloatCut()
{
    if (m_copy)
        m_flow.removeChild(m_copy);
}

// The extent that stays of a float when a trial copy of it is cut at the flow's end: the "before" position of the
// area the copy would break before; the float's own extent when the copy does not break.
ZuLength FlowReferenceArea::trialSplitExtent(const Area* floatArea, ZuLength extent) const
{
    const breaksearch::TrialFloatCut cut(*const_cast<FlowReferenceArea*>(this), *floatArea);
    Area* at = cut.breakArea();
    if (!at)
        return extent;
    BlockProgressItem(cut.copy(), Item::Open).recalcContentAmount();
    return at->getPosition(QmSide_before);
}

// Whether, stepping back from the anchor's open item, some open item has a keep strength weaker than always.
bool FlowReferenceArea::hasBreakableOpenItemBefore(const Area* anchor)
{
    BlockProgressItem item(anchor, Item::Open);
    for (item.previousItem(); !item.isNone(); item.previousItem())
        if (item.getType() == Item::Open && item.getKeepStrengthWithPrevious(nullptr) != KeepStrength::Always)
            return true;
    return false;
}

// Whether `anchor` leads this piece at the top of its page or column, where the split refuses the break before it.
bool FlowReferenceArea::anchorLeadsThePiece(const Area* anchor) const
{
    if (!anchor || anchor->getContainingReferenceArea() != this)
        return false;
    auto& flow = const_cast<FlowReferenceArea&>(*this);
    Area* at = const_cast<Area*>(anchor);
    return at->isLeadingIn(&flow) && breaksearch::leavesFreshPieceEmpty(flow, at);
}

Area* FlowReferenceArea::findHardBreakInCellArea(ZuLength limit, BreakCondition& breakCondition)
{
    // The cursor stands on the open edge of the first block, whether or not that block holds anything.
    BlockProgressItem item(this, Item::Open);
    if (item.isNone())
        return nullptr;
    // A break-after waits for the first block that opens after its own block closed: one that opens inside it
    // (its first child) still belongs before the break.
    ZuName pendingAfter = name::auto_;
    const Area* pendingBlock = nullptr;
    bool first = true;
    // The cursor stands on the first block, which is never broken before; the walk examines what follows.
    for (item.nextItem(); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (!area || !area->isBlock())
            continue;
        if (item.getType() == Item::Close) {
            first = false;
            continue;
        }
        if (item.getType() != Item::Open)
            continue;
        if (item.getItemPos().value >= limit)
            return nullptr;
        if (first || area->hasFlag(AreaFlag::HasPrevious))
            continue;
        const bool insidePending = pendingBlock && area->isDescendantOf(pendingBlock);
        if (pendingAfter != name::auto_ && !insidePending) {
            breakCondition = BreakCondition(pendingAfter);
            return item.getEditableArea();
        }
        const FObject* fo = area->getFObject();
        if (!fo)
            continue;
        const ZuName before = breakName(fo->getComputedProperty(fp::break_before, area));
        if (before && before != name::auto_) {
            breakCondition = BreakCondition(before);
            return item.getEditableArea();
        }
        const ZuName after = breakName(fo->getComputedProperty(fp::break_after, area));
        if (after && !(insidePending && after == name::auto_)) {
            pendingAfter = after;
            pendingBlock = area;
        }
    }
    return nullptr;
}

Area* FlowReferenceArea::getFirstBreakablePosArea() const
{
    return firstOpenItem(this, [](const ProgressItem& item) { return isLegalBreak(item); });
}

bool FlowReferenceArea::checkFlowReferenceAreaBreakable() const
{
    return firstOpenItem(this, [](const ProgressItem& item) {
               if (isLegalBreak(item))
                   return true;
               const Area* area = item.getArea();
               return area->getAreaName() == name::BlockViewport && area->checkBlockViewportAreaBreakable();
           }) != nullptr;
}

} // namespace GyrEngine
