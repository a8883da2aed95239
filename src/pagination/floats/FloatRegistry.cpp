// The float registry of a reference area: registering a float, placing every registered float again when content
// was added or the area moved, sending floats on, removing them, and laying out again the floats whose room
// changed. The lists only name the float areas (the area tree owns them); placing starts from scratch each time,
// so list membership and positions always follow from each float's state.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;

namespace {

bool isAfterFloat(const FloatReferenceArea* area)
{
    return Floater(area).getFloatY() == name::after;
}

// A float's state put back after a placement that must not change which floats stay.
void restoreState(FloatReferenceArea* area, int former)
{
    if (former == FloatReferenceArea::Held) {
        area->setAnchorPosition(ZuLength::autoLength());
        return;
    }
    area->setFloatMove(former);
    if (!FloatReferenceArea::isPlacedMove(former))
        area->setAnchorPosition(ZuLength::autoLength());
}

ColumnReferenceArea* columnOf(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == name::ColumnRef)
            if (auto* column = zu_cast<ColumnReferenceArea>(const_cast<Area*>(a)))
                return column;
    return nullptr;
}

// The element name of the region an area stands in; the empty name outside every region.
ZuCommonNS::ZuName regionOf(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (auto* viewport = zu_cast<RegionViewportArea>(const_cast<Area*>(a)))
            return viewport->getFORegion() ? viewport->getFORegion()->getFOName() : ZuCommonNS::ZuName();
    return {};
}

// The last reference area below `area` (in document order, float areas not entered) that `like` matches.
AbsoluteReferenceArea* lastLike(Area* area, const AbsoluteReferenceArea& like)
{
    AbsoluteReferenceArea* found = nullptr;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isFloat())
            continue;
        if (auto* reference = zu_cast<AbsoluteReferenceArea>(child))
            if (reference->getAreaName() == like.getAreaName() && regionOf(reference) == regionOf(&like))
                found = reference;
        if (AbsoluteReferenceArea* inner = lastLike(child, like))
            found = inner;
    }
    return found;
}

// Whether the float's anchor stands on `page` or on a page before it. The cells of the later rows beside a cell
// spanning them are laid out before the spanning cell's content that follows them in the document: a float anchored
// there is not made again by a re-layout that begins in that content, though its object follows the restart.
bool anchoredUpTo(const FloatReferenceArea& floatArea, const Area* page)
{
    const Area* anchor = floatArea.getAnchorArea();
    const Area* anchorPage = anchor ? anchor->getContainingPage() : nullptr;
    return anchorPage && (anchorPage == page || anchorPage->isPrecedingOf(page));
}

// A float sent on from a page that had its next page already, by a cell laid out late, whose anchor the take-back
// has removed: made again, it would be made on that earlier page and sent on once more, and the page that receives
// it laid out again, without end. It comes back, and its object finds it when it makes its anchor again.
bool sentOnLateFromItsAnchor(const FloatReferenceArea& floatArea)
{
    const Area* anchor = floatArea.getAnchorArea();
    return floatArea.isSentOnLate() && anchor && !anchor->getContainingPage();
}

// Whether a float that relocation carried onto a later page comes back to `keptPage` when that page goes: its
// object precedes `restart`, its anchor stays laid out, or it was sent on late from an anchor that went.
bool comesBackFrom(const FloatReferenceArea& floatArea, const Area* keptPage, const FObject* restart)
{
    const FObject* fo = floatArea.getFObject();
    return fo &&
           (fo->isPrecedingOf(restart) || anchoredUpTo(floatArea, keptPage) || sentOnLateFromItsAnchor(floatArea));
}

ZuLength blockRoom(const ZuAreaRect& rect, bool vertical)
{
    return vertical ? rect.right - rect.left : rect.bottom - rect.top;
}

} // namespace

std::uint64_t AbsoluteReferenceArea::takeBeforeFloatsEpoch()
{
    static std::atomic<std::uint64_t> s_next{1};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

void AbsoluteReferenceArea::clearBeforeAndAfterFloats()
{
    m_beforeFloats.clear();
    m_afterFloats.clear();
    m_beforeFloatsEpoch = takeBeforeFloatsEpoch();
}

std::vector<ZuNPtr<FloatReferenceArea>> AbsoluteReferenceArea::takeFloats()
{
    std::vector<ZuNPtr<FloatReferenceArea>> floats;
    floats.swap(m_floats);
    clearBeforeAndAfterFloats();
    return floats;
}

QmCompoundRect AbsoluteReferenceArea::getAvailableFloatRect() const
{
    if (const ColumnReferenceArea* column = columnOf(this))
        if (column->getColumnCount() < column->getColumnNumber())
            return QmCompoundRect(getFlowRect());
    return getFlowParentIntrusionRect(false);
}

void AbsoluteReferenceArea::addFloatReferenceArea(FloatReferenceArea* area)
{
    if (!area)
        return;
    const FloatReferenceArea::MarginMemo margins(*this);
    if (Floater(area).isNote()) {
        auto floats = takeFloats();
        addFloatReferenceAreaSub(area, getFlowParentIntrusionRect(false));
        const QmCompoundRect rest = getFlowParentIntrusionRect(false);
        for (const auto& registered : floats)
            addFloatReferenceAreaSub(registered.get(), rest);
    } else {
        const int former = area->getFloatMove();
        addFloatReferenceAreaSub(area, getFlowParentIntrusionRect(false));
        // A float that landed beyond the last column keeps the state it came with.
        Area* columnArea = this;
        if (getAreaName() != name::ColumnRef)
            columnArea = getParentArea();
        if (auto* column = columnArea ? zu_cast<ColumnReferenceArea>(columnArea) : nullptr) {
            const int count = column->getColumnCount();
            int number = column->getColumnNumber();
            const Area* previous = getPreviousContinued();
            if (isDescendantOf(column) && previous && previous->getParentArea() &&
                previous->getParentArea() == getParentArea())
                ++number;
            if (number > count) {
                if (former != FloatReferenceArea::Held)
                    area->setFloatMove(former);
                if (former == FloatReferenceArea::Held || !FloatReferenceArea::isPlacedMove(former))
                    area->setAnchorPosition(ZuLength::autoLength());
                const ZuLength height = area->getBPDimRange().value;
                if ((!ZuLength::nearlyZero(height) || std::isnan(float(height))) &&
                    former != FloatReferenceArea::InPlace)
                    if (FObject* fo = area->getFObject())
                        fo->removeResultProperty(fp::float_move);
            }
        }
    }
    if (!area->isPlaced())
        return;
    if (!notifyAddFloatReferenceAreaChild(area)) {
        area->setFloatMove(FloatReferenceArea::ToNext);
        if (isAfterFloat(area))
            notifyAddFloatReferenceArea(nullptr);
        else
            notifyAddFloatReferenceAreaChild(nullptr);
    }
}

namespace {

// Whether a float sent on before the added one holds it back, so that nothing is placed again: the first float
// still to be placed, past those anchored in an earlier column that stay there, comes before the added float.
bool isHeldBackBySentOnFloat(const AbsoluteReferenceArea& area, const FObject* addedFO,
                             const ColumnReferenceArea* column, bool lastColumn, bool addedAfter)
{
    const auto& floats = area.getFloats();
    if (floats.empty() || floats.back()->isPlaced())
        return false;
    for (const auto& registered : floats) {
        const FloatReferenceArea* moved = registered.get();
        if (moved->isPlaced())
            continue;
        const Area* anchor = moved->getAnchorArea();
        if (!lastColumn && !addedAfter && anchor && column && anchor->isDescendantOf(column))
            continue;
        return moved->getFObject() && addedFO && moved->getFObject()->isPrecedingOf(addedFO);
    }
    return false;
}

// A footnote area aligned to the after edge stands just above the after-floats. Only the area's first footnote
// reference area is looked at.
void alignFootnoteAreaToAfterFloats(AbsoluteReferenceArea& area)
{
    for (Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != name::FootnoteRef)
            continue;
        if (zu_cast<FootnoteReferenceArea>(child) && child->getTrait(fp::display_align).getNameValue() == name::after) {
            const ZuAreaRect outer = area.getFlowParentIntrusionRect(false).getOuterRect();
            const ZuLength extent = area.getBPDimRange().value;
            const QmSide after = QmSide(QmSide_after).toAbsolute(area.getWritingMode());
            ZuLength position = 0.0f;
            switch (after.getIndex()) {
            case QmSide_left:
                position = outer.left;
                break;
            case QmSide_top:
                position = outer.top;
                break;
            case QmSide_bottom:
                position = extent - outer.bottom;
                break;
            default:
                position = extent - outer.right;
                break;
            }
            child->setPosition(QmSide_after, position);
        }
        break;
    }
}

// Whether the area is a column set in a block viewport that continues one on the same parent: there a float that
// placing again leaves unplaced keeps the state it had.
bool isMultiColumnInContinuedViewport(const AbsoluteReferenceArea& area)
{
    if (!zu_cast<MultiColumnReferenceArea>(const_cast<AbsoluteReferenceArea*>(&area)))
        return false;
    const Area* viewport = area.getParentArea();
    if (!viewport || viewport->getAreaName() != name::BlockViewport)
        return false;
    const Area* previous = viewport->getPreviousContinued();
    return previous && previous->getParentArea() && previous->getParentArea() == viewport->getParentArea();
}

// Whether a float that was in place in `area`, sent on as its floats are placed anew, must stay in place: the area
// goes on in a next piece already, and its floats went into that piece when it was cut, so no relocation carries
// this one there now. Left sent on, it waited below the area's foot for good: a bottom column float, pushed out of
// its column by footnotes of the page that later went on to the next page, stood below the foot of the balanced
// column, over the footnotes that stayed.
bool placedBeforeTheSplit(const AbsoluteReferenceArea& area, int former)
{
    return FloatReferenceArea::isPlacedMove(former) && area.getNextContinued();
}

// Whether placing the floats anew in `area` does nothing there but pass the call on to the areas inside: it holds
// no floats or footnote floats and no footnote area to align, and no flow inside it (below areas that are no
// reference areas) may be finished again once its floats stand, which runs with `area` current. Each reference
// area inside places its own floats with itself current, so such an area needs no context of its own.
bool onlyPassesPlacingOn(const AbsoluteReferenceArea& area)
{
    if (!area.getFloats().empty() || !area.getFootnoteFloats().empty())
        return false;
    const auto mayFinishFlowAgain = [](const auto& self, const Area& holder) -> bool {
        for (const Area* child = holder.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() == name::FootnoteRef)
                return true;
            if (const auto* flow = zu_cast<FlowReferenceArea>(const_cast<Area*>(child))) {
                if (flow->isFinished() && (!flow->getFloats().empty() || !flow->getFootnoteFloats().empty() ||
                                           flow->hasChildAbsoluteFloatArea(nullptr)))
                    return true;
                continue;
            }
            if (zu_cast<AbsoluteReferenceArea>(const_cast<Area*>(child)))
                continue;
            if (self(self, *child))
                return true;
        }
        return false;
    };
    return !mayFinishFlowAgain(mayFinishFlowAgain, area);
}

} // namespace

void floatwalk::alignFootnotesToAfterFloats(AbsoluteReferenceArea& area)
{
    alignFootnoteAreaToAfterFloats(area);
}

bool AbsoluteReferenceArea::notifyAddFloatReferenceArea(const Area* added)
{
    const FloatReferenceArea::MarginMemo margins(*this);
    // Placing runs with this area current; the context comes back on every way out. Measuring a set of columns
    // places the floats of every area in it anew, and most of them have none.
    std::optional<FContextSave> saved;
    if (FContext* context = onlyPassesPlacingOn(*this) ? nullptr : getFContext()) {
        saved.emplace(context, true);
        context->m_currentArea = this;
    }

    const auto* addedFloat = added ? zu_cast<FloatReferenceArea>(const_cast<Area*>(added)) : nullptr;
    const FObject* addedFO = added ? added->getFObject() : nullptr;
    const bool addedAfter = addedFloat && isAfterFloat(addedFloat);
    // The column counts only for a float just added: a call that places the floats anew (none added) is the one
    // that measuring a column makes for every area of its set, and numbering the column walks the set each time.
    const ColumnReferenceArea* column = added ? columnOf(this) : nullptr;
    if (added && column && added->isDescendantOf(column))
        column = nullptr;
    const bool lastColumn = !column || column->getColumnNumber() >= column->getColumnCount();

    if (added && isHeldBackBySentOnFloat(*this, addedFO, column, lastColumn, addedAfter))
        return false;
    alignFootnoteAreaToAfterFloats(*this);

    if (!m_footnoteFloats.empty()) {
        std::vector<ZuNPtr<FloatReferenceArea>> notes;
        notes.swap(m_footnoteFloats);
        clearBeforeAndAfterFloats();
        for (const auto& note : notes)
            addFloatReferenceAreaSub(note.get(), getFlowParentIntrusionRect(false));
    }

    if (!m_floats.empty()) {
        const QmCompoundRect available = getAvailableFloatRect();
        ZuLength room = blockRoom(available.getOuterRect(), isVerticalWritingMode());
        auto floats = takeFloats();
        const bool multiColumnInContinuedViewport = isMultiColumnInContinuedViewport(*this);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            FloatReferenceArea* area = floats[i].get();
            const int former = area->getFloatMove();
            addFloatReferenceAreaSub(area, available);
            if (area->isPlaced())
                continue;
            if (!std::isnan(float(room)))
                room = room - (area->getBPDimRange().value + area->getFloatFloatMargin(name::before) +
                               area->getFloatFloatMargin(name::after));
            if (added) {
                const Area* anchor = area->getAnchorArea();
                const bool staysInColumn = !lastColumn && !getNextContinued() && anchor && column &&
                                           anchor->isDescendantOf(column) && !(float(room) < 0.0f);
                if (staysInColumn)
                    continue;
                if (area->getFObject() && addedFO && area->getFObject()->isPrecedingOf(addedFO)) {
                    restoreState(area, former);
                    for (std::size_t j = i + 1; j < floats.size(); ++j)
                        m_floats.push_back(floats[j]);
                    return false;
                }
            } else if (multiColumnInContinuedViewport || placedBeforeTheSplit(*this, former)) {
                restoreState(area, former);
            }
        }
    }
    return notifyAddFloatReferenceAreaChild(added);
}

void AbsoluteReferenceArea::notifyChangePlacement(bool changed)
{
    const FloatReferenceArea::MarginMemo margins(*this);
    if (changed && !m_floats.empty()) {
        const QmCompoundRect available = getAvailableFloatRect();
        for (const auto& registered : takeFloats()) {
            FloatReferenceArea* area = registered.get();
            const int former = area->getFloatMove();
            addFloatReferenceAreaSub(area, available);
            restoreState(area, former);
        }
    }
    Area::notifyChangePlacement(changed);
}

void AbsoluteReferenceArea::forceNextFloatReferenceArea(FloatReferenceArea* area)
{
    if (!area || area->getFloatMove() == FloatReferenceArea::ToNext)
        return;
    area->setFloatMove(FloatReferenceArea::ToNext);
    if (isAfterFloat(area)) {
        const QmCompoundRect available = getFlowParentIntrusionRect(false);
        for (const auto& registered : takeFloats())
            addFloatReferenceAreaSub(registered.get(), available);
    }
    notifyAddFloatReferenceAreaChild(nullptr);
}

void AbsoluteReferenceArea::deleteFloatReferenceArea(FloatReferenceArea* area)
{
    if (!area)
        return;
    auto without = [area](std::vector<ZuNPtr<FloatReferenceArea>>& list) {
        std::vector<ZuNPtr<FloatReferenceArea>> kept;
        for (const auto& registered : list)
            if (registered.get() != area)
                kept.push_back(registered);
        list.swap(kept);
    };
    if (Floater(area).isNote()) {
        if (m_footnoteFloats.empty())
            return;
        without(m_footnoteFloats);
    } else {
        if (m_floats.empty())
            return;
        clearBeforeAndAfterFloats();
        without(m_floats);
    }
    // The registry names the area only: the tree's reference is the last, so the float dies here.
    if (area->getParentNode() == this)
        removeChild(area);
    notifyAddFloatReferenceArea(nullptr);
}

bool AbsoluteReferenceArea::alreadyRegistFloatReferenceArea(const FloatReferenceArea* area) const
{
    for (const auto* list : {&m_floats, &m_footnoteFloats})
        for (const auto& registered : *list)
            if (registered.get() == area)
                return true;
    return false;
}

void AbsoluteReferenceArea::reautoFloatReferenceArea()
{
    for (const auto& registered : m_floats) {
        FloatReferenceArea* area = registered.get();
        const int state = area->getFloatMove();
        if (state > FloatReferenceArea::ToNext)
            break;
        if (state == FloatReferenceArea::ToNext)
            area->setFloatMove(FloatReferenceArea::InPlace);
    }
}

void AbsoluteReferenceArea::clearFloatInfo()
{
    m_floats.clear();
    clearBeforeAndAfterFloats();
    m_footnoteFloats.clear();
    m_absoluteFloatState = AbsoluteFloatState::None;
}

bool AbsoluteReferenceArea::setNextAllFloatReferenceArea()
{
    if (m_floats.empty() || !m_floats.front()->isPlaced())
        return false;
    for (const auto& registered : m_floats) {
        if (!registered->isPlaced())
            break;
        registered->setFloatMove(FloatReferenceArea::ToNext);
    }
    return true;
}

namespace {

// The room a float has in `area`: its extent, except in the columns of a container of auto height, which are
// balanced to what they hold, a float included, and so have no extent of their own yet. There the room is that of
// the nearest box of fixed height around the container, or of the column or region of the page that holds it. The
// flow of a container of auto height without columns takes its height from its text alone: a float at its foot
// taller than that stands past its end, over what follows.
float floatRoom(const Area* area)
{
    const float extent = area->getBPDimRange().value;
    bool inColumns = false;
    for (const Area* a = area; a; a = a->getParentArea()) {
        if (a->isBPDimFixed())
            return extent;
        if (zu_cast<BlockViewportArea>(a)) {
            if (!inColumns)
                return extent;
            for (const Area* outer = a->getParentArea(); outer; outer = outer->getParentArea())
                if (outer->isBPDimFixed() || zu_cast<NormalFlowReferenceArea>(outer) ||
                    zu_cast<RegionReferenceArea>(outer))
                    return outer->getBPDimRange().value;
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (zu_cast<ColumnReferenceArea>(a) || zu_cast<MultiColumnReferenceArea>(a))
            inColumns = true;
        else if (a != area)
            return extent;
    }
    return extent;
}

// A float taller than its whole reference area fits on no page: it stays, overflowing, reported once.
void reportFloatTallerThan(FloatReferenceArea* area, float room)
{
    const float excess = float(area->getBPDimRange().value) - room;
    FObject* fo = area->getFObject();
    if (fo && excess > float(ZuLength::tolerance()) && !floats::isOverflowReported(fo, *area))
        floats::reportOverflow(fo, area, excess);
}

} // namespace

void AbsoluteReferenceArea::finishFloatArea()
{
    const float room = floatRoom(this);
    for (const auto& registered : m_floats) {
        FloatReferenceArea* area = registered.get();
        if (!area->isPlaced())
            break;
        reportFloatTallerThan(area, room);
        if (Floater(area).finishFloatArea())
            break;
    }
    for (const auto& note : m_footnoteFloats)
        reportFootnoteTallerThanTheRoom(note.get());
}

namespace floats {

void reportFloatTallerThanTheRoom(const AbsoluteReferenceArea& area, FloatReferenceArea* floatArea)
{
    reportFloatTallerThan(floatArea, floatRoom(&area));
}

bool isTallerThanTheRoom(const AbsoluteReferenceArea& area, const FloatReferenceArea& floatArea, float beside)
{
    return float(floatArea.getBPDimRange().value) + beside > floatRoom(&area);
}

bool isOverflowReported(const FObject* fo, const Area& where)
{
    if (!fo->hasFlag(FOFlag::FloatOverflowReported))
        return false;
    const FContext* context = fo->getFContext();
    if (!context)
        return true;
    const auto found = context->m_overflowReportAreas.find(fo);
    if (found == context->m_overflowReportAreas.end())
        return true;
    const Area* page = where.getContainingPage();
    const std::vector<ZuPtr<Area>>& areas = found->second.areas;
    return std::any_of(areas.begin(), areas.end(), [page](const ZuPtr<Area>& reported) {
        const Area* reportedPage = reported->getContainingPage();
        return reportedPage && (!page || reportedPage == page);
    });
}

void reportOverflow(FObject* fo, Area* area, float excess)
{
    fo->setFlag(FOFlag::FloatOverflowReported);
    if (FContext* context = fo->getFContext()) {
        FContext::OverflowReports& reports = context->m_overflowReportAreas[fo];
        reports.object = fo;
        reports.areas.emplace_back(area);
    }
    fo->issueAreaOverflow(fo, 0.0f, excess, area, {});
}

namespace {

// The outermost flow around `area` on its page, the region whose extent is the room the page gives its flow.
const Area* pageFlowAround(const Area& area)
{
    const Area* outermost = nullptr;
    for (const Area* a = area.getParentArea(); a; a = a->getParentArea())
        if (zu_cast<FlowReferenceArea>(a))
            outermost = a;
    return outermost;
}

// How far a piece of a side float, with what it holds, reaches past the room the page gives its flow.
float reachPastThePage(RelativeFloatArea& piece)
{
    const Area* room = pageFlowAround(piece);
    if (!room)
        return 0.0f;
    const QmSide after = QmSide(QmSide_after).toAbsolute(room->getWritingMode());
    const ZuAreaRect edges = pageExtent(*room);
    float reach = reachPast(pageExtent(piece), edges, after);
    for (const Area* child = piece.getFirstChildArea(); child; child = child->getNextSiblingArea())
        reach = std::max(reach, reachPast(pageExtent(*child), edges, after));
    return reach;
}

// How far a piece of a side float reaches into a float that a flow around it places at one of its edges, a page float
// or the footnotes of a CSS page, which stand inside the page's flow and take nothing from its extent: the two are
// drawn over each other, though the piece may end within the page. A float that holds the piece is not in its way.
float reachIntoPageFloats(const RelativeFloatArea& piece)
{
    const ZuAreaRect own = pageExtent(piece);
    const float tolerance = float(ZuLength::tolerance());
    float reach = 0.0f;
    for (const Area* flow = piece.getParentArea(); flow; flow = flow->getParentArea()) {
        if (!zu_cast<FlowReferenceArea>(flow))
            continue;
        const QmSide after = QmSide(QmSide_after).toAbsolute(flow->getWritingMode());
        const bool acrossX = after.getIndex() == QmSide_left || after.getIndex() == QmSide_right;
        for (const Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const auto* other = zu_cast<const AbsoluteFloatArea>(child);
            if (!other || !other->isPlaced() || piece.isDescendantOf(other))
                continue;
            const ZuAreaRect box = pageExtent(*other);
            const float x = std::min(float(own.right), float(box.right)) - std::max(float(own.left), float(box.left));
            const float y = std::min(float(own.bottom), float(box.bottom)) - std::max(float(own.top), float(box.top));
            if (x > tolerance && y > tolerance)
                reach = std::max(reach, acrossX ? x : y);
        }
    }
    return reach;
}

// How far the lines of a side note's float reach past the room the page gives its flow. The float keeps the extent
// of its whole note when the note is cut at the foot, the rest going on to the next page, so its lines are weighed,
// not the float.
float linesPastThePage(const RelativeFloatArea& piece)
{
    const Area* room = pageFlowAround(piece);
    if (!room)
        return 0.0f;
    const QmSide after = QmSide(QmSide_after).toAbsolute(room->getWritingMode());
    const ZuAreaRect edges = pageExtent(*room);
    float reach = 0.0f;
    std::vector<const Area*> pending{&piece};
    while (!pending.empty()) {
        const Area* area = pending.back();
        pending.pop_back();
        if (area->getAreaName() == name::Line) {
            reach = std::max(reach, reachPast(pageExtent(*area), edges, after));
            continue;
        }
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            pending.push_back(child);
    }
    return reach;
}

// Whether an absolutely or fixed positioned box holds `area` on its page.
bool insidePositionedBox(const Area& area)
{
    for (const Area* a = area.getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == name::AbsoluteViewport || a->getAreaName() == name::FixedViewport)
            return true;
    return false;
}

} // namespace

void reportSideFloatsPastThePage(Area* page)
{
    if (!page)
        return;
    // A page is handed out once, to the renderer that asks for it and then to the host that marks it output, and
    // nothing lays it out again between: its floats are weighed the first time.
    if (auto* viewport = zu_cast<PageViewportArea>(page)) {
        if (viewport->isSideFloatsWeighed())
            return;
        viewport->setSideFloatsWeighed();
    }
    std::vector<Area*> pending{page};
    while (!pending.empty()) {
        Area* area = pending.back();
        pending.pop_back();
        // Last child first, so that the floats are weighed in the page's order.
        for (Area* child = area->getLastChildArea(); child; child = child->getPreviousSiblingArea())
            pending.push_back(child);
        // A side note in a side-note region is weighed with its notes. Every other float, carried on or begun on
        // the page, is weighed here if it was not reported where it was placed: that weighs only a float at the top
        // of its flow, and one placed lower down that stays past the foot, with its anchor's line there, is on the
        // page as it is handed out. A float begun in a positioned box stands where the box is put, which may be
        // past the page's flow. A side note's float in the flow, which follows its citation's line past the foot
        // when that line is there, is reported for its note, since one master makes the floats of all notes.
        auto* piece = zu_cast<RelativeFloatArea>(area);
        FObject* fo = piece ? piece->getFObject() : nullptr;
        const bool note = fo && Floater::isNote(fo);
        if (note) {
            const SideNoteArea* sideNote = SideNoteArea::firstIn(piece);
            fo = sideNote ? sideNote->getFObject() : nullptr;
        }
        if (!fo || isOverflowReported(fo, *piece))
            continue;
        if (!piece->hasFlag(AreaFlag::HasPrevious) && insidePositionedBox(*piece))
            continue;
        const float excess =
            note ? linesPastThePage(*piece) : std::max(reachPastThePage(*piece), reachIntoPageFloats(*piece));
        if (excess > float(ZuLength::tolerance()))
            reportOverflow(fo, piece, excess);
    }
}

} // namespace floats

void AbsoluteReferenceArea::reportFootnoteTallerThanTheRoom(const FloatReferenceArea* note) const
{
    const Area* footnote = note && Floater(note).isFootNote() ? note->getFirstChildNormalArea() : nullptr;
    FObject* fo = footnote ? footnote->getFObject() : nullptr;
    if (!fo || floats::isOverflowReported(fo, *footnote))
        return;
    const float room = float(getBPDimRange().value) - float(getFootnoteBlockProgressSpace(note));
    const float excess = float(footnote->getBPDimRange().value) - room;
    if (!(excess > float(ZuLength::tolerance())))
        return;
    floats::reportOverflow(fo, const_cast<Area*>(footnote), excess);
}

bool AbsoluteReferenceArea::needReflowFloat() const
{
    for (const auto& registered : m_floats) {
        if (!registered->isPlaced())
            break;
        if (registered->needReflow())
            return true;
    }
    return false;
}

bool AbsoluteReferenceArea::reflowFloat()
{
    if (!needReflowFloat())
        return false;
    auto floats = takeFloats();
    bool changed = false;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        FloatReferenceArea* area = floats[i].get();
        if (!area->isPlaced()) {
            for (std::size_t j = i; j < floats.size(); ++j)
                addFloatReferenceArea(floats[j].get());
            break;
        }
        if (!area->needReflow()) {
            addFloatReferenceArea(area);
            continue;
        }
        const ZuAreaRect before = area->getContentRect();
        const std::size_t registered = m_floats.size();
        area->reflow();
        // Laid out again to no effect (its object made no area anew), the float still stands here: it stays
        // registered, or the flow's shape would leave it out and what is placed after it would stand over it.
        const bool remade = m_floats.size() > registered;
        if (!remade && area->getParentArea() == this && area->isPlaced())
            addFloatReferenceArea(area);
        // The float made again is registered last; when laying it out again registered nothing, there is no
        // new rectangle to compare, and the float counts as changed.
        if (changed)
            continue;
        if (!remade) {
            changed = true;
            continue;
        }
        const ZuAreaRect after = m_floats.back()->getContentRect();
        auto same = [](ZuLength a, ZuLength b) { return !std::isnan(float(a)) && float(a) == float(b); };
        if (!same(before.left, after.left) || !same(before.top, after.top) || !same(before.right, after.right) ||
            !same(before.bottom, after.bottom))
            changed = true;
    }
    return changed;
}

FloatReferenceArea* AbsoluteReferenceArea::getLastAvailableFloat() const
{
    for (auto it = m_floats.rbegin(); it != m_floats.rend(); ++it)
        if ((*it)->getFloatMove() != FloatReferenceArea::Held)
            return it->get();
    return nullptr;
}

int AbsoluteReferenceArea::getAvailableFloatCount(int limit) const
{
    int count = 0;
    for (auto it = m_floats.begin(); it != m_floats.end() && count < limit; ++it)
        if ((*it)->getFloatMove() != FloatReferenceArea::Held)
            ++count;
    return count;
}

bool AbsoluteReferenceArea::isTakenBackWith(const FloatReferenceArea& floatArea, const Area* keptPage,
                                            const FObject* restart)
{
    const auto* reference = zu_cast<AbsoluteReferenceArea>(floatArea.getParentArea());
    return restart && reference && reference->alreadyRegistFloatReferenceArea(&floatArea) &&
           comesBackFrom(floatArea, keptPage, restart);
}

void AbsoluteReferenceArea::takeBackCarriedFloats(Area* laterPage, Area* keptPage, const FObject* restart)
{
    if (!laterPage || !keptPage || !restart)
        return;
    struct Carried
    {
        AbsoluteReferenceArea* from;
        ZuPtr<FloatReferenceArea> area;
    };
    std::vector<Carried> carried;
    std::vector<Area*> pending{laterPage};
    while (!pending.empty()) {
        Area* area = pending.back();
        pending.pop_back();
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (!child->isFloat())
                pending.push_back(child);
        auto* reference = zu_cast<AbsoluteReferenceArea>(area);
        if (!reference)
            continue;
        for (const auto& registered : reference->m_floats)
            if (comesBackFrom(*registered, keptPage, restart))
                carried.push_back({reference, registered.get()});
    }
    for (const Carried& c : carried) {
        AbsoluteReferenceArea* home = lastLike(keptPage, *c.from);
        if (!home)
            continue;
        auto& floats = c.from->m_floats;
        floats.erase(std::remove_if(floats.begin(), floats.end(),
                                    [&c](const auto& registered) { return registered.get() == c.area.get(); }),
                     floats.end());
        c.from->clearBeforeAndAfterFloats();
        if (ZuCommonNS::ZuNode* parent = c.area->getParentNode())
            parent->removeChild(c.area.get());
        c.area->setFloatMove(FloatReferenceArea::ToNext);
        c.area->insertFloat(home);
        home->m_floats.push_back(c.area.get());
    }
}

} // namespace GyrEngine
