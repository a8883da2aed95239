// Counter styles: the systems, what decorates a representation, fallbacks, and the predefined styles.
#include "Utf8.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;
using ZuUtil::CounterStyle;

namespace {

// The order of the list is the order of the symbols in the style, which fixes their value or turn.
// Additive styles need weights and are built with `addAdditiveSymbol` instead.
CounterStyle styleOf(ZuName system, std::initializer_list<const char16_t*> symbols)
{
    CounterStyle style(system);
    for (const char16_t* s : symbols)
        style.addSymbol(CounterStyle::Symbol(s));
    return style;
}

// Passes no getter, so a fallback can be found among the predefined styles alone, and leaves out
// prefix and suffix. Sign and padding remain.
std::string bare(const CounterStyle& style, std::int64_t value)
{
    return utf8(style.formatNumber(value, nullptr, nullptr, true));
}

// A name without a style gives a visible text instead of a null dereference, so the case fails
// with a readable comparison and the rest of the table still runs. The flag is inverted because
// `formatNumber` takes the opposite sense.
std::string predefined(const char16_t* styleName, std::int64_t value, bool withAffixes = false)
{
    const CounterStyle* style = ZuUtil::getPredefinedCounterStyle(ZuName(UnicodeString(styleName)));
    if (!style)
        return "<no style>";
    return utf8(style->formatNumber(value, nullptr, nullptr, !withAffixes));
}

} // namespace

TEST(CounterStyle, Systems)
{
    // The symbol is picked by value minus one, modulo three, wrapped into the positive range: 4
    // gives index 0, 0 wraps to index 2 and -1 to index 1.
    CounterStyle cyclic = styleOf(name::cyclic, {u"a", u"b", u"c"});
    EXPECT_EQ(bare(cyclic, 1), "a");
    EXPECT_EQ(bare(cyclic, 4), "a");
    EXPECT_EQ(bare(cyclic, 0), "c");
    EXPECT_EQ(bare(cyclic, -1), "b"); // cyclic styles take no negative sign

    CounterStyle fixed = styleOf(name::fixed, {u"A", u"B", u"C"});
    // With first set to 3, three symbols cover exactly 3 to 5, and both neighbours of that range
    // are tried below.
    fixed.setFirst(3);
    EXPECT_EQ(bare(fixed, 3), "A");
    EXPECT_EQ(bare(fixed, 5), "C");
    EXPECT_EQ(bare(fixed, 6), "6"); // outside: the fallback, decimal
    EXPECT_EQ(bare(fixed, 2), "2");

    // For 4 with two symbols the index is (4 - 1) mod 2 = 1, the dagger, and 4 is in the second
    // round, so it is written twice.
    CounterStyle symbolic = styleOf(name::symbolic, {u"*", u"†"});
    EXPECT_EQ(bare(symbolic, 1), "*");
    EXPECT_EQ(bare(symbolic, 4), "††");
    EXPECT_EQ(bare(symbolic, 0), "0");
    EXPECT_EQ(bare(symbolic, 5000), "5000"); // no representation of thousands of symbols

    // There is no zero digit, so the sequence runs a, b, aa, ab, ba, bb. 6 is 2 * 2 + 2, which
    // gives `bb`.
    CounterStyle alphabetic = styleOf(name::alphabetic, {u"a", u"b"});
    EXPECT_EQ(bare(alphabetic, 1), "a");
    EXPECT_EQ(bare(alphabetic, 3), "aa");
    EXPECT_EQ(bare(alphabetic, 4), "ab");
    EXPECT_EQ(bare(alphabetic, 6), "bb");
    EXPECT_EQ(bare(styleOf(name::alphabetic, {u"a"}), 2), "2"); // one symbol writes nothing

    CounterStyle binary = styleOf(name::numeric, {u"0", u"1"});
    EXPECT_EQ(bare(binary, 0), "0");
    EXPECT_EQ(bare(binary, 6), "110");
    EXPECT_EQ(bare(binary, -6), "-110");
    // The magnitude, 2 to the 63rd, does not fit a signed 64-bit integer, so negating the value in
    // its own type would overflow. Its binary form is a one and 63 zeros.
    EXPECT_EQ(bare(binary, INT64_MIN), "-1" + std::string(63, '0'));

    CounterStyle additive(name::additive);
    // Weights are added from the heaviest down. 7 takes one 5, then two 1s.
    additive.addAdditiveSymbol({5, CounterStyle::Symbol(u"V")});
    additive.addAdditiveSymbol({1, CounterStyle::Symbol(u"I")});
    EXPECT_EQ(bare(additive, 7), "VII");
    EXPECT_EQ(bare(additive, 0), "0"); // no symbol of weight 0
    // This would take 20000 times the symbol for 5, so the number goes to the decimal fallback
    // rather than into a huge string.
    EXPECT_EQ(bare(additive, 100000), "100000");
    CounterStyle evenOnly(name::additive);
    evenOnly.addAdditiveSymbol({2, CounterStyle::Symbol(u"x")});
    EXPECT_EQ(bare(evenOnly, 3), "3"); // cannot be written exactly

    // No symbols means a cycle of length zero. It has to be caught before the modulo and ends in
    // decimal.
    EXPECT_EQ(bare(styleOf(name::cyclic, {}), 1), "1");
    EXPECT_EQ(bare(styleOf(name::extends, {u"x"}), 1), "1"); // no system to write with
}

TEST(CounterStyle, NegativePadPrefixAndSuffix)
{
    CounterStyle style = styleOf(name::numeric, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
    style.setPad(3, CounterStyle::Symbol(u"0"));
    EXPECT_EQ(bare(style, 5), "005");
    EXPECT_EQ(bare(style, -5), "-05"); // the sign counts towards the pad
    EXPECT_EQ(bare(style, 12345), "12345");
    style.setNegative(CounterStyle::Symbol(u"("), CounterStyle::Symbol(u")"));
    // Both halves of the negative sign count towards the pad: `(5)` already has three characters,
    // so no zero is added.
    EXPECT_EQ(bare(style, -5), "(5)");
    style.setPrefix(CounterStyle::Symbol(u"["));
    style.setSuffix(CounterStyle::Symbol(u"] "));
    EXPECT_EQ(utf8(style.formatNumber(-5, nullptr, nullptr, false)), "[(5)] ");
    // `finishString` decorates a representation made elsewhere. Its flags ask for the negative
    // sign and for leaving out prefix and suffix. It does not pad: the bare `x` stays one
    // character although the pad is 3.
    EXPECT_EQ(utf8(style.finishString(u"x", true, false)), "[(x)] ");
    EXPECT_EQ(utf8(style.finishString(u"x", false, true)), "x");

    CounterStyle huge = styleOf(name::numeric, {u"0", u"1"});
    huge.setPad(1000000000, CounterStyle::Symbol(u"0"));
    // The bound keeps a style from allocating a string as long as its pad asks, here a thousand
    // million characters.
    EXPECT_LE(huge.formatNumber(1, nullptr, nullptr, true).length(), 1001);

    CounterStyle picture = styleOf(name::cyclic, {});
    // The second argument marks the symbol as an image. In the text it is represented by U+FFFC,
    // the object replacement character, and not by its address.
    picture.addSymbol(CounterStyle::Symbol(u"star.png", true));
    EXPECT_EQ(picture.formatNumber(1, nullptr, nullptr, true), UnicodeString(char16_t(0xFFFC)));
}

namespace {

// Owns the styles the getter hands out. The pointers stay valid as long as their entries remain in
// the map.
struct Styles
{
    std::map<ZuName, CounterStyle> byName;
};

// The getter passed to `formatNumber`, with the `Styles` travelling as the untyped context. Null
// means the name is not known here, which lets the search go on to the predefined styles.
const CounterStyle* lookUp(ZuName styleName, void* context)
{
    auto& styles = static_cast<Styles*>(context)->byName;
    auto it = styles.find(styleName);
    return it == styles.end() ? nullptr : &it->second;
}

} // namespace

TEST(CounterStyle, RangesAndFallbacks)
{
    // Both names are made before either style, since each style names the other as its fallback.
    ZuName a(UnicodeString(u"style-a")), b(UnicodeString(u"style-b"));
    Styles styles;
    CounterStyle first = styleOf(name::cyclic, {u"A"});
    first.addRange(1, 2);
    first.addRange(10, 10);
    first.setFallback(b);
    CounterStyle second = styleOf(name::cyclic, {u"B"});
    second.addRange(3, 3);
    second.setFallback(a);
    // The map takes copies, so the styles must be complete by now. Later changes to `first` or
    // `second` would not reach the formatter.
    styles.byName = {{a, first}, {b, second}};
    const CounterStyle& styleA = styles.byName.at(a);

    EXPECT_EQ(utf8(styleA.formatNumber(2, lookUp, &styles, true)), "A");
    EXPECT_EQ(utf8(styleA.formatNumber(10, lookUp, &styles, true)), "A");
    // 3 lies outside 1 to 2 and 10 to 10, so A passes it on to B, whose one range holds it.
    EXPECT_EQ(utf8(styleA.formatNumber(3, lookUp, &styles, true)), "B");
    // A and B fall back to each other: the circle ends in decimal.
    EXPECT_EQ(utf8(styleA.formatNumber(7, lookUp, &styles, true)), "7");
    // A fallback the getter does not know is looked up among the predefined styles.
    CounterStyle roman = styleOf(name::cyclic, {u"x"});
    // A cyclic style could write any value. The range 100 to 100 is what forces 4 into the
    // fallback.
    roman.addRange(100, 100);
    roman.setFallback(name::upper_roman);
    EXPECT_EQ(bare(roman, 4), "IV");
    // The fallback writes the whole marker, its own suffix included.
    EXPECT_EQ(utf8(roman.formatNumber(4, nullptr, nullptr, false)), "IV. ");
}

TEST(CounterStyle, ValueSemanticsAndOrdering)
{
    const CounterStyle* decimal = ZuUtil::getPredefinedCounterStyle(name::decimal);
    ASSERT_NE(decimal, nullptr);
    EXPECT_TRUE(decimal->isPredefined());
    CounterStyle copy = *decimal;
    EXPECT_EQ(copy, *decimal);
    // The ordering has to agree with equality: equal styles are not less in either direction, and
    // the changed copy below is less in one.
    EXPECT_FALSE(copy < *decimal || *decimal < copy);
    copy.setSuffix(CounterStyle::Symbol(u") "));
    // Changing a copy ends its predefined status, while the shared original behind `decimal` is
    // untouched.
    EXPECT_FALSE(copy.isPredefined());
    EXPECT_NE(copy, *decimal);
    EXPECT_TRUE(copy < *decimal || *decimal < copy);
    EXPECT_EQ(copy.getSymbols()->size(), 10u);
    copy.clrSymbols();
    // A style without symbols answers null and not an empty list, so callers must test the pointer
    // before they read it.
    EXPECT_EQ(copy.getSymbols(), nullptr);
    EXPECT_EQ(CounterStyle().getAdditiveSymbols(), nullptr);
    EXPECT_EQ(CounterStyle().getSystem(), name::symbolic);
    // The text is split by code point. The middle letter is a surrogate pair, so splitting by code
    // unit would give four symbols instead of three.
    copy.addSymbols(CounterStyle::Symbol(u"a𝒜b"));
    ASSERT_EQ(copy.getSymbols()->size(), 3u);
    EXPECT_EQ((*copy.getSymbols())[1].text, UnicodeString(u"𝒜"));
}

TEST(CounterStyle, PredefinedStyles)
{
    // Bare representations, affixes left out. Lower-greek has 24 letters, so 25 starts the pairs.
    // Ethiopic cuts 12345 into 1, 23 and 45 and drops the leading one before its sign for ten
    // thousand. In Chinese 10010 the gap of zeros becomes one 零. A style's fallback need not be
    // decimal: earthly branch 13 is past the twelve symbols and comes out as cjk-decimal.
    struct Case
    {
        const char16_t* style;
        std::int64_t value;
        const char* text;
    } cases[] = {
        {u"decimal", -5, "-5"},
        {u"decimal-leading-zero", 7, "07"},
        {u"arabic-indic", 2026, "٢٠٢٦"},
        {u"devanagari", 42, "४२"},
        {u"lower-roman", 1994, "mcmxciv"},
        {u"upper-roman", 4000, "4000"},
        {u"upper-alpha", 27, "AA"},
        {u"lower-latin", 3, "c"},
        {u"lower-alpha", 0, "0"},
        {u"lower-greek", 25, "αα"},
        {u"hebrew", 15, "טו"},
        {u"hebrew", 1000, "א׳"},
        {u"hebrew", 11000, "11000"},
        {u"armenian", 2026, "ՍԻԶ"},
        {u"lower-armenian", 1, "ա"},
        {u"georgian", 10000, "ჵ"},
        {u"cjk-decimal", 2026, "二〇二六"},
        {u"hiragana", 2, "い"},
        {u"katakana-iroha", 3, "ハ"},
        {u"disc", 3, "•"},
        {u"cjk-earthly-branch", 12, "亥"},
        {u"cjk-earthly-branch", 13, "一三"},
        {u"cjk-heavenly-stem", 1, "甲"},
        {u"japanese-informal", 1234, "千二百三十四"},
        {u"japanese-informal", 10000, "一万"},
        {u"japanese-informal", 0, "〇"},
        {u"japanese-informal", -5, "マイナス五"},
        {u"japanese-formal", 1234, "壱阡弐百参拾四"},
        {u"japanese-formal", 10, "壱拾"},
        {u"simp-chinese-informal", 10, "十"},
        {u"simp-chinese-informal", 15, "十五"},
        {u"simp-chinese-informal", 110, "一百一十"},
        {u"simp-chinese-informal", 10010, "一万零一十"},
        {u"simp-chinese-informal", 100000001, "一亿零一"},
        {u"trad-chinese-formal", 1234, "壹仟貳佰參拾肆"},
        {u"cjk-ideographic", 20, "二十"},
        {u"korean-hangul-formal", 12345, "일만 이천삼백사십오"},
        {u"korean-hanja-informal", 1111, "千百十一"},
        {u"korean-hanja-formal", 1111, "壹仟壹百壹拾壹"},
        {u"ethiopic-numeric", 1, "፩"},
        {u"ethiopic-numeric", 100, "፻"},
        {u"ethiopic-numeric", 10000, "፼"},
        {u"ethiopic-numeric", 12345, "፼፳፫፻፵፭"},
        {u"kansuji", 2026, "二千二十六"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(predefined(c.style, c.value), c.text) << utf8(c.style) << " " << c.value;

    // The suffix belongs to the style, including its spacing: `cjk-decimal` ends in an ideographic
    // comma without a space, `disc` in a space alone.
    EXPECT_EQ(predefined(u"decimal", 3, true), "3. ");
    EXPECT_EQ(predefined(u"disc", 1, true), "• ");
    EXPECT_EQ(predefined(u"cjk-decimal", 1, true), "一、");
    EXPECT_EQ(predefined(u"korean-hangul-formal", 1, true), "일, ");
    EXPECT_EQ(predefined(u"ethiopic-numeric", 2, true), "፪/ ");

    // The optional second argument receives the name the style is defined under, so an alias such
    // as `lower-latin` can be told from `lower-alpha`.
    ZuName canonical;
    ASSERT_NE(ZuUtil::getPredefinedCounterStyle(name::lower_latin, &canonical), nullptr);
    EXPECT_EQ(canonical, name::lower_alpha);
    EXPECT_EQ(ZuUtil::getPredefinedCounterStyle(ZuName(UnicodeString(u"no-such-style"))), nullptr);
    EXPECT_EQ(ZuUtil::getPredefinedCounterStyle(ZuName()), nullptr);
    EXPECT_EQ(ZuUtil::getPredefinedCounterStyle(name::kansuji)->getSystem(), name::kansuji);
}

TEST(CounterStyle, KansujiSystemFormsBySymbolCount)
{
    // Ten digit letters: the simple form; with twelve more, the myriad units; with fifteen, the readable form.
    // U+0000 keeps the default letter.
    auto kansuji = [](const UnicodeString& digits, const UnicodeString& units) {
        // The system reads its form from the number of symbols, so the digits go in first and the
        // units after them in the same list: 10, 22 or 25 symbols in all.
        CounterStyle style(name::kansuji);
        style.addSymbols(CounterStyle::Symbol(digits));
        if (!units.isEmpty())
            style.addSymbols(CounterStyle::Symbol(units));
        return style;
    };
    // The explicit length is needed, as the string consists of U+0000 characters and would
    // otherwise be taken as empty.
    UnicodeString defaults(u"\0\0\0\0\0\0\0\0\0\0", 10);
    EXPECT_EQ(bare(kansuji(defaults, {}), 2026), "二〇二六");
    // Twelve units bring in the myriad steps but no ten, hundred or thousand: after 万 the digits
    // 2345 stand side by side.
    EXPECT_EQ(bare(kansuji(defaults, UnicodeString(u"\0\0\0\0\0\0\0\0\0\0\0\0", 12)), 12345), "一万二三四五");
    // The pieces must add up to exactly 10 digits and 15 units, because the count selects the
    // readable form. 23 is then 2, the given unit for ten, and 3.
    EXPECT_EQ(bare(kansuji(UnicodeString(u"〇壱弐参", 4) + UnicodeString(u"\0\0\0\0\0\0", 6),
                           UnicodeString(u"拾", 1) + UnicodeString(u"\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 14)),
                   23),
              "弐拾参");
    EXPECT_EQ(bare(kansuji(defaults, {}), -12), "-一二");
}
