// The footnote region of the body laid out in columns: the page's footnote area holds the columns, the footnotes
// are balanced over them and take their room from the text, and every footnote stands once, on its citation's page.
#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "common/ZuNames.h"
#include "pagination/notes/FootnoteReferenceArea.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);

// A page 160pt wide, its body 205pt tall; `region` is the body's footnote region element.
std::string document(const std::string& region, const std::string& flow)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="200pt" page-height="245pt" margin="20pt">)"
           R"(<fo:region-body>)" +
           region +
           R"(</fo:region-body></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="p">)" +
           R"(<fo:flow flow-name="xsl-region-body">)" + flow + "</fo:flow></fo:page-sequence></fo:root>";
}

const std::string twoColumns = R"(<kzn:footnote-region column-count="2" column-gap="10pt"/>)";

// Blocks of text citing footnotes, every word numbered: `blocks` blocks of 6 words, a footnote of 3 words, 4 words,
// a footnote of 5 words and 2 words.
std::string citingBlocks(int blocks, int& words)
{
    const auto text = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += " w" + std::to_string(words++);
        return s;
    };
    const auto footnote = [&](int count) {
        const std::string citation = text(1);
        return "<fo:footnote><fo:inline>" + citation + "</fo:inline><fo:footnote-body><fo:block>" + text(count) +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    std::string flow;
    for (int b = 0; b < blocks; ++b) {
        std::string block = text(6);
        block += footnote(3);
        block += text(4);
        block += footnote(5);
        block += text(2);
        flow += "<fo:block>" + block + "</fo:block>";
    }
    return flow;
}

Area* pageFootnotes(PageViewportArea* page)
{
    for (Area* notes : areasNamed(page, name::FootnoteRef))
        if (notes->getParentArea() && notes->getParentArea()->getAreaName() == name::RegionRef)
            return notes;
    return nullptr;
}

// The words of every line on the pages, with the pages (1-based) they stand on.
std::map<std::string, std::vector<int>> wordPages(const std::vector<PageViewportArea*>& pages)
{
    std::map<std::string, std::vector<int>> found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* line : areasNamed(pages[p], name::Line)) {
            std::istringstream text(lineText(line));
            for (std::string w; text >> w;)
                found[w].push_back(int(p) + 1);
        }
    return found;
}

TEST(FootnoteRegion, TwoColumnsHoldTheFootnotesBalancedAndTakeTheirRoomFromTheText)
{
    int words = 0;
    ParsedFO parsed = parseFO(document(twoColumns, citingBlocks(1, words)));
    const auto pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    auto* outer = zu_cast<FootnoteReferenceArea>(pageFootnotes(pages[0]));
    ASSERT_NE(outer, nullptr);
    FootnoteReferenceArea* inner = outer->getMulticolInner();
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(inner->getMulticolOuter(), outer);
    EXPECT_EQ(inner->getParentArea()->getAreaName(), name::ColumnRef);

    // The two footnotes (one line and two lines in a 75pt column) stand one in each column, as tall as the taller.
    const auto columns = areasNamed(outer, name::ColumnRef);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_FLOAT_EQ(float(columns[0]->getIPDimValue()), 75.0f);
    EXPECT_FLOAT_EQ(float(columns[1]->getPosition(QmSide(QmSide_start))), 85.0f);
    for (Area* column : columns) {
        EXPECT_EQ(areasNamed(column, name::Footnote).size(), 1u);
        EXPECT_FLOAT_EQ(float(column->getBPDimValue()), 40.0f);
    }
    EXPECT_FLOAT_EQ(float(outer->getBPDimValue()), 40.0f);
    Area* main = firstAreaNamed(pages[0], name::MainRef);
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(float(main->getPosition(s_after)), 40.0f);
    EXPECT_FLOAT_EQ(float(outer->getPosition(s_before)) + float(outer->getBPDimValue()), 205.0f);
}

TEST(FootnoteRegion, OneColumnOrNoneKeepsASingleFootnoteArea)
{
    for (const std::string& region : {std::string(), std::string(R"(<kzn:footnote-region column-count="1"/>)")}) {
        int words = 0;
        ParsedFO parsed = parseFO(document(region, citingBlocks(1, words)));
        const auto pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        auto* notes = zu_cast<FootnoteReferenceArea>(pageFootnotes(pages[0]));
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->getMulticolInner(), nullptr) << region;
        EXPECT_EQ(areasNamed(notes, name::Footnote).size(), 2u) << region;
    }
}

// Many footnotes over several pages, laid out again as pages break: each word once, each footnote on the page of
// its citation.
TEST(FootnoteRegion, FootnotesInColumnsStandOnceOnTheirCitationsPages)
{
    int words = 0;
    const std::string flow = citingBlocks(12, words);
    ParsedFO parsed = parseFO(document(twoColumns, flow));
    const auto pages = formatPages(parsed);
    ASSERT_GT(pages.size(), 3u);
    const auto found = wordPages(pages);
    for (int w = 0; w < words; ++w) {
        const auto at = found.find("w" + std::to_string(w));
        ASSERT_NE(at, found.end()) << "w" << w;
        EXPECT_EQ(at->second.size(), 1u) << "w" << w;
    }
    // Block b cites its footnotes with words 22b + 6 and 22b + 14; their bodies follow.
    for (int b = 0; b < 12; ++b)
        for (auto [citation, first, last] : {std::tuple{6, 7, 9}, std::tuple{14, 15, 19}})
            for (int w = first; w <= last; ++w)
                EXPECT_EQ(found.at("w" + std::to_string(22 * b + w)), found.at("w" + std::to_string(22 * b + citation)))
                    << "block " << b << " w" << 22 * b + w;
    // Every page's footnotes stand in two columns under the text.
    for (PageViewportArea* page : pages) {
        auto* outer = zu_cast<FootnoteReferenceArea>(pageFootnotes(page));
        if (!outer || areasNamed(outer, name::Footnote).empty())
            continue;
        EXPECT_NE(outer->getMulticolInner(), outer);
        Area* main = firstAreaNamed(page, name::MainRef);
        EXPECT_LE(float(main->getBPDimValue()) + float(outer->getBPDimValue()), 205.01f);
    }
}

} // namespace
} // namespace GyrEngine::testing
