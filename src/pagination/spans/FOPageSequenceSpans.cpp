// FOPageSequence: column spans of a multi-column body region. The main reference area holds, one below the other,
// runs of columns and spans over the full width; when an object starts whose span state differs from the one the
// flow is in, the current run is closed (its columns balanced to the tallest) and the next one opens right below
// it, or at the top of a new page when a break around the object asks for one.
#include "areas/AreaChildren.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/MainReferenceArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/spans/SpanNeighbours.h"
#include "pagination/spans/SpanRows.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);

NormalFlowReferenceArea* normalFlowOf(Area* area)
{
    return zu_cast<NormalFlowReferenceArea>(FContext::getCurrentFlowReferenceArea(area));
}

ZuName masterNameOf(const FObject* master)
{
    return master ? nameOf(master->getComputedProperty(fp::master_name)) : ZuName();
}

// A flow beside the main flow that page making suspended instead of making it a page.
FlowFO* suspendedSideFlow(const FContext& context, const FOPageSequence& sequence)
{
    auto* flow = zu_cast<FlowFO>(context.m_currentFlow);
    if (!flow || !sequence.m_mainFlow || flow == sequence.m_mainFlow || !flow->m_suspended)
        return nullptr;
    return flow;
}

// One change of span: the phases of makeNewSpanReferenceArea and the state they share.
class SpanSwitch
{
public:
    SpanSwitch(FOPageSequence& sequence, FContext& context, bool spanAll, bool isCurrentAreaFO, FObject* fo)
        : m_sequence(sequence), m_context(context), m_spanAll(spanAll), m_isCurrentAreaFO(isCurrentAreaFO), m_fo(fo)
    {
    }

    void run()
    {
        readBreaks();
        if (!detachOpenAreas())
            return;
        overflowEndingSpan();
        if (!closeEndingSpan())
            return;
        if (pageBreakAsked() && !startsPageAlready()) {
            if (!breakPage())
                return;
        } else {
            openSpanArea();
        }
        place();
        resume();
    }

private:
    bool breaksSet() const { return m_breakBefore != name::auto_ || m_breakAfter != name::auto_; }

    // The breaks are those of the object about to start; one that already generated its area has passed them.
    void readBreaks()
    {
        if (m_isCurrentAreaFO || !m_fo || !m_fo->isBlock())
            return;
        m_breakAfter = spans::breakAfterBefore(m_fo);
        m_breakBefore = spans::breakBeforeOf(m_fo);
    }

    // The open areas are cut at the change: their continued pieces go on in the new span.
    bool detachOpenAreas()
    {
        m_open = m_context.m_currentArea;
        m_flow = normalFlowOf(m_open.get());
        // Only the columns of a body's main area change their spans here.
        const Area* column = m_flow ? m_flow->getParentArea() : nullptr;
        if (!column || !zu_cast<ColumnReferenceArea>(column) || !zu_cast<MainReferenceArea>(column->getParentArea()))
            return false;
        m_detached = spans::detachOpenAreas(m_context, breaksSet());
        if (m_open != m_flow && !m_detached.piece)
            return false;
        m_context.m_currentArea = m_flow.get();
        m_revisionBar = m_flow->hasFlag(AreaFlag::RevisionBar);
        return true;
    }

    // What the ending span holds is broken into its columns (balanced when a span follows without a break), and
    // into further columns and pages while it or its floats overflow.
    void overflowEndingSpan()
    {
        if (!m_flow->hasChildNodes() || (m_context.m_noPageBreak && !m_spanAll))
            return;
        const bool balance = m_spanAll && !breaksSet();
        m_sequence.splitColumnAndPage(false, balance, true, nullptr);
        NormalFlowReferenceArea* flow = normalFlowOf(m_context.m_currentArea.get());
        if (flow && float(flow->getContentAmount().value) > float(flow->getAmountLimit(nullptr)))
            m_sequence.splitColumnAndPage(false, balance, true, nullptr);
        auto* column = zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
        giveFloatsTheirRoom(flow, column);
        while (column &&
               (column->hasPendingFloatReferenceArea() ||
                (column->getFlowReferenceArea() && column->getFlowReferenceArea()->hasPendingFloatReferenceArea()))) {
            m_context.checkReservedReflow();
            if (!m_sequence.splitColumnAndPage(false, balance, true, nullptr))
                break;
            flow = normalFlowOf(m_context.m_currentArea.get());
            column = zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
            giveFloatsTheirRoom(flow, column);
        }
    }

    // The footnotes and before floats carried onto a page take all the room they need until text there needs
    // some (the rest of a footnote cut on the page before comes whole), and may leave the column no room at all.
    // The floats of the ending span's column need it as its text would: where one is taller than the column's
    // room, the out-of-line areas are weighed beside them, as at a break, and the column's floats are placed again
    // in the room they leave; one that still finds too little is pending, and the caller's loop sends it on.
    void giveFloatsTheirRoom(NormalFlowReferenceArea* flow, ColumnReferenceArea* column)
    {
        const Area* main = column ? column->getParentArea() : nullptr;
        if (!flow || !main || !outOfLineAreasTakeRoom(*main))
            return;
        const auto tallerThanTheColumn = [column](const ZuNPtr<FloatReferenceArea>& registered) {
            return registered->isPlaced() && floats::isTallerThanTheRoom(*column, *registered);
        };
        const auto holdsOneTallerThanTheColumn = [&](const AbsoluteReferenceArea* registry) {
            return std::any_of(registry->getFloats().begin(), registry->getFloats().end(), tallerThanTheColumn);
        };
        if (holdsOneTallerThanTheColumn(column) || holdsOneTallerThanTheColumn(flow))
            m_sequence.relocateOutOfLineAreas(flow);
    }

    // The main area gives room to out-of-line areas above or below it.
    static bool outOfLineAreasTakeRoom(const Area& main)
    {
        const float eps = ZuLength::tolerance();
        return float(main.getPosition(s_before)) > eps || float(main.getPosition(s_after)) > eps;
    }

    // The ending span's flow and columns are finished, and every column of its run takes the tallest one's
    // extent; the next span starts below that.
    bool closeEndingSpan()
    {
        NormalFlowReferenceArea* flow = normalFlowOf(m_context.m_currentArea.get());
        m_column = zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
        m_main = zu_cast<MainReferenceArea>(m_column ? m_column->getParentArea() : nullptr);
        if (!m_main)
            return false;
        Area* columnFootnotes = childNamed(m_column.get(), name::FootnoteRef);
        if (columnFootnotes && FOPageSequence::hasUnlocatedOutOfLineAreas(flow))
            gatherWaitingFootnotes(columnFootnotes);

        float amount = flow->getContentAmount().value;
        if (!flow->hasAfterChildAbsoluteFloatArea() && !m_column->hasAfterChildAbsoluteFloatArea() &&
            !std::isnan(amount))
            amount -= float(flow->getFloatAmount(nullptr, false));
        // A flow whose after floats stand below no text of its own (sent on to this page before the span) is as
        // tall as they are: finished shorter, it would hold them past its foot and report them overflowing.
        if (flow->hasAfterChildAbsoluteFloatArea())
            amount = std::max(amount, float(m_column->getContentAmount().value));
        if (amount > flow->getBPDimValue())
            amount = flow->getBPDimValue();
        flow->setBPDim(amount);
        flow->finish();
        flow->setBPDim(NAN);
        if (columnFootnotes) {
            if (columnFootnotes->isFinished())
                columnFootnotes->refinish();
            else
                columnFootnotes->finish();
        }
        m_column->finish();

        const float height = spans::closeRun(m_column.get(), true);
        m_newBefore = height + float(m_column->getPosition(s_before));
        return true;
    }

    // Footnote pieces that wait for a later column of this run go back into the column's first footnote area:
    // the run ends here. Their separators go.
    void gatherWaitingFootnotes(Area* columnFootnotes)
    {
        while (Area* extra = columnFootnotes->getNextSiblingArea()) {
            if (extra->getAreaName() != name::FootnoteRef)
                break;
            ZuPtr<Area> held(extra);
            while (auto* note = zu_cast<FootnoteArea>(extra->getFirstChild())) {
                if (note->isSeparator())
                    extra->removeChild(note);
                else
                    columnFootnotes->appendChild(note);
            }
            m_column->removeChild(extra);
        }
        columnFootnotes->setNextContinued(nullptr);
        columnFootnotes->refinish();
    }

    ZuName parityBreak() const
    {
        if (m_breakBefore == name::even_page || m_breakBefore == name::odd_page)
            return m_breakBefore;
        if (m_breakAfter == name::even_page || m_breakAfter == name::odd_page)
            return m_breakAfter;
        return {};
    }

    bool pageBreakAsked() const
    {
        return !parityBreak().isEmpty() || m_breakBefore == name::page || m_breakAfter == name::page;
    }

    // Nothing stands on the page yet but what carries on from the page before: the break is already made.
    bool startsPageAlready() const
    {
        if (m_newBefore != 0.0f || m_column->getColumnNumber() != 1 ||
            MultiColumnReferenceArea::getPreviousColumn(m_column.get()))
            return false;
        const FlowReferenceArea* flow = m_column->getFlowReferenceArea();
        const Area* first = flow ? flow->getFirstChildNormalArea() : nullptr;
        return !first || first->hasFlag(AreaFlag::HasPrevious) || first->hasFlag(AreaFlag::HasNext);
    }

    // The next span starts on a new page (after a blank one for parity); false when no page gives the flow a
    // region, which ends the sequence.
    bool breakPage()
    {
        const int pageNumber = m_main->getPageNumber();
        const ZuName parity = parityBreak();
        if ((pageNumber % 2 != 0 && parity == name::odd_page) || (pageNumber % 2 == 0 && parity == name::even_page))
            m_sequence.makePage(nullptr, true, false);
        m_sequence.makePage(nullptr, false, false);
        if (!m_context.m_currentFlow && !findPageWithFlowRegion())
            return false;
        if (suspendedSideFlow(m_context, m_sequence)) {
            openSpanArea(); // the suspended flow waits; the span goes on where it was
            return true;
        }
        // The new page's first column becomes the new span.
        m_newFlow = normalFlowOf(m_context.getCurrentReferenceArea());
        m_newColumn = zu_cast<ColumnReferenceArea>(m_newFlow ? m_newFlow->getParentArea() : nullptr);
        m_main = zu_cast<MainReferenceArea>(m_newColumn ? m_newColumn->getParentArea() : nullptr);
        m_newBefore = 0.0f;
        if (!m_main)
            return false;
        if (m_spanAll && !zu_cast<SpanReferenceArea>(m_newColumn.get()))
            turnIntoSpan();
        return true;
    }

    // Pages are made while their masters give the flow no region; a master that comes round again ends the
    // search, and the sequence with it.
    bool findPageWithFlowRegion()
    {
        std::set<ZuName> masterNames{masterNameOf(m_context.m_currentPageMaster)};
        while (!m_context.m_currentFlow) {
            const std::int32_t pagesBefore = m_context.m_absolutePageNumber;
            m_sequence.makePage(nullptr, false, false);
            if (m_context.m_currentFlow)
                return true;
            const ZuName masterName = masterNameOf(m_context.m_currentPageMaster);
            if (m_context.m_absolutePageNumber == pagesBefore || !masterNames.insert(masterName).second) {
                if (m_context.m_absolutePageNumber != pagesBefore)
                    m_sequence.issueError(QmEngineErrorCode::MissingRegionBodyFlow, masterName.toString());
                m_context.setNextFO(&m_sequence, true);
                return false;
            }
        }
        return true;
    }

    // The first column of a new page is an ordinary column; a span over all columns takes its place, with what
    // page making already put into it.
    void turnIntoSpan()
    {
        ZuPtr<ColumnReferenceArea> column = m_newColumn;
        ZuPtr<NormalFlowReferenceArea> flow = m_newFlow;
        openSpanArea();
        m_main->insertBefore(m_newColumn.get(), column.get());
        while (ZuNode* child = flow->getFirstChild())
            m_newFlow->appendChild(child);
        m_main->removeChild(column.get());
    }

    // A new span area (a run of columns, or one span over all of them) under the main area, with its flow.
    void openSpanArea()
    {
        m_newColumn = zu_cast<ColumnReferenceArea>(
            m_sequence.generateArea(m_spanAll ? name::SpanRef : name::ColumnRef, m_main.get()).get());
        if (!m_newColumn)
            return;
        m_newColumn->begin();
        m_newFlow =
            zu_cast<NormalFlowReferenceArea>(m_sequence.generateArea(name::NormalFlowRef, m_newColumn.get()).get());
        if (m_newFlow)
            m_newFlow->begin();
    }

    void place()
    {
        if (m_newColumn && m_newFlow)
            spans::placeRow(m_newColumn.get(), m_newFlow.get(), m_spanAll, m_newBefore, m_main->getColumnWidth(),
                            m_revisionBar);
    }

    // Formatting goes on inside the continued pieces of the open areas, now in the new span.
    void resume()
    {
        if (!m_newFlow) {
            // No span could be made: formatting goes on where the flow now ends.
            spans::reattach(m_context, m_detached);
            return;
        }
        if (m_newFlow != m_flow && m_open != m_flow && m_detached.piece) {
            m_newFlow->appendChild(m_detached.piece.get());
            m_context.m_currentArea = m_detached.continuation;
        } else {
            m_context.m_currentArea = m_newFlow.get();
        }
        if (FlowFO* flow = suspendedSideFlow(m_context, m_sequence); flow && !flow->getCarriedColumn())
            flow->carryColumn(m_newColumn.get());
    }

    FOPageSequence& m_sequence;
    FContext& m_context;
    const bool m_spanAll;
    const bool m_isCurrentAreaFO;
    FObject* const m_fo;

    ZuName m_breakBefore = name::auto_;
    ZuName m_breakAfter = name::auto_;
    ZuPtr<Area> m_open;
    ZuPtr<NormalFlowReferenceArea> m_flow;
    spans::DetachedAreas m_detached;
    bool m_revisionBar = false;
    ZuPtr<ColumnReferenceArea> m_column;
    ZuPtr<MainReferenceArea> m_main;
    float m_newBefore = 0.0f;
    ZuPtr<ColumnReferenceArea> m_newColumn;
    ZuPtr<NormalFlowReferenceArea> m_newFlow;
};

} // namespace

void FOPageSequence::checkMultiColumnSpan(FObject* fo)
{
    FContext* context = getFContext();
    if (!context || !fo)
        return;
    auto* current = zu_cast<NormalFlowReferenceArea>(context->getCurrentReferenceArea());
    if (!current)
        return;
    const bool currentIsAll = current->getColumnSpan() == s_spanAllColumns;
    const int span = fo->getColumnSpan();
    if (current->getColumnCount() == 1 && current->getColumnSpan() == 0 && span == 0)
        return;
    Area* open = context->m_currentArea.get();
    const bool isCurrentAreaFO = open && open->getFObject() == fo;
    const bool isFloat = fo->getFOName() == name::float_;

    // A float's own span is never consulted; one inside a spanning block finds the span through its ancestors.
    bool wantAll = !isFloat && span == s_spanAllColumns;
    if (!wantAll && open != current) {
        for (FObject* ancestor = fo->getParentFO(); ancestor && ancestor->getFOName() != name::flow && !wantAll;
             ancestor = ancestor->getParentFO())
            wantAll = ancestor->getColumnSpan() == s_spanAllColumns;
    }
    // A block whose first content spans all columns starts the span before that content.
    if (!wantAll && !isCurrentAreaFO && !isFloat && !fo->isReferenceAreaSetup())
        wantAll = spans::startsWithSpanAll(fo);
    if (wantAll != currentIsAll)
        makeNewSpanReferenceArea(wantAll, isCurrentAreaFO, fo);
}

void FOPageSequence::makeNewSpanReferenceArea(bool spanAll, bool isCurrentAreaFO, FObject* fo)
{
    if (FContext* context = getFContext())
        SpanSwitch(*this, *context, spanAll, isCurrentAreaFO, fo).run();
}

} // namespace GyrEngine
