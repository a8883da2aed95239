// UnknownArea: an area of a kind the factory does not know (read from a newer area-tree file, for example). It
// keeps the name it was asked for and behaves as a plain area otherwise.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

class UnknownArea : public Area
{
    ZU_DECLARE_TYPE(UnknownArea, Area, 0xBFA1CD39)
public:
    UnknownArea(ZuCommonNS::ZuDocument* document, ZuName areaName, FObject* generatedBy = nullptr)
        : Area(document, generatedBy), m_areaName(areaName)
    {
    }

    ZuName getAreaName() const override { return m_areaName; }

private:
    ZuName m_areaName;
};

} // namespace GyrEngine
