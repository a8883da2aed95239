// PageRegionViewportArea: The viewport of the page region of a CSS page.
#pragma once

#include "areas/RegionViewportArea.h"

namespace GyrEngine {

class PageRegionViewportArea : public RegionViewportArea
{
    ZU_DECLARE_TYPE(PageRegionViewportArea, RegionViewportArea, 0xB4172D9F)
public:
    PageRegionViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
