// RegionFO: the base of the region elements of a page master (fo:region-body, -before, -after, -start, -end).
//
// A region registers its region-name when the main loop walks the layout master set: once in its page master (a
// second region of that name there is reported), and once in the document-wide map from region names to region
// elements (one name for regions of different kinds is reported). Page making then finds a flow's region by name
// and links the regions of one flow assignment's target list.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class RegionFO : public FOElement
{
    ZU_DECLARE_TYPE(RegionFO, FOElement, 0xF36B61A5)
public:
    void startFormatting() override;
    // Whether the region's name was checked elsewhere (the spread region checks its own); then it is not
    // registered here.
    virtual bool checkedRegionName() const { return false; }
    // The computed region-name, stored when the region is entered; empty before.
    ZuName getRegionName() const { return m_regionName; }

    // The regions of one target list of a flow assignment, linked by the page sequence. Not owned.
    RegionFO* m_nextTargetRegion = nullptr;
    RegionFO* m_previousTargetRegion = nullptr;
    // Page making found the region too small to hold anything and said so; it says it once.
    bool m_noRoomReported = false;

protected:
    RegionFO(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    ZuName m_regionName;
};

} // namespace GyrEngine
