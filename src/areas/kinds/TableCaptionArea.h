// TableCaptionArea: The flow of a table caption.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

// A caption's content flows in an area that counts as part of the table but refuses a margin,
// border, padding and background, so none of these is to be expected on the area itself.
class TableCaptionArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(TableCaptionArea, FlowReferenceArea, 0x9E59DB75)
public:
    TableCaptionArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    bool isTableRelated() const override { return true; }
};

} // namespace GyrEngine
