// Provisional: the identifier test of the CSS parser, until the style-sheet subsystem brings the tokenizer that
// owns it. It accepts the identifiers of the CSS syntax, escapes included.
#include "css/CSSParser.h"

namespace GyrEngine {

namespace {

bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

// An escape: a backslash and any character but a line break.
bool isEscape(const ZuCommonNS::UnicodeString& word, std::int32_t at)
{
    return word.charAt(at) == u'\\' && at + 1 < word.length() && word.charAt(at + 1) != u'\n';
}

} // namespace

bool CSSParser::checkIdent(ZuCommonNS::UnicodeString& word)
{
    const std::int32_t n = word.length();
    std::int32_t i = 0;
    if (i < n && word.charAt(i) == u'-')
        ++i;
    if (i < n && word.charAt(i) == u'-') {
        ++i; // a custom identifier: "--" may stand alone or take any name characters
    } else {
        if (i >= n)
            return false;
        if (isEscape(word, i))
            i += 2;
        else if (isNameStart(word.charAt(i)))
            ++i;
        else
            return false;
    }
    while (i < n) {
        if (isEscape(word, i))
            i += 2;
        else if (isNameChar(word.charAt(i)))
            ++i;
        else
            return false;
    }
    return true;
}

} // namespace GyrEngine
