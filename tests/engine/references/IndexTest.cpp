// The index: ranges of a key on pages become a citation list, merged as the list asks.
#include "PagedDocumentFixture.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/Indexing.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// A page whose text carries index key `key` (a block on a page of its own).
std::string indexedPage(const std::string& key)
{
    return "<fo:block break-before=\"page\" index-key=\"" + key + "\">k</fo:block>";
}

std::string plainPage()
{
    return "<fo:block break-before=\"page\">p</fo:block>";
}

// Pages 1 and 2 plain, 3 to 5 indexed, 6 to 8 plain, 9 indexed; the list after them on page 10.
std::string indexOn3To5And9(const std::string& mergeMode)
{
    std::string flow = "<fo:block>p</fo:block>" + plainPage();
    for (int page = 3; page <= 5; ++page)
        flow += indexedPage("x");
    for (int page = 6; page <= 8; ++page)
        flow += plainPage();
    flow += indexedPage("x");
    return flow + "<fo:block break-before=\"page\">x: <fo:index-page-citation-list merge-sequential-page-numbers=\"" +
           mergeMode + "\"><fo:index-key-reference ref-index-key=\"x\"/></fo:index-page-citation-list></fo:block>";
}

} // namespace

TEST(Index, PagesThreeToFiveAndNineMergeIntoARangeAndNine)
{
    const FormattedPages merged = formatPages(pagedDocument(indexOn3To5And9("merge")));
    ASSERT_EQ(merged.lines.size(), 10u);
    EXPECT_EQ(merged.page(10).front(), "x: 3\u20135, 9");
    const FormattedPages separate = formatPages(pagedDocument(indexOn3To5And9("leave-separate")));
    EXPECT_EQ(separate.page(10).front(), "x: 3, 4, 5, 9");
}

TEST(Index, AListBeforeItsKeyCitesNothingAndReportsTheKey)
{
    FormattedPages formatted = formatPages(
        pagedDocument("<fo:block>see <fo:index-page-citation-list><fo:index-key-reference ref-index-key=\"later\"/>"
                      "</fo:index-page-citation-list></fo:block>" +
                      indexedPage("later")));
    EXPECT_EQ(formatted.page(1).front(), "see ");
    const std::vector<ZuError> errors = formatted.parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::UnresolvedIndexKey));
}

// A page sequence that carries a key starts its range on its first page; a later page of the sequence continues
// the earlier ones and starts no range, even while one waits for its first area.
TEST(Index, ARangeStartsOnAPageThatContinuesNothing)
{
    FormattedPages formatted = formatPages(
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:layout-master-set><fo:simple-page-master "
        "master-name=\"p\" page-width=\"100pt\" page-height=\"100pt\"><fo:region-body/></fo:simple-page-master>"
        "</fo:layout-master-set><fo:page-sequence master-reference=\"p\" index-key=\"s\"><fo:flow "
        "flow-name=\"xsl-region-body\"><fo:block>one</fo:block><fo:block break-before=\"page\">two</fo:block>"
        "</fo:flow></fo:page-sequence></fo:root>");
    ASSERT_EQ(formatted.lines.size(), 2u);
    Area* root = formatted.parsed.formatter->getAreaTree()->getAreaRoot();
    Area* first = root->getFirstChildArea();
    Area* second = first->getNextSiblingArea();
    ASSERT_TRUE(second && second->hasFlag(AreaFlag::HasPrevious));
    EXPECT_TRUE(first->hasFlag(AreaFlag::IndexRange));

    FContext* context = formatted.parsed.formatter->getContext();
    context->indexing().registerOpenIndexRange(first->getFObject());
    second->clearFlag(AreaFlag::IndexRange);
    second->begin();
    EXPECT_FALSE(second->hasFlag(AreaFlag::IndexRange));
    first->clearFlag(AreaFlag::IndexRange);
    first->begin();
    EXPECT_TRUE(first->hasFlag(AreaFlag::IndexRange));
}

namespace {

// Key x on the pages given (up to 10), the list on page 11.
std::string indexOn(const std::vector<int>& indexed, const std::string& mergeMode)
{
    std::string flow = "<fo:block>p</fo:block>";
    for (int page = 2; page <= 10; ++page)
        flow += std::find(indexed.begin(), indexed.end(), page) != indexed.end() ? indexedPage("x") : plainPage();
    return flow + "<fo:block break-before=\"page\">x: <fo:index-page-citation-list merge-sequential-page-numbers=\"" +
           mergeMode + "\"><fo:index-key-reference ref-index-key=\"x\"/></fo:index-page-citation-list></fo:block>";
}

struct MergeCase
{
    std::vector<int> pages;
    const char* mode;
    const char* list;
};

} // namespace

class IndexMerging : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(IndexMerging, ConsecutivePagesMergeAsTheModeSays)
{
    const FormattedPages formatted = formatPages(pagedDocument(indexOn(GetParam().pages, GetParam().mode)));
    ASSERT_EQ(formatted.lines.size(), 11u);
    EXPECT_EQ(formatted.page(11).front(), std::string("x: ") + GetParam().list);
}

INSTANTIATE_TEST_SUITE_P(Modes, IndexMerging,
                         ::testing::Values(MergeCase{{3, 4}, "merge", "3, 4"}, MergeCase{{3, 4}, "merge-f", "3f."},
                                           MergeCase{{3, 4, 5}, "merge-f", "3\u20135"},
                                           MergeCase{{5, 6, 8, 9, 10}, "merge-f", "5f., 8\u201310"},
                                           MergeCase{{3, 4, 5, 6}, "merge-ff-", "3ff."},
                                           // The settings merge exactly three pages into "ff." by default.
                                           MergeCase{{3, 4, 5}, "merge-ff", "3ff."},
                                           MergeCase{{3, 4, 5, 6}, "merge-ff", "3\u20136"}));
