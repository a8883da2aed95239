// Character classes and small scanners shared by the tokenizer, the parser and the text helpers.
#pragma once

#include "common/ZuDefs.h"

namespace ZuCommonNS::detail {

// The blanks of style sheets and attribute values.
inline bool isBlank(UChar32 c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

inline bool isDigit(UChar32 c)
{
    return c >= u'0' && c <= u'9';
}

inline bool isHex(UChar32 c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

inline int hexValue(UChar32 c)
{
    return isDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
}

inline bool isAsciiLetter(UChar32 c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The text without leading and trailing blanks.
inline UnicodeString trimmed(const UnicodeString& text)
{
    std::int32_t start = 0, end = text.length();
    while (start < end && isBlank(text.charAt(start)))
        ++start;
    while (end > start && isBlank(text.charAt(end - 1)))
        --end;
    return text.tempSubStringBetween(start, end);
}

// A CSS hexadecimal escape whose digits start at `at` (after the backslash): up to six digits and one optional
// blank, which `at` is moved past. Zero, surrogates and code points beyond Unicode give U+FFFD, as CSS wants.
inline UChar32 readHexEscape(const UnicodeString& text, std::int32_t& at, std::int32_t end)
{
    UChar32 code = 0;
    int digits = 0;
    while (digits < 6 && at < end && isHex(text.charAt(at))) {
        code = code * 16 + hexValue(text.charAt(at++));
        ++digits;
    }
    if (at < end && isBlank(text.charAt(at)))
        ++at;
    return code == 0 || code > 0x10FFFF || U_IS_SURROGATE(code) ? UChar32(0xFFFD) : code;
}

// The position just after the quote that closes the one at `open`, a backslash escaping the next character; the end
// when it is never closed.
inline std::int32_t skipQuoted(const UnicodeString& text, std::int32_t open)
{
    const char16_t quote = text.charAt(open);
    const std::int32_t n = text.length();
    for (std::int32_t i = open + 1; i < n; ++i) {
        const char16_t c = text.charAt(i);
        if (c == u'\\')
            ++i;
        else if (c == quote)
            return i + 1;
    }
    return n;
}

// The position just after the ')' that closes the '(' at `open`, skipping quoted text; the end when it is never
// closed.
inline std::int32_t skipBalanced(const UnicodeString& text, std::int32_t open)
{
    int depth = 0;
    const std::int32_t n = text.length();
    for (std::int32_t i = open; i < n; ++i) {
        const char16_t c = text.charAt(i);
        if (c == u'"' || c == u'\'')
            i = skipQuoted(text, i) - 1;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth <= 0)
            return i + 1;
    }
    return n;
}

} // namespace ZuCommonNS::detail
