// Page making through whole runs: the pages of a sequence, their numbers, masters and areas, and the pages that
// a master without a place for the flow, or a sequence without flows, leads to.
#include "PaginationFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "engine/QmIdAreaMap.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The errors that formatAll took from the queue to let the run go on.
std::vector<ZuError> s_reported;

// Formats the whole document, as the host does: a page is pulled until the run is done, and an error that stops
// the pulling is taken from the queue. Answers the pages of the area tree.
std::vector<PageViewportArea*> formatAll(ParsedFO& parsed)
{
    // Pages are pulled from parsed.formatter, and the list handed back holds plain pointers into
    // that formatter's area tree. Keep parsed alive while using them, and do not read a page again
    // after a test has removed it from the tree.
    Formatter& formatter = *parsed.formatter;
    // The list is shared by all tests of the file, so errors left by an earlier run have to go
    // before this one starts. That also means codesOf must be called before the next formatAll, or
    // the codes of this run are lost.
    s_reported.clear();
    formatter.startFormatting();
    // The guard bounds the run at 1000 pulls, so a document whose formatting never reports itself
    // done shows up as a failed expectation on the pages and not as a hanging test.
    for (int guard = 0; guard < 1000 && !formatter.isDoneFormatting(); ++guard) {
        // A pull that answers false may have been stopped by an error still in the queue. Taking
        // the errors out lets the next round pull again, and keeping them in s_reported lets
        // codesOf still see them.
        if (!formatter.nextPage())
            for (ZuError& error : parsed.takeErrors())
                s_reported.push_back(error);
    }
    // The pages are read from the tree after the run and not collected while pulling, so a page
    // that was made and then dropped does not count. Children of the root that are no page
    // viewports are skipped, and without an area tree the answer is empty.
    std::vector<PageViewportArea*> pages;
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* page = zu_cast<PageViewportArea>(child))
            pages.push_back(page);
    return pages;
}

// Joins two sources in order: first the errors that formatAll took while pulling, then those still
// queued. Both are emptied on the way, so a second call after the same run answers nothing. It
// also works when formatAll was left by an exception, since s_reported keeps what was gathered
// until then.
std::vector<std::uint32_t> codesOf(ParsedFO& parsed)
{
    std::vector<std::uint32_t> codes;
    codes.reserve(s_reported.size());
    for (const ZuError& error : s_reported)
        codes.push_back(error.getCode());
    s_reported.clear();
    for (const ZuError& error : parsed.takeErrors())
        codes.push_back(error.getCode());
    return codes;
}

// The text of the text areas below the area, in order.
UnicodeString innerText(const Area* area)
{
    // Walks depth first through the siblings. A text area gives its own text and is not entered,
    // while any other area gives the joined text of its children; an area without children gives
    // an empty string.
    UnicodeString text;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        text += zu_cast<TextArea>(child) ? child->getText() : innerText(child);
    return text;
}

// The margins leave a page area of 600 - 30 - 40 = 530pt by 800 - 10 - 20 = 770pt, which other
// tests count on when they work out the room of a body region. Passing other regions replaces the
// plain body, so a master without a body is made by naming only region-before.
std::string pageMaster(const std::string& name, const std::string& regions = "<fo:region-body/>")
{
    return "<fo:simple-page-master master-name=\"" + name +
           "\" page-width=\"600pt\" page-height=\"800pt\" "
           "margin-top=\"10pt\" margin-bottom=\"20pt\" margin-left=\"30pt\" margin-right=\"40pt\">" +
           regions + "</fo:simple-page-master>";
}

} // namespace

TEST(PageMaking, AOnePageSequenceGetsItsPageAndAreas)
{
    ParsedFO parsed =
        parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>Text</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    EXPECT_TRUE(codesOf(parsed).empty());
    ASSERT_EQ(pages.size(), 1u);
    PageViewportArea* page = pages[0];
    EXPECT_EQ(page->getPageNumber(), 1);
    EXPECT_EQ(page->getAbsPageNumber(), 1);
    EXPECT_FALSE(page->hasFlag(AreaFlag::HasPrevious));
    Area* reference = page->getFirstChildArea();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->getAreaName(), name::PageRef);
    // The page reference area is the page less the master's margins: 600 - 30 - 40 = 530 across
    // and 800 - 10 - 20 = 770 down. Changing the margins in pageMaster changes both numbers.
    EXPECT_FLOAT_EQ(reference->getIPDimValue(), 530.0f);
    EXPECT_FLOAT_EQ(reference->getBPDimValue(), 770.0f);
}

namespace {

// Expected once for a page whose master offers no body to the flow, and also after the report of a
// flow name that no region carries.
constexpr std::uint32_t s_notGiven = 10241;
// Expected for a sequence without flows whose page count is not forced.
constexpr std::uint32_t s_notGivenOnObject = 10785;
constexpr std::uint32_t s_unassignedFlow = 10786;
// Expected for the second of two flows with the same flow-name; the first one is still formatted.
constexpr std::uint32_t s_duplicateFlow = 10787;

} // namespace

TEST(PageMaking, PagesAreNumberedFromEachSequencesInitialPageNumber)
{
    const std::string flow = R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)";
    // The three sequences differ only in initial-page-number: 5, none, and auto-odd. They share
    // one flow of one short block, so each sequence fills exactly one page.
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + pageMaster("A") +
                      "</fo:layout-master-set>"
                      "<fo:page-sequence master-reference=\"A\" initial-page-number=\"5\">" +
                      flow + "</fo:page-sequence><fo:page-sequence master-reference=\"A\">" + flow +
                      "</fo:page-sequence><fo:page-sequence master-reference=\"A\" initial-page-number=\"auto-odd\">" +
                      flow + "</fo:page-sequence></fo:root>";
    ParsedFO parsed = parseFO(xml);
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    EXPECT_TRUE(codesOf(parsed).empty());
    ASSERT_EQ(pages.size(), 3u);
    // The first sequence sets 5, and the second has no number of its own and goes on with 6. The
    // third asks for the next odd number, which is 7 already, so no number is skipped and no blank
    // page is needed between them.
    const int numbers[] = {5, 6, 7};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->getPageNumber(), numbers[i]);
        // The absolute number counts the pages of the whole document and ignores
        // initial-page-number: the pages numbered 5, 6 and 7 are the absolute pages 1, 2 and 3.
        EXPECT_EQ(pages[i]->getAbsPageNumber(), int(1 + i));
        EXPECT_EQ(pages[i]->getAbsVolumeNumber(), 1);
        EXPECT_FALSE(pages[i]->hasFlag(AreaFlag::HasPrevious)) << "each page opens its sequence";
        EXPECT_FALSE(pages[i]->hasFlag(AreaFlag::HasNext)) << "and ends it";
        EXPECT_TRUE(pages[i]->isContentPage());
        EXPECT_FALSE(pages[i]->isBlankPage());
    }
}

TEST(PageMaking, AFirstPageNumberBeyondCountingIsRefusedAndNumberingGoesOn)
{
    // A sequence starting at the int range's end could neither count its pages nor the blank pages that
    // force-page-count derives from the last page number.
    struct Case
    {
        const char* initial;
        const char* forcePageCount;
        std::vector<int> numbers;
        std::vector<std::uint32_t> codes;
    };
    // A refused number is reported with 10761 and the sequence starts at 1 instead. Then "even"
    // needs a second page, giving 1 and 2, while "end-on-odd" and "odd" are content with page 1
    // alone. 1000000000 is large but accepted, so its blank page gets 1000000001 and nothing is
    // reported.
    const Case cases[] = {
        {"2147483647", "even", {1, 2}, {10761u}},
        {"2147483647", "end-on-odd", {1}, {10761u}},
        {"2147483646", "odd", {1}, {10761u}},
        {"1000000000", "even", {1000000000, 1000000001}, {}},
    };
    const std::string flow = R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)";
    for (const Case& c : cases) {
        ParsedFO parsed = parseFO(pagedDocument(pageMaster("A"),
                                                std::string("master-reference=\"A\" initial-page-number=\"") +
                                                    c.initial + "\" force-page-count=\"" + c.forcePageCount + "\"",
                                                flow));
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        EXPECT_EQ(codesOf(parsed), c.codes) << c.initial;
        // Comparing the whole list checks the count of pages and their numbers at once, so a
        // missing or an extra blank page fails here as well.
        std::vector<int> numbers;
        numbers.reserve(pages.size());
        for (PageViewportArea* page : pages)
            numbers.push_back(page->getPageNumber());
        EXPECT_EQ(numbers, c.numbers) << c.initial << " " << c.forcePageCount;
    }
}

TEST(PageMaking, ASequenceWithoutFlowsMakesOnlyTheBlankPagesItsCountAsksFor)
{
    struct Case
    {
        const char* forcePageCount;
        std::size_t pages;
        std::vector<std::uint32_t> codes;
    };
    // Without content the sequence starts from zero pages. Zero is even, so "even" adds nothing;
    // "odd" needs one page, which can only be a blank one; "no-force" asks for no page at all, and
    // there the lack of a flow is reported.
    const Case cases[] = {
        {"even", 0, {}},
        {"odd", 1, {}},
        {"no-force", 0, {s_notGivenOnObject}},
    };
    for (const Case& c : cases) {
        ParsedFO parsed = parseFO(pagedDocument(
            pageMaster("A"), std::string("master-reference=\"A\" force-page-count=\"") + c.forcePageCount + "\"", ""));
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        EXPECT_EQ(pages.size(), c.pages) << c.forcePageCount;
        EXPECT_EQ(codesOf(parsed), c.codes) << c.forcePageCount;
        for (PageViewportArea* page : pages)
            EXPECT_TRUE(page->isBlankPage());
    }
}

TEST(PageMaking, FlowsWithoutARegionOrANameOfTheirOwnAreReportedAndNotFormatted)
{
    // Both flows claim xsl-region-body. The first one keeps the region and makes the single page,
    // and the second is reported.
    ParsedFO duplicate =
        parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>b</fo:block></fo:flow>)"));
    EXPECT_EQ(formatAll(duplicate).size(), 1u);
    EXPECT_EQ(codesOf(duplicate), std::vector<std::uint32_t>{s_duplicateFlow});

    // The flow names a region that master A does not have. The order of the codes is part of the
    // expectation: first the flow without a region, then the missing content, and no page comes of
    // it.
    ParsedFO unassigned = parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                                                R"(<fo:flow flow-name="elsewhere"><fo:block>a</fo:block></fo:flow>)"));
    EXPECT_TRUE(formatAll(unassigned).empty());
    EXPECT_EQ(codesOf(unassigned), (std::vector<std::uint32_t>{s_unassignedFlow, s_notGiven}));
}

TEST(PageMaking, StaticContentIsFormattedIntoItsRegion)
{
    // The top margin of the body equals the extent of region-before, 20pt, so the header has its
    // own strip above the body.
    ParsedFO parsed = parseFO(pagedDocument(
        "<fo:simple-page-master master-name=\"A\" page-width=\"200pt\" page-height=\"100pt\">"
        "<fo:region-body margin-top=\"20pt\"/><fo:region-before extent=\"20pt\"/></fo:simple-page-master>",
        R"(master-reference="A")",
        R"(<fo:static-content flow-name="xsl-region-before"><fo:block>Head</fo:block></fo:static-content>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 1u);
    for (PageViewportArea* page : pages) {
        Area* reference = page->getFirstChildArea();
        ASSERT_NE(reference, nullptr);
        // The areas of the regions are siblings below the page reference area: the body comes
        // first and region-before second, although the header lies above the body on the page. The
        // name checked below guards this order.
        Area* body = reference->getFirstChildArea();
        Area* before = body ? body->getNextSiblingArea() : nullptr;
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->getFORegion()->getFOName(), name::region_before);
        // There are two levels to pass: the area of the region holds an inner area, and only a
        // child of that inner one shows that the static content was laid out. An empty region
        // would stop at the inner area.
        Area* region = before->getFirstChildArea();
        ASSERT_NE(region, nullptr);
        EXPECT_NE(region->getFirstChildArea(), nullptr) << "the header is laid out on every page";
        EXPECT_TRUE(page->isFinished());
    }
}

TEST(PageMaking, PagesWithoutABodyForTheFlowGoOnUntilAMasterHasOne)
{
    // The alternatives give B to the first page and A to the rest. B has only region-before, so
    // page 1 can take nothing of the flow and page 2 is the first with a body.
    const std::string masters = pageMaster("A") + pageMaster("B", "<fo:region-before extent=\"20pt\"/>") +
                                R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                                R"(<fo:conditional-page-master-reference master-reference="B" page-position="first"/>)"
                                R"(<fo:conditional-page-master-reference master-reference="A" page-position="rest"/>)"
                                "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    ParsedFO parsed =
        parseFO(pagedDocument(masters, R"(master-reference="s")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    EXPECT_EQ(codesOf(parsed), std::vector<std::uint32_t>{s_notGiven}) << "the first page's master has no body";
    // The page made from B is kept as a blank one and not thrown away, so the content starts on
    // the second page of the tree.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0]->isBlankPage());
    EXPECT_TRUE(pages[1]->isContentPage());
}

TEST(PageMaking, MastersThatNeverPlaceTheFlowEndThePageMaking)
{
    // Every page is made from B, which has no body region; only a last page would be made from A.
    const std::string masters = pageMaster("A") + pageMaster("B", "<fo:region-before extent=\"20pt\"/>") +
                                R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                                R"(<fo:conditional-page-master-reference master-reference="A" page-position="last"/>)"
                                R"(<fo:conditional-page-master-reference master-reference="B"/>)"
                                "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    ParsedFO parsed =
        parseFO(pagedDocument(masters, R"(master-reference="s")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    std::vector<PageViewportArea*> pages;
    // Two endings are accepted: the run finishes by itself, or it is left by an error, which then
    // has to be 10251. After a throw pages is still empty, so the bound on its size holds too.
    try {
        pages = formatAll(parsed);
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), 10251u);
    }
    EXPECT_LE(pages.size(), 2u) << "a master that comes round again ends the search";
    // Reading the codes works after a throw as well, because formatAll stores the errors it takes
    // in s_reported as it goes. Only the presence of the unassigned flow is checked, not the
    // number or the order of the reports.
    const std::vector<std::uint32_t> codes = codesOf(parsed);
    EXPECT_NE(std::find(codes.begin(), codes.end(), s_unassignedFlow), codes.end());
}

TEST(PageMaking, AFirstPageMadeAgainStaysInTheFirstVolume)
{
    ParsedFO parsed =
        parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    ASSERT_EQ(formatAll(parsed).size(), 1u);
    // Drop the page as page breaking drops a page of the wrong parity, and make it again.
    FContext& context = *parsed.formatter->getContext();
    Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    root->removeChild(root->getLastChildArea());
    // The context still refers to the page just removed. It has to be cleared, or making the next
    // page would start from a page that is no longer in the tree.
    context.m_currentPage = nullptr;
    // The dropped page was counted once in each of these five counters, so all of them go back by
    // one together. After the run of one page the absolute number returns from 1 to 0, and the
    // page made again has to be number 1 and in volume 1.
    --context.m_absolutePageNumber;
    --context.m_sequencePageCount;
    --context.m_subSequencePageCount;
    --context.m_pageNumber;
    --context.m_volumePageCount;
    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    // The run had finished the main flow. It is opened again so that the sequence makes a page for
    // a flow that still has content to place.
    sequence->m_mainFlow->m_isFinished = false;
    sequence->makePage(nullptr, false, false);
    // The root lost its only page above, so a last child here can only be the page that makePage
    // has just added.
    auto* page = zu_cast<PageViewportArea>(root->getLastChildArea());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getAbsPageNumber(), 1);
    EXPECT_EQ(page->getAbsVolumeNumber(), 1);
}

TEST(PageMaking, ASequenceWhoseMasterIsMissingMakesNoPageAndEndsQuietly)
{
    // The first sequence refers to a master that does not exist, and the second to A. The error of
    // the first must not keep the run from reaching the second.
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + pageMaster("A") +
                      R"(</fo:layout-master-set><fo:page-sequence master-reference="nothing">)"
                      R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow></fo:page-sequence>)"
                      R"(<fo:page-sequence master-reference="A">)"
                      R"(<fo:flow flow-name="xsl-region-body"><fo:block>b</fo:block></fo:flow></fo:page-sequence>)"
                      "</fo:root>";
    ParsedFO parsed = parseFO(xml);
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    EXPECT_EQ(codesOf(parsed), std::vector<std::uint32_t>{10243u});
    ASSERT_EQ(pages.size(), 1u) << "only the second sequence makes a page";
    // The sequence that failed has used up no page number, so the next one still starts at 1.
    EXPECT_EQ(pages[0]->getPageNumber(), 1);
}

TEST(PageMaking, NoMasterForAPageEndsTheRunWithAReport)
{
    // The first page's alternative names a page-sequence master, which is no page master, and no earlier page
    // has a master to fall back on.
    const std::string masters = pageMaster("A") +
                                R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                                R"(<fo:conditional-page-master-reference master-reference="A" odd-or-even="even"/>)"
                                R"(<fo:conditional-page-master-reference master-reference="s"/>)"
                                "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    ParsedFO parsed =
        parseFO(pagedDocument(masters, R"(master-reference="s")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    // The error may leave the run as an exception or stay in the queue. The codes from both ways
    // are put into one list, so the check for 10242 does not depend on which way it took.
    std::vector<std::uint32_t> codes;
    try {
        formatAll(parsed);
    } catch (const ZuError& error) {
        codes.push_back(error.getCode());
    }
    for (std::uint32_t code : codesOf(parsed))
        codes.push_back(code);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 10242u), codes.end());
}

TEST(PageMaking, ASequenceNestedInAFlowIsLiftedAndTheRestOfTheFlowContinuesInACopy)
{
    const std::string inner = R"(<fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)"
                              "<fo:block>inner</fo:block></fo:flow></fo:page-sequence>";
    // The main flow holds "before", two nested sequences and "after". Lifting the nested ones to
    // the root splits it, so the root ends with four sequences in reading order: before, inner,
    // inner, after.
    ParsedFO parsed = parseFO(pagedDocument(
        pageMaster("A"), R"(master-reference="A" initial-page-number="3")",
        R"(<fo:static-content flow-name="xsl-region-before"><fo:block>head</fo:block></fo:static-content>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>before</fo:block>)" +
            inner + inner + "<fo:block>after</fo:block></fo:flow>"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    std::vector<FObject*> sequences;
    // The children of the root also include the layout-master-set; the cast leaves only the page
    // sequences, so the indexes below count sequences alone.
    for (FObject* fo = parsed.root()->getFirstChildFO(); fo; fo = fo->getNextSiblingFO())
        if (zu_cast<FOPageSequence>(fo))
            sequences.push_back(fo);
    ASSERT_EQ(sequences.size(), 4u) << "the enclosing sequence, the two lifted ones and the copy";
    FObject* copy = sequences[3];
    // The enclosing sequence starts at page 3. The copy must not inherit that number, or the text
    // after the nested sequences would be numbered from 3 again; with auto it goes on from the
    // page before it.
    EXPECT_EQ(copy->getExplicitProperty(fp::initial_page_number).getNameValue(), name::auto_);
    ASSERT_NE(copy->getFirstChildFO(), nullptr);
    EXPECT_EQ(copy->getFirstChildFO()->getFOName(), name::static_content) << "the static content is copied";
    FObject* rest = copy->getFirstChildFO()->getNextSiblingFO();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->getFOName(), name::flow);
    ASSERT_NE(rest->getFirstChildFO(), nullptr);
    EXPECT_EQ(rest->getFirstChildFO()->getInnerTextEx(false), u"after");
    // Each of the four sequences has one short block and so fills one page.
    EXPECT_EQ(pages.size(), 4u);
}

TEST(PageMaking, TheFolioPrefixAndSuffixAreTheSequencesOwnBeforeItsContents)
{
    ParsedFO parsed = parseFO(pagedDocument(
        pageMaster("A"), R"(master-reference="A")",
        R"(<fo:title>T</fo:title><fo:folio-prefix>p-</fo:folio-prefix><fo:folio-suffix>-s</fo:folio-suffix>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    // The sequence is looked up before formatting, because the folio objects have to be known as
    // soon as the document is parsed. The properties read after the run are the text that was made
    // from them.
    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    ASSERT_NE(sequence->getFolioPrefix(), nullptr);
    EXPECT_EQ(sequence->getFolioPrefix()->getFOName(), name::folio_prefix);
    EXPECT_EQ(sequence->getFolioSuffix()->getFOName(), name::folio_suffix);
    formatAll(parsed);
    EXPECT_EQ(sequence->getComputedProperty(fp::page_number_prefix).toString(), u"p-");
    EXPECT_EQ(sequence->getComputedProperty(fp::page_number_suffix).toString(), u"-s");

    // Without a folio-prefix the getter answers null, so a caller has to check before using the
    // object.
    ParsedFO none = parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                                          R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    EXPECT_EQ(zu_cast<FOPageSequence>(findFO(none, name::page_sequence))->getFolioPrefix(), nullptr);
}

TEST(PageMaking, SequencesWithAPageRangeListItOnTheAreaRoot)
{
    const std::string flow = R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)";
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + pageMaster("A") +
                      "</fo:layout-master-set><fo:page-sequence master-reference=\"A\" kzn:page-range=\"true\">" +
                      flow + "</fo:page-sequence><fo:page-sequence master-reference=\"A\">" + flow +
                      "</fo:page-sequence><fo:page-sequence master-reference=\"A\" kzn:page-range=\"true\">" + flow +
                      "</fo:page-sequence></fo:root>";
    ParsedFO parsed = parseFO(xml);
    formatAll(parsed);
    Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    // The trait is a flat list of pairs, first and last page of a sequence. Sequences one and
    // three carry the attribute and fill pages 1 and 3, which gives "1 1" and "3 3"; page 2
    // belongs to the sequence without it and is left out.
    EXPECT_EQ(root->getTrait(fp::page_range).toString(), u"1 1 3 3");
}

TEST(PageMaking, TheEndOfAFlowAddsTheBlankPagesOfItsPageCount)
{
    struct Case
    {
        const char* forcePageCount;
        std::size_t pages;
    };
    // The flow fills one page, and the rest is padding: "even" adds one blank page, "doubly-even"
    // adds three to reach a multiple of four, and "odd" and "end-on-odd" are met by page 1 as it
    // is.
    for (const Case& c : {Case{"even", 2}, Case{"odd", 1}, Case{"end-on-odd", 1}, Case{"doubly-even", 4}}) {
        ParsedFO parsed = parseFO(pagedDocument(
            pageMaster("A"), std::string("master-reference=\"A\" force-page-count=\"") + c.forcePageCount + "\"",
            R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        ASSERT_EQ(pages.size(), c.pages) << c.forcePageCount;
        EXPECT_TRUE(pages[0]->isContentPage());
        for (std::size_t i = 1; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i]->isBlankPage()) << c.forcePageCount << " page " << i + 1;
        // The mark for a following page has to be missing on the very last page, whether that is
        // the content page, as with "odd", or a blank one, as with "even".
        EXPECT_FALSE(pages.back()->hasFlag(AreaFlag::HasNext));
    }
}

TEST(PageMaking, TheLastPagesOfAGraphicThatTheSequenceDrawsFollowItsContent)
{
    // The sequence draws a graphic of three pages and its second page is on the first page: one blank page, the
    // last, shows the third. Neither a split within the flow nor the closing of a flow that waits for nothing may
    // leave it out or put it before the content.
    ParsedFO parsed = parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                                            R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block>)"
                                            R"(<fo:block>b</fo:block></fo:flow>)"));
    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    ASSERT_NE(sequence, nullptr);
    // The two fields are set by hand between parsing and formatting, in place of a real graphic.
    // Target 3 less count 2 leaves one blank page to add, and the count has to reach 3 by the end
    // of the run.
    sequence->m_forcedBlankTarget = 3;
    sequence->m_forcedBlankCount = 2;
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0]->isContentPage());
    EXPECT_EQ(innerText(pages[0]), u"ab");
    EXPECT_TRUE(pages[1]->isBlankPage());
    EXPECT_FALSE(pages[1]->hasFlag(AreaFlag::HasNext));
    EXPECT_EQ(sequence->m_forcedBlankCount, 3);
}

TEST(PageMaking, AFlowChainedAfterAnotherBreaksPagesAsTheMainFlow)
{
    // The flow map sends both flows, A and then B, to the one region named body, so B continues
    // where A ends.
    const std::string map = R"(<fo:flow-map flow-map-name="m"><fo:flow-assignment><fo:flow-source-list>)"
                            R"(<fo:flow-name-specifier flow-name-reference="A"/>)"
                            R"(<fo:flow-name-specifier flow-name-reference="B"/></fo:flow-source-list>)"
                            R"(<fo:flow-target-list><fo:region-name-specifier region-name-reference="body"/>)"
                            R"(</fo:flow-target-list></fo:flow-assignment></fo:flow-map>)";
    ParsedFO parsed = parseFO(pagedDocument(
        pageMaster("P", R"(<fo:region-body region-name="body"/>)") + map,
        R"(master-reference="P" flow-map-reference="m")",
        R"(<fo:flow flow-name="A"><fo:block>a</fo:block></fo:flow>)"
        R"(<fo:flow flow-name="B"><fo:block>b</fo:block><fo:block break-before="page">c</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 2u);
    // "b" follows "a" on the same page, since chaining flows does not break a page by itself. The
    // break-before on "c" does, even though it stands in the second flow of the chain.
    EXPECT_EQ(innerText(pages[0]), u"ab");
    EXPECT_EQ(innerText(pages[1]), u"c");
}

TEST(PageMaking, APageTakenBackTakesTheIdsOfItsAreasAlongButThoseOfItsColumns)
{
    ParsedFO parsed = parseFO(pagedDocument(
        pageMaster("A", R"(<fo:region-body margin-bottom="20pt"/><fo:region-after extent="20pt"/>)"),
        R"(master-reference="A")",
        R"(<fo:static-content flow-name="xsl-region-after"><fo:block id="foot">f</fo:block></fo:static-content>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block id="moved">b</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 1u);
    FContext& context = *parsed.formatter->getContext();
    const ZuName foot(u"foot"), moved(u"moved");
    ASSERT_NE(context.getIdAreaMap()->find(foot), nullptr);
    // The area is held by a counted pointer so that it outlives the drop of its page. The
    // comparison below is then against a living area and not against an address that could have
    // been used again.
    ZuPtr<Area> movedArea(context.getIdAreaMap()->find(moved));
    ASSERT_NE(movedArea, nullptr);
    const int absolute = context.m_absolutePageNumber, pageNumber = context.m_pageNumber;

    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    // Dropping the page has to undo its counting, clear the current page and remove the page from
    // the root. The ids split by where their areas lie: "foot" sits in static content, which is
    // made anew for the next page, while "moved" sits in a column.
    sequence->dropLastPage();
    EXPECT_EQ(context.getIdAreaMap()->find(foot), nullptr) << "the footer of the dropped page is gone";
    EXPECT_EQ(context.getIdAreaMap()->find(moved), movedArea.get()) << "column content goes on to the next page";
    EXPECT_EQ(context.m_absolutePageNumber, absolute - 1);
    EXPECT_EQ(context.m_pageNumber, pageNumber - 1);
    EXPECT_EQ(context.m_currentPage.get(), nullptr);
    EXPECT_EQ(parsed.formatter->getAreaTree()->getAreaRoot()->getFirstChildArea(), nullptr);
}

TEST(PageMaking, AColumnThatNoMasterOfTheCyclePlacesIsReportedAsOverflowing)
{
    // After the first page every master is B, which has no body: the column carried over finds no place.
    const std::string masters =
        pageMaster("A") + pageMaster("B", "<fo:region-before extent=\"20pt\"/>") +
        R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives maximum-repeats="10">)"
        R"(<fo:conditional-page-master-reference master-reference="A" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="B" page-position="rest"/>)"
        R"(</fo:repeatable-page-master-alternatives><fo:repeatable-page-master-reference master-reference="B"/>)"
        "</fo:page-sequence-master>";
    ParsedFO parsed =
        parseFO(pagedDocument(masters, R"(master-reference="s")",
                              R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 1u);
    // Called only to empty both lists of errors, so that the codes compared further down come from
    // makePage alone.
    codesOf(parsed);
    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    // The way down is page, page reference, region, the inner area of the region, and then the
    // main reference area. The name check guards against a change in that nesting.
    Area* main = pages[0]->getFirstChildArea()->getFirstChildArea()->getFirstChildArea()->getFirstChildArea();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->getAreaName(), name::MainRef);
    AreaTree* tree = parsed.formatter->getAreaTree();
    // Builds by hand what a page hands on when a column does not fit: a column area with a
    // normal-flow area inside. It hangs in the main area of page 1, from where makePage has to
    // move it to a new page.
    ZuPtr<Area> column = tree->createArea(name::ColumnRef, sequence);
    main->appendChild(column.get());
    column->appendChild(tree->createArea(name::NormalFlowRef, sequence).get());
    FContext& context = *parsed.formatter->getContext();
    // The finished run no longer stands in the flow, so the context is set back to the main flow
    // and to the root of the area tree before a page is made outside a run.
    context.m_currentFlow = sequence->m_mainFlow;
    context.m_currentArea = tree->getAreaRoot();

    // The first argument is the column that the new page should take over; the test of the remade
    // first page passes null there, as it has none.
    sequence->makePage(zu_cast<ColumnReferenceArea>(column.get()), false, false);
    EXPECT_EQ(codesOf(parsed), (std::vector<std::uint32_t>{10241u, 10241u, 14850u}))
        << "B has no body; then the overflow";
    Area* root = tree->getAreaRoot();
    // The pages are counted on the root: the one of the first run and the two made from B. Each of
    // those two gives one 10241, and the 14850 comes after them.
    int made = 0;
    for (Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea())
        ++made;
    EXPECT_EQ(made, 3) << "two pages from B, then the cycle of masters is known to place nothing";
}

TEST(PageMaking, ABodyThatLeavesTheFlowNoRoomIsReportedOnceByWhatItLacks)
{
    struct Case
    {
        const char* body;
        const char* lacking; // the overflow the report names; empty: no report
    };
    // The amounts follow from the 530pt by 770pt page area. Margins of 500 + 320 = 820pt exceed
    // 770 by 50 in block direction; 300 + 230 = 530pt leaves exactly zero; 300 + 260 = 560pt
    // exceeds 530 by 30 inline. Fifty columns have 49 gaps, and at the initial column-gap of 12pt
    // they ask for 588pt.
    const Case cases[] = {
        {R"(<fo:region-body/>)", nullptr},
        {R"(<fo:region-body margin-top="500pt" margin-bottom="320pt"/>)", "(block 50pt)"},
        {R"(<fo:region-body margin-left="300pt" margin-right="230pt"/>)", ""}, // exactly no width: nothing to name
        {R"(<fo:region-body margin-left="300pt" margin-right="260pt"/>)", "(inline 30pt)"},
        {R"(<fo:region-body column-count="50"/>)", ""}, // the gaps take the width: columns of no width
    };
    for (const Case& c : cases) {
        std::string flow = R"(<fo:flow flow-name="xsl-region-body">)";
        // Several lines give the report the chance to repeat, which the count of one below rules
        // out.
        for (int i = 0; i < 5; ++i)
            flow += "<fo:block>a line</fo:block>";
        ParsedFO parsed =
            parseFO(pagedDocument(pageMaster("A", c.body), R"(master-reference="A")", flow + "</fo:flow>"));
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        // The messages are needed here and not only the codes, so codesOf is of no use. Both
        // places are searched, because an error that stopped a pull has already been moved out of
        // the queue.
        std::vector<UnicodeString> overflows;
        for (const ZuError& error : s_reported)
            if (error.getCode() == 14850u)
                overflows.push_back(error.getMessage());
        for (const ZuError& error : parsed.takeErrors())
            if (error.getCode() == 14850u)
                overflows.push_back(error.getMessage());
        // Null stands for a body with enough room: no report and a single page. An empty string
        // still expects one report, which names the region but gives no amount in parentheses; any
        // other text has to appear in the message.
        if (!c.lacking) {
            EXPECT_TRUE(overflows.empty()) << c.body;
            EXPECT_EQ(pages.size(), 1u) << c.body;
            continue;
        }
        ASSERT_EQ(overflows.size(), 1u) << c.body << ": once, not on every page";
        EXPECT_NE(overflows[0].indexOf(u"fo:region-body"), -1) << c.body;
        if (*c.lacking)
            EXPECT_NE(overflows[0].indexOf(UnicodeString::fromUTF8(c.lacking)), -1) << c.body;
        else
            EXPECT_EQ(overflows[0].indexOf(u"("), -1) << c.body;
    }
}

TEST(PageMaking, EveryVolumeHoldsThePagesThatTheHostAsksForUnlessThePagesSayOtherwise)
{
    struct Case
    {
        int perVolume;
        const char* sequence;
        const char* breaks; // '1' for a page that starts a volume
    };
    // With 3 pages to a volume, pages 4, 7 and 10 start one, and page 1 is not marked. With 1
    // every page is marked, the first included. Zero sets no limit, so only the attribute of the
    // sequence can start a volume.
    const Case cases[] = {
        {0, R"(master-reference="A")", "0000000000"},
        {1, R"(master-reference="A")", "1111111111"},
        {3, R"(master-reference="A")", "0001001001"},
        // A sequence that asks for a volume of its own starts it on its first page; the count starts there again.
        {0, R"(master-reference="A" kzn:output-volume-break="true")", "1000000000"},
        {3, R"(master-reference="A" kzn:output-volume-break="true")", "1001001001"},
    };
    std::string flow = R"(<fo:flow flow-name="xsl-region-body">)";
    // The break before the first block adds no empty page, so ten blocks give exactly ten pages,
    // and the strings of the cases have one digit for each.
    for (int i = 0; i < 10; ++i)
        flow += R"(<fo:block break-before="page">page</fo:block>)";
    flow += "</fo:flow>";
    for (const Case& c : cases) {
        ParsedFO parsed = parseFO(pagedDocument(pageMaster("A"), c.sequence, flow));
        // The limit is set before formatAll, since the pages get their volume marks while they are
        // made.
        parsed.formatter->setPagesPerVolume(c.perVolume);
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        ASSERT_EQ(pages.size(), 10u);
        std::string breaks;
        for (PageViewportArea* page : pages)
            breaks += page->getOutputVolumeBreak() ? '1' : '0';
        EXPECT_EQ(breaks, c.breaks) << c.perVolume << " " << c.sequence;
    }
}

// The page being left is named so that no other page is taken for it, not even one made where it had stood in
// memory once it was freed (as the allocator does with the next area of its size): page making keeps the mark on
// a page that a restart lays out again, so the mark can outlive the page.
TEST(PageMaking, APageMadeWhereTheLeftPageHadStoodIsNotThePageBeingLeft)
{
    ParsedFO parsed = parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")"));
    // The run is needed only for the area tree it creates; the document has no flow, and its pages
    // are not looked at.
    formatAll(parsed);
    auto* sequence = zu_cast<FOPageSequence>(findFO(parsed, name::page_sequence));
    AreaTree* tree = parsed.formatter->getAreaTree();
    ASSERT_NE(sequence, nullptr);
    ASSERT_NE(tree, nullptr);
    ZuPtr<Area> left = tree->createArea(name::PageViewport, sequence);
    // The address is kept only for the message of the failure. It is compared after the area is
    // released but never followed.
    const Area* leftAddress = left.get();
    // The mark is the id of the area and not its address, which is what tells a later area in the
    // same memory apart from the page that was left.
    sequence->m_pageBeingLeft = left->getAreaId();
    EXPECT_TRUE(sequence->isPageBeingLeft(left.get()));
    // Lets go of the page while the mark stays set, so the next area may or may not be given the
    // same address. The expectation has to hold in both cases.
    left = nullptr;
    const ZuPtr<Area> later = tree->createArea(name::PageViewport, sequence);
    EXPECT_FALSE(sequence->isPageBeingLeft(later.get()))
        << (later.get() == leftAddress ? "made where the page left had stood" : "made elsewhere");
    // Null is not the page being left, even while a mark is set.
    EXPECT_FALSE(sequence->isPageBeingLeft(nullptr));
}
