// The order in which a table's row groups are laid out: a footer left out at breaks follows the last body, one
// kept at breaks stands where it is written.
#include "TableFixture.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// The row areas of the document in the order they were made (a finished table puts its footer rows last).
std::vector<TableRowArea*> rowsInMadeOrder(const FormattedTables& formatted)
{
    std::vector<TableRowArea*> rows;
    for (PageViewportArea* page : formatted.pages)
        for (Area* area : areasNamed(page, ZuCommonNS::name::TableRow))
            rows.push_back(ZuCommonNS::zu_cast<TableRowArea>(area));
    std::sort(rows.begin(), rows.end(), [](const Area* a, const Area* b) { return a->getAreaId() < b->getAreaId(); });
    return rows;
}

// The row groups of the table's row areas in the order they were laid out: h, f, or the number of the body.
std::string groupOrder(const FormattedTables& formatted)
{
    std::vector<FObject*> bodies;
    for (FObject* child = formatted.table()->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == ZuCommonNS::name::table_body)
            bodies.push_back(child);
    std::string order;
    for (TableRowArea* row : rowsInMadeOrder(formatted)) {
        if (row->isTableHeader())
            order += 'h';
        else if (row->isTableFooter())
            order += 'f';
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (row->isTableBody() && row->getRowGroupFO() == bodies[i])
                order += static_cast<char>('1' + i);
    }
    return order;
}

std::string tableWithGroups(const std::string& omitFooter)
{
    return "<fo:table table-omit-footer-at-break=\"" + omitFooter + "\">" + body({{cell("h")}}, "table-header") +
           body({{cell("f")}}, "table-footer") + body({{cell("a")}, {cell("b")}}) + body({{cell("c")}}) +
           body({{cell("d")}}) + "</fo:table>";
}

} // namespace

TEST(TableRowGroups, AFooterLeftOutAtBreaksFollowsTheLastBody)
{
    auto formatted = formatTables(tableWithGroups("true"));
    EXPECT_EQ(groupOrder(formatted), "h1123f");
    EXPECT_TRUE(formatted.errors.empty());
}

TEST(TableRowGroups, AFooterKeptAtBreaksIsLaidOutWhereItStands)
{
    auto formatted = formatTables(tableWithGroups("false"));
    EXPECT_EQ(groupOrder(formatted), "hf1123");
}

TEST(TableRowGroups, AFooterDeferredInOneTableLeavesTheNextTableAlone)
{
    auto formatted = formatTables(tableWithGroups("true") + tableWithGroups("false"));
    std::string order;
    for (TableRowArea* row : rowsInMadeOrder(formatted))
        order += row->isTableHeader() ? 'h' : row->isTableFooter() ? 'f' : 'b';
    EXPECT_EQ(order, "hbbbbfhfbbbb");
}

TEST(TableRowGroups, RowNumbersOfTheGroups)
{
    auto formatted = formatTables(tableWithGroups("true"));
    std::vector<int> firsts;
    for (FObject* child = formatted.table()->getFirstChildFO(); child; child = child->getNextSiblingFO())
        firsts.push_back(child->getTableRowNumber());
    // Header row 1; the footer is numbered after the header; bodies from their first row.
    ASSERT_EQ(firsts.size(), 5u);
    EXPECT_EQ(firsts[0], 1);
    EXPECT_EQ(firsts[1], formatted.impl().getFirstFooterRow());
    EXPECT_GT(firsts[1], 0);
    EXPECT_EQ(firsts[2] + 2, firsts[3]);
    EXPECT_EQ(firsts[3] + 1, firsts[4]);
}
