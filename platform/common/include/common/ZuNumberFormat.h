// Numbers as text: number-to-string conversion by format token, Japanese numerals and hexadecimal digits. The plain
// decimal and hexadecimal readers are in common/ZuStringUtil.h.
#pragma once

#include "common/ZuLang.h"
#include "common/ZuName.h"

#include <cstdint>

namespace ZuCommonNS::ZuUtil {

// A number formatted by a format string in the manner of XSLT's number formatting: the first alphanumeric token
// names the numbering, the text before it and the text after the last token are kept around the number.
//   "1", "01", "001": decimal digits, zero-padded to the token's length, in the token's digit family ("١", "１");
//   "a", "A": the alphabet of `lang` (Latin, with the Danish, Norwegian and Swedish letters where they apply);
//   "i", "I", "ｉ", "Ｉ": roman numerals; another Latin letter: the alphabet from that letter on;
//   the first letter of another sequence: Greek, Hebrew, Armenian and Georgian letters or numerals, kana in gojūon
//   and iroha order, Hangul, the CJK branches and stems, CJK decimal, Ethiopic numerals, the circled, parenthesised,
//   dotted and full-width forms, superscript digits ("¹");
//   the symbol tokens "**" (asterisks) and "*⁑†‡" (footnote symbols).
// `letterValue` `alphabetic` or `traditional` settles tokens that start both a sequence of letters and a numeral
// system ("i", "א", "Ա", "ა"); `auto` takes the numerals. Grouping separates the digits of decimal numbers in groups
// of `groupingSize` from the right. Values a numbering cannot write (below 1 for letters, above 3999 for roman
// numerals) go to its fallback, in the end decimal digits. A token of no known numbering is read as "1".
UnicodeString formatNumber(std::int64_t value, const UnicodeString& format, const UnicodeString& groupingSeparator,
                           int groupingSize, const ZuLang& lang, ZuName letterValue);

// Japanese numerals. `style` is `simple` (one numeral a digit: 二〇二六), `grouping` (digits grouped by the myriad
// units: 一二万三四五六) or `readable` (the spoken form: 十二万三千四百五十六). `letters` is `kanji` (〇一二…九),
// `latin` (the full-width digits) or a name made of the ten digit letters themselves, from zero. `groupingLetters`
// replaces 十百千万億兆京垓秭穣溝澗正載極 from the start; a U+0000 or a missing letter keeps the default one. In the
// readable form a one before 十, 百 or 千 is left out when the digit letters are the kanji ones, unless `extra`
// lists that unit. Numbers longer than the units reach are written in the simple form.
UnicodeString convertKansuji(std::int64_t value, ZuName style, ZuName letters, const UnicodeString& groupingLetters,
                             const UnicodeString& extra);
// Every run of ASCII digits of the text converted; the rest of the text kept. Digits after a decimal point are
// written one numeral each.
UnicodeString convertKansuji(const UnicodeString& text, ZuName style, ZuName letters,
                             const UnicodeString& groupingLetters, const UnicodeString& extra);

// Upper-case hexadecimal digits, at least `minDigits` of them.
UnicodeString toHexString(std::uint64_t value, int minDigits = 1);

} // namespace ZuCommonNS::ZuUtil
