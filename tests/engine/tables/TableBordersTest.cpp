// Collapsed borders: the rankings of styles and table objects, and the border each cell area's side settles on
// against its neighbours, rows, groups, columns and the table.
#include "TableFixture.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "traits/QmBorder.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

using Overridden = BorderPadding::Overridden;

const TableCellArea* findCell(const Area* area, int row, int column)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* cell = ZuCommonNS::zu_cast<TableCellArea>(child);
            cell && cell->getTableRowNumber() == row && cell->getTableColumnNumber() == column)
            return cell;
        if (const TableCellArea* inner = findCell(child, row, column))
            return inner;
    }
    return nullptr;
}

const TableArea* findTableArea(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* table = ZuCommonNS::zu_cast<TableArea>(child))
            return table;
        if (const TableArea* inner = findTableArea(child))
            return inner;
    }
    return nullptr;
}

struct Borders
{
    FormattedTables formatted;

    const BorderPadding& at(int row, int column) const
    {
        const TableCellArea* cell = findCell(formatted.pages.at(0), row, column);
        EXPECT_TRUE(cell) << "no cell area at row " << row << " column " << column;
        static const BorderPadding none;
        return cell ? cell->borderPadding() : none;
    }
    const TableArea* tableArea() const { return findTableArea(formatted.pages.at(0)); }
};

Borders format(const std::string& content, const std::string& attributes = "")
{
    return Borders{formatTables("<fo:table " + attributes + ">" + content + "</fo:table>")};
}

std::uint32_t rgb(const ZuColor& color)
{
    return color.getColorWord() & 0xFFFFFF;
}

constexpr QmSideEnum before = QmSide_before;
constexpr QmSideEnum after = QmSide_after;
constexpr QmSideEnum start = QmSide_start;
constexpr QmSideEnum end = QmSide_end;

} // namespace

TEST(BorderPrecedence, StylesWidthsAndObjectsRank)
{
    struct Case
    {
        float w1;
        ZuName s1;
        float w2;
        ZuName s2;
        int expected;
    };
    const Case cases[] = {
        {0.0f, name::hidden, 5.0f, name::solid, 1},    // hidden beats any width
        {5.0f, name::none, 0.1f, name::dotted, -1},    // none loses to any style
        {1.0f, name::solid, 1.0f, name::double_, -1},  // equal widths: double ranks above solid
        {2.0f, name::solid, 1.0f, name::double_, 1},   // the wider wins
        {1.0f, name::wave, 1.0f, name::wavy, 0},       // one rank
        {1.0f, name::dashed, 1.0f, name::block, 1},    // a name that is no style ranks 0
        {NAN, name::solid, 1.0f, name::solid, -1},     // a width not known loses
        {3.0f, name::none, 1.0f, name::none, 1},       // two `none` borders go by width
    };
    for (const Case& c : cases)
        EXPECT_EQ(QmBorder::compareBorderPrecedenceByWidthStyle(c.w1, c.s1, c.w2, c.s2), c.expected)
            << "case " << (&c - cases);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByStyle(name::hidden), 19);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByStyle(ZuName()), 0);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByFOName(name::table_cell), 8);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByFOName(name::table_row), 7);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByFOName(name::table), 1);
    EXPECT_EQ(QmBorder::getBorderPrecedenceByFOName(name::block), 0);
}

TEST(CollapsedBorders, ATieBetweenCellsGoesToTheStartSideCell)
{
    auto borders = format(body({{cell("a", R"(border="1pt solid red")"), cell("b", R"(border="1pt solid blue")")}}));
    const BorderPadding& a = borders.at(1, 1);
    const BorderPadding& b = borders.at(1, 2);
    EXPECT_EQ(a.getOverridden(end), Overridden::NotOverridden);
    EXPECT_EQ(b.getOverridden(start), Overridden::WhollyOverridden);
    EXPECT_EQ(rgb(b.getBorderColor(start)), 0xFF0000u);
    EXPECT_FLOAT_EQ(b.getBorderWidth(start), 1.0f);
}

TEST(CollapsedBorders, AWiderNeighbourOnTheEndSideWins)
{
    // A tie on the end side stays with the cell; a wider border beyond it takes the side over.
    auto borders = format(body({{cell("a", R"(border="1pt solid red")"), cell("b", R"(border="3pt dashed blue")")}}));
    const BorderPadding& a = borders.at(1, 1);
    EXPECT_EQ(a.getOverridden(end), Overridden::WhollyOverridden);
    EXPECT_EQ(a.getBorderStyle(end), name::dashed);
    EXPECT_FLOAT_EQ(a.getBorderWidth(end), 3.0f);
    EXPECT_EQ(rgb(a.getBorderColor(end)), 0x0000FFu);
}

TEST(CollapsedBorders, ARowBorderBeatsTheCellBelow)
{
    // Row 1 has a 3pt dotted after border and a cell without border; the cell below has 2pt solid before.
    const std::string rows = "<fo:table-body><fo:table-row border-bottom=\"3pt dotted green\">" + cell("a") +
                             "</fo:table-row><fo:table-row>" + cell("b", R"(border-top="2pt solid red")") +
                             "</fo:table-row></fo:table-body>";
    auto borders = format(rows);
    const BorderPadding& b = borders.at(2, 1);
    EXPECT_EQ(b.getOverridden(before), Overridden::WhollyOverridden);
    EXPECT_EQ(b.getBorderStyle(before), name::dotted);
    EXPECT_FLOAT_EQ(b.getBorderWidth(before), 3.0f);
    EXPECT_EQ(rgb(b.getBorderColor(before)), 0x008000u);
}

TEST(CollapsedBorders, TheTableEdgeIsTheTablesWhenItWins)
{
    // The table's 4pt border wins the outer edges: the cell draws it as its own, and the table area leaves those
    // edges to the cells. At equal width and style the cell outranks the table and keeps its own border.
    auto wins = format(body({{cell("a", R"(border="1pt solid red")")}}), R"(border="4pt solid black")");
    const BorderPadding& a = wins.at(1, 1);
    for (QmSideEnum side : {before, after, start, end}) {
        EXPECT_FLOAT_EQ(a.getBorderWidth(side), 4.0f) << side;
        EXPECT_EQ(a.getBorderStyle(side), name::solid) << side;
        EXPECT_EQ(a.getOverridden(side), Overridden::NotOverridden) << side;
    }
    ASSERT_TRUE(wins.tableArea());
    EXPECT_TRUE(wins.tableArea()->isBorderOverridden(QmSide(start)));

    auto ties = format(body({{cell("a", R"(border="2pt solid red")")}}), R"(border="2pt solid red")");
    EXPECT_EQ(ties.at(1, 1).getOverridden(start), Overridden::NotOverridden);
    EXPECT_EQ(rgb(ties.at(1, 1).getBorderColor(start)), 0xFF0000u);
}

TEST(CollapsedBorders, PrecedenceModeLetsForceAndNumbersDecide)
{
    const std::string table = R"(border-collapse="collapse-with-precedence")";
    // The thin cell's forced end border beats the wide border beside it.
    auto forced = format(body({{cell("a", R"(border="1pt solid red" border-end-precedence="force")"),
                                cell("b", R"(border="5pt solid blue" border-start-precedence="10")")}}),
                         table);
    EXPECT_EQ(forced.at(1, 2).getOverridden(start), Overridden::WhollyOverridden);
    EXPECT_FLOAT_EQ(forced.at(1, 2).getBorderWidth(start), 1.0f);
    // Two forced borders fall back to width and style.
    auto both = format(body({{cell("a", R"(border="1pt solid red" border-end-precedence="force")"),
                              cell("b", R"(border="5pt solid blue" border-start-precedence="force")")}}),
                       table);
    EXPECT_EQ(both.at(1, 1).getOverridden(end), Overridden::WhollyOverridden);
    EXPECT_FLOAT_EQ(both.at(1, 1).getBorderWidth(end), 5.0f);
    // A `none` style loses before precedences are compared.
    auto none = format(body({{cell("a", R"(border="1pt solid red")"),
                              cell("b", R"(border-start-style="none" border-start-precedence="force")")}}),
                       table);
    EXPECT_EQ(none.at(1, 2).getOverridden(start), Overridden::WhollyOverridden);
    EXPECT_EQ(none.at(1, 2).getBorderStyle(start), name::solid);
}

TEST(CollapsedBorders, ASpanningCellSharesItsSideWithTheNeighboursThatWin)
{
    // a spans two rows; beside it b (3pt) wins its row's part, c (0.5pt) does not.
    const std::string rows = body({{cell("a", R"(number-rows-spanned="2" border="1pt solid black")"),
                                    cell("b", R"(border="3pt solid red")")},
                                   {cell("c", R"(border="0.5pt solid blue")")}});
    auto borders = format(rows);
    const BorderPadding& a = borders.at(1, 1);
    ASSERT_TRUE(a.getPartialOverridden(end));
    EXPECT_EQ(*a.getPartialOverridden(end), (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(a.getPartialWidth(end), 3.0f);
    EXPECT_FLOAT_EQ(a.getBorderWidth(end), 3.0f);
    EXPECT_EQ(a.getBorderStyle(end), name::solid);

    // Neither neighbour wins: no record, unless the table joins its borders as wedges.
    const std::string weak = body({{cell("a", R"(number-rows-spanned="2" border="4pt solid black")"),
                                    cell("b", R"(border="3pt solid red")")},
                                   {cell("c", R"(border="0.5pt solid blue")")}});
    EXPECT_FALSE(format(weak).at(1, 1).getPartialOverridden(end));
}

TEST(CollapsedBorders, InsetAndOutsetAreMappedForTheCollapsingModel)
{
    auto borders = format(body({{cell("a", R"(border-top="2pt inset red" border-bottom="2pt outset red")")}}));
    EXPECT_EQ(borders.at(1, 1).getBorderStyle(before), name::groove);
    EXPECT_EQ(borders.at(1, 1).getBorderStyle(after), name::ridge);
}

TEST(CollapsedBorders, SeparatedBordersKeepEachCellsOwn)
{
    auto borders = format(body({{cell("a", R"(border="1pt solid red")"), cell("b", R"(border="3pt solid blue")")}}),
                          R"(border-collapse="separate" border="4pt solid black")");
    EXPECT_EQ(borders.at(1, 1).getOverridden(end), Overridden::NotOverridden);
    EXPECT_FLOAT_EQ(borders.at(1, 1).getBorderWidth(end), 1.0f);
    EXPECT_FLOAT_EQ(borders.at(1, 2).getBorderWidth(start), 3.0f);
}
