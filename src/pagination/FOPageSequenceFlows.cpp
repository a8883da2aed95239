// Which flow a region of a page receives: by name, or through the flow map's assignments, whose source lists chain
// flows (the next goes on where the previous ends) and whose target lists chain regions (a flow goes on from one
// region into the next). The chains are rebuilt from the map on every look-up; a name listed twice is linked once,
// so that no chain loops.
#include "pagination/FOPageSequenceFlows.h"

#include "common/ZuNames.h"
#include "common/ZuNodeIterator.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FOTree.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The first child of that FO name.
FObject* firstChildNamed(const FObject* parent, ZuName foName)
{
    for (FObject* child = parent->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == foName)
            return child;
    return nullptr;
}

bool isChainedAfter(const FlowFO* head, const FlowFO* flow)
{
    for (const FlowFO* link = head; link; link = link->m_nextFlow)
        if (link == flow)
            return true;
    return false;
}

FObject* findAssignedRegion(ZuName regionName, FObject* master, const FOLayoutMasterSet* masters,
                            std::set<const FObject*>& searched)
{
    if (!master || !searched.insert(master).second)
        return nullptr;
    ZuCommonNS::ZuNodeIterator nodes = master->getIterator();
    while (ZuCommonNS::ZuNode* node = nodes.nextNode()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo || !fo->isFO())
            continue;
        if (fo->isPropertyApplicable(fp::region_name) && nameOf(fo->getComputedProperty(fp::region_name)) == regionName)
            return fo;
        if (masters && fo->isPropertyApplicable(fp::master_reference)) {
            FObject* named = masters->getMaster(nameOf(fo->getComputedProperty(fp::master_reference)));
            if (FObject* found = findAssignedRegion(regionName, named, masters, searched))
                return found;
        }
    }
    return nullptr;
}

} // namespace

FObject* nextSequenceChild(const FObject* child)
{
    if (zu_cast<FlowFO>(child))
        if (const FOTree* tree = child->getFOTree(); tree && tree->isLastFlowOfParent(child))
            return nullptr;
    return child->getNextSiblingFO();
}

bool checkFlowNameAssignedSub(ZuName flowName, const FObject* master)
{
    if (!master)
        return false;
    ZuCommonNS::ZuNodeIterator nodes = master->getIterator();
    while (ZuCommonNS::ZuNode* node = nodes.nextNode()) {
        auto* fo = zu_cast<FObject>(node);
        if (fo && fo->isFO() && fo->isPropertyApplicable(fp::region_name) &&
            nameOf(fo->getComputedProperty(fp::region_name)) == flowName)
            return true;
    }
    return false;
}

FObject* getAssignedRegion(ZuName regionName, FObject* master)
{
    if (!master)
        return nullptr;
    // Master references may form a cycle: each master is searched once.
    std::set<const FObject*> searched;
    return findAssignedRegion(regionName, master, zu_cast<FOLayoutMasterSet>(master->getFOLayoutMasterSet()), searched);
}

FObject* FOPageSequence::getFlow(ZuName flowName) const
{
    for (FObject* child = getFirstChildFO(); child; child = nextSequenceChild(child)) {
        if (!zu_cast<FlowFO>(child))
            continue;
        if (nameOf(child->getComputedProperty(fp::flow_name)) == flowName)
            return child;
    }
    return nullptr;
}

namespace {

// Where a target list of the flow map names a region: the region-name specifier that names it, and the source
// list of the same assignment. Both are null where no target list names it.
struct RegionTarget
{
    FObject* specifier = nullptr;
    FObject* sources = nullptr;
};

RegionTarget findRegionTarget(const FOFlowMap& map, ZuName regionName)
{
    for (ZuCommonNS::ZuNode* node = map.getFirstChild(); node; node = node->getNextSibling()) {
        auto* assignment = zu_cast<FOFlowAssignment>(node);
        if (!assignment)
            break;
        FObject* sourceList = zu_cast<FOFlowSourceList>(firstChildNamed(assignment, name::flow_source_list));
        FObject* targetList = zu_cast<FOFlowTargetList>(firstChildNamed(assignment, name::flow_target_list));
        if (!sourceList || !targetList)
            continue;
        for (ZuCommonNS::ZuNode* target = targetList->getFirstChild(); target; target = target->getNextSibling()) {
            auto* specifier = zu_cast<FORegionNameSpecifier>(target);
            if (!specifier)
                break;
            if (nameOf(specifier->getComputedProperty(fp::region_name_reference)) == regionName)
                return {specifier, sourceList};
        }
    }
    return {};
}

// The region chain of the target list, rebuilt with fresh links on each region it reaches: the regions of the
// page master named before `specifier` go before `region`, those named after it after it, each once.
void chainTargetRegions(RegionFO* region, const FObject* specifier)
{
    auto* master = zu_cast<PageMasterFO>(region->getParentFO());
    if (!master)
        return;
    std::set<const RegionFO*> chained{region};
    // Walks the specifiers on one side with `step`, linking each region named there onto the chain's end on that
    // side: `outward` points away from `region`, `inward` back towards it.
    const auto chainSide = [&](FObject* (FObject::*step)() const, RegionFO* RegionFO::*outward,
                               RegionFO* RegionFO::*inward) {
        RegionFO* end = region;
        for (FObject* sibling = (specifier->*step)(); zu_cast<FORegionNameSpecifier>(sibling);
             sibling = (sibling->*step)()) {
            auto* named =
                zu_cast<RegionFO>(master->getRegion(nameOf(sibling->getComputedProperty(fp::region_name_reference))));
            if (!named || !chained.insert(named).second)
                continue;
            named->*outward = nullptr;
            named->*inward = end;
            end->*outward = named;
            end = named;
        }
    };
    chainSide(&FObject::getPreviousSiblingFO, &RegionFO::m_previousTargetRegion, &RegionFO::m_nextTargetRegion);
    chainSide(&FObject::getNextSiblingFO, &RegionFO::m_nextTargetRegion, &RegionFO::m_previousTargetRegion);
}

// The flow chain of the source list: its flows linked in list order, a flow named twice kept at its first place.
// Answers the first flow; null where no flow has the first name, which is reported when the list names more. A flow
// named like the region that the list leaves out is reported and finished: it is laid out nowhere.
FlowFO* chainSourceFlows(const FOPageSequence& sequence, const FObject& sources, ZuName regionName)
{
    auto* firstSpecifier = zu_cast<FOFlowNameSpecifier>(sources.getFirstChildFO());
    if (!firstSpecifier)
        return nullptr;
    const ZuName firstName = nameOf(firstSpecifier->getComputedProperty(fp::flow_name_reference));
    auto* firstFlow = zu_cast<FlowFO>(sequence.getFlow(firstName));
    const UnicodeString mapName = nameOf(sequence.m_flowMap->getComputedProperty(fp::flow_map_name)).toString();
    bool namesRegion = regionName == firstName;
    FObject* second = firstSpecifier->getNextSiblingFO();
    if (zu_cast<FOFlowNameSpecifier>(second)) {
        if (!firstFlow) {
            sequence.issueError(QmEngineErrorCode::FlowMapFlowNameNotFound, mapName, firstName.toString());
            return nullptr;
        }
        firstFlow->m_nextFlow = nullptr;
        firstFlow->m_previousFlow = nullptr;
        FlowFO* tail = firstFlow;
        for (FObject* specifier = second; zu_cast<FOFlowNameSpecifier>(specifier);
             specifier = specifier->getNextSiblingFO()) {
            const ZuName flowName = nameOf(specifier->getComputedProperty(fp::flow_name_reference));
            auto* flow = zu_cast<FlowFO>(sequence.getFlow(flowName));
            if (!flow)
                continue;
            if (flow->getFOName() != firstFlow->getFOName())
                sequence.issueError(QmEngineErrorCode::FlowMapMixesStaticContentAndFlow, mapName);
            namesRegion = namesRegion || regionName == flowName;
            // A flow named twice (reported by its specifier) keeps its first place.
            if (isChainedAfter(firstFlow, flow))
                continue;
            flow->m_nextFlow = nullptr;
            flow->m_previousFlow = tail;
            tail->m_nextFlow = flow;
            tail = flow;
        }
    } else if (!firstFlow) {
        return nullptr;
    }
    if (!namesRegion) {
        if (auto* own = zu_cast<FlowFO>(sequence.getFlow(regionName))) {
            sequence.issueError(QmEngineErrorCode::UnassignedFlowName, regionName.toString());
            own->m_isFinished = true;
        }
    }
    return firstFlow;
}

} // namespace

FObject* FOPageSequence::getFlowByRegion(RegionFO* region) const
{
    if (!region)
        return nullptr;
    // A master serves several sequences, each with its own flow map or none: the region's place in a chain is
    // what this look-up finds, never what an earlier one left.
    region->m_nextTargetRegion = nullptr;
    region->m_previousTargetRegion = nullptr;
    const ZuName regionName = nameOf(region->getComputedProperty(fp::region_name));
    const RegionTarget target =
        m_flowMap && !regionName.isEmpty() ? findRegionTarget(*m_flowMap, regionName) : RegionTarget();
    if (!target.specifier)
        return zu_cast<FlowFO>(getFlow(regionName));

    chainTargetRegions(region, target.specifier);
    // A region after the first of its chain receives no flow of its own: the flow goes on into it from the one
    // before.
    if (region->m_previousTargetRegion)
        return nullptr;
    return chainSourceFlows(*this, *target.sources, regionName);
}

bool FOPageSequence::hasFollowingTargetRegion(const FObject* region) const
{
    const auto* chained = zu_cast<RegionFO>(region);
    return chained && chained->m_nextTargetRegion;
}

bool FOPageSequence::hasYetUnassignedFirstFlow() const
{
    FContext* context = getFContext();
    if (!context || context->m_sequencePageCount != 1 || m_waitingFlow)
        return false;
    for (FObject* child = getFirstChildFO(); child; child = nextSequenceChild(child)) {
        auto* flow = zu_cast<FOFlow>(child);
        if (!flow || flow == context->m_currentFlow || flow->m_isFinished || flow->hasFlag(FOFlag::InFormatting) ||
            flow->hasFlag(FOFlag::Formatted))
            continue;
        const ZuName flowName = nameOf(flow->getRequiredProperty(fp::flow_name));
        if (!m_flowMap) {
            FObject* region = getAssignedRegion(flowName, m_pageMaster.get());
            if (region && !zu_cast<FORegionBody>(region))
                continue;
        }
        bool placed = false;
        if (FObject* master = context->m_currentPageMaster)
            for (FObject* fo = master->getFirstChildFO(); fo && !placed; fo = fo->getNextSiblingFO())
                if (auto* region = zu_cast<RegionFO>(fo))
                    placed = getFlowByRegion(region) == flow;
        if (!placed)
            return true;
    }
    return false;
}

} // namespace GyrEngine
