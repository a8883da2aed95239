// PageMasterFO: the base of the page masters (fo:simple-page-master and the extension's spread page master), whose
// regions the pages made from them have.
#pragma once

#include "fotree/elements/FOElement.h"

#include <map>

namespace GyrEngine {

class RegionFO;

class PageMasterFO : public FOElement
{
    ZU_DECLARE_TYPE(PageMasterFO, FOElement, 0x42ABE1F6)
public:
    ~PageMasterFO() override = default;
    // The first child, in document order, whose computed region-name is `regionName`; null when there is none.
    FObject* getRegion(ZuName regionName) const;
    // Enters a region under its name; false, and nothing entered, when the master has a region of that name.
    bool registerRegion(ZuName regionName, RegionFO* region)
    {
        return m_regions.try_emplace(regionName, region).second;
    }
    // The region registered under the name; null when none is.
    RegionFO* getRegisteredRegion(ZuName regionName) const
    {
        const auto found = m_regions.find(regionName);
        return found == m_regions.end() ? nullptr : found->second;
    }

protected:
    PageMasterFO(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    // The regions whose names were registered, in name order; the FO tree owns them.
    std::map<ZuName, RegionFO*> m_regions;
};

} // namespace GyrEngine
