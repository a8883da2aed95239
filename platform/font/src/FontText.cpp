#include "FontText.h"

#include <unicode/uchar.h>

namespace GyrFont {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string localPathOf(const UnicodeString& source)
{
    std::string text;
    source.toUTF8String(text);
    if (text.compare(0, 5, "file:") != 0)
        return text.find("://") == std::string::npos ? text : std::string();
    std::string path = text.substr(5);
    // file:///path and file://localhost/path name the same file; file:/path is the short form.
    if (path.compare(0, 2, "//") == 0) {
        std::size_t slash = path.find('/', 2);
        std::string host = path.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return std::string();
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hexDigit(path[i + 1]) >= 0 && hexDigit(path[i + 2]) >= 0) {
            decoded += char(hexDigit(path[i + 1]) * 16 + hexDigit(path[i + 2]));
            i += 2;
        } else if (path[i] == '?' || path[i] == '#') {
            break;
        } else {
            decoded += path[i];
        }
    }
    // A decoded NUL would cut the path short behind the caller's back.
    if (decoded.find('\0') != std::string::npos)
        return std::string();
    return decoded;
}

std::vector<FamilyName> splitFamilyList(const UnicodeString& family)
{
    std::vector<FamilyName> names;
    FamilyName current;
    char16_t quote = 0;
    auto flush = [&] {
        current.name.trim();
        if (!current.name.isEmpty())
            names.push_back(current);
        current = FamilyName();
    };
    for (int32_t i = 0; i < family.length(); ++i) {
        char16_t c = family.charAt(i);
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == u'\\' && i + 1 < family.length())
                current.name.append(family.charAt(++i));
            else
                current.name.append(c);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current.quoted = true;
        } else if (c == u',') {
            flush();
        } else {
            current.name.append(c);
        }
    }
    flush();
    return names;
}

UnicodeString familyKey(const UnicodeString& name)
{
    UnicodeString key(name);
    key.trim();
    return key.foldCase();
}

} // namespace GyrFont
