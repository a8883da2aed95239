// Reflower: formatting forward again after a rewind, and placing the floats of the start area anew.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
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
// recorded position is laid out again. True when the loop is to be left (every cell has its area and the recorded
// position lies in the row); false when the ordinary stop test decides.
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
    }
    context.setNextFO(rowFO, true);
    return isWithin(cursorFO, rowFO);
}

} // namespace

bool Reflower::reflow()
{
    FContext* context = m_start ? m_start->getFContext() : nullptr;
    if (!context)
        return true;
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_start.get()));
    auto* startFlow = zu_cast<FlowReferenceArea>(m_start.get());
    FObject* cursorFO = m_cursorFO.get();

    context->m_currentTextArea = nullptr;
    context->m_inReflow = true;

    // The objects the cursor stood in are told that their content is formatted again.
    bool leaving = false;
    if (FObject* parent = parentFO(peekNext(*context, leaving)); parent && cursorFO && cursorFO->isDescendantOf(parent))
        for (FObject* fo = cursorFO; fo && fo != parent; fo = parentFO(fo))
            fo->beforeReflow();

    dropLaterMarkers(*context, m_start.get());
    if (reflowFloat() && startFlow)
        startFlow->recalcContentPosition();

    bool splitStep = startFlow && startFlow->getBreakCondition().value != name::auto_ && startFlow->isReflowSplit();
    bool startReflowDone = !m_pagesRemoved;
    ZuName pendingColumnBreak = name::auto_;
    for (;;) {
        if (m_wholeFlow && flow && flow->isFinished())
            break;
        bool atEnd = false;
        FObject* fo = peekNext(*context, atEnd);
        if (!fo || (fo == cursorFO && !m_cursorAtEnd))
            break;
        if (!atEnd) {
            if (!startReflowDone)
                startReflowDone = fo->startReflow();
            if (m_wholeFlow)
                fo->deleteResultProperties();
            if (fo->isFO() && fo->getFOName() == name::table_cell)
                detachLastAreaOf(*context, fo);
        }

        FObject* reached = nullptr;
        if (splitStep && flow) {
            flow->setReflowSplit(false);
            reached = context->nextFormatting(nullptr);
            flow->setReflowSplit(true);
        } else if (atEnd) {
            if (pendingColumnBreak == name::auto_)
                pendingColumnBreak = breakValue(fo, fp::break_after);
            reached = context->nextFormatting(nullptr);
        } else if (fo == cursorFO || (!context->m_noPageBreak && flow && flow->isReflowSplit())) {
            reached = context->nextFormatting(nullptr);
        } else if (flow && (pendingColumnBreak == name::column || breakValue(fo, fp::break_before) == name::column)) {
            // A column break met while formatting again is honoured: overflow checks may make the column.
            const bool noPageBreak = context->m_noPageBreak;
            const bool reflowSplit = flow->isReflowSplit();
            context->m_noPageBreak = false;
            flow->setReflowSplit(true);
            reached = context->nextFormatting(nullptr);
            if (flow->hasFlag(AreaFlag::HasNext) || (reached && !reached->isInline()))
                pendingColumnBreak = name::auto_;
            context->m_noPageBreak = noPageBreak;
            flow->setReflowSplit(reflowSplit);
        } else {
            reached = context->nextFormatting(nullptr);
        }
        splitStep = false;

        const bool reachedAtEnd = context->m_leaving;
        if (!reached)
            break;
        if (reached == cursorFO && (reachedAtEnd || !m_cursorAtEnd)) {
            if (reachedAtEnd) {
                GyrText::QmBidiManager* manager = context->getBidiManager();
                if (manager && m_bidiStatus == manager->getBidiStatus() + 1 && cursorFO->isBlock() &&
                    !cursorFO->hasFlag(FOFlag::EmbedResetPushed))
                    Bidi::pushResetEmbedLevel(cursorFO);
            }
            break;
        }
        // A text split by the rewind: the recorded text node lies before the one formatting reached.
        if (cursorFO && zu_cast<TextFO>(reached) && zu_cast<TextFO>(cursorFO) && m_cursorAtEnd == reachedAtEnd) {
            bool met = false;
            for (ZuCommonNS::ZuNode* node = reached->getPreviousSibling(); node && !met;
                 node = node->getPreviousSibling()) {
                auto* fo2 = zu_cast<FObject>(node);
                if (!fo2 || !fo2->isFO())
                    continue;
                if (!zu_cast<TextFO>(fo2))
                    break;
                met = fo2 == cursorFO;
            }
            if (met)
                break;
        }
        if (reachedAtEnd && reached->isFO() && reached->getFOName() == name::table_cell &&
            repairRowOfSpanningCell(*context, reached, cursorFO))
            break;
        // Until as many pages are made again as there were, formatting goes on wherever it stands.
        if (context->m_absolutePageNumber < m_pageCount)
            continue;
        // An object after the recorded one has just been left. One inside it is not after its end, where a
        // request made as it was left stood: the rest of a table cell laid out beside cells that went on over pages
        // was lost when the re-layout stopped at the end of the cell's first block.
        if (reachedAtEnd && cursorFO && cursorFO->isPrecedingOf(reached) &&
            !(m_cursorAtEnd && reached->isDescendantOf(cursorFO)))
            break;
    }

    if (m_wholeFlow)
        dropResultsUpToCursor(*context);
    if (context->m_currentFootnoteArea)
        context->m_currentFootnoteArea->refinish();
    if (context->m_currentSidenoteArea)
        context->m_currentSidenoteArea->refinish();
    if (m_bidiManager && m_bidiManager != context->m_bidiManager)
        context->m_bidiManager = m_bidiManager;
    context->m_inReflow = false;
    context->m_reflowing = true;
    return true;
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
