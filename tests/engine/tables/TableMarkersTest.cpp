// Table markers: a retrieve point in a table's header or footer chooses a marker of the rows by the table piece
// (fragment) that the marker's object lies in, and the repeated content of a cell is taken aside for its pieces.
#include "TableFixture.h"
#include "areas/AreaTree.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

std::string textOf(const Area* area)
{
    std::string text;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        text += child->getAreaName() == name::Text ? utf8(child->getText()) : textOf(child);
    return text;
}

std::string retriever(const std::string& label, const std::string& position, const std::string& boundary)
{
    return "<fo:table-row><fo:table-cell><fo:block>" + label +
           "<fo:retrieve-table-marker retrieve-class-name=\"row\" retrieve-position-within-table=\"" + position +
           "\" retrieve-boundary-within-table=\"" + boundary + "\"/></fo:block></fo:table-cell></fo:table-row>";
}

// A table whose header and footer retrieve, and body rows r1, r2, ... of which those listed carry a marker.
// Pages of 100pt hold the header, three rows and the footer.
FormattedTables markedTable(const std::string& header, const std::string& footer, int rows,
                            const std::vector<int>& marked)
{
    std::string body;
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        const bool hasMarker = std::find(marked.begin(), marked.end(), r) != marked.end();
        body += "<fo:table-row><fo:table-cell><fo:block>";
        if (hasMarker)
            body += "<fo:marker marker-class-name=\"row\">m" + n + "</fo:marker>";
        body += "r" + n + "</fo:block></fo:table-cell></fo:table-row>";
    }
    const std::string table = R"(<fo:table table-layout="fixed" width="150pt"><fo:table-column column-width="150pt"/>)"
                              "<fo:table-header>" +
                              header + "</fo:table-header><fo:table-footer>" + footer +
                              "</fo:table-footer><fo:table-body>" + body + "</fo:table-body></fo:table>";
    FormattedTables result{parseFO(pageDocument(table, 160, 100, R"(font-size="10pt" line-height="20pt")")), {}, {}};
    result.pages = formatPages(result.parsed, &result.errors);
    return result;
}

// The text of each header (or footer) row, page by page.
std::vector<std::string> groupTexts(const FormattedTables& formatted, bool header)
{
    std::vector<std::string> texts;
    for (PageViewportArea* page : formatted.pages)
        for (Area* area : areasNamed(page, name::TableRow)) {
            const auto* row = zu_cast<TableRowArea>(area);
            if (header ? row->isTableHeader() : row->isTableFooter())
                texts.push_back(textOf(row));
        }
    return texts;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(TableMarkers, HeaderAndFooterChooseByTheFragmentTheirPieceIs)
{
    // Seven rows on three pages: r1-r3, r4-r6, r7.
    auto formatted = markedTable(retriever("from ", "first-including-carryover", "table"),
                                 retriever("to ", "last-ending", "table"), 7, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(formatted.pages.size(), 3u);
    EXPECT_EQ(groupTexts(formatted, true), (Texts{"from m1", "from m4", "from m7"}));
    EXPECT_EQ(groupTexts(formatted, false), (Texts{"to m3", "to m6", "to m7"}));
}

TEST(TableMarkers, AFragmentWithoutMarkersRetrievesAnEarlierOneOnlyWithinTheTable)
{
    for (const auto& [boundary, second] :
         {std::pair<std::string, std::string>{"table", "from m2"}, {"table-fragment", "from"}}) {
        auto formatted = markedTable(retriever("from ", "first-starting", boundary), "", 6, {1, 2});
        ASSERT_EQ(formatted.pages.size(), 2u) << boundary;
        // The first header is laid out before any row: it finds the table's first marker among its objects.
        EXPECT_EQ(groupTexts(formatted, true), (Texts{"from m1", second})) << boundary;
    }
}

TEST(TableMarkers, ARepeatedCellMarkerIsTakenAsideForTheCellsPieces)
{
    auto formatted = formatTables(
        R"(<fo:table table-layout="fixed" width="150pt"><fo:table-column column-width="150pt"/><fo:table-body>)"
        R"(<fo:table-row><fo:table-cell><kzn:table-cell-repeated-marker><fo:block>again</fo:block>)"
        R"(</kzn:table-cell-repeated-marker><fo:block>once</fo:block></fo:table-cell></fo:table-row>)"
        "</fo:table-body></fo:table>");
    ASSERT_FALSE(formatted.pages.empty());
    const std::vector<Area*> cells = areasNamed(formatted.pages[0], name::TableCell);
    ASSERT_EQ(cells.size(), 1u);
    const auto* cell = zu_cast<TableCellArea>(cells[0]);
    ASSERT_NE(cell->getRepeatedMarker(), nullptr);
    EXPECT_EQ(cell->getRepeatedMarker()->getFOName(), ZuName(name::table_cell_repeated_marker));
    EXPECT_EQ(textOf(cell), "once");
}
