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

    // The box's width along the top or bottom side (height along the left or right side) is left to its content
    // by the first placement and settled when the side is shared out.
    bool autoWidth = false;
    bool autoHeight = false;
    // The measured width and height of the content, written only for an open dimension; sharing may raise them.
    ZuLength contentWidth = 0.0f;
    ZuLength contentHeight = 0.0f;
    // The box's margins (auto as 0), borders and paddings across its width and across its height.
    ZuLength extraWidth = 0.0f;
    ZuLength extraHeight = 0.0f;
};

} // namespace GyrEngine
