// Splitting a table piece: the order of its rows while it is searched and once it is finished, the cut before a
// row with the header and footer repeated (or carried on when left out at breaks), the table border at the cut,
// cells that span across it, and a piece's header and footer laid out again.
#include "PageWords.h"
#include "TableFixture.h"
#include "areas/FlowReferenceArea.h"
#include "engine/Errors.h"
#include "lines/QmLineNumber.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

std::string textOf(const Area* area)
{
    std::string text;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        text += child->getAreaName() == name::Text ? utf8(child->getText()) : textOf(child);
    return text;
}

std::vector<TableArea*> piecesOf(const FormattedTables& formatted)
{
    std::vector<TableArea*> pieces;
    for (PageViewportArea* page : formatted.pages)
        for (Area* area : areasNamed(page, name::Table))
            pieces.push_back(zu_cast<TableArea>(area));
    return pieces;
}

// The texts of a piece's rows, in area order.
std::vector<std::string> rowTexts(const TableArea* piece)
{
    std::vector<std::string> texts;
    for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::TableRow)
            texts.push_back(textOf(child));
    return texts;
}

TableRowArea* rowWithText(const TableArea* piece, const std::string& text)
{
    for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::TableRow && textOf(child) == text)
            return zu_cast<TableRowArea>(child);
    return nullptr;
}

using Texts = std::vector<std::string>;

// A table of one column with a header H, a footer F and bodies of one-cell rows.
std::string tableOfBodies(const std::string& attributes, const std::vector<Texts>& bodies)
{
    std::string text = "<fo:table table-layout=\"fixed\" width=\"150pt\" " + attributes +
                       "><fo:table-column column-width=\"150pt\"/>" + body({{cell("H")}}, "table-header") +
                       body({{cell("F")}}, "table-footer");
    for (const Texts& rows : bodies) {
        std::vector<std::vector<std::string>> cells;
        for (const std::string& row : rows)
            cells.push_back({cell(row)});
        text += body(cells);
    }
    return text + "</fo:table>";
}

std::string groupedTable(const std::string& attributes, const Texts& bodyRows)
{
    return tableOfBodies(attributes, {bodyRows});
}

} // namespace

TEST(TableRowOrder, SearchingPutsTheFooterAfterTheHeaderAndFinishingPutsItLast)
{
    auto formatted = formatTables(groupedTable("", {"a", "b"}));
    auto pieces = piecesOf(formatted);
    ASSERT_EQ(pieces.size(), 1u);
    TableArea* piece = pieces[0];
    ASSERT_EQ(rowTexts(piece), (Texts{"H", "a", "b", "F"}));

    piece->sortRowAreas(false, true);
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "F", "a", "b"}));
    // The body is placed below the footer, one row after another.
    TableRowArea* header = rowWithText(piece, "H");
    TableRowArea* footer = rowWithText(piece, "F");
    TableRowArea* a = rowWithText(piece, "a");
    TableRowArea* b = rowWithText(piece, "b");
    EXPECT_FLOAT_EQ(footer->getRowOffset().value, header->getBPDimRange().value);
    EXPECT_FLOAT_EQ(a->getRowOffset().value, footer->getRowOffset().value + footer->getBPDimRange().value);
    EXPECT_FLOAT_EQ(b->getRowOffset().value, a->getRowOffset().value + a->getBPDimRange().value);
    EXPECT_FLOAT_EQ(a->getPosition(QmSide(QmSide_before)), a->getRowOffset().value);

    piece->sortRowAreas(true, true);
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "a", "b", "F"}));
    EXPECT_FLOAT_EQ(a->getRowOffset().value, header->getBPDimRange().value);
    EXPECT_FLOAT_EQ(footer->getRowOffset().value, b->getRowOffset().value + b->getBPDimRange().value);
}

TEST(TableRowOrder, AFooterLeftOutAtBreaksTakesNoRoomFromTheBodyWhileSearching)
{
    auto formatted = formatTables(groupedTable("table-omit-footer-at-break=\"true\"", {"a"}));
    TableArea* piece = piecesOf(formatted).at(0);
    piece->sortRowAreas(false, true);
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "F", "a"}));
    TableRowArea* header = rowWithText(piece, "H");
    EXPECT_FLOAT_EQ(rowWithText(piece, "a")->getRowOffset().value, header->getBPDimRange().value);
    EXPECT_FLOAT_EQ(rowWithText(piece, "F")->getRowOffset().value, header->getBPDimRange().value);
}

TEST(TableSplit, TheContinuationRepeatsHeaderAndFooterAroundTheRemainingRows)
{
    auto formatted = formatTables(groupedTable("", {"a", "b", "c", "d"}));
    TableArea* piece = piecesOf(formatted).at(0);
    TableArea* cont = piece->splitTableArea2(rowWithText(piece, "c"), BreakCondition());
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(rowTexts(cont), (Texts{"H", "c", "d", "F"}));
    EXPECT_EQ(piece->getFragmentNumber(), 1);
    EXPECT_EQ(cont->getFragmentNumber(), 2);
    EXPECT_EQ(piece->getNextContinued(), cont);

    // The copies are new rows, each copy with an identifier of its own; the first piece keeps its rows.
    TableRowArea* header = rowWithText(cont, "H");
    TableRowArea* footer = rowWithText(cont, "F");
    EXPECT_NE(header, rowWithText(piece, "H"));
    EXPECT_FALSE(header->getFragmentId().isEmpty());
    EXPECT_EQ(header->getFragmentId(), footer->getFragmentId());
    EXPECT_TRUE(rowWithText(piece, "H")->getFragmentId().isEmpty());
    ASSERT_NE(rowWithText(piece, "F"), nullptr);

    // A second cut makes a third piece with a copy of its own.
    TableArea* third = cont->splitTableArea2(rowWithText(cont, "d"), BreakCondition());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getFragmentNumber(), 3);
    EXPECT_EQ(rowTexts(third), (Texts{"H", "d", "F"}));
    EXPECT_NE(rowWithText(third, "H")->getFragmentId(), header->getFragmentId());
}

TEST(TableSplit, HeaderAndFooterLeftOutAtBreaksAreNotRepeatedAndTheFooterGoesOn)
{
    // The footer waits behind all three bodies and goes on with the piece that holds the last.
    auto formatted = formatTables(tableOfBodies(
        "table-omit-header-at-break=\"true\" table-omit-footer-at-break=\"true\"", {{"a", "b"}, {"c"}, {"d"}}));
    TableArea* piece = piecesOf(formatted).at(0);
    ASSERT_EQ(rowTexts(piece), (Texts{"H", "a", "b", "c", "d", "F"}));
    TableArea* cont = piece->splitTableArea2(rowWithText(piece, "b"), BreakCondition());
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "a"}));
    cont->sortRowAreas(true, true);
    EXPECT_EQ(rowTexts(cont), (Texts{"b", "c", "d", "F"}));
    EXPECT_TRUE(rowWithText(cont, "F")->getFragmentId().isEmpty());
}

TEST(TableSplit, TheTableBorderAtTheCutIsDroppedWhenConditionalAndNothingRepeatsThere)
{
    struct Case
    {
        std::string border;
        bool overridden;
    };
    for (const Case& c : {Case{"2pt", true}, Case{"0pt", true}, Case{"2pt.retain", false}}) {
        const std::string conditionality =
            c.border.find(".retain") != std::string::npos ? " border-before-width.conditionality=\"retain\"" : "";
        // Separated, so that no border resolution of the cells rewrites the marks afterwards.
        const std::string attributes = "border-collapse=\"separate\" border-before-style=\"solid\" "
                                       "border-before-width=\"" +
                                       c.border.substr(0, c.border.find('.')) + "\"" + conditionality;
        auto formatted = formatTables("<fo:table table-layout=\"fixed\" width=\"150pt\" " + attributes +
                                      "><fo:table-column column-width=\"150pt\"/>" + body({{cell("a")}, {cell("b")}}) +
                                      "</fo:table>");
        TableArea* piece = piecesOf(formatted).at(0);
        TableArea* cont = piece->splitTableArea2(rowWithText(piece, "b"), BreakCondition());
        ASSERT_NE(cont, nullptr) << c.border;
        EXPECT_EQ(cont->isBorderOverridden(QmSide(QmSide_before)), c.overridden) << c.border;
    }
}

TEST(TableSplit, ACellSpanningTheCutGoesOnInTheContinuationsFirstRow)
{
    // Blocks of one line each, so that widows and orphans leave every break between them open.
    std::string spanning = "<fo:table-cell number-rows-spanned=\"3\">";
    for (const char* text : {"S1", "S2", "S3", "S4"})
        spanning += std::string("<fo:block>") + text + "</fo:block>";
    spanning += "</fo:table-cell>";
    // The page ends 6pt below row 2, as where a table is cut: the room of row 2 holds one line of the cell. Kept
    // together, the table stays whole when it is laid out, and is cut here by hand.
    const std::string table =
        "<fo:table table-layout=\"fixed\" width=\"150pt\" keep-together=\"always\">"
        "<fo:table-column column-width=\"30pt\"/><fo:table-column column-width=\"120pt\"/>" +
        body({{cell("a1"), cell("a2")}, {spanning, cell("b2")}, {cell("c2")}, {cell("d2")}, {cell("e1"), cell("e2")}}) +
        "</fo:table>";
    FormattedTables formatted{parseFO(pageDocument(table, 160, 400)), {}, {}};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    // Laid out whole on a tall page, whose flow is then cut down to where the page ends.
    for (Area* flow : areasNamed(formatted.pages.at(0), name::NormalFlowRef))
        flow->setBPDim(30.0f);
    TableArea* piece = piecesOf(formatted).at(0);
    TableRowArea* b = piece->getTableRowArea(2);
    ASSERT_NE(b, nullptr);
    TableRowArea* c = piece->getTableRowArea(3);
    ASSERT_NE(c, nullptr);
    TableArea* cont = piece->splitTableArea2(c, BreakCondition());
    ASSERT_NE(cont, nullptr);

    // The cell began in row 2: its first piece stays there, cut at the row's end, and its second piece stands
    // first in row 3, reaching down to the end of row 4.
    TableCellArea* first = b->getTableCellArea(1);
    ASSERT_NE(first, nullptr);
    auto* second = zu_cast<TableCellArea>(first->getNextContinued());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParentNode(), c);
    EXPECT_EQ(c->getFirstChildArea(), second);
    EXPECT_FALSE(textOf(second).empty());
    TableRowArea* d = cont->getTableRowArea(4);
    ASSERT_NE(d, nullptr);
    const float reach =
        d->getPosition(QmSide(QmSide_before)) + d->getBPDimRange().value - c->getPosition(QmSide(QmSide_before));
    EXPECT_NEAR(second->getBPDimRange().value + second->getBorder2PlusPadding(QmSide(QmSide_before)) +
                    second->getBorder2PlusPadding(QmSide(QmSide_after)),
                reach, 0.01f);
    // The first piece fills row 2.
    EXPECT_LE(first->getContentAmount().value, first->getBPDimRange().value + 0.01f);
    // The row asks whether its cell's piece is done without asking its own page again (which asks the row).
    EXPECT_FALSE(b->hasUnfinishedAreas());
}

TEST(TableSplit, AFinishedPieceLaysItsHeaderAndFooterOutAgainForTableMarkers)
{
    auto formatted = formatTables(groupedTable("", {"a", "b"}));
    TableArea* piece = piecesOf(formatted).at(0);
    TableRowArea* oldHeader = rowWithText(piece, "H");
    TableRowArea* body = rowWithText(piece, "a");
    formatted.impl().setRetrieveTableMarker(true);
    piece->sortRowAreas(true, false);
    EXPECT_TRUE(piece->isReformattedAtFinish());
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "a", "b", "F"}));
    EXPECT_NE(rowWithText(piece, "H"), oldHeader);
    EXPECT_EQ(rowWithText(piece, "a"), body);

    // Skipping the re-layout leaves the rows as they are.
    TableRowArea* header = rowWithText(piece, "H");
    piece->sortRowAreas(true, true);
    EXPECT_EQ(rowWithText(piece, "H"), header);
}

TEST(TableSplit, TheSecondPassGivesTheCopiesTheFirstPassesIdentifiersAndFreshOnesPastThem)
{
    const std::string document = pageDocument(groupedTable("", {"a", "b", "c", "d"}), 160, 400);
    ParsedFO parsed = parseFO(document);
    Formatter& formatter = *parsed.formatter;
    auto formatAndCut = [&](int cuts) {
        formatter.startFormatting();
        for (int guard = 0; guard < 200 && formatter.nextPage(); ++guard) {
        }
        std::vector<UnicodeString> ids;
        Area* root = formatter.getAreaTree()->getAreaRoot();
        auto* piece = zu_cast<TableArea>(firstAreaNamed(root, name::Table));
        for (const char* row : {"b", "c", "d"}) {
            if (static_cast<int>(ids.size()) == cuts || !piece)
                break;
            piece = piece->splitTableArea2(rowWithText(piece, row), BreakCondition());
            ids.push_back(piece ? rowWithText(piece, "H")->getFragmentId() : UnicodeString());
        }
        return ids;
    };
    formatter.prepareTwoPassFormatting(1);
    const std::vector<UnicodeString> first = formatAndCut(2);
    formatter.prepareTwoPassFormatting(2);
    const std::vector<UnicodeString> second = formatAndCut(3);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    // Repeated more often than in the first pass: the copy past the recorded ones gets an identifier of its own.
    EXPECT_FALSE(second[2].isEmpty());
    EXPECT_NE(second[2], first[0]);
    EXPECT_NE(second[2], first[1]);
}

TEST(TableSplit, APieceLaysOutAgainOnlyTheHeaderAndFooterItShows)
{
    auto formatted = formatTables(groupedTable("table-omit-header-at-break=\"true\"", {"a", "b", "c"}));
    TableArea* piece = piecesOf(formatted).at(0);
    TableArea* cont = piece->splitTableArea2(rowWithText(piece, "b"), BreakCondition());
    ASSERT_NE(cont, nullptr);
    cont->sortRowAreas(true, true);
    ASSERT_EQ(rowTexts(cont), (Texts{"b", "c", "F"}));
    TableRowArea* footer = rowWithText(cont, "F");
    TableRowArea* header = rowWithText(piece, "H");

    // The continuation, its header left out at breaks, gets its footer anew and no header; the first piece gets
    // both anew.
    formatted.impl().setRetrieveTableMarker(true);
    formatted.impl().reformatTableHeaderFooter(formatted.table(), cont);
    cont->sortRowAreas(true, true);
    EXPECT_EQ(rowTexts(cont), (Texts{"b", "c", "F"}));
    EXPECT_NE(rowWithText(cont, "F"), footer);
    formatted.impl().reformatTableHeaderFooter(formatted.table(), piece);
    piece->sortRowAreas(true, true);
    EXPECT_EQ(rowTexts(piece), (Texts{"H", "a", "F"}));
    EXPECT_NE(rowWithText(piece, "H"), header);
}

TEST(TableSplit, AHeaderRepeatedAfterEarlierRowsWereFreedStillFindsTheRowsItAsksFor)
{
    auto formatted = formatTables("<fo:table table-layout=\"fixed\" width=\"150pt\" border-collapse=\"collapse\">"
                                  "<fo:table-column column-width=\"150pt\"/>" +
                                  body({{cell("H")}}, "table-header") + body({{cell("a")}, {cell("b")}, {cell("c")}}) +
                                  "</fo:table>");
    TableArea* piece = piecesOf(formatted).at(0);
    // The first body row goes as a finished page's rows go: its cells, then the row, areas and objects.
    TableRowArea* first = rowWithText(piece, "a");
    ZuPtr<FObject> element(first->getGeneratedByNode());
    std::vector<Area*> cells;
    for (Area* child = first->getFirstChildArea(); child; child = child->getNextSiblingArea())
        cells.push_back(child);
    for (Area* cellArea : cells)
        formatted.parsed.formatter->freeAreaAndFO(cellArea, true);
    formatted.parsed.formatter->freeAreaAndFO(first, true);
    ASSERT_EQ(element->getParentNode(), nullptr);
    element = nullptr;
    // The grid lets go of the freed cell, and with it of the cell's content.
    EXPECT_EQ(TableImpl::getOccupantFOTableCell(formatted.table(), 2, 1), nullptr);
    EXPECT_NE(TableImpl::getOccupantFOTableCell(formatted.table(), 3, 1), nullptr);
    // Repeating the header asks for the row below it by number.
    TableArea* cont = piece->splitTableArea2(rowWithText(piece, "c"), BreakCondition());
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(rowTexts(cont), (Texts{"H", "c"}));
}

namespace {

// The texts of the rows on each page, in the order they stand.
std::vector<Texts> rowsByPage(const FormattedTables& formatted)
{
    std::vector<Texts> pages;
    for (PageViewportArea* page : formatted.pages) {
        pages.emplace_back();
        for (Area* row : areasNamed(page, name::TableRow))
            pages.back().push_back(textOf(row));
    }
    return pages;
}

FormattedTables formatOnSmallPages(const std::string& table)
{
    // Room for five rows of 12pt a page.
    FormattedTables formatted{parseFO(pageDocument(table, 160, 62)), {}, {}};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    return formatted;
}

} // namespace

TEST(TableSplit, HeaderAndFooterRepeatOnEveryPageOfALongTable)
{
    auto formatted = formatOnSmallPages(groupedTable("", {"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_THAT(rowsByPage(formatted), ::testing::ElementsAre(Texts{"H", "a", "b", "c", "F"},
                                                              Texts{"H", "d", "e", "f", "F"}, Texts{"H", "g", "F"}));
    std::vector<int> fragments;
    for (TableArea* piece : piecesOf(formatted))
        fragments.push_back(piece->getFragmentNumber());
    EXPECT_THAT(fragments, ::testing::ElementsAre(1, 2, 3));
}

TEST(TableSplit, AFooterLeftOutAtBreaksBehindSeveralBodiesEndsTheLastPage)
{
    auto formatted = formatOnSmallPages(
        tableOfBodies("table-omit-footer-at-break=\"true\"", {{"a", "b", "c"}, {"d", "e"}, {"f", "g", "h"}}));
    // Every body is laid out, and the footer comes once, after the last, with the row before it.
    EXPECT_THAT(rowsByPage(formatted), ::testing::ElementsAre(Texts{"H", "a", "b", "c", "d"}, Texts{"H", "e", "f", "g"},
                                                              Texts{"H", "h", "F"}));
}

TEST(TableSplit, ARepeatedHeaderMakesItsFootnotesAgainOnlyWhenItAsksForThem)
{
    for (const bool repeat : {true, false}) {
        const std::string header = std::string("<fo:table-header kzn:repeat-header-footnotes=\"") +
                                   (repeat ? "true" : "false") +
                                   "\"><fo:table-row><fo:table-cell><fo:block>H<fo:footnote><fo:inline>*</fo:inline>"
                                   "<fo:footnote-body><fo:block>N</fo:block></fo:footnote-body></fo:footnote>"
                                   "</fo:block></fo:table-cell></fo:table-row></fo:table-header>";
        auto formatted = formatOnSmallPages(
            "<fo:table table-layout=\"fixed\" width=\"150pt\"><fo:table-column "
            "column-width=\"150pt\"/>" +
            header + body({{cell("a")}, {cell("b")}, {cell("c")}, {cell("d")}, {cell("e")}, {cell("f")}, {cell("g")}}) +
            "</fo:table>");
        int notes = 0;
        int headers = 0;
        for (const Texts& page : rowsByPage(formatted))
            for (const std::string& row : page)
                headers += row.find('H') != std::string::npos ? 1 : 0;
        // The notes stand in the pages' footnote areas, out of the rows.
        for (Area* page : formatted.pages)
            notes += static_cast<int>(areasNamed(page, ZuCommonNS::name::Footnote).size());
        // A header on every page; its note in each copy, or only where the header is first laid out.
        EXPECT_EQ(headers, static_cast<int>(formatted.pages.size())) << repeat;
        EXPECT_GE(headers, 2) << repeat;
        EXPECT_EQ(notes, repeat ? headers : 1) << repeat;
    }
}

TEST(TableSplit, LeftOutBetweenColumnsTheHeaderOpensAPageAndTheFooterClosesIt)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back("r" + std::to_string(i));
    const std::string table =
        groupedTable("table-omit-header-at-break=\"column\" table-omit-footer-at-break=\"column\"", rows);
    const std::string document =
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="480pt" page-height="62pt">)"
        R"(<fo:region-body column-count="3"/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)" +
        table + "</fo:flow></fo:page-sequence></fo:root>";
    FormattedTables formatted{parseFO(document), {}, {}};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    ASSERT_GE(formatted.pages.size(), 2u);
    for (std::size_t page = 0; page < formatted.pages.size(); ++page) {
        const Texts texts = rowsByPage(formatted)[page];
        // One header, first on the page; one footer, last on it.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "H"), 1) << page;
        EXPECT_EQ(texts.front(), "H") << page;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "F"), 1) << page;
        EXPECT_EQ(texts.back(), "F") << page;
    }
}

TEST(TableSplit, AfterItsHeaderIsLaidOutAgainAPiecesLinesAreNumberedOnFromTheHeader)
{
    const std::string table = groupedTable("", {"a", "b", "c"});
    const std::string document =
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="160pt" page-height="400pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="A" kzn:line-number="show"><fo:flow flow-name="xsl-region-body">)" +
        table + "</fo:flow></fo:page-sequence></fo:root>";
    FormattedTables formatted{parseFO(document), {}, {}};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    TableArea* piece = piecesOf(formatted).at(0);
    formatted.impl().setRetrieveTableMarker(true);
    formatted.impl().reformatTableHeaderFooter(formatted.table(), piece);

    auto* flow = zu_cast<FlowReferenceArea>(firstAreaNamed(formatted.pages.at(0), name::NormalFlowRef));
    ASSERT_NE(flow, nullptr);
    QmLineNumberAreaInfo* chain = flow->lineNumberAreaInfo(false);
    ASSERT_NE(chain, nullptr);
    // The chain holds the new header and footer lines and the body's, each once, in the rows of the piece, numbered
    // on from 1 in the order the lines were first numbered (the footer is laid out before the body), each number
    // shown beside its line.
    std::vector<int> numbers;
    std::string rows;
    Area* last = nullptr;
    for (Area* member = chain->first.get(); member; member = member->getNextNumberArea()) {
        numbers.push_back(member->getLineNumber());
        const auto* row = zu_cast<Area>(member->getAncestorByName(name::TableRow));
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getParentNode(), piece);
        rows += textOf(row);
        last = member;
    }
    EXPECT_THAT(numbers, ::testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(rows, "H1F2a3b4c5");
    EXPECT_EQ(chain->last.get(), last);
}

// The columns are fitted to the page a table starts on and every piece keeps them: a piece on a narrower page runs
// past its edge, where its text is cut off, and that is reported once for each such page, whatever the flow's
// overflow asks, so that the reports name every page where text is missing. Pieces on pages as wide as the first are
// not reported.
TEST(TableSplit, APieceOnANarrowerPageThanItsColumnsWereFittedToIsReportedOnItsPage)
{
    const auto overflow = static_cast<std::uint32_t>(QmEngineErrorCode::AreaOverflow);
    for (const int laterWidth : {300, 160}) {
        std::string rows;
        for (int i = 0; i < 12; ++i)
            rows +=
                "<fo:table-row>" + cell("r" + std::to_string(i)) + cell("s" + std::to_string(i)) + "</fo:table-row>";
        // Pages with room for five rows: the first 300pt wide, the later ones `laterWidth`; the table's pieces stand
        // on three pages.
        const FormattedTables formatted = formatOnPagesOfTwoWidths(
            R"x(<fo:table table-layout="fixed" width="100%"><fo:table-column column-width="proportional-column-width(1)"/>)x"
            R"x(<fo:table-column column-width="proportional-column-width(1)"/><fo:table-body>)x" +
                rows + "</fo:table-body></fo:table>",
            300, laterWidth, 62);
        ASSERT_EQ(formatted.pages.size(), 3u) << laterWidth;
        std::vector<std::string> reports;
        for (const ZuError& error : formatted.errors)
            if (error.getCode() == overflow)
                reports.push_back(utf8(error.getMessage()));
        if (laterWidth == 300) {
            EXPECT_THAT(reports, ::testing::IsEmpty());
            continue;
        }
        EXPECT_THAT(reports, ::testing::ElementsAre(::testing::HasSubstr("(inline 140pt) Page 2 (2)."),
                                                    ::testing::HasSubstr("(inline 140pt) Page 3 (3).")));
    }
}

// A report is read once its piece's page is finished and names the page the piece stands on then. A page laid out
// again drops the pieces it had, and their reports are never read: the piece laid out there in its place reports the
// page again (a footnote cited in a cell spanning two rows lays the pages out again as the rows go on, and pages
// between the first and the last reported ones, each with a piece of the table, went unreported, their words out of
// sight). A piece pushed on whole from page to page takes its report with it (the rest of a long footnote cited in
// the last row pushed the last piece on, and it was reported on the page it came to rest on once for every page it
// had passed). Every page a piece stands on is reported once.
TEST(TableSplit, EveryNarrowerPageAPieceStandsOnIsReportedOnceHoweverOftenItIsLaidOut)
{
    const auto words = [](const char* prefix, int first, int last, const char* suffix = "") {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += std::string(i > first ? " " : "") + prefix + std::to_string(i) + suffix;
        return text;
    };
    const auto note = [](const std::string& text) {
        return "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + text +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    const auto columns = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += R"x(<fo:table-column column-width="proportional-column-width(1)"/>)x";
        return text;
    };
    const struct
    {
        const char* what;
        std::string table;
        int firstWidth;
        int laterWidth;
        int height;
        const char* excess;
    } cases[] = {
        {"pages laid out again",
         R"(<fo:table table-layout="fixed" width="100%">)" + columns(4) +
             body({{cell(words("a", 1000, 1004))},
                   {cell("b0 " + note(words("n", 1000, 1039)), R"(number-rows-spanned="2")")},
                   {cell("c0"), cell("c1"), cell(words("d", 1000, 1039))}}) +
             "</fo:table>",
         300, 160, 62, "140pt"},
        {"a piece pushed on from page to page",
         R"(<fo:table table-layout="fixed" width="100%" line-height="1.3">)" + columns(3) +
             body({{cell(words("wt", 593, 770, "x"))},
                   {cell("wt1000x " + note(words("wf", 1004, 1100, "x"))), cell(words("wt", 1216, 1222, "x"))}}) +
             "</fo:table>",
         380, 168, 128, "212pt"},
    };
    for (const auto& c : cases) {
        FormattedTables formatted = formatOnPagesOfTwoWidths(c.table, c.firstWidth, c.laterWidth, c.height);
        // A renderer asks for each page, which the formatting is done with.
        for (int n = 1; n <= int(formatted.pages.size()); ++n)
            formatted.parsed.formatter->getPageForRender(n);
        for (ZuError& error : formatted.parsed.takeErrors())
            formatted.errors.push_back(error);
        std::multiset<int> piecePages;
        for (const TableArea* piece : piecesOf(formatted))
            if (piece->getAbsPageNumber() > 1)
                piecePages.insert(piece->getAbsPageNumber());
        ASSERT_GE(piecePages.size(), 3u) << c.what;
        std::multiset<int> reported;
        const std::regex page(std::string(R"(\(inline )") + c.excess + R"(\) Page [0-9]+ \(([0-9]+)\))");
        for (const ZuError& error : formatted.errors) {
            std::smatch match;
            const std::string message = utf8(error.getMessage());
            if (error.getCode() == static_cast<std::uint32_t>(QmEngineErrorCode::AreaOverflow) &&
                std::regex_search(message, match, page))
                reported.insert(std::stoi(match[1]));
        }
        EXPECT_EQ(reported, piecePages) << c.what;
    }
}

// A header and footer that leave a fresh page no room for the body, repeated as they are asked to be, would make
// every page after the first like it: each showed them and the rows' next pieces stood empty, page after page. The
// pieces that go on leave out what filled the page, the footer first (a header that leaves room alone stays), also
// where the room below them is less than the first row needs for a line.
TEST(TableSplit, AHeaderAndFooterThatFillAPageLeaveTheBodyToTheNextPagesOnce)
{
    struct Case
    {
        const char* what;
        int headerLines;
        int footerLines;
        // Padding below the footer's lines (the header's without a footer), leaving the body a sliver of room.
        int padding;
        std::size_t pages;
    };
    const Case cases[] = {
        {"a footer as tall as the page", 0, 4, 0, 3},
        {"a footer taller than the page", 0, 6, 0, 3},
        {"a header and a footer that fill the page together", 2, 2, 0, 4},
        {"a header taller than the page", 6, 0, 0, 3},
        {"a footer that leaves less than a line", 0, 3, 10, 3},
        {"a header that leaves less than a line", 3, 0, 10, 3},
    };
    for (const Case& c : cases) {
        std::map<std::string, int> expected;
        NumberedWords words(expected);
        auto group = [](const std::string& element, int lines, int padding) {
            std::string blocks;
            for (int i = 0; i < lines; ++i)
                blocks += "<fo:block>z" + std::to_string(i) + "</fo:block>";
            std::string xml = "<fo:" + element + "><fo:table-row><fo:table-cell padding-after=\"";
            xml += std::to_string(padding) + "pt\">";
            xml += blocks;
            xml += "</fo:table-cell></fo:table-row></fo:" + element + ">";
            return xml;
        };
        std::string table = R"(<fo:table table-layout="fixed" width="150pt"><fo:table-column column-width="150pt"/>)";
        if (c.headerLines)
            table += group("table-header", c.headerLines, c.footerLines ? 0 : c.padding);
        if (c.footerLines)
            table += group("table-footer", c.footerLines, c.padding);
        table += "<fo:table-body>";
        // Six lines of body: a page and a half without the header and footer.
        for (int r = 0; r < 3; ++r)
            table += "<fo:table-row><fo:table-cell><fo:block>" + words(1) + "</fo:block><fo:block>" + words(1) +
                     "</fo:block></fo:table-cell></fo:table-row>";
        table += "</fo:table-body></fo:table>";
        ParsedFO parsed = parseFO(pageDocument(table, 160, 80, R"(font-size="10pt" line-height="20pt")"));
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        EXPECT_EQ(pages.size(), c.pages) << c.what;
        std::map<std::string, int> shown;
        for (PageViewportArea* page : pages)
            countLineWords(page, shown, "w");
        EXPECT_EQ(shown, expected) << c.what;
    }
}
