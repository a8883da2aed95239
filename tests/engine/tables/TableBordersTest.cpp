// Collapsed borders: the rankings of styles and table objects, and the border each cell area's side settles on
// against its neighbours, rows, groups, columns and the table.
#include "TableFixture.h"
#include "areas/AreaFlags.h"
#include "engine/KeepBreak.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"
#include "traits/CellBorderReads.h"
#include "traits/QmBorder.h"
#include "traits/QmBorderInfoAdjacent.h"
#include "traits/QmLengthConditional.h"
#include "traits/QmOutlineBorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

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
        {0.0f, name::hidden, 5.0f, name::solid, 1},   // hidden beats any width
        {5.0f, name::none, 0.1f, name::dotted, -1},   // none loses to any style
        {1.0f, name::solid, 1.0f, name::double_, -1}, // equal widths: double ranks above solid
        {2.0f, name::solid, 1.0f, name::double_, 1},  // the wider wins
        {1.0f, name::wave, 1.0f, name::wavy, 0},      // one rank
        {1.0f, name::solid, 1.0f, name::solid, 0},    // one style
        {1.0f, name::dashed, 1.0f, name::block, 1},   // a name that is no style ranks 0
        {NAN, name::solid, 1.0f, name::solid, -1},    // a width not known loses
        {3.0f, name::none, 1.0f, name::none, 1},      // two `none` borders go by width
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

TEST(CollapsedBorders, ForceOutranksEvenTheLargestNumber)
{
    // The wider border beside it would win at equal precedence; a forced one wins whatever number it meets.
    auto borders = format(body({{cell("a", R"(border="5pt solid red" border-end-precedence="2147483647")"),
                                 cell("b", R"(border="1pt solid blue" border-start-precedence="force")")}}),
                          R"(border-collapse="collapse-with-precedence")");
    EXPECT_EQ(borders.at(1, 1).getOverridden(end), Overridden::WhollyOverridden);
    EXPECT_FLOAT_EQ(borders.at(1, 1).getBorderWidth(end), 1.0f);
}

TEST(CollapsedBorders, ACellThatGoesOnInALaterPieceGivesUpItsAfterSide)
{
    // A kept (retained) after border that wins its side is still written over while the cell's area continues:
    // the piece after the break draws the cell's border there, not this one.
    const std::string kept = R"(border-after-style="solid" border-after-color="red" border-after-width.length="2pt")"
                             R"( border-after-width.conditionality="retain")";
    auto borders = format(body({{cell("a", kept)}, {cell("b")}}));
    auto* cell = const_cast<TableCellArea*>(findCell(borders.formatted.pages.at(0), 1, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->borderPadding().getOverridden(after), Overridden::NotOverridden);
    cell->setFlag(AreaFlag::HasNext);
    FObject* fo = cell->getGeneratedByNode();
    fo->getTableCellImpl()->resolveBorderConflict(fo, cell);
    EXPECT_EQ(cell->borderPadding().getOverridden(after), Overridden::WhollyOverridden);
    EXPECT_FLOAT_EQ(cell->borderPadding().getBorderWidth(after), 2.0f);
}

TEST(CollapsedBorders, ResolvedBordersStandOnlyUntilSomethingResolutionReadsChanges)
{
    // Finishing a row takes the borders its cells were given as they opened while nothing that resolution reads
    // has changed since; each change here must make the cell resolve again.
    struct Case
    {
        const char* change;
        std::function<void(TableCellArea&, TableCellArea&, FObject&)> apply;
        bool stands;
    };
    const Case cases[] = {
        {"nothing", [](TableCellArea&, TableCellArea&, FObject&) {}, true},
        {"the neighbour refined",
         [](TableCellArea&, TableCellArea& beside, FObject&) { beside.getGeneratedByNode()->refine(); }, false},
        {"the row refined",
         [](TableCellArea& cell, TableCellArea&, FObject&) { cell.getParentArea()->getGeneratedByNode()->refine(); },
         false},
        {"the table refined", [](TableCellArea&, TableCellArea&, FObject& table) { table.refine(); }, false},
        {"a grid slot written",
         [](TableCellArea&, TableCellArea& beside, FObject& table) {
             table.getTableImpl()->setOccupantFOTableCell(&table, 1, 2, beside.getGeneratedByNode());
         },
         false},
        {"the cell going on", [](TableCellArea& cell, TableCellArea&, FObject&) { cell.setFlag(AreaFlag::HasNext); },
         false},
        {"the row going on",
         [](TableCellArea& cell, TableCellArea&, FObject&) { cell.getParentArea()->setFlag(AreaFlag::HasNext); },
         false},
        {"the rows put in order",
         [](TableCellArea& cell, TableCellArea&, FObject&) {
             ZuCommonNS::zu_cast<TableArea>(cell.getTableArea())->sortRowAreas(false, true);
         },
         false},
    };
    for (const Case& c : cases) {
        auto borders =
            format(body({{cell("a", R"(border="1pt solid red")"), cell("b", R"(border="2pt solid blue")")}}));
        auto* cell = const_cast<TableCellArea*>(findCell(borders.formatted.pages.at(0), 1, 1));
        auto* beside = const_cast<TableCellArea*>(findCell(borders.formatted.pages.at(0), 1, 2));
        ASSERT_TRUE(cell && beside) << c.change;
        FObject* fo = cell->getGeneratedByNode();
        fo->getTableCellImpl()->resolveBorderConflict(fo, cell);
        EXPECT_TRUE(cell->areBordersResolved()) << c.change;
        c.apply(*cell, *beside, *borders.tableArea()->getGeneratedByNode());
        EXPECT_EQ(cell->areBordersResolved(), c.stands) << c.change;
    }
}

TEST(CollapsedBorders, ASpanningCellSharesItsSideWithTheNeighboursThatWin)
{
    // a spans two rows; beside it b (3pt) wins its row's part, c (0.5pt) does not.
    const std::string rows = body(
        {{cell("a", R"(number-rows-spanned="2" border="1pt solid black")"), cell("b", R"(border="3pt solid red")")},
         {cell("c", R"(border="0.5pt solid blue")")}});
    auto borders = format(rows);
    const BorderPadding& a = borders.at(1, 1);
    ASSERT_TRUE(a.getPartialOverridden(end));
    EXPECT_EQ(*a.getPartialOverridden(end), (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(a.getPartialWidth(end), 3.0f);
    EXPECT_FLOAT_EQ(a.getBorderWidth(end), 3.0f);
    EXPECT_EQ(a.getBorderStyle(end), name::solid);

    // Neither neighbour wins: no record, unless the table joins its borders as wedges.
    const std::string weak = body(
        {{cell("a", R"(number-rows-spanned="2" border="4pt solid black")"), cell("b", R"(border="3pt solid red")")},
         {cell("c", R"(border="0.5pt solid blue")")}});
    EXPECT_FALSE(format(weak).at(1, 1).getPartialOverridden(end));
    auto wedge = format(weak, R"(kzn:border-connection-form="wedge")");
    ASSERT_TRUE(wedge.at(1, 1).getPartialOverridden(end));
    EXPECT_EQ(*wedge.at(1, 1).getPartialOverridden(end), (std::vector<bool>{false, false}));
}

TEST(CollapsedBorders, AHiddenCellAcrossASideLeavesTheCellItsOwnBorder)
{
    // a spans both columns above b and c, whose 3pt borders beat its 1pt one; a hidden c shows no cell, so b
    // alone does not take a's after side.
    struct Case
    {
        const char* c;
        Overridden overridden;
        float width;
        std::uint32_t colour;
    };
    for (const Case& test :
         {Case{R"(border="3pt solid red")", Overridden::WhollyOverridden, 3.0f, 0xFF0000u},
          Case{R"(border="3pt solid red" visibility="hidden")", Overridden::NotOverridden, 1.0f, 0x000000u}}) {
        SCOPED_TRACE(test.c);
        const std::string rows = body({{cell("a", R"(number-columns-spanned="2" border="1pt solid black")")},
                                       {cell("b", R"(border="3pt solid red")"), cell("c", test.c)}});
        auto borders = format("<fo:table-column/><fo:table-column/>" + rows);
        const BorderPadding& a = borders.at(1, 1);
        EXPECT_EQ(a.getOverridden(after), test.overridden);
        EXPECT_FLOAT_EQ(a.getBorderWidth(after), test.width);
        EXPECT_EQ(rgb(a.getBorderColor(after)), test.colour);
    }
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

// --- The picture a renderer draws a cell's collapsed borders from.

namespace {

struct Picture
{
    Borders borders;

    QmBorderInfoAdjacent of(int row, int column) const
    {
        const TableCellArea* cell = findCell(borders.formatted.pages.at(0), row, column);
        EXPECT_TRUE(cell) << "no cell area at row " << row << " column " << column;
        return QmBorderInfoAdjacent(cell ? cell->getBorder() : nullptr, cell);
    }
};

// Four cells of four colours, 1pt solid each, in a table without a border of its own.
Picture fourColours(const std::string& attributes = "")
{
    return Picture{format(body({{cell("a", R"(border="1pt solid red")"), cell("b", R"(border="1pt solid blue")")},
                                {cell("c", R"(border="1pt solid green")"), cell("d", R"(border="1pt solid black")")}}),
                          attributes)};
}

// The colour of a segment that shows; -1 for one that does not.
long colourOf(const QmBorderInfoAdjacent& picture, BICELLADJACENT segment)
{
    const QmBorderInfo& info = picture.getInfo(segment);
    return info.isVisible() ? long(rgb(info.getColor(false))) : -1;
}

constexpr long red = 0xFF0000, blue = 0x0000FF, green = 0x008000, black = 0x000000;

} // namespace

TEST(CollapsedBorderPicture, ACornerCellSeesItsOwnBordersAndItsNeighbours)
{
    const Picture table = fourColours();
    // a, in the top-left corner, has nothing above or to its left; it draws its right and bottom sides (ties go to
    // the cell before), and its neighbours continue its edges: b's top and bottom, c's left and right.
    const QmBorderInfoAdjacent a = table.of(1, 1);
    const std::pair<BICELLADJACENT, long> expected[] = {
        {TopLeftLeft, -1},    {TopLeftRight, red},    {TopRightLeft, red},    {TopRightRight, blue},
        {BottomLeftLeft, -1}, {BottomLeftRight, red}, {BottomRightLeft, red}, {BottomRightRight, blue},
        {TopLeftUp, -1},      {TopLeftDown, red},     {BottomLeftUp, red},    {BottomLeftDown, green},
        {TopRightUp, -1},     {TopRightDown, red},    {BottomRightUp, red},   {BottomRightDown, green},
    };
    std::uint32_t mask = 0;
    for (const auto& [segment, colour] : expected) {
        EXPECT_EQ(colourOf(a, segment), colour) << "segment " << segment;
        mask |= colour >= 0 ? 1u << segment : 0u;
    }
    EXPECT_EQ(a.getVisibleMask(), mask);

    // d gave its top to b and its left to c: the picture shows theirs. Above its top-left corner b's left side
    // was given to a, so the segment there continues with a's right border; left of it, c's top was given to a,
    // so it continues with a's bottom.
    const QmBorderInfoAdjacent d = table.of(2, 2);
    EXPECT_EQ(colourOf(d, TopLeftRight), blue);
    EXPECT_EQ(colourOf(d, TopRightLeft), blue);
    EXPECT_EQ(colourOf(d, TopLeftDown), green);
    EXPECT_EQ(colourOf(d, TopLeftUp), red);
    EXPECT_EQ(colourOf(d, TopLeftLeft), red);
    EXPECT_EQ(colourOf(d, TopRightDown), black);
}

TEST(CollapsedBorderPicture, AMirroredWritingModeMirrorsThePicture)
{
    const Picture upright = fourColours();
    const Picture mirrored = fourColours(R"(writing-mode="rl-tb")");
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 2; ++column) {
            const QmBorderInfoAdjacent lr = upright.of(row, column);
            const QmBorderInfoAdjacent rl = mirrored.of(row, column);
            // What the upright picture holds at the left of a corner, the mirrored one holds at its right.
            for (int k = 0; k < 16; ++k) {
                const auto segment = static_cast<BICELLADJACENT>(k);
                constexpr int acrossH[16] = {3, 2, 1, 0, 7, 6, 5, 4, 12, 13, 14, 15, 8, 9, 10, 11};
                EXPECT_EQ(colourOf(rl, static_cast<BICELLADJACENT>(acrossH[k])), colourOf(lr, segment))
                    << "cell " << row << "," << column << " segment " << k;
            }
        }
    }
}

TEST(CollapsedBorderPicture, ASpanningCellListsTheBordersAlongItsEdge)
{
    // w spans three columns under x, y and z; only y's bottom border beats w's top.
    const std::string rows =
        body({{cell("x", R"(border="1pt solid black")"), cell("y", R"(border-bottom="3pt solid red")"),
               cell("z", R"(border="1pt solid black")")},
              {cell("w", R"(number-columns-spanned="3" border="2pt solid blue")")}});
    const Picture table{format("<fo:table-column column-width=\"40pt\" number-columns-repeated=\"3\"/>" + rows,
                               R"(table-layout="fixed" width="120pt")")};
    const QmBorderInfoAdjacent w = table.of(2, 1);
    const std::vector<QmBorderInfo>& line = w.getMiddleAdjacent(TopLine);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(rgb(line[0].getColor(false)), 0x0000FFu);
    EXPECT_EQ(rgb(line[1].getColor(false)), 0xFF0000u);
    EXPECT_FLOAT_EQ(line[1].getWidth(false), 3.0f);
    EXPECT_EQ(rgb(line[2].getColor(false)), 0x0000FFu);
    // The junctions: the borders leaving the edge upwards between x and y, and between y and z.
    const std::vector<QmBorderInfo>& up = w.getMiddleAdjacent(TopOutward);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_TRUE(up[0].isVisible());
    EXPECT_EQ(rgb(up[0].getColor(false)), 0x000000u);
    EXPECT_TRUE(up[1].isVisible());
    EXPECT_EQ(w.getMiddleSize(TopInward), 2);
    // Each unit ends at the midline of the border after it: the grid lines.
    EXPECT_NEAR(float(w.getMiddlePosition(TopLine, 0)) - float(w.getMiddlePosition(TopLine, 1)), -40.0f, 0.01f);
    EXPECT_NEAR(float(w.getMiddlePosition(TopLine, 2)) - float(w.getMiddlePosition(TopLine, 1)), 40.0f, 0.01f);
    EXPECT_THROW((void)w.getMiddlePosition(TopLine, 3), std::out_of_range);

    // Lists go on with the corner segments at both ends; nothing leaves the edge inwards.
    EXPECT_FLOAT_EQ(w.getWidth(TopLine, -1), w.getWidth(TopLeftLeft));
    EXPECT_FLOAT_EQ(w.getWidth(TopInward, 0), 0.0f);
    EXPECT_FALSE(w.isVisible(TopInward, 1));
    EXPECT_FLOAT_EQ(w.getWidth(TopInward, -1), w.getWidth(TopLeftDown));
    EXPECT_FLOAT_EQ(w.getWidth(TopInward, 2), w.getWidth(TopRightDown));
    EXPECT_THROW((void)w.getWidth(TopLine, 4), std::out_of_range);
    // Junction 1 seen as a top-left corner: the unit before it (y's red border), the border above it, nothing
    // below.
    EXPECT_EQ(w.getVisibleBit(TopLeftLeft, 2), (1u << 0) | (1u << 8));
    EXPECT_EQ(w.getVisibleBit(TopLeftRight, 1), 0u);
    // The red unit wins over the blue ones by width.
    EXPECT_FLOAT_EQ(w.getWidth(TopLine, 1), 3.0f);
    EXPECT_FLOAT_EQ(w.getWidth(TopLine, 0), 2.0f);
    EXPECT_EQ(w.getStyle(TopLine, 1), name::solid);
    EXPECT_EQ(w.cmpWidthStyle(TopLine, 1, TopLine, 0), 1);
}

TEST(CollapsedBorderPicture, SegmentQueriesBreakTiesBySegmentAndMatchOpaqueColours)
{
    const QmBorderInfoAdjacent a = fourColours().of(1, 1);
    // The two ends of a's own top are the same border.
    EXPECT_TRUE(a.isSameStyle(TopLeftRight, TopRightLeft));
    EXPECT_EQ(a.cmpWidth(TopLeftRight, TopRightLeft), 0);
    EXPECT_EQ(a.cmpWidthStyle(TopLeftRight, TopRightLeft), 1);
    EXPECT_EQ(a.cmpWidthStyle(TopRightLeft, TopLeftRight), -1);
    EXPECT_EQ(a.cmpWidthStyle(TopRightLeft, TopRightLeft), 0);
    EXPECT_FALSE(a.isSameStyle(TopLeftRight, TopRightRight));
    // Invisible segments are skipped; one visible segment of another colour gives 0.
    const QmBorderInfo& own = a.getInfo(TopLeftRight);
    EXPECT_EQ(a.isSameStyleColor(own, TopLeftLeft, TopLeftRight, TopLeftDown), 6u);
    EXPECT_EQ(a.isSameStyleColor(own, TopLeftRight, TopRightRight, TopLeftDown), 0u);
    const QmOutlineBorder translucent(1.0f, name::solid, ZuColor(0x80FF0000u));
    EXPECT_EQ(
        a.isSameStyleColor(QmBorderInfo(&translucent, QmSide(QmSide_top)), TopLeftRight, TopRightLeft, TopLeftDown),
        0u);
}

TEST(CollapsedBorderPicture, SeparatedCellsGetOnlyTheirOwnBorders)
{
    const Picture table = fourColours(R"(border-collapse="separate")");
    const QmBorderInfoAdjacent d = table.of(2, 2);
    EXPECT_EQ(colourOf(d, TopLeftRight), black);
    EXPECT_EQ(colourOf(d, TopLeftDown), black);
    for (BICELLADJACENT outside : {TopLeftLeft, TopLeftUp, TopRightRight, BottomRightDown})
        EXPECT_EQ(colourOf(d, outside), -1) << outside;
    EXPECT_TRUE(d.getMiddleAdjacent(TopLine).empty());
}

TEST(CollapsedBorderPicture, ASideReadWholeAnswersWhatItsQueriesAnswerOneByOne)
{
    // a spans two rows beside b, which wins its part of a's side, and c; the table has a border of its own, which
    // the cells take over on some edges. Every side of every cell, upright and mirrored, in both border models.
    const std::string rows = body(
        {{cell("a", R"(number-rows-spanned="2" border="1pt solid black")"), cell("b", R"(border="3pt dashed red")")},
         {cell("c", R"(border="0.5pt solid blue" border-bottom-width="0pt")")}});
    for (const char* attributes : {R"(border="2pt solid green")", R"(border="0.2pt solid green" writing-mode="rl-tb")",
                                   R"(border-collapse="separate")"}) {
        const Borders table = format(rows, attributes);
        for (const auto& [row, column] : {std::pair{1, 1}, {1, 2}, {2, 2}}) {
            const TableCellArea* cell = findCell(table.formatted.pages.at(0), row, column);
            ASSERT_TRUE(cell) << attributes << " cell " << row << "," << column;
            const QmBorder* border = cell->getBorder();
            ASSERT_TRUE(border);
            for (const ZuName sideName : {name::top, name::bottom, name::left, name::right}) {
                const QmSide side(sideName);
                const QmBorder::SideBorder whole = border->getBorderSide(side);
                const auto where = ::testing::Message()
                                   << attributes << " cell " << row << "," << column << " " << side.getIndex();
                EXPECT_FLOAT_EQ(whole.width, border->getBorderWidth(side, true)) << where;
                EXPECT_EQ(whole.style, border->getBorderStyle(side)) << where;
                EXPECT_EQ(whole.color, border->getBorderColor(side)) << where;
                EXPECT_EQ(whole.partial, border->getBorderPartialOverridden(side)) << where;
            }
        }
    }
    const QmOutlineBorder outline(1.5f, name::dotted, ZuColor(0x00FF00));
    const QmBorder::SideBorder whole = outline.getBorderSide(QmSide(name::left));
    EXPECT_FLOAT_EQ(whole.width, 1.5f);
    EXPECT_EQ(whole.style, name::dotted);
    EXPECT_EQ(rgb(whole.color), 0x00FF00u);
    EXPECT_FALSE(whole.partial);
}

namespace {

void collectCells(const Area* area, std::vector<const TableCellArea*>& cells)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* cell = ZuCommonNS::zu_cast<TableCellArea>(child))
            cells.push_back(cell);
        collectCells(child, cells);
    }
}

} // namespace

TEST(CollapsedBorderPicture, SharedReadsAnswerWhatEachCellAndSideAnswers)
{
    // Spans across rows and columns give neighbours at offsets other than the first and sides that several
    // neighbours share; the mirrored and vertical writing modes turn which physical side lies across which. One
    // set of reads serves every cell, as the drawing of a page shares it.
    const std::string rows = body({{cell("a", R"(number-rows-spanned="2" border="1pt solid black")"),
                                    cell("b", R"(border="3pt dashed red")"), cell("c", R"(border="0.2pt solid blue")")},
                                   {cell("d", R"(number-columns-spanned="2" border="0.5pt solid green")")},
                                   {cell("e", R"(border="2pt dotted red")"),
                                    cell("f", R"(number-columns-spanned="2" border="4pt solid black")")}});
    const std::string columns = "<fo:table-column column-width=\"50pt\" number-columns-repeated=\"3\"/>";
    for (const char* attributes : {"", R"(writing-mode="rl-tb")", R"(writing-mode="tb-rl")"}) {
        const Borders table =
            format(columns + rows, std::string(R"(table-layout="fixed" width="150pt" )") + attributes);
        std::vector<const TableCellArea*> cells;
        collectCells(table.formatted.pages.at(0), cells);
        ASSERT_EQ(cells.size(), 6u) << attributes;
        CellBorderReads reads;
        int partial = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const TableCellArea* cell : cells) {
                for (const ZuName side : {name::top, name::bottom, name::left, name::right}) {
                    const auto where = ::testing::Message()
                                       << attributes << " cell " << cell->getTableRowNumber() << ","
                                       << cell->getTableColumnNumber() << " " << QmSide(side).getIndex();
                    const QmBorderInfo read = reads.cell(cell).side(QmSide(side));
                    const QmBorderInfo direct(cell->getBorder(), QmSide(side));
                    EXPECT_EQ(read.isVisible(), direct.isVisible()) << where;
                    EXPECT_FLOAT_EQ(read.getWidth(false), direct.getWidth(false)) << where;
                    EXPECT_EQ(read.getStyle(false), direct.getStyle(false)) << where;
                    EXPECT_EQ(read.getColor(false), direct.getColor(false)) << where;
                    EXPECT_EQ(read.getPartial(), direct.getPartial()) << where;
                    partial += pass == 0 && direct.getPartial();
                    for (int offset = 0; offset < 2; ++offset) {
                        const CellBorderReads::Cell& across = reads.neighbour(reads.cell(cell), side, offset);
                        const AdjacentCellInfoHelper expected(cell, side, offset);
                        EXPECT_EQ(across.getCell(), expected.getCell()) << where << " offset " << offset;
                        EXPECT_EQ(across.colNum(), expected.colNum()) << where << " offset " << offset;
                        EXPECT_EQ(across.rowNext(), expected.rowNext()) << where << " offset " << offset;
                        EXPECT_EQ(across.isMirroredH(), expected.isMirroredH()) << where << " offset " << offset;
                        // The neighbour's sides as read are its own.
                        const QmBorderInfo beyond = across.side(QmSide(side));
                        const QmBorderInfo beyondDirect(expected.getCell() ? expected.getCell()->getBorder() : nullptr,
                                                        QmSide(side));
                        EXPECT_EQ(beyond.getColor(false), beyondDirect.getColor(false))
                            << where << " offset " << offset;
                        EXPECT_FLOAT_EQ(beyond.getWidth(false), beyondDirect.getWidth(false))
                            << where << " offset " << offset;
                    }
                }
                EXPECT_EQ(reads.cell(cell).rowSpan(), AdjacentCellInfoHelper(cell, ZuName(), 0).rowSpan());
            }
        }
        // a's side towards b and d and d's side towards b and c are each shared with two neighbours.
        EXPECT_GE(partial, 2) << attributes;
    }
}

// --- The outer halves of collapsed borders, which a CSS table's viewport keeps room for.

TEST(CollapsedBorderEdges, TheViewportTakesHalfTheStartAndEndBordersAndKeepsTheContentInPlace)
{
    // In a block container 150pt wide, automatic margins share out what the table leaves of it.
    const Borders borders{formatTables("<fo:block-container width=\"150pt\"><fo:table width=\"100pt\">" +
                                       body({{cell("a")}}) + "</fo:table></fo:block-container>")};
    ASSERT_TRUE(borders.tableArea());
    auto* viewport = ZuCommonNS::zu_cast<TableViewportArea>(borders.tableArea()->getParentArea());
    ASSERT_TRUE(viewport);
    const float startBefore = viewport->getStartIndent();
    viewport->adjustCollapsingBorderStartEndPosition(4.0f, 6.0f);

    EXPECT_FLOAT_EQ(viewport->getTrait(fp::border_start_width).getLengthValue(), 2.0f);
    EXPECT_FLOAT_EQ(viewport->getTrait(fp::border_end_width).getLengthValue(), 3.0f);
    EXPECT_EQ(viewport->getTrait(fp::border_start_style).getNameValue(), name::solid);
    EXPECT_EQ(viewport->getTrait(fp::border_end_color).getNameValue(), name::transparent);
    EXPECT_FLOAT_EQ(viewport->getStartIndent(), startBefore + 2.0f);
    // The table keeps its given width; the free room goes to the end indent, since space-start is not automatic.
    EXPECT_FLOAT_EQ(borders.tableArea()->getIPDimRange().value, 100.0f);
    EXPECT_TRUE(viewport->hasFlag(AreaFlag::FixedIPDim));
    EXPECT_NEAR(float(viewport->getStartIndent()) + 100.0f + float(viewport->getEndIndent()), 150.0f, 0.01f);
    const FObject* table = viewport->getGeneratedByNode();
    EXPECT_FLOAT_EQ(table->getComputedProperty(fp::start_indent).getLengthValue(), viewport->getStartIndent());
    EXPECT_FLOAT_EQ(table->getComputedProperty(fp::end_indent).getLengthValue(), viewport->getEndIndent());

    // Asked again (the table starts again), the border only changes by the difference.
    viewport->adjustCollapsingBorderStartEndPosition(8.0f, 6.0f);
    EXPECT_FLOAT_EQ(viewport->getStartIndent(), startBefore + 4.0f);
}

// --- Borders where a table is cut.

namespace {

// Cuts the first piece of a table of one 150pt column before row `row`.
struct Cut
{
    Borders borders;
    TableArea* piece = nullptr;
    TableArea* next = nullptr;

    Cut(const std::string& rows, int row, const std::string& attributes = "")
        : borders(format("<fo:table-column column-width=\"150pt\"/>" + rows,
                         R"(table-layout="fixed" width="150pt" )" + attributes))
    {
        piece = const_cast<TableArea*>(borders.tableArea());
        if (TableRowArea* at = piece ? piece->getTableRowArea(row) : nullptr)
            next = piece->splitTableArea2(at, BreakCondition());
    }
    const BorderPadding& cell(const TableArea* table, int row) const
    {
        const TableRowArea* at = table ? table->getTableRowArea(row) : nullptr;
        const Area* first = at ? at->getFirstChildArea() : nullptr;
        const auto* area = ZuCommonNS::zu_cast<TableCellArea>(first);
        EXPECT_TRUE(area) << "no cell in row " << row;
        static const BorderPadding none;
        return area ? area->borderPadding() : none;
    }
};

} // namespace

TEST(CollapsedBordersAtBreaks, BothSidesOfTheCutDrawTheirOwnBorder)
{
    // Inside the table b gives its top to a; on each side of a cut between them each draws its own.
    const Cut cut(body({{cell("a", R"(border="2pt solid red")")}, {cell("b", R"(border="2pt solid blue")")}}), 2);
    ASSERT_TRUE(cut.next);
    const BorderPadding& a = cut.cell(cut.piece, 1);
    EXPECT_EQ(a.getOverridden(after), Overridden::NotOverridden);
    EXPECT_FLOAT_EQ(a.getBorderWidth(after), 2.0f);
    EXPECT_EQ(rgb(a.getBorderColor(after)), 0xFF0000u);
    const BorderPadding& b = cut.cell(cut.next, 2);
    EXPECT_EQ(b.getOverridden(before), Overridden::NotOverridden);
    EXPECT_FLOAT_EQ(b.getBorderWidth(before), 2.0f);
    EXPECT_EQ(rgb(b.getBorderColor(before)), 0x0000FFu);
    // The renderer's picture of b on the continuation shows its own top, with nothing above it.
    const auto* bArea = ZuCommonNS::zu_cast<TableCellArea>(cut.next->getTableRowArea(2)->getFirstChildArea());
    const QmBorderInfoAdjacent picture(bArea->getBorder(), bArea);
    EXPECT_EQ(colourOf(picture, TopLeftRight), blue);
    EXPECT_EQ(colourOf(picture, TopRightLeft), blue);
    EXPECT_EQ(colourOf(picture, TopLeftUp), -1);
}

TEST(CollapsedBordersAtBreaks, ACellCutInTwoDropsItsConditionalBordersAtTheCut)
{
    // s spans both rows and is cut between them: its pieces lose the discarded borders at the cut.
    const Cut cut(body({{cell("s", R"(number-rows-spanned="2" border="2pt solid red")")}, {}}), 2);
    ASSERT_TRUE(cut.next);
    const BorderPadding& first = cut.cell(cut.piece, 1);
    EXPECT_FLOAT_EQ(first.getBorderWidth(before), 2.0f);
    EXPECT_FLOAT_EQ(first.getBorderWidth(after), 0.0f);
    const BorderPadding& second = cut.cell(cut.next, 2);
    EXPECT_FLOAT_EQ(second.getBorderWidth(before), 0.0f);
    EXPECT_EQ(second.getBorderStyle(before), name::none);
    EXPECT_FLOAT_EQ(second.getBorderWidth(after), 2.0f);
}

TEST(CollapsedBordersAtBreaks, APieceWhoseEdgeTheCellsTookPullsHalfOfItBackInside)
{
    // The cells' 4pt borders beat the table's 1pt one at the cut: the piece keeps their width there and a
    // padding of minus half of it, so that the half inside the cells is not counted twice.
    const Cut cut(body({{cell("a", R"(border="4pt solid red")")}, {cell("b", R"(border="4pt solid red")")}}), 2,
                  R"(border="1pt solid black")");
    ASSERT_TRUE(cut.next);
    ASSERT_TRUE(cut.piece->isBorderOverridden(QmSide(QmSide_after)));
    EXPECT_FLOAT_EQ(QmLengthConditional(cut.piece->getTrait(fp::border_after_width), true).length, 4.0f);
    EXPECT_FLOAT_EQ(QmLengthConditional(cut.piece->getTrait(fp::padding_after), true).length, -2.0f);
    ASSERT_TRUE(cut.next->isBorderOverridden(QmSide(QmSide_before)));
    EXPECT_FLOAT_EQ(QmLengthConditional(cut.next->getTrait(fp::padding_before), true).length, -2.0f);
}

TEST(CollapsedBordersAtBreaks, ARepeatedFooterKeepsTheTableBorderUnderIt)
{
    // The table's 1pt after border is discarded where the table is cut, but a repeated footer ends the first piece
    // and the border stands under it, whether the cut falls between rows or inside one. The piece makes room for
    // the half of it outside the footer's cells.
    const std::string cutInsideARow = body({{cell("a")}, {cellOfLines(40)}});
    const std::string cutBetweenRows = body(std::vector<std::vector<std::string>>(40, {cell("b")}));
    for (const std::string& rows : {cutInsideARow, cutBetweenRows}) {
        const bool inside = &rows == &cutInsideARow;
        const Borders borders{formatTables(R"(<fo:table table-layout="fixed" width="150pt" border="1pt solid blue">)"
                                           R"(<fo:table-column column-width="150pt"/>)" +
                                           body({{cell("f")}}, "table-footer") + rows + "</fo:table>")};
        ASSERT_GE(borders.formatted.pages.size(), 2u);
        // The footer's rows are numbered before the body's.
        const BorderPadding& footer = borders.at(1, 1);
        EXPECT_EQ(footer.getBorderStyle(after), name::solid) << inside;
        EXPECT_FLOAT_EQ(footer.getBorderWidth(after), 1.0f) << inside;
        EXPECT_EQ(rgb(footer.getBorderColor(after)), 0x0000FFu) << inside;
        const TableArea* piece = borders.tableArea();
        ASSERT_TRUE(piece && piece->hasFlag(AreaFlag::HasNext));
        EXPECT_FLOAT_EQ(QmLengthConditional(piece->getTrait(fp::border_after_width), true).length, 1.0f) << inside;
        EXPECT_FLOAT_EQ(QmLengthConditional(piece->getTrait(fp::padding_after), true).length, -0.5f) << inside;
    }
}

TEST(CollapsedBordersAtBreaks, AContinuedPieceDrawsNoBorderItsFirstPieceGaveAway)
{
    // The footer's 2pt green before border stands below the cut second row in the first piece. In the next piece
    // the row goes on over the third: b's empty piece there draws its own after border (none), not the footer's.
    const std::string footer = body({{cell("f", R"(border-before-style="solid" border-before-width="2pt" )"
                                                R"(border-before-color="green")"),
                                      cell("g", R"(border-before-style="solid" border-before-width="2pt" )"
                                                R"(border-before-color="green")")}},
                                    "table-footer");
    const Borders borders{formatTables(
        R"(<fo:table table-layout="fixed" width="150pt"><fo:table-column column-width="75pt" number-columns-repeated="2"/>)" +
        footer + body({{cell("a"), cell("x")}, {cellOfLines(40), cell("b")}, {cell("c"), cell("d")}}) + "</fo:table>")};
    ASSERT_GE(borders.formatted.pages.size(), 2u);
    // The footer's rows are numbered first: the cut row is the third.
    const TableCellArea* piece = findCell(borders.formatted.pages.at(1), 3, 2);
    ASSERT_TRUE(piece && piece->hasFlag(AreaFlag::HasPrevious));
    EXPECT_EQ(piece->borderPadding().getBorderStyle(after), name::none);
    EXPECT_FLOAT_EQ(piece->borderPadding().getBorderWidth(after), 0.0f);
    EXPECT_EQ(QmBorderInfo(piece->getBorder(), QmSide(QmSide_bottom)).isVisible(), false);
}
