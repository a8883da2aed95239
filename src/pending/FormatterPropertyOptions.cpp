// Provisional: the formatter options that property values fall back on, until the option topics that read them
// from the option-setting file are written. Each answers the option's documented default.
#include "common/ZuNames.h"
#include "font/QmFontManager.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

ZuName QmSettings::getTableLayout() const
{
    return {};
}

ZuName QmSettings::getTextOrientation(bool) const
{
    return name::mixed;
}

UnicodeString QmSettings::getDefaultFontFamily() const
{
    const GyrFont::QmFontManager* fonts = getFontManager();
    return fonts ? fonts->getDefaultFontFamily() : UnicodeString();
}

bool QmSettings::isLooseFamilyNameSyntax(bool isCSS) const
{
    return !isCSS;
}

bool QmSettings::isVerboseXmlOutput() const
{
    return false;
}

float QmSettings::getNormalLineHeight() const
{
    return 1.2f;
}

ZuValue QmSettings::getDefaultColor() const
{
    return ZuValue(ZuCommonNS::ZuColor(0xFF000000u));
}

bool QmSettings::isWarnUnspecifiedProperty() const
{
    return false;
}

double QmSettings::getTextKashidaSpace() const
{
    return 1.0;
}

ZuValue QmSettings::getOverflowLimitBlock() const
{
    return ZuValue(ZuCommonNS::ZuLength(0.0f));
}

ZuValue QmSettings::getOverflowLimitInline() const
{
    return ZuValue(ZuCommonNS::ZuLength(0.0f));
}

} // namespace GyrEngine
