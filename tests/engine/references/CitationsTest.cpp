// Page-number citations: forward and backward references in one pass and in two, duplicates on a line, last-page
// citations and the ids that never come, and page-number checks.
#include "PagedDocumentFixture.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>
#include <regex>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

std::string pages(int from, int to)
{
    std::string blocks;
    for (int page = from; page <= to; ++page)
        blocks += "<fo:block break-before=\"page\">page " + std::to_string(page) + "</fo:block>";
    return blocks;
}

std::vector<std::uint32_t> codesOf(FormattedPages& formatted)
{
    std::vector<std::uint32_t> codes;
    for (const ZuError& error : formatted.parsed.takeErrors())
        codes.push_back(error.getCode());
    return codes;
}

} // namespace

class CitationPasses : public ::testing::TestWithParam<bool>
{
};

TEST_P(CitationPasses, ACitationOnPageOneOfAnIdOnPage25Reads25)
{
    const std::string flow = "<fo:block>See <fo:page-number-citation ref-id=\"far\"/> now</fo:block>" + pages(2, 24) +
                             "<fo:block break-before=\"page\" id=\"far\">target</fo:block>";
    FormattedPages formatted = formatPages(pagedDocument(flow, "", 3), GetParam());
    ASSERT_EQ(formatted.lines.size(), 25u);
    EXPECT_EQ(formatted.page(1).front(), "See 25 now");
    EXPECT_TRUE(codesOf(formatted).empty());
}

// A page float that finds no room on page 10 goes on to page 11, and so do the citations of it and of a block in
// it, last-page citations too: those laid out before it, the one at its anchor and the one after it on page 10, where
// the pending citations are fixed while the float still waits. Mended: the waiting float answered the page it was
// leaving, so the fix at page 10 wrote 10, and in the second pass a target laid out again counted as settled wherever
// it stood, so every citation read 10; a last-page citation of the block, formatted to its end, read 10 in one pass.
TEST_P(CitationPasses, ACitationOfAFloatThatGoesOnReadsThePageItGoesTo)
{
    const std::string floated = "<fo:float float=\"before\" id=\"f\"><fo:block-container height=\"50pt\">"
                                "<fo:block id=\"in\">F</fo:block></fo:block-container></fo:float>";
    const std::string flow = "<fo:block>See <fo:page-number-citation ref-id=\"f\"/> and "
                             "<fo:page-number-citation ref-id=\"in\"/> last "
                             "<fo:page-number-citation-last ref-id=\"in\"/></fo:block>" +
                             pages(2, 9) + "<fo:block break-before=\"page\">at " + floated +
                             "<fo:page-number-citation ref-id=\"f\"/></fo:block>"
                             "<fo:block>after <fo:page-number-citation ref-id=\"f\"/></fo:block>";
    FormattedPages formatted = formatPages(pagedDocument(flow, "", 3), GetParam());
    ASSERT_EQ(formatted.lines.size(), 11u);
    EXPECT_EQ(formatted.page(1).front(), "See 11 and 11 last 11");
    EXPECT_EQ(formatted.page(10), (std::vector<std::string>{"at 11", "after 11"}));
    EXPECT_EQ(formatted.page(11), (std::vector<std::string>{"F"}));
    EXPECT_TRUE(codesOf(formatted).empty());
}

// A last-page citation of a before float, or of a block in it, reads the page the float stands on, cited before the
// float, at its anchor and after it. Mended: the flow laid out again around the float met it with its area kept and
// skipped its content, so the float was never formatted to its end and its own last-page citation reported 10769.
TEST_P(CitationPasses, ALastPageCitationOfAFloatReadsThePageItStandsOn)
{
    const std::string cited =
        "<fo:page-number-citation-last ref-id=\"f\"/>/<fo:page-number-citation-last ref-id=\"in\"/>";
    const std::string flow = "<fo:block>See " + cited + "</fo:block>" + pages(2, 3) +
                             "<fo:block break-before=\"page\">at <fo:float float=\"before\" id=\"f\">"
                             "<fo:block id=\"in\">F</fo:block></fo:float>" +
                             cited + "</fo:block><fo:block>after " + cited + "</fo:block>";
    FormattedPages formatted = formatPages(pagedDocument(flow, "", 3), GetParam());
    ASSERT_EQ(formatted.lines.size(), 4u);
    EXPECT_EQ(formatted.page(1).front(), "See 4/4");
    EXPECT_EQ(formatted.page(4), (std::vector<std::string>{"at 4/4", "after 4/4", "F"})); // the float area comes last
    EXPECT_TRUE(codesOf(formatted).empty());
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoPasses, CitationPasses, ::testing::Bool());

// An empty wrapper makes no content, yet an id it carries is a target: it stands as one empty area on its page,
// inside a line or between blocks.
TEST(Citations, AnIdOnAnEmptyWrapperIsCitedWithItsPage)
{
    const std::string flow =
        "<fo:block>See <fo:page-number-citation ref-id=\"inline\"/> and "
        "<fo:page-number-citation ref-id=\"between\"/></fo:block>"
        "<fo:block break-before=\"page\">two <fo:wrapper id=\"inline\"> </fo:wrapper>here</fo:block>"
        "<fo:block break-before=\"page\">three</fo:block>"
        "<fo:wrapper id=\"between\"><fo:wrapper/></fo:wrapper><fo:block>after</fo:block>";
    FormattedPages formatted = formatPages(pagedDocument(flow));
    ASSERT_EQ(formatted.lines.size(), 3u);
    EXPECT_EQ(formatted.page(1).front(), "See 2 and 3");
    EXPECT_EQ(formatted.page(2).front(), "two here");
    EXPECT_TRUE(codesOf(formatted).empty());
}

TEST(Citations, ADuplicateOnTheLineGoesWithTheTextBeforeIt)
{
    const std::string twice = "<fo:block>See <fo:page-number-citation ref-id=\"t\" "
                              "kzn:suppress-duplicate-page-number=\"true\"/>, <fo:page-number-citation ref-id=\"t\" "
                              "kzn:suppress-duplicate-page-number=\"true\"/>.</fo:block>";
    // Cited backwards the page is known at once; cited forwards only once the target is laid out.
    const FormattedPages backwards =
        formatPages(pagedDocument("<fo:block id=\"t\">target</fo:block><fo:block break-before=\"page\"/>" + twice));
    EXPECT_EQ(backwards.page(2).front(), "See 1.");
    const FormattedPages forwards =
        formatPages(pagedDocument(twice + "<fo:block break-before=\"page\" id=\"t\">target</fo:block>"));
    EXPECT_EQ(forwards.page(1).front(), "See 2.");
}

TEST(Citations, AnIdThatNeverComesIsReportedAlsoAsTheOriginOfALastPageCitation)
{
    for (const char* citation : {"<fo:page-number-citation ref-id=\"nowhere\"/>",
                                 "<fo:page-number-citation-last ref-id=\"here\" kzn:origin-id=\"nowhere\"/>"}) {
        FormattedPages formatted =
            formatPages(pagedDocument(std::string("<fo:block id=\"here\">x ") + citation + "</fo:block>"));
        EXPECT_EQ(codesOf(formatted), std::vector<std::uint32_t>{toCode(QmEngineErrorCode::UnresolvedId)}) << citation;
    }
}

TEST(Citations, APageNumberCheckReportsALandingOnAnotherPage)
{
    // Expected on the page of "one" and the page after it.
    const std::string flow = "<fo:block id=\"one\" kzn:page-number-check=\"one 0\">one</fo:block>"
                             "<fo:block kzn:page-number-check=\"one 1\">still one</fo:block>"
                             "<fo:block break-before=\"page\" kzn:page-number-check=\"one 1\">two</fo:block>";
    FormattedPages formatted = formatPages(pagedDocument(flow));
    const std::vector<ZuError> errors = formatted.parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::InvalidPageNumber));
    std::string message;
    errors[0].getMessage().toUTF8String(message);
    EXPECT_NE(message.find("Invalid page number 1 (expect 2)"), std::string::npos) << message;
}

TEST(Citations, APageNumberCheckWithoutAnIdExpectsItsOffsetAsThePage)
{
    // On page 2: a check of page 2 holds, one of page 1 reports with its label, and an empty check is refused.
    struct Case
    {
        const char* check;
        std::vector<std::uint32_t> codes;
        const char* message;
    };
    const Case cases[] = {
        {"2", {}, ""},
        {"1 'intro'", {toCode(QmEngineErrorCode::InvalidPageNumber)}, "Invalid page number 2 (expect 1): intro"},
        {"0", {toCode(QmEngineErrorCode::InvalidPageNumber)}, "Invalid page number 2 (expect 0)."},
    };
    for (const Case& c : cases) {
        const std::string flow = std::string("<fo:block>one</fo:block>") +
                                 "<fo:block break-before=\"page\" kzn:page-number-check=\"" + c.check +
                                 "\">two</fo:block>";
        FormattedPages formatted = formatPages(pagedDocument(flow));
        const std::vector<ZuError> errors = formatted.parsed.takeErrors();
        std::vector<std::uint32_t> codes;
        std::string messages;
        for (const ZuError& error : errors) {
            codes.push_back(error.getCode());
            error.getMessage().toUTF8String(messages);
        }
        EXPECT_EQ(codes, c.codes) << c.check;
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.check << ": " << messages;
    }
}

// Mended: a last-page citation read the page its target ended on when that page was finished, before the numbers
// the page itself shows were corrected; those corrections made the target's lines longer and carried its last line
// on to the next page, and the citation kept the page before (thirty blocks citing one another, block 22 read 10 to
// 10 of a block on pages 10 and 11). A target that ends on the page being made waits for a later page.
TEST(Citations, ALastPageCitationReadsThePageItsTargetEndsOnOnceItsPageIsCorrected)
{
    constexpr int blocks = 30;
    std::string flow;
    std::vector<std::string> firstWords;
    for (int i = 0, word = 0; i < blocks; ++i) {
        firstWords.push_back("w" + std::to_string(word) + "x");
        flow += "<fo:block id=\"b" + std::to_string(i) + "\">";
        for (int k = 0; k < 30 + (i * 13) % 50; ++k)
            flow += "w" + std::to_string(word++) + "x ";
        const std::string cited = "b" + std::to_string((i + 7) % blocks);
        flow += "See <fo:page-number-citation ref-id=\"" + cited;
        flow += "\"/> to <fo:page-number-citation-last ref-id=\"" + cited;
        flow += "\"/> and <fo:page-number-citation ref-id=\"end\"/>.</fo:block>";
    }
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-size="10pt" font-family="DejaVu Serif"><fo:layout-master-set><fo:simple-page-master )"
        R"(master-name="p" page-width="148mm" page-height="105mm" margin="10mm"><fo:region-body/>)"
        R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block id="whole">)" +
        flow + R"(<fo:block id="end">The end</fo:block></fo:block></fo:flow></fo:page-sequence></fo:root>)";
    FormattedPages formatted = formatPages(xml);
    // Each block's page numbers as cited, and the pages it starts and ends on.
    struct Cited
    {
        int first, last, startsOn, endsOn;
    };
    std::vector<Cited> cited;
    const std::regex citation(R"(See (\d+) to (\d+) and \d+\.)");
    std::string text;
    std::vector<std::pair<std::size_t, int>> pageStarts; // offset in `text`, page
    for (std::size_t page = 1; page <= formatted.lines.size(); ++page) {
        pageStarts.emplace_back(text.size(), int(page));
        for (const std::string& line : formatted.page(page))
            text += line + " ";
    }
    auto pageAt = [&](std::size_t offset) {
        int page = 0;
        for (const auto& [start, number] : pageStarts)
            if (start <= offset)
                page = number;
        return page;
    };
    std::size_t from = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), citation); match != std::sregex_iterator();
         ++match) {
        const std::size_t start = text.find(firstWords.at(cited.size()) + " ", from);
        ASSERT_NE(start, std::string::npos);
        cited.push_back({std::stoi((*match)[1]), std::stoi((*match)[2]), pageAt(start),
                         pageAt(std::size_t(match->position(0) + match->length(0)) - 1)});
        from = std::size_t(match->position(0) + match->length(0));
    }
    ASSERT_EQ(cited.size(), std::size_t(blocks));
    for (int i = 0; i < blocks; ++i) {
        const Cited& target = cited[(i + 7) % blocks];
        EXPECT_EQ(cited[i].first, target.startsOn) << "block " << i;
        EXPECT_EQ(cited[i].last, target.endsOn) << "block " << i;
    }
    EXPECT_TRUE(codesOf(formatted).empty());
}
