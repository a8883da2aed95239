// BarReferenceArea: The base of the rule areas that flows draw beside their content (revision bars, column rules).
// Nothing to refinish; the factory marks them as bordered.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class BarReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(BarReferenceArea, FlowReferenceArea, 0xFCB34908)
public:
    BarReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    void refinish() override {}
};

} // namespace GyrEngine
