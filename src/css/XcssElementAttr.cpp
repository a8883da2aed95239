// attr(): an attribute of the element (or of a named ancestor, or of the element a pseudo-element belongs to),
// converted to the type the call names, with a fallback.
#include "areas/Area.h"
#include "common/ZuColor.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "common/ZuTokenizer.h"
#include "css/CSSStyleSheet.h"
#include "css/XcssElement.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuUnitType;

namespace {

// The colour a missing colour attribute gives without a fallback.
constexpr std::uint32_t kDefaultColorWord = 0xFE000000u;

// A bogus string also has no characters, but it is not counted as empty here, so a fallback
// holding one is kept as it stands.
bool isEmptyValue(const ZuValue& value)
{
    return value.isNull() ||
           (value.isString() && value.getStringValue().isEmpty() && !value.getStringValue().isBogus());
}

// Last resort for a result that is still null: an untyped call keeps the null, string and url get
// an empty text carrying their unit, and every other type gets the integer 0.
ZuValue emptyOfType(ZuName type)
{
    if (type.isEmpty())
        return {};
    if (type == name::string)
        return ZuValue(UnicodeString(), ZuUnitType::quotedString);
    if (type == name::url)
        return ZuValue(UnicodeString(), ZuUnitType::uri);
    return ZuValue(std::int32_t(0));
}

// The unit keywords attr() accepts besides px, with the text that gives a plain number that unit; null for
// another type.
const char16_t* unitText(ZuName type)
{
    static const char16_t* const s_units[] = {u"em", u"ex", u"ch", u"rem", u"vw",  u"vh",   u"vmin", u"vmax", u"cm",
                                              u"mm", u"in", u"pt", u"pc",  u"q",   u"deg",  u"grad", u"rad",  u"turn",
                                              u"s",  u"ms", u"hz", u"khz", u"dpi", u"dpcm", u"dppx"};
    // The type is compared in lower case, so "EM" finds "em". Three spellings share the percent
    // sign.
    UnicodeString text = type.toString();
    text.toLower();
    if (text == u"%" || text == u"percent" || text == u"percentage")
        return u"%";
    for (const char16_t* unit : s_units)
        if (text == unit)
            return unit;
    return nullptr;
}

} // namespace

// The fallback replaces an attribute that is absent, not one whose text fails to convert: once the
// text is read it overwrites the fallback, and a null result goes to emptyOfType.
ZuValue XcssElement::attrWithStyleSheet(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName ancestor,
                                        const CSSStyleSheet* sheet) const
{
    // The parent answers with the same arguments, so an ancestor search starts above the parent
    // and never tests the parent itself. Without a parent the fallback goes back unconverted.
    if (isPseudoElement()) {
        const auto* parent = zu_cast<XcssElement>(getParentNode());
        return parent ? parent->attrWithStyleSheet(attribute, type, fallback, ancestor, sheet) : fallback;
    }

    ZuValue value = fallback;
    if (isEmptyValue(fallback)) {
        if (type == name::color)
            value = ZuValue(ZuCommonNS::ZuColor(kDefaultColorWord));
        else if (type.isEmpty() || type == name::string || type == name::url)
            value = ZuValue();
        else
            value = ZuValue(std::int32_t(0));
    }

    // Stays false while value holds the fallback, which must skip the conversion of attribute text
    // below.
    bool found = false;
    if (!ancestor.isEmpty()) {
        // The nearest element with this local name decides, whatever its namespace. The call on it
        // passes an empty ancestor, so it reads its own attribute, and the original fallback, so
        // it works out the default itself. If that element is not an XcssElement the search stops
        // and the fallback is used.
        for (const ZuNode* node = getParentNode(); node; node = node->getParentNode()) {
            const auto* element = zu_cast<ZuCommonNS::ZuElement>(node);
            if (!element || element->getLocalName() != ancestor)
                continue;
            if (const auto* css = zu_cast<XcssElement>(node))
                return css->attrWithStyleSheet(attribute, type, fallback, ZuName(), sheet);
            break;
        }
    } else {
        // "prefix|name" names an attribute of a namespace that the sheet's @namespace rules give the prefix.
        std::vector<ZuName> names;
        const UnicodeString& text = attribute.toString();
        // For "a|b" the pieces are "a" (start 0, bar 1) and "b" (start 2, bar 3); start then
        // becomes 4, past the length of 3, and the loop ends. An empty piece ends it early, so
        // "|b" yields no names and is looked up whole as a local name.
        for (int start = 0; start <= text.length();) {
            int bar = text.indexOf(u'|', start);
            if (bar < 0)
                bar = text.length();
            UnicodeString piece;
            text.extractBetween(start, bar, piece);
            if (piece.isEmpty())
                break;
            const ZuValue parsed = ZuParser::parse(piece, ZuParser::numbersAndColors, ZuCommonNS::ZuTokenizer::css);
            if (parsed.isName())
                names.push_back(parsed.getNameValue());
            start = bar + 1;
        }
        if (names.size() < 2) {
            ZuName local = attribute;
            // The exact spelling wins; lower case is tried only in HTML syntax and only when the
            // exact name is absent.
            if (!hasAttributeNS(ZuName(), local) && isHTMLSyntax()) {
                UnicodeString lower = attribute.toString();
                local = ZuName(lower.toLower());
            }
            if (hasAttributeNS(ZuName(), local)) {
                value = ZuValue(getAttributeNS(ZuName(), local));
                found = true;
            }
        } else {
            // Without a sheet the URI is empty, so the second name is looked up in no namespace.
            // Names after the second are ignored.
            const CSSStyleSheet* namespaces = sheet ? sheet : getPropertySheet(name::content);
            const ZuName uri = namespaces ? ZuName(namespaces->lookupNamespaceUri(names[0].toString())) : ZuName();
            if (hasAttributeNS(uri, names[1])) {
                value = ZuValue(getAttributeNS(uri, names[1]));
                found = true;
            }
        }
    }

    // An attribute's text, converted by the type.
    if (found && value.isString() && value.getUnit() == ZuUnitType::none) {
        // These three types return before the trim and the parse, so an attribute "12" asked for
        // as a string stays text and keeps its spaces.
        if (type.isEmpty())
            return value;
        if (type == name::string)
            return ZuValue(value.getStringValue(), ZuUnitType::quotedString);
        if (type == name::url)
            return ZuValue(ZuCommonNS::ZuUtil::unquoteUri(value.getStringValue()), ZuUnitType::uri);
        UnicodeString text = value.getStringValue();
        text.trim();
        value = ZuParser::parse(text, ZuParser::numbersAndColors, ZuCommonNS::ZuTokenizer::css);
    }

    // From here a parsed attribute and a fallback are treated alike. A null colour skips
    // parseColor and is settled at the final return.
    if (type == name::color) {
        if (!value.isNull() && !value.isColor())
            value = Area::parseColor(value.toString(), getSettings(), false);
    } else if (type == name::string) {
        if (value.isName())
            value = ZuValue(value.getNameValue().toString());
        else if (value.isString())
            value = ZuValue(value.getStringValue(), ZuUnitType::quotedString);
    } else if (type == name::url) {
        if (value.isString())
            value = ZuValue(ZuCommonNS::ZuUtil::unquoteUri(value.getStringValue()), ZuUnitType::uri);
    } else if (value.isNumber() && value.getUnit() == ZuUnitType::number) {
        // Only a plain number gets the unit of the type; one that already has its own unit passes
        // through unchanged.
        if (type == name::px) {
            value = ZuValue(ZuLength(static_cast<float>(value.getRealValue()) * static_cast<float>(pixelSize())));
        } else if (const char16_t* unit = unitText(type)) {
            // The unit is added as text and parsed again: 12 with type em becomes "12em". If that
            // gives no number, or the type is no known unit, the plain number stays.
            const ZuValue withUnit =
                ZuParser::parse(value.toString() + unit, ZuParser::numbersAndColors, ZuCommonNS::ZuTokenizer::css);
            if (withUnit.isNumber())
                value = withUnit;
        }
    }
    return value.isNull() ? emptyOfType(type) : value;
}

} // namespace GyrEngine
