// Collapsed table borders as drawn: where borders of different widths meet, the winner runs through the joint; a
// spanning cell leaves the stretches of its edge that a neighbour's border wins to that border.
#include "GyrCommand.h"
#include "PdfReading.h"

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

} // namespace
