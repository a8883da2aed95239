// Last and only page masters: the page on which a sequence ends is made again from the master for a last page,
// its body content moved as laid out when the new body can take it and laid out again when its size differs; a
// master that cannot take what the page holds is refused, and a blank last page closes the sequence instead.
#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/Formatter.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

struct PageSeen
{
    std::string master;
    std::vector<std::string> lines;
    bool fixedViewport = false;
};

void collect(const Area* area, PageSeen& page)
{
    if (area->getAreaName() == ZuCommonNS::name::FixedViewport)
        page.fixedViewport = true;
    if (area->isLineArea()) {
        page.lines.push_back(lineText(area));
        return;
    }
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        collect(child, page);
}

// The pages of a sequence whose pages are made from `rest`, the last one from `lastMaster`; `flowMap` (with the
// sequence's flow-map-reference) goes into the layout master set, `flows` into the sequence.
std::vector<PageSeen> formatSequence(const std::string& masters, const std::string& flows,
                                     const std::string& lastMaster, std::vector<std::uint32_t>* codes,
                                     const std::string& flowMap = "")
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                " font-family=\"Liberation Mono\" font-size=\"10pt\" line-height=\"20pt\">"
                "<fo:layout-master-set>" +
                masters +
                "<fo:page-sequence-master master-name=\"seq\"><fo:repeatable-page-master-alternatives>"
                "<fo:conditional-page-master-reference master-reference=\"" +
                lastMaster +
                "\" page-position=\"last\"/>"
                "<fo:conditional-page-master-reference master-reference=\"rest\"/>"
                "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>" +
                flowMap + "</fo:layout-master-set><fo:page-sequence master-reference=\"seq\"" +
                (flowMap.empty() ? "" : " flow-map-reference=\"map\"") + ">" + flows + "</fo:page-sequence></fo:root>");
    parsed.formatter->startFormatting();
    std::vector<ZuError> errors;
    parsed.pullEveryPage(&errors, 100);
    if (codes)
        for (const ZuError& error : errors)
            codes->push_back(error.getCode());
    std::vector<PageSeen> pages;
    const Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    for (const Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea()) {
        PageSeen seen;
        if (const FObject* master = page->getFOPageMaster())
            master->getComputedProperty(fp::master_name).toString().toUTF8String(seen.master);
        collect(page, seen);
        pages.push_back(seen);
    }
    return pages;
}

std::vector<PageSeen> format(const std::string& masters, const std::string& flow, const std::string& statics = "",
                             const std::string& lastMaster = "last", std::vector<std::uint32_t>* codes = nullptr)
{
    return formatSequence(masters, statics + "<fo:flow flow-name=\"xsl-region-body\">" + flow + "</fo:flow>",
                          lastMaster, codes);
}

// A master 200pt wide whose body holds five 20pt lines, with a footer region of its own.
std::string master(const std::string& name, const std::string& body = "<fo:region-body margin-bottom=\"20pt\"/>")
{
    return "<fo:simple-page-master master-name=\"" + name +
           "\" page-width=\"200pt\" page-height=\"165pt\" margin=\"20pt\">" + body +
           "<fo:region-after extent=\"20pt\" region-name=\"" + name + "-foot\"/></fo:simple-page-master>";
}

std::string blocks(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "<fo:block>a" + std::to_string(i) + "</fo:block>";
    return text;
}

const std::string feet = "<fo:static-content flow-name=\"rest-foot\"><fo:block>More</fo:block></fo:static-content>"
                         "<fo:static-content flow-name=\"last-foot\"><fo:block>Finis</fo:block></fo:static-content>";

std::vector<std::string> mastersOf(const std::vector<PageSeen>& pages)
{
    std::vector<std::string> names;
    names.reserve(pages.size());
    for (const PageSeen& page : pages)
        names.push_back(page.master);
    return names;
}

TEST(LastPageMaster, TheLastPageIsMadeAgainFromTheLastMasterAndKeepsItsContent)
{
    const auto pages = format(master("last") + master("rest"), blocks(7), feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"rest", "last"}));
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "More"}));
    EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"a6", "a7", "Finis"}));
}

TEST(LastPageMaster, AOnePageSequenceTakesTheLastMasterToo)
{
    const auto pages = format(master("last") + master("rest"), blocks(2), feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"last"}));
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"a1", "a2", "Finis"}));
}

TEST(LastPageMaster, ANarrowerLastBodyLaysTheContentOutAgain)
{
    const std::string narrow = "<fo:region-body margin-bottom=\"20pt\" margin-right=\"100pt\"/>";
    const auto pages = format(master("last", narrow) + master("rest"), "<fo:block>aaa bbb ccc ddd</fo:block>", feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"last"}));
    // 60pt of body take ten characters of Liberation Mono at 10pt: two words a line.
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"aaa bbb", "ccc ddd", "Finis"}));
}

// Known to be the last once the flow ends, the page is made again from a last master of fewer columns than the
// page had, and its content is laid out again in them.
TEST(LastPageMaster, ALastMasterOfFewerColumnsTakesTheContentLaidOutAgain)
{
    const std::string twoColumns = "<fo:region-body margin-bottom=\"20pt\" column-count=\"2\"/>";
    const auto pages = format(master("last") + master("rest", twoColumns), blocks(2), feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"last"}));
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"a1", "a2", "Finis"}));
}

// Asked again for a last page, master selection may find no master: the page then keeps the one it has.
TEST(LastPageMaster, NoMasterForTheLastPageKeepsThePageAsItIs)
{
    std::vector<std::uint32_t> codes;
    const auto pages = format(master("rest"), blocks(7), feet, "nosuch", &codes);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"rest", "rest"}));
    EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"a6", "a7", "More"}));
    EXPECT_NE(std::find(codes.begin(), codes.end(), 10243u), codes.end()) << "the missing master is reported";
}

// A last master whose body is shorter than the ordinary one: the page on which the flow ends is made again from it,
// the lines that the shorter body cannot hold go on to a page of their own, made from the last master, and the page
// they left keeps what the shorter body held (mended: laid out again in the ordinary body, the lines all came back
// to that page, which could not be the last a second time, and a blank page of the last master closed the
// sequence).
TEST(LastPageMaster, LinesThatAShorterLastBodyCannotHoldGoOnToALastPageOfTheirOwn)
{
    struct Case
    {
        const char* lastBody;
        int blocks;
    };
    for (const Case& c :
         {Case{"<fo:region-body margin-bottom=\"60pt\"/>", 9}, Case{"<fo:region-body margin-bottom=\"60pt\"/>", 10},
          Case{"<fo:region-body margin-bottom=\"80pt\"/>", 10}}) {
        SCOPED_TRACE(std::string(c.lastBody) + " " + std::to_string(c.blocks));
        const auto pages = format(master("last", c.lastBody) + master("rest"), blocks(c.blocks), feet);
        ASSERT_GE(pages.size(), 3u);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const bool last = i + 1 == pages.size();
            EXPECT_EQ(pages[i].master, last ? "last" : "rest") << i;
            ASSERT_GE(pages[i].lines.size(), 2u) << "page " << i << " holds text besides its foot";
            EXPECT_EQ(pages[i].lines.back(), last ? "Finis" : "More") << i;
            shown.insert(shown.end(), pages[i].lines.begin(), pages[i].lines.end() - 1);
        }
        std::vector<std::string> expected;
        for (int i = 1; i <= c.blocks; ++i)
            expected.push_back("a" + std::to_string(i));
        EXPECT_EQ(shown, expected);
    }
}

// A last master without a body for the flow would lose the page's content with the old page: it is refused, and
// a blank page of that master closes the sequence.
TEST(LastPageMaster, ALastMasterWithoutTheFlowsBodyIsRefused)
{
    const std::string otherBody = "<fo:region-body margin-bottom=\"20pt\" region-name=\"other\"/>";
    const auto pages = format(master("last", otherBody) + master("rest"), blocks(7), feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"rest", "rest", "last"}));
    EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"a6", "a7", "More"}));
    EXPECT_EQ(pages[2].lines, (std::vector<std::string>{"Finis"}));
}

TEST(LastPageMaster, AFixedContainerMovesToThePageMadeAgain)
{
    const auto pages = format(master("last") + master("rest"),
                              blocks(1) + "<fo:block-container absolute-position=\"fixed\" top=\"0pt\" left=\"0pt\" "
                                          "width=\"50pt\" height=\"20pt\"><fo:block>Fixed</fo:block>"
                                          "</fo:block-container>",
                              feet);
    ASSERT_EQ(mastersOf(pages), (std::vector<std::string>{"last"}));
    EXPECT_TRUE(pages[0].fixedViewport);
}

// The side notes of the last page go with it to the page made again from the last master, beside their citations,
// whether its content stays as laid out or is laid out again in a narrower body.
TEST(LastPageMaster, TheSideNotesOfTheLastPageGoToThePageMadeAgain)
{
    const std::string sideNote = "<fo:footnote kzn:footnote-position=\"end\"><fo:inline>*</fo:inline>"
                                 "<fo:footnote-body><fo:block>Side</fo:block></fo:footnote-body></fo:footnote>";
    auto withSideRegion = [](const std::string& bodyEnd) {
        return "<fo:region-body margin-bottom=\"20pt\" margin-right=\"" + bodyEnd +
               "\"/><fo:region-end extent=\"50pt\"/>";
    };
    struct Case
    {
        const char* what;
        const char* lastBodyEnd;
        int blocksBefore;
        std::vector<std::string> lastPage;
    };
    const Case cases[] = {
        {"kept as laid out", "60pt", 0, {"a1* a2 a3 a4", "a1", "Side", "Finis"}},
        {"laid out again", "100pt", 0, {"a1* a2 a3", "a4", "a1", "Side", "Finis"}},
        {"on the second page", "60pt", 5, {"a1* a2 a3 a4", "a1", "Side", "Finis"}},
    };
    for (const Case& c : cases) {
        const auto pages =
            format(master("last", withSideRegion(c.lastBodyEnd)) + master("rest", withSideRegion("60pt")),
                   blocks(c.blocksBefore) + "<fo:block>a1" + sideNote + " a2 a3 a4</fo:block>" + blocks(1), feet);
        ASSERT_FALSE(pages.empty()) << c.what;
        EXPECT_EQ(pages.back().master, "last") << c.what;
        EXPECT_EQ(pages.back().lines, c.lastPage) << c.what;
    }
}

// A last master whose side region is narrower than the page's: the side notes go to the page made again laid out
// to the measure of its region, as on a page made from that master at once, whether the body stays as laid out, is
// laid out again in a narrower body or continues from the page before.
TEST(LastPageMaster, TheSideNotesOfThePageMadeAgainTakeTheMeasureOfItsSideRegion)
{
    const std::string sideNote = "<fo:footnote kzn:footnote-position=\"end\"><fo:inline>*</fo:inline>"
                                 "<fo:footnote-body><fo:block>ab cd ef gh</fo:block></fo:footnote-body></fo:footnote>";
    auto withSideRegion = [](const std::string& bodyEnd, const std::string& extent) {
        return "<fo:region-body margin-bottom=\"20pt\" margin-right=\"" + bodyEnd + "\"/><fo:region-end extent=\"" +
               extent + "\"/>";
    };
    struct Case
    {
        const char* what;
        const char* lastBodyEnd;
        int blocksBefore;
    };
    const Case cases[] = {
        {"kept as laid out", "60pt", 0},
        {"laid out again", "100pt", 0},
        {"on the second page", "60pt", 5},
    };
    for (const Case& c : cases) {
        const std::string flow =
            blocks(c.blocksBefore) + "<fo:block>a1" + sideNote + " a2 a3 a4</fo:block>" + blocks(1);
        const std::string last = master("last", withSideRegion(c.lastBodyEnd, "36pt"));
        // Thirty-six points of the side region take six characters of Liberation Mono at 10pt a line, fifty eight.
        const auto remade = format(last + master("rest", withSideRegion("60pt", "50pt")), flow, feet);
        const auto direct = format(last + master("rest", withSideRegion("60pt", "36pt")), flow, feet, "last");
        ASSERT_FALSE(remade.empty()) << c.what;
        ASSERT_FALSE(direct.empty()) << c.what;
        EXPECT_EQ(remade.back().master, "last") << c.what;
        EXPECT_EQ(remade.back().lines, direct.back().lines) << c.what;
        EXPECT_NE(std::find(remade.back().lines.begin(), remade.back().lines.end(), "ef gh"), remade.back().lines.end())
            << c.what;
    }
}

// A page of two bodies, each filled by a flow of the flow map, is made again from the last master only at the end
// of the sequence. Its side notes stand there to the measure of the new side region, and once, also where the
// first body is narrower and its content, with the note's citation, is laid out again.
TEST(LastPageMaster, TheSideNotesOfAPageOfTwoBodiesMadeAgainAtTheEndStandOnceToTheNewMeasure)
{
    const std::string flowMap =
        "<fo:flow-map flow-map-name=\"map\">"
        "<fo:flow-assignment><fo:flow-source-list><fo:flow-name-specifier flow-name-reference=\"a\"/>"
        "</fo:flow-source-list><fo:flow-target-list><fo:region-name-specifier region-name-reference=\"one\"/>"
        "</fo:flow-target-list></fo:flow-assignment>"
        "<fo:flow-assignment><fo:flow-source-list><fo:flow-name-specifier flow-name-reference=\"b\"/>"
        "</fo:flow-source-list><fo:flow-target-list><fo:region-name-specifier region-name-reference=\"two\"/>"
        "</fo:flow-target-list></fo:flow-assignment></fo:flow-map>";
    const std::string flows = "<fo:flow flow-name=\"a\"><fo:block>a1<fo:footnote kzn:footnote-position=\"end\">"
                              "<fo:inline>*</fo:inline><fo:footnote-body><fo:block>ab cd ef gh</fo:block>"
                              "</fo:footnote-body></fo:footnote> a2 a3 a4</fo:block></fo:flow>"
                              "<fo:flow flow-name=\"b\"><fo:block>b1</fo:block></fo:flow>";
    auto spread = [](const std::string& name, const std::string& oneEnd, const std::string& extent) {
        return "<fo:simple-page-master master-name=\"" + name +
               "\" page-width=\"300pt\" page-height=\"200pt\"><fo:region-body region-name=\"one\" margin-right=\"" +
               oneEnd +
               "\"/><fo:region-body region-name=\"two\" margin-left=\"150pt\" margin-right=\"60pt\"/>"
               "<fo:region-end extent=\"" +
               extent + "\"/></fo:simple-page-master>";
    };
    struct Case
    {
        const char* what;
        const char* lastOneEnd;
        const char* lastExtent;
        const char* restExtent;
    };
    // Thirty-six points of the side region take six characters a line, fifty-five nine.
    const Case cases[] = {
        {"a narrower side region", "160pt", "36pt", "55pt"},
        {"a narrower first body", "200pt", "55pt", "55pt"},
        {"both", "200pt", "36pt", "55pt"},
    };
    for (const Case& c : cases) {
        const std::string last = spread("last", c.lastOneEnd, c.lastExtent);
        const auto remade =
            formatSequence(last + spread("rest", "160pt", c.restExtent), flows, "last", nullptr, flowMap);
        const auto direct =
            formatSequence(last + spread("rest", c.lastOneEnd, c.lastExtent), flows, "last", nullptr, flowMap);
        ASSERT_EQ(mastersOf(remade), (std::vector<std::string>{"last"})) << c.what;
        ASSERT_FALSE(direct.empty()) << c.what;
        EXPECT_EQ(remade.back().lines, direct.back().lines) << c.what;
        EXPECT_EQ(std::count(remade.back().lines.begin(), remade.back().lines.end(), "gh") +
                      std::count(remade.back().lines.begin(), remade.back().lines.end(), "ef gh"),
                  1)
            << c.what;
    }
}

} // namespace
} // namespace GyrEngine::testing
