// What a column holds: the extent of its content (the flow, the floats beside it, a footnote area below it), the
// spaces that stay at a break, the room left on the page, whether it may be balanced, and what it does after the
// floats anchored in it were moved.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "pagination/floats/PassingFloats.h"

#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::isNumber;

namespace {

bool isPlaced(const Area* floatArea)
{
    auto* area = zu_cast<FloatReferenceArea>(floatArea);
    return area && area->isPlaced();
}

// The end of a placed float along the block direction: its extent and its before (after) position.
float floatReach(const FloatReferenceArea* area, QmSideEnum side)
{
    return area->getBPDimValue() + float(area->getPosition(side));
}

} // namespace

ColumnReferenceArea::ColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

ZuName ColumnReferenceArea::getAreaName() const
{
    return name::ColumnRef;
}

// The flows stacked in the column, each with its border and padding, when no absolute float shapes the flow.
static QmLengthRange stackedFlowAmount(const ColumnReferenceArea* column)
{
    QmLengthRange total(0.0f, 0.0f, 0.0f, 0.0f);
    for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isFlowReferenceArea())
            continue;
        if (child->isA(AbsoluteFloatArea::s_typeID) && !isPlaced(child))
            continue;
        QmLengthRange amount = child->getContentAmount();
        amount += QmLengthRange::fixed(child->getBorderPlusPadding(QmSide_before));
        amount.normalize();
        amount += QmLengthRange::fixed(child->getBorderPlusPadding(QmSide_after));
        amount.normalize();
        total += amount;
    }
    return total;
}

// The flow's own amount less the room its floats take; nothing when the flow holds nothing.
static QmLengthRange flowAmountLessFloats(const FlowReferenceArea* flow)
{
    QmLengthRange amount = flow->getContentAmount();
    if (!(float(amount.value) == 0.0f)) {
        amount += QmLengthRange::fixed(-float(flow->getFloatAmount(nullptr, true)));
        if (!flow->hasChildNodes())
            amount = QmLengthRange(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return amount;
}

// Where the absolute floats that narrow the column from its after edge leave its flow room to, in the column's set.
static float floatRoomEdge(const ColumnReferenceArea* column)
{
    const Area* parent = column->getParentArea();
    if (!parent)
        return 0.0f;
    QmCompoundRect shape = parent->getFlowIntrusionRect(nullptr);
    shape.intersectRect(column->getContentRect(), ZuLength::tolerance());
    const ZuAreaRect outer = shape.getOuterRect();
    const float extent = parent->getBPDimValue();
    switch (absoluteSide(column->getWritingMode(), QmSide_after)) {
    case QmSide_left:
        return extent - float(outer.left);
    case QmSide_top:
        return extent - float(outer.top);
    case QmSide_right:
        return outer.right;
    case QmSide_bottom:
        return outer.bottom;
    default:
        return 0.0f;
    }
}

// The room those floats leave a normal flow, measured from the column's before edge.
static float roomBesideAbsoluteFloats(const ColumnReferenceArea* column)
{
    float room = floatRoomEdge(column);
    if (isNumber(room))
        room -= float(column->getPosition(QmSide_before));
    return room;
}

// The content amount of the column's footnote reference area, which stands below its flow; nothing without one.
static QmLengthRange columnFootnotesAmount(const ColumnReferenceArea* column)
{
    for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::FootnoteRef)
            return child->getContentAmount();
    return QmLengthRange(0.0f, 0.0f, 0.0f, 0.0f);
}

// A normal flow's amount with the column's footnotes below it, and, where absolute floats narrow the column, with
// the offset those floats take once the flow is laid against the room they leave.
static QmLengthRange normalFlowAmount(ColumnReferenceArea* column, FlowReferenceArea* flow, QmLengthRange amount)
{
    amount += columnFootnotesAmount(column);
    if (!column->hasChildAbsoluteFloatArea(nullptr) && !flow->hasChildAbsoluteFloatArea(nullptr))
        return amount;
    const float room = roomBesideAbsoluteFloats(column);
    const QmLengthRange columnRange = column->getStoredBPDimRange();
    const QmLengthRange flowRange = flow->getStoredBPDimRange();
    column->setBPDim(room);
    flow->setBPDim(ZuLength::autoLength());
    column->notifyAddFloatReferenceArea(nullptr);
    amount += QmLengthRange::fixed(flow->getAfterAbsoluteFloatOffset(nullptr));
    column->setBPDimRange(columnRange);
    flow->setBPDimRange(flowRange);
    column->notifyAddFloatReferenceArea(nullptr);
    return amount;
}

// Whether the flow's free shape `flowOuter` reaches as far as the foot of the page's own flow that holds it, or,
// outside one, as far as the whole shape around it. The page's bottom margin lies between the two: a flow reaching into
// it stands past the page's foot as much as one reaching the page's edge.
static bool reachesPastThePageFoot(const FlowReferenceArea* flow, const ZuAreaRect& flowOuter, QmSideEnum after)
{
    for (const Area* area = flow->getContainingReferenceArea(); area; area = area->getContainingReferenceArea())
        if (area->getAreaName() == name::PageRegionRef || area->getAreaName() == name::NormalFlowRef)
            return insetOnSide(flow->getReferenceRect(area), flowOuter, after) <= ZuLength::tolerance();
    return insetOnSide(flow->getFlowCompoundRect(true, nullptr).getOuterRect(), flowOuter, after) <=
           ZuLength::tolerance();
}

// How far, at the after side, the flow's shape stops short of the room the column set leaves its flows (clipped to
// the flow), taken with the set measured to the column's own extent; the set's range is restored where that moved
// it. A flow whose free shape reaches as far as its page's foot, past the set's room, stands past that foot, where
// nothing below it takes its room: a piece of a set going on to a new page stands there, not yet sized, with a whole
// page's extent below a page float at its head. Its shape reaching further than the set's room is no room taken by
// floats, and counted as less than none, it was taken off the extent of the column's lines (a row above a span came
// out a point high, and the span stood over its lines).
static float afterFloatsRoomInSet(ColumnReferenceArea* column, FlowReferenceArea* flow, MultiColumnReferenceArea* multi)
{
    ZuAreaRect setOuter{}, flowOuter{};
    const QmLengthRange flowRange = flow->getStoredBPDimRange();
    const QmLengthRange columnRange = column->getStoredBPDimRange();
    const QmLengthRange setRange = multi->getStoredBPDimRange();
    const bool flowSet = isNumber(flowRange.value), columnSet = isNumber(columnRange.value);
    if (flowSet)
        flow->setBPDimRange(QmLengthRange::allAuto());
    if (columnSet)
        column->setBPDimRange(QmLengthRange::allAuto());
    const QmLengthRange ownRange = column->getBPDimRange();
    if (!(float(multi->getBPDimValue()) == float(ownRange.value) + float(column->getPosition(QmSide_before)))) {
        QmLengthRange shifted = ownRange;
        shifted += QmLengthRange::fixed(column->getPosition(QmSide_before));
        shifted.normalize();
        multi->setBPDimRange(shifted);
    }
    multi->notifyAddFloatReferenceArea(nullptr);
    QmCompoundRect setShape = QmCompoundRect(multi->getFlowParentIntrusionRect(true).getOuterRect());
    flowOuter = flow->getFlowIntrusionRect(nullptr).getOuterRect();
    if (!setShape.intersectRect(flow->getFlowRect(), 0.0f) || setShape.getOuterRect().isEmpty())
        setOuter = ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f);
    else
        setOuter = setShape.getOuterRect();
    const QmSideEnum after = absoluteSide(column->getWritingMode(), QmSide_after);
    float room = insetOnSide(setOuter, flowOuter, after);
    if (room < 0.0f && reachesPastThePageFoot(flow, flowOuter, after))
        room = 0.0f;
    if (flowSet)
        flow->setBPDimRange(flowRange);
    if (columnSet)
        column->setBPDimRange(columnRange);
    const QmLengthRange now = multi->getStoredBPDimRange();
    const auto moved = [](float a, float b) {
        return !(std::isnan(a) && std::isnan(b)) && !(std::fabs(a - b) <= QmLengthRange::s_exactEpsilon);
    };
    if (moved(now.value, setRange.value) || moved(now.minimum, setRange.minimum) ||
        moved(now.optimum, setRange.optimum) || moved(now.maximum, setRange.maximum)) {
        multi->setBPDimRange(setRange);
        multi->notifyAddFloatReferenceArea(nullptr);
    }
    return room;
}

// The room that after-side floats take from the flow: the flow's shape against the shape of the whole set.
static float afterFloatsRoom(ColumnReferenceArea* column, FlowReferenceArea* flow)
{
    if (auto* multi = zu_cast<MultiColumnReferenceArea>(column->getParentArea()))
        return afterFloatsRoomInSet(column, flow, multi);
    return 0.0f;
}

// The extent that the placed before and after floats of the column and its flow make.
static QmLengthRange placedFloatsExtent(const ColumnReferenceArea* column, const FlowReferenceArea* flow,
                                        QmLengthRange amount)
{
    const auto beforeFloats = [&amount](const AbsoluteReferenceArea* holder) {
        for (const auto& area : holder->getBeforeFloats()) {
            if (!area || !area->isPlaced())
                break;
            amount = QmLengthRange::fixed(floatReach(area.get(), QmSide_before));
        }
    };
    const auto firstAfterFloat = [&amount](const AbsoluteReferenceArea* holder) {
        const auto& after = holder->getAfterFloats();
        if (!after.empty() && after.front() && after.front()->isPlaced())
            amount += QmLengthRange::fixed(floatReach(after.front().get(), QmSide_after));
    };
    beforeFloats(column);
    beforeFloats(flow);
    firstAfterFloat(column);
    firstAfterFloat(flow);
    return amount;
}

QmLengthRange ColumnReferenceArea::getContentAmount() const
{
    FlowReferenceArea* flow = getFlowReferenceArea();
    if (!flow || !flow->hasAbsoluteFloatArea(nullptr))
        return stackedFlowAmount(this);

    // Measuring lays the floats out again against trial extents, each restored before the answer.
    auto* self = const_cast<ColumnReferenceArea*>(this);
    QmLengthRange amount = flowAmountLessFloats(flow);
    if (flow->getAreaName() == name::NormalFlowRef)
        return normalFlowAmount(self, flow, amount);

    if (!flow->hasChildNodes() && isFootnoteSplittable()) {
        const bool pending = flow->hasPendingFloatReferenceArea() || hasPendingFloatReferenceArea();
        const float x = pending ? float(getAmountLimit(nullptr)) : float(flow->getFloatAmount(nullptr, true));
        return QmLengthRange::fixed(x);
    }

    amount += QmLengthRange::fixed(afterFloatsRoom(self, flow));
    // Nothing measurable in the flow: the placed before and after floats make the extent.
    if (std::fabs(float(amount.value)) <= ZuLength::tolerance())
        amount = placedFloatsExtent(this, flow, amount);
    return amount;
}

ZuLength ColumnReferenceArea::getMarginAtBreak() const
{
    const FlowReferenceArea* flow = getFlowReferenceArea();
    Area* area = flow ? flow->getFirstChildNormalArea() : nullptr;
    if (!area || area != flow->getLastChildNormalArea())
        return 0.0f;
    float sum = 0.0f;
    while (area) {
        for (QmSideEnum side : {QmSide_before, QmSide_after}) {
            const QmSpace space = area->getSpace(side);
            if (space.discard || space.suppressed || !isNumber(sum))
                continue;
            sum += float(space.range.value);
        }
        Area* inner = area->getFirstChildNormalArea();
        area = inner && inner == area->getLastChildNormalArea() ? inner : nullptr;
    }
    return sum;
}

ZuLength ColumnReferenceArea::getSpaceRemainingInPage() const
{
    Area* flow = nullptr;
    for (Area* child = getFirstChildArea(); child && !flow; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::NormalFlowRef)
            flow = child;
    if (!flow)
        return ZuLength::autoLength();
    const int following = getColumnCount() - getColumnNumber();
    return flow->getBPDimValue() + getBPDimValue() * float(following) - float(flow->getContentAmount().value);
}

// Whether a footnote that must stay on its anchor's page stands at or past the bottom of the CSS footnote area.
static bool hasKeptFootnoteAtBottom(const ColumnReferenceArea* column)
{
    FContext* context = column->getFContext();
    Area* notes = context ? context->getCurrentFootnoteArea() : nullptr;
    auto* holder = notes && notes->isA(FloatReferenceArea::s_typeID)
                       ? zu_cast<AbsoluteReferenceArea>(notes->getParentArea())
                       : nullptr;
    if (!holder || !holder->isFootnoteSplittable())
        return false;
    const float height = notes->getBPDimValue();
    for (Area* note = notes->getFirstChildNormalArea(); note && note->isA(FootnoteArea::s_typeID);
         note = note->getNextSiblingArea()) {
        if (!note->isNormalArea())
            continue;
        if (!note->hasFlag(AreaFlag::HasPrevious) && holder->getFootnoteKeep(note) == name::always &&
            height - float(note->getPosition(QmSide_before)) <= ZuLength::tolerance())
            return true;
    }
    return false;
}

std::vector<ZuAreaRect> MultiColumnReferenceArea::getFollowingColumnPlaces(const ColumnReferenceArea* column) const
{
    const int number = column->getColumnNumber(), count = column->getColumnCount();
    ZuAreaRect rect = column->getFlowRect();
    const QmSideEnum start = absoluteSide(column->getWritingMode(), QmSide_start);
    const bool alongX = start == QmSide_left || start == QmSide_right;
    const bool fromEnd = start == QmSide_right || start == QmSide_bottom;
    const float step = float(getColumnSpacing()) + (alongX ? rect.getWidth() : rect.getHeight());
    const auto shift = [&rect, alongX](float by) {
        if (alongX) {
            rect.left = rect.left + by;
            rect.right = rect.right + by;
        } else {
            rect.top = rect.top + by;
            rect.bottom = rect.bottom + by;
        }
    };
    shift(step * float(fromEnd ? count - number : number - 1)); // the column's own place in the set
    std::vector<ZuAreaRect> places;
    for (int next = number + 1; next <= count; ++next) {
        shift(fromEnd ? -step : step);
        places.push_back(rect);
    }
    return places;
}

// Whether a float intrudes into one of the columns after `column`: balanced columns must all be rectangles of
// one extent.
static bool floatsIntrudeFollowingColumns(const ColumnReferenceArea* column, const MultiColumnReferenceArea* multi)
{
    const QmCompoundRect shape = multi->getFlowIntrusionRect(nullptr);
    const ZuAreaRect outer = shape.getOuterRect();
    const bool vertical = column->isVerticalWritingMode();
    const QmSideEnum after = absoluteSide(column->getWritingMode(), QmSide_after);
    const auto afterEdge = [after](const ZuAreaRect& r) -> float {
        switch (after) {
        case QmSide_left:
            return r.left;
        case QmSide_right:
            return r.right;
        case QmSide_top:
            return r.top;
        default:
            return r.bottom;
        }
    };
    for (const ZuAreaRect& place : multi->getFollowingColumnPlaces(column)) {
        QmCompoundRect part = shape;
        part.intersectRect(place, ZuLength::tolerance());
        if (!part.isSimple())
            return true;
        const ZuAreaRect o = part.getOuterRect();
        const float extent = vertical ? o.getHeight() : o.getWidth();
        const float expected = vertical ? place.getHeight() : place.getWidth();
        if (!(std::fabs(extent - expected) <= ZuLength::tolerance()) ||
            !(std::fabs(afterEdge(o) - afterEdge(outer)) <= ZuLength::tolerance()))
            return true;
    }
    return false;
}

bool ColumnReferenceArea::isBalanceColumn() const
{
    if (isCSS() && !isFinished() && hasKeptFootnoteAtBottom(this))
        return false;
    auto* multi = zu_cast<MultiColumnReferenceArea>(getParentArea());
    if (multi && !multi->isSimpleFlow(false) && getColumnNumber() < getColumnCount() &&
        floatsIntrudeFollowingColumns(this, multi))
        return false;
    const FlowReferenceArea* flow = getFlowReferenceArea();
    if (!flow)
        return isSimpleFlow(false);
    if (isBPDimFixed() && !(std::fabs(float(flow->getFloatAmount(nullptr, false)) - float(flow->getFootNoteHeight())) <=
                            ZuLength::tolerance()))
        return false;
    return flow->isSimpleFlow(true);
}

void ColumnReferenceArea::afterRelocateFloatReferenceArea(bool moved)
{
    FlowReferenceArea* flow = getFlowReferenceArea();
    FContext* context = getFContext();
    if (flow && hasChildAbsoluteFloatArea(nullptr)) {
        flow->notifyAddFloatReferenceAreaChild(nullptr);
        flow->recalcContentPosition();
    }
    AbsoluteReferenceArea::afterRelocateFloatReferenceArea(moved);
    if (!flow)
        return;
    flow->notifyAddFloatReferenceAreaChild(nullptr);
    if (!flow->getFirstChildNormalArea() || !context)
        return;

    // Floats sent on past this column, their anchors further down its content, lay nothing out again here.
    if (floats::holdsOnlyFloatsPassingThrough(*this) ||
        (getFloats().empty() && floats::holdsOnlyFloatsPassingThrough(*flow)))
        return;
    if (getColumnNumber() <= getColumnCount()) {
        context->checkReservedReflow();
        auto* previous = zu_cast<ColumnReferenceArea>(getPreviousContinued());
        const FlowReferenceArea* previousFlow = previous ? previous->getFlowReferenceArea() : nullptr;
        if (isSimpleFlow(false) && !hasBeforeAbsoluteFloatOffset() &&
            (!previousFlow || previousFlow->isSimpleFlow(false))) {
            if (flow->hasAbsoluteFloatArea(nullptr) && flow->recalcContentPosition())
                context->reserveReflow(flow, false);
            return;
        }
        if (flow->getBreakCondition().isAuto())
            context->prepareReflow(flow, false);
        context->reserveReflow(flow, false);
        return;
    }

    // A column of the following page: a reflow reserved in a column of this page comes first.
    Area* reserved = context->getReservedReflow();
    if (!context->m_reflowing && reserved && reserved->getColumnNumber() <= reserved->getColumnCount() &&
        !reserved->isDescendantOrSelfOf(this))
        context->checkReservedReflow();
    auto* multi = zu_cast<MultiColumnReferenceArea>(getParentArea());
    if (multi && !multi->isSimpleFlow(false) && multi->hasAbsoluteFloatArea(nullptr))
        context->reserveReflow(flow, false);
}

} // namespace GyrEngine
