// Provisional: the formatter options that property values fall back on, until the option topics that read them
// from the option-setting file are written. Each answers the option's documented default.
#include "common/ZuNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

ZuName QmSettings::getTextOrientation(bool) const
{
    return name::mixed;
}

bool QmSettings::isVerboseXmlOutput() const
{
    return false;
}

bool QmSettings::isWarnUnspecifiedProperty() const
{
    return false;
}

double QmSettings::getTextKashidaSpace() const
{
    return 1.0;
}

} // namespace GyrEngine
