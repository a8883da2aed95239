// Small text helpers shared by values, style sheets and settings.
#pragma once

#include "common/ZuDefs.h"

#include <string>

namespace ZuCommonNS::ZuUtil {

// Quote modes of quoteString, combined as bits. Mode 7 makes a string literal with apostrophes; mode 0x2B the
// double-quoted form that CSS serialisation writes.
enum QuoteMode : int
{
    quoteAlways = 0x01,      // quote even a text that reads back as a plain name without quotes
    quoteEscape = 0x02,      // a backslash before the quote character and before a backslash
    quoteControls = 0x04,    // line breaks and other control characters as CSS escapes ("\A ")
    quoteDouble = 0x08,      // double quotes rather than apostrophes
    quotePreferOther = 0x20, // take the other quote when the text holds the chosen one and not the other
};

// The text as a string literal. Without quoteAlways a plain name ("Arial", "serif") stays bare.
UnicodeString quoteString(const UnicodeString& text, int mode);
// The address inside a URI reference as written: "url( 'a b.png' )" and "'a b.png'" give "a b.png"; CSS escapes
// are resolved.
UnicodeString unquoteUri(const UnicodeString& text);
// Runs of blanks (space, tab, line feed, carriage return) become one space; leading and trailing blanks go.
UnicodeString normalizeSpaces(const UnicodeString& text);
// The hexadecimal number the text begins with, after blanks and an optional "0x" or "#"; 0 when there is none.
std::uint64_t parseHexNum(const UnicodeString& text);
// The decimal number the text begins with, after blanks and an optional sign; 0 when there is none. Saturates at
// the limits of int.
int parseDigits(const UnicodeString& text);
// Decimal digits, with a '-' for negative numbers.
UnicodeString toString(long long value);
// The text in UTF-8, as the C libraries take it.
inline std::string toUtf8(const UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace ZuCommonNS::ZuUtil
