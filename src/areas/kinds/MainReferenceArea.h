// MainReferenceArea: the main reference area of a page's body region, which holds the runs of columns and spans
// of the flow; a region's before floats and footnotes take their room beside it.
#pragma once

#include "areas/MultiColumnReferenceArea.h"

namespace GyrEngine {

class MainReferenceArea : public MultiColumnReferenceArea
{
    ZU_DECLARE_TYPE(MainReferenceArea, MultiColumnReferenceArea, 0x4D61696E)
public:
    MainReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
        : MultiColumnReferenceArea(document, generatedBy)
    {
    }

    ZuName getAreaName() const override;
    // Out-of-line areas of the page that still wait for their place keep the area unfinished.
    bool hasUnfinishedAreas() const override;
};

} // namespace GyrEngine
