// FOLayoutMasterSet: fo:layout-master-set, which holds the page masters and flow maps of the document.
//
// It is their registry: entering it maps every master-name to its master and every flow-map-name to its flow map
// (the first of a name wins, a later one is reported), and masters made at run time are added the same way. Beside
// its children it keeps the document-wide map from region names to the element of the regions that carry them,
// which the regions fill when they are entered: one name stands for regions of one kind only.
#pragma once

#include "fotree/elements/FOElement.h"

#include <map>

namespace GyrEngine {

class FOFlowMap;

class FOLayoutMasterSet : public FOElement
{
    ZU_DECLARE_TYPE(FOLayoutMasterSet, FOElement, 0x0484DA40)
public:
    explicit FOLayoutMasterSet(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::layout_master_set)
    {
    }

    // Rebuilds the masters and flow maps from the children.
    void startFormatting() override;
    // The master of that master-name (simple, sequence or spread master); null when none has it.
    FObject* getMaster(ZuName masterName) const;
    // The flow map of that flow-map-name; null when none has it.
    FOFlowMap* getFlowMap(ZuName flowMapName) const;
    // Appends a master made at run time and registers it under its master-name.
    void addMaster(FObject* master);

    // Enters the element of the regions named `regionName`; answers the element entered before, or `element` when
    // the name is new.
    ZuName registerRegionName(ZuName regionName, ZuName element)
    {
        return m_regionNames.try_emplace(regionName, element).first->second;
    }
    // The element of the regions of that name; empty when no region carries it.
    ZuName getRegionElement(ZuName regionName) const
    {
        const auto found = m_regionNames.find(regionName);
        return found == m_regionNames.end() ? ZuName() : found->second;
    }

protected:
    FOLayoutMasterSet(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    // The children by name; the FO tree owns them.
    std::map<ZuName, FObject*> m_masters;
    std::map<ZuName, FObject*> m_flowMaps;
    std::map<ZuName, ZuName> m_regionNames;
};

} // namespace GyrEngine
