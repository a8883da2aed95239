// Floated CSS boxes become side floats of their flow: they stand beside each other, text runs around them, and
// clear moves a block below the floats of the side it names.
#include "../support/AreaText.h"
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "areas/AreaPageExtent.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "engine/Errors.h"
#include "fotree/FObject.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// A line of the page outside the floats: its text and its top left corner on the page.
struct FlowLine
{
    std::string text;
    float top;
    float start;
    bool operator==(const FlowLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FlowLine& line)
{
    return out << '"' << line.text << "\" at " << line.top << ", " << line.start;
}

std::vector<FlowLine> flowLines(const Area* page)
{
    std::vector<FlowLine> lines;
    for (Area* line : areasNamed(page, name::Line)) {
        if (standsInFloat(line))
            continue;
        const ZuAreaRect rect = line->getPageRect();
        lines.push_back({lineText(line), float(rect.top), float(rect.left)});
    }
    return lines;
}

// The words "wFROM" to "wTO", each followed by a space.
std::string numberedWords(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "w" + std::to_string(i) + " ";
    return text;
}

// The foot of the page body that CssFloats::format lays out on: 145pt less the 20pt margin.
constexpr float kBodyFoot = 125.0f;

class CssFloats : public testing_css::CssDocumentFolder
{
protected:
    std::vector<PageViewportArea*> format(const std::string& css, const std::string& body)
    {
        return formatHtml("@page { size: 200pt 145pt; margin: 20pt } body { margin: 0; font: 10pt/20pt "
                          "'Liberation Mono' } p { margin: 0 } " +
                              css,
                          body);
    }
};

TEST_F(CssFloats, ALeftAndARightFloatStandSideBySideAndShortenTheLinesBesideThem)
{
    std::vector<PageViewportArea*> pages =
        format(".left { float: left; width: 40pt; height: 35pt } .right { float: right; width: 30pt; height: 15pt }",
               "<div class='left'>L</div><div class='right'>R</div>"
               "<p>aaaa bbbb cccc dddd eeee ffff gggg hhhh</p>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u);
    for (Area* box : floats)
        EXPECT_FLOAT_EQ(box->getPosition(QmSide_before), 0.0f) << "both floats stand at the top";
    EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_start), 0.0f);
    EXPECT_FLOAT_EQ(floats[1]->getPosition(QmSide_end), 0.0f) << "the right float stands at the right edge";
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aaaa bbbb cccc", 20, 60}, FlowLine{"dddd eeee ffff gggg", 40, 60},
                                       FlowLine{"hhhh", 60, 20}));
}

// Mended: a paragraph that turns only its direction is a box of its own flow, whose lines see no float of the flow
// around it; it was laid out across the whole width, over the floats. It stands beside them whole.
TEST_F(CssFloats, AParagraphOfTheOtherDirectionStandsBesideTheFloats)
{
    for (const char* direction : {"rtl", "ltr"}) {
        SCOPED_TRACE(direction);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages = format(
            ".left { float: left; width: 40pt; height: 35pt } .right { float: right; width: 30pt; height: 15pt }",
            std::string(direction == std::string("ltr") ? "<div dir='rtl'>" : "<div>") +
                "<div class='left'>L</div><div class='right'>R</div><p dir='" + direction +
                "'>aaaa bbbb cccc dddd eeee ffff gggg hhhh</p></div>");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), 2u);
        EXPECT_GE(flowLines(pages[0]).size(), 2u);
        EXPECT_THAT(linesOverFloats(pages[0]), ::testing::IsEmpty());
    }
}

// Mended: a box beside the floats as a block was probed one font size high while it had no size, so a float lower
// in its band (here the left one, which finds no room beside the right one and goes below it) stood over its lines.
// Asked again over the box's height once it is laid out, the floats send it below the right one, beside the left.
TEST_F(CssFloats, ABoxBesideTheFloatsKeepsClearOfAFloatLowerInItsBand)
{
    const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
    for (const std::string& box :
         {"<p dir='rtl'>" + words + "</p>", "<div style='overflow: hidden'>" + words + "</div>",
          "<div style='columns: 2; column-gap: 4pt'>" + words + "</div>"}) {
        SCOPED_TRACE(box);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages =
            format(".left { float: left; width: 100pt; height: 40pt } .right { float: right; width: 100pt; height: "
                   "20pt }",
                   "<div class='right'>R</div><div class='left'>L</div>" + box);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), 2u);
        EXPECT_THAT(linesOverFloats(pages[0]), ::testing::IsEmpty());
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_FALSE(lines.empty());
        EXPECT_FLOAT_EQ(lines[0].top, 40.0f) << "the box stands below the right float, beside the left one";
    }
}

// Mended: a table was weighed against the floats as if it began at the flow's edge, with the room the whole flow
// leaves beside them: one as wide as the indented block around it, or with a border of its own, fitted beside a
// float that leaves it less and was drawn over it. It goes below the float; a table that the room beside it holds
// stays there.
TEST_F(CssFloats, ATableGoesBelowAFloatThatLeavesItLessThanItsWidthWithinItsIndents)
{
    struct Case
    {
        const char* what;
        std::string body;
        bool below; // the table stands below the float, not beside it
    };
    const std::string row = "<tr><td>aaaa bbbb</td></tr></table>";
    const Case cases[] = {
        {"a table as wide as its indented block",
         "<div style='margin-left: 30pt'><div class='right'>R</div><table style='width: 100%'>" + row + "</div>", true},
        {"a table whose own border takes the last of the room",
         "<div class='right'>R</div><table style='width: 128pt; border: 5pt solid black'>" + row, true},
        {"a table that the room beside the float holds",
         "<div style='margin-left: 30pt'><div class='right'>R</div><table style='width: 90pt'>" + row + "</div>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages = format(
            ".right { float: right; width: 30pt; height: 20pt } table { border-spacing: 0 } td { padding: 0 }", c.body);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_THAT(linesOverFloats(pages[0]), ::testing::IsEmpty());
        const std::vector<Area*> tables = areasNamed(pages[0], name::TableViewport);
        ASSERT_EQ(tables.size(), 1u);
        const ZuAreaRect table = pageExtent(*tables[0]);
        const ZuAreaRect box = pageExtent(*floats[0]);
        if (c.below)
            EXPECT_GE(float(table.top), float(box.bottom) - 0.01f);
        else
            EXPECT_FLOAT_EQ(float(table.top), float(box.top));
    }
}

TEST_F(CssFloats, ClearMovesABlockBelowTheFloatsOfTheSideItNames)
{
    std::vector<PageViewportArea*> pages =
        format(".left { float: left; width: 40pt; height: 40pt } .right { float: right; width: 40pt; height: 80pt }",
               "<div class='left'>L</div><div class='right'>R</div><p>Beside</p>"
               "<p style='clear: left'>PastLeft</p><p style='clear: both'>PastBoth</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(flowLines(pages[0]), ::testing::ElementsAre(FlowLine{"Beside", 20, 60}, FlowLine{"PastLeft", 60, 20},
                                                            FlowLine{"PastBoth", 100, 20}));
}

TEST_F(CssFloats, FloatsNestedDeepInFloatsAreEachPlacedOnce)
{
    // Each level of floats once laid out the levels inside it again twice over: 24 levels did not finish.
    constexpr int depth = 24;
    std::string body;
    for (int level = 0; level < depth; ++level)
        body += level % 2 ? "<div class='right'>" : "<div class='left'>";
    body += "core";
    for (int level = 0; level < depth; ++level)
        body += "</div>";
    std::vector<PageViewportArea*> pages =
        format(".left { float: left } .right { float: right }", body + "<p>after</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), std::size_t(depth));
    std::vector<std::string> texts;
    for (Area* line : areasNamed(pages[0], name::Line))
        texts.push_back(lineText(line));
    EXPECT_THAT(texts, ::testing::Contains("core"));
    EXPECT_THAT(texts, ::testing::Contains("after"));
}

// Mended: a float in the middle of a line had its anchor moved to the line's front but kept the offset of the line's
// end there; once a second float in the line measured the line again, everything after the anchor counted as lying
// past the line's end, the words before the floats went on to the next line and the first line stood empty.
TEST_F(CssFloats, TheWordsBeforeTheFloatsOfALineStayOnItBesideThem)
{
    std::vector<PageViewportArea*> pages =
        format(".left { float: left; width: 40pt; height: 30pt } .right { float: right; width: 30pt; height: 30pt }",
               "<p>aaaa bbbb <span class='left'>L</span>cccc dddd <span class='right'>R</span>eeee</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aaaa bbbb cccc dddd", 20, 60}, FlowLine{"eeee", 40, 60}));
}

// Mended: where a left and a right float left less room between them than the first word of a line, the line was
// laid out there all the same and its word stood over the right float. The line goes on below the float that ends
// first; a float anchored at the line's start stays level with it and the words after the anchor go on below.
TEST_F(CssFloats, ALineWhoseFirstWordTheRoomBetweenTwoFloatsCannotHoldGoesBelowTheOneThatEndsFirst)
{
    const std::string css = ".left { float: left; width: 60pt; height: 100pt } .right { float: right; width: 95pt; "
                            "height: 30pt }";
    for (const char* body : {"<p>aa bb <span class='left'>L</span>cc dd ee <span class='right'>R</span>ffff gggg</p>",
                             "<div class='left'>L</div><div class='right'>R</div><p>ffff gggg</p>"}) {
        SCOPED_TRACE(body);
        std::vector<PageViewportArea*> pages = format(css, body);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u);
        const float rightEnd =
            20.0f + float(floats[1]->getPosition(QmSide_before)) + float(floats[1]->getBPDimRange().value);
        std::vector<FlowLine> lines = flowLines(pages[0]);
        std::erase_if(lines, [](const FlowLine& line) { return line.text.empty(); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), (FlowLine{"ffff gggg", rightEnd, 80}))
            << "the line stands below the right float, beside the left one";
    }
}

// The edges of an area on its page (left, top, right, bottom): a page rectangle is a corner and signed extents.
std::array<float, 4> pageEdges(const Area* area)
{
    const ZuAreaRect r = area->getPageRect();
    const float x = float(r.left), y = float(r.top), w = float(r.right), h = float(r.bottom);
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// No line of the page's flow that holds text crosses a side float.
void expectNoLineOverAFloat(const Area* page)
{
    for (Area* line : areasNamed(page, name::Line)) {
        bool inFloat = false;
        for (const Area* a = line->getParentArea(); a && !inFloat; a = a->getParentArea())
            inFloat = a->isFloat();
        if (inFloat || lineText(line).empty())
            continue;
        const auto l = pageEdges(line);
        for (Area* box : areasNamed(page, name::RelativeFloat)) {
            const auto f = pageEdges(box);
            const bool crosses =
                l[0] + 0.01f < f[2] && f[0] + 0.01f < l[2] && l[1] + 0.01f < f[3] && f[1] + 0.01f < l[3];
            EXPECT_FALSE(crosses) << '"' << lineText(line) << "\" crosses the float \"" << lineText(box) << '"';
        }
    }
}

// Mended: the second of two right floats leading a paragraph began its search for room below the first, and stood
// below it though the line had room beside both. It stands beside the first, to its left and level with it, with the
// paragraph's first line beside both; one too wide for the room beside the first goes below it. So too in a table
// cell.
TEST_F(CssFloats, TwoRightFloatsLeadingAParagraphStandSideBySideWhereTheLineHasRoom)
{
    for (const bool inCell : {false, true})
        for (const int width : {50, 120}) {
            SCOPED_TRACE(std::to_string(width) + "pt" + (inCell ? " in a cell" : ""));
            formatter = nullptr;
            const std::string paragraph = "<p><span class='a'>A</span><span class='b'>B</span>aa bb cc dd ee ff gg hh "
                                          "ii jj kk ll mm nn oo pp qq rr ss tt</p>";
            std::vector<PageViewportArea*> pages = format(
                "@page { size: 200pt 300pt } table { border-collapse: collapse; width: 100% } td { padding: 0 } .a { "
                "float: right; width: "
                "50pt; height: 30pt } .b { float: right; width: " +
                    std::to_string(width) + "pt; height: 60pt }",
                inCell ? "<table><tr><td>" + paragraph + "</td></tr></table>" : paragraph);
            ASSERT_EQ(pages.size(), 1u);
            std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 2u);
            ASSERT_EQ(lineText(floats[0]), "A");
            const auto first = pageEdges(floats[0]);
            const auto second = pageEdges(floats[1]);
            if (width == 50) {
                EXPECT_FLOAT_EQ(second[2], first[0]) << "the second float stands left of the first";
                EXPECT_FLOAT_EQ(second[1], first[1]) << "level with it";
            } else {
                EXPECT_FLOAT_EQ(second[2], first[2]) << "the second float stands at the right edge";
                EXPECT_FLOAT_EQ(second[1], first[3]) << "below the first";
            }
            const std::vector<FlowLine> lines = flowLines(pages[0]);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].text.substr(0, 5), "aa bb");
            EXPECT_FLOAT_EQ(lines[0].top, first[1]) << "the first line beside the floats";
            expectNoLineOverAFloat(pages[0]);
        }
}

// Mended: a line moved down past floats looks first for room clear of both sides; where a float anchored in the
// line itself stands level with it, that probe failed, the search for a position further on passes over such a
// float and found none, and the line stayed with no intrusion at all, over the float. It stands beside the float.
TEST_F(CssFloats, ALineMovedPastFloatsStandsBesideAFloatAnchoredInIt)
{
    std::vector<PageViewportArea*> pages =
        format("@page { size: 200pt 300pt } .a { float: left; width: 150pt; height: 20pt } .b { float: left; width: "
               "40pt; height: 30pt }",
               "<p><span class='a'>A</span>xx <span class='b'>B</span>yy zz aa bb cc dd ee ff gg hh ii jj</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"xx yy zz aa bb cc", 40, 60}, FlowLine{"dd ee ff gg hh ii", 60, 60},
                                       FlowLine{"jj", 80, 20}));
    expectNoLineOverAFloat(pages[0]);
}

// Mended: a float whose anchor leads its line, standing level with the line where the floats already there leave
// the line less than half an em beside it, made the line move down for room of its own, past the float (the search
// for a position passes over the floats anchored in the line), and the float, level with its line again, went down
// with it over its words. The line stays, and the float goes below it, as one whose line's words overflow does.
TEST_F(CssFloats, AFloatLevelWithItsLineStaysWhereItLeavesTheLineNoRoom)
{
    std::vector<PageViewportArea*> pages =
        format("@page { size: 200pt 300pt } .r { float: right; width: 96pt; height: 100pt } .l { float: left; width: "
               "60pt; height: 40pt }",
               "<p><span class='r'>R</span>aaaa bbbb cccc <span class='l'>L</span>dddd eeee ffff gggg hhhh iiii jjjj "
               "kkkk</p>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_FLOAT_EQ(floats[1]->getPageRect().top, 60.0f) << "the left float stands below the line of its anchor";
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aaaa bbbb", 20, 20}, FlowLine{"cccc dddd", 40, 20},
                                       FlowLine{"eeee ffff", 100, 20}, FlowLine{"gggg hhhh iiii jjjj kkkk", 120, 20}));
    expectNoLineOverAFloat(pages[0]);
}

// Mended: where no position further on was left (here in a layout of the page made again for a top page float,
// with the flow shorter for a while than the footnote's room below the line), a line that the absolute floats'
// region did not hold in one piece kept no intrusion at all, the side float anchored in it included, and stood
// over that float. It stays beside the side floats a probe of its own sides finds there.
TEST_F(CssFloats, ALineAtTheFootOfTheRegionTheAbsoluteFloatsLeaveStandsBesideItsSideFloat)
{
    std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 420pt 595pt; margin: 36pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif' } p { "
        "margin: 0 0 4pt 0 } .fn { float: footnote; font-size: 8pt; line-height: 10pt }",
        "<p>w11 w12</p><p>" + numberedWords(30, 59) + "<span class='fn'>" + numberedWords(60, 89) + "</span> " +
            numberedWords(90, 113) + "</p><p>" + numberedWords(125, 137) + "<span style='float: top; width: 310pt'>" +
            numberedWords(138, 160) +
            "</span> w161 w162 <span style='float: left; width: 140pt; height: 377pt; margin: 2pt'>w163 w164</span> " +
            numberedWords(172, 209) + "</p>");
    ASSERT_FALSE(pages.empty());
    for (PageViewportArea* page : pages)
        expectNoLineOverAFloat(page);
}

// Mended: a float whose anchor leads its line, pushed below the line's top by the floats already there, was
// measured against that line as if it stood level with it: the line moved down past the float, and the float, level
// with its line again, went down with it and stood over the line's words. The float goes below the line, which
// stays where it was.
TEST_F(CssFloats, AFloatPushedBelowItsLinesTopGoesBelowTheLine)
{
    std::vector<PageViewportArea*> pages =
        format("@page { size: 200pt 300pt } .left { float: left; width: 60pt; height: 80pt } .right { float: right; "
               "width: 40pt; height: 30pt } .wide { float: right; width: 96pt; height: 20pt }",
               "<p>aaaa bbbb cccc <span class='left'>L</span>dddd <span class='right'>R</span>eeee ff <span "
               "class='wide'>W</span>gg hh ii jj kk ll mm nn</p>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_FLOAT_EQ(floats[2]->getPageRect().top, 80.0f) << "the wide float stands below the line of its anchor";
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aaaa bbbb cccc", 20, 80}, FlowLine{"dddd eeee", 40, 80},
                                       FlowLine{"ff gg hh", 60, 80}, FlowLine{"ii jj kk ll mm nn", 100, 20}));
    expectNoLineOverAFloat(pages[0]);
}

// Mended: a float wider than the box of its anchor leaves the line no room at any position, and the search for one
// passes over the floats anchored in the line; the line, refused at its own position, took no intrusion at all and
// kept its word over the float. It stands beside the float with no room, so its word goes before the float, which
// goes below the line.
TEST_F(CssFloats, AFloatWiderThanItsBoxGoesBelowTheLineOfItsAnchor)
{
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(side);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages =
            format(std::string(".f { float: ") + side + "; width: 60pt; height: 20pt }",
                   "<div style='width: 40pt'>aaaa <span class='f'>F</span></div>");
        ASSERT_EQ(pages.size(), 1u);
        std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_FLOAT_EQ(floats[0]->getPageRect().top, 40.0f) << "the float stands below the line of its anchor";
        EXPECT_THAT(flowLines(pages[0]), ::testing::ElementsAre(FlowLine{"aaaa", 20, 20}));
        expectNoLineOverAFloat(pages[0]);
    }
}

// Mended: with a footnote on the page (an absolute float over the flow), a float that stands past an edge of the
// room its anchor's block leaves (past the block's end for a start float, wider than the column of a column box)
// was measured against its own offset past that edge, fitted nowhere and went down to the foot of the flow and on
// to the next page, taking the rest of the flow along. Where it stood below a line that the float, level with it
// when it moved down, had refused for room, it went down with the line over its words. It stands below the line of
// its anchor, with no line over it.
TEST_F(CssFloats, AFloatPastTheRoomOfItsBlockStandsBelowItsLineBesideAFootnote)
{
    struct Case
    {
        const char* what;
        std::string css;
        std::string body;
        std::string wordBeforeAnchor;
    };
    const std::string page = "@page { size: 200pt 300pt; margin: 20pt } body { margin: 0; font: 10pt/20pt 'Liberation "
                             "Serif' } p { margin: 0 } .fn { float: footnote } ";
    const std::string footnote = "<p>a1 a2 a3<span class='fn'>n1 n2</span> a4 a5</p>";
    const Case cases[] = {
        {"a start float past the end of its indented block",
         ".n { margin-left: 40pt } .f { float: left; width: 140pt; height: 30pt }",
         footnote +
             "<p class='n'>b1 b2 b3 <span class='f'>F1 F2</span>b4 b5 b6 b7 b8 b9 c1 c2 c3 c4 c5 c6 c7 c8 c9</p>" +
             "<p>d1 d2 d3 d4</p>",
         "b3"},
        {"an end float wider than its column",
         ".c { columns: 2; column-gap: 10pt } .f { float: right; width: 100pt; height: 30pt }",
         footnote +
             "<div class='c'><p>b1 b2 b3 b4 b5 b6 b7 b8 b9 b10 b11 b12 b13 b14 b15 b16 b17 <span class='f'>F1 "
             "F2</span>c1 c2 c3 c4 c5 c6 c7 c8 c9 e1 e2 e3 e4 e5 e6 e7 e8 e9 g1 g2 g3 g4 g5 g6 g7 g8 g9</p></div>" +
             "<p>d1 d2 d3 d4</p>",
         "b17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages = formatHtml(page + c.css, c.body);
        ASSERT_EQ(pages.size(), 1u) << "the float and the flow after it stay on the page";
        std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        std::vector<FlowLine> lines = flowLines(pages[0]);
        const auto anchorLine = std::find_if(lines.begin(), lines.end(), [&](const FlowLine& line) {
            return (" " + line.text + " ").find(" " + c.wordBeforeAnchor + " ") != std::string::npos;
        });
        ASSERT_NE(anchorLine, lines.end());
        EXPECT_FLOAT_EQ(floats[0]->getPageRect().top, anchorLine->top + 20.0f)
            << "the float stands below the line of its anchor";
        expectNoLineOverAFloat(pages[0]);
    }
}

// Mended: a float taller than the room a page's footnote leaves, anchored in the second line beside an earlier
// float of its side, found its offset where its search for room began, below the earlier float and the footnote, and
// the walk that placed it level with its line kept it there, where it does not fit, at that offset: it stood over
// the earlier float. It stands beside that float, and both are cut at the foot.
TEST_F(CssFloats, AFloatTallerThanTheRoomAFootnoteLeavesStandsBesideTheFloatBeforeIt)
{
    std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt 'Liberation Serif' } "
        "p { margin: 0 } .fn { float: footnote } .f { float: left; width: 20pt }",
        "<p>x1<span class='fn'>n1</span> <span class='f'>a1 a2 a3 a4 a5 a6 a7 a8</span> x2 x3 x4 x5 x6 x7 x8 x9 "
        "x10 x11 x12 x13 x14 x15 x16 x17 x18 x19 x20 x21 <span class='f'>b1 b2 b3 b4 b5 b6 b7 b8</span> y1</p>");
    ASSERT_EQ(pages.size(), 2u);
    for (PageViewportArea* page : pages) {
        SCOPED_TRACE("page " + std::to_string(page->getPageNumber()));
        std::vector<Area*> floats = areasNamed(page, name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u) << "a piece of each float";
        const auto a = pageEdges(floats[0]);
        const auto b = pageEdges(floats[1]);
        EXPECT_FLOAT_EQ(b[0], a[2]) << "the second float stands beside the first";
        expectNoLineOverAFloat(page);
    }
    EXPECT_THAT(lineText(areasNamed(pages[0], name::RelativeFloat)[1]), ::testing::StartsWith("b1"));
}

// Mended: a float met in the middle of a line whose words before it do not fit beside it goes below that line, but
// the line kept the adjustment it was given while the float stood level with it. In a paragraph whose earlier line
// anchored a float, that adjustment read as the float standing level with the line, so the float stayed there and
// the line was left 10pt wide for a word of 24pt, which ran over the float. The line keeps its width and the float
// goes below it.
TEST_F(CssFloats, AFloatThatGoesBelowItsLineLeavesTheLineItsWidth)
{
    std::vector<PageViewportArea*> pages = format(
        "@page { size: 200pt 300pt } .a { float: left; width: 30pt; height: 20pt } .b { float: left; width: 150pt; "
        "height: 40pt }",
        "<p>aa <span class='a'>A</span>bb cc dd ee ff gg hh ii jj kk ll mm nn oo pppp qqqq <span class='b'>B</span>rr "
        "ss tt uu vv ww xx yy zz</p>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_FLOAT_EQ(floats[1]->getPageRect().top, 80.0f) << "the wide float stands below the line of its anchor";
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aa bb cc dd ee ff gg", 20, 50},
                                       FlowLine{"hh ii jj kk ll mm nn oo", 40, 20},
                                       FlowLine{"pppp qqqq rr ss tt uu vv", 60, 20}, FlowLine{"ww xx yy zz", 120, 20}));
    expectNoLineOverAFloat(pages[0]);
}

// Mended: where a page ends beside a float that goes on, the first line of the next page, laid out beside the float's
// rest, is measured afresh when the page is made; the reset fixed its width at 0 in place of unsetting it, so only its
// first word stood on it, over the float, and the rest went on below.
TEST_F(CssFloats, TheFirstLineOfAPageBesideTheRestOfACutFloatKeepsTheRoomBesideIt)
{
    std::vector<PageViewportArea*> pages =
        format(".f { float: right; width: 60pt }",
               "<p>aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz ab ac ad ae af ag</p>"
               "<p><span class='f'>f1 f2 f3 f4 f5 f6 f7 f8 f9</span>ba bb bc bd</p>"
               "<p>ca cb cc cd ce cf cg ch ci cj ck cl cm cn co cp</p>");
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(areasNamed(pages[1], name::RelativeFloat).size(), 1u) << "the float's rest stands on the second page";
    EXPECT_THAT(flowLines(pages[1]),
                ::testing::ElementsAre(FlowLine{"ca cb cc cd ce", 20, 20}, FlowLine{"cf cg ch ci cj", 40, 20},
                                       FlowLine{"ck cl cm cn co cp", 60, 20}));
    expectNoLineOverAFloat(pages[1]);
}

// Mended: a paragraph of the other direction lays its lines out in a flow of its own, whose room in a column box is
// the whole page until the columns are balanced. An auto-move float below its line there, past the foot of the
// balanced column, was moved up by what it passed when the column's piece was closed, over the lines laid out beside
// where it stood before, which nothing laid out again. The lines are laid out again beside it.
TEST_F(CssFloats, AFloatTheBalancedColumnMovesUpHasTheLinesBesideItLaidOutAgain)
{
    std::vector<PageViewportArea*> pages =
        format("@page { size: 200pt 300pt } body { font: 8pt/12pt 'Liberation Sans' } .f { float: left; width: 30pt; "
               "height: 40pt; -zu-float-move: auto-move }",
               "<div style='columns: 2; column-gap: 10pt'><p dir='rtl'>" + numberedWords(1001, 1036) +
                   "<span class='f'>F</span> " + numberedWords(1037, 1076) + "</p></div>");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), 1u);
    expectNoLineOverAFloat(pages[0]);
}

// Mended: a float sent on to the next column from a paragraph of the other direction, a box of its own flow that ends
// in its column, waited in that box, which has no next piece to take it, where it was parked: over the paragraph's
// line behind the float before it, or below the foot of the page. It goes on with the column's flow into the next
// column, as a float of that flow does.
TEST_F(CssFloats, AFloatSentOnFromAParagraphOfTheOtherDirectionGoesToTheNextColumn)
{
    for (const char* before : {"", "<span class='b'></span>"}) {
        SCOPED_TRACE(before);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages = format(
            ".b { float: left; width: 30pt; height: 5pt } .n { float: right; width: 30pt; -zu-float-move: next }",
            std::string("<div style='columns: 2; column-gap: 10pt'><p dir='rtl'>") + before +
                "aaaa <span class='n'>N</span></p></div>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_FALSE(floats.empty());
        EXPECT_EQ(std::count_if(floats.begin(), floats.end(), [](Area* box) { return lineText(box) == "N"; }), 1)
            << "the float stands once";
        const auto edges = pageEdges(floats.back());
        EXPECT_EQ(lineText(floats.back()), "N");
        EXPECT_GE(edges[0], 105.0f - 0.01f) << "the float stands in the second column";
        EXPECT_LE(edges[3], kBodyFoot + 0.01f) << "the float stands above the foot";
        expectNoLineOverAFloat(pages[0]);
    }
}

// Mended: in balanced columns, a paragraph that avoids breaks inside, taller than a column, followed by a float, was
// kept whole in the first column and ran off the page: the balanced break before the float was taken although the
// paragraph before it had no room. The paragraph breaks where the column ends and goes on in the next column.
TEST_F(CssFloats, AKeptParagraphTallerThanItsColumnBreaksBeforeAFloatAfterIt)
{
    std::string words;
    for (int i = 1; i <= 20; ++i)
        words += "w" + std::to_string(i) + " ";
    for (const char* after : {"<div style='float: left; width: 30pt; height: 20pt'>F</div>", ""}) {
        SCOPED_TRACE(after);
        std::vector<PageViewportArea*> pages =
            format("", "<div style='columns: 2'><p style='break-inside: avoid'>" + words + "</p>" + after + "</div>");
        ASSERT_EQ(pages.size(), 1u);
        std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_GE(lines.size(), 6u);
        for (const FlowLine& line : lines)
            EXPECT_LE(line.top + 20.0f, kBodyFoot) << line << " stands past the foot of the page's body";
        EXPECT_GT(lines.back().start, lines.front().start) << "the paragraph goes on in the second column";
    }
}

// No line of the page's flow reaches below the top of the float that holds `floatText`.
void expectNoLineUnderTheFloat(const Area* page, const std::string& floatText, float lineHeight)
{
    const Area* pageFloat = nullptr;
    for (Area* box : areasNamed(page, name::AbsoluteFloat))
        for (Area* line : areasNamed(box, name::Line))
            if (lineText(line) == floatText)
                pageFloat = box;
    ASSERT_TRUE(pageFloat) << floatText;
    const float floatTop = float(pageFloat->getPageRect().top);
    const std::vector<FlowLine> lines = flowLines(page);
    ASSERT_FALSE(lines.empty());
    for (const FlowLine& line : lines)
        EXPECT_LE(line.top + lineHeight, floatTop + 0.01f) << line << " stands under the float";
}

// The page (from 0) of every word of the pages, or -1 for a word shown more than once. What stands before a word's
// first letter (a footnote's marker, a list item's bullet) is left out, and so are calls, which hold no letter.
std::map<std::string, int> pagesOfWords(const std::vector<PageViewportArea*>& pages)
{
    std::map<std::string, int> found;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (Area* line : areasNamed(pages[p], name::Line)) {
            std::istringstream words(lineText(line));
            for (std::string word; words >> word;) {
                const std::size_t letter = word.find_first_of("abcdefghijklmnopqrstuvwxyz");
                if (letter == std::string::npos)
                    continue;
                word.erase(0, letter);
                const auto [at, added] = found.emplace(word, int(p));
                if (!added)
                    at->second = -1;
            }
        }
    return found;
}

int pageOf(const std::map<std::string, int>& pages, const std::string& word)
{
    const auto at = pages.find(word);
    return at == pages.end() ? -2 : at->second;
}

// A column set with a float at the page's foot, which stands on the footnotes, and footnotes cited along its
// columns. Mended: a footnote cited in a later column made the footnotes taller after the earlier columns were
// filled, and the float moved up over their last lines; a footnote cited in the last of three columns, whose
// citation stood below the page's foot while the set's content was still one column, was left out of the room the
// last column was measured against, so the column was not cut and the float stood on its last lines. The footnote
// now goes on to the next page with the line that cites it.
struct FootnotesBesideAPageFloat
{
    const char* name;
    int columns;
    std::vector<int> notesAfter; // the word after which each footnote, n1, n2, ..., is cited
    int words;
};

class CssFootnotesBesideAPageFloat : public CssFloats, public ::testing::WithParamInterface<FootnotesBesideAPageFloat>
{
};

TEST_P(CssFootnotesBesideAPageFloat, NoLineStandsUnderTheFloatAndEachFootnoteStaysWithItsCitation)
{
    const FootnotesBesideAPageFloat& set = GetParam();
    std::string text;
    for (int i = 1; i <= set.words; ++i) {
        text += "w" + std::to_string(i) + " ";
        if (i == 4)
            text += "<span style='-zu-float: bottom page; width: 150pt; height: 30pt'>f1</span> ";
        for (std::size_t n = 0; n < set.notesAfter.size(); ++n)
            if (set.notesAfter[n] == i)
                text += "<span class='fn'>n" + std::to_string(n + 1) + "</span> ";
    }
    std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 200pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/10pt 'Liberation Mono' } "
        "p { margin: 0 } .fn { float: footnote }",
        "<div style='columns: " + std::to_string(set.columns) + "; column-gap: 10pt'><p>" + text + "</p></div>");
    ASSERT_EQ(pages.size(), 2u);
    expectNoLineUnderTheFloat(pages[0], "f1", 10.0f);

    // Every word once, each footnote on the page of its citation.
    const std::map<std::string, int> shown = pagesOfWords(pages);
    for (int i = 1; i <= set.words; ++i)
        EXPECT_GE(pageOf(shown, "w" + std::to_string(i)), 0) << "w" << i;
    EXPECT_EQ(pageOf(shown, "f1"), 0);
    for (std::size_t n = 0; n < set.notesAfter.size(); ++n)
        EXPECT_EQ(pageOf(shown, "n" + std::to_string(n + 1)), pageOf(shown, "w" + std::to_string(set.notesAfter[n])))
            << "n" << n + 1;
}

INSTANTIATE_TEST_SUITE_P(
    CssFloats, CssFootnotesBesideAPageFloat,
    ::testing::Values(FootnotesBesideAPageFloat{"CitedInTheSecondOfTwoColumns", 2, {2, 59}, 119},
                      FootnotesBesideAPageFloat{"CitedInTheLastOfThreeColumns", 3, {2, 14, 49}, 57}),
    [](const ::testing::TestParamInfo<FootnotesBesideAPageFloat>& info) { return std::string(info.param.name); });

// Mended: footnotes cited in the second of three columns had lifted the float at the page's foot over the first
// column's last line already when the break in the last column was weighed, and a float standing over the columns'
// text was not counted among those the footnotes lift: the footnote cited in the last column stayed and lifted the
// float further, over the first column's last two lines. It now goes on to the next page with the line that cites
// it. (Known and left: the footnote of the second column, whose citation the balanced break of that column keeps,
// still lifts the float 2pt into the first column's last line box, above its glyphs.)
TEST_F(CssFloats, AFootnoteOfTheLastColumnDoesNotKeepAFloatItLiftedOverTheFirstColumn)
{
    std::vector<std::string> expected{"f1"};
    const auto words = [&expected](int first, int end) {
        std::string text;
        for (int i = first; i < end; ++i) {
            expected.push_back("w" + std::to_string(i));
            text += expected.back() + " ";
        }
        return text;
    };
    const auto note = [&](int first, int end) { return "<span class='fn'>" + words(first, end) + "</span> "; };
    std::string body = "<div style='columns: 3; column-gap: 12pt'><p>" + words(1, 4) + note(14, 16) + words(16, 28);
    body += "<span style='-zu-float: bottom page; width: 294pt; height: 80pt'>f1</span> " + words(32, 50);
    body += "</p><p>" + words(58, 127) + note(127, 129) + words(131, 175) + "</p><p>" + words(180, 182);
    body += "</p><p>" + words(210, 258) + note(258, 288) + words(288, 314);
    body += "</p><ul><li style='break-inside: avoid'>" + words(314, 339) + "</li><li>" + words(351, 386);
    body += note(386, 388) + words(394, 407) + "</li><li>" + words(407, 411) + "</li></ul></div>";
    std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 420pt 595pt; margin: 36pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif' } "
                   "p { margin: 0 0 4pt 0 } .fn { float: footnote; font-size: 8pt; line-height: 10pt } "
                   "ul { margin: 0 0 4pt 0; padding-left: 20pt }",
                   body);
    ASSERT_EQ(pages.size(), 2u);
    const std::map<std::string, int> shown = pagesOfWords(pages);
    for (const std::string& word : expected)
        EXPECT_GE(pageOf(shown, word), 0) << word;
    EXPECT_EQ(pageOf(shown, "f1"), 0);
    EXPECT_EQ(pageOf(shown, "w385"), 1) << "the citation goes on";
    EXPECT_EQ(pageOf(shown, "w386"), 1) << "the footnote goes on with its citation";
}

// Mended: a page float whose anchor a re-layout had taken back stood at the top of the page beside a side float
// anchored before it, which then no longer fitted there. The page's break search moved the whole flow on, as it
// does under a forced break for floats anchored on an earlier page, and the page float went along, its anchor
// coming after the break: every page made then kept nothing and formatting never ended. A float whose anchor is
// on no page is anchored in the flow being made, not elsewhere. (Pages that keep nothing are now also capped.)
TEST_F(CssFloats, APageFloatWhoseAnchorWasTakenBackDoesNotTakeTheFlowOnFromPageToPage)
{
    std::map<std::string, int> words;
    NumberedWords take(words);
    const auto note = [&](int count) { return "<span class='fn'>" + take(count) + "</span> "; };
    std::string body = "<div style='columns: 2; column-gap: 12pt'><p style='break-after: page'>" + take(8) + "</p>";
    body += "<div style='float: right; width: 43pt; margin: 2pt'>" + take(23) + "</div><p>" + take(47) + "</p>";
    body += "<p>" + take(41) + " " + note(2) + take(35) + " " + note(15) + take(5) + " ";
    body += "<span style='float: bottom; width: 97pt; height: 80pt'>" + take(1) + "</span> " + take(35) + " ";
    body += note(15) + take(17) + " " + note(2) + take(19) + " ";
    body += "<span style='-zu-float: top page; width: 219pt; height: 316pt'>" + take(39) + "</span> " + take(8);
    body += "</p></div>";
    const std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 420pt 595pt; margin: 36pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif' }"
                   " p { margin: 0 0 4pt 0 } .fn { float: footnote; font-size: 8pt; line-height: 10pt }",
                   body);
    EXPECT_LE(pages.size(), 4u);
    std::map<std::string, int> shown;
    for (const PageViewportArea* page : pages)
        for (Area* line : areasNamed(page, name::Line)) {
            std::istringstream text(lineText(line));
            for (std::string word; text >> word;) {
                word.erase(0, word.find('w')); // a footnote's marker
                if (word.size() > 2 && word.back() == 'x')
                    ++shown[word];
            }
        }
    EXPECT_EQ(shown, words);
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

// A paragraph spanning the columns holds a column float taller than a column, and an empty page float after it.
// The float goes on from page to page, each page keeping only the empty piece of the span it leaves. Mended: the cap
// on pages that keep nothing took such a span for content, as it does not a column, so each new page split the span
// again, one level deeper, until the stack ran out. Now the cap ends it and reports it; every word stands once.
TEST_F(CssFloats, AColumnFloatTallerThanAColumnInASpanningParagraphEnds)
{
    std::map<std::string, int> words;
    NumberedWords take(words, 14, "fl6w");
    const std::string body = "<p style='font-size: 11pt; column-span: all'><span style='-zu-float: top column'>" +
                             take(73) + "</span> <span style='-zu-float: bottom page'> </span></p>" + take(1);
    const std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 300pt 400pt; margin: 55pt 57pt } body { font: 10pt/1.4 'DejaVu Sans';"
                   " column-count: 2 }",
                   body);
    EXPECT_LE(pages.size(), 20u);
    std::map<std::string, int> shown;
    for (const PageViewportArea* page : pages)
        for (Area* line : areasNamed(page, name::Line)) {
            std::istringstream text(lineText(line));
            for (std::string word; text >> word;)
                ++shown[word];
        }
    EXPECT_EQ(shown, words);
    EXPECT_THAT(takeCodes(), ::testing::Contains(unsigned(QmEngineErrorCode::AreaOverflow)));
}

// Page floats that each fill a page, all anchored on the first: the pages made for them one by one, while the
// cursor stands at the end of the document, each keep their float. That is no stall of the re-layouts their
// placing asks for, which gave up on page 19 and reported an overflow of the root though every float stood.
TEST_F(CssFloats, PageFloatsThatEachFillAPageStandOnePerPageWithoutAnOverflow)
{
    constexpr int floats = 20;
    std::string body = "<p>Text</p>";
    for (int i = 1; i <= floats; ++i)
        body += "<div style='-zu-float: top page; height: 105pt'>f" + std::to_string(i) + "</div>";
    body += "<p>End</p>";
    const std::vector<PageViewportArea*> pages = format("", body);
    const auto linesOf = [](const Area* page) {
        std::vector<std::string> lines;
        for (Area* line : areasNamed(page, name::Line))
            lines.push_back(lineText(line));
        return lines;
    };
    ASSERT_EQ(pages.size(), std::size_t(floats + 1));
    EXPECT_EQ(linesOf(pages[0]), (std::vector<std::string>{"Text", "End"}));
    for (int i = 1; i <= floats; ++i)
        EXPECT_EQ(linesOf(pages[i]), std::vector<std::string>{"f" + std::to_string(i)}) << "page " << i + 1;
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

// A top page float anchored in the last line of text that fills most of the page: the float and the text do not
// fit together, so the float goes on to the next page and the text stays. Mended: the re-layout that laying the page
// out without the float asked for took back the page the float had gone on to, the float was made again beside its
// anchor over the first lines and sent itself on once more, until the re-layouts were given up (14850) with the
// float standing over the text.
struct TopFloatAfterText
{
    const char* name;
    const char* before; // what stands between the text and the page float
    const char* content;
};

class CssTopFloatAfterText : public CssFloats, public ::testing::WithParamInterface<TopFloatAfterText>
{
};

TEST_P(CssTopFloatAfterText, GoesToTheNextPageAndTheTextStays)
{
    std::string text;
    for (int i = 10; i < 34; ++i)
        text += "t" + std::to_string(i) + " ";
    const std::vector<PageViewportArea*> pages =
        format("", "<p>" + text + GetParam().before + "<span style='-zu-float: top page; height: 60pt'>" +
                       GetParam().content + "</span></p>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<FlowLine> first = flowLines(pages[0]);
    ASSERT_EQ(first.size(), 4u) << "the text fills four of the five lines of the page";
    EXPECT_EQ(first.front().text.substr(0, 3), "t10");
    EXPECT_TRUE(areasNamed(pages[0], name::AbsoluteFloat).empty()) << "no float over the text";
    ASSERT_EQ(areasNamed(pages[1], name::AbsoluteFloat).size(), 1u);
    EXPECT_TRUE(flowLines(pages[1]).empty());
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

INSTANTIATE_TEST_SUITE_P(, CssTopFloatAfterText,
                         ::testing::Values(TopFloatAfterText{"WithText", "", "f1"},
                                           TopFloatAfterText{"EmptyAfterASideFloat",
                                                             "<span style='float: left'></span> ", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A top page float anchored in a paragraph of the other direction, a box with a flow of its own, pushes down the
// whole page's text, the paragraph before it too. Mended: the page was laid out again from the paragraph's own flow
// only, and the paragraph before stayed at the top of the page under the float.
TEST_F(CssFloats, ATopPageFloatInAParagraphOfTheOtherDirectionPushesDownTheTextBeforeIt)
{
    for (const char* direction : {"rtl", "ltr"}) {
        SCOPED_TRACE(direction);
        formatter = nullptr;
        const bool ltr = direction == std::string("ltr");
        const std::vector<PageViewportArea*> pages =
            format("", std::string(ltr ? "<div dir='rtl'>" : "<div>") + "<p>aaaa</p><p dir='" + direction +
                           "'>bbbb <span style='-zu-float: top page; height: 30pt'>f</span> cccc</p></div>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect box = floats[0]->getPageRect();
        EXPECT_FLOAT_EQ(float(box.top), 20.0f) << "the float stands at the top of the page";
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "aaaa");
        EXPECT_FLOAT_EQ(lines[0].top, 50.0f) << "the first paragraph stands below the float";
        EXPECT_FLOAT_EQ(lines[1].top, 70.0f);
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top page float anchored in a box of columns below the page's first paragraph pushes that paragraph down too, and
// the box below it: the box's columns are not the page's. Mended: the page was laid out again from the box's first
// column only, and the paragraph before the box stayed at the top of the page under the float; in a box of columns
// within another that follows the paragraph, from the outer box's first column.
TEST_F(CssFloats, ATopPageFloatInABoxOfColumnsPushesDownTheTextBeforeTheBox)
{
    const std::string anchor = "<span style='-zu-float: top page; height: 30pt'>f</span>";
    const std::string columns = "<div style='column-count: 2'>";
    const std::string bodies[] = {
        columns + "<p>bbbb " + anchor + " cccc</p></div>",
        columns + anchor + "</div>",
        columns + columns + anchor + "</div></div>",
        columns + "<p>bbbb</p>" + columns + anchor + "</div></div>",
        columns + "<div style='border: 1pt solid'>" + columns + anchor + "</div></div></div>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = format("", "<p>aaaa</p>" + body);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_FLOAT_EQ(float(floats[0]->getPageRect().top), 20.0f) << "the float stands at the top of the page";
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, "aaaa");
        EXPECT_FLOAT_EQ(lines[0].top, 50.0f) << "the first paragraph stands below the float";
        for (const FlowLine& line : lines)
            EXPECT_GE(line.top, 50.0f) << line << " stands under the float";
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top float of the page or of the column cited in a table cell pushes down the whole page's text, the paragraph
// before the table and the table too. Mended: the page was laid out again from the cell's own flow only, and the
// float stood over the paragraph and the cell's first line.
TEST_F(CssFloats, ATopFloatCitedInATableCellPushesDownTheTextBeforeIt)
{
    for (const char* reference : {"page", "column"}) {
        SCOPED_TRACE(reference);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format("", std::string("<p>aaaa</p><table><tr><td>bbbb <span style='-zu-float: top ") + reference +
                           "; height: 30pt'>f</span> cccc</td></tr></table><p>dddd</p>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect box = pageExtent(*floats[0]);
        EXPECT_FLOAT_EQ(float(box.top), 20.0f) << "the float stands at the top of the page";
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].text, "aaaa");
        for (const FlowLine& line : lines)
            EXPECT_GE(line.top, float(box.bottom) - 0.01f) << line.text << " stands below the float";
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top float of its own reference area cited in a table cell stands at the head of the cell, and the cell's lines
// go below it, the cell growing to hold both. Mended: in a cell of auto height, still open while it was laid out, the
// flow had no room to be shaped by the float, and the cell's first line stayed at the top under the float.
TEST_F(CssFloats, ATopFloatInATableCellPushesTheCellsLinesBelowIt)
{
    for (const char* height : {"auto", "100pt"}) {
        SCOPED_TRACE(height);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format("", std::string("<table><tr><td style='height: ") + height +
                           "'>bbbb <span style='float: top; height: 30pt'>f</span> cccc</td></tr></table>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect box = pageExtent(*floats[0]);
        const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
        ASSERT_EQ(cells.size(), 1u);
        const ZuAreaRect cell = pageExtent(*cells[0]);
        EXPECT_NEAR(float(box.top), float(cell.top), 0.01f) << "the float stands at the head of the cell";
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text.rfind("bbbb", 0), 0u) << lines[0];
        for (const FlowLine& line : lines) {
            EXPECT_GE(line.top, float(box.bottom) - 0.01f) << line.text << " stands below the float";
            EXPECT_LE(line.top + 12.0f, float(cell.bottom) + 0.01f) << line.text << " stands in the cell";
        }
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top float cited in an inline block of auto width stands at the head of the box, and the box's lines go below it,
// as wide as the text needs. Mended: the re-layout that follows the float opened the box's flow again without a
// width, as its box had none to give yet; each word then stood on a line of its own, 0pt wide, the first under the
// float.
TEST_F(CssFloats, ATopFloatInAnInlineBlockOfAutoWidthPushesItsLinesBelowIt)
{
    const std::vector<PageViewportArea*> pages =
        format("", "<p>aa <span style='display: inline-block'>bb cc <span style='float: top; height: 30pt'>f</span>"
                   "dd</span> ee</p>");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    const ZuAreaRect box = pageExtent(*floats[0]);
    const std::vector<Area*> blocks = areasNamed(pages[0], name::InlineViewport);
    ASSERT_EQ(blocks.size(), 1u);
    const ZuAreaRect block = pageExtent(*blocks[0]);
    EXPECT_NEAR(float(box.top), float(block.top), 0.01f) << "the float stands at the head of the box";
    std::vector<const Area*> lines;
    for (const Area* line : areasNamed(blocks[0], name::Line))
        if (!standsInFloat(line))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lineText(lines[0]), "bb cc dd");
    EXPECT_GE(float(lines[0]->getPageRect().top), float(box.bottom) - 0.01f) << "the line stands below the float";
    EXPECT_NEAR(float(block.getWidth()), float(pageExtent(*lines[0]).getWidth()), 0.01f);
    EXPECT_NEAR(float(block.getWidth()), 48.0f, 0.5f) << "eight characters of a 10pt monospace, 6pt each";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A bottom float of its own reference area cited in a table cell stands at the foot of the cell, below the cell's
// lines; a cell of auto height grows to hold both, and the row with it. Mended: while the cell was laid out its extent
// was still open, the float was taken for one taller than the room and its position was lost, so the cell took the
// height of its lines alone and the float, set again once the cell was finished, stood from the cell's top over its
// lines and past its foot, reported. So in a cell nested in a cell of auto height: the outer cell's open extent left
// the inner one no room, and the float, taken for one taller than that, stood at the inner cell's top.
TEST_F(CssFloats, ABottomFloatInATableCellStandsBelowTheCellsLines)
{
    const auto bottom = [](const char* height) {
        return std::string("<span style='float: bottom; height: ") + height + "pt'>f</span>";
    };
    const std::string row = "bbbb " + bottom("30") + " cccc</td><td>dddd</td></tr>";
    const std::string rowOfTwo = "aaaa " + bottom("20") + "<br>bbbb " + bottom("20") + " cccc</td><td>dddd</td></tr>";
    const struct
    {
        const char* what;
        std::string table;
        std::size_t cells; // the floats' cell is the last but one
        std::size_t floats;
        float height; // of each float
    } cases[] = {
        {"auto", "<table><tr><td>" + row + "</table>", 2, 1, 30.0f},
        {"60pt", "<table><tr><td style='height: 60pt'>" + row + "</table>", 2, 1, 30.0f},
        {"nested in a cell of auto height", "<table><tr><td><table><tr><td>" + row + "</table></td></tr></table>", 3, 1,
         30.0f},
        // Mended: the second float went beneath the first, past the cell's foot, over the paragraph after the table.
        {"two in a cell of auto height", "<table><tr><td>" + rowOfTwo + "</table>", 2, 2, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = format("td { vertical-align: top }", c.table + "<p>eeee</p>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), c.floats);
        const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
        ASSERT_EQ(cells.size(), c.cells);
        const ZuAreaRect cell = pageExtent(*cells[c.cells - 2]);
        float top = float(cell.bottom);
        float lowest = float(cell.top);
        std::vector<ZuAreaRect> boxes;
        for (const Area* f : floats) {
            const ZuAreaRect box = pageExtent(*f);
            EXPECT_NEAR(float(box.getHeight()), c.height, 0.01f);
            EXPECT_LE(float(box.bottom), float(cell.bottom) + 0.01f) << "the float stands in the cell";
            for (const ZuAreaRect& other : boxes)
                EXPECT_TRUE(float(box.bottom) <= float(other.top) + 0.01f ||
                            float(box.top) >= float(other.bottom) - 0.01f)
                    << "the floats stand one above the other";
            boxes.push_back(box);
            top = std::min(top, float(box.top));
            lowest = std::max(lowest, float(box.bottom));
        }
        EXPECT_NEAR(lowest, float(cell.bottom), 0.01f) << "the floats stand at the foot of the cell";
        EXPECT_GE(float(cell.getHeight()), 20.0f * float(c.floats) + c.height * float(c.floats) - 0.01f)
            << "the cell holds its lines and the floats";
        const std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_FALSE(lines.empty());
        for (const FlowLine& line : lines) {
            if (line.text.rfind("eeee", 0) == 0)
                EXPECT_GE(line.top, float(cell.bottom)) << "the paragraph after the table stands below the cell";
            else
                EXPECT_LE(line.top + 20.0f, top + 0.01f) << line.text << " stands above the floats";
        }
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A bottom float in a table cell of auto height that the page cannot hold with the cell's lines up to its anchor's
// goes on with its anchor when the row is cut: the cell's piece on the page keeps the lines that fit there, the float
// stands at the foot of the next piece, below the lines there, and every word stands once. Mended: the cut weighed the
// float at every break, so lines that fitted above it went on as well, and the piece the float left was laid out
// again, which took the cut back: the float, marked as sent on, went on to a next piece of the cell that no cut made
// now, and was set at the foot of the one piece, past the page foot. A float that no piece of the cell can hold (one
// too tall for the room below a repeated header, one taller than the page) overflows below its anchor's line: sent on
// again, the first left each piece without its anchor's line, page after page, and set at the before edge of the
// room, either stood over the line.
TEST_F(CssFloats, ABottomFloatInATableCellThePageCannotHoldWithItsAnchorsLinesGoesOnWithItsAnchor)
{
    const std::string cell =
        "<td>aaaa<br>bbbb<br>cccc<br>dddd <span style='float: bottom; height: HHpt'>f</span> eeee<br>gggg</td>";
    const std::string header =
        "<table><thead><tr><th>hhhh</th></tr></thead><tbody><tr>" + cell + "</tr></tbody></table>";
    const struct
    {
        const char* what;
        std::string table;
        const char* height;
        std::vector<std::string> firstPage; // the lines of the table on the first page
        bool overflows;
    } cases[] = {
        {"alone in its table", "<table><tr>" + cell + "</tr></table>", "60", {"aaaa", "bbbb", "cccc"}, false},
        {"too tall for the room below a repeated header", header, "90", {"hhhh", "aaaa", "bbbb", "cccc"}, true},
        {"taller than the page", header, "130", {"hhhh", "aaaa", "bbbb", "cccc"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        std::string table = c.table;
        table.replace(table.find("HH"), 2, c.height);
        const std::vector<PageViewportArea*> pages = format("", table + "<p>zzzz</p>");
        ASSERT_GE(pages.size(), 2u);
        EXPECT_LE(pages.size(), 3u) << "the float goes on once";
        std::vector<std::string> words;
        std::vector<std::string> firstPage;
        int floats = 0;
        for (const PageViewportArea* page : pages) {
            const std::vector<FlowLine> lines = flowLines(page);
            for (const FlowLine& line : lines) {
                EXPECT_LE(line.top + 20.0f, kBodyFoot + 0.01f) << line << " stands on the page";
                std::istringstream in(line.text);
                for (std::string word; in >> word;)
                    words.push_back(word);
                if (page == pages[0] && line.text.size() >= 4)
                    firstPage.push_back(line.text.substr(0, 4));
            }
            for (const Area* box : areasNamed(page, name::AbsoluteFloat)) {
                ++floats;
                const ZuAreaRect extent = pageExtent(*box);
                if (!c.overflows) {
                    EXPECT_LE(float(extent.bottom), kBodyFoot + 0.01f) << "the float stands above the page foot";
                }
                bool anchorLine = false;
                for (const FlowLine& line : lines) {
                    anchorLine = anchorLine || line.text.rfind("dddd", 0) == 0;
                    EXPECT_TRUE(line.top + 20.0f <= float(extent.top) + 0.01f ||
                                line.top >= float(extent.bottom) - 0.01f)
                        << line << " stands clear of the float";
                }
                EXPECT_TRUE(anchorLine) << "the float stands on the page of its anchor's line";
            }
        }
        EXPECT_EQ(floats, 1);
        EXPECT_EQ(firstPage, c.firstPage);
        std::erase(words, "hhhh"); // the header stands on every page
        EXPECT_THAT(words, ::testing::ElementsAre("aaaa", "bbbb", "cccc", "dddd", "eeee", "gggg", "zzzz"));
        if (!c.overflows) {
            EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
        }
    }
}

// The bottom floats anchored before the cut of a table cell of auto height stay in its piece when a later one goes
// on with its anchor: they stand at the foot of the piece, which reaches the page foot, below the lines that stay.
// Mended: the piece, reaching the page foot, counted them again below that foot, so it stood past the page foot with
// the floats at its own foot, reported as an overflow.
TEST_F(CssFloats, BottomFloatsThatStayInACutTableCellStandAtThePageFoot)
{
    const std::vector<PageViewportArea*> pages =
        format(".b { float: bottom; height: 10pt } .h { float: bottom; height: 40pt }",
               "<table><tr><td>aaaa <span class='b'>f</span><br>bbbb <span class='b'>g</span><br>cccc<br>dddd <span "
               "class='h'>h</span> eeee<br>gggg</td></tr></table><p>zzzz</p>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<Area*> tables = areasNamed(pages[0], name::TableViewport);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_LE(float(pageExtent(*tables[0]).bottom), kBodyFoot + 0.01f) << "the table's piece ends at the page foot";
    const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 2u);
    float top = kBodyFoot;
    float lowest = 0.0f;
    for (const Area* f : floats) {
        const ZuAreaRect box = pageExtent(*f);
        top = std::min(top, float(box.top));
        lowest = std::max(lowest, float(box.bottom));
    }
    EXPECT_NEAR(top + 20.0f, lowest, 0.01f) << "the floats stand one above the other";
    const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(lowest, float(pageExtent(*cells[0]).bottom), 0.01f) << "the floats stand at the foot of the cell";
    std::vector<std::string> firstPage;
    for (const FlowLine& line : flowLines(pages[0])) {
        EXPECT_LE(line.top + 20.0f, top + 0.01f) << line << " stands above the floats";
        firstPage.push_back(line.text.substr(0, 4));
    }
    EXPECT_THAT(firstPage, ::testing::ElementsAre("aaaa", "bbbb", "cccc"));
    EXPECT_EQ(areasNamed(pages[1], name::AbsoluteFloat).size(), 1u) << "the third float goes on with its anchor";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A bottom column float anchored in a row after a long cell that goes on over columns below the table's header.
// Sent on from the column that the cell's lines filled, it took the room of the next column's first line, the cut
// gave all of the cell's rest to the next column with the float's anchor, and the float went on with it. The
// re-layout of the column it left found nothing there to begin at, since the cell's piece held nothing: the column
// kept only the header, and so did every column after it, the float going on with its anchor from each (19 pages
// for three). That column is now laid out again from the cell's rest, beside no float.
TEST_F(CssFloats, AColumnFloatInALaterRowLeavesNoColumnOfTheRepeatedHeaderAlone)
{
    std::vector<std::string> all;
    const auto words = [&all](const char* stem, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) {
            all.push_back(stem + std::to_string(i));
            text += all.back() + " ";
        }
        return text;
    };
    const std::string cell = words("tc1w", 1, 1) + words("sn5w", 41, 137) + words("tc1w", 2, 33);
    const std::string columnFloat = words("fl5w", 1, 34);
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 500pt 300pt; margin: 52pt 86pt } body { font: 10pt/1.4 'Liberation Sans'; column-count: 3 }",
        "<table><thead><th>th1w2</th></thead><td>" + cell +
            "</td><tr></tr><td><span style='-zu-float: bottom column'>" + columnFloat + "</span></td></table>");
    ASSERT_GE(pages.size(), 1u);
    EXPECT_LE(pages.size(), 3u);
    const std::map<std::string, int> found = pagesOfWords(pages);
    for (const std::string& word : all)
        EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (Area* column : areasNamed(pages[p], name::ColumnRef)) {
            std::set<std::string> texts;
            for (Area* line : areasNamed(column, name::Line))
                texts.insert(lineText(line));
            EXPECT_NE(texts, std::set<std::string>{"th1w2"})
                << "a column of page " << p + 1 << " holds the header alone";
        }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A bottom float in a table cell stands clear of every line, in the cell and in the footnotes, in two documents reduced
// from generated ones. Mended: in the first, footnotes cited in the cell's piece after its row was cut took room from
// it, and the float, placed again there and taller than the room left, was sent on alone for a next piece of the
// cell that no cut made and stood below the piece's foot, over a footnote, or, kept, was lifted to the room's foot
// over its anchor's line. In the second, each re-layout from around the table made the float again and asked for
// its cell to be laid out again beside it, which laid the row out again and cut it as before, until the re-layouts
// were given up with the float left over the lines of its piece.
TEST_F(CssFloats, ABottomFloatInATableCellStandsClearOfTheLinesAroundIt)
{
    const struct
    {
        const char* what;
        const char* document;
    } cases[] = {
        {"cut below footnotes cited after it",
         R"(<!DOCTYPE html> <html><style>@page { size: 360pt 240pt; margin: 47pt 72pt; @footnote { font-size: 7pt; )"
         R"(line-height: 9pt } @sidenote { float: end; width: 54pt; -zu-float-offset-x: 0; margin: 0; font-size: )"
         R"(7pt; line-height: 9pt } } body { font: 10pt/14pt 'DejaVu Sans'; column-count: 2 } .fn { float: footnote )"
         R"(}</style><p style="break-inside: avoid">  p7w6 p7w7 p7w8 p7w9 p7w10 p7w11 p7w12  p7w13 p7w14 p7w15 )"
         R"(p7w16 p7w17 p7w18 p7w19 p7w20 p7w21 p7w22 p7w23</p><table> <td>tc9w1 tc9w2 tc9w3 tc9w4 tc9w5 <span )"
         R"(class="fn"> </span> tc9w6 tc9w7 <span style="float: bottom">fl1w1 fl1w2 fl1w3 fl1w4 fl1w5 fl1w6 )"
         R"(fl1w7</span> <span class="fn">fn10w36 fn10w37 fn10w38 fn10w39 fn10w40 fn10w41 fn10w42 fn10w43 fn10w44 )"
         R"(fn10w45 fn10w46 fn10w47 fn10w48 fn10w49 fn10w50 fn10w51 fn10w52 fn10w53 fn10w54 fn10w55 fn10w56 fn10w57 )"
         R"(fn10w58 fn10w59 fn10w60 fn10w61 fn10w62 fn10w63 fn10w64</span> tc9w27 tc9w28 tc9w29 tc9w30 tc9w31 )"
         R"(tc9w32</td></table></html>)"},
        {"made again by re-layouts around its table",
         R"(<!DOCTYPE html> <html><style>@page { size: 500pt 300pt; margin: 24pt 28pt; @footnote { font-size: 7pt; )"
         R"(line-height: 9pt } @sidenote { float: end; width: 52pt; -zu-float-offset-x: 0; margin: 0; font-size: )"
         R"(7pt; line-height: 9pt } } .fn { float: footnote } .sn { float: sidenote }</style>  <table><tr><td> )"
         R"(fl6w4 tc4w2 tc4w3 tc4w4 tc4w5 tc4w6 tc4w7 tc4w8 tc4w9 tc4w10</td></tr><td>tc5w3 tc5w4</td><td>tc6w1 )"
         R"(tc6w2 tc6w3 tc6w4 tc6w5 <span class="fn"> </span> </td></table><table><td> fn15w30 fn15w31 fn15w32 )"
         R"(fn15w33 fn15w34 fn15w35 fn15w36 fn15w37 fn15w38 fn15w39 fn15w40 fn15w41 fn15w42 tc9w2 tc9w3 tc9w4 )"
         R"(tc9w5</td> <td>tc11w4 tc11w5 tc11w6 tc11w7 tc11w8 tc11w9 <span style="float: bottom">fl7w4 fl7w5 fl7w6 )"
         R"(fl7w7</span> </td><td>tc12w21  tc12w24  tc12w25 tc12w26 <span class="sn"> </span> tc12w27 tc12w28 )"
         R"(tc12w29 tc12w30 tc12w31 tc12w32 tc12w33 tc12w34 tc12w35 tc12w36 tc12w37 tc12w38 tc12w39</td><td>tc14w1 )"
         R"(tc14w2 tc14w3 tc14w4 tc14w5 tc14w6 tc14w7 tc14w8</td><td>tc15w1 tc15w2 tc15w3 tc15w4 tc15w5 tc15w6 )"
         R"(tc15w7 tc15w8 tc15w9 tc15w10 tc15w11 tc15w12 tc15w13</td><td>tc16w1 tc16w2 tc16w3 tc16w4 tc16w5 tc16w6 )"
         R"(tc16w7 tc16w8 tc16w9 tc16w10 tc16w11</td></table></html>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        ASSERT_TRUE(load("doc/page.html", c.document));
        const std::vector<PageViewportArea*> pages = formatLoaded();
        ASSERT_FALSE(pages.empty());
        int floats = 0;
        for (const PageViewportArea* page : pages)
            for (const Area* box : areasNamed(page, name::AbsoluteFloat)) {
                if (!box->getParentArea() || box->getParentArea()->getAreaName() != name::TableCell)
                    continue;
                ++floats;
                const ZuAreaRect extent = pageExtent(*box);
                for (const Area* line : areasNamed(page, name::Line)) {
                    if (line->isDescendantOf(box))
                        continue;
                    const ZuAreaRect rect = pageExtent(*line);
                    const bool over = float(rect.left) < float(extent.right) - 0.01f &&
                                      float(rect.right) > float(extent.left) + 0.01f &&
                                      float(rect.top) < float(extent.bottom) - 0.01f &&
                                      float(rect.bottom) > float(extent.top) + 0.01f;
                    EXPECT_FALSE(over) << lineText(line) << " stands clear of the float";
                }
            }
        EXPECT_EQ(floats, 1);
    }
}

// A cell that holds a bottom float and a top float, in either order, has the top float at its head, its lines below
// that and the bottom float at its foot, and grows to hold all three. Mended: in a cell of auto height the bottom
// float left the cell's open flow no shape at all, so the top float took no room from the lines, which stayed at the
// top under it, and the cell came out as tall as its lines and the bottom float, the top float running past its foot.
// So in a cell nested in a cell of auto height, whose room the outer cell's open extent leaves unknown.
TEST_F(CssFloats, ATopAndABottomFloatInATableCellHoldTheCellsLinesBetweenThem)
{
    const std::string top = "<span style='float: top; height: 30pt'>t</span>";
    const std::string bottom = "<span style='float: bottom; height: 20pt'>b</span>";
    for (const bool nested : {false, true})
        for (const bool bottomFirst : {true, false}) {
            SCOPED_TRACE(std::string(nested ? "nested, " : "") +
                         (bottomFirst ? "bottom float first" : "top float first"));
            formatter = nullptr;
            const std::string cell =
                "<table><tr><td>bbbb " + (bottomFirst ? bottom + top : top + bottom) + " cccc</td></tr></table>";
            const std::vector<PageViewportArea*> pages =
                format("", nested ? "<table><tr><td>" + cell + "</td></tr></table>" : cell);
            ASSERT_EQ(pages.size(), 1u);
            const std::vector<Area*> floats = areasNamed(pages[0], name::AbsoluteFloat);
            ASSERT_EQ(floats.size(), 2u);
            ZuAreaRect head = pageExtent(*floats[0]);
            ZuAreaRect foot = pageExtent(*floats[1]);
            if (float(head.getHeight()) < float(foot.getHeight()))
                std::swap(head, foot);
            const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
            ASSERT_EQ(cells.size(), nested ? 2u : 1u);
            const ZuAreaRect box = pageExtent(*cells.back());
            EXPECT_NEAR(float(head.top), float(box.top), 0.01f) << "the top float stands at the head of the cell";
            EXPECT_NEAR(float(foot.bottom), float(box.bottom), 0.01f)
                << "the bottom float stands at the foot of the cell";
            const std::vector<FlowLine> lines = flowLines(pages[0]);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_GE(lines[0].top, float(head.bottom) - 0.01f) << "the line stands below the top float";
            EXPECT_LE(lines[0].top + 20.0f, float(foot.top) + 0.01f) << "the line stands above the bottom float";
        }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top float of its own reference area cited in a table cell near the foot of the page, or of the page's second
// column, takes more than the room left there: the cell's line stands below the float, and the row goes on to where
// both fit. Mended: the line, with no place below the float within the room left, stood at the cell's top under it,
// or, placed below it and so past the room, had the float sent on to a next piece of the cell that no cut made, and
// laid out again from the cell's top; the float came back at the cell's head over the line and ran past the cell.
TEST_F(CssFloats, ATopFloatInATableCellNearTheFootStandsAboveTheCellsLine)
{
    const std::string table =
        "<table><tr><td>bbbb <span style='float: top; height: 40pt'>f</span> cccc</td></tr></table><p>zzzz</p>";
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns ? "in the second column" : "on the page");
        formatter = nullptr;
        std::string body;
        for (int i = 1; i <= (columns ? 8 : 4); ++i)
            body += "<p>p" + std::to_string(i) + "</p>";
        const std::vector<PageViewportArea*> pages =
            format(columns ? "body { column-count: 2; column-gap: 0 }" : "", body + table);
        std::vector<Area*> floats;
        const PageViewportArea* page = nullptr;
        for (const PageViewportArea* each : pages)
            if (std::vector<Area*> found = areasNamed(each, name::AbsoluteFloat); !found.empty()) {
                floats = found;
                page = each;
            }
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect box = pageExtent(*floats[0]);
        const ZuAreaRect cell = pageExtent(*floats[0]->getParentArea());
        EXPECT_NEAR(float(box.top), float(cell.top), 0.01f) << "the float stands at the head of its cell";
        int cellLines = 0;
        for (const FlowLine& line : flowLines(page)) {
            EXPECT_LE(line.top + 20.0f, kBodyFoot + 0.01f) << line.text << " stands on the page";
            if (line.text.find("bbbb") == std::string::npos && line.text.find("cccc") == std::string::npos)
                continue;
            ++cellLines;
            EXPECT_GE(line.top, float(box.bottom) - 0.01f) << line.text << " stands below the float";
            EXPECT_LE(line.top + 20.0f, float(cell.bottom) + 0.01f) << line.text << " stands in the cell";
        }
        EXPECT_EQ(cellLines, 1);
    }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top float of a table cell, carried into the cell's piece on the next page, finds there less room than it takes:
// a bottom page float carried on from the same page stands below the table. The float goes on with the cell's lines
// below it to the next page, where the bottom float does not stand. Mended: it stayed at the head of the piece, the
// piece's lines stood under it, and it ran past the piece over the bottom float, reported as an overflow.
TEST_F(CssFloats, ATopFloatOfACutTableCellThatTheFloatsAtThePageFootLeaveTooLittleRoomGoesOn)
{
    const std::vector<PageViewportArea*> pages =
        format(".t { float: top; height: 80pt } .b { -zu-float: bottom column; height: 40pt }",
               "<table><tr><td>aaaa<br>bbbb<br>cccc <span class='t'>top</span><br>dddd <span "
               "class='b'>foot</span><br>eeee<br>ffff</td></tr></table>");
    std::vector<std::string> words;
    for (const PageViewportArea* page : pages) {
        const std::vector<Area*> floats = areasNamed(page, name::AbsoluteFloat);
        for (const Area* f : floats) {
            const ZuAreaRect box = pageExtent(*f);
            EXPECT_LE(float(box.bottom), kBodyFoot + 0.01f) << "the float stands on the page";
            for (const Area* other : floats) {
                if (other == f)
                    continue;
                const ZuAreaRect next = pageExtent(*other);
                EXPECT_FALSE(float(box.top) < float(next.bottom) - 0.01f && float(next.top) < float(box.bottom) - 0.01f)
                    << "the floats stand clear of each other";
            }
            for (const FlowLine& line : flowLines(page))
                EXPECT_FALSE(line.top < float(box.bottom) - 0.01f && float(box.top) < line.top + 20.0f - 0.01f)
                    << line << " stands clear of a float";
        }
        for (Area* line : areasNamed(page, name::Line)) {
            std::string text = lineText(line);
            text.erase(text.find_last_not_of(" \n") + 1);
            words.push_back(text);
        }
    }
    std::ranges::sort(words);
    EXPECT_THAT(words, ::testing::ElementsAre("aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "foot", "top"));
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A top page float kept with its anchor that does not fit under the text takes its anchor on to the next page, and
// what follows the anchor goes on after it there. Mended: the break before the anchor was made with the page maker
// free to carry out the re-layout reserved meanwhile, which took back the page the anchor was going to while the
// anchor stood out of the tree; the page came out blank, the float stood alone on a third page and the text after
// the anchor was lost. A side float before the page float makes no difference.
class CssKeptTopFloat : public CssFloats, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CssKeptTopFloat, TakesItsAnchorAndWhatFollowsToTheNextPage)
{
    const std::vector<PageViewportArea*> pages =
        format("", std::string("<p>a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3 ") + GetParam() +
                       "b4 b5 b6</p><div style='-zu-float: top page; height: 80pt; -zu-float-move: keep'>f1</div> "
                       "end");
    const auto linesOf = [](const Area* page) {
        std::vector<std::string> lines;
        for (Area* line : areasNamed(page, name::Line))
            lines.push_back(lineText(line));
        return lines;
    };
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(linesOf(pages[0]), (std::vector<std::string>{"a1 a2 a3 a4 a5 a6 a7 a8 a9", "b1 b2 b3 b4 b5 b6"}));
    EXPECT_TRUE(areasNamed(pages[0], name::AbsoluteFloat).empty());
    const std::vector<Area*> floats = areasNamed(pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(linesOf(floats[0]), std::vector<std::string>{"f1"});
    const std::vector<FlowLine> after = flowLines(pages[1]);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "end");
    EXPECT_GE(after[0].top + 0.01f, pageEdges(floats[0])[3]) << "the text stands below the float";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, CssKeptTopFloat, ::testing::Values("", "<span style='float: right; width: 30pt'></span> "));

// A bottom page float kept with its anchor at the end of a paragraph that runs on to the next page goes on with its
// anchor's line, and the page before keeps the text. Mended: the fit check sent the float on and asked for the page
// to be laid out again; the page break in between moved the float into the next page, which that re-layout took
// back, so the float was made again on the first page as if it had never moved, sent on again, and so on until the
// re-layouts were given up (14850).
TEST_F(CssFloats, AKeptBottomPageFloatGoesOnWithItsAnchorToTheNextPageOnce)
{
    std::string words;
    for (int i = 1; i <= 46; ++i)
        words += "w" + std::to_string(1000 + i) + " ";
    const std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 220pt 280pt; margin: 30pt } body { margin: 0; font: 12pt/1.2 'Liberation Mono' } "
                   "p { margin: 0 0 3pt 0 }",
                   "<p style='margin-top: 6pt'></p><p>" + words +
                       "<span style='-zu-float: bottom page; -zu-float-move: keep; border: 0.5pt solid; "
                       "padding: 2pt'></span></p>");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(areasNamed(pages[0], name::AbsoluteFloat).empty());
    ASSERT_EQ(areasNamed(pages[1], name::AbsoluteFloat).size(), 1u);
    const std::vector<FlowLine> first = flowLines(pages[0]);
    const std::vector<FlowLine> second = flowLines(pages[1]);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.front().text, "w1001 w1002 w1003");
    EXPECT_THAT(second.back().text, ::testing::EndsWith("w1046")) << "the anchor's line stands with the float";
    std::size_t shown = 0;
    for (const std::vector<FlowLine>* lines : {&first, &second})
        for (const FlowLine& line : *lines)
            shown += std::count(line.text.begin(), line.text.end(), 'w');
    EXPECT_EQ(shown, 46u) << "every word once";
    EXPECT_THAT(takeCodes(), ::testing::Not(::testing::Contains(unsigned(QmEngineErrorCode::AreaOverflow))));
}

// A bottom page float taller than the region of every page stands overflowing on a page and is reported once, with
// text that goes on to later pages after it (mended: the region's piece went on, and only the last piece of an area
// weighed its floats for the report, so the overflow went unreported).
TEST_F(CssFloats, ABottomPageFloatTallerThanEveryPageIsReportedOnceWhereTheTextGoesOn)
{
    std::string words;
    for (int i = 1; i <= 120; ++i)
        words += "w" + std::to_string(1000 + i) + " ";
    for (const char* height : {"78pt", "90pt"}) {
        SCOPED_TRACE(height);
        std::string body = "<p>" + words;
        body += "</p><div style='float: bottom page; border: 0.5pt solid; height: ";
        body += height;
        body += "'>Huge</div><p>" + words + "</p>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 220pt 150pt; margin: 40pt 10pt 30pt 10pt } body { margin: 0; font: 10pt/14pt "
                       "'Liberation Mono' } p { margin: 0 }",
                       body);
        ASSERT_GE(pages.size(), 3u);
        const std::vector<unsigned> codes = takeCodes();
        // 78pt and its border fit the region's 80pt; 90pt do not.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)),
                  std::string(height) == "90pt" ? 1 : 0);
    }
}

// A column float kept with its anchor in a two-column box, for which the footnote cited above it leaves too little
// room in either column, takes its anchor to the next page, and the footnote and its citation stay.
// Mended: the columns broke before the anchor, and the page's break search then moved the whole box on as well,
// for the float's break, so that the citation and its footnote went along, the float again lacked the room and the
// same happened page after page, each left empty, until re-layout was given up (14850). The box may stand inside
// another, and text may come before it.
struct KeptColumnFloat
{
    const char* name;
    const char* before;
    const char* open;
    const char* close;
};

class CssKeptColumnFloat : public CssFloats, public ::testing::WithParamInterface<KeptColumnFloat>
{
};

TEST_P(CssKeptColumnFloat, TakesItsAnchorToTheNextPageAndLeavesTheFootnoteWithItsCitation)
{
    const KeptColumnFloat& param = GetParam();
    const std::vector<PageViewportArea*> pages =
        format(".fn { float: footnote; line-height: 10pt }",
               std::string(param.before) + param.open +
                   "<div style='columns: 2; column-gap: 10pt'><p>a1 <span class='fn'>n1</span></p>"
                   "<div style='-zu-float: top column; -zu-float-move: keep; height: 90pt'>f1</div><p>b1</p></div>" +
                   param.close);
    const auto wordsOf = [](const Area* page) {
        std::string words;
        for (Area* line : areasNamed(page, name::Line))
            words += lineText(line) + " ";
        return words;
    };
    ASSERT_EQ(pages.size(), 2u) << "no page is left empty";
    const std::string first = wordsOf(pages[0]);
    EXPECT_NE(first.find("a1"), std::string::npos) << first;
    EXPECT_NE(first.find("n1"), std::string::npos) << "the footnote stays with its citation: " << first;
    EXPECT_EQ(first.find("f1"), std::string::npos) << first;
    const std::vector<Area*> floats = areasNamed(pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(wordsOf(floats[0]), "f1 ");
    const std::vector<FlowLine> after = flowLines(pages[1]);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "b1") << "the text after the anchor goes on with it";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, CssKeptColumnFloat,
                         ::testing::Values(KeptColumnFloat{"AtTheTopOfThePage", "", "", ""},
                                           KeptColumnFloat{"AfterText", "<p>t1</p>", "", ""},
                                           KeptColumnFloat{"InABox", "", "<div style='overflow: hidden'>", "</div>"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A top float at the end of a section, after a list, whose text then no longer fits above it goes on to the next
// page, and the text stays. The float's fit check sent it on and reserved a re-layout of the page; the page break
// moved it on, and that re-layout took the next page back with it: made again beside its anchor on the first page,
// the float asked for the page once more, one re-layout inside the other, until the cap on nested re-layouts
// reported an overflow (14850, the float over the text). Sent on, the float now remembers it, as a page float does.
TEST_F(CssFloats, ATopFloatSentOnByItsFitCheckStaysOnTheNextPageWhenThePageIsLaidOutAgain)
{
    const std::vector<PageViewportArea*> pages =
        format("", "<section><p>a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3 b4 b5 b6 b7 b8 b9</p><ul><li>c1 c2</li></ul>"
                   "<div style='float: top; height: 40pt'></div></section>");
    ASSERT_EQ(pages.size(), 2u);
    std::string text;
    for (const FlowLine& line : flowLines(pages[0]))
        text += line.text + " ";
    for (const char* word : {"a1", "a9", "b1", "b9", "c1", "c2"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " stands on the first page: " << text;
    EXPECT_TRUE(areasNamed(pages[0], name::AbsoluteFloat).empty()) << "no float over the text";
    EXPECT_EQ(areasNamed(pages[1], name::AbsoluteFloat).size(), 1u);
    EXPECT_TRUE(flowLines(pages[1]).empty());
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

// Mended: a box of its own formatting context runs beside a left float on its first page and takes the full width
// of its container again on the pages after, in a list item as anywhere. Its later pieces kept the width its content
// had beside the float, and the second piece, sized while it still stood on the first page, kept the height of the
// lines it had held there: it stood three lines over the page's foot and held two lines, the rest going on.
TEST_F(CssFloats, ABoxOfItsOwnFormattingContextBesideAFloatTakesTheFullWidthOnTheNextPage)
{
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "b" + std::to_string(i) + " ";
    const struct
    {
        const char* what;
        std::string body;
        float start; // the container's start on the page
    } cases[] = {
        {"in the body", "<div class='box'>" + text + "</div>", 20.0f},
        {"in a list item", "<ul><li><div class='box'>" + text + "</div></li></ul>", 44.0f},
    };
    for (const auto& c : cases) {
        const std::vector<PageViewportArea*> pages =
            format(".f { float: left; width: 60pt; height: 40pt } ul { margin: 0; padding-left: 24pt } "
                   ".box { overflow: hidden }",
                   "<p>a1<span class='f'>F</span></p>" + c.body);
        ASSERT_GE(pages.size(), 2u) << c.what;
        EXPECT_EQ(pages.size(), 3u) << c.what;
        for (std::size_t page = 0; page < 2; ++page) {
            const auto boxes = areasNamed(pages[page], name::BlockViewport);
            const auto box =
                std::find_if(boxes.begin(), boxes.end(), [](const Area* a) { return !a->getParentArea()->isFloat(); });
            ASSERT_NE(box, boxes.end()) << c.what << ", page " << page + 1;
            const auto edges = pageEdges(*box);
            // Beside the float the box starts at its end, 80pt from the page's edge.
            EXPECT_NEAR(edges[0], page == 0 ? 80.0f : c.start, 0.01f) << c.what << ", page " << page + 1;
            EXPECT_NEAR(edges[2], 180.0f, 0.01f) << c.what << ", page " << page + 1;
            EXPECT_LE(edges[3], kBodyFoot + 0.01f) << c.what << ", page " << page + 1 << ": past the foot";
            if (page == 1) {
                EXPECT_EQ(areasNamed(*box, name::Line).size(), 5u) << c.what << ": the second page is full";
            }
        }
        const auto words = pagesOfWords(pages);
        for (int i = 1; i <= 60; ++i)
            EXPECT_GE(pageOf(words, "b" + std::to_string(i)), 0) << c.what << ": b" << i << " shown once";
    }
}

// Mended: a float sent on to the next page from a paragraph of the other direction, whose box ended on the page,
// stood where it was parked, past the foot of the body: the box had no next piece to take the float. The float goes
// on with the page's flow, to the top of the next page, at the end side of that flow, and the text after the box
// stays where it is. So also for the last paragraph of the document, where no page would otherwise follow.
TEST_F(CssFloats, AFloatSentOnFromABoxThatEndedGoesToTheTopOfTheNextPage)
{
    const char* const afterTheBox[] = {"<p>c1 c2</p>", ""};
    for (const char* after : afterTheBox) {
        SCOPED_TRACE(after);
        const std::vector<PageViewportArea*> pages =
            format("", "<p>a1</p><p>a2</p><p dir='rtl'>b1 b2 <span style='float: end; -zu-float-move: next; width: "
                       "40pt; height: 30pt'>ff</span> b3</p>" +
                           std::string(after));
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(areasNamed(pages[0], name::RelativeFloat).empty()) << "the float stands on the next page";
        const std::vector<Area*> floats = areasNamed(pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const std::array<float, 4> edges = pageEdges(floats[0]);
        EXPECT_NEAR(edges[1], 20.0f, 0.01f) << "at the top of the body";
        EXPECT_NEAR(edges[2], 180.0f, 0.01f) << "at the end side of the page's flow";
        const auto words = pagesOfWords(pages);
        for (const char* word : {"a1", "a2", "b1", "b2", "b3"})
            EXPECT_EQ(pageOf(words, word), 0) << word;
        if (*after) {
            EXPECT_EQ(pageOf(words, "c1"), 0) << "the text after the box stays on the first page";
        }
        EXPECT_EQ(pageOf(words, "ff"), 1);
    }
}

// Mended: a float sent on from a box of its own flow (a paragraph of the other direction) in a table cell that ended
// stayed parked below the box on the page before, past the foot, reported, where the cell is cut as its row or table
// goes on to the next page: beside a cell that splits the row, in a cell spanning a later row that splits, and in one
// spanning a row that the table breaks before. It goes on to the top of the cell's piece there.
TEST_F(CssFloats, AFloatSentOnFromABoxInATableCellThatEndedGoesOnWithTheCellsPiece)
{
    const std::string moved =
        "<p dir='rtl'><span style='float: left; -zu-float-move: next; width: 30pt; height: 15pt'>ff</span></p>";
    const auto cell = [](const std::string& words) { return "<td>" + words + "</td>"; };
    const struct
    {
        const char* what;
        std::string rows;
    } cases[] = {
        {"beside the cell that splits the row", "<tr>" + cell(numberedWords(1, 24)) + cell(moved) + "</tr>"},
        {"spanning two rows, the second of which splits", "<tr>" + cell(numberedWords(1, 8)) + "<td rowspan='2'>" +
                                                              moved + "</td></tr><tr>" + cell(numberedWords(9, 28)) +
                                                              "</tr>"},
        {"spanning three rows, the table breaking before the third",
         "<tr>" + cell(numberedWords(1, 8)) + "<td rowspan='3'>" + moved + "</td></tr><tr>" +
             cell(numberedWords(9, 16)) + "</tr><tr>" + cell(numberedWords(17, 24)) + "</tr>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format("table { width: 160pt; table-layout: fixed; border-spacing: 0 } td { padding: 0; vertical-align: "
                   "top }",
                   "<table><col style='width: 80pt'><col style='width: 80pt'>" + c.rows + "</table>");
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(areasNamed(pages[0], name::RelativeFloat).empty()) << "the float stands on the next page";
        const std::vector<Area*> floats = areasNamed(pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_NEAR(pageEdges(floats[0])[1], 20.0f, 0.01f) << "at the top of the body";
        EXPECT_NEAR(pageEdges(floats[0])[0], 100.0f, 0.01f) << "at the left of the second column";
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
    }
}

// Mended: a float at the top of a box of its own flow that begins low on a page passed the room left there, and was
// reported as an overflow although the box went on to the next page, where the float had room. It is reported only
// when it would pass the room even at the top of a page, once.
// Mended: the first column of the next page is made with no room at all until that page sizes it, and a float that
// went on into it with its line stood at its top, passing that room by its whole height, and was reported, though it
// stood in full on the page once the column had its room.
TEST_F(CssFloats, AFloatInAColumnNotSizedYetForItsPageIsNotReported)
{
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 200pt 250pt; margin: 44pt 14pt 32pt 14pt } body { margin: 0; font: 8pt/12pt 'Liberation "
        "Serif'; columns: 2; column-gap: 14pt } p { margin: 6pt 0 2pt 0 } span { border: 0.5pt solid; padding: 1pt } "
        ".f { float: left; width: 50pt }",
        "<p>saba kebe babi tobo zobu gida rude sudi gudo medu vifa kefe <span style='float: right; width: 50pt'>dufi "
        "tefo refu koga vege</span> digi logo lugu <span style='float: right; width: 50pt'>muka goke teki toko</span> "
        "piku lela tole deli melo kulu noma</p><p style='margin-bottom: 10pt; text-align: center'>vime mumi dumo mumu "
        "mina tune tini deno vanu mapa tepe tapi zupo nopu bora more zari maro diru</p><p>misa nise nisi duso zosu "
        "tuta zate mati lito rotu viva fave divi sivo divu poza mize zezi fizo sezu gebaba <span class='f'>bebeba "
        "pibiba</span> seboba tububa budaba fedeba kediba nodoba koduba zofaba pafeba tafiba dafoba lifuba <span "
        "class='f'>zagaba mageba regiba gagoba diguba rikaba kukeba likiba gokoba</span> vakuba zolaba deleba diliba "
        "kuloba luluba pemaba lumeba</p>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<unsigned> codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
}

TEST_F(CssFloats, AFloatAtTheTopOfABoxLowOnThePageIsReportedOnlyWhenNoPageCouldHoldIt)
{
    const struct
    {
        const char* box;
        const char* height;
        std::size_t reports;
    } cases[] = {
        {"<p dir='rtl'>", "50pt", 0}, // 45pt left below the first three lines, 105pt on a page
        {"<p style='overflow: hidden'>", "50pt", 0},
        {"<p style='overflow: hidden'>", "150pt", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + c.height);
        const std::vector<PageViewportArea*> pages =
            format("", "<p>a1</p><p>a2</p><p>a3</p>" + std::string(c.box) +
                           "<span style='float: left; width: 40pt; height: " + c.height + "'>ff</span>b1 b2</p>");
        ASSERT_EQ(pages.size(), 2u);
        const std::vector<Area*> floats = areasNamed(pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u) << "the float goes on with its box";
        EXPECT_NEAR(pageEdges(floats[0])[1], 20.0f, 0.01f);
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)),
                  std::ptrdiff_t(c.reports));
    }
}

// Mended: a float sent on to the next column from the last column of a box on the first page stood on the second
// page as high as the room left below the box on the first, past the foot of its column, and was reported as an
// overflow. Finishing the set stretched the float's first piece to the edge of a column numbered beyond the count,
// which waits for the next page and is cut again there. Only the columns of the set's own page reach its edge.
TEST_F(CssFloats, AFloatSentOnToTheNextPageFromTheLastColumnKeepsItsOwnHeight)
{
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 300pt 280pt; margin: 18pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 12pt; line-height: 1.3 }"
        " p { margin: 0 0 3pt 0 } .fn { float: footnote }",
        "<p> <span class='fn'></span></p><div style='columns: 3'><p> w0238 w0239 w0240 w0241 w0242 w0243 w0244"
        " w0245 w0248 w0249 w0250 <span style='float: right; width: 42pt; -zu-float-move: next'>w0251 w0252</span>"
        "</p></div>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<Area*> floats = areasNamed(pages[1], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u) << "the float goes on in two pieces on the second page";
    for (const Area* piece : floats)
        EXPECT_LE(pageEdges(piece)[3], pageEdges(piece->getParentArea())[3] + 0.01f) << "within its column";
    const std::vector<unsigned> codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
    const auto words = pagesOfWords(pages);
    EXPECT_EQ(pageOf(words, "w0251"), 1);
    EXPECT_EQ(pageOf(words, "w0252"), 1);
}

// Mended: a float at the end of a paragraph in a box of its own flow (one that clips what overflows, or a paragraph
// that turns only its direction), too tall for the room left below the paragraph, stood whole past the foot of the
// page: the box went on no further, and its last lines were out of sight. It is cut at the foot, and the rest goes on
// in the box's piece on the next page, as in the page's own flow.
TEST_F(CssFloats, AFloatAtTheEndOfABoxOfItsOwnFlowIsCutAtTheFoot)
{
    for (const char* box : {"<div>", "<div style='overflow: hidden'>", "<div dir='rtl'>"}) {
        SCOPED_TRACE(box);
        // Two lines, three of the box's paragraph, and a float of one word a line from the fifth line on.
        const std::vector<PageViewportArea*> pages = format(
            ".f { float: left; width: 20pt }", "<p>a1</p><p>a2</p>" + std::string(box) +
                                                   "<p>b1 b2 b3 b4 b5 b6 b7 b8 b9 b10 b11 b12 b13 b14 b15 b16 b17 b18 "
                                                   "<span class='f'>f1 f2 f3 f4</span></p></div><p>c1</p>");
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(pages.size(), 2u);
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (Area* line : areasNamed(pages[page], name::Line))
                EXPECT_LE(pageEdges(line)[3], kBodyFoot + 0.01f)
                    << '"' << lineText(line) << "\" past the foot of page " << page + 1;
        const auto words = pagesOfWords(pages);
        EXPECT_EQ(pageOf(words, "f1"), 0);
        for (const char* word : {"f3", "f4", "c1"})
            EXPECT_EQ(pageOf(words, word), 1) << word;
    }
}

// Mended: the cut of a row made no place in a side float of a finished cell taller than the room left: the cell's
// ordinary cut finds none in a float, and the row went on whole, the float past the foot of the page, reported. The
// cell is cut as the check of the row tried it, forced, and the float with it.
TEST_F(CssFloats, ASideFloatInATableCellTallerThanTheRoomIsCutWithItsRow)
{
    const std::string cell = "<td><span style='float: left; width: 20pt'>" + numberedWords(1, 8) + "</span>c1</td>";
    // The second cell's float is laid out after the row was cut at the first one's, and is cut with the piece the
    // cell gives the row's continuation.
    const std::string second = "<td><span style='float: left; width: 20pt'>v1 v2 v3 v4 v5 v6 v7 v8</span>d1</td>";
    for (const std::string& row : {cell, "<td>a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 " + cell.substr(4), cell + second}) {
        SCOPED_TRACE(row);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = format("td { padding: 0 }", "<table><tr>" + row + "</tr></table>");
        ASSERT_EQ(pages.size(), 2u);
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (Area* box : areasNamed(pages[page], name::RelativeFloat))
                EXPECT_LE(pageEdges(box)[3], kBodyFoot + 0.01f)
                    << '"' << lineText(box) << "\" past the foot of page " << page + 1;
        const auto pageOfWord = pagesOfWords(pages);
        EXPECT_EQ(pageOf(pageOfWord, "w1"), 0);
        EXPECT_EQ(pageOf(pageOfWord, "w8"), 1);
        if (row.find("v1") != std::string::npos) {
            EXPECT_EQ(pageOf(pageOfWord, "v1"), 0);
            EXPECT_EQ(pageOf(pageOfWord, "v8"), 1);
        }
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
    }
}

// A table low on the page whose second cell opens with a side float and cites a footnote in its first line, which
// the page cannot hold below that line: the cell gives its lines from the citation's on, all of them, to its next
// piece. Mended: the cell's side floats, anchored in those lines, stayed in the piece left without lines, parked
// below it past the page's foot and reported, while the lines on the next page kept the room beside where they had
// stood. They go on with their anchors and stand beside their lines.
TEST_F(CssFloats, SideFloatsOfACellThatGivesAllItsLinesToItsNextPieceGoOnWithThem)
{
    const struct
    {
        const char* what;
        std::string before;
        std::string floatWords;
        std::string note;
    } cases[] = {
        {"a float that fits the room left", numberedWords(1, 12), "f1 f2 f3 f4", "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10"},
        {"a float cut at the foot", numberedWords(1, 18), "f1 f2 f3 f4 f5 f6", "n1 n2 n3 n4 n5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::string cell = "<td><span style='float: left; width: 40pt'>" + c.floatWords +
                                 "</span> c1 <span style='float: left'><span class='fn'>" + c.note +
                                 "</span></span> c2 c3 c4 c5 c6 c7 c8</td>";
        const std::vector<PageViewportArea*> pages =
            format(".fn { float: footnote } table { width: 160pt; table-layout: fixed; border-spacing: 0 } td { "
                   "padding: 0; vertical-align: top }",
                   "<p>" + c.before +
                       "</p><table><col style='width: 60pt'><col style='width: 100pt'><tr><td>a1 a2 a3 a4 "
                       "a5 a6 a7 a8 a9 a10 a11 a12</td>" +
                       cell + "</tr></table>");
        ASSERT_GE(pages.size(), 2u);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            for (Area* box : areasNamed(pages[page], name::RelativeFloat))
                EXPECT_LE(pageEdges(box)[3], kBodyFoot + 0.01f) << '"' << lineText(box) << "\" past the foot";
            expectNoLineOverAFloat(pages[page]);
        }
        const auto pageOfWord = pagesOfWords(pages);
        EXPECT_EQ(pageOf(pageOfWord, "c1"), 1);
        EXPECT_EQ(pageOf(pageOfWord, "f1"), 1) << "beside its anchor";
        EXPECT_EQ(pageOf(pageOfWord, "n1"), 1) << "with its citation";
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
    }
}

// An auto-move float citing a long footnote, anchored at the end of the text after a page break, moves up on its
// page beside a taller float of the other side, its footnote with it, while its anchor goes on to the next page. It
// stays there: it is placed away from its anchor, and the cut leaves it where it stands. Sent on with its anchor, it
// came back with its footnote page after page, the pages before holding only a few lines of the taller float.
TEST_F(CssFloats, AnAutoMoveFloatMovedUpAwayFromItsAnchorStaysWhenTheAnchorGoesOn)
{
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 500pt 300pt; margin: 45pt 57pt; @footnote { font-size: 7pt; line-height: 9pt } } .fn { float: "
        "footnote }",
        "<p style='page: wide'><span style='float: left; width: 92pt'>" + wordRun("sf2w", 76, 106) + "</span></p>" +
            wordRun("p5w", 9, 25) + " <span style='float: end; width: 119pt; -zu-float-move: auto-move'>" +
            wordRun("sf3w", 3, 12) + " <span class='fn'>" + wordRun("fn10w", 14, 94) + "</span></span><p></p>");
    ASSERT_GE(pages.size(), 2u);
    const auto pageOfWord = pagesOfWords(pages);
    EXPECT_EQ(pageOf(pageOfWord, "sf3w3"), 0) << "the float stays on the page it moved up on";
    EXPECT_EQ(pageOf(pageOfWord, "fn10w14"), 0) << "with its footnote";
    EXPECT_EQ(pageOf(pageOfWord, "sf2w106"), 1) << "the taller float ends on the next page";
}

// A row kept whole, whose first cell holds a float citing a footnote in its last line and whose second holds only a
// side float citing another: the cell gives the float's citation to its next piece on the second page, and with it
// all that it holds, and there again to the piece on the third page, the float staying behind, parked below the
// piece left empty there, over the page's footnotes. Mended: nothing was reported, the float ending above the
// page's foot. A side float drawn over the footnotes or page floats that a page's flow holds is an overflow of the
// page.
TEST_F(CssFloats, ASideFloatLeftOverThePageFootnotesIsReported)
{
    const auto words = [](const char* kind, int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += std::string(" ") + kind + "w" + std::to_string(i);
        return text;
    };
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 500pt 300pt; margin: 47pt 66pt; @footnote { font-size: 7pt; line-height: 9pt } } body { font: "
        "10pt/14pt 'Liberation Sans' } .fn { float: footnote }",
        "<div style='break-inside: avoid'><table><td>" + words("tc37", 3, 4) +
            " <span style='float: left; width: 55pt'>" + words("sf15", 1, 18) + " <span class='fn'>" +
            words("fn37", 4, 13) + "</span></span>" + words("tc37", 12, 16) +
            "</td><td> <span style='float: start; width: 81pt'>" + words("sf16", 1, 11) +
            " <span class='fn'> </span></span> </td><tr><td> </td><td> " + words("sf18", 29, 147) +
            words("tc50", 21, 31) + "</td></tr></table></div>");
    ASSERT_GE(pages.size(), 3u);
    bool over = false;
    for (std::size_t n = 1; n <= pages.size(); ++n) {
        const Area* page = formatter->getPageForRender(int(n));
        ASSERT_TRUE(page);
        for (const Area* box : areasNamed(page, name::RelativeFloat))
            for (const Area* notes : areasNamed(page, name::AbsoluteFloat)) {
                const auto f = pageEdges(box);
                const auto o = pageEdges(notes);
                over = over || (f[0] < o[2] && o[0] < f[2] && f[1] + 0.01f < o[3] && o[1] + 0.01f < f[3]);
            }
    }
    const std::vector<unsigned> codes = takeCodes();
    if (over) {
        EXPECT_THAT(codes, ::testing::Contains(unsigned(QmEngineErrorCode::AreaOverflow)))
            << "a side float stands over the page's footnotes unreported";
    }
    const auto pageOfWord = pagesOfWords(pages);
    for (const char* word : {"tc37w3", "sf15w18", "fn37w13", "sf16w1", "sf16w11", "tc37w16", "sf18w147", "tc50w31"})
        EXPECT_GE(pageOf(pageOfWord, word), 0) << word << " shown once";
}

// Mended: the rest of such a float, carried on into the row's piece on the next page, was cut again there while a
// top float taller than the page, cited in the next row, passed through that page on its way on: the room it left
// the cell meanwhile was short of the rest's first line, and the rest kept one line a page. It stands there whole.
TEST_F(CssFloats, TheRestOfASideFloatInATableCellIsNotCutBelowAPageFloatPassingThrough)
{
    std::string tall;
    for (int i = 1; i <= 40; ++i)
        tall += " f" + std::to_string(i);
    const std::vector<PageViewportArea*> pages =
        format("td { padding: 0 }", "<table><tr><td><span style='float: left; width: 20pt'>" + numberedWords(1, 8) +
                                        "</span>c1</td></tr><tr><td>c2 <span style='-zu-float: top column'>" + tall +
                                        "</span> c3</td></tr></table>");
    ASSERT_EQ(pages.size(), 3u);
    const auto pageOfWord = pagesOfWords(pages);
    EXPECT_EQ(pageOf(pageOfWord, "w1"), 0);
    for (const char* word : {"w6", "w7", "w8"})
        EXPECT_EQ(pageOf(pageOfWord, word), 1) << word;
    EXPECT_EQ(pageOf(pageOfWord, "f1"), 2);
}

// Mended: the columns of a box balanced in two cut a table's row in the first, its cell's side float with it, and a
// float after the table, with the line that anchors it, went on into the second column below the table's piece
// holding the float's rest. The re-layout that makes such a float again beside its line found no place to begin:
// the search passes over a table's piece holding only rests of side floats and went on with the table's next
// sibling, but the table ended the box that holds it there, a piece going on from the first column. The line kept
// the width it had without the float, under it. The search goes on with what follows the box.
TEST_F(CssFloats, ALineAfterATableEndingABoxWhoseColumnsCutItsSideFloatStandsBesideItsFloat)
{
    const std::vector<PageViewportArea*> pages =
        formatHtml("body { column-count: 2 }", "<div><table><td> <span style='float: start'>sf1w105 sf1w106 sf1w107 "
                                               "sf1w108 sf1w109 sf1w110</span> </td></table></div> <span "
                                               "style='float: start'>sf2w5</span> p6w1");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), 3u) << "the cut float's two pieces and the float after";
    expectNoLineOverAFloat(pages[0]);
}

// Mended: the columns of a body balanced in two sent a table's empty last row on to the second column, with the float
// after the table and the line after the float. The line had been fitted in the first column, beside the float there;
// fitted again in the second before the float had come with it, it lost the float's intrusion, and once the float
// stood there nothing fitted it again: it kept the whole width, level with the float and over it. So did the line
// that anchors the float in its middle. What holds or follows the anchor of a float of the flow is fitted beside the
// floats again.
TEST_F(CssFloats, ALineBesideAFloatThatGoesOnToTheNextColumnWithATablesLastRowStandsBesideIt)
{
    const struct
    {
        const char* css;
        std::string body;
    } cases[] = {
        {"body { column-count: 2 }",
         "<table><td> sf1w111 </td><tr></tr></table> <span style='float: start'>sf2w5</span> p6w1"},
        {"body { margin: 0; column-count: 2 }",
         "<table><td> </td><tr></tr></table>p5w6 <span style='float: start'>sf2w5 sf2w6</span> p6w1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<PageViewportArea*> pages = formatHtml(c.css, c.body);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const std::vector<Area*> tableRows = areasNamed(pages[0], name::TableRow);
        ASSERT_EQ(tableRows.size(), 2u) << "the rows stand in the two columns";
        EXPECT_GT(pageEdges(floats[0])[0], pageEdges(tableRows[0])[2]) << "the float stands in the second column";
        expectNoLineOverAFloat(pages[0]);
    }
}

// The same on the second page of the columns, after a float taller than the room on the first. Mended: the float,
// taken out of the first column for a re-layout that then took nothing back, came back to the second, beside the
// lines that went on there, and asked for them to be laid out again beside it; serving the re-layout it was taken
// out for dropped that request, and the line holding its anchor kept the whole width, over the float.
TEST_F(CssFloats, ALineBesideAFloatThatComesBackToTheNextColumnOnALaterPageStandsBesideIt)
{
    const char* css = "@page { size: 200pt 145pt; margin: 20pt } body { font: 10pt/20pt 'Liberation Mono'; "
                      "column-count: 2 }";
    const std::string bodies[] = {
        "p1w5 p1w6 p1w7 p1w8 p1w9 <span style='float: right; height: 90pt'>sf1w0</span> <table><td> </td><tr></tr>"
        "</table> p4w4 <span style='float: left; width: 40pt'>sf3w0</span> p4w6",
        "p1w9 p2w0 p2w1 p2w2 <span style='float: start; height: 90pt'>sf1w0</span> p2w3 <table><td> </td><tr></tr>"
        "</table> p4w6 <span style='float: left'>sf3w0</span> p5w1",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        ASSERT_EQ(pages.size(), 2u);
        const std::vector<Area*> floats = areasNamed(pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_EQ(lineText(floats[0]), "sf3w0");
        for (const PageViewportArea* page : pages)
            expectNoLineOverAFloat(page);
    }
}

// Mended: the rest of a float carried on to the next page went below the rests carried on before it, whatever their
// side: below the rest of a float of the other side that filled that page too, it stood past the foot, in a piece of
// negative height, reported, and its last words went on to the page after. It stands beside that rest, at the top.
TEST_F(CssFloats, TheRestOfAFloatStandsBesideTheRestOfAFloatOfTheOtherSideThatFillsThePage)
{
    const std::vector<PageViewportArea*> pages =
        format("body { margin: 6pt } .l { float: left; width: 20pt } .r { float: right; width: 20pt }",
               "<p><span class='l'>" + numberedWords(1, 15) +
                   "</span>a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 <span class='r'>r1 r2 r3 r4</span></p>");
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t page = 0; page < pages.size(); ++page)
        for (Area* box : areasNamed(pages[page], name::RelativeFloat))
            EXPECT_LE(pageEdges(box)[3], kBodyFoot + 0.01f)
                << '"' << lineText(box) << "\" past the foot of page " << page + 1;
    const auto pageOfWord = pagesOfWords(pages);
    EXPECT_EQ(pageOf(pageOfWord, "r2"), 0);
    EXPECT_EQ(pageOf(pageOfWord, "r3"), 1);
    EXPECT_EQ(pageOf(pageOfWord, "r4"), 1);
    const std::vector<Area*> rests = areasNamed(pages[1], name::RelativeFloat);
    ASSERT_EQ(rests.size(), 2u);
    EXPECT_FLOAT_EQ(pageEdges(rests[1])[1], pageEdges(rests[0])[1]) << "the right rest stands level with the left one";
    const std::vector<unsigned> codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
}

// Mended: a float with a min-height or max-height whose text is taller than the page was limited on each layout by the
// height it had been given the layout before, not by its own limits: once its first piece held all its text, no cut
// piece of it came out shorter, and each stood past the foot of its page in a float piece cut shorter, reported.
// Mended: a min-height taller than the page held each piece of the float to all of it, every piece past the foot of
// its page, the last one unreported; the pieces meet it together.
TEST_F(CssFloats, AFloatWithAMinOrMaxHeightTallerWithItsTextThanThePageIsCutAtEachFoot)
{
    const struct
    {
        const char* limit;
        float least; // the height of the pieces together
    } cases[] = {{"min-height: 20pt", 240.0f}, {"max-height: 2000pt", 240.0f}, {"min-height: 300pt", 300.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const std::vector<PageViewportArea*> pages =
            format("", "<p><span style='float: left; width: 20pt; " + std::string(c.limit) + "'>" +
                           numberedWords(1, 12) + "</span>c1</p>");
        ASSERT_EQ(pages.size(), 3u);
        float height = 0.0f;
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (Area* viewport : areasNamed(pages[page], name::BlockViewport)) {
                EXPECT_LE(pageEdges(viewport)[3], kBodyFoot + 0.01f) << "past the foot of page " << page + 1;
                height += float(viewport->getBPDimRange().value);
            }
        EXPECT_GE(height, c.least - 0.01f);
        const auto pageOfWord = pagesOfWords(pages);
        EXPECT_EQ(pageOf(pageOfWord, "w1"), 0);
        EXPECT_EQ(pageOf(pageOfWord, "w12"), 2);
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
    }
}

// Mended: a span over the columns of a box, holding a float, that found no room under the columns above it went on
// whole to the next page, where it fits, and was reported as an overflow and marked as overflowing all the same.
// The float is reported only when it would pass the room at the top of a page: the span's place in its box counts.
// A float taller than the page leaves no room below the span: the paragraph after it goes on to the page after.
TEST_F(CssFloats, AFloatInASpanThatGoesOnWholeIsReportedOnlyWhenNoPageCouldHoldIt)
{
    const struct
    {
        const char* height;
        std::size_t reports;
        std::size_t pages;
    } cases[] = {{"40pt", 0, 2}, {"150pt", 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const std::vector<PageViewportArea*> pages =
            format(".cols { columns: 2; column-gap: 10pt } .span { column-span: all }",
                   "<div class='cols'><p>" + numberedWords(10, 36) +
                       "</p><div class='span'><span style='float: right; width: 40pt; height: " + c.height +
                       "'>ff</span>s1 s2</div><p>t1 t2</p></div>");
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_EQ(pageOf(pagesOfWords(pages), "t1"), int(c.pages) - 1);
        const std::vector<Area*> spans = areasNamed(pages[1], name::SpanRef);
        ASSERT_EQ(spans.size(), 1u) << "the span goes on whole";
        EXPECT_NEAR(pageEdges(spans[0])[1], 20.0f, 0.01f);
        EXPECT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), 0u);
        if (c.reports == 0) {
            EXPECT_FALSE(spans[0]->hasFlag(AreaFlag::Overflowed));
        }
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)),
                  std::ptrdiff_t(c.reports));
    }
}

// A top page float anchored after a paragraph of two lines leaves one line's room in each of three columns: the
// paragraph's orphans and widows allow no break, and the only break that fits, before it at the top, would send the
// float on with its anchor to a page as full. That break is refused, so the keep gives way between the two lines.
// Mended: the break at the top was taken as the candidate beside the float, the split refused it, nothing was
// broken, and every line of the box stood in its first column down past the foot of the only page.
TEST_F(CssFloats, AParagraphBelowATopPageFloatItAnchorsGivesWayToItsOrphansInTheColumns)
{
    const std::vector<PageViewportArea*> pages = format(
        "body { columns: 3; column-gap: 11pt }", "<p>a1 a2 a3 a4</p><div style='float: top page; height: 70pt'>F</div>"
                                                 "<p>b1 b2 b3 b4 b5 b6 b7 b8 b9 b10 b11 b12</p>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<FlowLine> first = flowLines(pages[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].text, "a1 a2");
    EXPECT_EQ(first[1].text, "a3 a4");
    EXPECT_EQ(first[2].text, "b1 b2");
    for (const FlowLine& line : first) {
        EXPECT_FLOAT_EQ(line.top, 90.0f) << line << ": below the float, one line in each column";
    }
    std::string rest;
    for (const FlowLine& line : flowLines(pages[1])) {
        EXPECT_LE(line.top + 20.0f, kBodyFoot + 0.01f) << line << ": past the foot";
        rest += line.text + " ";
    }
    EXPECT_EQ(rest, "b3 b4 b5 b6 b7 b8 b9 b10 b11 b12 ");
    EXPECT_EQ(areasNamed(pages[0], name::AbsoluteFloat).size(), 1u);
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

// A top page float anchored at the end of a first page filled by the box's columns goes on to the second page,
// where the box's piece, laid out at the top of that page while page breaks were held, now stands below the float.
// Its columns are cut to the one line's room the float leaves them. Mended: they kept the room of a whole page,
// measured where the piece stood before, and their lines ran down past the foot; the lines that page then sent on
// left later pages with empty columns, one line on each, until the re-layouts were given up (14850).
TEST_F(CssFloats, AColumnBoxPushedDownByATopPageFloatOnItsNextPageIsCutToTheRoomLeft)
{
    std::string first;
    std::string second;
    for (int i = 1; i <= 20; ++i)
        first += "a" + std::to_string(i) + " ";
    for (int i = 1; i <= 40; ++i)
        second += "b" + std::to_string(i) + " ";
    const std::vector<PageViewportArea*> pages =
        format("body { columns: 3; column-gap: 11pt }",
               "<p>" + first + "</p><div style='float: top page; height: 70pt'>F</div><p>" + second + "</p>");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(areasNamed(pages[0], name::AbsoluteFloat).empty());
    const std::vector<Area*> floats = areasNamed(pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    const float floatFoot = float(pageExtent(*floats[0]).bottom);
    ASSERT_FALSE(flowLines(pages[1]).empty());
    for (const FlowLine& line : flowLines(pages[1])) {
        EXPECT_GE(line.top, floatFoot - 0.01f) << line << " stands over the float";
    }
    const std::map<std::string, int> found = pagesOfWords(pages);
    for (int i = 1; i <= 40; ++i) {
        const std::string word = "b" + std::to_string(i);
        EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
    }
    for (const PageViewportArea* page : pages)
        for (const FlowLine& line : flowLines(page)) {
            EXPECT_LE(line.top + 20.0f, kBodyFoot + 0.01f) << line << ": past the foot";
        }
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}

namespace {

// The layout is one page holding one float, no line stands over it, the line holding `word` stands below it, and
// `word` and every one of `others` are on that page.
void expectOnOnePageBelowItsFloat(const std::vector<PageViewportArea*>& pages, const char* word,
                                  std::initializer_list<const char*> others)
{
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_THAT(linesOverFloats(pages[0]), ::testing::IsEmpty());
    const float floatFoot = float(pageExtent(*floats[0]).bottom);
    for (const FlowLine& line : flowLines(pages[0]))
        if (line.text.find(word) != std::string::npos) {
            EXPECT_GE(line.top, floatFoot - 0.01f) << line << " stands beside the float";
        }
    const std::map<std::string, int> found = pagesOfWords(pages);
    EXPECT_EQ(pageOf(found, word), 0) << word;
    for (const char* other : others)
        EXPECT_EQ(pageOf(found, other), 0) << other;
}

} // namespace

// Mended: a line of an indented block, whose first word found no room beside a float, was weighed again against the
// room the flow leaves beside it, which holds the word, not against the room within the block's own margins, which
// does not: it stood beside the float and its words ran over it. Each block here leaves 60pt of the flow beside its
// float and 20pt of its own, where no word of 36pt fits; the words go on below the float.
TEST_F(CssFloats, AWordWithNoRoomInsideItsBlockBesideAFloatGoesBelowIt)
{
    struct Case
    {
        const char* side;
        const char* margin;
    };
    for (const Case& c : {Case{"right", "0 10pt 0 40pt"}, Case{"left", "0 40pt 0 10pt"}}) {
        SCOPED_TRACE(c.side);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format(std::string(".f { float: ") + c.side + "; width: 90pt; height: 30pt }",
                   std::string("<p style='margin: ") + c.margin +
                       "'>ab <span class='f'>F</span>aaaaaa bbbbbb cccccc dddddd eeeeee</p>");
        expectOnOnePageBelowItsFloat(pages, "aaaaaa", {"ab", "eeeeee"});
    }
}

// Mended: the room a line keeps inside its indents beside a float, against which a first word with no room is weighed
// again, left out the first line's text indent (folded into the indent where intrusion displacement is off and the
// block asks for mode line, taken inside the float's edge in every other mode). The word "abcdef" found room in the
// flow beside the float without the indent and stood there alone, past the text indent and 16pt past the end of its
// line; it goes below the float.
TEST_F(CssFloats, AFirstWordWithNoRoomBesideAFloatPastWhatTakesItsLinesStartGoesBelowIt)
{
    struct Case
    {
        const char* name;
        bool displace; // the formatter option of intrusion displacement
        const char* css;
        const char* body;
    };
    const Case cases[] = {
        {"text indent", true, ".t { text-indent: 50pt }",
         "<p>ab <span class='f'>F</span></p><p class='t'>abcdef bbbb cccc</p>"},
        {"text indent, displacement off", false, ".t { text-indent: 50pt }",
         "<p>ab <span class='f'>F</span></p><p class='t'>abcdef bbbb cccc</p>"},
        {"text indent, displacement off, mode line", false, ".t { text-indent: 50pt; intrusion-displace: line }",
         "<p>ab <span class='f'>F</span></p><p class='t'>abcdef bbbb cccc</p>"},
        {"text indent, mode indent", true, ".t { text-indent: 50pt; intrusion-displace: indent }",
         "<p>ab <span class='f'>F</span></p><p class='t'>abcdef bbbb cccc</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        make();
        formatter->getSettings()->getFormatterSettings()->members().intrusionDisplace = c.displace;
        const std::vector<PageViewportArea*> pages =
            format(std::string(".f { float: left; width: 90pt; height: 30pt } ") + c.css, c.body);
        expectOnOnePageBelowItsFloat(pages, "abcdef", {"ab", "cccc"});
    }
}

// Mended: a float whose offset puts it past the edge of the block that holds its anchor (a negative offset, here
// 20pt out of the body) fitted nowhere: its free-space search counts that block's edges as its least offsets on both
// sides, and its own side, standing past the edge, was compared with them as it stood. It went down from one free
// place to the next, to the foot of the float before it, below its call and over the lines there. It stands level with
// its call, and the lines beside it make room for the 20pt it reaches into the body.
TEST_F(CssFloats, AFloatOffsetPastTheEdgeOfItsBlockStandsLevelWithItsCall)
{
    for (const std::string side : {"right", "left"}) {
        SCOPED_TRACE("float: " + side);
        formatter = nullptr;
        const std::string other = side == "right" ? "left" : "right";
        std::string style = ".tall { float: " + other;
        style += "; width: 40pt; height: 60pt } .out { float: " + side;
        style += "; width: 40pt; -zu-float-offset-x: -20pt }";
        const std::vector<PageViewportArea*> pages = format(
            style, "<p><span class='tall'>T</span>ab <span class='out'>F</span>aaaa bbbb cccc dddd eeee ffff gggg "
                   "hhhh iiii jjjj kkkk llll</p>");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u);
        const ZuAreaRect out = pageExtent(*floats[1]);
        EXPECT_FLOAT_EQ(float(out.top), 20.0f) << "level with its call, on the first line";
        EXPECT_NEAR(float(side == "right" ? out.right : out.left), side == "right" ? 200.0f : 0.0f, 0.01f)
            << "its outer edge 20pt past the body";
        EXPECT_THAT(linesOverFloats(pages[0]), ::testing::IsEmpty());
    }
}

// Mended: a box of columns whose split carries a float into the set of the next page reserves a re-layout from the
// first column of that set, and the reservation holds the page cut that would move the set on: the set stood below
// the full columns of its page, was cut there for no room, and page making moved it on whole, its columns uncut, all
// its lines in its first column and past the foot. A piece moved on so is laid out again on its new page, where its
// columns are cut for the room there.
TEST_F(CssFloats, TheLastPieceOfABoxOfColumnsThatItsSplitCarriedAFloatIntoIsCutIntoColumns)
{
    const std::string css = "@page { size: 200pt 200pt; margin: 20pt } body { margin: 0; font: 8pt/10pt "
                            "'Liberation Serif' } p { margin: 0 } .box { columns: 3; column-gap: 6pt; border: 1pt "
                            "solid } .sf { float: left; width: 30pt; border: 0.5pt solid }";
    const auto words = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += (i > from ? " w" : "w") + std::to_string(i) + "x";
        return text;
    };
    for (int anchor : {175, 190, 195}) {
        SCOPED_TRACE("float after word " + std::to_string(anchor));
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            formatHtml(css, "<p>" + words(1, 10) + "</p><div class='box'><p>" + words(11, anchor) +
                                " <span class='sf'>" + words(500, 508) + "</span> " + words(anchor + 1, 300) +
                                "</p></div><p>" + words(900, 910) + "</p>");
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.size(), 4u);
        for (const PageViewportArea* page : pages)
            for (const FlowLine& line : flowLines(page)) {
                EXPECT_LE(line.top + 10.0f, 180.01f) << line << ": past the foot";
            }
        std::set<float> columnStarts;
        for (const FlowLine& line : flowLines(pages.back()))
            if (line.text.find("w9") != 0)
                columnStarts.insert(line.start);
        EXPECT_EQ(columnStarts.size(), 3u) << "the box's lines on the last page stand in its three columns";
        const std::map<std::string, int> found = pagesOfWords(pages);
        for (int i = 11; i <= 300; ++i) {
            const std::string word = "w" + std::to_string(i) + "x";
            EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
        }
    }
}

// A side float taller than the columns of its page in a box of two columns, with a page break before the box's next
// paragraph: the rest of the float goes on to the pages after, two columns a page, and the paragraph after it.
// Mended: the break before the paragraph split the set before the paragraph's column only, and the columns of the
// float before it past the count stayed on the page, over its first columns.
TEST_F(CssFloats, TheRestOfASideFloatPastTheColumnsOfItsPageGoesOnBeforeAPageBreakInTheBox)
{
    std::string floatText;
    for (int i = 1; i <= 40; ++i)
        floatText += "f" + std::to_string(i) + " ";
    const std::vector<PageViewportArea*> pages =
        format("", "<div style='column-count: 2; column-gap: 10pt'><span style='float: right; width: 30pt'>" +
                       floatText + "</span> x1<p style='break-before: page'>x2</p></div>");
    ASSERT_GE(pages.size(), 2u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<Area*> pieces = areasNamed(pages[p], name::RelativeFloat);
        EXPECT_LE(pieces.size(), 2u) << "page " << p + 1 << " holds no more pieces than columns";
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const std::array<float, 4> a = pageEdges(pieces[i]);
                const std::array<float, 4> b = pageEdges(pieces[j]);
                EXPECT_TRUE(a[2] <= b[0] + 0.01f || b[2] <= a[0] + 0.01f)
                    << "page " << p + 1 << ": two pieces of the float over each other";
            }
    }
    const std::map<std::string, int> found = pagesOfWords(pages);
    for (int i = 1; i <= 40; ++i)
        EXPECT_GE(pageOf(found, "f" + std::to_string(i)), 0) << "f" << i << " stands once";
    EXPECT_GT(pageOf(found, "x2"), pageOf(found, "f40")) << "the paragraph after the break follows the float";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// Mended: in a box of columns, a paragraph that avoids breaks inside and is taller than a page gave way at the last
// position of its page's last column that its lines fit, after the line that anchors a side float which then stood
// below the column, past the foot and off the page. The keep gives way where the float still fits below its anchor
// or, as here, before the anchor, which goes on with its float.
TEST_F(CssFloats, AKeptParagraphGivesWayBeforeASideFloatThatWouldRunPastTheFoot)
{
    const std::string css = "body { font: 9pt/12pt 'Liberation Serif'; columns: 3; column-gap: 6pt } "
                            ".f { float: right; width: 30pt; border: 0.5pt solid }";
    std::string floatText;
    for (int i = 1; i <= 12; ++i)
        floatText += "f" + std::to_string(i) + " ";
    for (int anchor : {30, 42, 45, 48}) {
        SCOPED_TRACE("float after word " + std::to_string(anchor));
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format(css, "<p style='break-inside: avoid'>" + numberedWords(1, anchor) + "<span class='f'>" + floatText +
                            "</span>" + numberedWords(anchor + 1, 90) + "</p>");
        ASSERT_GE(pages.size(), 2u);
        for (const PageViewportArea* page : pages)
            for (Area* line : areasNamed(page, name::Line))
                EXPECT_LE(pageEdges(line)[3], kBodyFoot + 0.01f)
                    << '"' << lineText(line) << "\" stands past the foot of the page's body";
        // The anchor stands in the line of the word before the float, or at the start of the next one.
        const std::map<std::string, int> found = pagesOfWords(pages);
        const int floatPage = pageOf(found, "f1");
        EXPECT_THAT(floatPage, ::testing::AnyOf(pageOf(found, "w" + std::to_string(anchor)),
                                                pageOf(found, "w" + std::to_string(anchor + 1))))
            << "the float stands on the page of its anchor";
        for (int i = 1; i <= 90; ++i)
            EXPECT_GE(pageOf(found, "w" + std::to_string(i)), 0) << "w" << i << " stands once";
    }
}

// A top page float leaves the body's columns less room than a line: the paragraph after its anchor goes on to the
// next page. Mended: the balanced columns broke before the paragraph only into their last column, which the float
// shapes as much; the break at its top, which would leave it empty, was never weighed, as though the float went on
// with the paragraph, and the paragraph stood in the last column below the float, past the foot of the page.
TEST_F(CssFloats, AParagraphWithNoRoomInTheColumnsBelowATopPageFloatGoesToTheNextPage)
{
    for (const std::string columns : {"2", "3"})
        for (const std::string before : {"", "<p></p>"}) {
            SCOPED_TRACE(::testing::Message() << columns << " columns, before the float: '" << before << "'");
            formatter = nullptr;
            const std::vector<PageViewportArea*> pages =
                format("body { columns: " + columns + "; column-gap: 10pt }",
                       before + "<div style='float: top page; height: 90pt'>F</div><p>b1 b2</p>");
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(areasNamed(pages[0], name::AbsoluteFloat).size(), 1u);
            EXPECT_TRUE(flowLines(pages[0]).empty()) << "no line has room below the float";
            const std::vector<FlowLine> next = flowLines(pages[1]);
            ASSERT_EQ(next.size(), 1u);
            EXPECT_EQ(next[0].text, "b1 b2");
            EXPECT_FLOAT_EQ(next[0].top, 20.0f);
            EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
        }
}

// Mended: the row of columns below a span that a page break cuts off kept its offset below the span in the set it
// was moved into, so its columns were cut for the room the span had left on the page before, on every page made for
// them, and the float they could not hold there was carried on to the next set without end. Moved on, the row stands
// at the top of its new page.
TEST_F(CssFloats, TheRowBelowASpanMovedOnWithAFloatStandsAtTheTopOfTheNextPage)
{
    const std::string css =
        "@page { size: 250pt 180pt; margin: 51pt 18pt 37.5pt 82pt } body { margin: 0; font: 9pt/13.5pt "
        "'Liberation Serif'; columns: 2; column-gap: 14pt } p { margin: 0 } h3 { column-span: all; margin: 2pt 0; "
        "font-size: 10pt; border-bottom: 0.5pt solid } .box { border: 0.5pt solid; padding: 2pt } "
        ".sf { float: right; width: 50pt; border: 0.5pt solid; padding: 1pt }";
    const std::string box = "gota zete teti zeto gutu buva rive buvi novo nuvu laza puze mozi mizo vozu gebaba";
    const std::string after = "zedeba nediba bodoba fuduba befaba vufeba rifiba kufoba dufuba sigaba";
    const std::string inFloat = "vibeba zobiba faboba rebuba kodaba";
    const std::vector<PageViewportArea*> pages = formatHtml(
        css, "<p>peba kube labi fobo tebu kida kide todi nido vidu gifa kofe kofi nifo</p><h3>dini nino vinu lupa "
             "zape mipi repo tepu nara ture neri goro garu rusa zuse bosi doso kosu</h3><div class='box'><p>" +
                 box + " <span class='sf'>" + inFloat + "</span> " + after + "</p></div>");
    ASSERT_LE(pages.size(), 3u);
    const std::map<std::string, int> found = pagesOfWords(pages);
    const int first = pageOf(found, "gota");
    ASSERT_GE(first, 1) << "the box goes on to the next page";
    const std::vector<FlowLine> lines = flowLines(pages[std::size_t(first)]);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines.front().top, 51.0f + 2.5f, 0.5f) << lines.front() << ": the row starts at the body's top";
    std::istringstream words(box + " " + inFloat + " " + after);
    for (std::string word; words >> word;)
        EXPECT_GE(pageOf(found, word), first) << word << " stands once";
}

// Mended: a column float taller than its page, anchored in the last column, was tried at the break and went on to
// the next page, where it stands overflowing. The trial reported it, tied to the float area the trial made, and the
// float made again replaced that area: the report, whose area stood on no page, was never read, and the object,
// counted as reported, was not reported again. Anchored where no trial runs, it was reported once, as it still is.
TEST_F(CssFloats, AColumnFloatTallerThanItsPageIsReportedOnceWhereverItsAnchorStands)
{
    const std::string tall = "<div class='pf'>sevabe fovebe gevibe zavobe devube dazabe kizebe pozibe sofebi</div>";
    const std::string longFloat =
        "<div class='pf'>sevabe fovebe gevibe zavobe devube dazabe kizebe pozibe kozobe nozube nobabi ribebi pobibi"
        " dabobi zebubi bidabi lodebi rodibi badobi ladubi tufabi sofebi</div>"
        "<p>mufibi mifobi sifubi migabi pogebi degibi tigobi pugubi vakabi lekebi</p>";
    const std::string before = "kemabe simebe tumibe vamobe timube pinabe funebe nonibe ronobe zinube nipabe gopebe"
                               " gupibe tupobe fupube";
    const struct
    {
        std::string body;
        std::size_t page; // the page that holds the float
    } cases[] = {
        // Tried at the break of the last column of the first page.
        {"<p>gago dado laho davo kazo acho hato mayo baco kalo tsamo tano yaso chao lapo gatso</p>"
         "<p><span class='sf'>gegube rukabe dikebe mukobe</span>vakube rilabe sulebe tolibe filube</p>"
         "<p style='clear: both'>kemabe simebe vamobe timube pinabe funebe nonibe ronobe zinube nipabe gopebe gupibe"
         " tupobe fupube rarabe totube</p>" +
             tall,
         1},
        {"<p>" + before + "</p>" + longFloat, 0},
        {"<p>" + before +
             " rarabe zarebe firibe lirobe turube lusabe gosebe gasibe rosobe nesube gatabe fitebe notibe mitobe"
             " totube</p>" +
             longFloat,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 280pt 210pt; margin: 54pt 74pt 39pt 18pt }"
                       " body { margin: 0; font: 10pt/15pt 'Liberation Serif'; columns: 3; column-gap: 6pt }"
                       " p { margin: 0 0 2pt 0 } .pf { float: top column; border: 0.5pt solid; padding: 2pt }"
                       " .sf { float: end; width: 50pt; border: 0.5pt solid; padding: 1pt }",
                       c.body);
        ASSERT_GT(pages.size(), c.page);
        ASSERT_EQ(areasNamed(pages[c.page], name::AbsoluteFloat).size(), 1u);
        const std::vector<unsigned> codes = takeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 1);
    }
}

// Mended: an outside marker is moved back by its line's distance from its item as it finishes, and a float anchored
// in the line's text narrows the line only later; the marker kept its place before the line's new start and stood
// over the float. It hangs at its item's start edge, where the marker of an item without a float stands.
TEST_F(CssFloats, AnOutsideMarkerBesideAFloatAnchoredInItsLineHangsAtItsItemsStartEdge)
{
    std::vector<PageViewportArea*> pages =
        format("@page { size: 200pt 300pt } ol { margin: 0; padding-left: 30pt } .f { float: left; width: 60pt; "
               "height: 30pt }",
               "<ol><li>aa bb</li><li>cc <span class='f'>F</span>dd ee</li></ol>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> markers;
    for (Area* box : areasNamed(pages[0], name::InlineViewport))
        if (!standsInFloat(box))
            markers.push_back(box);
    ASSERT_EQ(markers.size(), 2u);
    // The items start 30pt into the page body, at 50pt, and a marker ends half an em before that edge.
    EXPECT_FLOAT_EQ(pageEdges(markers[0])[2], 45.0f);
    EXPECT_FLOAT_EQ(pageEdges(markers[1])[2], 45.0f) << "the marker beside the float hangs from the same edge";
    const std::vector<FlowLine> lines = flowLines(pages[0]);
    const auto beside =
        std::find_if(lines.begin(), lines.end(), [](const FlowLine& l) { return l.text == "2.cc dd ee"; });
    ASSERT_NE(beside, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_FLOAT_EQ(beside->start, 110.0f) << "the second item's line stands beside the float";
    expectNoLineOverAFloat(pages[0]);
}

// A float at the foot of a column that waits for a later column while the re-layout reserved inside the column it
// waits in is refused: its relocation, left to that re-layout, is made once the re-layout does not come, and the
// float goes on to a later page. Mended: relocation passed over the column for a re-layout that never came, and the
// float stayed in it, waiting, set below the column's foot and off the page.
TEST_F(CssFloats, AColumnFloatLeftToARefusedRelayoutGoesOnToALaterPage)
{
    const std::string css =
        "@page { size: 250pt 150pt; margin: 18pt; margin-right: 74pt; @sidenote { float: right; width: 50pt; "
        "margin: 0; font-size: 8pt }; @footnote { border-top: 0.5pt solid; font-size: 9pt } } body { margin: 0; "
        "font: 10pt/13.0pt 'Liberation Serif'; columns: 2; column-gap: 6pt; } p { margin: 0 0 2pt 0 } .fn { "
        "float: footnote } .sn { float: sidenote } .sf { border: 0.5pt solid; padding: 1pt } .pf { border: 0.5pt "
        "solid; padding: 2pt } td, th { border: 0.5pt solid; padding: 1pt; vertical-align: top } ul, ol { "
        "margin: 0; padding-left: 14pt } #head { position: running(head); border-bottom: 0.5pt solid }";
    const std::string body =
        "<div class='pf' style='float: bottom column'>siba fube pebi babo pubu lida dade rodi zido sidu zafa "
        "mofe kefi mifo nefu zoga zege sigi lago vogu dika</div><div style='border: 2pt solid; padding: 0pt; "
        "margin-left: 4pt'><div style='border: 1pt solid; padding: 2pt; margin-left: 4pt'></div><div "
        "style='border: 1pt solid; padding: 4pt; margin-left: 4pt'><div style='border: 2pt solid; padding: 2pt; "
        "margin-left: 0pt; break-inside: avoid'><p><span class='sf' style='float: start; width: 50pt'>tasebi "
        "lasibi kesobi gasubi tatabi detebi</span>ratibi nutobi bitubi mevabi zovebi fuvibi</p><p style='clear: "
        "both'>fivobi dovubi dizabi luzebi  tebebo sebibo lebobo gububo ridabo kodebo todibo vudobo lidubo "
        "nofabo</p></div><p style='margin-bottom: 2pt'>pefebo vifibo gofobo tifubo mogabo vugebo vigibo nagobo "
        "nigubo sekabo bukebo mokibo rokobo fakubo kulabo felebo zulibo dulobo lelubo komabo limebo "
        "simibo</p><p><span class='sf' style='float: end; width: 50pt'>samobo namubo lonabo renebo kenibo sonobo "
        "gonubo lopabo</span>fipebo kopibo bopobo vupubo</p><p style='clear: both'>borabo mirebo varibo verobo "
        "nurubo rusabo pasebo nusibo zusobo gusubo gatabo dotebo petibo <span class='fn'>litobo mutubo tevabo "
        "tevebo bavibo bivobo kuvubo bezabo lezebo fazibo dezobo kuzubo zababu vobebu zibibu sabobu zububu "
        "nudabu dadebu sudibu tidobu</span> pidubu</p></div></div>";
    std::vector<PageViewportArea*> pages = formatHtml(css, body);
    // A report (an earlier page overflows) pauses the pulling of pages; the pages after it are pulled too.
    for (int guard = 0; guard < 10 && !takeErrors().empty(); ++guard)
        for (Area* page = formatter->nextPage(); page; page = formatter->nextPage())
            if (auto* viewport = zu_cast<PageViewportArea>(page))
                pages.push_back(viewport);
    ASSERT_FALSE(pages.empty());
    std::vector<Area*> floats;
    for (const PageViewportArea* page : pages)
        for (Area* box : areasNamed(page, name::AbsoluteFloat))
            if (lineText(areasNamed(box, name::Line).front()).rfind("siba ", 0) == 0)
                floats.push_back(box);
    ASSERT_EQ(floats.size(), 1u);
    const auto* placed = zu_cast<FloatReferenceArea>(floats[0]);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->isPlaced()) << "the float waits still";
    const ZuAreaRect extent = pageExtent(*floats[0]);
    EXPECT_GE(float(extent.top), 18.0f - 0.01f) << "the float stands above the page body";
    EXPECT_LE(float(extent.bottom), 132.0f + 0.01f) << "the float stands below the page body";
    const std::map<std::string, int> found = pagesOfWords(pages);
    for (const char* word : {"siba", "mofe", "dika", "litobo", "tidobu", "pidubu"})
        EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
}

// Mended: a side float taller than the page, in the body's columns, was cut into the pieces of the pages to come
// where its text ended, against the room of those pages without footnotes. A footnote cited beside it that went on
// to the next page took room there, and the float's piece in that page's last column ran on over the footnote. The
// pieces on a page are cut again against the room they have once its footnotes came with the flow.
TEST_F(CssFloats, APieceOfATallFloatOnAPageThatAFootnoteCameToEndsAboveTheFootnote)
{
    std::string floatWords;
    for (int i = 9; i <= 117; ++i)
        floatWords += (i > 9 ? " sf2w" : "sf2w") + std::to_string(i);
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 420pt 595pt; margin: 35pt 46pt } body { font: 10pt/14pt 'Noto Serif'; column-count: 2 } "
        ".fn { float: footnote; line-height: 10pt }",
        "<span class='fn'> </span> <span style='float: left; width: 50pt'>" + floatWords +
            "</span> li1w28 li1w29 li1w30 <span class='fn'>fn2w3 fn2w4 fn2w5 fn2w6 fn2w7 fn2w8 fn2w9 fn2w10 fn2w11 "
            "fn2w12</span> li1w49 li1w50 li1w51 li1w52 li1w53");
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        float footnotesTop = NAN;
        for (Area* box : areasNamed(pages[page], name::AbsoluteFloat))
            if (const FObject* fo = box->getFObject(); fo && fo->getLocalName() == name::page_footnote_master)
                footnotesTop = pageEdges(box)[1];
        if (std::isnan(footnotesTop))
            continue;
        for (Area* line : areasNamed(pages[page], name::Line)) {
            if (standsInFloat(line) && lineText(line).rfind("sf2w", 0) == 0) {
                EXPECT_LE(pageEdges(line)[3], footnotesTop + 0.01f)
                    << '"' << lineText(line) << "\" over the footnotes of page " << page + 1;
            }
        }
    }
    const std::map<std::string, int> found = pagesOfWords(pages);
    EXPECT_EQ(pageOf(found, "fn2w3"), 1) << "the footnote goes on to the next page";
    for (int i = 9; i <= 117; ++i)
        EXPECT_GE(pageOf(found, "sf2w" + std::to_string(i)), 0) << "sf2w" << i << " stands once";
}
// Mended: in a body of columns balanced at the height of a bottom float, a second bottom float that stood in the
// first column went on with its anchor to the second; the first column, cut shorter than its text and the float,
// laid its text out again beside the float that stayed and pushed its lines down past it. The column then grew to
// hold them and the float stood at its new foot, the lines still as far below the column's top as the float was
// tall (with more text, its last lines ran under the float). A bottom float that goes on gives back no room above it.
TEST_F(CssFloats, ASecondBottomFloatGoingOnToTheNextColumnLeavesTheFirstColumnsLinesAtItsTop)
{
    const std::vector<PageViewportArea*> pages = formatHtml(
        "@page { size: 420pt 595pt; margin: 37pt 76pt } body { font: 10pt/14pt 'Liberation Serif'; column-count: 2 }",
        "p1w2 p1w3 <span style='float: bottom'>fl1w1 fl1w2 fl1w3 fl1w4 fl1w5 fl1w6 fl1w7 fl1w8 fl1w9 fl1w10 fl1w11 "
        "fl1w12 fl1w13 fl1w14 fl1w15 fl1w16 fl1w17 fl1w18 fl1w19 fl1w20 fl1w21 fl1w22</span> p1w8 p1w9<p> p2w6 p2w7 "
        "p2w8 p2w9 p2w10 p2w11 p2w12 p2w13 p2w14 p2w15 p2w16</p><p>q1 <span style='float: bottom'>fl2</span></p>");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> columns = areasNamed(pages[0], name::ColumnRef);
    ASSERT_EQ(columns.size(), 2u);
    const std::array<float, 4> column = pageEdges(columns[0]);
    const Area* first = nullptr;
    for (Area* box : areasNamed(pages[0], name::AbsoluteFloat))
        if (box->isDescendantOf(columns[0]) && lineText(box).rfind("fl1w1", 0) == 0)
            first = box;
    ASSERT_NE(first, nullptr) << "the first float stands in the first column";
    const std::array<float, 4> floatEdges = pageEdges(first);
    std::vector<FlowLine> lines;
    for (Area* line : areasNamed(columns[0], name::Line)) {
        if (standsInFloat(line))
            continue;
        const std::array<float, 4> edges = pageEdges(line);
        lines.push_back({lineText(line), edges[1] - column[1], edges[0] - column[0]});
        EXPECT_LE(edges[3], floatEdges[1] + 0.01f) << '"' << lineText(line) << "\" stands above the float";
    }
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           FlowLine{"p1w2 p1w3 p1w8 p1w9", 0, 0}, FlowLine{"p2w6 p2w7 p2w8 p2w9", 24, 0},
                           FlowLine{"p2w10 p2w11 p2w12 p2w13", 38, 0}, FlowLine{"p2w14 p2w15 p2w16", 52, 0}));
    EXPECT_NEAR(floatEdges[1] - column[1], 66.0f, 0.01f) << "the float stands right below the column's text";
    const std::vector<Area*> rest = areasNamed(columns[1], name::AbsoluteFloat);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(lineText(rest[0]), "fl2") << "the second float goes on to the second column";
}
// Mended: in a body of two columns, a float taller than a column and too wide to stand beside one that filled the
// first column stayed at the column's top over it; cut with the column, its piece was then placed below the other's
// piece in the column's last points and drew its lines past the foot. It goes on to the next column, below the rest
// of the float before it.
// Mended: with the first float's rest filling both columns of the next page, the box's piece there, held at first
// on the page before and moved on, was never balanced and took the room left above the piece after it. That
// piece, which the second float and the text after it went on to, then stood on the same page over the first
// float's rests, which ran past the foot of their short columns. The piece is as tall as its columns and the piece
// after it goes on to the page after.
struct TallFloatBesideAFloatThatFillsTheColumn
{
    const char* name;
    int firstWords;
    int secondWords;
    const char* after;
};

TEST_F(CssFloats, ATallFloatWithNoRoomBesideAFloatThatFillsTheColumnGoesOnToTheNextColumn)
{
    const auto words = [](const std::string& kind, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += kind + "w" + std::to_string(i) + " ";
        return text;
    };
    const auto apart = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[2] <= b[0] + 0.01f || b[2] <= a[0] + 0.01f || a[3] <= b[1] + 0.01f || b[3] <= a[1] + 0.01f;
    };
    for (const TallFloatBesideAFloatThatFillsTheColumn& c : {
             TallFloatBesideAFloatThatFillsTheColumn{"on one page", 12, 23, ""},
             TallFloatBesideAFloatThatFillsTheColumn{"its rest filling the next page", 34, 21, "p1w1"},
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<PageViewportArea*> pages = formatHtml(
            "@page { size: 360pt 240pt; margin: 38pt 48pt } body { font: 10pt/14pt 'Liberation Sans'; column-count: "
            "2 }",
            "<span style='float: left; width: 53pt'>" + words("sf1", c.firstWords) +
                "</span><span style='float: right; width: 70pt'>" + words("sf2", c.secondWords) + "</span>" + c.after);
        ASSERT_FALSE(pages.empty());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::vector<Area*> pieces = areasNamed(pages[p], name::RelativeFloat);
            for (Area* column : areasNamed(pages[p], name::ColumnRef)) {
                for (Area* piece : pieces) {
                    if (!piece->isDescendantOf(column))
                        continue;
                    for (Area* line : areasNamed(piece, name::Line))
                        EXPECT_LE(pageEdges(line)[3], pageEdges(column)[3] + 0.01f)
                            << '"' << lineText(line) << "\" past the foot of its column on page " << p + 1;
                }
            }
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_TRUE(apart(pageEdges(pieces[i]), pageEdges(pieces[j])))
                        << '"' << lineText(pieces[i]) << "\" over \"" << lineText(pieces[j]) << "\" on page " << p + 1;
            for (Area* line : areasNamed(pages[p], name::Line)) {
                if (standsInFloat(line))
                    continue;
                for (Area* piece : pieces)
                    EXPECT_TRUE(apart(pageEdges(line), pageEdges(piece)))
                        << '"' << lineText(line) << "\" over \"" << lineText(piece) << "\" on page " << p + 1;
            }
        }
        std::istringstream written(words("sf1", c.firstWords) + words("sf2", c.secondWords) + c.after);
        const std::map<std::string, int> found = pagesOfWords(pages);
        for (std::string word; written >> word;)
            EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
        EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
    }
}

// A side float that passes the foot of the first of three body columns, anchored in a paragraph that a block
// cleared below it follows, ahead of a span: the break before the cleared block is kept, so the columns above the span
// are balanced by cutting the float. Mended: the content without the floats was measured with the room the cleared
// block had taken below the float, which passed the column's room, so the float was never cut and stood whole in the
// first column past the foot, the cleared block below it. Cut, the float fills the three columns and the cleared
// block comes up below its first piece.
TEST_F(CssFloats, ASideFloatBeforeASpanIsCutInTheColumnsWhereABlockClearsIt)
{
    const std::string css =
        "@page { size: 400pt 300pt; margin: 20pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif'; columns: 3; "
        "column-gap: 10pt } p { margin: 0 } .fn { float: footnote } .sf { float: right; width: 50pt }";
    std::string inFloat;
    for (int i = 1; i <= 80; ++i)
        inFloat += "f" + std::to_string(i) + " ";
    for (const char* cleared :
         {"<div style='clear: both'>c1 c2</div>", "<table style='width: 100%'><tr><td>c1 c2</td></tr></table>"}) {
        SCOPED_TRACE(cleared);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml(
            css, "<div><p>a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 a16 a17 a18 <span class='sf'>" + inFloat +
                     "</span></p><p style='break-after: avoid'>b1 <span class='fn'>n1 n2</span></p>" + cleared +
                     "</div><p style='column-span: all'>s1 s2</p>");
        ASSERT_EQ(pages.size(), 1u);
        const float foot = 280.0f;
        const std::vector<Area*> pieces = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(pieces.size(), 3u) << "the float is cut in the three columns";
        for (const Area* piece : pieces)
            EXPECT_LE(float(pageExtent(*piece).bottom), foot + 0.01f) << "a piece of the float runs past the foot";
        const std::map<std::string, int> found = pagesOfWords(pages);
        for (int i = 1; i <= 80; ++i)
            EXPECT_EQ(pageOf(found, "f" + std::to_string(i)), 0) << "f" << i;
        bool clearedLine = false;
        for (const FlowLine& line : flowLines(pages[0])) {
            if (line.text != "c1 c2")
                continue;
            clearedLine = true;
            EXPECT_GE(line.top, float(pageExtent(*pieces[0]).bottom) - 0.01f) << line << ": beside the float";
            EXPECT_LE(line.top + 14.0f, foot + 0.01f) << line << ": past the foot";
        }
        EXPECT_TRUE(clearedLine);
        EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
    }
}

// Mended: a column float taller than its column goes on to a column or page where the floats around it do not take
// its room, but where every one of them goes on with it (a page float anchored after it, the footnotes cited in it
// or in that float) no such column comes: sent on for them, it came back with them on every page, and the pages
// between stayed empty. It stays in its column, overflowing, and is reported; its footnote stands on its page.
TEST_F(CssFloats, AColumnFloatTallerThanItsColumnStaysWhereTheFloatsAroundItGoOnWithIt)
{
    std::map<std::string, int> topWords;
    NumberedWords topFloat(topWords, 1, "fl1w");
    NumberedWords topText(topWords, 1, "rt1w");
    std::string top = "<span style='float: top'>" + topFloat(61);
    top += "</span> <span style='-zu-float: top page'> <span class='fn'> </span></span> " + topText(13);
    top += "<li style='list-style: none'>" + topText(9);
    top += " <span class='fn'> </span> " + topText(15);
    top += "</li> " + topText(16);
    top += " <span class='fn'> </span>";
    std::map<std::string, int> bottomWords;
    NumberedWords bottomFloat(bottomWords, 77, "fl1w");
    NumberedWords bottomNotes(bottomWords, 1, "fn1w");
    NumberedWords bottomText(bottomWords, 1, "rt1w");
    std::string bottom = "<p style='font-size: 9pt'>" + bottomText(6);
    bottom += " <span style='float: bottom'>" + bottomFloat(50);
    bottom += " <span class='fn'>" + bottomNotes(8);
    bottom += "</span></span> " + bottomText(7);
    bottom += " <span class='fn'>" + bottomNotes(8);
    bottom += "</span> " + bottomText(3);
    bottom += "</p><p style='font-size: 9pt'>" + bottomText(9);
    bottom += "</p> <span class='fn'> </span>";
    const struct
    {
        std::string css;
        std::string body;
        const std::map<std::string, int>& words;
        std::size_t pages;
        const char* floatWord;
    } cases[] = {
        // A top float beside a top page float after it, which cites an empty footnote, in three columns.
        {"@page { size: 500pt 300pt; margin: 37pt 45pt } body { column-count: 3 } .fn { float: footnote }", top,
         topWords, 3, "fl1w1x"},
        // A bottom float taller than the page that cites a footnote of its own, with footnotes cited after it.
        {"@page { size: 360pt 240pt; margin: 29pt 56pt; @footnote { font-size: 7pt; line-height: 9pt } }"
         " body { font: 10pt/1.2 'Liberation Sans'; column-count: 2 } .fn { float: footnote; line-height: 10pt }",
         bottom, bottomWords, 2, "fl1w77x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml(c.css, c.body);
        EXPECT_LE(pages.size(), c.pages);
        const std::map<std::string, int> found = pagesOfWords(pages);
        for (const auto& [word, count] : c.words)
            EXPECT_GE(pageOf(found, word), 0) << word << " stands once";
        if (c.words.count("fn1w1x")) {
            EXPECT_EQ(pageOf(found, "fn1w1x"), pageOf(found, c.floatWord)) << "the float's footnote on its page";
        }
        EXPECT_THAT(takeCodes(), ::testing::Contains(unsigned(QmEngineErrorCode::AreaOverflow)));
    }
}

// Mended: a bottom column float stood in place in the first column, and the footnotes cited after it, one in the
// second column, made the page's footnotes too tall for it once the first column was cut. Placed anew, it was sent
// on, though no cut of its column came again to carry it: it waited below the foot of the balanced column, over
// the footnotes, and was reported. Once the second column's footnote went on to the next page it fitted again; it
// stays in place, at the column's foot above the footnotes.
TEST_F(CssFloats, ABottomColumnFloatInAColumnCutAlreadyStaysAboveTheFootnotes)
{
    const auto words = [](const char* stem, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += stem + std::to_string(i) + " ";
        return text;
    };
    const std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 360pt 240pt; margin: 46pt 70pt } body { margin: 0; column-count: 2 }"
                   " .fn { float: footnote; line-height: 10pt }",
                   "<span style='-zu-float: bottom column'>" + words("fl2w", 4, 12) +
                       "fl2w20</span> <span class='fn'>" + words("fn3w", 4, 45) + "</span> " + words("fl4w", 10, 15) +
                       "<span class='fn'>" + words("fn4w", 3, 9) + "</span>");
    ASSERT_GE(pages.size(), 1u);
    const Area* columnFloat = nullptr;
    float footnotesTop = NAN;
    for (Area* box : areasNamed(pages[0], name::AbsoluteFloat)) {
        if (const FObject* fo = box->getFObject(); fo && fo->getLocalName() == name::page_footnote_master)
            footnotesTop = pageEdges(box)[1];
        else
            columnFloat = box;
    }
    ASSERT_TRUE(columnFloat);
    ASSERT_FALSE(std::isnan(footnotesTop));
    const Area* column = columnFloat->getParentArea();
    ASSERT_TRUE(column);
    EXPECT_LE(pageEdges(columnFloat)[3], footnotesTop + 0.01f) << "the float stands above the footnotes";
    EXPECT_NEAR(pageEdges(columnFloat)[3], pageEdges(column)[3], 0.01f) << "at the foot of its column";
    EXPECT_GE(pageEdges(columnFloat)[1], 46.0f - 0.01f) << "within the page's body";
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
}
} // namespace
} // namespace GyrEngine::testing
