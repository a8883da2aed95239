/*
 * Cuts a text into tokens on demand. The work is done by read, which skips blanks, looks at the
 * first characters and calls the reader for a name, number, string, hash or URL. Each reader moves
 * m_position past its token and leaves the result in m_lastCode and m_lastValue, while m_lastStart
 * and m_lastEnd mark the stretch it came from. The public functions differ in how much they take
 * as one token. The type selects XSL or CSS rules, and a set m_pushBack makes the next read hand
 * out the last token again.
 */
#include "common/ZuTokenizer.h"

#include "ZuTextScan.h"
#include "common/ZuParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ZuCommonNS {

namespace {

using detail::hexValue;
using detail::isBlank;
using detail::isDigit;
using detail::isHex;

bool isLetter(UChar32 c)
{
    return detail::isAsciiLetter(c);
}

// Surrogates count too, being above 0x80, so a scan by code units keeps a supplementary character
// whole.
bool isNameStartChar(UChar32 c)
{
    return isLetter(c) || c == u'_' || c >= 0x80;
}

} // namespace

// A bogus text is turned into an empty one and so yields no tokens.
ZuTokenizer::ZuTokenizer(const UnicodeString& text, TokenizerType type) : m_text(text), m_type(type)
{
    if (m_text.isBogus())
        m_text.remove();
}

// Positions outside the text give U_SENTINEL, so callers need no range check of their own.
UChar32 ZuTokenizer::peek(std::int32_t offset) const
{
    const std::int32_t i = m_position + offset;
    return i >= 0 && i < m_text.length() ? m_text.charAt(i) : U_SENTINEL;
}

void ZuTokenizer::skipBlanks()
{
    while (m_position < m_text.length() && isBlank(m_text.charAt(m_position)))
        ++m_position;
}

// Escapes and a leading dash start a name in CSS only; in XSL a dash before a letter is a separate
// token.
bool ZuTokenizer::startsName(std::int32_t at) const
{
    if (at >= m_text.length())
        return false;
    const char16_t c = m_text.charAt(at);
    if (isNameStartChar(c))
        return true;
    if (isCSS()) {
        if (c == u'\\')
            return at + 1 < m_text.length() && m_text.charAt(at + 1) != u'\n';
        // "-zu-name", "--custom", "-\31 "
        if (c == u'-' && at + 1 < m_text.length()) {
            const char16_t n = m_text.charAt(at + 1);
            return isNameStartChar(n) || n == u'-' || n == u'\\';
        }
    }
    return false;
}

// A sign belongs to the number only on request: in "5-3" the second token is -3 with signedNumber,
// and '-' without it. A point needs a digit after it.
bool ZuTokenizer::startsNumber(std::int32_t at, bool signedNumber) const
{
    auto charAt = [this](std::int32_t i) -> UChar32 { return i < m_text.length() ? m_text.charAt(i) : U_SENTINEL; };
    UChar32 c = charAt(at);
    if ((c == u'+' || c == u'-') && signedNumber)
        c = charAt(++at);
    if (isDigit(c))
        return true;
    return c == u'.' && isDigit(charAt(at + 1));
}

void ZuTokenizer::readName()
{
    // Most names have no escapes: take them straight from the text.
    const std::int32_t start = m_position;
    std::int32_t end = start;
    while (end < m_text.length()) {
        const char16_t c = m_text.charAt(end);
        if (isNameStartChar(c) || isDigit(c) || c == u'-' || (m_type == xsl && (c == u'.' || c == u':')))
            ++end;
        else
            break;
    }
    // Unless a CSS escape stopped the scan, the name is complete. Otherwise m_position still
    // stands at its start, and the loop below reads it again while resolving the escapes.
    if (end == m_text.length() || m_text.charAt(end) != u'\\' || !isCSS()) {
        m_position = end;
        m_lastCode = tokenName;
        m_lastValue = ZuValue(ZuName(m_text.tempSubStringBetween(start, end)));
        return;
    }
    UnicodeString name;
    while (m_position < m_text.length()) {
        const char16_t c = m_text.charAt(m_position);
        if (isCSS() && c == u'\\' && m_position + 1 < m_text.length()) {
            // An escape: up to six hex digits and an optional blank, or the next character as it is.
            ++m_position;
            if (isHex(m_text.charAt(m_position))) {
                name.append(detail::readHexEscape(m_text, m_position, m_text.length()));
            } else {
                name.append(m_text.charAt(m_position++));
            }
            continue;
        }
        const bool inName =
            isNameStartChar(c) || isDigit(c) || c == u'-' || (m_type == xsl && (c == u'.' || c == u':'));
        if (!inName)
            break;
        name.append(c);
        ++m_position;
    }
    m_lastCode = tokenName;
    m_lastValue = ZuValue(ZuName(name));
}

// Expects startsNumber to have succeeded here. Takes sign, digits, fraction, CSS exponent and unit
// in that order, and leaves an integer, a real or, for an unknown unit, raw text.
void ZuTokenizer::readNumber()
{
    const std::int32_t start = m_position;
    std::int32_t i = m_position;
    const std::int32_t n = m_text.length();
    if (m_text.charAt(i) == u'+' || m_text.charAt(i) == u'-')
        ++i;
    // Tells how the number is written, not what it is worth: "1.0" and "1e3" are stored as reals.
    bool integral = true;
    while (i < n && isDigit(m_text.charAt(i)))
        ++i;
    if (i + 1 < n && m_text.charAt(i) == u'.' && isDigit(m_text.charAt(i + 1))) {
        integral = false;
        ++i;
        while (i < n && isDigit(m_text.charAt(i)))
            ++i;
    }
    // CSS exponents: "1e3", "2.5E-2"; "1em" stays a length.
    if (isCSS() && i < n && (m_text.charAt(i) == u'e' || m_text.charAt(i) == u'E')) {
        std::int32_t j = i + 1;
        if (j < n && (m_text.charAt(j) == u'+' || m_text.charAt(j) == u'-'))
            ++j;
        // The exponent is taken only if a digit follows; otherwise i stays on the 'e', which then
        // starts the unit.
        if (j < n && isDigit(m_text.charAt(j))) {
            integral = false;
            i = j;
            while (i < n && isDigit(m_text.charAt(i)))
                ++i;
        }
    }
    // from_chars rather than strtod: the host's locale must not decide whether "1.5" has a decimal point.
    std::string digits;
    // A leading '+' is left out because from_chars does not accept one.
    m_text.tempSubStringBetween(m_text.charAt(start) == u'+' ? start + 1 : start, i).toUTF8String(digits);
    double number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc::result_out_of_range) {
        // Too large becomes infinite, too small (a negative exponent) zero, as strtod would have them.
        const bool tiny = digits.find("e-") != std::string::npos || digits.find("E-") != std::string::npos;
        number = std::copysign(tiny ? 0.0 : HUGE_VAL, digits.front() == '-' ? -1.0 : 1.0);
    }

    // The unit: '%' or a run of letters (in CSS, of name characters).
    ZuUnitType unit = ZuUnitType::number;
    const std::int32_t unitStart = i;
    if (i < n && m_text.charAt(i) == u'%') {
        unit = ZuUnitType::percent;
        ++i;
    } else {
        // Digits, dashes and underscores may only continue a CSS unit, not begin it. Thus
        // "10px-5px" is one run with an unknown unit in CSS and becomes raw text, while cssCalc
        // stops after "10px" and leaves the rest as an operator and a number.
        while (i < n &&
               (isLetter(m_text.charAt(i)) ||
                (isCSS() && m_type != cssCalc &&
                 (m_text.charAt(i) == u'-' || m_text.charAt(i) == u'_' || isDigit(m_text.charAt(i))) && i > unitStart)))
            ++i;
        if (i > unitStart) {
            unit = findUnit(m_text.getBuffer() + unitStart, i - unitStart);
            if (unit == ZuUnitType::none || unit == ZuUnitType::number) {
                // "3foo": no number that anyone can use; keep its text.
                m_position = i;
                m_lastCode = tokenString;
                m_lastValue = ZuValue(m_text.tempSubStringBetween(start, i), ZuUnitType::rawString);
                return;
            }
        }
    }
    m_position = i;
    m_lastCode = tokenNumber;
    // The range is tested before the cast, which would be undefined for a larger value:
    // "2147483648" is stored as a real.
    if (integral && number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())
        m_lastValue = ZuValue(static_cast<std::int32_t>(number), unit);
    else
        m_lastValue = ZuValue(number, unit);
}

// Starts on the opening quote and returns the text without quotes. A string that is never closed
// runs to the end of the text.
void ZuTokenizer::readString(char16_t quote)
{
    UnicodeString text;
    ++m_position;
    const std::int32_t n = m_text.length();
    while (m_position < n) {
        const char16_t c = m_text.charAt(m_position++);
        if (c == quote)
            break;
        if (c == u'\\' && m_position < n) {
            const char16_t next = m_text.charAt(m_position);
            if (isCSS() && isHex(next)) {
                text.append(detail::readHexEscape(m_text, m_position, n));
                continue;
            }
            if (isCSS() && next == u'\n') { // a continued line
                ++m_position;
                continue;
            }
            // In XSL only the quote and the backslash are escaped; any other backslash is text.
            if (isCSS() || next == quote || next == u'\\') {
                text.append(next);
                ++m_position;
                continue;
            }
        }
        text.append(c);
    }
    m_lastCode = tokenString;
    m_lastValue = ZuValue(text, ZuUnitType::quotedString);
}

// Reads a colour if exactly 3, 4, 6 or 8 hex digits follow and no name character comes after them.
// Otherwise just the '#' is taken and the rest is left for the next read: "#facet" starts with
// four hex digits but gives '#' and then the name.
void ZuTokenizer::readHash()
{
    const std::int32_t n = m_text.length();
    std::int32_t i = m_position + 1;
    while (i < n && isHex(m_text.charAt(i)))
        ++i;
    const std::int32_t digits = i - m_position - 1;
    const bool nameFollows = i < n && (isNameStartChar(m_text.charAt(i)) || m_text.charAt(i) == u'-');
    if (nameFollows || (digits != 3 && digits != 4 && digits != 6 && digits != 8)) {
        ++m_position;
        m_lastCode = u'#';
        m_lastValue = ZuValue::delimiter(u'#');
        return;
    }
    auto digit = [this](std::int32_t at) { return hexValue(m_text.charAt(at)); };
    const std::int32_t p = m_position + 1;
    int r, g, b, a = 255;
    if (digits <= 4) {
        // A single digit stands for a doubled one, and 17 times the digit gives that: #f80 becomes
        // 255, 136, 0.
        r = digit(p) * 17, g = digit(p + 1) * 17, b = digit(p + 2) * 17;
        if (digits == 4)
            a = digit(p + 3) * 17;
    } else {
        r = digit(p) * 16 + digit(p + 1), g = digit(p + 2) * 16 + digit(p + 3), b = digit(p + 4) * 16 + digit(p + 5);
        if (digits == 8)
            a = digit(p + 6) * 16 + digit(p + 7);
    }
    m_position = i;
    m_lastCode = tokenColor;
    // Alpha is scaled to the range 0 to 1: the 80 of an eight-digit colour is 128 / 255, about
    // 0.5.
    m_lastValue = ZuValue(ZuColor::fromRGB(r, g, b, a / 255.0));
}

void ZuTokenizer::readUrl(std::int32_t start)
{
    // At the '(' of "url(".
    ++m_position;
    skipBlanks();
    UnicodeString text;
    const std::int32_t n = m_text.length();
    if (m_position < n && (m_text.charAt(m_position) == u'"' || m_text.charAt(m_position) == u'\'')) {
        // readString is used for its text alone; the code and value it leaves are replaced below.
        readString(m_text.charAt(m_position));
        text = m_lastValue.getStringValue();
        skipBlanks();
        // A missing ')' is tolerated, and anything else after the closing quote is left for the
        // next read.
        if (m_position < n && m_text.charAt(m_position) == u')')
            ++m_position;
    } else {
        const std::int32_t begin = m_position;
        // Without quotes the text runs to the first ')' and backslashes stay in it as they are.
        while (m_position < n && m_text.charAt(m_position) != u')')
            ++m_position;
        std::int32_t end = m_position;
        while (end > begin && isBlank(m_text.charAt(end - 1)))
            --end;
        text = m_text.tempSubStringBetween(begin, end);
        if (m_position < n)
            ++m_position;
    }
    (void)start;
    m_lastCode = tokenUri;
    m_lastValue = ZuValue(text, ZuUnitType::uri);
}

void ZuTokenizer::read(bool signedNumber)
{
    if (m_pushBack) {
        m_pushBack = false;
        // The caller may have moved since, so the position goes back to the end of the repeated
        // token. Its code and value are still in place, and signedNumber has no effect on it.
        m_position = m_lastEnd;
        return;
    }
    skipBlanks();
    m_lastStart = m_position;
    if (m_position >= m_text.length()) {
        // Reading on past the end is harmless: it gives tokenEnd again, with an empty token text.
        m_lastCode = tokenEnd;
        m_lastValue = ZuValue();
        m_lastEnd = m_position;
        return;
    }
    const char16_t c = m_text.charAt(m_position);
    if (c == u'"' || c == u'\'') {
        readString(c);
    } else if (c == u'#') {
        readHash();
    } else if (startsNumber(m_position, signedNumber)) {
        readNumber();
    } else if (startsName(m_position)) {
        readName();
        // In CSS "url(" makes one URI token, as its content need not follow the token rules. In
        // XSL url remains a name, and nextTokenValueFunc handles the parenthesis.
        if (isCSS() && m_position < m_text.length() && m_text.charAt(m_position) == u'(' &&
            m_lastValue.getNameValue().toString().caseCompare(u"url", 0) == 0)
            readUrl(m_lastStart);
    } else {
        const UChar32 code = m_text.char32At(m_position);
        m_position += U16_LENGTH(code);
        // Such a token has the character itself as its code, which lets callers compare
        // getLastToken() with u')' or u','.
        m_lastCode = code;
        m_lastValue = ZuValue::delimiter(static_cast<char16_t>(code <= 0xFFFF ? code : 0xFFFD));
    }
    m_lastEnd = m_position;
}

int ZuTokenizer::nextToken()
{
    read(false);
    return m_lastCode;
}

ZuValue ZuTokenizer::nextTokenValue(bool signedNumber)
{
    read(signedNumber);
    return m_lastValue;
}

// Like nextToken, but a function call or a parenthesised group comes back whole as raw text:
// "rgb(1, 2, 3) 4" gives "rgb(1, 2, 3)" and then 4. With typedUrl a url(...) becomes a URI value
// instead.
ZuValue ZuTokenizer::nextTokenValueFunc(bool typedUrl)
{
    const bool wasPushedBack = m_pushBack;
    read(false);
    // A repeated token is returned as it was first read and is not widened to its parenthesis.
    if (wasPushedBack)
        return m_lastValue;
    if (m_lastCode == tokenUri) {
        if (!typedUrl) {
            m_lastCode = tokenString;
            // Takes the source text, including "url(" and ")", from the bounds that read has just
            // set.
            m_lastValue = ZuValue(getLastTokenText(), ZuUnitType::rawString);
        }
        return m_lastValue;
    }
    const bool function = m_lastCode == tokenName && m_position < m_text.length() && m_text.charAt(m_position) == u'(';
    if (!function && m_lastCode != u'(')
        return m_lastValue;
    const std::int32_t open = function ? m_position : m_lastStart;
    const std::int32_t end = detail::skipBalanced(m_text, open);
    // Reached in XSL, where read left url as a name; in CSS the URI was dealt with above.
    if (function && typedUrl && m_lastValue.getNameValue().toString().caseCompare(u"url", 0) == 0) {
        m_position = open;
        readUrl(m_lastStart);
        m_lastEnd = m_position;
        return m_lastValue;
    }
    m_position = end;
    m_lastEnd = end;
    m_lastCode = tokenString;
    m_lastValue = ZuValue(m_text.tempSubStringBetween(m_lastStart, end), ZuUnitType::rawString);
    return m_lastValue;
}

// Takes the text up to the next ',' or ';' as one expression and has ZuParser::parse turn it into
// a value. The separator is not consumed. The parser works on a tokenizer of its own, so the state
// here is not disturbed.
ZuValue ZuTokenizer::nextTokenValueExp()
{
    m_pushBack = false;
    skipBlanks();
    const std::int32_t start = m_position;
    const std::int32_t n = m_text.length();
    std::int32_t i = start;
    while (i < n) {
        const char16_t c = m_text.charAt(i);
        if (c == u',' || c == u';')
            break;
        // Separators inside parentheses or quotes do not count: "max(2, 3), 4" stops before the
        // second comma.
        if (c == u'(')
            i = detail::skipBalanced(m_text, i);
        else if (c == u'"' || c == u'\'')
            i = detail::skipQuoted(m_text, i);
        else
            ++i;
    }
    i = std::min(i, n);
    m_position = i;
    m_lastStart = start;
    m_lastEnd = i;
    const UnicodeString expression = m_text.tempSubStringBetween(start, i);
    m_lastValue = ZuParser::parse(expression, ZuParser::numbersAndColors, m_type);
    m_lastCode = m_lastValue.isNull() ? tokenEnd : tokenString;
    return m_lastValue;
}

// Returns the piece up to the separator and moves past it. Separators within quotes are ignored,
// and a backslash has no meaning here. The bounds of the last token are set, but m_lastCode and
// m_lastValue keep describing an earlier one.
UnicodeString ZuTokenizer::nextSeparatedValue(char16_t separator, bool trim)
{
    m_pushBack = false;
    const std::int32_t n = m_text.length();
    const bool blank = isBlank(separator);
    if (blank)
        skipBlanks();
    const std::int32_t start = m_position;
    std::int32_t i = start;
    char16_t quote = 0;
    for (; i < n; ++i) {
        const char16_t c = m_text.charAt(i);
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (blank ? isBlank(c) : c == separator)
            break;
    }
    std::int32_t end = i;
    m_position = i < n ? i + 1 : n;
    // A run of blanks counts as one separator, whereas "a,,b" split at ',' yields an empty piece
    // in the middle.
    if (blank)
        skipBlanks();
    std::int32_t begin = start;
    if (trim) {
        while (begin < end && isBlank(m_text.charAt(begin)))
            ++begin;
        while (end > begin && isBlank(m_text.charAt(end - 1)))
            --end;
    }
    m_lastStart = start;
    m_lastEnd = m_position;
    // A copy, not an alias of the text: the piece outlives the tokenizer.
    return UnicodeString(m_text, begin, end - begin);
}

// Leading blanks are consumed even when the separator is not found and false is returned.
bool ZuTokenizer::skipSeparator(char16_t separator)
{
    m_pushBack = false;
    skipBlanks();
    if (m_position < m_text.length() && m_text.charAt(m_position) == separator) {
        ++m_position;
        return true;
    }
    return false;
}

bool ZuTokenizer::hasMoreTokens()
{
    // A pushed-back token is still to be read, even if the text behind it is used up.
    if (m_pushBack)
        return m_lastCode != tokenEnd;
    skipBlanks();
    return m_position < m_text.length();
}

// The result aliases m_text, so it must be copied if it is to outlive the tokenizer.
UnicodeString ZuTokenizer::getLastTokenText() const
{
    return m_text.tempSubStringBetween(m_lastStart, m_lastEnd);
}

// Clamps to the text, so the end is a valid position. A pending push-back is dropped, because the
// next read would otherwise return the old token and jump to its end.
void ZuTokenizer::setPosition(std::int32_t position) noexcept
{
    m_position = std::max<std::int32_t>(0, std::min(position, m_text.length()));
    m_pushBack = false;
}

} // namespace ZuCommonNS
