// FContext: the reserved re-layout, the tests that forbid re-layout now, and the start of one.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaChildren.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/floats/FloatAreaWalks.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The table cell area at or above `area`.
Area* enclosingCell(Area* area)
{
    return selfOrAncestorNamed(area, name::TableCell);
}

// Whether an area, or a following piece of it, still holds content that a re-layout would take back.
bool holdsContent(const Area* area)
{
    for (const Area* piece = area; piece; piece = piece->getNextContinued())
        for (const Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->isNormalArea() || zu_cast<FloatReferenceArea>(child))
                return true;
    return false;
}

// The side floats a split took out of the pieces in `pieces` for a re-layout to make again come back where no
// layout made them since and their anchors still stand in the piece, but for the piece `waiting`, whose own
// re-layout is still to come. A re-layout that took their anchors back makes them anew; any other one, a re-layout
// of a flow around the piece that restarts past the anchors, one that takes nothing back, or one refused, leaves
// nothing that would make them.
void restoreAwaitedFloats(std::vector<ZuPtr<Area>>& pieces, const Area* waiting)
{
    std::vector<ZuPtr<Area>> served;
    served.swap(pieces);
    for (ZuPtr<Area>& piece : served) {
        if (piece.get() == waiting) {
            pieces.push_back(std::move(piece));
            continue;
        }
        if (auto* flow = zu_cast<FlowReferenceArea>(piece.get()))
            flow->restoreFloatsNotMadeAgain();
    }
}

// The flow that a relocation into `destination` lays out again: the destination itself, the flow of the column it
// is, or that of the first column it holds.
FlowReferenceArea* flowToLayOutAgainIn(Area& destination)
{
    if (FlowReferenceArea* flow = floatwalk::flowOf(&destination))
        return flow;
    return floatwalk::firstColumnFlowIn(destination);
}

} // namespace

void FContext::awaitFloatsMadeAgain(Area* piece)
{
    const auto& pieces = m_piecesAwaitingFloats;
    if (piece && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
        m_piecesAwaitingFloats.emplace_back(piece);
}

void FContext::reserveReflow(Area* area, bool flag)
{
    if (!area)
        return;
    if (ancestorNamed(area, name::InlineViewport) || selfOrAncestorNamed(area, name::FootnoteRef))
        return;
    if (m_lastPage) {
        auto* flow = zu_cast<FlowReferenceArea>(area);
        if (!flow || !flow->isReflowable())
            return;
    }
    // The earliest request wins; a later one only replaces it when it contains it.
    if (!hasReservedReflow() || area->isPrecedingOf(m_reservedReflow.get()) || m_reservedReflow->isDescendantOf(area)) {
        m_reservedReflow = area;
        m_reservedFlag = flag;
    }
}

void FContext::leaveFloatsToReflow(Area* area, Area* next)
{
    if (!area)
        return;
    // An area passed over again relocates once, into the area named last.
    for (auto& [left, into] : m_floatsLeftToReflow)
        if (left == area) {
            into = next;
            return;
        }
    m_floatsLeftToReflow.emplace_back(area, next);
}

bool FContext::leavesFloatsToReflow(const Area* area) const
{
    return std::any_of(m_floatsLeftToReflow.begin(), m_floatsLeftToReflow.end(),
                       [area](const auto& left) { return left.first == area; });
}

void FContext::forgetFloatsLaidOutAgain(const Area* start)
{
    // The re-layout takes back its flow from a place in it on, with every later column and page, and splits
    // again what it lays out again; an area wholly before that flow keeps its relocation owed.
    const Area* flow = getCurrentFlowReferenceArea(const_cast<Area*>(start));
    const Area* from = flow ? flow : start;
    std::erase_if(m_floatsLeftToReflow, [from](const auto& left) {
        const Area* area = left.first.get();
        return !from || !area->isPrecedingOf(from) || from->isDescendantOf(area);
    });
}

void FContext::relocateFloatsLeftToReflow()
{
    if (m_floatsLeftToReflow.empty())
        return;
    std::vector<std::pair<ZuPtr<Area>, ZuPtr<Area>>> left;
    left.swap(m_floatsLeftToReflow);
    // A re-layout still to come is this context's reservation, or one that a save holds for when it is put back.
    const auto reservedInside = [this](const Area* area) {
        const Area* reserved = getReservedReflow();
        if (reserved && reserved->isDescendantOf(area))
            return true;
        return std::any_of(m_saves.begin(), m_saves.end(), [area](const FContextSave* save) {
            const FContext* saved = save->getSaved();
            const Area* held = saved ? saved->getReservedReflow() : nullptr;
            return held && held->isDescendantOf(area);
        });
    };
    for (const auto& [area, next] : left) {
        if (reservedInside(area.get())) {
            m_floatsLeftToReflow.emplace_back(area, next);
            continue;
        }
        // An area a re-layout took off its page, or whose destination it took, has nothing to relocate any more.
        auto* holder = zu_cast<AbsoluteReferenceArea>(area.get());
        Area* destination = next ? next.get() : holder ? holder->getNextContinued() : nullptr;
        if (!holder || !holder->getContainingPage() || !destination || !destination->getContainingPage())
            continue;
        // What the floats now take in the destination, or the room they left there, is laid out again.
        if (holder->relocateFloatReferenceArea(next.get()))
            reserveReflow(flowToLayOutAgainIn(*destination), false);
    }
}

bool FContext::hasReservedReflow() const
{
    return m_reservedReflow && m_reservedReflow->getContainingPage() && holdsContent(m_reservedReflow.get());
}

Area* FContext::getReservedReflow() const
{
    return hasReservedReflow() ? m_reservedReflow.get() : nullptr;
}

void FContext::clearReservedReflow()
{
    m_reservedReflow = nullptr;
    m_reservedFlag = false;
}

namespace {

// Re-layout waits while the cursor stands on no object, or inside what a page's own formatting makes (folio
// prefixes and suffixes, index citation lists).
bool isReflowImpossible(const FContext& context)
{
    FObject* fo = context.m_currentFO;
    if (!fo)
        return true;
    if (fo->isCSS())
        return false;
    for (FObject* o = fo; o; o = zu_cast<FObject>(o->getParentNode())) {
        if (!o->isFO())
            break;
        switch (o->getFOName()) {
        case name::folio_prefix:
        case name::folio_suffix:
        case name::index_page_citation_list:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A re-layout given up on leaves the layout it would have changed: that is reported as an overflow of the object
// whose area it started from.
void reportReflowGivenUp(const FContext& context, Area* start)
{
    const FObject* fo = nullptr;
    for (const Area* area = start; area && !fo; area = area->getParentArea())
        fo = area->getFObject();
    if (!fo)
        fo = context.m_currentFO;
    if (fo)
        fo->issueAreaOverflow(fo, 0.0f, 0.0f, start, UnicodeString());
}

// A re-layout from the place where the last one brought the cursor back, with no page made since, repeats it; one
// that repeats more often than this would never end, and the layout reached stays (reported once).
constexpr int kMaxRepeatedReflows = 16;
// Two places whose requests take turns, with no page made since, repeat each other: a turn is two requests, and a
// layout that settles so may take a dozen turns (a float in a cell below a table's header, asking for its cell, and
// the page it stands on, whose re-layout makes it anew), so their cap counts more of them.
constexpr int kMaxTurnsOfTwoPlaces = 32;

bool isRepeatedReflow(FContext& context, Area* start)
{
    const void* cursor = context.m_currentFO;
    if (context.m_reflowCursor != cursor || context.m_reflowPageCount != context.m_absolutePageNumber) {
        // Back where the request before the last one was made, on the same page: the two take turns.
        const bool turns = context.m_reflowCursorBefore == cursor && context.m_reflowCursor &&
                           context.m_reflowPageCount == context.m_absolutePageNumber;
        context.m_reflowCursorBefore = context.m_reflowCursor;
        context.m_reflowCursor = cursor;
        context.m_reflowPageCount = context.m_absolutePageNumber;
        if (!turns) {
            context.m_repeatedReflows = 0;
            context.m_reflowsTakeTurns = false;
            return false;
        }
        context.m_reflowsTakeTurns = true;
    }
    const int cap = context.m_reflowsTakeTurns ? 2 * kMaxTurnsOfTwoPlaces : kMaxRepeatedReflows;
    if (++context.m_repeatedReflows <= cap)
        return false;
    if (context.m_repeatedReflows == cap + 1)
        reportReflowGivenUp(context, start);
    return true;
}

// A re-layout asked for in a round of re-layouts on one page (see FContext::m_runningReflows): the request caught in
// the round is refused, and so is every one asked for at its depth or deeper until formatting is back above it. A
// round may settle after a turn or two (a cell spanning rows beside floats is laid out again so), and is taken to be
// one that changes nothing after this many turns, on XSL-FO and CSS pages alike.
constexpr int kMaxRoundTurns = 8;

bool isCaughtInRound(FContext& context, const Area* start)
{
    if (context.m_roundDepth >= 0 && context.m_nestedReflows < context.m_roundDepth)
        context.m_roundDepth = -1;
    if (context.m_roundDepth >= 0)
        return true;
    if (context.m_runningReflows.empty())
        return false;
    const FContext::RunningReflow& innermost = context.m_runningReflows.back();
    if (innermost.roundTurns < kMaxRoundTurns || innermost.start != start ||
        innermost.pageCount != context.m_absolutePageNumber)
        return false;
    context.m_roundDepth = context.m_nestedReflows;
    return true;
}

// A re-layout asked for while `FContext::kMaxNestedReflows` are formatting again, one inside the other, is refused:
// the layout reached stays (reported once in the run). Each re-layout is formatted within the one that asked for it,
// so a chain of them that never ends would otherwise end only when the stack ran out.
bool isNestedTooDeep(FContext& context, Area* start)
{
    if (context.m_nestedReflows < FContext::kMaxNestedReflows)
        return false;
    if (!context.m_nestedReflowsReported) {
        context.m_nestedReflowsReported = true;
        reportReflowGivenUp(context, start);
    }
    return true;
}

// Whether the cursor, on `fo` (at its end when `leaving`), stands further in the document than it stood on
// `furthest`. Leaving an object comes after all its content; an object of another tree counts as further.
bool standsFurther(const FObject* fo, bool leaving, const FObject* furthest, bool furthestLeaving)
{
    if (!furthest)
        return true;
    if (fo == furthest)
        return leaving && !furthestLeaving;
    if (furthest->isDescendantOf(fo))
        return leaving;
    if (fo->isDescendantOf(furthest))
        return !furthestLeaving;
    return !fo->isPrecedingOf(furthest);
}

// Re-layouts asked for while this many pages were made since the cursor last reached a point further on: each
// of them takes back content that the pages made since did not take on, so a layout that keeps making pages that
// way would never end, and the layout reached stays (reported once for the stall). A re-layout that takes a page
// back lowers the page count, so a round of re-layouts that takes a page back and makes it again leaves the count
// where it stood: the pages made, counted as they are made, have a cap of their own, above the few times laying a
// page out again for its footnotes and floats makes it again.
constexpr int kMaxPagesWithoutProgress = 16;
constexpr int kMaxPagesMadeWithoutProgress = 64;

bool isStalledReflow(FContext& context, Area* start)
{
    FObject* fo = context.m_currentFO;
    if (!fo)
        return false;
    const std::int32_t pages = context.m_absolutePageNumber;
    if (pages > context.m_reflowLastPageCount)
        context.m_reflowPagesMade += pages - context.m_reflowLastPageCount;
    context.m_reflowLastPageCount = pages;
    if (standsFurther(fo, context.m_leaving, context.m_reflowFurthestFO.get(), context.m_reflowFurthestLeaving)) {
        context.m_reflowFurthestFO = fo;
        context.m_reflowFurthestLeaving = context.m_leaving;
        context.m_reflowFurthestPageCount = pages;
        context.m_reflowPagesMade = 0;
        context.m_reflowStallReported = false;
        return false;
    }
    // A page left keeping something since is progress as well: page floats that each fill a page are placed one
    // page after the other while the cursor stands at the end of the content that anchored them. A page made again
    // after a re-layout took it back is no further than it was.
    if (context.m_furthestKeepingPage > context.m_reflowFurthestPageCount) {
        context.m_reflowFurthestPageCount = context.m_furthestKeepingPage;
        context.m_reflowPagesMade = std::max(0, pages - context.m_furthestKeepingPage);
        context.m_reflowStallReported = false;
    }
    if (pages - context.m_reflowFurthestPageCount <= kMaxPagesWithoutProgress &&
        context.m_reflowPagesMade <= kMaxPagesMadeWithoutProgress)
        return false;
    if (!context.m_reflowStallReported) {
        context.m_reflowStallReported = true;
        reportReflowGivenUp(context, start);
    }
    return true;
}

// Whether `fo` stands in the tree of its document still.
bool standsInItsDocument(const FObject& fo)
{
    const ZuCommonNS::ZuNode* top = &fo;
    while (const ZuCommonNS::ZuNode* parent = top->getParentNode())
        top = parent;
    return top == fo.getOwnerDocument();
}

} // namespace

bool FContext::standsFurtherInTheDocument(const TextArea& word, const FObject* fo, int offset)
{
    const FObject* own = word.getFObject();
    if (!fo)
        return true;
    if (own == fo)
        return word.getSourceOffset() > offset;
    return own && fo->isPrecedingOf(own);
}

bool FContext::keepsWordsFurther(const TextArea* word)
{
    if (!word)
        return false;
    // Page freeing takes the objects of the pages output out of the document: a word kept on such a page stands
    // before every word kept since, though document order, asked across the two trees, answers no for all of them.
    if (m_furthestKeptWord && !standsInItsDocument(*m_furthestKeptWord))
        m_furthestKeptWord = nullptr;
    if (!standsFurtherInTheDocument(*word, m_furthestKeptWord.get(), m_furthestKeptWordOffset))
        return false;
    m_furthestKeptWord = word->getFObject();
    m_furthestKeptWordOffset = word->getSourceOffset();
    return true;
}

const TextArea* FContext::lastWordIn(const Area* area)
{
    for (const Area* child = area->getLastChildArea(); child; child = child->getPreviousSiblingArea()) {
        if (child->isTextArea())
            return static_cast<const TextArea*>(child);
        const ZuName group = child->getRowGroupType();
        if (group == name::table_header || group == name::table_footer)
            continue;
        if (const TextArea* word = lastWordIn(child))
            return word;
    }
    return nullptr;
}

bool FContext::holdsWords(const Area* area)
{
    if (area->isTextArea())
        return true;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (holdsWords(child))
            return true;
    return false;
}

void FContext::checkReservedReflow()
{
    // Mostly nothing is reserved and no float waits: then there is nothing to clear or relocate, wherever the cursor
    // stands, and whether it stands where no re-layout can start (a walk up through every object around it, asked
    // at every step of formatting) need not be asked.
    if (!m_reservedReflow && !m_reservedFlag && m_floatsLeftToReflow.empty())
        return;
    if (m_holdReservedReflow || m_splittingTrialCopy)
        return;
    if (isReflowImpossible(*this))
        return;
    if (hasReservedReflow()) {
        Area* reservedCell = enclosingCell(m_reservedReflow.get());
        Area* currentCell = enclosingCell(m_currentArea.get());
        // A cell's request waits until the row of that cell is done.
        if (reservedCell && currentCell && reservedCell != currentCell &&
            reservedCell->getTableRowNumber() == currentCell->getTableRowNumber())
            return;
        ZuPtr<Area> area = m_reservedReflow;
        m_reflowPostponed = false;
        m_reflowBesideRestoredFloats = nullptr;
        prepareReflow(area.get(), m_reservedFlag);
        const Area* besideRestoredFloats = m_reflowBesideRestoredFloats;
        m_reflowBesideRestoredFloats = nullptr;
        if (m_reflowPostponed)
            return;
        // The request of a piece that a float taken out for this re-layout came back to, over lines laid out
        // without it, stands, to be served in its turn.
        if (besideRestoredFloats && m_reservedReflow.get() == besideRestoredFloats && hasReservedReflow()) {
            relocateFloatsLeftToReflow();
            return;
        }
    }
    clearReservedReflow();
    relocateFloatsLeftToReflow();
}

bool FContext::prepareReflow(Area* area, bool flag)
{
    if (!area || m_splittingTrialCopy || isReflowImpossible(*this) || m_footnoteMode || m_sidenoteMode)
        return false;
    ZuPtr<Area> start = area;
    if (hasReservedReflow() && m_reservedReflow->isPrecedingOf(area)) {
        start = m_reservedReflow;
        flag = m_reservedFlag;
    }
    auto* flow = zu_cast<FlowReferenceArea>(start.get());
    // While a float's break-before moves the object's block on, a flow whose content is aligned is not laid out
    // again: moving its content would undo the break being made.
    FObject* fo = m_currentFO;
    if (fo && fo->hasFlag(FOFlag::BreakingBeforeAnchor) && flow && flow->getDisplayAlign() != name::auto_)
        return false;
    // A flow that page making carried over onto a new page has no column here to lay out again: the request
    // waits, reserved, until the flow goes on where it was carried.
    if (const auto* carried = zu_cast<FOFlow>(m_currentFlow); carried && carried->m_suspended) {
        const auto* column = zu_cast<ColumnReferenceArea>(start->getParentArea());
        if (column && column->getColumnNumber() > column->getColumnCount())
            return false;
    }
    // A re-layout reserved for a piece that a split took side floats out of, for it to make them again, is served
    // by this one only when it takes something back: one that finds nothing leaves that request standing.
    const auto* reservedFlow = zu_cast<FlowReferenceArea>(m_reservedReflow.get());
    ZuPtr<Area> laterReserved =
        hasReservedReflow() && m_reservedReflow != start && reservedFlow && reservedFlow->awaitsRemadeFloats()
            ? m_reservedReflow
            : nullptr;
    const bool laterFlag = m_reservedFlag;
    clearReservedReflow();
    const bool followsAnother = m_reflowCursor != m_currentFO;
    if (!isReflowableFlow() || isCaughtInRound(*this, start.get()) || isRepeatedReflow(*this, start.get()) ||
        isStalledReflow(*this, start.get()) || isNestedTooDeep(*this, start.get())) {
        restoreAwaitedFloats(m_piecesAwaitingFloats, nullptr);
        relocateFloatsLeftToReflow();
        return false;
    }
    Reflower reflower(start.get(), flag);
    reflower.setFollowsAnother(followsAnother);
    if (reflower.rewind()) {
        restoreAwaitedFloats(m_piecesAwaitingFloats, nullptr);
        forgetFloatsLaidOutAgain(start.get());
        throw Reflower(reflower);
    }
    if (reflower.isPostponed()) {
        m_reservedReflow = start;
        m_reservedFlag = flag;
        m_reflowPostponed = true;
        return false;
    }
    // This re-layout took nothing back: the floats taken out for it, or for a request it stood for, stand again.
    restoreAwaitedFloats(m_piecesAwaitingFloats, laterReserved.get());
    if (laterReserved) {
        m_reservedReflow = laterReserved;
        m_reservedFlag = laterFlag;
    }
    reflower.reflowFloat();
    if (flow) {
        flow->recalcContentPosition();
        if (flow->isFinished())
            flow->refinish();
    }
    relocateFloatsLeftToReflow();
    return false;
}

bool FContext::reflow(Area* area)
{
    Reflower reflower(area, false);
    return reflower.rewind() && reflower.reflow();
}

bool FContext::isReflowableFlow() const
{
    auto* sequence = zu_cast<FOPageSequence>(m_currentPageSequence);
    if (!sequence || sequence->isCSS())
        return true;
    return static_cast<FObject*>(sequence->m_mainFlow) == m_currentFlow;
}

bool FContext::refusesReflow() const
{
    if (m_nestedReflows >= kMaxNestedReflows || (m_roundDepth >= 0 && m_nestedReflows >= m_roundDepth))
        return true;
    return m_reflowCursor == m_currentFO && m_reflowPageCount == m_absolutePageNumber &&
           m_repeatedReflows >= (m_reflowsTakeTurns ? 2 * kMaxTurnsOfTwoPlaces : kMaxRepeatedReflows);
}

bool FContext::isReflowAvailable() const
{
    return isReflowableFlow() && m_currentPage && m_currentPage->getAbsPageNumber() >= m_absolutePageNumber;
}

} // namespace GyrEngine
