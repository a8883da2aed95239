// FOColorProfile: fo:color-profile, an ICC profile that colours given later with rgb-icc() name. Entering it
// registers the profile with the area root.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOColorProfile : public FOElement
{
    ZU_DECLARE_TYPE(FOColorProfile, FOElement, 0xDCFEF0FE)
public:
    explicit FOColorProfile(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::color_profile)
    {
    }
    void startFormatting() override;

protected:
    FOColorProfile(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

} // namespace GyrEngine
