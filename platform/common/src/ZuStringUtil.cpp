/*
 * Helpers for quoting and unquoting text, collapsing blanks and reading or writing integers. They
 * keep no state and build their results from the argument alone. The readers are lenient: they
 * stop at the first character that does not fit and return what they have so far, instead of
 * reporting an error.
 */
#include "common/ZuStringUtil.h"

#include "ZuNumberText.h"
#include "ZuTextScan.h"

#include <limits>

namespace ZuCommonNS::ZuUtil {

namespace {

using detail::isBlank;
using detail::isHex;

// True when the text reads back as one name token and so needs no quotes.
bool isPlainName(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
        const bool digit = c >= u'0' && c <= u'9';
        // Digits and dashes may stand after the first character; a dash may also lead if something
        // follows it.
        const bool ok = letter || (i > 0 && (digit || c == u'-')) || (i == 0 && c == u'-' && text.length() > 1);
        if (!ok)
            return false;
    }
    // A dash before a digit would start a number: "-1a" needs quotes, "-a" does not.
    return !(text.charAt(0) == u'-' && text.length() > 1 && text.charAt(1) >= u'0' && text.charAt(1) <= u'9');
}

std::int32_t skipBlanks(const UnicodeString& text, std::int32_t i)
{
    while (i < text.length() && isBlank(text.charAt(i)))
        ++i;
    return i;
}

} // namespace

// Wraps text in quotes unless it is a plain name and quoteAlways is off. The quote is chosen
// before the loop, because escaping depends on which one is used.
UnicodeString quoteString(const UnicodeString& text, int mode)
{
    if (!(mode & quoteAlways) && isPlainName(text))
        return text;
    char16_t quote = (mode & quoteDouble) ? u'"' : u'\'';
    const char16_t other = quote == u'"' ? u'\'' : u'"';
    // Switching quotes helps only if the other one is absent: it's becomes "it's" in double
    // quotes.
    if ((mode & quotePreferOther) && text.indexOf(quote) >= 0 && text.indexOf(other) < 0)
        quote = other;
    UnicodeString out;
    out.append(quote);
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if ((mode & quoteEscape) && (c == quote || c == u'\\')) {
            out.append(u'\\').append(c);
        } else if ((mode & quoteControls) && (c < 0x20 || c == 0x7F)) {
            static const char16_t digits[] = u"0123456789ABCDEF";
            out.append(u'\\');
            if (c >= 0x10)
                out.append(digits[c >> 4]);
            // The blank ends the escape, so that a following hex digit is not taken into it: a
            // line feed before "B" gives "\A B", which reads back as two characters.
            out.append(digits[c & 0xF]).append(u' ');
        } else {
            out.append(c);
        }
    }
    out.append(quote);
    return out;
}

// Peels off outer blanks, then url( ), then one pair of matching quotes, and resolves the escapes
// last, so that an escaped quote or parenthesis cannot be taken for a delimiter at the start.
UnicodeString unquoteUri(const UnicodeString& text)
{
    std::int32_t start = skipBlanks(text, 0), end = text.length();
    while (end > start && isBlank(text.charAt(end - 1)))
        --end;
    if (end - start >= 5 && text.tempSubStringBetween(start, start + 4).caseCompare(u"url(", 0) == 0 &&
        text.charAt(end - 1) == u')') {
        start = skipBlanks(text, start + 4);
        --end;
        while (end > start && isBlank(text.charAt(end - 1)))
            --end;
    }
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (end - start >= 2 && (text.charAt(start) == u'"' || text.charAt(start) == u'\'') &&
        text.charAt(end - 1) == text.charAt(start)) {
        ++start;
        --end;
    }
    UnicodeString out;
    for (std::int32_t i = start; i < end; ++i) {
        const char16_t c = text.charAt(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 >= end) {
            out.append(c);
            continue;
        }
        ++i;
        if (!isHex(text.charAt(i))) {
            out.append(text.charAt(i));
            continue;
        }
        out.append(detail::readHexEscape(text, i, end));
        // readHexEscape leaves i on the next unread character and the loop adds one: "\41 b" gives
        // "Ab".
        --i;
    }
    return out;
}

UnicodeString normalizeSpaces(const UnicodeString& text)
{
    UnicodeString out;
    bool pendingSpace = false;
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (isBlank(c)) {
            // A blank is noted only after some text and written only before more of it, so leading
            // and trailing runs vanish.
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out.append(u' ');
        pendingSpace = false;
        out.append(c);
    }
    return out;
}

// Accepts "#1F", "0x1F" and "1F", which all give 31; a text without hex digits gives 0. Beyond
// sixteen significant digits the upper ones are shifted out.
std::uint64_t parseHexNum(const UnicodeString& text)
{
    std::int32_t i = skipBlanks(text, 0);
    if (i < text.length() && text.charAt(i) == u'#')
        ++i;
    else if (i + 1 < text.length() && text.charAt(i) == u'0' && (text.charAt(i + 1) | 0x20) == u'x')
        i += 2;
    std::uint64_t value = 0;
    for (; i < text.length() && isHex(text.charAt(i)); ++i)
        value = (value << 4) | std::uint64_t(detail::hexValue(text.charAt(i)));
    return value;
}

int parseDigits(const UnicodeString& text)
{
    std::int32_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.length() && (text.charAt(i) == u'-' || text.charAt(i) == u'+'))
        negative = text.charAt(i++) == u'-';
    long long value = 0;
    for (; i < text.length() && text.charAt(i) >= u'0' && text.charAt(i) <= u'9'; ++i) {
        value = value * 10 + (text.charAt(i) - u'0');
        // Checking after each digit keeps value far from the limits of long long. "2147483648"
        // gives the largest int, and "-2147483648" reaches the smallest, which is its exact value.
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

UnicodeString toString(long long value)
{
    return detail::formatInteger(value);
}

} // namespace ZuCommonNS::ZuUtil
