// The registry of masters and flow maps: built when the main loop enters the layout master set, which stands before
// every page sequence, and grown by masters made at run time.
#include "fotree/elements/FOLayoutMasterSet.h"

#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace {

// Enters `object` under `key` unless the name is taken; the refused object reports the clash.
void registerByName(std::map<ZuName, FObject*>& registry, ZuName key, FObject* object, ZuName property)
{
    if (registry.try_emplace(key, object).second)
        return;
    object->issueError(QmEngineErrorCode::Duplicate, property.toString(), key.toString());
}

} // namespace

void FOLayoutMasterSet::startFormatting()
{
    FOElement::startFormatting();
    m_masters.clear();
    m_flowMaps.clear();
    for (FObject* child = getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (zu_cast<FOFlowMap>(child))
            registerByName(m_flowMaps, nameOf(child->getRequiredProperty(fp::flow_map_name)), child,
                           ZuCommonNS::name::flow_map_name);
        else
            registerByName(m_masters, nameOf(child->getRequiredProperty(fp::master_name)), child,
                           ZuCommonNS::name::master_name);
    }
}

FObject* FOLayoutMasterSet::getMaster(ZuName masterName) const
{
    const auto found = m_masters.find(masterName);
    return found == m_masters.end() ? nullptr : found->second;
}

FOFlowMap* FOLayoutMasterSet::getFlowMap(ZuName flowMapName) const
{
    const auto found = m_flowMaps.find(flowMapName);
    return found == m_flowMaps.end() ? nullptr : zu_cast<FOFlowMap>(found->second);
}

void FOLayoutMasterSet::addMaster(FObject* master)
{
    if (!master)
        return;
    ZuPtr<FObject> held(master);
    auto* appended = zu_cast<FObject>(appendChild(master));
    if (!appended)
        return;
    registerByName(m_masters, nameOf(appended->getComputedProperty(fp::master_name)), appended,
                   ZuCommonNS::name::master_name);
}

} // namespace GyrEngine
