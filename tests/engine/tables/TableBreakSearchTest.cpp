// Where a table breaks: the row before which the break falls within the room, the keeps and row rules that rule
// rows out, and the rows cut where the room ends inside them. Each table is laid out whole on a tall page whose flow
// is then cut down, so that the search runs on a finished table with the room the test gives it.
#include "TableFixture.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A row 100pt high of one line.
std::string fixedRow(const std::string& attributes = "")
{
    return R"(<fo:table-row block-progression-dimension="100pt" )" + attributes + ">" + cellOfLines(1) +
           "</fo:table-row>";
}

std::string row(const std::string& cells, const std::string& attributes = "")
{
    return "<fo:table-row " + attributes + ">" + cells + "</fo:table-row>";
}

struct Search
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    TableArea* table = nullptr;

    std::vector<TableRowArea*> rows() const
    {
        std::vector<TableRowArea*> found;
        for (Area* area : areasNamed(table, name::TableRow))
            found.push_back(zu_cast<TableRowArea>(area));
        return found;
    }
    TableRowArea* find(bool mustBreakInside = false, KeepStrength keep = KeepStrength())
    {
        BreakCondition bc;
        return table->findBreakPosRowArea(nullptr, bc, mustBreakInside, false, keep);
    }
};

// A table of two columns (80pt each) with `rows`, with `room` points of the page's flow for it.
Search tableOf(const std::string& rows, const std::string& attributes = "", float room = 250.0f)
{
    const std::string content = R"(<fo:table table-layout="fixed" width="160pt" )" + attributes +
                                R"(><fo:table-column column-width="80pt"/><fo:table-column column-width="80pt"/>)"
                                R"(<fo:table-body>)" +
                                rows + "</fo:table-body></fo:table>";
    Search search{parseFO(pageDocument(content, 160, 600, R"(font-size="10pt" line-height="20pt")")), {}, nullptr};
    search.pages = formatPages(search.parsed);
    if (search.pages.empty())
        return search;
    search.table = zu_cast<TableArea>(firstAreaNamed(search.pages[0], name::Table));
    if (Area* flow = firstAreaNamed(search.pages[0], name::NormalFlowRef))
        flow->setBPDim(room);
    return search;
}

// The first cell of a row of a search's table, the page's flow whose extent is the room the table has, and the
// cell's room, asked for no particular child, as the table stood laid out; no cell where any is missing.
struct CellRoom
{
    TableCellArea* cell = nullptr;
    Area* flow = nullptr;
    float laidOut = 0.0f;

    float now() const { return cell->getAmountLimit(nullptr); }
    // A padding before the content, which changes no range around the cell: measured, the room is that much less.
    void padBefore(float padding) const
    {
        cell->setFlag(AreaFlag::Padding);
        cell->borderPadding().setPadding(QmSide_before, padding);
    }
};

CellRoom roomOfFirstCell(const Search& search, std::size_t row)
{
    CellRoom room;
    if (!search.table || search.rows().size() <= row)
        return room;
    room.flow = firstAreaNamed(search.pages[0], name::NormalFlowRef);
    room.cell = zu_cast<TableCellArea>(firstAreaNamed(search.rows()[row], name::TableCell));
    if (!room.flow || !room.cell)
        return CellRoom{};
    room.laidOut = room.now();
    return room;
}

} // namespace

TEST(TableBreakSearch, BreaksBeforeTheRowThatCrossesTheRoomUnlessThatRowCanBeCut)
{
    // Rows end at 100, 200 and 300pt; the room ends at 250pt, inside the third row.
    Search whole = tableOf(fixedRow() + fixedRow() + fixedRow());
    ASSERT_NE(whole.table, nullptr);
    EXPECT_EQ(whole.find(), whole.rows()[2]);

    Search cut = tableOf(fixedRow() + fixedRow() + row(cellOfLines(5) + cellOfLines(1)));
    ASSERT_NE(cut.table, nullptr);
    TableRowArea* third = cut.rows()[2];
    TableRowArea* continuation = cut.find();
    ASSERT_NE(continuation, nullptr);
    EXPECT_EQ(continuation->getPreviousContinued(), third);
    // One piece for every cell of the row, the short one empty, in column order.
    std::vector<Area*> pieces = areasNamed(continuation, name::TableCell);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getTableColumnNumber(), 1);
    EXPECT_EQ(pieces[1]->getTableColumnNumber(), 2);
    EXPECT_EQ(areasNamed(pieces[0], name::Block).size(), 3u);
    EXPECT_TRUE(areasNamed(pieces[1], name::Block).empty());
    // The continuation, standing beside the first piece, is as tall as its own pieces need.
    EXPECT_FLOAT_EQ(continuation->getBPDimRange().value, 60.0f);
}

TEST(TableBreakSearch, ACellSearchedForABreakMeasuresItsRoomAgainOnceTheRoomAroundItChanges)
{
    // The second row starts 100pt down the flow's 250pt.
    Search search = tableOf(fixedRow() + fixedRow());
    const CellRoom room = roomOfFirstCell(search, 1);
    ASSERT_NE(room.cell, nullptr);
    {
        const TableCellArea::BreakSearchScope searched(*room.cell);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut);
        room.flow->setBPDim(210.0f);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut - 40.0f);
        {
            // A search of the same cell within its search goes on with the room kept.
            const TableCellArea::BreakSearchScope again(*room.cell);
            room.flow->setBPDim(200.0f);
            EXPECT_FLOAT_EQ(room.now(), room.laidOut - 50.0f);
        }
        room.flow->setBPDim(190.0f);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut - 60.0f);
    }
    // Its search ended, the cell keeps nothing: a wider padding, which changes no range around it, counts at once.
    room.padBefore(15.0f);
    EXPECT_FLOAT_EQ(room.now(), room.laidOut - 75.0f);
}

// While a question of a table's room stands, a cell asked its own for no particular child answers it as measured
// the first time, until a range around it changes; an inner question measures it for itself, and once a question
// ends, however it ends, the room kept for it answers nothing.
TEST(TableBreakSearch, ACellAskedItsRoomWhileATablesRoomIsAskedMeasuresItOnceForTheQuestion)
{
    Search search = tableOf(fixedRow() + fixedRow());
    const CellRoom room = roomOfFirstCell(search, 1);
    ASSERT_NE(room.cell, nullptr);
    {
        const TableCellArea::RoomQuestion question;
        EXPECT_FLOAT_EQ(room.now(), room.laidOut);
        room.padBefore(15.0f);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut);
        room.flow->setBPDim(210.0f);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut - 55.0f);
        {
            const TableCellArea::RoomQuestion inner;
            room.padBefore(20.0f);
            EXPECT_FLOAT_EQ(room.now(), room.laidOut - 60.0f);
        }
        // The room last kept was the inner question's: the outer one measures it again.
        room.padBefore(25.0f);
        EXPECT_FLOAT_EQ(room.now(), room.laidOut - 65.0f);
    }
    room.padBefore(30.0f);
    EXPECT_FLOAT_EQ(room.now(), room.laidOut - 70.0f);
    // A question left by an exception leaves none open behind it.
    EXPECT_THROW(
        {
            const TableCellArea::RoomQuestion thrown;
            room.now();
            throw std::runtime_error("the question failed");
        },
        std::runtime_error);
    EXPECT_EQ(TableCellArea::RoomQuestion::current(), 0u);
    room.padBefore(35.0f);
    EXPECT_FLOAT_EQ(room.now(), room.laidOut - 75.0f);
}

TEST(TableBreakSearch, ACellFreedWhileItIsSearchedLeavesItsSearchToEndUntouched)
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    {
        ZuPtr<TableCellArea> freed = ZuCommonNS::makeZu<TableCellArea>(tree.get(), nullptr);
        const TableCellArea::BreakSearchScope searched(*freed);
        freed->getAmountLimit(nullptr);
        freed.reset(); // the only reference: the cell goes while its search is under way
    }
    // The scope ended without reaching the freed cell, and the next search of a cell keeps its room afresh.
    Search search = tableOf(fixedRow() + fixedRow());
    const CellRoom room = roomOfFirstCell(search, 0);
    ASSERT_NE(room.cell, nullptr);
    const TableCellArea::BreakSearchScope searched(*room.cell);
    EXPECT_FLOAT_EQ(room.now(), room.laidOut);
    room.flow->setBPDim(210.0f);
    EXPECT_FLOAT_EQ(room.now(), room.laidOut - 40.0f);
}

TEST(TableBreakSearch, ATableThatFitsBreaksOnlyWhenABreakInsideIsAsked)
{
    Search fits = tableOf(fixedRow() + fixedRow(), "", 300.0f);
    ASSERT_NE(fits.table, nullptr);
    EXPECT_EQ(fits.find(), nullptr);
    EXPECT_EQ(fits.find(true), fits.rows()[1]);
}

TEST(TableBreakSearch, KeepsAndRowRulesMoveTheBreakEarlierOrRuleItOut)
{
    struct Case
    {
        const char* what;
        std::string rows;
        std::string tableAttributes;
        int expectedRow; // 0: no break
    };
    const Case cases[] = {
        {"keep-with-next on the second row", fixedRow() + fixedRow(R"(keep-with-next="always")") + fixedRow(), "", 2},
        {"keep-with-previous on the third row", fixedRow() + fixedRow() + fixedRow(R"(keep-with-previous="always")"),
         "", 2},
        {"the third row keeps together", fixedRow() + fixedRow() + row(cellOfLines(5), R"(keep-together="always")"), "",
         3},
        {"two widows", fixedRow() + fixedRow() + fixedRow(), R"(kzn:table-row-widows="2")", 2},
        {"three orphans", fixedRow() + fixedRow() + fixedRow(), R"(kzn:table-row-orphans="3")", 0},
        {"the table keeps together", fixedRow() + fixedRow() + fixedRow(), R"(keep-together="always")", 0},
    };
    for (const Case& c : cases) {
        Search search = tableOf(c.rows, c.tableAttributes);
        ASSERT_NE(search.table, nullptr) << c.what;
        TableRowArea* expected = c.expectedRow ? search.rows()[c.expectedRow - 1] : nullptr;
        EXPECT_EQ(search.find(), expected) << c.what;
    }
}

TEST(TableBreakSearch, ATableHeldTogetherCannotBreakAndOneWithARowBoundaryCan)
{
    Search kept = tableOf(fixedRow() + fixedRow(), R"(keep-together="always")");
    ASSERT_NE(kept.table, nullptr);
    EXPECT_FALSE(kept.table->checkTableBreakable());

    // The one row boundary is kept, and neither row may be cut.
    const std::string whole = R"(keep-together="always")";
    Search chained = tableOf(fixedRow(whole) + fixedRow(whole + R"( keep-with-previous="always")"));
    ASSERT_NE(chained.table, nullptr);
    EXPECT_FALSE(chained.table->checkTableBreakable());

    Search free = tableOf(fixedRow() + fixedRow());
    ASSERT_NE(free.table, nullptr);
    EXPECT_TRUE(free.table->checkTableBreakable());
}

TEST(TableBreakSearch, NothingWithinTheRoomOverflowsOnlyWhenTheCallerMustBreak)
{
    // Three orphans rule out both row boundaries within the room. A caller that must break gives way to the rule
    // at the row that passes the room's end, rather than leave that row hanging past it.
    Search orphans = tableOf(fixedRow() + fixedRow() + fixedRow() + fixedRow(), R"(kzn:table-row-orphans="3")");
    ASSERT_NE(orphans.table, nullptr);
    EXPECT_EQ(orphans.find(), nullptr);
    EXPECT_FALSE(orphans.table->hasFlag(AreaFlag::Overflowed));
    EXPECT_EQ(orphans.find(false, KeepStrength(KeepStrength::Always)), orphans.rows()[2]);
}

TEST(TableBreakSearch, RowRulesThatCannotBeMetLeaveNoRowPastThePageEnd)
{
    // Four rows fit a page, five orphans are asked for: the rows still go on, one page after the other, each whole.
    std::string rows;
    for (int r = 1; r <= 6; ++r)
        rows += row(cellOfLines(1));
    const std::string table = R"(<fo:table table-layout="fixed" width="150pt" kzn:table-row-orphans="5">)"
                              R"(<fo:table-column column-width="150pt"/><fo:table-body>)" +
                              rows + "</fo:table-body></fo:table>";
    ParsedFO parsed = parseFO(pageDocument(table, 160, 80, R"(font-size="10pt" line-height="20pt")"));
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::size_t> rowsPerPage;
    for (PageViewportArea* page : pages) {
        rowsPerPage.push_back(areasNamed(page, name::TableRow).size());
        for (Area* area : areasNamed(page, name::TableRow))
            EXPECT_LE(area->getPosition(QmSide(QmSide_before)) + area->getBPDimRange().value, 80.01f);
    }
    EXPECT_EQ(rowsPerPage, (std::vector<std::size_t>{4, 2}));
}

TEST(TableBreakSearch, KeepsThatNoPageCanMeetGiveWayRatherThanRunPastThePageEnd)
{
    struct Case
    {
        const char* what;
        std::string tableAttributes;
        std::string rows;
        std::size_t pages;
    };
    std::string eight;
    std::string chained;
    for (int r = 1; r <= 8; ++r) {
        eight += row(cellOfLines(1));
        chained += row(cellOfLines(1), R"(keep-with-next="always")");
    }
    const Case cases[] = {
        {"a row kept together", "", row(cellOfLines(10), R"(keep-together="always")"), 3},
        {"a row kept together a line taller than the page", "", row(cellOfLines(5), R"(keep-together="always")"), 2},
        {"a table kept together", R"(keep-together="always")", eight, 2},
        {"rows kept with the next", "", chained, 2},
    };
    for (const Case& c : cases) {
        const std::string table = R"(<fo:table table-layout="fixed" width="150pt" )" + c.tableAttributes +
                                  R"(><fo:table-column column-width="150pt"/><fo:table-body>)" + c.rows +
                                  "</fo:table-body></fo:table>";
        ParsedFO parsed = parseFO(pageDocument(table, 160, 80, R"(font-size="10pt" line-height="20pt")"));
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        EXPECT_EQ(pages.size(), c.pages) << c.what;
        for (PageViewportArea* page : pages)
            for (Area* area : areasNamed(page, name::TableRow))
                EXPECT_LE(area->getPosition(QmSide(QmSide_before)) + area->getBPDimRange().value, 80.01f) << c.what;
    }
}

TEST(TableBreakSearch, ACellSpanningRowsGoesOnOverSeveralPagesWithTheRowsBelowAfterIt)
{
    // The cell spans rows 2 to 4 with nine lines; pages hold four. Its last row is cut again on the second page,
    // and the rest of it stands above row 5 on the third.
    const std::string table = R"(<fo:table table-layout="fixed" width="150pt"><fo:table-column column-width="75pt"/>)"
                              R"(<fo:table-column column-width="75pt"/><fo:table-body>)" +
                              row(cellOfLines(1) + cellOfLines(1)) +
                              row(cellOfLines(9, R"(number-rows-spanned="3")") + cellOfLines(1)) + row(cellOfLines(1)) +
                              row(cellOfLines(1)) + row(cellOfLines(1) + cellOfLines(1)) +
                              "</fo:table-body></fo:table>";
    ParsedFO parsed = parseFO(pageDocument(table, 160, 80, R"(font-size="10pt" line-height="20pt")"));
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 3u);
    for (PageViewportArea* page : pages) {
        float reached = 0.0f;
        for (Area* area : areasNamed(page, name::TableRow)) {
            const float top = area->getPosition(QmSide(QmSide_before));
            EXPECT_GE(top + 0.01f, reached);
            reached = top + area->getBPDimRange().value;
            EXPECT_LE(reached, 80.01f);
        }
    }
    EXPECT_EQ(areasNamed(pages[2], name::TableRow).size(), 2u);
}

TEST(TableBreakSearch, ARowThatShrinksIntoTheRoomWinsOnlyOverACandidateThatMustStretchMore)
{
    // Rows of set ranges (value, minimum, optimum, maximum); the room ends at 250pt. The third row begins at
    // 200pt (optimum 220pt, stretching up to `stretchTo`): it fits. The fourth begins at 240pt, its optimum 280pt
    // shrinking down to 200pt: breaking before it shrinks the rows by 30pt of 80pt, a deviation of 0.375.
    struct Case
    {
        float stretchTo;
        int expectedRow;
    };
    // Breaking before the third row stretches the rows by 30pt of 40pt (0.75), or of 180pt (0.17).
    const Case cases[] = {{260.0f, 4}, {400.0f, 3}};
    for (const Case& c : cases) {
        Search search = tableOf(fixedRow() + fixedRow() + fixedRow() + fixedRow());
        ASSERT_NE(search.table, nullptr);
        const std::vector<TableRowArea*> rows = search.rows();
        ASSERT_EQ(rows.size(), 4u);
        auto range = [](float value, float minimum, float optimum, float maximum) {
            QmLengthRange r = QmLengthRange::fixed(value);
            r.minimum = minimum;
            r.optimum = optimum;
            r.maximum = maximum;
            return r;
        };
        rows[0]->setBPDimRange(range(100, 100, 100, 100));
        rows[1]->setBPDimRange(range(100, 80, 120, c.stretchTo - 100));
        rows[2]->setBPDimRange(range(40, 20, 60, 60));
        EXPECT_EQ(search.find(), rows[c.expectedRow - 1]) << c.stretchTo;
    }
}

TEST(TableBreakSearch, BalancingRefusesABreakThatLeavesTooMuchOfTheColumnUnfilled)
{
    // Rows end at 100, 200 and 300pt; the balancing target (the page's body) lies beyond the table. The break
    // before the third row leaves the column unfilled by the room less 200pt; it is refused when that is at least
    // 1pt and a tenth of the room, unless a break inside is asked for.
    struct Case
    {
        float room;
        bool balancing;
        bool mustBreakInside;
        bool breaks;
    };
    const Case cases[] = {
        {250.0f, false, false, true}, // not balancing
        {250.0f, true, false, false}, // 50pt unfilled, more than 26pt
        {250.0f, true, true, true},
        {220.0f, true, false, true}, // 20pt unfilled, less than 23pt
    };
    for (const Case& c : cases) {
        Search search = tableOf(fixedRow() + fixedRow() + fixedRow(), "", c.room);
        ASSERT_NE(search.table, nullptr);
        BreakCondition bc;
        TableRowArea* found =
            search.table->findBreakPosRowArea(nullptr, bc, c.mustBreakInside, c.balancing, KeepStrength());
        EXPECT_EQ(found, c.breaks ? search.rows()[2] : nullptr)
            << c.room << " balancing " << c.balancing << " inside " << c.mustBreakInside;
    }
}

TEST(TableBreakSearch, ACutRowCutsTheCellsThatReachWithinSixPointsOfTheTallestAtTheirRawContent)
{
    // The third row begins at 200pt and the room ends 97pt into it. The first cell reaches 100pt and is cut; the
    // second, four lines below its padding, reaches 94pt (6.0pt short: cut as well, its last line going on) or
    // 93.9pt (6.1pt short: it stays whole, its piece empty).
    struct Case
    {
        const char* padding;
        std::size_t blocksGoingOn;
    };
    for (const Case& c : {Case{"14pt", 1}, Case{"13.9pt", 0}}) {
        const std::string second = std::string(R"(<fo:table-cell padding-before=")") + c.padding + R"(">)" +
                                   "<fo:block>l1</fo:block><fo:block>l2</fo:block><fo:block>l3</fo:block>"
                                   "<fo:block>l4</fo:block></fo:table-cell>";
        Search cut = tableOf(fixedRow() + fixedRow() + row(cellOfLines(5) + second), "", 297.0f);
        ASSERT_NE(cut.table, nullptr);
        TableRowArea* continuation = cut.find();
        ASSERT_NE(continuation, nullptr) << c.padding;
        const std::vector<Area*> pieces = areasNamed(continuation, name::TableCell);
        ASSERT_EQ(pieces.size(), 2u) << c.padding;
        EXPECT_EQ(areasNamed(pieces[0], name::Block).size(), 1u) << c.padding;
        EXPECT_EQ(areasNamed(pieces[1], name::Block).size(), c.blocksGoingOn) << c.padding;
    }
}
