// Finishing a page: static content in every region that has some, further flows of a flow map in their regions
// (resumed from where they stopped on an earlier page), a flow carried on into the next region of its chain, the
// page's blank and content flags, and the page areas closed. Content formatted here is formatted out of the main
// loop's turn, under a saved context that puts the loop back where it stood.
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"

#include <algorithm>
#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// What the regions of a page turned out to hold.
struct PageContent
{
    bool anyFlowArea = false; // some area of a flow
    bool normalArea = false;  // some normal area of a flow
    // A piece of the main flow holds a later piece of a side float, cut at the foot of the page before.
    bool carriedFloat = false;
    // A piece of the main flow holds words of an area going on from the page before (the rest of a table row).
    bool carriedWords = false;
    // The main reference area of the first carried piece found.
    Area* carriedIn = nullptr;
    bool isComplete() const { return normalArea && carriedFloat && carriedWords; }
};

// How far the flows in the columns of a main reference area reach on their page: the last word of the last column
// that holds one (null when there is none). A column past the count of its set waits for the next page, and the
// words of a repeated table header or footer are no further than the body they stand with.
const TextArea* lastWordOnThePage(const Area* main)
{
    const TextArea* last = nullptr;
    int columnInSet = 0;
    for (const Area* column = main->getFirstChildArea(); column; column = column->getNextSiblingArea()) {
        columnInSet = column->getAreaName() == name::ColumnRef ? columnInSet + 1 : 0;
        if (columnInSet > column->getColumnCount())
            continue;
        if (const TextArea* word = FContext::lastWordIn(column))
            last = word;
    }
    return last;
}

// Looks at one child of a region reference area for areas of a flow.
void scanRegionChild(Area* child, PageContent& content)
{
    if (child->getAreaName() != name::MainRef) {
        content.anyFlowArea = true;
        return;
    }
    int columnInSet = 0;
    for (Area* column = child->getFirstChildArea(); column && !content.isComplete();
         column = column->getNextSiblingArea()) {
        // A column past the count of its set waits for the next page: what it holds is not on this page.
        columnInSet = column->getAreaName() == name::ColumnRef ? columnInSet + 1 : 0;
        const bool onThePage = columnInSet <= column->getColumnCount();
        Area* flow = nullptr;
        for (Area* candidate = column->getFirstChildArea(); candidate && !flow;
             candidate = candidate->getNextSiblingArea())
            if (candidate->getAreaName() == name::NormalFlowRef)
                flow = candidate;
        for (Area* area = flow ? flow->getFirstChildArea() : nullptr; area && !content.isComplete();
             area = area->getNextSiblingArea()) {
            content.anyFlowArea = true;
            const bool carried = area->hasFlag(AreaFlag::HasPrevious);
            content.normalArea = content.normalArea || area->isNormalArea();
            content.carriedFloat = content.carriedFloat || (carried && area->getAreaName() == name::RelativeFloat);
            if (!content.carriedWords && carried && onThePage && area->isNormalArea() && FContext::holdsWords(area)) {
                content.carriedWords = true;
                content.carriedIn = child;
            }
        }
    }
}

// Finishes the children of a region reference area and scans them until a normal area, a carried float piece and
// carried words are all found.
void finishAndScanRegion(Area* region, bool scan, PageContent& content)
{
    for (Area* child = region->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isFinished())
            child->finish();
        if (scan && !content.isComplete())
            scanRegionChild(child, content);
    }
}

// The next flow of a chain that still has content; null when the chain ends. A chain member that is no fo:flow
// (a flow map that mixes kinds) is passed over, and every member is visited once.
FlowFO* nextUnfinishedFlow(FlowFO* flow)
{
    std::set<const FlowFO*> visited;
    while (flow && visited.insert(flow).second) {
        if (!flow->m_isFinished && zu_cast<FOFlow>(flow))
            return flow;
        flow = flow->m_nextFlow;
    }
    return nullptr;
}

} // namespace

void FOPageSequence::doStaticContentFormatting(FObject* fo)
{
    FContext* context = getFContext();
    if (!context || !fo)
        return;
    FContextSave guard(context, true);
    // What is formatted now asks which flow it belongs to (a folio number in static content never changes).
    context->m_currentFlow = fo;
    context->setNextFO(fo, false);
    // The loop ends when the object is left, or when the main loop itself runs out.
    while (FObject* step = context->nextFormatting(nullptr)) {
        if (step == fo && context->m_leaving)
            break;
    }
}

namespace {

// The region before or after `viewport` among its siblings that `nextRegion` names; `before` tells which.
RegionViewportArea* nextRegionViewport(const RegionViewportArea* viewport, const RegionFO* nextRegion, bool& before)
{
    using Towards = RegionViewportArea::Towards;
    before = false;
    if (!nextRegion)
        return nullptr;
    if (RegionViewportArea* earlier =
            RegionViewportArea::findInRun(viewport->getPreviousSiblingArea(), nextRegion, Towards::Previous)) {
        before = true;
        return earlier;
    }
    return RegionViewportArea::findInRun(viewport->getNextSiblingArea(), nextRegion, Towards::Next);
}

} // namespace

// One finish of a page: its regions walked in order, what they turned out to hold, and where the main flow is put
// back once content was formatted out of the main loop's turn.
class FOPageSequence::PageFinisher
{
public:
    PageFinisher(FOPageSequence& sequence, FContext& context, PageViewportArea* page)
        : m_sequence(sequence), m_context(context), m_mainFlow(zu_cast<FlowFO>(context.m_currentFlow)),
          m_region(zu_cast<RegionFO>(context.m_currentRegion)), m_currentArea(context.m_currentArea),
          m_previousWaiting(sequence.m_waitingFlow)
    {
        if (m_mainFlow && m_mainFlow.get() != static_cast<FObject*>(sequence.m_mainFlow))
            sequence.m_mainFlow = zu_cast<FOFlow>(m_mainFlow.get());
        sequence.m_waitingFlow = nullptr;
        for (Area* child = page->getFirstChildArea(); child && !m_pageReference; child = child->getNextSiblingArea())
            if (child->getAreaName() == name::PageRef)
                m_pageReference = child;
    }

    Area* pageReference() const { return m_pageReference; }
    const PageContent& content() const { return m_content; }

    void finishRegions()
    {
        for (Area* child = m_pageReference ? m_pageReference->getFirstChildArea() : nullptr; child;
             child = child->getNextSiblingArea())
            if (auto* viewport = zu_cast<RegionViewportArea>(child))
                finishRegion(viewport);
    }

    // A flow that waited for this page's region and found none goes on waiting; once it has ended, and the main
    // flow too, the page is split again where the main flow stood: true then.
    bool resumesMainFlow()
    {
        if (!m_previousWaiting || m_waitingSet)
            return false;
        if (!m_previousWaiting->m_isFinished) {
            m_sequence.m_waitingFlow = m_previousWaiting;
            return false;
        }
        if (!m_sequence.m_mainFlow || !m_sequence.m_mainFlow->m_isFinished)
            return false;
        m_context.m_currentArea = m_currentArea;
        m_context.m_currentFlow = m_sequence.m_mainFlow;
        return true;
    }

private:
    void finishRegion(RegionViewportArea* viewport)
    {
        auto* regionArea = zu_cast<RegionReferenceArea>(viewport->getFirstChildArea());
        auto* flow = zu_cast<FlowFO>(viewport->getFOFlow());
        auto* regionFO = zu_cast<RegionFO>(viewport->getFORegion());
        if (flow && regionArea && flow == m_mainFlow.get()) {
            m_sequence.alignFootnote(regionArea);
            finishAndScanRegion(regionArea, zu_cast<FOFlow>(flow) != nullptr, m_content);
        } else if (flow && regionArea) {
            formatOutOfTurn(viewport, regionArea, flow, regionFO);
        }
        if (regionArea) {
            if (zu_cast<KZNOSpreadRegion>(regionFO) && !SpreadPageMasterImpl::isOnSecondPage(regionFO))
                m_context.m_regionMap[SpreadPageMasterImpl::getSourceRegionName(regionFO)] =
                    ZuPtr<RegionReferenceArea>(regionArea);
            if (!regionArea->isFinished())
                regionArea->finish();
        }
        if (!viewport->isFinished())
            viewport->finish();
    }

    // Static content, or a further flow of a flow map, formatted into its region now.
    void formatOutOfTurn(RegionViewportArea* viewport, RegionReferenceArea* regionArea, FlowFO* flow,
                         RegionFO* regionFO)
    {
        Area* target = regionArea;
        Area* main = nullptr;
        if (zu_cast<FORegionBody>(regionFO))
            for (Area* c = regionArea->getFirstChildArea(); c && !main; c = c->getNextSiblingArea())
                if (c->getAreaName() == name::MainRef)
                    main = c;
        if (main) {
            auto* multi = zu_cast<MultiColumnReferenceArea>(main);
            ColumnReferenceArea* last = multi ? multi->getLastColumn() : nullptr;
            target = last && last->getFlowReferenceArea() ? static_cast<Area*>(last->getFlowReferenceArea()) : main;
        }
        m_context.m_currentArea = target;
        m_context.m_currentFlow = flow;
        m_context.m_currentRegion = regionFO;
        if (auto* further = zu_cast<FOFlow>(flow))
            formatFurtherFlow(viewport, regionArea, regionFO, further, main);
        else
            formatStaticContent(regionArea, regionFO, flow, target);
        closeOpenAreas(regionArea);
        // The main flow goes on where it was: the column it overflowed from moves onto the next page.
        m_context.m_currentFlow = m_mainFlow.get();
        m_context.m_currentRegion = m_region.get();
        m_context.m_currentArea = m_currentArea;
    }

    void formatStaticContent(RegionReferenceArea* regionArea, RegionFO* regionFO, FlowFO* flow, Area* target)
    {
        while (ZuCommonNS::ZuNode* node = target->getFirstChild())
            target->removeChild(node);
        regionArea->setFlag(AreaFlag::Unfinished);
        m_sequence.doStaticContentFormatting(flow);
        if (m_context.m_currentArea.get() == regionArea && regionArea->isErrorIfOverflow()) {
            const float excess =
                float(regionArea->getContentAmount().minimum) - float(regionArea->getBPDimRange().value);
            if (!ZuLength::fitsWithin(excess, 0.0f))
                m_sequence.issueAreaOverflow(regionFO, 0.0f, excess, regionArea, {});
        }
    }

    // A further flow resumes in its region (with the column it carried), and what it leaves goes on in the next
    // region of its chain on this page, or waits for the next page.
    void formatFurtherFlow(RegionViewportArea* viewport, RegionReferenceArea* regionArea, RegionFO* regionFO,
                           FOFlow* further, Area* main)
    {
        if (further->getCarriedColumn() && m_context.m_currentArea.get() == main) {
            m_context.m_currentArea = regionArea;
            main->appendChild(further->getCarriedColumn());
            if (auto* multi = zu_cast<MultiColumnReferenceArea>(main))
                multi->repositionColumns();
        }
        if (zu_cast<FlowReferenceArea>(m_context.m_currentArea.get()))
            m_sequence.doSubFlowFormatting(further);
        m_sequence.alignFootnote(regionArea);
        finishAndScanRegion(regionArea, true, m_content);
        FlowFO* goingOn = nextUnfinishedFlow(further);
        if (!goingOn)
            return;
        bool before = false;
        RegionViewportArea* nextViewport =
            nextRegionViewport(viewport, regionFO ? regionFO->m_nextTargetRegion : nullptr, before);
        if (nextViewport) {
            if (before)
                m_pageReference->insertBefore(nextViewport, viewport->getNextSibling());
            nextViewport->setFOFlow(goingOn);
        } else if (!m_waitingSet) {
            m_sequence.m_waitingFlow = zu_cast<FOFlow>(goingOn);
            m_waitingSet = true;
        }
    }

    // Closes the areas that formatting out of turn left open inside the region.
    void closeOpenAreas(const RegionReferenceArea* regionArea)
    {
        while (Area* open = m_context.m_currentArea.get()) {
            if (open == regionArea)
                break;
            if (!open->isFinished())
                m_context.finishArea();
            else
                m_context.m_currentArea = open->getParentArea();
        }
    }

    FOPageSequence& m_sequence;
    FContext& m_context;
    const ZuPtr<FObject> m_mainFlow;
    const ZuPtr<FObject> m_region;
    const ZuPtr<Area> m_currentArea;
    FOFlow* const m_previousWaiting;
    Area* m_pageReference = nullptr;
    bool m_waitingSet = false;
    PageContent m_content;
};

void FOPageSequence::finishPage()
{
    FContext* context = getFContext();
    if (!context || !context->m_currentPage)
        return;
    ZuPtr<PageViewportArea> page = context->m_currentPage;
    PageFinisher finisher(*this, *context, page.get());
    finisher.finishRegions();
    page->setBlankPage(!finisher.content().anyFlowArea);
    page->setContentPage(finisher.content().normalArea);
    // A page left holding a piece of a side float, or words of an area, carried on from the page before is progress,
    // also while the cursor stands where it stood: the pieces of a float that runs on after its flow ended are laid
    // out again on pages of another height, one page after the other, with no formatting left to move the cursor on,
    // and so is the rest of a table row running on over pages, its end the cursor. An empty piece is none: a
    // runaway re-layout can make those page after page. Nor is a page whose words reach no further than those of a
    // page kept before: a re-layout that starts a kept block or a table row again on each page leaves the same
    // words there, or only a repeated table header, page after page.
    if (finisher.content().carriedWords) {
        if (context->keepsWordsFurther(lastWordOnThePage(finisher.content().carriedIn)))
            context->m_furthestKeepingPage = std::max(context->m_furthestKeepingPage, page->getAbsPageNumber());
    } else if (finisher.content().carriedFloat) {
        context->m_furthestKeepingPage = std::max(context->m_furthestKeepingPage, page->getAbsPageNumber());
    }
    if (finisher.resumesMainFlow()) {
        splitColumnAndPage(true, false, true, nullptr);
        finishPage();
        return;
    }

    refinishSideNoteAreas(page.get());
    if (Area* pageReference = finisher.pageReference()) {
        context->m_currentArea = pageReference;
        context->finishArea();
        context->finishArea();
    }
    // From here on the page holds what its ids resolve to for good, so freeing it no longer waits on them.
    page->setFinishPass(true);
}

void FOPageSequence::doSubFlowFormatting(FlowFO* flow)
{
    FContext* context = getFContext();
    if (!context || !flow || flow->m_isFinished)
        return;
    FContextSave* saved = flow->getSavedContext();
    if (saved && saved->getSaved() && zu_cast<FOFlow>(saved->getSaved()->m_currentFO) && saved->getSaved()->m_leaving) {
        // The flow ended just as its region filled: only a region of another width lays its end out again.
        auto* piece = zu_cast<NormalFlowReferenceArea>(saved->getSaved()->getCurrentNormalFlowReferenceArea());
        auto* previous = piece ? zu_cast<NormalFlowReferenceArea>(piece->getPreviousContinued()) : nullptr;
        if (!previous || !differs(piece->getIPDimValue(), previous->getIPDimValue())) {
            flow->discardSavedContext();
            return;
        }
    }

    FContextSave guard(context, false);
    const bool pending = m_lastMasterPending, used = m_lastMasterUsed, rejected = m_lastMasterRejected;
    const auto restoreFlags = [&] {
        m_lastMasterPending = pending;
        m_lastMasterUsed = used;
        m_lastMasterRejected = rejected;
    };
    if (!flow->getSavedContext()) {
        context->setNextFO(flow, false);
    } else {
        FContextSave* save = flow->getSavedContext();
        if (save->getSaved())
            save->getSaved()->m_currentRegion = context->m_currentRegion;
        save->restore(context);
        flow->discardSavedContext();
        if (FContext* before = guard.getSaved()) {
            context->m_currentPage = before->m_currentPage;
            context->m_absolutePageNumber = before->m_absolutePageNumber;
            context->m_sequencePageCount = before->m_sequencePageCount;
            context->m_subSequencePageCount = before->m_subSequencePageCount;
            context->m_volumePageCount = before->m_volumePageCount;
            context->m_volumeNumber = before->m_volumeNumber;
        }
        if (auto* piece = zu_cast<NormalFlowReferenceArea>(context->getCurrentNormalFlowReferenceArea())) {
            Area* column = piece->getParentArea();
            const bool floats =
                (column && column->hasAbsoluteFloatArea(nullptr)) || piece->hasAbsoluteFloatArea(nullptr);
            auto* previous = zu_cast<NormalFlowReferenceArea>(piece->getPreviousContinued());
            if (previous && (differs(piece->getIPDimValue(), previous->getIPDimValue()) ||
                             (floats && differs(piece->getBPDimValue(), previous->getBPDimValue())))) {
                Reflower(piece, false).rewind();
                if (floats && column)
                    column->notifyAddFloatReferenceArea(nullptr);
            }
        }
    }

    FlowFO* current = flow;
    std::set<const FlowFO*> reached{flow};
    while (FObject* step = context->nextFormatting(nullptr)) {
        if (current->m_suspended)
            break;
        if (zu_cast<FOFlow>(step) && context->m_leaving) {
            current->m_isFinished = true;
            FlowFO* next = current->m_nextFlow;
            if (!next || !reached.insert(next).second)
                break;
            current = next;
        }
    }

    if (current->m_isFinished && !current->m_suspended) {
        splitColumnAndPage(true, false, true, nullptr);
        restoreFlags();
    } else {
        restoreFlags();
    }
    if (current->m_suspended) {
        current->m_isFinished = false;
        auto save = std::make_unique<FContextSave>(context, false);
        current->m_suspended = false;
        if (FContext* copy = save->getSaved())
            copy->clearReservedReflow();
        current->setSavedContext(std::move(save));
    }
}

} // namespace GyrEngine
