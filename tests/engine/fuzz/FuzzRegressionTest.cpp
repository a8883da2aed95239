// The inputs that broke the engine under the fuzzers, and the extremes every input kind must survive: each is
// formatted as the fuzz targets format it and must end with pages or an error, never a signal or a hang.
#include "Deadline.h"
#include "FuzzFormat.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using GyrFuzz::InputKind;
using GyrFuzz::Outcome;

enum class Expect
{
    Pages, // formats to at least one page, without a fatal error
    Error, // reports an error or stops with a fatal one
    Either,
};

struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
{
    const char* name;
    InputKind kind;
    std::function<std::string()> input;
    Expect expect;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

// --- Inputs.

std::string repeat(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// An XSL-FO document of one page master (its attributes `master`) whose flow holds `content`.
std::function<std::string()> fo(const std::string& master, const std::string& content)
{
    return [master, content] {
        return R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>)"
               R"(<fo:simple-page-master master-name="p" )" +
               (master.empty() ? std::string(R"(page-width="100pt" page-height="100pt")") : master) +
               R"(><fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence )"
               R"(master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
               content + "</fo:flow></fo:page-sequence></fo:root>";
    };
}

std::function<std::string()> foBlock(const std::string& attributes)
{
    return fo("", "<fo:block " + attributes + ">Some words in a block.</fo:block>");
}

// `open` and `close` nested `depth` times round `inner`.
std::function<std::string()> nested(const std::string& before, const std::string& open, const std::string& inner,
                                    const std::string& close, const std::string& after, int depth)
{
    return [=] { return before + repeat(open, depth) + inner + repeat(close, depth) + after; };
}

std::function<std::string()> html(const std::string& body)
{
    return [body] { return "<!DOCTYPE html><html><body>" + body + "</body></html>"; };
}

std::function<std::string()> text(const std::string& input)
{
    return [input] { return input; };
}

std::function<std::string()> options(const std::string& attributes)
{
    return text("<formatter-config><formatter-settings " + attributes + "/></formatter-config>");
}

std::function<std::string()> areaTree(const std::string& pageAttributes, const std::string& content)
{
    return text(R"(<AreaRoot xmlns="urn:gyr:area-tree" version="700"><PageViewport )" + pageAttributes + ">" + content +
                "</PageViewport></AreaRoot>");
}

const char* const s_foBlock = "<fo:block>";
const char* const s_foBlockEnd = "</fo:block>";

const Case s_cases[] = {
    // Sizes of every sign and magnitude, and none.
    {"PageOfNoSize", InputKind::XslFo, fo(R"(page-width="0pt" page-height="0pt")", "<fo:block>x</fo:block>"),
     Expect::Pages},
    {"PageOfNegativeSize", InputKind::XslFo, fo(R"(page-width="-100pt" page-height="-1in")", "<fo:block>x</fo:block>"),
     Expect::Pages},
    {"PageOfHugeSize", InputKind::XslFo, fo(R"(page-width="1e30pt" page-height="1e30pt")", "<fo:block>x</fo:block>"),
     Expect::Error},
    {"PageOfInfiniteSize", InputKind::XslFo,
     fo(R"(page-width="1e400pt" page-height="1e39pt")", "<fo:block>x</fo:block>"), Expect::Error},
    {"FontSizes", InputKind::XslFo,
     fo("", R"(<fo:block font-size="0pt">zero</fo:block><fo:block font-size="-4pt">negative</fo:block>)"
            R"(<fo:block font-size="1e30pt">huge</fo:block><fo:block font-size="1e400pt">infinite</fo:block>)"),
     Expect::Error},
    {"HugeSpacesAndIndents", InputKind::XslFo,
     foBlock(R"(space-before="1e30pt" text-indent="-1e30pt" letter-spacing="1e20pt" word-spacing="-1e20pt")"
             R"( line-height="1e30pt" margin-left="1e38pt" padding="1e38pt" border="1e38pt solid")"),
     Expect::Error},
    {"NegativeExtents", InputKind::XslFo,
     fo("", R"(<fo:block-container width="-10pt" height="-10pt"><fo:block>x</fo:block></fo:block-container>)"
            R"(<fo:block><fo:leader leader-length="-5pt"/><fo:leader leader-length="1e38pt"/></fo:block>)"
            R"(<fo:block line-height="-2" padding-top="-3pt">y</fo:block>)"),
     Expect::Error},
    {"ArithmeticOverflow", InputKind::XslFo,
     foBlock(R"x(font-size="1e38pt * 1e38" space-after="1pt div 0" text-indent="-(1e38pt * 10)")x"), Expect::Error},
    {"HugeCounts", InputKind::XslFo,
     fo(R"(page-width="100pt" page-height="100pt")",
        R"(<fo:block column-count="1000000000">x</fo:block>)"
        R"(<fo:table><fo:table-column number-columns-repeated="1000000000" column-width="1pt"/><fo:table-body>)"
        R"(<fo:table-row><fo:table-cell number-columns-spanned="2147483647" number-rows-spanned="1000000000">)"
        R"(<fo:block>c</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>)"),
     Expect::Error},
    {"ZeroAndNegativeCounts", InputKind::XslFo,
     fo("", R"(<fo:table><fo:table-column number-columns-repeated="0"/><fo:table-column number-columns-repeated="-3"/>)"
            R"(<fo:table-body><fo:table-row><fo:table-cell number-columns-spanned="0" number-rows-spanned="-1">)"
            R"(<fo:block>c</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>)"),
     Expect::Pages},
    {"ColumnsInANarrowRegion", InputKind::XslFo,
     fo(R"(page-width="10pt" page-height="10pt")", R"(<fo:block>words that do not fit anywhere at all</fo:block>)"),
     Expect::Pages},
    {"CssSizes", InputKind::Css,
     text("body { font-size: 0 } h1 { font-size: -3pt; width: -10px } p { width: 1e30px; margin: -1e30px; "
          "line-height: 1e38; letter-spacing: 1e30em } table { border-spacing: 1e38pt; width: 0 } "
          "@page { size: 0 0; margin: 1e30pt } div { columns: 100000000 1px; column-gap: -1pt } "
          "li { counter-increment: c 2147483647 } ol { counter-reset: c -2147483648 }"),
     Expect::Error},
    {"HtmlSizes", InputKind::Html,
     html(
         R"(<table width="-1" cellspacing="1e30" border="2147483648"><tr><td colspan="100000" rowspan="65535">x</td></tr></table>)"
         R"(<img width="0" height="1e30"><img width="-5" height="-5"><pre style="tab-size: 1e30">a	b</pre>)"),
     Expect::Error},
    {"HtmlBoxesTallerThanAnyPage", InputKind::Html,
     html(
         R"(<table cellpadding="1e30"><tr><td>x</td></tr></table><table><tr><td style="padding-top:2000px">y</td>)"
         R"(<td><div style="height:3000px">z</div></td></tr></table><div style="height:1e30px;border:1px solid">w</div>)"),
     Expect::Pages},
    {"OptionSizes", InputKind::OptionFile,
     options(R"(default-page-width="0" default-page-height="-1in" default-font-size="1e40" pxpi="0")"
             R"( normal-line-height="-1" border-thin-width="1e38pt" table-auto-layout-limit="-2147483648")"),
     Expect::Pages},
    {"AreaTreeSizes", InputKind::AreaTree,
     areaTree(R"(width="1e400" height="-5" ipd="nan")",
              R"(<Block left="-1e38" top="inf" right="nan" bottom="0" font-size="1e40pt"/>)"),
     Expect::Pages},

    // A wrong encoding in the first bytes was reported before the parser knew whom to report it to.
    {"AreaTreeOfAWrongEncoding", InputKind::AreaTree, text(std::string("\0<\0\0\0\0\0\0\0\0\0ooaTian10o\x8c\x8b-", 24)),
     Expect::Error},

    // Headings laid out again after a forward citation each kept the other alive through the title it recorded on
    // entry, and neither was freed. The leak check at the end of a run can miss it, while the formatter's caches
    // still hold the elements' addresses; a fuzzer run shows it at the next input, the test of named strings
    // that counts the elements' references always.
    {"HtmlHeadingsKeepingEachOthersTitle", InputKind::Html,
     text("<html><head><style>@page { size: 100pt } h1 { string-set: title content() }"
          " a::after { content: target-counter(attr(href), page) }</style></head><body><p><a href='#b'>x</a></p>"
          "<h1>a</h1><h1 id='b'>b</h1></body></html>"),
     Expect::Pages},

    // The page that a table's caption filled was made while the caption was laid out, and the re-layout its floats
    // asked for took back the box of the table and its caption, which the table then went on in.
    {"CssCaptionOverAPageBesideAFloat", InputKind::Css, text("dl { float: left }"), Expect::Pages},

    // Deep nesting, and nesting beyond what the parsers take (1,024 levels).
    {"BlocksNestedDeep", InputKind::XslFo, fo("", repeat(s_foBlock, 500) + "deep" + repeat(s_foBlockEnd, 500)),
     Expect::Pages},
    {"BlocksNestedBeyondTheParser", InputKind::XslFo,
     fo("", repeat(s_foBlock, 100000) + "deep" + repeat(s_foBlockEnd, 100000)), Expect::Error},
    {"InlinesNestedDeep", InputKind::XslFo,
     fo("", "<fo:block>" + repeat("<fo:inline>", 500) + "deep" + repeat("</fo:inline>", 500) + "</fo:block>"),
     Expect::Pages},
    {"TablesNestedDeep", InputKind::XslFo,
     fo("", repeat("<fo:table><fo:table-body><fo:table-row><fo:table-cell>", 30) + "<fo:block>deep</fo:block>" +
                repeat("</fo:table-cell></fo:table-row></fo:table-body></fo:table>", 30)),
     Expect::Pages},
    // The check of the room left in the column, at every block that starts, asked every open viewport for its
    // extent, and each of them asked every viewport above it again.
    {"BlockContainersNestedDeep", InputKind::XslFo,
     fo("", repeat("<fo:block-container><fo:block/>", 1000) + "<fo:block>deep</fo:block>" +
                repeat("</fo:block-container>", 1000)),
     Expect::Pages},
    // The room of a flow that holds a float asked the flow around it three times over, at every level.
    {"BeforeFloatsInBlockContainersNestedDeep", InputKind::XslFo,
     fo(R"(page-width="300pt" page-height="300pt")",
        repeat(R"(<fo:block-container><fo:float float="before"><fo:block>float</fo:block></fo:float>)", 20) +
            "<fo:block>deep</fo:block>" + repeat("</fo:block-container>", 20)),
     Expect::Pages},
    // Once the floats passed the page's room, the check for a flow to lay out again asked each nested flow once
    // for every level above it, and again for each of those asks.
    {"BeforeFloatsPastThePageInBlockContainersNestedDeep", InputKind::XslFo,
     fo(R"(page-width="300pt" page-height="100pt")",
        repeat(R"(<fo:block-container><fo:float float="before"><fo:block>float</fo:block></fo:float>)", 30) +
            "<fo:block>deep</fo:block>" + repeat("</fo:block-container>", 30)),
     Expect::Pages},
    // The room of each flow asked the room of every flow around it, and each of them walked up to the page again
    // for its own extent at every measure.
    {"FootnotesAndBeforeFloatsInBlockContainersNestedDeep", InputKind::XslFo,
     fo(R"(page-width="300pt" page-height="300pt")",
        repeat(R"(<fo:block-container><fo:block>a<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body>)"
               R"(<fo:block>note</fo:block></fo:footnote-body></fo:footnote></fo:block>)"
               R"(<fo:float float="before"><fo:block>float</fo:block></fo:float>)",
               20) +
            "<fo:block>deep</fo:block>" + repeat("</fo:block-container>", 20)),
     Expect::Pages},
    // Each pass of the visual order moved every area nested in a mirrored run once for each inline around it, and
    // looked for the line from each at each read.
    {"BidiOverridesNestedDeep", InputKind::XslFo,
     fo("", "<fo:block>" + repeat(R"(<fo:bidi-override direction="rtl">a )", 300) + "deep" +
                repeat("</fo:bidi-override>", 300) + "</fo:block>"),
     Expect::Pages},
    {"HtmlNestedDeep", InputKind::Html, nested("<html><body>", "<div>", "deep", "</div>", "</body></html>", 300),
     Expect::Pages},
    {"HtmlNestedBeyondTheParser", InputKind::Html,
     nested("<html><body>", "<div>", "deep", "</div>", "</body></html>", 100000), Expect::Error},
    // Each table measured its cells afresh whenever it was laid out again, inside each trial of the cell around it.
    {"HtmlTablesNestedDeep", InputKind::Html,
     nested("<html><body>", "<table><tr><td>", "deep", "</td></tr></table>", "</body></html>", 12), Expect::Pages},
    // Each page repeats the top of every table still open, so that the later pages hold a few levels each and
    // every level's cut failed and was tried again inside the tries of the levels around it.
    {"HtmlTablesNestedDeepOverManyShortPages", InputKind::Html,
     nested("<html><head><style>@page { size: 595pt 250pt }</style></head><body>", "<table><tr><td>a", "",
            "</td></tr></table>", "</body></html>", 45),
     Expect::Pages},
    {"HtmlBidiOverridesNestedDeep", InputKind::Html,
     nested("<html><body><p>", R"(<bdo dir="rtl">a )", "deep", "</bdo>", "</p></body></html>", 300), Expect::Pages},
    {"HtmlInlinesNestedDeep", InputKind::Html,
     nested("<html><body><p>", "<span>", "deep", "</span>", "</p></body></html>", 300), Expect::Pages},
    {"CssBlocksNestedDeep", InputKind::Css, nested("", "@media print { ", "p { color: red }", "} ", "", 100000),
     Expect::Error},
    {"CssValueNestedDeep", InputKind::Css, nested("p { width: ", "calc(", "1px", ")", " }", 100000), Expect::Error},
    {"OptionsNestedDeep", InputKind::OptionFile,
     nested("", "<formatter-config>", "", "</formatter-config>", "", 100000), Expect::Error},
    {"AreasNestedDeep", InputKind::AreaTree,
     nested(R"(<AreaRoot xmlns="urn:gyr:area-tree" version="700"><PageViewport>)", "<Block>", "", "</Block>",
            "</PageViewport></AreaRoot>", 200),
     Expect::Pages},
};

// A run that takes longer than this has hung.
constexpr auto s_timeLimit = std::chrono::minutes(5);

class FuzzRegression : public ::testing::TestWithParam<Case>
{
};

TEST_P(FuzzRegression, FormatsToPagesOrAnError)
{
    const Case& c = GetParam();
    const std::string input = c.input();
    Outcome outcome;
    {
        const GyrEngine::testing::Deadline deadline(c.name, s_timeLimit);
        outcome = GyrFuzz::formatInput(c.kind, input);
    }
    switch (c.expect) {
    case Expect::Pages:
        EXPECT_GT(outcome.pages, 0);
        EXPECT_FALSE(outcome.fatal);
        break;
    case Expect::Error:
        EXPECT_TRUE(outcome.fatal || outcome.errors > 0) << outcome.pages << " pages";
        break;
    case Expect::Either:
        EXPECT_TRUE(outcome.fatal || outcome.errors > 0 || outcome.pages > 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, ::testing::ValuesIn(s_cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
