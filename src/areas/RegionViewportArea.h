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

    enum class Towards
    {
        Previous,
        Next,
    };
    // The viewport of `region` in the run of region viewports that begins at `from` and goes on through its siblings
    // the way `towards` says; null where the run ends before it.
    static RegionViewportArea* findInRun(Area* from, const FObject* region, Towards towards);

protected:
    ZuPtr<FObject> m_foRegion;
    ZuPtr<FObject> m_foFlow;
};

} // namespace GyrEngine
