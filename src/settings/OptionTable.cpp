// The parser and serializer steps behind OptionTable, and the text forms of option values.
#include "settings/OptionTable.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"
#include "properties/TrueKeyword.h"

#include <charconv>
#include <string>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuParser;

UnicodeString OptionValue::trimmed() const
{
    return optionText::trimmed(m_raw);
}

// Parses on the first call and keeps the result, so repeated reads of one value cost a single
// parse.
const ZuValue& OptionValue::parsed() const
{
    if (!m_parsed)
        m_parsed = ZuParser::parse(m_raw, ZuParser::numbersAndColors);
    return *m_parsed;
}

// A value that parses to no name is false without consulting the keyword test.
bool OptionValue::isTrue() const
{
    ZuName word = parsed().getNameValue();
    return !word.isEmpty() && isTrueKeyword(word);
}

namespace optionText {

UnicodeString boolean(bool value)
{
    return value ? UnicodeString(u"true") : UnicodeString(u"false");
}

UnicodeString integer(std::int64_t value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

UnicodeString number(double value)
{
    // Handled apart to fix the spelling, since to_chars would write nan in lower case.
    if (std::isnan(value))
        return UnicodeString(u"NaN");
    // Options are held as floats: their shortest form is the one that reads back to the same float.
    char buffer[64];
    // A value that came from a float is printed as one: 0.1f widened to double gives 0.1 and not
    // 0.10000000149011612. A double that no float equals keeps its double precision.
    float single = static_cast<float>(value);
    auto [end, error] = static_cast<double>(single) == value ? std::to_chars(buffer, buffer + sizeof buffer, single)
                                                             : std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return UnicodeString();
    return UnicodeString::fromUTF8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// Narrowing to float removes the noise of the multiplication: 0.07 times 100 is 7.000000000000001
// as a double, but is written as 7%.
UnicodeString percent(double ratio)
{
    return number(static_cast<float>(ratio * 100)) + u"%";
}

UnicodeString points(double lengthInPoints)
{
    return number(lengthInPoints) + u"pt";
}

UnicodeString fromView(std::u16string_view text)
{
    return UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

UnicodeString trimmed(const UnicodeString& text)
{
    // trim changes the string in place, so it works on a copy and the caller's text stays as it
    // was.
    UnicodeString copy(text);
    return copy.trim();
}

// Language eng with country US gives eng-US, and without a country just eng.
UnicodeString language(const ZuCommonNS::ZuLang& language)
{
    UnicodeString text = language.getISO3Language();
    UnicodeString country = language.getCountry();
    if (!country.isEmpty())
        text += u"-" + country;
    return text;
}

} // namespace optionText

// Empty text and text that is no valid colour both give the s_noColorWord colour, so callers never
// receive an invalid one.
ZuCommonNS::ZuColor optionColour(const UnicodeString& text)
{
    ZuCommonNS::ZuColor colour(ZuCommonNS::ZuColor::s_noColorWord);
    if (text.isEmpty())
        return colour;
    ZuCommonNS::ZuColor parsed(ZuParser::parseColor(text, false));
    return parsed.isInvalid() ? colour : parsed;
}

namespace {

bool isOptionNamespace(ZuName ns)
{
    return ns.isEmpty() || ns == name::ns_settings;
}

// The view borrows the string's buffer, so the string has to outlive it and stay unchanged.
std::u16string_view viewOf(const UnicodeString& text)
{
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

} // namespace

namespace optionParsing {

void forEachAttribute(ZuXmlParser& parser, const std::function<void(std::u16string_view, const UnicodeString&)>& visit)
{
    int count = parser.getAttributeCount();
    for (int i = 0; i < count; ++i) {
        // Attributes in a namespace are not options and are skipped.
        if (!parser.getAttributeNamespace(i).isEmpty())
            continue;
        // The name is a view of a temporary that lives until visit returns, so a visitor that
        // wants to keep it has to copy it.
        visit(viewOf(parser.getAttributeLocalName(i).toString()), parser.getAttributeValue(i));
    }
}

// Visits the direct children of the current element and leaves the parser on that element's end.
// With the element at depth 2, only starts at depth 3 are visited and deeper ones pass by, so a
// visitor may ignore a child's content or consume it with a nested walk. Children in a foreign
// namespace are skipped along with their content.
void forEachChild(ZuXmlParser& parser, const std::function<void(ZuName)>& visit)
{
    int depth = parser.getDepth();
    while (!parser.isEnd()) {
        int event = parser.next();
        if (event == ZuXmlParser::EVENT_START_ELEMENT) {
            if (parser.getDepth() == depth + 1 && isOptionNamespace(parser.getNamespaceUri()))
                visit(parser.getLocalName());
            else if (parser.getDepth() <= depth)
                return;
        } else if (event == ZuXmlParser::EVENT_END_ELEMENT && parser.getDepth() == depth) {
            return;
        }
    }
}

void startElement(ZuXmlSerializer& serializer, std::u16string_view name)
{
    serializer.startElement(ZuName(), ZuName(optionText::fromView(name)));
}

void attribute(ZuXmlSerializer& serializer, std::u16string_view name, const UnicodeString& value)
{
    serializer.attribute(ZuName(), ZuName(optionText::fromView(name)), value);
}

// The name is not used, so calls have to match the starts in nesting order.
void endElement(ZuXmlSerializer& serializer, std::u16string_view)
{
    serializer.endElement();
}

void lineFeed(ZuXmlSerializer& serializer)
{
    serializer.text(UnicodeString(u"\n"));
}

} // namespace optionParsing

// Puts the element on a new line, which startElement leaves to the caller.
void OptionWriter::startChild(std::u16string_view name)
{
    optionParsing::lineFeed(m_serializer);
    optionParsing::startElement(m_serializer, name);
}

void OptionWriter::startElement(std::u16string_view name)
{
    optionParsing::startElement(m_serializer, name);
}

void OptionWriter::attribute(std::u16string_view name, const UnicodeString& value)
{
    optionParsing::attribute(m_serializer, name, value);
}

void OptionWriter::endElement(std::u16string_view name)
{
    optionParsing::endElement(m_serializer, name);
}

void OptionWriter::child(std::u16string_view name,
                         std::initializer_list<std::pair<std::u16string_view, UnicodeString>> attributes)
{
    startChild(name);
    for (const auto& [attributeName, value] : attributes)
        attribute(attributeName, value);
    endElement(name);
}

ZuName OptionElement::getLocalName() const
{
    return m_parser.getLocalName();
}

// Asks the parser at its present position, so attributes have to be read before forEachChild moves
// it on.
UnicodeString OptionElement::attribute(std::u16string_view name) const
{
    return m_parser.getAttributeValue(ZuName(), ZuName(optionText::fromView(name)));
}

// Every child shares this element's parser and is meaningful only during its visit.
void OptionElement::forEachChild(const std::function<void(OptionElement&)>& visit)
{
    optionParsing::forEachChild(m_parser, [&](ZuName) {
        OptionElement child(m_parser, m_baseUri);
        visit(child);
    });
}

} // namespace GyrEngine
