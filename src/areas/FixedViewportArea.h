// FixedViewportArea: the viewport of a fixed-position box. A CSS fixed box is placed against its page region, not
// against its nearest reference area, and floats never cut into it.
#pragma once

#include "areas/AbsoluteViewportArea.h"

namespace GyrEngine {

class FixedViewportArea : public AbsoluteViewportArea
{
    ZU_DECLARE_TYPE(FixedViewportArea, AbsoluteViewportArea, 0x8C3F6262)
public:
    using AbsoluteViewportArea::AbsoluteViewportArea;

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    ZuLength getPosition(QmSide side) const override;
    QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const override;
    bool hasAbsoluteFloatArea(const Area* area) const override;
};

} // namespace GyrEngine
