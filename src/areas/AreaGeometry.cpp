// Area geometry: dimension ranges derived from the containing reference area, positions summed up to the page or
// to the fixed-positioning reference, relative offsets, the page rectangle and the leading and trailing tests.
#include "areas/Area.h"
#include "areas/AreaPageExtent.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "css/CssAreaQueries.h"
#include "fotree/FObject.h"
#include "fotree/elements/FOCharacter.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <tuple>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isSet(ZuLength length)
{
    return !length.isAuto();
}

// Subtracts a length from every set component of a range.
void subtract(QmLengthRange& range, ZuLength length)
{
    for (ZuLength* component : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (isSet(*component))
            *component = *component - length;
}

// Subtracts a range component by component, where the left-hand component is set.
void subtract(QmLengthRange& range, const QmLengthRange& other)
{
    range -= other;
}

bool isPageViewport(const Area* area)
{
    return area->getAreaName() == name::PageViewport;
}

// The relative offset traits of the left and top sides; the other sides name none. An area read back from a file
// is asked for them by its rectangles at every call, so each name is resolved once.
FPName relativeOffsetTrait(QmSide side)
{
    static const FPName left(QmSide(QmSide_left).concatName(name::relative_position));
    static const FPName top(QmSide(QmSide_top).concatName(name::relative_position));
    if (side == QmSide_left)
        return left;
    if (side == QmSide_top)
        return top;
    const ZuName trait = side.concatName(name::relative_position);
    return trait.isEmpty() ? FPName() : FPName(trait);
}

} // namespace

QmLengthRange Area::getBPDimRange() const
{
    if (isSet(m_bpDim.value) || !isBlock())
        return m_bpDim;
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return m_bpDim;
    QmLengthRange range = reference->getBPDimRange();
    const ZuLength before = getPosition(QmSide_before);
    const ZuLength after = getPosition(QmSide_after);
    if (isSet(before))
        subtract(range, before);
    if (isSet(after))
        subtract(range, after);
    const QmSpace spaceAfter = getSpace(QmSide_after);
    if (!spaceAfter.discard && !spaceAfter.suppressed && spaceAfter.range.value > 0.0f)
        subtract(range, spaceAfter.range);
    range.limitMinMaxValue(m_bpDim);
    range.toNonNegative();
    return range;
}

QmLengthRange Area::getIPDimRange() const
{
    if (isSet(m_ipDim.value) || !isBlock())
        return m_ipDim;
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return m_ipDim;
    // Only the value of the reference's inline range: its limits say nothing of this area's.
    QmLengthRange range = QmLengthRange::fixed(reference->getIPDimRange().value);
    const ZuLength start = getPosition(QmSide_start);
    const ZuLength end = getPosition(QmSide_end);
    if (isSet(start))
        subtract(range, start);
    if (isSet(end))
        subtract(range, end);
    range.limitMinMaxValue(m_ipDim);
    if (isCSS()) {
        // The CSS boxes between the area and its reference area bound it too, less the area's indentation in each.
        for (const Area* box = getParentArea(); box && box != reference; box = box->getParentArea()) {
            QmLengthRange limits = box->m_ipDim;
            if (isSet(start))
                subtract(limits, start - box->getPosition(QmSide_start));
            if (isSet(end))
                subtract(limits, end - box->getPosition(QmSide_end));
            range.limitMinMaxValue(limits);
        }
    }
    // A measurement run may ask for a negative width, and is answered one (asked only of a negative range: the
    // question walks up to the page).
    if (range.mayShrinkBelowZero() && getFObject() && !mayBeDummyContent())
        range.toNonNegative();
    return range;
}

Area* Area::getFixedReferenceArea() const
{
    for (const Area* area = this; area; area = area->getContainingReferenceArea()) {
        const ZuName areaName = area->getAreaName();
        if (areaName == name::PageViewport || areaName == name::PageRegionRef || areaName == name::PageRegionViewport)
            return const_cast<Area*>(area);
    }
    return nullptr;
}

ZuLength Area::getFixedPosition(QmSide side) const
{
    const ZuName areaName = getAreaName();
    if (areaName == name::PageViewport || areaName == name::PageRegionRef || areaName == name::PageRegionViewport)
        return 0.0f;
    const ZuLength position = getPosition(side);
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return position;
    return position + reference->getFixedPosition(side.toAbsolute(getWritingMode()));
}

ZuLength Area::getPagePosition(QmSide side) const
{
    const QmSide absolute = side.toAbsolute(getWritingMode());
    ZuLength total = 0.0f;
    for (const Area* area = this; area && !isPageViewport(area); area = area->getContainingReferenceArea())
        total = total + area->getPosition(absolute);
    return total;
}

std::pair<ZuLength, ZuLength> Area::getPagePosition() const
{
    ZuLength x = 0.0f;
    ZuLength y = 0.0f;
    for (const Area* area = this; area && !isPageViewport(area); area = area->getContainingReferenceArea()) {
        x = x + area->getPosition(QmSide_left);
        y = y + area->getPosition(QmSide_top);
    }
    return {x, y};
}

namespace {

// The physical width and height of an area from its range values.
std::pair<ZuLength, ZuLength> physicalExtent(const Area* area)
{
    const ZuLength inlineExtent = area->getIPDimRange().value;
    const ZuLength blockExtent = area->getBPDimRange().value;
    if (area->isVerticalWritingMode())
        return {blockExtent, inlineExtent};
    return {inlineExtent, blockExtent};
}

} // namespace

PageExtents::Frame PageExtents::frameOf(const Area& reference)
{
    Frame frame;
    frame.left = reference.getPosition(QmSide_left);
    frame.top = reference.getPosition(QmSide_top);
    std::tie(frame.width, frame.height) = physicalExtent(&reference);
    frame.vertical = reference.isVerticalWritingMode();
    frame.orientation = reference.getReferenceOrientation();
    frame.containing = reference.getContainingReferenceArea();
    return frame;
}

void PageExtents::place(ZuLength& x, ZuLength& y, ZuLength& w, ZuLength& h, const Frame& frame)
{
    const ZuLength left = frame.left;
    const ZuLength top = frame.top;
    const ZuLength width = frame.width;
    const ZuLength height = frame.height;
    const ZuLength ox = x, oy = y, ow = w, oh = h;
    const bool vertical = frame.vertical;
    switch (frame.orientation) {
    case 0:
        if (vertical) {
            x = left + ox + ow;
            y = oy + top;
            w = -ow;
        } else {
            x = ox + left;
            y = oy + top;
        }
        break;
    case 90:
        x = left + oy;
        y = vertical ? top + width - ox - ow : top + width - ox;
        w = oh;
        h = vertical ? ow : -ow;
        break;
    case 180:
        x = vertical ? left + width - ox - ow : left + width - ox;
        y = top + height - oy;
        if (!vertical)
            w = -ow;
        h = -oh;
        break;
    case 270:
        x = left + height - oy;
        y = vertical ? top + ox + ow : top + ox;
        w = -oh;
        h = vertical ? -ow : ow;
        break;
    default:
        break;
    }
}

ZuAreaRect PageExtents::cornerOf(const Area& area, PageExtents* kept)
{
    // A corner and signed extents: rotations move the corner to another vertex of the same region.
    ZuLength x = area.getPosition(QmSide_left);
    ZuLength y = area.getPosition(QmSide_top);
    auto [w, h] = physicalExtent(&area);
    for (const Area* reference = area.getContainingReferenceArea(); reference && !isPageViewport(reference);) {
        Frame fresh;
        const Frame* frame = &fresh;
        if (kept) {
            auto [at, made] = kept->m_frames.try_emplace(reference);
            if (made)
                at->second = frameOf(*reference);
            frame = &at->second;
        } else {
            fresh = frameOf(*reference);
        }
        place(x, y, w, h, *frame);
        reference = frame->containing;
    }
    return ZuAreaRect(x, y, w, h);
}

ZuAreaRect PageExtents::operator()(const Area& area)
{
    return edgesOf(cornerOf(area, this));
}

ZuAreaRect PageExtents::edgesOf(const ZuAreaRect& corner)
{
    const float x = corner.left;
    const float y = corner.top;
    const float x2 = x + float(corner.right);
    const float y2 = y + float(corner.bottom);
    return ZuAreaRect(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2));
}

ZuAreaRect Area::getPageRect() const
{
    return PageExtents::cornerOf(*this, nullptr);
}

ZuAreaRect pageExtent(const Area& area)
{
    return PageExtents::edgesOf(area.getPageRect());
}

namespace {

// How far the after edge of `inner` lies from the before edge of `outer`, along the block progression of `outer`.
float reachFromBefore(const Area& outer, const Area& inner)
{
    const ZuAreaRect from = pageExtent(outer);
    const ZuAreaRect to = pageExtent(inner);
    switch (QmSide(QmSide_after).toAbsolute(outer.getWritingMode()).getIndex()) {
    case QmSide_top:
        return float(from.bottom) - float(to.top);
    case QmSide_left:
        return float(from.right) - float(to.left);
    case QmSide_right:
        return float(to.right) - float(from.left);
    default:
        return float(to.bottom) - float(from.top);
    }
}

} // namespace

float firstLineExtent(const Area& piece)
{
    for (const Area* a = piece.getFirstChildArea(); a;) {
        if (a->isLineArea())
            return reachFromBefore(piece, *a);
        if (const Area* child = a->getFirstChildArea()) {
            a = child;
            continue;
        }
        while (a && a != &piece && !a->getNextSiblingArea())
            a = a->getParentArea();
        a = a && a != &piece ? a->getNextSiblingArea() : nullptr;
    }
    return piece.getBPDimRange().value;
}

namespace {

// The relative offsets of a normal area's left and top sides.
struct RelativeOffsets
{
    ZuLength x = 0.0f;
    ZuLength y = 0.0f;
};

// Whether an area holds the text of a text node and says nothing of its own positioning: a text node is no object
// to be positioned, and its text moves with the objects around it, whose offsets the area takes. The drawer asks
// the origin of every text area, and reading the node's `relative-position` was the dearest part of it. An
// fo:character is a text node too, but an element that takes `relative-position` of its own.
bool isTextOfTextNode(const Area* area)
{
    const FObject* fo = area->getGeneratedByNode();
    return fo && fo->isText() && !zu_cast<const FOCharacter>(fo) &&
           area->getAttributeValueNS({}, fp::relative_position.toName()).isNull();
}

// Works out both relative offsets of a normal area. It writes nothing on the area: the offsets are settled while
// the area is drawn or laid out, and a trait stored then would stand elsewhere among the attributes of its element
// than one stored as the tree is written.
RelativeOffsets settleRelativeOffsets(const Area* area)
{
    const Area* parent = area->getParentArea();
    if (parent && zu_cast<FlowReferenceArea>(parent)) {
        const Area* viewport = parent->getParentArea();
        if (viewport && viewport->isViewportArea())
            parent = viewport;
    }
    const ZuValue relative{ZuName(name::relative)};
    const bool positioned = !isTextOfTextNode(area) && area->getTrait(fp::relative_position) == relative;
    // Among nested areas of one relatively positioned object only the outermost takes the offset.
    const bool outerTakesIt = positioned && parent && parent->getFObject() == area->getFObject() &&
                              parent->isNormalArea() && parent->getTrait(fp::relative_position) == relative;
    ZuLength x = 0.0f;
    ZuLength y = 0.0f;
    if (positioned && !outerTakesIt) {
        // Of `left` and `right` (`top` and `bottom`) the side that wins in the writing mode, else its opposite.
        auto offsetFrom = [area](QmSide side, QmSide positive) {
            ZuValue value = area->getTrait(FPName(side.getName()));
            if (!value.isAbsoluteLength()) {
                side = side.toOpposite();
                value = area->getTrait(FPName(side.getName()));
            }
            if (!value.isAbsoluteLength())
                return ZuLength(0.0f);
            const ZuLength length = value.getLengthValue();
            return side == positive ? length : ZuLength(-float(length));
        };
        const ZuWritingMode mode = area->getWritingMode();
        const bool rightWins = mode == ZuWritingMode::rl_tb || mode == ZuWritingMode::rl_bt;
        const bool bottomWins = mode == ZuWritingMode::bt_rl || mode == ZuWritingMode::bt_lr;
        x = offsetFrom(rightWins ? QmSide_right : QmSide_left, QmSide_left);
        y = offsetFrom(bottomWins ? QmSide_bottom : QmSide_top, QmSide_top);
    }
    // Offsets accumulate through every normal ancestor up to the nearest viewport.
    if (parent && !parent->isViewportArea()) {
        x = x + parent->getRelativePosition(QmSide_left);
        y = y + parent->getRelativePosition(QmSide_top);
    }
    return {x, y};
}

} // namespace

ZuLength Area::getRelativePosition(QmSide side) const
{
    if (!isNormalArea())
        return 0.0f;
    // Settled once and kept beside the flags, since the rectangles of every text area drawn ask for both; an area
    // read back from a file carries its offsets as traits.
    if (!hasFlag(AreaFlag::Loaded)) {
        if (!hasFlag2(AreaFlag2::RelativePositionComputed)) {
            const RelativeOffsets offsets = settleRelativeOffsets(this);
            Area* self = const_cast<Area*>(this);
            self->m_relativeLeft = offsets.x;
            self->m_relativeTop = offsets.y;
            self->setFlag2(AreaFlag2::RelativePositionComputed);
        }
        if (side == QmSide_left)
            return m_relativeLeft;
        return side == QmSide_top ? m_relativeTop : ZuLength(0.0f);
    }
    const FPName trait = relativeOffsetTrait(side);
    if (!trait.isResolved())
        return 0.0f;
    // The offsets are the area's own: an absent trait means 0, and nothing else is asked on the area's behalf.
    const ZuValue& offset = getAttributeValueNS({}, trait.toName());
    if (offset.isEmpty() || !offset.isLength())
        return 0.0f;
    const ZuLength length = offset.getLengthValue();
    return length.isAuto() ? ZuLength(0.0f) : length;
}

bool Area::hasPrecedingPendingFloat(const Area* area, bool sameColumn) const
{
    const Area* reference = getContainingReferenceArea();
    return reference && reference->hasPrecedingPendingFloat(area, sameColumn);
}

namespace {

Area* asArea(ZuNode* node)
{
    return node ? zu_cast<Area>(node) : nullptr;
}

// The walk of the leading and trailing tests: from the parent's first (last) child towards the area, passing
// over what is not normal content. A list body counts as leading beside its label, a label as trailing beside
// its body.
struct EdgeWalk
{
    bool forward;

    Area* first(const Area* parent) const { return asArea(forward ? parent->getFirstChild() : parent->getLastChild()); }
    Area* next(const Area* area) const { return asArea(forward ? area->getNextSibling() : area->getPreviousSibling()); }
    // Steps over the list label (body) that stands at the edge before a list body (label).
    Area* skipListPartner(const Area* self, Area* edge) const
    {
        if (!edge || edge == self)
            return edge;
        const ZuName selfName = forward ? name::ListItemBody : name::ListItemLabel;
        const ZuName partnerName = forward ? name::ListItemLabel : name::ListItemBody;
        if (self->getAreaName() == selfName && edge->getAreaName() == partnerName)
            return next(edge);
        return edge;
    }
};

bool isAtEdge(const Area* self, const Area* ancestor, const EdgeWalk& walk)
{
    for (;;) {
        const Area* parent = self->getParentArea();
        if (!parent)
            return false;
        for (Area* n = walk.skipListPartner(self, walk.first(parent)); n != self; n = walk.next(n))
            if (!n || n->isNormalArea())
                return false;
        if (parent == ancestor)
            return true;
        self = parent;
    }
}

// The extent that tells an empty normal area: its inline value for inline areas, else its block value.
bool isEmptyNormalArea(const Area* area)
{
    const ZuLength extent = area->isInline() ? area->getIPDimRange().value : area->getBPDimRange().value;
    const float tolerance = ZuLength::tolerance();
    return extent >= -tolerance && extent <= tolerance;
}

} // namespace

bool Area::isLeadingIn(const Area* ancestor) const
{
    return isAtEdge(this, ancestor, EdgeWalk{true});
}

bool Area::isTrailingIn(const Area* ancestor) const
{
    return isAtEdge(this, ancestor, EdgeWalk{false});
}

bool Area::isLeadingInListItem(const Area* ancestor) const
{
    const EdgeWalk walk{true};
    const Area* self = this;
    for (;;) {
        const Area* parent = self->getParentArea();
        if (!parent)
            return false;
        Area* n = walk.skipListPartner(self, walk.first(parent));
        // Empty normal areas of a CSS list item do not count.
        while (n && n != self) {
            if (n->isNormalArea() && (!self->isCSS() || !isEmptyNormalArea(n)))
                break;
            n = walk.next(n);
        }
        // Nor do the inline areas of its ::marker pseudo-element.
        if (self->isCSS() && n && n != self && n->isInline()) {
            const FObject* marker = n->getFObject();
            if (marker && isMarkerPseudoElement(marker)) {
                do {
                    n = walk.next(n);
                    if (!n)
                        return false;
                    const FObject* fo = n->getFObject();
                    if (fo != marker)
                        marker = fo && isMarkerPseudoElement(fo) ? fo : nullptr;
                } while (n != self && marker);
            }
        }
        if (n != self)
            return false;
        if (parent == ancestor)
            return true;
        self = parent;
    }
}

float reachPast(const ZuAreaRect& content, const ZuAreaRect& room, QmSide after)
{
    switch (after.getIndex()) {
    case QmSide_top:
        return float(room.top) - float(content.top);
    case QmSide_left:
        return float(room.left) - float(content.left);
    case QmSide_right:
        return float(content.right) - float(room.right);
    default:
        return float(content.bottom) - float(room.bottom);
    }
}

} // namespace GyrEngine
