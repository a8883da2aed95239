// FlowReferenceArea: side-float adjustment. Whenever the content above them moves, every side float of the flow
// (its relative float areas, in child order) is placed again at the block position of its anchor: below the
// anchor's line, by its margins, the line grid, its float-move keyword and state, the room earlier floats and
// absolute floats leave, and the flow's amount limit. With `updateMove` floats that cannot stay are sent on to the
// next column or page; once one goes on, every later side float of the flow follows it.
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/ListItemSubArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/TallFloats.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>
#include <utility>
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

// Whether a line of an XSL-FO list item's label stands where a float level with `line`, the first line of the item's
// body, would stand: the label, laid out before the float was made, stays where it is, under the float.
bool coversLabelBeside(const LineArea& line, const RelativeFloatArea& floatArea, const FloatReading& reading)
{
    if (line.isCSS() || line.hasFlag(AreaFlag::HasPrevious))
        return false;
    const Area* body = line.getParentArea();
    while (body && body->getAreaName() != name::ListItemBody && !body->isReferenceArea())
        body = body->getParentArea();
    if (!body || body->getAreaName() != name::ListItemBody || body->hasFlag(AreaFlag::HasPrevious) ||
        !line.isLeadingIn(body))
        return false;
    const auto* item = zu_cast<ListItemArea>(body->getParentArea());
    Area* label = item ? item->getListItemLabelArea() : nullptr;
    if (!label)
        return false;
    ZuCommonNS::ZuTreeIterator walk(label, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode())
        if (const auto* labelLine = zu_cast<LineArea>(node);
            labelLine && labelLine->getFirstChildArea() && overlapsInline(*labelLine, floatArea, reading))
            return true;
    return false;
}

// The set of columns of a box that the column or span stands in, or null: such a column or span, the last of its
// set that cannot be broken, moves on whole with what it holds (a column of the page body is broken where it is).
const Area* columnsOfABox(const Area& column)
{
    if (!zu_cast<ColumnReferenceArea>(&column))
        return nullptr;
    const Area* columns = column.getParentArea();
    return columns && zu_cast<MultiColumnReferenceArea>(columns) && columns->isChildOfViewportArea() ? columns
                                                                                                     : nullptr;
}

// How far below the top of its page's or column's room the flow of a box begins: its limit is that room less the
// positions of the boxes it stands in, and of the span or row of columns of a box that it fills, which the break of
// the flows around them may still move to the next page.
float offsetInItsRoom(const Area& flow)
{
    float offset = 0.0f;
    const auto add = [&offset](const Area& area) {
        const float position = float(area.getPosition(QmSide_before));
        if (position > 0.0f)
            offset += position;
    };
    for (const Area* a = &flow; a && a->isReferenceArea();) {
        const Area* parent = a->getParentArea();
        if (a->isChildOfViewportArea()) {
            add(*parent);
            a = parent->getContainingReferenceArea();
        } else if (const Area* columns = parent ? columnsOfABox(*parent) : nullptr) {
            add(*parent);
            a = columns;
        } else {
            break;
        }
    }
    return offset;
}

// The extent past which a float in place goes on to the next column or page. A column cut at a balancing target has
// that target for its limit, but its break keeps the lines beside a float with it (no break may fall beside a
// float below the target) and falls past the target where it must, so the column may end taller than the target:
// sent on by the target, a float that the column held went on alone and stood at the top of the next column, away
// from its anchor and from the lines laid out beside it. The float goes on by the room the column has on its page,
// as it is weighed for an overflow report; a break that then falls before its end cuts it there or takes it on
// with its anchor.
float sendOnLimit(const FlowReferenceArea& flow, float limit)
{
    const auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    const float room = column ? column->balancingRoom() : NAN;
    return ZuCommonNS::isNumber(room) && room > limit ? room : limit;
}

// A float at the top of its flow that still passes its limit stays, overflowing. It is reported once, when it would
// pass the limit even at the top of the room of its page or column: the flow of a box lower down has a better place
// where the box goes on, and the float is placed again there. So has the flow of a column piece made for a page still
// to come, which has no room at all until that page sizes its columns. What passes the limit is what stays of the
// float once the break at the flow's foot cuts it there, the rest going on to the next column or page: a float that
// a break can cut within the room overflows nothing (weighed whole, every float longer than its column was reported
// though it stood cut within its columns). A column cut at a balancing target has that target for its limit, which
// the passes after raise up to the room the column has on its page: the float is measured by that room. A report
// tied to a float area that a re-layout took off its page is never read, and the float is reported again where it
// stands (floats::isOverflowReported).
void reportTallFloat(RelativeFloatArea& floatArea, FlowReferenceArea& flow, float y, float limit)
{
    FObject* fo = floatArea.getFObject();
    const float height = floatArea.getBPDimRange().value;
    if (!fo || !(y + height - limit > tolerance()) || floats::isOverflowReported(fo, floatArea))
        return;
    const auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    if (ZuLength::nearlyZero(limit) && column)
        return;
    const float bound = sendOnLimit(flow, limit);
    const float offset = offsetInItsRoom(flow);
    // Weighed whole first: the trial cut copies the float, and most floats fit.
    if (!(y + height - bound - offset > tolerance()))
        return;
    const float excess = y + float(flow.trialSplitExtent(&floatArea, height)) - bound;
    if (!(excess - offset > tolerance()))
        return;
    floats::reportOverflow(fo, &floatArea, excess);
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

// How far below `area` the after borders and paddings of the areas around it reach, up to `outer`: what the piece
// of a note whose decorations are cloned at its cut holds below its last line.
float afterEdgesAround(const Area& area, const Area* outer)
{
    float reach = 0.0f;
    for (const Area* around = area.getParentArea(); around && around != outer; around = around->getParentArea())
        reach += std::max(0.0f, float(around->getBorderRect().bottom) - float(around->getContentRect().bottom));
    return reach;
}

// Where a note's float piece in an earlier column stands, as far down as its note's lines reach; false when it holds
// none of its note. A piece cut at its flow's foot reaches down to that foot, with the note's areas inside it while
// the box is measured, and keeps reaching there when the columns of a box grow past the room it was cut against (the
// box is balanced again after the cut): below the note's last line it is empty, and the piece carried on from it,
// into a later column of the same page, goes on right there. Measured to the foot, each carried piece went below the
// stretch of the one before, past the page, and its words were lost.
bool filledExtent(const RelativeFloatArea& piece, ZuAreaRect& extent)
{
    extent = pageExtent(piece);
    if (!piece.hasFlag(AreaFlag::HasNext))
        return true;
    const SideNoteArea* note = SideNoteArea::firstIn(&piece);
    if (!note)
        return false;
    bool lines = false;
    float bottom = float(extent.top);
    Area* const notePlace = const_cast<SideNoteArea*>(note)->getParentArea();
    ZuCommonNS::ZuTreeIterator walk(notePlace, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode())
        if (const auto* line = zu_cast<LineArea>(node)) {
            lines = true;
            bottom = std::max(bottom, float(pageExtent(*line).bottom) + afterEdgesAround(*line, notePlace));
        }
    if (lines)
        extent.bottom = bottom;
    return true;
}

// Whether `piece` is a piece of the same float that `later` goes on from.
bool isEarlierPieceOf(const Area& piece, const Area& later)
{
    for (const Area* earlier = later.getPreviousContinued(); earlier; earlier = earlier->getPreviousContinued())
        if (earlier == &piece)
            return true;
    return false;
}

// The notes of the columns before this flow's stand in the same page margin as its own: each column places only its
// own side floats, and a note cited in the first column would stand over one cited level with it in the second.
// The note goes on below those it would meet there, and the piece of a note below the earlier pieces of the same
// note there, never into room left above them, so that the note reads down in the order of its pieces. Answers the
// position, in the flow, at or below `y`.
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
    float belowOwnPieces = y;
    for (const Area* other = column->getPreviousSiblingArea(); other; other = other->getPreviousSiblingArea()) {
        const auto* otherColumn = zu_cast<ColumnReferenceArea>(const_cast<Area*>(other));
        const Area* otherFlow = otherColumn ? otherColumn->getFlowReferenceArea() : nullptr;
        for (const Area* child = otherFlow ? otherFlow->getFirstChildArea() : nullptr; child;
             child = child->getNextSiblingArea()) {
            const auto* note = zu_cast<RelativeFloatArea>(const_cast<Area*>(child));
            if (!note || !Floater::isNote(note->getFObject()) || !note->isPlaced())
                continue;
            ZuAreaRect placed;
            if (!filledExtent(*note, placed))
                continue;
            if (!(float(placed.right) > float(own.left) && float(own.right) > float(placed.left)))
                continue;
            if (isEarlierPieceOf(*note, floatArea))
                belowOwnPieces = std::max(belowOwnPieces, float(placed.bottom) - flowTop);
            else
                taken.emplace_back(float(placed.top) - flowTop, float(placed.bottom) - flowTop);
        }
    }
    y = belowOwnPieces;
    std::sort(taken.begin(), taken.end());
    for (const auto& [top, bottom] : taken)
        if (top < y + height && y < bottom)
            y = bottom;
    return y;
}

// Whether the floats of `flow` that run past its foot are cut there and go on from it to the next column or page:
// not in a table cell, where they are cut only with their row, which does not cut them where it is not forced to,
// nor in a column of a set, which is balanced by cutting its columns, and whose floats reach past a foot that is not
// yet the column's.
bool cutsItsFloatsAtTheFoot(const Area& flow)
{
    const Area* parent = flow.getParentArea();
    if (parent && parent->getAreaName() == name::ColumnRef && parent->getParentArea() &&
        parent->getParentArea()->getAreaName() == name::MultiColumnRef)
        return false;
    return !selfOrAncestorNamed(&flow, name::TableCell);
}

// The foot of the room whose amount limit is `limit`: the limit holds the tolerance on top, so that what reaches
// the foot exactly fits when weighed against it. A float that goes down to the limit ends at the foot: ended at the
// limit itself, it stood the tolerance past the foot, and the page's report of what passes the foot, which weighs
// the tolerance again, found it past by rounding alone (0.0028pt).
float footOf(float limit)
{
    return limit > tolerance() ? limit - tolerance() : limit;
}

// One walk over the flow's side floats, in child order. The fields are what one float leaves for the next.
class SideFloatWalk
{
public:
    SideFloatWalk(FlowReferenceArea& flow, bool updateMove)
        : m_flow(flow), m_updateMove(updateMove), m_limit(flow.getAmountLimit(nullptr)), m_foot(footOf(m_limit)),
          m_sendOnLimit(sendOnLimit(flow, m_limit)), m_cutColumnOfABox(flow.isCutColumnOfABox()),
          m_goesOnFromTheFoot(flow.getAreaName() == name::PageRegionRef ||
                              (flow.getParentArea() && flow.getParentArea()->getAreaName() == name::ColumnRef))
    {
    }

    void run(Area* first);

private:
    // What is decided for one float as its position is worked out.
    struct Placement
    {
        RelativeFloatArea& area;
        FloatReading reading;
        Area* anchor;
        Area* anchorBlock = nullptr;
        float dy = 0.0f;
        float anchorPosition = 0.0f;
        float top = 0.0f;
        bool goesOn = false;
        bool snapped = false;
        ZuName move = name::none;
        int state = FloatReferenceArea::InPlace;
        float height = 0.0f;
        float y = 0.0f;
    };

    void placeCarriedPiece(RelativeFloatArea& floatArea, Area* anchor);
    void place(RelativeFloatArea& floatArea, Area* anchor);
    static void relocateIfPlacedFromOtherSide(Placement& f);
    bool findAnchorBlock(Placement& f) const;
    bool positionByAnchor(Placement& f) const;
    void snapToLineGrid(Placement& f) const;
    void positionByState(Placement& f) const;
    void moveUpAutoMoveFloat(Placement& f) const;
    void keepNearNeighbours(Placement& f) const;
    bool findFreeSpace(Placement& f) const;
    void standBesideTheFloatsInTheWay(Placement& f, bool free, float start, float end) const;
    void settle(Placement& f);
    void park(Placement& f);

    FlowReferenceArea& m_flow;
    const bool m_updateMove;
    const float m_limit;
    const float m_foot;        // where a float that goes down to the limit ends (footOf)
    const float m_sendOnLimit; // past it a float in place goes on (sendOnLimit)
    const bool m_cutColumnOfABox;
    const bool m_goesOnFromTheFoot; // a page's flow or a column's, which the break carries on to the next
    float m_previousBottom = 0.0f;
    float m_previousAfterMargin = 0.0f;
    float m_previousFloatAfterMargin = 0.0f;
    float m_previousEnd = 0.0f;
    float m_previousTop = 0.0f; // the lowest top of the floats placed so far
    bool m_noKeepAbove = true;
    bool m_stopped = false;
    const Area* m_previousAnchor = nullptr;
};

void SideFloatWalk::run(Area* first)
{
    Area* next = nullptr;
    for (Area* child = first; child; child = next) {
        next = child->getNextSiblingArea();
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea)
            continue;
        followNoteCall(*floatArea, m_flow);
        Area* anchor = floatArea->getAnchorArea();
        const bool anchorLaidOut = anchor && anchor->getContainingReferenceArea();
        if (floatArea->hasFlag(AreaFlag::HasPrevious) && !(anchorLaidOut && anchor->isDescendantOf(&m_flow)))
            placeCarriedPiece(*floatArea, anchor);
        else if (anchorLaidOut)
            place(*floatArea, anchor);
    }
}

// A piece carried on from a float that began in an earlier column or page has nothing here to stand level with: it
// goes on where the float left off, at the top, after the pieces placed before it (in this flow, and in the margin
// beside the columns before), in place. Left where it was parked below the text, it was carried from page to page
// without end. It stands clear of the absolute floats over the flow (a before float placed on the page later pushes
// it down with the text) wherever the room below them holds its first line: the break at the flow's foot cuts it
// there. Where not even its first line fits below them, it would be carried on again and again, and it stays at the
// top; in the body's flow of a page the break then carries it on whole (breaksearch::isCarriedFloatPieceWithoutRoom).
// A piece that finds room beside the pieces before it, no higher than their tops, stands there, as any float beside
// another does: put after them, the rest of a float of one side went below the rest of one of the other side that
// filled its page, past the foot. A side note's piece keeps to the order of the notes in the margin.
void SideFloatWalk::placeCarriedPiece(RelativeFloatArea& floatArea, Area* anchor)
{
    Placement f{floatArea, FloatReading(floatArea), anchor};
    const FloatReading& reading = f.reading;
    const float height = floatArea.getBPDimRange().value;
    f.height = height;
    const auto holdsItsFirstLine = [&] { return !(f.y + firstLineExtent(floatArea) > m_limit + tolerance()); };
    float y = NAN;
    if (m_previousEnd > m_previousTop + tolerance() && !Floater::isNote(floatArea.getFObject())) {
        f.y = belowNotesOfEarlierColumns(floatArea, m_flow, m_previousTop, height);
        if (f.y < m_previousEnd && findFreeSpace(f) && !f.goesOn && f.y < m_previousEnd && holdsItsFirstLine())
            y = f.y;
        f.goesOn = false;
    }
    if (std::isnan(y)) {
        const float top = belowNotesOfEarlierColumns(floatArea, m_flow, m_previousEnd, height);
        f.y = top;
        findFreeSpace(f);
        y = f.goesOn || !holdsItsFirstLine() ? top : f.y;
    }
    floatArea.setPosition(QmSide_before, y);
    if (m_updateMove)
        floatArea.setFloatMove(FloatReferenceArea::InPlace);
    m_previousBottom = y + height;
    m_previousTop = std::max(m_previousTop, y);
    m_previousAfterMargin = reading.marginAfter;
    m_previousFloatAfterMargin = reading.floatMarginAfter;
    m_previousAnchor = anchor;
    m_previousEnd = std::max(m_previousEnd, y + height + reading.floatMarginAfter);
}

void SideFloatWalk::place(RelativeFloatArea& floatArea, Area* anchor)
{
    Placement f{floatArea, FloatReading(floatArea), anchor};
    relocateIfPlacedFromOtherSide(f);
    if (!findAnchorBlock(f) || !positionByAnchor(f))
        return;
    if (m_stopped)
        f.goesOn = true;
    f.height = floatArea.getBPDimRange().value;
    if (!f.goesOn && m_flow.isLineGridAvailable() && f.height + f.top < m_limit)
        snapToLineGrid(f);
    positionByState(f);
    if (!f.goesOn)
        f.y = belowNotesOfEarlierColumns(floatArea, m_flow, f.y, f.height);
    if (!f.goesOn && !f.snapped)
        keepNearNeighbours(f);
    if (!f.goesOn)
        findFreeSpace(f);
    if (!f.goesOn)
        settle(f);
    park(f);
}

// A float placed against one side and still positioned from the other is placed again first. Only an offset set on
// the other side tells: the derived one is a number whenever the float stands anywhere, and placing every float
// again, with its own floats and its whole subtree refinished, made each level of floats nested in floats double
// the work of the levels inside it.
void SideFloatWalk::relocateIfPlacedFromOtherSide(Placement& f)
{
    RelativeFloatArea& floatArea = f.area;
    if ((f.reading.side == name::start && !std::isnan(float(floatArea.getGivenPosition(QmSide_end)))) ||
        (f.reading.side == name::end && !std::isnan(float(floatArea.getGivenPosition(QmSide_start))))) {
        Floater(&floatArea).relocateRelativeFloat();
        floatArea.adjustSideFloatPos(true);
        floatArea.refinish2();
        f.reading = FloatReading(floatArea);
    }
}

// The anchor block, and how far below it the float starts: below the anchor's line, unless the float stands level
// with the line's top. False when an inline anchor has no line.
bool SideFloatWalk::findAnchorBlock(Placement& f) const
{
    if (f.anchor->isBlock()) {
        f.anchorBlock = f.anchor;
    } else {
        LineArea* line = f.anchor->getContainingLineArea();
        if (!line)
            return false;
        f.anchorBlock = line;
        Area* previousPiece = line->getPreviousContinued();
        // A float anchored at the start of its line stands level with it, unless it would stand over the label of
        // the list item whose body the line begins.
        const bool leadsItsLine = (m_flow.isCSS() || !line->hasFlag(AreaFlag::HasPrevious)) &&
                                  f.anchor->isLeadingInListItem(line) && !coversLabelBeside(*line, f.area, f.reading);
        const bool atLineTop = line->isPrecedingOf(&m_flow) || leadsItsLine ||
                               (line->hasFlag(AreaFlag::IntrusionAdjusted) &&
                                ZuLength::nearlyEqual(line->getIntrusionAdjustment(QmSide(f.reading.side)),
                                                      float(f.area.getIPDimRange().value) +
                                                          float(f.area.getPosition(QmSide(f.reading.side)))) &&
                                zu_cast<LineArea>(previousPiece) && previousPiece->hasFlag(AreaFlag::AnchorsFloat) &&
                                !(m_previousAnchor && m_previousAnchor->isDescendantOf(previousPiece)));
        if (!atLineTop)
            f.dy = float(line->getBPDimRange().value) + spaceAfter(*line);
    }
    f.anchorBlock->setFlag(AreaFlag::AnchorsFloat);
    return true;
}

// Where the anchor block stands against this flow: inside it, on an earlier piece, on the next piece, or elsewhere.
// False when an auto-move float moved up away from its anchor is left where it is.
bool SideFloatWalk::positionByAnchor(Placement& f) const
{
    f.move = f.reading.move;
    if (f.anchorBlock->isDescendantOf(&m_flow)) {
        f.anchorPosition = f.anchorBlock->getPosition(QmSide_before);
        const float letters = f.reading.lettersPosition;
        if (!std::isnan(letters) && letters > f.anchorPosition && letters - f.anchorPosition > f.dy)
            f.dy = letters - f.anchorPosition;
        f.top = f.anchorPosition + f.dy;
        if (f.top > 0.0f && !std::isnan(f.dy)) {
            f.dy += f.reading.marginBefore;
            f.top = f.anchorPosition + f.dy;
        }
    } else if (f.anchorBlock->isPrecedingOf(&m_flow)) {
        // The anchor stands on an earlier piece: the float comes first here.
        if (f.move == name::next)
            f.move = name::auto_next;
        if (m_updateMove && !f.area.isPlaced())
            f.area.setFloatMove(FloatReferenceArea::InPlace);
        f.anchorPosition = f.dy = f.top = 0.0f;
    } else if (Area* nextPiece = m_flow.getNextContinued();
               zu_cast<FlowReferenceArea>(nextPiece) && f.anchorBlock->isDescendantOf(nextPiece)) {
        // An auto-move float moved up away from its anchor stays here; one in place goes on with its anchor.
        const int state = f.area.getFloatMove();
        if (f.move == name::auto_move && (state == FloatReferenceArea::Relocated || state == FloatReferenceArea::Fixed))
            return false;
        if (FloatReferenceArea::isPlacedMove(state) && f.reading.centeredY)
            if (FContext* context = m_flow.getFContext())
                context->reserveReflow(&m_flow, false);
        f.goesOn = true;
    } else {
        f.anchorPosition = 0.0f;
        f.top = f.dy;
    }
    return true;
}

// Snaps the float to the line grid by its box-snap value and alignment, and keeps it above the limit.
void SideFloatWalk::snapToLineGrid(Placement& f) const
{
    RelativeFloatArea& floatArea = f.area;
    const Area* root = floatArea.getLineGridRoot();
    const float offset = root ? float(root->getFontBaselineIdentifierOffset(name::after_edge)) : 0.0f;
    auto grid = [&](float x) { return float(floatArea.getGridPosition(x)); };
    const ZuName align = floatArea.getBoxSnapAlign();
    auto aligned = [&](float g, float whenAuto) {
        if (align == name::before)
            return 0.0f;
        if (align == name::center)
            return g * 0.5f;
        if (align == name::auto_)
            return whenAuto;
        return g;
    };
    switch (floatArea.getBoxSnap()) {
    case name::margin_box: {
        f.dy += grid(f.anchorPosition) - f.anchorPosition;
        float e = f.anchorPosition + f.dy + f.height + f.reading.marginAfter;
        if (!std::isnan(e))
            e -= offset;
        float g = grid(e) - e;
        if (align == name::center && f.top <= tolerance())
            g = grid(f.reading.marginBefore + e) + f.reading.marginBefore - e;
        const float whenAuto = f.top <= tolerance() ? 0.0f : (grid(grid(e - offset) + offset) < m_limit ? g * 0.5f : g);
        f.dy += aligned(g, whenAuto);
        f.snapped = true;
        break;
    }
    case name::border_box: {
        f.dy += grid(f.top) - f.top;
        if (!floatArea.hasFlag(AreaFlag::HasNext)) {
            const float e = f.anchorPosition + f.dy + f.height;
            const float h = grid(e - offset) + offset;
            if (h <= m_limit) {
                const float g = h - e;
                const float whenAuto = f.top <= tolerance() ? 0.0f : (grid(h) < m_limit ? g * 0.5f : g);
                f.dy += aligned(g, whenAuto);
            }
        }
        f.snapped = true;
        break;
    }
    default:
        break;
    }
    if (f.anchorPosition + f.dy + f.height > m_limit)
        f.dy = m_foot - (f.anchorPosition + f.height);
}

// The position by the float's float-move state.
void SideFloatWalk::positionByState(Placement& f) const
{
    f.state = f.area.getFloatMove();
    if (f.goesOn)
        return;
    switch (f.state) {
    case FloatReferenceArea::InPlace:
        f.y = f.anchorPosition + f.dy;
        if (f.move == name::next)
            f.goesOn = true;
        else if ((f.move == name::auto_move || f.move == name::auto_next) && m_updateMove && f.anchorPosition > 0.0f &&
                 f.y + f.height > m_sendOnLimit)
            moveUpAutoMoveFloat(f);
        break;
    case FloatReferenceArea::Relocated:
        f.y = f.area.getPosition(QmSide_before);
        break;
    case FloatReferenceArea::Fixed:
        f.y = 0.0f;
        break;
    case FloatReferenceArea::ToNext:
    case FloatReferenceArea::Held:
        f.goesOn = true;
        break;
    default:
        f.y = f.anchorPosition + f.dy;
        break;
    }
}

// A float in place that passes the limit: a note or an auto-next float goes on; an auto-move float moves up by what
// passes, unless less than twice that would remain or moving up passes the last box above that it overlaps.
void SideFloatWalk::moveUpAutoMoveFloat(Placement& f) const
{
    if (Floater::isNote(f.area.getFObject()) || f.move == name::auto_next) {
        f.goesOn = true;
        return;
    }
    const float over = f.y + f.height - m_sendOnLimit;
    if (f.height - over < 2.0f * over) {
        f.goesOn = true;
        return;
    }
    f.dy -= over;
    if (f.anchorPosition + f.dy <= 2.0f * tolerance())
        f.anchorPosition = f.dy = 0.0f;
    if (f.anchorBlock->isDescendantOf(&m_flow)) {
        ProgressItem item = BlockProgressItem(f.anchorBlock, ProgressItem::ItemType::Open);
        for (item.previousItem(); !item.isNone(); item.previousItem()) {
            const Area* area = item.getArea();
            if (item.getType() != ProgressItem::ItemType::Close || !area || !area->isNormalArea() ||
                !(area->isReferenceArea() || area->isSpecialNonReferenceNormalArea()) ||
                !overlapsInline(*area, f.area, f.reading))
                continue;
            if (float(item.getItemPos().value) > f.anchorPosition - over)
                f.goesOn = true;
            break;
        }
    }
    f.y = f.anchorPosition + f.dy;
}

// A vertically centred float stands in the middle of the flow; an auto-move float keeps close below the float
// before it, and an auto-move or auto-next float too near the limit goes down to it.
void SideFloatWalk::keepNearNeighbours(Placement& f) const
{
    if (f.reading.centeredY) {
        f.y = std::max(0.0f, (float(m_flow.getBPDimRange().value) - f.height) * 0.5f);
    } else if (f.state == FloatReferenceArea::InPlace && f.move == name::auto_move && m_noKeepAbove) {
        if (f.y - (m_previousAfterMargin + m_previousBottom) < f.reading.marginBefore + f.reading.minWrapY) {
            const float z = m_previousBottom <= tolerance()
                                ? m_previousBottom
                                : m_previousBottom + std::max(f.reading.floatMarginBefore, m_previousFloatAfterMargin);
            if (f.y > z)
                f.y = z;
        }
    } else if (f.state == FloatReferenceArea::InPlace && (f.move == name::auto_move || f.move == name::auto_next)) {
        const float end = f.y + f.height;
        if (end < m_limit && m_limit - end < f.reading.marginAfter + f.reading.minWrapY)
            f.y = m_foot - f.height;
    }
}

// Moves the float down to free space beside the absolute floats; a vertically centred float that finds none goes on,
// and so, with updateMove, does a float that finds it only past the limit. True where the float fits where it stops.
bool SideFloatWalk::findFreeSpace(Placement& f) const
{
    QmCompoundRect shape;
    if (m_flow.hasOverlappingAbsoluteFloatArea(nullptr)) {
        shape = m_flow.getFlowIntrusionRect(nullptr);
        if (shape.isEmpty())
            shape = QmCompoundRect(ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f));
    }
    // The free-space search keeps the edges of the anchor's block as the float's least offsets on both sides, so the
    // float is measured against them where it stands past them: a float wider than the room its anchor's block
    // leaves stands past that room's far edge (the end edge for a start float, the start edge for an end float), and
    // one whose offset is negative past the edge on its own side. Neither edge is a float beside it, and moving down
    // cannot give it more room. Measured against its own offset past the edge, it fitted nowhere and went down from
    // one free place to the next, away from the lines laid out beside where it stood. A side note's float keeps the
    // offsets it is given.
    float floatStart = f.area.getPosition(QmSide_start);
    float floatEnd = f.area.getPosition(QmSide_end);
    if (float roomStart = 0.0f, roomEnd = 0.0f; Floater(&f.area).getAnchorBlockOffsets(roomStart, roomEnd)) {
        floatStart = std::max(floatStart, roomStart);
        floatEnd = std::max(floatEnd, roomEnd);
    }
    ZuName side = f.reading.clearSide;
    for (;;) {
        ZuLength start;
        ZuLength end;
        const bool free = f.area.getSideFloatSpaceStartEndPos(f.y, side, start, end, shape);
        const bool fits =
            free && !(float(start) - floatStart > kFreeSpaceSlack) && !(float(end) - floatEnd > kFreeSpaceSlack);
        if (fits)
            return true;
        if (f.reading.centeredY) {
            f.goesOn = true;
            return false;
        }
        const float y2 = f.area.getNextSideFloatSpacePos(f.y, side, shape);
        if (!(y2 > f.y))
            return false;
        // Free space only past the foot of the room (below a page's footnotes, in a flow grown to hold the float) is
        // no place for a float at the top of its flow, nor for a float taller than the room, which passes the foot
        // wherever it stands: it would stand past the page. A side note taller than the room goes down: the break
        // cuts it at the foot and its rest goes on. In a column of a box that has been cut already no float goes
        // there, side notes too: the box's pieces are settled, and no break comes to carry the float on from below
        // the foot.
        const bool isNote = Floater::isNote(f.area.getFObject());
        const bool passesFootAnywhere = f.height > m_limit && !isNote;
        if (!(y2 < m_limit)) {
            if (m_cutColumnOfABox)
                return false;
            // Any other float that stands within the room but finds free space only past the foot goes on to the
            // next column or page, as a float that cannot stay does: moved down there, it was left below the page
            // where the break's room held the float above it whole (one taller than the page), out of sight. One
            // that stands past the foot already goes on with its anchor's line. In a page's flow or a column's, so
            // does a float taller than the room, wherever it stands, where only side floats beside it fill the room:
            // left where it did not fit, it stood over the float beside it, both cut at the foot. Where absolute
            // floats take room too (a page's footnotes, which the next page holds as well), and in any other flow, it
            // stays where it is, overflowing; so does a float at the top of its flow that the room holds, but one
            // held off there only by the floats placed before it, which run past the foot and go on from there: it
            // follows them.
            const bool behindFloatsPastTheFoot =
                m_previousEnd > m_limit + tolerance() && cutsItsFloatsAtTheFoot(m_flow);
            const bool atTheTop = f.y <= tolerance();
            const bool stays = (atTheTop && !behindFloatsPastTheFoot) || passesFootAnywhere;
            const bool goesOnWhole = m_goesOnFromTheFoot && passesFootAnywhere && shape.isEmpty();
            if (m_updateMove && !isNote && f.y < m_limit && (!stays || goesOnWhole)) {
                // Kept with an anchor at the top, which no break can take on with it, it would hold back every
                // break after that anchor: it gives way and follows the floats alone, as a kept float whose anchor
                // cannot move does.
                if (atTheTop && !stays && f.move == name::keep)
                    if (FObject* fo = f.area.getFObject())
                        fo->setResultProperty(fp::float_move, ZuValue(ZuName(name::auto_next)));
                f.goesOn = true;
                return false;
            }
            if (stays) {
                standBesideTheFloatsInTheWay(f, free, float(start), float(end));
                return false;
            }
        }
        f.y = y2;
        side = name::none;
    }
}

// Where a side float of the flow stands across the flow's inline axis, from its start edge: its start and end
// offsets and its inline extent.
std::pair<float, float> inlineSpan(const Area& area, float flowWidth)
{
    const float width = area.getIPDimRange().value;
    const float start = area.getPosition(QmSide_start);
    const float from = std::isnan(start) ? flowWidth - float(area.getPosition(QmSide_end)) - width : start;
    return {from, from + width};
}

// Whether the float, at its position, stands over another side float of the flow where that one stands now. A side
// note's float that ends above `notesLeftOutAbove` is left out.
bool standsOverAnotherFloat(const RelativeFloatArea& floatArea, float y, float height, float flowWidth,
                            float notesLeftOutAbove = -INFINITY)
{
    const Area* flow = floatArea.getParentArea();
    if (!flow)
        return false;
    const auto [from, to] = inlineSpan(floatArea, flowWidth);
    for (const Area* other = flow->getFirstChildArea(); other; other = other->getNextSiblingArea()) {
        if (other == &floatArea || !zu_cast<RelativeFloatArea>(other))
            continue;
        const float top = other->getPosition(QmSide_before);
        const float bottom = top + float(other->getBPDimValue());
        if (bottom < notesLeftOutAbove && Floater::isNote(other->getFObject()))
            continue;
        const auto [otherFrom, otherTo] = inlineSpan(*other, flowWidth);
        if (y + kFreeSpaceSlack < bottom && top + kFreeSpaceSlack < y + height && from + kFreeSpaceSlack < otherTo &&
            otherFrom + kFreeSpaceSlack < to)
            return true;
    }
    return false;
}

// A float that stays where it does not fit takes the free space there beside the floats in its way where that
// holds its width: its offset was found where its search for room began, which may lie below those floats (past
// the text of a flow that counts them), and kept at that offset it stood over the float beside it. It keeps its
// offset where it stands over no other float of the flow, or would stand over one where the free space puts it. Only
// the flow of a page or a column is so: elsewhere (a table cell) the floats of a piece are settled otherwise. A side
// note in its way that leaves room for the float's first line below it is no float to stand beside, as side floats
// stand beside one another: the float goes below the note, where the search for room finds it once no absolute float
// takes room. In a column of a set, where the page's footnotes took room, that search answered the flow's end, and
// the float, moved beside the note, squeezed the lines beside it and kept that offset when placed again.
void SideFloatWalk::standBesideTheFloatsInTheWay(Placement& f, bool free, float start, float end) const
{
    const ZuName side = f.reading.side;
    if (!m_goesOnFromTheFoot || !free || (side != name::start && side != name::end))
        return;
    const float freeStart = std::isnan(start) ? 0.0f : start;
    const float freeEnd = std::isnan(end) ? 0.0f : end;
    const float width = f.area.getIPDimRange().value;
    const float flowWidth = m_flow.getIPDimRange().value;
    if (std::isnan(width) || freeStart + width + freeEnd > flowWidth + kFreeSpaceSlack ||
        !standsOverAnotherFloat(f.area, f.y, f.height, flowWidth, m_limit + tolerance() - firstLineExtent(f.area)))
        return;
    const QmSide moved = side == name::start ? QmSide_start : QmSide_end;
    const float offset = side == name::start ? freeStart : freeEnd;
    const ZuLength kept = f.area.getPosition(moved);
    if (!(offset > float(kept)))
        return;
    f.area.setPosition(moved, offset);
    if (standsOverAnotherFloat(f.area, f.y, f.height, flowWidth))
        f.area.setPosition(moved, kept);
}

// Places the float at its position and, with updateMove, gives it the float-move state it earned there.
void SideFloatWalk::settle(Placement& f)
{
    RelativeFloatArea& floatArea = f.area;
    floatArea.setPosition(QmSide_before, f.y);
    if (m_updateMove && f.y <= tolerance())
        reportTallFloat(floatArea, m_flow, f.y, m_limit);
    if (float(floatArea.getIPDimRange().value) != 0.0f) {
        m_previousBottom = f.y + f.height;
        m_previousTop = std::max(m_previousTop, f.y);
        m_previousAfterMargin = f.reading.marginAfter;
        m_previousFloatAfterMargin = f.reading.floatMarginAfter;
        if (m_noKeepAbove && f.move == name::keep)
            m_noKeepAbove = f.height == 0.0f;
    }
    if (!m_updateMove || floatArea.getFloatMove() != FloatReferenceArea::InPlace)
        return;
    Area* previousPiece = m_flow.getPreviousContinued();
    if (f.reading.centeredY && !(previousPiece && previousPiece->getParentNode() == m_flow.getParentNode()))
        floatArea.setFloatMove(FloatReferenceArea::Fixed);
    else if (f.move == name::auto_move && f.anchorBlock->isDescendantOf(&m_flow) && f.y < f.top)
        floatArea.setFloatMove(FloatReferenceArea::Relocated);
    // A piece cut at the foot of its flow does not go on: the flow has gone on already, and the piece is cut
    // again against the room it has (recutSideFloats).
    if ((f.move == name::auto_move || f.move == name::auto_next) && f.y > 0.0f && f.y + f.height > m_sendOnLimit &&
        !floatArea.hasFlag(AreaFlag::HasNext)) {
        floatArea.setFloatMove(FloatReferenceArea::ToNext);
        m_stopped = true;
    }
}

// A float that goes on is parked after the last float placed, waiting for the next column or page; every later
// side float of the flow follows it.
void SideFloatWalk::park(Placement& f)
{
    RelativeFloatArea& floatArea = f.area;
    float parked = float(floatArea.getPosition(QmSide_before));
    if (f.goesOn || (m_stopped && floatArea.getFloatMove() == FloatReferenceArea::ToNext)) {
        if (floatArea.getFloatMove() != FloatReferenceArea::ToNext)
            floatArea.setFloatMove(FloatReferenceArea::ToNext);
        parked = ZuLength::nearlyZero(m_previousEnd) ? m_limit : m_previousEnd;
        floatArea.setPosition(QmSide_before, parked);
        m_stopped = true;
    }
    m_previousAnchor = f.anchor;
    m_previousEnd = std::max(m_previousEnd, parked + f.height + f.reading.floatMarginAfter);
}

// Whether `floatArea` stands over a line of the text of `flow` (not one inside a float), by more than half a point
// both ways, above the flow's foot: what stands past it is still to be cut there and go on.
bool standsOverLines(FlowReferenceArea& flow, const Area& floatArea)
{
    const ZuAreaRect at = pageExtent(floatArea);
    const float foot = float(pageExtent(flow).bottom);
    if (float(at.top) >= foot)
        return false;
    ZuCommonNS::ZuTreeIterator walk(&flow, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode()) {
        const auto* line = zu_cast<LineArea>(node);
        if (!line || !line->getFirstChildArea())
            continue;
        bool inFloat = false;
        for (const Area* a = line->getParentArea(); a && a != &flow && !inFloat; a = a->getParentArea())
            inFloat = a->isFloat() || zu_cast<LineArea>(a);
        if (inFloat)
            continue;
        const ZuAreaRect l = pageExtent(*line);
        if (float(l.top) < foot &&
            std::min(float(l.right), float(at.right)) - std::max(float(l.left), float(at.left)) > 0.5f &&
            std::min(float(l.bottom), float(at.bottom)) - std::max(float(l.top), float(at.top)) > 0.5f)
            return true;
    }
    return false;
}

} // namespace

bool FlowReferenceArea::isCutColumnOfABox() const
{
    const Area* column = getParentArea();
    return column && columnsOfABox(*column) && getNextContinued();
}

void FlowReferenceArea::adjustSideFloatPos(bool updateMove)
{
    auto* first = zu_cast<Area>(getChildNodeByName(name::RelativeFloat));
    if (!first)
        return;
    ZuPtr<Area> hold = this;
    SideFloatWalk(*this, updateMove).run(first);
}

void FlowReferenceArea::awaitRemadeFloat(FloatReferenceArea* floatArea)
{
    // Destroyed later, once made again, it must not mark its object as having no float.
    floatArea->setReplaced();
    m_floatsToMakeAgain.emplace_back(floatArea);
    if (FContext* context = getFContext())
        context->awaitFloatsMadeAgain(this);
}

FlowReferenceArea* FlowReferenceArea::pieceHolding(const Area& area)
{
    Area* piece = this;
    while (Area* previous = piece->getPreviousContinued())
        piece = previous;
    for (; piece; piece = piece->getNextContinued())
        if (area.isDescendantOf(piece))
            return zu_cast<FlowReferenceArea>(piece);
    // A piece a take-back removed is cut out of the chain of pieces that stand: the piece of the same flow around the
    // area holds it then.
    for (Area* up = area.getParentArea(); up; up = up->getParentArea())
        if (auto* flow = zu_cast<FlowReferenceArea>(up); flow && getFObject() && up->getFObject() == getFObject())
            return flow;
    return nullptr;
}

void FlowReferenceArea::restoreFloatsNotMadeAgain()
{
    std::vector<ZuPtr<Area>> floats;
    floats.swap(m_floatsToMakeAgain);
    // A float comes back in the piece of the flow that holds its anchor now: this one, one before it where the
    // content the split gave this piece went back (a cut made again higher up), or one after it where that content
    // went on (into the next column). A float taken out with its later pieces comes back with them: its first
    // piece, taken out before them, takes back the object's mark.
    std::vector<FlowReferenceArea*> homes;
    std::vector<const Area*> restored;
    for (const ZuPtr<Area>& area : floats) {
        auto* floatArea = zu_cast<RelativeFloatArea>(area.get());
        FObject* fo = floatArea ? floatArea->getFObject() : nullptr;
        const Area* anchor = floatArea ? floatArea->getAnchorArea() : nullptr;
        const Area* previous = floatArea ? floatArea->getPreviousContinued() : nullptr;
        const bool withItsFirst = previous && std::ranges::find(restored, previous) != restored.end();
        if (!fo || !(fo->m_floatDiscarded || withItsFirst) || !anchor)
            continue;
        FlowReferenceArea* home = pieceHolding(*anchor);
        if (!home || !home->getContainingPage())
            continue;
        fo->m_floatDiscarded = false;
        floatArea->setReplaced(false);
        home->insertBefore(floatArea, home->getFirstChildNormalArea());
        floatArea->setFloatMove(FloatReferenceArea::InPlace);
        restored.push_back(floatArea);
        if (std::ranges::find(homes, home) == homes.end())
            homes.push_back(home);
    }
    for (FlowReferenceArea* home : homes) {
        home->adjustSideFloatPos(false);
        // The lines of another piece were laid out without the float: where it stands over them, they make room
        // for it once laid out again. One parked to go on with the next column or page stands over nothing.
        if (home == this)
            continue;
        const bool over = std::ranges::any_of(floats, [home](const ZuPtr<Area>& area) {
            const auto* floatArea = zu_cast<RelativeFloatArea>(area.get());
            return floatArea && floatArea->getParentArea() == home &&
                   floatArea->getFloatMove() != FloatReferenceArea::ToNext && standsOverLines(*home, *floatArea);
        });
        if (over)
            if (FContext* context = getFContext()) {
                context->reserveReflow(home, false);
                if (context->getReservedReflow() == home)
                    context->m_reflowBesideRestoredFloats = home;
            }
    }
}

} // namespace GyrEngine
