// The table piece that counts the fragments of a marked area, and which areas repeat content of an earlier piece.
#include "TableFixture.h"
#include "areas/AreaTree.h"
#include "fotree/FOMarker.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuValue;

// Collects across pages in page order. The tests index into this result and take its front and
// back, so they depend on that order. The pointers are borrowed from the formatted pages, so
// `formatted` must outlive them.
std::vector<Area*> named(const FormattedTables& formatted, ZuName areaName)
{
    std::vector<Area*> found;
    for (PageViewportArea* page : formatted.pages)
        for (Area* area : areasNamed(page, areaName))
            found.push_back(area);
    return found;
}

// A table of a header row and a body row, the body cell holding `inner`.
std::string table(const std::string& inner = "x")
{
    // The header row is written before the body row, so with the default content the header cell
    // comes first in `named` and the body cell last.
    return "<fo:table>" + body({{cell("h")}}, "table-header") + body({{cell(inner)}}) + "</fo:table>";
}

} // namespace

TEST(TableMarkedAreas, TheFragmentIsThatOfTheInnermostTableUnlessAnOuterOneRetrievesTableMarkers)
{
    // The block ahead of the table gives the last two checks an area that lies in no table.
    auto formatted =
        formatTables("<fo:block>out</fo:block>" + table("<fo:table>" + body({{cell("inner")}}) + "</fo:table>"));
    std::vector<Area*> tables = named(formatted, name::Table);
    ASSERT_EQ(tables.size(), 2u);
    auto* outer = zu_cast<TableArea>(tables[0]);
    auto* inner = zu_cast<TableArea>(tables[1]);
    ASSERT_TRUE(outer && inner);
    // The last cell found is the one in the nested table, so both tables enclose it and either
    // could be the answer.
    Area* innerCell = named(formatted, name::TableCell).back();
    EXPECT_EQ(FOMarker::getTableAreaOfMarkedArea(innerCell), inner);
    EXPECT_EQ(FOMarker::getTableAreaOfMarkedArea(inner), inner);
    // With the outer piece numbered 3 and the inner one still 1, the number returned shows which
    // table was chosen.
    outer->setFragmentNumber(3);
    EXPECT_EQ(FOMarker::getTableFragmentNumberOfMarkedArea(innerCell), 1);
    // Set after formatting, the flag still moves the answer from inner to outer, so the lookup
    // reads it at the time of the call.
    formatted.impl(0).setRetrieveTableMarker(true);
    EXPECT_EQ(FOMarker::getTableAreaOfMarkedArea(innerCell), outer);
    EXPECT_EQ(FOMarker::getTableFragmentNumberOfMarkedArea(innerCell), 3);
    Area* block = named(formatted, name::Block).front();
    EXPECT_EQ(FOMarker::getTableAreaOfMarkedArea(block), nullptr);
    EXPECT_EQ(FOMarker::getTableFragmentNumberOfMarkedArea(block), 0);
}

TEST(TableMarkedAreas, AHeaderIsRepeatedOnlyInAPieceThatContinuesAnother)
{
    auto formatted = formatTables(table());
    auto* piece = zu_cast<TableArea>(named(formatted, name::Table).front());
    std::vector<Area*> cells = named(formatted, name::TableCell);
    ASSERT_EQ(cells.size(), 2u);
    Area* header = cells[0];
    Area* bodyCell = cells[1];
    EXPECT_FALSE(FOMarker::isRepeatedMarkedArea(header));
    // This empty piece exists only to be linked to. Nothing but the link differs between the two
    // checks of the header cell.
    ZuPtr<Area> earlier = ZuCommonNS::makeZu<TableArea>(piece->getOwnerDocument(), nullptr);
    piece->setPreviousContinued(earlier.get());
    EXPECT_TRUE(FOMarker::isRepeatedMarkedArea(header));
    EXPECT_FALSE(FOMarker::isRepeatedMarkedArea(bodyCell));
    // `earlier` is destroyed before `formatted`, so the link is cleared first, lest the tree keep
    // a pointer to a dead area.
    piece->setPreviousContinued(nullptr);
}

TEST(TableMarkedAreas, ASplitCellRepeatsItsContentWhenItsCellAsksForIt)
{
    auto formatted = formatTables(table());
    auto* cellArea = zu_cast<TableCellArea>(named(formatted, name::TableCell).back());
    ASSERT_TRUE(cellArea);
    ZuPtr<Area> first = cellArea->clone(false);
    ZuPtr<Area> second = cellArea->clone(false);
    // Being a continuation isn't enough: the answer stays false until the trait below is set.
    cellArea->setPreviousContinued(second.get());
    EXPECT_FALSE(FOMarker::isRepeatedMarkedArea(cellArea));
    cellArea->setTrait(fp::repeat_cell_content, ZuValue(ZuName(name::true_)));
    EXPECT_TRUE(FOMarker::isRepeatedMarkedArea(cellArea));
    // A cell with a repeated marker shows that marker's content in its first continuation, not its own.
    FObject* marker = formatted.table()->getFirstChildFO();
    // The table's first child merely serves as a non-null marker here.
    cellArea->setRepeatedMarker(marker);
    EXPECT_FALSE(FOMarker::isRepeatedMarkedArea(cellArea));
    // The chain is now first, second, cellArea, which makes the cell the second continuation, and
    // the answer turns true again.
    second->setPreviousContinued(first.get());
    EXPECT_TRUE(FOMarker::isRepeatedMarkedArea(cellArea));
    second->setPreviousContinued(nullptr);
    cellArea->setPreviousContinued(nullptr);
    cellArea->setRepeatedMarker(nullptr);
}
