// Area: where an area may stand beside the side floats of its flow. At a block position, how far floats intrude on
// the area's start and end sides (and whether it may stand there at all); after a failed position, the next one
// worth trying. The flow shape (what absolute floats leave free) and the relative floats of the same flow both
// intrude. Positions are block-progression coordinates from the flow's before edge.
#include "areas/Area.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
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
#include <optional>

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

// How high an area that has no size yet counts: one font size, or, for the first piece of a box that a layout of
// it before found taller beside the floats, that height (see BlockViewportArea::askFloatsOverItsHeight).
float unsizedExtent(const Area& area)
{
    const float fontSize = area.getFontSize();
    const FObject* fo = area.getFObject();
    if (!fo || !zu_cast<BlockViewportArea>(const_cast<Area*>(&area)) || area.hasFlag(AreaFlag::HasPrevious))
        return fontSize;
    const float found = fo->m_besideFloatsExtent;
    return found > fontSize ? found : fontSize;
}

bool precedes(const ZuCommonNS::ZuNode* a, const ZuCommonNS::ZuNode* b)
{
    return a && b && a->isPrecedingOf(b);
}

// The object of the document a float comes from: a CSS page's side-note float is made by the page's note master,
// which stands outside the document's order, and comes from the first note it holds.
const FObject* documentObjectOf(const RelativeFloatArea& f)
{
    const FObject* master = f.getFObject();
    if (!master || master->getLocalName() != name::page_sidenote_master)
        return master;
    for (const Area* a = f.getFirstChildArea(); a; a = a->getFirstChildArea())
        if (a->getFObject() && a->getFObject() != master)
            return a->getFObject();
    return master;
}

// A side note's float whose call the re-layout the note asked for has taken back: it stays for the lines laid out
// again until the note, made again beside its call, ends and removes it. The float of a note that keeps to its column
// (the new float of the same note among them) is not set beside it: the two would share the room the lines make for
// one note, and the new float, sent below its call's line or further down, came back up once the old one went, beside
// lines laid out at the full width.
bool isNoteFloatLeftForTheRelayout(const Area& area, const RelativeFloatArea& f)
{
    const auto* self = zu_cast<RelativeFloatArea>(const_cast<Area*>(&area));
    if (!self || !Floater::isNote(self->getFObject()) || !Floater::isNote(f.getFObject()) ||
        f.hasFlag(AreaFlag::HasPrevious) || !Floater(self).noteKeepsToColumn())
        return false;
    const Area* anchor = f.getAnchorArea();
    return !(anchor && anchor->getContainingReferenceArea());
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

// One question of getSideFloatSpaceStartEndPos: at a block position, how far the floats of the area's flow intrude
// on its start and end sides, and whether it may stand there. The fields are what the steps share: the band of
// positions the area takes, the intrusions found so far and the least room the floats leave beside them.
class SideFloatSpace
{
public:
    // `extent`, when a number, is the band's extent in place of the one the area's own size gives.
    SideFloatSpace(const Area& area, const Area& flow, float position, ZuName clear,
                   float extent = ZuLength::autoLength())
        : m_area(area), m_flow(flow), m_frame(area, flow), m_pos(position), m_clear(clear),
          m_selfIsFloat(zu_cast<RelativeFloatArea>(&area) != nullptr), m_fontSize(area.getFontSize()),
          m_unsized(std::isnan(float(area.getStoredBPDimRange().value)) && !area.isFinished() && !area.isLineArea()),
          m_givenExtent(extent)
    {
    }

    // False when the area may not stand there; `start` and `end` take the intrusions found (NaN: none).
    bool run(ZuLength& start, ZuLength& end, const QmCompoundRect& flowShape);

private:
    bool measureExtent();
    std::optional<bool> answerForFloat();
    bool freeBesideAbsoluteFloats(const QmCompoundRect& flowShape);
    void keepAnchorBlockOffsets();
    bool besideRelativeFloats();
    bool intrudes(RelativeFloatArea& f, const std::pair<float, float>& spaces);
    float endBesideRelativeFloats() const;
    bool verdict(ZuLength& start, ZuLength& end);

    const Area& m_area;
    const Area& m_flow;
    const FlowFrame m_frame;
    float m_pos;
    ZuName m_clear;
    const bool m_selfIsFloat;
    const float m_fontSize;
    // Neither sized nor finished yet (a block still being laid out): it counts as one font size high, or as high as
    // a layout of it before found it to be.
    const bool m_unsized;
    const float m_givenExtent;
    float m_extent = 0.0f;
    float m_q = 0.0f; // the end of the band, m_pos + m_extent
    float m_s = ZuLength::autoLength();
    float m_e = ZuLength::autoLength();
    float m_minWrapStart = 0.0f;
    float m_minWrapEnd = 0.0f;
    float m_startLimit = 0.0f;
    float m_endLimit = 0.0f;
};

bool SideFloatSpace::run(ZuLength& start, ZuLength& end, const QmCompoundRect& flowShape)
{
    if (!measureExtent())
        return true;
    if (m_selfIsFloat)
        if (const std::optional<bool> answer = answerForFloat())
            return *answer;
    if (!freeBesideAbsoluteFloats(flowShape))
        return false;
    keepAnchorBlockOffsets();
    if (!besideRelativeFloats())
        return false;
    return verdict(start, end);
}

// The extent of the band the area takes: its block-progression dimension, a font size while it has none, a line
// with its space before; a CSS line no higher than the boxes around it. False when that leaves it no extent.
bool SideFloatSpace::measureExtent()
{
    m_extent = m_area.getBPDimRange().value;
    if (!(m_extent > 0.0f) || (m_unsized && m_clear == name::none))
        m_extent = m_unsized ? unsizedExtent(m_area) : m_fontSize;
    if (!std::isnan(m_givenExtent))
        m_extent = m_givenExtent;
    if (m_area.isLineArea()) {
        m_extent += float(m_area.getSpace(QmSide_before).getLengthRange().value);
        if (!(m_extent > 0.0f))
            m_extent = 1.0f;
    }
    if (m_area.isLineArea() && m_area.isCSS()) {
        for (const Area* a = m_area.getParentArea(); a && a != &m_flow; a = a->getParentArea())
            if (!std::isnan(float(a->getStoredBPDimRange().value)))
                m_extent = std::min(m_extent, float(a->getBPDimRange().value));
        if (m_extent <= epsilon())
            return false;
    }
    m_q = m_pos + m_extent;
    return true;
}

// A float without size or margins stands anywhere; a float centred on the block axis takes the whole flow.
std::optional<bool> SideFloatSpace::answerForFloat()
{
    const Floater self(&m_area);
    if (m_clear == name::none && float(m_area.getBPDimRange().value) <= epsilon() && !hasArea(m_area.getBorderRect()) &&
        ZuLength::nearlyZero(self.getFloatMarginY(name::before)) &&
        ZuLength::nearlyZero(self.getFloatMarginY(name::after)) &&
        ZuLength::nearlyZero(self.getFloatFloatMarginY(name::before)) &&
        ZuLength::nearlyZero(self.getFloatFloatMarginY(name::after)))
        return true;
    if (self.isRelativeFloatCenteringY()) {
        m_q = m_frame.bpd;
        m_pos = 0.0f;
    }
    return std::nullopt;
}

// What absolute floats leave free: the band must meet the shape in one piece from its start, and the piece's
// inline edges are the first intrusions. False when the band finds no such piece.
bool SideFloatSpace::freeBesideAbsoluteFloats(const QmCompoundRect& flowShape)
{
    if (flowShape.isEmpty())
        return true;
    const ZuAreaRect o = flowShape.getOuterRect();
    if (!hasArea(o))
        return false;
    if (!m_frame.reachesPast(o, m_pos))
        return true;
    QmCompoundRect free = flowShape;
    if (!free.intersectRect(m_frame.band(m_pos, m_q), epsilon()))
        return false;
    const ZuName startSide = QmSide(QmSide_start).toAbsolute(m_area.getWritingMode()).getName();
    if (!free.trim(startSide) || !free.isSimple())
        return false;
    const ZuAreaRect b = free.getOuterRect();
    const bool checkEnd =
        !std::isnan(float(m_area.getStoredBPDimRange().value)) && (m_clear == name::both || m_area.isLineArea());
    const float height = m_frame.height;
    const float width = m_frame.width;
    switch (m_frame.before) {
    case name::bottom:
        if (float(b.bottom) < height - m_pos || (checkEnd && float(b.top) > 0.0f && float(b.top) > height - m_q))
            return false;
        break;
    case name::left:
        if (float(b.left) > m_pos || (checkEnd && float(b.right) < width && float(b.right) < m_q))
            return false;
        break;
    case name::right:
        if (float(b.right) < width - m_pos || (checkEnd && float(b.left) > 0.0f && float(b.left) > width - m_q))
            return false;
        break;
    default:
        if (float(b.top) > m_pos || (checkEnd && float(b.bottom) < height && float(b.bottom) < m_q))
            return false;
        break;
    }
    const bool horizontalBand = m_frame.before == name::top || m_frame.before == name::bottom;
    const float near = horizontalBand ? b.left : b.top;
    const float far = m_frame.ipd - (horizontalBand ? float(b.right) : float(b.bottom));
    if (std::fabs(near) > epsilon())
        m_s = near;
    if (far > epsilon())
        m_e = far;
    if (startSide != (horizontalBand ? name::left : name::top))
        std::swap(m_s, m_e);
    return true;
}

// A CSS float beside the block of its anchor keeps at least that block's offsets.
void SideFloatSpace::keepAnchorBlockOffsets()
{
    if (!m_selfIsFloat || !Floater(&m_area).getAnchorBlockOffsets(m_startLimit, m_endLimit))
        return;
    if (std::isnan(m_s) || m_s < m_startLimit)
        m_s = m_startLimit;
    if (std::isnan(m_e) || m_e < m_endLimit)
        m_e = m_endLimit;
}

// The relative floats placed before this area, in anchor order. False when one of them forbids the band.
bool SideFloatSpace::besideRelativeFloats()
{
    const auto spaces = spacesTowardFloats(m_area);
    for (RelativeFloatArea* f = firstRelativeFloat(m_flow); f; f = nextRelativeFloat(*f)) {
        if (f == &m_area || !f->isPlaced())
            break;
        if (m_unsized && std::isnan(m_givenExtent) && m_extent != m_fontSize &&
            !precedes(f->getFObject(), m_area.getFObject())) {
            m_extent = m_fontSize;
            m_q = m_pos + m_extent;
        }
        if (isIgnored(*f) || isNoteFloatLeftForTheRelayout(m_area, *f))
            continue;
        if (anchoredAfter(m_area, *f, m_flow, true))
            break;
        if (m_clear != name::none && m_area.isNormalArea() && !m_area.isLineArea() &&
            !m_area.hasFlag(AreaFlag::HasPrevious) && !precedes(documentObjectOf(*f), m_area.getFObject()))
            m_clear = name::none;
        if (!intrudes(*f, spaces))
            return false;
    }
    return true;
}

// Takes the intrusion of one float on the band: false when the float forbids it (it is still to come below an area
// that precedes its anchor, it stands on a side that is to be cleared, reaching into the flow where the area is a
// line, or it takes the whole width).
bool SideFloatSpace::intrudes(RelativeFloatArea& f, const std::pair<float, float>& spaces)
{
    const SideFloat side(&f, m_selfIsFloat, spaces);
    float fE = side.bottom;
    if (!std::isnan(fE))
        fE += side.marginAfter;
    float fS = side.top;
    if (side.centeredY) {
        fS = 0.0f;
        fE = m_frame.bpd;
    } else if (!m_selfIsFloat && float(f.getPosition(QmSide_after)) - side.marginAfter < side.minWrapY &&
               fE < m_frame.bpd) {
        fE = m_frame.bpd;
    }
    const Area* anchor = f.getAnchorArea();
    if (anchor && anchor->isDescendantOf(&m_flow) && m_pos < fS &&
        (m_selfIsFloat || (!m_area.isLineArea() && !isInlineSide(side.side) && precedes(anchor, &m_area))))
        return false;
    if (!(fS + kOverlapSlack < endBesideRelativeFloats() && m_pos + kOverlapSlack < fE))
        return true;
    if (side.side == name::center || side.side == name::none)
        return false;
    const Floater floater(&f);
    const float wrap = floater.getFloatMinWrapX();
    const float marginStart =
        m_selfIsFloat ? floater.getFloatFloatMarginX(name::start) : floater.getFloatMarginX(name::start);
    const float marginEnd =
        m_selfIsFloat ? floater.getFloatFloatMarginX(name::end) : floater.getFloatMarginX(name::end);
    const float width = f.getIPDimRange().value;
    float reach = ZuLength::autoLength(); // how far into the flow the float reaches from its side
    if (side.side == name::start)
        reach = width + float(f.getPosition(QmSide_start)) + marginEnd;
    else if (side.side == name::end)
        reach = marginStart + width + float(f.getPosition(QmSide_end));
    // A line clears floats only in the probe that a line moved past floats before makes first; a float standing
    // wholly outside the flow (a side note in the page margin) never moved it, and clearing it sent the line below
    // the whole rest of a note carried on from page to page, past the column's foot.
    if (side.side == m_clear || m_clear == name::both)
        return m_area.isLineArea() && reach <= 0.0f;
    if (side.side == name::start && (std::isnan(m_s) || m_s < reach)) {
        m_s = reach;
        m_minWrapStart = wrap;
    } else if (side.side == name::end && (std::isnan(m_e) || m_e < reach)) {
        m_e = reach;
        m_minWrapEnd = wrap;
    }
    return true;
}

// Where the band ends for the side floats: a line whose space after is negative (its line height less than its
// font's) reaches past its pitch into the next line, and so into a float that stands below it, whose top is the
// line's position, height and space after (SideFloatWalk::findAnchorBlock). Measured to its box's end, the line was
// beside that float, narrowed for it to the room it leaves: a word too wide for that room went on to the next line
// with the float's anchor, the float below that line, and so on down the column and from page to page.
float SideFloatSpace::endBesideRelativeFloats() const
{
    const auto* line = zu_cast<const LineArea>(&m_area);
    const float inside = line ? float(line->getLeadingInsideTheBox()) : 0.0f;
    return inside > 0.0f ? std::max(m_pos + epsilon(), m_q - inside) : m_q;
}

// The intrusions found, and whether the area may stand there: not where the room between them is less than a
// float's minimum wrap, and only clear of the sides it is to clear.
bool SideFloatSpace::verdict(ZuLength& start, ZuLength& end)
{
    if (!m_selfIsFloat) {
        const float room = m_frame.ipd - orZero(m_s) - orZero(m_e);
        if (room < m_minWrapStart || room < m_minWrapEnd) {
            start = m_s;
            end = m_e;
            return false;
        }
        if (m_s <= epsilon())
            m_s = ZuLength::autoLength();
        if (m_e <= epsilon())
            m_e = ZuLength::autoLength();
    }
    start = m_s;
    end = m_e;
    const bool startClear = std::isnan(m_s) || m_s <= m_startLimit;
    const bool endClear = std::isnan(m_e) || m_e <= m_endLimit;
    if (m_clear == name::start)
        return startClear;
    if (m_clear == name::end)
        return endClear;
    if (m_clear == name::both)
        return startClear && endClear;
    return true;
}

// One question of getNextSideFloatSpacePosSub: after a position where the area did not fit, the next position worth
// trying, where the free region of the flow shape begins or clears the sides named, or where a relative float
// beside the area ends. 0 when there is none. The fields are what the steps share.
class NextSideFloatPosition
{
public:
    NextSideFloatPosition(const Area& area, const Area& flow, float position, ZuName clear,
                          const QmCompoundRect& flowShape)
        : m_area(area), m_flow(flow), m_frame(area, flow), m_pos(position), m_clear(clear), m_shape(flowShape),
          m_selfIsFloat(zu_cast<RelativeFloatArea>(&area) != nullptr),
          m_floatGoesBelowFloats(m_selfIsFloat && !zu_cast<ColumnReferenceArea>(flow.getParentArea()))
    {
    }

    float run();

private:
    void measureExtent();
    std::optional<float> besideAbsoluteFloats();
    std::optional<float> freeRegionAfterPosition(const ZuAreaRect& o) const;
    void belowTheBand();
    float clearOfSides() const;
    float endOfRelativeFloats() const;

    const Area& m_area;
    const Area& m_flow;
    const FlowFrame m_frame;
    const float m_pos;
    const ZuName m_clear;
    const QmCompoundRect& m_shape;
    const bool m_selfIsFloat;
    const bool m_floatGoesBelowFloats; // see belowTheBand
    float m_extent = 0.0f;
    float m_q = 0.0f; // the end of the band the area takes
    float m_c = 0.0f; // the candidate the flow shape gives
    bool m_bandPassesFlowEnd = false;
};

float NextSideFloatPosition::run()
{
    measureExtent();
    if (!m_shape.isEmpty())
        if (const std::optional<float> answer = besideAbsoluteFloats())
            return *answer;
    const float best = endOfRelativeFloats();
    if (m_bandPassesFlowEnd)
        return m_floatGoesBelowFloats && best != 0.0f && best + firstLineExtent(m_area) < m_c ? best : m_c;
    return best != 0.0f ? best : m_c;
}

// The band the area takes: its block-progression dimension, or a font size; a line with its spaces.
void NextSideFloatPosition::measureExtent()
{
    m_extent = m_area.getStoredBPDimRange().value;
    if (std::isnan(m_extent) || m_extent <= epsilon())
        m_extent = m_area.getFontSize();
    if (m_area.isLineArea())
        m_extent += float(m_area.getSpace(QmSide_before).getLengthRange().value) +
                    float(m_area.getSpace(QmSide_after).getLengthRange().value);
    m_q = m_pos + m_extent;
}

// The next position the flow shape gives: an answer when the free region begins after the position or leaves no
// room at all, else the candidate, below the band or clear of the sides named.
std::optional<float> NextSideFloatPosition::besideAbsoluteFloats()
{
    const ZuAreaRect o = m_shape.getOuterRect();
    if (!hasArea(o) && m_pos < m_frame.bpd)
        return m_frame.bpd;
    if (const std::optional<float> start = freeRegionAfterPosition(o))
        return start;
    if (m_clear == name::none) {
        belowTheBand();
    } else {
        m_c = clearOfSides();
    }
    if (m_clear == name::both && !(m_c > m_pos))
        m_c = m_q;
    return std::nullopt;
}

// The free region begins after the position: that is the next position.
std::optional<float> NextSideFloatPosition::freeRegionAfterPosition(const ZuAreaRect& o) const
{
    switch (m_frame.before) {
    case name::bottom:
        if (m_frame.height - float(o.bottom) > m_pos)
            return m_frame.height - float(o.bottom);
        break;
    case name::left:
        if (float(o.left) > m_pos)
            return float(o.left);
        break;
    case name::right:
        if (m_frame.width - float(o.right) > m_pos)
            return m_frame.width - float(o.right);
        break;
    default:
        if (float(o.top) > m_pos)
            return float(o.top);
        break;
    }
    return std::nullopt;
}

// Without sides to clear the candidate is the before edge of the shape below the band (a viewport beside a shape of
// several rectangles may start where the band meets its next one). A band that reaches past the flow's end leaves
// nothing below it: the next position is that end. A side float, which the break at the flow's foot cuts, goes
// sooner to the end of a relative float beside it where its first line still fits above the flow's end there:
// answered the flow's end at once, the floats were never asked, and a side float taller than the room left stayed
// over the side note or the float above it whenever the flow held an absolute float too (the page's footnotes, a
// bottom float), where without one it went below them. Where not even its first line fits below them, the break
// would carry it on whole, away from its anchor, and the flow's end stands. So it does in a column of a set: the set
// is balanced by cutting its columns, and a float moved down below the floats of its column there stood past the
// foot of columns that grew past the page.
void NextSideFloatPosition::belowTheBand()
{
    m_c = m_q;
    if (zu_cast<BlockViewportArea>(&m_area) && !m_shape.isSimple()) {
        QmCompoundRect free = m_shape;
        if (free.intersectRect(m_frame.from(m_pos), epsilon()) && free.trim(m_frame.before)) {
            const float t = m_frame.beforeEdge(free.getOuterRect());
            if (m_pos < t && t < m_q)
                m_c = t;
        }
    }
    if (!hasArea(m_frame.from(m_c))) {
        m_c = m_pos < m_frame.bpd ? m_frame.bpd : 0.0f;
        m_bandPassesFlowEnd = true;
        return;
    }
    QmCompoundRect free = m_shape;
    m_c = free.intersectRect(m_frame.from(m_c), epsilon()) ? m_frame.beforeEdge(free.getOuterRect()) : 0.0f;
}

// The first position clear of the sides named, found in the shape mapped so that u is the position and v the
// distance from the flow's inline end edge.
float NextSideFloatPosition::clearOfSides() const
{
    const ZuWritingMode mode = m_area.getWritingMode();
    const int code = int(static_cast<std::uint8_t>(mode)) & 7;
    QmCompoundRect mapped = m_shape;
    float extentU;
    float extentV;
    if (!ZuCommonNS::isVertical(mode)) {
        mapped.translate(ZuCommonNS::ZuTransMatrix(0, -1, 1, 0, 0, m_frame.width));
        if (code == 1 || code == 5)
            mapped.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, m_frame.width));
        if (code == 4 || code == 5)
            mapped.translate(ZuCommonNS::ZuTransMatrix(-1, 0, 0, 1, m_frame.height, 0));
        extentU = m_frame.height;
        extentV = m_frame.width;
    } else {
        if (code == 2 || code == 6)
            mapped.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, m_frame.height));
        if (code == 2 || code == 3)
            mapped.translate(ZuCommonNS::ZuTransMatrix(-1, 0, 0, 1, m_frame.width, 0));
        extentU = m_frame.width;
        extentV = m_frame.height;
    }
    if (std::isnan(extentU))
        return extentU;
    if (m_pos >= extentU || !mapped.intersectRect(ZuAreaRect(m_pos, 0.0f, extentU, extentV), epsilon()))
        return 0.0f;
    float c = 0.0f;
    float p = 0.0f;
    if (m_clear == name::start || m_clear == name::both) {
        QmCompoundRect mirrored = mapped;
        mirrored.translate(ZuCommonNS::ZuTransMatrix(1, 0, 0, -1, 0, extentV));
        p = mirrored.getClearPosition(m_extent);
        if (std::isnan(p))
            p = extentU;
        else if (p <= m_pos)
            p = 0.0f;
        if (m_clear == name::start)
            c = p;
    }
    if (m_clear == name::end || m_clear == name::both) {
        float r = mapped.getClearPosition(m_extent);
        if (!std::isnan(r) && r <= m_pos) {
            c = p;
        } else {
            if (std::isnan(r))
                r = extentU;
            c = r > p ? r : p;
        }
    }
    return c;
}

// The ends of the relative floats beside the area: the first one's, or with sides to clear the latest one's that
// stands on such a side, else the earliest; 0 when none ends below the position.
float NextSideFloatPosition::endOfRelativeFloats() const
{
    const auto spaces = spacesTowardFloats(m_area);
    const bool empty = m_area.getStoredBPDimRange().isAllZero() && m_area.getStoredIPDimRange().isAllZero();
    float best = 0.0f;
    bool found = false;
    float maxStart = 0.0f;
    for (RelativeFloatArea* f = firstRelativeFloat(m_flow); f; f = nextRelativeFloat(*f)) {
        if (f == &m_area || anchoredAfter(m_area, *f, m_flow, false))
            break;
        if (empty && precedes(m_area.getFObject(), f->getFObject()))
            break;
        if (!f->isPlaced())
            break;
        if (isIgnored(*f) || isNoteFloatLeftForTheRelayout(m_area, *f))
            continue;
        const SideFloat side(f, m_selfIsFloat, spaces);
        const float fS = side.top;
        if (m_c != 0.0f && fS >= m_q)
            break;
        float fE = side.bottom;
        if (!(m_frame.bpd <= fE)) {
            if (!std::isnan(fE))
                fE += side.marginAfter;
            if (fE > m_frame.bpd || side.centeredY || (!m_selfIsFloat && m_frame.bpd - fE < side.minWrapY))
                fE = m_frame.bpd;
        }
        const bool skipChoice = (m_selfIsFloat && maxStart > fE) || fE <= m_pos;
        if (!skipChoice) {
            if (best == 0.0f) {
                best = fE;
            } else if (side.side == m_clear || m_clear == name::both) {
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
    return best;
}

// The room beside the side floats of the flow that holds `area`, for a band `extent` high (NaN: the area's own);
// outside a flow no float intrudes, and the whole width is left.
bool sideFloatSpaceOf(const Area& area, ZuLength position, ZuName clear, float extent, ZuLength& start, ZuLength& end,
                      const QmCompoundRect& flowShape)
{
    start = ZuLength::autoLength();
    end = ZuLength::autoLength();
    const Area* flow = area.getContainingReferenceArea();
    if (!zu_cast<FlowReferenceArea>(flow))
        return true;
    return SideFloatSpace(area, *flow, position, clear, extent).run(start, end, flowShape);
}

} // namespace

bool Area::getSideFloatSpaceStartEndPos(ZuLength position, ZuName clear, ZuLength& start, ZuLength& end,
                                        const QmCompoundRect& flowShape) const
{
    return sideFloatSpaceOf(*this, position, clear, ZuLength::autoLength(), start, end, flowShape);
}

bool Area::getSideFloatSpaceOfBand(ZuLength position, float extent, ZuLength& start, ZuLength& end,
                                   const QmCompoundRect& flowShape) const
{
    return sideFloatSpaceOf(*this, position, name::none, extent, start, end, flowShape);
}

ZuLength Area::getNextSideFloatSpacePosSub(ZuLength position, ZuName clear, const QmCompoundRect& flowShape) const
{
    const Area* flow = getContainingReferenceArea();
    if (!zu_cast<FlowReferenceArea>(flow))
        return 0.0f;
    return NextSideFloatPosition(*this, *flow, position, clear, flowShape).run();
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
