// Fitting columns to their table: fixed and proportional widths, automatic layout from measured cells, spans that
// need more than their columns, and the widths and positions that later layout reads.
#include "TableFixture.h"
#include "areas/AreaFlags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace {

std::string table(const std::string& columns, const std::string& content, const std::string& attributes)
{
    return "<fo:table " + attributes + ">" + columns + content + "</fo:table>";
}

std::string column(const std::string& width, const std::string& more = "")
{
    return R"(<fo:table-column column-width=")" + width + R"(" )" + more + "/>";
}

std::string oneRow(int cells)
{
    std::vector<std::string> row;
    row.reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        row.push_back(cell("x"));
    return body({row});
}

} // namespace

TEST(TableWidths, ProportionalColumnsShareWhatTheFixedColumnsLeave)
{
    auto formatted = formatTables(
        table(column("40pt") + column("proportional-column-width(1)") + column("proportional-column-width(3)"),
              oneRow(3), R"(table-layout="fixed" width="100%")") +
        table(column("proportional-column-width(1)", R"(number-columns-repeated="4")"), oneRow(4),
              R"(table-layout="fixed" width="160pt")"));
    EXPECT_THAT(formatted.columnWidths(0), ElementsAre(FloatNear(40, 0.01), FloatNear(30, 0.01), FloatNear(90, 0.01)));
    EXPECT_THAT(formatted.columnWidths(1),
                ElementsAre(FloatNear(40, 0.01), FloatNear(40, 0.01), FloatNear(40, 0.01), FloatNear(40, 0.01)));
    // Nothing is reported about the function any more.
    EXPECT_EQ(formatted.count(static_cast<std::uint32_t>(QmEngineErrorCode::InvalidPropertyValue)), 0);
}

TEST(TableWidths, FixedColumnsWiderThanTheTableLeaveProportionalColumnsNothing)
{
    auto formatted = formatTables(table(column("120pt") + column("proportional-column-width(1)"), oneRow(2),
                                        R"(table-layout="fixed" width="100pt")"));
    EXPECT_THAT(formatted.columnWidths(), ElementsAre(FloatNear(120, 0.01), FloatNear(0, 0.01)));
    // The table is as wide as its columns.
    std::vector<Area*> tables = areasNamed(formatted.pages.at(0), ZuCommonNS::name::Table);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NEAR(tables[0]->getIPDimRange().value, 120.0f, 0.01);
}

TEST(TableWidths, ATableWiderThanItsColumnsWidensTheColumnsThatAreNotFixed)
{
    struct Case
    {
        const char* what;
        std::string columns;
        std::vector<std::string> cells;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"every column is fixed: all grow by their widths",
         column("100pt") + column("50pt"),
         {cell("a"), cell("b")},
         {200, 100}},
        {"only the open column grows",
         column("100pt") + column("50pt"),
         {cell("a"), cell("b"), cell("c", R"(inline-progression-dimension="30pt")")},
         {100, 50, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto formatted = formatTables(table(c.columns, body({c.cells}), R"(width="300pt")"));
        std::vector<float> widths = formatted.columnWidths();
        ASSERT_EQ(widths.size(), c.widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 0.01) << "column " << i + 1;
    }
}

TEST(TableWidths, AutomaticLayoutGivesEachColumnItsWidestCell)
{
    // Both fit: each column takes the width its content needs, and the table the sum.
    auto formatted = formatTables(table("", body({{cell("aaaa"), cell("b")}, {cell("a"), cell("bbbbbbbb")}}), ""));
    std::vector<float> widths = formatted.columnWidths();
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[0], 0.0f);
    EXPECT_GT(widths[1], widths[0] * 1.5f);
    EXPECT_LT(widths[0] + widths[1], 160.0f);
    // Every cell of the two rows was measured.
    EXPECT_GT(formatted.cellAt(2, 2)->widths().contentAmount, 0.0f);
    EXPECT_NEAR(widths[1], formatted.cellAt(2, 2)->widths().maxWidth, 0.01);
}

TEST(TableWidths, ACellsMinimumWidthIsItsWidestWord)
{
    // Measured at no width, the lines break between words only, although a word too long for a real line may be
    // broken inside.
    auto formatted = formatTables(table(
        "", body({{cell("unbroken"), cell("eeee eeee eeee eeee")}, {cell("eeee"), cell("x")}}), R"(width="160pt")"));
    const TableCellImpl::Widths& word = formatted.cellAt(1, 1)->widths();
    EXPECT_GT(word.minWidth, 0.0f);
    EXPECT_NEAR(word.minWidth, word.maxWidth, 0.01);
    EXPECT_NEAR(formatted.cellAt(1, 2)->widths().minWidth, formatted.cellAt(2, 1)->widths().maxWidth, 0.01);
    EXPECT_GE(formatted.columnWidths()[0], word.minWidth - 0.01f);
}

TEST(TableWidths, AFixedTableWithoutWidthSharesTheRoomAmongColumnsWithoutWidth)
{
    // No trial layout: a cell without a width may take from nothing to 1000mm, and each weighs the same.
    auto formatted =
        formatTables(table("", body({{cell("aa"), cell("b", R"(inline-progression-dimension="30pt")"), cell("cc")}}),
                           R"(table-layout="fixed")"));
    EXPECT_THAT(formatted.columnWidths(), ElementsAre(FloatNear(65, 0.01), FloatNear(30, 0.01), FloatNear(65, 0.01)));
    EXPECT_EQ(formatted.cellAt(1, 1)->widths().contentAmount, 1.0f);
}

TEST(TableWidths, TheAutomaticLayoutLimitStopsMeasuring)
{
    std::vector<std::vector<std::string>> rows(6, std::vector<std::string>{cell("word")});
    struct Case
    {
        const char* what;
        const char* attributes;
        int measuredRows;
    };
    const Case cases[] = {
        {"three rows", R"(kzn:table-auto-layout-limit="3")", 3},
        {"no limit", R"(kzn:table-auto-layout-limit="0")", 6},
        {"the option's limit", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto formatted = formatTables(table("", body(rows), c.attributes));
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(formatted.cellAt(row, 1)->widths().contentAmount > 0.0f, row <= c.measuredRows) << "row " << row;
    }
}

TEST(TableWidths, ASpanningCellGivesItsExtraMinimumToTheColumnsNotFixed)
{
    // The first row's cells are 20pt and 30pt; the second row's cell spans both and needs 70pt.
    const std::string rows = body(
        {{cell("a", R"(inline-progression-dimension="20pt")"), cell("b", R"(inline-progression-dimension="30pt")")},
         {cell("c", R"(number-columns-spanned="2" inline-progression-dimension="70pt")")}});
    auto open = formatTables(table("", rows, R"(width="70pt")"));
    EXPECT_THAT(open.columnWidths(), ElementsAre(FloatNear(30, 0.01), FloatNear(40, 0.01)));
    auto oneFixed = formatTables(table(column("20pt") + R"(<fo:table-column/>)", rows, R"(width="70pt")"));
    EXPECT_THAT(oneFixed.columnWidths(), ElementsAre(FloatNear(20, 0.01), FloatNear(50, 0.01)));
}

TEST(TableWidths, ColumnPositionsCountTheSpacingBetweenColumns)
{
    auto formatted = formatTables(table(column("50pt") + column("70pt") + column("30pt"), oneRow(3),
                                        R"(table-layout="fixed" width="158pt" border-collapse="separate" )"
                                        R"(border-separation="2pt")"));
    const FObject* t = formatted.table();
    TableImpl& impl = formatted.impl();
    EXPECT_NEAR(impl.getTableColumnPosition(t, 1), 2.0f, 0.01);
    EXPECT_NEAR(impl.getTableColumnPosition(t, 3), 126.0f, 0.01);
    EXPECT_NEAR(impl.getTableColumnWidth(t, 1, 2), 122.0f, 0.01);
    // A span past the last column ends there.
    EXPECT_NEAR(impl.getTableColumnWidth(t, 2, 5), 102.0f, 0.01);
    EXPECT_EQ(impl.getTableColumnWidth(t, 4, 1), 0.0f);
}

// A percentage width is a length of the room the table starts in, for every table that starts: two tables written
// alike, the second starting on a narrower page, each take the width of their own page. The second took the
// first's, given with the refinement that the two share, and ran off its page.
TEST(TableWidths, APercentageWidthIsTakenFromThePageEachTableStartsOn)
{
    std::string rows;
    for (int i = 0; i < 6; ++i)
        rows += "<fo:table-row>" + cell("r" + std::to_string(i)) + "</fo:table-row>";
    const std::string alike =
        table(column("proportional-column-width(1)"), "<fo:table-body>" + rows + "</fo:table-body>",
              R"(table-layout="fixed" width="100%")");
    // Pages with room for five rows: the first table fills the first page, the second starts on the next.
    const FormattedTables formatted = formatOnPagesOfTwoWidths(alike + alike, 300, 160, 62);
    std::vector<std::pair<const FObject*, float>> starts;
    for (PageViewportArea* page : formatted.pages)
        for (Area* viewport : areasNamed(page, ZuCommonNS::name::TableViewport))
            if (!viewport->hasFlag(AreaFlag::HasPrevious))
                starts.emplace_back(viewport->getGeneratedByNode(), float(viewport->getIPDimRange().value));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[0].first, starts[1].first);
    EXPECT_FLOAT_EQ(starts[0].second, 300.0f);
    EXPECT_FLOAT_EQ(starts[1].second, 160.0f);
}
