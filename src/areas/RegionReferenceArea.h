// RegionReferenceArea: the flow reference area of a page region; always a line-grid root.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class RegionReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(RegionReferenceArea, FlowReferenceArea, 0x2AB4F0BA)
public:
    using FlowReferenceArea::FlowReferenceArea;

    ZuName getAreaName() const override;
    bool isLineGridRoot() const override { return true; }
    bool isFlowRootReferenceArea() const override { return true; }
    // Makes the revision bars first unless the region is the body.
    void finish() override;
};

} // namespace GyrEngine
