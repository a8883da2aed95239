/*
 * Turns the text of a path or reference into escaped URI text and back, and brings local paths
 * into a form that can be compared. toUriText picks one of two escapers: fileUriOfPath takes the
 * text as a plain file name, escapeReference as a URI that may already hold escapes. canonicalPath
 * goes through absoluteLocalPath, and its result is the form isWithin expects on both sides.
 */
#include "uri/UriText.h"

#include <filesystem>
#include <system_error>

namespace ZuCommonNS::uritext {

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have tested `c` with isHex: any other character falls to the last line and gives
// a meaningless number.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isUnreserved(char c)
{
    return isAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelim(char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Takes the byte unsigned, so that one above 7F still gives a valid index: the UTF-8 bytes C3 A9
// become %C3%A9.
void appendEscaped(std::string& out, unsigned char c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

// Length of a scheme and its ":" at the start of the text, or 0. One letter is no scheme: "c:" is a drive.
std::size_t schemeLength(std::string_view text)
{
    if (text.empty() || !isAlpha(text[0]))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':')
            return i >= 2 ? i + 1 : 0;
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

std::string escapeReference(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Brackets belong only to an IP literal in the authority.
    std::size_t authorityEnd = 0;
    std::size_t scheme = schemeLength(text);
    if (text.substr(scheme).starts_with("//")) {
        authorityEnd = text.find_first_of("/?#", scheme + 2);
        if (authorityEnd == std::string_view::npos)
            authorityEnd = text.size();
    }
    bool inFragment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A complete escape is kept, so a%20b does not become a%2520b, while a lone "%" becomes
        // %25. The first "#" starts the fragment and later ones are escaped.
        bool keep = isUnreserved(c) || isSubDelim(c) || c == ':' || c == '/' || c == '?' || c == '@';
        if (c == '%')
            keep = i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
        else if (c == '#') {
            keep = !inFragment;
            inFragment = true;
        } else if (c == '[' || c == ']')
            keep = i < authorityEnd;
        if (keep)
            out += c;
        else
            appendEscaped(out, static_cast<unsigned char>(c));
    }
    return out;
}

// Unlike escapeReference, escapes every "%", "?" and "#", as they are ordinary characters of a
// file name: a%20b becomes a%2520b, which percentDecode turns back into the same name.
std::string escapePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size() + 8);
    for (char c : path) {
        if (isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/')
            out += c;
        else
            appendEscaped(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::string fileUriOfPath(const std::string& path)
{
    return "file://" + escapePath(absoluteLocalPath(path));
}

} // namespace

std::string toLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string toUriText(const UnicodeString& text, ZuUriKind kind)
{
    std::string bytes;
    text.toUTF8String(bytes);
    if (bytes.empty())
        return {};
    switch (kind) {
    case ZuUriKind::Path:
        return fileUriOfPath(bytes);
    case ZuUriKind::PathOrUri:
        if (schemeLength(bytes) == 0 && bytes.starts_with('/'))
            return fileUriOfPath(bytes);
        return escapeReference(bytes);
    case ZuUriKind::Reference:
    case ZuUriKind::Resource:
        break;
    }
    return escapeReference(bytes);
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string absoluteLocalPath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    // Without a readable current folder the path is taken from the root, so the result is absolute
    // in either case.
    if (ec)
        return "/" + path;
    std::string joined = (cwd / path).string();
    if (path.ends_with('/') && !joined.ends_with('/'))
        joined += '/';
    return joined;
}

std::optional<std::string> canonicalPath(const std::string& path)
{
    // An empty path would otherwise come out as the current folder.
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absoluteLocalPath(path), ec);
    if (ec)
        return std::nullopt;
    std::string out = canonical.lexically_normal().string();
    // isWithin looks for the "/" right after the folder's name, so a trailing one has to go; the
    // root keeps its own.
    while (out.size() > 1 && out.ends_with('/'))
        out.pop_back();
    return out;
}

bool isWithin(const std::string& path, const std::string& folder)
{
    if (path == folder || folder == "/")
        return true;
    // With the folder /docs, /docs/a passes and /docs2/a fails, since its character at index 5 is
    // "2". The root needs the case above because its name already ends in the separator.
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

} // namespace ZuCommonNS::uritext
