// Column and page breaking, the recoveries from an overflow that the column split leaves, and the closing of a
// flow.
#include "pagination/ColumnPageSplitter.h"

#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaChildren.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FOFlags.h"
#include "fotree/FOMarker.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"

#include <cmath>
#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_start(QmSide_start);
constexpr float s_mainStep = 10.0f;

float epsilon()
{
    return ZuLength::tolerance();
}

float amountOf(const Area* area)
{
    return area ? float(area->getContentAmount().value) : NAN;
}

NormalFlowReferenceArea* flowOf(const ColumnReferenceArea* column)
{
    return column ? zu_cast<NormalFlowReferenceArea>(column->getFlowReferenceArea()) : nullptr;
}

// Whether a side region of the page holds a note.
bool holdsSideNotes(Area* page)
{
    for (const ZuName side : {ZuName(name::start), ZuName(name::end)})
        if (const Area* notes =
                SideNoteReferenceArea::getSideNoteReferenceArea(SideNoteReferenceArea::getSideNoteRegion(page, side));
            notes && notes->getFirstChildArea())
            return true;
    return false;
}

// Whether the page of `flow` holds a before float or footnote of its own (not only a separator) in the pieces
// that stand there, or a float placed in its region, column or flow: the page took some of what waited, and the
// closing goes on making pages while it does. A page that places only floats takes some of them too.
bool holdsOutOfLineContent(const Area* flow)
{
    const Area* column = flow ? flow->getParentArea() : nullptr;
    const Area* region = column;
    while (region && region->getAreaName() != name::RegionRef)
        region = region->getParentArea();
    const auto holds = [](const Area* holder, ZuName kind) {
        const Area* piece = notes::childNamed(holder, kind);
        for (const Area* a = piece ? piece->getFirstChildNormalArea() : nullptr; a; a = notes::nextNormalSibling(a))
            if (!a->isSeparator())
                return true;
        return false;
    };
    const auto placesFloat = [](const Area* holder) {
        const auto* reference = zu_cast<AbsoluteReferenceArea>(holder);
        if (!reference)
            return false;
        for (const auto& registered : reference->getFloats())
            if (registered->isPlaced() && registered->isDescendantOf(holder))
                return true;
        return false;
    };
    return holds(region, name::BeforeFloatRef) || holds(region, name::FootnoteRef) ||
           holds(column, name::FootnoteRef) || placesFloat(region) || placesFloat(column) || placesFloat(flow);
}

bool isOverflowed(const Area* flow)
{
    return flow && flow->hasFlag(AreaFlag::Overflowed);
}

void setOverflowed(Area* flow, bool on)
{
    if (flow)
        flow->setFlag(AreaFlag::Overflowed, on);
}

ZuName breakOf(const ColumnReferenceArea* column)
{
    if (!column)
        return name::auto_;
    const BreakCondition condition = column->getBreakCondition();
    return condition.value.isEmpty() ? ZuName(name::auto_) : condition.value;
}

void setBreak(ColumnReferenceArea* column, ZuName value)
{
    if (FlowReferenceArea* flow = column ? column->getFlowReferenceArea() : nullptr)
        flow->setBreakCondition(BreakCondition(value));
}

KeepStrength withinPageKeep(const Area* area, FPName property)
{
    return KeepCondition(area->getTrait(property)).withinPage;
}

} // namespace

// ----- The state of one column.

void ColumnPageSplitter::bind(NormalFlowReferenceArea* flow)
{
    m_flow = flow;
    m_column = ZuPtr<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
}

ZuLength ColumnPageSplitter::room(const ColumnReferenceArea* column) const
{
    const Area* parent = column->getParentArea();
    const float below =
        epsilon() + float(parent ? parent->getBPDimValue() : NAN) - float(column->getPosition(s_before));
    // The floats at the page's edges take their room from a column that they stand over (a span below the columns
    // reaches the foot of the body, where an after float stands): its flow's amount limit leaves that room out.
    const FlowReferenceArea* flow = column->getFlowReferenceArea();
    const float limit = flow ? epsilon() + float(flow->getAmountLimit(nullptr)) : NAN;
    return limit < below ? limit : below;
}

// A page is made per pass for areas that keep waiting: once a master comes round again, no master of the cycle
// places them.
bool ColumnPageSplitter::cycleWithoutPlacing(std::set<const FObject*>& masters)
{
    if (masters.insert(m_context.m_currentPageMaster).second)
        return false;
    Area* flow = m_context.getCurrentNormalFlowReferenceArea();
    m_sequence.issueAreaOverflow(&m_sequence, 0.0f, amountOf(flow), flow, {});
    return true;
}

// ----- A forced page break in front of the column.

ColumnPageSplitter::Next ColumnPageSplitter::forcedPageBreak()
{
    const int p = m_context.m_pageNumber;
    if (p > m_column->getPageNumber())
        return Next::Relief;
    ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(m_column.get());
    const bool opensPage = !previous || ((m_column->getColumnCount() <= 1 || m_column->getColumnNumber() <= 1) &&
                                         float(m_column->getPosition(s_before)) == 0.0f);
    if (opensPage) {
        const bool wrongParity =
            (p % 2 != 0 && m_breakValue == name::even_page) || (p % 2 == 0 && m_breakValue == name::odd_page);
        if (wrongParity) {
            m_sequence.dropLastPage();
            m_sequence.makePage(m_column.get(), true, false);
            m_sequence.makePage(m_column.get(), false, false);
        }
    } else {
        if ((p % 2 == 0 && m_breakValue == name::even_page) || (p % 2 != 0 && m_breakValue == name::odd_page))
            m_sequence.makePage(m_column.get(), true, false);
        m_sequence.makePage(m_column.get(), false, false);
    }
    return Next::Relief;
}

// ----- Which recovery an overflow gets.

ColumnPageSplitter::Next ColumnPageSplitter::recover()
{
    if (!m_overflowBefore && ((m_pieces == 1 && m_overflowAfter) ||
                              (m_pieces > 1 && (m_overflowAfter || amountOf(m_column.get()) >
                                                                       float(m_column->getBPDimValue()) + epsilon()))))
        spanKeepCheck();
    if (m_pieces == 1)
        return roomCheck();
    if (float(m_column->getPosition(s_before)) == 0.0f && m_context.m_sequencePageCount != 1)
        return Next::Relief;
    return lastPieceCheck();
}

void ColumnPageSplitter::spanKeepCheck()
{
    ColumnReferenceArea* column = m_column.get();
    const bool applies = zu_cast<SpanReferenceArea>(column) ||
                         (column->getColumnCount() > 1 &&
                          zu_cast<SpanReferenceArea>(MultiColumnReferenceArea::getPreviousColumn(column)));
    if (!applies)
        return;
    const KeepStrength keep = column->getKeepStrengthWithPreviousSpan(m_fo);
    const bool strong = keep.value == KeepStrength::Always ||
                        (!keep.isAuto() && keep > column->getKeepStrengthWithPrecedingSpans(nullptr));
    if (!strong)
        return;
    auto* main = zu_cast<MultiColumnReferenceArea>(column->getParentArea());
    ColumnReferenceArea* first = main ? main->getFirstColumn() : nullptr;
    if (!main || main->getAreaName() != name::MainRef || !first)
        return;
    ColumnReferenceArea* start = nullptr;
    for (ColumnReferenceArea* c = first; c && c != column && !start; c = MultiColumnReferenceArea::getNextColumn(c))
        if (!ZuLength::nearlyZero(amountOf(c->getFlowReferenceArea())))
            start = c;
    if (!start) {
        if (zu_cast<SpanReferenceArea>(column))
            return;
        start = column;
    }
    NormalFlowReferenceArea* startFlow = flowOf(start);
    if (!startFlow)
        return;
    bool later = false;
    for (ColumnReferenceArea* c = start; c && !later; c = MultiColumnReferenceArea::getNextColumn(c))
        later = c->getColumnNumber() > 1;
    if (!later)
        return;
    float height = main->getBPDimValue();
    if (!std::isnan(height))
        height -= s_mainStep;
    if (!(height > s_mainStep))
        return;
    main->setBPDim(height);
    start->setBPDim(NAN);
    startFlow->setBPDim(NAN);
    setOverflowed(startFlow, false);
    if (FObject* fo = main->getGeneratedByNode(); fo && fo->getFContext())
        fo->getFContext()->prepareReflow(startFlow, true);
}

ColumnPageSplitter::Next ColumnPageSplitter::roomCheck()
{
    ColumnReferenceArea* column = m_column.get();
    if (column->getKeepStrengthWithPrecedingSpans(m_fo).value == KeepStrength::Always) {
        if (float(column->getPosition(s_before)) == 0.0f && m_context.m_sequencePageCount != 1)
            return Next::Relief;
        return lastPieceCheck();
    }
    if (!m_flow)
        return Next::Relief;
    if (isOverflowed(m_flow.get())) {
        setOverflowed(m_flow.get(), false);
        return amountOf(column) > float(room(column)) ? breakAtEarlierColumn() : Next::Continuations;
    }
    if (m_flow->getSideFloatAfterPosMax(m_flow->getFirstBreakablePosArea(), false) <= float(room(column)))
        return Next::Relief;
    return amountOf(column) > float(room(column)) ? breakAtEarlierColumn() : Next::Continuations;
}

ColumnPageSplitter::Next ColumnPageSplitter::lastPieceCheck()
{
    auto* last = zu_cast<ColumnReferenceArea>(m_column->getLastContinued());
    if (last && last->getColumnNumber() > 1 && isOverflowed(last->getFlowReferenceArea())) {
        if (auto* main = zu_cast<MultiColumnReferenceArea>(m_column->getParentArea());
            main && main->getAreaName() == name::MainRef)
            main->repositionColumns();
        if (m_pieces > 1) {
            if (auto* next = zu_cast<ColumnReferenceArea>(m_column->getNextContinued())) {
                --m_pieces;
                m_column = next;
                m_flow = flowOf(next);
            }
        }
    }
    if (!(m_pieces == 1 && m_column->getColumnNumber() > 1 && isOverflowed(m_flow.get())))
        return Next::Relief;
    setOverflowed(m_flow.get(), false);
    if (amountOf(m_column.get()) <= float(room(m_column.get())))
        return Next::Continuations;

    if (zu_cast<SpanReferenceArea>(m_column.get()) && m_column->getPreviousContinued()) {
        setBreak(m_column.get(), name::page);
        m_sequence.makePage(m_column.get(), false, false);
        return Next::Continuations;
    }
    ColumnReferenceArea* target = nullptr;
    for (ColumnReferenceArea* c = m_column.get(); c && !target; c = MultiColumnReferenceArea::getPreviousColumn(c)) {
        if (c->getKeepStrengthWithPreviousSpan(nullptr).value != KeepStrength::Always)
            target = c;
        else
            target = FOPageSequence::breakPageAtPrevColumnIfNeeded(c);
    }
    if (!target) {
        setOverflowed(m_flow.get(), true);
        footnoteRelief();
        return Next::Continuations;
    }
    if (target == m_column.get()) {
        setBreak(m_column.get(), name::page);
        m_sequence.makePage(m_column.get(), false, false);
        return Next::Continuations;
    }
    m_sequence.makePage(target, false, false);
    if (FlowReferenceArea* flow = target->getFlowReferenceArea())
        m_context.prepareReflow(flow, false);
    return Next::Continuations;
}

ColumnPageSplitter::Next ColumnPageSplitter::footnoteRelief()
{
    Area* candidate = childNamed(m_column.get(), name::FootnoteRef);
    if (!candidate || !(float(candidate->getBPDimValue()) > epsilon())) {
        candidate = nullptr;
        Area* main = m_column->getParentArea();
        if (main && main->getAreaName() == name::MainRef && zu_cast<RegionReferenceArea>(main->getParentArea()))
            candidate = childNamed(main->getParentArea(), name::FootnoteRef);
    }
    if (!candidate || !(float(candidate->getBPDimValue()) > epsilon())) {
        reportColumn();
        return Next::Continuations;
    }
    const float over = amountOf(m_column.get()) - float(m_column->getAmountLimit(nullptr));
    const float height = candidate->getBPDimValue();
    candidate->setBPDim(over <= height ? height - over : 0.0f);
    m_sequence.relocateOutOfLineAreas(m_flow.get());
    m_sequence.intrudeOutOfLineAreas(m_flow.get());
    if (amountOf(m_column.get()) - float(m_column->getAmountLimit(nullptr)) > epsilon())
        reportColumn();
    else
        setOverflowed(m_flow.get(), false);
    return Next::Continuations;
}

ColumnPageSplitter::Next ColumnPageSplitter::breakAtEarlierColumn()
{
    if (m_sequence.m_lastMasterUsed) {
        // A page made from a last or only master cannot stay the last page.
        m_sequence.dropLastPage();
        if (m_sequence.m_mainFlow)
            m_sequence.m_mainFlow->m_isFinished = false;
        m_sequence.m_lastMasterRejected = true;
        auto* main = zu_cast<MultiColumnReferenceArea>(m_column->getParentArea());
        ColumnReferenceArea* first = main ? main->getFirstColumn() : m_column.get();
        m_sequence.makePage(first, false, false);
        if (FlowReferenceArea* flow = first ? first->getFlowReferenceArea() : nullptr)
            m_context.prepareReflow(flow, false);
    }
    ColumnReferenceArea* target = FOPageSequence::breakPageAtPrevColumnIfNeeded(m_column.get());
    ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(target ? target : m_column.get());
    auto relocatePrevious = [&] {
        if (NormalFlowReferenceArea* previousFlow = flowOf(previous))
            m_sequence.relocateOutOfLineAreas(previousFlow);
    };
    if (!target) {
        setBreak(m_column.get(), name::page);
        m_column->setPosition(s_before, 0.0f);
        FOMarker::refinishMarkerPageInfo(m_column.get(), true, 0);
        relocatePrevious();
        m_sequence.makePage(m_column.get(), false, false);
    } else {
        setBreak(target, name::page);
        FOMarker::refinishMarkerPageInfo(target, true, 0);
        FOMarker::refinishMarkerPageInfo(m_column.get(), true, 0);
        relocatePrevious();
        m_sequence.makePage(target, false, false);
        // The spans from the target up to the column are stacked again on the new page.
        float offset = 0.0f;
        ColumnReferenceArea* c = target;
        for (ColumnReferenceArea* n = MultiColumnReferenceArea::getNextColumn(c); n && n != m_column.get();
             n = MultiColumnReferenceArea::getNextColumn(c)) {
            if (n->getColumnNumber() == 1 && !std::isnan(offset))
                offset += float(c->getBPDimValue());
            n->setPosition(s_before, offset);
            if (NormalFlowReferenceArea* flow = flowOf(n); flow && m_sequence.isNeededReflowColumn(flow))
                m_context.prepareReflow(flow, false);
            c = n;
        }
        if (!std::isnan(offset))
            offset += float(c->getBPDimValue());
        m_column->setPosition(s_before, offset);
        if (m_flow && m_sequence.isNeededReflowColumn(m_flow.get()))
            m_context.prepareReflow(m_flow.get(), false);
        if (NormalFlowReferenceArea* previousFlow = flowOf(previous))
            m_sequence.relocateOutOfLineReferenceAreas(previousFlow, m_flow.get());
    }
    if (m_retried)
        return Next::Continuations;
    if (m_balance || amountOf(m_flow.get()) > float(m_flow->getAmountLimit(nullptr))) {
        if (m_column->isFinished())
            m_column->setFlag(AreaFlag::Unfinished);
        m_retried = true;
        return Next::Split;
    }
    return Next::Continuations;
}

// ----- Reports.

void ColumnPageSplitter::reportColumn()
{
    if (m_overflowBefore || !m_column->isErrorIfOverflow())
        return;
    const float excess = amountOf(m_column.get()) - float(m_column->getAmountLimit(nullptr));
    m_sequence.issueAreaOverflow(m_context.m_currentRegion, 0.0f, excess > 0.0f ? excess + epsilon() : 0.0f,
                                 m_column.get(), {});
}

void ColumnPageSplitter::reportContinuations()
{
    if (m_pieces <= 1 || !m_flow)
        return;
    for (Area* piece = m_flow->getNextContinued(); piece; piece = piece->getNextContinued()) {
        if (!isOverflowed(piece) || !piece->isErrorIfOverflow())
            continue;
        const float excess = amountOf(piece) - float(piece->getAmountLimit(nullptr));
        m_sequence.issueAreaOverflow(m_context.m_currentRegion, 0.0f, excess > 0.0f ? excess + epsilon() : 0.0f, piece,
                                     {});
    }
}

// ----- The pieces go beside the column or onto new pages.

bool ColumnPageSplitter::place(bool final)
{
    ColumnReferenceArea* column = m_column.get();
    m_perPage = column->getColumnSpan() != 0 ? 1 : column->getColumnCount();
    // The pieces past a page made for one of them stand in that page's columns, which may be fewer or of another
    // width than those of the page the split began on.
    int perPage = m_perPage;
    float gap = 0.0f;
    float width = 0.0f;
    auto takeGeometry = [&](const ColumnReferenceArea& from) {
        auto* multi = zu_cast<MultiColumnReferenceArea>(from.getParentArea());
        gap = multi ? float(multi->getColumnSpacing()) : 0.0f;
        width = from.getIPDimValue();
    };
    takeGeometry(*column);
    int index = column->getColumnNumber() - 1;
    const int end = index + m_pieces;
    int slot = index;
    int remaining = m_pieces;
    m_blankPagesPending = false;
    ZuPtr<ColumnReferenceArea> piece(column);
    while (index < end && piece) {
        ZuPtr<ColumnReferenceArea> next(MultiColumnReferenceArea::getNextColumn(piece.get()));
        bool last = false;
        if (final) {
            if (!next) {
                last = true;
            } else if (perPage >= remaining) {
                last = true;
                for (ColumnReferenceArea* c = next.get(); c && last; c = MultiColumnReferenceArea::getNextColumn(c)) {
                    const ZuName value = breakOf(c);
                    last = value == name::column || value == name::auto_;
                }
            }
        }
        const ZuName value = breakOf(piece.get());
        auto makePiecePage = [&] {
            if (last && m_forcePageCount.getLastBlankPages(&m_context, 1) != 0) {
                last = false;
                m_blankPagesPending = true;
            }
            m_sequence.makePage(piece.get(), false, last);
            slot = 0;
            perPage = piece->getColumnSpan() != 0 ? 1 : piece->getColumnCount();
            takeGeometry(*piece);
        };
        if (slot > 0) {
            if (value == name::even_page || value == name::odd_page) {
                if ((value == name::even_page) == (m_context.m_pageNumber % 2 == 0)) {
                    ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(piece.get());
                    m_sequence.makePage(piece.get(), true, false);
                    m_sequence.correctIdLastAreaRefs(m_context.m_currentPage.get(), previous);
                }
                makePiecePage();
            } else if (slot == perPage || value == name::page) {
                makePiecePage();
            } else {
                piece->setPosition(s_start, float(slot) * (width + gap));
            }
        }
        auto* currentFlow = zu_cast<FlowFO>(m_context.m_currentFlow);
        if (currentFlow && currentFlow != static_cast<FlowFO*>(m_sequence.m_mainFlow) && zu_cast<FOFlow>(currentFlow) &&
            currentFlow->m_suspended)
            break;
        // A piece is laid out again where a break changed what its content was laid out against, and, short of
        // the last, where the page made for it took room for the out-of-line areas that waited for it: the piece
        // was cut for the whole region.
        if (piece.get() != column && m_context.m_currentFlow == m_sequence.m_mainFlow)
            if (NormalFlowReferenceArea* flow = flowOf(piece.get());
                flow && (m_sequence.isNeededReflowColumn(flow) || (next && overrunsPageTurn(*flow)))) {
                m_context.reserveReflow(flow, false);
                m_context.checkReservedReflow();
            }
        m_context.m_currentArea = piece->getFlowReferenceArea();
        ++index;
        ++slot;
        --remaining;
        piece = next;
    }
    return true;
}

// Whether a column of the page the split began on keeps some of the text: a page whose footnotes fill some of its
// columns may leave the text to the others. The header and footer that a table repeats in each piece it goes on in
// are none of it: a page that keeps only those, the body going on whole, keeps them again on every page after.
bool ColumnPageSplitter::splitPageTookText() const
{
    const Area* page = m_flow ? m_flow->getContainingPage() : nullptr;
    for (const Area* piece = m_flow.get(); piece && piece->getContainingPage() == page;
         piece = piece->hasFlag(AreaFlag::HasNext) ? piece->getNextContinued() : nullptr)
        if (amountOf(piece) > epsilon() && !holdsOnlyRepeatedTableParts(*piece))
            return true;
    return false;
}

// The flow of the column that the final placement's last piece opened a new page with, bound as the splitter's
// column; none when the placement opened no page.
NormalFlowReferenceArea* ColumnPageSplitter::bindNewPageColumn()
{
    if (!m_placedFinal || m_column->getColumnNumber() - 1 + m_pieces != m_perPage + 1)
        return nullptr;
    auto* flow = zu_cast<NormalFlowReferenceArea>(m_context.m_currentArea.get());
    if (!flow)
        return nullptr;
    bind(flow);
    return m_column ? flow : nullptr;
}

// The flow of the final placement's last piece, bound as the splitter's column, where the placement made pages for
// more pieces than one and that piece stands on a page of its own with a side float that runs past its room. The
// pieces of a float that runs on after the flow ended are all cut at the room of the page the split began on; each
// is cut again on its own page where that is shorter, the words it no longer holds going on into the next piece, and
// the last piece, which has none, keeps them all: it is cut again here, and the pages it needs are made, one at a
// time (m_cutFloatPageByPage): cut against the room of this page, every piece made for the pages to come kept only
// what this page holds, a line past the foot of a body of no height.
NormalFlowReferenceArea* ColumnPageSplitter::bindLastPieceWithFloatRunningOn()
{
    if (!m_placedFinal)
        return nullptr;
    auto* flow = zu_cast<NormalFlowReferenceArea>(m_context.m_currentArea.get());
    if (!flow || flow == m_flow.get() || flow->getContainingPage() == m_flow->getContainingPage() ||
        !holdsFloatRunningPastItsRoom(*flow))
        return nullptr;
    bind(flow);
    m_cutFloatPageByPage = true;
    return m_column ? flow : nullptr;
}

bool ColumnPageSplitter::holdsFloatRunningPastItsRoom(const NormalFlowReferenceArea& flow)
{
    for (const Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* piece = zu_cast<RelativeFloatArea>(child); piece && piece->runsPastItsRoom())
            return true;
    return false;
}

// The split runs again on the bound column: a finished column is opened for it.
void ColumnPageSplitter::reopenColumn()
{
    if (m_column->isFinished())
        m_column->setFlag(AreaFlag::Unfinished);
}

// The new page's column keeps footnotes or floats that wait: true asks for the split again.
bool ColumnPageSplitter::waitingAfterPageTurn(NormalFlowReferenceArea& flow)
{
    bool retry = false;
    if (childNamed(m_column.get(), name::FootnoteRef)) {
        m_sequence.relocateOutOfLineAreas(&flow, nullptr, false, false, true);
        // The footnotes that came to the column with the page take their room before the column is cut again, also
        // where the relocation moved none of them on.
        m_sequence.intrudeOutOfLineAreas(&flow);
        Area* footnotes = childNamed(m_column.get(), name::FootnoteRef);
        retry = footnotes && footnotes->getNextSiblingArea();
    }
    return retry || m_column->hasPendingFloatReferenceArea() || flow.hasPendingFloatReferenceArea();
}

// The new page's column holds more than the page leaves it: true asks for the split again. The rest of a flow that
// ends went on whole over pages that their footnotes filled, and no formatting follows that would cut it for the
// room it has here.
bool ColumnPageSplitter::overrunsPageTurn(const NormalFlowReferenceArea& flow)
{
    return !ZuLength::fitsWithin(flow.getContentAmount().value, flow.getBPDimValue());
}

// ----- The closing of a flow (final set).

std::optional<bool> ColumnPageSplitter::closeFlow()
{
    noteLastPagesDue();
    if (std::optional<bool> again = splitAgainForReservedReflow())
        return again;
    m_sequence.relocateOutOfLineAreas(m_context.getCurrentNormalFlowReferenceArea(), nullptr, false, false, true);
    if (outOfLineAreasWait()) {
        giveWaitingAreasTheirPages();
        m_blankPagesPending = m_forcePageCount.getLastBlankPages(&m_context, 0) != 0;
        addClosingPages(ClosingPages::AfterFinal, false);
    } else if (!m_sequence.hasYetUnassignedFirstFlow()) {
        // Nothing waits: the current area goes back to where it was, and the graphic pages follow in full.
        correctCurrentArea();
        addClosingPages(ClosingPages::AfterFinal, false);
    } else {
        makePageForUnassignedFlow();
    }
    return std::nullopt;
}

bool ColumnPageSplitter::outOfLineAreasWait()
{
    Area* flow = m_context.getCurrentNormalFlowReferenceArea();
    return flow && (m_sequence.hasUnlocatedOutOfLineAreas(flow) || m_sequence.hasUnlocatedFloatReferenceArea(flow) ||
                    sideNotesWait());
}

// Side notes of the last page that run past the foot of their region, beyond the first there, go on to pages of
// their own, as footnotes that wait do: off the page, their words were lost.
bool ColumnPageSplitter::sideNotesWait()
{
    Area* page = m_context.m_currentPage.get();
    if (!page)
        return false;
    m_sequence.refinishSideNoteAreas(page);
    return SideNoteReferenceArea::hasOverflowToSendOn(page);
}

// Blank pages still due, or a last page whose master may change now that it is known to be the last.
void ColumnPageSplitter::noteLastPagesDue()
{
    if (m_forcePageCount.getLastBlankPages(&m_context, 0) != 0)
        m_blankPagesPending = true;
    else if (!outOfLineAreasWait() && m_sequence.m_lastMasterPending)
        m_blankPagesPending = m_sequence.reviseCurrentPageMaster(true, m_pieces, true) || m_blankPagesPending;
}

// A reserved reflow is carried out; where it leaves floats waiting in the current flow or its column, the split
// runs again for them, and its answer is the answer of this one.
std::optional<bool> ColumnPageSplitter::splitAgainForReservedReflow()
{
    if (!m_context.hasReservedReflow())
        return std::nullopt;
    m_context.checkReservedReflow();
    Area* flow = m_context.getCurrentNormalFlowReferenceArea();
    if (!flow)
        return std::nullopt;
    auto* column = zu_cast<AbsoluteReferenceArea>(flow->getParentArea());
    auto* absolute = zu_cast<AbsoluteReferenceArea>(flow);
    if ((column && column->hasPendingFloatReferenceArea()) || (absolute && absolute->hasPendingFloatReferenceArea()))
        return m_sequence.splitColumnAndPage(true, m_balance, m_third, m_fo);
    return std::nullopt;
}

// Waiting out-of-line areas get their pages, one column or page per pass, until none waits, the current flow is no
// longer the main flow, or a whole cycle of masters places none of them.
void ColumnPageSplitter::giveWaitingAreasTheirPages()
{
    std::set<const FObject*> masters;
    while (auto* flow = zu_cast<NormalFlowReferenceArea>(m_context.getCurrentNormalFlowReferenceArea())) {
        auto* column = zu_cast<ColumnReferenceArea>(flow->getParentArea());
        // Column footnotes taken into the next column of the page are weighed there, and cut where they pass it,
        // also while the page's own footnotes still wait for the next page.
        const bool moved =
            flow->getColumnNumber() < flow->getColumnCount() && m_sequence.relocateOutOfLineReferenceAreas(flow);
        if (moved)
            goOnInNextColumn(*flow, column);
        else if (!turnPageForWaitingAreas(*flow, column, masters))
            break;
        if (m_context.m_currentFlow != m_sequence.m_mainFlow || !outOfLineAreasWait())
            break;
    }
}

// The later columns of the page took what waited: the flow is finished, and the next column, if any, takes the
// areas that wait there.
void ColumnPageSplitter::goOnInNextColumn(NormalFlowReferenceArea& flow, ColumnReferenceArea* column)
{
    finishWithItsColumn(flow);
    if (ColumnReferenceArea* next = column ? MultiColumnReferenceArea::getNextColumn(column) : nullptr) {
        m_context.m_currentArea = next->getFlowReferenceArea();
        m_sequence.relocateOutOfLineAreas(m_context.getCurrentNormalFlowReferenceArea(), nullptr, false, false, true);
    }
}

// A new page for what waits, with an empty piece of the flow and its column where out-of-line areas wait for one.
// False once a whole cycle of masters has made pages that take none of it.
bool ColumnPageSplitter::turnPageForWaitingAreas(NormalFlowReferenceArea& flow, ColumnReferenceArea* column,
                                                 std::set<const FObject*>& masters)
{
    ZuPtr<Area> newFlow, newColumn;
    // Side notes sent on also want a piece of the flow on their page, so that the closing goes on from there while
    // the notes it takes still run past its foot.
    if ((m_sequence.hasUnlocatedOutOfLineAreas(&flow) || sideNotesWait()) && column) {
        newFlow = flow.splitArea(nullptr);
        newColumn = column->splitArea(nullptr);
        if (newFlow && newColumn) {
            newColumn->appendChild(newFlow.get());
            if (auto* flowPiece = zu_cast<FlowReferenceArea>(newFlow.get()))
                flowPiece->contentAmount() = QmLengthRange{0.0f, 0.0f, 0.0f, 0.0f};
        }
    }
    const bool last = m_forcePageCount.getLastBlankPages(&m_context, 1) == 0;
    m_sequence.makePage(zu_cast<ColumnReferenceArea>(newColumn.get()), false, last);
    finishWithItsColumn(flow);
    if (newFlow)
        m_sequence.relocateOutOfLineAreas(newFlow.get(), nullptr, false, false, true);
    // Only pages that take nothing of what waits count towards giving up.
    if (holdsOutOfLineContent(m_context.getCurrentNormalFlowReferenceArea()) ||
        holdsSideNotes(m_context.m_currentPage.get())) {
        masters.clear();
        return true;
    }
    return !cycleWithoutPlacing(masters);
}

void ColumnPageSplitter::finishWithItsColumn(NormalFlowReferenceArea& flow)
{
    if (flow.isFinished())
        return;
    flow.finish();
    if (Area* parent = flow.getParentArea())
        parent->finish();
}

// The first flow of the sequence has no region yet: a page is made for it, a blank one where the sequence has no
// flow map, and the closing pages follow.
void ColumnPageSplitter::makePageForUnassignedFlow()
{
    bool endFlag = false;
    if (m_sequence.m_flowMap) {
        m_sequence.makePage(nullptr, false, false);
    } else {
        const std::int32_t before = m_sequence.m_forcedBlankCount;
        m_sequence.makePage(nullptr, true, true);
        endFlag = m_sequence.m_forcedBlankTarget != 0 && m_sequence.m_forcedBlankCount == before;
    }
    m_blankPagesPending = m_forcePageCount.getLastBlankPages(&m_context, 0) != 0;
    addClosingPages(ClosingPages::AfterFinal, endFlag);
}

void ColumnPageSplitter::correctCurrentArea()
{
    if (m_blankPagesPending || !m_entryArea)
        return;
    Area* last = m_entryArea->getLastContinued();
    if (!last)
        last = m_entryArea.get();
    m_context.m_currentArea = last;
    Area* page = last->getContainingPage();
    if (page && page != static_cast<Area*>(m_context.m_currentPage.get()))
        m_context.m_currentPage = ZuPtr<PageViewportArea>(page);
}

// The last pages of a flow: one per page of a multi-page graphic (only once the flow is complete), a spread's
// second page, the force-page-count blank pages. `endFlag` tells that the page made for a flow without a region
// did not advance the graphic.
void ColumnPageSplitter::addClosingPages(ClosingPages when, bool endFlag)
{
    if (when == ClosingPages::AfterFinal && m_sequence.m_forcedBlankTarget != 0) {
        bool last = false, extraAdvanced = false;
        auto extraPage = [&]() -> bool {
            bool flag = false;
            if (m_sequence.m_forcedBlankCount == m_sequence.m_forcedBlankTarget - 1)
                last = flag = m_forcePageCount.getLastBlankPages(&m_context, 1) == 0;
            const std::int32_t before = m_sequence.m_forcedBlankCount;
            m_sequence.makePage(nullptr, true, flag);
            if (m_sequence.m_forcedBlankCount == before)
                return false;
            extraAdvanced = true;
            return true;
        };
        bool go = true;
        if (endFlag) {
            if (!m_blankPagesPending) {
                m_sequence.m_forcedBlankCount = m_sequence.m_forcedBlankTarget;
                go = false;
            } else {
                go = extraPage();
            }
        }
        while (go && m_sequence.m_forcedBlankCount < m_sequence.m_forcedBlankTarget) {
            if (!extraAdvanced && m_sequence.m_forcedBlankCount == m_sequence.m_forcedBlankTarget - 1 &&
                m_forcePageCount.getLastBlankPages(&m_context, 1) == 0)
                last = true;
            const std::int32_t before = m_sequence.m_forcedBlankCount;
            m_sequence.makePage(nullptr, true, last);
            if (m_sequence.m_forcedBlankCount != before)
                continue;
            if (last) {
                m_sequence.m_forcedBlankCount = m_sequence.m_forcedBlankTarget;
                break;
            }
            go = extraPage();
        }
        m_blankPagesPending = m_forcePageCount.getLastBlankPages(&m_context, 0) != 0;
    }
    PageViewportArea* page = m_context.m_currentPage.get();
    if (m_hasForcePageCount && !m_blankPagesPending && page && !page->isBlankPage()) {
        FObject* master = page->getFOPageMaster();
        for (auto* region = zu_cast<RegionFO>(master ? master->getFirstChildFO() : nullptr); region;
             region = zu_cast<RegionFO>(region->getNextSiblingFO())) {
            if (zu_cast<KZNOSpreadRegion>(region) && !SpreadPageMasterImpl::isOnSecondPage(region)) {
                m_blankPagesPending = m_forcePageCount.getLastBlankPages(&m_context, 1) != 0;
                m_sequence.makePage(nullptr, true, !m_blankPagesPending);
                break;
            }
        }
    }
    if (m_blankPagesPending)
        makeBlankPages();
}

void ColumnPageSplitter::makeBlankPages()
{
    int pages = m_forcePageCount.getLastBlankPages(&m_context, 0);
    if (pages == 0)
        pages = m_forcePageCount.modulus;
    for (int page = 1; page < pages; ++page)
        m_sequence.makePage(nullptr, true, false);
    m_sequence.makePage(nullptr, true, true);
}

// ----- The whole call.

bool ColumnPageSplitter::run()
{
    const ZuCommonNS::ZuScopedValue<bool> breaking(m_sequence.m_breakingBeforeAnchor,
                                                   m_sequence.m_breakingBeforeAnchor ||
                                                       (m_fo && m_fo->hasFlag(FOFlag::BreakingBeforeAnchor)));
    if (!begin())
        return false;
    bool final = m_final;
    std::set<const FObject*> retryMasters;
    for (;;) {
        splitColumn();
        const Next next = startsWithForcedPageBreak() ? forcedPageBreak() : recover();
        if (next == Next::Split)
            continue;
        if (next == Next::Relief && m_overflowAfter)
            footnoteRelief();
        reportContinuations();
        const bool closing = placePieces();
        const PageTurn turn = checkPageTurn(retryMasters);
        if (turn == PageTurn::SplitAgain)
            continue;
        if (turn == PageTurn::Settled)
            final = closing;
        break;
    }
    return end(final);
}

// Binds the current flow and its column and remembers where the call began; false when there is no column to split.
bool ColumnPageSplitter::begin()
{
    auto* flow = zu_cast<NormalFlowReferenceArea>(m_context.getCurrentNormalFlowReferenceArea());
    if (!flow)
        return false;
    bind(flow);
    m_entryPage = m_context.m_currentPage;
    m_entryArea = m_context.m_currentArea;
    if (!m_column)
        return false;
    m_sequence.intrudeOutOfLineAreas(flow);
    // The final split of the main flow, with no other flow still to come, ends the sequence: force-page-count applies.
    FOFlow* waiting = m_sequence.m_waitingFlow;
    if (m_final && m_context.m_currentFlow == m_sequence.m_mainFlow &&
        (!waiting || waiting->m_isFinished || !waiting->getSavedContext())) {
        m_forcePageCount = FOPageSequence::getForcePageCount(&m_sequence);
        m_hasForcePageCount = true;
    }
    return true;
}

// The column is cut at its best break; the pieces past the last column of the set are counted from the last column
// that has a number within it.
void ColumnPageSplitter::splitColumn()
{
    m_overflowBefore = isOverflowed(m_flow.get());
    FlowSplitOptions options{m_final, m_balance, m_third, false};
    if (m_cutFloatPageByPage) {
        options.lastColumnToCut = m_column->getColumnCount();
        options.carryFloatsWithoutRoom = true;
    }
    m_carryLoneFloatsWhole = m_final && m_context.m_currentFlow == m_sequence.m_mainFlow;
    if (m_carryLoneFloatsWhole) {
        options.carryLoneFloatsWhole = true;
        options.carryFloatsWithoutRoom = true;
    }
    m_pieces = m_column->splitColumn(m_fo, options, KeepStrength(KeepStrength::Always));
    while (m_column->getColumnNumber() > m_column->getColumnCount()) {
        ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(m_column.get());
        if (!previous)
            break;
        m_column = previous;
        m_flow = flowOf(previous);
        ++m_pieces;
    }
    m_overflowAfter = isOverflowed(m_flow.get());
    m_breakValue = breakOf(m_column.get());
}

// A break to an even or odd page, or to a page from a column after the first.
bool ColumnPageSplitter::startsWithForcedPageBreak() const
{
    return m_breakValue == name::even_page || m_breakValue == name::odd_page ||
           (m_breakValue == name::page && MultiColumnReferenceArea::getPreviousColumn(m_column.get()));
}

// Places the pieces that the split made, beside the column or on new pages. True when the flow then closes: a final
// split that did not run past the last column of the last master.
bool ColumnPageSplitter::placePieces()
{
    m_placedFinal = false;
    if (!m_final) {
        if (m_pieces > 1 && !(m_sequence.m_lastMasterUsed && m_context.m_currentFlow == m_sequence.m_mainFlow))
            place(false);
        return false;
    }
    if (m_sequence.m_lastMasterUsed && m_column->getColumnNumber() + m_pieces - 1 > m_column->getColumnCount()) {
        if (m_pieces > 1 && m_context.m_currentFlow != m_sequence.m_mainFlow)
            place(false);
        return false;
    }
    if (m_pieces > 1) {
        place(true);
        m_placedFinal = true;
    }
    return true;
}

// The new page's column keeps areas that wait, or more than the page leaves it: the split runs again. A page that
// takes text is no cycle, since each split leaves its first piece something (in any of the page's columns:
// footnotes may fill the first).
ColumnPageSplitter::PageTurn ColumnPageSplitter::checkPageTurn(std::set<const FObject*>& retryMasters)
{
    const bool tookText = splitPageTookText();
    NormalFlowReferenceArea* newPageFlow = bindNewPageColumn();
    if (!newPageFlow) {
        if (!tookText || !bindLastPieceWithFloatRunningOn())
            return PageTurn::Settled;
        reopenColumn();
        return PageTurn::SplitAgain;
    }
    if (waitingAfterPageTurn(*newPageFlow)) {
        reopenColumn();
        if (tookText)
            retryMasters.clear();
        else if (cycleWithoutPlacing(retryMasters))
            return PageTurn::GivenUp;
        return PageTurn::SplitAgain;
    }
    if (overrunsPageTurn(*newPageFlow) ||
        ((m_cutFloatPageByPage || m_carryLoneFloatsWhole) && holdsFloatRunningPastItsRoom(*newPageFlow))) {
        reopenColumn();
        if (tookText)
            retryMasters.clear();
        else if (cycleWithoutPlacing(retryMasters))
            return PageTurn::GivenUp;
        return PageTurn::SplitAgain;
    }
    return PageTurn::Settled;
}

// Closing the flow, or revising a last page that turned out not to be the last. True when the column was split.
bool ColumnPageSplitter::end(bool final)
{
    const bool split = m_pieces > 1;
    if (final)
        return closeFlow().value_or(split);
    if (m_column->getColumnNumber() + m_pieces - 1 > m_column->getColumnCount() && m_sequence.m_lastMasterUsed &&
        !m_balance) {
        bool keptLayout = false;
        m_blankPagesPending =
            m_sequence.reviseCurrentPageMaster(false, m_pieces, false, &keptLayout) || m_blankPagesPending;
        // The page made again keeps what the last master's body held, and the pieces past it go on to pages of
        // their own, the last of them made as the last page: laid out again in the larger body, the content all
        // came back to this page, which then could not be the last page a second time, and a blank last page
        // closed the sequence.
        if (keptLayout) {
            place(m_final);
            if (m_final)
                return closeFlow().value_or(true);
        }
    }
    correctCurrentArea();
    addClosingPages(m_final ? ClosingPages::AfterFinal : ClosingPages::WithinFlow, false);
    return split;
}

// ----- Members of the page sequence.

bool FOPageSequence::splitColumnAndPage(bool final, bool balance, bool third, FObject* fo)
{
    FContext* context = getFContext();
    if (!context)
        return false;
    return ColumnPageSplitter(*this, *context, final, balance, third, fo).run();
}

void FOPageSequence::correctIdLastAreaRefs(PageViewportArea* page, Area* column)
{
    FContext* context = getFContext();
    if (!context || !page || !column)
        return;
    Area* flow = nullptr;
    for (Area* child = column->getLastChildArea(); child && !flow; child = child->getPreviousSiblingArea())
        if (child->getAreaName() == name::NormalFlowRef)
            flow = child;
    Area* last = nullptr;
    for (Area* child = flow ? flow->getLastChildArea() : nullptr; child && !last;
         child = child->getPreviousSiblingArea())
        if (child->isNormalArea())
            last = child;
    QmIdAreaMap* lastAreas = context->getIdLastAreaMap();
    if (!lastAreas)
        return;
    for (Area* area = last; area; area = area->getLastChildArea()) {
        if (!area->hasFlag(AreaFlag::HasIds))
            continue;
        for (int i = area->getIDCount() - 1; i >= 0; --i) {
            const ZuName id = area->getID(i);
            if (lastAreas->find(id) == area) {
                lastAreas->set(id, page);
                page->addID(id);
                page->setFlag(AreaFlag::HasIds);
            }
        }
    }
}

ColumnReferenceArea* FOPageSequence::breakPageAtPrevColumnIfNeeded(ColumnReferenceArea* column)
{
    if (column) {
        ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(column);
        if (column->getColumnNumber() != 1 || !previous || !column->getFlowReferenceArea() ||
            !previous->getFlowReferenceArea())
            return nullptr;
        const Area* parent = column->getParentArea();
        const float limit = parent ? float(parent->getAmountLimit(nullptr)) : NAN;
        if (!(float(column->getPosition(s_before)) >= epsilon() + limit) &&
            column->getKeepStrengthWithPreviousSpan(nullptr).isAuto())
            return nullptr;
        const KeepStrength strength = previous->getKeepStrengthWithPreviousSpan(nullptr);
        bool tie = false;
        FlowReferenceArea* previousFlow = previous->getFlowReferenceArea();
        Area* last = nullptr;
        for (Area* child = previousFlow->getLastChildArea(); child && !last; child = child->getPreviousSiblingArea())
            if (child->isNormalArea())
                last = child;
        for (Area* area = last; area && !tie; area = area->getLastChildArea()) {
            if (area->getAreaName() == name::TableRow)
                break;
            const KeepStrength keep = withinPageKeep(area, fp::keep_with_next);
            tie = !keep.isAuto() && strength <= keep;
        }
        if (!tie) {
            Area* first = column->getFlowReferenceArea()->getFirstChildNormalArea();
            if (!first || first->hasFlag(AreaFlag::HasPrevious))
                return nullptr;
            for (Area* area = first; area && !tie; area = area->getFirstChildArea()) {
                if (area->hasFlag(AreaFlag::HasPrevious))
                    return nullptr;
                const KeepStrength keep = withinPageKeep(area, fp::keep_with_previous);
                tie = !keep.isAuto() && strength <= keep;
            }
        }
        if (!tie)
            return nullptr;
        if (previous->getColumnNumber() == 1 && previous->getFirstChild() &&
            !previous->getFirstChild()->getNextSibling()) {
            if (FlowReferenceArea* rest = previousFlow->splitFlowReferenceArea(
                    nullptr, FlowSplitOptions{true, false, false, false}, KeepStrength(KeepStrength::Always))) {
                previousFlow->setBPDim(previousFlow->getContentAmount().value);
                previousFlow->refinish();
                rest->setBPDim(rest->getContentAmount().value);
                rest->refinish();
                auto* piece = zu_cast<ColumnReferenceArea>(previous->splitArea(rest).get());
                previous->setBPDim(previousFlow->getBPDimValue());
                previous->refinish();
                if (piece) {
                    piece->setBPDim(rest->getBPDimValue());
                    piece->refinish();
                }
                return piece;
            }
        }
        if (float(previous->getPosition(s_before)) == 0.0f)
            return nullptr;
        ColumnReferenceArea* spanStart = previous;
        while (spanStart && spanStart->getColumnNumber() != 1)
            spanStart = MultiColumnReferenceArea::getPreviousColumn(spanStart);
        if (!spanStart)
            return nullptr;
        // The earlier span's own break, or its first column itself; the depth is the number of spans.
        ColumnReferenceArea* result = breakPageAtPrevColumnIfNeeded(spanStart);
        return result ? result : spanStart;
    }
    return nullptr;
}

} // namespace GyrEngine
