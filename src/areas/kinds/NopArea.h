// NopArea: An area that holds a place and nothing else.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

class NopArea : public Area
{
    ZU_DECLARE_TYPE(NopArea, Area, 0xBB9EDAFD)
public:
    NopArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
