// BeforeFloatReferenceArea: the floats placed at the before side of a page's body region, and the before-float
// separator among them. Page making puts it under the region reference area; it is as tall as its floats once
// finished (an empty one takes no room), and a second one under the same region, which waits for the next page,
// answers the next page's numbers.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class BeforeFloatReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(BeforeFloatReferenceArea, FlowReferenceArea, 0x0DCDB73C)
public:
    BeforeFloatReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    void finish() override;
    void refinish() override;
};

} // namespace GyrEngine
