// Documents whose body has columns: the content fills the first column, then the next, then the next page.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The texts of the lines below an area, one string a line.
void collectLines(const Area* area, std::vector<std::string>& lines)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isLineArea()) {
            std::string text;
            std::vector<const Area*> stack{child};
            while (!stack.empty()) {
                const Area* a = stack.back();
                stack.pop_back();
                if (a->isTextArea()) {
                    std::string piece;
                    text += a->getText().toUTF8String(piece);
                }
                std::vector<const Area*> children;
                for (const Area* c = a->getFirstChildArea(); c; c = c->getNextSiblingArea())
                    children.push_back(c);
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
            lines.push_back(text);
        } else {
            collectLines(child, lines);
        }
    }
}

void findColumns(const Area* area, std::vector<const ColumnReferenceArea*>& columns)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::ColumnRef)
            columns.push_back(zu_cast<ColumnReferenceArea>(child));
        else
            findColumns(child, columns);
    }
}

// Per page, per column, the lines it holds.
std::vector<std::vector<std::vector<std::string>>> linesByColumn(ParsedFO& parsed)
{
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    for (int guard = 0; guard < 50 && formatter.nextPage(); ++guard) {
    }
    std::vector<std::vector<std::vector<std::string>>> pages;
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* page = root ? root->getFirstChildArea() : nullptr; page; page = page->getNextSiblingArea()) {
        if (!page->isA(PageViewportArea::s_typeID))
            continue;
        std::vector<const ColumnReferenceArea*> columns;
        findColumns(page, columns);
        std::vector<std::vector<std::string>> perColumn;
        for (const ColumnReferenceArea* column : columns) {
            std::vector<std::string> lines;
            collectLines(column, lines);
            perColumn.push_back(lines);
        }
        pages.push_back(perColumn);
    }
    return pages;
}

// `blocks` one-line blocks b1, b2, ...; `attributes` goes on block number `marked`.
std::string document(int columns, int blocks, bool header = false, int marked = 0, const std::string& attributes = "")
{
    std::string content;
    for (int i = 1; i <= blocks; ++i)
        content +=
            "<fo:block" + (i == marked ? " " + attributes : std::string()) + ">b" + std::to_string(i) + "</fo:block>";
    return std::string("<fo:root") + foNamespaces +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="200pt" page-height="60pt">)"
           R"(<fo:region-body column-count=")" +
           std::to_string(columns) +
           R"(" column-gap="10pt"/><fo:region-before extent="0pt"/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="A">)" +
           (header ? R"(<fo:static-content flow-name="xsl-region-before"><fo:block>h</fo:block></fo:static-content>)"
                   : "") +
           R"(<fo:flow flow-name="xsl-region-body" font-size="10pt" )"
           R"(line-height="12pt">)" +
           content + "</fo:flow></fo:page-sequence></fo:root>";
}

using Lines = std::vector<std::string>;

TEST(ColumnSplitDocument, TextFillsTheFirstColumnThenTheSecondThenTheNextPage)
{
    ParsedFO parsed = parseFO(document(2, 12));
    const auto pages = linesByColumn(parsed);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 2u);
    EXPECT_EQ(pages[0][0], (Lines{"b1", "b2", "b3", "b4", "b5"}));
    EXPECT_EQ(pages[0][1], (Lines{"b6", "b7", "b8", "b9", "b10"}));
    ASSERT_GE(pages[1].size(), 1u);
    EXPECT_EQ(pages[1][0], (Lines{"b11", "b12"}));
}

TEST(ColumnSplitDocument, OneColumnRunsOntoFurtherPages)
{
    ParsedFO parsed = parseFO(document(1, 12));
    const auto pages = linesByColumn(parsed);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][0], (Lines{"b1", "b2", "b3", "b4", "b5"}));
    EXPECT_EQ(pages[2][0], (Lines{"b11", "b12"}));
}

// Static content formatted when a page is finished leaves the main flow where it was, so that its overflowing
// column moves onto the next page rather than a page being left empty.
TEST(ColumnSplitDocument, StaticContentLeavesNoEmptyPageBetweenTheBodysPages)
{
    ParsedFO parsed = parseFO(document(1, 12, true));
    const auto pages = linesByColumn(parsed);
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages)
        ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(pages[0][0], (Lines{"b1", "b2", "b3", "b4", "b5"}));
    EXPECT_EQ(pages[1][0], (Lines{"b6", "b7", "b8", "b9", "b10"}));
    EXPECT_EQ(pages[2][0], (Lines{"b11", "b12"}));
}

// Five lines fit a column. A forced break ends the column or page where it stands; a keep moves the line it holds
// on with the one it keeps to, and the column that gives it up ends short.
TEST(ColumnSplitDocument, ForcedBreaksAndKeepsDecideWhereAColumnEnds)
{
    struct Case
    {
        int marked;
        const char* attributes;
        std::vector<std::vector<Lines>> pages;
    };
    const Case cases[] = {
        {3, R"(break-before="column")", {{{"b1", "b2"}, {"b3", "b4", "b5", "b6", "b7"}}, {{"b8", "b9", "b10"}}}},
        {3, R"(break-after="column")", {{{"b1", "b2", "b3"}, {"b4", "b5", "b6", "b7", "b8"}}, {{"b9", "b10"}}}},
        {5,
         R"(keep-with-next.within-column="always")",
         {{{"b1", "b2", "b3", "b4"}, {"b5", "b6", "b7", "b8", "b9"}}, {{"b10"}}}},
        {6,
         R"(keep-with-previous.within-column="always")",
         {{{"b1", "b2", "b3", "b4"}, {"b5", "b6", "b7", "b8", "b9"}}, {{"b10"}}}},
        {2, R"(break-before="page")", {{{"b1"}}, {{"b2", "b3", "b4", "b5", "b6"}, {"b7", "b8", "b9", "b10"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ParsedFO parsed = parseFO(document(2, 10, false, c.marked, c.attributes));
        auto pages = linesByColumn(parsed);
        // A column that holds nothing is no column of the expectation.
        for (auto& page : pages)
            std::erase_if(page, [](const Lines& column) { return column.empty(); });
        EXPECT_EQ(pages, c.pages);
    }
}

// A keep that no column can satisfy gives way where it is weakest: every line comes out, in order, and no column
// holds more than the five lines it has room for. Mended: content kept whole that ended one line past the column
// ran past its foot, since the last position that fits was kept and no later one was met that does not.
TEST(ColumnSplitDocument, AKeepTallerThanAColumnBreaksRatherThanLosingLines)
{
    struct Case
    {
        const char* what;
        int columns;
        const char* wrapper;   // attributes of a block around all the lines, or null for none
        const char* eachBlock; // attributes of every line's block
    };
    const Case cases[] = {
        {"kept together in the page", 1, R"(keep-together.within-page="always")", ""},
        {"kept together in the column", 2, R"(keep-together.within-column="always")", ""},
        {"each kept with the next", 1, nullptr, R"( keep-with-next.within-page="always")"},
    };
    for (const Case& c : cases)
        for (const int count : {23, 6}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(count) + " lines");
            std::string blocks;
            Lines expected;
            for (int i = 1; i <= count; ++i) {
                blocks += std::string("<fo:block") + c.eachBlock + ">b" + std::to_string(i) + "</fo:block>";
                expected.push_back("b" + std::to_string(i));
            }
            if (c.wrapper) {
                blocks.insert(0, std::string("<fo:block ") + c.wrapper + ">");
                blocks += "</fo:block>";
            }
            std::string fo = document(c.columns, 0);
            fo.insert(fo.find("</fo:flow>"), blocks);
            ParsedFO parsed = parseFO(fo);
            const auto pages = linesByColumn(parsed);
            Lines all;
            for (const auto& page : pages)
                for (const Lines& column : page) {
                    EXPECT_LE(column.size(), 5u);
                    all.insert(all.end(), column.begin(), column.end());
                }
            EXPECT_EQ(all, expected);
        }
}

} // namespace
} // namespace GyrEngine::testing
