// The font manager's option element: one attribute per option, read one at a time and written in a fixed order.
#include "FontManagerState.h"
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"

namespace GyrFont {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuScopedLock;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuXmlParser;
namespace name = ZuCommonNS::name;

namespace {

// Only these four lower-case spellings are accepted. Any other text, such as "TRUE", returns false
// and leaves `out` as it was, so a bad attribute keeps the option's earlier value.
bool parseBoolean(const UnicodeString& text, bool& out)
{
    if (text == u"true" || text == u"yes") {
        out = true;
        return true;
    }
    if (text == u"false" || text == u"no") {
        out = false;
        return true;
    }
    return false;
}

// Reads an optional minus sign and decimal digits. `out` is written only once the whole text has
// passed, so a failure halfway through changes nothing.
bool parseInteger(const UnicodeString& text, int& out)
{
    std::string digits;
    text.toUTF8String(digits);
    // At most nine characters keep `value` within an int without an overflow test: the largest is
    // 999999999. The minus sign counts as one of them, so a negative number has at most eight
    // digits.
    if (digits.empty() || digits.size() > 9)
        return false;
    std::size_t start = digits[0] == '-' ? 1 : 0;
    // A minus sign alone has no digits and is refused.
    if (start == digits.size())
        return false;
    int value = 0;
    for (std::size_t i = start; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        // For "-12" the loop starts at index 1 and `value` goes 1, then 12; the sign is applied
        // after it, giving -12.
        value = value * 10 + (digits[i] - '0');
    }
    out = start ? -value : value;
    return true;
}

UnicodeString booleanText(bool value)
{
    return value ? UnicodeString(u"true") : UnicodeString(u"false");
}

UnicodeString integerText(int value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

// Ties an attribute name to the member that holds its value. Loading and saving walk the same
// tables, so an option added to one is both read and written under the same name.
struct IntegerOption
{
    const char16_t* name;
    int FontOptions::*field;
};

struct BooleanOption
{
    const char16_t* name;
    bool FontOptions::*field;
};

struct TextOption
{
    const char16_t* name;
    UnicodeString FontOptions::*field;
};

// The order of entries here is the order in which saveAttributes writes them.
constexpr TextOption s_textOptions[] = {
    {u"default-font-family", &FontOptions::defaultFamily},
    {u"font-config", &FontOptions::fontConfigPath},
    {u"barcode-text-font", &FontOptions::barcodeTextFont},
};

constexpr IntegerOption s_integerOptions[] = {
    {u"missing-glyph", &FontOptions::missingGlyphLevel},
    {u"fallback-glyph", &FontOptions::fallbackGlyphLevel},
    {u"emulated-small-caps", &FontOptions::emulatedSmallCapsLevel},
    {u"emulated-italic", &FontOptions::emulatedItalicLevel},
    {u"fallback-level", &FontOptions::fallbackSetting},
};

constexpr BooleanOption s_booleanOptions[] = {
    {u"report-every-time", &FontOptions::reportEveryTime},
    {u"glyph-fallback", &FontOptions::glyphFallback},
};

} // namespace

// Tries the three tables first, then the generic family names. Returns false for an unknown name
// or a value that is refused, and the options then stay unchanged.
bool QmFontManager::loadAttribute(const UnicodeString& name, const UnicodeString& value)
{
    UnicodeString text(value);
    text.trim();
    ZuScopedLock guard(m_lock);
    FontOptions& options = m_state->options;
    for (const TextOption& option : s_textOptions)
        if (name == option.name) {
            // The default family must hold at least one name: a value of only commas and blanks,
            // such as ", ,", splits into nothing and is refused. The other text options may be set
            // to empty, and saveAttributes then leaves them out.
            if (option.field == &FontOptions::defaultFamily && splitFamilyList(text).empty())
                return false;
            options.*option.field = text;
            // Called under the same lock as the change, so no other holder of the lock comes
            // between the two.
            m_state->forgetSelections();
            return true;
        }
    for (const IntegerOption& option : s_integerOptions)
        if (name == option.name)
            return parseInteger(text, options.*option.field);
    for (const BooleanOption& option : s_booleanOptions)
        if (name == option.name)
            return parseBoolean(text, options.*option.field);
    int generic = State::genericIndex(name);
    // The name must also equal the table's entry exactly, so a name read here is one that
    // saveAttributes writes back. An empty family is refused.
    if (generic >= 0 && name == State::s_genericNames[generic] && !text.isEmpty()) {
        // The invalid script code in the key marks a family that is not tied to one script.
        // saveAttributes looks up just these keys, and save writes the others as child elements.
        options.generics[{generic, int(USCRIPT_INVALID_CODE)}] = text;
        m_state->forgetSelections();
        return true;
    }
    return false;
}

// Text options come first, then generic families, integers and booleans. Integers and booleans are
// written whatever their value, while empty texts and unset generics are left out.
std::vector<std::pair<UnicodeString, UnicodeString>> QmFontManager::saveAttributes() const
{
    ZuScopedLock guard(m_lock);
    const FontOptions& options = m_state->options;
    std::vector<std::pair<UnicodeString, UnicodeString>> attributes;
    for (const TextOption& option : s_textOptions)
        if (!(options.*option.field).isEmpty())
            attributes.emplace_back(option.name, options.*option.field);
    for (int generic = 0; generic < int(std::size(State::s_genericNames)); ++generic) {
        auto found = options.generics.find({generic, int(USCRIPT_INVALID_CODE)});
        if (found != options.generics.end())
            attributes.emplace_back(State::s_genericNames[generic], found->second);
    }
    for (const IntegerOption& option : s_integerOptions)
        attributes.emplace_back(option.name, integerText(options.*option.field));
    for (const BooleanOption& option : s_booleanOptions)
        attributes.emplace_back(option.name, booleanText(options.*option.field));
    return attributes;
}

void QmFontManager::load(ZuXmlParser& parser)
{
    // The result of loadAttribute is ignored, so an unknown or malformed attribute is passed over
    // and the rest still load. Attributes in a namespace are not tried.
    for (int i = 0; i < parser.getAttributeCount(); ++i)
        if (parser.getAttributeNamespace(i).isEmpty())
            loadAttribute(parser.getAttributeLocalName(i).toString(), parser.getAttributeValue(i));

    // The attributes must be read before the loop, which moves the parser on. The depth noted here
    // identifies this element's own end tag and its direct children.
    int depth = parser.getDepth();
    while (!parser.isEnd()) {
        int event = parser.next();
        if (event == ZuXmlParser::EVENT_END_ELEMENT && parser.getDepth() == depth)
            break;
        ZuName space = parser.getNamespaceUri();
        // Just direct children count: with the element at depth 2, a generic family at depth 3 is
        // read and one nested at depth 4 is skipped.
        if (event != ZuXmlParser::EVENT_START_ELEMENT || parser.getDepth() != depth + 1 ||
            parser.getLocalName() != name::generic_family || !(space.isEmpty() || space == name::ns_settings))
            continue;
        ZuName generic = ZuName::find(parser.getAttributeValue(ZuName(), name::generic));
        ZuScript script(parser.getAttributeValue(ZuName(), name::script));
        UnicodeString family = parser.getAttributeValue(ZuName(), name::family);
        // A child without a script it names would set the families of every script: the attributes do that.
        if (script.isValid())
            setGenericFontFamilyEx(generic, family, script, icu::Locale::getRoot(), true);
    }
}

void QmFontManager::save(ZuCommonNS::ZuXmlSerializer& serializer) const
{
    std::vector<std::pair<UnicodeString, UnicodeString>> attributes = saveAttributes();
    std::map<std::pair<int, int>, UnicodeString> generics;
    {
        // The map is copied so that the lock is not held while the serializer runs. saveAttributes
        // has taken and released the same lock by this point.
        ZuScopedLock guard(m_lock);
        generics = m_state->options.generics;
    }
    serializer.startElement(ZuName(), name::font_settings);
    for (const auto& [key, value] : attributes)
        serializer.attribute(ZuName(), ZuName(key), value);
    // The map is ordered by its key pair, so the children come out by generic index and then by
    // script code, the same way on each save.
    for (const auto& [key, family] : generics) {
        ZuScript script(key.second);
        // Entries without a valid script have already been written as attributes.
        if (!script.isValid())
            continue;
        serializer.text(u"\n");
        serializer.startElement(ZuName(), name::generic_family);
        serializer.attribute(ZuName(), name::generic, UnicodeString(State::s_genericNames[key.first]));
        serializer.attribute(ZuName(), name::script, script.getScriptCode().toString());
        serializer.attribute(ZuName(), name::family, family);
        serializer.endElement();
    }
    serializer.endElement();
    serializer.text(u"\n");
}

} // namespace GyrFont
