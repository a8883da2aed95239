/*
 * Pins down the text helpers by exact results: quoting by mode, unquoting of URIs, collapsing of
 * blanks and lenient number reading.
 */
#include "common/ZuStringUtil.h"

#include "Utf8.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

} // namespace

TEST(ZuUtil, QuoteModes)
{
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"Hello, world", 7)), "'Hello, world'");
    // The newline becomes the escape \A and a blank that ends it; without that blank the b that
    // follows would be read as another hex digit.
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"it's \\ a\nb", 7)), "'it\\'s \\\\ a\\A b'");
    // With 0x2B the text's own quotes decide: a"b gets single quotes and it's gets double ones.
    // When both kinds occur, double quotes are used and the inner ones escaped.
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"a\"b", 0x2B)), "'a\"b'");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"a\"b'", 0x2B)), "\"a\\\"b'\"");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"it's", 0x2B)), "\"it's\"");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"x", 0x2B & ~ZuUtil::quoteDouble & ~ZuUtil::quotePreferOther)), "'x'");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"Arial", 0)), "Arial") << "a plain name needs no quotes";
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"Noto Sans", 0)), "'Noto Sans'");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"2col", 0)), "'2col'");
    EXPECT_EQ(utf8(ZuUtil::quoteString(u"", 0)), "''");
}

TEST(ZuUtil, UnquoteUri)
{
    EXPECT_EQ(utf8(ZuUtil::unquoteUri(u" url( 'a b.png' ) ")), "a b.png");
    EXPECT_EQ(utf8(ZuUtil::unquoteUri(u"URL(x.png)")), "x.png");
    EXPECT_EQ(utf8(ZuUtil::unquoteUri(u"\"q.png\"")), "q.png");
    EXPECT_EQ(utf8(ZuUtil::unquoteUri(u"a\\29 b\\(c")), "a)b(c");
    EXPECT_EQ(utf8(ZuUtil::unquoteUri(u"'half")), "'half");
}

TEST(ZuUtil, SpacesAndNumbers)
{
    EXPECT_EQ(utf8(ZuUtil::normalizeSpaces(u"  a \t b\r\n\nc  ")), "a b c");
    EXPECT_EQ(utf8(ZuUtil::normalizeSpaces(u" \t ")), "");
    EXPECT_EQ(ZuUtil::parseHexNum(u" 0x1F"), 0x1Fu);
    EXPECT_EQ(ZuUtil::parseHexNum(u"#ff8000"), 0xFF8000u);
    EXPECT_EQ(ZuUtil::parseHexNum(u"7g"), 7u);
    EXPECT_EQ(ZuUtil::parseHexNum(u""), 0u);
    EXPECT_EQ(ZuUtil::parseDigits(u" 42abc"), 42);
    EXPECT_EQ(ZuUtil::parseDigits(u"-7"), -7);
    EXPECT_EQ(ZuUtil::parseDigits(u"x"), 0);
    // Digits beyond the int range stop at the largest int instead of wrapping.
    EXPECT_EQ(ZuUtil::parseDigits(u"99999999999"), 2147483647);
    EXPECT_EQ(utf8(ZuUtil::toString(-1234567890123LL)), "-1234567890123");
}
