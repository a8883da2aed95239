/*
 * Opens resources after asking the limits in force on the calling thread. Scope and Tracing
 * objects push onto two thread-local stacks and pop when they end; check() puts a URI to the
 * limits, and checkAndTrace also tells the traces the answer. open() sends data URIs to the
 * decoder, local files through checkedLocalFile, and http addresses to http::fetch once the
 * verdict is Allowed. Outcomes go into the optional ContentInfo, and getIStream, readAll and
 * checkRedirection pass through the same checks.
 */
#include "common/ZuFileGate.h"

#include "common/ZuDataUri.h"
#include "common/ZuMemStream.h"
#include "uri/HttpFetch.h"
#include "uri/UriText.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace ZuCommonNS {

namespace {

// The limits in force on this thread, outermost first, and the traces that note what is asked for.
thread_local std::vector<ZuFileAccess> t_limits;
// Borrowed pointers: each trace has to outlive the Tracing object that put it here.
thread_local std::vector<ZuAccessTrace*> t_traces;

// The limits' verdict on a resource asked for, noted in every trace in force with whether a fetch of it checks the
// server's certificate. A fetch that ignores certificate errors ignores them on every redirection too, so an http
// address is as unchecked as an https one.
ZuAccessVerdict checkAndTrace(const ZuUri& uri, const ZuUri::ContentInfo* info = nullptr)
{
    const ZuAccessVerdict verdict = ZuFileGate::check(uri);
    const bool certificateChecked = !(uri.isHttpScheme() && info && info->ignoreCertificateErrors);
    for (ZuAccessTrace* trace : t_traces)
        trace->note(uri, verdict == ZuAccessVerdict::Allowed, certificateChecked);
    return verdict;
}

void report(ZuUri::ContentInfo* info, ZuOpenStatus status, const UnicodeString& message)
{
    if (!info)
        return;
    info->status = status;
    info->message = message;
}

UnicodeString verdictMessage(ZuAccessVerdict verdict, const ZuUri& uri)
{
    switch (verdict) {
    case ZuAccessVerdict::OutsideFolder:
        return UnicodeString(u"Outside the document's folder: ") + uri.toString();
    case ZuAccessVerdict::NoLocalReference:
        return UnicodeString(u"The document has no folder of its own: ") + uri.toString();
    case ZuAccessVerdict::NetworkDisabled:
        return UnicodeString(u"Network access is disabled: ") + uri.toString();
    case ZuAccessVerdict::Allowed:
        break;
    }
    return {};
}

// Records why a limit refused `uri`.
void reportRefusal(ZuUri::ContentInfo* info, ZuAccessVerdict verdict, const ZuUri& uri)
{
    // Both folder refusals share the status Refused and differ only in the message; a disabled
    // network has a status of its own.
    report(info, verdict == ZuAccessVerdict::NetworkDisabled ? ZuOpenStatus::NetworkDisabled : ZuOpenStatus::Refused,
           verdictMessage(verdict, uri));
}

// Applies the limits to a local file and finds what to open. Empty when refused or not a regular file.
std::string checkedLocalFile(const ZuUri& uri, ZuUri::ContentInfo* info)
{
    // Asked before the file system is touched, so a refused file is reported as refused whether or
    // not it exists.
    ZuAccessVerdict verdict = checkAndTrace(uri);
    if (verdict != ZuAccessVerdict::Allowed) {
        reportRefusal(info, verdict, uri);
        return {};
    }
    auto canonical = uritext::canonicalPath(uri.getLocalPathBytes());
    struct stat st
    {
    };
    if (!canonical || ::stat(canonical->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        report(info, ZuOpenStatus::NotFound, UnicodeString(u"No such file: ") + uri.getLocalPath());
        return {};
    }
    return *canonical;
}

} // namespace

// Numbers other than 1 and 2, negative ones included, mean Unrestricted.
ZuFileAccessMode ZuFileAccess::modeFromOption(int option)
{
    switch (option) {
    case 1:
        return ZuFileAccessMode::DescendantOrSelf;
    case 2:
        return ZuFileAccessMode::DescendantOrSelfOffline;
    default:
        return ZuFileAccessMode::Unrestricted;
    }
}

ZuAccessVerdict ZuFileAccess::check(const ZuUri& uri) const
{
    if (m_mode == ZuFileAccessMode::Unrestricted)
        return ZuAccessVerdict::Allowed;
    // Has to come before the next test, which allows whatever is not a local file. In plain
    // DescendantOrSelf mode an http address gets through there, since that mode limits local files
    // only.
    if (m_mode == ZuFileAccessMode::DescendantOrSelfOffline && (uri.isHttpScheme() || uri.isRemote()))
        return ZuAccessVerdict::NetworkDisabled;
    if (!uri.isLocalFile())
        return ZuAccessVerdict::Allowed;
    // A document read from a stream or from the network has no folder; taking none as "anywhere" would open every
    // local file to it.
    if (!m_reference.isLocalFile())
        return ZuAccessVerdict::NoLocalReference;
    return uri.isDescendantOrSelf(m_reference) ? ZuAccessVerdict::Allowed : ZuAccessVerdict::OutsideFolder;
}

// Stores a copy, so `access` may end before the Scope does. Another thread starts with no limits
// and needs a Scope of its own.
ZuFileGate::Scope::Scope(const ZuFileAccess& access)
{
    t_limits.push_back(access);
}

// Removes the last entry, whichever it is, so the Scopes of a thread must end in the reverse order
// of their start, as local variables do.
ZuFileGate::Scope::~Scope()
{
    t_limits.pop_back();
}

ZuFileGate::Tracing::Tracing(ZuAccessTrace& trace)
{
    t_traces.push_back(&trace);
}

ZuFileGate::Tracing::~Tracing()
{
    t_traces.pop_back();
}

// Tells whether the requests noted earlier would be answered the same way under the limits now in
// force. Refused ones count too: one that would be allowed by now makes the result false. It calls
// check() and not checkAndTrace, which would note the replay as new requests.
bool ZuAccessTrace::holdsNow(bool checkingCertificates) const
{
    for (const Entry& entry : m_entries) {
        if ((ZuFileGate::check(entry.uri) == ZuAccessVerdict::Allowed) != entry.allowed)
            return false;
        // A caller that wants certificates checked cannot rely on a fetch made without that check.
        if (checkingCertificates && entry.allowed && !entry.certificateChecked)
            return false;
    }
    return true;
}

// The first refusal, from the outermost limit inwards, decides, so an inner Scope can narrow but
// not widen: Unrestricted inside DescendantOrSelfOffline still gives NetworkDisabled for http.
// With no limits everything is allowed.
ZuAccessVerdict ZuFileGate::check(const ZuUri& uri)
{
    for (const ZuFileAccess& limit : t_limits) {
        ZuAccessVerdict verdict = limit.check(uri);
        if (verdict != ZuAccessVerdict::Allowed)
            return verdict;
    }
    return ZuAccessVerdict::Allowed;
}

std::string ZuFileGate::resolveLocalFile(const ZuUri& uri, ZuUri::ContentInfo* info)
{
    if (!uri.isLocalFile()) {
        report(info, ZuOpenStatus::Failed, UnicodeString(u"Not a local file: ") + uri.toString());
        return {};
    }
    std::string path = checkedLocalFile(uri, info);
    if (!path.empty()) {
        report(info, ZuOpenStatus::Opened, {});
        if (info)
            info->finalUri = uri.toString();
    }
    return path;
}

std::unique_ptr<std::istream> ZuFileGate::open(const ZuUri& uri, ZuUri::ContentInfo* info)
{
    if (uri.isEmpty() || !uri.isValid()) {
        report(info, ZuOpenStatus::Failed, UnicodeString(u"Invalid URI: ") + uri.toString());
        return nullptr;
    }
    // Handled before the limits: the bytes are in the URI itself, so nothing is fetched and no
    // trace notes it.
    if (uri.isDataScheme()) {
        ZuDataUri data(uri);
        std::string bytes;
        if (!data.isDataUri() || !data.decode(bytes)) {
            report(info, ZuOpenStatus::Failed, u"Malformed data URI");
            return nullptr;
        }
        if (info) {
            info->contentType = data.getMediaType();
            info->charset = data.getCharset();
            info->finalUri = uri.toString();
        }
        report(info, ZuOpenStatus::Opened, {});
        return std::make_unique<ZuMemStream>(bytes);
    }
    if (uri.isLocalFile()) {
        std::string path = checkedLocalFile(uri, info);
        if (path.empty())
            return nullptr;
        auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
        if (!file->is_open()) {
            // The file exists but cannot be opened, for want of permission for instance; the
            // status is NotFound here too, and only the message tells the cases apart.
            report(info, ZuOpenStatus::NotFound, UnicodeString(u"Cannot open file: ") + uri.getLocalPath());
            return nullptr;
        }
        if (info)
            info->finalUri = uri.toString();
        report(info, ZuOpenStatus::Opened, {});
        return file;
    }
    ZuAccessVerdict verdict = checkAndTrace(uri, info);
    if (verdict != ZuAccessVerdict::Allowed) {
        reportRefusal(info, verdict, uri);
        return nullptr;
    }
    if (uri.isHttpScheme()) {
        // fetch reads its settings from a record and writes its outcome there, so a local one
        // stands in when the caller gave none. That is why no report follows.
        ZuUri::ContentInfo local;
        ZuUri::ContentInfo& record = info ? *info : local;
        std::string body;
        if (!http::fetch(uri, record, body, http::Method::Get))
            return nullptr;
        return std::make_unique<ZuMemStream>(body);
    }
    // Reached by schemes the limits allow but nothing above can read.
    report(info, ZuOpenStatus::Failed, UnicodeString(u"Unsupported URI scheme: ") + uri.toString());
    return nullptr;
}

bool ZuFileGate::readAll(const ZuUri& uri, std::string& bytes, ZuUri::ContentInfo* info)
{
    std::unique_ptr<std::istream> in = open(uri, info);
    if (!in)
        return false;
    ZuMemStream reader(std::move(in));
    return reader.readAll(bytes);
}

std::unique_ptr<std::istream> ZuUri::getIStream(ContentInfo* info) const
{
    return ZuFileGate::open(*this, info);
}

// True only when a HEAD request ended at another http address, which then replaces this one; a
// refusal, a failed fetch and no redirection all give false and leave the URI alone. The new
// address is put to the limits when it is opened in its turn.
bool ZuUri::checkRedirection(ContentInfo* info)
{
    if (!isHttpScheme())
        return false;
    ZuAccessVerdict verdict = checkAndTrace(*this, info);
    if (verdict != ZuAccessVerdict::Allowed) {
        reportRefusal(info, verdict, *this);
        return false;
    }
    ContentInfo local;
    ContentInfo& record = info ? *info : local;
    std::string ignored;
    if (!http::fetch(*this, record, ignored, http::Method::Head) || record.finalUri.isEmpty())
        return false;
    ZuUri redirected(record.finalUri, ZuUriKind::Reference);
    if (redirected == *this || !redirected.isHttpScheme())
        return false;
    *this = redirected;
    return true;
}

} // namespace ZuCommonNS
