// A language key split into language, script and country, in the spelling pattern files use: the language's
// two-letter code where it has one, the script in title case, the country in capitals.
#pragma once

#include <string>
#include <string_view>

namespace GyrHyphen {

struct LanguageKey
{
    std::string language;
    std::string script;
    std::string country;

    // "en", "eng", "en-US", "en_Latn_US", "ger-CH"; variants after the country are ignored. An empty language
    // means the text was no key.
    static LanguageKey parse(std::string_view text);

    bool empty() const { return language.empty(); }
    std::string text() const;
    // The script and country that the language is usually written with and in, as ICU knows them.
    LanguageKey likely() const;
};

// The two-letter code of a language given by its two- or three-letter code, or the code itself.
std::string shortLanguageCode(const std::string& code);

} // namespace GyrHyphen
