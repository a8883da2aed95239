// Provisional: named strings and running elements come with their own work on CSS elements. Until then an element
// sets no named string and is no running element, and attr() reads the element's own attribute as a formatting
// object does.
#include "css/XcssElement.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"

namespace GyrEngine {

void XcssElement::refine_stringSetProperty() {}

ZuName XcssElement::getRunningId() const
{
    return {};
}

void XcssElement::registerStringSetToContext() {}

void XcssElement::takeRunningElementsFromContext() {}

void XcssElement::enterRunningElement(ZuName) {}

void XcssElement::startRunningElementSpan() {}

// Until attr() is written: the element's own attribute (in an HTML document also by its lower-cased name), read
// as a string, a URL, or by the type's kind as a number, colour or length in that unit, without resolving a
// namespace prefix through the sheet; a missing attribute or a text that does not read gives the fallback.
ZuValue XcssElement::attrWithStyleSheet(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName,
                                        const CSSStyleSheet*) const
{
    namespace name = ZuCommonNS::name;
    using ZuCommonNS::ZuParser;
    using ZuCommonNS::ZuUnitType;
    ZuName found = attribute;
    if (!hasAttributeNS(ZuName(), found) && isHTMLSyntax()) {
        UnicodeString lower = attribute.toString();
        found = ZuName(lower.toLower());
    }
    if (!hasAttributeNS(ZuName(), found))
        return fallback;
    UnicodeString text = getAttributeNS(ZuName(), found);
    text.trim();
    if (type.isEmpty() || type == name::string)
        return ZuValue(text, ZuUnitType::quotedString);
    if (type == name::url)
        return ZuValue(text, ZuUnitType::uri);
    if (type == name::color) {
        const ZuValue colour = ZuParser::parseColor(text, false);
        return colour.isColor() ? colour : fallback;
    }
    ZuValue value = ZuParser::parse(text, ZuParser::numbersAndColors, ZuCommonNS::ZuTokenizer::css);
    if (!value.isNumber())
        return fallback;
    // A bare number takes the type's unit ("10" as px, in points); one that names its own unit keeps it ("100%").
    if (type == name::integer || type == name::number || value.getUnit() != ZuUnitType::none)
        return value;
    if (type == name::px)
        return ZuValue(ZuLength(static_cast<float>(value.getRealValue()) * static_cast<float>(pixelSize())));
    value = ZuParser::parse(text + type.toString(), ZuParser::numbersAndColors, ZuCommonNS::ZuTokenizer::css);
    if (value.isNumber())
        return value;
    return fallback;
}

} // namespace GyrEngine
