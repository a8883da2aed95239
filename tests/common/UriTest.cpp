// URIs: how texts become URIs, resolution against a base, local paths and data URIs.
#include "Utf8.h"
#include "common/ZuDataUri.h"
#include "common/ZuUri.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

// Builds URIs from texts and compares the normalised text, parts and local paths they answer,
// first for ZuUri and then for ZuDataUri. Most tests run a table through text(), which turns a URI
// into a plain string that can be compared and printed. MapCatalog takes the place of a catalog
// file with two fixed mappings. Nothing here is fetched: the one stream asked for belongs to an
// invalid URI.
std::string text(const ZuUri& uri)
{
    return uri.getText();
}

// An empty answer means that there is no mapping, and the reference then stays as it was. Whole
// texts are compared, so a relative reference does not match.
struct MapCatalog : ZuUriCatalog
{
    UnicodeString resolveUri(const UnicodeString& reference) const override
    {
        if (reference == u"urn:style:base")
            return u"file:///opt/styles/base.css";
        if (reference == u"http://example.org/dtd/doc.dtd")
            return u"file:///opt/dtd/doc.dtd";
        return {};
    }
};

} // namespace

TEST(Uri, TextsOfEachKind)
{
    // The kind decides how special characters are read. In a Reference the first '#' starts the
    // fragment and a second one is escaped, so a#b#c gives a#b%23c; in a Path '#' belongs to the
    // file name and becomes %23. A '%' that starts no valid escape becomes %25, while an existing
    // %20 is kept.
    struct Case
    {
        const char16_t* input;
        ZuUriKind kind;
        const char* expected;
    } cases[] = {
        {u"http://Example.ORG/a b/ü.png", ZuUriKind::Reference, "http://example.org/a%20b/%C3%BC.png"},
        {u"img/a%20b.png", ZuUriKind::Reference, "img/a%20b.png"},
        {u"100%.png", ZuUriKind::Reference, "100%25.png"},
        {u"a#b#c", ZuUriKind::Reference, "a#b%23c"},
        {u"/tmp/100% sure.fo", ZuUriKind::PathOrUri, "file:///tmp/100%25%20sure.fo"},
        {u"/tmp/a#b.fo", ZuUriKind::Path, "file:///tmp/a%23b.fo"},
        {u"file:/tmp/x.fo", ZuUriKind::PathOrUri, "file:///tmp/x.fo"},
        {u"  doc.fo  ", ZuUriKind::PathOrUri, "doc.fo"},
        {u"", ZuUriKind::PathOrUri, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(ZuUri(c.input, c.kind)), c.expected) << utf8(c.input);
}

TEST(Uri, SchemesAndLocality)
{
    ZuUri file(u"file:///tmp/a.fo"), relative(u"a.fo"), http(u"https://example.org/x"), data(u"data:,hi"),
        remoteFile(u"file://server/share/a.fo");
    EXPECT_TRUE(file.isAbsolute() && file.isFileScheme() && file.isLocalFile() && !file.isRemote());
    // A relative text counts as local even though it is not absolute, so callers must not take one
    // for the other.
    EXPECT_TRUE(!relative.isAbsolute() && relative.isLocalFile());
    EXPECT_TRUE(http.isHttpScheme() && http.isRemote() && !http.isLocalFile());
    EXPECT_TRUE(data.isDataScheme() && !data.isRemote() && !data.isLocalFile());
    // The host name makes a file URI remote.
    EXPECT_TRUE(remoteFile.isRemote() && !remoteFile.isLocalFile());
}

TEST(Uri, ResolvesAgainstABase)
{
    ZuUri base(u"http://example.org/docs/book/ch1.fo");
    struct Case
    {
        const char16_t* reference;
        const char* expected;
    } cases[] = {
        {u"img/a.png", "http://example.org/docs/book/img/a.png"},
        {u"../css/s.css", "http://example.org/docs/css/s.css"},
        {u"/root.css", "http://example.org/root.css"},
        {u"#top", "http://example.org/docs/book/ch1.fo#top"},
        {u"ftp://other/x", "ftp://other/x"},
        {u"../../../../x", "http://example.org/x"},
    };
    // Resolving drops the base's last segment, ch1.fo, before joining: ../css/s.css goes from
    // /docs/book/ to /docs/css/s.css. Surplus "../" steps stop at the root, so the last case ends
    // at /x. A bare fragment keeps the whole base path.
    for (const Case& c : cases)
        EXPECT_EQ(text(ZuUri(base, c.reference)), c.expected) << utf8(c.reference);

    // A relative base stays relative; an empty one leaves the reference as it is.
    EXPECT_EQ(text(ZuUri(ZuUri(u"docs/ch1.fo"), u"img/a.png")), "docs/img/a.png");
    // The explicit kind keeps /docs/ch1.fo a reference; as PathOrUri it would turn into a file
    // URI.
    EXPECT_EQ(text(ZuUri(ZuUri(u"/docs/ch1.fo", ZuUriKind::Reference), u"a.png")), "/docs/a.png");
    EXPECT_EQ(text(ZuUri(ZuUri(), u"img/a.png")), "img/a.png");
    // A data URI is no base for anything.
    EXPECT_EQ(text(ZuUri(ZuUri(u"data:,x"), u"a.png")), "a.png");
}

TEST(Uri, CatalogMapsAReference)
{
    MapCatalog catalog;
    EXPECT_EQ(text(ZuUri(u"urn:style:base", ZuUriKind::PathOrUri, &catalog)), "file:///opt/styles/base.css");
    // MapCatalog knows just the full address, so the match shows that doc.dtd is resolved against
    // the base before it is looked up.
    EXPECT_EQ(text(ZuUri(ZuUri(u"http://example.org/dtd/"), u"doc.dtd", &catalog)), "file:///opt/dtd/doc.dtd");
    EXPECT_EQ(text(ZuUri(ZuUri(u"http://example.org/"), u"other.dtd", &catalog)), "http://example.org/other.dtd");
}

TEST(Uri, LocalPathsExtensionsAndFragments)
{
    ZuUri uri(u"file:///tmp/My%20Book/ch%C3%BC.FO?x=1#p%C3%A4ge");
    // The query and the fragment are not part of the path, and escapes are decoded as UTF-8:
    // %C3%BC is the single letter ü.
    EXPECT_EQ(uri.getLocalPath(), UnicodeString(u"/tmp/My Book/chü.FO"));
    EXPECT_EQ(uri.getExtension(), UnicodeString(u"fo"));
    EXPECT_EQ(uri.getFragment(), UnicodeString(u"päge"));
    EXPECT_EQ(text(uri.withoutFragment()), "file:///tmp/My%20Book/ch%C3%BC.FO?x=1");
    EXPECT_EQ(ZuUri(u"a%20b.css").getLocalPath(), UnicodeString(u"a b.css"));
    // Other schemes answer their text, so a link keeps its target.
    EXPECT_EQ(ZuUri(u"http://example.org/a").getLocalPath(), UnicodeString(u"http://example.org/a"));
    // The dot in the host name must not be mistaken for the start of an extension.
    EXPECT_TRUE(ZuUri(u"http://example.org/dir/").getExtension().isEmpty());
    // The final %2 lacks its second digit and is passed through unchanged.
    EXPECT_EQ(ZuUri::unescape(u"caf%C3%A9%2"), UnicodeString(u"café%2"));
    EXPECT_EQ(ZuUri::toDirectory(u"/a/b"), UnicodeString(u"/a/b/"));
    EXPECT_EQ(ZuUri::toDirectory(u"/a/b/"), UnicodeString(u"/a/b/"));
}

TEST(Uri, AnUnreadableTextIsKeptButInvalid)
{
    // The bracket of the address is not closed, so the text cannot be parsed.
    ZuUri bad(u"http://[::1/x", ZuUriKind::Reference);
    EXPECT_FALSE(bad.isValid());
    // Otherwise the unparsed text could be taken for a relative file name.
    EXPECT_FALSE(bad.isLocalFile());
    EXPECT_EQ(bad.getIStream(), nullptr);
}

TEST(Uri, ModuleUriFindsALoadedLibrary)
{
    // The test binary links the common library itself.
    ZuUri beside = ZuUri::getModuleUri(u"libGyrCommon.so", u"html.css");
    ASSERT_FALSE(beside.isEmpty());
    EXPECT_TRUE(beside.isFileScheme());
    EXPECT_TRUE(beside.getLocalPath().endsWith(u"/html.css"));
    EXPECT_TRUE(ZuUri::getModuleUri(u"libNoSuchLibrary.so", u"x").isEmpty());
}

TEST(DataUri, PartsOfADataUri)
{
    // The fragment is split off before decoding, since '#' is no base64 character; its page=2-4
    // becomes the pair (2, 4). The media type is lowered in case.
    ZuDataUri png(u"data:Image/PNG;name=a.png;base64,aGVsbG8=#page=2-4");
    ASSERT_TRUE(png.isDataUri());
    EXPECT_EQ(png.getMediaType(), UnicodeString(u"image/png"));
    EXPECT_EQ(png.getParameter(u"name"), UnicodeString(u"a.png"));
    EXPECT_TRUE(png.isBase64());
    EXPECT_EQ(png.getPageNumber(), std::make_pair(2, 4));
    std::string bytes;
    ASSERT_TRUE(png.decode(bytes));
    EXPECT_EQ(bytes, "hello");

    ZuDataUri plain(u"data:,a%20b c");
    ASSERT_TRUE(plain.isDataUri());
    // With nothing before the comma, the standard's defaults for data URIs apply.
    EXPECT_EQ(plain.getMediaType(), UnicodeString(u"text/plain"));
    EXPECT_EQ(plain.getCharset(), UnicodeString(u"US-ASCII"));
    ASSERT_TRUE(plain.decode(bytes));
    EXPECT_EQ(bytes, "a b c");
    // Without a page fragment both numbers are 0.
    EXPECT_EQ(plain.getPageNumber(), std::make_pair(0, 0));

    EXPECT_FALSE(ZuDataUri(u"image.png").isDataUri());
    EXPECT_FALSE(ZuDataUri(u"data:image/png;base64").isDataUri()); // no comma
    EXPECT_FALSE(ZuDataUri(u"data:;base64,***").decode(bytes));
}

TEST(DataUri, Base64RoundTrip)
{
    // Lengths 0 to 3 cover each padding: "a" gives YQ==, "ab" gives YWI= and "abc" gives YWJj. The
    // last text needs its length of 10 spelled out, because it starts with a NUL that would
    // otherwise end it.
    for (const std::string& bytes : {std::string(""), std::string("a"), std::string("ab"), std::string("abc"),
                                     std::string("\0\xff\x10 binary", 10)}) {
        std::string back;
        ASSERT_TRUE(ZuDataUri::decodeBase64(ZuDataUri::encodeBase64(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    std::string out;
    // Line breaks inside the encoded text are skipped.
    EXPECT_TRUE(ZuDataUri::decodeBase64("aGVs\nbG8=", out));
    EXPECT_EQ(out, "hello");
    // Data after the closing '=' makes the whole text invalid.
    EXPECT_FALSE(ZuDataUri::decodeBase64("aGVsbG8=x", out));
}
