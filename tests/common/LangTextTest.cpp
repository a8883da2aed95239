// Texts in code pages, encoding names, paper sizes, digests and identifiers.
#include "Utf8.h"
#include "common/QmPaper.h"
#include "common/ZuCStr.h"
#include "common/ZuMD5.h"
#include "common/ZuUUID.h"

#include <gtest/gtest.h>
#include <set>

using namespace ZuCommonNS;

namespace {

} // namespace

// Runs small tables of inputs against expected results for converting text to and from named code
// pages, spelling encoding names in their standard form, sizing paper by name, hashing with MD5
// and making random identifiers. The tests share no state, so they can run in any order. Several
// also feed a refused input, to pin down what the caller gets back instead of a result.
TEST(CStr, EncodesAndDecodes)
{
    ZuCStr utf8Text(UnicodeString(u"Gyr ✓"));
    EXPECT_EQ(utf8Text.getBytes(), "Gyr \xE2\x9C\x93");
    EXPECT_STREQ(utf8Text.c_str(), "Gyr \xE2\x9C\x93");
    EXPECT_EQ(ZuCStr(UnicodeString(u"é"), "ISO-8859-1").getBytes(), "\xE9");
    // The bytes 0x82 0xA0 form one double-byte character here, so decoding has to take them as a
    // pair.
    EXPECT_EQ(ZuCStr(std::string_view("\x82\xA0"), "Shift_JIS").getText(), UnicodeString(u"あ"));
    // The literal is split because a hex escape swallows the hex digits after it: "\xFFb" would be
    // read as the single escape 0xFFB. 0xFF cannot occur in UTF-8, so it turns into U+FFFD while
    // its neighbours survive.
    EXPECT_EQ(ZuCStr(std::string_view("a\xFF"
                                      "b"),
                     "UTF-8")
                  .getText(),
              UnicodeString(u"a\uFFFDb"));
    ZuCStr unknown(UnicodeString(u"x"), "no-such-encoding");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_TRUE(unknown.getBytes().empty());
}

TEST(CStr, StandardEncodingNames)
{
    struct Case
    {
        const char16_t* name;
        const char* standard;
    } cases[] = {
        {u"utf8", "UTF-8"},
        {u"UTF-8", "UTF-8"},
        {u"latin1", "ISO-8859-1"},
        {u"sjis", "Shift_JIS"},
        {u" euc-jp ", "EUC-JP"},
        {u"bogus-enc", ""},
        {u"", ""},
    };
    // Case and surrounding blanks do not matter, as " euc-jp " shows; an unknown or empty name
    // answers an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(utf8(ZuUtil::getStandardEncoding(c.name)), c.standard) << utf8(c.name);
}

TEST(Paper, NamedSizesInPoints)
{
    float w = 0, h = 0;
    ASSERT_TRUE(QmPaper::searchPaper(u"A4", w, h));
    // A4 is 210 by 297 mm: 210 / 25.4 * 72 = 595.276 points.
    EXPECT_NEAR(w, 595.276f, 0.01f);
    EXPECT_NEAR(h, 841.89f, 0.01f);
    ASSERT_TRUE(QmPaper::searchPaper(u" letter ", w, h));
    EXPECT_FLOAT_EQ(w, 612);
    EXPECT_FLOAT_EQ(h, 792);
    ASSERT_TRUE(QmPaper::searchPaper(u"JIS-B5", w, h));
    EXPECT_NEAR(w, 515.906f, 0.01f);
    // Plain "b5" means the ISO size, 176 mm or 498.898 points wide, not the 182 mm of the JIS
    // sheet above.
    ASSERT_TRUE(QmPaper::searchPaper(u"b5", w, h));
    EXPECT_NEAR(w, 498.898f, 0.01f);
    // Values no paper has, so the last check can tell that a failed search leaves the width alone.
    w = h = -1;
    EXPECT_FALSE(QmPaper::searchPaper(u"A11", w, h));
    EXPECT_FALSE(QmPaper::searchPaper(u"", w, h));
    EXPECT_EQ(w, -1);
}

TEST(MD5, KnownDigests)
{
    struct Case
    {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        ZuMD5 md5;
        md5.update(c.input);
        EXPECT_EQ(ZuMD5::toHex(md5.finish()), c.digest) << c.input;
    }
    // Fed in pieces of every size, the digest is the same.
    std::string text(1000, 'x');
    ZuMD5 whole;
    whole.update(text);
    ZuMD5::Digest expected = whole.finish();
    // MD5 works on blocks of 64 bytes, so 63, 64 and 65 end just before, on and just after a block
    // boundary.
    for (std::size_t piece : {1, 7, 63, 64, 65}) {
        ZuMD5 md5;
        for (std::size_t i = 0; i < text.size(); i += piece)
            md5.update(text.data() + i, std::min(piece, text.size() - i));
        EXPECT_EQ(md5.finish(), expected) << piece;
    }
}

TEST(UUID, RandomVersionFourTexts)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        ZuUUID id;
        EXPECT_FALSE(id.isNil());
        // The version is the high half of byte 6, and the variant is the top two bits of byte 8,
        // binary 10.
        EXPECT_EQ(id.getBytes()[6] >> 4, 4);
        EXPECT_EQ(id.getBytes()[8] >> 6, 2);
        seen.insert(utf8(id.toString()));
    }
    EXPECT_EQ(seen.size(), 100u);
    std::string text = *seen.begin();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[8], '-');
    // Index 14 opens the third group, after 8 digits, a hyphen, 4 digits and a hyphen, and holds
    // the version.
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
    ZuUUID id;
    EXPECT_EQ(utf8(id.toString(ZuUUID::Lower)), utf8(id.toString().toLower()));
    // 32 hex digits and two braces make 34.
    EXPECT_EQ(id.toString(ZuUUID::Braces | ZuUUID::NoHyphens).length(), 34);
    EXPECT_TRUE(ZuUUID::nil().isNil());
    EXPECT_EQ(utf8(ZuUUID::nil().toString()), "00000000-0000-0000-0000-000000000000");
}
