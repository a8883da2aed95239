/*
 * Holds one ICU script code and answers layout questions about it, such as whether it counts as
 * CJK or which letter can stand for it. A ZuScript comes from a script name, a language or a
 * character, and the yes-or-no tests then work on the stored code alone or, for character width,
 * together with a character. ZuLang and this class lean on each other: a language yields its
 * script here, and ZuLang calls these tests to judge whether a script suits a language.
 */
#include "common/ZuScript.h"

#include "common/ZuLang.h"
#include "common/ZuNameTable.h"

#include <unicode/uchar.h>

namespace ZuCommonNS {

ZuScript::ZuScript(const UnicodeString& code)
{
    std::string bytes;
    UnicodeString(code).trim().toUTF8String(bytes);
    if (bytes.empty())
        return;
    // ICU takes short and long names and ignores case, so "Latn" and "latin" both give
    // USCRIPT_LATIN. An unknown name becomes None.
    int value = u_getPropertyValueEnum(UCHAR_SCRIPT, bytes.c_str());
    m_code = value == UCHAR_INVALID_CODE ? None : value;
}

// toScript prefers a script written in the tag and otherwise takes the likely one, so "en" gives
// Latin.
ZuScript::ZuScript(const ZuLang& language) : m_code(language.toScript().getCode()) {}

ZuScript ZuScript::ofChar(UChar32 c)
{
    // A digit such as '1' comes back as Common, not as the script of the text around it. A value
    // above U+10FFFF fails and gives a default ZuScript.
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode code = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? ZuScript(code) : ZuScript();
}

ZuName ZuScript::getScriptCode() const
{
    if (!isValid())
        return ZuName();
    const char* code = uscript_getShortName(toICU());
    return code ? ZuNameTable::intern(UnicodeString(code, -1, US_INV)) : ZuName();
}

bool ZuScript::isCJK() const
{
    switch (m_code) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_HANGUL:
    case USCRIPT_JAPANESE:
    case USCRIPT_KOREAN:
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
    case USCRIPT_HAN_WITH_BOPOMOFO:
        return true;
    default:
        return false;
    }
}

bool ZuScript::isCJKJustify() const
{
    // Differs from isCJK at both ends: Yi is added and Korean is taken out, so Han gives true and
    // Hangul false.
    if (m_code == USCRIPT_YI)
        return true;
    return isCJK() && m_code != USCRIPT_HANGUL && m_code != USCRIPT_KOREAN;
}

// ZuLang::isTypicalScript uses this for Japanese, so a code added here also becomes typical for
// that language.
bool ZuScript::isJapanese() const
{
    switch (m_code) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_JAPANESE:
        return true;
    default:
        return false;
    }
}

bool ZuScript::isLatinGroup() const
{
    switch (m_code) {
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
    case USCRIPT_ARMENIAN:
    case USCRIPT_GEORGIAN:
    case USCRIPT_COPTIC:
        return true;
    default:
        return false;
    }
}

bool ZuScript::isHangingBaseline() const
{
    switch (m_code) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_TIBETAN:
    case USCRIPT_SYLOTI_NAGRI:
    case USCRIPT_NANDINAGARI:
        return true;
    default:
        return false;
    }
}

bool ZuScript::isZenkakuScript(UChar32 c) const
{
    // U+32FF is given the width of U+337B, whatever ICU's data holds for it.
    int width = u_getIntPropertyValue(c == 0x32FF ? 0x337B : c, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_FULLWIDTH || width == U_EA_WIDE)
        return true;
    // Ambiguous characters follow the script: Greek alpha is full-width when this is Han, but not
    // when it is Latin.
    return width == U_EA_AMBIGUOUS && isCJK();
}

// The switch fixes the letter for some scripts; others take the first character of ICU's sample
// text. A result of 0 means there is no such letter.
UChar32 ZuScript::getA() const
{
    switch (m_code) {
    case USCRIPT_LATIN:
        return u'A';
    case USCRIPT_HAN:
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
        return 0x4E00;
    case USCRIPT_JAPANESE:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
        return 0x3042;
    case USCRIPT_KATAKANA:
        return 0x30A2;
    case USCRIPT_KOREAN:
    case USCRIPT_HANGUL:
        return 0xAC00;
    default:
        break;
    }
    if (!isValid())
        return 0;
    UChar sample[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uscript_getSampleString(toICU(), sample, 8, &status);
    if (U_FAILURE(status) || length <= 0)
        return 0;
    UChar32 c;
    int32_t i = 0;
    // Joins a surrogate pair, so a script outside the BMP gives a whole code point.
    U16_NEXT(sample, i, length, c);
    return c;
}

} // namespace ZuCommonNS
