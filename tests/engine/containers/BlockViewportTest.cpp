// Block containers in the flow: the dimensions their viewport takes, its place across the flow, and how its
// content breaks.
#include "ContainerFixture.h"
#include "areas/BlockViewportArea.h"
#include "areas/BoxSizing.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

struct Viewport
{
    std::vector<PageViewportArea*> pages;
    ParsedFO parsed;
    BlockViewportArea* area = nullptr;
};

// Formats `content` on a page 300pt wide (the body is the whole page) and finds its first block viewport.
Viewport viewportOf(const std::string& content, int height = 400)
{
    Viewport result{{}, parseFO(pageDocument(content, 300, height))};
    result.pages = formatPages(result.parsed);
    if (!result.pages.empty())
        result.area = ZuCommonNS::zu_cast<BlockViewportArea>(firstAreaNamed(result.pages[0], name::BlockViewport));
    return result;
}

} // namespace

TEST(BlockViewport, TheEndIndentTakesUpWhatTheContainerLeavesOfItsFlow)
{
    Viewport v = viewportOf(R"(<fo:block-container start-indent="20pt" inline-progression-dimension="100pt">)"
                            R"(<fo:block>x</fo:block></fo:block-container>)");
    ASSERT_NE(v.area, nullptr);
    EXPECT_FLOAT_EQ(v.area->getIPDimRange().value, 100.0f);
    EXPECT_FLOAT_EQ(v.area->getStartIndent(), 20.0f);
    EXPECT_FLOAT_EQ(v.area->getEndIndent(), 180.0f);
}

TEST(BlockViewport, AQuarterTurnTakesEachDimensionFromTheOtherProperty)
{
    for (const char* orientation : {"90", "-90", "270"}) {
        Viewport v = viewportOf(std::string(R"(<fo:block-container reference-orientation=")") + orientation +
                                R"(" width="80pt" height="50pt"><fo:block>x</fo:block></fo:block-container>)");
        ASSERT_NE(v.area, nullptr) << orientation;
        EXPECT_FLOAT_EQ(v.area->getIPDimRange().value, 50.0f) << orientation;
        EXPECT_FLOAT_EQ(v.area->getBPDimRange().value, 80.0f) << orientation;
        Area* content = v.area->getFirstChildArea();
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(content->isBpIpSwapped()) << orientation;
        // Turned content never breaks with the page.
        EXPECT_FALSE(v.area->checkBlockViewportAreaBreakable()) << orientation;
    }
    Viewport straight = viewportOf(R"(<fo:block-container reference-orientation="44" width="80pt" height="50pt">)"
                                   R"(<fo:block>x</fo:block></fo:block-container>)");
    ASSERT_NE(straight.area, nullptr);
    EXPECT_FLOAT_EQ(straight.area->getIPDimRange().value, 80.0f);
}

TEST(BlockViewport, AContainerOfOpenHeightIsAsTallAsItsContentAndBreaksWithThePage)
{
    Viewport v = viewportOf(R"(<fo:block-container><fo:block line-height="20pt">a</fo:block>)"
                            R"(<fo:block line-height="20pt">b</fo:block></fo:block-container>)");
    ASSERT_NE(v.area, nullptr);
    EXPECT_FLOAT_EQ(v.area->getBPDimRange().value, 40.0f);
    EXPECT_FALSE(v.area->hasFlag(AreaFlag::FixedBPDim));

    // Content taller than the page goes on in a second piece of the viewport on the next page.
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += R"(<fo:block line-height="20pt">line</fo:block>)";
    Viewport tall = viewportOf("<fo:block-container>" + lines + "</fo:block-container>", 100);
    ASSERT_EQ(tall.pages.size(), 2u);
    Area* second = firstAreaNamed(tall.pages[1], name::BlockViewport);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPreviousContinued(), tall.area);
    EXPECT_FLOAT_EQ(tall.area->getBPDimRange().value, 100.0f);
    EXPECT_FLOAT_EQ(second->getBPDimRange().value, 60.0f);
}

// Two balanced columns of open height share six lines three and three, and the container is as tall as one of
// them: the room around the container is no minimum of its columns.
TEST(BlockViewport, TwoColumnsOfOpenHeightBalance)
{
    std::string lines;
    for (int i = 1; i <= 6; ++i)
        lines += R"(<fo:block line-height="20pt">l)" + std::to_string(i) + "</fo:block>";
    Viewport v = viewportOf(R"(<fo:block-container column-count="2">)" + lines + "</fo:block-container>");
    ASSERT_NE(v.area, nullptr);
    std::vector<std::size_t> linesPerColumn;
    for (Area* column : areasNamed(v.area, name::ColumnRef))
        linesPerColumn.push_back(areasNamed(column, name::Line).size());
    EXPECT_EQ(linesPerColumn, (std::vector<std::size_t>{3, 3}));
    EXPECT_FLOAT_EQ(v.area->getBPDimRange().value, 60.0f);

    // Over two pages of five lines a column, the first page fills its columns and the second balances the rest,
    // whether the container ends the flow or more follows.
    lines.clear();
    for (int i = 1; i <= 14; ++i)
        lines += R"(<fo:block line-height="20pt">l)" + std::to_string(i) + "</fo:block>";
    const std::string container = R"(<fo:block-container column-count="2">)" + lines + "</fo:block-container>";
    for (const std::string after : {"", R"(<fo:block line-height="20pt">after</fo:block>)"}) {
        Viewport two = viewportOf(container + after, 100);
        ASSERT_EQ(two.pages.size(), 2u) << after;
        std::vector<std::vector<std::size_t>> perPage;
        for (PageViewportArea* page : two.pages) {
            perPage.emplace_back();
            for (Area* column : areasNamed(firstAreaNamed(page, name::BlockViewport), name::ColumnRef))
                perPage.back().push_back(areasNamed(column, name::Line).size());
        }
        EXPECT_EQ(perPage, (std::vector<std::vector<std::size_t>>{{5, 5}, {2, 2}})) << after;
    }

    // In a table cell below two lines, the container is laid out whole before its row is cut at the foot: each page
    // fills the columns of the room the cell leaves there, and the last balances the rest. (The columns were
    // balanced as if the cell had all the room they needed; the row went on whole to the next page, where they were
    // never cut, the second holding 19 lines, 280pt past the foot.)
    lines.clear();
    for (int i = 1; i <= 24; ++i)
        lines += R"(<fo:block line-height="20pt">l)" + std::to_string(i) + "</fo:block>";
    Viewport inCell =
        viewportOf(R"(<fo:block line-height="20pt">a b</fo:block><fo:block line-height="20pt">c</fo:block>)"
                   R"(<fo:table table-layout="fixed" width="100%"><fo:table-body><fo:table-row>)"
                   R"(<fo:table-cell><fo:block-container column-count="2">)" +
                       lines + "</fo:block-container></fo:table-cell></fo:table-row></fo:table-body></fo:table>",
                   100);
    std::vector<std::vector<std::size_t>> perPage;
    for (PageViewportArea* page : inCell.pages) {
        perPage.emplace_back();
        for (Area* column : areasNamed(firstAreaNamed(page, name::BlockViewport), name::ColumnRef))
            perPage.back().push_back(areasNamed(column, name::Line).size());
    }
    EXPECT_EQ(perPage, (std::vector<std::vector<std::size_t>>{{3, 3}, {5, 5}, {4, 4}}));
}

// A container of two columns in a table cell whose row is cut at the page's foot, where the cell spans two rows or
// the table stands in a column of another such container: every line stands once on the pages, none past the foot.
// The container's end leaves the rest of its columns below its first piece, for the cut to send on; the trial that
// asks whether the row can be cut copied the cell without the link between the two pieces, found no break, and the
// row stood whole, the last 8 lines of 24 past the foot (4 in the nested case).
TEST(BlockViewport, TwoColumnsInACellCutAtThePageFootShowEveryLineOnce)
{
    std::string lines;
    for (int i = 1; i <= 24; ++i)
        lines += R"(<fo:block line-height="20pt">w)" + std::to_string(i) + "</fo:block>";
    const std::string before = R"(<fo:block line-height="20pt">a</fo:block><fo:block line-height="20pt">b</fo:block>)";
    const std::string container = R"(<fo:block-container column-count="2">)" + lines + "</fo:block-container>";
    auto row = [](const std::string& cells) { return "<fo:table-row>" + cells + "</fo:table-row>"; };
    auto cell = [](const std::string& content, const std::string& attributes = "") {
        return "<fo:table-cell" + attributes + ">" + content + "</fo:table-cell>";
    };
    auto table = [](const std::string& rows) {
        return R"(<fo:table table-layout="fixed" width="100%"><fo:table-column column-width="200pt"/>)"
               R"(<fo:table-column column-width="100pt"/><fo:table-body>)" +
               rows + "</fo:table-body></fo:table>";
    };
    const std::string spanning =
        row(cell(container, R"( number-rows-spanned="2")") + cell(R"(<fo:block line-height="20pt">c</fo:block>)")) +
        row(cell(R"(<fo:block line-height="20pt">d</fo:block>)"));
    std::string rowsBefore;
    for (int i = 0; i < 12; ++i)
        rowsBefore += row(cell(R"(<fo:block line-height="20pt">r</fo:block>)", R"( number-columns-spanned="2")"));
    const struct
    {
        const char* what;
        std::string content;
        int height;
    } cases[] = {
        {"a cell spanning two rows", before + table(spanning), 200},
        {"a cell spanning two rows, whose rows are cut on the second page", before + table(rowsBefore + spanning), 200},
        {"a cell spanning two rows, cut over three pages", table(spanning), 100},
        {"a table in a column of another container",
         before + R"(<fo:block-container column-count="2">)" + table(row(cell(container))) + "</fo:block-container>",
         200},
    };
    for (const auto& c : cases) {
        Viewport v = viewportOf(c.content, c.height);
        std::vector<std::string> shown;
        for (PageViewportArea* page : v.pages) {
            const float foot = pageEdges(page).bottom;
            for (Area* text : areasNamed(page, name::Text)) {
                const std::string word = utf8(text->getText());
                if (word.empty() || word[0] != 'w')
                    continue;
                shown.push_back(word);
                EXPECT_LE(pageEdges(text).bottom, foot + 0.5f) << c.what << ": " << word;
            }
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected;
        for (int i = 1; i <= 24; ++i)
            expected.push_back("w" + std::to_string(i));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.what;
    }
}

TEST(BlockViewport, AFixedHeightKeepsItsSizeAndItsContentWhole)
{
    Viewport v = viewportOf(R"(<fo:block-container height="60pt"><fo:block>a</fo:block></fo:block-container>)");
    ASSERT_NE(v.area, nullptr);
    EXPECT_FLOAT_EQ(v.area->getBPDimRange().value, 60.0f);
    EXPECT_TRUE(v.area->hasFlag(AreaFlag::FixedBPDim));
    EXPECT_EQ(v.area->splitBlockViewportArea(nullptr, FlowSplitOptions{.force = true}, KeepStrength::Always), nullptr);
}

// Border-box sizing with border and padding wider than the given box leaves a box of no size, not a negative one;
// unset components stay unset.
TEST(BlockViewport, BorderAndPaddingWiderThanTheBoxLeaveNoNegativeSize)
{
    QmLengthRange range{40.0f, 10.0f, 40.0f, ZuLength::autoLength()};
    takeOutBorderAndPadding(range, 50.0f);
    EXPECT_FLOAT_EQ(range.value, 0.0f);
    EXPECT_FLOAT_EQ(range.minimum, 0.0f);
    EXPECT_FLOAT_EQ(range.optimum, 0.0f);
    EXPECT_TRUE(std::isnan(range.maximum));

    QmLengthRange fits = QmLengthRange::fixed(200.0f);
    takeOutBorderAndPadding(fits, 20.0f);
    EXPECT_FLOAT_EQ(fits.value, 180.0f);
    EXPECT_FLOAT_EQ(fits.maximum, 180.0f);
}

TEST(BlockViewport, AnOverflowIssuedDuringLayoutIsReadOnceInOrderWhenItsPageIsFinished)
{
    // A block container on the first page, an inline container on the second: each report waits for its page and
    // is then read once, the first page's before the second's.
    const std::string tooTall = R"(<fo:block>one</fo:block><fo:block>two</fo:block><fo:block>three</fo:block>)";
    ParsedFO parsed = parseFO(
        pageDocument(R"(<fo:block-container height="10pt" overflow="error-if-overflow">)" + tooTall +
                         R"(</fo:block-container><fo:block break-before="page">x <fo:inline-container height="5pt" )"
                         R"(width="40pt" overflow="error-if-overflow">)" +
                         tooTall + "</fo:inline-container> y</fo:block>",
                     300, 200));
    std::vector<ZuError> errors;
    const std::vector<PageViewportArea*> pages = formatPages(parsed, &errors);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> overflows;
    for (const ZuError& error : errors)
        if (error.getCode() == 14850u)
            overflows.push_back(utf8(error.getMessage()));
    ASSERT_EQ(overflows.size(), 2u);
    EXPECT_NE(overflows[0].find("fo:block-container"), std::string::npos) << overflows[0];
    EXPECT_NE(overflows[0].find("Page 1 (1)."), std::string::npos) << overflows[0];
    EXPECT_NE(overflows[1].find("fo:inline-container"), std::string::npos) << overflows[1];
    EXPECT_NE(overflows[1].find("Page 2 (2)."), std::string::npos) << overflows[1];
    EXPECT_FALSE(parsed.formatter->hasError());
}

// A vertical container of open height in a cell of a horizontal table runs its text down one column inside the
// cell: its turned flow runs its lines along the room left below the row, not along a height that the row has not
// got yet (each letter then stood in a line of its own, the letters side by side from right to left). Every piece
// of its text lies inside its cell, the pieces one below the other.
TEST(BlockViewport, AVerticalContainerOfOpenHeightInACellRunsItsTextDownItsColumn)
{
    for (const char* mode : {"tb-rl", "tb-lr"}) {
        SCOPED_TRACE(mode);
        ParsedFO parsed = parseFO(pageDocument(
            std::string(R"(<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>hello 5</fo:block>)"
                        R"(</fo:table-cell><fo:table-cell><fo:block-container writing-mode=")") +
            mode +
            R"("><fo:block>縦書き 6</fo:block></fo:block-container></fo:table-cell></fo:table-row>)"
            R"(</fo:table-body></fo:table>)"));
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
        ASSERT_EQ(cells.size(), 2u);
        const Area* cell = cells[1];
        EXPECT_EQ(areasNamed(cell, name::Line).size(), 1u);
        expectTextRunsDownInside(cell);
    }
}

// The table measures a cell holding a vertical container for the lines the container breaks into along the room
// its row has: the trial layout gave the container no room, so that it stood each word in a line of its own and
// the column came out many lines too wide. A short text takes one line, a long one three or more.
TEST(BlockViewport, AVerticalContainerInACellIsMeasuredForItsLines)
{
    const std::string words = "one two three four five six seven eight nine ten ";
    const std::string fourTimes = words + words + words + words;
    for (const std::string& text : {words, fourTimes}) {
        SCOPED_TRACE(text.size());
        ParsedFO parsed = parseFO(pageDocument(
            R"(<fo:table><fo:table-body><fo:table-row><fo:table-cell padding="2pt"><fo:block>hello world</fo:block>)"
            R"(</fo:table-cell><fo:table-cell padding="2pt"><fo:block-container writing-mode="tb-rl"><fo:block>)" +
                text +
                R"(</fo:block></fo:block-container></fo:table-cell><fo:table-cell padding="2pt"><fo:block>after)"
                R"(</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>)",
            300, 300));
        expectTurnedMiddleCellMeasuredForItsLines(formatPages(parsed), text.size() > words.size(), name::BlockViewport);
    }
}

// A table nested in a cell stands, while that cell is measured, in a trial area of open height: its vertical
// cell runs its lines along the room the outer cell was measured for, not a word a line (the outer column had been
// measured some 660pt wide, past the page).
TEST(BlockViewport, AVerticalContainerInANestedTableIsMeasuredForItsLines)
{
    const std::string words = "one two three four five six seven eight nine ten ";
    ParsedFO parsed = parseFO(pageDocument(
        R"(<fo:table><fo:table-body><fo:table-row><fo:table-cell padding="2pt"><fo:table><fo:table-body><fo:table-row><fo:table-cell padding="2pt"><fo:block-container )"
        R"(writing-mode="tb-rl"><fo:block>)" +
            words + words +
            R"(</fo:block></fo:block-container></fo:table-cell><fo:table-cell padding="2pt"><fo:block>inner)"
            R"(</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:table-cell>)"
            R"(<fo:table-cell padding="2pt"><fo:block>after</fo:block></fo:table-cell></fo:table-row>)"
            R"(</fo:table-body></fo:table>)",
        300, 300));
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> cells = areasNamed(pages[0], name::TableCell);
    ASSERT_EQ(cells.size(), 4u); // outer, its vertical cell, inner, after
    EXPECT_LE(areasNamed(cells[1], name::Line).size(), 2u);
    expectCellAsWideAsItsContent(cells[1], firstAreaNamed(cells[1], name::BlockViewport));
    EXPECT_LE(pageEdges(cells[0]).right, pageEdges(cells[3]).left);
    EXPECT_LE(pageEdges(cells[3]).right, pageEdges(pages[0]).right);
}

// Every row breaks the lines of its vertical container as the column was measured for, lines broken by total fit:
// a row lower on the page, with less room left than the measured line takes, ran its lines in that room, two lines
// in a column one line wide, over the cell beside it; and a table starting near the foot was measured for the room
// there. Such a row now moves on whole to the next page, where its line fits.
TEST(BlockViewport, AVerticalContainerOfEveryRowKeepsTheLinesItsColumnWasMeasuredFor)
{
    std::string rows;
    for (int row = 1; row <= 3; ++row)
        rows += R"(<fo:table-row><fo:table-cell padding="2pt"><fo:block>row )" + std::to_string(row) +
                R"(</fo:block></fo:table-cell><fo:table-cell padding="2pt"><fo:block-container writing-mode="tb-rl">)"
                R"(<fo:block>one two three four five six seven eight nine ten</fo:block></fo:block-container>)"
                R"(</fo:table-cell><fo:table-cell padding="2pt"><fo:block>after</fo:block></fo:table-cell>)"
                R"(</fo:table-row>)";
    for (const int above : {0, 150}) {
        SCOPED_TRACE(above);
        ParsedFO parsed =
            parseFO(pageDocument(R"(<fo:block-container block-progression-dimension=")" + std::to_string(above) +
                                 R"(pt"><fo:block/></fo:block-container><fo:table language="en">)"
                                 R"(<fo:table-body>)" +
                                 rows + "</fo:table-body></fo:table>"));
        expectEveryRowsTurnedMiddleCellOnOneLine(formatPages(parsed), name::BlockViewport);
    }
}

// A row that splits near the foot of the page, its vertical container fitting the room there: the table was
// measured for that room, and the row's piece on the next page, and the row after it, kept a column two or three
// lines wide around one line. The column is measured for what a row has at the top of a page.
TEST(BlockViewport, AVerticalContainerOfARowSplitNearTheFootKeepsAColumnOfItsLines)
{
    std::string tall;
    for (int line = 0; line < 40; ++line)
        tall += "<fo:block>line " + std::to_string(line) + "</fo:block>";
    const std::string turned = R"(<fo:table-cell padding="2pt"><fo:block-container writing-mode="tb-rl">)"
                               R"(<fo:block>one two three four five</fo:block></fo:block-container></fo:table-cell>)"
                               R"(<fo:table-cell padding="2pt"><fo:block>after</fo:block></fo:table-cell>)";
    for (const int above : {250, 300}) {
        SCOPED_TRACE(above);
        std::string content = R"(<fo:block-container block-progression-dimension=")" + std::to_string(above) +
                              R"(pt"><fo:block/></fo:block-container><fo:table language="en"><fo:table-body>)"
                              R"(<fo:table-row><fo:table-cell padding="2pt">)";
        content += tall;
        content += "</fo:table-cell>";
        content += turned;
        content += R"(</fo:table-row><fo:table-row><fo:table-cell padding="2pt"><fo:block>second</fo:block>)"
                   "</fo:table-cell>";
        content += turned;
        content += "</fo:table-row></fo:table-body></fo:table>";
        ParsedFO parsed = parseFO(pageDocument(content));
        int containers = 0;
        for (PageViewportArea* page : formatPages(parsed))
            for (Area* cell : areasNamed(page, name::TableCell))
                if (const Area* container = firstAreaNamed(cell, name::BlockViewport)) {
                    SCOPED_TRACE(containers);
                    EXPECT_EQ(areasNamed(cell, name::Line).size(), 1u);
                    expectCellAsWideAsItsContent(cell, container);
                    ++containers;
                }
        EXPECT_EQ(containers, 2);
    }
}

// A vertical container in a cell whose row moves on to the next page breaks its lines again for the room it has
// there, and the table, moved whole, measures the cell again for that room: the column had kept the width of the
// lines broken in the little room at the foot of the page before.
TEST(BlockViewport, AVerticalContainerMovedToTheNextPageIsMeasuredThereAgain)
{
    std::string filler;
    for (int i = 0; i < 18; ++i)
        filler += "<fo:block>filler</fo:block>";
    ParsedFO parsed = parseFO(pageDocument(
        filler + R"(<fo:table><fo:table-body><fo:table-row keep-together.within-page="always"><fo:table-cell>)"
                 R"(<fo:block>a</fo:block><fo:block>b</fo:block><fo:block>c</fo:block></fo:table-cell><fo:table-cell>)"
                 R"(<fo:block-container writing-mode="tb-rl"><fo:block>one two three four five</fo:block>)"
                 R"(</fo:block-container></fo:table-cell><fo:table-cell><fo:block>after</fo:block></fo:table-cell>)"
                 R"(</fo:table-row></fo:table-body></fo:table>)",
        300, 300));
    expectMovedTurnedMiddleCellOnOneLine(formatPages(parsed), 3, name::BlockViewport);
}
