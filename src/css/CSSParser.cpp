// The parser object and its tokenizer, and the identifier and escape functions.
#include "css/CSSParser.h"

#include "css/CSSPrimitive.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace {

bool isWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHex(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isLetterStart(char16_t c)
{
    // The test works on UTF-16 code units. Both halves of a surrogate pair lie above 127, so a
    // character outside the basic plane counts as a letter and is not split by the name loops.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c > 127;
}

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    // Valid only for a character that isHex accepts. Setting bit 0x20 turns a capital into its
    // small letter, so "F" and "f" both give 15.
    return (c | 0x20) - u'a' + 10;
}

} // namespace

// A name-start character: a letter, "_", a code unit above 127, or the backslash of an escape.
bool is_nmstart(char16_t c)
{
    return isLetterStart(c) || c == u'\\';
}

// The backslash is accepted through is_nmstart, but it only opens an escape; code that walks over
// a name has to pass the rest with skip_escape.
bool is_nmchar(char16_t c)
{
    return is_nmstart(c) || isDigit(c) || c == u'-';
}

bool skip_w(const char16_t*& cursor)
{
    const char16_t* start = cursor;
    while (isWhite(*cursor))
        ++cursor;
    return cursor != start;
}

// Moves past one escape and returns true, or returns false without moving when there is no
// backslash. With "\31 2" it stops at the "2", having taken the digits and the space that ends
// them. unescape divides text by the same pattern, so the two must change together.
bool skip_escape(const char16_t*& cursor)
{
    if (*cursor != u'\\')
        return false;
    ++cursor;
    // Only the backslash is taken here. Stepping over the terminating NUL would run out of the
    // text, and a line end is left for the caller: a string loop walks over it, while a name ends
    // at it.
    if (*cursor == 0 || isLineEnd(*cursor))
        return true;
    if (isHex(*cursor)) {
        // Six digits at most, so a seventh hex digit is an ordinary character after the escape.
        for (int n = 0; n < 6 && isHex(*cursor); ++n)
            ++cursor;
        if (isWhite(*cursor))
            ++cursor;
        return true;
    }
    ++cursor;
    return true;
}

namespace {

// A name runs on over name characters and escapes; in restricted mode digits and "-" end it.
void skipNameChars(const char16_t*& cursor, bool restricted)
{
    for (;;) {
        // Tested before is_nmchar, which accepts the backslash as well and would step over it
        // alone, leaving an escaped "(" or space to end the name.
        if (*cursor == u'\\')
            skip_escape(cursor);
        else if (restricted ? isLetterStart(*cursor) : is_nmchar(*cursor))
            ++cursor;
        else
            return;
    }
}

// A second "-" does not start a name, so "--x" is no identifier here and "-->" gets through to the
// CDC test in readToken.
bool startsIdent(const char16_t* at)
{
    return at[0] == u'-' ? is_nmstart(at[1]) : is_nmstart(at[0]);
}

// A sign or a point counts only with a digit behind it: "+.5" and "-3" are numbers, "+" and "."
// are not. Each look ahead follows a matched character, so it does not go beyond the terminating
// NUL.
bool startsNumber(const char16_t* at)
{
    if (isDigit(at[0]) || (at[0] == u'.' && isDigit(at[1])))
        return true;
    return (at[0] == u'+' || at[0] == u'-') && (isDigit(at[1]) || (at[1] == u'.' && isDigit(at[2])));
}

bool startsUnicodeRange(const char16_t* at)
{
    return (at[0] == u'U' || at[0] == u'u') && at[1] == u'+' && (isHex(at[2]) || at[2] == u'?');
}

// A NUL in the text differs from any character of the literal, so the comparison ends at the end
// of the text.
bool startsWith(const char16_t* at, const char16_t* literal)
{
    for (; *literal; ++at, ++literal)
        if (*at != *literal)
            return false;
    return true;
}

} // namespace

CSSParser::CSSParser(const UnicodeString& text, Formatter* formatter_, const UnicodeString& baseUriText)
    : formatter(formatter_), baseUri(baseUriText, ZuCommonNS::ZuUriKind::PathOrUri)
{
    // Bogus text is not copied; the parser then works on an empty sheet.
    if (!text.isBogus())
        m_text = text;
    // The tokenizer stops at the first NUL; one inside the text reads as the replacement character.
    for (std::int32_t i = 0; i < m_text.length(); ++i)
        if (m_text.charAt(i) == 0)
            m_text.setCharAt(i, 0xFFFD);
    // The cursors point into m_text's own buffer. The replacements above had to come first, and
    // changing m_text later would leave the pointers dangling.
    m_start = m_text.getTerminatedBuffer();
    m_cursor = m_start;
    m_tokenStart = m_start;
    m_token = ZuCommonNS::makeZu<CSSToken>();
    CSSToken::makePosLineNumberArray(m_text, m_lineStarts);
}

CSSParser::~CSSParser() = default;

// With a token pushed back the position is that token's start, so setIndex(getIndex()) leads to
// the same token being read again.
std::int32_t CSSParser::getIndex() const
{
    return static_cast<std::int32_t>((m_pushBack ? m_tokenStart : m_cursor) - m_start);
}

void CSSParser::setIndex(std::int32_t index)
{
    // Out-of-range positions are moved to the nearest end of the text. The pushed-back token is
    // dropped below, since it would otherwise be returned in place of the token at the new
    // position.
    index = std::clamp<std::int32_t>(index, 0, m_text.length());
    m_cursor = m_start + index;
    m_tokenStart = m_cursor;
    m_pushBack = false;
}

UnicodeString CSSParser::sourceBetween(std::int32_t begin, std::int32_t end) const
{
    return end > begin ? UnicodeString(m_text, begin, end - begin) : UnicodeString();
}

std::int32_t CSSParser::nextToken(int option)
{
    // Filtering repeats the plain read, so a pushed-back token is filtered too: white space pushed
    // back by one caller is skipped when the next asks for that. The end token is never skipped,
    // which ends the loop.
    if (option != skipNothing) {
        for (;;) {
            const std::int32_t kind = nextToken(skipNothing);
            const bool skipped = (kind == tokComment && (option & skipComments)) ||
                                 (kind == tokWhitespace && (option & skipWhitespaces)) ||
                                 ((kind == tokCDO || kind == tokCDC) && (option & skipCDOCDC));
            if (!skipped)
                return kind;
        }
    }
    // Pushing back is only a flag: m_token still holds the token last read. One token can be given
    // back, not two.
    if (m_pushBack) {
        m_pushBack = false;
        return m_token->kind;
    }
    m_tokenStart = m_cursor;
    // A token that a list holds keeps its content: read into a new one.
    if (m_token->getRefCount() == 1)
        m_token->reset();
    else
        m_token = ZuCommonNS::makeZu<CSSToken>();
    m_token->kind = readToken();
    m_token->setSupplement(m_start, m_tokenStart, m_cursor, &m_lineStarts);
    return m_token->kind;
}

// Reads one token at the cursor, fills m_token and returns its kind; a character that starts
// nothing longer is its own kind. The order of the tests matters: a unicode range begins with a
// letter and must be tried before identifiers, and the two-character and longer marks before the
// single character.
std::int32_t CSSParser::readToken()
{
    CSSToken& token = *m_token;
    const char16_t c = *m_cursor;
    // The cursor stays on the NUL, so further reads keep returning the end.
    if (c == 0)
        return tokEnd;
    if (c == u'/' && m_cursor[1] == u'*') {
        m_cursor += 2;
        while (*m_cursor && !(m_cursor[0] == u'*' && m_cursor[1] == u'/'))
            ++m_cursor;
        // An unclosed comment runs to the end of the text and is still a comment; stepping on by
        // two there would leave the buffer.
        if (*m_cursor)
            m_cursor += 2;
        return tokComment;
    }
    if (skip_w(m_cursor))
        return tokWhitespace;
    if (startsUnicodeRange(m_cursor)) {
        m_cursor += 2;
        for (int n = 0; n < 6 && (isHex(*m_cursor) || *m_cursor == u'?'); ++n)
            ++m_cursor;
        // The "-" belongs to the range only if a hex digit or "?" follows: "U+0-7F" is one token,
        // while "U+26-x" ends after "26".
        if (m_cursor[0] == u'-' && (isHex(m_cursor[1]) || m_cursor[1] == u'?')) {
            ++m_cursor;
            for (int n = 0; n < 6 && (isHex(*m_cursor) || *m_cursor == u'?'); ++n)
                ++m_cursor;
        }
        token.text.setTo(m_tokenStart, static_cast<std::int32_t>(m_cursor - m_tokenStart));
        return tokUnicodeRange;
    }
    if (c == u'@') {
        if (!startsIdent(m_cursor + 1)) {
            ++m_cursor;
            return u'@';
        }
        ++m_cursor;
        readName();
        return tokAtKeyword;
    }
    if (startsIdent(m_cursor)) {
        readName();
        // The "(" must follow directly: "rect(" is one function token, "rect (" an identifier,
        // white space and a bracket. The bracket is consumed but is not part of the token's text.
        if (*m_cursor != u'(')
            return tokIdent;
        ++m_cursor;
        // The text is already unescaped and the comparison ignores case, so "URL(" and an escaped
        // spelling are read as addresses too.
        if (token.text.caseCompare(u"url", 0) == 0) {
            readUrl();
            return token.kind;
        }
        return tokFunction;
    }
    if (startsNumber(m_cursor)) {
        readNumber();
        return token.kind;
    }
    if (c == u'"' || c == u'\'') {
        readString(c);
        return token.kind;
    }
    // A name character is enough, not a name start, so "#123" is a hash. A "#" before anything
    // else falls through and is returned as itself.
    if (c == u'#' && is_nmchar(m_cursor[1])) {
        ++m_cursor;
        const char16_t* nameStart = m_cursor;
        // Never restricted, so a hash such as "#a1b2" stays whole even while identifiers stop at
        // digits.
        skipNameChars(m_cursor, false);
        token.text.setTo(nameStart, static_cast<std::int32_t>(m_cursor - nameStart));
        if (token.text.indexOf(u'\\') >= 0)
            token.text = unescapeIdent(token.text);
        return tokHash;
    }
    if (m_cursor[1] == u'=') {
        static constexpr std::pair<char16_t, CSSTokenKind> matches[] = {{u'~', tokIncludes},
                                                                        {u'|', tokDashMatch},
                                                                        {u'^', tokPrefixMatch},
                                                                        {u'$', tokSuffixMatch},
                                                                        {u'*', tokSubstringMatch}};
        for (auto [first, kind] : matches)
            if (c == first) {
                m_cursor += 2;
                return kind;
            }
    }
    for (const char16_t* cdo : {u"<!--", u"<![CDATA["})
        if (startsWith(m_cursor, cdo)) {
            m_cursor += std::char_traits<char16_t>::length(cdo);
            return tokCDO;
        }
    for (const char16_t* cdc : {u"-->", u"]]>"})
        if (startsWith(m_cursor, cdc)) {
            m_cursor += std::char_traits<char16_t>::length(cdc);
            return tokCDC;
        }
    ++m_cursor;
    return c;
}

// An identifier or at-keyword's name from the cursor; its text unescaped when it holds an escape.
void CSSParser::readName()
{
    // The caller must have seen startsIdent hold at the cursor, as the first character is taken
    // unchecked. In restricted mode "n-1" yields "n" and leaves "-1" to be read as a number.
    const char16_t* nameStart = m_cursor;
    if (*m_cursor == u'-')
        ++m_cursor;
    // The first character after an optional "-" is always taken, in restricted mode too.
    if (*m_cursor == u'\\')
        skip_escape(m_cursor);
    else
        ++m_cursor;
    skipNameChars(m_cursor, restrictedIdentifiers);
    UnicodeString& text = m_token->text;
    text.setTo(nameStart, static_cast<std::int32_t>(m_cursor - nameStart));
    if (text.indexOf(u'\\') >= 0)
        text = unescape(text);
}

// After "url(": a quoted or a bare address, white space, and ")"; anything else makes a bad URL.
void CSSParser::readUrl()
{
    CSSToken& token = *m_token;
    skip_w(m_cursor);
    const char16_t* valueStart = m_cursor;
    const char16_t* valueEnd = nullptr;
    if (*m_cursor == u'"' || *m_cursor == u'\'') {
        const char16_t quote = *m_cursor++;
        valueStart = m_cursor;
        // An escaped quote is stepped over as a pair and does not close the address.
        while (*m_cursor && *m_cursor != quote)
            if (!skip_escape(m_cursor))
                ++m_cursor;
        // The closing quote never came: the text holds the content up to the end of the sheet,
        // with its escapes left as written.
        if (!*m_cursor) {
            token.text.setTo(valueStart, static_cast<std::int32_t>(m_cursor - valueStart));
            token.kind = tokBadString;
            return;
        }
        valueEnd = m_cursor++;
    } else {
        for (;;) {
            const char16_t c = *m_cursor;
            // The backslash lies inside the range from "*" to "~" tested next, so it has to be
            // caught first. White space, quotes and brackets are in none of the ranges and end the
            // address.
            if (c == u'\\')
                skip_escape(m_cursor);
            else if (c == u'!' || (c >= u'#' && c <= u'&') || (c >= u'*' && c <= u'~') || c > 127)
                ++m_cursor;
            else
                break;
        }
        valueEnd = m_cursor;
    }
    token.text.setTo(valueStart, static_cast<std::int32_t>(valueEnd - valueStart));
    if (token.text.indexOf(u'\\') >= 0)
        token.text = unescape(token.text);
    skip_w(m_cursor);
    if (*m_cursor == u')') {
        ++m_cursor;
        token.kind = tokUrl;
        return;
    }
    // The text becomes the source read so far, and the cursor stays at the character that did not
    // fit. For "url(a b)" the token's text is "url(a " and the next token is the identifier "b".
    token.text.setTo(m_tokenStart, static_cast<std::int32_t>(m_cursor - m_tokenStart));
    token.kind = tokBadString;
}

// A number with its sign and fraction, then a "%" or a unit.
void CSSParser::readNumber()
{
    CSSToken& token = *m_token;
    const char16_t* numberStart = m_cursor;
    double sign = 1;
    if (*m_cursor == u'+' || *m_cursor == u'-')
        sign = *m_cursor++ == u'-' ? -1 : 1;
    double value = 0;
    while (isDigit(*m_cursor))
        value = value * 10 + (*m_cursor++ - u'0');
    // A point without a digit behind it is left for the next token, so "1." is the number 1 and
    // then a ".". For "-1.25" the value grows from 1 to 1.2 to 1.25, and the sign is applied last.
    if (*m_cursor == u'.' && isDigit(m_cursor[1])) {
        ++m_cursor;
        double scale = 0.1;
        while (isDigit(*m_cursor)) {
            value += (*m_cursor++ - u'0') * scale;
            scale /= 10;
        }
    }
    token.number = sign * value;
    token.kind = tokNumber;
    // In restricted mode a number takes no unit, so "2n-1" comes out as 2, "n" and -1. Otherwise
    // the unit runs over digits and hyphens as well: "10px-2px" is one dimension with the unit
    // "px-2px", and "1e3" is 1 with the unit "e3", as exponents are not read.
    if (!restrictedIdentifiers) {
        if (*m_cursor == u'%') {
            ++m_cursor;
            token.text = u"%";
            token.kind = tokPercentage;
        } else if (startsIdent(m_cursor)) {
            const char16_t* unitStart = m_cursor;
            if (*m_cursor == u'-')
                ++m_cursor;
            skipNameChars(m_cursor, false);
            token.text.setTo(unitStart, static_cast<std::int32_t>(m_cursor - unitStart));
            if (token.text.indexOf(u'\\') >= 0)
                token.text = unescape(token.text);
            token.kind = tokDimension;
        }
    }
    // Taken after the unit was read, so it covers the sign, the digits and the unit or "%" as
    // written.
    token.numberText.setTo(numberStart, static_cast<std::int32_t>(m_cursor - numberStart));
}

// A string up to the same quote; escapes and raw line ends do not end it.
void CSSParser::readString(char16_t quote)
{
    CSSToken& token = *m_token;
    const char16_t* contentStart = ++m_cursor;
    while (*m_cursor && *m_cursor != quote)
        if (!skip_escape(m_cursor))
            ++m_cursor;
    token.text.setTo(contentStart, static_cast<std::int32_t>(m_cursor - contentStart));
    if (token.text.indexOf(u'\\') >= 0)
        token.text = unescape(token.text);
    // An unclosed string runs to the end of the sheet. Its text is set and unescaped before this
    // test, so the bad string carries its content too.
    if (!*m_cursor) {
        token.kind = tokBadString;
        return;
    }
    ++m_cursor;
    token.kind = tokString;
}

// Consumes the token if it is of the wanted kind, and otherwise gives it back. White space or
// comments skipped on the way stay consumed even when the answer is false. The end needs no
// push-back, as reading again returns it again.
bool CSSParser::skipSeparator(std::int32_t kind, int option)
{
    const std::int32_t read = nextToken(option);
    if (read == kind)
        return true;
    if (read != tokEnd)
        m_pushBack = true;
    return false;
}

bool CSSParser::skipWhitespace()
{
    const std::int32_t read = nextToken(skipComments);
    if (read == tokWhitespace)
        return true;
    if (read != tokEnd)
        m_pushBack = true;
    return false;
}

// Reads "a", "ns|a", "*|a" or "|a", with "*" allowed as the local name too. A name without "|"
// gets an empty prefix and "|a" a bogus one, so callers can tell "no prefix written" from "no
// namespace"; makeCssName relies on the same distinction.
bool CSSParser::parseCssName(UnicodeString& prefix, UnicodeString& local)
{
    UnicodeString first;
    const std::int32_t kind = nextToken(skipComments);
    if (kind == u'*') {
        first = u"*";
    } else if (kind == tokIdent) {
        // Copied out, because looking for the "|" reads another token into m_token.
        first = m_token->text;
    } else if (kind == u'|') {
        first.setToBogus();
        // The "|" goes back so that the separator test below consumes it, as it does after a
        // prefix.
        m_pushBack = true;
    } else {
        m_pushBack = true;
        prefix.remove();
        local.remove();
        return false;
    }
    if (skipSeparator(u'|', skipComments)) {
        const std::int32_t second = nextToken(skipComments);
        // Only the token after the "|" is given back; the name before it and the "|" itself stay
        // consumed.
        if (second != tokIdent && second != u'*') {
            m_pushBack = true;
            return false;
        }
        prefix = first;
        local = second == u'*' ? UnicodeString(u"*") : m_token->text;
        return true;
    }
    prefix.remove();
    local = first;
    return true;
}

// Undoes the escapes that skip_escape steps over: "\41 b" becomes "Ab", the space being part of
// the escape.
UnicodeString CSSParser::unescape(const UnicodeString& text)
{
    if (text.indexOf(u'\\') < 0)
        return text;
    UnicodeString result;
    const std::int32_t n = text.length();
    for (std::int32_t i = 0; i < n;) {
        const char16_t c = text.charAt(i);
        if (c != u'\\') {
            result.append(c);
            ++i;
            continue;
        }
        ++i;
        // A backslash at the very end of the text has nothing to escape and is dropped.
        if (i >= n)
            break;
        const char16_t next = text.charAt(i);
        // An escaped line end vanishes, which lets a string go on over several lines; CR followed
        // by LF counts as one line end.
        if (isLineEnd(next)) {
            i += (next == u'\r' && i + 1 < n && text.charAt(i + 1) == u'\n') ? 2 : 1;
        } else if (isHex(next)) {
            UChar32 code = 0;
            for (int digits = 0; digits < 6 && i < n && isHex(text.charAt(i)); ++digits, ++i)
                code = code * 16 + hexValue(text.charAt(i));
            if (i < n && isWhite(text.charAt(i)))
                ++i;
            // Six digits can reach FFFFFF, beyond the last code point; such an escape adds nothing
            // to the result.
            if (code <= 0x10FFFF)
                result.append(code);
        } else {
            result.append(next);
            ++i;
        }
    }
    return result;
}

namespace {

bool escapedIn(UChar32 c, int type)
{
    // The backslash and the line ends need an escape in every valid type, since written raw they
    // would be read back as an escape or a line break.
    if (c == u'\\' || c == u'\n' || c == u'\r' || c == u'\f')
        return type >= CSSParser::escapeString && type <= CSSParser::escapeIdentifier;
    switch (type) {
    case CSSParser::escapeString:
        return c == u'\'' || c == u'"';
    case CSSParser::escapeApostrophe:
        return c == u'\'';
    case CSSParser::escapeQuotation:
        return c == u'"';
    case CSSParser::escapeIdentifier:
        // The c < 128 test must come before the cast: a code point above FFFF is cut to 16 bits by
        // it and could then match an ASCII sign.
        return c == u'\t' || c == 0x0B || c == 0x08 ||
               (c < 128 && std::u16string_view(u" !\"#$%&'()*+,./:;<=>?@[]^`{|}~").find(static_cast<char16_t>(c)) !=
                               std::u16string_view::npos);
    default:
        return false;
    }
}

void appendEscape(UnicodeString& out, UChar32 c, const UnicodeString& text, std::int32_t next)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    UnicodeString hex;
    // Digits are put in front, so the highest ends up first; the isEmpty test makes zero come out
    // as "0".
    for (UChar32 v = c; v > 0 || hex.isEmpty(); v /= 16)
        hex.insert(0, digits[v % 16]);
    out.append(u'\\').append(hex);
    // A following hex digit or white space would be read as part of the escape, so a space closes
    // it: a quote before "a" becomes "\22 a", before "x" just "\22x".
    if (next < text.length() && (isWhite(text.charAt(next)) || isHex(text.charAt(next))))
        out.append(u' ');
}

} // namespace

UnicodeString CSSParser::escape(const UnicodeString& text, int type)
{
    if (type < escapeString || type > escapeIdentifier)
        return text;
    const std::int32_t n = text.length();
    // An identifier may begin with "-", and then the character after it must be a valid start. So
    // "1a" becomes "\31 a" and "-5" becomes "-\35".
    const std::int32_t first = (type == escapeIdentifier && n > 0 && text.charAt(0) == u'-') ? 1 : 0;
    bool needed = type == escapeIdentifier && first < n && !is_nmstart(text.charAt(first));
    // A first pass over whole code points, so text that needs no escape is returned as it is.
    for (std::int32_t i = 0; i < n && !needed; i = text.moveIndex32(i, 1))
        needed = escapedIn(text.char32At(i), type);
    if (!needed)
        return text;
    UnicodeString result;
    for (std::int32_t i = 0; i < n;) {
        const UChar32 c = text.char32At(i);
        const std::int32_t next = text.moveIndex32(i, 1);
        // The limit on c discounts the cut-off cast: U+10031 would look like the digit "1" but is
        // a valid start.
        const bool badStart =
            type == escapeIdentifier && i == first && !is_nmstart(static_cast<char16_t>(c)) && c <= 0xFFFF;
        if (escapedIn(c, type) || (badStart && c != u'\\'))
            appendEscape(result, c, text, next);
        else
            result.append(c);
        i = next;
    }
    return result;
}

UnicodeString CSSParser::makeCssName(const UnicodeString& prefix, const UnicodeString& local)
{
    UnicodeString name;
    // "*|" is any namespace and a bare "|" (the bogus prefix) no namespace: neither is a prefix to escape.
    if (prefix.isBogus())
        name.append(u'|');
    else if (prefix == u"*")
        name.append(u"*|");
    else if (!prefix.isEmpty())
        name.append(escape(prefix, escapeIdentifier)).append(u'|');
    return name.append(escape(local, escapeIdentifier));
}

// Whether the whole of the name is one identifier. On success its escapes are resolved in place;
// on failure it is left alone. Unlike the tokenizer, it accepts a name that starts with "--".
bool CSSParser::checkIdent(UnicodeString& name)
{
    UnicodeString terminated(name);
    const char16_t* at = terminated.getTerminatedBuffer();
    if (at[0] == u'-' && (is_nmstart(at[1]) || at[1] == u'-'))
        at += 2;
    else if (is_nmstart(at[0]))
        ++at;
    else
        return false;
    // The first character taken may have been the backslash of an escape: read the escape whole.
    if (at[-1] == u'\\') {
        // Stepping back to the backslash lets skip_escape take all digits of a hex escape together
        // with the white space that ends it, which skipNameChars would stop at.
        --at;
        skip_escape(at);
    }
    bool escaped = terminated.indexOf(u'\\') >= 0;
    skipNameChars(at, false);
    // Reaching a NUL is not enough, as the name may hold one itself; comparing the distance walked
    // with the length refuses such a name.
    if (*at != 0 || at - terminated.getBuffer() != terminated.length())
        return false;
    if (escaped)
        name = unescape(name);
    return true;
}

// The level is counted before the comparison, so depth s_maxNesting is still allowed and the next
// one fails. Failing moves the parser to the end of the text, so the enclosing levels read the end
// token next.
CSSParser::NestingGuard::NestingGuard(CSSParser& parser) : m_parser(parser), m_ok(++parser.m_nesting <= s_maxNesting)
{
    if (!m_ok)
        parser.refuseRest(u"brackets, blocks or selectors nested deeper than 64", parser.m_token.get());
}

void CSSParser::refuseRest(const UnicodeString& why, const CSSToken* token)
{
    // Several guards can fail in one sheet, but the limit is reported once.
    if (!m_limitReported) {
        m_limitReported = true;
        parseError(QmEngineErrorCode::CssLimitReached, token, why);
    }
    m_cursor = m_start + m_text.length();
    m_tokenStart = m_cursor;
    // A token still pushed back would be returned before the end, so it is dropped with the rest.
    m_pushBack = false;
}

} // namespace GyrEngine
