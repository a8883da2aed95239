/*
 * Feeds short CSS texts to CSSParser and checks the tokens that come out, then checks the parser's
 * static helpers for escaping and names. The table and the restricted-mode test go through
 * tokens(), which flattens a whole text into one string; the other tests step nextToken by hand,
 * because value, position and object identity sit on the current token and have to be read before
 * the next step. Each test makes its own parser, so no reading state passes from one to another.
 */
#include "Utf8.h"
#include "css/CSSParser.h"
#include "css/CSSToken.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using ZuCommonNS::makeZu;

namespace {

// The tokens of a text as "kind:text" words, white space and comments skipped.
std::string tokens(const UnicodeString& text, bool restricted = false)
{
    auto parser = makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->restrictedIdentifiers = restricted;
    // A text without tokens leaves this empty, which is what the open comment case in the table
    // expects.
    std::string out;
    for (std::int32_t kind = parser->nextToken(3); kind != tokEnd; kind = parser->nextToken(3)) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(kind) + ":" + utf8(parser->getCurrentToken()->text);
    }
    return out;
}

struct TokenCase
{
    const char16_t* text;
    const char* expected;
};

class Tokens : public testing::TestWithParam<TokenCase>
{
};

TEST_P(Tokens, ReadAsCssWithTheEnginesDeviations)
{
    EXPECT_EQ(tokens(GetParam().text), GetParam().expected) << utf8(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Tokens,
    testing::Values(TokenCase{u"url( 'a b' )", "-15:a b"}, TokenCase{u"url(a b)", "-10:url(a  -7:b 41:"},
                    TokenCase{u"URL(x)", "-15:x"}, TokenCase{u"10px -.5em 10% 10-x", "-14:px -14:em -13:% -14:-x"},
                    TokenCase{u"#1a u+0-7F U+4??", "-11:1a -16:u+0-7F -16:U+4??"}, TokenCase{u"\"a", "-10:a"},
                    TokenCase{u"'a\nb'", "-9:a\nb"}, TokenCase{u"--x", "45: -7:-x"},
                    TokenCase{u"rgb(1)", "-17:rgb -12: 41:"}, TokenCase{u"@media @ 1", "-8:media 64: -12:"},
                    TokenCase{u"~= |= ^= $= *=", "-18: -19: -20: -21: -22:"},
                    TokenCase{u"<!-- <![CDATA[ --> ]]>", "-5: -5: -6: -6:"}, TokenCase{u"/* open comment", ""},
                    TokenCase{u"/*/ still */x", "-7:x"}, TokenCase{u"a\\62 c \\\"q", "-7:abc -7:\"q"},
                    TokenCase{u"'it\\'s'", "-9:it's"}));

TEST(Tokens, RestrictedModeSplitsPositionalArguments)
{
    // Outside this mode a number followed by letters is one dimension, as 10px is in the table;
    // here 2 and n come apart, and the plus goes into the number after it.
    EXPECT_EQ(tokens(u"2n+1", true), "-12: -7:n -12:");
    EXPECT_EQ(tokens(u"-n+3", true), "-7:-n -12:");
}

TEST(Tokens, NumbersKeepValueAndText)
{
    auto parser = makeZu<CSSParser>(u"-.5em 10%", nullptr, UnicodeString());
    ASSERT_EQ(parser->nextToken(3), tokDimension);
    EXPECT_DOUBLE_EQ(parser->getCurrentToken()->number, -0.5);
    // numberText keeps the source spelling, sign and unit included, while number holds the parsed
    // value.
    EXPECT_EQ(utf8(parser->getCurrentToken()->numberText), "-.5em");
    ASSERT_EQ(parser->nextToken(3), tokPercentage);
    // A percentage is stored as written, 10 and not 0.1.
    EXPECT_DOUBLE_EQ(parser->getCurrentToken()->number, 10);
}

TEST(Tokens, EmptyTextEndsAtLineOneAndStaysEnded)
{
    auto parser = makeZu<CSSParser>(UnicodeString(), nullptr, UnicodeString());
    EXPECT_EQ(parser->nextToken(0), tokEnd);
    EXPECT_EQ(parser->getCurrentToken()->line, 1);
    EXPECT_EQ(parser->getCurrentToken()->column, 1);
    EXPECT_EQ(parser->nextToken(0), tokEnd);
}

TEST(Tokens, PushBackReturnsTheSameTokenAndIndex)
{
    auto parser = makeZu<CSSParser>(u"ab cd", nullptr, UnicodeString());
    parser->nextToken(3);
    parser->nextToken(3);
    CSSToken* cd = parser->getCurrentToken();
    parser->pushBack();
    // In "ab cd" the second token covers offsets 3 and 4, so the index stands at 5 after reading
    // it, goes back to 3 on pushBack and returns to 5 when the token is read again.
    EXPECT_EQ(parser->getIndex(), 3);
    EXPECT_EQ(parser->nextToken(0), tokIdent);
    EXPECT_EQ(parser->getCurrentToken(), cd);
    EXPECT_EQ(parser->getIndex(), 5);
}

TEST(Tokens, TokenHeldByAListIsNeverReused)
{
    auto parser = makeZu<CSSParser>(u"a b", nullptr, UnicodeString());
    auto list = makeZu<CSSTokenList>();
    parser->nextToken(3);
    // The list now holds the token object. Were the parser to refill that object for the next
    // token, item(0) would read "b".
    list->append(parser->getCurrentToken());
    parser->nextToken(3);
    EXPECT_EQ(utf8(list->item(0)->text), "a");
    EXPECT_EQ(utf8(parser->getCurrentToken()->text), "b");
}

TEST(LineStarts, FirstLineEndCharacterIsTheOnlyOne)
{
    std::vector<std::int32_t> starts;
    CSSToken::makePosLineNumberArray(u"a\r\nb", starts);
    // Each entry is the offset at which the next line starts, and the last is the text's length
    // plus one: the pair \r\n counts once, so b starts at 3, and 4 + 1 closes the array. Old
    // entries of the vector are replaced.
    EXPECT_EQ(starts, (std::vector<std::int32_t>{3, 5}));
    CSSToken::makePosLineNumberArray(u"a\nb\rc\nd", starts);
    // The first line end here is \n, so the later \r starts no line: 2 and 6 follow the two \n,
    // and 8 is 7 + 1.
    EXPECT_EQ(starts, (std::vector<std::int32_t>{2, 6, 8}));
    CSSToken::makePosLineNumberArray(UnicodeString(), starts);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1}));

    auto parser = makeZu<CSSParser>(u"a\r\nb", nullptr, UnicodeString());
    parser->nextToken(3);
    parser->nextToken(3);
    EXPECT_EQ(parser->getCurrentToken()->line, 2);
    EXPECT_EQ(parser->getCurrentToken()->column, 1);
}

TEST(Escapes, EscapeAndUnescapeRoundTrip)
{
    // The blank after \20 ends the escape, since b is itself a hex digit; \31x below needs none,
    // as x is not.
    EXPECT_EQ(utf8(CSSParser::escape(u"a b", CSSParser::escapeIdentifier)), "a\\20 b");
    EXPECT_EQ(utf8(CSSParser::escape(u"-1x", CSSParser::escapeIdentifier)), "-\\31x");
    EXPECT_EQ(utf8(CSSParser::escape(u"x\"", CSSParser::escapeQuotation)), "x\\22");
    EXPECT_EQ(utf8(CSSParser::escape(u"it's", CSSParser::escapeQuotation)), "it's");
    EXPECT_EQ(utf8(CSSParser::escape(u"a\\b'\"", 5)), "a\\b'\"");
    EXPECT_EQ(utf8(CSSParser::makeCssName(u"ns", u"a.b")), "ns|a\\2E b");
    for (const char16_t* text : {u"a b", u"-1x", u"-1a", u"x\"y", u"\U0001F600 ok", u"#{}"})
        EXPECT_EQ(CSSParser::unescape(CSSParser::escape(text, CSSParser::escapeIdentifier)), UnicodeString(text));
    // A backslash before a line end vanishes with it, 110000 lies past the last Unicode code point
    // and yields nothing, and a lone backslash at the end is dropped.
    EXPECT_EQ(utf8(CSSParser::unescape(u"a\\\r\nb\\110000c\\")), "abc");
}

TEST(Escapes, CheckIdentAcceptsIdentifiersAndUnescapes)
{
    struct Case
    {
        const char16_t* word;
        bool ident;
        const char* after;
    };
    for (const Case& c :
         {Case{u"--x", true, "--x"}, Case{u"-x", true, "-x"}, Case{u"a\\62 c", true, "abc"}, Case{u"1a", false, "1a"},
          Case{u"-1", false, "-1"}, Case{u"", false, ""}, Case{u"a b", false, "a b"}, Case{u"\\31 a", true, "1a"}}) {
        // checkIdent writes the unescaped text back into its argument, so it gets a copy. The
        // check is on the spelling before unescaping: \31 a passes and becomes 1a, while a plain
        // 1a fails and stays as it was.
        UnicodeString word(c.word);
        EXPECT_EQ(CSSParser::checkIdent(word), c.ident) << c.after;
        EXPECT_EQ(utf8(word), c.after);
    }
}

TEST(QualifiedNames, PrefixAndLocalName)
{
    struct Case
    {
        const char16_t* text;
        const char* prefix;
        const char* local;
        bool bogusPrefix;
    };
    // A bogus prefix marks a bar with nothing before it; a name without a bar gets a prefix that
    // is empty but not bogus.
    for (const Case& c : {Case{u"ns|E", "ns", "E", false}, Case{u"*|E", "*", "E", false}, Case{u"|E", "", "E", true},
                          Case{u"E", "", "E", false}, Case{u"*", "", "*", false}}) {
        auto parser = makeZu<CSSParser>(c.text, nullptr, UnicodeString());
        UnicodeString prefix, local;
        ASSERT_TRUE(parser->parseCssName(prefix, local)) << c.local;
        EXPECT_EQ(prefix.isBogus(), c.bogusPrefix);
        EXPECT_EQ(utf8(prefix), c.prefix);
        EXPECT_EQ(utf8(local), c.local);
    }
    auto parser = makeZu<CSSParser>(u"1", nullptr, UnicodeString());
    // Both start filled, so the test shows that a failed parse clears them.
    UnicodeString prefix(u"x"), local(u"y");
    EXPECT_FALSE(parser->parseCssName(prefix, local));
    EXPECT_TRUE(prefix.isEmpty() && local.isEmpty());
}

} // namespace
