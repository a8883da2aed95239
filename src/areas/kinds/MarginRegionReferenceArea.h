// MarginRegionReferenceArea: The reference area of a page-margin box of a CSS page.
#pragma once

#include "areas/RegionReferenceArea.h"

namespace GyrEngine {

class MarginRegionReferenceArea : public RegionReferenceArea
{
    ZU_DECLARE_TYPE(MarginRegionReferenceArea, RegionReferenceArea, 0xD9CE012D)
public:
    MarginRegionReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
};

} // namespace GyrEngine
