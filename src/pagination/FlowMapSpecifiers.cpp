// The specifiers of a flow map report a flow or region named twice in the map: every earlier specifier of the
// same kind in the map is compared, the nearest first.
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOFlowNameSpecifier.h"
#include "fotree/elements/FORegionNameSpecifier.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace {

// The earlier specifiers: siblings before this one, then the lists of that kind of the earlier assignments, each
// from its last child back. A specifier outside a list, an assignment and a flow map compares with nothing.
void reportRepeats(const FObject* specifier, FPName reference, ZuName listName, QmEngineErrorCode code)
{
    FObject* list = specifier->getParentFO();
    FObject* assignment = list ? list->getParentFO() : nullptr;
    auto* map = assignment ? zu_cast<FOFlowMap>(assignment->getParentFO()) : nullptr;
    if (!map || !zu_cast<FOFlowAssignment>(assignment))
        return;
    const ZuName own = nameOf(specifier->getRequiredProperty(reference));
    const UnicodeString mapName = nameOf(map->getComputedProperty(fp::flow_map_name)).toString();
    auto compare = [&](const FObject* earlier) {
        if (nameOf(earlier->getComputedProperty(reference)) == own)
            specifier->issueError(code, mapName, own.toString());
    };
    for (FObject* earlier = specifier->getPreviousSiblingFO(); earlier; earlier = earlier->getPreviousSiblingFO())
        compare(earlier);
    for (FObject* before = assignment->getPreviousSiblingFO(); before; before = before->getPreviousSiblingFO()) {
        FObject* earlierList = nullptr;
        for (FObject* child = before->getFirstChildFO(); child && !earlierList; child = child->getNextSiblingFO())
            if (child->getFOName() == listName)
                earlierList = child;
        for (FObject* earlier = earlierList ? earlierList->getLastChildFO() : nullptr; earlier;
             earlier = earlier->getPreviousSiblingFO())
            compare(earlier);
    }
}

} // namespace

void FOFlowNameSpecifier::startFormatting()
{
    FOElement::startFormatting();
    reportRepeats(this, fp::flow_name_reference, ZuCommonNS::name::flow_source_list,
                  QmEngineErrorCode::FlowMapSameFlowName);
}

void FORegionNameSpecifier::startFormatting()
{
    FOElement::startFormatting();
    reportRepeats(this, fp::region_name_reference, ZuCommonNS::name::flow_target_list,
                  QmEngineErrorCode::FlowMapSameRegionName);
}

} // namespace GyrEngine
