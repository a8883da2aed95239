// Column spans: a block with span="all" closes the columns above it, balanced, and spans the body's width; the
// columns go on below it, or on a new page when a break asks for one. Block containers and CSS boxes size their
// columns through their column manager.
#include "../floats/FloatFixture.h"
#include "PaginationFixtures.h"
#include "areas/MultiColumnReferenceArea.h"
#include "pagination/MultiColumnManager.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace GyrEngine::testing {
namespace {

using ::testing::ElementsAre;
namespace name = ZuCommonNS::name;

// A body of two columns 70pt wide, 20pt apart, on pages of five 20pt lines.
std::string twoColumnDocument(const std::string& content, const std::string& masters = "",
                              const std::string& reference = "page")
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="page" page-width="200pt" page-height="145pt" margin="20pt">)"
           R"(<fo:region-body column-count="2" column-gap="20pt"/></fo:simple-page-master>)" +
           masters + R"(</fo:layout-master-set><fo:page-sequence master-reference=")" + reference +
           R"("><fo:flow flow-name="xsl-region-body">)" + content + "</fo:flow></fo:page-sequence></fo:root>";
}

std::string blocks(const std::string& prefix, int from, int to, const std::string& attributes = "")
{
    const std::string open = "<fo:block" + attributes + ">" + prefix;
    std::string made;
    for (int i = from; i <= to; ++i)
        made += open + std::to_string(i) + "</fo:block>";
    return made;
}

// One column or span of a page's main area: "C" or "S", where it starts, and its words.
std::string describe(const Area* column)
{
    std::string words;
    for (const Area* text : areasNamed(column, name::Text)) {
        std::string piece;
        text->getText().toUTF8String(piece);
        words += (words.empty() ? "" : " ") + piece;
    }
    const char* kind = column->getAreaName() == name::SpanRef ? "S" : "C";
    return std::string(kind) + "@" + std::to_string(int(std::lround(column->getPosition(QmSide_before)))) + "+" +
           std::to_string(int(std::lround(column->getPosition(QmSide_start)))) + ":" + words;
}

std::vector<std::string> rows(const Area* page)
{
    std::vector<std::string> described;
    for (const Area* main : areasNamed(page, name::MainRef))
        for (const Area* column = main->getFirstChildArea(); column; column = column->getNextSiblingArea())
            described.push_back(describe(column));
    return described;
}

std::vector<std::vector<std::string>> rowsByPage(const FormattedFloats& formatted)
{
    std::vector<std::vector<std::string>> pages;
    for (const Area* page : formatted.pages)
        pages.push_back(rows(page));
    return pages;
}

TEST(ColumnSpans, TheColumnsAboveASpanAreBalancedAndGoOnBelowIt)
{
    const FormattedFloats formatted = formatFloats(
        twoColumnDocument(blocks("a", 1, 4) + R"(<fo:block span="all">Across</fo:block>)" + blocks("b", 1, 5)));
    EXPECT_THAT(rowsByPage(formatted), ElementsAre(ElementsAre("C@0+0:a1 a2", "C@0+90:a3 a4", "S@40+0:Across",
                                                               "C@60+0:b1 b2", "C@60+90:b3 b4"),
                                                   ElementsAre("C@0+0:b5")));
    ASSERT_FALSE(formatted.pages.empty());
    const Area* span = areasNamed(formatted.pages[0], name::SpanRef).at(0);
    EXPECT_FLOAT_EQ(span->getIPDimRange().value, 160.0f);
}

// The names of the areas of the pages that were handed out unfinished.
std::vector<std::string> unfinishedAreas(const FormattedFloats& formatted)
{
    std::vector<std::string> open;
    const auto walk = [&](const auto& self, const Area* area) -> void {
        if (!area->isFinished()) {
            std::string kind;
            open.push_back(area->getAreaName().toString().toUTF8String(kind));
        }
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            self(self, child);
    };
    for (const Area* page : formatted.pages)
        walk(walk, page);
    return open;
}

// Where the span and the columns after it go when breaks come with the change. A blank page made for the parity
// is finished whole, the column that it opened for the flow too.
TEST(ColumnSpans, ABreakAtTheChangeStartsTheNewSpanOnAPageOfItsParity)
{
    struct Case
    {
        const char* what;
        std::string content;
        std::vector<std::vector<std::string>> pages;
    };
    const std::vector<Case> cases = {
        {"a page break before the span",
         blocks("a", 1, 2) + R"(<fo:block span="all" break-before="page">S</fo:block>)",
         {{"C@0+0:a1 a2"}, {"S@0+0:S"}}},
        // The columns the span closes are empty and take no room.
        {"the same break with nothing laid out before it",
         R"(<fo:block span="all" break-before="page">S</fo:block>)",
         {{"C@0+0:", "S@0+0:S"}}},
        {"an odd page asked for on page 1",
         blocks("a", 1, 1) + R"(<fo:block span="all" break-before="odd-page">S</fo:block>)",
         {{"C@0+0:a1"}, {"C@0+0:"}, {"S@0+0:S"}}},
        {"columns after a span asking for an odd page on page 1",
         blocks("a", 1, 1) + R"(<fo:block span="all">S</fo:block><fo:block break-before="odd-page">b1</fo:block>)",
         {{"C@0+0:a1", "S@20+0:S"}, {"C@0+0:"}, {"C@0+0:b1"}}},
        {"a page break after the span",
         R"(<fo:block span="all" break-after="page">S</fo:block>)" + blocks("b", 1, 1),
         {{"C@0+0:", "S@0+0:S"}, {"C@0+0:b1"}}},
    };
    for (const Case& c : cases) {
        const FormattedFloats formatted = formatFloats(twoColumnDocument(c.content));
        EXPECT_EQ(rowsByPage(formatted), c.pages) << c.what;
        EXPECT_THAT(unfinishedAreas(formatted), ::testing::IsEmpty()) << c.what;
    }
}

// Mended: content taller than the body leaves the columns above a span as tall as the body, not as tall as the
// content (the span then started below the page).
TEST(ColumnSpans, TheColumnsAboveASpanNeverReachPastTheBody)
{
    const FormattedFloats formatted = formatFloats(twoColumnDocument(
        blocks("a", 1, 1) + R"(<fo:block-container height="300pt"><fo:block>tall</fo:block></fo:block-container>)" +
        R"(<fo:block span="all">S</fo:block>)" + blocks("b", 1, 1)));
    ASSERT_EQ(formatted.pages.size(), 2u);
    for (const Area* column : areasNamed(formatted.pages[0], name::ColumnRef))
        EXPECT_NEAR(column->getBPDimRange().value, 105.0f, 0.01f);
    EXPECT_THAT(rows(formatted.pages[1]), ElementsAre("S@0+0:S", "C@20+0:b1"));
}

TEST(ColumnSpans, AnOpenBlockEndsAboveTheSpanAndGoesOnBelowIt)
{
    const FormattedFloats formatted =
        formatFloats(twoColumnDocument("<fo:block>x1<fo:block span=\"all\">S</fo:block>x2</fo:block>"));
    EXPECT_THAT(rowsByPage(formatted), ElementsAre(ElementsAre("C@0+0:x1", "S@20+0:S", "C@40+0:x2")));
    EXPECT_THAT(allWords(formatted), ElementsAre("x1", "S", "x2"));
}

TEST(ColumnSpans, OneColumnAndFloatsKeepTheirSpanState)
{
    // In a single column a spanning block still opens a span below what came before.
    const FormattedFloats single =
        formatFloats(floatDocument(blocks("a", 1, 1) + R"(<fo:block span="all">S</fo:block>)"));
    ASSERT_EQ(single.pages.size(), 1u);
    EXPECT_THAT(rows(single.pages[0]), ElementsAre("C@0+0:a1", "S@20+0:S"));
    // A float's own span is never read; inside a spanning block it stays in the span.
    const FormattedFloats floats = formatFloats(
        twoColumnDocument(blocks("a", 1, 1) +
                          R"(<fo:block span="all">S <fo:float span="all"><fo:block>F</fo:block></fo:float>)"
                          R"( T</fo:block>)" +
                          blocks("b", 1, 1)));
    ASSERT_EQ(floats.pages.size(), 1u);
    EXPECT_EQ(areasNamed(floats.pages[0], name::SpanRef).size(), 1u);
    EXPECT_THAT(allWords(floats), ::testing::UnorderedElementsAre("a1", "S", "F", "T", "b1"));
}

// Mended: a span that ends overflowing with its side float moves to the next page and is laid out again there;
// the float made the first time goes with its anchor instead of standing beside the one made again.
TEST(ColumnSpans, ASpanMovedWithItsSideFloatKeepsOneFloat)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "x" + std::to_string(i) + " ";
    const FormattedFloats formatted =
        formatFloats(floatDocument("<fo:block>" + words + "</fo:block><fo:block span=\"all\">a1 a2 a3 " +
                                       floatBox("float=\"end\"", 52, 77, "F") + " a4</fo:block><fo:block>y1</fo:block>",
                                   225));
    std::size_t floats = 0;
    for (const Area* page : formatted.pages)
        floats += areasNamed(page, name::RelativeFloat).size();
    EXPECT_EQ(floats, 1u);
    std::map<std::string, int> shown;
    for (const std::string& word : allWords(formatted))
        ++shown[word];
    for (const auto& [word, count] : shown)
        EXPECT_EQ(count, 1) << word;
}

// A first page whose body is 280pt wide, the pages after it 220pt wide, of `columns` columns each, holding `flow`.
std::string wideThenNarrowDocument(int columns, const std::string& flow)
{
    const std::string body = "<fo:region-body column-count=\"" + std::to_string(columns) + "\" column-gap=\"20pt\"/>";
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="wide" page-width="300pt" page-height="145pt" margin="10pt">)" +
           body +
           R"(</fo:simple-page-master><fo:simple-page-master master-name="narrow" page-width="300pt" )"
           R"(page-height="145pt" margin="40pt">)" +
           body +
           R"(</fo:simple-page-master><fo:page-sequence-master master-name="pages">)"
           R"(<fo:repeatable-page-master-alternatives><fo:conditional-page-master-reference )"
           R"(master-reference="wide" page-position="first"/><fo:conditional-page-master-reference )"
           R"(master-reference="narrow"/></fo:repeatable-page-master-alternatives></fo:page-sequence-master>)"
           R"(</fo:layout-master-set><fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// Mended: a box over all columns that keeps together, moved whole from a wide page to a narrower one, is laid out
// again at the narrower width. Its span had no piece left on the page before to measure the change against, and
// of automatic width it already answered the new page's width, so its lines kept the wide page's breaks and their
// words ran past the page's edge with no report.
TEST(ColumnSpans, AKeptSpanMovedWholeToANarrowerPageIsLaidOutAtItsWidth)
{
    const std::string keep = R"( span="all" keep-together.within-page="always")";
    const std::string words = numberedWords("s", 1, 40);
    const std::string item = R"fo(<fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block>)fo"
                             R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
                             words + "</fo:block></fo:list-item-body></fo:list-item>";
    const struct
    {
        const char* name;
        std::string box;
    } boxes[] = {
        {"block", "<fo:block" + keep + ">" + words + "</fo:block>"},
        {"block container", "<fo:block-container" + keep + "><fo:block>" + words + "</fo:block></fo:block-container>"},
        {"list item", "<fo:list-block" + keep + "><fo:list-item>" + item + "</fo:list-block>"},
        {"table with a header",
         "<fo:table" + keep +
             "><fo:table-header><fo:table-row><fo:table-cell><fo:block>head</fo:block></fo:table-cell></fo:table-row>"
             "</fo:table-header><fo:table-body><fo:table-row><fo:table-cell><fo:block>" +
             words + "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"},
    };
    for (const int columns : {1, 2})
        for (const auto& [boxName, box] : boxes) {
            const std::string where = std::string(boxName) + ", " + std::to_string(columns) + " column(s)";
            const FormattedFloats formatted = formatFloats(
                wideThenNarrowDocument(columns, "<fo:block>" + numberedWords("a", 1, 30) + "</fo:block>" + box +
                                                    "<fo:block>" + numberedWords("c", 1, 20) + "</fo:block>"));
            ASSERT_GE(formatted.pages.size(), 2u) << where;
            EXPECT_TRUE(areasNamed(formatted.pages[0], name::SpanRef).empty()) << where;
            for (std::size_t page = 1; page < formatted.pages.size(); ++page)
                for (const Area* text : areasNamed(formatted.pages[page], name::Text)) {
                    const ZuAreaRect placed = text->getPageRect(); // x, y, width, height
                    EXPECT_LE(float(placed.left) + float(placed.right), 260.01f)
                        << where << ", page " << page + 1 << ": " << lineText(text->getParentArea());
                }
            std::map<std::string, int> shown;
            for (const std::string& word : allWords(formatted))
                ++shown[word];
            for (const char* word : {"a30", "s1", "s14", "s40", "c1", "c20"})
                EXPECT_EQ(shown[word], 1) << where << ": " << word;
        }
}

// Mended: a block container of two columns that goes on from a wide page to a narrower one sets its columns out at
// the narrower width, and the lines of the piece there are laid out again in them: they kept the breaks of the wide
// page's columns, and the second column's words ran past the page's edge with no report.
TEST(ColumnSpans, ABlockContainersColumnsGoingOnToANarrowerPageAreLaidOutAtItsWidth)
{
    const FormattedFloats formatted =
        formatFloats(wideThenNarrowDocument(1, R"(<fo:block-container column-count="2" column-gap="20pt"><fo:block>)" +
                                                   numberedWords("a", 1, 120) + "</fo:block></fo:block-container>"));
    ASSERT_GE(formatted.pages.size(), 3u);
    for (std::size_t page = 1; page < formatted.pages.size(); ++page)
        for (const Area* text : areasNamed(formatted.pages[page], name::Text)) {
            const ZuAreaRect placed = text->getPageRect(); // x, y, width, height
            EXPECT_LE(float(placed.left) + float(placed.right), 260.01f)
                << "page " << page + 1 << ": " << lineText(text->getParentArea());
        }
    std::map<std::string, int> shown;
    for (const std::string& word : allWords(formatted))
        ++shown[word];
    EXPECT_EQ(shown.size(), 120u);
    for (const auto& [word, count] : shown)
        EXPECT_EQ(count, 1) << word;
}

// Mended: a span whose float is taller than the page, and a cleared block with a float after it: laying the floats
// out again replaced the area the walk over them stood on, which it then read after it was freed.
TEST(ColumnSpans, FloatsLaidOutAgainAfterASpanAreWalkedSafely)
{
    const FormattedFloats formatted = formatFloats(
        floatDocument("<fo:block span=\"all\">" + floatBox(R"(float="start" kzn:float-move="auto")", 70, 289, "f1") +
                          "a1 a2 a3 a4 a5 a6 a7 a8 a9 a10</fo:block><fo:block clear=\"both\">b1 b2 b3 b4 b5 b6 " +
                          floatBox(R"(float="end" kzn:float-move="auto-next")", 58, 50, "f2") + "b7</fo:block>",
                      225));
    std::map<std::string, int> shown;
    for (const std::string& word : allWords(formatted))
        ++shown[word];
    EXPECT_EQ(shown.size(), 19u);
    for (const auto& [word, count] : shown)
        EXPECT_EQ(count, 1) << word;
}

// Mended: a span that asks for a page whose masters never give the flow a region ends the sequence with 10251
// once a master comes round again, instead of making pages for ever.
TEST(ColumnSpans, ASpanThatNeverGetsAFlowEndsWithAReport)
{
    const std::string elsewhere = R"( page-width="200pt" page-height="145pt"><fo:region-body region-name="elsewhere"/>)"
                                  "</fo:simple-page-master>";
    const std::string masters =
        R"(<fo:simple-page-master master-name="odd")" + elsewhere + R"(<fo:simple-page-master master-name="even")" +
        elsewhere +
        R"(<fo:page-sequence-master master-name="seq"><fo:single-page-master-reference master-reference="page"/>)"
        R"(<fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master>)";
    ParsedFO parsed = parseFO(twoColumnDocument(
        blocks("a", 1, 1) + R"(<fo:block span="all" break-before="page">S</fo:block>)", masters, "seq"));
    std::vector<std::uint32_t> codes;
    int pages = 0;
    try {
        parsed.formatter->startFormatting();
        for (int guard = 0; guard < 50; ++guard) {
            const bool page = parsed.formatter->nextPage() != nullptr;
            pages += page ? 1 : 0;
            std::vector<ZuError> errors = parsed.takeErrors();
            for (const ZuError& error : errors)
                codes.push_back(error.getCode());
            if (!page && errors.empty())
                break;
        }
    } catch (const ZuError& error) {
        codes.push_back(error.getCode());
    }
    EXPECT_LT(pages, 10);
    EXPECT_THAT(codes, ::testing::Contains(std::uint32_t(QmEngineErrorCode::MissingRegionBodyFlow)));
}

// The column count and width a block container's manager settles, from its count, width, gap and room.
TEST(ColumnManager, FitsTheColumnsToTheRoom)
{
    struct Case
    {
        const char* properties;
        int count;
        float width;
    };
    const Case cases[] = {
        {R"(width="250pt" column-count="3" column-width="100pt" column-gap="12pt")", 2, 119.0f},
        {R"(width="100pt" column-count="5" column-gap="30pt")", 3, 40.0f / 3.0f},
        {R"(width="160pt" column-count="2" column-gap="20pt")", 2, 70.0f},
        // Mended: columns of no width with no gap are one column, not a division by zero.
        {R"(width="160pt" column-count="2" column-width="0pt" column-gap="0pt")", 1, 160.0f},
    };
    for (const Case& c : cases) {
        const FormattedFloats formatted = formatFloats(floatDocument(
            std::string("<fo:block-container ") + c.properties + "><fo:block>w</fo:block>" + "</fo:block-container>"));
        ASSERT_FALSE(formatted.pages.empty()) << c.properties;
        const std::vector<const Area*> sets = areasNamed(formatted.pages[0], name::MultiColumnRef);
        ASSERT_EQ(sets.size(), 1u) << c.properties;
        const MultiColumnManager* manager = zu_cast<MultiColumnReferenceArea>(sets[0])->getMultiColumnManager();
        ASSERT_TRUE(manager) << c.properties;
        EXPECT_EQ(manager->getColumnCount(), c.count) << c.properties;
        EXPECT_NEAR(float(manager->getColumnWidth()), c.width, 0.01f) << c.properties;
    }
}

TEST(ColumnManager, ASpanInABlockContainerClosesItsColumnsBalanced)
{
    const FormattedFloats formatted = formatFloats(
        floatDocument(R"(<fo:block-container width="160pt" column-count="2" column-gap="20pt">)" + blocks("a", 1, 4) +
                      R"(<fo:block span="all">S</fo:block>)" + blocks("b", 1, 2) + "</fo:block-container>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    std::vector<std::string> described;
    for (const Area* set : areasNamed(formatted.pages[0], name::MultiColumnRef))
        for (const Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea())
            described.push_back(describe(column));
    EXPECT_THAT(described, ElementsAre("C@0+0:a1 a2", "C@0+90:a3 a4", "S@40+0:S", "C@60+0:b1", "C@60+90:b2"));
}

// Mended: the row a span closes in a block container's piece on a later page was held to the piece's extent so
// far (the container grows with its content), and the span was laid over the row's lines.
TEST(ColumnManager, ASpanInALaterPieceOfABlockContainerStandsBelowTheRowItCloses)
{
    const FormattedFloats formatted = formatFloats(floatDocument(
        std::string(R"(<fo:block>top</fo:block><fo:block-container column-count="2" column-gap="20pt">)") +
        R"(<fo:block span="all">S1</fo:block>)" + blocks("a", 1, 14) + R"(<fo:block span="all">S2</fo:block>)" +
        "<fo:block>z</fo:block></fo:block-container>"));
    ASSERT_GE(formatted.pages.size(), 2u);
    auto describedOn = [&](const Area* page) {
        std::vector<std::string> described;
        for (const Area* set : areasNamed(page, name::MultiColumnRef))
            for (const Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea())
                described.push_back(describe(column));
        return described;
    };
    // The row fills the page below the first span; the second span and what follows it start the next page.
    EXPECT_THAT(describedOn(formatted.pages[formatted.pages.size() - 2]),
                ElementsAre("C@0+0:a7 a8 a9 a10", "C@0+90:a11 a12 a13 a14"));
    EXPECT_THAT(describedOn(formatted.pages.back()), ElementsAre("S@0+0:S2", "C@20+0:z"));
}

// A span in a block container that runs over pages: the container's pieces share one manager, which serves the
// piece being formatted, never a piece already freed.
TEST(ColumnManager, ASpanInABlockContainerRunsOverPages)
{
    std::string across;
    for (int i = 1; i <= 40; ++i)
        across += "S" + std::to_string(i) + " ";
    const FormattedFloats formatted = formatFloats(
        floatDocument(R"(<fo:block>top</fo:block><fo:block-container column-count="2" column-gap="20pt">)" +
                      blocks("a", 1, 4) + "<fo:block span=\"all\">" + across + "</fo:block>" + blocks("b", 1, 6) +
                      "</fo:block-container><fo:block>after</fo:block>"));
    EXPECT_GT(formatted.pages.size(), 2u);
    std::vector<std::string> expected{"top", "a1", "a2", "a3", "a4"};
    for (int i = 1; i <= 40; ++i)
        expected.push_back("S" + std::to_string(i));
    for (int i = 1; i <= 6; ++i)
        expected.push_back("b" + std::to_string(i));
    expected.push_back("after");
    EXPECT_EQ(allWords(formatted), expected);
}

// Mended: the row under a span that does not fit under it is cut off to a new page, and the page made for it lays
// its flow out again; the row kept its place under the span there, so it was cut off again, and again on every
// page made for it, without end. What does not fit under the span starts at the top of the new page.
TEST(ColumnManager, ARowCutOffUnderASpanStartsAtTheTopOfItsPage)
{
    const FormattedFloats formatted = formatFloats(
        floatDocument(R"(<fo:block-container column-count="2" column-gap="20pt">)" + blocks("a", 1, 3) +
                      R"(<fo:block span="all">S1</fo:block>)" + blocks("b", 1, 10) +
                      R"(<fo:block span="all">S2</fo:block></fo:block-container><fo:block>after</fo:block>)"));
    ASSERT_LE(formatted.pages.size(), 4u);
    std::vector<std::string> expected{"a1", "a2", "a3", "S1"};
    for (int i = 1; i <= 10; ++i)
        expected.push_back("b" + std::to_string(i));
    expected.insert(expected.end(), {"S2", "after"});
    EXPECT_EQ(allWords(formatted), expected);
    std::vector<std::string> described;
    for (const Area* set : areasNamed(formatted.pages[1], name::MultiColumnRef))
        for (const Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea())
            described.push_back(describe(column));
    // The row fills the room under the span and goes on at the top of the next page.
    ASSERT_FALSE(described.empty());
    EXPECT_EQ(described[0], "C@0+0:b5 b6 b7");
}

// A block spanning two of three columns closes the row above it and takes the rest of the container into a span
// two columns wide (mended: the span was laid over the open row).
TEST(ColumnManager, APartialSpanStandsBelowTheRowItCloses)
{
    const FormattedFloats formatted = formatFloats(floatDocument(
        R"(<fo:block-container width="160pt" column-count="3" column-gap="20pt">)" + blocks("a", 1, 3) +
        R"(<fo:block span="2">P</fo:block>)" + blocks("b", 1, 1) + "</fo:block-container><fo:block>after</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    std::vector<std::string> described;
    const Area* span = nullptr;
    for (const Area* set : areasNamed(formatted.pages[0], name::MultiColumnRef))
        for (const Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea()) {
            described.push_back(describe(column));
            if (column->getAreaName() == name::SpanRef)
                span = column;
        }
    EXPECT_THAT(described, ElementsAre("C@0+0:a1", "C@0+60:a2", "C@0+120:a3", "S@20+0:P b1", "C@60+0:"));
    ASSERT_TRUE(span);
    EXPECT_NEAR(span->getIPDimRange().value, 2 * 40.0f + 20.0f, 0.01f);
    EXPECT_THAT(allWords(formatted), ElementsAre("a1", "a2", "a3", "P", "b1", "after"));
}

// A span that opens a block of a container's columns after one to twelve blocks: the row under it is balanced into
// the room the page leaves below the span, not into the room the container has from its own top, which let the
// row's first column run a line past the page's foot. Every column ends within its page, and every word stands
// once.
TEST(ColumnManager, TheRowUnderASpanEndsAtThePageFoot)
{
    for (int before = 1; before <= 12; ++before) {
        SCOPED_TRACE(before);
        const FormattedFloats formatted = formatFloats(
            floatDocument(R"(<fo:block-container column-count="2" column-gap="20pt">)" + blocks("a", 1, before) +
                          R"(<fo:block><fo:block span="all">S1</fo:block>)" + blocks("b", 1, 8) +
                          "</fo:block></fo:block-container><fo:block>after</fo:block>"));
        std::vector<std::string> expected;
        for (int i = 1; i <= before; ++i)
            expected.push_back("a" + std::to_string(i));
        expected.push_back("S1");
        for (int i = 1; i <= 8; ++i)
            expected.push_back("b" + std::to_string(i));
        expected.push_back("after");
        std::vector<std::string> words = allWords(formatted);
        std::sort(words.begin(), words.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(words, expected);
        for (const Area* page : formatted.pages)
            for (const Area* column : areasNamed(page, name::ColumnRef)) {
                const float top = column->getPageRect().top;
                const float extent =
                    std::max(float(column->getBPDimRange().value), float(column->getContentAmount().value));
                EXPECT_LE(top + extent, 125.0f + 0.01f) << describe(column) << " on page " << page->getAbsPageNumber();
            }
    }
}

} // namespace
} // namespace GyrEngine::testing
