// The MathML vocabulary of the settings: each name with its number, in ascending order of number.
#include "mathml/ZuMathMLName.h"

#include <algorithm>
#include <unordered_map>

namespace ZuMathMLNS {

namespace {

struct Entry
{
    std::uint32_t number;
    std::u16string_view text;
};

// The mathvariant constants in the header repeat these numbers, so a number changed here must
// change there too. Numbers and texts must both be unique: toZuString stops at the first matching
// number, and the text map keeps the first of two equal texts.
constexpr Entry s_vocabulary[] = {
    {48, u"auto"},
    {65, u"bold"},
    {66, u"bold-fraktur"},
    {67, u"bold-italic"},
    {68, u"bold-sans-serif"},
    {69, u"bold-script"},
    {140, u"display"},
    {153, u"double-struck"},
    {180, u"false"},
    {186, u"fontfamily"},
    {190, u"fraktur"},
    {230, u"initial"},
    {236, u"infix"},
    {240, u"inline"},
    {249, u"italic"},
    {288, u"looped"},
    {321, u"mathvariant"},
    {343, u"monospace"},
    {389, u"normal"},
    {430, u"postfix"},
    {431, u"prefix"},
    {476, u"sans-serif"},
    {477, u"sans-serif-bold-italic"},
    {478, u"sans-serif-italic"},
    {482, u"script"},
    {520, u"stretched"},
    {530, u"tailed"},
    {565, u"true"},
};

const std::unordered_map<std::u16string_view, std::uint32_t>& byText()
{
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program, so the map owns no text.
    static const auto s_map = [] {
        std::unordered_map<std::u16string_view, std::uint32_t> map;
        for (const Entry& entry : s_vocabulary)
            map.emplace(entry.text, entry.number);
        return map;
    }();
    return s_map;
}

} // namespace

ZuMathMLName::ZuMathMLName(const UnicodeString& text)
{
    // The length is passed along because an ICU buffer need not end in a zero. Case matters:
    // "bold" gives 65, "Bold" gives 0.
    auto found = byText().find(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
    m_number = found == byText().end() ? 0 : found->second;
}

UnicodeString ZuMathMLName::toZuString() const
{
    // The constructor from a number accepts any value, so a number missing from the table ends up
    // with the same empty text as 0.
    for (const Entry& entry : s_vocabulary)
        if (entry.number == m_number)
            return UnicodeString(entry.text.data(), static_cast<std::int32_t>(entry.text.size()));
    return UnicodeString();
}

std::string ZuMathMLName::toString() const
{
    std::string text;
    // toUTF8String appends to its argument and returns a reference to it, so the local string must
    // start empty.
    return toZuString().toUTF8String(text);
}

} // namespace ZuMathMLNS
