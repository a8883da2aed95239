// Reflower: formatting forward again after a rewind, and placing the floats of the start area anew.
#include "areas/AreaAncestors.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuNodeIterator.h"
#include "common/ZuScopedValue.h"
#include "common/ZuTreeIterator.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "fotree/FOFlags.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "fotree/MarkerList.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"
#include "text/QmBidiManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

FObject* parentFO(const FObject* fo)
{
    auto* parent = fo ? zu_cast<FObject>(fo->getParentNode()) : nullptr;
    return parent && parent->isFO() ? parent : nullptr;
}

FObject* enclosingFlowObject(const FObject* fo)
{
    for (FObject* o = parentFO(fo); o; o = parentFO(o))
        if (o->getFOName() == name::flow)
            return o;
    return nullptr;
}

ZuName breakValue(const FObject* fo, FPName property)
{
    return fo->getComputedProperty(property).getNameValue();
}

// The markers registered after the cursor are registered again as formatting meets them anew.
void dropLaterMarkers(FContext& context, const Area* start)
{
    const FObject* cursor = context.m_currentFO;
    if (!cursor)
        return;
    const bool css = start->isCSS();
    const FObject* flow = enclosingFlowObject(cursor);
    if (!context.m_markers)
        return;
    std::vector<FOMarker*> later;
    context.m_markers->forEach([&](FOMarker* marker) {
        if (marker && cursor->isPrecedingOf(marker) && (css || enclosingFlowObject(marker) == flow))
            later.push_back(marker);
    });
    for (FOMarker* marker : later)
        context.m_markers->remove(marker);
}

// What the cursor will visit next, without moving it.
FObject* peekNext(FContext& context, bool& leaving)
{
    FObject* fo = context.nextFO();
    leaving = context.m_leaving;
    if (fo)
        context.previousFO();
    return fo;
}

// The last area of the current area that `fo` generated (searched backwards over the area siblings), or null.
Area* lastAreaOf(FContext& context, const FObject* fo)
{
    Area* current = context.m_currentArea.get();
    for (Area* child = current ? current->getLastChildArea() : nullptr; child; child = child->getPreviousSiblingArea())
        if (child->getFObject() == fo)
            return child;
    return nullptr;
}

// Detaches the last area of the current area that `fo` generated. The floats it holds are removed by layout with
// it, their objects marked to make them again in the cell laid out anew: whatever still holds the old cell keeps its
// floats alive, and a side float that found its area alive though on no page kept it and made none, its words lost.
void detachLastAreaOf(FContext& context, const FObject* fo)
{
    Area* area = lastAreaOf(context, fo);
    if (!area)
        return;
    ZuCommonNS::ZuNodeIterator descendants = area->getIterator();
    while (ZuCommonNS::ZuNode* node = descendants.nextNode())
        if (auto* floatArea = zu_cast<FloatReferenceArea>(node))
            floatArea->clear();
    context.m_currentArea->removeChild(area);
}

bool isWithin(const FObject* fo, const FObject* ancestor)
{
    return fo && (fo == ancestor || fo->isDescendantOf(ancestor));
}

// A cell just left in a row that goes on from an earlier page, beside a cell spanning rows that went on too: the
// fresh layout has made only some of the row's cells again. Every cell of the row gets its area back before the
// re-layout may stop: the first one without an area is the next to format, and an unfinished one that holds the
// recorded position is laid out again. The cells after the one just left that keep their areas are told so (their
// note calls count). True when the loop is to be left (every cell has its area and the recorded position lies in the
// row); false when the ordinary stop test decides.
bool repairRowOfSpanningCell(FContext& context, const FObject* cell, const FObject* cursorFO)
{
    auto* spanning = zu_cast<TableCellArea>(lastAreaOf(context, cell));
    Area* row = context.m_currentArea.get();
    if (!spanning || !row || spanning->getRowspan() < 2 || !spanning->hasFlag(AreaFlag::HasPrevious))
        return false;
    if (spanning->getTableRowNumber() >= row->getTableRowNumber() && !row->hasFlag(AreaFlag::HasPrevious))
        return false;
    FObject* rowFO = row->getFObject();
    if (!rowFO || !rowFO->isFO() || rowFO->getFOName() != name::table_row)
        return false;

    bool started = false;
    std::vector<std::pair<FObject*, Area*>> kept;
    for (ZuCommonNS::ZuNode* node = rowFO->getFirstChild(); node; node = node->getNextSibling()) {
        auto* child = zu_cast<FObject>(node);
        if (!child || !child->isFO())
            continue;
        if (!started && (child->isPoints() || child->isMarker()))
            continue;
        started = true;
        Area* area = row->getFirstChildArea();
        while (area && area->getFObject() != child)
            area = area->getNextSiblingArea();
        if (!area) {
            context.setNextFO(child, false);
            return false;
        }
        if (!area->isFinished() && isWithin(cursorFO, child))
            context.reserveReflow(area, false);
        if (cell->isPrecedingOf(child))
            kept.emplace_back(child, area);
    }
    for (const auto& [child, area] : kept)
        child->keptByReflow(area);
    context.setNextFO(rowFO, true);
    return isWithin(cursorFO, rowFO);
}

// What the main loop changes around formatting a caught request again, and puts back after it.
class CaughtRequest
{
public:
    CaughtRequest(FContext& context, const Reflower& request)
        : m_context(&context), m_noPageBreak(context.m_noPageBreak), m_breakFloatMode(context.m_inReflow),
          m_openBefore(context.m_saves)
    {
        if (!context.m_noPageBreak) {
            auto* flow = zu_cast<FlowReferenceArea>(request.getStartArea());
            if (flow && !flow->isReflowSplit())
                context.m_noPageBreak = true;
        }
        context.m_breakFloat = false;
    }

    // The object the cursor stands on once the request is formatted again.
    FObject* close() const
    {
        FContext& context = *m_context;
        context.m_noPageBreak = m_noPageBreak;
        // A save opened in the re-layout and still open after it (a float whose content goes on) copied the flag
        // raised for the re-layout; it puts back the flag as it now is, or every page break after it would be lost.
        for (FContextSave* save : context.m_saves)
            if (FContext* copy = save->getSaved();
                copy && std::find(m_openBefore.begin(), m_openBefore.end(), save) == m_openBefore.end())
                copy->m_noPageBreak = m_noPageBreak;
        context.m_inReflow = m_breakFloatMode;
        context.m_reflowing = false;
        if (context.m_currentFO)
            return context.m_currentFO;
        return context.previousFO();
    }

private:
    FContext* m_context;
    bool m_noPageBreak;
    bool m_breakFloatMode;
    std::vector<FContextSave*> m_openBefore;
};

// A re-layout on the context's list of those formatting again while it runs (FContext::m_runningReflows).
class RunningReflowScope
{
public:
    RunningReflowScope(FContext& context, const Reflower& request) : m_context(context)
    {
        std::vector<FContext::RunningReflow>& running = context.m_runningReflows;
        const FContext::RunningReflow* within = running.empty() ? nullptr : &running.back();
        const bool repeats =
            within && within->start == request.getStartArea() && within->cursor == request.getCursorFO() &&
            within->cursorAtEnd == request.isCursorAtEnd() && within->pageCount == request.getPageCount();
        const int turns = repeats && (request.followsAnother() || within->roundTurns > 0) ? within->roundTurns + 1 : 0;
        running.push_back(
            {request.getStartArea(), request.getCursorFO(), request.isCursorAtEnd(), request.getPageCount(), turns});
    }
    ~RunningReflowScope() { m_context.m_runningReflows.pop_back(); }
    RunningReflowScope(const RunningReflowScope&) = delete;
    RunningReflowScope& operator=(const RunningReflowScope&) = delete;

private:
    FContext& m_context;
};

} // namespace

// Formatting forward again after a rewind, one step of the main loop at a time, until it is back where the request
// was made: what the steps share. A request caught at one of its steps that stops where it stops is joined: it is
// formatted on in this loop, and once it is back, the loop goes on as the request it joined, as its own re-layout
// would have returned to it. A box of columns over many pages makes each page within the re-layout of the page
// before, every one stopping at the box's end: joined, they follow one another rather than nest.
class FormattingAgain
{
public:
    FormattingAgain(FContext& context, const Reflower& request, FlowReferenceArea* flow)
        : m_context(context), m_request(request, flow)
    {
    }

    void run();
    // Takes over `request`, thrown at the step being made: false when it stops elsewhere than this one.
    bool join(const Reflower& request);

private:
    // What a request formats again by.
    struct Request
    {
        Request(const Reflower& request, FlowReferenceArea* flow);

        FlowReferenceArea* flow;
        FObject* cursorFO;
        bool cursorAtEnd;
        bool wholeFlow;
        std::int32_t pageCount;
        unsigned bidiStatus;
        // Where the rewind removed whole pages, each object entered is told that formatting starts again (a CSS
        // element puts its counters back), until one answers that this is done.
        bool startReflowDone;
        // The first step in a start flow cut at a break condition is formatted without the flow's split for a
        // re-layout.
        bool splitStep = false;
        // A column break that an object left asked for after it, honoured by the next object entered.
        ZuName pendingColumnBreak = name::auto_;
    };
    // A joined request, and the one it joined, to go on with once it is back.
    struct Joined
    {
        Reflower request;
        CaughtRequest caught;
        Request joinedTo;
    };

    void formatUntilBack();
    FObject* leaveJoined();
    void enter(FObject* fo);
    FObject* formatStep(FObject* fo, bool atEnd);
    FObject* joinableStep();
    FObject* formatThroughAColumnBreak();
    bool isDoneAfter(FObject* reached, bool reachedAtEnd);
    bool passedTheSplitText(FObject* reached, bool reachedAtEnd) const;

    FContext& m_context;
    Request m_request;
    std::vector<Joined> m_joined;
    bool m_joinedAtStep = false;
};

FormattingAgain::Request::Request(const Reflower& request, FlowReferenceArea* flow)
    : flow(flow), cursorFO(request.getCursorFO()), cursorAtEnd(request.isCursorAtEnd()),
      wholeFlow(request.isWholeFlow()), pageCount(request.getPageCount()), bidiStatus(request.m_bidiStatus),
      startReflowDone(!request.werePagesRemoved())
{
    const auto* startFlow = zu_cast<FlowReferenceArea>(request.getStartArea());
    splitStep = startFlow && startFlow->getBreakCondition().value != name::auto_ && startFlow->isReflowSplit();
}

void FormattingAgain::run()
{
    formatUntilBack();
    while (!m_joined.empty()) {
        FObject* reached = leaveJoined();
        m_request.splitStep = false;
        if (reached && !isDoneAfter(reached, m_context.m_leaving))
            formatUntilBack();
    }
}

void FormattingAgain::formatUntilBack()
{
    for (;;) {
        if (m_request.wholeFlow && m_request.flow && m_request.flow->isFinished())
            return;
        bool atEnd = false;
        FObject* fo = peekNext(m_context, atEnd);
        if (!fo || (fo == m_request.cursorFO && !m_request.cursorAtEnd))
            return;
        if (!atEnd)
            enter(fo);
        FObject* reached = formatStep(fo, atEnd);
        m_request.splitStep = false;
        if (std::exchange(m_joinedAtStep, false))
            continue;
        if (!reached || isDoneAfter(reached, m_context.m_leaving))
            return;
    }
}

bool FormattingAgain::join(const Reflower& request)
{
    // A whole-flow request stops where its flow is finished, which another request need not share. One made with
    // no page made since the one it would join began does not go on from it, but repeats it: it is formatted within
    // it, where the caps on re-layouts stop a chain of them that would never end. Joined are the requests of page
    // making that lays the content going on out again on each new page: the page made at the end of a CSS box of
    // columns, a table cell running on over pages of other sizes.
    if (!request.getStartArea() || m_request.wholeFlow || request.isWholeFlow() ||
        request.getCursorFO() != m_request.cursorFO || request.isCursorAtEnd() != m_request.cursorAtEnd ||
        request.getPageCount() <= m_request.pageCount)
        return false;
    m_joined.push_back(Joined{request, CaughtRequest(m_context, request), m_request});
    Reflower& joined = m_joined.back().request;
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(joined.getStartArea()));
    m_context.m_currentTextArea = nullptr;
    m_context.m_inReflow = true;
    joined.beginFormattingAgain(m_context);
    m_request = Request(joined, flow);
    m_joinedAtStep = true;
    return true;
}

// The last request joined is back: it is ended as its own re-layout would have been, and the one it joined goes
// on. The object the cursor stands on.
FObject* FormattingAgain::leaveJoined()
{
    Joined joined = std::move(m_joined.back());
    m_joined.pop_back();
    joined.request.endFormattingAgain(m_context);
    m_request = joined.joinedTo;
    return joined.caught.close();
}

void FormattingAgain::enter(FObject* fo)
{
    if (!m_request.startReflowDone)
        m_request.startReflowDone = fo->startReflow();
    if (m_request.wholeFlow)
        fo->deleteResultProperties();
    if (fo->isFO() && fo->getFOName() == name::table_cell)
        detachLastAreaOf(m_context, fo);
}

FObject* FormattingAgain::formatStep(FObject* fo, bool atEnd)
{
    if (m_request.splitStep && m_request.flow) {
        m_request.flow->setReflowSplit(false);
        FObject* reached = m_context.nextFormatting(nullptr);
        m_request.flow->setReflowSplit(true);
        return reached;
    }
    if (atEnd) {
        if (m_request.pendingColumnBreak == name::auto_)
            m_request.pendingColumnBreak = breakValue(fo, fp::break_after);
        return joinableStep();
    }
    if (fo == m_request.cursorFO || (!m_context.m_noPageBreak && m_request.flow && m_request.flow->isReflowSplit()))
        return joinableStep();
    if (m_request.flow &&
        (m_request.pendingColumnBreak == name::column || breakValue(fo, fp::break_before) == name::column))
        return formatThroughAColumnBreak();
    return joinableStep();
}

// A step that nothing waits to follow up: a request caught at it may be joined.
FObject* FormattingAgain::joinableStep()
{
    m_context.m_joinableReflow = this;
    return m_context.nextFormatting(nullptr);
}

// A column break met while formatting again is honoured: overflow checks may make the column.
FObject* FormattingAgain::formatThroughAColumnBreak()
{
    const bool noPageBreak = m_context.m_noPageBreak;
    const bool reflowSplit = m_request.flow->isReflowSplit();
    m_context.m_noPageBreak = false;
    m_request.flow->setReflowSplit(true);
    FObject* reached = m_context.nextFormatting(nullptr);
    if (m_request.flow->hasFlag(AreaFlag::HasNext) || (reached && !reached->isInline()))
        m_request.pendingColumnBreak = name::auto_;
    m_context.m_noPageBreak = noPageBreak;
    m_request.flow->setReflowSplit(reflowSplit);
    return reached;
}

// Whether formatting is back where the request was made once it has reached `reached` (left it, with
// `reachedAtEnd`).
bool FormattingAgain::isDoneAfter(FObject* reached, bool reachedAtEnd)
{
    if (reached == m_request.cursorFO && (reachedAtEnd || !m_request.cursorAtEnd)) {
        // When the request was made the block's own paragraph context was still open, one bidi status above the
        // present one: stopping at the block's end opens it again.
        GyrText::QmBidiManager* manager = reachedAtEnd ? m_context.getBidiManager() : nullptr;
        if (manager && m_request.bidiStatus == manager->getBidiStatus() + 1 && m_request.cursorFO->isBlock() &&
            !m_request.cursorFO->hasFlag(FOFlag::EmbedResetPushed))
            Bidi::pushResetEmbedLevel(m_request.cursorFO);
        return true;
    }
    if (passedTheSplitText(reached, reachedAtEnd))
        return true;
    if (reachedAtEnd && reached->isFO() && reached->getFOName() == name::table_cell &&
        repairRowOfSpanningCell(m_context, reached, m_request.cursorFO))
        return true;
    // Until as many pages are made again as there were, formatting goes on wherever it stands.
    if (m_context.m_absolutePageNumber < m_request.pageCount)
        return false;
    // An object after the recorded one has just been left. One inside it is not after its end, where a request
    // made as it was left stood: the rest of a table cell laid out beside cells that went on over pages was lost
    // when the re-layout stopped at the end of the cell's first block.
    return reachedAtEnd && m_request.cursorFO && m_request.cursorFO->isPrecedingOf(reached) &&
           !(m_request.cursorAtEnd && reached->isDescendantOf(m_request.cursorFO));
}

// A text split by the rewind: the recorded text node lies before the one formatting reached, with nothing but text
// between them.
bool FormattingAgain::passedTheSplitText(FObject* reached, bool reachedAtEnd) const
{
    if (!m_request.cursorFO || !zu_cast<TextFO>(reached) || !zu_cast<TextFO>(m_request.cursorFO) ||
        m_request.cursorAtEnd != reachedAtEnd)
        return false;
    for (ZuCommonNS::ZuNode* node = reached->getPreviousSibling(); node; node = node->getPreviousSibling()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo || !fo->isFO())
            continue;
        if (!zu_cast<TextFO>(fo))
            return false;
        if (fo == m_request.cursorFO)
            return true;
    }
    return false;
}

bool Reflower::reflow()
{
    FContext* context = m_start ? m_start->getFContext() : nullptr;
    if (!context)
        return true;
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_start.get()));
    context->m_currentTextArea = nullptr;
    context->m_inReflow = true;
    beginFormattingAgain(*context);
    {
        const RunningReflowScope running(*context, *this);
        FormattingAgain(*context, *this, flow).run();
    }
    endFormattingAgain(*context);
    return true;
}

// The objects the cursor stood in are told that their content is formatted again, the markers registered after it
// are forgotten, and the floats of the start area are placed anew.
void Reflower::beginFormattingAgain(FContext& context)
{
    FObject* cursorFO = m_cursorFO.get();
    bool leaving = false;
    if (FObject* parent = parentFO(peekNext(context, leaving)); parent && cursorFO && cursorFO->isDescendantOf(parent))
        for (FObject* fo = cursorFO; fo && fo != parent; fo = parentFO(fo))
            fo->beforeReflow();
    dropLaterMarkers(context, m_start.get());
    if (reflowFloat())
        if (auto* startFlow = zu_cast<FlowReferenceArea>(m_start.get()))
            startFlow->recalcContentPosition();
}

FObject* Reflower::formatAgainCaught(FContext& context, const Reflower& request, FormattingAgain* running)
{
    if (running && running->join(request))
        return context.m_currentFO;
    Reflower reflower(request);
    const CaughtRequest caught(context, reflower);
    {
        // Counted while it formats again, also when a restart or a further re-layout leaves it by a throw.
        const ZuCommonNS::ZuScopedValue nesting(context.m_nestedReflows, context.m_nestedReflows + 1);
        reflower.reflow();
    }
    return caught.close();
}

void Reflower::endFormattingAgain(FContext& context) const
{
    if (m_wholeFlow)
        dropResultsUpToCursor(context);
    if (context.m_currentFootnoteArea)
        context.m_currentFootnoteArea->refinish();
    if (context.m_currentSidenoteArea)
        context.m_currentSidenoteArea->refinish();
    if (m_bidiManager && m_bidiManager != context.m_bidiManager)
        context.m_bidiManager = m_bidiManager;
    context.m_inReflow = false;
    context.m_reflowing = true;
}

// Whole-flow mode: the objects between where formatting stopped and the recorded position lose the results that
// an earlier layout left on them.
void Reflower::dropResultsUpToCursor(FContext& context) const
{
    ZuCommonNS::ZuTreeIterator walk = context.m_cursor;
    while (ZuCommonNS::ZuNode* node = walk.nextNode()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo)
            continue;
        const bool leaving = walk.isLeaving();
        if (fo == m_cursorFO.get()) {
            if (leaving || !m_cursorAtEnd)
                break;
        }
        if (!leaving)
            fo->deleteResultProperties();
    }
}

bool Reflower::reflowFloat()
{
    FContext* context = m_start ? m_start->getFContext() : nullptr;
    if (!context)
        return false;
    const bool breakFloatMode = context->m_inReflow;
    context->m_inReflow = true;
    FContextSave guard(context, true);
    if (m_start.get() != FContext::getCurrentFlowReferenceArea(context->m_currentArea.get())) {
        context->m_currentArea = m_start;
        context->m_currentLineArea = nullptr;
    }

    bool placed = false;
    auto replace = [&placed](AbsoluteReferenceArea* area) {
        if (!area)
            return false;
        const bool changed = area->reflowFloat();
        if (area->hasAbsoluteFloatArea(nullptr)) {
            area->notifyAddFloatReferenceArea(nullptr);
            placed = true;
        }
        placed = placed || changed;
        return changed;
    };
    if (auto* column = zu_cast<ColumnReferenceArea>(m_start->getParentArea())) {
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(column->getParentArea())) {
            const bool changed = replace(columns);
            ColumnReferenceArea* first = columns->getFirstColumn();
            FlowReferenceArea* firstFlow = first ? first->getFlowReferenceArea() : nullptr;
            Area* n = firstFlow ? firstFlow->getFirstChildNormalArea() : nullptr;
            if (changed && first != column && n && columns->hasAbsoluteFloatArea(n))
                context->reserveReflow(firstFlow, false);
        }
        replace(column);
    }
    replace(zu_cast<FlowReferenceArea>(m_start.get()));
    // A page float stands in the region's reference area: one carried onto a page of another width or height is
    // laid out again there too, while the region's other floats stand as they were placed.
    if (auto* region = properAncestor<RegionReferenceArea>(m_start.get()); region && region->needReflowFloat())
        replace(region);

    Area* first = m_start->getFirstChildArea();
    while (first && first->getAreaName() != name::RelativeFloat)
        first = first->getNextSiblingArea();
    // Laying a float out again replaces its area: the walk holds on to the one after it first.
    ZuPtr<Area> next;
    for (Area* child = first; child && zu_cast<RelativeFloatArea>(child); child = next.get()) {
        next = child->getNextSiblingArea();
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea->needReflow())
            continue;
        const bool offBothWays = !ZuLength::nearlyZero(floatArea->getPosition(QmSide_before)) &&
                                 !ZuLength::nearlyZero(floatArea->getPosition(QmSide_after));
        if (floatArea->getFloatMove() == FloatReferenceArea::Relocated && offBothWays) {
            floatArea->setFloatMove(FloatReferenceArea::Relayout);
            floatArea->setAnchorPosition(NAN);
        } else {
            floatArea->reflow();
            placed = true;
        }
    }

    context->m_inReflow = breakFloatMode;
    guard.restore(context);
    return placed;
}

} // namespace GyrEngine
