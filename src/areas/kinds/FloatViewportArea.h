// FloatViewportArea: The viewport of a float.
#pragma once

#include "areas/AbsoluteViewportArea.h"

namespace GyrEngine {

class FloatViewportArea : public AbsoluteViewportArea
{
    ZU_DECLARE_TYPE(FloatViewportArea, AbsoluteViewportArea, 0x18C94F39)
public:
    FloatViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
