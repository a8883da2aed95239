/*
 * Feeds short style sheets to the CSS parser and checks the rules written back as text, the error
 * codes with their places, and the links between rules and sheet. Most tests parse through
 * sheetOf: without a formatter the surviving rules are the result, and with the formatter of a
 * Reporter the errors are judged too. Reading errors removes them, so a second look shows just
 * what came in between. Recovery is tested by placing a good rule after a bad one.
 */
#include "CssSheetFixture.h"
#include "css/CSSExtRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSPageRule.h"
#include "css/CSSParser.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/MediaList.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing_css;
using Code = QmEngineErrorCode;

namespace {

unsigned code(Code c)
{
    return static_cast<unsigned>(c);
}

struct SheetCase
{
    const char16_t* css;
    const char* text; // the parsed sheet written back
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is named by its
// CSS instead of by a dump of the struct's bytes.
void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << utf8(c.css);
}

class Sheets : public testing::TestWithParam<SheetCase>
{
};

TEST_P(Sheets, ParseIntoTheRulesTheyWrite)
{
    EXPECT_EQ(utf8(sheetOf(GetParam().css)->getCssText()), GetParam().text);
}

// Text that ends inside a block still gives its rule, as a{color:red shows. In the quoted import
// the quote becomes \22 and the backslash \5C; the space after \5C ends the escape, since the b
// that follows is itself a hex digit. In the last row the stray semicolon takes the rule a with
// it, and the media rule stays as an empty block.
INSTANTIATE_TEST_SUITE_P(
    Table, Sheets,
    testing::Values(
        SheetCase{u"", ""}, SheetCase{u"a{}", "a {}\n"}, SheetCase{u"a{color:red", "a {color: red;}\n"},
        SheetCase{u"p { color: red !important; margin : 0pt }", "p {color: red !important; margin: 0pt;}\n"},
        SheetCase{u"@charset 'x'; @import 'a.css'; @import url(b.css) print, screen;",
                  "@charset \"x\";\n@import \"a.css\";\n@import \"b.css\" print, screen;\n"},
        SheetCase{u"@import 'a\"\\\\b.css';", "@import \"a\\22\\5C b.css\";\n"},
        SheetCase{u"@namespace 'u'; @namespace x url(v);", "@namespace \"u\";\n@namespace x \"v\";\n"},
        SheetCase{u"@media {} @media PRINT, tv { a{x:1} }", "@media all {\n}\n@media print, tv {\na {x: 1;}\n}\n"},
        SheetCase{u"@page :first { margin: 1in; @top-left { content: 'x' } }",
                  "@page :first {margin: 1in;\n@top-left {content: \"x\";}\n}\n"},
        SheetCase{u"@font-face { font-family: a } @script-font { x: y }",
                  "@font-face {font-family: a;}\n@script-font {x: y;}\n"},
        SheetCase{u"@counter-style Thumbs { symbols: a }", "@counter-style Thumbs {symbols: a;}\n"},
        SheetCase{u"@foo bar; @foo { x y z } @baz q { a: b }", "@foo bar;\n@foo {}\n@baz q {a: b;}\n"},
        SheetCase{u"<!-- a{b:c} -->", "a {b: c;}\n"}, SheetCase{u"a{color:red} }", "a {color: red;}\n"},
        SheetCase{u"@media print { ; a{color:red} } b{c:d}", "@media print {\n}\nb {c: d;}\n"}));

TEST(Rules, ImportsMustComeFirst)
{
    Reporter reporter;
    auto sheet = sheetOf(u"@import 'a.css'; a{color:red} @import 'b.css';", reporter.formatter.get());
    // The import that failed to load still counts as a rule; the one after a is not kept.
    ASSERT_EQ(sheet->cssRules->getLength(), 2);
    EXPECT_EQ(sheet->cssRules->item(1)->getType(), CSSRule::STYLE_RULE);
    const auto codes = reporter.codes();
    // The first import cannot be loaded; the second is refused for its place.
    EXPECT_EQ(codes, (std::vector<unsigned>{code(Code::CssCannotLoadStyleSheet), code(Code::CssImportNotFirst)}));
}

TEST(Rules, MediaThatDoNotApplyDropRulesAndImports)
{
    Reporter reporter;
    auto sheet = sheetOf(u"@import url(a.css) screen; @media screen { a{color:red} } b{c:d}", reporter.formatter.get());
    ASSERT_EQ(sheet->cssRules->getLength(), 1);
    EXPECT_EQ(utf8(sheet->getCssText()), "b {c: d;}\n");
    // The screen import is not even tried.
    EXPECT_TRUE(reporter.codes().empty());
}

// A bad rule inside a block of media that do not apply must not let what follows it escape into the sheet.
TEST(Rules, BadRuleInsideMediaStaysInsideTheBlock)
{
    Reporter reporter;
    // The block is parsed although its media do not apply, which is why the bad charset inside it
    // is still reported.
    auto sheet = sheetOf(u"@media screen { @charset 5; a{color:red} c{d:e} } b{color:blue}", reporter.formatter.get());
    // With a formatter the colour name is written as its hex value; the parse without one below
    // keeps the word blue.
    EXPECT_EQ(utf8(sheet->getCssText()), "b {color: #0000ff;}\n");
    EXPECT_EQ(reporter.codes(), (std::vector<unsigned>{code(Code::CssInvalidCharset)}));

    // The stray parenthesis costs x{} as well, because the skip runs to the end of that block; a,
    // after it, is kept.
    auto print = sheetOf(u"@media print { ) x{} a{color:red} } b{color:blue}");
    EXPECT_EQ(utf8(print->getCssText()), "@media print {\na {color: red;}\n}\nb {color: blue;}\n");
}

TEST(Rules, BadPageBodySkipsToItsClosingBrace)
{
    // The 5 cannot start a declaration, and that drops the whole page rule, the valid margin
    // before it included.
    auto sheet = sheetOf(u"@page { margin: 1in; 5 a{color:red} } b{c:d}");
    EXPECT_EQ(utf8(sheet->getCssText()), "b {c: d;}\n");

    // The page's own closing brace ends the skip: it is neither reported as stray nor followed by a lost token.
    Reporter reporter;
    auto tight = sheetOf(u"@page { 5 a{color:red} }b{c:d}", reporter.formatter.get());
    EXPECT_EQ(utf8(tight->getCssText()), "b {c: d;}\n");
    EXPECT_EQ(reporter.codes(),
              (std::vector<unsigned>{code(Code::CssInvalidDeclaration), code(Code::CssMissingClosingParenthesis)}));
}

// Recovering from a bad rule inside a block stops at the block's closing brace: what follows the block is never
// drawn into it, and a bad margin rule leaves the page's brace to the page.
TEST(Rules, RecoveryInsideABlockStopsAtItsBrace)
{
    struct Case
    {
        const char16_t* css;
        const char* text;
    };
    // In the print row with @page, the page is dropped for its bad body but c, in the same block,
    // stays. A bad margin rule costs less: the page is kept, empty.
    for (const Case& c : {
             Case{u"@media screen { a{} ; } b{color:red}", "b {color: red;}\n"},
             Case{u"@media screen { @charset x } b{color:red}", "b {color: red;}\n"},
             Case{u"@media screen { a } b{color:red}", "b {color: red;}\n"},
             Case{u"@media print { @page { 5 a{} } c{d:e} } f{g:h}", "@media print {\nc {d: e;}\n}\nf {g: h;}\n"},
             Case{u"@page { @top-left x } b{c:d}", "@page {}\nb {c: d;}\n"},
             Case{u"@media print { ) } b{c:d}", "@media print {\n}\nb {c: d;}\n"},
             // A block that holds a stray closer is skipped to its own brace all the same.
             Case{u"@foo { ] } a{color:red}", "a {color: red;}\n"},
         }) {
        EXPECT_EQ(utf8(sheetOf(c.css)->getCssText()), c.text) << utf8(c.css);
    }
}

TEST(Rules, ReportsWithCodesAndPlaces)
{
    struct Case
    {
        const char16_t* css;
        Code code;
        // Counted from 1, as is the column: the semicolon on the second line after two spaces is
        // at 2, 3.
        int line;
        int column;
    };
    // An unclosed function is placed at its name and not at the end of the text: in "a { b: f(1 "
    // the f is character 8. In "@foo a 5 }" the 5 passes as part of the rule's head, and the error
    // falls on the brace at 10.
    for (const Case& c :
         {Case{u"a{}\n  ;", Code::CssUnexpectedToken, 2, 3}, Case{u"a{} }", Code::CssUnexpectedToken, 1, 5},
          Case{u"@charset x;", Code::CssInvalidCharset, 1, 10}, Case{u"@import 5;", Code::CssInvalidImportUrl, 1, 9},
          Case{u"@namespace x 5;", Code::CssInvalidNamespaceUrl, 1, 14},
          Case{u"@charset 'x' 5;", Code::CssInvalidSeparatorEnd, 1, 14},
          Case{u"@font-face ;", Code::CssMissingOpeningParenthesis, 1, 12},
          Case{u"@counter-style none {}", Code::CssInvalidCounterStyleName, 1, 16},
          Case{u"@counter-style -zu-decimal {}", Code::CssInvalidCounterStyleName, 1, 16},
          Case{u"@counter-style 5 {}", Code::CssInvalidCounterStyleName, 1, 16},
          Case{u"a { b: f(1 ", Code::CssMissingClosingParenthesis, 1, 8},
          Case{u"@foo a 5 }", Code::CssInvalidSeparatorEnd, 1, 10}}) {
        Reporter reporter;
        sheetOf(c.css, reporter.formatter.get());
        ASSERT_TRUE(reporter.formatter->hasError()) << utf8(c.css);
        const ZuCommonNS::ZuError error = reporter.formatter->popError();
        EXPECT_EQ(error.getCode(), code(c.code)) << utf8(c.css);
        EXPECT_EQ(error.getLineNumber(), c.line) << utf8(c.css);
        EXPECT_EQ(error.getColumnNumber(), c.column) << utf8(c.css);
    }
}

TEST(Rules, StyleElementLinesCountFromTheElement)
{
    Reporter reporter;
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->lineNumberOffset = 9;
    sheet->setCssText(reporter.formatter.get(), u"a{}\n;");
    ASSERT_TRUE(reporter.formatter->hasError());
    EXPECT_EQ(reporter.formatter->popError().getLineNumber(), 11);
}

TEST(Rules, PageRuleKeepsDeclarationsAndMarginRules)
{
    auto sheet = sheetOf(u"@page :first { margin: 1in; @top-left { content: 'x' } size: a4 }");
    auto* page = static_cast<CSSPageRule*>(sheet->cssRules->item(0));
    ASSERT_EQ(page->getType(), CSSRule::PAGE_RULE);
    EXPECT_EQ(utf8(page->selectorText), ":first");
    ASSERT_EQ(page->style->declarations.size(), 2u);
    ASSERT_TRUE(page->marginRules);
    auto* margin = static_cast<CSSExtRule*>(page->marginRules->item(0));
    EXPECT_EQ(utf8(margin->name.toString()), "top-left");
    EXPECT_EQ(margin->parentRule, page);
    EXPECT_EQ(page->style->parentRule, page);
}

TEST(Rules, NestedRulesKnowTheirParents)
{
    auto sheet = sheetOf(u"@media print { a { b: c } }");
    auto* media = static_cast<CSSMediaRule*>(sheet->cssRules->item(0));
    CSSRule* inner = media->cssRules->item(0);
    EXPECT_EQ(inner->parentRule, media);
    EXPECT_EQ(inner->getOwningStyleSheet(), sheet.get());
    EXPECT_EQ(media->parentStyleSheet, sheet.get());
}

TEST(Rules, FirstRuleOnlyStopsAfterOneRule)
{
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    auto parser = ZuCommonNS::makeZu<CSSParser>(u"a{b:c} d{e:f} g{h:i}", nullptr, UnicodeString());
    ASSERT_TRUE(parser->parseStyleSheet(sheet, true));
    EXPECT_EQ(sheet->cssRules->getLength(), 1);
}

TEST(Rules, SetCssTextOfARuleKeepsItsClass)
{
    auto sheet = sheetOf(u"@font-face { a: b }");
    CSSRule* rule = sheet->cssRules->item(0);
    rule->setCssText(nullptr, u"@font-face { c: d }");
    EXPECT_EQ(utf8(rule->getCssText()), "@font-face {c: d;}");
    // Text of another kind of rule is refused as a whole, even @script-font, whose body has the
    // same form; the rule keeps its last accepted content.
    rule->setCssText(nullptr, u"@script-font { e: f }");
    EXPECT_EQ(utf8(rule->getCssText()), "@font-face {c: d;}");
    rule->setCssText(nullptr, u"x { e: f }");
    EXPECT_EQ(utf8(rule->getCssText()), "@font-face {c: d;}");
}

TEST(Sheets, InsertDeleteAndNamespaces)
{
    auto sheet = sheetOf(u"@namespace 'a'; @namespace x 'b'; @namespace 'c';");
    // Of two default declarations the later one counts, so c hides a.
    EXPECT_EQ(utf8(sheet->lookupNamespaceUri(UnicodeString())), "c");
    EXPECT_EQ(utf8(sheet->lookupNamespaceUri(u"x")), "b");
    EXPECT_EQ(utf8(sheet->lookupNamespaceUri(u"y")), "");
    EXPECT_EQ(utf8(sheet->lookupNamespaceUri(u"*")), "*");
    EXPECT_EQ(utf8(sheet->lookupPrefix(u"b")), "x");
    EXPECT_TRUE(sheet->cssRules->item(0)->isDefaultNamespace(u"c"));

    // An index past the end is cut to the length, here 3, and the place really used is returned.
    EXPECT_EQ(sheet->insertRule(u"p{q:r}", 99), 3);
    EXPECT_EQ(sheet->insertRule(UnicodeString(), 0), -1);
    // That imports come first is enforced when a sheet is parsed, not here: the import goes in
    // after two @namespace rules.
    EXPECT_EQ(sheet->insertRule(u"@import 'z.css';", 2), 2);
    EXPECT_EQ(sheet->cssRules->item(2)->getType(), CSSRule::IMPORT_RULE);
    EXPECT_EQ(sheet->cssRules->item(2)->parentStyleSheet, sheet.get());
    sheet->deleteRule(2);
    // Indexes outside the list are ignored. Of 3 rules plus 2 inserted, the one valid deletion
    // leaves 4, with p last.
    sheet->deleteRule(-1);
    sheet->deleteRule(40);
    EXPECT_EQ(sheet->cssRules->getLength(), 4);
    EXPECT_EQ(sheet->cssRules->item(3)->getType(), CSSRule::STYLE_RULE);

    auto empty = ZuCommonNS::makeZu<CSSStyleSheet>();
    // A refused insertion into a sheet without text still leaves a list behind, empty but not
    // null.
    EXPECT_EQ(empty->insertRule(u"", 0), -1);
    ASSERT_TRUE(empty->cssRules);
    EXPECT_EQ(empty->cssRules->getLength(), 0);
}

TEST(Sheets, RejectedTextKeepsTheOldRules)
{
    auto sheet = sheetOf(u"a{b:c}");
    std::u16string bad;
    // One stray brace is skipped, but 1001 of them make the parser give up, and then not even the
    // valid x rule at the end replaces the old rules.
    for (int i = 0; i < 1001; ++i)
        bad += u"} ";
    bad += u"x{y:z}";
    sheet->setCssText(nullptr, UnicodeString(bad.data(), static_cast<std::int32_t>(bad.size())));
    EXPECT_EQ(utf8(sheet->getCssText()), "a {b: c;}\n");
}

} // namespace
