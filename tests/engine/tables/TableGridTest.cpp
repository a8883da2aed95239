// Counting tables into their occupant grid: where cells land, what spans cover, empty cells, overlaps and the
// limits that keep absurd numbers from taking the machine.
#include "HostPulling.h"
#include "TableFixture.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

constexpr auto overlapped = static_cast<std::uint32_t>(QmEngineErrorCode::OverlappedTableCell);
constexpr auto invalidValue = static_cast<std::uint32_t>(QmEngineErrorCode::InvalidPropertyValue);

std::string table(const std::string& content, const std::string& attributes = "")
{
    return "<fo:table " + attributes + ">" + content + "</fo:table>";
}

} // namespace

TEST(TableGrid, CellsTakeTheNextFreeColumnBesideRowSpans)
{
    // Row 1: a (2 rows), b; row 2: c goes to column 2, past a.
    auto formatted = formatTables(table(body({{cell("a", R"(number-rows-spanned="2")"), cell("b")}, {cell("c")}})));
    TableImpl& impl = formatted.impl();
    EXPECT_EQ(impl.getRowCount(), 2);
    EXPECT_EQ(impl.getColumnCount(), 2);
    const TableCellImpl* a = formatted.cellAt(2, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getRowNumber(), 1);
    EXPECT_EQ(a->getRowSpan(), 2);
    ASSERT_TRUE(formatted.cellAt(2, 2));
    EXPECT_EQ(formatted.cellAt(2, 2)->getColumnNumber(), 2);
    EXPECT_EQ(formatted.count(overlapped), 0);
}

TEST(TableGrid, ShortRowsAndWideCellsAreFilledWithEmptyCells)
{
    // The second row has one cell; a third row holds a cell in column 4, past the two declared columns.
    auto formatted =
        formatTables(table(R"(<fo:table-column/><fo:table-column/>)" +
                           body({{cell("a"), cell("b")}, {cell("c")}, {cell("d", R"(column-number="4")")}})));
    TableImpl& impl = formatted.impl();
    EXPECT_EQ(impl.getColumnCount(), 4);
    EXPECT_EQ(impl.getColumnRecords().size(), 4u);
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_TRUE(formatted.cellAt(row, column)) << "row " << row << " column " << column;
    // The generated cells are empty and hide their empty cells.
    const FObject* generated = TableImpl::getOccupantFOTableCell(formatted.table(), 2, 2);
    EXPECT_EQ(generated->getTableCellImpl()->getEmptyState(), 1);
    EXPECT_EQ(generated->getParentFO(), TableImpl::getOccupantFOTableCell(formatted.table(), 2, 1)->getParentFO());
}

TEST(TableGrid, ACellWrittenOverAPlacedCellIsReportedOnceWithItsSlot)
{
    // a spans rows 1 and 2 in column 3; b asks for column 3 in row 2.
    auto formatted = formatTables(table(body({{cell("x"), cell("y"), cell("a", R"(number-rows-spanned="2")")},
                                              {cell("p"), cell("q"), cell("b", R"(column-number="3")")}})));
    ASSERT_EQ(formatted.count(overlapped), 1);
    EXPECT_NE(formatted.first(overlapped)->getMessage().indexOf(u"row=2 col=3"), -1);
    // The grid itself: a cell written over one placed before is reported; one written again where it stands is not.
    FObject* t = formatted.table();
    TableImpl& impl = formatted.impl();
    FObject* a = TableImpl::getOccupantFOTableCell(t, 1, 3);
    FObject* b = TableImpl::getOccupantFOTableCell(t, 2, 3);
    ASSERT_TRUE(a && b && a != b);
    impl.setOccupantFOTableCell(t, 1, 3, a);
    impl.setOccupantFOTableCell(t, 2, 3, a);
    impl.setOccupantFOTableCell(t, 2, 3, a); // written again where it stands: no overlap
    impl.setOccupantFOTableCell(t, 2, 3, b);
    std::vector<ZuError> errors = formatted.parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), overlapped);
    EXPECT_NE(errors[0].getMessage().indexOf(u"row=2 col=3"), -1) << utf8(errors[0].getMessage());
    EXPECT_EQ(TableImpl::getOccupantFOTableCell(t, 2, 3), b);
    // Emptied slots read as empty, and an emptied row goes.
    for (int column = 1; column <= 3; ++column)
        impl.setOccupantFOTableCell(t, 2, column, nullptr);
    EXPECT_EQ(TableImpl::getOccupantFOTableCell(t, 2, 1), nullptr);
    EXPECT_EQ(TableImpl::getOccupantFOTableCell(t, 1, 3), a);
}

TEST(TableGrid, AbsurdSpansAndColumnNumbersAreBounded)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        int columns;
        int warnings;
    };
    const Case cases[] = {
        {"a row span past the body ends with the body", R"(number-rows-spanned="2000000000")", 1, 0},
        {"a column span is capped", R"(number-columns-spanned="2000000000")", TableImpl::s_maxColumns, 1},
        {"a column number is capped", R"(column-number="2000000000")", TableImpl::s_maxColumns, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fixed layout: thousands of empty cells are not measured.
        auto formatted =
            formatTables(table(body({{cell("a", c.attributes)}}), R"(table-layout="fixed" width="160pt")"));
        EXPECT_EQ(formatted.impl().getColumnCount(), c.columns);
        EXPECT_EQ(formatted.count(invalidValue), c.warnings);
        EXPECT_EQ(formatted.impl().getRowCount(), 1);
    }
    // In a body of three rows the span covers the three.
    auto spanning = formatTables(
        table(body({{cell("a", R"(number-rows-spanned="2000000000")"), cell("b")}, {cell("c")}, {cell("d")}})));
    EXPECT_EQ(spanning.cellAt(1, 1)->getRowSpan(), 3);
    EXPECT_EQ(spanning.cellAt(3, 2)->getColumnNumber(), 2);
    EXPECT_EQ(spanning.impl().getRowCount(), 3);
}

TEST(TableGrid, EveryCappedOrOverlappingCellIsReportedThoughTheCellsBeforeItWereFreedWithTheirPages)
{
    // Pulled as the host pulls them, the pages and their cells are freed as the table goes on, and a cell made later
    // may take the place of a freed one: it is another cell, with a report of its own.
    struct Case
    {
        const char* name;
        const char* attributes;
        std::uint32_t code;
    };
    for (const Case& c : {Case{"cut span", R"(number-columns-spanned="2000")", invalidValue},
                          Case{"overlap", R"(column-number="1")", overlapped}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= 100; ++r)
            rows.push_back({cell("r" + std::to_string(r)), cell("x", c.attributes)});
        const std::string text = pageDocument(
            table(R"(<fo:table-column column-width="50pt"/>)" + body(rows), R"(table-layout="fixed" width="160pt")"),
            160, 200);
        HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, text, u"file:///freed.fo");
        Formatter& formatter = *document.formatter;
        formatter.startFormatting();
        int pages = 0;
        int reports = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            if (Area* page = formatter.nextPage()) {
                ++pages;
                handBack(formatter, *page);
                continue;
            }
            if (!formatter.hasError())
                break;
            while (formatter.hasError())
                reports += formatter.popError().getCode() == c.code ? 1 : 0;
        }
        EXPECT_GT(pages, 5);
        EXPECT_EQ(reports, 100);
    }
}

TEST(TableGrid, AnInvalidValueOnACellIsReportedOnce)
{
    // Counting refines the cells before layout, in a trial that hears no layout warning; the cell's attribute is
    // dropped there, so the count's report is the only one there can be.
    for (const char* layout : {R"(table-layout="fixed" width="160pt")", ""})
        for (const char* attributes : {R"(display-align="sideways")", R"(padding-before="red")"}) {
            SCOPED_TRACE(std::string(layout) + " " + attributes);
            auto formatted = formatTables(table(body({{cell("a", attributes), cell("b")}, {cell("c")}}), layout));
            EXPECT_EQ(formatted.count(invalidValue), 1);
        }
}

TEST(TableGrid, TheRowsATableMarkerIsNumberedForAreBounded)
{
    // The header's retrieve point stands for its rows; the body is numbered after them.
    auto formatted = formatTables(table(R"(<fo:table-header><fo:retrieve-table-marker retrieve-class-name="row" )"
                                        R"(kzn:retrieve-table-marker-rows="2000000000"/></fo:table-header>)" +
                                            body({{cell(R"(<fo:marker marker-class-name="row">m</fo:marker>r1)")}}),
                                        R"(table-layout="fixed" width="160pt")"));
    EXPECT_EQ(formatted.impl().getFirstBodyRow(), 1 + TableImpl::s_maxReservedRows);
    EXPECT_EQ(formatted.count(invalidValue), 1);
}

TEST(TableGrid, SpansBelowOneCountAsOneAndColumnNumbersBelowOneAreIgnored)
{
    auto formatted =
        formatTables(table(body({{cell("a", R"(number-columns-spanned="0")"), cell("b", R"(column-number="0")")}})));
    EXPECT_EQ(formatted.cellAt(1, 1)->getColumnSpan(), 1);
    EXPECT_EQ(formatted.cellAt(1, 2)->getColumnNumber(), 2);
}

TEST(TableGrid, BareCellsMakeRowsByStartsAndEndsAndStayWhereTheyAre)
{
    auto formatted = formatTables(table("<fo:table-body>" + cell("a") + cell("b", R"(ends-row="true")") + cell("c") +
                                        cell("d", R"(starts-row="true")") + "</fo:table-body>"));
    TableImpl& impl = formatted.impl();
    EXPECT_EQ(impl.getRowCount(), 3);
    EXPECT_EQ(formatted.cellAt(1, 2)->getColumnNumber(), 2);
    EXPECT_EQ(formatted.cellAt(2, 1)->getRowNumber(), 2);
    EXPECT_EQ(formatted.cellAt(3, 1)->getRowNumber(), 3);
    // Counted again, a cell keeps its own slot rather than moving past itself.
    FObject* table = formatted.table();
    FObject* c = TableImpl::getOccupantFOTableCell(table, 2, 1);
    EXPECT_EQ(impl.countTableRowsSub(table, c, 2, 1), 2);
    EXPECT_EQ(formatted.count(overlapped), 0);
}

TEST(TableGrid, RowGroupsAndTheLayoutOrderOfRows)
{
    // Header row 1, footer row 2 (numbered before the bodies), body rows 3 and 4, a second body with row 5.
    auto formatted = formatTables(table(body({{cell("h")}}, "table-header") + body({{cell("f")}}, "table-footer") +
                                        body({{cell("b1")}, {cell("b2")}}) + body({{cell("c1")}})));
    const FObject* t = formatted.table();
    TableImpl& impl = formatted.impl();
    EXPECT_EQ(impl.getFirstFooterRow(), 2);
    EXPECT_EQ(impl.getFirstBodyRow(), 3);
    EXPECT_EQ(impl.getRowGroupFO(t, 1), TableImpl::getFOTableHeader(t));
    EXPECT_EQ(impl.getRowGroupFO(t, 2), TableImpl::getFOTableFooter(t));
    EXPECT_EQ(impl.getRowGroupFO(t, 3), TableImpl::getFOTableBody(t));
    EXPECT_NE(impl.getRowGroupFO(t, 5), impl.getRowGroupFO(t, 4));
    // Header, then the bodies, then the footer.
    EXPECT_EQ(impl.advanceRowNumber(t, 1, 1), 3);
    EXPECT_EQ(impl.advanceRowNumber(t, 5, 1), 2);
    EXPECT_EQ(impl.advanceRowNumber(t, 2, 1), 0);
    EXPECT_EQ(impl.advanceRowNumber(t, 3, -1), 1);
    EXPECT_EQ(impl.advanceRowNumber(t, 2, -1), 5);
    EXPECT_TRUE(impl.isFirstRowNumberInRowGroup(t, 5));
    EXPECT_FALSE(impl.isFirstRowNumberInRowGroup(t, 4));
    EXPECT_TRUE(impl.isLastRowNumberInRowGroup(t, 4));
    EXPECT_FALSE(impl.isLastRowNumberInRowGroup(t, 3));
    EXPECT_TRUE(impl.isLastRowNumber(t, 2));
    EXPECT_EQ(impl.getFOTableRow(t, 4)->getTableRowNumber(), 4);
}

TEST(TableGrid, ColumnsAreFoundByWhereTheirRepetitionsStartAndEnd)
{
    // Column 1 alone, then one element repeated for columns 2 to 4.
    auto formatted = formatTables(table(R"(<fo:table-column column-width="20pt"/>)"
                                        R"(<fo:table-column column-width="30pt" number-columns-repeated="3"/>)" +
                                        body({{cell("a"), cell("b"), cell("c"), cell("d")}})));
    const FObject* t = formatted.table();
    TableImpl& impl = formatted.impl();
    const FObject* first = impl.getFOTableColumn(t, 1, 1, false, false, false);
    const FObject* repeated = impl.getFOTableColumn(t, 3, 1, false, false, false);
    ASSERT_TRUE(first && repeated);
    EXPECT_NE(first, repeated);
    EXPECT_EQ(impl.getFOTableColumn(t, 4, 1, false, false, false), repeated);
    EXPECT_EQ(impl.getFOTableColumn(t, 5, 1, false, false, false), nullptr);
    EXPECT_EQ(impl.getFOTableColumn2(t, 0, 2, 1), repeated);
    // A cell reads what its column gives.
    EXPECT_EQ(TableImpl::getOccupantFOTableCell(t, 1, 3)->findTableColumn(), repeated);
}

TEST(TableGrid, ACellAnswersTheTableItStandsInAfterItsRowMoves)
{
    auto formatted = formatTables(table(body({{cell("a")}})) + table(body({{cell("b")}})));
    FObject* cell = FormattedTables::nth(formatted.table(0), ZuCommonNS::name::table_cell, 0);
    ASSERT_TRUE(cell);
    const TableCellImpl* impl = cell->getTableCellImpl();
    EXPECT_EQ(impl->getFOTable(cell), formatted.table(0));
    EXPECT_EQ(impl->getFOTable(cell), formatted.table(0));
    // The row goes over to the second table's body, the cell with it.
    FObject* row = cell->getParentFO();
    FObject* otherBody = FormattedTables::nth(formatted.table(1), ZuCommonNS::name::table_body, 0);
    ASSERT_TRUE(row && otherBody);
    ZuCommonNS::ZuPtr<FObject> hold = row;
    row->getParentNode()->removeChild(row);
    otherBody->appendChild(row);
    EXPECT_EQ(impl->getFOTable(cell), formatted.table(1));
}

TEST(TableGrid, RowsEmptiedAtEitherEndOrBetweenAnswerNothingAndTheOthersKeepTheirCells)
{
    auto formatted = formatTables(table(body({{cell("a"), cell("b")}})));
    FObject* a = TableImpl::getOccupantFOTableCell(formatted.table(), 1, 1);
    FObject* b = TableImpl::getOccupantFOTableCell(formatted.table(), 1, 2);
    ASSERT_TRUE(a && b);

    TableImpl::OccupantTableRow grid;
    for (int row = 5; row <= 8; ++row)
        grid.set(row, row % 2 ? 2 : 1, row % 2 ? b : a, true);
    grid.set(5, 2, nullptr, true);  // the first row held
    grid.set(6, 2, nullptr, true);  // a column past the row's slots
    grid.set(7, 2, nullptr, true);  // a row between two held ones
    grid.set(12, 1, nullptr, true); // a row never held
    EXPECT_EQ(grid.getRowCount(), 12);
    grid.set(2, 2, b, true); // below the first row held
    const struct
    {
        int row, column;
        FObject* cell;
    } expected[] = {{1, 1, nullptr}, {2, 1, nullptr}, {2, 2, b},       {3, 2, nullptr}, {5, 1, nullptr},
                    {6, 1, a},       {6, 2, nullptr}, {7, 2, nullptr}, {8, 1, a},       {9, 1, nullptr}};
    for (const auto& slot : expected)
        EXPECT_EQ(grid.get(slot.row, slot.column), slot.cell) << "row " << slot.row << " column " << slot.column;

    grid.resize(6);
    EXPECT_EQ(grid.get(8, 1), nullptr);
    EXPECT_EQ(grid.get(6, 1), a);
    grid.set(6, 1, nullptr, true);
    grid.set(2, 2, nullptr, true);
    EXPECT_EQ(grid.get(2, 2), nullptr);
    grid.set(4, 1, a, true); // the grid is empty again
    EXPECT_EQ(grid.get(4, 1), a);
    EXPECT_EQ(grid.get(2, 2), nullptr);
}
