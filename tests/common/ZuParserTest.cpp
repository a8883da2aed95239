/*
 * Feeds short texts to the parser's entry points and compares the typed values that come back. One
 * group covers single tokens, where the mode and the CSS flag decide what is recognised; the other
 * covers URI fragments and links to internal destinations. Text that is not recognised as one
 * token comes back as a raw string and not as an error.
 */
#include "common/ZuParser.h"

#include "Utf8.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

// Returns a reference to one static value that the next call overwrites. Callers have to copy or
// compare it at once, as the case table does by storing each expected value itself.
const ZuValue& raw(const char16_t* text)
{
    static ZuValue value;
    value = ZuValue(text, ZuUnitType::rawString);
    return value;
}

} // namespace

struct ModeCase
{
    const char16_t* text;
    int mode;
    ZuValue expected;
};

TEST(ZuParser, ASingleTokenIsTypedAndTheModeSaysWhich)
{
    const ZuColor white(name::white);
    // Mode 0 types numbers and colours alike, mode 2 leaves colours raw, and mode 3 leaves numbers
    // raw too but still reads names and quoted strings. Surrounding blanks are dropped, and two
    // tokens or a call like from-parent(width) stay raw as a whole.
    const ModeCase cases[] = {
        {u" 12pt ", 0, ZuValue(12, ZuUnitType::pt)},
        {u"-1.5", 0, ZuValue(-1.5)},
        {u"01", 0, ZuValue(1)},
        {u"01", 2, ZuValue(1)},
        {u"01", 3, raw(u"01")},
        {u"#fff", 0, ZuValue(white)},
        {u"#fff", 1, ZuValue(white)},
        {u"#fff", 2, raw(u"#fff")},
        {u"#fff", 3, raw(u"#fff")},
        {u"rgb(255,255,255)", 0, ZuValue(white)},
        {u"rgb(255,255,255)", 2, raw(u"rgb(255,255,255)")},
        {u"auto", 3, ZuValue(name::auto_)},
        {u"'x y'", 3, ZuValue(u"x y", ZuUnitType::quotedString)},
        {u"1pt 2pt", 0, raw(u"1pt 2pt")},
        {u"from-parent(width)", 0, raw(u"from-parent(width)")},
        {u"  ", 0, raw(u"")},
        {u"/", 0, ZuValue::delimiter(u'/')},
    };
    for (const ModeCase& c : cases) {
        const ZuValue got = ZuParser::parse(c.text, c.mode);
        EXPECT_EQ(got, c.expected) << utf8(UnicodeString(c.text)) << " mode " << c.mode << " gave "
                                   << utf8(got.toString());
        // Compared on its own as well, so that the right characters under the wrong kind, say raw
        // in place of quoted, are noticed.
        EXPECT_EQ(got.getUnit(), c.expected.getUnit()) << utf8(UnicodeString(c.text));
    }
}

TEST(ZuParser, CssTypeReadsCssForms)
{
    EXPECT_EQ(ZuParser::parse(u"url(a.png)", 0, 1), ZuValue(u"a.png", ZuUnitType::uri));
    EXPECT_EQ(ZuParser::parse(u"-zu-meta", 0, 1), ZuValue(ZuName(u"-zu-meta")));
    EXPECT_EQ(ZuParser::parse(u"1e2", 0, 1), ZuValue(100.0));
    // Without the CSS flag the same url() text is not taken apart.
    EXPECT_EQ(ZuParser::parse(u"url(a.png)", 0, 0), raw(u"url(a.png)"));
}

TEST(ZuParser, UriFragmentsAndPdfOpenParameters)
{
    // A page range is split in two: 3-5 gives page 3 and last page 5.
    const ZuValue p = ZuParser::parsePDFOpenParameters(u"doc.pdf#page=3-5&zoom=50", true);
    EXPECT_EQ(p.getNamedItem(name::page), ZuValue(3));
    EXPECT_EQ(p.getNamedItem(name::last_page), ZuValue(5));
    EXPECT_EQ(p.getNamedItem(name::zoom), ZuValue(50));

    const ZuValue none = ZuParser::parsePDFOpenParameters(u"doc.pdf", true);
    // With no fragment the page entries read as 0.
    EXPECT_EQ(none.getNamedItem(name::page), ZuValue(0));
    EXPECT_EQ(none.getNamedItem(name::last_page), ZuValue(0));

    // A semicolon separates parameters as an ampersand does. A page that is no number becomes 0,
    // while an unknown parameter keeps its text.
    const ZuValue f = ZuParser::parseUriFragmentParameters(u"#page=x;view=Fit", false);
    EXPECT_EQ(f.getNamedItem(name::page), ZuValue(0));
    EXPECT_EQ(f.getNamedItem(ZuName(u"view")), raw(u"Fit"));
}

TEST(ZuParser, InternalDestinations)
{
    auto id = [](const char16_t* text, int mode) {
        return ZuName(ZuParser::parseInternalDestination(text, mode).getNamedItem(name::destination_id));
    };
    EXPECT_EQ(id(u"#chapter1", 1), ZuName(u"chapter1"));
    EXPECT_EQ(id(u" chapter1 ", 1), ZuName(u"chapter1"));
    EXPECT_EQ(id(u"url('#chapter1')", 1), ZuName(u"chapter1"));
    // In mode 1 a link into another document gives no destination, while mode 0 takes the fragment
    // whatever stands before it.
    EXPECT_EQ(id(u"other.pdf#chapter1", 1), ZuName());
    EXPECT_EQ(id(u"other.pdf#chapter1", 0), ZuName(u"chapter1"));
    EXPECT_EQ(id(u"", 1), ZuName());
}
