// A vertical cell of a horizontal HTML table whose row moves on to the next page: its lines are broken again for
// the room it has there.
#include "../containers/ContainerFixture.h"
#include "CssDocumentFixture.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

class CssVerticalCellPages : public testing_css::CssDocumentFolder
{
};

// Pages of 300pt by 400pt with 20pt margins; filler paragraphs leave a little room at the foot of the first page.
const std::string s_css = "@page { size: 300pt 400pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                          " td { border: 1pt solid black; padding: 2pt } .v { writing-mode: vertical-rl }"
                          " tr.whole { break-inside: avoid }";

std::string filler(int paragraphs)
{
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += "<p>Filler text for the page. Filler text for the page. Filler text for the page.</p>";
    return text;
}

// A vertical cell and the cell after it: ten words, one line down a page.
const std::string s_verticalCells =
    "<td class='v'>one two three four five six seven eight nine ten</td><td>after</td></tr>";

// The table starts near the foot and moves on whole as its second row finds no room there: the vertical cell broke
// its lines in the room at the foot, a word or two each, and kept them on the next page, side by side over the
// cells beside it. It now runs down one line, and the table, starting afresh, measures it for that line.
TEST_F(CssVerticalCellPages, AVerticalCellOfATableMovedOnBreaksItsLinesAgain)
{
    const std::vector<PageViewportArea*> pages =
        formatHtml(s_css, filler(9) + "<table><tr><td>hello world</td>" + s_verticalCells +
                              "<tr><td>second row</td><td class='v'>short</td><td>x</td></tr></table>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<Area*> cells = areasNamed(pages[1], name::TableCell);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(areasNamed(cells[1], name::Line).size(), 1u);
    expectTextRunsDownInside(cells[1]);
    expectCellAsWideAsItsContent(cells[1], firstAreaNamed(cells[1], name::Block));
}

// A row that may not break moves on from below the table's first row: its vertical cell breaks its lines again.
TEST_F(CssVerticalCellPages, AVerticalCellOfARowMovedOnBreaksItsLinesAgain)
{
    const std::vector<PageViewportArea*> pages =
        formatHtml(s_css, filler(8) + "<table><tr><td>first</td><td>row</td><td>here</td></tr><tr class='whole'>" +
                              "<td>hello<br/>world<br/>three<br/>four</td>" + s_verticalCells + "</table>");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(areasNamed(pages[0], name::TableCell).size(), 3u);
    const std::vector<Area*> cells = areasNamed(pages[1], name::TableCell);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(areasNamed(cells[1], name::Line).size(), 1u);
}

} // namespace
} // namespace GyrEngine::testing
