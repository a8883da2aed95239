// Re-layout: taking back what was laid out from a flow's first block on and formatting it again gives the pages
// that formatting gave the first time; what a rewind removes leaves the context and the area tree sound.
#include "engine/Reflower.h"

#include "AreaText.h"
#include "FOFixtures.h"
#include "HostPulling.h"
#include "PageWords.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/TextFO.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace GyrEngine::testing {
namespace {

// The texts of the lines below `area`, in order.
void collectLines(const Area* area, std::vector<std::string>& lines)
{
    if (area->isLineArea()) {
        lines.push_back(lineText(area));
        return;
    }
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        collectLines(child, lines);
}

std::vector<std::vector<std::string>> linesByPage(const Area* root)
{
    std::vector<std::vector<std::string>> pages;
    for (const Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea()) {
        pages.emplace_back();
        collectLines(page, pages.back());
    }
    return pages;
}

FlowReferenceArea* firstFlowOf(Area* area)
{
    if (auto* flow = zu_cast<FlowReferenceArea>(area); flow && flow->getAreaName() == ZuCommonNS::name::NormalFlowRef)
        return flow;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (FlowReferenceArea* flow = firstFlowOf(child))
            return flow;
    return nullptr;
}

std::string document(int blocks)
{
    std::string content;
    for (int i = 1; i <= blocks; ++i)
        content += "<fo:block>Line " + std::to_string(i) + "</fo:block>";
    return std::string("<fo:root") + foNamespaces +
           " font-size=\"10pt\" line-height=\"20pt\"><fo:layout-master-set><fo:simple-page-master master-name=\"p\" "
           "page-height=\"100pt\" page-width=\"200pt\"><fo:region-body/></fo:simple-page-master>"
           "</fo:layout-master-set><fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">" +
           content + "</fo:flow></fo:page-sequence></fo:root>";
}

void formatToTheEnd(ParsedFO& parsed)
{
    for (int guard = 0; guard < 100; ++guard)
        if (!parsed.formatter->nextPage() && !parsed.formatter->hasError())
            return;
}

TEST(Reflower, TakingBackAFlowFromItsFirstBlockAndFormattingAgainGivesTheSamePages)
{
    ParsedFO once = parseFO(document(12));
    once.formatter->startFormatting();
    formatToTheEnd(once);
    const auto expected = linesByPage(once.formatter->getAreaTree()->getAreaRoot());
    ASSERT_EQ(expected.size(), 3u);

    ParsedFO again = parseFO(document(12));
    again.formatter->startFormatting();
    Area* first = again.formatter->nextPage();
    ASSERT_NE(first, nullptr);
    FContext* context = again.formatter->getContext();
    Area* root = again.formatter->getAreaTree()->getAreaRoot();
    ASSERT_EQ(root->getLastChildArea(), static_cast<Area*>(context->m_currentPage.get()));
    ASSERT_NE(static_cast<Area*>(context->m_currentPage.get()), first) << "the second page is being made";

    Reflower request(firstFlowOf(first), false);
    ASSERT_TRUE(request.rewind());
    EXPECT_TRUE(request.werePagesRemoved());
    EXPECT_EQ(root->getLastChildArea(), first) << "every later page went";
    EXPECT_EQ(context->m_absolutePageNumber, 1);
    EXPECT_EQ(request.getRestartFO()->getText(), u"Line 1");
    EXPECT_TRUE(request.reflow());
    formatToTheEnd(again);
    EXPECT_EQ(linesByPage(root), expected);
}

TEST(Reflower, APieceThatBeginsInsideATextResumesWithTheRestOfThatText)
{
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi";
    const std::string paragraph = "<fo:block>" + words + " " + words + "</fo:block>";
    auto doc = [&] {
        return std::string("<fo:root") + foNamespaces +
               " font-family=\"Liberation Mono\" font-size=\"10pt\" line-height=\"20pt\"><fo:layout-master-set>"
               "<fo:simple-page-master master-name=\"p\" page-height=\"100pt\" page-width=\"200pt\">"
               "<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence "
               "master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">" +
               paragraph + "</fo:flow></fo:page-sequence></fo:root>";
    };
    ParsedFO once = parseFO(doc());
    once.formatter->startFormatting();
    formatToTheEnd(once);
    const auto expected = linesByPage(once.formatter->getAreaTree()->getAreaRoot());
    ASSERT_GE(expected.size(), 2u);

    ParsedFO again = parseFO(doc());
    again.formatter->startFormatting();
    ASSERT_NE(again.formatter->nextPage(), nullptr);
    FContext* context = again.formatter->getContext();
    Area* second = context->m_currentPage.get();
    FlowReferenceArea* flow = firstFlowOf(second);
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->getFirstChildNormalArea(), nullptr);

    Reflower request(flow, false);
    ASSERT_TRUE(request.rewind());
    auto* rest = zu_cast<TextFO>(request.getRestartFO());
    ASSERT_NE(rest, nullptr);
    auto* head = zu_cast<TextFO>(rest->getPreviousSibling());
    ASSERT_NE(head, nullptr) << "the text node was split where the piece begins";
    EXPECT_EQ(head->getText() + rest->getText(), UnicodeString::fromUTF8(words + " " + words));
    EXPECT_FALSE(head->getText().isEmpty());
    request.reflow();
    formatToTheEnd(again);
    EXPECT_EQ(linesByPage(again.formatter->getAreaTree()->getAreaRoot()), expected);
}

// A piece whose first text begins at the very end of its text node resumes with an empty node after it: the text
// laid out before stays as it is and is not formatted a second time.
TEST(Reflower, APieceThatBeginsAtTheEndOfATextResumesAfterAllOfIt)
{
    ParsedFO parsed = parseFO(document(12));
    parsed.formatter->startFormatting();
    ASSERT_NE(parsed.formatter->nextPage(), nullptr);
    FlowReferenceArea* flow = firstFlowOf(parsed.formatter->getContext()->m_currentPage.get());
    ASSERT_NE(flow, nullptr);
    TextArea* text = nullptr;
    for (Area* area = flow->getFirstChildNormalArea(); area && !text; area = area->getFirstChildArea())
        text = zu_cast<TextArea>(area);
    ASSERT_NE(text, nullptr);
    auto* node = zu_cast<TextFO>(text->getFObject());
    ASSERT_NE(node, nullptr);
    const UnicodeString whole = node->getText();
    text->setSourceOffset(whole.length());

    Reflower request(flow, false);
    ASSERT_TRUE(request.rewind());
    auto* rest = zu_cast<TextFO>(request.getRestartFO());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->getPreviousSibling(), node);
    EXPECT_TRUE(rest->getText().isEmpty());
    EXPECT_EQ(node->getText(), whole);
}

// A request made as an object is left formats all of that object again: the objects inside it, which come after
// it in document order, do not end the re-layout, and formatting stands where the request was made, past its end.
TEST(Reflower, ARequestMadeAsAnObjectIsLeftFormatsAllOfItAgain)
{
    std::string inner;
    for (int i = 1; i <= 3; ++i)
        inner += "<fo:block>Line " + std::to_string(i) + "</fo:block>";
    std::string xml = document(1);
    xml.replace(xml.find("<fo:block>Line 1</fo:block>"), 27, "<fo:block>" + inner + "</fo:block>");
    ParsedFO parsed = parseFO(xml);
    parsed.formatter->startFormatting();
    FContext* context = parsed.formatter->getContext();
    FObject* outer = nullptr;
    for (int guard = 0; guard < 1000 && !outer; ++guard) {
        FObject* fo = context->nextFormatting(nullptr);
        ASSERT_NE(fo, nullptr);
        const auto* parent = zu_cast<FObject>(fo->getParentNode());
        if (context->m_leaving && fo->getFOName() == ZuCommonNS::name::block && parent &&
            parent->getFOName() == ZuCommonNS::name::flow)
            outer = fo;
    }
    ASSERT_NE(outer, nullptr);
    FlowReferenceArea* flow = firstFlowOf(context->m_currentPage.get());
    ASSERT_NE(flow, nullptr);
    std::vector<std::string> expected;
    collectLines(flow, expected);
    ASSERT_EQ(expected, (std::vector<std::string>{"Line 1", "Line 2", "Line 3"}));

    Reflower request(flow, false);
    ASSERT_EQ(request.getCursorFO(), outer);
    ASSERT_TRUE(request.rewind());
    request.reflow();
    EXPECT_EQ(context->m_currentFO, outer);
    EXPECT_TRUE(context->m_leaving);
    std::vector<std::string> lines;
    collectLines(flow, lines);
    EXPECT_EQ(lines, expected);
}

TEST(Reflower, AStartAreaOutsideEveryFlowTakesNothingBack)
{
    ParsedFO parsed = parseFO(document(3));
    parsed.formatter->startFormatting();
    Area* page = parsed.formatter->nextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Reflower(page, false).rewind());
    EXPECT_FALSE(Reflower(nullptr, false).rewind());
}

// The request counts what it names: a start area taken out of the tree before the request is used stays alive.
TEST(Reflower, ARequestKeepsItsStartAreaAndCursorObjectAlive)
{
    ParsedFO parsed = parseFO(document(12));
    parsed.formatter->startFormatting();
    ASSERT_NE(parsed.formatter->nextPage(), nullptr);
    FContext* context = parsed.formatter->getContext();
    Area* page = context->m_currentPage.get();
    FlowReferenceArea* flow = firstFlowOf(page);
    ASSERT_NE(flow, nullptr);
    const int held = flow->getRefCount();
    Reflower request(flow, false);
    ASSERT_EQ(request.getCursorFO(), context->m_currentFO);
    EXPECT_EQ(flow->getRefCount(), held + 1);
    FObject* cursor = request.getCursorFO();
    const int cursorHeld = cursor->getRefCount();
    {
        Reflower copy(request); // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
        EXPECT_EQ(cursor->getRefCount(), cursorHeld + 1);
    }
    flow->getParentNode()->removeChild(flow);
    EXPECT_EQ(flow->getRefCount(), held) << "the request keeps the area it names";
    EXPECT_EQ(request.getStartArea()->getAreaName(), ZuCommonNS::name::NormalFlowRef);
    EXPECT_FALSE(request.rewind()) << "a flow on no page has nothing to take back here";
}

// A layout that asks for the same re-layout again and again, with no page made between, is given it a bounded
// number of times; then the layout reached stays, and formatting goes on from there.
TEST(Reflower, RepeatedRelayoutAtOnePlaceIsCapped)
{
    ParsedFO parsed = parseFO(document(12));
    parsed.formatter->startFormatting();
    ASSERT_NE(parsed.formatter->nextPage(), nullptr);
    parsed.takeErrors();
    FContext* context = parsed.formatter->getContext();
    int granted = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        try {
            if (!context->prepareReflow(firstFlowOf(context->m_currentPage.get()), false))
                break;
        } catch (const Reflower& thrown) {
            Reflower request(thrown);
            request.reflow();
            ++granted;
        }
    }
    // Each request formats again up to the recorded object and so repeats the one before it: the first and sixteen
    // repeats are granted. (Formatting once stopped short of the recorded object, and the second request was
    // granted as the first of a new place.)
    EXPECT_EQ(granted, 17);
    formatToTheEnd(parsed);
    EXPECT_EQ(linesByPage(parsed.formatter->getAreaTree()->getAreaRoot()).size(), 3u);
}

// A paragraph beside a side float cites a footnote longer than the page's footnote-max-height: the page gives the
// footnotes that height and the rest goes on. The footnote's end asks for the flow to be laid out again with the
// room the footnotes take; it measured that room whole, taller than the page gives, so every end of the footnote,
// those of the re-layouts included, found the room wrong and asked again, one re-layout inside the other, until
// the cap on nested re-layouts gave up and reported an overflow that was none. Measured as the page gives it, the
// room is right after one re-layout: nothing is reported and every word stands on the pages once.
TEST(Reflower, AFootnoteTallerThanItsMaximumHeightAsksForNoEndlessRelayouts)
{
    auto words = [](int first, int last) {
        std::string text;
        for (int i = first; i < last; ++i)
            text += (i > first ? " w0" : "w0") + std::to_string(i);
        return text;
    };
    auto footnote = [](int number, const std::string& body) {
        return "<fo:footnote><fo:inline baseline-shift=\"super\" font-size=\"7pt\">" + std::to_string(number) +
               "</fo:inline><fo:footnote-body font-size=\"8pt\" line-height=\"9.6pt\">" + body +
               "</fo:footnote-body></fo:footnote>";
    };
    std::string longNote;
    for (const auto& [first, last] :
         {std::pair{567, 599}, std::pair{599, 623}, std::pair{623, 646}, std::pair{646, 678}})
        longNote += "<fo:block>" + words(first, last) + "</fo:block>";
    const std::string content =
        "<fo:block text-indent=\"9pt\">" + words(409, 473) + " " +
        footnote(4, "<fo:block>" + words(473, 482) + "</fo:block>") + " " + words(482, 487) +
        " <fo:float float=\"right\" kzn:float-move=\"auto\"><fo:block-container width=\"104.3pt\" height=\"46pt\" "
        "start-indent=\"0pt\" end-indent=\"0pt\"><fo:block font-size=\"9pt\" line-height=\"10.8pt\">w0487</fo:block>"
        "</fo:block-container></fo:float> " +
        words(488, 493) + "</fo:block><fo:block text-indent=\"12pt\">" + words(493, 567) + " " + footnote(5, longNote) +
        "</fo:block>";
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        " font-family=\"Liberation Sans\" font-size=\"10pt\" line-height=\"1.3\" text-align=\"justify\">"
        "<fo:layout-master-set><fo:simple-page-master master-name=\"p\" page-width=\"420pt\" page-height=\"595pt\" "
        "margin-top=\"54pt\" margin-bottom=\"54pt\" margin-left=\"60pt\" margin-right=\"60pt\"><fo:region-body "
        "margin-top=\"16pt\" margin-left=\"36pt\" kzn:footnote-max-height=\"30%\"/></fo:simple-page-master>"
        "</fo:layout-master-set><fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">" +
        content + "</fo:flow></fo:page-sequence></fo:root>");
    parsed.formatter->startFormatting();
    std::vector<std::uint32_t> codes;
    pullPages(*parsed.formatter, 20, &codes);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);

    const std::map<std::string, int> shown = lineWords(parsed.formatter->getAreaTree()->getAreaRoot(), "w");
    EXPECT_EQ(shown.size(), std::size_t(678 - 409));
    for (const auto& [word, count] : shown)
        EXPECT_EQ(count, 1) << word;
}

// A column footnote cited beside a side float, in a column whose foot a float at the page's after edge takes: the
// intrusion of the footnotes leaves the flow above both, the footnote and the float. The footnote's end, which
// lays the flow out again when the flow does not yet leave the footnotes their room, took that for a flow set
// wrong, set it down to the footnotes alone and asked again; each re-layout's intrusion set it up again and each
// end of the footnote asked again, one re-layout inside the other, until the cap on nested re-layouts gave up and
// reported an overflow that was none (and a generated document of seven pages took half a minute).
TEST(Reflower, AColumnFootnoteAboveAFloatAtThePageFootAsksForNoEndlessRelayouts)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        " font-family=\"Liberation Sans\" font-size=\"8pt\" line-height=\"1.2\"><fo:layout-master-set>"
        "<fo:simple-page-master master-name=\"p\" page-width=\"220pt\" page-height=\"320pt\" margin=\"30pt\">"
        "<fo:region-body column-count=\"2\" column-gap=\"8pt\"/></fo:simple-page-master></fo:layout-master-set>"
        "<fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>w1 w2 "
        "<fo:float float=\"start\"><fo:block-container width=\"30pt\" start-indent=\"0pt\" end-indent=\"0pt\">"
        "<fo:block>f1</fo:block></fo:block-container></fo:float> w3 <fo:footnote kzn:footnote-position=\"column\">"
        "<fo:inline>[1]</fo:inline><fo:footnote-body><fo:block start-indent=\"0pt\" end-indent=\"0pt\">n1</fo:block>"
        "</fo:footnote-body></fo:footnote> <fo:float kzn:float-y=\"after\" kzn:float-reference=\"page\">"
        "<fo:block-container padding=\"2pt\" start-indent=\"0pt\" end-indent=\"0pt\"><fo:block>p1</fo:block>"
        "</fo:block-container></fo:float> w4 w5</fo:block></fo:flow></fo:page-sequence></fo:root>");
    parsed.formatter->startFormatting();
    std::vector<std::uint32_t> codes;
    EXPECT_EQ(pullPages(*parsed.formatter, 5, &codes), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);
    std::map<std::string, int> shown = lineWords(parsed.formatter->getAreaTree()->getAreaRoot());
    for (const char* word : {"w1", "w2", "w3", "w4", "w5", "f1", "n1", "p1"})
        EXPECT_EQ(shown[word], 1) << word;
}

// A table row whose second cell holds the words cellword1 to cellword<words>, on pages `pageHeight` high of other
// widths and margins by turns, between the blocks "w1 w2" and "w4 w5", after `before`.
std::string rowOverPagesOfOtherSizesXml(int words, const std::string& pageHeight, const std::string& before = "")
{
    std::string cellWords;
    for (int i = 1; i <= words; ++i)
        cellWords += " cellword" + std::to_string(i);
    auto pageMaster = [&pageHeight](const std::string& name, const std::string& width, const std::string& margin) {
        return "<fo:simple-page-master master-name=\"" + name + "\" page-width=\"" + width + "\" page-height=\"" +
               pageHeight + "\" margin=\"" + margin + "\"><fo:region-body/></fo:simple-page-master>";
    };
    const std::string column = R"~(<fo:table-column column-width="proportional-column-width(1)"/>)~";
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)" +
           pageMaster("odd", "200pt", "20pt") + pageMaster("even", "220pt", "10pt 20pt") +
           R"(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)"
           R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
           R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
           R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body">)" +
           before + R"(<fo:block>w1 w2</fo:block><fo:table table-layout="fixed" width="100%">)" + column + column +
           "<fo:table-body><fo:table-row><fo:table-cell><fo:block>w3</fo:block></fo:table-cell>"
           "<fo:table-cell><fo:block>" +
           cellWords +
           "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table><fo:block>w4 w5</fo:block>"
           "</fo:flow></fo:page-sequence></fo:root>";
}

ParsedFO rowOverPagesOfOtherSizes(int words, const std::string& pageHeight)
{
    return parseFO(rowOverPagesOfOtherSizesXml(words, pageHeight));
}

// A table row whose cell runs on over some twenty pages, the pages of other widths and heights by turns: each page
// lays the rest of the row out again at its own room, inside the re-layout of the page before, whose cut made it, while
// the formatting stands at the end of the cell's block. Those pages each take words of the row, which is progress:
// counted as none, the re-layouts were given up after sixteen pages as stalled (14850 on the page sequence), and the
// rest of the row, laid out for the page before, ran past the foot of the pages after (14850 on the block).
TEST(Reflower, ARowRunningOnOverPagesOfOtherSizesIsLaidOutAgainOnEachToItsEnd)
{
    ParsedFO parsed = rowOverPagesOfOtherSizes(130, "145pt");
    parsed.formatter->startFormatting();
    std::vector<std::uint32_t> codes;
    EXPECT_GE(pullPages(*parsed.formatter, 60, &codes), 20);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);

    const std::map<std::string, int> shown = lineWords(parsed.formatter->getAreaTree()->getAreaRoot());
    for (const std::string word : {"w1", "w3", "w5", "cellword1", "cellword64", "cellword130"})
        EXPECT_EQ(shown.count(word) ? shown.at(word) : 0, 1) << word;
    for (const auto& [word, count] : shown)
        EXPECT_EQ(count, 1) << word;
}

// Mended: the same row after a paragraph running over two pages and two pages of a word each, formatted as the gyr
// command formats, freeing the pages output. The furthest word a page was left holding, of the paragraph, had gone
// from the document with its page, and no word stood further than it in document order, so the pages of the row
// counted as no progress: after sixteen the re-layouts were given up as stalled (14850 on the page sequence) and the
// rest of the row ran past the feet of the pages after.
TEST(Reflower, ARowRunningOnOverPagesOfOtherSizesIsLaidOutAgainOnEachAlsoWhilePagesAreFreed)
{
    std::string paragraph;
    for (int i = 1; i <= 40; ++i)
        paragraph += " pw" + std::to_string(i);
    const std::string before = "<fo:block>" + paragraph +
                               "</fo:block><fo:block break-before=\"page\">gap1</fo:block><fo:block "
                               "break-before=\"page\">gap2</fo:block><fo:block break-before=\"page\">gap3</fo:block>";
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo,
                                             rowOverPagesOfOtherSizesXml(130, "145pt", before), u"file:///row.fo");
    std::map<std::string, int> shown;
    std::vector<std::uint32_t> codes;
    const int pages = pullAsHost(
        *document.formatter,
        [&](Area& page) {
            for (const auto& [word, count] : lineWords(&page))
                shown[word] += count;
        },
        &codes);
    EXPECT_GE(pages, 25);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);
    for (const std::string word : {"pw40", "gap3", "w1", "cellword1", "cellword130", "w5"})
        EXPECT_EQ(shown.count(word) ? shown.at(word) : 0, 1) << word;
    EXPECT_EQ(shown.size(), 178u);
}

// Mended: words parked in a column past the count of the page's set, waiting for the next page, counted as words
// the page held, so a line that carried itself and its side float on from page to page, laid out again each time from
// the page before, was progress on every page, and the pages went on without end (a word wider than the room beside
// the float it anchors, in the first of two columns). The stall guard then gave the chain up after seventeen empty
// pages. The line never had to go on: the float stands below it, where its next line begins, and the line was only
// measured as beside it by the part of its box that its negative half-leading takes past that point. The line keeps
// the column's measure, the float stands below it, and all of it is on the first page, with no overflow.
TEST(Reflower, AWordTooWideBesideTheStartFloatItAnchorsLeavesNoEmptyPages)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        R"( font-size="10pt"><fo:layout-master-set><fo:simple-page-master master-name="page" page-width="300pt")"
        R"( page-height="160pt" margin="10pt"><fo:region-body column-count="2" column-gap="10pt"/>)"
        R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="page">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>wb0xwb20xwb21x<fo:float float="start">)"
        R"(<fo:block-container width="80pt"><fo:block>ws0x ws1x</fo:block></fo:block-container></fo:float> wb22x)"
        R"(</fo:block></fo:flow></fo:page-sequence></fo:root>)");
    parsed.formatter->startFormatting();
    std::vector<std::uint32_t> codes;
    EXPECT_EQ(pullPages(*parsed.formatter, 100, &codes), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);
    const std::map<std::string, int> expected{{"wb0xwb20xwb21x", 1}, {"wb22x", 1}, {"ws0x", 1}, {"ws1x", 1}};
    EXPECT_EQ(lineWords(parsed.formatter->getAreaTree()->getAreaRoot()), expected);
}

// Mended: the same row over more than seventy pages. Each page's re-layout was formatted inside the one of the page
// before, so past 64 pages the next was refused, reported as an overflow of the page sequence, and the rest of the row
// stood as laid out for the page before: every taller page after it left a line empty at its foot. The re-layouts now
// follow one another, and each page, to the last, holds as many lines as its room takes.
TEST(Reflower, ARowRunningOnOverSeventyPagesOfOtherSizesFillsEachPageToItsEnd)
{
    // Three lines of the row on the page of one master, four on the other.
    const int words = 250;
    ParsedFO parsed = rowOverPagesOfOtherSizes(words, "105pt");
    parsed.formatter->startFormatting();
    std::vector<std::uint32_t> codes;
    const int pages = pullPages(*parsed.formatter, 200, &codes);
    ASSERT_GT(pages, 70);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);

    const Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    std::map<std::string, int> expected{{"w1", 1}, {"w2", 1}, {"w3", 1}, {"w4", 1}, {"w5", 1}};
    for (int i = 1; i <= words; ++i)
        expected["cellword" + std::to_string(i)] = 1;
    EXPECT_EQ(lineWords(root), expected);
    // Between the first page and the last, the pages of each master hold alike, the taller ones more.
    const std::vector<std::vector<std::string>> lines = linesByPage(root);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(pages));
    EXPECT_GT(lines[1].size(), lines[2].size());
    for (std::size_t page = 3; page + 1 < lines.size(); ++page)
        EXPECT_EQ(lines[page].size(), lines[page - 2].size()) << "page " << page + 1;
}

// A block container holding the words cwd1 to cwd<words> in one block, in a body of two columns on pages 160pt and
// `evenHeight` high by turns: seven lines in each column of the shorter page.
ParsedFO containerOverPagesOfColumns(int words, const std::string& evenHeight)
{
    std::string content;
    for (int i = 1; i <= words; ++i)
        content += " cwd" + std::to_string(i);
    auto pageMaster = [](const std::string& name, const std::string& height) {
        return "<fo:simple-page-master master-name=\"" + name + "\" page-width=\"300pt\" page-height=\"" + height +
               "\" margin=\"10pt\"><fo:region-body column-count=\"2\" column-gap=\"10pt\"/></fo:simple-page-master>";
    };
    return parseFO(
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)" +
        pageMaster("odd", "160pt") + pageMaster("even", evenHeight) +
        R"(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body"><fo:block-container>)"
        R"(<fo:block>)" +
        content + "</fo:block></fo:block-container></fo:flow></fo:page-sequence></fo:root>");
}

// Mended: a block container running on over many pages was held to the room left in its column until it ended, so
// the whole of it was laid out before its first page was made; its end then cut it column by column, each cut moving
// all that was left, and on pages of two heights each page laid the whole rest out again: the time grew with the
// square of its length (6,000 words over 77 pages took 13 s). It is now cut as each page fills, and the first page
// is handed out while the container is still open. The pages are as they were: every word once, and the pages of
// each master alike full, on pages of one height and of two.
TEST(Reflower, ABlockContainerOverManyPagesIsCutAsEachPageFills)
{
    const int words = 1200;
    for (const std::string evenHeight : {"160pt", "200pt"}) {
        SCOPED_TRACE(evenHeight);
        ParsedFO parsed = containerOverPagesOfColumns(words, evenHeight);
        parsed.formatter->startFormatting();
        // Held to its room, the whole container was laid out, and some thirty pages made, before the first came out.
        ASSERT_NE(parsed.formatter->nextPage(), nullptr);
        EXPECT_LE(parsed.formatter->getTotalPages(false), 8);

        std::vector<std::uint32_t> codes;
        const int pages = pullPages(*parsed.formatter, 200, &codes) + 1;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), toCode(QmEngineErrorCode::AreaOverflow)), 0);
        const Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
        std::map<std::string, int> expected;
        for (int i = 1; i <= words; ++i)
            expected["cwd" + std::to_string(i)] = 1;
        EXPECT_EQ(lineWords(root), expected);
        const std::vector<std::vector<std::string>> lines = linesByPage(root);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(pages));
        ASSERT_GT(pages, 20);
        EXPECT_EQ(lines[0].size(), 14U);
        EXPECT_EQ(lines[1].size(), evenHeight == "160pt" ? 14U : 18U);
        for (std::size_t page = 2; page + 1 < lines.size(); ++page)
            EXPECT_EQ(lines[page].size(), lines[page - 2].size()) << "page " << page + 1;
    }
}

// Mended: a before float taller than any page, at the end of a paragraph on the first page, left a round of
// re-layouts of that page: the float's end asked for the page to be laid out again around it, and the split at the
// paragraph's end, the float made anew, asked for it again, one re-layout inside the other, the page standing still.
// Each turn reset the cap on repeats, which counts requests made at one place, so the round ran to the nesting cap,
// which reported an overflow of the page sequence that nothing had. The round now ends at its eighth turn with the
// same page; only the float and the paragraph it stands over report their overflow.
TEST(Reflower, ARoundOfReLayoutsOnOnePageEndsWithoutAReportOnThePageSequence)
{
    auto words = [](const char* prefix, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += std::string(i == 1 ? "" : " ") + prefix + std::to_string(i) + "x";
        return text;
    };
    auto pageMaster = [](const char* name, const char* height, const char* margin, const char* body) {
        return std::string("<fo:simple-page-master master-name=\"") + name + "\" page-width=\"300pt\" page-height=\"" +
               height + "\" margin=\"" + margin + "\"><fo:region-body " + body + "/></fo:simple-page-master>";
    };
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                R"( font-family="DejaVu Sans" font-size="11pt" line-height="1.3"><fo:layout-master-set>)" +
                pageMaster("first", "842pt", "20pt", R"(margin-top="20pt" margin-bottom="20pt")") +
                pageMaster("odd", "420pt", "36pt",
                           R"(margin-top="30pt" margin-bottom="30pt" column-count="2" column-gap="6pt")") +
                pageMaster("even", "240pt", "10pt",
                           R"(margin-top="30pt" margin-bottom="20pt" column-count="2" column-gap="20pt")") +
                R"(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)"
                R"(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)"
                R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
                R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
                R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
                R"(<fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body">)"
                R"(<fo:block space-before="6pt">)" +
                words("wb", 172) + R"( <fo:float kzn:float-y="before"><fo:block>)" + words("wp", 326) +
                "</fo:block></fo:float></fo:block></fo:flow></fo:page-sequence></fo:root>");
    parsed.formatter->startFormatting();
    std::vector<ZuError> errors;
    parsed.pullEveryPage(&errors);
    std::vector<std::string> overflows;
    for (const ZuError& error : errors) {
        std::string message;
        error.getMessage().toUTF8String(message);
        EXPECT_EQ(error.getCode(), toCode(QmEngineErrorCode::AreaOverflow)) << message;
        overflows.push_back(message);
    }
    EXPECT_THAT(overflows, ::testing::Contains(::testing::HasSubstr("fo:float")));
    EXPECT_THAT(overflows, ::testing::Each(::testing::Not(::testing::HasSubstr("fo:page-sequence"))));
}

} // namespace
} // namespace GyrEngine::testing
