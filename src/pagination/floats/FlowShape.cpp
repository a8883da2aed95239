// The flow shape of a reference area: the region its text and later floats may use, the shape handed down by the
// containing reference areas less the room of every placed before-float and after-float, of the page footnote
// floats and of a footnote area aligned to the after edge.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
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

bool isNumber(float length)
{
    return !std::isnan(length);
}

// An exclusion that touches an inline edge of a region goes on over the page margin to the page's edge.
void s_expandPageFloatWidth(const Area* area, ZuAreaRect& rect)
{
    if (area->getAreaName() != name::RegionRef && area->getAreaName() != name::PageRegionRef)
        return;
    const float eps = ZuLength::tolerance();
    const float extent = area->getIPDimRange().value;
    float top = 0.0f, left = 0.0f, bottom = 0.0f, right = 0.0f;
    for (const Area* a = area; a; a = a->getContainingReferenceArea()) {
        const auto add = [](float& sum, ZuLength position) {
            if (isNumber(position))
                sum += position;
        };
        add(top, a->getPosition(QmSide_top));
        add(left, a->getPosition(QmSide_left));
        add(bottom, a->getPosition(QmSide_bottom));
        add(right, a->getPosition(QmSide_right));
    }
    if (!area->isVerticalWritingMode()) {
        if (float(rect.left) <= eps && left > 0.0f && isNumber(rect.left))
            rect.left = rect.left - left;
        if (extent - float(rect.right) <= eps && right > 0.0f && isNumber(rect.right))
            rect.right = rect.right + right;
    } else {
        if (float(rect.top) <= eps && top > 0.0f && isNumber(rect.top))
            rect.top = rect.top - top;
        if (extent - float(rect.bottom) <= eps && bottom > 0.0f && isNumber(rect.bottom))
            rect.bottom = rect.bottom + bottom;
    }
}

// Moves the edge of `rect` on the absolute side `side` to the area's edge (`extent` along that axis); with
// `outwardOnly` an edge is never moved inwards.
void extendToEdge(ZuAreaRect& rect, QmSide side, float extent, bool outwardOnly)
{
    switch (side.getIndex()) {
    case QmSide_left:
        if (!outwardOnly || float(rect.left) > 0.0f)
            rect.left = 0.0f;
        break;
    case QmSide_top:
        if (!outwardOnly || float(rect.top) > 0.0f)
            rect.top = 0.0f;
        break;
    case QmSide_right:
        if (!outwardOnly || float(rect.right) < extent)
            rect.right = extent;
        break;
    case QmSide_bottom:
        if (!outwardOnly || float(rect.bottom) < extent)
            rect.bottom = extent;
        break;
    default:
        break;
    }
}

// Grows `rect` outwards on the absolute side `side` by `margin`.
void grow(ZuAreaRect& rect, QmSide side, ZuLength margin)
{
    switch (side.getIndex()) {
    case QmSide_left:
        rect.left = rect.left - margin;
        break;
    case QmSide_top:
        rect.top = rect.top - margin;
        break;
    case QmSide_right:
        rect.right = rect.right + margin;
        break;
    case QmSide_bottom:
        rect.bottom = rect.bottom + margin;
        break;
    default:
        break;
    }
}

bool isHorizontalSide(QmSide side)
{
    return side.getIndex() == QmSide_left || side.getIndex() == QmSide_right;
}

} // namespace

QmCompoundRect AbsoluteReferenceArea::getFlowCompoundRect(bool forText, const Area* breakArea) const
{
    const float eps = ZuLength::tolerance();
    // A break tried in a column before the last one drops no float.
    const Area* limit = breakArea;
    if (limit)
        if (const Area* column = zu_cast<Area>(limit->getAncestorByName(name::ColumnRef)))
            if (zu_cast<ColumnReferenceArea>(const_cast<Area*>(column)) && column->isDescendantOf(this) &&
                column->getColumnNumber() < column->getColumnCount())
                limit = nullptr;
    // A column piece beyond the count belongs to a following page: what the areas around the column set leave on
    // this page does not bind it, or its content would meet this page's floats on every page and never settle.
    const auto* column = zu_cast<ColumnReferenceArea>(const_cast<AbsoluteReferenceArea*>(this));
    const bool beyondLastColumn = column && column->getColumnNumber() > column->getColumnCount();
    QmCompoundRect shape = beyondLastColumn ? QmCompoundRect(getFlowRect()) : Area::getFlowCompoundRect(forText, limit);
    if (shape.isEmpty())
        if (const Area* reference = getContainingReferenceArea()) {
            const ZuAreaRect content = reference->getContentRect();
            if (!isNumber(content.getWidth()) || !isNumber(content.getHeight()))
                shape = QmCompoundRect(getFlowRect());
        }

    const bool trial = hasFlag2(AreaFlag2::TrialRange);
    std::vector<FloatReferenceArea*> refinish;
    bool fitted = false;
    if (!trial && !m_footnoteFloats.empty() && !ZuLength::nearlyZero(m_footnoteFloats.front()->getBPDimRange().value)) {
        // A break being tried: the page's footnotes are first fitted to the citations before it.
        if (breakArea)
            fitted = fitFootnoteFloats(breakArea, refinish);
        for (const auto& note : m_footnoteFloats) {
            if (!(float(note->getBPDimRange().value) > eps))
                continue;
            ZuAreaRect room = getNoteFloatRoom(note.get());
            s_expandPageFloatWidth(this, room);
            shape.excludeRect(room);
        }
    }
    const Area* notes = nullptr;
    for (const Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::FootnoteRef) {
            if (zu_cast<FootnoteReferenceArea>(const_cast<Area*>(child)) && isNumber(child->getBPDimRange().value))
                notes = child;
            break;
        }

    // The footnote floats fitted above are finished again, the last fitted first, and the floats placed again.
    const auto finishFitted = [&] {
        if (!fitted)
            return;
        for (auto it = refinish.rbegin(); it != refinish.rend(); ++it)
            (*it)->refinish();
        const_cast<AbsoluteReferenceArea*>(this)->notifyAddFloatReferenceArea(nullptr);
    };
    if (m_beforeFloats.empty() && m_afterFloats.empty() && !notes) {
        finishFitted();
        return shape;
    }

    const ZuWritingMode mode = getWritingMode();
    const QmSide start = QmSide(QmSide_start).toAbsolute(mode);
    const QmSide end = QmSide(QmSide_end).toAbsolute(mode);
    const QmSide before = QmSide(QmSide_before).toAbsolute(mode);
    const QmSide after = QmSide(QmSide_after).toAbsolute(mode);
    const float inlineExtent = getIPDimRange().value;
    const float blockExtent = getBPDimRange().value;

    // The after limit, measured from the before edge.
    QmCompoundRect measured = shape;
    measured.intersectRect(getFlowRect(), ZuLength::tolerance());
    const ZuAreaRect outer = measured.getOuterRect();
    float afterLimit = 0.0f;
    switch (after.getIndex()) {
    case QmSide_left:
        afterLimit = blockExtent - float(outer.left);
        break;
    case QmSide_top:
        afterLimit = blockExtent - float(outer.top);
        break;
    case QmSide_right:
        afterLimit = outer.right;
        break;
    default:
        afterLimit = outer.bottom;
        break;
    }

    const auto excludeFloats = [&](const std::vector<ZuNPtr<FloatReferenceArea>>& floats, bool afterSide) {
        bool first = true;
        for (const auto& registered : floats) {
            const FloatReferenceArea* area = registered.get();
            const int state = area->getFloatMove();
            if (state > Placed || (state != FloatReferenceArea::Relocated && area->isBreakNext(limit)))
                break;
            const Floater floater(area);
            ZuAreaRect rect = area->getContentRect();
            const ZuLength ms =
                forText ? floater.getFloatMarginX(name::start) : floater.getFloatFloatMarginX(name::start);
            const ZuLength me = forText ? floater.getFloatMarginX(name::end) : floater.getFloatFloatMarginX(name::end);
            const ZuLength mb =
                forText ? floater.getFloatMarginY(name::before) : floater.getFloatFloatMarginY(name::before);
            const ZuLength ma =
                forText ? floater.getFloatMarginY(name::after) : floater.getFloatFloatMarginY(name::after);
            grow(rect, start, ms);
            grow(rect, end, me);
            grow(rect, before, mb);
            grow(rect, after, ma);

            // The block axis.
            const QmSide centreSide = afterSide ? after : before;
            if (first && floater.isAbsoluteFloatCenteringY()) {
                if (isHorizontalSide(centreSide)) {
                    rect.left = 0.0f;
                    rect.right = blockExtent;
                } else {
                    rect.top = 0.0f;
                    rect.bottom = blockExtent;
                }
            } else if (!afterSide) {
                const float below =
                    afterLimit - (float(area->getBPDimRange().value) + float(area->getPosition(QmSide_before)));
                if (below < float(ma) + float(floater.getFloatMinWrapY()))
                    extendToEdge(rect, after, blockExtent, false);
            } else if (float(area->getPosition(QmSide_before)) < float(mb) + float(floater.getFloatMinWrapY())) {
                extendToEdge(rect, before, blockExtent, true);
            }
            first = false;

            // The inline axis.
            if (floater.getFloatWrap() == name::skip || floater.isAbsoluteFloatCenteringX()) {
                if (isHorizontalSide(before)) {
                    if (float(rect.top) > eps)
                        rect.top = 0.0f;
                    if (float(rect.bottom) < inlineExtent)
                        rect.bottom = inlineExtent;
                } else {
                    if (float(rect.left) > eps)
                        rect.left = 0.0f;
                    if (float(rect.right) < inlineExtent)
                        rect.right = inlineExtent;
                }
            } else {
                const float wrap = floater.getFloatMinWrapX();
                if (float(area->getPosition(QmSide_start)) < float(ms) + wrap)
                    extendToEdge(rect, start, inlineExtent, afterSide);
                if (float(area->getPosition(QmSide_end)) < float(me) + wrap)
                    extendToEdge(rect, end, inlineExtent, afterSide);
            }

            // With the float's border rectangle.
            const ZuAreaRect border = area->getBorderRect();
            const float width = rect.getWidth();
            const float height = rect.getHeight();
            const bool borderPositive = float(border.getWidth()) > 0.0f && float(border.getHeight()) > 0.0f;
            if (!(width >= 0.0f) || !(height >= 0.0f))
                rect = border;
            else if (!(width > 0.0f) || !(height > 0.0f))
                rect = borderPositive ? border : ZuAreaRect();
            else if (borderPositive)
                rect = ZuAreaRect(std::min(float(rect.left), float(border.left)),
                                  std::min(float(rect.top), float(border.top)),
                                  std::max(float(rect.right), float(border.right)),
                                  std::max(float(rect.bottom), float(border.bottom)));
            s_expandPageFloatWidth(this, rect);
            shape.excludeRect(rect);
        }
    };

    excludeFloats(m_beforeFloats, false);
    if (notes && notes->getTrait(fp::display_align).getNameValue() == name::after) {
        ZuAreaRect strip = getContentRect();
        const ZuLength extent = notes->getBPDimRange().value;
        switch (after.getIndex()) {
        case QmSide_left:
            strip.right = extent;
            break;
        case QmSide_top:
            strip.bottom = extent;
            break;
        case QmSide_right:
            strip.left = strip.right - extent;
            break;
        default:
            strip.top = strip.bottom - extent;
            break;
        }
        s_expandPageFloatWidth(this, strip);
        shape.excludeRect(strip);
    }
    if (!trial)
        excludeFloats(m_afterFloats, true);
    finishFitted();
    return shape;
}

} // namespace GyrEngine
