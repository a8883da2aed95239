/*
 * Parses, normalizes and resolves URIs with uriparser and answers questions about them. The
 * constructors escape their text and get their state from assign, which sets text, scheme, host,
 * authority flag and validity together. No parse tree is kept: methods that need the path parse
 * m_text again. Local files are compared by canonical path, other URIs by their normalized text.
 * The process-wide fetch settings at the end are independent atomics.
 */
#include "common/ZuUri.h"

#include "uri/UriText.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <link.h>
#include <system_error>
#include <unicode/locid.h>
#include <uriparser/Uri.h>

namespace ZuCommonNS {

namespace {

// A negative value means unset, and the getters then answer a default: 30, 0, 1, 300 and
// 536870912, in the order of these variables. Setting a negative value brings the default back.
std::atomic<std::int32_t> s_connectTimeout{-1};
std::atomic<std::int32_t> s_connectRetries{-1};
std::atomic<std::int32_t> s_connectBackoff{-1};
std::atomic<std::int32_t> s_transferLimit{-1};
std::atomic<std::int64_t> s_sizeLimit{-1};

constexpr std::int32_t DefaultConnectTimeout = 30;
constexpr std::int32_t DefaultTransferLimit = 300;
constexpr std::int64_t DefaultSizeLimit = std::int64_t(512) << 20;

// An absent component and an empty one both give an empty string, which is why assign tests the
// host pointer itself for the authority.
std::string range(const UriTextRangeA& r)
{
    if (!r.first || !r.afterLast)
        return {};
    return std::string(r.first, r.afterLast);
}

// A parsed URI that frees itself.
struct ParsedUri
{
    // After parsing, the ranges in uri point into the parsed text, so that string must outlive
    // this object. Zero initialization lets the destructor run on an object that never parsed
    // anything.
    UriUriA uri{};
    bool ok = false;

    explicit ParsedUri(const std::string& text)
    {
        const char* errorPos = nullptr;
        ok = uriParseSingleUriA(&uri, text.c_str(), &errorPos) == URI_SUCCESS;
    }
    ParsedUri() = default;
    ParsedUri(const ParsedUri&) = delete;
    ParsedUri& operator=(const ParsedUri&) = delete;
    ~ParsedUri() { uriFreeUriMembersA(&uri); }

    std::string toString() const
    {
        int chars = 0;
        if (uriToStringCharsRequiredA(&uri, &chars) != URI_SUCCESS)
            return {};
        std::string out(std::size_t(chars) + 1, '\0');
        if (uriToStringA(out.data(), &uri, chars + 1, nullptr) != URI_SUCCESS)
            return {};
        out.resize(std::strlen(out.c_str()));
        return out;
    }
};

// A relative base cannot take part in RFC 3986 resolution; it is given a stand-in scheme and authority for the time
// of the resolution, which are taken off again afterwards.
constexpr std::string_view RelativeBasePrefix = "zu-relative://base";

std::string resolveReference(const std::string& base, const std::string& reference)
{
    const bool relativeBase = ParsedUri(base).uri.scheme.first == nullptr;
    std::string absoluteBase = base;
    if (relativeBase)
        absoluteBase = std::string(RelativeBasePrefix) + (base.starts_with('/') ? "" : "/") + base;
    ParsedUri b(absoluteBase), r(reference);
    if (!b.ok || !r.ok)
        return {};
    ParsedUri resolved;
    if (uriAddBaseUriA(&resolved.uri, &r.uri, &b.uri) != URI_SUCCESS)
        return {};
    std::string text = resolved.toString();
    if (relativeBase && text.starts_with(RelativeBasePrefix)) {
        text.erase(0, RelativeBasePrefix.size());
        // "a/b" resolved against "a/" came back as "/a/b"; a base that did not start at the root gives a relative
        // result again.
        if (!base.starts_with('/') && text.starts_with('/'))
            text.erase(0, 1);
    }
    return text;
}

} // namespace

ZuUri::ZuUri(const UnicodeString& text, ZuUriKind kind, const ZuUriCatalog* catalog)
{
    UnicodeString trimmed(text);
    trimmed.trim();
    if (catalog) {
        UnicodeString mapped = catalog->resolveUri(trimmed);
        if (!mapped.isEmpty()) {
            trimmed = mapped;
            // The catalog's answer is read as a reference, whatever kind the original text had.
            kind = ZuUriKind::Reference;
        }
    }
    assign(uritext::toUriText(trimmed, kind));
}

ZuUri::ZuUri(const ZuUri& base, const UnicodeString& reference, const ZuUriCatalog* catalog)
{
    UnicodeString trimmed(reference);
    trimmed.trim();
    // The catalog is asked twice: here with the reference as written, where a hit makes the base
    // irrelevant, and at the end with the resolved URI.
    if (catalog) {
        UnicodeString mapped = catalog->resolveUri(trimmed);
        if (!mapped.isEmpty()) {
            assign(uritext::toUriText(mapped, ZuUriKind::Reference));
            return;
        }
    }
    std::string ref = uritext::toUriText(trimmed, ZuUriKind::Reference);
    ZuUri relative;
    relative.assign(ref);
    // An absolute reference needs no base, and with an empty, data or invalid base the reference
    // stands on its own.
    if (relative.isAbsolute() || base.isEmpty() || base.isDataScheme() || !base.isValid()) {
        *this = relative;
    } else {
        std::string resolved = resolveReference(base.m_text, ref);
        if (resolved.empty() && !ref.empty())
            *this = relative;
        else
            assign(resolved);
    }
    if (catalog && !isEmpty()) {
        UnicodeString mapped = catalog->resolveUri(toString());
        if (!mapped.isEmpty())
            assign(uritext::toUriText(mapped, ZuUriKind::Reference));
    }
}

// The fields are reset first, so nothing of the old URI survives a failed parse. The argument must
// not refer to m_text, which is cleared before the text is parsed. Empty text gives a valid, empty
// URI.
void ZuUri::assign(const std::string& escaped)
{
    m_text.clear();
    m_scheme.clear();
    m_host.clear();
    m_hasAuthority = false;
    m_valid = true;
    if (escaped.empty())
        return;
    ParsedUri parsed(escaped);
    if (!parsed.ok) {
        // Kept as written so that messages can show it; it opens nothing.
        m_text = escaped;
        m_valid = false;
        return;
    }
    // Normalizing lower-cases the scheme and host and folds dot segments, "/a/../b" into "/b", so
    // such spellings compare equal in isSameFile. The ranges must be read while parsed is alive.
    uriNormalizeSyntaxA(&parsed.uri);
    m_scheme = uritext::toLower(range(parsed.uri.scheme));
    m_host = uritext::toLower(range(parsed.uri.hostText));
    m_hasAuthority = parsed.uri.hostText.first != nullptr;
    m_text = parsed.toString();
    // "file:/x" and "file:///x" name the same file; the second is the form everyone writes.
    if (m_scheme == "file" && !m_hasAuthority && m_text.starts_with("file:/") && !m_text.starts_with("file://"))
        m_text.insert(5, "//");
}

UnicodeString ZuUri::toString() const
{
    return UnicodeString::fromUTF8(m_text);
}

bool ZuUri::isLocalFile() const
{
    if (!m_valid || m_text.empty())
        return false;
    // A reference with no scheme counts as a local path. A URI that failed to parse is neither
    // local nor remote: its scheme stays empty and the check above refuses it.
    if (m_scheme.empty())
        return true;
    return m_scheme == "file" && (m_host.empty() || m_host == "localhost");
}

bool ZuUri::isRemote() const
{
    if (m_scheme.empty() || m_scheme == "data")
        return false;
    if (m_scheme == "file")
        return !m_host.empty() && m_host != "localhost";
    return true;
}

std::string ZuUri::getLocalPathBytes() const
{
    if (!isLocalFile())
        return m_text;
    ParsedUri parsed(m_text);
    std::string path;
    if (parsed.ok) {
        // The path alone: no query, no fragment.
        for (UriPathSegmentA* s = parsed.uri.pathHead; s; s = s->next) {
            if (!path.empty() || parsed.uri.absolutePath || m_hasAuthority || !m_scheme.empty())
                path += '/';
            path += range(s->text);
        }
        if (parsed.uri.pathHead == nullptr && (parsed.uri.absolutePath || m_hasAuthority))
            path.assign(1, '/');
    }
    return uritext::percentDecode(path);
}

UnicodeString ZuUri::getLocalPath() const
{
    return UnicodeString::fromUTF8(getLocalPathBytes());
}

UnicodeString ZuUri::getExtension() const
{
    ParsedUri parsed(m_text);
    if (!parsed.ok || m_scheme == "data")
        return {};
    std::string last;
    for (UriPathSegmentA* s = parsed.uri.pathHead; s; s = s->next)
        last = range(s->text);
    last = uritext::percentDecode(last);
    // Only the last segment counts, so "/v1.2/readme" has no extension, and neither has "readme.";
    // "a.tar.GZ" gives "gz".
    std::size_t dot = last.rfind('.');
    if (dot == std::string::npos || dot + 1 == last.size())
        return {};
    UnicodeString ext = UnicodeString::fromUTF8(last.substr(dot + 1));
    return ext.toLower(icu::Locale::getRoot());
}

UnicodeString ZuUri::getFragment() const
{
    // In a valid URI a literal hash can only start the fragment; one inside a path is written %23.
    std::size_t hash = m_text.find('#');
    if (hash == std::string::npos)
        return {};
    return UnicodeString::fromUTF8(uritext::percentDecode(m_text.substr(hash + 1)));
}

ZuUri ZuUri::withoutFragment() const
{
    std::size_t hash = m_text.find('#');
    if (hash == std::string::npos)
        return *this;
    ZuUri out;
    out.assign(m_text.substr(0, hash));
    return out;
}

bool ZuUri::isFileExists() const
{
    if (!isLocalFile())
        return false;
    // With an error code, a failed lookup answers false where the other overload would throw.
    std::error_code ec;
    return std::filesystem::exists(uritext::absoluteLocalPath(getLocalPathBytes()), ec);
}

bool ZuUri::isSameFile(const ZuUri& other) const
{
    if (isLocalFile() && other.isLocalFile()) {
        auto a = uritext::canonicalPath(getLocalPathBytes());
        auto b = uritext::canonicalPath(other.getLocalPathBytes());
        // A path for which canonicalPath gives nothing equals no file, not even itself.
        return a && b && *a == *b;
    }
    return withoutFragment().m_text == other.withoutFragment().m_text;
}

bool ZuUri::isDescendantOrSelf(const ZuUri& reference) const
{
    if (!isLocalFile() || !reference.isLocalFile())
        return false;
    auto target = uritext::canonicalPath(getLocalPathBytes());
    std::string referencePath = reference.getLocalPathBytes();
    auto self = uritext::canonicalPath(referencePath);
    if (!target || !self)
        return false;
    if (*target == *self)
        return true;
    // The folder of the reference as it was named: a document reached through a link to elsewhere still bounds
    // the folder that its relative references resolve in.
    std::filesystem::path folder = referencePath.ends_with('/')
                                       ? std::filesystem::path(uritext::absoluteLocalPath(referencePath))
                                       : std::filesystem::path(uritext::absoluteLocalPath(referencePath)).parent_path();
    // For a reference "/d/a.xml" the folder is "/d"; for "/d/s/" it is that folder itself.
    // isWithin gets canonical paths on both sides, so different spellings of one place still
    // match.
    auto canonicalFolder = uritext::canonicalPath(folder.string());
    return canonicalFolder && uritext::isWithin(*target, *canonicalFolder);
}

UnicodeString ZuUri::unescape(const UnicodeString& text)
{
    std::string bytes;
    text.toUTF8String(bytes);
    return UnicodeString::fromUTF8(uritext::percentDecode(bytes));
}

UnicodeString ZuUri::toDirectory(const UnicodeString& path, char16_t separator)
{
    UnicodeString out(path);
    if (out.isEmpty() || out.charAt(out.length() - 1) != separator)
        out.append(separator);
    return out;
}

ZuUri ZuUri::fromLocalPath(const std::string& path)
{
    return ZuUri(UnicodeString::fromUTF8(uritext::absoluteLocalPath(path)), ZuUriKind::Path);
}

namespace {

struct ModuleSearch
{
    std::string prefix;
    std::string found;
};

int findModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    // The main program is listed with an empty name and is skipped. Returning non-zero ends the
    // iteration, so the first match wins.
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    std::filesystem::path path(info->dlpi_name);
    if (path.filename().string().starts_with(search->prefix)) {
        search->found = path.string();
        return 1;
    }
    return 0;
}

} // namespace

ZuUri ZuUri::getModuleUri(const UnicodeString& library, const UnicodeString& relative)
{
    ModuleSearch search;
    library.toUTF8String(search.prefix);
    // An empty prefix would match the first named module, since starts_with accepts it.
    if (search.prefix.empty())
        return {};
    dl_iterate_phdr(findModule, &search);
    if (search.found.empty())
        return {};
    std::string rel;
    relative.toUTF8String(rel);
    std::filesystem::path folder = std::filesystem::path(uritext::absoluteLocalPath(search.found)).parent_path();
    // With "/opt/lib/libx.so" found, "data/s.xml" gives "/opt/lib/data/s.xml"; an absolute path in
    // rel would replace the folder.
    return fromLocalPath((folder / rel).string());
}

void ZuUri::setInternetConnectTimeout(std::int32_t seconds)
{
    s_connectTimeout = seconds;
}
void ZuUri::setInternetConnectRetries(std::int32_t retries)
{
    s_connectRetries = retries;
}
void ZuUri::setInternetConnectBackoff(std::int32_t seconds)
{
    s_connectBackoff = seconds;
}
void ZuUri::setInternetTransferLimit(std::int32_t seconds)
{
    s_transferLimit = seconds;
}
void ZuUri::setFetchSizeLimit(std::int64_t bytes)
{
    s_sizeLimit = bytes;
}
std::int32_t ZuUri::getInternetConnectTimeout()
{
    // A single read into v keeps the test and the answer on the same value if another thread sets
    // it in between.
    std::int32_t v = s_connectTimeout;
    return v < 0 ? DefaultConnectTimeout : v;
}
std::int32_t ZuUri::getInternetConnectRetries()
{
    std::int32_t v = s_connectRetries;
    return v < 0 ? 0 : v;
}
std::int32_t ZuUri::getInternetConnectBackoff()
{
    std::int32_t v = s_connectBackoff;
    return v < 0 ? 1 : v;
}
std::int32_t ZuUri::getInternetTransferLimit()
{
    std::int32_t v = s_transferLimit;
    return v < 0 ? DefaultTransferLimit : v;
}
std::int64_t ZuUri::getFetchSizeLimit()
{
    std::int64_t v = s_sizeLimit;
    return v < 0 ? DefaultSizeLimit : v;
}

} // namespace ZuCommonNS
