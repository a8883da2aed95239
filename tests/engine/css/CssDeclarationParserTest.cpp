/*
 * Parses CSS declaration blocks and media lists from plain strings and checks the names, values,
 * priorities and text that result. Most declaration tests go through blockOf, which runs a
 * CSSParser and hands back the finished block; others enter through setCssText, and media lists
 * mainly through MediaList::create. Tests that look at errors pass the formatter of a Reporter and
 * then compare its codes with the expected ones, while the rest pass a null formatter and check
 * the result alone. Each test builds its own objects, so they can run in any order.
 */
#include "CssSheetFixture.h"
#include "common/ZuNames.h"
#include "css/CSSParser.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSStyleDeclaration.h"
#include "css/MediaList.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing_css;
using Code = QmEngineErrorCode;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
namespace name = ZuCommonNS::name;

namespace {

// The parser lives only for this call, and the block outlives it through the returned pointer.
// Without a formatter the caller sees just the resulting block, not the error codes.
ZuPtr<CSSStyleDeclaration> blockOf(const UnicodeString& text, Formatter* formatter = nullptr)
{
    auto parser = makeZu<CSSParser>(text, formatter, UnicodeString());
    return parser->parseStyle(nullptr);
}

struct DeclarationCase
{
    const char16_t* css;
    const char* name; // empty when no declaration results
    // This is the text as written back by the parser, not the source: strings come out in double
    // quotes and function arguments are spaced, so rgb(1,2,3) reads rgb( 1 , 2 , 3 ).
    const char* valueText;
    bool important;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeclarationCase. Failures then show the CSS text rather than the raw bytes of the struct.
void PrintTo(const DeclarationCase& c, std::ostream* os)
{
    *os << utf8(c.css);
}

class Declarations : public testing::TestWithParam<DeclarationCase>
{
};

TEST_P(Declarations, ReadNameValueAndPriority)
{
    const DeclarationCase& c = GetParam();
    auto block = blockOf(c.css);
    if (!*c.name) {
        EXPECT_TRUE(block->declarations.empty());
        return;
    }
    // A fatal assertion, because the next line reads element 0.
    ASSERT_EQ(block->declarations.size(), 1u);
    const CSSPropertyDeclaration& declaration = *block->declarations[0];
    EXPECT_EQ(utf8(declaration.name.toString()), c.name);
    EXPECT_EQ(utf8(declaration.valueText), c.valueText);
    EXPECT_EQ(declaration.priority == ZuName(u"important"), c.important);
}

// The priority is recognised in any case and with a space after the "!", whereas an unknown word
// such as !ie stays in the value. A star directly before the name is dropped, but one followed by
// a space loses the declaration. Unknown properties such as foo are kept, and a closing brace ends
// the block without harming what came before it.
INSTANTIATE_TEST_SUITE_P(Table, Declarations,
                         testing::Values(DeclarationCase{u"color: red !important", "color", "red", true},
                                         DeclarationCase{u"color: red ! IMPORTANT", "color", "red", true},
                                         DeclarationCase{u"color: red !ie", "color", "red !ie", false},
                                         DeclarationCase{u"color:;", "", "", false},
                                         DeclarationCase{u"color: ;", "", "", false},
                                         DeclarationCase{u"*zoom: 1", "zoom", "1", false},
                                         DeclarationCase{u"* zoom: 1", "", "", false},
                                         DeclarationCase{u"foo.bar: 1", "", "", false},
                                         DeclarationCase{u"COLOR: rgb(1,2,3)", "color", "rgb( 1 , 2 , 3 )", false},
                                         DeclarationCase{u"font-family: a, 'b c'", "font-family", "a, \"b c\"", false},
                                         DeclarationCase{u"foo: bar", "foo", "bar", false},
                                         DeclarationCase{u"background: url( 'x y.png' ) no-repeat", "background",
                                                         "url(\"x y.png\") no-repeat", false},
                                         DeclarationCase{u"color: red }", "color", "red", false}));

// Here Declarations is just a suite name: TEST does not use the fixture class above, and the
// parameterized cases run under Table/Declarations, so the two do not clash.
TEST(Declarations, ShorthandsAndGeneratedContentKeepTheirComponents)
{
    auto block = blockOf(u"margin: 1px 2px; content: 'a' counter(x); width: 1px 2px");
    ASSERT_EQ(block->declarations.size(), 3u);
    EXPECT_EQ(block->declarations[0]->value.getArrayCount(), 2);
    EXPECT_EQ(block->declarations[1]->value.getArrayCount(), 2);
    // Unlike margin and content, width does not turn two components into a list, so the count is
    // 1.
    EXPECT_EQ(block->declarations[2]->value.getArrayCount(), 1);
}

// The lookup goes by position alone: the later blue answers although the earlier red is important,
// and the priority returned is that of blue. Both declarations stay in the block and are written
// out again.
TEST(Declarations, LastDeclarationOfAPropertyAnswers)
{
    auto block = blockOf(u"color: red !important; color: blue");
    EXPECT_EQ(utf8(block->getPropertyValue(name::color).toCssText()), "blue");
    EXPECT_EQ(block->getPropertyPriority(name::color), ZuName());
    EXPECT_TRUE(block->getPropertyValue(name::margin).isNull());
    EXPECT_EQ(utf8(block->getCssText()), "color: red !important; color: blue;");
}

TEST(Declarations, ErrorsAndRecovery)
{
    struct Case
    {
        const char16_t* css;
        std::vector<unsigned> codes;
        std::size_t kept;
    };
    // The reporter's codes are plain unsigned numbers, and a scoped enum does not convert to them
    // implicitly.
    const auto c = [](Code code) { return static_cast<unsigned>(code); };
    // One bad declaration costs one error, and parsing resumes after the next semicolon, so the
    // declaration behind it is kept. The vectors are compared whole, which also rules out
    // follow-on errors.
    for (const Case& t : {Case{u"(a) ; color: red", {c(Code::CssUnexpectedToken)}, 1},
                          Case{u"{a} ; color: red", {c(Code::CssUnexpectedToken)}, 1},
                          Case{u"'x': 1; color: red", {c(Code::CssInvalidDeclaration)}, 1},
                          Case{u"color red; margin: 0", {c(Code::CssInvalidDeclaration)}, 1},
                          Case{u"a b: 1", {c(Code::CssInvalidDeclaration)}, 0},
                          // A component of an extension property is one name; elsewhere the "." is refused.
                          Case{u"-zu-foo.bar: 1", {}, 0}, Case{u"foo.bar: 1", {c(Code::CssInvalidDeclaration)}, 0}}) {
        // A new Reporter for each row keeps the codes of one row out of the next comparison.
        Reporter reporter;
        auto block = blockOf(t.css, reporter.formatter.get());
        EXPECT_EQ(reporter.codes(), t.codes) << utf8(t.css);
        EXPECT_EQ(block->declarations.size(), t.kept) << utf8(t.css);
    }
}

TEST(Declarations, StyleAttributeRefusesStrayClosers)
{
    Reporter reporter;
    auto block = ZuCommonNS::makeZu<CSSStyleDeclaration>();
    // Through blockOf the same text keeps its declaration, but here the stray brace makes the
    // whole text fail, including the color before it.
    block->setCssText(reporter.formatter.get(), u"color: red }", nullptr);
    EXPECT_TRUE(block->declarations.empty());
    EXPECT_EQ(reporter.codes(),
              (std::vector<unsigned>{static_cast<unsigned>(QmEngineErrorCode::CssUnexpectedValueToken)}));
    // The same block is used again to show that a refused text does not stop a later one from
    // being taken.
    block->setCssText(nullptr, u"color: red; margin: 0", nullptr);
    EXPECT_EQ(block->declarations.size(), 2u);
}

TEST(Declarations, SetCssTextOfOneDeclaration)
{
    auto declaration = ZuCommonNS::makeZu<CSSPropertyDeclaration>();
    declaration->setCssText(nullptr, u"Margin-Top: 2pt !important");
    // The name is lower-cased and, unlike the text of a whole block, a single declaration ends
    // without a semicolon.
    EXPECT_EQ(utf8(declaration->getCssText()), "margin-top: 2pt !important");
}

TEST(MediaLists, NamesLowerCasedOnceInLastOrder)
{
    EXPECT_EQ(utf8(MediaList::create(u"screen, PRINT")->getMediaText()), "screen, print");
    // A repeated name keeps its last position: the first Print gives way to the final one, which
    // leaves screen in front.
    EXPECT_EQ(utf8(MediaList::create(u"Print, SCREEN, print")->getMediaText()), "screen, print");
    auto conditional = MediaList::create(u"screen and (color), tv");
    EXPECT_EQ(utf8(conditional->getMediaText()), "screen, tv");
    // The condition is missing from the media text but is still held in the tokens; a lower bound
    // is enough to show that.
    EXPECT_GE(conditional->tokens->size(), 6u);
    auto parser = makeZu<CSSParser>(u", screen", nullptr, UnicodeString());
    EXPECT_FALSE(parser->parseMediaList(nullptr, true));
}

TEST(MediaLists, ApplyByTheFormattersMediaType)
{
    Reporter reporter;
    // No list at all applies to every medium, as does the name all. Otherwise one matching name is
    // enough: print makes the third list apply, while screen alone does not.
    EXPECT_TRUE(MediaList::isEnabled(reporter.formatter.get(), nullptr));
    EXPECT_TRUE(MediaList::isEnabled(reporter.formatter.get(), MediaList::create(u"all").get()));
    EXPECT_TRUE(MediaList::isEnabled(reporter.formatter.get(), MediaList::create(u"screen, print").get()));
    EXPECT_FALSE(MediaList::isEnabled(reporter.formatter.get(), MediaList::create(u"screen").get()));
    EXPECT_FALSE(MediaList::isEnabled(nullptr, MediaList::create(u"prin").get()));
}

} // namespace
