#include "uri/HttpFetch.h"

#include "common/ZuLoadedLibrary.h"

#include <chrono>
#include <curl/curl.h>
#include <optional>
#include <string>
#include <thread>
#include <unicode/locid.h>

namespace ZuCommonNS::http {

namespace {

struct Sink
{
    std::string* body;
    std::int64_t limit;
    bool tooLarge = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    std::size_t n = size * count;
    // Counted after decompression, so a small compressed answer cannot unpack past the limit.
    if (std::int64_t(sink->body->size() + n) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body->append(data, n);
    return n;
}

// libcurl and the entry points the fetch calls. The library, with the many it needs for TLS, name lookup and
// authentication, is loaded when a document first names a remote resource, not with the engine: binding all of
// their symbols took a third of the start-up of every run, most of which fetch nothing.
struct Curl
{
    static constexpr const char* s_soname = "libcurl.so.4";

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

// The library once loaded and initialised, or why it cannot be used: it cannot be loaded, lacks an entry point or
// fails to initialise. Either is settled on the first fetch and holds for the life of the process; the library stays
// loaded, as a library linked in would.
struct Loaded
{
    std::optional<Curl> entries;
    std::string failure; // the loader's or the library's reason, when there are no entries
};

const Loaded& curl()
{
    static const Loaded loaded = []() -> Loaded {
        static ZuLoadedLibrary library(Curl::s_soname);
        if (!library.isLoaded())
            return {std::nullopt, library.failure()};
        Curl entries;
        if (!library.bind("curl_global_init", entries.globalInit) ||
            !library.bind("curl_easy_init", entries.easyInit) ||
            !library.bind("curl_easy_cleanup", entries.easyCleanup) ||
            !library.bind("curl_easy_setopt", entries.easySetopt) ||
            !library.bind("curl_easy_perform", entries.easyPerform) ||
            !library.bind("curl_easy_getinfo", entries.easyGetinfo) ||
            !library.bind("curl_easy_strerror", entries.easyStrerror)) {
            std::string reason = library.failure();
            library.unload();
            return {std::nullopt, reason};
        }
        // A library that did not initialise makes no transfer; it is kept loaded, since a partial initialisation may
        // have left something of it in place.
        if (CURLcode code = entries.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            const char* reason = entries.easyStrerror(code);
            return {std::nullopt, reason ? reason : ""};
        }
        return {entries, {}};
    }();
    return loaded;
}

struct Easy
{
    const Curl& curl;
    CURL* handle = curl.easyInit();
    ~Easy()
    {
        if (handle)
            curl.easyCleanup(handle);
    }
};

bool isTransient(CURLcode code, long status)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    case CURLE_OK:
        return status == 429 || status >= 500;
    default:
        return false;
    }
}

// Splits "text/css; charset=UTF-8" into the lower-case media type and the charset.
void readContentType(const char* header, ZuUri::ContentInfo& info)
{
    if (!header)
        return;
    std::string text(header);
    std::size_t semicolon = text.find(';');
    std::string type = text.substr(0, semicolon);
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    info.contentType = UnicodeString::fromUTF8(type).toLower(icu::Locale::getRoot());
    while (semicolon != std::string::npos) {
        std::size_t next = text.find(';', semicolon + 1);
        std::string parameter = text.substr(semicolon + 1, next == std::string::npos ? next : next - semicolon - 1);
        std::size_t start = parameter.find_first_not_of(' ');
        std::size_t equals = parameter.find('=');
        if (start != std::string::npos && equals != std::string::npos) {
            UnicodeString name = UnicodeString::fromUTF8(parameter.substr(start, equals - start));
            if (name.toLower(icu::Locale::getRoot()) == u"charset") {
                std::string value = parameter.substr(equals + 1);
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                info.charset = UnicodeString::fromUTF8(value).trim();
            }
        }
        semicolon = next;
    }
}

} // namespace

bool fetch(const ZuUri& uri, ZuUri::ContentInfo& info, std::string& body, Method method)
{
    const Loaded& library = curl();
    if (!library.entries) {
        info.status = ZuOpenStatus::Failed;
        info.message = UnicodeString(u"Cannot load the network library ") + UnicodeString::fromUTF8(Curl::s_soname);
        if (!library.failure.empty())
            info.message += u": " + UnicodeString::fromUTF8(library.failure);
        return false;
    }
    const Curl& c = *library.entries;
    const std::int32_t connectTimeout = info.timeout >= 0 ? info.timeout : ZuUri::getInternetConnectTimeout();
    const std::int32_t retries = info.retries >= 0 ? info.retries : ZuUri::getInternetConnectRetries();
    const std::int32_t backoff = info.backoff >= 0 ? info.backoff : ZuUri::getInternetConnectBackoff();
    const std::int32_t transferLimit = ZuUri::getInternetTransferLimit();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(transferLimit);

    for (std::int32_t attempt = 0;; ++attempt) {
        Easy easy{c};
        if (!easy.handle) {
            info.status = ZuOpenStatus::Failed;
            info.message = u"Cannot start a network transfer";
            return false;
        }
        body.clear();
        Sink sink{&body, ZuUri::getFetchSizeLimit()};
        CURL* h = easy.handle;
        c.easySetopt(h, CURLOPT_URL, uri.getText().c_str());
        c.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        c.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        c.easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        c.easySetopt(h, CURLOPT_MAXREDIRS, 10L);
        c.easySetopt(h, CURLOPT_NOSIGNAL, 1L);
        c.easySetopt(h, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
        c.easySetopt(h, CURLOPT_TIMEOUT, long(transferLimit));
        c.easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.limit));
        c.easySetopt(h, CURLOPT_ACCEPT_ENCODING, "");
        c.easySetopt(h, CURLOPT_USERAGENT, "Gyr/7");
        c.easySetopt(h, CURLOPT_WRITEFUNCTION, writeBody);
        c.easySetopt(h, CURLOPT_WRITEDATA, &sink);
        if (method == Method::Head)
            c.easySetopt(h, CURLOPT_NOBODY, 1L);
        if (info.ignoreCertificateErrors) {
            c.easySetopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
            c.easySetopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        }

        CURLcode code = c.easyPerform(h);
        long status = 0;
        c.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
        info.httpStatus = std::int32_t(status);
        char* effective = nullptr;
        if (c.easyGetinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            info.finalUri = UnicodeString::fromUTF8(effective);
        char* contentType = nullptr;
        if (c.easyGetinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK)
            readContentType(contentType, info);

        if (code == CURLE_OK && status < 400) {
            info.status = ZuOpenStatus::Opened;
            info.message.remove();
            return true;
        }
        if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            info.status = ZuOpenStatus::TooLarge;
            info.message = UnicodeString(u"Resource too large: ") + uri.toString();
            return false;
        }
        info.status = code == CURLE_OPERATION_TIMEDOUT ? ZuOpenStatus::TimedOut : ZuOpenStatus::Failed;
        info.message = code == CURLE_OK
                           ? UnicodeString(u"HTTP status ") + UnicodeString::fromUTF8(std::to_string(status))
                           : UnicodeString::fromUTF8(c.easyStrerror(code));
        if (attempt >= retries || !isTransient(code, status))
            return false;
        auto wait = std::chrono::seconds(std::int64_t(backoff) << std::min(attempt, 10));
        if (std::chrono::steady_clock::now() + wait >= deadline)
            return false;
        std::this_thread::sleep_for(wait);
    }
}

} // namespace ZuCommonNS::http
