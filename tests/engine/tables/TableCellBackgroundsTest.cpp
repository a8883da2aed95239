// The background a cell shows: its own; without one, with collapsed borders, a spanning cell (or a cell beside one
// reaching down from the row above) takes its row's or its column's, and with separate borders every cell takes
// its row's, else that of a column element that covers its first column, in CSS a column's group standing in.
#include "../css/CssDisplayFixture.h"
#include "TableFixture.h"
#include "areas/Area.h"
#include "tables/TableColumnImpl.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The cell area that starts at a row and column, on any page.
const Area* cellArea(const std::vector<PageViewportArea*>& pages, int row, int column)
{
    // Pages are searched in order and the first match is returned, so a cell with areas on several
    // pages is answered by the earliest.
    for (const PageViewportArea* page : pages)
        for (const Area* cell : areasNamed(page, name::TableCell))
            if (cell->getTableRowNumber() == row && cell->getTableColumnNumber() == column)
                return cell;
    // A slot that a span covers without starting there ends here too, so callers must check for
    // null.
    return nullptr;
}

// Answers the element name of whatever supplies the cell's background, such as "table-row", which
// the cases compare as text.
std::string setupName(const std::vector<PageViewportArea*>& pages, int row, int column)
{
    const Area* cell = cellArea(pages, row, column);
    // A missing area becomes a string that matches no expected name, so the check fails with a
    // readable value instead of dereferencing null.
    return cell ? utf8(cell->getBackgroundSetupName().toString()) : "no cell";
}

// The attributes are spliced into the still open start tag, which is why the literal before them
// ends in a space. All rows go into one plain table-body, so a case that needs a background on the
// body has to write out its own table.
std::string threeColumnTable(const std::string& tableAttributes, const std::string& columns, const std::string& rows)
{
    return R"(<fo:table table-layout="fixed" width="150pt" )" + tableAttributes + ">" + columns + "<fo:table-body>" +
           rows + "</fo:table-body></fo:table>";
}

// One element repeated three times gives 3 x 50pt = 150pt, the width of the table. It has no
// background, so with these columns only the cell, row or body can supply one.
const std::string kPlainColumns = R"(<fo:table-column column-width="50pt" number-columns-repeated="3"/>)";
// Cases that pass no attribute instead rely on the XSL-FO initial value, which is collapsed
// borders.
const std::string kSeparate = R"(border-collapse="separate")";

// Rows and columns count from 1.
struct Case
{
    const char* what;
    std::string table;
    int row, column;
    // "table-cell" is also the answer when nothing supplies a background, so it does not prove
    // that the cell has one.
    const char* shown;
};

TEST(TableCellBackgrounds, ACellShowsItsOwnItsRowsOrAColumnsBackgroundByHowItSpans)
{
    const std::string yellowRow = R"(<fo:table-row background-color="yellow">)";
    // Cell a holds column 1 of both rows, so d and e land in columns 2 and 3 and slot (2, 2) is d.
    // Both rows are yellow, so the different answers for b, a and d come from how each cell spans
    // or what it stands beside, not from the rows.
    const std::string spanningFirstCell = yellowRow + cell("a", R"(number-rows-spanned="2")") + cell("b") + cell("c") +
                                          "</fo:table-row>" + yellowRow + cell("d") + cell("e") + "</fo:table-row>";
    // Cases that expect a column use rows without a background, since a coloured row would be
    // taken first. In the two-wide case the second element covers columns 2 and 3, so the cell in
    // column 3 has to find an element that starts before it.
    const Case cases[] = {
        {"collapsed, a plain cell in a coloured row shows its own",
         threeColumnTable("", kPlainColumns, spanningFirstCell), 1, 2, "table-cell"},
        {"collapsed, a cell spanning rows shows its row's", threeColumnTable("", kPlainColumns, spanningFirstCell), 1,
         1, "table-row"},
        {"collapsed, a cell beside one from the row above shows its row's",
         threeColumnTable("", kPlainColumns, spanningFirstCell), 2, 2, "table-row"},
        {"collapsed, a cell spanning columns in one row keeps its own",
         threeColumnTable("", kPlainColumns,
                          yellowRow + cell("a", R"(number-columns-spanned="2")") + cell("b") + "</fo:table-row>"),
         1, 1, "table-cell"},
        {"collapsed, a spanning cell in a plain row shows its column's",
         threeColumnTable("",
                          R"(<fo:table-column column-width="100pt" number-columns-spanned="2" )"
                          R"(background-color="red"/><fo:table-column column-width="50pt"/>)",
                          "<fo:table-row>" + cell("a", R"(number-columns-spanned="2")") + cell("b") +
                              "</fo:table-row>"),
         1, 1, "table-column"},
        {"a cell's own background comes first",
         threeColumnTable(kSeparate, kPlainColumns,
                          yellowRow + cell("a", R"(background-color="blue")") + cell("b") + cell("c") +
                              "</fo:table-row>"),
         1, 1, "table-cell"},
        {"separate, a plain cell shows its row's",
         threeColumnTable(kSeparate, kPlainColumns, yellowRow + cell("a") + cell("b") + cell("c") + "</fo:table-row>"),
         1, 3, "table-row"},
        {"separate, a row without one passes its group's on",
         R"(<fo:table table-layout="fixed" width="150pt" border-collapse="separate">)" + kPlainColumns +
             R"(<fo:table-body background-color="green"><fo:table-row>)" + cell("a") + cell("b") + cell("c") +
             "</fo:table-row></fo:table-body></fo:table>",
         1, 2, "table-body"},
        {"separate, the cell in the last column finds a column two wide that covers it",
         threeColumnTable(kSeparate,
                          R"(<fo:table-column column-width="50pt"/><fo:table-column column-width="50pt" )"
                          R"(number-columns-spanned="2" background-color="red"/>)",
                          "<fo:table-row>" + cell("a") + cell("b") + cell("c") + "</fo:table-row>"),
         1, 3, "table-column"},
        {"separate, no column with a background leaves the cell its own",
         threeColumnTable(kSeparate, kPlainColumns,
                          "<fo:table-row>" + cell("a") + cell("b") + cell("c") + "</fo:table-row>"),
         1, 2, "table-cell"},
    };
    for (const Case& c : cases) {
        FormattedTables t = formatTables(c.table);
        // A mismatch does not stop the loop, so the description is what tells the failing case
        // apart.
        EXPECT_EQ(setupName(t.pages, c.row, c.column), c.shown) << c.what;
    }
}

// The column search finds the one column element that covers the cell, starting before it.
TEST(TableCellBackgrounds, WithSeparateBordersTheCoveringColumnIsTheOneFound)
{
    // Both column elements are coloured here, so the name "table-column" could not tell them apart
    // and the test compares column numbers instead.
    FormattedTables t = formatTables(
        threeColumnTable(kSeparate,
                         R"(<fo:table-column column-width="50pt" background-color="blue"/>)"
                         R"(<fo:table-column column-width="50pt" number-columns-spanned="2" background-color="red"/>)",
                         "<fo:table-row>" + cell("a") + cell("b") + cell("c") + "</fo:table-row>"));
    const Area* last = cellArea(t.pages, 1, 3);
    ASSERT_NE(last, nullptr);
    const FObject* shown = last->getBackgroundSetupBy();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTableColumnImpl(), nullptr);
    // The number is where the element starts: the cell stands in column 3, but the red element
    // covering 2 and 3 answers 2.
    EXPECT_EQ(shown->getTableColumnImpl()->getColumnNumber(), 2);
    // The first cell must still get the blue column, which rules out a search that merely takes
    // the last coloured one.
    EXPECT_EQ(cellArea(t.pages, 1, 1)->getBackgroundSetupBy()->getTableColumnImpl()->getColumnNumber(), 1);
}

// CSS borders are separate unless asked otherwise: a cell shows its column's, or the column group's when the
// column has none.
TEST(TableCellBackgrounds, ACssCellShowsItsColumnsOrItsColumnGroupsBackground)
{
    // The group is red and only the column with the id is blue, so the first column has two
    // candidates and the second has just its group.
    const std::string css = "t { display: table; width: 200pt } r { display: table-row } c { display: table-cell }"
                            "g { display: table-column-group; background-color: red } k { display: table-column }"
                            "#blue { background-color: blue }";
    ParsedFO parsed = parseCssInFlow(css, "<t><g><k id=\"blue\"/><k/></g><r><c>a</c><c>b</c></r></t>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    // Column and group both have a background here, and the column's own wins.
    EXPECT_EQ(setupName(pages, 1, 1), "table-column");
    EXPECT_EQ(setupName(pages, 1, 2), "table-column-group");
}

} // namespace
} // namespace GyrEngine::testing
