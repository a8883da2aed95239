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
