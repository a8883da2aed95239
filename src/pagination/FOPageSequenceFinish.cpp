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
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"

#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// What the regions of a page turned out to hold.
struct PageContent
{
    bool anyFlowArea = false; // some area of a flow
    bool normalArea = false;  // some normal area of a flow
};

// Looks at one child of a region reference area for areas of a flow.
void scanRegionChild(Area* child, PageContent& content)
{
    if (child->getAreaName() != name::MainRef) {
        content.anyFlowArea = true;
        return;
    }
    for (Area* column = child->getFirstChildArea(); column && !content.normalArea;
         column = column->getNextSiblingArea()) {
        Area* flow = nullptr;
        for (Area* candidate = column->getFirstChildArea(); candidate && !flow;
             candidate = candidate->getNextSiblingArea())
            if (candidate->getAreaName() == name::NormalFlowRef)
                flow = candidate;
        for (Area* area = flow ? flow->getFirstChildArea() : nullptr; area && !content.normalArea;
             area = area->getNextSiblingArea()) {
            content.anyFlowArea = true;
            content.normalArea = area->isNormalArea();
        }
    }
}

// Finishes the children of a region reference area and scans them while no normal area is found.
void finishAndScanRegion(Area* region, bool scan, PageContent& content)
{
    for (Area* child = region->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isFinished())
            child->finish();
        if (scan && !content.normalArea)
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

void FOPageSequence::finishPage()
{
    FContext* context = getFContext();
    if (!context || !context->m_currentPage)
        return;
    ZuPtr<PageViewportArea> page = context->m_currentPage;
    ZuPtr<FObject> mainFlow(zu_cast<FlowFO>(context->m_currentFlow));
    ZuPtr<FObject> region(zu_cast<RegionFO>(context->m_currentRegion));
    ZuPtr<Area> currentArea = context->m_currentArea;
    if (mainFlow && mainFlow.get() != static_cast<FObject*>(m_mainFlow))
        m_mainFlow = zu_cast<FOFlow>(mainFlow.get());

    FOFlow* previousWaiting = m_waitingFlow;
    m_waitingFlow = nullptr;
    bool waitingSet = false;
    PageContent content;

    Area* pageReference = nullptr;
    for (Area* child = page->getFirstChildArea(); child && !pageReference; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::PageRef)
            pageReference = child;

    for (Area* child = pageReference ? pageReference->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea()) {
        auto* viewport = zu_cast<RegionViewportArea>(child);
        if (!viewport)
            continue;
        auto* regionArea = zu_cast<RegionReferenceArea>(viewport->getFirstChildArea());
        auto* flow = zu_cast<FlowFO>(viewport->getFOFlow());
        auto* regionFO = zu_cast<RegionFO>(viewport->getFORegion());
        if (flow && regionArea && flow == mainFlow.get()) {
            alignFootnote(regionArea);
            finishAndScanRegion(regionArea, zu_cast<FOFlow>(flow) != nullptr, content);
        } else if (flow && regionArea) {
            // Static content, or a further flow of a flow map, formatted into its region now.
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
            context->m_currentArea = target;
            context->m_currentFlow = flow;
            context->m_currentRegion = regionFO;
            if (!zu_cast<FOFlow>(flow)) {
                while (ZuCommonNS::ZuNode* node = target->getFirstChild())
                    target->removeChild(node);
                regionArea->setFlag(AreaFlag::Unfinished);
                doStaticContentFormatting(flow);
                if (context->m_currentArea.get() == regionArea && regionArea->isErrorIfOverflow()) {
                    const float excess =
                        float(regionArea->getContentAmount().minimum) - float(regionArea->getBPDimRange().value);
                    if (!ZuLength::fitsWithin(excess, 0.0f))
                        issueAreaOverflow(regionFO, 0.0f, excess, regionArea, {});
                }
            } else {
                auto* further = zu_cast<FOFlow>(flow);
                if (further->getCarriedColumn() && context->m_currentArea.get() == main) {
                    context->m_currentArea = regionArea;
                    main->appendChild(further->getCarriedColumn());
                    if (auto* multi = zu_cast<MultiColumnReferenceArea>(main))
                        multi->repositionColumns();
                }
                if (zu_cast<FlowReferenceArea>(context->m_currentArea.get()))
                    doSubFlowFormatting(further);
                alignFootnote(regionArea);
                finishAndScanRegion(regionArea, true, content);
                if (FlowFO* goingOn = nextUnfinishedFlow(further)) {
                    RegionFO* nextRegion = regionFO ? regionFO->m_nextTargetRegion : nullptr;
                    RegionViewportArea* nextViewport = nullptr;
                    bool before = false;
                    for (Area* a = viewport->getPreviousSiblingArea(); nextRegion && a && !nextViewport;
                         a = a->getPreviousSiblingArea()) {
                        auto* candidate = zu_cast<RegionViewportArea>(a);
                        if (!candidate)
                            break;
                        if (candidate->getFORegion() == nextRegion) {
                            nextViewport = candidate;
                            before = true;
                        }
                    }
                    for (Area* a = viewport->getNextSiblingArea(); nextRegion && a && !nextViewport;
                         a = a->getNextSiblingArea()) {
                        auto* candidate = zu_cast<RegionViewportArea>(a);
                        if (!candidate)
                            break;
                        if (candidate->getFORegion() == nextRegion)
                            nextViewport = candidate;
                    }
                    if (nextViewport) {
                        if (before)
                            pageReference->insertBefore(nextViewport, viewport->getNextSibling());
                        nextViewport->setFOFlow(goingOn);
                    } else if (!waitingSet) {
                        m_waitingFlow = zu_cast<FOFlow>(goingOn);
                        waitingSet = true;
                    }
                }
            }
            while (Area* open = context->m_currentArea.get()) {
                if (open == regionArea)
                    break;
                if (!open->isFinished())
                    context->finishArea();
                else
                    context->m_currentArea = open->getParentArea();
            }
            // The main flow goes on where it was: the column it overflowed from moves onto the next page.
            context->m_currentFlow = mainFlow.get();
            context->m_currentRegion = region.get();
            context->m_currentArea = currentArea;
        }
        if (regionArea) {
            if (zu_cast<KZNOSpreadRegion>(regionFO) && !SpreadPageMasterImpl::isOnSecondPage(regionFO))
                context->m_regionMap[SpreadPageMasterImpl::getSourceRegionName(regionFO)] =
                    ZuPtr<RegionReferenceArea>(regionArea);
            if (!regionArea->isFinished())
                regionArea->finish();
        }
        if (!viewport->isFinished())
            viewport->finish();
    }

    page->setBlankPage(!content.anyFlowArea);
    page->setContentPage(content.normalArea);

    if (previousWaiting && !waitingSet) {
        if (!previousWaiting->m_isFinished) {
            m_waitingFlow = previousWaiting;
        } else if (m_mainFlow && m_mainFlow->m_isFinished) {
            context->m_currentArea = currentArea;
            context->m_currentFlow = m_mainFlow;
            splitColumnAndPage(true, false, true, nullptr);
            finishPage();
            return;
        }
    }

    refinishSideNoteAreas(page.get());
    if (pageReference) {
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
