// BeforeFloatArea: One float at the before side of a region, or, without an anchor, the before-float separator.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class BeforeFloatArea : public BlockArea
{
    ZU_DECLARE_TYPE(BeforeFloatArea, BlockArea, 0x5E54D2EE)
public:
    BeforeFloatArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveBorder() const override { return !isSeparator(); }
    bool canHavePadding() const override { return !isSeparator(); }
    bool canHaveBackground() const override { return !isSeparator(); }
    bool isSeparator() const override { return !m_anchorArea; }
    Area* getAnchorArea() const override { return m_anchorArea.get(); }
    void setAnchorArea(Area* area) { m_anchorArea = area; }

private:
    ZuPtr<Area> m_anchorArea;
};

} // namespace GyrEngine
