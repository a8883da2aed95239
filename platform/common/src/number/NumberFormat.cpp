/*
 * Formats a number after a format string such as "(01)" and, separately, as hexadecimal. The
 * format is split into prefix, first token and suffix, and the token picks the numbering: a
 * decimal digit family, a counter style, an alphabet starting at a given letter, or plain decimal
 * digits as the last resort. Counter styles come from the predefined table or from TokenSequences,
 * a constant map built on first use and keyed by the token's code point, with offsets where
 * language or letter value changes the meaning.
 */
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "number/Numerals.h"
#include "number/PredefinedStyles.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unicode/uchar.h>

namespace ZuCommonNS::ZuUtil {

namespace {

// Decides where tokens begin and end: a character accepted here belongs to a token, and the others
// become prefix, suffix or separators between tokens.
bool isAlphanumeric(UChar32 c)
{
    // The enclosed and parenthesised letters are symbols to Unicode, but tokens of their own numberings.
    if ((c >= 0x2460 && c <= 0x24FF) || (c >= 0x2776 && c <= 0x2793) || (c >= 0x3251 && c <= 0x325F) ||
        (c >= 0x32B1 && c <= 0x32BF))
        return true;
    switch (u_charType(c)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return true;
    default:
        return false;
    }
}

UnicodeString plainDigits(std::int64_t value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

// Decimal digits of a family (the code points of 0 to 9), zero-padded and grouped.
UnicodeString familyDigits(std::int64_t value, const UChar32 (&digits)[10], int width, const UnicodeString& separator,
                           int groupingSize)
{
    // Working on the text avoids negating the value, which would overflow for the smallest 64-bit
    // integer. The sign is removed before padding and grouping, so -5 at width 3 becomes -005.
    std::string ascii = std::to_string(value);
    bool negative = !ascii.empty() && ascii[0] == '-';
    if (negative)
        ascii.erase(0, 1);
    if (width > 64)
        width = 64; // a token of a thousand zeros pads no further than any number is long
    // Padding comes before grouping, so the added zeros are grouped as well: 7 at width 4 with ","
    // and size 3 gives 0,007.
    if (int(ascii.size()) < width)
        ascii.insert(0, std::size_t(width) - ascii.size(), '0');
    UnicodeString out;
    if (negative)
        out.append(u'-');
    // A size of zero or less, or an empty separator, turns grouping off; the size test also keeps
    // the remainder below from dividing by zero.
    const bool group = groupingSize > 0 && !separator.isEmpty();
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        // Counts the digits still to come, so groups are formed from the right. For 1234567 and
        // size 3, six digits remain at i = 1 and three at i = 4, giving 1,234,567.
        if (group && i > 0 && (ascii.size() - i) % std::size_t(groupingSize) == 0)
            out.append(separator);
        out.append(digits[ascii[i] - '0']);
    }
    return out;
}

// Keys of TokenSequences beyond the code points: the letter sequences of tokens that also start numerals, and the
// alphabets of languages.
constexpr UChar32 LettersOf = 0x110000;
// The offsets start just above 0x10FFFF, the last Unicode code point, and lie 0x10000 apart. The
// small code points added to them can therefore collide neither with a real token nor with each
// other.
constexpr UChar32 DanishNorwegian = 0x120000;
constexpr UChar32 SwedishFinnish = 0x130000;

// A sequence for a token that names no digit family, built once.
class TokenSequences
{
public:
    static const TokenSequences& get()
    {
        // Initialised once, even when several threads arrive together, and constant afterwards.
        // Pointers returned by find therefore stay valid for the rest of the program and need no
        // lock.
        static const TokenSequences sequences;
        return sequences;
    }

    const CounterStyle* find(UChar32 token) const
    {
        auto it = m_byToken.find(token);
        return it == m_byToken.end() ? nullptr : &it->second;
    }

private:
    TokenSequences()
    {
        using predefined::makeStyle;
        // Adds every code point of the runs in order, so a symbol's position is its value. Both
        // ends of a run are included, and several runs join blocks that Unicode keeps apart.
        auto fixedFrom = [](std::initializer_list<std::pair<char16_t, char16_t>> runs) {
            CounterStyle style(name::fixed);
            for (auto [first, last] : runs)
                for (char16_t c = first; c <= last; ++c)
                    style.addSymbol(CounterStyle::Symbol(UnicodeString(c)));
            return style;
        };
        // The three runs hold 20, 15 and 15 characters, so 0x3251 is the 21st symbol and 0x32BF
        // the 50th.
        m_byToken.emplace(0x2460, fixedFrom({{0x2460, 0x2473}, {0x3251, 0x325F}, {0x32B1, 0x32BF}})); // ① to ㊿
        m_byToken.emplace(0x2474, fixedFrom({{0x2474, 0x2487}}));                                     // ⑴ to ⒇
        m_byToken.emplace(0x2488, fixedFrom({{0x2488, 0x249B}}));                                     // ⒈ to ⒛
        m_byToken.emplace(0x24F5, fixedFrom({{0x24F5, 0x24FE}}));                                     // ⓵ to ⓾
        // The numbers 1 to 10 and 11 to 20 lie in different blocks, the later numbers at the lower
        // code points. The sequence is stored under the first character of each block, and either
        // token counts from 1.
        CounterStyle filled = fixedFrom({{0x2776, 0x277F}, {0x24EB, 0x24F4}});                        // ❶ to ⓴
        m_byToken.emplace(0x24EB, filled);
        m_byToken.emplace(0x2776, filled);
        m_byToken.emplace(0x24D0, fixedFrom({{0x24D0, 0x24E9}})); // ⓐ to ⓩ
        m_byToken.emplace(0x24B6, fixedFrom({{0x24B6, 0x24CF}})); // Ⓐ to Ⓩ
        m_byToken.emplace(0x249C, fixedFrom({{0x249C, 0x24B5}})); // ⒜ to ⒵
        m_byToken.emplace(0xFF41, makeStyle(name::alphabetic, u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"));
        m_byToken.emplace(0xFF21, makeStyle(name::alphabetic, u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"));
        // Not the full alphabet: й, ъ, ы, ь and ё are left out here and in the capitals, so 10 is
        // к, directly after и.
        m_byToken.emplace(0x0430, makeStyle(name::alphabetic, u"абвгдежзиклмнопрстуфхцчшщэюя"));
        m_byToken.emplace(0x0410, makeStyle(name::alphabetic, u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ"));
        // This token is the last letter of its alphabet, not the first; the numbering still begins
        // with a.
        m_byToken.emplace(0x00E5, makeStyle(name::alphabetic, u"abcdefghijklmnopqrstuvwxyzæøå"));
        m_byToken.emplace(0x00C5, makeStyle(name::alphabetic, u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"));
        m_byToken.emplace(0xFF71, makeStyle(name::alphabetic, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ"));
        // The half-width forms have no ヰ or ヱ, so ｲ and ｴ take their places and appear twice; 1
        // and 25 are both ｲ.
        m_byToken.emplace(0xFF72, makeStyle(name::alphabetic, u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳｲﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼｴﾋﾓｾｽ"));
        m_byToken.emplace(0xAC00, makeStyle(name::alphabetic, u"가나다라마바사아자차카타파하"));
        m_byToken.emplace(0x3131, makeStyle(name::alphabetic, u"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ"));
        CounterStyle fullwidthRoman(name::additive);
        // Weights run from high to low, as an additive system takes the largest one that still
        // fits. The subtractive pairs need entries of their own, or 4 would come out as four ones.
        const std::pair<int, const char16_t*> romanFull[] = {
            {1000, u"ｍ"}, {900, u"ｃｍ"}, {500, u"ｄ"}, {400, u"ｃｄ"}, {100, u"ｃ"}, {90, u"ｘｃ"}, {50, u"ｌ"},
            {40, u"ｘｌ"}, {10, u"ｘ"},    {9, u"ｉｘ"}, {5, u"ｖ"},     {4, u"ｉｖ"}, {1, u"ｉ"}};
        CounterStyle upperFullwidthRoman(name::additive);
        for (auto [weight, text] : romanFull) {
            UnicodeString lower(text), upper(text);
            // Full-width capitals lie exactly 0x20 below the small letters, and the table holds
            // nothing but full-width small letters, so the subtraction is valid for every
            // character, pairs included.
            for (int32_t i = 0; i < upper.length(); ++i)
                upper.setCharAt(i, char16_t(upper.charAt(i) - 0x20));
            fullwidthRoman.addAdditiveSymbol({weight, CounterStyle::Symbol(lower)});
            upperFullwidthRoman.addAdditiveSymbol({weight, CounterStyle::Symbol(upper)});
        }
        // There is no symbol for zero and none above 1000, so the range is limited to the usual
        // Roman numerals; other values go to the fallback.
        fullwidthRoman.addRange(1, 3999);
        upperFullwidthRoman.addRange(1, 3999);
        m_byToken.emplace(0xFF49, fullwidthRoman);
        m_byToken.emplace(0xFF29, upperFullwidthRoman);
        // The plain code points of these four letters are left for the traditional numerals that
        // styleOfToken chooses. The shifted keys hold the simple letter sequences, used when the
        // letter value is alphabetic.
        m_byToken.emplace(0x05D0 + LettersOf, makeStyle(name::alphabetic, u"אבגדהוזחטיכלמנסעפצקרשת"));
        m_byToken.emplace(0x0531 + LettersOf, makeStyle(name::alphabetic, u"ԱԲԳԴԵԶԷԸԹԺԻԼԽԾԿՀՁՂՃՄՅՆՇՈՉՊՋՌՍՎՏՐՑՒՓՔ"));
        m_byToken.emplace(0x0561 + LettersOf, makeStyle(name::alphabetic, u"աբգդեզէըթժիլխծկհձղճմյնշոչպջռսվտրցւփք"));
        m_byToken.emplace(0x10D0 + LettersOf, makeStyle(name::alphabetic, u"აბგდევზთიკლმნოპჟრსტუფქღყშჩცძწჭხჯჰ"));
        m_byToken.emplace(0x00B9, makeStyle(name::numeric, u"⁰¹²³⁴⁵⁶⁷⁸⁹"));
        // formatNumber looks this entry up by hand for the format "**". The symbolic system
        // repeats its symbols, so 3 becomes ***.
        m_byToken.emplace(u'*', makeStyle(name::symbolic, u"*"));
        m_byToken.emplace(0x2051, makeStyle(name::symbolic, u"*⁑†‡"));
        m_byToken.emplace(u'a' + DanishNorwegian, makeStyle(name::alphabetic, u"abcdefghijklmnopqrstuvwxyzæøå"));
        m_byToken.emplace(u'A' + DanishNorwegian, makeStyle(name::alphabetic, u"ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ"));
        m_byToken.emplace(u'a' + SwedishFinnish, makeStyle(name::alphabetic, u"abcdefghijklmnopqrstuvwxyzåäö"));
        m_byToken.emplace(u'A' + SwedishFinnish, makeStyle(name::alphabetic, u"ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ"));
    }

    std::map<UChar32, CounterStyle> m_byToken;
};

// Returns the key offset of the language's alphabet, or 0 when the common 26 letters apply.
// Callers use the result both as a condition and as a summand for the TokenSequences key.
UChar32 latinAlphabetOf(const ZuLang& lang)
{
    const char* code = lang.getLocale().getLanguage();
    for (const char* l : {"da", "nb", "nn", "no", "fo", "kl"})
        if (std::strcmp(code, l) == 0)
            return DanishNorwegian;
    for (const char* l : {"sv", "fi"})
        if (std::strcmp(code, l) == 0)
            return SwedishFinnish;
    return 0;
}

// The style that writes a token's numbering; null for decimal digit tokens and unknown tokens.
const CounterStyle* styleOfToken(UChar32 token, ZuName letterValue, const ZuLang& lang)
{
    const TokenSequences& sequences = TokenSequences::get();
    const bool alphabetic = letterValue == name::alphabetic;
    switch (token) {
    case u'a':
    case u'A':
        // The offset leads to a 29-letter alphabet, so in Danish 27 is æ, while the common
        // alphabet has already gone on to aa.
        if (UChar32 alphabet = latinAlphabetOf(lang))
            return sequences.find(token + alphabet);
        return getPredefinedCounterStyle(token == u'a' ? name::lower_alpha : name::upper_alpha);
    case u'i':
        // Null is deliberate for alphabetic: formatNumber then treats the i as a plain letter and
        // counts i, j, k.
        return alphabetic ? nullptr : getPredefinedCounterStyle(name::lower_roman);
    case u'I':
        return alphabetic ? nullptr : getPredefinedCounterStyle(name::upper_roman);
    case 0x03B1:
        return getPredefinedCounterStyle(name::lower_greek);
    case 0x0391: {
        static const CounterStyle upperGreek = predefined::makeStyle(name::alphabetic, u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ");
        return &upperGreek;
    }
    case 0x05D0:
        // The two readings part after ten: the 11th letter is כ, whereas the additive numeral for
        // 11 is יא.
        return alphabetic ? sequences.find(token + LettersOf) : getPredefinedCounterStyle(name::hebrew);
    case 0x0531:
        return alphabetic ? sequences.find(token + LettersOf) : getPredefinedCounterStyle(name::upper_armenian);
    case 0x0561:
        return alphabetic ? sequences.find(token + LettersOf) : getPredefinedCounterStyle(name::lower_armenian);
    case 0x10D0:
        return alphabetic ? sequences.find(token + LettersOf) : getPredefinedCounterStyle(name::georgian);
    case 0x1369:
        return getPredefinedCounterStyle(name::ethiopic_numeric);
    case 0x3042:
        return getPredefinedCounterStyle(name::hiragana);
    case 0x3044:
        return getPredefinedCounterStyle(name::hiragana_iroha);
    case 0x30A2:
        return getPredefinedCounterStyle(name::katakana);
    case 0x30A4:
        return getPredefinedCounterStyle(name::katakana_iroha);
    case 0x5B50:
        return getPredefinedCounterStyle(name::cjk_earthly_branch);
    case 0x7532:
        return getPredefinedCounterStyle(name::cjk_heavenly_stem);
    case 0x4E00:
        return getPredefinedCounterStyle(name::cjk_decimal);
    default:
        return sequences.find(token);
    }
}

// The ten digits of the decimal family whose digit one the token ends with, after zeros of the same family.
bool digitFamily(const UnicodeString& token, UChar32 (&digits)[10])
{
    // Only the last character identifies the family, which makes "001" and its counterparts in
    // other scripts work alike. An empty token has no such character and fails the test below.
    UChar32 last = token.char32At(token.moveIndex32(token.length(), -1));
    if (u_charType(last) != U_DECIMAL_DIGIT_NUMBER || u_charDigitValue(last) != 1)
        return false;
    // Unicode keeps the ten decimal digits of a family consecutive, so zero is one below, and the
    // whole family can be derived from it. The array is filled only on success.
    UChar32 zero = last - 1;
    for (int32_t i = 0; i < token.length(); i = token.moveIndex32(i, 1)) {
        UChar32 c = token.char32At(i);
        if (c != zero && c != last)
            return false;
        // A one is allowed only at the end, so "01" is accepted and "11" is not.
        if (c == last && token.moveIndex32(i, 1) != token.length())
            return false;
    }
    for (int d = 0; d < 10; ++d)
        digits[d] = zero + d;
    return true;
}

} // namespace

UnicodeString formatNumber(std::int64_t value, const UnicodeString& format, const UnicodeString& groupingSeparator,
                           int groupingSize, const ZuLang& lang, ZuName letterValue)
{
    static const UChar32 asciiDigits[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

    // The symbol tokens stand alone.
    const CounterStyle* symbolStyle = nullptr;
    if (format == u"**")
        symbolStyle = TokenSequences::get().find(u'*');
    else if (format == u"*⁑†‡")
        symbolStyle = TokenSequences::get().find(0x2051);
    // This has to return before the split below: asterisks and daggers are not alphanumeric, so
    // the whole format would be taken for a prefix.
    if (symbolStyle) {
        return symbolStyle->formatNumber(value, nullptr, nullptr, true);
    }

    // Prefix, the first token, and the text after the last token.
    const int32_t length = format.length();
    // In "(1)" the token is 1, with ( before and ) after it. Tokens after the first, and the
    // separators between them, are dropped: 3 with the format "1.a)" gives 3). All steps use
    // moveIndex32, so surrogate pairs are never split.
    int32_t tokenStart = 0;
    while (tokenStart < length && !isAlphanumeric(format.char32At(tokenStart)))
        tokenStart = format.moveIndex32(tokenStart, 1);
    int32_t tokenEnd = tokenStart;
    while (tokenEnd < length && isAlphanumeric(format.char32At(tokenEnd)))
        tokenEnd = format.moveIndex32(tokenEnd, 1);
    int32_t suffixStart = length;
    while (suffixStart > tokenEnd && !isAlphanumeric(format.char32At(format.moveIndex32(suffixStart, -1))))
        suffixStart = format.moveIndex32(suffixStart, -1);
    UnicodeString prefix(format, 0, tokenStart);
    UnicodeString token(format, tokenStart, tokenEnd - tokenStart);
    UnicodeString suffix = tokenEnd < length ? UnicodeString(format, suffixStart) : UnicodeString();

    UnicodeString number;
    UChar32 digits[10];
    // Digit families are tried first, and the token's length in code points is the minimum width:
    // 7 with "01" gives 07. Code units would count digits outside the basic plane twice.
    if (digitFamily(token, digits)) {
        number = familyDigits(value, digits, token.countChar32(), groupingSeparator, groupingSize);
    } else if (const CounterStyle* style =
                   token.countChar32() == 1 ? styleOfToken(token.char32At(0), letterValue, lang) : nullptr) {
        // Values the numbering cannot write go to its fallback, in the end decimal digits.
        number = style->formatNumber(value, nullptr, nullptr, true);
    } else if (UChar32 first = token.char32At(0);
               token.countChar32() == 1 && ((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z'))) {
        // A letter that no numeral starts: the alphabet from that letter on ("i" with letter-value alphabetic).
        const bool lower = first >= u'a';
        // Distance of the token from the first letter: c gives 2, so value 1 is written as the
        // third letter, c, and value 2 as d. After z the alphabet continues with aa.
        const std::int64_t offset = first - (lower ? u'a' : u'A');
        std::optional<UnicodeString> text;
        // The alphabet has no zero or negative values, and the upper bound keeps value + offset
        // from overflowing. Outside these limits text stays empty and plain digits are written.
        if (value >= 1 && value <= INT64_MAX - offset)
            text = getPredefinedCounterStyle(lower ? name::lower_alpha : name::upper_alpha)->represent(value + offset);
        number = text ? *text : plainDigits(value);
    } else {
        // No token, or one of no known numbering, is read as "1".
        number = familyDigits(value, asciiDigits, 1, groupingSeparator, groupingSize);
    }
    return prefix + number + suffix;
}

UnicodeString toHexString(std::uint64_t value, int minDigits)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The loop body runs at least once, so 0 gives "0" and not an empty text.
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value > 0);
    // A 64-bit value has at most 16 hexadecimal digits. Capping the width at 16 also limits the
    // padding, and the difference cannot go below zero. 0x2A with four digits gives 002A.
    if (int(out.size()) < minDigits)
        out.insert(0, std::size_t(std::min(minDigits, 16)) - out.size(), '0');
    return UnicodeString::fromUTF8(out);
}

} // namespace ZuCommonNS::ZuUtil
