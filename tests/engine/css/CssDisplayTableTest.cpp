// CSS tables lay out through the table parts of fo:table: rows of cells, a cell's
// explicit width kept for the table while its block container starts as if auto, captions in a wrapper.
#include "CssDisplayFixture.h"
#include "css/TableDisplayModels.h"
#include "properties/FPNames.h"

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

} // namespace
} // namespace GyrEngine::testing
