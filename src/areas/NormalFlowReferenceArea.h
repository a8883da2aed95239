// NormalFlowReferenceArea: the flow reference area of a column of the main flow. Its finish and refinish make the
// revision bars of the column anew.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class NormalFlowReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(NormalFlowReferenceArea, FlowReferenceArea, 0xF3477905)
public:
    using FlowReferenceArea::FlowReferenceArea;

    ZuName getAreaName() const override;
    // From the previous column or page piece and the break condition the piece starts under.
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    void finish() override;
    void refinish() override;
};

} // namespace GyrEngine
