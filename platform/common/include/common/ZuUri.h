// A URI: what a document, a style sheet or the host names, resolved and ready to be opened.
//
// A ZuUri holds one URI reference in its escaped ASCII form. Texts are made into URIs by kind (ZuUriKind): a URI
// written in a document keeps its percent escapes, a local path has every special character escaped. A reference
// without a scheme stays relative until it is resolved against a base; opened as it is, it names a file relative to
// the current folder. Resolution follows RFC 3986 and may first pass through an XML catalog.
//
// Opening goes through the file gate (common/ZuFileGate.h), never around it: getIStream is the gate.
#pragma once

#include "common/ZuDefs.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace ZuCommonNS {

// How a text becomes a URI.
enum class ZuUriKind : int
{
    // A URI reference as a document writes it (href, url(), src): escapes are kept, characters that a URI cannot
    // hold (spaces, non-ASCII) are escaped as UTF-8.
    Reference = 2,
    // An option text naming a resource whose fragment carries parameters; read like a reference.
    Resource = 3,
    // The host's or a settings file's text: a URI when it has a scheme, an absolute local path when it starts with
    // "/", else a relative reference.
    PathOrUri = 4,
    // A local file path, relative to the current folder unless it starts with "/": nothing in it is an escape.
    Path = 5,
};

// What a URI asks of an XML catalog. The catalog object of the XML library implements it.
class ZuUriCatalog
{
public:
    virtual ~ZuUriCatalog() = default;
    // The URI that the catalog maps a reference to, or the empty text when it has no entry for it.
    virtual UnicodeString resolveUri(const UnicodeString& reference) const = 0;
};

// Why opening a resource gave no stream.
enum class ZuOpenStatus : int
{
    Opened,
    NotFound,        // no such file, or not a regular file
    Refused,         // the file-access limit does not allow it
    NetworkDisabled, // remote resources are switched off
    TooLarge,        // the resource passed the size limit
    TimedOut,        // the resource did not arrive within the time limit
    Failed,          // anything else: a bad URI, an HTTP error, an unknown scheme
};

class ZuUri
{
public:
    // The record of one fetch: limits going in, what the transport said coming out.
    struct ContentInfo
    {
        // Limits; -1 takes the process-wide setting.
        std::int32_t timeout = -1; // seconds to connect
        std::int32_t retries = -1; // further attempts after a failed one
        std::int32_t backoff = -1; // seconds before the first retry; doubled for each next one
        bool ignoreCertificateErrors = false;

        // Reports.
        UnicodeString contentType; // media type, lower-case, without parameters; empty when not known
        UnicodeString charset;     // the transport charset, as the server or the data URI gave it
        UnicodeString finalUri;    // the URI that was read, after redirections
        std::int32_t httpStatus = 0;
        ZuOpenStatus status = ZuOpenStatus::Failed;
        UnicodeString message; // what went wrong, for the caller's report
    };

    ZuUri() = default;
    explicit ZuUri(const UnicodeString& text, ZuUriKind kind = ZuUriKind::PathOrUri,
                   const ZuUriCatalog* catalog = nullptr);
    // `reference` (read as a URI reference) resolved against `base`; an absolute reference stands as it is. The
    // catalog, when given, may map the reference as written or as resolved.
    ZuUri(const ZuUri& base, const UnicodeString& reference, const ZuUriCatalog* catalog = nullptr);

    bool isEmpty() const { return m_text.empty(); }
    // The escaped URI text.
    UnicodeString toString() const;
    const std::string& getText() const { return m_text; }
    // False when the text could not be read as a URI reference at all.
    bool isValid() const { return m_valid; }

    // A URI with a scheme.
    bool isAbsolute() const { return !m_scheme.empty(); }
    // The scheme, lower-case, without ":".
    const std::string& getScheme() const { return m_scheme; }
    bool isFileScheme() const { return m_scheme == "file"; }
    bool isHttpScheme() const { return m_scheme == "http" || m_scheme == "https"; }
    bool isDataScheme() const { return m_scheme == "data"; }
    // Names a file of this machine: a file URI without a remote host, or a reference without a scheme.
    bool isLocalFile() const;
    // Reaches beyond this machine: any scheme but file and data, or a file URI naming another host.
    bool isRemote() const;

    // The path of a local file, unescaped; the URI text itself for other schemes.
    UnicodeString getLocalPath() const;
    std::string getLocalPathBytes() const;
    // The extension of the last path segment, lower-case, without the dot; empty when it has none.
    UnicodeString getExtension() const;
    // The fragment, unescaped, without "#".
    UnicodeString getFragment() const;
    // This URI without its fragment.
    ZuUri withoutFragment() const;

    bool isFileExists() const;
    // Both name the same local file (compared by canonical path), or are the same URI but for the fragment.
    bool isSameFile(const ZuUri& other) const;
    // This local file is `reference` itself or lies in the folder of `reference` or below it. Paths are compared in
    // canonical form: escapes decoded, "." and ".." resolved, symbolic links followed. A `reference` that ends in "/"
    // is a folder itself. False when either is not a local file.
    bool isDescendantOrSelf(const ZuUri& reference) const;

    // Opens the resource through the file gate; null when it cannot be read. `info` may be null.
    std::unique_ptr<std::istream> getIStream(ContentInfo* info = nullptr) const;
    // For an http(s) URI, asks the server where the resource really is and becomes that URI; true when it changed.
    bool checkRedirection(ContentInfo* info = nullptr);

    friend bool operator==(const ZuUri& a, const ZuUri& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const ZuUri& a, const ZuUri& b) { return a.m_text != b.m_text; }
    friend bool operator<(const ZuUri& a, const ZuUri& b) { return a.m_text < b.m_text; }

    // Percent-decodes a text, reading the bytes as UTF-8.
    static UnicodeString unescape(const UnicodeString& text);
    // A path that ends with the separator.
    static UnicodeString toDirectory(const UnicodeString& path, char16_t separator = u'/');
    // The file `relative` beside the loaded shared library whose file name starts with `library`
    // ("libGyrEngine.so"); empty when no such library is loaded.
    static ZuUri getModuleUri(const UnicodeString& library, const UnicodeString& relative);
    static ZuUri fromLocalPath(const std::string& path);

    // Process-wide network settings; a negative value restores the default.
    static void setInternetConnectTimeout(std::int32_t seconds);
    static void setInternetConnectRetries(std::int32_t retries);
    static void setInternetConnectBackoff(std::int32_t seconds);
    // The longest time one remote fetch may take, and the most bytes it may bring.
    static void setInternetTransferLimit(std::int32_t seconds);
    static void setFetchSizeLimit(std::int64_t bytes);
    static std::int32_t getInternetConnectTimeout();
    static std::int32_t getInternetConnectRetries();
    static std::int32_t getInternetConnectBackoff();
    static std::int32_t getInternetTransferLimit();
    static std::int64_t getFetchSizeLimit();

private:
    void assign(const std::string& escaped);

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    bool m_hasAuthority = false;
    bool m_valid = true;
};

} // namespace ZuCommonNS
