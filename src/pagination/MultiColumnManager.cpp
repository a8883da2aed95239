// The column manager of block-container and CSS multi-column areas: the count and width of the columns, and the
// spans that interrupt them.
#include "pagination/MultiColumnManager.h"

#include "areas/AreaChildren.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/kinds/MainReferenceArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/spans/SpanNeighbours.h"
#include "pagination/spans/SpanRows.h"
#include "properties/FPNames.h"

#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_start(QmSide_start);
const QmSide s_end(QmSide_end);

ZuLength lengthOf(const ZuValue& value)
{
    return value.isNumber() ? value.getLengthValue() : ZuLength::autoLength();
}

// A count truncated toward zero; a count that is no number or not at least 1 is one column.
int countOf(float columns)
{
    if (!(columns >= 1.0f))
        return 1;
    if (columns >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(columns);
}

ColumnReferenceArea* columnOf(Area* flow)
{
    return zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
}

} // namespace

MultiColumnManager::MultiColumnManager(MultiColumnReferenceArea* area) : m_multiColumnArea(area)
{
    determineColumnCountAndWidth();
}

FContext* MultiColumnManager::getFContext() const
{
    const FObject* fo = m_multiColumnArea ? m_multiColumnArea->getFObject() : nullptr;
    return fo ? fo->getFContext() : nullptr;
}

ZuLength MultiColumnManager::getColumnGap() const
{
    if (!m_multiColumnArea)
        return 0.0f;
    const ZuLength gap = lengthOf(m_multiColumnArea->getTrait(fp::column_gap));
    return std::isnan(float(gap)) ? m_multiColumnArea->getFontSize() : gap;
}

ZuLength MultiColumnManager::widthOfColumns(int columns) const
{
    return float(columns) * float(m_columnWidth) + float(columns - 1) * float(getColumnGap());
}

void MultiColumnManager::determineColumnCountAndWidth()
{
    const FObject* fo = m_multiColumnArea ? m_multiColumnArea->getFObject() : nullptr;
    if (!fo) {
        m_columnCount = 1;
        return;
    }
    const float width = lengthOf(fo->getComputedProperty(fp::column_width));
    const ZuValue countValue = fo->getComputedProperty(fp::column_count);
    const int count = countValue.isInteger() && countValue.getIntegerValue() > 0 ? countValue.getIntegerValue() : 0;
    m_multiColumnArea->setWritingMode(fo->getWritingMode());
    const float room = m_multiColumnArea->getIPDimRange().value;

    m_columnCount = 1;
    m_columnWidth = room;
    if (count == 0 && std::isnan(width))
        return;
    const float gap = getColumnGap();
    if (std::isnan(width)) {
        // The count is given: the gaps are taken first, then as many columns as fit.
        if (room > float(count - 1) * gap) {
            m_columnCount = count;
            m_columnWidth = (room - float(count - 1) * gap) / float(count);
        } else if (gap < room) {
            m_columnCount = countOf(room / gap);
            m_columnWidth = (room - float(m_columnCount - 1) * gap) / float(m_columnCount);
        }
        return;
    }
    // Columns of no width with no gap between them would be numberless: they are one column.
    if (!(width + gap > 0.0f))
        return;
    if (count > 0 && float(count) * width + float(count - 1) * gap <= room) {
        m_columnCount = count;
        m_columnWidth = width;
    } else if (width < room) {
        m_columnCount = countOf((room + gap) / (width + gap));
        m_columnWidth = (room + gap) / float(m_columnCount) - gap;
    } else if (count > 0) {
        m_columnWidth = width;
    }
}

void MultiColumnManager::checkMultiColumnSpan(FObject* fo)
{
    FContext* context = getFContext();
    if (!context || !fo)
        return;
    auto* current = zu_cast<FlowReferenceArea>(context->getCurrentReferenceArea());
    if (!current || !columnOf(current))
        return;
    const int span = current->getColumnSpan();
    const bool partial = span >= 2 && span < FObject::s_spanAllColumns;
    if ((current->getColumnCount() == 1 && span == 0) || partial)
        return;
    const int wanted = fo->getColumnSpan();
    if (wanted >= 2 && wanted < FObject::s_spanAllColumns) {
        makePartialColumnSpan(wanted, fo);
        return;
    }
    Area* open = context->m_currentArea.get();
    const bool isCurrentFO = open && open->getFObject() == fo;
    const bool isFloat = fo->getFOName() == name::float_;
    bool wantAll = !isFloat && wanted == FObject::s_spanAllColumns;
    if (!wantAll && open != current) {
        for (FObject* ancestor = fo->getParentFO();
             ancestor && ancestor->getFOName() != name::flow && !ancestor->isMultiColumnElement() && !wantAll;
             ancestor = ancestor->getParentFO())
            wantAll = ancestor->getColumnSpan() == FObject::s_spanAllColumns;
    }
    if (!wantAll && !isCurrentFO && !isFloat && !fo->isReferenceAreaSetup())
        wantAll = spans::startsWithSpanAll(fo);
    if (wantAll != (span == FObject::s_spanAllColumns))
        makeNewSpanReferenceArea(wantAll, isCurrentFO, fo);
}

// The span holds `fo` and everything after it in the multi-column element; the element's own end follows in a
// fresh column below it. The row above ends as it does before a span over all columns (left open, the span would
// be laid over it).
void MultiColumnManager::makePartialColumnSpan(int columns, FObject* fo)
{
    FContext* context = getFContext();
    FObject* element = m_multiColumnArea ? m_multiColumnArea->getFObject() : nullptr;
    if (!context || !fo || !element || columns < 2)
        return;
    const Area* open = context->m_currentArea.get();
    makeNewSpanReferenceArea(true, open && open->getFObject() == fo, fo);
    Area* flow = FContext::getCurrentFlowReferenceArea(context->m_currentArea.get());
    auto* span = zu_cast<SpanReferenceArea>(flow ? flow->getParentArea() : nullptr);
    auto* set = zu_cast<MultiColumnReferenceArea>(span ? span->getParentArea() : nullptr);
    if (!set)
        return;
    const ZuLength width = widthOfColumns(columns);
    span->setColumnSpan(columns);
    for (Area* area : {static_cast<Area*>(span), flow}) {
        area->setIPDim(width);
        area->setPosition(s_end, NAN);
    }
    context->setNextFO(fo, false);
    while (context->nextFormatting(element)) {
    }
    context->m_currentArea = flow;
    context->finishArea();
    span->setBPDim(span->getContentAmount().value);
    context->finishArea();

    ZuPtr<Area> column = element->generateArea(name::ColumnRef, set);
    if (!column)
        return;
    context->beginArea(column.get());
    ZuPtr<Area> below = element->generateArea(name::FlowRef, column.get());
    if (below)
        context->beginArea(below.get());
    spans::placeRow(column.get(), below ? below.get() : column.get(), false,
                    float(span->getPosition(s_before)) + float(span->getBPDimValue()), set->getColumnWidth(), false);
    // The loop above stopped short of leaving the element: its end comes next, and `fo` has been laid out.
    context->setNextFO(element, true);
    throw element;
}

namespace {

// One change of the span state of a multi-column area: the phases of makeNewSpanReferenceArea and what they share.
class ManagedSpanSwitch
{
public:
    ManagedSpanSwitch(MultiColumnManager& manager, FContext& context, bool spanAll, bool isCurrentFO, FObject* fo)
        : m_manager(manager), m_context(context), m_spanAll(spanAll), m_isCurrentFO(isCurrentFO), m_fo(fo),
          m_element(manager.getMultiColumnArea() ? manager.getMultiColumnArea()->getFObject() : nullptr)
    {
    }

    void run()
    {
        if (!m_element)
            return;
        readBreaks();
        // A parity break may still need a blank page; a plain page break at the top of a page is made.
        if ((spans::isPageBreak(m_breakBefore) || spans::isPageBreak(m_breakAfter)) &&
            pageBreakCondition() == name::page && startsPageAlready())
            m_breakBefore = m_breakAfter = name::auto_;
        if (!splitRow())
            return;
        if (m_context.checkColumnOverAndPaginate(false, nullptr) || m_movedOn) {
            // A new column or page was made: the change happens there.
            if (Area* current = m_context.m_currentArea.get())
                m_context.m_currentArea = current->getLastContinued();
            m_manager.makeNewSpanReferenceArea(m_spanAll, m_isCurrentFO, m_fo);
            return;
        }
        m_detached = spans::detachOpenAreas(m_context, false);
        if (!closeRow())
            return spans::reattach(m_context, m_detached);
        openRow();
        resume();
    }

private:
    bool breaksSet() const { return m_breakBefore != name::auto_ || m_breakAfter != name::auto_; }

    // The breaks are those of a block about to start; one that already generated its area has passed them.
    void readBreaks()
    {
        if (m_isCurrentFO || !m_fo || !m_fo->isBlock())
            return;
        if (!m_fo->hasFlag(FOFlag::Refined))
            m_fo->refine();
        m_breakAfter = spans::breakAfterBefore(m_fo);
        m_breakBefore = spans::breakBeforeOf(m_fo);
    }

    // Nothing of the set stands on the page yet, and nothing before the set but what carries on from the page
    // before: a forced break here is already made, and a new page would leave this one blank.
    bool startsPageAlready() const
    {
        Area* flow = FContext::getCurrentFlowReferenceArea(m_context.m_currentArea.get());
        ColumnReferenceArea* column = columnOf(flow);
        auto* columns = zu_cast<MultiColumnReferenceArea>(column ? column->getParentArea() : nullptr);
        auto* viewport = zu_cast<BlockViewportArea>(columns ? columns->getParentArea() : nullptr);
        if (!column || !viewport || column->getColumnNumber() != 1 ||
            MultiColumnReferenceArea::getPreviousColumn(column) ||
            std::fabs(float(column->getPosition(s_before))) > ZuLength::tolerance())
            return false;
        return !flow->getFirstChildNormalArea() && startsItsPage(*viewport);
    }

    // The area is the first content of its page: of the page's body, or of the first column of a body in
    // columns at the top of the page.
    static bool startsItsPage(const Area& area)
    {
        auto* flow = zu_cast<FlowReferenceArea>(area.getContainingReferenceArea());
        if (!flow || !area.isLeadingIn(flow))
            return false;
        if (zu_cast<PageRegionReferenceArea>(flow))
            return true;
        auto* column = zu_cast<ColumnReferenceArea>(flow->getParentArea());
        if (!column)
            return false;
        return zu_cast<MainReferenceArea>(column->getParentArea()) && column->getColumnNumber() == 1 &&
               !MultiColumnReferenceArea::getPreviousColumn(column) &&
               std::fabs(float(column->getPosition(s_before))) <= ZuLength::tolerance();
    }

    // The content of the ending row is split into its columns, balanced when a span follows without a break.
    bool splitRow()
    {
        m_open = m_context.m_currentArea;
        m_flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_open.get()));
        m_column = columnOf(m_flow.get());
        m_columns = zu_cast<MultiColumnReferenceArea>(m_column ? m_column->getParentArea() : nullptr);
        if (!m_columns)
            return false;
        m_revisionBar = m_flow->hasFlag(AreaFlag::RevisionBar);
        if (movePieceOffFullPage())
            return true;
        const bool balance = m_flow->hasChildNodes() && m_spanAll && !breaksSet();
        // The row is measured afresh before it is balanced: a box of its own (a block viewport) cut into the columns
        // of a new page and laid out again there is finished with its whole extent, but the flow of the column kept
        // the amount of the piece cut before. Balanced to that, the first column took half of it and the last one
        // all the rest, down over the span below.
        if (balance)
            BlockProgressItem(m_flow.get(), ProgressItem::ItemType::Open).recalcContentAmount();
        if (balance && !childNamed(m_flow.get(), name::RelativeFloat)) {
            QmLengthRange range = m_column->getBPDimRange();
            range.minimum = ZuLength::autoLength();
            m_column->setBPDimRange(range);
        }
        const int pieces = m_column->splitColumn(
            nullptr, FlowSplitOptions{.force = false, .balance = balance, .forceSplit = true, .rawContentTest = false},
            KeepStrength::Always);
        if (pieces < 2) {
            restartAtSplitSpan();
            // A row or span that found no break in its content goes on whole where the room under it ends. Its
            // columns lose the mark of the search that found no break: it was made against the room of the page
            // left behind, and the set is split again where it goes on (so a span that fits there showed as
            // overflowing).
            if (zu_cast<BlockViewportArea>(m_columns->getParentArea()) &&
                std::fabs(float(m_column->getPosition(s_before))) > ZuLength::tolerance()) {
                const MultiColumnReferenceArea* before = m_columns.get();
                const Area* viewport = before->getParentArea();
                cutWhereTheRoomEnds();
                if (m_columns.get() != before) {
                    for (ColumnReferenceArea* c = m_columns->getFirstColumn(); c;
                         c = MultiColumnReferenceArea::getNextColumn(c))
                        c->clearFlag(AreaFlag::Overflowed);
                    // In a column of a box around no page is made for the new piece, which is measured at the
                    // top of that column: the row is split again there, as on a new page (left whole, it stood
                    // in its first column alone, past the foot of the column around).
                    if (MultiColumnManager::isHeldInOpenColumn(*m_columns->getParentArea(), *viewport))
                        m_movedOn = true;
                }
            }
        } else {
            placePieces(pieces);
        }
        return true;
    }

    // A piece of the set's viewport that its page could not cut off (a re-layout reserved for the floats that
    // went with it held the cut back) stands at the page's foot with no room, where none of its rows can be cut:
    // the page is cut before it first, and the change happens on the new page.
    bool movePieceOffFullPage()
    {
        auto* viewport = zu_cast<BlockViewportArea>(m_columns->getParentArea());
        if (!viewport || viewport->hasFlag(AreaFlag::FixedBPDim) || !viewport->getPreviousContinued() ||
            viewport->getPreviousContinued() != viewport->getPreviousSiblingArea() || !m_flow->hasChildNodes())
            return false;
        const float room = float(viewport->getAmountLimit(nullptr)) - float(m_column->getPosition(s_before));
        if (room > 2.0f * ZuLength::tolerance())
            return false;
        // The page sees the room the piece takes only once the piece has an extent of its own.
        Area* reference = viewport->getContainingReferenceArea();
        viewport->setBPDim(viewport->getContentAmount().value);
        if (reference)
            BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
        const bool cut = m_context.checkColumnOverAndPaginate(false, nullptr);
        viewport->setBPDim(ZuLength::autoLength());
        m_columns->setBPDim(ZuLength::autoLength());
        if (!cut) {
            if (reference)
                BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
            return false;
        }
        m_movedOn = true;
        return true;
    }

    // A span that the split of its viewport cut ends: the set is cut before the span's row, so that the rest
    // starts a set of its own in the viewport's new piece.
    void restartAtSplitSpan()
    {
        auto* viewport = zu_cast<BlockViewportArea>(m_columns->getParentArea());
        if (!viewport || !m_column->hasFlag3(AreaFlag3::SpanSplit))
            return;
        ColumnReferenceArea* first = m_columns->getFirstColumnInLastSpan(m_column.get());
        if (!first || !MultiColumnReferenceArea::getPreviousColumn(first))
            return;
        if (Area* reference = viewport->getContainingReferenceArea())
            reference->setFlag3(AreaFlag3::SpanSplit, false);
        m_column->setFlag3(AreaFlag3::SpanSplit, false);
        cutSetBefore(*first);
    }

    // The set and its viewport are cut before `column`: the old pieces end, the new ones go on. As at the end of a
    // multi-column box, the viewport ends before it is cut, so that its new piece starts with its extent, and the
    // page is checked before the new pieces begin: a row cut off here stands below the old pieces, mostly past the
    // foot of the page, and pieces begun there took no room, stayed without height and never moved on. The new
    // piece is open during the check, as the last block of its flow, so that the check sees the room it takes;
    // once it stands where the check left it, a box of open height sizes it and its set anew there (with the old
    // piece's extent the rows of every later page were cut to the room that was left under a span).
    void cutSetBefore(ColumnReferenceArea& column)
    {
        auto* viewport = zu_cast<BlockViewportArea>(m_columns->getParentArea());
        if (!viewport)
            return;
        auto* nextColumns = zu_cast<MultiColumnReferenceArea>(m_columns->splitArea(&column).get());
        if (!nextColumns)
            return;
        m_columns->finish();
        viewport->finish();
        ZuPtr<Area> nextViewport = viewport->splitArea(nextColumns);
        if (Area* reference = viewport->getContainingReferenceArea())
            BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
        if (nextViewport && nextViewport->isFinished())
            nextViewport->setFlag(AreaFlag::Unfinished);
        // The row cut off stands at the top of the new pieces before the page is checked: a page made there
        // lays its flow out again, and a row left at its old place under the span was cut off anew there, and
        // again on every page made for it, without end.
        for (ColumnReferenceArea* c = &column; c; c = MultiColumnReferenceArea::getNextColumn(c))
            c->setPosition(s_before, 0.0f);
        // A page made here moves the cut pieces on: the row is then split again there, as after a page made
        // below (its pieces were cut to the room it left).
        m_movedOn = m_context.checkColumnOverAndPaginate(false, nullptr) || m_movedOn;
        if (nextViewport && viewport->isCSS() && !viewport->hasFlag(AreaFlag::FixedBPDim)) {
            nextViewport->setBPDim(ZuLength::autoLength());
            nextColumns->setBPDim(ZuLength::autoLength());
        }
        if (nextViewport) {
            nextViewport->begin();
            // In a column of a box around, the new piece stands below the old one until that box ends and sends
            // it on into its next columns: it is measured at the top of the column meanwhile, as the pieces past
            // the count are at the box's end (under the old piece no room was left, and its rows were cut a line
            // high, a few words a page).
            if (MultiColumnManager::isHeldInOpenColumn(*nextViewport, *viewport))
                if (auto* block = zu_cast<BlockArea>(nextViewport.get()))
                    block->setPositionRange(QmLengthRange::fixed(0.0f));
        }
        nextColumns->begin();
        ZuPtr<MultiColumnReferenceArea> previous = m_columns;
        m_columns = nextColumns;
        if (previous->relocateFloatReferenceArea(m_columns.get()))
            if (FlowReferenceArea* flow = column.getFlowReferenceArea())
                m_context.reserveReflow(flow, false);
    }

    // The pieces of the split stand side by side; a piece past the last column of the row, or after a page
    // break, starts the set anew.
    void placePieces(int pieces)
    {
        if (zu_cast<BlockViewportArea>(m_columns->getParentArea()) &&
            std::fabs(float(m_column->getPosition(s_before))) > ZuLength::tolerance())
            cutWhereTheRoomEnds();
        const int last = m_column->getColumnSpan() == 0 ? m_column->getColumnCount() : 1;
        const float spacing = m_columns->getColumnSpacing();
        const float width = m_column->getIPDimValue();
        int j = m_column->getColumnNumber() - 1;
        ColumnReferenceArea* column = m_column.get();
        for (int n = 0; n < pieces && column; ++n, column = MultiColumnReferenceArea::getNextColumn(column)) {
            const ZuName breakValue = column->getBreakCondition().value;
            int index = j;
            bool newPiece = false;
            if (j <= 0)
                newPiece = j == last;
            else if (breakValue == name::even_page || breakValue == name::odd_page)
                index = 0;
            else
                newPiece = j == last || breakValue == name::page;
            if (newPiece) {
                if (zu_cast<BlockViewportArea>(m_columns->getParentArea())) {
                    cutSetBefore(*column);
                    m_column = column;
                }
                index = 0;
            }
            // The columns of a row stand level with its first, which a cut has moved to the top of a new piece.
            column->moveAcrossSet((width + spacing) * float(index));
            if (column != m_column.get())
                column->setPosition(s_before, m_column->getPosition(s_before));
            j = index + 1;
        }
    }

    // Inside a viewport, a row that starts below the top is cut before its first column when one of its columns
    // holds more than the room left under it. Only the columns of this page count: the pieces past the count were
    // cut for the pages after it.
    void cutWhereTheRoomEnds()
    {
        const float room = float(m_columns->getAmountLimit(nullptr)) - float(m_column->getPosition(s_before));
        const int count = m_column->getColumnCount();
        ColumnReferenceArea* first = m_columns->getFirstColumnInLastSpan(m_column.get());
        for (ColumnReferenceArea* column = first; column && column->getColumnNumber() <= count;
             column = MultiColumnReferenceArea::getNextColumn(column)) {
            const FlowReferenceArea* flow = column->getFlowReferenceArea();
            if (flow && float(flow->getContentAmount().minimum) - room > ZuLength::tolerance()) {
                cutSetBefore(*first);
                return;
            }
        }
    }

    // The last piece of the ending row is finished, and every column of the row takes the tallest one's extent.
    bool closeRow()
    {
        Area* flow = FContext::getCurrentFlowReferenceArea(m_context.m_currentArea.get());
        if (!flow)
            return false;
        flow = flow->getLastContinued();
        m_column = columnOf(flow);
        m_columns = zu_cast<MultiColumnReferenceArea>(m_column ? m_column->getParentArea() : nullptr);
        if (!m_columns)
            return false;
        flow->setBPDim(flow->getContentAmount().value);
        flow->finish();
        flow->setBPDim(NAN);
        m_column->finish();

        const float height = spans::closeRun(m_column.get(), false);
        m_newBefore = spans::isPageBreak(m_breakBefore) || spans::isPageBreak(m_breakAfter)
                          ? 0.0f
                          : height + float(m_column->getPosition(s_before));
        return true;
    }

    // The next row under the set: a span over all columns, or ordinary columns; after a page break its flow
    // records the break the viewport split is to make.
    void openRow()
    {
        m_newColumn = zu_cast<ColumnReferenceArea>(
            m_element->generateArea(m_spanAll ? name::SpanRef : name::ColumnRef, m_columns.get()).get());
        if (!m_newColumn)
            return;
        m_newColumn->begin();
        m_newFlow = zu_cast<FlowReferenceArea>(m_element->generateArea(name::FlowRef, m_newColumn.get()).get());
        if (!m_newFlow)
            return;
        m_newFlow->begin();
        if (spans::isPageBreak(m_breakBefore) || spans::isPageBreak(m_breakAfter))
            m_newFlow->setBreakCondition(BreakCondition(pageBreakCondition()));

        spans::placeRow(m_newColumn.get(), m_newFlow.get(), m_spanAll, m_newBefore, m_columns->getColumnWidth(),
                        m_revisionBar);
    }

    // A parity break opens the flow under "even" or "odd", which the viewport split reads as the page parity.
    ZuName pageBreakCondition() const
    {
        for (ZuName value : {m_breakBefore, m_breakAfter}) {
            if (value == name::even_page)
                return name::even;
            if (value == name::odd_page)
                return name::odd;
        }
        return name::page;
    }

    void resume()
    {
        if (!m_newFlow)
            return spans::reattach(m_context, m_detached);
        if (m_detached.piece) {
            m_newFlow->appendChild(m_detached.piece.get());
            m_context.m_currentArea = m_detached.continuation;
        } else {
            m_context.m_currentArea = m_newFlow.get();
        }
    }

    MultiColumnManager& m_manager;
    FContext& m_context;
    const bool m_spanAll;
    const bool m_isCurrentFO;
    FObject* const m_fo;
    FObject* const m_element;

    ZuName m_breakBefore = name::auto_;
    ZuName m_breakAfter = name::auto_;
    ZuPtr<Area> m_open;
    ZuPtr<FlowReferenceArea> m_flow;
    ZuPtr<ColumnReferenceArea> m_column;
    ZuPtr<MultiColumnReferenceArea> m_columns;
    bool m_revisionBar = false;
    bool m_movedOn = false;
    spans::DetachedAreas m_detached;
    float m_newBefore = 0.0f;
    ZuPtr<ColumnReferenceArea> m_newColumn;
    ZuPtr<FlowReferenceArea> m_newFlow;
};

} // namespace

bool MultiColumnManager::isOpenColumnFlow(const Area& flow)
{
    if (!flow.isFlowReferenceArea())
        return false;
    const auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    return column && column->getColumnSpan() == 0 && column->isCSS() && !column->isFinished();
}

bool MultiColumnManager::isHeldInOpenColumn(const Area& piece, const Area& earlier)
{
    const Area* reference = piece.getContainingReferenceArea();
    return reference && reference == earlier.getContainingReferenceArea() && isOpenColumnFlow(*reference);
}

void MultiColumnManager::makeNewSpanReferenceArea(bool spanAll, bool isCurrentFO, FObject* fo)
{
    if (FContext* context = getFContext())
        ManagedSpanSwitch(*this, *context, spanAll, isCurrentFO, fo).run();
}

} // namespace GyrEngine
