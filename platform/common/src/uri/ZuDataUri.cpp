/*
 * Splits a data URI into media type, parameters, payload and page range, and converts between
 * bytes and base64. Each constructor here sets m_uri and then runs parse(), which reaches m_isData
 * = true only when the scheme and the comma are there. The payload is stored still escaped;
 * decode() undoes the percent escapes first and the base64 after them, on each call.
 */
#include "common/ZuDataUri.h"

#include "uri/UriText.h"

#include <unicode/locid.h>

namespace ZuCommonNS {

ZuDataUri::ZuDataUri(const UnicodeString& text, ZuUriKind kind, const ZuUriCatalog* catalog)
    : m_uri(text, kind, catalog)
{
    parse();
}

ZuDataUri::ZuDataUri(const ZuUri& base, const UnicodeString& text, ZuUriKind, const ZuUriCatalog* catalog)
    : m_uri(base, text, catalog)
{
    parse();
}

ZuDataUri::ZuDataUri(const ZuUri& uri) : m_uri(uri)
{
    parse();
}

void ZuDataUri::parse()
{
    if (!m_uri.isDataScheme())
        return;
    const std::string& text = m_uri.getText();
    std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return;
    std::size_t hash = text.find('#', comma);
    std::string header = text.substr(5, comma - 5); // after "data:"
    std::string data = text.substr(comma + 1, hash == std::string::npos ? std::string::npos : hash - comma - 1);

    // "image/png;name=a.png;base64": the media type, then parameters, then the base64 flag.
    std::vector<std::string> pieces;
    // Splitting comes before decoding, so an escaped %3B stays inside its parameter. Even an empty
    // header pushes one piece, which makes pieces[0] below valid.
    for (std::size_t start = 0;;) {
        std::size_t semicolon = header.find(';', start);
        pieces.push_back(uritext::percentDecode(header.substr(start, semicolon - start)));
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    const icu::Locale& root = icu::Locale::getRoot();
    m_mediaType = UnicodeString::fromUTF8(pieces[0]).trim().toLower(root);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        UnicodeString piece = UnicodeString::fromUTF8(pieces[i]).trim();
        if (i + 1 == pieces.size() && piece.caseCompare(u"base64", 0) == 0) {
            m_base64 = true;
            continue;
        }
        int32_t equals = piece.indexOf(u'=');
        if (equals < 0)
            continue;
        UnicodeString name(piece, 0, equals);
        m_parameters.emplace_back(name.trim().toLower(root), UnicodeString(piece, equals + 1).trim());
    }
    // "data:,A" gives text/plain with US-ASCII, while "data:;charset=utf-8,A" gets the same type
    // but keeps its own charset.
    if (m_mediaType.isEmpty()) {
        m_mediaType = u"text/plain";
        if (getParameter(u"charset").isEmpty())
            m_parameters.emplace_back(u"charset", u"US-ASCII");
    }
    m_data = UnicodeString::fromUTF8(data);

    UnicodeString fragment = m_uri.getFragment();
    // "page=3-7" gives {3, 7} and "page=5" gives {5, 5}; a missing or smaller end, as in
    // "page=5-2", falls back to the first page. The bound in the loops keeps a number below
    // 1000000000, which fits an int. A first page of 0 leaves m_pages alone.
    if (fragment.startsWith(u"page=")) {
        std::string pages;
        UnicodeString(fragment, 5).toUTF8String(pages);
        int first = 0, last = 0;
        std::size_t i = 0;
        while (i < pages.size() && pages[i] >= '0' && pages[i] <= '9' && first < 100000000)
            first = first * 10 + (pages[i++] - '0');
        last = first;
        if (i < pages.size() && pages[i] == '-') {
            last = 0;
            for (++i; i < pages.size() && pages[i] >= '0' && pages[i] <= '9' && last < 100000000;)
                last = last * 10 + (pages[i++] - '0');
        }
        if (first > 0)
            m_pages = {first, last < first ? first : last};
    }
    m_isData = true;
}

// Names are stored in lower case and compared exactly, so pass `name` in lower case. The first of
// duplicate parameters wins, and a missing one gives an empty string.
UnicodeString ZuDataUri::getParameter(const UnicodeString& name) const
{
    for (const auto& [key, value] : m_parameters)
        if (key == name)
            return value;
    return {};
}

bool ZuDataUri::decode(std::string& bytes) const
{
    bytes.clear();
    if (!m_isData)
        return false;
    std::string data;
    m_data.toUTF8String(data);
    // Base64 text can carry escapes too, such as %2B for "+", and decodeBase64 would reject the
    // "%".
    data = uritext::percentDecode(data);
    if (!m_base64) {
        bytes = std::move(data);
        return true;
    }
    return decodeBase64(data, bytes);
}

std::string ZuDataUri::encodeBase64(std::string_view bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left: "M" (77) gives the indexes 19 and 16 and so "TQ==", while two
    // bytes give three letters and one "=".
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= (unsigned char)bytes[i + 1] << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Takes the standard and the URL alphabets and skips blanks and line ends. Padding may be left
// out: "TQ" and "TQ==" both give "M". On false, `bytes` can hold what was decoded before the bad
// character.
bool ZuDataUri::decodeBase64(std::string_view text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    unsigned accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+' || c == '-')
            value = 62;
        else if (c == '/' || c == '_')
            value = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        else
            return false;
        if (padding)
            return false; // data after the padding
        // Only the low `bits` bits still matter; older ones shift out of the unsigned value. After
        // "TQ" it holds 1232 in 12 bits: the upper 8 give 77, and the last 4 are dropped.
        accumulator = (accumulator << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += char((accumulator >> bits) & 0xFF);
        }
    }
    return true;
}

} // namespace ZuCommonNS
