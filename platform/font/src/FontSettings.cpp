// The font manager's option element: one attribute per option, read one at a time and written in a fixed order.
#include "FontManagerState.h"

namespace GyrFont {

using ZuCommonNS::ZuScopedLock;

namespace {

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

bool parseInteger(const UnicodeString& text, int& out)
{
    std::string digits;
    text.toUTF8String(digits);
    if (digits.empty() || digits.size() > 9)
        return false;
    std::size_t start = digits[0] == '-' ? 1 : 0;
    if (start == digits.size())
        return false;
    int value = 0;
    for (std::size_t i = start; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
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

bool QmFontManager::loadAttribute(const UnicodeString& name, const UnicodeString& value)
{
    UnicodeString text(value);
    text.trim();
    ZuScopedLock guard(m_lock);
    FontOptions& options = m_state->options;
    for (const TextOption& option : s_textOptions)
        if (name == option.name) {
            if (option.field == &FontOptions::defaultFamily && splitFamilyList(text).empty())
                return false;
            options.*option.field = text;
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
    if (generic >= 0 && name == State::s_genericNames[generic] && !text.isEmpty()) {
        options.generics[{generic, int(USCRIPT_INVALID_CODE)}] = text;
        m_state->forgetSelections();
        return true;
    }
    return false;
}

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

} // namespace GyrFont
