// AbsoluteFloatArea: a float taken out of the flow to a side or an edge of its reference area. In a CSS document
// only the page's footnote and side-note areas take borders, padding and a background.
#pragma once

#include "areas/FloatReferenceArea.h"

namespace GyrEngine {

class AbsoluteFloatArea : public FloatReferenceArea
{
    ZU_DECLARE_TYPE(AbsoluteFloatArea, FloatReferenceArea, 0x4A28A45F)
public:
    AbsoluteFloatArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return takesBoxTraits(); }
    bool canHavePadding() const override { return takesBoxTraits(); }
    bool canHaveBackground() const override { return takesBoxTraits(); }
    // A float that moves sideways fits its content; one that only goes to an edge takes the full measure.
    bool isFitInnerContents() const override;
    bool isRelativeFloat() const override { return false; }

private:
    bool takesBoxTraits() const;
};

} // namespace GyrEngine
