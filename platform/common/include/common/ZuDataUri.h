// A data URI (RFC 2397): "data:" media type, parameters, an optional ";base64", a comma and the data.
//
// Made from any text; isDataUri tells whether the text was one. The media type is lower-cased; a data URI without one
// is "text/plain" in US-ASCII, as the RFC says. A fragment "#page=N" or "#page=N-M" selects pages of a paginated image.
#pragma once

#include "common/ZuUri.h"

#include <string>
#include <utility>
#include <vector>

namespace ZuCommonNS {

class ZuDataUri
{
public:
    ZuDataUri() = default;
    explicit ZuDataUri(const UnicodeString& text, ZuUriKind kind = ZuUriKind::PathOrUri,
                       const ZuUriCatalog* catalog = nullptr);
    // `text` resolved against `base` first: a relative text is no data URI, an absolute one is read as it is.
    ZuDataUri(const ZuUri& base, const UnicodeString& text, ZuUriKind kind = ZuUriKind::PathOrUri,
              const ZuUriCatalog* catalog = nullptr);
    explicit ZuDataUri(const ZuUri& uri);

    bool isDataUri() const { return m_isData; }
    const ZuUri& getUri() const { return m_uri; }
    // Lower-case, without parameters: "image/png".
    const UnicodeString& getMediaType() const { return m_mediaType; }
    // A parameter of the media type by its lower-case name ("charset"); empty when absent.
    UnicodeString getParameter(const UnicodeString& name) const;
    UnicodeString getCharset() const { return getParameter(u"charset"); }
    bool isBase64() const { return m_base64; }
    // The data part as written: from after the comma to the fragment, still escaped.
    const UnicodeString& getData() const { return m_data; }
    // The first and last page asked for by the fragment; {0, 0} when none.
    std::pair<int, int> getPageNumber() const { return m_pages; }

    // The bytes of the data: base64-decoded or percent-decoded. False when base64 data is malformed.
    bool decode(std::string& bytes) const;

    // Base64 of bytes, without line breaks; and back (white space ignored, false on any other stray character).
    static std::string encodeBase64(std::string_view bytes);
    static bool decodeBase64(std::string_view text, std::string& bytes);

private:
    void parse();

    ZuUri m_uri;
    bool m_isData = false;
    bool m_base64 = false;
    UnicodeString m_mediaType;
    std::vector<std::pair<UnicodeString, UnicodeString>> m_parameters;
    UnicodeString m_data;
    std::pair<int, int> m_pages{0, 0};
};

} // namespace ZuCommonNS
