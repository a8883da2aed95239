// The region elements: the registration of their names in their page master and in the document.
#include "fotree/elements/RegionFO.h"

#include "fotree/elements/FOLayoutMasterSet.h"
#include "fotree/elements/PageMasterFO.h"
#include "properties/FPNames.h"

namespace GyrEngine {

void RegionFO::startFormatting()
{
    const ZuValue value = getComputedProperty(fp::region_name);
    m_regionName = value.isName() ? value.getNameValue() : ZuName(value.toString());
    if (m_regionName.isEmpty()) {
        if (!checkedRegionName())
            issueError(QmEngineErrorCode::MissingRequiredProperty, u"region-name", getNodeName());
        return;
    }
    if (checkedRegionName())
        return;
    // One name per region of a master; and across the masters, one kind of region per name.
    auto* master = zu_cast<PageMasterFO>(getParentNode());
    if (master && !master->registerRegion(m_regionName, this)) {
        issueError(QmEngineErrorCode::DuplicateRegionName, m_regionName.toString(), getNodeName());
        return;
    }
    auto* masters = zu_cast<FOLayoutMasterSet>(getFOLayoutMasterSet());
    if (masters && masters->registerRegionName(m_regionName, getFOName()) != getFOName())
        issueError(QmEngineErrorCode::RegionsShareName, m_regionName.toString());
}

} // namespace GyrEngine
