// CGM reading options and application-configurable items.
#include "cgm/ZuCGMSettings.h"

#include "common/ZuError.h"
#include "common/ZuFileGate.h"
#include "common/ZuName.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"

namespace ZuCGMNS {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuXmlParser;
using ZuCommonNS::ZuUtil::toUtf8;

namespace {

ZuValue keyword(const char16_t* word)
{
    return ZuValue(ZuName(UnicodeString(word)));
}

// Each value copied on its own, so that lists and compounds are not shared with the original.
ZuCGMSettings::LineStyle cloneStyle(const ZuCGMSettings::LineStyle& style)
{
    return {style.index.clone(),   style.pattern.clone(), style.cycleLength.clone(),
            style.dashCap.clone(), style.lineCap.clone(), style.lineJoin.clone()};
}

} // namespace

void ZuCGMApplicationConfigurableItems::setApplicationConfigurableItems(const ZuUri& file, bool merge)
{
    std::unique_ptr<std::istream> in = ZuCommonNS::ZuFileGate::open(file);
    if (!in)
        throw ZuCGMError("Cannot read the application-configurable items file " + toUtf8(file.toString()) + ".");
    std::map<UnicodeString, ZuValue> items;
    try {
        ZuCommonNS::ZuPtr<ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
        parser->parse(*in, file.toString());
        while (!parser->isEnd()) {
            if (parser->next() != ZuXmlParser::EVENT_START_ELEMENT)
                continue;
            UnicodeString local = parser->getLocalName().toString();
            if (parser->getDepth() == 1 && local != u"aci")
                throw ZuCGMError("Not an application-configurable items file: " + toUtf8(file.toString()) + ".");
            if (parser->getDepth() != 2 || local != u"item")
                continue;
            UnicodeString name = parser->getAttributeValue(ZuName(), ZuName(UnicodeString(u"name")));
            if (!name.isEmpty())
                items[name] = ZuParser::parse(parser->getAttributeValue(ZuName(), ZuName(UnicodeString(u"value"))));
        }
    } catch (const ZuCommonNS::ZuError& error) {
        throw ZuCGMError(toUtf8(error.getMessage()));
    }
    if (!merge)
        m_items.clear();
    for (auto& [name, value] : items)
        m_items[name] = std::move(value);
}

const ZuValue& ZuCGMApplicationConfigurableItems::getItem(const UnicodeString& name) const
{
    auto found = m_items.find(name);
    return found == m_items.end() ? ZuValue::NULL_VALUE : found->second;
}

ZuCGMSettings::ZuCGMSettings(const ZuCGMSettings& other)
{
    *this = other;
}

ZuCGMSettings& ZuCGMSettings::operator=(const ZuCGMSettings& other)
{
    if (this == &other)
        return *this;
    ZuValue ZuCGMSettings::*const options[] = {
        &ZuCGMSettings::outputText,
        &ZuCGMSettings::outputTextExt,
        &ZuCGMSettings::issueUnknownElement,
        &ZuCGMSettings::issueUnsupportedElement,
        &ZuCGMSettings::defaultAbsoluteLineWidthRatio,
        &ZuCGMSettings::defaultAbsoluteBundledLineWidthRatio,
        &ZuCGMSettings::defaultAbsoluteHatchLineWidthRatio,
        &ZuCGMSettings::defaultAbsoluteMarkerSizeRatio,
        &ZuCGMSettings::defaultAbsoluteBundledMarkerSizeRatio,
        &ZuCGMSettings::defaultLineCap,
        &ZuCGMSettings::defaultEdgeCap,
        &ZuCGMSettings::defaultLineJoin,
        &ZuCGMSettings::defaultEdgeJoin,
        &ZuCGMSettings::defaultMitreLimit,
        &ZuCGMSettings::defaultRestrictedTextType,
        &ZuCGMSettings::lineTerminatorArrowhead,
        &ZuCGMSettings::lineTerminatorDot,
        &ZuCGMSettings::highlightColor,
        &ZuCGMSettings::highlightOperation,
        &ZuCGMSettings::fallbackFont,
    };
    for (auto option : options)
        this->*option = (other.*option).clone();
    lineStyles.clear();
    for (const LineStyle& style : other.lineStyles)
        lineStyles.push_back(cloneStyle(style));
    m_aci = other.m_aci ? std::make_unique<ZuCGMApplicationConfigurableItems>(*other.m_aci) : nullptr;
    return *this;
}

ZuCGMSettings::~ZuCGMSettings() = default;

void ZuCGMSettings::init()
{
    clearcgmsettings();
    outputText = keyword(u"false");
    issueUnknownElement = keyword(u"false");
    issueUnsupportedElement = keyword(u"false");
    defaultLineCap = keyword(u"butt");
    defaultEdgeCap = keyword(u"butt");
    defaultLineJoin = keyword(u"mitre");
    defaultEdgeJoin = keyword(u"mitre");
    defaultMitreLimit = ZuValue(std::int32_t(32767));
    defaultRestrictedTextType = keyword(u"basic");
}

void ZuCGMSettings::clearcgmsettings()
{
    *this = ZuCGMSettings();
}

ZuCGMApplicationConfigurableItems& ZuCGMSettings::createaci()
{
    if (!m_aci)
        m_aci = std::make_unique<ZuCGMApplicationConfigurableItems>();
    return *m_aci;
}

} // namespace ZuCGMNS
