// PageReferenceArea: The reference area of a page, inside its viewport; a line-grid root.
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

class PageReferenceArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(PageReferenceArea, AbsoluteReferenceArea, 0x1E729199)
public:
    PageReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return !isCSS(); }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    bool isLineGridRoot() const override { return true; }
};

} // namespace GyrEngine
