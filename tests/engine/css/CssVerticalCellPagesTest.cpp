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

// Whether a text piece below `area` reads `word`.
bool holdsText(const Area* area, const std::string& word)
{
    for (const Area* text : areasNamed(area, name::Text))
        if (utf8(text->getText()).find(word) != std::string::npos)
            return true;
    return false;
}

// A vertical cell and the cell after it: ten words, one line down a page.
const std::string s_verticalCells =
    "<td class='v'>one two three four five six seven eight nine ten</td><td>after</td></tr>";

// The table starts near the foot and moves on whole as its second row finds no room there: the vertical cell broke
// its lines in the room at the foot, a word or two each, and kept them on the next page, side by side over the
// cells beside it. It now runs down one line, and the table, starting afresh, measures it for that line.
TEST_F(CssVerticalCellPages, AVerticalCellOfATableMovedOnBreaksItsLinesAgain)
{
    expectMovedTurnedMiddleCellOnOneLine(
        formatHtml(s_css, filler(9) + "<table><tr><td>hello world</td>" + s_verticalCells +
                              "<tr><td>second row</td><td class='v'>short</td><td>x</td></tr></table>"),
        6, name::Block);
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

// Every row breaks the lines of its vertical cell as the column was measured for, lines broken by total fit: a
// table starting near the foot was measured for the room there, two lines, and its later rows, on the next page,
// kept a column two lines wide around one line. The column is now measured for what a row has at the top of a page,
// and a row lower on the page with less room left than its line takes moves on whole.
TEST_F(CssVerticalCellPages, AVerticalCellOfEveryRowKeepsTheLinesItsColumnWasMeasuredFor)
{
    std::string rows;
    for (int row = 1; row <= 3; ++row)
        rows += "<tr><td>row " + std::to_string(row) + "</td>" + s_verticalCells;
    for (const int above : {0, 150}) {
        SCOPED_TRACE(above);
        expectEveryRowsTurnedMiddleCellOnOneLine(formatHtml(s_css, "<div style='height: " + std::to_string(above) +
                                                                       "pt'></div><table lang='en'>" + rows +
                                                                       "</table>"),
                                                 name::Block);
    }
}

// A table nested in a row that splits, whose vertical cell comes near the foot of the page: the nested table moves
// on to the next page within the row's piece there, and its vertical cell was not laid out again, so that it kept
// the lines broken in the little room at the foot (two to four, or a column five lines wide around one). Its line
// now runs as its column was measured for, wherever the nested table stands.
TEST_F(CssVerticalCellPages, AVerticalCellOfATableNestedInASplitRowKeepsItsLinesWhereItMoves)
{
    std::string tall;
    for (int line = 0; line < 60; ++line)
        tall += "line " + std::to_string(line) + "<br/>";
    for (const int fillers : {14, 20, 22, 24}) {
        SCOPED_TRACE(fillers);
        std::string above;
        for (int i = 0; i < fillers; ++i)
            above += "<div>filler " + std::to_string(i) + "</div>";
        std::string body = "<table lang='en'><tr><td>" + tall;
        body += "</td><td>";
        body += above;
        body += "<table><tr><td>inner</td>";
        body += s_verticalCells;
        body += "</table></td></tr></table>";
        std::vector<Area*> turned;
        for (PageViewportArea* page : formatHtml(s_css, body))
            for (Area* cell : areasNamed(page, name::TableCell))
                if (areasNamed(cell, name::TableCell).empty() && holdsText(cell, "seven"))
                    turned.push_back(cell);
        ASSERT_EQ(turned.size(), 1u);
        EXPECT_EQ(areasNamed(turned[0], name::Line).size(), 1u);
        expectTextRunsDownInside(turned[0]);
        expectCellAsWideAsItsContent(turned[0], firstAreaNamed(turned[0], name::Block));
    }
}

} // namespace
} // namespace GyrEngine::testing
