// fo:color-profile: its three properties handed to the registration of colour profiles.
#include "fotree/elements/FOColorProfile.h"

#include "properties/FPNames.h"

namespace GyrEngine {

void FOColorProfile::startFormatting()
{
    const ZuValue name = getComputedProperty(fp::color_profile_name);
    const ZuValue source = getComputedProperty(fp::src);
    const ZuValue intent = getComputedProperty(fp::rendering_intent);
    addColorProfile(name.isName() ? name.getNameValue().toString() : name.toString(),
                    source.isString() ? source.getStringValue() : source.toString(), intent.getNameValue());
}

} // namespace GyrEngine
