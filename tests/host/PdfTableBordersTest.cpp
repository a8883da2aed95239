// Collapsed table borders as drawn: where borders of different widths meet, the winner runs through the joint; a
// spanning cell leaves the stretches of its edge that a neighbour's border wins to that border; the rules of a
// table are filled in long stretches where they run on in one colour, and its texts keep their own places.
#include "GyrCommand.h"
#include "PdfOperations.h"
#include "PdfReading.h"

#include <algorithm>
#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>

namespace {

using namespace GyrHostTest;

constexpr unsigned green = 0x008000, blue = 0x0000FF, red = 0xFF0000;

// Two rows of two 50pt columns, 30pt high, from the page's corner at (20, 20): the grid lines inside run at x 70
// and y 50.
std::string twoByTwo(const std::string& a1, const std::string& b1, const std::string& row2)
{
    return document(R"(<fo:table table-layout="fixed" width="100pt">)"
                    R"(<fo:table-column column-width="50pt" number-columns-repeated="2"/><fo:table-body>)"
                    R"(<fo:table-row height="30pt"><fo:table-cell )" +
                    a1 + R"(><fo:block/></fo:table-cell><fo:table-cell )" + b1 +
                    R"(><fo:block/></fo:table-cell></fo:table-row><fo:table-row height="30pt">)" + row2 +
                    "</fo:table-row></fo:table-body></fo:table>");
}

TEST_F(GyrCommand, TheWidestOfTheBordersMeetingAtACornerRunsThroughIt)
{
    // a1's 10pt green bottom meets b1's 8pt blue left: the green runs on to the blue's far edge, the blue stops at
    // the green's top.
    const fs::path input =
        write("corner.fo", twoByTwo(R"(border-bottom="10pt solid green")", R"(border-left="8pt solid blue")",
                                    "<fo:table-cell><fo:block/></fo:table-cell>"
                                    "<fo:table-cell><fo:block/></fo:table-cell>"));
    const fs::path output = folder / "corner.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    EXPECT_EQ(page.at(60, 50), green);
    EXPECT_EQ(page.at(72, 47), green); // inside the joint, where the blue used to reach down
    EXPECT_EQ(page.at(73.5, 53), green);
    EXPECT_EQ(page.at(70, 40), blue);
    EXPECT_EQ(page.at(75, 50), 0xFFFFFFu); // nothing beyond the joint
}

TEST_F(GyrCommand, ASpanningCellLeavesTheStretchANeighbourWinsToItsBorder)
{
    // Under a1 and b1 one cell spans both columns with a 2pt blue top; b1's 6pt red bottom wins its half.
    const fs::path input =
        write("span.fo", twoByTwo("", R"(border-bottom="6pt solid red")",
                                  R"(<fo:table-cell number-columns-spanned="2" border-top="2pt solid blue">)"
                                  "<fo:block/></fo:table-cell>"));
    const fs::path output = folder / "span.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    EXPECT_EQ(page.at(45, 50), blue);
    EXPECT_EQ(page.at(95, 50), red);
    EXPECT_EQ(page.at(95, 52.5), red);
    EXPECT_EQ(page.at(45, 52.5), 0xFFFFFFu); // the blue stretch is its own 2pt, not the red's 6pt
}

TEST_F(GyrCommand, AVerticalTableSplitsASpanningEdgeAtItsRows)
{
    // In tb-rl rows stand right to left, 30pt each, from x 110; two 50pt columns run down from y 20. The cell
    // spanning the three rows ends at y 70 with a 2pt blue border; the first and last row's neighbours win their
    // stretches of it with 6pt borders, the middle one leaves the blue.
    const std::string row = R"(<fo:table-row block-progression-dimension="30pt">)";
    auto start = [](const std::string& colour) {
        return R"(<fo:table-cell border-start-style="solid" border-start-width="6pt" border-start-color=")" + colour +
               R"("><fo:block/></fo:table-cell>)";
    };
    const fs::path input = write(
        "vertical.fo",
        document(R"(<fo:table table-layout="fixed" writing-mode="tb-rl">)"
                 R"(<fo:table-column column-width="50pt" number-columns-repeated="2"/><fo:table-body>)" +
                 row +
                 R"(<fo:table-cell number-rows-spanned="3" border-end-style="solid" border-end-width="2pt" )"
                 R"(border-end-color="blue"><fo:block/></fo:table-cell>)" +
                 start("red") + "</fo:table-row>" + row + "<fo:table-cell><fo:block/></fo:table-cell></fo:table-row>" +
                 row + start("green") + "</fo:table-row></fo:table-body></fo:table>"));
    const fs::path output = folder / "vertical.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    EXPECT_EQ(page.at(95, 72), red);
    EXPECT_EQ(page.at(65, 70), blue);
    EXPECT_EQ(page.at(65, 72), 0xFFFFFFu);
    EXPECT_EQ(page.at(35, 72), green);
}

TEST_F(GyrCommand, ARowsRuleShowsEachCellsColourAlongIt)
{
    // Three 50pt cells from x 20 end at y 50 in 4pt rules: two green ones meet, then a red one and a green one. The
    // rule along the row is filled once where one colour runs on; each cell's stretch keeps its own colour, and the
    // rule ends with the table, also at the foot of the table, where no other row follows.
    const std::string cell = R"(<fo:table-cell border-after-style="solid" border-after-width="4pt" )";
    const fs::path input =
        write("rule.fo", document(R"(<fo:table table-layout="fixed" width="200pt">)"
                                  R"(<fo:table-column column-width="50pt" number-columns-repeated="4"/><fo:table-body>)"
                                  R"(<fo:table-row height="30pt">)" +
                                  cell + R"(border-after-color="green"><fo:block/></fo:table-cell>)" + cell +
                                  R"(border-after-color="green"><fo:block/></fo:table-cell>)" + cell +
                                  R"(border-after-color="red"><fo:block/></fo:table-cell>)" + cell +
                                  R"(border-after-color="green"><fo:block/></fo:table-cell></fo:table-row>)"
                                  "</fo:table-body></fo:table>"));
    const fs::path output = folder / "rule.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    EXPECT_EQ(page.at(21, 50), green);
    EXPECT_EQ(page.at(69, 50), green);
    EXPECT_EQ(page.at(71, 50), green);
    EXPECT_EQ(page.at(119, 50), green);
    EXPECT_EQ(page.at(121, 50), red);
    EXPECT_EQ(page.at(169, 51), red);
    EXPECT_EQ(page.at(171, 51), green);
    EXPECT_EQ(page.at(219, 51), green);
    EXPECT_EQ(page.at(221, 50), 0xFFFFFFu);
    EXPECT_EQ(page.at(45, 53), 0xFFFFFFu);
    EXPECT_EQ(page.at(45, 46.5), 0xFFFFFFu);
}

// Three rows of two 50pt columns, 30pt high, from the page's corner at (20, 20), a word in each cell and the cells'
// borders 2pt wide, solid, all in `color`: the line between the columns runs at x 70, the rules between the rows at
// y 50 and 80. The middle row's first cell has `middleFirst` as well.
std::string threeRows(const std::string& color, const std::string& middleFirst = "")
{
    const std::string cell = R"(<fo:table-cell border="2pt solid"><fo:block>a</fo:block></fo:table-cell>)";
    const std::string row = R"(<fo:table-row height="30pt">)";
    return document(R"(<fo:table table-layout="fixed" width="100pt" border-collapse="collapse" color=")" + color +
                    R"("><fo:table-column column-width="50pt" number-columns-repeated="2"/><fo:table-body>)" + row +
                    cell + cell + "</fo:table-row>" + row + R"(<fo:table-cell border="2pt solid" )" + middleFirst +
                    "><fo:block>a</fo:block></fo:table-cell>" + cell + "</fo:table-row>" + row + cell + cell +
                    "</fo:table-row></fo:table-body></fo:table>");
}

TEST_F(GyrCommand, TheLineBetweenTwoColumnsIsFilledOnceDownTheRowsItCrosses)
{
    const fs::path input = write("grid.fo", threeRows("blue"));
    const fs::path output = folder / "grid.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<PdfPath> lines = filledIn(pdfPaths(output.string()), {0, 0, 1});
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const PdfPath& p) { return p.showsAt({70, 35}) && p.showsAt({70, 95}); }));
    const RenderedPage page(output.string());
    for (const double y : {21.0, 35.0, 50.0, 65.0, 80.0, 95.0, 109.0})
        EXPECT_EQ(page.at(70, y), blue) << y;
    EXPECT_EQ(page.at(73, 35), 0xFFFFFFu);
    // The text of each cell is shown on its own, placed where the cell puts it, not from the text before it.
    const std::vector<PdfOperation> operations = pdfOperations(contentStreams(readFile(output)));
    EXPECT_EQ(std::count_if(operations.begin(), operations.end(), [](const PdfOperation& o) { return o.op == "BT"; }),
              6);
}

TEST_F(GyrCommand, TheLineBetweenTwoColumnsKeepsTheColoursOfItsRows)
{
    struct Case
    {
        const char* color;
        const char* middleFirst;
        // The line in the first, middle and last row, where it crosses the rule below the middle row, and that rule.
        unsigned top, middle, bottom, crossing, rule;
    };
    const Case cases[] = {
        // The middle row's wider red line wins its stretch of the line, and the joint below it, from the blue.
        {"blue", R"(border-right="4pt solid red")", blue, red, blue, red, blue},
        // A translucent line is painted once where it crosses the rules, as the rules are.
        {"rgba(0, 0, 255, 0.5)", "", 0x7F7FFF, 0x7F7FFF, 0x7F7FFF, 0x7F7FFF, 0x7F7FFF},
    };
    for (const Case& c : cases) {
        const fs::path input = write("colours.fo", threeRows(c.color, c.middleFirst));
        const fs::path output = folder / "colours.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const RenderedPage page(output.string());
        EXPECT_EQ(page.at(70, 35), c.top) << c.color;
        EXPECT_EQ(page.at(70, 65), c.middle) << c.color;
        EXPECT_EQ(page.at(70, 95), c.bottom) << c.color;
        EXPECT_EQ(page.at(70, 80), c.crossing) << c.color;
        EXPECT_EQ(page.at(45, 80), c.rule) << c.color;
    }
}

} // namespace
