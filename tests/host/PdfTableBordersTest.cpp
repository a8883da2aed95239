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

// Four rows of two 50pt columns, 30pt high, from the page's corner at (20, 20), the cells' borders solid, `width`
// wide, all in `color`: the table's edges run at x 20 and 120, the line between the columns at 70, the rules between
// the rows at y 50, 80 and 110. The cells of the first column hold a word, the second row's first cell has
// `secondFirst` as well, and the second column is empty.
std::string rowsOfTwo(const std::string& color, const std::string& width, const std::string& secondFirst = "")
{
    const std::string border = R"(<fo:table-cell border=")" + width + R"( solid" )";
    std::string body;
    for (int row = 0; row < 4; ++row) {
        body += R"(<fo:table-row height="30pt">)" + border;
        if (row == 1)
            body += secondFirst;
        body += "><fo:block>a</fo:block></fo:table-cell>" + border;
        body += "><fo:block/></fo:table-cell></fo:table-row>";
    }
    return document(R"(<fo:table table-layout="fixed" width="100pt" border-collapse="collapse" color=")" + color +
                    R"("><fo:table-column column-width="50pt" number-columns-repeated="2"/><fo:table-body>)" + body +
                    "</fo:table-body></fo:table>");
}

std::ptrdiff_t textObjects(const fs::path& pdf)
{
    const std::vector<PdfOperation> operations = pdfOperations(contentStreams(readFile(pdf)));
    return std::count_if(operations.begin(), operations.end(), [](const PdfOperation& o) { return o.op == "BT"; });
}

TEST_F(GyrCommand, ALineDownATableIsFilledOnceAcrossTheRulesItCrossesWhereNoTextNeedsItBefore)
{
    struct Case
    {
        const char* width;
        // The right edge ends where the rules it crosses end. A renderer that sets each rectangle on whole pixels
        // gives a band narrower than a pixel a whole pixel from its left edge on, at times past the end of the
        // rules, which the edge joined across them would fill: a narrow edge keeps a band for each row.
        bool rightEdgeJoined;
    };
    for (const Case c : {Case{"2pt", true}, Case{"0.5pt", false}}) {
        const fs::path input = write("grid.fo", rowsOfTwo("blue", c.width));
        const fs::path output = folder / "grid.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const std::vector<PdfPath> lines = filledIn(pdfPaths(output.string()), {0, 0, 1});
        const auto oneFill = [&lines](PdfPoint a, PdfPoint b) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const PdfPath& p) { return p.showsAt(a) && p.showsAt(b); });
        };
        // The rows' middle stretches of the left edge are one band. The line between the columns is painted
        // where it was, a band a row, before the text of the cell after it: the PDF surface places a text from the
        // one before it when nothing was painted between them, in rounded steps.
        EXPECT_TRUE(oneFill({20, 65}, {20, 95})) << c.width;
        EXPECT_FALSE(oneFill({70, 65}, {70, 95})) << c.width;
        EXPECT_EQ(oneFill({120, 65}, {120, 95}), c.rightEdgeJoined) << c.width;
        EXPECT_EQ(textObjects(output), 4) << c.width;
        const RenderedPage page(output.string());
        for (const double x : {20.0, 70.0, 120.0})
            for (const double y : {35.0, 50.0, 65.0, 80.0, 95.0, 110.0, 125.0})
                EXPECT_EQ(page.at(x, y), blue) << c.width << " at " << x << ", " << y;
        EXPECT_EQ(page.at(45, 65), 0xFFFFFFu) << c.width;
    }
}

TEST_F(GyrCommand, CellsRuledOnlyAlongTheirRowShowTheirTextsTogetherAsBefore)
{
    // No band of the row is painted between the first two cells' texts, so they stay in one text object; the rule
    // shows before the last one.
    const std::string cell = R"(<fo:table-cell border-bottom="2pt solid"><fo:block>a</fo:block></fo:table-cell>)";
    const fs::path input =
        write("ruled.fo", document(R"(<fo:table table-layout="fixed" width="150pt" border-collapse="collapse" )"
                                   R"(color="blue"><fo:table-column column-width="50pt" number-columns-repeated="3"/>)"
                                   R"(<fo:table-body><fo:table-row height="30pt">)" +
                                   cell + cell + cell + "</fo:table-row></fo:table-body></fo:table>"));
    const fs::path output = folder / "ruled.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(textObjects(output), 2);
    const RenderedPage page(output.string());
    EXPECT_EQ(page.at(145, 50), blue);
}

TEST_F(GyrCommand, ALineDownATableKeepsTheColoursOfItsRows)
{
    struct Case
    {
        const char* color;
        const char* secondFirst;
        // The left edge in the first, second and third row, where it crosses the rule below the second row, and
        // that rule.
        unsigned first, second, third, crossing, rule;
    };
    const Case cases[] = {
        // The second row's wider red edge wins its stretch of the edge, and the joint below it, from the blue.
        {"blue", R"(border-left="4pt solid red")", blue, red, blue, red, blue},
        // A translucent edge is painted once where it crosses the rules, as the rules are.
        {"rgba(0, 0, 255, 0.5)", "", 0x7F7FFF, 0x7F7FFF, 0x7F7FFF, 0x7F7FFF, 0x7F7FFF},
    };
    for (const Case& c : cases) {
        const fs::path input = write("colours.fo", rowsOfTwo(c.color, "2pt", c.secondFirst));
        const fs::path output = folder / "colours.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const RenderedPage page(output.string());
        EXPECT_EQ(page.at(20, 35), c.first) << c.color;
        EXPECT_EQ(page.at(20, 65), c.second) << c.color;
        EXPECT_EQ(page.at(20, 95), c.third) << c.color;
        EXPECT_EQ(page.at(20, 80), c.crossing) << c.color;
        EXPECT_EQ(page.at(45, 80), c.rule) << c.color;
    }
}

TEST_F(GyrCommand, EachPageDrawsTheBordersOfItsOwnCells)
{
    // Ten tables of one shape, one a page, each ruled in a colour of its own: the cells of a page are laid out
    // after those of the pages drawn before are freed, and may stand where they stood. Every page shows its own
    // colour along its table's edge, the line between its columns and a rule between its rows.
    const char* colours[] = {"#FF0000", "#008000", "#0000FF", "#000000", "#FF8000",
                             "#800080", "#00FFFF", "#FF00FF", "#808000", "#008080"};
    std::string tables;
    for (const char* colour : colours) {
        const std::string cell = std::string(R"(<fo:table-cell border="2pt solid )") + colour + R"(">)";
        std::string rows;
        for (int row = 0; row < 4; ++row) {
            rows += R"(<fo:table-row height="30pt">)" + cell;
            rows += "<fo:block>w</fo:block></fo:table-cell>" + cell;
            rows += "<fo:block/></fo:table-cell></fo:table-row>";
        }
        tables += std::string("<fo:table") + (tables.empty() ? "" : R"( break-before="page")") +
                  R"( table-layout="fixed" width="100pt"><fo:table-column column-width="50pt")"
                  R"( number-columns-repeated="2"/><fo:table-body>)" +
                  rows + "</fo:table-body></fo:table>";
    }
    const fs::path input = write("pages.fo", document(tables));
    const fs::path output = folder / "pages.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    for (int index = 0; index < int(std::size(colours)); ++index) {
        const unsigned colour = unsigned(std::stoul(colours[index] + 1, nullptr, 16));
        const RenderedPage page(output.string(), index);
        EXPECT_EQ(page.at(20, 35), colour) << "page " << index + 1;
        EXPECT_EQ(page.at(70, 65), colour) << "page " << index + 1;
        EXPECT_EQ(page.at(45, 50), colour) << "page " << index + 1;
        EXPECT_EQ(page.at(120, 95), colour) << "page " << index + 1;
    }
}

} // namespace
