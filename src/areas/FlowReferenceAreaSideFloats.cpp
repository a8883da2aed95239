// FlowReferenceArea: side-float adjustment. Whenever the content above them moves, every side float of the flow
// (its relative float areas, in child order) is placed again at the block position of its anchor: below the
// anchor's line, by its margins, the line grid, its float-move keyword and state, the room earlier floats and
// absolute floats leave, and the flow's amount limit. With `updateMove` floats that cannot stay are sent on to the
// next column or page; once one goes on, every later side float of the flow follows it.
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr float kFreeSpaceSlack = 0.0283465f; // 0.01 mm

float tolerance()
{
    return ZuLength::tolerance();
}

// The running state of one walk over the flow's side floats.
struct Walk
{
    float limit = 0.0f;
    float previousBottom = 0.0f;
    float previousAfterMargin = 0.0f;
    float previousFloatAfterMargin = 0.0f;
    float previousEnd = 0.0f;
    bool noKeepAbove = true;
    bool stopped = false;
    const Area* previousAnchor = nullptr;
};

// What is read of one float, once per walk.
struct FloatReading
{
    ZuName side;
    float marginBefore;
    float marginAfter;
    float marginStart;
    float marginEnd;
    float floatMarginBefore;
    float floatMarginAfter;
    ZuName move;
    bool centeredY;
    float minWrapY;
    float lettersPosition;
    ZuName clearSide;

    explicit FloatReading(const RelativeFloatArea& area)
    {
        const Floater floater(&area);
        side = floater.isRelativeFloatCenteringX() ? ZuName(name::center) : floater.getFloatX();
        marginBefore = floater.getFloatMarginY(name::before);
        marginAfter = floater.getFloatMarginY(name::after);
        marginStart = floater.getFloatMarginX(name::start);
        marginEnd = floater.getFloatMarginX(name::end);
        floatMarginBefore = floater.getFloatFloatMarginY(name::before);
        floatMarginAfter = floater.getFloatFloatMarginY(name::after);
        move = floater.getFloatMove();
        centeredY = floater.isRelativeFloatCenteringY();
        minWrapY = floater.getFloatMinWrapY();
        lettersPosition = floater.getRelativeInitialLettersPosition();
        clearSide = area.getResolvedFloatPosition(area.getTrait(fp::clear).getNameValue());
        if (clearSide.getID() == 0)
            clearSide = name::none;
    }
};

float spaceAfter(const Area& area)
{
    return area.getSpace(QmSide_after).getLengthRange().value;
}

// The float's inline extent, widened by its margins, against that of a reference or special area.
bool overlapsInline(const Area& area, const RelativeFloatArea& floatArea, const FloatReading& reading)
{
    const float areaStart = float(area.getPosition(QmSide_start)) - float(area.getBorderPlusPadding(QmSide_start));
    const float areaEnd = float(area.getPosition(QmSide_start)) + float(area.getIPDimRange().value) +
                          float(area.getBorderPlusPadding(QmSide_end));
    const float floatStart = float(floatArea.getPosition(QmSide_start)) -
                             float(floatArea.getBorderPlusPadding(QmSide_start)) - reading.marginStart;
    const float floatEnd = float(floatArea.getPosition(QmSide_start)) + float(floatArea.getIPDimRange().value) +
                           float(floatArea.getBorderPlusPadding(QmSide_end)) + reading.marginEnd;
    return areaEnd > floatStart && floatEnd > areaStart;
}

// A float at the top of its flow that still passes its limit has no better place anywhere: it stays, overflowing,
// and is reported once.
void reportTallFloat(RelativeFloatArea& floatArea, float excess)
{
    FObject* fo = floatArea.getFObject();
    if (!fo || !(excess > tolerance()) || fo->hasFlag(FOFlag::FloatOverflowReported))
        return;
    fo->setFlag(FOFlag::FloatOverflowReported);
    fo->issueAreaOverflow(fo, 0.0f, excess, &floatArea, {});
}

// A side note's float is anchored at the front of the line it was called from, before the call is laid out; when
// the call does not fit there, the line breaks and carries the call on to the next line while the float's anchor
// stays behind, and the note would stand beside the line before its call. The anchor follows the call.
void followNoteCall(RelativeFloatArea& floatArea, const Area& flow)
{
    if (floatArea.hasFlag(AreaFlag::HasPrevious) || !Floater::isNote(floatArea.getFObject()))
        return;
    Area* anchor = floatArea.getAnchorArea();
    const SideNoteArea* note = SideNoteArea::firstIn(&floatArea);
    const Area* call = note ? note->getAnchorArea() : nullptr;
    if (!anchor || !call || !anchor->isInline() || !call->isInline())
        return;
    LineArea* line = call->getContainingLineArea();
    if (!line || line == anchor->getContainingLineArea() || !line->isDescendantOf(&flow))
        return;
    line->insertBefore(anchor, line->getFirstChild());
    for (QmSide side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end})
        anchor->setPosition(side, 0.0f);
    InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
}

// An area's extent on the page: (left, top, right, bottom), from the corner and signed extents of its page
// rectangle.
ZuAreaRect pageExtent(const Area& area)
{
    const ZuAreaRect corner = area.getPageRect();
    const float x = corner.left;
    const float y = corner.top;
    const float x2 = x + float(corner.right);
    const float y2 = y + float(corner.bottom);
    return ZuAreaRect(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2));
}

// The notes of the columns before this flow's stand in the same page margin as its own: each column places only its
// own side floats, and a note cited in the first column would stand over one cited level with it in the second.
// The note goes on below those it would meet there. Answers the position, in the flow, at or below `y`.
float belowNotesOfEarlierColumns(const RelativeFloatArea& floatArea, const FlowReferenceArea& flow, float y,
                                 float height)
{
    const auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    if (!column || !Floater::isNote(floatArea.getFObject()) ||
        QmSide(QmSide_before).toAbsolute(flow.getWritingMode()).getName() != name::top)
        return y;
    const ZuAreaRect own = pageExtent(floatArea);
    const float flowTop = pageExtent(flow).top;
    std::vector<std::pair<float, float>> taken;
    for (const Area* other = column->getPreviousSiblingArea(); other; other = other->getPreviousSiblingArea()) {
        const auto* otherColumn = zu_cast<ColumnReferenceArea>(const_cast<Area*>(other));
        const Area* otherFlow = otherColumn ? otherColumn->getFlowReferenceArea() : nullptr;
        for (const Area* child = otherFlow ? otherFlow->getFirstChildArea() : nullptr; child;
             child = child->getNextSiblingArea()) {
            const auto* note = zu_cast<RelativeFloatArea>(const_cast<Area*>(child));
            if (!note || !Floater::isNote(note->getFObject()) || note->getFloatMove() > FloatReferenceArea::Fixed)
                continue;
            const ZuAreaRect placed = pageExtent(*note);
            if (float(placed.right) > float(own.left) && float(own.right) > float(placed.left))
                taken.emplace_back(float(placed.top) - flowTop, float(placed.bottom) - flowTop);
        }
    }
    std::sort(taken.begin(), taken.end());
    for (const auto& [top, bottom] : taken)
        if (top < y + height && y < bottom)
            y = bottom;
    return y;
}

} // namespace

void FlowReferenceArea::adjustSideFloatPos(bool updateMove)
{
    auto* first = zu_cast<Area>(getChildNodeByName(name::RelativeFloat));
    if (!first)
        return;
    Walk walk;
    walk.limit = getAmountLimit(nullptr);
    ZuPtr<Area> hold = this;

    Area* next = nullptr;
    for (Area* child = first; child; child = next) {
        next = child->getNextSiblingArea();
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea)
            continue;
        followNoteCall(*floatArea, *this);
        Area* anchor = floatArea->getAnchorArea();
        const bool anchorLaidOut = anchor && anchor->getContainingReferenceArea();
        if (floatArea->hasFlag(AreaFlag::HasPrevious) && !(anchorLaidOut && anchor->isDescendantOf(this))) {
            // A piece carried on from a float that began in an earlier column or page has nothing here to stand
            // level with: it goes on where the float left off, at the top, after the pieces placed before it (in
            // this flow, and in the margin beside the columns before), in place. Left where it was parked below the
            // text, it was carried from page to page without end.
            FloatReading reading(*floatArea);
            const float height = floatArea->getBPDimRange().value;
            const float y = belowNotesOfEarlierColumns(*floatArea, *this, walk.previousEnd, height);
            floatArea->setPosition(QmSide_before, y);
            if (updateMove)
                floatArea->setFloatMove(FloatReferenceArea::InPlace);
            walk.previousBottom = y + height;
            walk.previousAfterMargin = reading.marginAfter;
            walk.previousFloatAfterMargin = reading.floatMarginAfter;
            walk.previousAnchor = anchor;
            walk.previousEnd = std::max(walk.previousEnd, y + height + reading.floatMarginAfter);
            continue;
        }
        if (!anchorLaidOut)
            continue;
        FloatReading reading(*floatArea);

        // A float placed against one side and still positioned from the other is placed again first.
        if ((reading.side == name::start && !std::isnan(float(floatArea->getPosition(QmSide_end)))) ||
            (reading.side == name::end && !std::isnan(float(floatArea->getPosition(QmSide_start))))) {
            Floater(floatArea).relocateRelativeFloat();
            floatArea->adjustSideFloatPos(true);
            floatArea->refinish2();
            reading = FloatReading(*floatArea);
        }

        // The anchor block, and how far below it the float starts.
        Area* anchorBlock = nullptr;
        float dy = 0.0f;
        if (anchor->isBlock()) {
            anchorBlock = anchor;
        } else {
            LineArea* line = anchor->getContainingLineArea();
            if (!line)
                continue;
            anchorBlock = line;
            Area* previousPiece = line->getPreviousContinued();
            const bool atLineTop =
                line->isPrecedingOf(this) ||
                ((isCSS() || !line->hasFlag(AreaFlag::HasPrevious)) && anchor->isLeadingInListItem(line)) ||
                (line->hasFlag(AreaFlag::IntrusionAdjusted) &&
                 ZuLength::nearlyEqual(line->getIntrusionAdjustment(QmSide(reading.side)),
                                       float(floatArea->getIPDimRange().value) +
                                           float(floatArea->getPosition(QmSide(reading.side)))) &&
                 zu_cast<LineArea>(previousPiece) && previousPiece->hasFlag(AreaFlag::AnchorsFloat) &&
                 !(walk.previousAnchor && walk.previousAnchor->isDescendantOf(previousPiece)));
            if (!atLineTop)
                dy = float(line->getBPDimRange().value) + spaceAfter(*line);
        }
        anchorBlock->setFlag(AreaFlag::AnchorsFloat);

        float anchorPosition = 0.0f;
        float top = 0.0f;
        bool goesOn = false;
        ZuName move = reading.move;
        if (anchorBlock->isDescendantOf(this)) {
            anchorPosition = anchorBlock->getPosition(QmSide_before);
            const float letters = reading.lettersPosition;
            if (!std::isnan(letters) && letters > anchorPosition && letters - anchorPosition > dy)
                dy = letters - anchorPosition;
            top = anchorPosition + dy;
            if (top > 0.0f && !std::isnan(dy)) {
                dy += reading.marginBefore;
                top = anchorPosition + dy;
            }
        } else if (anchorBlock->isPrecedingOf(this)) {
            // The anchor stands on an earlier piece: the float comes first here.
            if (move == name::next)
                move = name::auto_next;
            if (updateMove && floatArea->getFloatMove() > FloatReferenceArea::Fixed)
                floatArea->setFloatMove(FloatReferenceArea::InPlace);
            anchorPosition = dy = top = 0.0f;
        } else if (Area* nextPiece = getNextContinued();
                   zu_cast<FlowReferenceArea>(nextPiece) && anchorBlock->isDescendantOf(nextPiece)) {
            // An auto-move float moved up away from its anchor stays here; one in place goes on with its anchor.
            const int state = floatArea->getFloatMove();
            if (move == name::auto_move &&
                (state == FloatReferenceArea::Relocated || state == FloatReferenceArea::Fixed))
                continue;
            if (state <= FloatReferenceArea::Fixed && reading.centeredY)
                if (FContext* context = getFContext())
                    context->reserveReflow(this, false);
            goesOn = true;
        } else {
            anchorPosition = 0.0f;
            top = dy;
        }
        if (walk.stopped)
            goesOn = true;

        const float height = floatArea->getBPDimRange().value;
        bool snapped = false;
        float y = 0.0f;
        if (!goesOn && isLineGridAvailable() && height + top < walk.limit) {
            const Area* root = floatArea->getLineGridRoot();
            const float f = root ? float(root->getFontBaselineIdentifierOffset(name::after_edge)) : 0.0f;
            auto grid = [&](float x) { return float(floatArea->getGridPosition(x)); };
            const ZuName align = floatArea->getBoxSnapAlign();
            auto aligned = [&](float g, float whenAuto) {
                if (align == name::before)
                    return 0.0f;
                if (align == name::center)
                    return g * 0.5f;
                if (align == name::auto_)
                    return whenAuto;
                return g;
            };
            switch (floatArea->getBoxSnap()) {
            case name::margin_box: {
                dy += grid(anchorPosition) - anchorPosition;
                float e = anchorPosition + dy + height + reading.marginAfter;
                if (!std::isnan(e))
                    e -= f;
                float g = grid(e) - e;
                if (align == name::center && top <= tolerance())
                    g = grid(reading.marginBefore + e) + reading.marginBefore - e;
                const float whenAuto = top <= tolerance() ? 0.0f : (grid(grid(e - f) + f) < walk.limit ? g * 0.5f : g);
                dy += aligned(g, whenAuto);
                snapped = true;
                break;
            }
            case name::border_box: {
                dy += grid(top) - top;
                if (!floatArea->hasFlag(AreaFlag::HasNext)) {
                    const float e = anchorPosition + dy + height;
                    const float h = grid(e - f) + f;
                    if (h <= walk.limit) {
                        const float g = h - e;
                        const float whenAuto = top <= tolerance() ? 0.0f : (grid(h) < walk.limit ? g * 0.5f : g);
                        dy += aligned(g, whenAuto);
                    }
                }
                snapped = true;
                break;
            }
            default:
                break;
            }
            if (anchorPosition + dy + height > walk.limit)
                dy = walk.limit - (anchorPosition + height);
        }

        // The position by the float's state.
        const int state = floatArea->getFloatMove();
        if (!goesOn) {
            switch (state) {
            case FloatReferenceArea::InPlace: {
                y = anchorPosition + dy;
                if (move == name::next) {
                    goesOn = true;
                } else if ((move == name::auto_move || move == name::auto_next) && updateMove &&
                           anchorPosition > 0.0f && y + height > walk.limit) {
                    if (Floater::isNote(floatArea->getFObject()) || move == name::auto_next) {
                        goesOn = true;
                    } else {
                        const float over = y + height - walk.limit;
                        if (height - over < 2.0f * over) {
                            goesOn = true;
                        } else {
                            dy -= over;
                            if (anchorPosition + dy <= 2.0f * tolerance())
                                anchorPosition = dy = 0.0f;
                            if (anchorBlock->isDescendantOf(this)) {
                                // Moving up must not pass the last box above that the float overlaps.
                                ProgressItem item = BlockProgressItem(anchorBlock, ProgressItem::ItemType::Open);
                                for (item.previousItem(); !item.isNone(); item.previousItem()) {
                                    const Area* area = item.getArea();
                                    if (item.getType() != ProgressItem::ItemType::Close || !area ||
                                        !area->isNormalArea() ||
                                        !(area->isReferenceArea() || area->isSpecialNonReferenceNormalArea()) ||
                                        !overlapsInline(*area, *floatArea, reading))
                                        continue;
                                    if (float(item.getItemPos().value) > anchorPosition - over)
                                        goesOn = true;
                                    break;
                                }
                            }
                            y = anchorPosition + dy;
                        }
                    }
                }
                break;
            }
            case FloatReferenceArea::Relocated:
                y = floatArea->getPosition(QmSide_before);
                break;
            case FloatReferenceArea::Fixed:
                y = 0.0f;
                break;
            case FloatReferenceArea::ToNext:
            case FloatReferenceArea::Held:
                goesOn = true;
                break;
            default:
                y = anchorPosition + dy;
                break;
            }
        }

        if (!goesOn)
            y = belowNotesOfEarlierColumns(*floatArea, *this, y, height);
        if (!goesOn && !snapped) {
            if (reading.centeredY) {
                y = std::max(0.0f, (float(getBPDimRange().value) - height) * 0.5f);
            } else if (state == FloatReferenceArea::InPlace && move == name::auto_move && walk.noKeepAbove) {
                if (y - (walk.previousAfterMargin + walk.previousBottom) < reading.marginBefore + reading.minWrapY) {
                    const float z =
                        walk.previousBottom <= tolerance()
                            ? walk.previousBottom
                            : walk.previousBottom + std::max(reading.floatMarginBefore, walk.previousFloatAfterMargin);
                    if (y > z)
                        y = z;
                }
            } else if (state == FloatReferenceArea::InPlace && (move == name::auto_move || move == name::auto_next)) {
                const float end = y + height;
                if (end < walk.limit && walk.limit - end < reading.marginAfter + reading.minWrapY)
                    y = walk.limit - height;
            }
        }

        // Free space beside absolute floats.
        if (!goesOn) {
            QmCompoundRect shape;
            if (hasOverlappingAbsoluteFloatArea(nullptr)) {
                shape = getFlowIntrusionRect(nullptr);
                if (shape.isEmpty())
                    shape = QmCompoundRect(ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f));
            }
            ZuName side = reading.clearSide;
            for (;;) {
                ZuLength start;
                ZuLength end;
                const bool free = floatArea->getSideFloatSpaceStartEndPos(y, side, start, end, shape);
                const float floatStart = floatArea->getPosition(QmSide_start);
                const float floatEnd = floatArea->getPosition(QmSide_end);
                const bool fits = free && !(float(start) - floatStart > kFreeSpaceSlack) &&
                                  !(float(end) - floatEnd > kFreeSpaceSlack);
                if (fits)
                    break;
                if (reading.centeredY) {
                    goesOn = true;
                    break;
                }
                const float y2 = floatArea->getNextSideFloatSpacePos(y, side, shape);
                if (!(y2 > y))
                    break;
                y = y2;
                side = name::none;
            }
        }

        if (!goesOn) {
            floatArea->setPosition(QmSide_before, y);
            if (updateMove && y <= tolerance())
                reportTallFloat(*floatArea, y + height - walk.limit);
            if (float(floatArea->getIPDimRange().value) != 0.0f) {
                walk.previousBottom = y + height;
                walk.previousAfterMargin = reading.marginAfter;
                walk.previousFloatAfterMargin = reading.floatMarginAfter;
                if (walk.noKeepAbove && move == name::keep)
                    walk.noKeepAbove = height == 0.0f;
            }
            if (updateMove && floatArea->getFloatMove() == FloatReferenceArea::InPlace) {
                Area* previousPiece = getPreviousContinued();
                if (reading.centeredY && !(previousPiece && previousPiece->getParentNode() == getParentNode()))
                    floatArea->setFloatMove(FloatReferenceArea::Fixed);
                else if (move == name::auto_move && anchorBlock->isDescendantOf(this) && y < top)
                    floatArea->setFloatMove(FloatReferenceArea::Relocated);
                if ((move == name::auto_move || move == name::auto_next) && y > 0.0f && y + height > walk.limit) {
                    floatArea->setFloatMove(FloatReferenceArea::ToNext);
                    walk.stopped = true;
                }
            }
        }
        float parked = float(floatArea->getPosition(QmSide_before));
        if (goesOn || (walk.stopped && floatArea->getFloatMove() == FloatReferenceArea::ToNext)) {
            // Parked after the last float placed, waiting for the next column or page.
            if (floatArea->getFloatMove() != FloatReferenceArea::ToNext)
                floatArea->setFloatMove(FloatReferenceArea::ToNext);
            parked = ZuLength::nearlyZero(walk.previousEnd) ? walk.limit : walk.previousEnd;
            floatArea->setPosition(QmSide_before, parked);
            walk.stopped = true;
        }
        walk.previousAnchor = anchor;
        walk.previousEnd = std::max(walk.previousEnd, parked + height + reading.floatMarginAfter);
    }
}

} // namespace GyrEngine
