// Rows, cells and table areas: rows stack below each other with the block spacing, cells stand in their columns as
// wide as the columns they span, a row is as tall as the cells that end in it, cells of one column line their
// first lines up on an alignment string, and the table takes its height from its rows or from its own dimension.
#include "../../support/AreaText.h"
#include "../containers/ContainerFixture.h"
#include "../css/CssDisplayFixture.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmStringWithGlyphInfo.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A fixed-layout table of two columns, 100pt and 60pt, with `attributes` on the table and `rows` inside its body.
std::string table(const std::string& attributes, const std::string& rows, const std::string& header = "")
{
    return R"(<fo:table table-layout="fixed" width="160pt" )" + attributes +
           R"(><fo:table-column column-width="100pt"/><fo:table-column column-width="60pt"/>)" + header +
           "<fo:table-body>" + rows + "</fo:table-body></fo:table>";
}

// A cell of `lines` lines of 20pt, with `attributes`.
std::string cell(int lines, const std::string& attributes = "")
{
    std::string blocks;
    for (int i = 0; i < lines; ++i)
        blocks += R"(<fo:block line-height="20pt">x</fo:block>)";
    return "<fo:table-cell " + attributes + ">" + blocks + "</fo:table-cell>";
}

std::string row(const std::string& cells, const std::string& attributes = "")
{
    return "<fo:table-row " + attributes + ">" + cells + "</fo:table-row>";
}

struct FormattedTable
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    std::vector<ZuError> errors;
    TableArea* table = nullptr;

    std::vector<TableRowArea*> rows() const
    {
        std::vector<TableRowArea*> found;
        for (Area* area : areasNamed(table, name::TableRow))
            found.push_back(zu_cast<TableRowArea>(area));
        return found;
    }
    std::vector<TableCellArea*> cells() const
    {
        std::vector<TableCellArea*> found;
        for (Area* area : areasNamed(table, name::TableCell))
            found.push_back(zu_cast<TableCellArea>(area));
        return found;
    }
};

FormattedTable format(const std::string& content)
{
    FormattedTable formatted{parseFO(pageDocument(content, 300, 600)), {}, {}, nullptr};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    if (!formatted.pages.empty())
        formatted.table = zu_cast<TableArea>(firstAreaNamed(formatted.pages[0], name::Table));
    return formatted;
}

const char* separated = R"(border-collapse="separate" border-separation.inline-progression-direction="2pt" )"
                        R"(border-separation.block-progression-direction="4pt")";

} // namespace

TEST(TableRows, RowsStackWithTheBlockSpacingAndCellsStandInTheirColumns)
{
    FormattedTable t = format(table(separated, row(cell(2) + cell(1)) + row(cell(1) + cell(1))));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 2u);
    // Each row is as tall as its tallest cell; the spacing stands before the first row and between rows.
    EXPECT_FLOAT_EQ(rows[0]->getRowOffset().value, 4.0f);
    EXPECT_FLOAT_EQ(rows[0]->getBPDimRange().value, 40.0f);
    EXPECT_FLOAT_EQ(rows[1]->getRowOffset().value, 48.0f);
    EXPECT_FLOAT_EQ(rows[1]->getBPDimRange().value, 20.0f);
    EXPECT_EQ(rows[0]->getRowGroupType(), ZuName(name::table_body));
    EXPECT_EQ(rows[1]->getTableRowNumber(), 2);

    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_FLOAT_EQ(cells[0]->getPosition(QmSide(QmSide_start)), 2.0f);
    EXPECT_FLOAT_EQ(cells[1]->getPosition(QmSide(QmSide_start)), 104.0f);
    EXPECT_FLOAT_EQ(cells[0]->getIPDimRange().value, 100.0f);
    EXPECT_FLOAT_EQ(cells[1]->getIPDimRange().value, 60.0f);
    EXPECT_EQ(cells[3]->getTableColumnNumber(), 2);
    EXPECT_EQ(cells[3]->getTableRowNumber(), 2);

    // The table ends with the spacing after its last row.
    EXPECT_FLOAT_EQ(t.table->getContentAmount().value, 72.0f);
    EXPECT_FLOAT_EQ(t.table->getBPDimRange().value, 72.0f);
}

TEST(TableRows, PaddingAndBordersNarrowTheCellAndMoveItsContent)
{
    FormattedTable t = format(table(separated, row(cell(1, R"(padding="3pt" border="1pt solid black")") + cell(1))));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_FLOAT_EQ(cells[0]->getPosition(QmSide(QmSide_start)), 2.0f + 4.0f);
    EXPECT_FLOAT_EQ(cells[0]->getPosition(QmSide(QmSide_before)), 4.0f);
    EXPECT_FLOAT_EQ(cells[0]->getIPDimRange().value, 100.0f - 8.0f);
    // The row holds the cell's content and its border and padding on both sides.
    EXPECT_FLOAT_EQ(t.rows()[0]->getBPDimRange().value, 28.0f);
}

TEST(TableRows, ACellSpanningRowsGivesItsLastRowWhatItNeedsBeyondTheRowsAbove)
{
    FormattedTable t = format(table("", row(cell(3, R"(number-rows-spanned="2")") + cell(1)) + row(cell(1))));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0]->getBPDimRange().value, 20.0f);
    EXPECT_FLOAT_EQ(rows[1]->getRowOffset().value, 20.0f);
    EXPECT_FLOAT_EQ(rows[1]->getBPDimRange().value, 40.0f);
    EXPECT_TRUE(rows[0]->hasCellSpannedWithNextRow());
    EXPECT_FALSE(rows[0]->hasCellSpannedWithPreviousRow());
    EXPECT_TRUE(rows[1]->hasCellSpannedWithPreviousRow());
    // The cell of the second row stands in the column the spanning cell leaves free, and the spanning cell
    // reaches to the bottom of its last row.
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2]->getTableColumnNumber(), 2);
    EXPECT_FLOAT_EQ(cells[0]->getBPDimRange().value, 60.0f);
    EXPECT_EQ(t.table->getOccupantTableCellArea(2, 1), cells[0]);
    EXPECT_EQ(cells[2]->getAdjacentCell(QmSide(QmSide_start), 0), cells[0]);
}

// The second row ends only a short cell spanning from the first, which that row already gives more than it needs,
// and begins a cell spanning into the third: it takes no height from either, and the third row stands below it.
TEST(TableRows, ARowWhereOnlyAShortSpanningCellEndsIsNeverShorterThanNothing)
{
    FormattedTable t = format(table("", row(cell(1, R"(number-rows-spanned="2")") + cell(3)) +
                                            row(cell(2, R"(number-rows-spanned="2")")) + row(cell(1))));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[0]->getBPDimRange().value, 60.0f);
    EXPECT_FLOAT_EQ(rows[1]->getRowOffset().value, 60.0f);
    EXPECT_FLOAT_EQ(rows[1]->getBPDimRange().value, 0.0f);
    EXPECT_FLOAT_EQ(rows[2]->getRowOffset().value, 60.0f);
    EXPECT_FLOAT_EQ(rows[2]->getBPDimRange().value, 40.0f);
    EXPECT_FLOAT_EQ(t.table->getBPDimRange().value, 100.0f);
}

TEST(TableRows, HeaderRowsComeFirstAndTheirHeightIsSummedWithTheSpacing)
{
    const std::string header = "<fo:table-header>" + row(cell(1) + cell(1)) + row(cell(1) + cell(1)) +
                               row(cell(1) + cell(1)) + "</fo:table-header>";
    FormattedTable t = format(table(separated, row(cell(1) + cell(1)), header));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0]->isTableHeader());
    EXPECT_TRUE(rows[3]->isTableBody());
    EXPECT_EQ(t.table->getTableBodyRowArea(), rows[3]);
    EXPECT_EQ(rows[3]->getPreviousTableRowArea(), rows[2]);
    EXPECT_EQ(rows[2]->getNextTableRowArea(), rows[3]);
    // Three rows of 20pt, each with 4pt of spacing.
    EXPECT_FLOAT_EQ(t.table->getTableHeaderHeight().value, 72.0f);
    EXPECT_FLOAT_EQ(rows[3]->getRowOffset().value, 4.0f + 3 * 24.0f);
    EXPECT_EQ(rows[0]->getTrait(fp::row_group).getNameValue(), ZuName(name::table_header));
}

TEST(TableRows, AnXslTableOfGivenHeightKeepsItsRowsAndTakesTheHeight)
{
    FormattedTable t = format(table(std::string(separated) + R"( height="200pt")", row(cell(1) + cell(1))));
    ASSERT_NE(t.table, nullptr);
    EXPECT_FLOAT_EQ(t.table->getBPDimRange().value, 200.0f);
    EXPECT_FLOAT_EQ(t.rows()[0]->getBPDimRange().value, 20.0f);
}

TEST(TableRows, EmptyCellsAreHiddenOnlyWithoutContent)
{
    FormattedTable t = format(table(std::string(separated) + R"( empty-cells="hide")",
                                    row("<fo:table-cell/><fo:table-cell><fo:block/></fo:table-cell>")));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0]->hasFlag(AreaFlag::Hidden));
    EXPECT_FALSE(cells[1]->hasFlag(AreaFlag::Hidden));
}

namespace {

// Where the alignment string of a cell's first line begins, from the start of the cell's content.
float stringStart(const TableCellArea* cell, const UnicodeString& string)
{
    auto* line = zu_cast<LineArea>(firstAreaNamed(cell, name::Line));
    auto* text = zu_cast<TextArea>(firstAreaNamed(cell, name::Text));
    if (!line || !text)
        return -1.0f;
    GyrFont::QmStringWithGlyphInfo* glyphs = text->getTextWithGlyphInfo();
    const int at = glyphs->getText().indexOf(string);
    const float before =
        at > 0 ? float(text->textFont().getTextFontWidthRange(text, glyphs, 0, at, false, nullptr).value) : 0.0f;
    return float(line->getContentAlignOffset()) + float(text->getPositionRange().value) + before;
}

} // namespace

TEST(TableRows, DecimalPointsOfOneColumnLineUp)
{
    const std::string aligned = R"(text-align=".")";
    FormattedTable t = format(
        table("", row("<fo:table-cell " + aligned + "><fo:block>1.5</fo:block></fo:table-cell>" + cell(1)) +
                      row("<fo:table-cell " + aligned + "><fo:block>12.345</fo:block></fo:table-cell>" + cell(1)) +
                      row("<fo:table-cell " + aligned + "><fo:block>7.25</fo:block></fo:table-cell>" + cell(1))));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 6u);
    const float first = stringStart(cells[0], ".");
    const float second = stringStart(cells[2], ".");
    const float third = stringStart(cells[4], ".");
    EXPECT_GT(first, 0.0f);
    EXPECT_NEAR(first, second, 0.01f);
    EXPECT_NEAR(first, third, 0.01f);
    // The longest fraction ends at the cell's end: the aligned block stands at the end side.
    auto* line = zu_cast<LineArea>(firstAreaNamed(cells[2], name::Line));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(float(line->getContentAlignOffset()) + float(line->getContentAmount().value),
                float(line->getIPDimRange().value), 0.01f);
}

TEST(TableRows, CellsPlacedDirectlyInABodyEndTheirRowWhereACellSaysSo)
{
    FormattedTable t = format(table("", cell(1) + cell(1, R"(ends-row="true")") + cell(2) + cell(1)));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 2u);
    // Such rows stand for their body, which generates them.
    EXPECT_EQ(rows[0]->getGeneratedByNode()->getFOName(), ZuName(name::table_body));
    EXPECT_EQ(rows[0]->getRowGroupFO(), rows[0]->getGeneratedByNode());
    EXPECT_FLOAT_EQ(rows[1]->getRowOffset().value, 20.0f);
    EXPECT_FLOAT_EQ(rows[1]->getBPDimRange().value, 40.0f);
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[2]->getTableRowNumber(), 2);
    EXPECT_EQ(cells[3]->getTableColumnNumber(), 2);
}

TEST(TableRows, ACaptionStandsBeforeOrAfterItsTableAndKeepsWithIt)
{
    for (const char* side : {"before", "bottom"}) {
        const std::string caption = std::string(R"(<fo:table-caption caption-side=")") + side +
                                    R"("><fo:block>Caption</fo:block></fo:table-caption>)";
        FormattedTable t = format("<fo:table-and-caption>" + caption + table("", row(cell(1) + cell(1))) +
                                  "</fo:table-and-caption><fo:block>After</fo:block>");
        ASSERT_FALSE(t.pages.empty()) << side;
        Area* box = firstAreaNamed(t.pages[0], name::TableAndCaption);
        ASSERT_NE(box, nullptr) << side;
        std::vector<ZuName> order;
        for (Area* child = box->getFirstChildArea(); child; child = child->getNextSiblingArea())
            order.push_back(child->getAreaName());
        const bool after = std::string(side) == "bottom";
        const std::vector<ZuName> expected = after
                                                 ? std::vector<ZuName>{name::TableViewport, name::TableCaptionViewport}
                                                 : std::vector<ZuName>{name::TableCaptionViewport, name::TableViewport};
        EXPECT_EQ(order, expected) << side;
        Area* captionBox = firstAreaNamed(box, name::TableCaptionViewport);
        ASSERT_NE(captionBox, nullptr);
        const FPName keep = after ? fp::keep_with_previous : fp::keep_with_next;
        EXPECT_EQ(captionBox->getTrait(keep).getNameValue(), ZuName(name::always)) << side;
        // Formatting goes on after the table and its caption.
        EXPECT_NE(firstAreaNamed(t.pages[0], name::Block), nullptr);
    }
}

TEST(TableRows, ColumnAndRowGroupBackgroundsAreMadeOncePerPiece)
{
    FormattedTable t = format(
        R"(<fo:table table-layout="fixed" width="314pt" border-collapse="separate" )"
        R"(border-separation.inline-progression-direction="2pt" border-separation.block-progression-direction="0pt">)"
        R"(<fo:table-column column-width="50pt" background-color="red" number-columns-spanned="2" )"
        R"(number-columns-repeated="3"/><fo:table-body background-color="yellow">)" +
        row(cell(1) + cell(1) + cell(1) + cell(1) + cell(1) + cell(1)) +
        row(cell(1) + cell(1) + cell(1) + cell(1) + cell(1) + cell(1)) + "</fo:table-body></fo:table>");
    ASSERT_NE(t.table, nullptr);
    FObject* tableFO = t.table->getGeneratedByNode();
    TableImpl* impl = tableFO->getTableImpl();
    ASSERT_NE(impl, nullptr);
    impl->makeBackgroundTableSubAreas(tableFO, t.table);
    impl->makeBackgroundTableSubAreas(tableFO, t.table);
    std::vector<Area*> columnAreas;
    std::vector<Area*> groupAreas;
    for (Area* child = t.table->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::TableColumn)
            columnAreas.push_back(child);
        if (child->getAreaName() == name::TableRowGroup)
            groupAreas.push_back(child);
    }
    // Three repetitions two columns wide, then the body over both its rows; all before the rows.
    ASSERT_EQ(columnAreas.size(), 3u);
    EXPECT_EQ(t.table->getFirstChildArea(), columnAreas[0]);
    EXPECT_FLOAT_EQ(columnAreas[0]->getPosition(QmSide(QmSide_start)), 2.0f);
    EXPECT_FLOAT_EQ(columnAreas[1]->getPosition(QmSide(QmSide_start)), 2.0f + 2 * 52.0f);
    EXPECT_FLOAT_EQ(columnAreas[0]->getIPDimRange().value, 102.0f);
    ASSERT_EQ(groupAreas.size(), 1u);
    EXPECT_FLOAT_EQ(groupAreas[0]->getBPDimRange().value, 40.0f);
}

TEST(TableRows, WithTheOptionARowSpanningCellSharesItsExtraHeightOverItsRows)
{
    FormattedTable t{
        parseFO(pageDocument(
            table("", row(cell(1) + cell(5, R"(number-rows-spanned="3")")) + row(cell(1)) + row(cell(1))), 300, 600)),
        {},
        {},
        nullptr};
    t.parsed.formatter->getSettings()->getFormatterSettings()->members().justifyRowspanHeight = true;
    t.pages = formatPages(t.parsed, &t.errors);
    ASSERT_FALSE(t.pages.empty());
    t.table = zu_cast<TableArea>(firstAreaNamed(t.pages[0], name::Table));
    ASSERT_NE(t.table, nullptr);
    std::vector<TableRowArea*> rows = t.rows();
    ASSERT_EQ(rows.size(), 3u);
    // 100pt over three rows of 20pt: the 40pt more are shared, and the last row keeps its bottom.
    EXPECT_TRUE(t.table->isRowspanJustified());
    EXPECT_NEAR(rows[0]->getBPDimRange().value, 20.0f + 40.0f / 3, 0.01f);
    EXPECT_NEAR(rows[2]->getRowOffset().value + rows[2]->getBPDimRange().value, 100.0f, 0.01f);
    // Taking it back gives every row the height of its own cells again.
    t.table->deleteRowspanHeight();
    EXPECT_FALSE(t.table->isRowspanJustified());
    EXPECT_FLOAT_EQ(rows[0]->getBPDimRange().value, 20.0f);
}

TEST(TableRows, ACellGivesUpHalfACollapsedBorderAndAWholeSeparatedOne)
{
    struct Case
    {
        const char* model;
        float share;
    };
    for (const Case& c : {Case{"collapse", 4.0f}, Case{"separate", 5.0f}}) {
        FormattedTable t = format(table(std::string(R"(border-collapse=")") + c.model + "\"",
                                        row(cell(1, R"(border-before-style="solid" border-before-width="2pt" )"
                                                    R"(padding-before="3pt")") +
                                            cell(1))));
        ASSERT_NE(t.table, nullptr) << c.model;
        std::vector<TableCellArea*> cells = t.cells();
        ASSERT_EQ(cells.size(), 2u) << c.model;
        EXPECT_FLOAT_EQ(cells[0]->getBorder2PlusPadding(QmSide(QmSide_before)), c.share) << c.model;
        EXPECT_FLOAT_EQ(cells[0]->getPosition(QmSide(QmSide_before)), c.share) << c.model;
    }
}

TEST(TableRows, ABreakDropsTheAfterBorderAndPaddingByTheirOwnConditionality)
{
    // A collapsed 4pt border gives up 2pt. Each share is asked again of the same area, in either order.
    struct Case
    {
        const char* attributes;
        float dropped;
        float kept;
    };
    for (const Case& c : {Case{"", 5.0f, 0.0f}, Case{R"(padding-after.conditionality="retain")", 2.0f, 3.0f},
                          Case{R"(border-after-width.conditionality="retain")", 3.0f, 2.0f}}) {
        FormattedTable t =
            format(table(R"(border-collapse="collapse")", row(cell(1, std::string(R"(border-after-style="solid" )"
                                                                                  R"(border-after-width.length="4pt" )"
                                                                                  R"(padding-after.length="3pt" )") +
                                                                          c.attributes) +
                                                              cell(1))));
        ASSERT_NE(t.table, nullptr) << c.attributes;
        const TableCellArea* area = t.cells().at(0);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_FLOAT_EQ(area->getBorder2PlusPaddingAfterConditional(true), c.dropped) << c.attributes;
            EXPECT_FLOAT_EQ(area->getBorder2PlusPaddingAfterConditional(false), c.kept) << c.attributes;
        }
    }
}

TEST(TableRows, CellsAlignedOnTheBaselineShareTheLowestFirstBaseline)
{
    // The second cell's first line is taller: the first cell's content moves down to its baseline, the third cell,
    // aligned at the before edge, stays.
    const std::string tall = R"(<fo:block line-height="40pt" font-size="30pt">x</fo:block>)";
    FormattedTable t = format(
        R"(<fo:table table-layout="fixed" width="240pt"><fo:table-column column-width="80pt" number-columns-repeated="3"/>)"
        "<fo:table-body>" +
        row(cell(1, R"(relative-align="baseline")") + R"(<fo:table-cell relative-align="baseline">)" + tall +
            "</fo:table-cell>" + cell(1)) +
        "</fo:table-body></fo:table>");
    ASSERT_NE(t.table, nullptr);
    std::vector<TableCellArea*> cells = t.cells();
    ASSERT_EQ(cells.size(), 3u);
    const float first =
        float(cells[0]->getFirstLineBaselineBefore().value) + cells[0]->getPadding(QmSide(QmSide_before));
    const float second =
        float(cells[1]->getFirstLineBaselineBefore().value) + cells[1]->getPadding(QmSide(QmSide_before));
    EXPECT_GT(cells[0]->getPadding(QmSide(QmSide_before)), 0.0f);
    EXPECT_NEAR(first, second, 0.01f);
    EXPECT_FLOAT_EQ(cells[2]->getPadding(QmSide(QmSide_before)), 0.0f);
}

TEST(TableRows, ARowCutOverThreePagesSettlesEveryPiece)
{
    // 70 lines of 20pt in a row that pages of 600pt share; the cell beside them has 3, and its later pieces none.
    const FormattedTable formatted = format(table("", row(cell(70) + cell(3))));
    ASSERT_EQ(formatted.pages.size(), 3u);
    const int expected[] = {30, 30, 10};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::vector<Area*> pieces = areasNamed(formatted.pages[n], name::TableRow);
        ASSERT_EQ(pieces.size(), 1u);
        const auto* piece = zu_cast<TableRowArea>(pieces[0]);
        EXPECT_FALSE(piece->isSplitPending()) << n;
        // Each piece is as tall as the lines it holds, and both cells' pieces reach its bottom.
        EXPECT_EQ(areasNamed(piece->getFirstChildArea(), name::Line).size(), std::size_t(expected[n])) << n;
        EXPECT_FLOAT_EQ(piece->getBPDimRange().value, 20.0f * float(expected[n])) << n;
        for (const Area* cell = piece->getFirstChildArea(); cell; cell = cell->getNextSiblingArea())
            EXPECT_FLOAT_EQ(cell->getBPDimRange().value, piece->getBPDimRange().value) << n;
    }
}

// Rows covered wholly by cells spanning into them from the rows above, in a table that goes on into the next body
// column: a spanning cell whose earlier pieces already hold its content gave such a row the shortfall, a negative
// height, and the rows after it stood above it, their lines over the rows before and above the top of the page,
// where a cell's words were lost from sight.
TEST(TableRows, ARowCoveredWhollyBySpanningCellsIsNeverOfNegativeHeight)
{
    for (int lines : {5, 6, 7, 8}) {
        int word = 0;
        const auto cellOf = [&word, lines](int spanned) {
            std::string text = spanned > 1
                                   ? R"(<fo:table-cell number-rows-spanned=")" + std::to_string(spanned) + R"(">)"
                                   : std::string("<fo:table-cell>");
            for (int i = 0; i < lines; ++i)
                text += "<fo:block> w" + std::to_string(word++) + "</fo:block>";
            return text + "</fo:table-cell>";
        };
        // Two columns: the first cell spans five rows, the fifth of them covered wholly (its other column by a cell
        // spanning three), and the cells that follow cover the eighth row wholly too.
        const std::string cells[] = {
            cellOf(5) + cellOf(1), cellOf(1), cellOf(1), cellOf(3), "", cellOf(4), cellOf(2), "", cellOf(1)};
        std::string rows;
        for (const std::string& inRow : cells)
            rows += row(inRow);
        std::string xml = pageDocument(R"(<fo:table table-layout="fixed" width="120pt">)"
                                       R"(<fo:table-column column-width="60pt"/><fo:table-column column-width="60pt"/>)"
                                       "<fo:table-body>" +
                                           rows + "</fo:table-body></fo:table>",
                                       300, 300, R"(font-family="Liberation Mono" line-height="20pt")");
        xml.replace(xml.find("<fo:region-body/>"), 17, R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
        ParsedFO parsed = parseFO(xml);
        const std::vector<PageViewportArea*> pages = formatPages(parsed);
        std::map<std::string, int> found;
        for (PageViewportArea* page : pages) {
            for (Area* tableRow : areasNamed(page, name::TableRow))
                EXPECT_GE(float(tableRow->getBPDimValue()), 0.0f) << lines << " lines a cell";
            // Every line stands within its column, which is the body's full height. A page rectangle is a corner
            // and signed extents.
            const auto span = [](const Area* area) {
                const ZuAreaRect rect = area->getPageRect();
                const float top = float(rect.top), height = float(rect.bottom);
                return std::pair(std::min(top, top + height), std::max(top, top + height));
            };
            for (Area* column : areasNamed(page, name::ColumnRef)) {
                const auto room = span(column);
                for (Area* line : areasNamed(column, name::Line)) {
                    const auto at = span(line);
                    EXPECT_GE(at.first, room.first - 0.01f) << lines << " lines: " << lineText(line);
                    EXPECT_LE(at.second, room.second + 0.01f) << lines << " lines: " << lineText(line);
                    std::istringstream words(lineText(line));
                    for (std::string w; words >> w;)
                        ++found[w];
                }
            }
        }
        for (int i = 0; i < word; ++i)
            EXPECT_EQ(found["w" + std::to_string(i)], 1) << lines << " lines a cell: w" << i;
    }
}

// A cell aligned at the middle or the after edge is placed by its row's height, but where the row cannot be cut
// and runs past the page (beside a box taller than the page) it is aligned in the part of the row on the page:
// aligned in the whole row its line stood below the page, where it was never seen. In a row that fits the page it
// is aligned in the whole row.
TEST(TableRows, AnAlignedCellBesideARowTallerThanThePageStaysOnThePage)
{
    const float pageFoot = 600.0f;
    for (const char* align : {"center", "after"}) {
        for (int besideHeight : {900, 100}) {
            const std::string tall = R"(<fo:table-cell><fo:block-container height=")" + std::to_string(besideHeight) +
                                     R"(pt"><fo:block>x</fo:block></fo:block-container></fo:table-cell>)";
            FormattedTable t =
                format(table("", row(cell(1, std::string(R"(display-align=")") + align + R"(")") + tall)));
            ASSERT_NE(t.table, nullptr) << align;
            std::vector<TableCellArea*> cells = t.cells();
            ASSERT_EQ(cells.size(), 2u) << align;
            const Area* block = firstAreaNamed(cells[0], name::Block);
            ASSERT_NE(block, nullptr) << align;
            const Edges cellEdges = pageEdges(cells[0]);
            const float bottom = std::min(cellEdges.bottom, pageFoot);
            const float expected = std::string(align) == "after" ? bottom : (cellEdges.top + bottom + 20.0f) / 2.0f;
            EXPECT_GT(cellEdges.bottom - cellEdges.top, besideHeight - 0.01f) << align;
            EXPECT_NEAR(pageEdges(block).bottom, expected, 0.01f) << align << " beside " << besideHeight << "pt";
        }
    }
}

// A CSS cell that clips its content is aligned by its own viewport, in the same part of the row on the page as a
// cell that does not: aligned in the whole row, its line stood below the page and was lost.
TEST(TableRows, AnAlignedClippedCellBesideARowTallerThanThePageStaysOnThePage)
{
    for (const char* align : {"middle", "bottom"}) {
        std::map<std::string, float> lineTop;
        for (const char* overflow : {"visible", "hidden"}) {
            ParsedFO parsed = parseCssInFlow(
                std::string("table { display: table } tr { display: table-row } div { display: block } "
                            "td { display: table-cell; overflow: ") +
                    overflow + " } td, div { font-size: 10pt; line-height: 20pt }",
                std::string(R"(<table><tr><td style="vertical-align: )") + align +
                    R"(">x</td><td><div style="height: 900pt; break-inside: avoid">t</div></td></tr></table>)",
                300, 600);
            std::vector<ZuError> errors;
            std::vector<PageViewportArea*> pages = formatPages(parsed, &errors);
            ASSERT_FALSE(pages.empty()) << align << " " << overflow;
            const Area* cell = firstAreaNamed(pages[0], name::TableCell);
            ASSERT_NE(cell, nullptr) << align << " " << overflow;
            const Area* line = firstAreaNamed(cell, name::Line);
            ASSERT_NE(line, nullptr) << align << " " << overflow;
            const Edges lineEdges = pageEdges(line);
            ASSERT_GT(pageEdges(cell).bottom, 600.0f) << align << " " << overflow;
            EXPECT_GT(lineEdges.top, 200.0f) << align << " " << overflow;
            EXPECT_LE(lineEdges.bottom, 600.0f) << align << " " << overflow;
            lineTop[overflow] = lineEdges.top;
        }
        EXPECT_NEAR(lineTop["hidden"], lineTop["visible"], 0.01f) << align;
    }
}
