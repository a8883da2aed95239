// The one gate through which everything a document names is opened: documents, style sheets, images, fonts,
// dictionaries, catalogs, external entities and option files.
//
// A file-access limit (ZuFileAccess) says which resources a document may read. Limits are put in force for the
// current thread by a ZuFileGate::Scope; scopes nest, and a resource must pass every limit in force, so an inner
// scope (a document's own configuration) can tighten what an outer one (the host) allows, never loosen it.
//
// Every limit is applied to canonical paths: escapes decoded, "." and ".." resolved and symbolic links followed, so
// "%2e%2e/", "a/../../b" or a link that points out of the folder do not get past it. Under a limit, a document that
// has no local file of its own (one read from a stream or from the network) may not read any local file.
//
// Besides the limits, the gate opens only regular files (never a device, a pipe or a folder), and remote resources
// only over http and https, within the time and size limits of ZuUri.
#pragma once

#include "common/ZuUri.h"

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace ZuCommonNS {

// The file-access option of the settings.
enum class ZuFileAccessMode : int
{
    Unrestricted = 0,
    // Local files only in the document's folder and below it; remote resources allowed.
    DescendantOrSelf = 1,
    // The same, and no remote resource at all.
    DescendantOrSelfOffline = 2,
};

enum class ZuAccessVerdict : int
{
    Allowed,
    OutsideFolder,    // a local file outside the reference folder
    NoLocalReference, // a local file, and the document is no local file that a folder could be taken from
    NetworkDisabled,  // a remote resource under the offline limit
};

// One limit: a mode and the document whose folder bounds it.
class ZuFileAccess
{
public:
    ZuFileAccess() = default;
    ZuFileAccess(ZuFileAccessMode mode, const ZuUri& reference) : m_mode(mode), m_reference(reference) {}
    // The mode as the settings store it; a number that names no mode is unrestricted.
    static ZuFileAccessMode modeFromOption(int option);

    ZuFileAccessMode getMode() const { return m_mode; }
    const ZuUri& getReference() const { return m_reference; }
    bool isRestricted() const { return m_mode != ZuFileAccessMode::Unrestricted; }

    ZuAccessVerdict check(const ZuUri& uri) const;
    bool allows(const ZuUri& uri) const { return check(uri) == ZuAccessVerdict::Allowed; }

private:
    ZuFileAccessMode m_mode = ZuFileAccessMode::Unrestricted;
    ZuUri m_reference;
};

// The resources that something was made of, each with whether the limits let it in when it was asked for and, for a
// fetch, whether the server's certificate was checked. What was made (a kept image) may serve a later request only
// where the limits then in force give every resource the same verdict: a resource let in may still be read, one
// refused is still refused, and what was fetched with certificate errors ignored serves no request that checks them.
class ZuAccessTrace
{
public:
    void note(const ZuUri& uri, bool allowed, bool certificateChecked = true)
    {
        m_entries.push_back({uri, allowed, certificateChecked});
    }
    bool isEmpty() const { return m_entries.empty(); }
    // True when the limits in force on this thread now give each resource the verdict it had, for a request that
    // checks certificates or ignores their errors.
    bool holdsNow(bool checkingCertificates) const;

private:
    struct Entry
    {
        ZuUri uri;
        bool allowed;
        bool certificateChecked;
    };
    std::vector<Entry> m_entries;
};

class ZuFileGate
{
public:
    // Puts a limit in force on this thread until the scope ends. Scopes must end in the reverse order of their start,
    // which the stack guarantees.
    class Scope
    {
    public:
        explicit Scope(const ZuFileAccess& access);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Notes in a trace every resource that the gate opens, or refuses by its limits, on this thread until the scope
    // ends: local files, remote resources and redirections, not data URIs. Traces nest, and each one in force is told.
    class Tracing
    {
    public:
        explicit Tracing(ZuAccessTrace& trace);
        ~Tracing();
        Tracing(const Tracing&) = delete;
        Tracing& operator=(const Tracing&) = delete;
    };

    // The verdict of every limit in force on this thread: the first refusal, else Allowed.
    static ZuAccessVerdict check(const ZuUri& uri);

    // Opens a local file, a data URI or an http(s) resource; null when it is refused or cannot be read, with the
    // reason in `info` when given.
    static std::unique_ptr<std::istream> open(const ZuUri& uri, ZuUri::ContentInfo* info = nullptr);

    // For a library that opens files by path itself (fonts, dictionaries, images): the canonical path of the local
    // regular file that `uri` names, once every limit in force allowed it; empty otherwise, with the reason in `info`.
    static std::string resolveLocalFile(const ZuUri& uri, ZuUri::ContentInfo* info = nullptr);

    // Reads the whole resource into `bytes`; false when it cannot be read.
    static bool readAll(const ZuUri& uri, std::string& bytes, ZuUri::ContentInfo* info = nullptr);
};

} // namespace ZuCommonNS
