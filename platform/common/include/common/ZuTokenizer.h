// Splits property-value text into tokens.
//
// Three grammars: xsl (XSL-FO expressions), css (CSS values) and cssCalc (inside calc(), where + and - are
// operators only between blanks). A token is read either as a code (nextToken) or as a value (nextTokenValue):
//   names        code tokenName (-4), value a keyword; in CSS a name may start with '-' ("-zu-foo")
//   numbers      code tokenNumber (-2), value an integer or real with its unit ("12pt", "50%", "1.5"); a number with
//                an unknown unit is a raw string
//   strings      code tokenString (-3), value a quoted string without its quotes; escapes are resolved
//   colours      code tokenColor (-5), value a colour: "#rgb", "#rrggbb", "#rrggbbaa" ("#" and anything else is a
//                delimiter followed by a name)
//   url(...)     code tokenUri (-6) in CSS, value a URI string; in XSL url(...) is a function like any other
//   other        the character's own code, value a delimiter ("(", ",", "/")
//   end          code tokenEnd (-1), value null
// White space separates tokens and is not a token. The tokenizer is a small copyable cursor: copy it to look ahead.
// After pushBack() the next read answers the last token again.
#pragma once

#include "common/ZuValue.h"

namespace ZuCommonNS {

class ZuTokenizer
{
public:
    enum TokenizerType : int
    {
        xsl = 0,
        css = 1,
        cssCalc = 2
    };
    enum TokenCode : int
    {
        tokenEnd = -1,
        tokenNumber = -2,
        tokenString = -3,
        tokenName = -4,
        tokenColor = -5,
        tokenUri = -6
    };

    ZuTokenizer(const UnicodeString& text, TokenizerType type = xsl);
    ZuTokenizer(const UnicodeString& text, int type) : ZuTokenizer(text, static_cast<TokenizerType>(type)) {}

    // The code of the next token (see TokenCode, else the character).
    int nextToken();
    // The next token as a value; `signedNumber` lets a '+' or '-' directly before a number belong to it.
    ZuValue nextTokenValue(bool signedNumber = false);
    ZuValue nextTokenValueSigned() { return nextTokenValue(true); }
    // As nextTokenValue, but a name directly followed by '(' is read with its balanced argument list as one raw
    // string ("rgb(1, 2, 3)"), and a '(' as the balanced group it opens ("(a, b)"). With `typedUrl`, url(...) gives
    // a URI value rather than its text.
    ZuValue nextTokenValueFunc(bool typedUrl = false);
    // An expression up to the next ',' or ';' outside parentheses, or to the end: a single token as its value,
    // several as a raw string of their text (trimmed). The separator is not consumed.
    ZuValue nextTokenValueExp();
    // The raw text up to the separator, which is consumed; `trim` removes white space around it. A blank
    // separator stands for any run of white space, and leading white space is skipped. Empty at the end.
    UnicodeString nextSeparatedValue(char16_t separator, bool trim = false);
    // Skips blanks and consumes the character when it is next; answers whether it did.
    bool skipSeparator(char16_t separator);
    // Skips blanks; answers whether text remains.
    bool hasMoreTokens();

    // The next read answers the last token again.
    void pushBack() noexcept { m_pushBack = true; }
    bool isPushBack() const noexcept { return m_pushBack; }
    void setPushBack(bool on) noexcept { m_pushBack = on; }

    TokenizerType getType() const noexcept { return m_type; }
    void setType(TokenizerType type) noexcept { m_type = type; }
    int getLastToken() const noexcept { return m_lastCode; }
    const ZuValue& getLastTokenValue() const noexcept { return m_lastValue; }
    // The text of the last token as written.
    UnicodeString getLastTokenText() const;
    std::int32_t getPosition() const noexcept { return m_position; }
    void setPosition(std::int32_t position) noexcept;
    std::int32_t getLastTokenStart() const noexcept { return m_lastStart; }
    const UnicodeString& getText() const noexcept { return m_text; }
    bool isCSS() const noexcept { return m_type != xsl; }

private:
    void read(bool signedNumber);
    void skipBlanks();
    UChar32 peek(std::int32_t offset = 0) const;
    bool startsName(std::int32_t at) const;
    bool startsNumber(std::int32_t at, bool signedNumber) const;
    void readName();
    void readNumber();
    void readString(char16_t quote);
    void readHash();
    void readUrl(std::int32_t start);

    UnicodeString m_text;
    TokenizerType m_type;
    std::int32_t m_position = 0;
    std::int32_t m_lastStart = 0;
    std::int32_t m_lastEnd = 0;
    int m_lastCode = tokenEnd;
    bool m_pushBack = false;
    ZuValue m_lastValue;
};

} // namespace ZuCommonNS
