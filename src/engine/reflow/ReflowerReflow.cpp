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

// Detaches the last area of the current area that `fo` generated.
void detachLastAreaOf(FContext& context, const FObject* fo)
{
    if (Area* area = lastAreaOf(context, fo))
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

// Formatting forward again after a rewind, one step of the main loop at a time, until it is back where the request
// was made: what the steps share.
class FormattingAgain
{
public:
    FormattingAgain(FContext& context, const Reflower& request, FlowReferenceArea* flow, unsigned bidiStatus)
        : m_context(context), m_flow(flow), m_cursorFO(request.getCursorFO()), m_cursorAtEnd(request.isCursorAtEnd()),
          m_wholeFlow(request.isWholeFlow()), m_pageCount(request.getPageCount()), m_bidiStatus(bidiStatus),
          m_startReflowDone(!request.werePagesRemoved())
    {
        const auto* startFlow = zu_cast<FlowReferenceArea>(request.getStartArea());
        m_splitStep = startFlow && startFlow->getBreakCondition().value != name::auto_ && startFlow->isReflowSplit();
    }

    void run();

private:
    void enter(FObject* fo);
    FObject* formatStep(FObject* fo, bool atEnd);
    FObject* formatThroughAColumnBreak();
    bool isDoneAfter(FObject* reached, bool reachedAtEnd);
    bool passedTheSplitText(FObject* reached, bool reachedAtEnd) const;

    FContext& m_context;
    FlowReferenceArea* m_flow;
    FObject* m_cursorFO;
    const bool m_cursorAtEnd;
    const bool m_wholeFlow;
    const std::int32_t m_pageCount;
    const unsigned m_bidiStatus;
    // Where the rewind removed whole pages, each object entered is told that formatting starts again (a CSS element
    // puts its counters back), until one answers that this is done.
    bool m_startReflowDone;
    // The first step in a start flow cut at a break condition is formatted without the flow's split for a re-layout.
    bool m_splitStep = false;
    // A column break that an object left asked for after it, honoured by the next object entered.
    ZuName m_pendingColumnBreak = name::auto_;
};

void FormattingAgain::run()
{
    for (;;) {
        if (m_wholeFlow && m_flow && m_flow->isFinished())
            return;
        bool atEnd = false;
        FObject* fo = peekNext(m_context, atEnd);
        if (!fo || (fo == m_cursorFO && !m_cursorAtEnd))
            return;
        if (!atEnd)
            enter(fo);
        FObject* reached = formatStep(fo, atEnd);
        m_splitStep = false;
        if (!reached || isDoneAfter(reached, m_context.m_leaving))
            return;
    }
}

void FormattingAgain::enter(FObject* fo)
{
    if (!m_startReflowDone)
        m_startReflowDone = fo->startReflow();
    if (m_wholeFlow)
        fo->deleteResultProperties();
    if (fo->isFO() && fo->getFOName() == name::table_cell)
        detachLastAreaOf(m_context, fo);
}

FObject* FormattingAgain::formatStep(FObject* fo, bool atEnd)
{
    if (m_splitStep && m_flow) {
        m_flow->setReflowSplit(false);
        FObject* reached = m_context.nextFormatting(nullptr);
        m_flow->setReflowSplit(true);
        return reached;
    }
    if (atEnd) {
        if (m_pendingColumnBreak == name::auto_)
            m_pendingColumnBreak = breakValue(fo, fp::break_after);
        return m_context.nextFormatting(nullptr);
    }
    if (fo == m_cursorFO || (!m_context.m_noPageBreak && m_flow && m_flow->isReflowSplit()))
        return m_context.nextFormatting(nullptr);
    if (m_flow && (m_pendingColumnBreak == name::column || breakValue(fo, fp::break_before) == name::column))
        return formatThroughAColumnBreak();
    return m_context.nextFormatting(nullptr);
}

// A column break met while formatting again is honoured: overflow checks may make the column.
FObject* FormattingAgain::formatThroughAColumnBreak()
{
    const bool noPageBreak = m_context.m_noPageBreak;
    const bool reflowSplit = m_flow->isReflowSplit();
    m_context.m_noPageBreak = false;
    m_flow->setReflowSplit(true);
    FObject* reached = m_context.nextFormatting(nullptr);
    if (m_flow->hasFlag(AreaFlag::HasNext) || (reached && !reached->isInline()))
        m_pendingColumnBreak = name::auto_;
    m_context.m_noPageBreak = noPageBreak;
    m_flow->setReflowSplit(reflowSplit);
    return reached;
}

// Whether formatting is back where the request was made once it has reached `reached` (left it, with
// `reachedAtEnd`).
bool FormattingAgain::isDoneAfter(FObject* reached, bool reachedAtEnd)
{
    if (reached == m_cursorFO && (reachedAtEnd || !m_cursorAtEnd)) {
        // When the request was made the block's own paragraph context was still open, one bidi status above the
        // present one: stopping at the block's end opens it again.
        GyrText::QmBidiManager* manager = reachedAtEnd ? m_context.getBidiManager() : nullptr;
        if (manager && m_bidiStatus == manager->getBidiStatus() + 1 && m_cursorFO->isBlock() &&
            !m_cursorFO->hasFlag(FOFlag::EmbedResetPushed))
            Bidi::pushResetEmbedLevel(m_cursorFO);
        return true;
    }
    if (passedTheSplitText(reached, reachedAtEnd))
        return true;
    if (reachedAtEnd && reached->isFO() && reached->getFOName() == name::table_cell &&
        repairRowOfSpanningCell(m_context, reached, m_cursorFO))
        return true;
    // Until as many pages are made again as there were, formatting goes on wherever it stands.
    if (m_context.m_absolutePageNumber < m_pageCount)
        return false;
    // An object after the recorded one has just been left. One inside it is not after its end, where a request
    // made as it was left stood: the rest of a table cell laid out beside cells that went on over pages was lost
    // when the re-layout stopped at the end of the cell's first block.
    return reachedAtEnd && m_cursorFO && m_cursorFO->isPrecedingOf(reached) &&
           !(m_cursorAtEnd && reached->isDescendantOf(m_cursorFO));
}

// A text split by the rewind: the recorded text node lies before the one formatting reached, with nothing but text
// between them.
bool FormattingAgain::passedTheSplitText(FObject* reached, bool reachedAtEnd) const
{
    if (!m_cursorFO || !zu_cast<TextFO>(reached) || !zu_cast<TextFO>(m_cursorFO) || m_cursorAtEnd != reachedAtEnd)
        return false;
    for (ZuCommonNS::ZuNode* node = reached->getPreviousSibling(); node; node = node->getPreviousSibling()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo || !fo->isFO())
            continue;
        if (!zu_cast<TextFO>(fo))
            return false;
        if (fo == m_cursorFO)
            return true;
    }
    return false;
}

} // namespace

bool Reflower::reflow()
{
    FContext* context = m_start ? m_start->getFContext() : nullptr;
    if (!context)
        return true;
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_start.get()));
    context->m_currentTextArea = nullptr;
    context->m_inReflow = true;
    beginFormattingAgain(*context);
    FormattingAgain(*context, *this, flow, m_bidiStatus).run();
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
