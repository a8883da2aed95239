// fo:page-sequence entered and left: the master and flow map are resolved, the flows checked, the first page made;
// at the end the last split is made, the last page finished, a waiting flow resumed and the last page re-made when
// its master depended on being the last. A sequence nested in a flow is lifted out of it first.
#include "pagination/FOPageSequence.h"

#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuNodeIterator.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequenceFlows.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The check is made on one page master at a time. A spread master passes if it takes the name
// itself or if its left or right page master does; any other kind of master answers false.
bool isFlowName(ZuName masterReference, const FObject* master, const FOLayoutMasterSet* masters)
{
    if (zu_cast<FOSimplePageMaster>(master))
        return checkFlowNameAssignedSub(masterReference, master);
    if (zu_cast<KZNOSpreadPageMaster>(master)) {
        if (checkFlowNameAssignedSub(masterReference, master))
            return true;
        // The two sides are given as references by name, so each is looked up in the layout master
        // set before its regions are checked.
        for (FPName side : {fp::left_page_master_reference, fp::right_page_master_reference})
            if (checkFlowNameAssignedSub(masterReference,
                                         masters->getMaster(nameOf(master->getComputedProperty(side)))))
                return true;
    }
    return false;
}

// Whether some region that the sequence's master can reach takes flows of that name.
bool isAssignedByMaster(ZuName flowName, const FObject* master, const FOLayoutMasterSet* masters)
{
    if (!zu_cast<FOPageSequenceMaster>(master))
        return isFlowName(flowName, master, masters);
    // The walk covers the sequence master's whole subtree and tests each master-reference it
    // meets, whatever conditions stand beside it. A flow name therefore passes if a single
    // alternative takes it, even one that is seldom chosen.
    ZuCommonNS::ZuNodeIterator nodes = master->getIterator();
    while (ZuCommonNS::ZuNode* node = nodes.nextNode()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo || !fo->isFO() || !fo->isPropertyApplicable(fp::master_reference))
            continue;
        if (isFlowName(flowName, masters->getMaster(nameOf(fo->getComputedProperty(fp::master_reference))), masters))
            return true;
    }
    return false;
}

// A name counts as assigned when a flow-name specifier in the source list of some assignment
// carries it. The target list has to be present, but its regions are not compared with the page
// master here.
bool isAssignedByFlowMap(ZuName flowName, const FObject* flowMap)
{
    for (FObject* assignment = flowMap->getFirstChildFO(); assignment; assignment = assignment->getNextSiblingFO()) {
        FObject* sources = nullptr;
        FObject* targets = nullptr;
        for (FObject* list = assignment->getFirstChildFO(); list; list = list->getNextSiblingFO()) {
            if (!sources && zu_cast<FOFlowSourceList>(list))
                sources = list;
            else if (!targets && zu_cast<FOFlowTargetList>(list))
                targets = list;
        }
        // An assignment without both a source list and a target list maps nothing and is passed
        // over.
        if (!sources || !targets)
            continue;
        for (FObject* specifier = sources->getFirstChildFO(); specifier; specifier = specifier->getNextSiblingFO())
            if (zu_cast<FOFlowNameSpecifier>(specifier) &&
                nameOf(specifier->getComputedProperty(fp::flow_name_reference)) == flowName)
                return true;
    }
    return false;
}

// No master gives the empty name, so callers can compare and store the result without a null check
// of their own.
ZuName masterNameOf(const FObject* master)
{
    return master ? nameOf(master->getComputedProperty(fp::master_name)) : ZuName();
}

} // namespace

// ----- A page sequence nested in a flow.

void FOPageSequence::beforeFormatting()
{
    // Only a sequence whose parent is a flow goes further. With children A, S1, S2, B in the flow
    // (S1 and S2 being sequences), the result under the grandparent is the enclosing sequence with
    // A, then S1, S2, and a copy of the enclosing sequence with B.
    FOElement::beforeFormatting();
    FObject* flow = getParentFO();
    if (!zu_cast<FOFlow>(flow))
        return;
    FContext* context = getFContext();
    FObject* enclosing = flow->getParentFO();
    ZuCommonNS::ZuNode* grandParent = enclosing ? enclosing->getParentNode() : nullptr;
    if (!context || !grandParent)
        return;

    // The whole run of adjacent sequences is gathered before anything moves, because moving a node
    // changes the sibling links this loop follows. The pointers also hold the nodes while they
    // change parents.
    std::vector<ZuPtr<FObject>> lifted;
    FObject* after = this;
    for (FObject* fo = this; zu_cast<FOPageSequence>(fo); fo = fo->getNextSiblingFO()) {
        lifted.emplace_back(fo);
        after = fo;
    }
    FObject* rest = after->getNextSiblingFO();
    ZuCommonNS::ZuNode* insertionPoint = nullptr;
    if (rest) {
        // The rest of the flow continues in a copy of the enclosing sequence, on pages of its own.
        ZuPtr<FObject> continuation(zu_cast<FObject>(enclosing->cloneNode(false).get()));
        // The copy must not restart the page numbers or begin a new output volume a second time,
        // so whatever the enclosing sequence specified for these two is overridden on the copy.
        continuation->setExplicitProperty(fp::initial_page_number, ZuValue(ZuName(name::auto_)));
        continuation->setExplicitProperty(fp::output_volume_break, ZuValue(ZuName(name::false_)));
        // This is set after the copy was cloned and on the enclosing sequence alone: its pages now
        // end in the middle of the original content, where padding to a forced page count would
        // add blank pages.
        enclosing->setComputedProperty(fp::force_page_count, ZuValue(ZuName(name::auto_)));
        grandParent->insertBefore(continuation.get(), enclosing->getNextSibling());
        // What precedes the flow is cloned deeply rather than moved, since the enclosing sequence
        // still needs it for its own pages.
        for (FObject* child = enclosing->getFirstChildFO(); child && child != flow; child = child->getNextSiblingFO())
            continuation->appendChild(child->cloneNode(true).get());
        ZuPtr<ZuCommonNS::ZuNode> flowCopy = flow->cloneNode(false);
        continuation->appendChild(flowCopy.get());
        // Markers at the start of the flow are repeated in the copy. The loop stops at the first
        // child that is not a marker.
        for (FObject* child = flow->getFirstChildFO(); zu_cast<FOMarker>(child); child = child->getNextSiblingFO())
            flowCopy->appendChild(child->cloneNode(true).get());
        // Appending a node to the copy takes it out of this flow, and its next sibling would then
        // be looked up in the new parent. The list is therefore complete before the first move.
        std::vector<ZuPtr<FObject>> moving;
        for (FObject* fo = rest; fo; fo = fo->getNextSiblingFO())
            moving.emplace_back(fo);
        for (const ZuPtr<FObject>& fo : moving)
            flowCopy->appendChild(fo.get());
        insertionPoint = continuation.get();
    } else {
        insertionPoint = enclosing->getNextSiblingFO();
    }
    // Each sequence goes in front of the same fixed node, which keeps the run in document order.
    for (const ZuPtr<FObject>& sequence : lifted)
        grandParent->insertBefore(sequence.get(), insertionPoint);
    // This sequence no longer sits where the formatter met it, so the normal return path cannot be
    // used. The flow is set as the next object to be left, and the throw unwinds the current step.
    context->setNextFO(flow, true);
    throw flow;
}

// ----- Entering the sequence: its first page.

void FOPageSequence::startFormatting()
{
    FOElement::startFormatting();
    FContext* context = getFContext();
    if (!context)
        return;
    context->m_documentTitle.remove();
    context->m_documentInfo = ZuValue();

    const ZuName masterReference = nameOf(getRequiredProperty(fp::master_reference));
    // A sequence that makes no page is left at once: its content has no page to go into.
    const auto leaveWithoutPages = [&] { context->setNextFO(this, true); };
    auto* masters = zu_cast<FOLayoutMasterSet>(getFOLayoutMasterSet());
    if (!masters || !takePageMaster(*masters, masterReference))
        return leaveWithoutPages();

    // The two page numbers below are read from the context after this call, which starts the new
    // sequence there. No page of the sequence exists yet, hence the added one: with 12 pages made
    // so far, the first is 13.
    context->startPageSequence(this);
    m_initialPageNumber = context->m_initialPageNumber;
    m_firstAbsPageNumber = context->m_absolutePageNumber + 1;

    FObject* firstFlow = formatChildrenBeforeFlows(*context);
    if (!firstFlow) {
        makePagesWithoutFlows(*context);
        return;
    }
    FOFlow* assigned = firstAssignedFlow(firstFlow, *masters);
    if (!assigned) {
        issueError(QmEngineErrorCode::NotGiven, u"fo:flow");
        return leaveWithoutPages();
    }
    // The context points at the assigned flow while pages are being made. Once a page has taken a
    // flow, the target is set again below to that flow, which may be another than the one found
    // here.
    context->setNextFO(assigned, false);
    if (!makeFirstPageForFlow(*context, assigned))
        return leaveWithoutPages();

    // The footnote position comes from the region that the first page gave to the flow, so it can
    // only be read after that page is made.
    if (FObject* region = context->m_currentRegion) {
        m_footnotePosition = nameOf(region->getComputedProperty(fp::footnote_position));
        m_columnSideFootnotes = m_footnotePosition == name::inside_column ||
                                m_footnotePosition == name::outside_column ||
                                m_footnotePosition == name::start_column || m_footnotePosition == name::end_column;
    }
    context->setNextFO(context->m_currentFlow, false);
    m_mainFlow = zu_cast<FOFlow>(context->m_currentFlow);
}

// A missing page master is the one failure that stops the sequence. A flow map that is named but
// not found is reported, and the flows are then checked against the page master alone.
bool FOPageSequence::takePageMaster(FOLayoutMasterSet& masters, ZuName masterReference)
{
    m_pageMaster = masters.getMaster(masterReference);
    if (!m_pageMaster) {
        issueError(QmEngineErrorCode::PageMasterNotFound, masterReference.toString());
        return false;
    }
    if (QmSettings* settings = getSettings(); settings && settings->getFormatterSettings() &&
                                              settings->getFormatterSettings()->members().defaultFromPageMasterRegion) {
        m_writingModeFromRegion = true;
        m_referenceOrientationFromRegion = true;
    }
    const ZuName flowMapReference = nameOf(getComputedProperty(fp::flow_map_reference));
    m_flowMap = masters.getFlowMap(flowMapReference);
    if (!flowMapReference.isEmpty() && !m_flowMap)
        issueError(QmEngineErrorCode::FlowMapNotFound, flowMapReference.toString());
    return true;
}

// Children are formatted on the spot, one after another, until the first flow, which is returned
// unformatted. A child that has a flow name but is not a flow is formatted like the others. Null
// means that the children ran out first.
FObject* FOPageSequence::formatChildrenBeforeFlows(FContext& context)
{
    for (FObject* child = getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        child->refine();
        // The text of a folio prefix or suffix is stored as a property of the sequence, so it is
        // in place before the first page is made.
        if (zu_cast<FOFolioPrefix>(child))
            setComputedProperty(fp::page_number_prefix, ZuValue(child->getInnerTextEx(false)));
        else if (zu_cast<FOFolioSuffix>(child))
            setComputedProperty(fp::page_number_suffix, ZuValue(child->getInnerTextEx(false)));
        if (child->isPropertyApplicable(fp::flow_name)) {
            child->getRequiredProperty(fp::flow_name);
            if (zu_cast<FOFlow>(child))
                return child;
        }
        context.setNextFO(child, false);
        context.nextFormatting(nullptr);
    }
    return nullptr;
}

void FOPageSequence::makePagesWithoutFlows(FContext& context)
{
    // A sequence without flows makes only the blank pages its page count asks for.
    const ForcePageCount rule = getForcePageCount(this);
    if (rule.mode == ForcePageCount::Mode::Nothing)
        issueError(QmEngineErrorCode::NotGivenOnObject, u"fo:flow");
    else
        for (int pages = rule.getLastBlankPages(&context, 0); pages > 0; --pages)
            makePage(nullptr, false, false);
    context.setNextFO(this, true);
}

// The loop runs on after the first match so that each later flow is checked and reported too.
// Rejected flows are marked finished, which keeps them out of the later search in
// makeFirstPageForFlow. A child that is not a flow ends the search with null, even after a match.
FOFlow* FOPageSequence::firstAssignedFlow(FObject* firstFlow, const FOLayoutMasterSet& masters)
{
    // Every flow needs a name of its own and a region that takes it.
    std::set<ZuName> seen;
    FOFlow* assigned = nullptr;
    // A page master whose parent is not the layout master set assigns no flow at all, whatever the
    // flow map says.
    const bool masterInSet = zu_cast<FOLayoutMasterSet>(m_pageMaster->getParentFO()) != nullptr;
    for (FObject* child = firstFlow; child; child = nextSequenceChild(child)) {
        auto* flow = zu_cast<FOFlow>(child);
        if (!flow)
            return nullptr;
        const ZuName flowName = nameOf(flow->getRequiredProperty(fp::flow_name));
        if (flowName.isEmpty()) {
            flow->m_isFinished = true;
            continue;
        }
        // The first flow with a name keeps it, even if that flow turns out to be unassigned; a
        // second one with the same name is reported and finished.
        if (!seen.insert(flowName).second) {
            flow->issueError(QmEngineErrorCode::DuplicateFlowName, flowName.toString());
            flow->m_isFinished = true;
            continue;
        }
        // Either source is enough: the flow map is asked first, if there is one, and then the
        // regions of the master.
        const bool isAssigned = masterInSet && ((m_flowMap && isAssignedByFlowMap(flowName, m_flowMap)) ||
                                                isAssignedByMaster(flowName, m_pageMaster.get(), &masters));
        if (!isAssigned) {
            flow->issueError(QmEngineErrorCode::UnassignedFlowName, flowName.toString());
            flow->m_isFinished = true;
        } else if (!assigned) {
            assigned = flow;
        }
    }
    return assigned;
}

bool FOPageSequence::makeFirstPageForFlow(FContext& context, FOFlow* assigned)
{
    // The new page sets the context's current flow if it has a region for one, and that is the
    // success test throughout this method.
    makePage(nullptr, false, false);
    if (context.m_currentFlow)
        return true;
    // Pages are made until one has a body region for the flow; a master that comes round again without one ends
    // the search.
    std::set<ZuName> masterNames{masterNameOf(context.m_currentPageMaster)};
    while (!context.m_currentFlow) {
        // An unchanged page count after makePage means that no page was added, and without this
        // test the loop would not end.
        const std::int32_t pagesBefore = context.m_absolutePageNumber;
        makePage(nullptr, false, false);
        if (context.m_currentFlow || context.m_absolutePageNumber == pagesBefore)
            break; // placed, or no page can be made at all
        const ZuName masterName = masterNameOf(context.m_currentPageMaster);
        // With masters A, B, A and no body region in either, the first page records A, the second
        // adds B and the third finds A again, so the search ends after three pages. A single
        // master used throughout ends it after two.
        if (masterNames.insert(masterName).second)
            continue;
        for (FObject* fo = assigned; fo; fo = nextSequenceChild(fo)) {
            auto* flow = zu_cast<FOFlow>(fo);
            if (!flow || flow->m_isFinished)
                continue;
            const ZuName flowName = nameOf(flow->getComputedProperty(fp::flow_name));
            if (!flowName.isEmpty())
                flow->issueError(QmEngineErrorCode::UnassignedFlowName, flowName.toString());
            flow->m_isFinished = true;
        }
        issueError(QmEngineErrorCode::MissingRegionBodyFlow, masterName.toString());
        // The report ends the run when it is rated fatal; otherwise the sequence gives up its flows here.
        return false;
    }
    return context.m_currentFlow != nullptr;
}

// ----- Leaving the sequence.

void FOPageSequence::endFormatting()
{
    FOElement::endFormatting();
    FContext* context = getFContext();
    if (!context)
        return;
    splitColumnAndPage(true, false, true, nullptr);
    // The page is held here because finishPage may move the context on to further pages.
    ZuPtr<PageViewportArea> page = context->m_currentPage;
    if (!page)
        return;
    finishPage();

    m_lastAbsPageNumber = context->m_absolutePageNumber;
    // Finishing can add pages behind the held one, so the pointer is walked forward until it
    // stands on the page with the last absolute number, or on the last sibling if there are fewer.
    while (page && page->getAbsPageNumber() < m_lastAbsPageNumber) {
        Area* next = page->getNextSiblingArea();
        if (!next)
            break;
        page = ZuPtr<PageViewportArea>(next);
    }

    AreaTree* tree = getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    if (root && isTrueKeyword(getComputedProperty(fp::page_range).getNameValue())) {
        // The attribute as stored, not the trait (which would answer the property's initial value).
        const ZuValue& existing = root->getAttributeValueNS({}, fp::page_range.toName());
        // Ranges of several sequences gather in one string on the root, two numbers for each
        // entry. With "1 4" stored and this sequence covering pages 5 to 9, the result is "1 4 5
        // 9".
        UnicodeString text = existing.isName() ? existing.getNameValue().toString() : existing.toString();
        if (!text.isEmpty())
            text += u' ';
        text +=
            UnicodeString::fromUTF8(std::to_string(m_firstAbsPageNumber) + " " + std::to_string(m_lastAbsPageNumber));
        root->setTrait(fp::page_range, ZuValue(text));
    }

    if (FOFlow* waiting = m_waitingFlow; waiting && !waiting->m_isFinished && waiting->getSavedContext()) {
        // The waiting flow goes on in pages of its own; the blank pages made after its last page go.
        while (page && page->isBlankPage() && !page->getNextSiblingArea()) {
            // A blank page with no page before it stays, so the tree is not emptied here.
            ZuPtr<PageViewportArea> previous(page->getPreviousSiblingArea());
            if (!previous)
                break;
            dropLastPage();
            page = previous;
        }
        // The counters are taken after the blank pages are dropped and before the saved context is
        // restored. Restoring brings back the values from when the flow was set aside, and pages
        // made since then would be numbered again.
        const auto counters =
            std::make_tuple(context->m_subSequencePageCount, context->m_absolutePageNumber,
                            context->m_sequencePageCount, context->m_volumePageCount, context->m_volumeNumber);
        m_mainFlow = waiting;
        // Clearing the waiting flow keeps the next end of this sequence from resuming the same
        // flow again.
        m_waitingFlow = nullptr;
        waiting->getSavedContext()->restore(context);
        waiting->discardSavedContext();
        std::tie(context->m_subSequencePageCount, context->m_absolutePageNumber, context->m_sequencePageCount,
                 context->m_volumePageCount, context->m_volumeNumber) = counters;
        ZuPtr<ColumnReferenceArea> column = waiting->takeCarriedColumn();
        // Making the page changes the current area and line, but the restored flow must go on from
        // its own, so both are kept across the call.
        ZuPtr<Area> currentArea = context->m_currentArea;
        ZuPtr<LineArea> currentLine = context->m_currentLineArea;
        makePage(column.get(), false, false);
        context->m_currentArea = currentArea;
        context->m_currentLineArea = currentLine;
        // The carried column was filled for another page. If its content is larger than the limit
        // it now has, its flow is laid out again.
        if (FlowReferenceArea* flow = column ? column->getFlowReferenceArea() : nullptr)
            if (!ZuLength::fitsWithin(flow->getContentAmount().value, flow->getAmountLimit(nullptr)))
                context->prepareReflow(flow, false);
        // The throw hands control back to the formatter with the restored context, so the closing
        // steps below are not reached on this pass.
        throw static_cast<FObject*>(this);
    }

    // The last page is re-made only if its master was left open and has been neither used nor
    // rejected. If the existing page cannot be changed to that master, a further page is made, and
    // either way the current page is finished again.
    if (m_lastMasterPending && !m_lastMasterUsed && !m_lastMasterRejected) {
        if (!changeToLastOrOnlyPageMaster())
            makePage(nullptr, true, true);
        if (context->m_currentPage) {
            finishPage();
            page = context->m_currentPage;
        }
    }

    // Nothing of this sequence may remain in the context, or the next one would start with its
    // flow, region or pending reflow.
    context->clearReservedReflow();
    context->m_currentFlow = nullptr;
    context->m_currentRegion = nullptr;
    if (page)
        page->clearFlag(AreaFlag::HasNext);
}

// The last page is removed and the context is set back to the page before it, or to no page if the
// tree is then empty.
void FOPageSequence::dropLastPage()
{
    FContext* context = getFContext();
    AreaTree* tree = getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    ZuPtr<Area> page(root ? root->getLastChildArea() : nullptr);
    if (!context || !page)
        return;
    // The ids of the areas that die with the page; a column's content moves on and keeps them.
    for (Area* area = page.get(); area;) {
        const bool column = zu_cast<ColumnReferenceArea>(area) != nullptr;
        if (!column)
            context->removeIdAreaMap(area);
        Area* next = column ? nullptr : area->getFirstChildArea();
        // This is a depth-first walk without recursion: from an area with no child to visit, it
        // climbs until an ancestor has a next sibling and stops at the page itself. It needs the
        // parent links, so it runs before the page is removed.
        for (Area* up = area; !next && up && up != page.get(); up = up->getParentArea())
            next = up->getNextSiblingArea();
        area = next;
    }
    root->removeChild(page.get());
    // All five counters go back together, so that the next page takes the numbers of the dropped
    // one: after dropping page 8 the count is 7 and the next page is 8 again.
    --context->m_absolutePageNumber;
    --context->m_sequencePageCount;
    --context->m_subSequencePageCount;
    --context->m_pageNumber;
    --context->m_volumePageCount;
    context->m_currentPage = ZuPtr<PageViewportArea>(root->getLastChildArea());
}

// Columns still carried by the flows are dropped before the base class aborts.
void FOPageSequence::abortFormatting()
{
    m_pageMaster = nullptr;
    for (FObject* child = getFirstChildFO(); child; child = nextSequenceChild(child))
        if (auto* flow = zu_cast<FlowFO>(child))
            flow->dropCarriedColumn();
    FOElement::abortFormatting();
}

// ----- Folio prefix and suffix.

namespace {

// The search stops at the first flow, so a folio element is found only if it stands before the
// flows; otherwise the result is null.
template <class Folio> FObject* findFolio(const FObject* sequence)
{
    for (FObject* child = sequence->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (zu_cast<Folio>(child))
            return child;
        if (zu_cast<FlowFO>(child))
            return nullptr;
    }
    return nullptr;
}

} // namespace

FObject* FOPageSequence::getFolioPrefix() const
{
    return findFolio<FOFolioPrefix>(this);
}

FObject* FOPageSequence::getFolioSuffix() const
{
    return findFolio<FOFolioSuffix>(this);
}

} // namespace GyrEngine
