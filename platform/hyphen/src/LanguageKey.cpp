/*
 * Parses language keys into a normal form, so that different spellings of one language compare
 * equal, and fills in a missing script or country from ICU. parse() splits the text, maps the
 * language to its short code and recognises the other parts by their shape; text() joins the
 * result again with hyphens. The code tables are built on first use and shared by all calls.
 */
#include "LanguageKey.h"

#include <map>
#include <unicode/locid.h>
#include <vector>

namespace GyrHyphen {

namespace {

// Changes ASCII letters only, so the result does not depend on a locale.
std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

std::string raised(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

// True for empty text, so callers check the length as well.
bool allOf(std::string_view text, bool (*test)(char))
{
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The codes that documents carry for languages that have a two-letter code of their own: the bibliographic codes of
// ISO 639-2/B and the withdrawn two-letter codes.
const std::map<std::string, std::string>& fixedShortCodes()
{
    static const std::map<std::string, std::string> table = {
        {"alb", "sq"}, {"arm", "hy"}, {"baq", "eu"}, {"bur", "my"}, {"chi", "zh"}, {"cze", "cs"}, {"dut", "nl"},
        {"fre", "fr"}, {"geo", "ka"}, {"ger", "de"}, {"gre", "el"}, {"ice", "is"}, {"mac", "mk"}, {"mao", "mi"},
        {"may", "ms"}, {"per", "fa"}, {"rum", "ro"}, {"slo", "sk"}, {"tib", "bo"}, {"wel", "cy"}, {"iw", "he"},
        {"in", "id"},  {"ji", "yi"},  {"jw", "jv"},  {"mo", "ro"},
    };
    return table;
}

// Three-letter codes to two-letter ones: the fixed codes, then ICU's table of ISO 639-2/T codes. Making the second
// asks ICU about every language it knows, which costs more than loading a pattern file, so only a three-letter
// code makes it: every code it adds has three letters.
const std::map<std::string, std::string>& shortCodes()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> codes = fixedShortCodes();
        for (const char* const* code = icu::Locale::getISOLanguages(); *code; ++code) {
            icu::Locale locale(*code);
            std::string three = locale.getISO3Language();
            // emplace leaves an existing entry alone, so the fixed codes win over those of ICU.
            if (!three.empty())
                codes.emplace(three, *code);
        }
        return codes;
    }();
    return table;
}

} // namespace

// Expects lower case. "iw" gives "he" from the fixed table, "deu" gives "de" from the larger one,
// and a code in neither comes back unchanged.
std::string shortLanguageCode(const std::string& code)
{
    const auto& table = code.size() == 3 ? shortCodes() : fixedShortCodes();
    auto entry = table.find(code);
    return entry == table.end() ? code : entry->second;
}

LanguageKey LanguageKey::parse(std::string_view text)
{
    std::vector<std::string_view> parts;
    // Empty text still gives one empty part, which the length check below rejects.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("-_", start);
        if (end == std::string_view::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    LanguageKey key;
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 8 || !allOf(parts[0], isAsciiLetter))
        return key;
    key.language = shortLanguageCode(lowered(parts[0]));
    size_t next = 1;
    // `next` moves on only when the part is a script, so in "en-US" the same part is then tried as
    // a country. A part that fits neither shape is passed over: "de-1996" gives just "de".
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], isAsciiLetter)) {
        key.script = lowered(parts[next]);
        // The part was checked to be ASCII letters and is now in lower case, so this subtraction
        // gives a capital.
        key.script[0] = char(key.script[0] - 'a' + 'A');
        ++next;
    }
    if (next < parts.size() && ((parts[next].size() == 2 && allOf(parts[next], isAsciiLetter)) ||
                                (parts[next].size() == 3 && allOf(parts[next], isAsciiDigit))))
        key.country = raised(parts[next]);
    return key;
}

// Equal keys give equal text, which makes it fit as a map key: "eng_latn_us" parses to what is
// written here as "en-Latn-US".
std::string LanguageKey::text() const
{
    std::string result = language;
    if (!script.empty())
        result += '-' + script;
    if (!country.empty())
        result += '-' + country;
    return result;
}

// Fills only the fields that are empty: "de" becomes German in Latin script in Germany, while
// "de-CH" keeps its country and gains the script. If ICU reports an error, the key comes back as
// it was.
LanguageKey LanguageKey::likely() const
{
    std::string id = language;
    if (!script.empty())
        id += '_' + script;
    if (!country.empty())
        id += '_' + country;
    icu::Locale locale = icu::Locale::createFromName(id.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.addLikelySubtags(status);
    LanguageKey result = *this;
    if (U_SUCCESS(status)) {
        if (result.script.empty())
            result.script = locale.getScript();
        if (result.country.empty())
            result.country = locale.getCountry();
    }
    return result;
}

} // namespace GyrHyphen
