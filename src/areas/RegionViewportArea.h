// RegionViewportArea: the viewport of one region of a page. It names the region formatting object it was made for
// and the flow (or static content) placed in it.
#pragma once

#include "areas/AbsoluteViewportArea.h"

namespace GyrEngine {

class RegionViewportArea : public AbsoluteViewportArea
{
    ZU_DECLARE_TYPE(RegionViewportArea, AbsoluteViewportArea, 0x2C73994F)
public:
    using AbsoluteViewportArea::AbsoluteViewportArea;

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return true; }
    FObject* getFORegion() const override { return m_foRegion.get(); }
    FObject* getFOFlow() const override { return m_foFlow.get(); }
    // Null only clears the field.
    void setFORegion(FObject* region);
    void setFOFlow(FObject* flow);

protected:
    ZuPtr<FObject> m_foRegion;
    ZuPtr<FObject> m_foFlow;
};

} // namespace GyrEngine
