// The file gate: the file-access limits on canonical paths, and what it opens.
#include "TestFolder.h"
#include "common/ZuFileGate.h"
#include "common/ZuMemStream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZuCommonNS;
namespace fs = std::filesystem;

namespace {

// A folder tree of its own for each test:
//   root/doc/book.fo  root/doc/img/a.png  root/doc2/x.png  root/secret.txt
//   root/doc/out -> root (a link out of the folder)   root/doc/in -> root/doc/img
class FileGate : public TestFolder
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the paths below are built on m_folder.
        TestFolder::SetUp();
        fs::create_directories(m_folder / "doc" / "img");
        fs::create_directories(m_folder / "doc2");
        write(m_folder / "doc" / "book.fo", "<root/>");
        write(m_folder / "doc" / "img" / "a.png", "png");
        write(m_folder / "doc2" / "x.png", "x");
        write(m_folder / "secret.txt", "secret");
        fs::create_directory_symlink(m_folder, m_folder / "doc" / "out");
        fs::create_directory_symlink(m_folder / "doc" / "img", m_folder / "doc" / "in");
        // The document is a file inside doc, so relative references start from doc and "../" leads
        // to the root of the tree.
        document = ZuUri::fromLocalPath((m_folder / "doc" / "book.fo").string());
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    static void write(const fs::path& path, const std::string& bytes) { std::ofstream(path) << bytes; }

    ZuUri under(const char16_t* relative) const { return ZuUri(document, relative); }

    ZuUri document;
};

} // namespace

TEST_F(FileGate, DocumentFolderLimitOnCanonicalPaths)
{
    // The reference names a file, yet the limit covers the folder holding it: img/a.png is allowed
    // beside book.fo.
    ZuFileAccess limit(ZuFileAccessMode::DescendantOrSelf, document);
    // Verdicts follow from the path after unescaping and following links. For example
    // img/%2e%2e/%2E%2E/secret.txt becomes doc/img/../../secret.txt, which is root/secret.txt and
    // so outside doc. The http and data references pass because this mode restricts local files,
    // not the network.
    struct Case
    {
        const char16_t* reference;
        ZuAccessVerdict verdict;
    } cases[] = {
        {u"book.fo", ZuAccessVerdict::Allowed},
        {u"img/a.png", ZuAccessVerdict::Allowed},
        {u"img/../img/a.png", ZuAccessVerdict::Allowed},
        {u"in/a.png", ZuAccessVerdict::Allowed},        // a link that stays inside
        {u"missing/new.png", ZuAccessVerdict::Allowed}, // not there yet, but inside
        {u"../secret.txt", ZuAccessVerdict::OutsideFolder},
        {u"img/%2e%2e/%2E%2E/secret.txt", ZuAccessVerdict::OutsideFolder}, // escaped dots
        {u"img%2F..%2F..%2Fsecret.txt", ZuAccessVerdict::OutsideFolder},   // escaped slashes
        {u"out/secret.txt", ZuAccessVerdict::OutsideFolder},               // a link that leads out
        {u"../doc2/x.png", ZuAccessVerdict::OutsideFolder},                // a sibling sharing the prefix
        {u"file:///etc/passwd", ZuAccessVerdict::OutsideFolder},
        {u"img/a%00.png", ZuAccessVerdict::OutsideFolder}, // no file name holds a NUL
        {u"http://example.org/a.png", ZuAccessVerdict::Allowed},
        {u"data:,x", ZuAccessVerdict::Allowed},
    };
    for (const Case& c : cases) {
        std::string reference;
        UnicodeString(c.reference).toUTF8String(reference);
        EXPECT_EQ(limit.check(under(c.reference)), c.verdict) << reference;
    }
}

TEST_F(FileGate, ModesDecideWhatIsChecked)
{
    // The last one has the file scheme but names a host, so the offline mode counts it as network
    // access.
    ZuUri outside = under(u"../secret.txt"), http(u"http://example.org/a.png"), remoteFile(u"file://host/x");
    // A default-constructed access object sets no limit.
    EXPECT_TRUE(ZuFileAccess().allows(outside));
    EXPECT_EQ(ZuFileAccess::modeFromOption(7), ZuFileAccessMode::Unrestricted);
    EXPECT_EQ(ZuFileAccess::modeFromOption(2), ZuFileAccessMode::DescendantOrSelfOffline);

    ZuFileAccess offline(ZuFileAccessMode::DescendantOrSelfOffline, document);
    EXPECT_EQ(offline.check(http), ZuAccessVerdict::NetworkDisabled);
    EXPECT_EQ(offline.check(remoteFile), ZuAccessVerdict::NetworkDisabled);
    EXPECT_EQ(offline.check(under(u"img/a.png")), ZuAccessVerdict::Allowed);
    EXPECT_EQ(offline.check(ZuUri(u"data:,x")), ZuAccessVerdict::Allowed);
}

TEST_F(FileGate, ADocumentWithoutAFileMayReadNoLocalFile)
{
    // None of these references names a local file, so there is no folder that a local path could
    // be compared with.
    for (const ZuUri& reference : {ZuUri(), ZuUri(u"http://example.org/doc.fo"), ZuUri(u"data:,<root/>")}) {
        ZuFileAccess limit(ZuFileAccessMode::DescendantOrSelf, reference);
        EXPECT_EQ(limit.check(ZuUri::fromLocalPath((m_folder / "secret.txt").string())),
                  ZuAccessVerdict::NoLocalReference);
        // A relative name with no base still counts as a local file and is refused like the full
        // path.
        EXPECT_EQ(limit.check(ZuUri(u"secret.txt")), ZuAccessVerdict::NoLocalReference);
        EXPECT_EQ(limit.check(ZuUri(u"http://example.org/a.png")), ZuAccessVerdict::Allowed);
    }
}

TEST_F(FileGate, AFolderReferenceBoundsItself)
{
    // The final slash makes doc itself the base folder. Without it, resolving would replace the
    // last segment, and img/a.png would land in root/img, beside doc.
    ZuUri folder = ZuUri::fromLocalPath((m_folder / "doc").string() + "/");
    EXPECT_TRUE(ZuUri(folder, u"img/a.png").isDescendantOrSelf(folder));
    EXPECT_FALSE(ZuUri(folder, u"../secret.txt").isDescendantOrSelf(folder));
}

TEST_F(FileGate, ScopesNestAndOnlyTighten)
{
    ZuUri secret = under(u"../secret.txt"), image = under(u"img/a.png"), http(u"http://example.org/");
    // The starting point: with no scope open, the gate lets the outside file through.
    EXPECT_EQ(ZuFileGate::check(secret), ZuAccessVerdict::Allowed);
    {
        // The scope holds until its closing brace, and the gate consults it without being handed
        // the limit.
        ZuFileGate::Scope host(ZuFileAccess(ZuFileAccessMode::DescendantOrSelf, document));
        EXPECT_EQ(ZuFileGate::check(secret), ZuAccessVerdict::OutsideFolder);
        {
            // A document's own configuration asking for no limit changes nothing.
            ZuFileGate::Scope loosened{ZuFileAccess()};
            // The scope above is built with braces because parentheses around ZuFileAccess() would
            // declare a function, and no scope would be opened.
            EXPECT_EQ(ZuFileGate::check(secret), ZuAccessVerdict::OutsideFolder);
            ZuFileGate::Scope tightened(ZuFileAccess(ZuFileAccessMode::DescendantOrSelfOffline, document));
            // The outer scope alone allows http, so this verdict comes from the innermost one.
            EXPECT_EQ(ZuFileGate::check(http), ZuAccessVerdict::NetworkDisabled);
            EXPECT_EQ(ZuFileGate::check(image), ZuAccessVerdict::Allowed);
        }
        // Leaving the inner block lifts the offline limit, while the host's folder limit stays in
        // force for the checks that follow.
        EXPECT_EQ(ZuFileGate::check(http), ZuAccessVerdict::Allowed);
        EXPECT_EQ(ZuFileGate::open(secret), nullptr);
        ZuUri::ContentInfo info;
        // An empty path alone would not say why; the status in info tells a refusal from a missing
        // file.
        EXPECT_TRUE(ZuFileGate::resolveLocalFile(secret, &info).empty());
        EXPECT_EQ(info.status, ZuOpenStatus::Refused);
        // The link "in" has been replaced by its target, so callers get the canonical path.
        EXPECT_EQ(ZuFileGate::resolveLocalFile(under(u"in/a.png")), (m_folder / "doc" / "img" / "a.png").string());
    }
    EXPECT_EQ(ZuFileGate::check(secret), ZuAccessVerdict::Allowed);
}

TEST_F(FileGate, OpensRegularFilesAndDataOnly)
{
    ZuUri::ContentInfo info;
    std::string bytes;
    ASSERT_TRUE(ZuFileGate::readAll(under(u"img/a.png"), bytes, &info));
    EXPECT_EQ(bytes, "png");
    EXPECT_EQ(info.status, ZuOpenStatus::Opened);

    // The same bytes and info are passed again, so the call has to replace what the first one
    // left. In the data part %20, %7B and %7D decode to a blank and the two braces.
    ASSERT_TRUE(ZuFileGate::readAll(ZuUri(u"data:text/css;charset=utf-8,p%20%7B%7D"), bytes, &info));
    EXPECT_EQ(bytes, "p {}");
    EXPECT_EQ(info.contentType, UnicodeString(u"text/css"));
    EXPECT_EQ(info.charset, UnicodeString(u"utf-8"));

    // A folder, a device or a pipe never opens: reading one could block or never end.
    std::string fifo = (m_folder / "pipe").string();
    // Checked first, because without the pipe the loop below would pass for the wrong reason, as a
    // missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const ZuUri& uri :
         {under(u"img/"), ZuUri(u"file:///dev/zero"), ZuUri::fromLocalPath(fifo), under(u"no-such.png")}) {
        EXPECT_EQ(uri.getIStream(&info), nullptr) << uri.getText();
        // These report NotFound just as the missing file does, whereas a scheme that cannot be
        // fetched reports Failed below.
        EXPECT_EQ(info.status, ZuOpenStatus::NotFound);
    }
    EXPECT_EQ(ZuUri(u"gopher://example.org/").getIStream(&info), nullptr);
    EXPECT_EQ(info.status, ZuOpenStatus::Failed);
}

TEST_F(FileGate, SameFileAndExistence)
{
    EXPECT_TRUE(under(u"in/a.png").isSameFile(under(u"img/a.png")));
    EXPECT_FALSE(under(u"img/a.png").isSameFile(under(u"book.fo")));
    // The fragments differ but point into the same resource, so they do not count in the
    // comparison.
    EXPECT_TRUE(ZuUri(u"http://x/a#1").isSameFile(ZuUri(u"http://x/a#2")));
    // A folder exists for this check, although it cannot be opened as a stream.
    EXPECT_TRUE(under(u"img").isFileExists());
    EXPECT_FALSE(under(u"nothing").isFileExists());
}
