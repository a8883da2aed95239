// A script: an ICU script code with the groups that typesetting asks about.
//
// -1 (None) means no script given, -2 (Undetermined) a script still to be found from the characters. Scripts compare
// by their code.
#pragma once

#include "common/ZuName.h"

#include <unicode/uscript.h>

namespace ZuCommonNS {

class ZuLang;

class ZuScript
{
public:
    static constexpr int None = USCRIPT_INVALID_CODE;
    static constexpr int Undetermined = -2;

    constexpr ZuScript() = default;
    constexpr ZuScript(UScriptCode code) : m_code(code) {}
    constexpr explicit ZuScript(int code) : m_code(code) {}
    // A four-letter script code ("Latn", "Hani") or a script's long name ("Latin"), compared without case; None for
    // any other text.
    explicit ZuScript(const UnicodeString& code);
    // The script a language is usually written in: the one its tag names, else the likely one.
    explicit ZuScript(const ZuLang& language);

    // The script of a character as Unicode assigns it (Common and Inherited included).
    static ZuScript ofChar(UChar32 c);

    constexpr int getCode() const { return m_code; }
    constexpr UScriptCode toICU() const { return static_cast<UScriptCode>(m_code < 0 ? USCRIPT_INVALID_CODE : m_code); }
    constexpr bool isValid() const { return m_code >= 0; }
    constexpr bool isUndetermined() const { return m_code == Undetermined; }
    // The four-letter code as a name; the empty name for None and Undetermined.
    ZuName getScriptCode() const;

    // Chinese, Japanese and Korean writing: Han, Hiragana, Katakana, Bopomofo, Hangul and their unions.
    bool isCJK() const;
    // Scripts justified by spreading space between all characters rather than at word spaces: CJK without Hangul,
    // whose Korean text is justified at its spaces, and Yi.
    bool isCJKJustify() const;
    // Scripts written as Japanese text: Han, Hiragana, Katakana and their unions.
    bool isJapanese() const;
    // Bicameral alphabets written with spaces between words: Latin, Greek, Cyrillic, Armenian, Georgian, Coptic.
    bool isLatinGroup() const;
    // Scripts that hang from a head stroke: Devanagari, Bengali, Gurmukhi, Tibetan and their relatives.
    bool isHangingBaseline() const;
    // Whether character c counts as full-width in text of this script: a wide or full-width character always, and
    // an ambiguous-width one in CJK text.
    bool isZenkakuScript(UChar32 c) const;
    // A letter that stands for the script, for measuring and for keeping breaks away: 'A' for Latin; 0 when none.
    UChar32 getA() const;

    friend constexpr bool operator==(ZuScript a, ZuScript b) { return a.m_code == b.m_code; }
    friend constexpr bool operator!=(ZuScript a, ZuScript b) { return a.m_code != b.m_code; }
    friend constexpr bool operator<(ZuScript a, ZuScript b) { return a.m_code < b.m_code; }

private:
    int m_code = None;
};

} // namespace ZuCommonNS
