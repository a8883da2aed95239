// PageRegionReferenceArea: the region of a page made by the CSS page maker. Its page number follows the piece
// before it and the break condition it starts under.
#pragma once

#include "areas/RegionReferenceArea.h"

namespace GyrEngine {

class PageRegionReferenceArea : public RegionReferenceArea
{
    ZU_DECLARE_TYPE(PageRegionReferenceArea, RegionReferenceArea, 0xA1E81F7F)
public:
    using RegionReferenceArea::RegionReferenceArea;

    ZuName getAreaName() const override;
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
};

} // namespace GyrEngine
