// Placing one registered float in its reference area: its inline position from its side and offset, its block
// position below the before-floats or above the after-floats entered before it, whether it must go on to the next
// column or page, and its entry into the registry lists.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;

namespace {

constexpr int Placed = FloatReferenceArea::Fixed;

bool isNumber(ZuLength length)
{
    return !std::isnan(float(length));
}

// Whether `rect` overlaps a placed float at the head of `list` (the first pending one ends the search).
bool s_checkFloatRect(const ZuAreaRect& rect, const std::vector<ZuNPtr<FloatReferenceArea>>& list)
{
    for (const auto& registered : list) {
        if (registered->getFloatMove() > Placed)
            return false;
        const ZuAreaRect other = registered->getContentRect();
        const float width =
            std::min(float(rect.right), float(other.right)) - std::max(float(rect.left), float(other.left));
        const float height =
            std::min(float(rect.bottom), float(other.bottom)) - std::max(float(rect.top), float(other.top));
        if (width > 0.0f && height > 0.0f)
            return true;
    }
    return false;
}

// Border, padding and space of `area` on `side`, from its object's computed space there.
ZuLength edgeRoom(const FloatReferenceArea* area, QmSide side, FPName space)
{
    ZuLength room = area->getBorderPlusPadding(side);
    if (const FObject* fo = area->getFObject()) {
        const float length = fo->getComputedProperty(space).getLengthValue();
        if (!std::isnan(length))
            room = room + length;
    }
    return room;
}

// The distance of the edge of `outer` on the absolute side `side` maps to, measured from the same edge of an
// area whose block-progression dimension is `extent` (`crossExtent` across it).
ZuLength edgeDistance(const ZuAreaRect& outer, QmSide side, ZuLength extent, ZuLength crossExtent)
{
    switch (side.getIndex()) {
    case QmSide_top:
        return outer.top;
    case QmSide_left:
        return outer.left;
    case QmSide_bottom:
        return extent - outer.bottom;
    case QmSide_right:
        return crossExtent - outer.right;
    default:
        return 0.0f;
    }
}

} // namespace

ZuAreaRect AbsoluteReferenceArea::getNoteFloatRoom(const FloatReferenceArea* note) const
{
    ZuAreaRect room = note->getContentRect();
    room.left = room.left - getFootnoteSpace(note, QmSide_left);
    room.top = room.top - getFootnoteSpace(note, QmSide_top);
    room.right = room.right + getFootnoteSpace(note, QmSide_right);
    room.bottom = room.bottom + getFootnoteSpace(note, QmSide_bottom);
    return room;
}

QmCompoundRect AbsoluteReferenceArea::getFlowParentIntrusionRect(bool withFloats) const
{
    QmCompoundRect available = Area::getFlowCompoundRect(withFloats, nullptr);
    available.intersectRect(getFlowRect(), ZuLength::tolerance());
    if (hasFlag2(AreaFlag2::TrialRange))
        return available;
    for (const auto& note : m_footnoteFloats) {
        if (!(float(note->getBPDimRange().value) > float(ZuLength::tolerance())))
            continue;
        available.excludeRect(getNoteFloatRoom(note.get()));
    }
    return available;
}

void AbsoluteReferenceArea::addFloatReferenceAreaSub(FloatReferenceArea* area, const QmCompoundRect& available)
{
    if (!area)
        return;
    const ZuLength eps = ZuLength::tolerance();
    const Floater floater(area);
    const bool noteFloat = floater.isNote();
    const bool vertical = isVerticalWritingMode();
    const ZuLength blockExtent = getBPDimRange().value;
    const ZuLength inlineExtent = getIPDimRange().value;
    const bool withEdges = !area->isCSS() || noteFloat;

    // Inline position.
    ZuLength x = floater.getFloatOffsetX();
    if (floater.isAbsoluteFloatCenteringX())
        x = (inlineExtent - area->getIPDimRange().value) / 2.0f;
    if (floater.getFloatX() == name::end) {
        area->setPosition(QmSide_start, ZuLength::autoLength());
        if (withEdges && isNumber(x))
            x = x + edgeRoom(area, QmSide_end, fp::space_end);
        area->setPosition(QmSide_end, x);
    } else {
        area->setPosition(QmSide_end, ZuLength::autoLength());
        if (withEdges && isNumber(x))
            x = x + edgeRoom(area, QmSide_start, fp::space_start);
        area->setPosition(QmSide_start, x);
    }

    // Block quantities.
    ZuName side = floater.getFloatY();
    ZuLength y = floater.getFloatOffsetY();
    const ZuLength ps = area->getPosition(QmSide_start);
    const ZuLength pe = ps + area->getIPDimRange().value;
    ZuLength h = area->getBPDimRange().value;
    ZuLength sb = 0.0f;
    ZuLength sa = 0.0f;
    if (withEdges) {
        sb = edgeRoom(area, QmSide_before, fp::space_before);
        sa = edgeRoom(area, QmSide_after, fp::space_after);
        if (isNumber(h))
            h = h + sb + sa;
    }
    const ZuAreaRect outer =
        available.isSimple() ? available.getOuterRect() : available.getInnerRect(inlineExtent, vertical);
    const ZuLength room = vertical ? outer.right - outer.left : outer.bottom - outer.top;
    const bool tall = float(eps) < float(blockExtent);
    FloatReferenceArea* last = getLastAvailableFloat();
    const int count = getAvailableFloatCount();
    if (!last && floater.isAbsoluteFloatCenteringY()) {
        y = (blockExtent - area->getBPDimRange().value) / 2.0f;
        side = name::center;
    }

    // Kind, and the floats that go on before they are placed.
    const bool check = !noteFloat && tall;
    const Area* parent = getParentArea();
    const bool parentHasFloats = parent && parent->hasAbsoluteFloatArea(nullptr);
    if (check) {
        if (area->getFloatMove() <= Placed && !last && float(area->getBPDimRange().value) > float(room) &&
            parentHasFloats) {
            const int columns = getColumnCount();
            int number = getColumnNumber();
            const Area* previous = getPreviousContinued();
            if (parent->getAreaName() == name::ColumnRef && columns == number && previous &&
                previous->getParentArea() == parent)
                number = columns + 1;
            if (number <= columns)
                area->setFloatMove(FloatReferenceArea::ToNext);
        }
        if (area->getFloatMove() <= Placed) {
            if (count == 1 && last && Floater(last).isAbsoluteFloatCenteringY()) {
                area->setFloatMove(FloatReferenceArea::ToNext);
            } else if (last && last->getFloatMove() > Placed) {
                area->setFloatMove(FloatReferenceArea::ToNext);
            } else if (const Area* anchor = area->getAnchorArea()) {
                if (const Area* anchorReference = anchor->getContainingReferenceArea()) {
                    const Area* piece = anchorReference->getLastContinued();
                    if (piece && piece->isDescendantOrSelfOf(this) && piece->hasPrecedingPendingFloat(area, true))
                        area->setFloatMove(FloatReferenceArea::ToNext);
                }
            }
        }
    }

    // A footnote area of a set size stands at the after edge below the after-floats.
    const Area* notes = nullptr;
    for (const Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != name::FootnoteRef)
            continue;
        if (zu_cast<FootnoteReferenceArea>(const_cast<Area*>(child)) && isNumber(child->getBPDimRange().value) &&
            child->getTrait(fp::display_align).getNameValue() == name::after)
            notes = child;
        break;
    }

    const bool simple = !noteFloat && !last && m_footnoteFloats.empty() && !parentHasFloats;
    const QmSide beforeSide = QmSide(QmSide_before).toAbsolute(getWritingMode());
    const QmSide afterSide = QmSide(QmSide_after).toAbsolute(getWritingMode());
    const bool afterFloat = side == name::after;
    // Where a float at the before edge starts: at its offset, or below the edge of the available room.
    const auto beforeStart = [&]() -> ZuLength {
        const ZuLength edge = edgeDistance(outer, beforeSide, blockExtent, blockExtent);
        return !simple && float(edge) > float(y) ? edge : y;
    };

    if (!afterFloat) {
        ZuLength b = beforeStart();
        for (const auto& registered : m_beforeFloats) {
            const FloatReferenceArea* other = registered.get();
            const Floater otherFloater(other);
            ZuLength gs = other->getPosition(QmSide_start);
            ZuLength ge = gs + other->getIPDimRange().value;
            const ZuLength startMargin = otherFloater.getFloatFloatMarginX(name::start);
            const ZuLength endMargin = otherFloater.getFloatFloatMarginX(name::end);
            if (isNumber(gs))
                gs = gs - startMargin;
            if (isNumber(ge))
                ge = ge + endMargin;
            if (float(startMargin) > float(eps) && isNumber(gs))
                gs = gs + eps;
            if (float(endMargin) > float(eps) && isNumber(ge))
                ge = ge - eps;
            const ZuLength otherBefore = other->getPosition(QmSide_before);
            if (float(pe) > float(gs) && float(ge) > float(ps) && float(b + h) >= float(otherBefore)) {
                const ZuLength t =
                    other->getBPDimRange().value + otherBefore + otherFloater.getFloatFloatMarginY(name::after);
                if (float(t) > float(b))
                    b = t;
            }
        }
        area->setPosition(QmSide_after, ZuLength::autoLength());
        area->setPosition(QmSide_before, b + sb);
        if (check && area->getFloatMove() <= Placed) {
            bool fails = false;
            const ZuLength pushed = area->getPosition(QmSide_before) - y;
            if (!m_beforeFloats.empty() && !(float(pushed) <= float(eps)) &&
                float(area->getPosition(QmSide_after)) < 0.0f)
                fails = true;
            const ZuAreaRect content = area->getContentRect();
            if (!fails && s_checkFloatRect(content, m_afterFloats))
                fails = true;
            if (!fails && count != 0 && !(float(content.getWidth()) <= 0.0f) && !(float(content.getHeight()) <= 0.0f) &&
                parentHasFloats) {
                ZuAreaRect clipped(std::max(float(content.left), float(outer.left)),
                                   std::max(float(content.top), float(outer.top)),
                                   std::min(float(content.right), float(outer.right)),
                                   std::min(float(content.bottom), float(outer.bottom)));
                if (!(float(clipped.getWidth()) > 0.0f) || !(float(clipped.getHeight()) > 0.0f))
                    clipped = ZuAreaRect(clipped.left, clipped.top, clipped.left, clipped.top);
                const float whole = vertical ? float(content.getWidth()) : float(content.getHeight());
                const float inside = vertical ? float(clipped.getWidth()) : float(clipped.getHeight());
                if (!(whole == inside))
                    fails = true;
            }
            if (fails)
                area->setFloatMove(FloatReferenceArea::ToNext);
        }
    } else if (area->getFloatMove() > Placed) {
        ZuLength a = 0.0f;
        const auto* list = !m_afterFloats.empty()    ? &m_afterFloats
                           : !m_beforeFloats.empty() ? &m_beforeFloats
                                                     : nullptr;
        if (list) {
            const FloatReferenceArea* previous = list->back().get();
            a = previous->getPosition(QmSide_after) - Floater(previous).getFloatFloatMarginY(name::after);
        }
        area->setPosition(QmSide_before, ZuLength::autoLength());
        area->setPosition(QmSide_after, a - area->getBPDimRange().value);
    } else {
        ZuLength a = y;
        if (!simple) {
            const ZuLength edge = edgeDistance(outer, afterSide, blockExtent, blockExtent);
            if (float(edge) > float(y))
                a = edge;
        }
        std::vector<ZuLength> former;
        former.reserve(m_afterFloats.size());
        for (const auto& registered : m_afterFloats) {
            const FloatReferenceArea* other = registered.get();
            former.push_back(other->getPosition(QmSide_after));
            const ZuLength gs = other->getPosition(QmSide_start);
            const ZuLength ga = other->getPosition(QmSide_after);
            if (float(pe) > float(gs) && float(gs + other->getIPDimRange().value) > float(ps) &&
                float(h + a) > float(ga) && float(other->getBPDimRange().value + ga) > float(a))
                a = ga - h;
        }
        if (!simple) {
            const ZuLength d = edgeDistance(outer, afterSide, blockExtent, blockExtent);
            if (float(d) > float(a) && isNumber(a))
                a = d;
        }
        if (notes) {
            const ZuLength t = notes->getBPDimRange().value + notes->getPosition(QmSide_after);
            if (float(t) > float(a))
                a = t;
        }
        area->setPosition(QmSide_before, ZuLength::autoLength());
        area->setPosition(QmSide_after, sa + a);
        // Alone and taller than the room, the float starts at the before edge of the room and overflows at the
        // after edge, as a before-float does: standing on the after edge, its start would lie above the page. It
        // keeps its after position, as every after-float does, for the floats stacked above it later.
        if (!last && float(h) > float(room) + float(eps))
            area->setPosition(QmSide_after, blockExtent - (beforeStart() + sb) - area->getBPDimRange().value);
        if (isNumber(h))
            h = h + floater.getFloatFloatMarginY(name::before);

        // Stack the earlier after-floats above this one, row by row.
        bool failed = !noteFloat && s_checkFloatRect(area->getContentRect(), m_beforeFloats);
        const ZuLength limit = edgeDistance(outer, beforeSide, vertical ? inlineExtent : blockExtent,
                                            vertical ? blockExtent : inlineExtent);
        if (!failed && !m_afterFloats.empty()) {
            ZuLength rowStart = ps;
            ZuLength rowEnd = pe;
            ZuLength rowHeight = h;
            for (auto it = m_afterFloats.rbegin(); it != m_afterFloats.rend(); ++it) {
                FloatReferenceArea* other = it->get();
                const Floater otherFloater(other);
                const ZuLength gStart = other->getPosition(QmSide_start);
                const ZuLength gEnd = gStart + other->getIPDimRange().value;
                const ZuLength gs = gStart - (otherFloater.getFloatFloatMarginX(name::start) - eps);
                const ZuLength ge = gEnd + (otherFloater.getFloatFloatMarginX(name::end) - eps);
                const ZuLength ownHeight =
                    otherFloater.getFloatFloatMarginY(name::before) + other->getBPDimRange().value;
                if (float(rowEnd) > float(gs) && float(ge) > float(rowStart)) {
                    if (isNumber(a))
                        a = a + rowHeight;
                    other->setPosition(QmSide_after, a);
                    rowHeight = ownHeight;
                    rowStart = gStart;
                    rowEnd = gEnd;
                } else {
                    other->setPosition(QmSide_after, a);
                    if (float(ownHeight) > float(rowHeight))
                        rowHeight = ownHeight;
                    rowStart = std::min(float(rowStart), float(gStart));
                    rowEnd = std::max(float(rowEnd), float(gEnd));
                }
                if (float(other->getPosition(QmSide_after) - y) > float(eps) &&
                    float(limit) > float(other->getPosition(QmSide_before))) {
                    failed = true;
                    break;
                }
                if (s_checkFloatRect(other->getContentRect(), m_beforeFloats)) {
                    failed = true;
                    break;
                }
            }
        }
        if (failed && tall) {
            area->setFloatMove(FloatReferenceArea::ToNext);
            for (std::size_t i = 0; i < m_afterFloats.size(); ++i)
                m_afterFloats[i]->setPosition(QmSide_after, former[i]);
        }
    }

    // Entering the lists.
    if (noteFloat) {
        m_footnoteFloats.push_back(ZuNPtr<FloatReferenceArea>(area));
        return;
    }
    const int state = area->getFloatMove();
    if (state != FloatReferenceArea::Held)
        (afterFloat ? m_afterFloats : m_beforeFloats).push_back(ZuNPtr<FloatReferenceArea>(area));
    if (m_floats.empty() ||
        (state != FloatReferenceArea::Held && m_floats.back()->getFloatMove() != FloatReferenceArea::Held)) {
        m_floats.push_back(ZuNPtr<FloatReferenceArea>(area));
        return;
    }
    const int target = state == FloatReferenceArea::Held ? area->getMoveTargetPage() : 0;
    auto at = std::find_if(m_floats.begin(), m_floats.end(), [target](const ZuNPtr<FloatReferenceArea>& other) {
        return other->getFloatMove() == FloatReferenceArea::Held && other->getMoveTargetPage() > target;
    });
    m_floats.insert(at, ZuNPtr<FloatReferenceArea>(area));
}

} // namespace GyrEngine
