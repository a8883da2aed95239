// Area: where an area may stand beside the side floats of its flow. At a block position, how far floats intrude on
// the area's start and end sides (and whether it may stand there at all); after a failed position, the next one
// worth trying. The flow shape (what absolute floats leave free) and the relative floats of the same flow both
// intrude. Positions are block-progression coordinates from the flow's before edge.
#include "areas/Area.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr float kOverlapSlack = 0.028346457f; // 0.01 mm

float epsilon()
{
    return ZuLength::tolerance();
}

float orZero(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

bool isInlineSide(ZuName side)
{
    return side == name::start || side == name::end;
}

// The flow seen from the area: its extents and the geometry of positions in the flow shape's coordinates.
struct FlowFrame
{
    ZuName before; // the absolute side the flow's before edge is on
    float width;   // W: the flow rectangle's right edge
    float height;  // H: its bottom edge
    float bpd;     // refBPD
    float ipd;     // refIPD

    explicit FlowFrame(const Area& area, const Area& flow)
    {
        before = QmSide(QmSide_before).toAbsolute(area.getWritingMode()).getName();
        const ZuAreaRect rect = flow.getFlowRect();
        width = rect.right;
        height = rect.bottom;
        bpd = flow.getBPDimRange().value;
        ipd = flow.getIPDimRange().value;
    }

    // The band of positions [a, b] across the flow.
    ZuAreaRect band(float a, float b) const
    {
        switch (before) {
        case name::bottom:
            return {0.0f, height - b, ipd, height - a};
        case name::left:
            return {a, 0.0f, b, ipd};
        case name::right:
            return {width - b, 0.0f, width - a, ipd};
        default:
            return {0.0f, a, ipd, b};
        }
    }

    // The flow from position a on.
    ZuAreaRect from(float a) const
    {
        switch (before) {
        case name::bottom:
            return {0.0f, 0.0f, ipd, height - a};
        case name::right:
            return {0.0f, 0.0f, width - a, ipd};
        default:
            return band(a, bpd);
        }
    }

    // The before edge of a rectangle as a position.
    float beforeEdge(const ZuAreaRect& r) const
    {
        switch (before) {
        case name::bottom:
            return height - float(r.bottom);
        case name::left:
            return r.left;
        case name::right:
            return width - float(r.right);
        default:
            return r.top;
        }
    }

    // Whether the shape's free region reaches past position p.
    bool reachesPast(const ZuAreaRect& o, float p) const
    {
        switch (before) {
        case name::bottom:
            return float(o.top) < height - p;
        case name::left:
            return p < float(o.right);
        case name::right:
            return float(o.left) < width - p;
        default:
            return p < float(o.bottom);
        }
    }
};

bool hasArea(const ZuAreaRect& r)
{
    return float(r.right) - float(r.left) > 0.0f && float(r.bottom) - float(r.top) > 0.0f;
}

// The area's spaces toward relative floats: below a float (sb) and above one (sa).
std::pair<float, float> spacesTowardFloats(const Area& area)
{
    if (area.isLineArea() || zu_cast<RelativeFloatArea>(&area))
        return {0.0f, 0.0f};
    if (area.getTrait(fp::intrusion_displace).getNameValue() != name::block)
        return {0.0f, 0.0f};
    return {area.getSpace(QmSide_before).getLengthRange().value, area.getSpace(QmSide_after).getLengthRange().value};
}

// What one relative float of the flow brings to the search, read once.
struct SideFloat
{
    RelativeFloatArea* area;
    ZuName side;       // fx
    float top;         // fS, margins applied
    float bottom;      // fE, before the after margin
    float marginAfter; // mA
    float minWrapY;
    bool centeredY;

    SideFloat(RelativeFloatArea* f, bool selfIsFloat, std::pair<float, float> spaces) : area(f)
    {
        const Floater floater(f);
        side = floater.getFloatWrap() == name::skip ? ZuName(name::none) : floater.getFloatX();
        if (isInlineSide(side) && floater.isRelativeFloatCenteringX())
            side = name::center;
        float marginBefore =
            selfIsFloat ? floater.getFloatFloatMarginY(name::before) : floater.getFloatMarginY(name::before);
        marginAfter = selfIsFloat ? floater.getFloatFloatMarginY(name::after) : floater.getFloatMarginY(name::after);
        if (!ZuLength::nearlyZero(f->getStoredBPDimRange().value) && !isInlineSide(side)) {
            marginBefore = std::max(marginBefore, spaces.second);
            marginAfter = std::max(marginAfter, spaces.first);
        }
        top = float(f->getPosition(QmSide_before));
        bottom = top + float(f->getBPDimRange().value);
        if (!std::isnan(top))
            top -= marginBefore;
        minWrapY = floater.getFloatMinWrapY();
        centeredY = floater.isRelativeFloatCenteringY();
    }
};

// Re-layout marked the float for placing anew, its anchor left the tree, and it is neither relocated nor fixed.
bool isIgnored(const RelativeFloatArea& f)
{
    const Area* anchor = f.getAnchorArea();
    const int move = f.getFloatMove();
    return f.isRemade() && !(anchor && anchor->getContainingReferenceArea()) && move != FloatReferenceArea::Relocated &&
           move != FloatReferenceArea::Fixed;
}

bool precedes(const ZuCommonNS::ZuNode* a, const ZuCommonNS::ZuNode* b)
{
    return a && b && a->isPrecedingOf(b);
}

RelativeFloatArea* firstRelativeFloat(const Area& flow)
{
    for (Area* child = zu_cast<Area>(flow.getChildNodeByName(name::RelativeFloat)); child;
         child = child->getNextSiblingArea())
        if (auto* f = zu_cast<RelativeFloatArea>(child))
            return f;
    return nullptr;
}

RelativeFloatArea* nextRelativeFloat(const RelativeFloatArea& f)
{
    for (Area* child = f.getNextSiblingArea(); child; child = child->getNextSiblingArea())
        if (auto* next = zu_cast<RelativeFloatArea>(child))
            return next;
    return nullptr;
}

// A float anchored after this normal area (in the flow, and not continued from before) ends every walk: floats
// are kept in anchor order.
bool anchoredAfter(const Area& area, const RelativeFloatArea& f, const Area& flow, bool orInside)
{
    if (!area.isNormalArea() || f.hasFlag(AreaFlag::HasPrevious))
        return false;
    const Area* anchor = f.getAnchorArea();
    if (!anchor || !anchor->isDescendantOf(&flow) || precedes(anchor, &area))
        return false;
    return !(orInside && anchor->isDescendantOf(&area));
}

} // namespace

bool Area::getSideFloatSpaceStartEndPos(ZuLength position, ZuName clear, ZuLength& start, ZuLength& end,
                                        const QmCompoundRect& flowShape) const
{
    start = ZuLength::autoLength();
    end = ZuLength::autoLength();
    const Area* flow = getContainingReferenceArea();
    if (!zu_cast<FlowReferenceArea>(flow))
        return true;
    const FlowFrame frame(*this, *flow);
    float pos = position;
    float minWrapStart = 0.0f;
    float minWrapEnd = 0.0f;
    float s = ZuLength::autoLength();
    float e = ZuLength::autoLength();
    const bool selfIsFloat = zu_cast<RelativeFloatArea>(this) != nullptr;
    const float fontSize = getFontSize();

    float extent = getBPDimRange().value;
    if (!(extent > 0.0f) || (std::isnan(float(m_bpDim.value)) && !isFinished() && !isLineArea() && clear == name::none))
        extent = fontSize;
    if (isLineArea()) {
        extent += float(getSpace(QmSide_before).getLengthRange().value);
        if (!(extent > 0.0f))
            extent = 1.0f;
    }
    if (isLineArea() && isCSS()) {
        for (const Area* a = getParentArea(); a && a != flow; a = a->getParentArea())
            if (!std::isnan(float(a->getStoredBPDimRange().value)))
                extent = std::min(extent, float(a->getBPDimRange().value));
        if (extent <= epsilon())
            return true;
    }
    float q = pos + extent;

    if (selfIsFloat) {
        const Floater self(this);
        if (clear == name::none && float(getBPDimRange().value) <= epsilon() && !hasArea(getBorderRect()) &&
            ZuLength::nearlyZero(self.getFloatMarginY(name::before)) &&
            ZuLength::nearlyZero(self.getFloatMarginY(name::after)) &&
            ZuLength::nearlyZero(self.getFloatFloatMarginY(name::before)) &&
            ZuLength::nearlyZero(self.getFloatFloatMarginY(name::after)))
            return true;
        if (self.isRelativeFloatCenteringY()) {
            q = frame.bpd;
            pos = 0.0f;
        }
    }

    // What absolute floats leave free.
    if (!flowShape.isEmpty()) {
        const ZuAreaRect o = flowShape.getOuterRect();
        if (!hasArea(o))
            return false;
        if (frame.reachesPast(o, pos)) {
            QmCompoundRect free = flowShape;
            if (!free.intersectRect(frame.band(pos, q), epsilon()))
                return false;
            const ZuName startSide = QmSide(QmSide_start).toAbsolute(getWritingMode()).getName();
            if (!free.trim(startSide) || !free.isSimple())
                return false;
            const ZuAreaRect b = free.getOuterRect();
            const bool checkEnd = !std::isnan(float(m_bpDim.value)) && (clear == name::both || isLineArea());
            switch (frame.before) {
            case name::bottom:
                if (float(b.bottom) < frame.height - pos ||
                    (checkEnd && float(b.top) > 0.0f && float(b.top) > frame.height - q))
                    return false;
                break;
            case name::left:
                if (float(b.left) > pos || (checkEnd && float(b.right) < frame.width && float(b.right) < q))
                    return false;
                break;
            case name::right:
                if (float(b.right) < frame.width - pos ||
                    (checkEnd && float(b.left) > 0.0f && float(b.left) > frame.width - q))
                    return false;
                break;
            default:
                if (float(b.top) > pos || (checkEnd && float(b.bottom) < frame.height && float(b.bottom) < q))
                    return false;
                break;
            }
            const bool horizontalBand = frame.before == name::top || frame.before == name::bottom;
            const float near = horizontalBand ? b.left : b.top;
            const float far = frame.ipd - (horizontalBand ? float(b.right) : float(b.bottom));
            if (std::fabs(near) > epsilon())
                s = near;
            if (far > epsilon())
                e = far;
            if (startSide != (horizontalBand ? name::left : name::top))
                std::swap(s, e);
        }
    }

    // A CSS float beside the block of its anchor keeps at least that block's offsets.
    float startLimit = 0.0f;
    float endLimit = 0.0f;
    if (selfIsFloat && isCSS() && Floater(this).getFloatReference() == name::auto_) {
        Area* anchor = getAnchorArea();
        if (anchor && anchor->isInline())
            anchor = anchor->getContainingLineArea();
        Area* block = anchor ? anchor->getParentArea() : nullptr;
        if (block && !block->isReferenceArea()) {
            const bool asBlock = block->getTrait(fp::intrusion_displace).getNameValue() == name::block;
            startLimit = orZero(asBlock ? block->getIndent(QmSide_start) : block->getPosition(QmSide_start));
            endLimit = orZero(asBlock ? block->getIndent(QmSide_end) : block->getPosition(QmSide_end));
            if (std::isnan(s) || s < startLimit)
                s = startLimit;
            if (std::isnan(e) || e < endLimit)
                e = endLimit;
        }
    }

    // The relative floats placed before this area.
    const auto spaces = spacesTowardFloats(*this);
    for (RelativeFloatArea* f = firstRelativeFloat(*flow); f; f = nextRelativeFloat(*f)) {
        if (f == this || f->getFloatMove() > FloatReferenceArea::Fixed)
            break;
        if (std::isnan(float(m_bpDim.value)) && !isFinished() && !isLineArea() && extent != fontSize &&
            !precedes(f->getFObject(), getFObject())) {
            extent = fontSize;
            q = pos + extent;
        }
        if (isIgnored(*f))
            continue;
        if (anchoredAfter(*this, *f, *flow, true))
            break;
        if (clear != name::none && isNormalArea() && !isLineArea() && !hasFlag(AreaFlag::HasPrevious) &&
            !precedes(f->getFObject(), getFObject()))
            clear = name::none;

        SideFloat side(f, selfIsFloat, spaces);
        float fE = side.bottom;
        if (!std::isnan(fE))
            fE += side.marginAfter;
        float fS = side.top;
        if (side.centeredY) {
            fS = 0.0f;
            fE = frame.bpd;
        } else if (!selfIsFloat && float(f->getPosition(QmSide_after)) - side.marginAfter < side.minWrapY &&
                   fE < frame.bpd) {
            fE = frame.bpd;
        }
        const Area* anchor = f->getAnchorArea();
        if (anchor && anchor->isDescendantOf(flow) && pos < fS) {
            if (selfIsFloat || (!isLineArea() && !isInlineSide(side.side) && precedes(anchor, this))) {
                start = ZuLength::autoLength();
                end = ZuLength::autoLength();
                return false;
            }
        }
        if (fS + kOverlapSlack < q && pos + kOverlapSlack < fE) {
            if (side.side == clear || clear == name::both || side.side == name::center || side.side == name::none)
                return false;
            const Floater floater(f);
            const float wrap = floater.getFloatMinWrapX();
            const float marginStart =
                selfIsFloat ? floater.getFloatFloatMarginX(name::start) : floater.getFloatMarginX(name::start);
            const float marginEnd =
                selfIsFloat ? floater.getFloatFloatMarginX(name::end) : floater.getFloatMarginX(name::end);
            const float width = f->getIPDimRange().value;
            if (side.side == name::start) {
                const float v = width + float(f->getPosition(QmSide_start)) + marginEnd;
                if (std::isnan(s) || s < v) {
                    s = v;
                    minWrapStart = wrap;
                }
            } else if (side.side == name::end) {
                const float v = marginStart + width + float(f->getPosition(QmSide_end));
                if (std::isnan(e) || e < v) {
                    e = v;
                    minWrapEnd = wrap;
                }
            }
        }
    }

    if (!selfIsFloat) {
        const float room = frame.ipd - orZero(s) - orZero(e);
        if (room < minWrapStart || room < minWrapEnd) {
            start = s;
            end = e;
            return false;
        }
        if (s <= epsilon())
            s = ZuLength::autoLength();
        if (e <= epsilon())
            e = ZuLength::autoLength();
    }
    start = s;
    end = e;
    const bool startClear = std::isnan(s) || s <= startLimit;
    const bool endClear = std::isnan(e) || e <= endLimit;
    if (clear == name::start)
        return startClear;
    if (clear == name::end)
        return endClear;
    if (clear == name::both)
        return startClear && endClear;
    return true;
}

ZuLength Area::getNextSideFloatSpacePosSub(ZuLength position, ZuName clear, const QmCompoundRect& flowShape) const
{
    const Area* flow = getContainingReferenceArea();
    if (!zu_cast<FlowReferenceArea>(flow))
        return 0.0f;
    const FlowFrame frame(*this, *flow);
    const float pos = position;
    const bool selfIsFloat = zu_cast<RelativeFloatArea>(this) != nullptr;

    float extent = m_bpDim.value;
    if (std::isnan(extent) || extent <= epsilon())
        extent = getFontSize();
    if (isLineArea())
        extent += float(getSpace(QmSide_before).getLengthRange().value) +
                  float(getSpace(QmSide_after).getLengthRange().value);
    const float q = pos + extent;

    float c = 0.0f;
    if (!flowShape.isEmpty()) {
        const ZuAreaRect o = flowShape.getOuterRect();
        if (!hasArea(o) && pos < frame.bpd)
            return frame.bpd;
        // The free region begins after pos: that is the next position.
        switch (frame.before) {
        case name::bottom:
            if (frame.height - float(o.bottom) > pos)
                return frame.height - float(o.bottom);
            break;
        case name::left:
            if (float(o.left) > pos)
                return o.left;
            break;
        case name::right:
            if (frame.width - float(o.right) > pos)
                return frame.width - float(o.right);
            break;
        default:
            if (float(o.top) > pos)
                return o.top;
            break;
        }
        if (clear == name::none) {
            c = q;
            if (zu_cast<BlockViewportArea>(this) && !flowShape.isSimple()) {
                QmCompoundRect free = flowShape;
                if (free.intersectRect(frame.from(pos), epsilon()) && free.trim(frame.before)) {
                    const float t = frame.beforeEdge(free.getOuterRect());
                    if (pos < t && t < q)
                        c = t;
                }
            }
            if (!hasArea(frame.from(c)))
                return pos < frame.bpd ? frame.bpd : 0.0f;
            QmCompoundRect free = flowShape;
            c = free.intersectRect(frame.from(c), epsilon()) ? frame.beforeEdge(free.getOuterRect()) : 0.0f;
        } else {
            // Map the shape so that u is the position and v the distance from the flow's inline end edge.
            const ZuWritingMode mode = getWritingMode();
            const int code = int(static_cast<std::uint8_t>(mode)) & 7;
            QmCompoundRect mapped = flowShape;
            float extentU;
            float extentV;
            if (!ZuCommonNS::isVertical(mode)) {
                mapped.translate(ZuCommonNS::ZuTransMatrix(0, -1, 1, 0, 0, frame.width));
                if (code == 1 || code == 5)
                    mapped.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, frame.width));
                if (code == 4 || code == 5)
                    mapped.translate(ZuCommonNS::ZuTransMatrix(-1, 0, 0, 1, frame.height, 0));
                extentU = frame.height;
                extentV = frame.width;
            } else {
                if (code == 2 || code == 6)
                    mapped.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, frame.height));
                if (code == 2 || code == 3)
                    mapped.translate(ZuCommonNS::ZuTransMatrix(-1, 0, 0, 1, frame.width, 0));
                extentU = frame.width;
                extentV = frame.height;
            }
            if (std::isnan(extentU)) {
                c = extentU;
            } else if (pos >= extentU || !mapped.intersectRect(ZuAreaRect(pos, 0.0f, extentU, extentV), epsilon())) {
                c = 0.0f;
            } else {
                float p = 0.0f;
                if (clear == name::start || clear == name::both) {
                    QmCompoundRect mirrored = mapped;
                    mirrored.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, extentV));
                    p = mirrored.getClearPosition(extent);
                    if (std::isnan(p))
                        p = extentU;
                    else if (p <= pos)
                        p = 0.0f;
                    if (clear == name::start)
                        c = p;
                }
                if (clear == name::end || clear == name::both) {
                    float r = mapped.getClearPosition(extent);
                    if (!std::isnan(r) && r <= pos) {
                        c = p;
                    } else {
                        if (std::isnan(r))
                            r = extentU;
                        c = r > p ? r : p;
                    }
                }
            }
        }
        if (clear == name::both && !(c > pos))
            c = q;
    }

    // The ends of the relative floats beside the area.
    const auto spaces = spacesTowardFloats(*this);
    float best = 0.0f;
    bool found = false;
    float maxStart = 0.0f;
    for (RelativeFloatArea* f = firstRelativeFloat(*flow); f; f = nextRelativeFloat(*f)) {
        if (f == this || anchoredAfter(*this, *f, *flow, false))
            break;
        if (m_bpDim.isAllZero() && m_ipDim.isAllZero() && precedes(getFObject(), f->getFObject()))
            break;
        if (f->getFloatMove() > FloatReferenceArea::Fixed)
            break;
        if (isIgnored(*f))
            continue;
        SideFloat side(f, selfIsFloat, spaces);
        const float fS = side.top;
        if (c != 0.0f && fS >= q)
            break;
        float fE = side.bottom;
        if (!(frame.bpd <= fE)) {
            if (!std::isnan(fE))
                fE += side.marginAfter;
            if (fE > frame.bpd || side.centeredY || (!selfIsFloat && frame.bpd - fE < side.minWrapY))
                fE = frame.bpd;
        }
        const bool skipChoice = (selfIsFloat && maxStart > fE) || fE <= pos;
        if (!skipChoice) {
            if (best == 0.0f) {
                best = fE;
            } else if (side.side == clear || clear == name::both) {
                if (best > fS && (!found || fE > best)) {
                    best = fE;
                    found = true;
                }
            } else if (!found && fE < best) {
                best = fE;
            }
        }
        if (!std::isnan(fS))
            maxStart = std::max(maxStart, fS);
    }
    return best != 0.0f ? best : c;
}

ZuLength Area::getNextSideFloatSpacePos(ZuLength position, ZuName clear, const QmCompoundRect& flowShape) const
{
    float r = getNextSideFloatSpacePosSub(position, clear, flowShape);
    if (r == 0.0f)
        return r;
    const auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    if (!flow || !flow->isLineGridAvailable())
        return r;
    if (isLineArea())
        return getTrait(fp::line_snap).getNameValue() == name::baseline ? getGridPosition(r) : ZuLength(r);

    const auto* floatArea = zu_cast<RelativeFloatArea>(this);
    float e = ZuLength::autoLength();
    switch (getBoxSnap()) {
    case name::margin_box:
        if (floatArea) {
            const Floater floater(this);
            const float before = floater.getFloatFloatMarginY(name::before);
            r = before + float(getGridPosition(r - before));
            e = float(floater.getFloatFloatMarginY(name::after)) + r + float(getBPDimRange().value);
            break;
        }
        if (zu_cast<BlockArea>(this)) {
            const float x =
                float(getSpace(QmSide_before).getLengthRange().value) + float(getBorderPlusPadding(QmSide_before));
            return x + float(getGridPosition(r - x));
        }
        return r;
    case name::border_box:
        if (floatArea) {
            r = getGridPosition(r);
            e = float(getBPDimRange().value) + r;
            break;
        }
        if (zu_cast<BlockArea>(this)) {
            const float x = getBorderPlusPadding(QmSide_before);
            return x + float(getGridPosition(r - x));
        }
        return r;
    default:
        return r;
    }

    // A float's after edge goes onto the grid as its box-snap alignment says.
    const Area* root = getLineGridRoot();
    if (root && !std::isnan(e))
        e -= float(root->getFontBaselineIdentifierOffset(name::after_edge));
    float d = float(getGridPosition(e)) - e;
    const ZuName align = getBoxSnapAlign();
    if (align == name::before)
        d = 0.0f;
    else if ((align == name::center || align == name::auto_) && !std::isnan(d))
        d *= 0.5f;
    if (!std::isnan(r) && !std::isnan(d))
        r += d;
    return r;
}

} // namespace GyrEngine
