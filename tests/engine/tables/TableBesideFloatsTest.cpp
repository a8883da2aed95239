// Tables in a flow with page floats: rows take the table's whole width, so a table goes on below the point where
// the floats leave it less than that width, and runs on beside floats that leave it enough.
#include "../floats/FloatFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The lowest edge of the lines in the table cells of a page.
float lowestCellLine(const Area* page)
{
    float lowest = 0.0f;
    for (const Area* cell : areasNamed(page, name::TableCell))
        for (const Area* line : areasNamed(cell, name::Line))
            lowest = std::max(lowest, pageBottom(line));
    return lowest;
}

std::string words(int count, std::vector<std::string>& shown)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        shown.push_back("w" + std::to_string(1000 + i));
        text += shown.back() + " ";
    }
    return text;
}

TEST(TableBesideFloats, RowsStopAboveAFootFloatThatLeavesTheTableTooLittleWidthAndGoOnWhole)
{
    struct Case
    {
        const char* what;
        std::string floatSide;
        std::string table;   // the table's start tag and columns
        bool besideTheFloat; // the rows may run on beside the float
        bool rightToLeft = false;
    };
    const Case cases[] = {
        {"a full-width table", "start", "<fo:table><fo:table-column column-width=\"proportional-column-width(2)\"/>",
         false},
        {"a table of 80pt beside a float of 60pt at the end", "end",
         "<fo:table table-layout=\"fixed\" width=\"80pt\"><fo:table-column column-width=\"80pt\"/>", true},
        // Lines run from the right: the table stands at the right, the end float at the left.
        {"a table of 80pt beside a float of 60pt at the end, right to left", "end",
         "<fo:table table-layout=\"fixed\" width=\"80pt\"><fo:table-column column-width=\"80pt\"/>", true, true},
        {"a table of 80pt above a float of 60pt at its start, right to left", "start",
         "<fo:table table-layout=\"fixed\" width=\"80pt\"><fo:table-column column-width=\"80pt\"/>", false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown{"intro"};
        const std::string foot = "<fo:block>intro<fo:float kzn:float-y=\"bottom\" kzn:float-x=\"" + c.floatSide +
                                 "\"><fo:block-container width=\"60pt\" height=\"60pt\"><fo:block/>"
                                 "</fo:block-container></fo:float></fo:block>";
        const std::string firstRow = words(4, shown);
        const std::string secondRow = words(c.besideTheFloat ? 14 : 24, shown);
        std::string content = foot + c.table + "<fo:table-body><fo:table-row><fo:table-cell><fo:block>";
        content += firstRow;
        content += "</fo:block></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell><fo:block>";
        content += secondRow;
        content += "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>";
        std::string document = floatDocument(content, 245);
        if (c.rightToLeft)
            document.replace(document.find("<fo:root") + 8, 0, " writing-mode=\"rl-tb\"");
        const auto formatted = formatFloats(document);
        ASSERT_FALSE(formatted.pages.empty()) << c.what;
        EXPECT_EQ(allWords(formatted), shown) << c.what;
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u) << c.what;
        const float floatTop = pageTop(floats[0]);
        if (c.besideTheFloat)
            EXPECT_GT(lowestCellLine(formatted.pages[0]), floatTop + 10.0f) << c.what;
        else {
            EXPECT_LE(lowestCellLine(formatted.pages[0]), floatTop + 0.01f) << c.what;
            EXPECT_GE(formatted.pages.size(), 2u) << c.what;
        }
    }
}

// A table in an indented block beside a side float at its end is weighed from its indent: one that would reach
// over the float goes below it, one that the room beside it holds stays beside it. Weighed against the whole flow
// beside the float, as if it began at the flow's edge, the wider one stayed and its rows were drawn over the float.
TEST(TableBesideFloats, ATableInAnIndentedBlockGoesBelowASideFloatItWouldReachOver)
{
    for (const int width : {100, 80}) {
        SCOPED_TRACE(width);
        const bool below = width == 100; // 30pt of indent and the table's width pass the float's edge at 120pt
        const std::string w = std::to_string(width) + "pt";
        const std::string table = "<fo:block start-indent=\"30pt\"><fo:table table-layout=\"fixed\" width=\"" + w +
                                  "\"><fo:table-column column-width=\"" + w +
                                  "\"/><fo:table-body><fo:table-row><fo:table-cell><fo:block>a b c d e f"
                                  "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:block>";
        const auto formatted = formatFloats(
            floatDocument("<fo:block>intro" + floatBox("float=\"end\"", 40, 50, "f") + "</fo:block>" + table));
        ASSERT_EQ(formatted.pages.size(), 1u);
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        const auto tables = areasNamed(formatted.pages[0], name::TableViewport);
        ASSERT_EQ(floats.size(), 1u);
        ASSERT_EQ(tables.size(), 1u);
        if (below)
            EXPECT_GE(pageTop(tables[0]), pageBottom(floats[0]) - 0.01f);
        else
            EXPECT_LT(pageTop(tables[0]), pageBottom(floats[0]));
    }
}

// A cell spanning rows that holds a side float is cut where a later row begins, and the row above the cut grows by
// what of the cell stays there. The cut is made as the check that let the table break there made it, which sends on
// what does not fit with the float's rest; made otherwise it kept the whole cell, float and all, and the row grew
// past the room, so that the footer repeated below it stood past the foot of the page.
TEST(TableBesideFloats, ACellSpanningTheCutWithASideFloatLeavesRoomForTheFooter)
{
    std::vector<std::string> shown{"H", "F", "a1"};
    const auto cell = [](const std::string& text, const std::string& attributes = "") {
        return "<fo:table-cell border=\"1pt solid black\"" + attributes + "><fo:block>" + text +
               "</fo:block></fo:table-cell>";
    };
    const auto row = [](const std::string& cells) { return "<fo:table-row>" + cells + "</fo:table-row>"; };
    const auto named = [&shown](const std::string& head, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            shown.push_back(head + std::to_string(i));
            text += shown.back() + " ";
        }
        return text;
    };
    const std::string second = named("b", 22);
    const std::string before = named("s", 16);
    const std::string inFloat = named("f", 10);
    const std::string after = named("t", 10);
    const std::string sideFloat = "<fo:float float=\"start\"><fo:block-container width=\"60pt\"><fo:block "
                                  "border=\"1pt solid black\">" +
                                  inFloat + "</fo:block></fo:block-container></fo:float>";
    const std::string table = "<fo:table table-layout=\"fixed\" width=\"100%\"><fo:table-column "
                              "column-width=\"proportional-column-width(1)\"/><fo:table-header>" +
                              row(cell("H")) + "</fo:table-header><fo:table-footer>" + row(cell("F")) +
                              "</fo:table-footer><fo:table-body>" + row(cell("a1")) + row(cell(second)) +
                              row(cell(before + sideFloat + after, " number-rows-spanned=\"3\"")) + row("") + row("") +
                              "</fo:table-body></fo:table>";
    const auto formatted = formatFloats(floatDocument(table, 300));
    ASSERT_EQ(formatted.pages.size(), 2u);
    // Header and footer stand on both pages, every other word once.
    std::vector<std::string> expected = shown;
    expected.insert(expected.end(), {"H", "F"});
    std::vector<std::string> found = allWords(formatted);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    for (std::size_t p = 0; p < formatted.pages.size(); ++p) {
        const auto flows = areasNamed(formatted.pages[p], name::NormalFlowRef);
        ASSERT_EQ(flows.size(), 1u);
        float lowest = 0.0f;
        for (const Area* line : areasNamed(formatted.pages[p], name::Line))
            lowest = std::max(lowest, pageBottom(line));
        EXPECT_LE(lowest, pageBottom(flows[0]) + 0.5f) << "page " << p + 1;
    }
}

// The second row, beside a cell spanning rows that cites a footnote, does not fit below the first and goes on to the
// next page, where its cells are made anew. The side float of the cell beside the spanning one, too wide for any
// word beside it, goes with the old cell and is made again in the new one; kept as the old cell's, it stood on no
// page and its words were lost.
TEST(TableBesideFloats, ASideFloatInACellBesideACellSpanningRowsIsMadeAgainWithTheCell)
{
    std::vector<std::string> shown{"intro", "a", "note", "b", "float", "c", "d"};
    const std::string table =
        "<fo:block padding=\"3pt\">intro</fo:block><fo:table table-layout=\"fixed\" width=\"100%\"><fo:table-body>"
        "<fo:table-row><fo:table-cell><fo:block>a</fo:block></fo:table-cell></fo:table-row><fo:table-row>"
        "<fo:table-cell number-rows-spanned=\"2\"><fo:block><fo:footnote><fo:inline/><fo:footnote-body><fo:block>"
        "note</fo:block></fo:footnote-body></fo:footnote></fo:block></fo:table-cell><fo:table-cell><fo:block>b " +
        floatBox("float=\"right\"", 90, 100, "float") +
        " c d</fo:block></fo:table-cell></fo:table-row><fo:table-row/></fo:table-body></fo:table>";
    const auto formatted = formatFloats(floatDocument(table, 240));
    ASSERT_EQ(formatted.pages.size(), 2u);
    std::vector<std::string> found = allWords(formatted);
    std::sort(shown.begin(), shown.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, shown);
    const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(pageWords(floats[0]), std::vector<std::string>{"float"});
}

} // namespace
} // namespace GyrEngine::testing
