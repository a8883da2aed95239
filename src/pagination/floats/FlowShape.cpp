// The flow shape of a reference area: the region its text and later floats may use, the shape handed down by the
// containing reference areas less the room of every placed before-float and after-float, of the page footnote
// floats and of a footnote area aligned to the after edge.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using floatwalk::footnoteAreaOfSetSize;
using floatwalk::isNumber;
using floatwalk::NotesBeforeFit;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;

namespace {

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

// The break tried, as far as it drops floats: a break in a column before the last one drops none.
const Area* floatDroppingBreak(const Area* breakArea, const Area& reference)
{
    if (!breakArea)
        return nullptr;
    if (const Area* column = zu_cast<Area>(breakArea->getAncestorByName(name::ColumnRef)))
        if (zu_cast<ColumnReferenceArea>(const_cast<Area*>(column)) && column->isDescendantOf(&reference) &&
            column->getColumnNumber() < column->getColumnCount())
            return nullptr;
    return breakArea;
}

// Takes the room of placed floats out of a flow shape: each float's content rectangle grown by its margins,
// reaching to the area's edges where too little room is left beside it, and joined with its border rectangle.
class FloatExclusion
{
public:
    FloatExclusion(const AbsoluteReferenceArea& reference, const QmCompoundRect& shape, bool forText, const Area* limit)
        : m_reference(reference), m_forText(forText), m_limit(limit)
    {
        const ZuWritingMode mode = reference.getWritingMode();
        m_start = QmSide(QmSide_start).toAbsolute(mode);
        m_end = QmSide(QmSide_end).toAbsolute(mode);
        m_before = QmSide(QmSide_before).toAbsolute(mode);
        m_after = QmSide(QmSide_after).toAbsolute(mode);
        m_inlineExtent = reference.getIPDimRange().value;
        m_blockExtent = reference.getBPDimRange().value;
        m_afterLimit = afterLimit(shape);
    }

    // Excludes the placed floats at the head of `floats`, the before-floats or the after-floats.
    void exclude(QmCompoundRect& shape, const std::vector<ZuNPtr<FloatReferenceArea>>& floats, bool afterSide) const;
    // Excludes the strip of a footnote area aligned to the after edge.
    void excludeNotes(QmCompoundRect& shape, const Area& notes) const;

private:
    float afterLimit(const QmCompoundRect& shape) const;
    ZuAreaRect marginRect(const FloatReferenceArea& area, const Floater& floater, ZuLength& ms, ZuLength& me,
                          ZuLength& mb, ZuLength& ma) const;
    void reachBlockEdges(ZuAreaRect& rect, const FloatReferenceArea& area, const Floater& floater, ZuLength mb,
                         ZuLength ma, bool first, bool afterSide) const;
    void reachInlineEdges(ZuAreaRect& rect, const FloatReferenceArea& area, const Floater& floater, ZuLength ms,
                          ZuLength me, bool afterSide) const;
    static ZuAreaRect withBorderRect(const ZuAreaRect& rect, const FloatReferenceArea& area);

    const AbsoluteReferenceArea& m_reference;
    const bool m_forText;
    const Area* m_limit;
    QmSide m_start;
    QmSide m_end;
    QmSide m_before;
    QmSide m_after;
    float m_inlineExtent = 0.0f;
    float m_blockExtent = 0.0f;
    float m_afterLimit = 0.0f;
};

// The after limit of the shape inside the flow rectangle, measured from the before edge.
float FloatExclusion::afterLimit(const QmCompoundRect& shape) const
{
    QmCompoundRect measured = shape;
    measured.intersectRect(m_reference.getFlowRect(), ZuLength::tolerance());
    const ZuAreaRect outer = measured.getOuterRect();
    switch (m_after.getIndex()) {
    case QmSide_left:
        return m_blockExtent - float(outer.left);
    case QmSide_top:
        return m_blockExtent - float(outer.top);
    case QmSide_right:
        return outer.right;
    default:
        return outer.bottom;
    }
}

void FloatExclusion::exclude(QmCompoundRect& shape, const std::vector<ZuNPtr<FloatReferenceArea>>& floats,
                             bool afterSide) const
{
    bool first = true;
    for (const auto& registered : floats) {
        const FloatReferenceArea* area = registered.get();
        const int state = area->getFloatMove();
        if (!FloatReferenceArea::isPlacedMove(state) ||
            (state != FloatReferenceArea::Relocated && area->isBreakNext(m_limit)))
            break;
        const Floater floater(area);
        ZuLength ms = 0.0f;
        ZuLength me = 0.0f;
        ZuLength mb = 0.0f;
        ZuLength ma = 0.0f;
        ZuAreaRect rect = marginRect(*area, floater, ms, me, mb, ma);
        reachBlockEdges(rect, *area, floater, mb, ma, first, afterSide);
        first = false;
        reachInlineEdges(rect, *area, floater, ms, me, afterSide);
        rect = withBorderRect(rect, *area);
        s_expandPageFloatWidth(&m_reference, rect);
        shape.excludeRect(rect);
    }
}

// The float's content rectangle grown by its margins: those against text, or those against other floats.
ZuAreaRect FloatExclusion::marginRect(const FloatReferenceArea& area, const Floater& floater, ZuLength& ms,
                                      ZuLength& me, ZuLength& mb, ZuLength& ma) const
{
    ZuAreaRect rect = area.getContentRect();
    ms = m_forText ? floater.getFloatMarginX(name::start) : floater.getFloatFloatMarginX(name::start);
    me = m_forText ? floater.getFloatMarginX(name::end) : floater.getFloatFloatMarginX(name::end);
    mb = m_forText ? floater.getFloatMarginY(name::before) : floater.getFloatFloatMarginY(name::before);
    ma = m_forText ? floater.getFloatMarginY(name::after) : floater.getFloatFloatMarginY(name::after);
    grow(rect, m_start, ms);
    grow(rect, m_end, me);
    grow(rect, m_before, mb);
    grow(rect, m_after, ma);
    return rect;
}

// The block axis: the first float centred on it takes the whole extent; a before-float with too little room after
// it reaches the after edge, an after-float with too little room before it the before edge.
void FloatExclusion::reachBlockEdges(ZuAreaRect& rect, const FloatReferenceArea& area, const Floater& floater,
                                     ZuLength mb, ZuLength ma, bool first, bool afterSide) const
{
    const QmSide centreSide = afterSide ? m_after : m_before;
    if (first && floater.isAbsoluteFloatCenteringY()) {
        if (isHorizontalSide(centreSide)) {
            rect.left = 0.0f;
            rect.right = m_blockExtent;
        } else {
            rect.top = 0.0f;
            rect.bottom = m_blockExtent;
        }
    } else if (!afterSide) {
        const float below = m_afterLimit - (float(area.getBPDimRange().value) + float(area.getPosition(QmSide_before)));
        if (below < float(ma) + float(floater.getFloatMinWrapY()))
            extendToEdge(rect, m_after, m_blockExtent, false);
    } else if (float(area.getPosition(QmSide_before)) < float(mb) + float(floater.getFloatMinWrapY())) {
        extendToEdge(rect, m_before, m_blockExtent, true);
    }
}

// The inline axis: a float that skips or is centred takes the whole extent; one with too little room beside it
// reaches that edge.
void FloatExclusion::reachInlineEdges(ZuAreaRect& rect, const FloatReferenceArea& area, const Floater& floater,
                                      ZuLength ms, ZuLength me, bool afterSide) const
{
    const float eps = ZuLength::tolerance();
    if (floater.getFloatWrap() == name::skip || floater.isAbsoluteFloatCenteringX()) {
        if (isHorizontalSide(m_before)) {
            if (float(rect.top) > eps)
                rect.top = 0.0f;
            if (float(rect.bottom) < m_inlineExtent)
                rect.bottom = m_inlineExtent;
        } else {
            if (float(rect.left) > eps)
                rect.left = 0.0f;
            if (float(rect.right) < m_inlineExtent)
                rect.right = m_inlineExtent;
        }
        return;
    }
    const float wrap = floater.getFloatMinWrapX();
    if (float(area.getPosition(QmSide_start)) < float(ms) + wrap)
        extendToEdge(rect, m_start, m_inlineExtent, afterSide);
    if (float(area.getPosition(QmSide_end)) < float(me) + wrap)
        extendToEdge(rect, m_end, m_inlineExtent, afterSide);
}

// The rectangle joined with the float's border rectangle; a rectangle with no size or an undefined one gives way to
// the border rectangle.
ZuAreaRect FloatExclusion::withBorderRect(const ZuAreaRect& rect, const FloatReferenceArea& area)
{
    const ZuAreaRect border = area.getBorderRect();
    const float width = rect.getWidth();
    const float height = rect.getHeight();
    const bool borderPositive = float(border.getWidth()) > 0.0f && float(border.getHeight()) > 0.0f;
    if (!(width >= 0.0f) || !(height >= 0.0f))
        return border;
    if (!(width > 0.0f) || !(height > 0.0f))
        return borderPositive ? border : ZuAreaRect();
    if (!borderPositive)
        return rect;
    return ZuAreaRect(std::min(float(rect.left), float(border.left)), std::min(float(rect.top), float(border.top)),
                      std::max(float(rect.right), float(border.right)),
                      std::max(float(rect.bottom), float(border.bottom)));
}

void FloatExclusion::excludeNotes(QmCompoundRect& shape, const Area& notes) const
{
    ZuAreaRect strip = m_reference.getContentRect();
    const ZuLength extent = notes.getBPDimRange().value;
    switch (m_after.getIndex()) {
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
    s_expandPageFloatWidth(&m_reference, strip);
    shape.excludeRect(strip);
}

} // namespace

QmCompoundRect AbsoluteReferenceArea::getFlowCompoundRect(bool forText, const Area* breakArea) const
{
    const float eps = ZuLength::tolerance();
    const Area* limit = floatDroppingBreak(breakArea, *this);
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
    // Asking the shape for a break fits the page's footnote floats to it, and finishes them again once the shape is
    // measured: the query changes them for the time it takes.
    auto* self = const_cast<AbsoluteReferenceArea*>(this);
    std::vector<FloatReferenceArea*> refinish;
    std::optional<NotesBeforeFit> beforeFit;
    bool fitted = false;
    if (!trial && !m_footnoteFloats.empty() && !ZuLength::nearlyZero(m_footnoteFloats.front()->getBPDimRange().value)) {
        // A break being tried: the page's footnotes are first fitted to the citations before it.
        // Not while the floats fitted for a query are finished again: the flow laid out again then asks here once
        // more, and each query would fit and finish the floats again, without end. Nor while the flow is laid out
        // again after the floats were cut at the page's break: a block that clears asks with itself, and the floats,
        // fitted to it, would keep an extent short of the footnotes cited before the break that stay in them.
        if (breakArea && !m_finishingFittedNotes && !m_notesCutAtBreak) {
            beforeFit.emplace(m_footnoteFloats);
            fitted = self->fitFootnoteFloats(breakArea, refinish);
            if (fitted)
                DerivedRangeMemo::forget();
        }
        for (const auto& note : m_footnoteFloats) {
            if (!(float(note->getBPDimRange().value) > eps))
                continue;
            ZuAreaRect room = getNoteFloatRoom(note.get());
            s_expandPageFloatWidth(this, room);
            shape.excludeRect(room);
        }
    }
    const Area* notes = footnoteAreaOfSetSize(*this);

    // The footnote floats fitted above are finished again, the last fitted first, and the floats placed again. A
    // float finished again may ask for the shape itself (a footnote area measures the room below its citations):
    // that query measures the floats as they stand.
    const auto finishFitted = [&] {
        if (!fitted)
            return;
        {
            const NotesAsTheyStand asTheyStand(*this);
            beforeFit->finishAgain(refinish);
        }
        self->notifyFittedNotesFinished();
        DerivedRangeMemo::forget();
    };
    if (m_beforeFloats.empty() && m_afterFloats.empty() && !notes) {
        finishFitted();
        return shape;
    }

    const FloatExclusion exclusion(*this, shape, forText, limit);
    exclusion.exclude(shape, m_beforeFloats, false);
    if (notes && notes->getTrait(fp::display_align).getNameValue() == name::after)
        exclusion.excludeNotes(shape, *notes);
    // A table cell whose extent is still open grows to hold its after floats below its content: they stand at a foot
    // not yet known and take no room from its lines.
    const bool openCell = getAreaName() == name::TableCell && !isNumber(getBPDimRange().value);
    if (!trial && !openCell)
        exclusion.exclude(shape, m_afterFloats, true);
    finishFitted();
    return shape;
}

} // namespace GyrEngine
