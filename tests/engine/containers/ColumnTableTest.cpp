// A table with a header row in a two-column block container that runs over pages: it goes on from column to column
// and page to page, rows of many lines are cut where a column ends, and each column repeats the header.
#include "../support/AreaText.h"
#include "ContainerFixture.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

constexpr float s_pageHeight = 250.0f;

std::string cell(const std::string& text)
{
    return R"(<fo:table-cell border="0.5pt solid black"><fo:block>)" + text + "</fo:block></fo:table-cell>";
}

// `rows` rows of numbered words (w12x), every third one of twenty-five words, the others of three; a side cell of two
// words each. The words go into `words`, once each.
std::string tableOf(int rows, std::map<std::string, int>& words)
{
    NumberedWords take(words);
    std::string body;
    for (int r = 0; r < rows; ++r) {
        const std::string main = take(r % 3 == 2 ? 25 : 3);
        body += "<fo:table-row>" + cell(main) + cell(take(2)) + "</fo:table-row>";
    }
    return R"(<fo:table table-layout="fixed" width="100%" border-collapse="collapse">)"
           R"(<fo:table-column column-width="70%"/><fo:table-column column-width="30%"/>)"
           "<fo:table-header><fo:table-row>" +
           cell("Head") + cell("Side") + "</fo:table-row></fo:table-header><fo:table-body>" + body +
           "</fo:table-body></fo:table>";
}

std::map<std::string, int> wordCounts(const std::vector<PageViewportArea*>& pages)
{
    std::map<std::string, int> counts;
    for (const PageViewportArea* page : pages)
        for (const Area* line : areasNamed(page, name::Line)) {
            std::istringstream in(lineText(line));
            for (std::string word; in >> word;)
                if (word.size() > 2 && word.front() == 'w' && word.back() == 'x')
                    ++counts[word];
        }
    return counts;
}

// Every cell piece stands on its page and holds its lines, and no cell stands over another: the repeated header's
// cells included. (A continued row settled without extent left its lines under the header of its column.)
void expectCellsOnTheirPagesApart(const std::vector<PageViewportArea*>& pages)
{
    for (const PageViewportArea* page : pages) {
        const std::vector<Area*> cells = areasNamed(page, name::TableCell);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Edges a = pageEdges(cells[i]);
            const std::string text = lineText(cells[i]);
            EXPECT_LE(a.bottom, s_pageHeight + 0.01f) << text << " on page " << page->getAbsPageNumber();
            EXPECT_LE(float(cells[i]->getContentAmount().value), float(cells[i]->getBPDimRange().value) + 0.01f)
                << text << " on page " << page->getAbsPageNumber();
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const Edges b = pageEdges(cells[j]);
                const bool apart = a.bottom <= b.top + 0.01f || b.bottom <= a.top + 0.01f ||
                                   a.right <= b.left + 0.01f || b.right <= a.left + 0.01f;
                EXPECT_TRUE(apart) << '"' << text << "\" over \"" << lineText(cells[j]) << "\" on page "
                                   << page->getAbsPageNumber();
            }
        }
    }
}

} // namespace

// The columns were balanced as if the container had the whole table's height to itself on the page: the first
// column took half the table and ran far below the page's foot, with the words there lost from sight. Then a row
// cut in a first column was stretched past the foot by the balancing that lets a first column run on a little.
// Directly in the container and inside a block of it alike, every column stays on its page.
TEST(ColumnTable, ATableOverPagesOfTwoColumnsKeepsEveryRowOnItsPage)
{
    for (const bool inBlock : {false, true}) {
        SCOPED_TRACE(inBlock ? "inside a block" : "in the container");
        std::map<std::string, int> words;
        const std::string table = tableOf(24, words);
        ParsedFO parsed =
            parseFO(pageDocument(R"(<fo:block-container column-count="2" column-gap="12pt">)" +
                                     (inBlock ? "<fo:block>" + table + "</fo:block>" : table) + "</fo:block-container>",
                                 300, int(s_pageHeight)));
        const std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(wordCounts(pages), words);
        expectCellsOnTheirPagesApart(pages);
        for (const PageViewportArea* page : pages) {
            const std::vector<Area*> columns = areasNamed(page, name::ColumnRef);
            for (const Area* column : columns)
                EXPECT_LE(pageEdges(column).bottom, s_pageHeight + 0.01f) << "page " << page->getAbsPageNumber();
            // Each column piece starts with the header again.
            for (const Area* row : areasNamed(page, name::TableRow)) {
                if (row->getPreviousSiblingArea() == nullptr) {
                    EXPECT_EQ(lineText(firstAreaNamed(row, name::Line)), "Head") << "page " << page->getAbsPageNumber();
                }
            }
        }
    }
}

// A cell's keep-together within the page holds only where the break is a page break. The end of a container's last
// column is one when its page has one column, but in the first of two page columns the container goes on in the
// next page column of the same page, and the cell is cut there as at any column end. (The cell went on whole to the
// next column, leaving the container's last column half empty.) Keep-together within the column holds at either.
TEST(ColumnTable, ACellKeptWithinThePageIsCutAtTheEndOfAContainersColumnsMidPage)
{
    const struct
    {
        int pageColumns;
        const char* keep;
        bool cut; // the cell's first lines stand in the column of a19
    } cases[] = {{2, "keep-together.within-page", true},
                 {1, "keep-together.within-page", false},
                 {2, "keep-together.within-column", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keep) + " in page columns " + std::to_string(c.pageColumns));
        std::string before;
        for (int i = 1; i <= 19; ++i)
            before += "<fo:block>a" + std::to_string(i) + "</fo:block>";
        std::string lines;
        for (int i = 1; i <= 8; ++i)
            lines += "<fo:block>c" + std::to_string(i) + "</fo:block>";
        // 13 lines of 12pt to a column: the cell's 8 lines stand below a14..a19 in the container's second column.
        std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="400pt" page-height="200pt")"
            R"( margin="20pt"><fo:region-body column-gap="20pt" column-count=")" +
            std::to_string(c.pageColumns) +
            R"("/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A">)"
            R"(<fo:flow flow-name="xsl-region-body" font-size="10pt" line-height="12pt">)"
            R"(<fo:block-container column-count="2" column-gap="10pt">)";
        xml += before;
        xml += R"(<fo:table table-layout="fixed" width="100%"><fo:table-column column-width="100%"/><fo:table-body>)"
               R"(<fo:table-row><fo:table-cell )";
        xml += c.keep;
        xml += R"(="always">)";
        xml += lines;
        xml += "</fo:table-cell></fo:table-row></fo:table-body></fo:table><fo:block>z1</fo:block>"
               "</fo:block-container></fo:flow></fo:page-sequence></fo:root>";
        ParsedFO parsed = parseFO(xml);
        const std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_FALSE(pages.empty());
        std::map<std::string, int> counts;
        std::map<std::string, const Area*> columnOfLine;
        for (const PageViewportArea* page : pages) {
            for (const Area* line : areasNamed(page, name::Line)) {
                const std::string text = lineText(line);
                ++counts[text];
                const Area* column = line->getParentArea();
                while (column && column->getAreaName() != name::ColumnRef)
                    column = column->getParentArea();
                columnOfLine[text] = column;
            }
        }
        for (const char* word : {"a1", "a19", "c1", "c8", "z1"})
            EXPECT_EQ(counts[word], 1) << word;
        ASSERT_NE(columnOfLine["a19"], nullptr);
        EXPECT_EQ(columnOfLine["c1"] == columnOfLine["a19"], c.cut);
    }
}
