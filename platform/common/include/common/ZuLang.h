// A language with its country, on an ICU locale.
//
// Made from a BCP 47 tag or an ICU locale name, with two- or three-letter language codes ("en", "eng", "ja-JP",
// "zh_Hant_TW"); codes are canonicalised, so "eng" and "en" are one language. The empty language is the root locale.
// Languages compare by language code and then by country code. Copies share one immutable locale, so a language
// costs a pointer to pass around, as text areas and line breaking do for every run.
#pragma once

#include "common/ZuDefs.h"

#include <memory>
#include <unicode/locid.h>

namespace ZuCommonNS {

class ZuScript;

class ZuLang
{
public:
    ZuLang();
    // Copies only: a moved-from language would have no locale.
    ZuLang(const ZuLang&) = default;
    ZuLang& operator=(const ZuLang&) = default;
    explicit ZuLang(const UnicodeString& tag);
    ZuLang(const UnicodeString& language, const UnicodeString& country);
    explicit ZuLang(const icu::Locale& locale);
    // The language usually written in a script ("ja" for Hiragana, "zh" for Han, "en" for Latin); the empty
    // language for a script that no language owns (Common).
    explicit ZuLang(const ZuScript& script);

    const icu::Locale& getLocale() const { return *m_locale; }
    operator const icu::Locale&() const { return *m_locale; }

    bool hasLanguage() const { return *m_locale->getLanguage() != 0; }
    // The language code, two letters where one exists ("ja"); empty for the root locale.
    UnicodeString getLanguage() const;
    // The ISO 639-2 three-letter code ("jpn"); empty for a language that has none.
    UnicodeString getISO3Language() const;
    UnicodeString getCountry() const;
    // The script the tag names, or None.
    ZuScript getScript() const;
    // The script the language is usually written in: the tag's own script, else the likely one.
    ZuScript toScript() const;
    // "ja-JP"; empty for the root locale.
    UnicodeString toString() const;

    // Whether text of the language is normally written in the script (Japanese in Han, Hiragana and Katakana).
    static bool isTypicalScript(const ZuLang& language, const ZuScript& script);

    friend bool operator==(const ZuLang& a, const ZuLang& b) { return compare(a, b) == 0; }
    friend bool operator!=(const ZuLang& a, const ZuLang& b) { return compare(a, b) != 0; }
    friend bool operator<(const ZuLang& a, const ZuLang& b) { return compare(a, b) < 0; }

private:
    static int compare(const ZuLang& a, const ZuLang& b);

    using SharedLocale = std::shared_ptr<const icu::Locale>;
    static const SharedLocale& rootLocale();

    SharedLocale m_locale; // never null
};

} // namespace ZuCommonNS
