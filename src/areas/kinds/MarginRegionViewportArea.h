// MarginRegionViewportArea: The viewport of a page-margin box of a CSS page; the CSS page model fills its fields.
#pragma once

#include "areas/RegionViewportArea.h"

namespace GyrEngine {

class MarginRegionViewportArea : public RegionViewportArea
{
    ZU_DECLARE_TYPE(MarginRegionViewportArea, RegionViewportArea, 0x2D5EB6A4)
public:
    MarginRegionViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;

    bool m_marginFlags[2] = {false, false};
    ZuLength m_marginLengths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace GyrEngine
