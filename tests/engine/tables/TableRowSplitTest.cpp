// Whether a break may fall inside a table row: each cell's keep-together (within the page only in the last column
// of a page, voided by a keep-together limit its content passes), and at the row's top only cells coming down from
// an earlier row can hold it. Each table is laid out whole on a tall page whose flow is then cut to 250pt.
#include "AreaText.h"
#include "TableFixture.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

struct Rows
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    std::vector<TableRowArea*> rows;
};

// A table of `rows` (the first row 200pt high) in the first column of a page of `columns` columns.
Rows rowsOf(const std::string& rows, int columns = 1)
{
    const std::string document =
        std::string("<fo:root") + foNamespaces +
        R"( font-size="10pt" line-height="20pt"><fo:layout-master-set><fo:simple-page-master master-name="A" )"
        R"(page-width="340pt" page-height="600pt"><fo:region-body column-gap="20pt" column-count=")" +
        std::to_string(columns) +
        R"("/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:table table-layout="fixed" width="160pt">)"
        R"(<fo:table-column column-width="80pt"/><fo:table-column column-width="80pt"/><fo:table-body>)"
        R"(<fo:table-row block-progression-dimension="200pt">)" +
        cellOfLines(1) + "</fo:table-row>" + rows +
        "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    Rows result{parseFO(document), {}, {}};
    result.pages = formatPages(result.parsed);
    if (result.pages.empty())
        return result;
    for (Area* area : areasNamed(result.pages[0], name::TableRow))
        result.rows.push_back(zu_cast<TableRowArea>(area));
    for (Area* flow : areasNamed(result.pages[0], name::NormalFlowRef))
        flow->setBPDim(250.0f);
    return result;
}

bool breakableInside(TableRowArea* row)
{
    return row->checkTableRowBreakable(nullptr, false, KeepStrength(), false, false);
}

} // namespace

TEST(TableRowSplit, ACellKeepsItsRowTogetherUnlessItsLimitVoidsTheKeep)
{
    struct Case
    {
        const char* cellAttributes;
        int columns;
        bool breakable;
    };
    const Case cases[] = {
        {"", 1, true},
        {R"(keep-together.within-column="always")", 1, false},
        // Within the page only: the page's last column holds the row together, an earlier column does not.
        {R"(keep-together.within-page="always")", 1, false},
        {R"(keep-together.within-page="always")", 2, true},
        // The content passes the limit, so the keep gives way.
        {R"(keep-together="always" kzn:keep-together-limit="30pt")", 1, true},
        {R"(keep-together="always" kzn:keep-together-limit="300pt")", 1, false},
        // A cell of fixed height that holds all its content gives nothing to a later piece.
        {R"(block-progression-dimension="150pt")", 1, false},
    };
    for (const Case& c : cases) {
        Rows t =
            rowsOf("<fo:table-row>" + cellOfLines(5, c.cellAttributes) + cellOfLines(1) + "</fo:table-row>", c.columns);
        ASSERT_EQ(t.rows.size(), 2u) << c.cellAttributes;
        EXPECT_EQ(breakableInside(t.rows[1]), c.breakable) << c.cellAttributes << " in " << c.columns;
    }
}

TEST(TableRowSplit, AtTheRowTopOnlyACellComingDownFromAboveCanHoldTheBreak)
{
    // Cells that begin in the row hold nothing there, whatever their keeps and heights.
    for (const char* attributes : {"", R"(keep-together="always")", R"(block-progression-dimension="150pt")"}) {
        Rows plain = rowsOf("<fo:table-row>" + cellOfLines(5, attributes) + cellOfLines(1) + "</fo:table-row>");
        ASSERT_EQ(plain.rows.size(), 2u) << attributes;
        EXPECT_TRUE(
            plain.rows[1]->checkTableRowBreakable(nullptr, true, KeepStrength(KeepStrength::Always), false, false))
            << attributes;
        EXPECT_TRUE(plain.rows[1]->checkTableRowBreakable(nullptr, true, KeepStrength(), false, false)) << attributes;
    }

    // A cell spanning both rows whose content keeps together reaches across the top of the second row.
    Rows spanning = rowsOf("<fo:table-row>" + cellOfLines(8, R"(number-rows-spanned="2" keep-together="always")") +
                           cellOfLines(1) + "</fo:table-row><fo:table-row>" + cellOfLines(1) + "</fo:table-row>");
    ASSERT_EQ(spanning.rows.size(), 3u);
    EXPECT_FALSE(spanning.rows[2]->checkTableRowBreakable(nullptr, true, KeepStrength(), false, false));
}

TEST(TableRowSplit, ARowThatCannotBeCutIsMarkedUntilACheckPasses)
{
    // Nothing keeps the cell together, but its one line is 100pt high and the room left is 50pt.
    const std::string kept = R"(<fo:table-cell><fo:block line-height="100pt">tall</fo:block></fo:table-cell>)";
    Rows t = rowsOf("<fo:table-row>" + kept + cellOfLines(1) + "</fo:table-row>");
    ASSERT_EQ(t.rows.size(), 2u);
    TableRowArea* row = t.rows[1];
    EXPECT_FALSE(row->isUnbreakable());
    EXPECT_FALSE(row->checkTableRowBreakable(nullptr, false, KeepStrength(KeepStrength::Always), false, false));
    EXPECT_TRUE(row->isUnbreakable());
    EXPECT_FALSE(breakableInside(row));
    // At the row's top nothing holds the break, and the check that passes clears the mark.
    EXPECT_TRUE(row->checkTableRowBreakable(nullptr, true, KeepStrength(), false, false));
    EXPECT_FALSE(row->isUnbreakable());
}

namespace {

// The first page's table rows, its flow and the continuation row that cutting the table makes where the flow's
// room ends at 250pt, 50pt into the second row of a document whose first row is 200pt tall.
struct CutTable
{
    std::vector<TableRowArea*> rows;
    Area* flow = nullptr;
    TableRowArea* continuation = nullptr;
};

void cutIntoItsSecondRow(ParsedFO& parsed, std::size_t rowCount, CutTable& cut)
{
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_FALSE(pages.empty());
    for (Area* area : areasNamed(pages[0], name::TableRow))
        cut.rows.push_back(zu_cast<TableRowArea>(area));
    ASSERT_EQ(cut.rows.size(), rowCount);
    cut.flow = firstAreaNamed(pages[0], name::NormalFlowRef);
    auto* table = zu_cast<TableArea>(firstAreaNamed(pages[0], name::Table));
    ASSERT_TRUE(cut.flow && table);
    cut.flow->setBPDim(250.0f);
    BreakCondition bc;
    cut.continuation = table->findBreakPosRowArea(nullptr, bc, false, false, KeepStrength());
    ASSERT_NE(cut.continuation, nullptr);
    ASSERT_EQ(cut.continuation->getPreviousContinued(), cut.rows[1]);
}

} // namespace

TEST(TableRowSplit, ARowCutOnceIsCutAgainOnlyInACellOfOneRow)
{
    // The room ends 50pt into the second row; both its cells of five lines are cut there. Then the room shrinks by
    // 20pt, as when the column is balanced anew, and the row is cut again in its last cell still being laid out:
    // not in one that spans two rows, which the rows' heights are settled around.
    for (const bool spansTwoRows : {false, true}) {
        const std::string attributes = spansTwoRows ? R"(number-rows-spanned="2")" : "";
        const std::string document =
            std::string("<fo:root") + foNamespaces +
            R"( font-size="10pt" line-height="20pt"><fo:layout-master-set><fo:simple-page-master master-name="A" )"
            R"(page-width="340pt" page-height="600pt"><fo:region-body/></fo:simple-page-master>)"
            R"(</fo:layout-master-set><fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)"
            R"(<fo:table table-layout="fixed" width="160pt"><fo:table-column column-width="80pt"/>)"
            R"(<fo:table-column column-width="80pt"/><fo:table-body>)"
            R"(<fo:table-row block-progression-dimension="200pt">)" +
            cellOfLines(1) + cellOfLines(1) + "</fo:table-row><fo:table-row>" + cellOfLines(5) +
            cellOfLines(5, attributes) + "</fo:table-row><fo:table-row>" + cellOfLines(1) +
            (spansTwoRows ? "" : cellOfLines(1)) +
            "</fo:table-row></fo:table-body></fo:table></fo:flow>"
            "</fo:page-sequence></fo:root>";
        ParsedFO parsed = parseFO(document);
        CutTable cut;
        ASSERT_NO_FATAL_FAILURE(cutIntoItsSecondRow(parsed, 3, cut)) << spansTwoRows;
        const std::vector<TableRowArea*>& rows = cut.rows;
        Area* flow = cut.flow;
        TableRowArea* continuation = cut.continuation;
        const std::size_t piecesBefore = areasNamed(continuation, name::TableCell).size();

        flow->setBPDim(230.0f);
        Area* last = rows[1]->getLastChildArea();
        last->setFlag(AreaFlag::Unfinished);
        EXPECT_EQ(rows[1]->splitAlreadySplitedRow(nullptr), !spansTwoRows) << spansTwoRows;
        EXPECT_EQ(areasNamed(continuation, name::TableCell).size(), piecesBefore + (spansTwoRows ? 0 : 1))
            << spansTwoRows;
    }
}

TEST(TableRowSplit, ACellCutAgainHigherUpHandsTheLinesToItsPieceInTheContinuation)
{
    // The room ends 50pt into the second row and both its cells of five lines are cut there. Then the room shrinks
    // by 20pt, as when a footnote cited in the row comes to the page, and the row is cut again in its last cell: the
    // line that goes on too joins the front of the cell's piece in the continuation, which keeps one piece a cell, in
    // column order (mended: it went into a second piece behind the first, and a re-layout from the first piece took
    // it away as content after it).
    const std::string document =
        std::string("<fo:root") + foNamespaces +
        R"( font-size="10pt" line-height="20pt"><fo:layout-master-set><fo:simple-page-master master-name="A" )"
        R"(page-width="340pt" page-height="600pt"><fo:region-body/></fo:simple-page-master>)"
        R"(</fo:layout-master-set><fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)"
        R"(<fo:table table-layout="fixed" width="160pt"><fo:table-column column-width="80pt"/>)"
        R"(<fo:table-column column-width="80pt"/><fo:table-body>)"
        R"(<fo:table-row block-progression-dimension="200pt">)" +
        cellOfLines(1) + cellOfLines(1) + "</fo:table-row><fo:table-row>" + cellOfLines(5) + cellOfLines(5) +
        "</fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    ParsedFO parsed = parseFO(document);
    CutTable cut;
    ASSERT_NO_FATAL_FAILURE(cutIntoItsSecondRow(parsed, 2, cut));
    const std::vector<TableRowArea*>& rows = cut.rows;
    Area* flow = cut.flow;
    TableRowArea* continuation = cut.continuation;
    const auto cells = areasNamed(rows[1], name::TableCell);
    ASSERT_EQ(cells.size(), 2u);
    const auto linesOf = [](const Area* area) {
        std::vector<std::string> lines;
        for (const Area* line : areasNamed(area, name::Line))
            lines.push_back(lineText(line));
        return lines;
    };
    const std::vector<std::string> kept = linesOf(cells[1]);
    ASSERT_EQ(kept.size(), 2u);

    flow->setBPDim(230.0f);
    rows[1]->splitTableRowArea(nullptr, KeepStrength(), false, false);
    EXPECT_EQ(linesOf(cells[1]), std::vector<std::string>{"l1"});
    const auto pieces = areasNamed(continuation, name::TableCell);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getPreviousContinued(), cells[0]);
    EXPECT_EQ(pieces[1]->getPreviousContinued(), cells[1]);
    EXPECT_EQ(cells[1]->getNextContinued(), pieces[1]);
    EXPECT_EQ(linesOf(pieces[1]), (std::vector<std::string>{"l2", "l3", "l4", "l5"}));
    EXPECT_TRUE(pieces[1]->isFinished());
}
