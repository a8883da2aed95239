// Counter formatting: list style types, counters(), and digit runs rewritten in counter styles.
#include "FOFixtures.h"
#include "Utf8.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmCounter.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuValue;
using ZuCommonNS::ZuUtil::CounterStyle;

// A document whose block carries the given attributes; `block` is that block.
struct Document
{
    // Declared before `block`, which points into this parse result. Keeping both in one object
    // lets the pointer be used for as long as the Document lives.
    ParsedFO parsed;
    FObject* block = nullptr;

    // The attributes are pasted directly after "<fo:block", so a non-empty string must begin with
    // a space, as the raw strings in KansujiStyleFollowsTheObject do.
    explicit Document(const std::string& blockAttributes = "")
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block" + blockAttributes + "/>") +
                         "</fo:root>"))
    {
        block = findFO(parsed, name::block);
    }
    // Hands out a reference to the settings of this document's own formatter, so a glyph set
    // through it shows in later calls that pass this document's block.
    FormatterSettings& options() const { return *parsed.formatter->getSettings()->getFormatterSettings(); }
};

// By default there is no formatting object and the decimal fallback is allowed. Tests of the glyph
// styles must pass a block, and tests of the fallback must set the last flag.
std::string counter(long long value, ZuName style, const FObject* fo = nullptr, bool noFallback = false)
{
    return utf8(QmCounter::formatCounter(value, style, fo, noFallback));
}

TEST(Counter, RadixStyles)
{
    struct Case
    {
        long long value;
        ZuName style;
        const char* text;
    };
    // Zero and a negative number both come out as "0", so the sign is lost in these styles. The
    // others are plain place value: 255 is 15 * 16 + 15, hence "ff", and 4096 is 16 to the third
    // power, hence "1000".
    const Case cases[] = {
        {0, name::lower_hexadecimal, "0"},
        {-5, name::binary, "0"},
        {0, name::octal, "0"},
        {255, name::upper_hexadecimal, "FF"},
        {255, name::lower_hexadecimal, "ff"},
        {8, name::octal, "10"},
        {5, name::binary, "101"},
        {4096, name::lower_hexadecimal, "1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, counter(c.value, c.style)) << c.value << " " << utf8(c.style.toString());
}

TEST(Counter, DecimalTokenAndUnknownStyles)
{
    // Decimal keeps the sign, unlike the radix styles above.
    EXPECT_EQ("-42", counter(-42, name::decimal));
    EXPECT_EQ("", counter(7, name::none));
    // An unknown name falls back to decimal digits; with noFallback set, the next call gives an
    // empty string instead.
    EXPECT_EQ("12", counter(12, ZuName(u"no-such-style")));
    EXPECT_EQ("", counter(12, ZuName(u"no-such-style"), nullptr, true));
    EXPECT_EQ("12", counter(12, name::normal)) << "normal is known but writes decimal digits";

    // The token styles pass their token to the number formatter as it is.
    const std::pair<ZuName, const char16_t*> tokens[] = {
        {name::lower_roman, u"i"},
        {name::upper_latin, u"A"},
        {name::decimal_leading_zero, u"01"},
        {name::katakana, u"\u30A2"},
        {name::fullwidth_decimal, u"\uFF11"},
        {name::superscript_decimal, u"\u00B9"},
        {name::footnotes, u"*⁑†‡"},
        {name::parenthesized_lower_latin, u"\u249C"},
    };
    // The expected text comes from formatNumber with the same token, so this loop checks which
    // token belongs to which style and not the digits themselves. The value 28 goes past the 26
    // Latin letters and -3 covers negative numbers.
    for (const auto& [style, token] : tokens)
        for (long long value : {1LL, 4LL, 28LL, -3LL})
            EXPECT_EQ(utf8(ZuCommonNS::ZuUtil::formatNumber(value, token, u"", 0, ZuCommonNS::ZuLang(), name::auto_)),
                      counter(value, style))
                << utf8(style.toString()) << " " << value;
    // Literal results, independent of formatNumber: 14 is x + iv, 28 is one full alphabet of 26
    // plus 2, hence "AB", and 5 is padded to two digits.
    EXPECT_EQ("xiv", counter(14, name::lower_roman));
    EXPECT_EQ("AB", counter(28, name::upper_alpha));
    EXPECT_EQ("05", counter(5, name::decimal_leading_zero));
}

TEST(Counter, KansujiStyles)
{
    // 123 is written with grouping letters: hundred, two tens, three. No digit one is put before
    // the hundred.
    EXPECT_EQ("百二十三", counter(123, name::cjk_ideographic));
    EXPECT_EQ(counter(123, name::cjk_ideographic), counter(123, name::japanese_informal));
    // The digit letters are looked up by digit, starting at zero, so for 12 a string that ends at
    // three is long enough. The following check uses 1234 and therefore needs the letters up to
    // four and the grouping letters up to the thousand.
    EXPECT_EQ(utf8(ZuCommonNS::ZuUtil::convertKansuji(12, name::readable, ZuName(u"〇壱弐参"), u"拾", u"")),
              counter(12, name::japanese_formal));
    EXPECT_EQ(utf8(ZuCommonNS::ZuUtil::convertKansuji(1234, name::readable, ZuName(u"〇壹貳參肆伍陸柒捌玖"),
                                                      u"拾佰阡萬", u"")),
              counter(1234, name::japanese_formal_obsolete));
    // Makes sure the formal style does not merely fall through to the ordinary kanji digits.
    EXPECT_NE(counter(12, name::japanese_formal), counter(12, name::cjk_ideographic));
}

TEST(Counter, ListGlyphs)
{
    Document document;
    // Without an object the glyph styles write nothing, and with noFallback set they write nothing
    // even when an object is given.
    EXPECT_EQ("", counter(1, name::disc)) << "no formatting object";
    EXPECT_EQ("", counter(1, name::disc, document.block, true));
    EXPECT_EQ("\u2022", counter(1, name::disc, document.block));
    EXPECT_EQ("\u25AA", counter(1, name::square, document.block));
    // The default glyphs have to be checked before this line, because the setting stays changed
    // for the rest of the test.
    document.options().setListStyleType(name::disc, u"→");
    EXPECT_EQ("→", counter(1, name::disc, document.block));
}

TEST(Counter, KnownNamesAndSuffixes)
{
    for (ZuName style : {name::normal, name::none, name::decimal, name::disc, name::binary, name::lower_norwegian,
                         name::japanese_formal_obsolete, name::urdu, name::superscript_decimal})
        EXPECT_TRUE(QmCounter::isCounterListStyleType(style)) << utf8(style.toString());
    // Not being a list style type does not mean that a name is unknown elsewhere: kansuji is still
    // accepted by convertNumber, and syriac still takes a dot as its suffix below.
    for (ZuName style : {name::kansuji, name::simp_chinese_formal, name::syriac, ZuName(u"no-such-style"), ZuName()})
        EXPECT_FALSE(QmCounter::isCounterListStyleType(style)) << utf8(style.toString());

    for (ZuName style : {name::lower_roman, name::decimal, name::superscript_decimal, name::binary,
                         name::japanese_formal, name::trad_chinese_informal, name::syriac, name::hangul_consonant})
        EXPECT_EQ(".", utf8(QmCounter::getListMarkerSuffix(style))) << utf8(style.toString());
    // An unknown name gets an empty suffix, not the dot that its decimal fallback would have.
    for (ZuName style : {name::disc, name::circled_decimal, name::footnotes, name::lower_norwegian, name::none,
                         name::normal, name::asterisks, name::parenthesised_decimal, ZuName(u"no-such-style")})
        EXPECT_EQ("", utf8(QmCounter::getListMarkerSuffix(style))) << utf8(style.toString());
}

TEST(Counter, EveryKnownNameCounted)
{
    // Over the whole names table: 84 list style types that formatCounter writes, and `normal`; 67 styles whose
    // markers take a dot, five of them no list style types.
    int listStyles = 0;
    int dotted = 0;
    // Builtin ids start at 1 and the count itself is the last id, hence the <=.
    for (std::uint32_t id = 1; id <= ZuCommonNS::s_builtinNameCount; ++id) {
        const ZuName style{id};
        listStyles += QmCounter::isCounterListStyleType(style) ? 1 : 0;
        dotted += QmCounter::getListMarkerSuffix(style).isEmpty() ? 0 : 1;
    }
    // Both totals depend on the names table, so a new builtin name that is a list style type or
    // takes a dot has to be counted here too. With five of the 67 dotted styles outside the list
    // style types, 62 of these 85 take a dot.
    EXPECT_EQ(85, listStyles);
    EXPECT_EQ(67, dotted);
}

TEST(Counter, Counters)
{
    Document document;
    // The separator goes only between numbers: three numbers get two dots, a single number gets
    // none, and an empty list gives an empty string.
    EXPECT_EQ("i.ii.iii", utf8(QmCounter::formatCounters({1, 2, 3}, u".", name::lower_roman, document.block)));
    EXPECT_EQ("4", utf8(QmCounter::formatCounters({4}, u".", name::decimal, document.block)));
    EXPECT_EQ("", utf8(QmCounter::formatCounters({}, u".", name::decimal, document.block)));
}

// `bare` defaults to true here, so a test sees the prefix and suffix of a style only if it passes
// false.
std::string convert(const UnicodeString& text, const ZuValue& style, const FObject* fo, bool bare = true)
{
    return utf8(QmCounter::convertNumber(text, style, fo, bare));
}

TEST(Counter, ConvertNumberRewritesEachRun)
{
    Document document;
    const FObject* fo = document.block;
    // An empty style returns the text unchanged, while `none` on the next line drops the whole
    // text, including the words around the number.
    EXPECT_EQ("Chapter 12", convert(u"Chapter 12", ZuValue(), fo));
    EXPECT_EQ("", convert(u"Chapter 12", ZuValue(name::none), fo));
    // Each digit run is converted by itself, 12 to xii and 30 to xxx, and everything between and
    // after the runs is copied.
    EXPECT_EQ("Chapter xii of xxx.", convert(u"Chapter 12 of 30.", ZuValue(name::lower_roman), fo));
    EXPECT_EQ("xii-v", convert(u"12-5", ZuValue(name::lower_roman), fo)) << "a - right after a run is no sign";
    EXPECT_EQ("7", convert(u"7", ZuValue(ZuName(u"no-such-style")), fo)) << "decimal stands in";

    // The style's prefix and suffix are written only for a run that is the whole text, unless asked to be bare.
    EXPECT_EQ("7. ", convert(u"7", ZuValue(name::decimal), fo, false));
    // The sign counts as part of the run, so "-7" is still the whole text and gets the suffix. One
    // other character on either side, as in the next two checks, is enough to leave it out.
    EXPECT_EQ("-7. ", convert(u"-7", ZuValue(name::decimal), fo, false));
    EXPECT_EQ("a7", convert(u"a7", ZuValue(name::decimal), fo, false));
    EXPECT_EQ("7a", convert(u"7a", ZuValue(name::decimal), fo, false));

    // A style given as text is a list style type, else a format token.
    EXPECT_EQ("p. ix", convert(u"p. 9", ZuValue(u"lower-roman"), fo));
    // "I" names no list style type, so it is read as a token for upper-case Roman numerals.
    EXPECT_EQ("p. IX", convert(u"p. 9", ZuValue(u"I"), fo));
    // The length of the token sets the least number of digits: three in "001", so 7 becomes "007".
    EXPECT_EQ("007", convert(u"7", ZuValue(u"001"), fo));
}

TEST(Counter, ConvertNumberNegatives)
{
    Document document;
    // A decimal style that differs from the usual one only in its negative form, so the
    // parentheses in the results can come from nowhere else.
    CounterStyle parenthesised(name::numeric);
    parenthesised.addSymbols(CounterStyle::Symbol(u"0123456789"));
    parenthesised.setNegative(u"(", u")");
    // The style is registered with this document's formatter, so the conversions below have to
    // pass this document's block for the name to be found.
    document.parsed.formatter->appendCounterStyle(ZuName(u"accounting"), parenthesised);

    // A keyword style writes its own negative form in place of the "-".
    EXPECT_EQ("x (5)", convert(u"x -5", ZuValue(ZuName(u"accounting")), document.block));
    EXPECT_EQ("-v", convert(u"-5", ZuValue(u"i"), document.block)) << "a text style keeps the - in front";
    // The first "-" opens the text and is a sign, so it turns into parentheses. The second follows
    // a digit run, so it is copied and the 4 counts as positive.
    EXPECT_EQ("(3)-4", convert(u"-3-4", ZuValue(ZuName(u"accounting")), document.block));
}

TEST(Counter, LongRuns)
{
    Document document;
    // Eighteen digits are still converted and nineteen are not. The limit goes by the number of
    // digits: this nineteen-digit value would itself fit in a signed 64-bit integer.
    const UnicodeString eighteen(u"123456789012345678");
    const UnicodeString nineteen(u"1234567890123456789");
    EXPECT_EQ(utf8(eighteen), convert(eighteen, ZuValue(name::decimal), document.block));
    EXPECT_EQ("١٢٣٤٥٦٧٨٩٠١٢٣٤٥٦٧٨", convert(eighteen, ZuValue(name::arabic_indic), document.block));
    EXPECT_EQ(utf8(nineteen), convert(nineteen, ZuValue(name::arabic_indic), document.block))
        << "too long for a number: copied";
    const UnicodeString beyondInt64(u"x 99999999999999999999 y");
    EXPECT_EQ(utf8(beyondInt64), convert(beyondInt64, ZuValue(name::arabic_indic), document.block))
        << "a run past the largest 64-bit number is copied too";
    EXPECT_EQ(utf8(nineteen), convert(nineteen, ZuValue(name::kansuji), nullptr))
        << "without an object there are no kansuji properties to write it with";
    EXPECT_EQ(
        utf8(ZuCommonNS::ZuUtil::getPredefinedCounterStyle(name::kansuji)->formatNumber(12, nullptr, nullptr, true)),
        convert(u"12", ZuValue(name::kansuji), nullptr))
        << "the predefined style as it is";
    // With an object, kansuji is exempt from the digit limit, because it maps the digits one by
    // one and needs no integer value.
    const std::string kansuji = convert(nineteen, ZuValue(name::kansuji), document.block);
    EXPECT_NE(utf8(nineteen), kansuji) << "kansuji writes long runs from their digits";
    EXPECT_EQ(utf8(ZuCommonNS::ZuUtil::convertKansuji(nineteen, name::simple, name::kanji, u"", u"")), kansuji);
}

TEST(Counter, KansujiStyleFollowsTheObject)
{
    // The temporary Document lives until the end of the full expression, so its block is valid
    // during the conversion. The pointer must not be kept for a later statement.
    EXPECT_EQ("一二三", convert(u"123", ZuValue(name::kansuji), Document().block));
    EXPECT_EQ("１２３", convert(u"123", ZuValue(name::kansuji), Document(R"( kzn:kansuji-letters="latin")").block));
    EXPECT_EQ("百二十三", convert(u"123", ZuValue(name::kansuji), Document(R"( kzn:kansuji-style="readable")").block));
    EXPECT_EQ("壱弐参", convert(u"123", ZuValue(name::kansuji),
                                Document(R"( kzn:kansuji-letters="〇壱弐参四五六七八九")").block));
    // Readable style with own letters: 1 hundred, 2 tens, 3. Only the ten is replaced by the given
    // grouping letter; the hundred keeps its usual one.
    EXPECT_EQ("1百2拾3", convert(u"123", ZuValue(name::kansuji),
                                 Document(R"( kzn:kansuji-style="readable" kzn:kansuji-letters="0123456789")"
                                          R"( kzn:kansuji-grouping-letters="拾")")
                                     .block));
}

TEST(Counter, CyclicStylesShowTheUsersGlyph)
{
    Document document;
    EXPECT_EQ("\u2022", convert(u"3", ZuValue(name::disc), document.block)) << "the default glyph";
    document.options().setListStyleType(name::disc, u"◆");
    EXPECT_EQ("◆", convert(u"3", ZuValue(name::disc), document.block));
    // The value is not shown: 3 and 4 both become the glyph, one for each run, and the space
    // between them is copied.
    EXPECT_EQ("◆ ◆", convert(u"3 4", ZuValue(name::disc), document.block));
}

} // namespace
} // namespace GyrEngine::testing
