// Numbers by format token, Japanese numerals, and the small decimal and hexadecimal conversions.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

// Formats through the token path and returns UTF-8, so a result compares directly with a plain
// literal. The defaults stand for letter value auto, no language and no grouping, so a call names
// just what it varies.
std::string format(std::int64_t value, const char16_t* token, ZuName letterValue = name::auto_,
                   const char16_t* lang = u"", const char16_t* separator = u"", int groupingSize = 0)
{
    return utf8(ZuUtil::formatNumber(value, token, separator, groupingSize, ZuLang(lang), letterValue));
}

} // namespace

TEST(NumberFormat, TokensPrefixesAndSuffixes)
{
    // The token alone picks the numbering here. 28 in `a` is 26 + 2, hence `ab`. The token `x`
    // opens an alphabet of three letters, so 3 is `z` and 4 starts again with two letters, `aa`.
    // Five in a row of four symbols is the first symbol of the second round, written twice. Values
    // a numbering cannot write, such as 0 in letters, 4000 in Roman or 51 circled, come out in
    // decimal digits.
    struct Case
    {
        std::int64_t value;
        const char16_t* format;
        const char* text;
    } cases[] = {
        {7, u"1", "7"},     {-7, u"1", "-7"},   {7, u"001", "007"}, {3, u"(1)", "(3)"},      {3, u"- 1 -", "- 3 -"},
        {3, u"1.a.", "3."}, {5, u"", "5"},      {5, u"#", "#5"},    {12, u"١", "١٢"},        {12, u"１", "１２"},
        {12, u"¹", "¹²"},   {28, u"a", "ab"},   {0, u"A", "0"},     {1994, u"i", "mcmxciv"}, {4000, u"I", "4000"},
        {4, u"ｉ", "ｉｖ"}, {2, u"Ｉ", "ＩＩ"}, {15, u"א", "טו"},   {2, u"α", "β"},          {2, u"а", "б"},
        {21, u"①", "㉑"},   {51, u"①", "51"},   {20, u"⑴", "⒇"},    {11, u"⓫", "⓫"},         {1, u"⓫", "❶"},
        {3, u"ⓐ", "ⓒ"},     {2, u"Ⓐ", "Ⓑ"},     {2, u"⒜", "⒝"},     {3, u"**", "***"},       {5, u"*⁑†‡", "**"},
        {0, u"**", "0"},    {2, u"あ", "い"},   {2, u"い", "ろ"},   {2, u"ア", "イ"},        {2, u"イ", "ロ"},
        {2, u"ｱ", "ｲ"},     {2, u"가", "나"},   {2, u"ㄱ", "ㄴ"},   {13, u"子", "一三"},     {10, u"一", "一〇"},
        {2, u"፩", "፪"},     {1, u"ա", "ա"},     {3, u"x", "z"},     {4, u"x", "aa"},         {29, u"å", "å"},
        {30, u"å", "aa"},   {2, u"11", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, c.format), c.text) << utf8(c.format) << " " << c.value;
}

TEST(NumberFormat, LetterValueLanguageAndGrouping)
{
    // The token `i` is ambiguous: it can open an alphabet at i, where 2 is `j`, or Roman numerals,
    // where 2 is `ii`. The letter value decides.
    EXPECT_EQ(format(2, u"i", name::alphabetic), "j");
    EXPECT_EQ(format(2, u"i", name::traditional), "ii");
    EXPECT_EQ(format(2, u"א", name::alphabetic), "ב");
    EXPECT_EQ(format(2, u"ա", name::alphabetic), "բ");
    // The language sets the length of the alphabet. In `nb` letter 27 is æ, while `en` ends at 26,
    // so 27 begins the two-letter names.
    EXPECT_EQ(format(27, u"a", name::auto_, u"nb"), "æ");
    EXPECT_EQ(format(28, u"A", name::auto_, u"sv"), "Ä");
    EXPECT_EQ(format(27, u"a", name::auto_, u"en"), "aa");
    EXPECT_EQ(format(1234567, u"1", name::auto_, u"", u",", 3), "1,234,567");
    // Groups are cut from the right, 1234 into 12 and 34, and the sign stays outside them. The
    // two-digit minimum of `01` is already met.
    EXPECT_EQ(format(-1234, u"01", name::auto_, u"", u" ", 2), "-12 34");
    EXPECT_EQ(format(1234, u"1", name::auto_, u"", u",", 0), "1234"); // no size, no grouping
    EXPECT_EQ(format(INT64_MAX, u"x"), "9223372036854775807");        // past the end of the alphabet
    // A thousand zeros and a one ask for 1001 digits. The expected length of 64 shows that a token
    // cannot demand padding without bound.
    UnicodeString longToken(1001, UChar32(u'0'), 1000);
    longToken.append(u'1');
    EXPECT_EQ(ZuUtil::formatNumber(5, longToken, u"", 0, ZuLang(), name::auto_).length(), 64);
}

TEST(Kansuji, FormsAndLetters)
{
    // Simple writes numeral by numeral. Grouping cuts in fours: 12345678 is 1234 and 5678 with 万
    // between, and a group of zeros, as in 100000005, leaves out its unit. Readable adds the small
    // units and drops the one before ten and hundred, but keeps it before 万.
    struct Case
    {
        std::int64_t value;
        ZuName style;
        const char* text;
    } cases[] = {
        {2026, name::simple, "二〇二六"},      {12345678, name::grouping, "一二三四万五六七八"},
        {100000005, name::grouping, "一億五"}, {12345678, name::readable, "千二百三十四万五千六百七十八"},
        {10000, name::readable, "一万"},       {11, name::readable, "十一"},
        {105, name::readable, "百五"},         {0, name::readable, "〇"},
        {-12, name::readable, "-十二"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(ZuUtil::convertKansuji(c.value, c.style, name::kanji, u"", u"")), c.text) << c.value;

    EXPECT_EQ(utf8(ZuUtil::convertKansuji(1234, name::readable, name::latin, u"", u"")), "１千２百３十４");
    // Own digit letters write every one: formal numerals.
    ZuName formal(UnicodeString(u"〇壱弐参"));
    // Just four digit letters and the unit for ten are given, so the 4 and the larger units keep
    // their default letters.
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(1234, name::readable, formal, u"拾", u"")), "壱千弐百参拾四");
    // The last argument lists units before which a one is written, so 千 gets its 一 back.
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(1000, name::readable, name::kanji, u"", u"千")), "一千");
    // The length is passed because the literal starts with U+0000, which would otherwise end it.
    // Those two places keep the default ten and hundred, and the third replaces the thousand.
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(1000, name::readable, name::kanji, UnicodeString(u"\0\0阡", 3), u"")), "阡");
}

TEST(Kansuji, DigitRunsOfAText)
{
    // Digit runs are converted separately and the text between them stays. The 14 after the point
    // is read numeral by numeral, not as 十四.
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(u"第12章 3.14", name::readable, name::kanji, u"", u"")), "第十二章 三.一四");
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(u"007", name::simple, name::kanji, u"", u"")), "〇〇七");
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(u"", name::readable, name::kanji, u"", u"")), "");
    // A run longer than the units reach is written numeral by numeral, whatever its length.
    std::string sixty(60, '1');
    UnicodeString longRun = UnicodeString::fromUTF8(sixty);
    EXPECT_EQ(ZuUtil::convertKansuji(longRun, name::readable, name::kanji, u"", u"").length(), 60);
    // Fifty-two digits reach 極.
    UnicodeString widest = UnicodeString::fromUTF8("1" + std::string(51, '0'));
    // The number is 1000 times 10 to the 48th, and 極 stands for that power. The one before 千 is
    // dropped, as in smaller numbers.
    EXPECT_EQ(utf8(ZuUtil::convertKansuji(widest, name::readable, name::kanji, u"", u"")), "千極");
}

TEST(NumberText, Hexadecimal)
{
    // The second argument is a minimum width filled with zeros. Without it, no leading zeros are
    // written.
    EXPECT_EQ(utf8(ZuUtil::toHexString(0x3001, 4)), "3001");
    EXPECT_EQ(utf8(ZuUtil::toHexString(0xA, 4)), "000A");
    EXPECT_EQ(utf8(ZuUtil::toHexString(0x1F600)), "1F600");
    EXPECT_EQ(utf8(ZuUtil::toHexString(0)), "0");
}
