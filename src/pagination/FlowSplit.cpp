// FlowReferenceArea: splitting a full flow in two at the place its break search chooses, and the plain split after
// all of its content.
//
// Everything from the break on moves into a new continuation piece, which the caller places in the next column,
// page, row or viewport. The split carries the floats, absolutely positioned boxes, line-number record and pending
// break across the cut, closes the piece that stays, begins the new one and decides whether the layout around the
// break must be done again.
#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/SavedBPDimRange.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearch.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/Floater.h"
#include "pagination/floats/PassingFloats.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;
using namespace breaksearch;

namespace {

// Whether `flow` holds nothing but floats and stands on a later page than the piece it goes on from: a column of a
// box that kept nothing on the page before, carried to this page whole with the floats that waited in it there.
bool holdsOnlyFloatsCarriedFromAnEarlierPage(const FlowReferenceArea& flow)
{
    const Area* previous = flow.getPreviousContinued();
    const Area* page = flow.getContainingPage();
    return !flow.getFirstChildNormalArea() && !flow.getFloats().empty() && previous && page &&
           previous->getContainingPage() != page;
}

// The floats waiting in `registry` that were sent on for the room it had where it stood are placed afresh: the room
// where it stands now decides. A float sent on by its own float move waits still.
void placeWaitingFloatsAfresh(AbsoluteReferenceArea& registry)
{
    bool waiting = false;
    for (const ZuNPtr<FloatReferenceArea>& registered : registry.getFloats()) {
        FloatReferenceArea* floatArea = registered.get();
        const int state = floatArea->getFloatMove();
        if (state > FloatReferenceArea::ToNext)
            break;
        if (state == FloatReferenceArea::ToNext && Floater(floatArea).getFloatMoveOrg() != name::next) {
            floatArea->setFloatMove(FloatReferenceArea::InPlace);
            waiting = true;
        }
    }
    if (waiting)
        registry.notifyAddFloatReferenceArea(nullptr);
}

// A flow asks for the same re-layout at a split at most this often; a layout that keeps asking would never end.
constexpr int kMaxSplitReflows = 16;

bool isForced(const FlowSplitOptions& options)
{
    return options.force || options.forceSplit;
}

bool isPageBreak(const BreakCondition& condition)
{
    return condition.value == name::page;
}

// The first piece of a side note's float that a cut left without any of its note: the cut fell before the note's
// first line, so the note goes on whole, as a note whose break is its first child does, and no empty piece of it
// stays behind.
bool keptNothingOfItsNote(const RelativeFloatArea& floatArea)
{
    return !floatArea.getPreviousContinued() && Floater::isNote(floatArea.getFObject()) &&
           !SideNoteArea::firstIn(&floatArea);
}

// A piece of a side float carried on from an earlier page or column that a cut left holding nothing: the room it
// stands in has none for its first line (a row below what fills the page), and all of it went into the rest. Left in
// place, the empty piece would count as content of its page, and the same cut was made again on every page after.
bool keptNothingOfItsPiece(const RelativeFloatArea& floatArea)
{
    return floatArea.getPreviousContinued() && !floatArea.getFirstChildArea();
}

// The rest cut from `kept`, a first piece about to go, stands alone: its pieces, at every level, no longer go on from
// those of `kept`. A note it holds whole may go on from an earlier page still; that link stays. The links of `kept`
// stay as they are while it goes: a float's piece that goes with no next piece marks its object's float to be made
// again, and this one goes on in the rest.
void standAlone(Area& rest, const Area& kept)
{
    for (Area* piece = &rest; piece; piece = piece->getFirstChildArea()) {
        const Area* previous = piece->getPreviousContinued();
        if (!previous || !previous->isDescendantOrSelfOf(&kept))
            break;
        piece->setPreviousContinued(nullptr);
    }
}

std::vector<RelativeFloatArea*> relativeFloatsOf(const Area* flow)
{
    std::vector<RelativeFloatArea*> floats;
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* floatArea = zu_cast<RelativeFloatArea>(child))
            floats.push_back(floatArea);
    return floats;
}

void collectFloatsWaitingInEndedBoxes(const Area* area, std::vector<RelativeFloatArea*>& floats);

// The side floats of `flow` that wait for their place.
void collectWaitingFloatsOf(const Area& flow, std::vector<RelativeFloatArea*>& floats)
{
    for (Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* floatArea = zu_cast<RelativeFloatArea>(child); floatArea && !floatArea->isPlaced())
            floats.push_back(floatArea);
}

// A table carries on only the rows that go on: the floats waiting in the cells of the rows that ended here, which
// have no next piece, go on with the flow that holds the table, whether the table goes on or not. So do those of a
// header or footer row, repeated or not: a repeated one lays its floats out anew in the next piece, for the anchors
// of that piece, and the floats of the anchors here have nowhere else to go.
void collectFloatsWaitingInEndedTable(const Area& table, std::vector<RelativeFloatArea*>& floats)
{
    for (Area* child = table.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* row = zu_cast<TableRowArea>(child);
        if (!row || row->hasFlag(AreaFlag::HasNext))
            continue;
        for (Area* cell = row->getFirstChildArea(); cell; cell = cell->getNextSiblingArea()) {
            auto* flow = zu_cast<TableCellArea>(cell);
            if (!flow || !flow->isFinished() || flow->getNextContinued())
                continue;
            collectWaitingFloatsOf(*flow, floats);
            collectFloatsWaitingInEndedBoxes(flow, floats);
        }
    }
}

// The side floats that wait for the next column or page in the flows of boxes that ended in `flow`: such a box has
// no next piece to take them, so they go on with the flow that holds it, as its own waiting floats do. Floats
// and the columns of a box are not looked into: they carry their own content on, as a table does for the rows that go
// on (collectFloatsWaitingInEndedTable). Only the flow being filled carries them: a column finished already, split
// again as its set is balanced anew, has its next column in use, and a piece cut from it for them was left empty and
// unfinished. A CSS column box is the exception: it is balanced by cutting its finished columns again, and a float
// waiting in a box that ended in one of them had no other break to go on through.
void collectFloatsWaitingInEndedBoxes(const Area* area, std::vector<RelativeFloatArea*>& floats)
{
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::Table) {
            collectFloatsWaitingInEndedTable(*child, floats);
            continue;
        }
        if (child->isLineArea() || child->isFloat() || child->getAreaName() == name::AbsoluteViewport ||
            child->getAreaName() == name::FixedViewport || zu_cast<MultiColumnReferenceArea>(child))
            continue;
        auto* inner = zu_cast<FlowReferenceArea>(child);
        if (inner && zu_cast<BlockViewportArea>(area) && inner->isFinished() && !inner->getNextContinued())
            collectWaitingFloatsOf(*inner, floats);
        collectFloatsWaitingInEndedBoxes(child, floats);
    }
}

std::vector<RelativeFloatArea*> floatsWaitingInEndedBoxes(const Area* flow, const FlowSplitOptions& options)
{
    std::vector<RelativeFloatArea*> floats;
    const Area* parent = flow->getParentArea();
    const bool cssColumn = flow->isCSS() && parent && parent->getAreaName() == name::ColumnRef;
    const bool filled = !flow->isFinished() && (!flow->isCSS() || flow->getAreaName() == name::PageRegionRef);
    // A table cell that ended, cut as at a page's end for the floats waiting in it where its row or a later row that
    // it spans splits or the table breaks before one, has its next piece made by this cut: the floats of its boxes go
    // on to that piece as its own do, an HTML cell's as an XSL-FO cell's.
    const bool endedCell = options.force && flow->isFinished() && flow->getAreaName() == name::TableCell;
    if (filled || cssColumn || endedCell)
        collectFloatsWaitingInEndedBoxes(flow, floats);
    return floats;
}

// The consecutive floats of one kind from the first child of the name.
template <class FloatKind> std::vector<FloatKind*> floatRun(const Area* parent, ZuName areaName)
{
    std::vector<FloatKind*> run;
    for (Area* child = firstChildNamed(parent, areaName); child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<FloatKind>(child);
        if (!floatArea)
            break;
        run.push_back(floatArea);
    }
    return run;
}

bool isPending(const FloatReferenceArea* floatArea)
{
    return !floatArea->isPlaced();
}

// Whether a float the flow still holds in place had its anchor given to `piece` by the cut: it goes on with its
// anchor, as the placing of side floats sends on one whose anchor stands in the flow's next piece, whether or not
// closing the flow placed it again before the cut carries it (a table cell's flow is closed without that). An
// auto-move float moved up away from its anchor stays, as the placing of side floats leaves it: sent on with its
// anchor, it came back with its footnote page after page, the pages before it holding a few lines. So does the rest
// of a float cut before, which goes on from its first piece, not with its anchor: it is cut with the flow. A side
// note's float is left to the relocation of notes, as before: gone on with its anchor, it stood over the footnotes of
// the next page.
bool anchorWentOn(const RelativeFloatArea& floatArea, const FlowReferenceArea& piece)
{
    const Area* anchor = floatArea.getAnchorArea();
    if (!floatArea.isPlaced() || !anchor || !anchor->isDescendantOf(&piece) ||
        floatArea.hasFlag(AreaFlag::HasPrevious) || Floater::isNote(floatArea.getFObject()))
        return false;
    const int state = floatArea.getFloatMove();
    return !((state == FloatReferenceArea::Relocated || state == FloatReferenceArea::Fixed) &&
             Floater(&floatArea).getFloatMove() == name::auto_move);
}

// The page floats of a flow (not its notes), which push the content standing level with them down past them.
std::vector<const AbsoluteFloatArea*> pageFloatsOf(const Area& flow)
{
    std::vector<const AbsoluteFloatArea*> floats;
    for (const AbsoluteFloatArea* floatArea : floatRun<AbsoluteFloatArea>(&flow, name::AbsoluteFloat))
        if (!Floater::isNote(floatArea->getFObject()))
            floats.push_back(floatArea);
    return floats;
}

// Where the side floats of a flow that stand in it end, each with its float margin after: a block that clears them
// stands at one of these.
struct FloatFoot
{
    float end;
    float margin;
};

std::vector<FloatFoot> sideFloatFeet(const FlowReferenceArea& flow)
{
    std::vector<FloatFoot> feet;
    for (Area* child = firstChildNamed(&flow, name::RelativeFloat); child;
         child = nextSiblingNamed(child, name::RelativeFloat)) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea || !floatArea->isPlaced())
            continue;
        const float end = float(floatArea->getPosition(QmSide_before)) + float(floatArea->getBPDimValue());
        const float margin = float(Floater(floatArea).getFloatMarginY(name::after));
        if (isNumber(end))
            feet.push_back({end, isNumber(margin) && margin > 0.0f ? margin : 0.0f});
    }
    return feet;
}

float clearanceBelowFloats(const Area& area, const std::vector<FloatFoot>& feet)
{
    float total = 0.0f;
    for (Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::RelativeFloat || child->isLineArea())
            continue;
        if (const auto* block = child->hasFlag(AreaFlag::Intrusion) ? zu_cast<BlockArea>(child) : nullptr) {
            const float moved = block->getSideFloatClearance();
            const float at =
                float(block->getPositionRange().value) - float(block->getBorderPlusPadding(QmSide(QmSide_before)));
            const float tolerance = ZuLength::tolerance();
            if (moved > 0.0f && std::any_of(feet.begin(), feet.end(), [&](const FloatFoot& foot) {
                    return at >= foot.end - tolerance && at <= foot.end + foot.margin + tolerance;
                }))
                total += moved;
        }
        // What stands inside a reference area of its own is moved within that area, not down this flow.
        if (!child->isReferenceArea())
            total += clearanceBelowFloats(*child, feet);
    }
    return total;
}

// How far down the flow its side floats moved its blocks that clear them (a table, a box, a block that clears the
// floats, which take no room beside them): the room those take below the floats, which a cut of the floats gives
// back, the blocks coming up below what stays of them. Only a block that stands where a float ends counts: one moved
// down past a page's or column's float keeps that room. Nor does a line moved down for want of room beside a float:
// it was broken at the width it found there.
float sideFloatClearanceIn(const FlowReferenceArea& flow)
{
    const std::vector<FloatFoot> feet = sideFloatFeet(flow);
    return feet.empty() ? 0.0f : clearanceBelowFloats(flow, feet);
}

// The content of the flow without its side floats: its amount less the room the floats made it clear.
QmLengthRange contentWithoutSideFloats(const FlowReferenceArea& flow)
{
    QmLengthRange content = flow.getContentAmount(false, true);
    if (const float clearance = sideFloatClearanceIn(flow); clearance > 0.0f)
        content -= QmLengthRange::fixed(clearance);
    return content;
}

// Whether a float's after edge lies past `limit` by more than the length tolerance.
bool reachesPast(const RelativeFloatArea& floatArea, float limit)
{
    const float end = float(floatArea.getPosition(QmSide_before)) + float(floatArea.getBPDimRange().value);
    return end > limit + float(ZuLength::tolerance());
}

// Whether the flow's parent and the area around that stand at the before edge of theirs: the flow begins its column
// or page, with nothing of the page above it.
bool beginsAtTheTop(const FlowReferenceArea& flow)
{
    const QmSide before(QmSide_before);
    const Area* parent = flow.getParentArea();
    const Area* grandparent = parent ? parent->getParentArea() : nullptr;
    return grandparent && parent->getPosition(before) == 0.0f && grandparent->getPosition(before) == 0.0f;
}

class FlowSplit
{
public:
    FlowSplit(FlowReferenceArea& flow, FObject* fo, const FlowSplitOptions& options, KeepStrength keep,
              int& reflowCount)
        : m_flow(flow), m_fo(fo), m_options(options), m_ks(keep), m_context(flow.getFContext()),
          m_reflowCount(reflowCount)
    {
    }

    FlowReferenceArea* run();
    // The split at `at`, which the caller chose: no search, and none of the refusals that weigh a break found.
    FlowReferenceArea* runBefore(Area* at);

private:
    FlowReferenceArea* splitEmptyFlow();
    bool isRestOfFloatAnchoredBefore(const Area& reserved) const;
    bool refusedWhileReflowing() const;
    void takeParityBreakOfFirstBlock();
    bool forcedSplitAtEnd();
    bool isRetriedUnbalanced() const;
    bool canBeCut(RelativeFloatArea& floatArea);
    bool cutsOverflowingFloatOfViewport();
    void letKeptSideFloatsGoOn();
    bool anchorLineMayGoOn(Area& line) const;
    bool refusedAtBreak();
    void findLastLine();
    FlowReferenceArea* splitAtBreak();
    FlowReferenceArea* cut();
    Area* findFirstArea() const;
    void keepEarlierAbsoluteBoxes();
    void carryRelativeFloats();
    void carryRelativeFloatsAcross();
    void beginPiece();
    void carryProperties();
    bool wantsReflow() const;
    bool wantsReflowForContent() const;
    void reserveReflowAtCurrentFlow() const;
    void reserveReflowBesideMovedFloats();
    void reflow();

    bool isReflowing() const { return m_context && m_context->m_reflowing; }
    // A copy that a trial split made of a flow, not a piece of it.
    bool isTrialCopy() const { return m_flow.hasFlag2(AreaFlag2::Clone) && !m_flow.getPreviousContinued(); }
    // The re-layout this split would ask for is refused: it asked for its own too often, or the context refuses any.
    bool reflowRefused() const
    {
        return m_reflowCount >= kMaxSplitReflows || (m_context && m_context->refusesReflow());
    }
    // Whether the float at `at` in m_relativeFloats goes on in later pieces that all stand after it there, not yet
    // carried across: they are taken out of the flow with it.
    bool laterPiecesFollow(RelativeFloatArea* const* at) const
    {
        RelativeFloatArea* const* end = m_relativeFloats.data() + m_relativeFloats.size();
        if (!(*at)->getNextContinued())
            return false;
        for (const Area* piece = (*at)->getNextContinued(); piece; piece = piece->getNextContinued())
            if (std::find_if(at + 1, end, [piece](const RelativeFloatArea* f) { return f == piece; }) == end)
                return false;
        return true;
    }

    bool liesInsideRelativeFloat() const
    {
        return m_flow.getAreaName() == name::RelativeFloat || ancestorNamed(&m_flow, name::RelativeFloat);
    }

    FlowReferenceArea& m_flow;
    FObject* m_fo;
    FlowSplitOptions m_options;
    KeepStrength m_ks;
    FContext* m_context;
    int& m_reflowCount;

    BreakCondition m_bc;
    Area* m_at = nullptr;
    Area* m_firstArea = nullptr;
    LineArea* m_lastLine = nullptr;
    FlowReferenceArea* m_piece = nullptr;
    std::vector<RelativeFloatArea*> m_relativeFloats;
    std::vector<RelativeFloatArea*> m_boxFloats;
    bool m_wasOverfull = false;
    bool m_floatsRelocated = false;
    bool m_selfReserved = false;
    bool m_floatMoved = false;
    bool m_floatLeftItsAnchor = false;
    bool m_contentChanged = false;
    bool m_breakChosen = false;
    bool m_keptNothing = false; // the cut falls before all of the flow's content
    bool m_floatCut = false;
    bool m_clearedBelowFloats = false;
};

FlowReferenceArea* FlowSplit::run()
{
    // Passed on as they wait, such floats went to the next column, and a float taller than the page, sent on for the
    // notes of the page before, left the first column of its page empty.
    if (holdsOnlyFloatsCarriedFromAnEarlierPage(m_flow))
        placeWaitingFloatsAfresh(m_flow);
    if (!m_flow.hasChildNodes())
        return splitEmptyFlow();
    if (refusedWhileReflowing())
        return nullptr;
    m_flow.setReflowSplit(true);
    takeParityBreakOfFirstBlock();

    m_at = m_flow.findBreakPosArea(m_fo, m_bc, m_options, m_ks);
    if (!m_at) {
        letKeptSideFloatsGoOn();
        if (!forcedSplitAtEnd())
            return nullptr;
    } else {
        if (refusedAtBreak()) {
            // Refused as it would leave the piece empty: the content before the break begins the page already.
            if (m_at->isLeadingIn(&m_flow))
                letKeptSideFloatsGoOn();
            return nullptr;
        }
        findLastLine();
    }
    return splitAtBreak();
}

FlowReferenceArea* FlowSplit::runBefore(Area* at)
{
    if (!at || !at->isDescendantOf(&m_flow))
        return nullptr;
    // As a split whose search found the break: the hold a placed float or footnote put on splitting the flow while
    // it is laid out again ends with the split.
    m_flow.setReflowSplit(true);
    m_at = at;
    m_breakChosen = true;
    findLastLine();
    return splitAtBreak();
}

// Cuts the flow at the break chosen, or at its end where `m_at` is null, and makes the piece that goes on.
FlowReferenceArea* FlowSplit::splitAtBreak()
{
    if (!cut())
        return nullptr;
    carryRelativeFloats();
    beginPiece();
    carryProperties();
    reserveReflowBesideMovedFloats();
    if (wantsReflow())
        reflow();
    return m_piece;
}

// A float that closing the piece moved away from its anchor, up beside lines laid out before it stood there (an
// auto-move float past a foot that the piece's room, fixed only now, brought up), has its flow laid out again beside
// it, as the end of the float asks when it moves it there.
void FlowSplit::reserveReflowBesideMovedFloats()
{
    if (!m_floatLeftItsAnchor || liesInsideRelativeFloat() || isTrialCopy() || reflowRefused() ||
        !(m_context && m_context->isReflowAvailable()) || !m_flow.countSideFloatReflow())
        return;
    m_context->reserveReflow(&m_flow, false);
}

// An empty flow split off under a page break, that meets another page break, makes an empty page of its own.
FlowReferenceArea* FlowSplit::splitEmptyFlow()
{
    if (!(m_flow.getBreakCondition().isAuto() && isPageBreak(m_flow.getSplitBreakCondition()) && m_fo &&
          isPageBreak(BreakCondition(m_fo->getComputedProperty(fp::break_before)))))
        return nullptr;
    if (m_context)
        m_context->clearReservedReflow();
    FlowReferenceArea* piece = m_flow.splitAtEndOfArea();
    if (piece)
        piece->setBreakCondition(BreakCondition(name::page));
    return piece;
}

// Whether this flow is, or lies in, the rest of a side float cut in a piece of a flow before, standing in `reserved`,
// which holds nothing else: its text went on, and the float's anchor lies outside it. Laying `reserved` out again
// makes nothing of such a float again: held for that re-layout, its cut never came, and where the text of its flow
// had ended, nothing cut the float on its page either, so its lines ran past the foot and the float after it was below
// the page. A side note's float still waits for that re-layout: cut there, its rest went on from a page that then
// held no word.
bool FlowSplit::isRestOfFloatAnchoredBefore(const Area& reserved) const
{
    const RelativeFloatArea* floatArea = nullptr;
    for (const Area* a = &m_flow; a && a != &reserved && !floatArea; a = a->getParentArea())
        floatArea = zu_cast<RelativeFloatArea>(a);
    if (!floatArea || Floater::isNote(floatArea->getFObject()) || !floatArea->hasFlag(AreaFlag::HasPrevious) ||
        !floatArea->isDescendantOf(&reserved) || reserved.getFirstChildNormalArea())
        return false;
    const Area* anchor = floatArea->getAnchorArea();
    return anchor && !anchor->isDescendantOf(&reserved);
}

bool FlowSplit::refusedWhileReflowing() const
{
    if (!isForced(m_options) && isReflowing()) {
        if (!m_flow.isReflowSplit())
            return true;
        const ZuName kind = m_flow.getAreaName();
        if ((kind == name::NormalFlowRef || kind == name::PageRegionRef) && m_context->m_currentArea) {
            auto* holder =
                zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_context->m_currentArea.get()));
            if (holder && holder->isDescendantOrSelfOf(&m_flow) && !holder->isReflowSplit())
                return true;
        }
    }
    // A reserved re-layout holds the split for the layout it will redo; one that the caps refuse redoes nothing,
    // and held for it the flow would run on past its foot.
    if (m_context && !m_context->refusesReflow()) {
        if (Area* reserved = m_context->getReservedReflow()) {
            if (reserved->isDescendantOf(&m_flow) && reserved->getFirstChildNormalArea())
                return true;
            if (reserved->isPrecedingOf(&m_flow) && !isRestOfFloatAnchoredBefore(*reserved))
                return true;
        }
    }
    if (isReflowing()) {
        for (RelativeFloatArea* floatArea : floatRun<RelativeFloatArea>(&m_flow, name::RelativeFloat)) {
            if (!floatArea->isRemade())
                continue;
            if (auto* columns = zu_cast<BlockViewportArea>(m_flow.getMultiColumnBlockViewportArea());
                columns && !columns->isFinished())
                columns->setPendingBreak(BreakCondition(name::no_split));
            return true;
        }
        if (m_ks == KeepStrength::Always) {
            // A float whose anchor was taken out of the tree waits for the re-layout to place it again.
            const Area* holders[] = {&m_flow, m_flow.getParentArea()};
            for (const Area* holder : holders) {
                if (!holder || (holder != &m_flow && !zu_cast<ColumnReferenceArea>(holder)))
                    continue;
                for (AbsoluteFloatArea* floatArea : floatRun<AbsoluteFloatArea>(holder, name::AbsoluteFloat)) {
                    if (Floater::isNote(floatArea->getFObject()) || isPending(floatArea))
                        break;
                    const Area* anchor = floatArea->getAnchorArea();
                    if (anchor && !anchor->getContainingReferenceArea())
                        return true;
                }
            }
        }
    }
    return false;
}

// A first block that asks for an even or odd page sets the break the flow starts under.
void FlowSplit::takeParityBreakOfFirstBlock()
{
    if (!m_flow.getBreakCondition().isAuto() || m_flow.hasFlag(AreaFlag::HasPrevious))
        return;
    for (Area* a = m_flow.getFirstChildNormalArea(); a && !a->isLineArea() && !a->hasFlag(AreaFlag::HasPrevious);
         a = a->getFirstChildNormalArea()) {
        const BreakCondition before(a->getTrait(fp::break_before));
        if (before.value == name::even_page || before.value == name::odd_page) {
            m_flow.setBreakCondition(before);
            return;
        }
    }
}

// No break position: a forced break, or waiting floats under a force flag, still split the flow at its end; so
// does a relative float that could itself be cut.
bool FlowSplit::forcedSplitAtEnd()
{
    // Waiting floats and notes make a piece of their own only where some of them would go on into it: a CSS page's
    // footnotes taken to be waiting may all stand whole here, and the piece made for them would stay empty.
    if (!m_bc.isAuto() ||
        (isForced(m_options) && m_flow.hasPendingFloatReferenceArea() && m_flow.hasFloatsToMoveOnAtTheEnd()))
        return true;
    if (!isForced(m_options))
        return cutsOverflowingFloatOfViewport();
    if (!floatsWaitingInEndedBoxes(&m_flow, m_options).empty())
        return true;
    const bool retriedUnbalanced = isRetriedUnbalanced();
    for (RelativeFloatArea* floatArea : relativeFloatsOf(&m_flow)) {
        if (isPending(floatArea) || (!retriedUnbalanced && canBeCut(*floatArea)))
            return true;
    }
    return false;
}

// A balanced cut of the first column of a set on its page that finds no break, where the content itself runs past
// the room, is tried again unbalanced (ColumnSplitter::retryOrEndPiece): there a keep that nothing else lets break
// gives way, and a side float is cut at the end if need be. Cut at the end for the float here, the column kept all
// its content past the foot and left the columns after it empty.
bool FlowSplit::isRetriedUnbalanced() const
{
    const auto* column = zu_cast<ColumnReferenceArea>(m_flow.getParentArea());
    if (!m_options.balance || !column)
        return false;
    const int count = column->getColumnCount();
    if (count < 2 || (column->getColumnNumber() - 1) % count != 0)
        return false;
    return !ZuLength::fitsWithin(contentWithoutSideFloats(m_flow).value, m_flow.getAmountLimit(nullptr));
}

// The content of a block viewport is never split forced, but where the flow around it breaks the viewport (a forced
// split in XSL-FO, any split of a CSS box that has ended), a side float of its own that reaches past the room, with
// all the rest within it, is cut at the end, as a forced split of a page's or column's own flow cuts it: left whole,
// the viewport stood past the foot.
bool FlowSplit::cutsOverflowingFloatOfViewport()
{
    if (!m_options.cutSideFloatsAtEnd || isTrialCopy() || (m_context && m_context->m_dummyMode))
        return false;
    // Only the floats reach past the room: content that does not fit is for the break search and the flow around.
    const float limit = m_flow.getAmountLimit(nullptr);
    if (!ZuLength::fitsWithin(m_flow.getContentAmount(false, true).value, limit))
        return false;
    for (RelativeFloatArea* floatArea : relativeFloatsOf(&m_flow)) {
        if (isPending(floatArea))
            continue;
        if (reachesPast(*floatArea, limit) && canBeCut(*floatArea))
            return true;
    }
    return false;
}

// Whether a break falls inside the side float, tried on a copy of it in the flow grown to hold all its content.
bool FlowSplit::canBeCut(RelativeFloatArea& floatArea)
{
    SavedBPDimRange range(&m_flow);
    const QmLengthRange content = contentWithoutSideFloats(m_flow);
    if (m_flow.getBPDimValue() < content.value)
        m_flow.setBPDimRange(content);
    return TrialFloatCut(m_flow, floatArea).breakArea() != nullptr;
}

// A side float kept with its anchor's line that reaches past the foot, where no break can take that line on (in a
// block kept together that begins the page, say), gives way: it follows its anchor from now on, as a float
// whose anchor block could not move does (Floater::breakBefore), and goes on to the next column or page by itself
// rather than stand below the foot. Not one that a break can cut. Only in a page's or column's own flow, and not in
// the copies that trial splits make, which must leave the objects as they are.
void FlowSplit::letKeptSideFloatsGoOn()
{
    if (m_flow.getAreaName() != name::NormalFlowRef || isTrialCopy() || (m_context && m_context->m_dummyMode))
        return;
    // A piece below other content of its page may yet go on whole, its float with it.
    if (!beginsAtTheTop(m_flow))
        return;
    const float limit = m_flow.getAmountLimit(nullptr);
    bool sent = false;
    for (RelativeFloatArea* floatArea : relativeFloatsOf(&m_flow)) {
        Area* anchor = floatArea->getAnchorArea();
        FObject* fo = floatArea->getFObject();
        if (!fo || isPending(floatArea) || !anchor || !anchor->isDescendantOf(&m_flow) ||
            Floater(floatArea).getFloatMove() != name::keep)
            continue;
        if (!reachesPast(*floatArea, limit))
            continue;
        // One taller than all the room of the piece, which begins its page, is past the foot of a fresh page or
        // column too: going on alone gives it nothing, and it stands with its anchor, overflowing.
        if (float(floatArea->getBPDimRange().value) > limit + float(ZuLength::tolerance()))
            continue;
        Area* line = anchor->isInline() ? anchor->getContainingLineArea() : anchor;
        if (!line || anchorLineMayGoOn(*line))
            continue;
        // One that a break can cut is cut at the foot, its rest carried on (see forcedSplitAtEnd).
        if (canBeCut(*floatArea))
            continue;
        fo->setResultProperty(fp::float_move, ZuValue(ZuName(name::auto_next)));
        sent = true;
    }
    if (sent)
        m_flow.adjustSideFloatPos(true);
}

// Whether a break may fall somewhere before `line` with something of the piece before it, so that the line can go on
// to the next column or page with its float: then that is for the break search to find, now or once the line is
// laid out whole.
bool FlowSplit::anchorLineMayGoOn(Area& line) const
{
    ProgressItem item = BlockProgressItem(&line, Item::Open);
    for (int guard = 0; !item.isNone() && guard < kMaxWalk; ++guard) {
        if (item.getType() == Item::Open && item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable) {
            const Area* at = item.getArea();
            if (at && !at->isLeadingIn(&m_flow))
                return true;
        }
        item.previousItem();
    }
    return false;
}

bool FlowSplit::refusedAtBreak()
{
    if (m_at->isLeadingIn(&m_flow))
        return m_bc.isAuto() && leavesFreshPieceEmpty(m_flow, m_at);

    const QmLengthRange before0 = BlockProgressItem(m_at, Item::Open).getAmountAtBreak();
    if (before0.minimum - m_flow.getAmountLimit(nullptr) > kEps) {
        for (RelativeFloatArea* floatArea : relativeFloatsOf(&m_flow)) {
            const int move = floatArea->getFloatMove();
            if (move == FloatReferenceArea::InPlace)
                continue;
            if (move == FloatReferenceArea::Relocated || move == FloatReferenceArea::Fixed) {
                // The float placed away from its anchor pushes the break past the room: place it again.
                floatArea->setFloatMove(FloatReferenceArea::Relayout);
                floatArea->setAnchorPosition(ZuLength::autoLength());
                if (m_context)
                    m_context->reserveReflow(&m_flow, false);
                return true;
            }
            break;
        }
    }
    return false;
}

// The last line that stays of the hyphenated word broken at the cut, for the hyphenation keep.
void FlowSplit::findLastLine()
{
    auto* line = zu_cast<LineArea>(m_at);
    if (!line)
        return;
    QmSettings* settings = line->getSettings();
    if (settings && settings->getHyphenationKeepMode(line) == name::line) {
        m_lastLine = line;
        return;
    }
    const ZuLength limit = m_flow.getAmountLimit(nullptr);
    auto fits = [&](const Area* a) {
        return BlockProgressItem(a, Item::Close).getAmountAtBreak().value - limit <= kEps;
    };
    if (!fits(line))
        return;
    LineArea* reached = line;
    for (Area* next = line->getNextContinued(); next; next = next->getNextContinued()) {
        auto* nextLine = zu_cast<LineArea>(next);
        if (!nextLine)
            return;
        if (!fits(nextLine))
            break;
        reached = nextLine;
    }
    m_lastLine = reached;
}

FlowReferenceArea* FlowSplit::cut()
{
    ProgressItem previous = BlockProgressItem(nullptr, Item::None);
    if (m_at)
        previous = BlockProgressItem(m_at, Item::Open).getPreviousItem();
    m_keptNothing = m_at && m_at->isLeadingIn(&m_flow);
    ZuPtr<Area> made = m_flow.splitArea(m_at);
    m_piece = zu_cast<FlowReferenceArea>(made.get());
    if (!m_piece)
        return nullptr;
    m_piece->setSplitBreakCondition(m_bc);
    m_piece->setBreakCondition(m_bc);
    if (!previous.isNone())
        previous.recalcContentAmount();

    m_firstArea = findFirstArea();
    keepEarlierAbsoluteBoxes();
    m_flow.handOverSplitRecords(*m_piece);

    m_relativeFloats = relativeFloatsOf(&m_flow);
    m_boxFloats = floatsWaitingInEndedBoxes(&m_flow, m_options);
    m_wasOverfull = m_flow.hasFlag(AreaFlag::Overflowed);
    std::vector<RelativeFloatArea*> inPlace;
    for (RelativeFloatArea* floatArea : m_relativeFloats)
        if (floatArea->getFloatMove() == FloatReferenceArea::InPlace)
            inPlace.push_back(floatArea);
    m_flow.finishSplitFlowReferenceArea();
    m_floatLeftItsAnchor = std::ranges::any_of(inPlace, [&](const RelativeFloatArea* floatArea) {
        const int state = floatArea->getFloatMove();
        const Area* anchor = floatArea->getAnchorArea();
        return (state == FloatReferenceArea::Relocated || state == FloatReferenceArea::Fixed) && anchor &&
               anchor->isDescendantOf(&m_flow);
    });
    // Only the floats at the before edge push content down past them; those at the after edge stand below it.
    std::vector<const AbsoluteFloatArea*> pageFloats = pageFloatsOf(m_flow);
    std::erase_if(pageFloats, [&](const AbsoluteFloatArea* floatArea) {
        return std::ranges::any_of(m_flow.getAfterFloats(),
                                   [floatArea](const auto& after) { return after.get() == floatArea; });
    });
    m_floatsRelocated = m_flow.relocateFloatReferenceArea(nullptr);
    // A CSS page float that goes on with its anchor gives back the room it took here: the content pushed down past
    // it comes back up. (Left there, a piece of a box of columns, measured at the top of the page while the page
    // float passed through on its way to its anchor's page, stood below the room the float left, its last lines
    // past the foot.) An after float gives back none: laying the content out again beside the floats that stay, in
    // a column cut shorter than its content while its columns are balanced, pushed its lines down past the bottom
    // float there, and they kept that place once the column grew and the float stood at its new foot.
    if (m_floatsRelocated && m_flow.isCSS() && std::ranges::any_of(pageFloats, [&](const AbsoluteFloatArea* gone) {
            return gone->getParentArea() != &m_flow;
        }))
        m_flow.recalcContentPosition();
    m_selfReserved = m_floatsRelocated && m_context && m_context->getReservedReflow() == &m_flow;
    return m_piece;
}

// The first area of the piece's content that no earlier piece began: down through continued blocks, and into the
// first inline descendants of a line.
Area* FlowSplit::findFirstArea() const
{
    Area* a = m_at;
    while (a && a->hasFlag(AreaFlag::HasPrevious)) {
        Area* child = a->getFirstChildArea();
        if (!child)
            return nullptr;
        a = child;
    }
    if (a && a->isLineArea())
        for (Area* child = a->getFirstChildArea(); child && child->isInline(); child = child->getFirstChildArea())
            a = child;
    return a;
}

// Absolutely positioned containers that begin before the piece's content stay in this flow.
void FlowSplit::keepEarlierAbsoluteBoxes()
{
    const FObject* firstFO = m_firstArea ? m_firstArea->getFObject() : nullptr;
    std::vector<Area*> staying;
    for (Area* child = m_piece->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!zu_cast<AbsoluteViewportArea>(child))
            continue;
        const FObject* fo = child->getFObject();
        if (!fo || !(fo->isCSS() || fo->getFOName() == name::block_container))
            continue;
        if (!m_firstArea || (firstFO && fo->isPrecedingOf(firstFO)))
            staying.push_back(child);
    }
    for (Area* box : staying)
        m_flow.appendChild(box);
}

void FlowSplit::carryRelativeFloats()
{
    const QmLengthRange saved = m_flow.getBPDimRange();
    carryRelativeFloatsAcross();
    // The flow has its own range again before it closes anew: closing may size it to its content.
    const bool sized = m_flow.hasFlag(AreaFlag::FixedBPDim);
    if (!sized && isNumber(float(saved.value)) && m_floatMoved) {
        m_flow.finishSplitFlowReferenceArea();
        // Closing anew places the floats that stay again, below the floats it moved: one that fitted the room the
        // cut weighed it in may run past the foot of the page now, and is cut there.
        if (m_flow.getAreaName() == name::PageRegionRef || m_flow.getAreaName() == name::NormalFlowRef)
            m_flow.recutSideFloats();
    }

    // Floats carried into the piece whose anchors stayed behind are placed beside them again.
    for (RelativeFloatArea* floatArea : relativeFloatsOf(m_piece)) {
        const Area* anchor = floatArea->getAnchorArea();
        if (!anchor || anchor->isDescendantOf(m_piece))
            break;
        Floater(floatArea).relocateRelativeFloat();
    }
    // What the flow's blocks cleared of a float that is cut now ends with the piece that stays: they are placed
    // again, below that piece, as the cut measured the content without the room they had cleared.
    if (m_floatCut && m_clearedBelowFloats)
        m_flow.recalcContentPosition();
}

// Each float goes on with the piece or is cut with the flow, measured against all of the content that stays.
void FlowSplit::carryRelativeFloatsAcross()
{
    SavedBPDimRange range(&m_flow);
    m_flow.setBPDimRange(QmLengthRange::allAuto());
    // The flow keeps the room it is given unless the content that stays passes it: a float below that content is
    // cut against the room, as the break search measured it. That content has this column's floats at its foot: the
    // room floats take in the columns after it is not this column's, and a flow made as tall as that would let a
    // float below its content run past the foot of its column. Nor does it count the room its blocks cleared below
    // the floats, which a cut of the floats gives back.
    const float clearance = m_relativeFloats.empty() ? 0.0f : sideFloatClearanceIn(m_flow);
    m_clearedBelowFloats = clearance > 0.0f;
    QmLengthRange content = m_flow.getColumnContentAmount(false, true);
    if (m_clearedBelowFloats)
        content -= QmLengthRange::fixed(clearance);
    if (m_flow.getBPDimValue() < content.value)
        m_flow.setBPDimRange(content);

    for (RelativeFloatArea*& floatArea : m_relativeFloats) {
        Area* front = m_piece->getFirstChildNormalArea();
        if (m_selfReserved) {
            if (isPending(floatArea))
                floatArea->setFloatMove(FloatReferenceArea::InPlace);
            continue;
        }
        // A piece that went on from the one before and keeps nothing gives its floats no room the next piece would
        // not: where it stood at the top of a page, a float that went on with its anchor there passed the room beside
        // it again and went on again, page after page.
        const bool anchorGone =
            !(m_keptNothing && m_flow.hasFlag(AreaFlag::HasPrevious)) && anchorWentOn(*floatArea, *m_piece);
        if (m_floatMoved || isPending(floatArea) || anchorGone || (isReflowing() && floatArea->isRemade())) {
            const Area* anchor = floatArea->getAnchorArea();
            // A break its caller chose is not searched again by a re-layout, which may never come back to the
            // float: the float goes on with its anchor as it stands. So does a float that no re-layout would make
            // again, the one this split asks for being refused by the caps.
            // A float laid out in place goes on as it stands too: a re-layout of the piece from past its anchor would
            // not make it again.
            const bool keepIt = m_breakChosen || anchorGone || !(m_context && m_context->isReflowAvailable()) ||
                                liesInsideRelativeFloat() || !(anchor && anchor->isDescendantOf(m_piece)) ||
                                m_flow.isSideFloatReflowSpent() || reflowRefused();
            ZuPtr<Area> hold(floatArea);
            m_flow.removeChild(floatArea);
            if (keepIt) {
                m_piece->insertBefore(floatArea, front);
                floatArea->setFloatMove(FloatReferenceArea::InPlace);
            } else {
                // The re-layout of the piece makes it again beside its anchor: its object is marked for that now,
                // not when the last reference to the area goes (a save may hold it past that re-layout). The area
                // is no longer one of the flow's floats; the piece keeps it for a re-layout that takes nothing back.
                // A float cut at an earlier break of the flow and joined back into it has its later pieces here
                // still, and they go with it, to be made again as one: its first piece marks the object then, as a
                // last piece would (its later pieces are copies, which mark nothing).
                if (laterPiecesFollow(&floatArea))
                    floatArea->clearWithLaterPieces();
                else
                    floatArea->clear();
                m_piece->awaitRemadeFloat(floatArea);
                floatArea = nullptr;
            }
            m_floatMoved = true;
            continue;
        }
        // Cut, it would keep its first line under the page's floats, or past the foot of a page with no room at all,
        // or below the pieces carried on before it, which fill the page: it goes on uncut.
        if (isCarriedFloatPieceWithoutRoom(*floatArea) ||
            (m_options.carryFloatsWithoutRoom && floatArea->hasFlag(AreaFlag::HasPrevious) &&
             !(floatArea->getAmountLimit(nullptr) > 2.0f * ZuLength::tolerance())) ||
            isCarriedBelowPiecesThatFillThePage(*floatArea)) {
            ZuPtr<Area> hold(floatArea);
            m_flow.removeChild(floatArea);
            m_piece->insertBefore(floatArea, front);
            m_floatMoved = true;
            continue;
        }
        FlowSplitOptions options;
        options.force = true;
        // The room the float is cut against: it is cut again only where that room shrinks (recutSideFloats).
        const ZuLength room = floatArea->getAmountLimit(nullptr);
        auto* rest =
            zu_cast<RelativeFloatArea>(floatArea->splitFlowReferenceArea(nullptr, options, KeepStrength::Always));
        if (!rest) {
            // Whole within the room, it is cut when it is moved down past the foot after all (recutSideFloats).
            if (ZuLength::fitsWithin(floatArea->getBPDimValue(), room))
                floatArea->setRoomLeftWhole(room);
            continue;
        }
        floatArea->setCutRoom(room);
        ZuPtr<Area> hold(rest);
        if (Area* parent = rest->getParentArea())
            parent->removeChild(rest);
        m_piece->insertBefore(rest, front);
        rest->finish();
        if (ZuLength::nearlyZero(rest->getBPDimValue())) {
            floatArea->setNextContinued(nullptr);
            rest->setPreviousContinued(nullptr);
            m_piece->removeChild(rest);
            continue;
        }
        m_piece->setBreakCondition(BreakCondition());
        m_floatCut = true;
        if (!m_wasOverfull && m_flow.hasFlag(AreaFlag::Overflowed)) {
            const Area* before = rest->getPreviousContinued();
            m_flow.setFlag(AreaFlag::Overflowed, before && before->hasFlag(AreaFlag::Overflowed));
        }
        if (keptNothingOfItsNote(*floatArea)) {
            standAlone(*rest, *floatArea);
            if (auto* anchor = zu_cast<InlineAnchorArea>(floatArea->getAnchorArea());
                anchor && anchor->getFloatArea() == floatArea)
                anchor->setFloatArea(rest);
            m_flow.removeChild(floatArea);
            floatArea = nullptr;
        } else if (keptNothingOfItsPiece(*floatArea)) {
            // The rest goes on from the piece before, as a piece with no room carried on uncut does; it speaks for
            // the float now, so the empty piece going marks nothing to be made again.
            if (auto* anchor = zu_cast<InlineAnchorArea>(floatArea->getAnchorArea());
                anchor && anchor->getFloatArea() == floatArea)
                anchor->setFloatArea(rest);
            floatArea->setReplaced();
            floatArea->leaveContinuedChain();
            m_flow.removeChild(floatArea);
            floatArea = nullptr;
        }
    }
    std::erase(m_relativeFloats, nullptr);

    // A box's waiting floats are laid out again with the flow when the flow's own re-layout is reserved.
    if (m_selfReserved)
        return;
    for (RelativeFloatArea* floatArea : m_boxFloats) {
        ZuPtr<Area> hold(floatArea);
        if (Area* box = floatArea->getParentArea())
            box->removeChild(floatArea);
        m_piece->insertBefore(floatArea, m_piece->getFirstChildNormalArea());
        // A float keeps its sides and offsets in its own writing mode: out of a right-to-left box it is a float
        // of this flow, placed and measured as the flow's own (its content keeps the box's direction).
        floatArea->setWritingMode(m_piece->getWritingMode());
        floatArea->setFloatMove(FloatReferenceArea::InPlace);
        m_floatMoved = true;
    }
}

void FlowSplit::beginPiece()
{
    const bool css = m_flow.isCSS();
    const QmSide before(QmSide_before);
    const ZuLength oldPosition = css && m_at ? m_at->getPosition(before) : ZuLength::autoLength();
    const bool holdsRelativeFloat = firstChildNamed(m_piece, name::RelativeFloat) != nullptr;
    if (holdsRelativeFloat)
        m_piece->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::None);
    m_contentChanged = m_piece->beginSplitFlowReferenceArea();
    if (holdsRelativeFloat)
        m_piece->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
    if (!css || !m_firstArea || !m_at)
        return;

    // Boxes positioned by their static place move with the content they stood beside.
    const ZuLength shift = oldPosition - m_at->getPosition(before);
    if (!(std::fabs(shift) > kEps))
        return;
    const FObject* firstFO = m_firstArea->getFObject();
    for (Area* holder = m_piece; holder; holder = holder->getParentArea()) {
        if (holder != m_piece && !holder->isFlowReferenceArea())
            continue;
        for (Area* child = holder->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() != name::AbsoluteViewport || m_flow.isDescendantOf(child))
                continue;
            const FObject* fo = child->getFObject();
            if (!fo || (firstFO && fo->isPrecedingOf(firstFO)))
                continue;
            const ZuWritingMode mode = fo->getWritingMode();
            const FPName beforeOffset(QmSide(QmSide_before).toAbsolute(mode).getName());
            const FPName afterOffset(QmSide(QmSide_after).toAbsolute(mode).getName());
            if (!std::isnan(float(ZuLength(fo->getComputedProperty(beforeOffset, child)))) ||
                !std::isnan(float(ZuLength(fo->getComputedProperty(afterOffset, child)))))
                continue;
            child->setPosition(before, child->getPosition(before) - shift);
        }
    }
}

void FlowSplit::carryProperties()
{
    if (isTrueKeyword(m_flow.getTrait(fp::repeat_cell_content).getNameValue()))
        m_piece->setTrait(fp::repeat_cell_content, ZuValue(ZuName(name::false_)));
    if (m_floatsRelocated && m_options.balance && m_flow.getParentArea() &&
        m_flow.getParentArea()->getAreaName() == name::ColumnRef)
        m_flow.getParentArea()->setBPDim(ZuLength::autoLength());
    m_piece->afterRelocateFloatReferenceArea(false);
}

bool FlowSplit::wantsReflow() const
{
    if (liesInsideRelativeFloat())
        return false;
    if (isTrialCopy())
        return false;
    if (!m_context || !m_context->isReflowAvailable())
        return false;
    // The rest of a note is not laid out again: it stands as it was cut.
    if ((!m_at && !m_floatMoved) || m_flow.getAreaName() == name::FootnoteRef ||
        m_flow.getAreaName() == name::SideNoteRef)
        return false;
    // Floats carried into the piece that only wait there for their anchor, further on, take no room in it.
    const bool floatsTakeRoom = m_floatsRelocated && !floats::holdsOnlyFloatsPassingThrough(*m_piece);
    if (m_flow.isForceSplitAndReflow() || m_floatMoved || floatsTakeRoom || m_contentChanged ||
        m_piece->hasBeforeAbsoluteFloatOffset())
        return true;
    if (wantsReflowForContent())
        return true;
    reserveReflowAtCurrentFlow();
    return false;
}

// The piece's content looks different where it begins: a first line indented on a new page, a viewport beside
// floats, a column set that is not full, a hyphenated word kept in one column, a float placed by the page side.
bool FlowSplit::wantsReflowForContent() const
{
    if (m_at) {
        ProgressItem item = BlockProgressItem(m_at, Item::Open);
        for (int guard = 0; !item.isNone() && item.getType() == Item::Open && guard < kMaxWalk; ++guard)
            if (!item.goInside())
                break;
        if (auto* line = zu_cast<LineArea>(item.getArea());
            line && line->isFirstLine() && line->hasTextIndentIfFirstOnPage())
            return true;
    }

    BlockViewportArea* viewport = nullptr;
    bool finishedColumns = false;
    for (ProgressItem item = BlockProgressItem(m_piece, Item::Open); !item.isNone(); item.nextItem()) {
        auto* found = zu_cast<BlockViewportArea>(item.getEditableArea());
        if (!found || item.getType() != Item::Open)
            continue;
        if (!viewport)
            viewport = found;
        if (found->isFinished() && !found->hasFlag(AreaFlag::HasPrevious) && !found->hasFlag(AreaFlag::FixedBPDim))
            if (auto* columns = zu_cast<MultiColumnReferenceArea>(firstChildNamed(found, name::MultiColumnRef)))
                if (ColumnReferenceArea* last = columns->getLastColumn();
                    last && last->getColumnSpan() == 0 && last->getColumnNumber() < last->getColumnCount())
                    finishedColumns = true;
    }
    if (viewport) {
        const Area* column = m_flow.getParentArea();
        const Area* set = column ? column->getParentArea() : nullptr;
        const bool footnotesBeside = m_flow.isVerticalWritingMode() && !m_flow.isCSS() &&
                                     m_flow.getAreaName() != name::FootnoteRef && m_flow.isLastColumn() && set &&
                                     set->getParentArea() && firstChildNamed(set->getParentArea(), name::FootnoteRef);
        if (m_flow.hasAfterAbsoluteFloatOffset() || footnotesBeside ||
            m_flow.getAbsoluteFloatState() == AbsoluteReferenceArea::AbsoluteFloatState::Some)
            return true;
    }
    if (m_at && !ZuLength::nearlyZero(m_flow.contentAmount().value) && finishedColumns)
        return true;

    if (!(m_context && m_context->m_dummyMode) && m_lastLine && m_lastLine->hasFlag(AreaFlag::HasNext) &&
        !m_lastLine->endsWithHyphen()) {
        const FObject* fo = m_lastLine->getFObject();
        const ZuName keep = fo ? fo->getComputedProperty(fp::hyphenation_keep, m_lastLine).getNameValue() : ZuName();
        if (keep == name::column || (keep == name::page && m_flow.isLastColumn()))
            return true;
    }

    const bool pageSided = m_flow.getAreaName() == name::PageRegionRef ||
                           (m_flow.getAreaName() == name::NormalFlowRef && m_flow.isLastColumn());
    for (ProgressItem item = BlockProgressItem(m_piece, Item::Open); !item.isNone(); item.nextItem()) {
        auto* floatArea = zu_cast<FloatReferenceArea>(item.getEditableArea());
        if (!floatArea || item.getType() != Item::Open)
            continue;
        const bool pinned = ZuLength::nearlyZero(floatArea->getPosition(QmSide(QmSide_start))) &&
                            ZuLength::nearlyZero(floatArea->getPosition(QmSide(QmSide_end)));
        if (pinned)
            continue;
        const ZuName side = Floater(floatArea).getFloatX();
        if (((side == name::inside || side == name::outside) && pageSided) ||
            (side == name::alternate && m_flow.getColumnCount() > 1))
            return true;
    }
    return false;
}

// A line whose hyphenated word the keep holds in this column or page, at the end of the flow being filled, asks
// for its flow to be laid out again later.
void FlowSplit::reserveReflowAtCurrentFlow() const
{
    const ZuName kind = m_flow.getAreaName();
    if ((kind != name::NormalFlowRef && kind != name::PageRegionRef) || m_options.balance || isReflowing() ||
        !m_context->m_currentArea || m_flow.getColumnCount() < 2)
        return;
    Area* current = m_context->m_currentArea.get();
    Area* holder = current->isReferenceArea() ? current : current->getContainingReferenceArea();
    if (!holder || !holder->isFlowReferenceArea() || !holder->isDescendantOrSelfOf(m_piece))
        return;
    ProgressItem item = BlockProgressItem(holder, Item::Close);
    while (!item.isNone() && item.getType() == Item::Close)
        item.previousItem();
    if (item.getType() != Item::Line)
        return;
    const FObject* fo = item.getArea()->getFObject();
    const ZuName keep = fo ? fo->getComputedProperty(fp::hyphenation_keep, item.getArea()).getNameValue() : ZuName();
    if (keep == name::column || (keep == name::page && m_flow.getColumnNumber() == m_flow.getColumnCount() - 1))
        m_context->reserveReflow(holder, false);
}

void FlowSplit::reflow()
{
    // A split that asks again and again for the same re-layout would repeat it for ever: the layout reached stays.
    if (++m_reflowCount > kMaxSplitReflows) {
        if (m_reflowCount == kMaxSplitReflows + 1)
            if (const FObject* fo = m_flow.getFObject())
                fo->issueAreaOverflow(fo, 0.0f, 0.0f, &m_flow, UnicodeString());
        return;
    }
    if (m_at) {
        m_context->reserveReflow(m_piece, false);
    } else {
        m_flow.clearForceSplitAndReflow();
        m_context->prepareReflow(m_piece, false);
    }
    m_piece->setBreakCondition(BreakCondition());
}

} // namespace

Area* FlowReferenceArea::findBreakPosArea(FObject* fo, BreakCondition& breakCondition, const FlowSplitOptions& options,
                                          KeepStrength keep)
{
    return BreakPositionSearch(*this, fo, breakCondition, options, keep).run();
}

bool breaksearch::leavesFreshPieceEmpty(FlowReferenceArea& flow, Area* at)
{
    // A page region's flow fills its page area from the top, whatever margins place the area on the page.
    const Area* parent = flow.getParentArea();
    if (!parent || !parent->getParentArea())
        return false;
    if (flow.getAreaName() != name::PageRegionRef && !beginsAtTheTop(flow))
        return false;
    // The page's footnotes and floats that go along with what would go on take the same room where it goes: they make
    // none here.
    if (!ZuLength::nearlyZero(flow.getSideFloatAfterPosMax(at, false)) ||
        (flow.hasOverlappingAbsoluteFloatArea(at) && !shapedOnlyByFloatsGoingOnFrom(flow, at)))
        return false;
    auto* first = zu_cast<RelativeFloatArea>(firstChildNamed(&flow, name::RelativeFloat));
    if (first && !isPending(first) && !(first->getFloatMove() == FloatReferenceArea::InPlace && first->isBreakNext(at)))
        return false;
    // A footnote carried over onto the page may take the room its first line needs: the piece stays empty.
    return flow.getAreaName() == name::FootnoteRef || (!firstChildNamed(parent, name::FootnoteRef) &&
                                                       !startsWithCarriedFootnote(flow, pageFootnoteHolderOf(flow)));
}

bool breaksearch::isCarriedBelowPiecesThatFillThePage(const FlowReferenceArea& piece)
{
    if (piece.getAreaName() != name::RelativeFloat || !piece.hasFlag(AreaFlag::HasPrevious) ||
        !Floater::isNote(piece.getFObject()))
        return false;
    const auto* flow = zu_cast<FlowReferenceArea>(piece.getParentArea());
    if (!flow || flow->getAreaName() != name::PageRegionRef)
        return false;
    // A note's piece stands below the pieces carried on before it (SideFloatWalk::placeCarriedPiece), which are cut
    // at the foot before it is weighed: where they end once cut, not where it was placed beside them uncut. A note's
    // piece cut here reaches the foot, as its note takes the room of the page, and leaves it no room at all.
    float below = 0.0f;
    bool cutHere = false;
    for (const Area* before = piece.getPreviousSiblingArea(); before; before = before->getPreviousSiblingArea()) {
        const auto* other = zu_cast<const RelativeFloatArea>(before);
        if (!other)
            continue;
        if (!other->hasFlag(AreaFlag::HasPrevious))
            return false;
        if (other->isPlaced()) {
            below = std::max(below, float(other->getPosition(QmSide_before)) + float(other->getBPDimValue()));
            cutHere = cutHere || (other->hasFlag(AreaFlag::HasNext) && Floater::isNote(other->getFObject()));
        }
    }
    // Only a piece below others: one at the top that holds no line here would hold none on the next page either.
    if (!(below > kEps))
        return false;
    const float top = float(piece.getPosition(QmSide_before));
    const float foot = top + float(piece.getAmountLimit(nullptr));
    return cutHere || below + firstLineExtent(piece) > foot + kEps;
}

bool breaksearch::isCarriedFloatPieceWithoutRoom(const FlowReferenceArea& piece)
{
    if (piece.getAreaName() != name::RelativeFloat || !piece.hasFlag(AreaFlag::HasPrevious))
        return false;
    // Only the floats of the page take the room here: a column piece made for a page still to come has no room
    // either until that page sizes its columns, and its floats wait there.
    const auto* flow = zu_cast<FlowReferenceArea>(piece.getParentArea());
    if (!flow || (flow->getAreaName() != name::NormalFlowRef && flow->getAreaName() != name::PageRegionRef) ||
        !flow->hasAbsoluteFloatArea(nullptr))
        return false;
    // Between the floats at its top and those at its foot the flow does not hold the piece's first line: the break at
    // its foot would cut the piece after that line all the same, or keep it whole at the top, under the floats or
    // over those at the foot.
    const float extent = flow->getBPDimValue();
    const float headFloats = flow->getBeforeAbsoluteFloatOffset(nullptr);
    const float footFloats = flow->getAfterAbsoluteFloatOffset(nullptr);
    return extent > kEps && (headFloats > kEps || footFloats > kEps) &&
           headFloats + firstLineExtent(piece) > extent - footFloats + kEps;
}

FlowReferenceArea* FlowReferenceArea::splitFlowReferenceArea(FObject* fo, const FlowSplitOptions& options,
                                                             KeepStrength keep)
{
    FlowReferenceArea* piece = FlowSplit(*this, fo, options, keep, m_splitReflowCount).run();
    if (piece)
        m_forceSplitAndReflow = false;
    return piece;
}

FlowReferenceArea* FlowReferenceArea::splitFlowReferenceAreaBefore(Area* at)
{
    FlowReferenceArea* piece =
        FlowSplit(*this, nullptr, FlowSplitOptions{}, KeepStrength(KeepStrength::Always), m_splitReflowCount)
            .runBefore(at);
    if (piece)
        m_forceSplitAndReflow = false;
    return piece;
}

FlowReferenceArea* FlowReferenceArea::splitAtEndOfArea()
{
    ZuPtr<Area> made = splitArea(nullptr);
    auto* piece = zu_cast<FlowReferenceArea>(made.get());
    if (!piece)
        return nullptr;
    piece->setBreakCondition(BreakCondition());
    relocateFloatReferenceArea(nullptr);
    finishSplitFlowReferenceArea();

    if (getAreaName() == name::TableCell && isTrueKeyword(getTrait(fp::repeat_cell_content).getNameValue()))
        repeatCellContent(*piece);
    piece->beginSplitFlowReferenceArea();
    piece->afterRelocateFloatReferenceArea(false);
    return piece;
}

// A repeating cell shows its content again in the piece: formatted again from its objects, or, where the
// settings ask for it or the cell has no object, as copies of its areas.
void FlowReferenceArea::repeatCellContent(FlowReferenceArea& piece)
{
    FObject* cell = getFObject();
    FContext* context = getFContext();
    QmSettings* settings = getSettings();
    const bool cloneAreas = !cell || !context || (settings && settings->isCloneRepeatedCellContent());
    if (!cloneAreas) {
        FObject* first = cell->getFirstChildFO();
        if (!first)
            return;
        FContextSave save(context, false);
        context->m_currentArea = &piece;
        context->setNextFO(first, false);
        for (int guard = 0; guard < kMaxWalk && context->nextFormatting(cell); ++guard) {
        }
        save.restore(context);
        return;
    }
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        ZuPtr<Area> copy = child->clone(true);
        piece.appendChild(copy.get());
    }
}

// The line-number record and the boxes positioned against the piece's content go with the piece.
void FlowReferenceArea::handOverSplitRecords(FlowReferenceArea& piece)
{
    if (m_lineNumberAreaInfo) {
        Area* first = m_lineNumberAreaInfo->first.get();
        if (!first || !first->isDescendantOf(this))
            piece.m_lineNumberAreaInfo = std::move(m_lineNumberAreaInfo);
    }
    for (const auto& [box, reference] : m_referenceRelativeAbsoluteAreas) {
        if (!box || !box->isDescendantOf(&piece))
            continue;
        if (reference && !reference->isDescendantOrSelfOf(&piece))
            continue;
        piece.addReferenceRelativeAbsoluteArea(box.get(), reference.get());
    }
}

} // namespace GyrEngine
