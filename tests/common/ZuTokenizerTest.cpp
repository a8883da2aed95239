/*
 * Runs one tokenizer over the XSL, CSS and calc grammars and checks how the same characters split
 * differently in each. Most cases flatten a text into "kind:text" strings and compare the whole
 * list; the later ones drive a tokenizer by hand, since push-back, copying and the coarser readers
 * all depend on its current position. Those readers take a whole function, a separated item or an
 * expression in one step, and continue from where the previous call stopped.
 */
#include "common/ZuTokenizer.h"

#include "Utf8.h"
#include "common/ZuNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ZuCommonNS;
using testing::ElementsAre;

namespace {

// Every token value of a text as "kind:text": n number, k keyword, s string, u URI, c colour, d delimiter, r raw.
std::vector<std::string> tokens(const char16_t* text, ZuTokenizer::TokenizerType type, bool signedNumbers = false)
{
    ZuTokenizer t(text, type);
    std::vector<std::string> out;
    for (;;) {
        const ZuValue v = t.nextTokenValue(signedNumbers);
        // The end is recognised by the token code after the read, so the value read along with it
        // is dropped.
        if (t.getLastToken() == ZuTokenizer::tokenEnd)
            break;
        const char* kind = v.isColor()                               ? "c"
                           : v.isDelimiter()                         ? "d"
                           : v.isNumber()                            ? "n"
                           : v.isName()                              ? "k"
                           : v.getUnit() == ZuUnitType::uri          ? "u"
                           : v.getUnit() == ZuUnitType::quotedString ? "s"
                                                                     : "r";
        out.push_back(std::string(kind) + ":" + utf8(v.toString()));
    }
    return out;
}

} // namespace

TEST(ZuTokenizer, XslExpressions)
{
    EXPECT_THAT(tokens(u"1pt-2pt", ZuTokenizer::xsl), ElementsAre("n:1pt", "d:-", "n:2pt"));
    // Only with signedNumbers does the minus belong to the number; in the case above the same sign
    // comes out as a delimiter.
    EXPECT_THAT(tokens(u"1pt -2pt", ZuTokenizer::xsl, true), ElementsAre("n:1pt", "n:-2pt"));
    EXPECT_THAT(tokens(u"(1.5in + .5in) div 2", ZuTokenizer::xsl),
                ElementsAre("d:(", "n:1.5in", "d:+", "n:0.5in", "d:)", "k:div", "n:2"));
    EXPECT_THAT(tokens(u"from-parent(font-size) * 120%", ZuTokenizer::xsl),
                ElementsAre("k:from-parent", "d:(", "k:font-size", "d:)", "d:*", "n:120%"));
    // A doubled quote does not stand for one quote: it ends the first string and starts a second.
    // A backslash before the enclosing quote does keep that quote in the text.
    EXPECT_THAT(tokens(u"xml:lang 'it''s' \"a\\\"b\" 3foo", ZuTokenizer::xsl),
                ElementsAre("k:xml:lang", "s:it", "s:s", "s:a\"b", "r:3foo"));
    EXPECT_THAT(tokens(u"'C:\\dir'", ZuTokenizer::xsl), ElementsAre("s:C:\\dir")) << "XSL has no escapes";
    // Three or eight hex digits make a colour. With a letter that is no hex digit, or with just
    // two digits, the # comes out alone and the rest is read afresh as a name or a number.
    EXPECT_THAT(tokens(u"#F00 #ff000080 #abcg #12", ZuTokenizer::xsl),
                ElementsAre("c:#FF0000", "c:#FF000080", "d:#", "k:abcg", "d:#", "n:12"));
    EXPECT_THAT(tokens(u"url(a.png)", ZuTokenizer::xsl), ElementsAre("k:url", "d:(", "k:a.png", "d:)"));
    EXPECT_THAT(tokens(u"-zu-x", ZuTokenizer::xsl), ElementsAre("d:-", "k:zu-x"));
    EXPECT_THAT(tokens(u"1e3", ZuTokenizer::xsl), ElementsAre("r:1e", "n:3")) << "no exponents in XSL";
}

TEST(ZuTokenizer, CssValues)
{
    // An e followed by digits or a signed exponent belongs to the number, so 2.5E-1px is 0.25px,
    // while the e of 1em starts the unit.
    EXPECT_THAT(tokens(u"-zu-foo --x 1e3 2.5E-1px 1em", ZuTokenizer::css),
                ElementsAre("k:-zu-foo", "k:--x", "n:1000", "n:0.25px", "n:1em"));
    EXPECT_THAT(tokens(u"url( a b.png ) url(\"x).png\")", ZuTokenizer::css), ElementsAre("u:a b.png", "u:x).png"));
    // The blank after a hex escape ends it and disappears: \41 is A, giving Ab'c. An escaped digit
    // may start a name, so \31 a is the name 1a and not a number.
    EXPECT_THAT(tokens(u"'\\41 b\\'c' \\31 a", ZuTokenizer::css), ElementsAre("s:Ab'c", "k:1a"));
    // A CSS unit may contain hyphens and digits, so everything after the 1 is one unknown unit and
    // the token stays raw.
    EXPECT_THAT(tokens(u"1px-2px", ZuTokenizer::css), ElementsAre("r:1px-2px"));
    EXPECT_THAT(tokens(u"12/1.2 serif", ZuTokenizer::css), ElementsAre("n:12", "d:/", "n:1.2", "k:serif"));
}

TEST(ZuTokenizer, InsideCalcAUnitIsLettersOnly)
{
    EXPECT_THAT(tokens(u"1px-2px", ZuTokenizer::cssCalc), ElementsAre("n:1px", "d:-", "n:2px"));
    EXPECT_THAT(tokens(u"100% - 2em", ZuTokenizer::cssCalc), ElementsAre("n:100%", "d:-", "n:2em"));
}

TEST(ZuTokenizer, CodesPushBackAndPosition)
{
    ZuTokenizer t(u"a ( 1", ZuTokenizer::xsl);
    EXPECT_EQ(t.nextToken(), ZuTokenizer::tokenName);
    EXPECT_EQ(t.getLastTokenValue(), ZuValue(name::a));
    EXPECT_EQ(t.nextToken(), u'(');
    t.pushBack();
    EXPECT_TRUE(t.isPushBack());
    EXPECT_EQ(t.nextToken(), u'(');
    EXPECT_EQ(utf8(t.getLastTokenText()), "(");
    // The copy carries its own position, just after the parenthesis, so reading on in t does not
    // move it and it can give the 1 again below.
    const ZuTokenizer lookahead = t;
    EXPECT_EQ(t.nextToken(), ZuTokenizer::tokenNumber);
    EXPECT_EQ(t.getPosition(), 5);
    EXPECT_EQ(t.nextToken(), ZuTokenizer::tokenEnd);
    EXPECT_TRUE(t.nextTokenValue().isNull());
    ZuTokenizer again = lookahead;
    EXPECT_EQ(again.nextTokenValue(), ZuValue(1));
    EXPECT_EQ(again.getType(), ZuTokenizer::xsl);
}

TEST(ZuTokenizer, FunctionsAsOneToken)
{
    // A function is taken up to its matching parenthesis, so the nested (3) and the inner commas
    // do not end it.
    ZuTokenizer t(u"rgb(1, 2, (3)) url('a,b') linear-gradient(red, blue), x", ZuTokenizer::css);
    EXPECT_EQ(utf8(t.nextTokenValueFunc(false).toString()), "rgb(1, 2, (3))");
    const ZuValue url = t.nextTokenValueFunc(true);
    EXPECT_EQ(url.getUnit(), ZuUnitType::uri);
    EXPECT_EQ(utf8(url.toString()), "a,b");
    EXPECT_EQ(utf8(t.nextTokenValueFunc(false).toString()), "linear-gradient(red, blue)");
    EXPECT_TRUE(t.nextTokenValueFunc(false).isDelimiter(u','));
    EXPECT_EQ(t.nextTokenValueFunc(false), ZuValue(ZuName(u"x")));

    ZuTokenizer x(u"url(a.png) (b c)", ZuTokenizer::xsl);
    EXPECT_EQ(x.nextTokenValueFunc(true).getUnit(), ZuUnitType::uri);
    EXPECT_EQ(utf8(x.nextTokenValueFunc(false).toString()), "(b c)");
}

TEST(ZuTokenizer, SeparatedItems)
{
    ZuTokenizer commas(u" a , 'b,c',, d", ZuTokenizer::xsl);
    EXPECT_EQ(utf8(commas.nextSeparatedValue(u',', true)), "a");
    // Without trimming, the leading blank stays. The comma inside the quotes does not separate.
    EXPECT_EQ(utf8(commas.nextSeparatedValue(u',', false)), " 'b,c'");
    // Two commas in a row give an empty item, and so does the end of the text, so an empty result
    // alone does not tell that the items are used up.
    EXPECT_EQ(utf8(commas.nextSeparatedValue(u',', true)), "");
    EXPECT_EQ(utf8(commas.nextSeparatedValue(u',', true)), "d");
    EXPECT_EQ(utf8(commas.nextSeparatedValue(u',', true)), "");

    ZuTokenizer blanks(u"  lr-tb \t tb-rl  ", ZuTokenizer::xsl);
    EXPECT_EQ(utf8(blanks.nextSeparatedValue(u' ')), "lr-tb");
    EXPECT_EQ(utf8(blanks.nextSeparatedValue(u' ')), "tb-rl");
    EXPECT_EQ(utf8(blanks.nextSeparatedValue(u' ')), "");

    // An item lives on after its tokenizer.
    UnicodeString kept;
    {
        ZuTokenizer once(u"first, second", ZuTokenizer::xsl);
        kept = once.nextSeparatedValue(u',', true);
    }
    EXPECT_EQ(utf8(kept), "first");

    ZuTokenizer hash(u" #1 ,2", ZuTokenizer::xsl);
    EXPECT_TRUE(hash.skipSeparator(u'#'));
    // A failed skip consumes nothing; the 1 is still there for the next read.
    EXPECT_FALSE(hash.skipSeparator(u','));
    EXPECT_EQ(hash.nextTokenValue(), ZuValue(1));
    EXPECT_TRUE(hash.skipSeparator(u','));
}

TEST(ZuTokenizer, ExpressionsUpToACommaOrSemicolon)
{
    ZuTokenizer t(u"rotate(45deg) scale(2, 3); 12pt, a b", ZuTokenizer::css);
    EXPECT_EQ(utf8(t.nextTokenValueExp().toString()), "rotate(45deg) scale(2, 3)");
    EXPECT_TRUE(t.skipSeparator(u';'));
    EXPECT_EQ(t.nextTokenValueExp(), ZuValue(12, ZuUnitType::pt));
    EXPECT_TRUE(t.skipSeparator(u','));
    EXPECT_EQ(utf8(t.nextTokenValueExp().toString()), "a b");
    // At the end this reader gives an empty raw string, not the null value that nextTokenValue
    // gives.
    EXPECT_EQ(t.nextTokenValueExp(), ZuValue(UnicodeString(), ZuUnitType::rawString));
}

TEST(ZuTokenizer, SurvivesHostileText)
{
    UnicodeString text;
    for (int i = 0; i < 20000; ++i)
        text.append(u"((('\\");
    text.append(UChar32(0x1F600)).append(u"\\");
    for (int type : {0, 1, 2}) {
        ZuTokenizer t(text, type);
        int count = 0;
        // The bound turns a tokenizer that stops advancing into a failure instead of an endless
        // loop.
        while (t.nextToken() != ZuTokenizer::tokenEnd && count < 1000000)
            ++count;
        EXPECT_LT(count, 1000000);
        ZuTokenizer f(text, type);
        while (!f.nextTokenValueFunc(false).isNull()) {
        }
        ZuTokenizer s(text, type);
        s.nextSeparatedValue(u',');
        // The item runs to the end of the text, as there is no comma to stop at.
        EXPECT_EQ(s.getPosition(), text.length());
    }
}
