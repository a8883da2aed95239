// Provisional: the area root, until the area core is written: its registries are empty.
#include "areas/AreaRoot.h"
#include "fotree/FObject.h"
#include "hyphen/QmHyphenationDic.h"

namespace GyrEngine {

AreaRoot::AreaRoot(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : Area(document, generatedBy) {}

AreaRoot::~AreaRoot() = default;

ZuName AreaRoot::getAreaName() const
{
    return {};
}

void AreaRoot::setAttributeEx(ZuName, ZuName, ZuName, const UnicodeString&) {}

void AreaRoot::parseLayerSetting(const FObject*) {}

bool AreaRoot::getLayerSetting(int, LayerSetting&) const
{
    return {};
}

bool AreaRoot::addColorProfile(ZuName, const ZuValue&)
{
    return {};
}

ZuValue AreaRoot::getColorProfileRoot(ZuName) const
{
    return {};
}

int AreaRoot::getColorProfileNamesRoot(ZuName*) const
{
    return {};
}

GyrHyphen::QmHyphenationDic* AreaRoot::insertHyphenationDic(const ZuCommonNS::QmLang&)
{
    return {};
}

GyrHyphen::QmHyphenationDic* AreaRoot::getHyphenationDic(const ZuCommonNS::QmLang&) const
{
    return {};
}

void AreaRoot::setSpaceStartPunctuation(const ZuCommonNS::QmLang&, char16_t, const ZuValue&) {}

void AreaRoot::setSpaceEndPunctuation(const ZuCommonNS::QmLang&, char16_t, const ZuValue&) {}

void AreaRoot::setSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang&, char16_t, const ZuValue&) {}

void AreaRoot::setSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang&, char16_t, const ZuValue&) {}

float AreaRoot::getSpaceStartPunctuation(const ZuCommonNS::QmLang&, char16_t, const Area*) const
{
    return {};
}

float AreaRoot::getSpaceEndPunctuation(const ZuCommonNS::QmLang&, char16_t, const Area*) const
{
    return {};
}

float AreaRoot::getSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang&, char16_t, const Area*) const
{
    return {};
}

float AreaRoot::getSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang&, char16_t, const Area*) const
{
    return {};
}

bool AreaRoot::hasEUSpaceInfo(const ZuCommonNS::QmLang&) const
{
    return {};
}

QmFieldManager* AreaRoot::getFieldManager()
{
    return {};
}

RootManager* AreaRoot::getRootManager() const
{
    return nullptr;
}

} // namespace GyrEngine
