// CSS tables lay out through the table parts of fo:table: rows of cells, a cell's
// explicit width kept for the table while its block container starts as if auto, captions in a wrapper.
#include "CssDisplayFixture.h"
#include "css/TableDisplayModels.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

const std::string kTableCss = "t { display: table; width: 200pt } r { display: table-row } c { display: table-cell }"
                              "g { display: table-row-group } cap { display: table-caption } #wide { width: 120pt }";

std::vector<std::string> cellTexts(const Area* page)
{
    std::vector<std::string> texts;
    for (Area* cell : areasNamed(page, name::TableCell))
        texts.push_back(lineText(cell));
    return texts;
}

TEST(CssTableModels, RowsOfCellsLayOutAsATableAndACellKeepsItsWidthForTheTable)
{
    ParsedFO parsed =
        parseCssInFlow(kTableCss, "<t id=\"t\"><g><r><c id=\"wide\">a</c><c>b</c></r><r><c>c</c><c>d</c></r></g></t>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(cellTexts(pages[0]), ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(areasNamed(pages[0], name::TableRow).size(), 2u);
    // The cell's width is the table's to use: its block container starts as if it were auto, and it stays.
    EXPECT_NEAR(ZuLength(cssById(parsed, u"wide")->getComputedProperty(fp::inline_progression_dimension, nullptr)),
                120.0f, 0.01);
    // A cell without a reason for a viewport makes no block of its own inside its cell area.
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"wide")), ElementsAre("TableCell"));
}

// A cell starts as if its sizes were auto and has them again afterwards: an explicit height comes back, and a size
// that was auto is left as it was, not written over with the auto that every read of it answers (a write makes the
// answers kept of the cell and of everything inside it stale).
TEST(CssTableModels, ACellHasItsSizesBackAfterItsStartAndAnAutoOneIsNotWritten)
{
    ParsedFO parsed = parseCssInFlow(kTableCss + " #tall { height: 40pt }",
                                     "<t><r><c id=\"tall\">a</c><c id=\"plain\">b</c></r></t>");
    ASSERT_EQ(formatPages(parsed).size(), 1u);
    EXPECT_NEAR(ZuLength(cssById(parsed, u"tall")->getComputedProperty(fp::block_progression_dimension, nullptr)),
                40.0f, 0.01);
    XcssElement* plain = cssById(parsed, u"plain");
    EXPECT_TRUE(std::isnan(ZuLength(plain->getComputedProperty(fp::block_progression_dimension, nullptr))));
    EXPECT_FALSE(plain->hasComputedProperty(fp::block_progression_dimension));
    EXPECT_FALSE(plain->hasComputedProperty(fp::inline_progression_dimension));
}

// A table wider than its columns need gives the room to the columns without a width: a cell's explicit width
// holds, in automatic as in fixed layout, unless every column has one.
TEST(CssTableModels, TheRoomOfAWideTableGoesToTheColumnsWithoutAWidth)
{
    struct Case
    {
        const char* layout;
        const char* cells;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"auto", "<c id=\"given\">a</c><c>bb</c><c>bb</c>", {50, 125, 125}},
        {"fixed", "<c id=\"given\">a</c><c>bb</c><c>bb</c>", {50, 125, 125}},
        {"auto", "<c id=\"given\">a</c><c style=\"width: 100pt\">b</c>", {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.cells);
        ParsedFO parsed = parseCssInFlow(std::string("t { display: table; width: 300pt; table-layout: ") + c.layout +
                                             " } r { display: table-row } c { display: table-cell } #given {"
                                             " width: 50pt }",
                                         std::string("<t><r>") + c.cells + "</r></t>");
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<float> widths;
        for (Area* cell : areasNamed(pages[0], name::TableCell))
            widths.push_back(cell->getIPDimValue());
        ASSERT_EQ(widths.size(), c.widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 0.01) << i;
    }
}

// The table's counting numbers CSS rows and cells as it does those of fo:table, so an auto-width table measures
// its cells (none measured was a table no wider than its spacing, its cells of negative width and unpainted).
TEST(CssTableModels, AnAutoWidthTableMeasuresItsCellsWithRowsInAGroupOrDirectlyInTheTable)
{
    const std::string css = "t { display: table } r { display: table-row } g { display: table-row-group }"
                            "c { display: table-cell; background-color: #999 }";
    for (const char* content : {"<t><g><r><c id=\"one\">Alpha beta</c><c id=\"two\">Gamma</c></r></g></t>",
                                "<t><r><c id=\"one\">Alpha beta</c><c id=\"two\">Gamma</c></r></t>"}) {
        SCOPED_TRACE(content);
        ParsedFO parsed = parseCssInFlow(css, content);
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        XcssElement* one = cssById(parsed, u"one");
        XcssElement* two = cssById(parsed, u"two");
        EXPECT_EQ(one->getTableRowNumber(), 1);
        EXPECT_EQ(two->getTableColumnNumber(), 2);
        EXPECT_EQ(one->getParentFO()->getTableRowNumber(), 1);
        std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
        ASSERT_EQ(cells.size(), 2u);
        // Each cell is as wide as its text, on one line, the second after the first.
        EXPECT_THAT(cellTexts(pages[0]), ElementsAre("Alpha beta", "Gamma"));
        EXPECT_GT(cells[0]->getIPDimValue(), 30.0f);
        EXPECT_GT(cells[1]->getIPDimValue(), 20.0f);
        EXPECT_EQ(areasNamed(cells[0], name::Line).size(), 1u);
        EXPECT_GE(float(cells[1]->getPosition(QmSide(QmSide_start))),
                  float(cells[0]->getPosition(QmSide(QmSide_start))) + cells[0]->getIPDimValue() - 0.01f);
    }
}

TEST(CssTableModels, ATableWithACaptionStandsInATableAndCaptionWrapper)
{
    ParsedFO parsed = parseCssInFlow(kTableCss, "<t id=\"t\"><cap>Caption</cap><r><c>a</c></r></t>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(firstAreaNamed(pages[0], name::TableAndCaption));
    std::vector<std::string> lines;
    for (Area* line : areasNamed(pages[0], name::Line))
        lines.push_back(lineText(line));
    EXPECT_THAT(lines, ElementsAre("Caption", "a"));
}

// A caption before its table stands above it, in a wrapper that holds both, and what follows comes below them: the
// caption is laid out once the table's viewport is open to the end of the room, and takes the viewport's place. With
// header and footer rows too. Rectangles are read in the frame of the flow that holds them all.
TEST(CssTableModels, ACaptionBeforeItsTableStandsAboveItAndWhatFollowsBelowBoth)
{
    const std::string css = kTableCss + " p { display: block } h { display: table-header-group }"
                                        " f { display: table-footer-group }";
    for (const char* rows : {"<r><c>a</c></r>", "<h><r><c>head</c></r></h><f><r><c>foot</c></r></f><r><c>a</c></r>"}) {
        SCOPED_TRACE(rows);
        ParsedFO parsed =
            parseCssInFlow(css, std::string("<p>Before</p><t><cap>Caption</cap>") + rows + "</t><p>After</p>");
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        const Area* box = firstAreaNamed(pages[0], name::TableAndCaption);
        const Area* caption = firstAreaNamed(pages[0], name::TableCaptionViewport);
        const Area* table = firstAreaNamed(pages[0], name::TableViewport);
        const Area* after = nullptr;
        for (const Area* line : areasNamed(pages[0], name::Line))
            if (lineText(line) == "After")
                after = line;
        ASSERT_TRUE(box && caption && table && after);
        const float tolerance = 0.01f;
        EXPECT_NEAR(float(caption->getBorderRect().top), float(box->getBorderRect().top), tolerance);
        EXPECT_GT(float(caption->getBorderRect().bottom), float(caption->getBorderRect().top));
        EXPECT_NEAR(float(table->getBorderRect().top), float(caption->getBorderRect().bottom), tolerance);
        EXPECT_NEAR(float(box->getBorderRect().bottom), float(table->getBorderRect().bottom), tolerance);
        EXPECT_GE(float(after->getBorderRect().top), float(box->getBorderRect().bottom) - tolerance);
    }
}

// A cell written vertically in a horizontal table runs its text down one column inside the cell: the lines of its
// turned flow run along the room left below the row, as far as the cell was measured for, and end at their last
// word, not at every place where a line may break (each letter then stood in a column of its own, right of the
// cell and over what followed). Every piece of its text lies inside its cell, the pieces one below the other, in a
// right-to-left table too, where the cell's left-to-right letters read down from its top.
TEST(CssTableModels, AVerticalCellInAHorizontalTableRunsItsTextDownItsColumn)
{
    struct Case
    {
        const char* mode;
        const char* direction;
    };
    for (const Case& c : {Case{"vertical-rl", "ltr"}, Case{"vertical-lr", "ltr"}, Case{"vertical-rl", "rtl"},
                          Case{"vertical-lr", "rtl"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.direction);
        ParsedFO parsed =
            parseCssInFlow(kTableCss + " t { direction: " + c.direction + " } .v { writing-mode: " + c.mode + " }",
                           "<t><r><c>hello 0 world</c><c class=\"v\">縦書き 0</c></r><r><c>hello 1 "
                           "world</c><c class=\"v\">縦書き 1</c>"
                           "</r><r><c>hello 2 world</c><c class=\"v\">縦書き 2</c></r></t>");
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
        ASSERT_EQ(cells.size(), 6u);
        for (size_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const Area* cell = cells[2 * row + 1];
            EXPECT_EQ(areasNamed(cell, name::Line).size(), 1u);
            expectTextRunsDownInside(cell);
        }
    }
}

// The table measures a vertical cell for the lines it breaks into along the room its row has, not for one line as
// long as a trial's widest: a text longer than the page's room runs down several lines, and the cell is as wide as
// them (it was one line wide, and the text ran over the cell beside it). A short text takes one line. A cell turned
// a quarter is measured alike: the anonymous block around its content stands upright in the turned cell (it took
// the cell's turn as its own and turned back, and the cell took the whole width of the page).
TEST(CssTableModels, AVerticalCellIsAsWideAsTheLinesItBreaksInto)
{
    const std::string words = "one two three four five six seven eight nine ten ";
    const std::string fourTimes = words + words + words + words;
    for (const char* turn : {"writing-mode: vertical-rl", "-zu-reference-orientation: 90"}) {
        for (const std::string& text : {words, fourTimes}) {
            SCOPED_TRACE(std::string(turn) + " " + std::to_string(text.size()));
            ParsedFO parsed = parseCssInFlow(
                "t { display: table } r { display: table-row } c { display: table-cell; padding: 2pt; border: 1pt "
                "solid black } .v { " +
                    std::string(turn) + " }",
                "<t><r><c>hello world</c><c class=\"v\">" + text + "</c><c>after</c></r></t>", 300, 300);
            const std::vector<PageViewportArea*> pages = formatPages(parsed);
            expectTurnedMiddleCellMeasuredForItsLines(pages, text.size() > words.size(), name::Block);
            // Only the cell's flow turns.
            const std::vector<Area*> turned = turnedAreas(pages[0]);
            ASSERT_EQ(turned.size(), 1u);
            EXPECT_EQ(turned[0]->getAreaName(), name::FlowRef);
            EXPECT_EQ(turned[0]->getParentArea()->getParentArea(), areasNamed(pages[0], name::TableCell).at(1));
        }
    }
}

// At equal width and style a collapsed border goes to the higher-ranking owner, by table display kind: a cell's own
// border stands against its row's and its table's, in every row, however often the cell is compared.
TEST(CssTableModels, ACollapsedCellBorderOutranksItsRowAndTableAtATie)
{
    ParsedFO parsed = parseCssInFlow(
        kTableCss + " t { border-collapse: collapse; border: 1pt solid green } r { border: 1pt solid red }"
                    " c { border: 1pt solid blue }",
        "<t><g><r><c>a</c><c>b</c></r><r><c>c</c><c>d</c></r><r><c>e</c><c>f</c></r></g></t>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
    ASSERT_EQ(cells.size(), 6u);
    for (const Area* area : cells) {
        const auto* cell = ZuCommonNS::zu_cast<TableCellArea>(area);
        ASSERT_TRUE(cell);
        for (QmSideEnum side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end})
            EXPECT_EQ(cell->borderPadding().getBorderColor(side).getColorWord() & 0xFFFFFFu, 0x0000FFu)
                << lineText(cell) << " side " << side;
    }
}

} // namespace
} // namespace GyrEngine::testing
