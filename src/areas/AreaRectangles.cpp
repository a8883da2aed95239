// Area rectangles: the content rectangle and the boxes around it in the frame of the containing reference area,
// the outline of an area with its children, and the flow and reference rectangles in the area's own turned frame.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaFontMetrics.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "pagination/floats/CellFootFloats.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Adds to an edge only where it is set.
void shift(ZuLength& edge, ZuLength amount)
{
    if (!edge.isAuto())
        edge = edge + amount;
}

// Relative positioning moves an area once its page is closed, not while the page is laid out. Closed is the
// page's own open flag, not its readiness for the host (`isFinished`), which walks the whole page and would make
// every rectangle cost as much as the page it lies on. A caller that knows the page passes it (`page`), sparing
// the walk up to it.
bool takesRelativeOffsets(const Area* area, const Area* page = nullptr)
{
    if (!area->isNormalArea())
        return false;
    if (!page)
        page = area->getContainingPage();
    return page && !page->hasFlag(AreaFlag::Unfinished);
}

// The quarter turns of a reference orientation: 90 gives 1, -90 gives 3.
int quarterTurns(int orientation)
{
    return (orientation / 90) & 3;
}

// The matrix from the area's own frame (its axes turned by its reference orientation, its origin at a corner of
// its content rectangle) to the frame of its reference area, inverted: it maps the reference frame into the
// area's.
ZuTransMatrix intoOwnFrame(const Area* area, const ZuAreaRect& content)
{
    ZuTransMatrix frame;
    switch (quarterTurns(area->getReferenceOrientation())) {
    case 1:
        frame = ZuTransMatrix(0, -1, 1, 0, content.left, content.bottom);
        break;
    case 2:
        frame = ZuTransMatrix(-1, 0, 0, -1, content.right, content.bottom);
        break;
    case 3:
        frame = ZuTransMatrix(0, 1, -1, 0, content.right, content.top);
        break;
    default:
        frame = ZuTransMatrix(1, 0, 0, 1, content.left, content.top);
        break;
    }
    frame.reverse();
    return frame;
}

// Whether an area of open block-progression extent lays its flow out below floats at its head: an unturned reference
// area that holds before floats. An after float has no after edge to stand at before the area's extent is known,
// and would stand at the foot of the room, so an area that holds one is not, but for a table cell, which grows to
// hold its after floats below its lines and leaves them out of its open flow's shape. An area without floats at its
// head has its side floats cut with it as before. In a vertical writing mode the open extent is the width, and the
// right edge that the room is measured from is unknown with it: such an area is not asked.
bool growsUnderItsBeforeFloats(const Area& area)
{
    const auto* reference = zu_cast<AbsoluteReferenceArea>(const_cast<Area*>(&area));
    return reference && !reference->getBeforeFloats().empty() &&
           (reference->getAfterFloats().empty() || area.getAreaName() == name::TableCell) &&
           quarterTurns(area.getReferenceOrientation()) == 0;
}

// Whether a before float placed in `area`, a piece of a table cell that goes on from an earlier one, takes more than
// the room the page floats around the table leave it, and would fit without them: the piece's lines stand below it.
bool waitsForThePageFloats(const Area& area)
{
    const auto* reference = zu_cast<const AbsoluteReferenceArea>(&area);
    return reference && std::ranges::any_of(reference->getBeforeFloats(), [reference](const auto& registered) {
               return registered && floats::waitsForTheRoomOfThePageFloats(*reference, *registered);
           });
}

// How far below the head of `area` the before floats placed in it reach.
ZuLength beforeFloatsReach(const Area& area)
{
    const auto* reference = zu_cast<AbsoluteReferenceArea>(const_cast<Area*>(&area));
    ZuLength reach = 0.0f;
    if (reference)
        for (const auto& registered : reference->getBeforeFloats())
            if (const FloatReferenceArea* placed = registered.get(); placed && placed->isPlaced()) {
                const ZuLength end = placed->getPosition(QmSide_before) + placed->getBPDimValue();
                if (end > reach)
                    reach = end;
            }
    return reach;
}

// Maps the two corners of a rectangle and orders the results.
ZuAreaRect mapCorners(const ZuTransMatrix& matrix, const ZuAreaRect& rect)
{
    float x1 = rect.left, y1 = rect.top, x2 = rect.right, y2 = rect.bottom;
    matrix.apply(x1, y1);
    matrix.apply(x2, y2);
    return ZuAreaRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

template <class Amount> ZuAreaRect grown(ZuAreaRect rect, Amount amount)
{
    shift(rect.left, -float(amount(QmSide_left)));
    shift(rect.top, -float(amount(QmSide_top)));
    shift(rect.right, amount(QmSide_right));
    shift(rect.bottom, amount(QmSide_bottom));
    return rect;
}

// The left and top of an area's content rectangle: its position, moved by its relative offsets once its page is
// closed. Neither depends on the area's extents.
std::pair<ZuLength, ZuLength> contentOrigin(const Area* area)
{
    ZuLength x1 = area->getPosition(QmSide_left);
    ZuLength y1 = area->getPosition(QmSide_top);
    if (takesRelativeOffsets(area)) {
        shift(x1, area->getRelativePosition(QmSide_left));
        shift(y1, area->getRelativePosition(QmSide_top));
    }
    return {x1, y1};
}

} // namespace

ZuAreaRect Area::getContentRect() const
{
    const auto [x1, y1] = contentOrigin(this);
    const ZuLength inlineExtent = getIPDimRange().value;
    const ZuLength blockExtent = getBPDimRange().value;
    const ZuLength horizontal = isVerticalWritingMode() ? blockExtent : inlineExtent;
    const ZuLength vertical = isVerticalWritingMode() ? inlineExtent : blockExtent;
    if (quarterTurns(getReferenceOrientation()) & 1)
        return ZuAreaRect(x1, y1, x1 + vertical, y1 + horizontal);
    return ZuAreaRect(x1, y1, x1 + horizontal, y1 + vertical);
}

ZuAreaRect Area::getPaddingRect() const
{
    return grown(getContentRect(), [this](QmSide side) { return getPadding(side); });
}

ZuAreaRect Area::getBorderRect() const
{
    return grown(getContentRect(), [this](QmSide side) { return getBorderPlusPadding(side); });
}

ZuAreaRect Area::getAllocationRect() const
{
    return grown(getContentRect(), [this](QmSide side) { return getAllocContentOffset(side); });
}

std::pair<ZuLength, ZuLength> Area::getAllocationOrigin(const Area* page) const
{
    return allocationOriginAt(getPosition(QmSide_left), getPosition(QmSide_top), page);
}

std::pair<ZuLength, ZuLength> Area::allocationOriginAt(ZuLength left, ZuLength top, const Area* page) const
{
    if (takesRelativeOffsets(this, page)) {
        shift(left, getRelativePosition(QmSide_left));
        shift(top, getRelativePosition(QmSide_top));
    }
    shift(left, -float(getAllocContentOffset(QmSide_left)));
    shift(top, -float(getAllocContentOffset(QmSide_top)));
    return {left, top};
}

ZuAreaRect Area::getOutlineRect() const
{
    ZuAreaRect outline = getBorderRect();
    const ZuLength originX = outline.left;
    const ZuLength originY = outline.top;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isGlyphArea())
            continue;
        ZuAreaRect box = child->getOutlineRect();
        // The children of a reference area are placed in its frame.
        if (isReferenceArea()) {
            shift(box.left, originX);
            shift(box.right, originX);
            shift(box.top, originY);
            shift(box.bottom, originY);
        }
        if (!outline.isEmpty())
            outline = outline.united(box);
        else
            outline = box.isEmpty() ? ZuAreaRect(0, 0, 0, 0) : box;
    }
    return outline;
}

ZuAreaRect Area::getFlowRect() const
{
    ZuAreaRect content = getContentRect();
    const bool vertical = isVerticalWritingMode();
    // An area whose block-progression extent is still open, a table cell of auto height being laid out, grows with
    // its content: where it holds a before float, its flow reaches below that float as far as the room left. Answered
    // as nothing, the float took no room from the area's lines, which stood under it; reaching only the room left, the
    // flow held no place below a float that took that room whole, and the lines stood under it as well, where they
    // fitted on the page, so the row was never cut. The open extent is read first: most areas asked have theirs, and
    // the question of the floats is then never put.
    const bool open = !vertical && std::isnan(float(content.getHeight())) && !std::isnan(float(content.top)) &&
                      growsUnderItsBeforeFloats(*this);
    if (!open && (!(content.getWidth() > 0.0f) || !(content.getHeight() > 0.0f)))
        return ZuAreaRect(0, 0, 0, 0);
    const ZuLength limit = getAmountLimit(nullptr);
    const bool limited = !limit.isAuto() && limit > ZuLength::tolerance();
    if (open) {
        // Where no room is left, or none is known (a cell laid out past the foot of a column, before what passes that
        // foot goes on to the next one), the flow reaches below the floats as far as a whole page: the lines stand
        // below the floats wherever the cell comes to stand. A piece that goes on from an earlier one stands at the
        // head of its room already, and a float there that takes that room whole has no more on any page: the flow
        // reaches no further than the room, as before, and the float overflows where it stands (reached below it, the
        // lines went past the room and were cut away from it again, and came back under it). Only where the floats of
        // the page around the table take the room it lacks does the next page hold it: the lines stand below it, and
        // the cut of the row takes it on with them.
        const Area* page = limited ? nullptr : getContainingPage();
        const ZuLength reachBelowFloats = limited ? limit : page ? ZuLength(page->getBPDimValue()) : ZuLength(0.0f);
        if (!(reachBelowFloats > ZuLength::tolerance()))
            return ZuAreaRect(0, 0, 0, 0);
        content.bottom = content.top +
                         (hasFlag(AreaFlag::HasPrevious) && !waitsForThePageFloats(*this) ? ZuLength(0.0f)
                                                                                          : beforeFloatsReach(*this)) +
                         reachBelowFloats;
    }
    const ZuLength width = content.getWidth();
    const ZuLength height = content.getHeight();
    if (!(width > 0.0f) || !(height > 0.0f))
        return ZuAreaRect(0, 0, 0, 0);
    const ZuTransMatrix toOwn = intoOwnFrame(this, content);
    // The room left cuts the top part in horizontal writing modes and the right part in vertical ones.
    if (limited && !open) {
        if (!vertical && limit < height)
            content.bottom = content.top + limit;
        else if (vertical && limit < width)
            content.left = content.right - limit;
    }
    return mapCorners(toOwn, content);
}

ZuAreaRect Area::getReferenceRect(const Area* ancestor) const
{
    ZuAreaRect rect = getContentRect();
    const ZuTransMatrix toOwn = intoOwnFrame(this, rect);
    if (ancestor != this) {
        const Area* reference = getContainingReferenceArea();
        if (!reference)
            return ZuAreaRect(0, 0, 0, 0);
        rect = reference->getReferenceRect(ancestor);
    }
    return mapCorners(toOwn, rect);
}

QmCompoundRect Area::getFlowCompoundRect(bool withFloats, const Area* area) const
{
    const ZuAreaRect content = getContentRect();
    if (content.getWidth().isAuto() || content.getHeight().isAuto())
        return {};
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return QmCompoundRect(content);
    QmCompoundRect shape = reference->getFlowCompoundRect(withFloats, area);
    if (!shape.isEmpty())
        shape.translate(intoOwnFrame(this, content));
    return shape;
}

QmCompoundRect Area::getFlowIntrusionRect(const Area* area) const
{
    QmCompoundRect shape = getFlowCompoundRect(true, area);
    shape.intersectRect(getFlowRect(), ZuLength::tolerance());
    return shape;
}

namespace {

// The reference area that may answer the float queries: one whose content rectangle is set, and no inline
// viewport.
const Area* floatRegistry(const Area* area)
{
    const Area* reference = area->getContainingReferenceArea();
    if (!reference || reference->getAreaName() == name::InlineViewport)
        return nullptr;
    const ZuAreaRect content = reference->getContentRect();
    if (content.getWidth().isAuto() || content.getHeight().isAuto())
        return nullptr;
    return reference;
}

} // namespace

bool Area::hasAbsoluteFloatArea(const Area* area) const
{
    const Area* reference = floatRegistry(this);
    return reference && reference->hasAbsoluteFloatArea(area);
}

bool Area::hasAfterAbsoluteFloatArea() const
{
    const Area* reference = floatRegistry(this);
    return reference && reference->hasAfterAbsoluteFloatArea();
}

std::pair<ZuLength, ZuLength> Area::getAlignmentPoint() const
{
    const ZuWritingMode mode = getWritingMode();
    // The inline coordinate of the start edge: from the left in horizontal modes, from the top in vertical ones.
    const bool startIsLeftOrTop = mode == ZuWritingMode::lr_tb || mode == ZuWritingMode::tb_rl ||
                                  mode == ZuWritingMode::lr_bt || mode == ZuWritingMode::tb_lr;
    const ZuLength u = startIsLeftOrTop
                           ? getPosition(QmSide_start) - getAllocContentOffset(QmSide_start)
                           : getAllocContentOffset(QmSide_start) + getIPDimRange().value + getPosition(QmSide_end);
    // The block coordinate of the baseline.
    const bool beforeIsTopOrLeft = mode == ZuWritingMode::lr_tb || mode == ZuWritingMode::rl_tb ||
                                   mode == ZuWritingMode::tb_lr || mode == ZuWritingMode::bt_lr;
    ZuLength v =
        beforeIsTopOrLeft
            ? (getPosition(QmSide_before) - getAllocContentOffset(QmSide_before)) +
                  (getAllocContentOffset(QmSide_after) + getAllocContentOffset(QmSide_before) + getBPDimRange().value) -
                  getBaselineAfter()
            : getBaselineAfter() + getPosition(QmSide_after) - getAllocContentOffset(QmSide_after);
    const bool verticalText = isTextArea() && isVerticalWritingMode();
    if (verticalText) {
        const QmSettings* settings = getSettings();
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        if (options && options->members().baselineMode > 5 && !v.isAuto()) {
            const Area* parent = getParentArea();
            const ZuLength parentDepth = parent ? parent->getTextDepth() : ZuLength(0.0f);
            v = v - (parentDepth - fontExtentOf(this).depth);
        }
    }
    ZuLength p = verticalText ? v : u;
    ZuLength q = verticalText ? u : v;
    if (takesRelativeOffsets(this)) {
        shift(p, getRelativePosition(QmSide_left));
        shift(q, getRelativePosition(QmSide_top));
    }
    return {p, q};
}

} // namespace GyrEngine
