// Page and column floats: floats placed at an edge of their reference area, the text laid out again around them,
// and floats that go on to a later column or page.
#include "Deadline.h"
#include "FloatFixture.h"
#include "engine/Errors.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <initializer_list>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

std::vector<std::string> lineTexts(const Area* page)
{
    std::vector<std::string> texts;
    for (const PlacedLine& line : flowLines(page))
        texts.push_back(line.text);
    return texts;
}

// Every line of the page's normal flow ends above the float's top edge: no text stands over the float.
void expectFlowLinesAbove(const Area* page, const Area* floatArea, const std::string& context = {})
{
    for (const Area* flow : areasNamed(page, name::NormalFlowRef))
        for (const Area* line : areasNamed(flow, name::Line))
            EXPECT_LE(pageBottom(line), pageTop(floatArea) + 0.01f) << lineText(line) << " | " << context;
}

// The page holds one page float, every line of its normal flow ends above it, and each of `words` stands once in the
// whole document.
void expectTheOneFloatBelowTheLinesAndEachWordOnce(const FormattedFloats& formatted, const Area* page,
                                                   std::initializer_list<const char*> words)
{
    const auto floats = areasNamed(page, name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    expectFlowLinesAbove(page, floats[0]);
    const auto shown = allWords(formatted);
    for (const char* word : words)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

const Area* lineNamed(const Area* page, const std::string& text)
{
    for (const Area* line : areasNamed(page, name::Line))
        if (lineText(line) == text)
            return line;
    return nullptr;
}

std::string pageFloat(const std::string& attributes, const std::string& text, int height = 0)
{
    const std::string box = height ? "<fo:block-container height=\"" + std::to_string(height) + "pt\"><fo:block>" +
                                         text + "</fo:block></fo:block-container>"
                                   : "<fo:block>" + text + "</fo:block>";
    return "<fo:float kzn:float-reference=\"page\" " + attributes + ">" + box + "</fo:float>";
}

// A footnote cited by `call`, whose body holds the blocks `body`.
std::string footnote(const std::string& call, const std::string& body)
{
    return "<fo:footnote><fo:inline>" + call + "</fo:inline><fo:footnote-body>" + body +
           "</fo:footnote-body></fo:footnote>";
}

// A before float of the page takes its room (with the separator) at once: the lines after it already see less room.
TEST(PageFloat, ABeforeFloatTakesItsRoomAtOnce)
{
    std::string xml = floatDocument("<fo:block>a1</fo:block><fo:float float=\"before\"><fo:block>Figure</fo:block>"
                                    "</fo:float><fo:block>a2</fo:block><fo:block>a3</fo:block><fo:block>a4</fo:block>");
    const std::string flow = "<fo:flow ";
    xml.insert(
        xml.find(flow),
        R"(<fo:static-content flow-name="xsl-before-float-separator"><fo:block>Under</fo:block></fo:static-content>)");
    const auto formatted = formatFloats(xml);
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_EQ(lineTexts(formatted.pages[0]), (std::vector<std::string>{"a1", "a2", "a3", "Figure", "Under"}));
    EXPECT_EQ(lineTexts(formatted.pages[1]), (std::vector<std::string>{"a4"}));
}

// A page float at the before edge stands at the top of the body, and the text anchored above it is laid out again
// below it; one at the after edge stands at the foot.
TEST(PageFloat, FloatsStandAtTheTopAndFootOfThePageAndTheTextRunsBetween)
{
    const auto formatted = formatFloats(
        floatDocument("<fo:block>a1</fo:block><fo:block>a2" + pageFloat("kzn:float-y=\"before\"", "Top") +
                      "</fo:block><fo:block>a3" + pageFloat("kzn:float-y=\"after\"", "Foot") + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    const Area* page = formatted.pages[0];
    const auto floats = areasNamed(page, name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 2u);
    const Area* top = floats[0]->getFObject()->isPrecedingOf(floats[1]->getFObject()) ? floats[0] : floats[1];
    const Area* foot = top == floats[0] ? floats[1] : floats[0];
    EXPECT_NEAR(pageTop(top), 20.0f, 0.01f);
    EXPECT_NEAR(pageBottom(foot), 125.0f, 0.01f); // the body ends 20pt above the page's foot
    for (const char* text : {"a1", "a2", "a3"}) {
        const Area* line = lineNamed(page, text);
        ASSERT_TRUE(line) << text;
        EXPECT_GE(pageTop(line), pageBottom(top) - 0.01f) << text;
        EXPECT_LE(pageBottom(line), pageTop(foot) + 0.01f) << text;
    }
    EXPECT_LT(pageTop(lineNamed(page, "a1")), 60.0f); // just below the float
}

// kzn:float-move="next" puts the float on the page after its anchor's, at the same edge.
TEST(PageFloat, AFloatThatMovesNextStandsOnTheFollowingPage)
{
    const auto formatted = formatFloats(
        floatDocument("<fo:block>a1" + pageFloat("kzn:float-y=\"before\" kzn:float-move=\"next\"", "Later") +
                      "</fo:block><fo:block>a2</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_TRUE(areasNamed(formatted.pages[0], name::AbsoluteFloat).empty());
    const auto floats = areasNamed(formatted.pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f);
    EXPECT_EQ(lineTexts(formatted.pages[0]), (std::vector<std::string>{"a1", "a2"}));
}

// A float that does not fit beside the text before it waits for the next page, and later floats wait behind it:
// no float overtakes an earlier one.
TEST(PageFloat, AFloatWithoutRoomGoesOnAndTheLaterOnesFollowIt)
{
    std::string body;
    for (int i = 1; i <= 3; ++i)
        body += "<fo:block>a" + std::to_string(i) + "</fo:block>";
    body += "<fo:block>b1" + pageFloat("kzn:float-y=\"after\"", "First", 40) +
            pageFloat("kzn:float-y=\"after\"", "Second") + "</fo:block>";
    const auto formatted = formatFloats(floatDocument(body));
    ASSERT_EQ(formatted.pages.size(), 2u);
    const auto words = allWords(formatted);
    EXPECT_TRUE(areasNamed(formatted.pages[0], name::AbsoluteFloat).empty());
    const auto floats = areasNamed(formatted.pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_EQ(lineTexts(formatted.pages[0]), (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
    for (const char* word : {"First", "Second", "b1"})
        EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
}

// Floats still waiting when the text ends each get a page of their own, whatever their number, and stand within
// it (mended: the second page made for them ended the closing as though it had taken nothing, reported as an
// overflow, and the floats still waiting stood stacked on the last page, below its foot).
TEST(PageFloat, FloatsWaitingAtTheEndOfTheTextEachGetAPage)
{
    std::string body = "<fo:block>a1";
    for (int i = 1; i <= 4; ++i)
        body += pageFloat("kzn:float-y=\"before\"", "F" + std::to_string(i), 80);
    body += "</fo:block>";
    const auto formatted = formatFloats(floatDocument(body));
    EXPECT_TRUE(std::none_of(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
        return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
    }));
    ASSERT_EQ(formatted.pages.size(), 4u);
    for (size_t p = 0; p < formatted.pages.size(); ++p) {
        const auto floats = areasNamed(formatted.pages[p], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(pageWords(formatted.pages[p]).back(), "F" + std::to_string(p + 1));
        EXPECT_LE(pageBottom(floats[0]), 125.0f + 0.01f) << "page " << p + 1;
    }
}

// Floats waiting at the end of the text are set again for the parity of each page they go on to: text aligned to
// the inside stands at the left of an odd page and at the right of an even one, on whichever page the float lands.
TEST(PageFloat, FloatsWaitingAtTheEndOfTheTextAreAlignedForThePageTheyLandOn)
{
    std::string body = "<fo:block>a1";
    for (int i = 1; i <= 5; ++i)
        body += "<fo:float kzn:float-reference=\"page\" kzn:float-y=\"before\"><fo:block-container "
                "height=\"80pt\"><fo:block text-align=\"inside\">F" +
                std::to_string(i) + "</fo:block></fo:block-container></fo:float>";
    body += "</fo:block>";
    const auto formatted = formatFloats(floatDocument(body));
    ASSERT_EQ(formatted.pages.size(), 5u);
    for (size_t p = 0; p < formatted.pages.size(); ++p) {
        const auto floats = areasNamed(formatted.pages[p], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u) << "page " << p + 1;
        const auto texts = areasNamed(floats[0], name::Text);
        ASSERT_EQ(texts.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(lineText(texts[0]->getParentArea()), "F" + std::to_string(p + 1));
        float left = 0.0f;
        for (const Area* a = texts[0]; a && a != floats[0]; a = a->getParentArea())
            left += float(a->getContentRect().left);
        // Two characters of 6pt in a float 160pt wide.
        EXPECT_NEAR(left, p % 2 == 0 ? 0.0f : 148.0f, 0.01f) << "page " << p + 1;
    }
}

// A float taller than any page has no better place: it stands overflowing on a page of its own, reported once,
// and formatting ends. At either edge it starts at the top of the body, so that its start shows (mended: one at the
// after edge stood on the foot of the page and began far above the page).
TEST(PageFloat, AFloatTallerThanAnyPageOverflowsAndIsReportedOnce)
{
    for (const char* edge : {"before", "after"}) {
        const auto formatted = formatFloats(
            floatDocument("<fo:block>a1" + pageFloat("kzn:float-y=\"" + std::string(edge) + "\"", "Huge", 300) +
                          "</fo:block><fo:block>a2</fo:block>"));
        ASSERT_LE(formatted.pages.size(), 3u) << edge;
        const auto reports = std::count_if(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        });
        EXPECT_EQ(reports, 1) << edge;
        const auto words = allWords(formatted);
        for (const char* word : {"a1", "a2", "Huge"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << edge << " " << word;
        std::vector<const Area*> floats;
        for (const Area* page : formatted.pages)
            for (const Area* area : areasNamed(page, name::AbsoluteFloat))
                floats.push_back(area);
        ASSERT_EQ(floats.size(), 1u) << edge;
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << edge;
    }
}

// A container of auto height whose content all stands above a float at its foot grows to hold the float below it,
// and nothing is reported; one whose content is laid out beside the float keeps the height that content reaches. A
// float in a container of fixed height it does not fit stands past the container's end and is reported once. One in
// the columns of such a container, which are balanced to hold it, overflows nothing unless it is taller than the
// page or a box of fixed height around them (mended: that one was reported by the height the columns lacked before
// they were balanced, and keeping quiet about it there silenced the others too, the float over the text after
// them).
TEST(PageFloat, AFloatStandingPastTheEndOfItsContainerOrPageIsReportedOnce)
{
    const std::string lines = "<fo:block>b1 b2 b3 b4 b5 b6 b7 b8 b9 c1 c2 c3 c4 c5 c6 c7 c8 c9 d1</fo:block>";
    const struct
    {
        const char* container;
        std::string before; // the container's content before the float
        std::string after;  // and after it
        int height;         // the float's
        long reports;
    } cases[] = {
        {"", "", "", 56, 0},
        {"", "<fo:block>a1</fo:block>", "", 56, 0},
        {" height=\"30pt\"", "", "", 56, 1},
        {"", "", lines, 56, 0},
        {" column-count=\"2\"", "", "", 56, 0},
        {" column-count=\"2\"", "", "", 300, 1},
        {" height=\"30pt\"><fo:block-container column-count=\"2\"", "", "</fo:block-container>", 56, 1},
    };
    const float bodyFoot = 125.0f;
    for (const auto& c : cases) {
        const std::string container = std::string("<fo:block-container") + c.container + ">" + c.before +
                                      floatBox("kzn:float-y=\"bottom\"", 60, c.height) + c.after +
                                      "</fo:block-container><fo:block>a2</fo:block>";
        const auto formatted = formatFloats(floatDocument(container));
        const std::string context =
            std::string(c.container) + " " + c.before + " | " + c.after + " " + std::to_string(c.height);
        const auto reports = std::count_if(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        });
        EXPECT_EQ(reports, c.reports) << context;
        ASSERT_FALSE(formatted.pages.empty()) << context;
        const auto viewports = areasNamed(formatted.pages[0], name::BlockViewport);
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_FALSE(viewports.empty()) << context;
        ASSERT_EQ(floats.size(), 1u) << context;
        // What is reported is what the page shows: the float's foot past the outer container's or the page's.
        const float bound = std::min(pageBottom(viewports[0]), bodyFoot);
        EXPECT_EQ(pageBottom(floats[0]) > bound + 0.01f, c.reports == 1) << context;
        const auto words = allWords(formatted);
        for (const char* word : {"Box", "a2"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << context << " " << word;
    }
}

// Text kept together beyond a page, after a page that holds a float: the pieces made for the following pages do not
// meet that page's float again, so the text moves on once and formatting ends.
TEST(PageFloat, TextKeptPastAPageMovesOnOnceBesideAFloat)
{
    std::string words;
    for (int i = 0; i < 20; ++i)
        words += "k" + std::to_string(i) + " ";
    const auto formatted = formatFloats(floatDocument(
        "<fo:block>a1 a2 a3 " + pageFloat("kzn:float-y=\"after\" kzn:float-move=\"next\"", "Foot", 32) +
        "a4</fo:block><fo:block keep-with-next=\"always\">" + words + "</fo:block><fo:block>" + words + "</fo:block>"));
    ASSERT_LT(formatted.pages.size(), 10u);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a4", "Foot", "k0", "k19"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), std::string(word)[0] == 'k' ? 2 : 1) << word;
}

// A float at the foot of the page with a side leaves a sliver of the body beside it, wider than half an em but
// narrower than any word: the lines that come level with it go below it, onto the next page, and no word is cut into
// the sliver. In a list body too, whose start edge is indented.
TEST(PageFloat, WordsTooWideForTheRoomBesideAFootFloatGoBelowItWhole)
{
    std::vector<std::string> words;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        words.push_back("word" + std::to_string(1000 + i));
        text += words.back();
        text += ' ';
    }
    // 134pt of the 160pt body: 26pt beside it, where a word takes 48pt.
    const std::string foot = "<fo:block><fo:float kzn:float-y=\"bottom\" kzn:float-x=\"start\"><fo:block-container "
                             "width=\"134pt\" height=\"30pt\"><fo:block/></fo:block-container></fo:float></fo:block>";
    const std::string inABlock = foot + "<fo:block>" + text + "</fo:block>";
    const std::string inAList =
        foot +
        "<fo:list-block><fo:list-item><fo:list-item-label><fo:block/></fo:list-item-label><fo:list-item-body "
        "start-indent=\"body-start()\"><fo:block>" +
        text + "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>";
    for (const std::string& content : {inABlock, inAList}) {
        const auto formatted = formatFloats(floatDocument(content));
        ASSERT_LT(formatted.pages.size(), 10u) << content;
        EXPECT_EQ(allWords(formatted), words) << content;
    }
}

// A block kept together that goes on whole to the next page, with a before float of the page anchored at its end:
// the float comes along, and is checked against its anchor there as where it was first placed. Above the block it
// would push the block's last lines past the foot, so it goes on to the page after (mended for a block in a
// container: the float stayed above it, and its last lines stood below the foot of the page).
TEST(PageFloat, ABeforeFloatComingOnWithAKeptBlockGoesOnWhenTheBlockNeedsThePage)
{
    std::string words;
    for (int i = 100; i < 125; ++i)
        words += "k" + std::to_string(i) + " ";
    // Five lines of 20pt, kept together: they fit a body of 105pt, not beside a float of 30pt, and the float is met
    // on the first page, in the line that leaves no room there.
    const std::string kept = "<fo:block keep-together.within-page=\"always\">" + words +
                             pageFloat("kzn:float-y=\"before\"", "", 30) + "</fo:block>";
    for (const std::string& block : {kept, "<fo:block-container>" + kept + "</fo:block-container>"}) {
        const auto formatted = formatFloats(floatDocument("<fo:block>a1 a2 a3</fo:block>" + block));
        ASSERT_EQ(formatted.pages.size(), 3u) << block;
        const float bodyFoot = 125.0f;
        for (const Area* page : formatted.pages)
            for (const Area* line : areasNamed(page, name::Line))
                EXPECT_LE(pageBottom(line), bodyFoot + 0.01f) << lineText(line) << " | " << block;
        EXPECT_TRUE(areasNamed(formatted.pages[1], name::AbsoluteFloat).empty()) << block;
        EXPECT_EQ(areasNamed(formatted.pages[2], name::AbsoluteFloat).size(), 1u) << block;
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "a3", "k100", "k124"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word << " | " << block;
        const auto reports = std::count_if(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        });
        EXPECT_EQ(reports, 0) << block;
    }
}

// A column float that pushes its own anchor into the next column goes there with it, and stays there when the
// column it left is laid out again: it does not come back to push the anchor on once more.
TEST(PageFloat, AFloatThatPushesItsAnchorOnFollowsItOnce)
{
    const auto run = [](int from, int count) {
        std::string words;
        for (int i = from; i < from + count; ++i)
            words += "w" + std::to_string(i) + " ";
        return words;
    };
    const auto formatted = formatFloats(floatDocument(
        "<fo:block keep-with-next=\"always\">" + run(0, 25) + "</fo:block><fo:block clear=\"both\">" + run(25, 25) +
            "</fo:block><fo:block>" + run(50, 13) + "</fo:block><fo:block>" + run(63, 5) +
            floatBox("kzn:float-y=\"before\" kzn:float-reference=\"column\" kzn:float-move=\"keep\"", 38, 68, "Box") +
            run(68, 10) + "</fo:block>",
        225));
    ASSERT_LT(formatted.pages.size(), 10u);
    const auto shown = allWords(formatted);
    for (const char* word : {"w0", "w62", "w63", "w77", "Box"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: a top page float kept with its anchor, placed on the page and then sent on by the page break its room
// caused, went on alone when the page was laid out again without it: its anchor's line fitted there now, so the
// float stood a page after it, past an empty page. It takes the anchor's line along as it goes on again.
TEST(PageFloat, AKeptPageFloatSentOnByItsPageBreakTakesItsAnchorAlong)
{
    std::string words;
    for (int i = 1; i <= 18; ++i)
        words += "a" + std::to_string(i) + " ";
    const std::string sideFloat = "<fo:float float=\"left\"><fo:block-container width=\"0pt\"><fo:block-container "
                                  "height=\"30pt\"><fo:block/></fo:block-container></fo:block-container></fo:float> ";
    const auto formatted = formatFloats(
        floatDocument("<fo:block>" + words + sideFloat + "b1 " +
                      pageFloat("kzn:float-y=\"before\" kzn:float-move=\"keep\"", "c1 c2") + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 2u);
    const auto last = pageWords(formatted.pages[1]);
    for (const char* word : {"b1", "c1", "c2"})
        EXPECT_EQ(std::count(last.begin(), last.end(), word), 1) << word;
    const auto shown = allWords(formatted);
    EXPECT_EQ(shown.size(), 21u);
}

// Mended: a before float kept with its anchor that leaves no room below it for its anchor's line took the line to
// the next page, where the float filled the page and the line stood past the foot, under it. The keep gives way:
// the float goes on alone and the line stays; a float that leaves the line its room still takes it along.
TEST(PageFloat, AKeptFloatLeavingNoRoomForItsAnchorsLineGoesOnAlone)
{
    struct Case
    {
        int height;
        bool lineGoesAlong;
    };
    // The body is 105pt tall, from 20pt to 125pt on the page, and a line 20pt.
    for (const Case c : {Case{60, true}, Case{90, false}, Case{200, false}}) {
        SCOPED_TRACE(c.height);
        const auto formatted =
            formatFloats(floatDocument("<fo:block>" + numberedWords("a", 1, 16) + " b1 " +
                                       pageFloat("kzn:float-y=\"before\" kzn:float-move=\"keep\"", "Tall", c.height) +
                                       " b2</fo:block><fo:block>" + numberedWords("c", 1, 20) + "</fo:block>"));
        ASSERT_GE(formatted.pages.size(), 2u);
        const auto first = pageWords(formatted.pages[0]);
        EXPECT_EQ(std::count(first.begin(), first.end(), "b1"), c.lineGoesAlong ? 0 : 1);
        const Area* page = formatted.pages[1];
        const auto floats = areasNamed(page, name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        for (const Area* flow : areasNamed(page, name::NormalFlowRef))
            for (const Area* line : areasNamed(flow, name::Line)) {
                EXPECT_GE(pageTop(line) + 0.01f, pageBottom(floats[0])) << lineText(line);
                EXPECT_LE(pageBottom(line), 125.01f) << lineText(line);
            }
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "a16", "b1", "b2", "Tall", "c1", "c20"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// A first page 400pt wide, the pages after it 200pt wide, holding `flow`.
std::string wideThenNarrowDocument(const std::string& flow)
{
    const std::string masters =
        R"(<fo:simple-page-master master-name="wide" page-width="400pt" page-height="145pt" margin="20pt">)"
        R"(<fo:region-body/></fo:simple-page-master><fo:simple-page-master master-name="narrow" page-width="200pt" )"
        R"(page-height="145pt" margin="20pt"><fo:region-body/></fo:simple-page-master><fo:page-sequence-master )"
        R"(master-name="pages"><fo:repeatable-page-master-alternatives><fo:conditional-page-master-reference )"
        R"(master-reference="wide" page-position="first"/><fo:conditional-page-master-reference )"
        R"(master-reference="narrow"/></fo:repeatable-page-master-alternatives></fo:page-sequence-master>)";
    std::string xml = floatDocument(flow);
    const std::string master = R"(<fo:simple-page-master master-name="page")";
    const std::size_t from = xml.find(master);
    const std::size_t to = xml.find("</fo:layout-master-set>");
    xml.replace(from, to - from, masters);
    const std::string sequence = R"(master-reference="page")";
    xml.replace(xml.find(sequence), sequence.size(), R"(master-reference="pages")");
    return xml;
}

// The float went on to the second page whole and stands there at that page's width, its words within it, and
// every word of the document is shown once.
void expectLaidOutAtTheNarrowWidth(const FormattedFloats& formatted, std::initializer_list<const char*> words,
                                   const std::string& where)
{
    ASSERT_GE(formatted.pages.size(), 2u) << where;
    EXPECT_TRUE(areasNamed(formatted.pages[0], name::AbsoluteFloat).empty()) << where;
    const auto floats = areasNamed(formatted.pages[1], name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u) << where;
    const float width = float(floats[0]->getContentRect().getWidth());
    EXPECT_NEAR(width, 160.0f, 0.01f) << where;
    for (const Area* text : areasNamed(floats[0], name::Text))
        EXPECT_LE(float(text->getContentRect().right), width + 0.01f)
            << where << ": " << lineText(text->getParentArea());
    const auto shown = allWords(formatted);
    for (const char* word : words)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << where << ": " << word;
}

// Mended: an after float that goes on from a wide page to a narrow one is laid out again at the narrow page's width.
// Carried whole, it kept the lines of the wide page, cut to the narrow width, their words running past the page.
TEST(PageFloat, AnAfterFloatGoingOnToANarrowerPageIsLaidOutAtItsWidth)
{
    const auto formatted = formatFloats(wideThenNarrowDocument(
        "<fo:block>" + numberedWords("a", 1, 50) + " b1 " + "<fo:float kzn:float-y=\"after\"><fo:block>" +
        numberedWords("f", 1, 20) + "</fo:block></fo:float> b2</fo:block><fo:block>" + numberedWords("c", 1, 20) +
        "</fo:block>"));
    expectLaidOutAtTheNarrowWidth(formatted, {"a1", "a50", "b1", "b2", "f1", "f11", "f20", "c1", "c20"}, "after");
}

// Mended: a float of the page (`float-reference="page"`) that goes on from a wide page to a narrow one, sent on
// (`next`) or finding no room below its anchor, kept the lines of the wide page, their words past the narrow page's
// edge with no report. It stands in the region's reference area, whose floats no re-layout of the narrow page laid
// out again, and it kept the mark of the re-layout that was to meet it beside its anchor, which stayed on the page
// before. Where the flow ends beside the anchor, the narrow page holds the float alone.
TEST(PageFloat, APageFloatGoingOnToANarrowerPageIsLaidOutAtItsWidth)
{
    for (const char* edge : {"before", "after"})
        for (const char* move : {"next", "auto"})
            for (const int following : {5, 60}) {
                const auto formatted = formatFloats(wideThenNarrowDocument(
                    "<fo:block>" + numberedWords("a", 1, 50) + " b1 <fo:float kzn:float-y=\"" + edge +
                    "\" kzn:float-reference=\"page\" kzn:float-move=\"" + move + "\"><fo:block>" +
                    numberedWords("f", 1, 20) + "</fo:block></fo:float> b2</fo:block><fo:block>" +
                    numberedWords("c", 1, following) + "</fo:block>"));
                const std::string last = "c" + std::to_string(following);
                expectLaidOutAtTheNarrowWidth(formatted, {"a1", "a50", "b1", "b2", "f1", "f11", "f20", "c1"},
                                              std::string(edge) + " " + move + ", " + last);
                const auto shown = allWords(formatted);
                EXPECT_EQ(std::count(shown.begin(), shown.end(), last), 1) << edge << " " << move << ": " << last;
            }
}

// Mended: a before float of the page whose anchor, the first line of a span, had no room left below the full columns
// of a wide page went on with the span to a narrow page and was kept there as it stood, in the lines of the wide
// page, two where the narrow width needs three: its words ran past the page, or, laid out again later from the
// columns below the span, it grew over the span's line, which stayed where the old height had put it.
TEST(PageFloat, ABeforeFloatGoingOnWithItsSpanToANarrowerPageStandsAboveTheSpanAtItsWidth)
{
    for (const int columnWords : {66, 70}) {
        std::string xml = wideThenNarrowDocument(
            "<fo:block>" + numberedWords("a", 1, columnWords) + "</fo:block><fo:block span=\"all\">s1 s2 s3 s4 s5 " +
            "<fo:float float=\"before\"><fo:block>" + numberedWords("f", 1, 20) +
            "</fo:block></fo:float></fo:block><fo:block>" + numberedWords("c", 1, 10) + "</fo:block>");
        const std::string body = "<fo:region-body/>";
        for (std::size_t at = xml.find(body); at != std::string::npos; at = xml.find(body, at))
            xml.replace(at, body.size(), R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
        const auto formatted = formatFloats(xml);
        const std::string where = std::to_string(columnWords) + " words in the columns";
        expectLaidOutAtTheNarrowWidth(formatted, {"a1", "s1", "s5", "f1", "f11", "f20", "c1", "c10"}, where);
        if (formatted.pages.size() < 2)
            continue;
        const Area* page = formatted.pages[1];
        const auto floats = areasNamed(page, name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u) << where;
        for (const Area* flow : areasNamed(page, name::NormalFlowRef))
            for (const Area* line : areasNamed(flow, name::Line))
                EXPECT_GE(pageTop(line) + 0.01f, pageBottom(floats[0])) << where << ": " << lineText(line);
        const auto shown = allWords(formatted);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "a" + std::to_string(columnWords)), 1) << where;
    }
}

// Mended: the break that takes a kept page float's anchor on made the next page, and page making laid that page's
// flow out again at once while the anchor's line stood out of the tree; the page filled without it and was cut, and
// the relocation at that cut, finding no anchor there, sent the float on past it. The page after the anchor's was
// left empty and the float stood on the one after it.
TEST(PageFloat, APageMadeForTheBreakBeforeAKeptFloatsAnchorWaitsForTheAnchor)
{
    const auto formatted = formatFloats(
        R"fo(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions" )fo"
        R"fo(font-family="Liberation Sans" font-size="10pt" line-height="1.3"><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="page" page-width="220pt" page-height="400pt" margin="14pt">)fo"
        R"fo(<fo:region-body /></fo:simple-page-master></fo:layout-master-set><fo:page-sequence )fo"
        R"fo(master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:list-block )fo"
        R"fo(provisional-distance-between-starts="18pt" provisional-label-separation="4pt"><fo:list-item>)fo"
        R"fo(<fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block></fo:list-item-label>)fo"
        R"fo(<fo:list-item-body start-indent="body-start()"><fo:block /></fo:list-item-body></fo:list-item>)fo"
        R"fo(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block>)fo"
        R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block /><fo:list-block )fo"
        R"fo(provisional-distance-between-starts="18pt" provisional-label-separation="4pt"><fo:list-item>)fo"
        R"fo(<fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block></fo:list-item-label>)fo"
        R"fo(<fo:list-item-body start-indent="body-start()"><fo:block> w0884 </fo:block><fo:block>w0904 w0905 )fo"
        R"fo(w0906 w0907 w0908 w0909 w0910 w0911 w0912 w0913 <fo:float kzn:float-y="before" )fo"
        R"fo(kzn:float-reference="page" kzn:float-move="next"><fo:block-container start-indent="0pt" )fo"
        R"fo(end-indent="0pt"><fo:block> w0915</fo:block></fo:block-container></fo:float> w0918 w0919 w0920 )fo"
        R"fo(w0921 w0922 w0923 w0924 w0925 w0926 w0927 w0928 w0929 w0930 w0931 w0932 w0933 w0934 w0935 w0936 )fo"
        R"fo(w0937 w0938 w0939 w0940 w0941 w0942 w0943 w0944 w0945 w0946 w0947 w0948 w0949 w0950 w0951 w0952 )fo"
        R"fo(w0953 w0954 w0955 w0956 <fo:float float="start"><fo:block-container start-indent="0pt" )fo"
        R"fo(end-indent="0pt" width="45pt"><fo:block>w0957 w0958 w0959 w0960 w0961 w0962 w0963 w0964 )fo"
        R"fo(w0965</fo:block></fo:block-container></fo:float> w0971 w0972 w0973 <fo:float float="start">)fo"
        R"fo(<fo:block-container start-indent="0pt" end-indent="0pt" width="78pt"><fo:block-container )fo"
        R"fo(height="70pt"><fo:block /></fo:block-container></fo:block-container></fo:float> w0985 w0986 w0987 )fo"
        R"fo(w0988 w0989 w0990 w0991 w0992 w0993 w0994 w0995 w0998 w0999 <fo:footnote><fo:inline>[19]</fo:inline>)fo"
        R"fo(<fo:footnote-body><fo:block start-indent="0pt" end-indent="0pt">[19] w1002 w1003 w1004 w1005 w1006 )fo"
        R"fo(w1007</fo:block></fo:footnote-body></fo:footnote> w1008 w1009 w1010 w1011 w1012 w1013 w1014 w1015 )fo"
        R"fo(w1016 w1017 w1018 w1019 w1020 w1021 w1022 w1023 w1024 w1025 w1026 w1027</fo:block>)fo"
        R"fo(</fo:list-item-body></fo:list-item></fo:list-block></fo:list-item-body></fo:list-item><fo:list-item>)fo"
        R"fo(<fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block></fo:list-item-label>)fo"
        R"fo(<fo:list-item-body start-indent="body-start()"><fo:block> w1029 w1030 w1031 w1032 w1033 w1034 )fo"
        R"fo(w1035</fo:block><fo:block>w1036 w1037 w1038 w1039 <fo:float float="before" kzn:float-move="keep">)fo"
        R"fo(<fo:block-container start-indent="0pt" end-indent="0pt" width="67pt"><fo:block-container )fo"
        R"fo(height="14pt"><fo:block /></fo:block-container><fo:block>w1040 w1041 w1042 w1043 w1044 w1045 w1046 )fo"
        R"fo(w1047 w1048 w1049 w1050 w1051 w1052 w1053 w1054 w1055 w1056</fo:block></fo:block-container>)fo"
        R"fo(</fo:float> w1058 w1059 w1060</fo:block></fo:list-item-body></fo:list-item></fo:list-block>)fo"
        R"fo(</fo:flow></fo:page-sequence></fo:root>)fo");
    ASSERT_FALSE(formatted.pages.empty());
    for (std::size_t page = 0; page < formatted.pages.size(); ++page)
        EXPECT_FALSE(pageWords(formatted.pages[page]).empty()) << "page " << page + 1;
    // The kept float stands on the page of its anchor's line.
    const auto& last = formatted.pages.back();
    const auto words = pageWords(last);
    for (const char* word : {"w1039", "w1040", "w1056"})
        EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
}

// A before float anchored in a block container, a box of its own flow, or in a table cell pushes down the whole text
// of its page or column, the block before the container or the table too. Mended for column floats: the text was
// laid out again from the container's or the cell's own flow only, and the block before it stayed at the top under
// the float. Mended for a page float in a container of columns: the text was laid out again from the container's
// first column only, and in a container of columns within another, from the outer container's first column.
TEST(PageFloat, ABeforeFloatInABlockContainerOrATableCellPushesDownTheTextBeforeIt)
{
    struct Case
    {
        const char* reference;
        const char* columns;
        const char* open;
        const char* close;
        bool nested;
    };
    const char* container = "<fo:block-container start-indent=\"10pt\">";
    const char* columnContainer = "<fo:block-container start-indent=\"10pt\" column-count=\"2\">";
    const char* cell = "<fo:table><fo:table-body><fo:table-row><fo:table-cell>";
    const char* containerEnd = "</fo:block-container>";
    const char* cellEnd = "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    for (const Case c :
         {Case{"page", "", container, containerEnd, false}, Case{"column", "", container, containerEnd, false},
          Case{"column", " column-count=\"2\"", container, containerEnd, false},
          Case{"page", "", columnContainer, containerEnd, false}, Case{"page", "", columnContainer, containerEnd, true},
          Case{"page", "", cell, cellEnd, false}, Case{"column", "", cell, cellEnd, false},
          Case{"column", " column-count=\"2\"", cell, cellEnd, false}}) {
        SCOPED_TRACE(std::string(c.reference) + c.columns + c.open + (c.nested ? " nested" : ""));
        std::string content = "<fo:block>a2 <fo:float kzn:float-y=\"before\" kzn:float-reference=\"" +
                              std::string(c.reference) + "\"><fo:block>Top</fo:block></fo:float> a3</fo:block>";
        if (c.nested)
            content = "<fo:block-container column-count=\"2\" column-gap=\"0pt\" start-indent=\"0pt\">" + content +
                      "</fo:block-container>";
        std::string xml = floatDocument("<fo:block>a1</fo:block>" + std::string(c.open) + content + c.close);
        const std::string body = "<fo:region-body";
        xml.insert(xml.find(body) + body.size(), c.columns);
        const auto formatted = formatFloats(xml);
        ASSERT_EQ(formatted.pages.size(), 1u);
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f);
        for (const char* text : {"a1", "a2 a3"}) {
            const Area* line = lineNamed(formatted.pages[0], text);
            ASSERT_TRUE(line) << text;
            EXPECT_GE(pageTop(line), pageBottom(floats[0]) - 0.01f) << text << " stands below the float";
        }
        EXPECT_TRUE(formatted.errors.empty());
    }
}

// An after float of a table cell's own, in a cell of automatic height, stands at the cell's foot below the cell's line,
// and the cell grows to hold both; so in a cell nested in another. Mended: the float's extent, still open while the
// cell was laid out, never equalled the open extent recorded when it was laid out before, so the float met again in
// each re-layout was taken for one of another size and asked for a re-layout again, until the cap gave up and
// reported an overflow of the cell.
TEST(PageFloat, AnAfterFloatOfATableCellOfAutomaticHeightStandsAtItsFootUnreported)
{
    const std::string content = "<fo:block>a2 <fo:float kzn:float-y=\"after\"><fo:block-container height=\"30pt\">"
                                "<fo:block>Foot</fo:block></fo:block-container></fo:float> a3</fo:block>";
    const auto table = [](const std::string& cell) {
        return "<fo:table><fo:table-body><fo:table-row><fo:table-cell>" + cell +
               "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    };
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested in a cell" : "a cell of the page");
        const std::string cells = nested ? table(table(content)) : table(content);
        const auto formatted =
            formatFloats(floatDocument("<fo:block>a1</fo:block>" + cells + "<fo:block>a4</fo:block>"));
        ASSERT_EQ(formatted.pages.size(), 1u);
        EXPECT_TRUE(formatted.errors.empty());
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        const auto cellAreas = areasNamed(formatted.pages[0], name::TableCell);
        ASSERT_EQ(cellAreas.size(), nested ? 2u : 1u);
        const Area* cell = cellAreas.back();
        EXPECT_NEAR(pageBottom(floats[0]), pageBottom(cell), 0.01f) << "the float stands at the foot of its cell";
        const Area* line = lineNamed(formatted.pages[0], "a2 a3");
        ASSERT_TRUE(line);
        EXPECT_LE(pageBottom(line), pageTop(floats[0]) + 0.01f) << "the cell's line stands above the float";
        const Area* after = lineNamed(formatted.pages[0], "a4");
        ASSERT_TRUE(after);
        EXPECT_GE(pageTop(after), pageBottom(floats[0]) - 0.01f) << "the text after the table stands below the float";
    }
}

// An after float of a block container's own, in a container of automatic height, stands at the container's foot below
// its line, and the container grows to hold both, as a cell does; so does one narrower than the container, which takes
// the room at one side only. Mended: the container took the height of its line alone, and the float, placed again in
// it, stood from its top over the line, reported as an overflow.
TEST(PageFloat, AnAfterFloatOfABlockContainerOfAutomaticHeightStandsBelowItsLineUnreported)
{
    for (const char* side : {"", " kzn:float-x=\"start\"", " kzn:float-x=\"end\" kzn:float-wrap=\"wrap\""}) {
        SCOPED_TRACE(side);
        const auto formatted = formatFloats(floatDocument(
            std::string("<fo:block>a1</fo:block><fo:block-container width=\"150pt\"><fo:block>a2 <fo:float "
                        "kzn:float-y=\"after\"") +
            side +
            "><fo:block-container width=\"60pt\" height=\"30pt\"><fo:block>Foot</fo:block></fo:block-container>"
            "</fo:float> a3</fo:block></fo:block-container><fo:block>a4</fo:block>"));
        ASSERT_EQ(formatted.pages.size(), 1u);
        EXPECT_TRUE(formatted.errors.empty());
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* container = areasNamed(formatted.pages[0], name::BlockViewport).front();
        EXPECT_NEAR(pageBottom(floats[0]), pageBottom(container), 0.01f) << "the float stands at the container's foot";
        const Area* line = lineNamed(formatted.pages[0], "a2 a3");
        ASSERT_TRUE(line);
        EXPECT_LE(pageBottom(line), pageTop(floats[0]) + 0.01f) << "the container's line stands above the float";
        const Area* after = lineNamed(formatted.pages[0], "a4");
        ASSERT_TRUE(after);
        EXPECT_GE(pageTop(after), pageBottom(floats[0]) - 0.01f) << "the text after the container stands below it";
    }
}

// Mended: a kept page float anchored in a block container, which did not fit beside a side float above it, took its
// anchor's line along to the next page, made already; the break before the container's piece, which the float's
// break had just moved there, was made there once more, so that the piece went on again to a third page, left empty,
// and the float to a fourth after the overflow report of pages given up.
TEST(PageFloat, AKeptFloatsBreakInsideABlockContainerMovesItsAnchorOnOnce)
{
    const auto formatted = formatFloats(floatDocument(
        "<fo:block-container height=\"40pt\"><fo:block/></fo:block-container><fo:block>x " +
            footnote("[1]", "<fo:block>[1] n1</fo:block>") +
            "</fo:block><fo:float float=\"right\"><fo:block-container width=\"40pt\" height=\"90pt\"><fo:block/>"
            "</fo:block-container></fo:float><fo:block-container><fo:block>a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 b1 " +
            pageFloat("kzn:float-y=\"before\" kzn:float-move=\"keep\"", "c1", 100) + "</fo:block></fo:block-container>",
        300));
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_TRUE(formatted.errors.empty());
    const auto last = pageWords(formatted.pages[1]);
    for (const char* word : {"b1", "c1"})
        EXPECT_EQ(std::count(last.begin(), last.end(), word), 1) << word;
    const auto shown = allWords(formatted);
    for (const char* word : {"x", "n1", "a1", "a6", "a7", "a10", "b1", "c1"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A column float sent on to the next column waits in the column beside the flow's next piece; when that piece is
// laid out again, the float comes back with it rather than go with the column, and is shown once.
TEST(PageFloat, AColumnFloatWaitingBesideALaterPieceComesBackWhenItIsLaidOutAgain)
{
    const auto run = [](int from, int to) {
        std::string words;
        for (int i = from; i <= to; ++i)
            words += "w" + std::to_string(i) + " ";
        return words;
    };
    const auto formatted = formatFloats(floatDocument(
        "<fo:block keep-with-next=\"always\">w24 " +
            floatBox("float=\"left\" kzn:float-move=\"auto\"", 69, 105, "w25") + run(26, 41) + "</fo:block><fo:block>" +
            run(42, 46) +
            floatBox("kzn:float-y=\"before\" kzn:float-reference=\"column\" kzn:float-move=\"next\"", 54, 21, "w47") +
            run(48, 54) + "</fo:block><fo:block>" + run(112, 130) + "</fo:block><fo:block>" + run(131, 149) +
            "</fo:block><fo:block break-before=\"page\">" + run(150, 166) + "</fo:block>",
        185));
    const auto shown = allWords(formatted);
    for (const char* word : {"w24", "w25", "w47", "w130", "w166"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// An after float of the page stands on the page's footnotes, and moves up when a footnote cited below it makes
// them taller, and the text then ends above it (mended: when the footnotes were sized before their area was
// finished again, as on a page that a cut footnote goes on to, the float stayed where the smaller footnotes had
// left it, over the new footnote, and the text ran on into the room the float had taken).
TEST(PageFloat, AnAfterFloatMovesUpWhenTheFootnotesBelowItGrow)
{
    std::string longNote;
    for (int i = 1; i <= 6; ++i)
        longNote += "<fo:block>n" + std::to_string(i) + "</fo:block>";
    std::string after;
    for (int i = 3; i <= 8; ++i)
        after += "<fo:block>b" + std::to_string(i) + "</fo:block>";
    // The note cut on page 1 takes 40pt of page 2 before the float and the second note come.
    const auto formatted = formatFloats(floatDocument(
        "<fo:block>a1</fo:block><fo:block>a2</fo:block><fo:block>a3</fo:block><fo:block>a4" + footnote("1", longNote) +
            "</fo:block><fo:block>b1" + pageFloat("kzn:float-y=\"after\"", "Foot") + "</fo:block><fo:block>b2" +
            footnote("2", "<fo:block>Note</fo:block>") + "</fo:block>" + after,
        205));
    ASSERT_EQ(formatted.pages.size(), 3u);
    const Area* page = formatted.pages[1];
    const auto floats = areasNamed(page, name::AbsoluteFloat);
    const auto notes = areasNamed(page, name::FootnoteRef);
    ASSERT_EQ(floats.size(), 1u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(float(notes[0]->getBPDimRange().value), 60.0f, 0.01f); // n5, n6 and Note
    // The float and the footnotes stand in the same region.
    EXPECT_NEAR(float(floats[0]->getContentRect().bottom), float(notes[0]->getContentRect().top), 0.01f);
    const float floatTop = pageTop(notes[0]) - float(floats[0]->getBPDimRange().value);
    std::vector<std::string> below;
    for (const Area* line : areasNamed(page, name::Line))
        if (lineText(line)[0] == 'b' && pageBottom(line) > floatTop + 0.01f)
            below.push_back(lineText(line));
    EXPECT_TRUE(below.empty()) << below.front();
    const auto words = allWords(formatted);
    for (const char* word : {"b1", "b8", "Foot", "Note", "n6"})
        EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
}

// Two body columns 75pt wide, 10pt apart.
std::string inTwoColumns(std::string xml)
{
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
    return xml;
}

// A before float of the page whose anchor's column went on whole to the next page, below a span that had no room
// for it there, goes on with it, and the column is laid out again below the float; the page it left has its text
// at its head again (mended: the float went on in place, the page it left was to be laid out again from the piece
// of the anchor's flow that stayed, and a column that went on whole left none, so the column's first lines stood
// under the float; laid out again itself, the column stood below it, but the page the float left kept the float's
// room empty above its columns).
TEST(PageFloat, ABeforeFloatGoingOnWithItsAnchorsWholeColumnStandsAboveIt)
{
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block>a1 a2 a3 a4 a5 a6</fo:block><fo:block span=\"all\">s1 s2</fo:block><fo:block>c1 c2 c3 c4 c5 c6 " +
        pageFloat("kzn:float-y=\"before\"", "Top") + "c7 c8 c9</fo:block>")));
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_TRUE(formatted.errors.empty()); // no re-layout of the page it left repeated until given up
    const Area* left = lineNamed(formatted.pages[0], "a1 a2 a3 a4");
    ASSERT_TRUE(left);
    EXPECT_LT(pageTop(left), 40.0f); // in the first line of the body, not below the float's 20pt
    const Area* page = formatted.pages[1];
    const auto floats = areasNamed(page, name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    const float floatBottom = pageBottom(floats[0]);
    for (const char* text : {"c1 c2 c3 c4", "c9"}) {
        const Area* line = lineNamed(page, text);
        ASSERT_TRUE(line) << text;
        EXPECT_GE(pageTop(line) + 0.01f, floatBottom) << text;
    }
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "s2", "c1", "c9", "Top"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// An after float of the page stands on its footnotes below the text of the first column; a footnote cited in the
// second column that finds no room left below that text and the float goes on to the next page (mended: the room
// below the first column's text was weighed without the float, the footnote stayed, and the float, moved up on the
// taller footnotes, stood over the column's last line).
TEST(PageFloat, AFootnoteOfALaterColumnLeavesTheAfterFloatBelowTheFirstColumnsText)
{
    const auto formatted = formatFloats(
        inTwoColumns(floatDocument("<fo:block>a1 a2 " + pageFloat("kzn:float-y=\"after\"", "Foot") + "a3" +
                                   footnote("1", "<fo:block>N1</fo:block>") +
                                   " a4 a5 a6 a7 a8 a9 a10 a11</fo:block><fo:block break-before=\"column\">b1" +
                                   footnote("2", "<fo:block>N2</fo:block>") + " b2</fo:block>")));
    ASSERT_EQ(formatted.pages.size(), 2u);
    const Area* page = formatted.pages[0];
    const auto floats = areasNamed(page, name::AbsoluteFloat);
    ASSERT_EQ(floats.size(), 1u);
    const Area* last = lineNamed(page, "a9 a10 a11");
    ASSERT_TRUE(last);
    EXPECT_LE(pageBottom(last), pageTop(floats[0]) + 0.01f);
    const auto first = pageWords(page);
    EXPECT_EQ(std::count(first.begin(), first.end(), "N2"), 0);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a11", "b2", "Foot", "N1", "N2"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A column float that went on into the second of three columns, where it fills nearly the whole column, keeps its
// room when a footnote is cited in the third: the footnote goes on to the next page (mended: the room left below
// the text of the earlier columns was weighed without their own after floats, the footnote stayed, and the columns
// it shortened left the float standing past the foot of its column, over the footnote).
TEST(PageFloat, AFootnoteOfALaterColumnLeavesAnEarlierColumnItsAfterFloat)
{
    std::string xml = floatDocument(
        "<fo:block>" + numberedWords("a", 0, 104) +
            " <fo:float kzn:float-y=\"after\" kzn:float-reference=\"column\"><fo:block-container height=\"250pt\">"
            "<fo:block>Foot</fo:block></fo:block-container></fo:float>b0 b1 b2 b3" +
            footnote("1", "<fo:block>" + numberedWords("n", 0, 9) + "</fo:block>") + " " + numberedWords("c", 0, 30) +
            "</fo:block>",
        300);
    xml.replace(xml.find("page-width=\"200pt\""), 18, "page-width=\"240pt\"");
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="3" column-gap="10pt"/>)");
    const auto formatted = formatFloats(xml);
    const Area* floatPage = nullptr;
    for (const Area* page : formatted.pages) {
        for (const Area* floatArea : areasNamed(page, name::AbsoluteFloat)) {
            const Area* column = floatArea->getParentArea();
            ASSERT_TRUE(column);
            EXPECT_LE(pageBottom(floatArea), pageBottom(column) + 0.01f);
            floatPage = page;
        }
    }
    ASSERT_TRUE(floatPage);
    const auto onFloatPage = pageWords(floatPage);
    EXPECT_EQ(std::count(onFloatPage.begin(), onFloatPage.end(), "b3"), 1);
    EXPECT_EQ(std::count(onFloatPage.begin(), onFloatPage.end(), "n0"), 0);
    const auto shown = allWords(formatted);
    for (const char* word : {"a0", "a103", "b0", "Foot", "n0", "n8", "c29"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A span that finds no room below the columns of a page with an after float and footnotes goes on to the next
// page, and the footnotes cited in the columns stay with their citations (mended: the span's piece for the next
// page, which stands below the span in the main area until that page takes it, was weighed as text of this page,
// so the second footnote went on; the page laid out again without it had room for the span, and in two columns
// with a float whose footnotes then came back, the float moved up over it).
TEST(PageFloat, ASpanGoingOnBelowTheColumnsLeavesTheFootnotesCitedAboveIt)
{
    std::string words;
    for (int i = 3; i <= 12; ++i)
        words += " a" + std::to_string(i);
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block>a1 " + pageFloat("kzn:float-y=\"after\"", "Foot") + "a2" + footnote("1", "<fo:block>N1</fo:block>") +
            words + "</fo:block><fo:block break-before=\"column\">b1" + footnote("2", "<fo:block>N2</fo:block>") +
            " b2</fo:block><fo:block span=\"all\">s1 s2</fo:block><fo:block>c1 c2 c3 c4 c5 c6</fo:block>",
        185)));
    ASSERT_EQ(formatted.pages.size(), 2u);
    const auto first = pageWords(formatted.pages[0]);
    for (const char* word : {"a12", "b2", "Foot", "N1", "N2"})
        EXPECT_EQ(std::count(first.begin(), first.end(), word), 1) << word;
    const auto second = pageWords(formatted.pages[1]);
    EXPECT_EQ(std::count(second.begin(), second.end(), "s1"), 1);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a12", "b2", "s2", "c6", "Foot", "N1", "N2"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// An after float of the column that goes on to the next page before a span: the run that the span closes on that page
// is as tall as the float, the span goes on below it, and nothing is reported (mended: floats that left the flow no
// room were taken to take none at its after side, so the run was closed 0 high and the span's lines stood over the
// float; and the flow of the run, finished only as tall as its own text, held any such float past its foot and
// reported it as overflowing by its whole height, though it fits the page).
TEST(PageFloat, AnAfterFloatGoingOnBeforeASpanKeepsItsRoomAboveIt)
{
    // The two tallest leave the text no room.
    for (int height : {60, 90, 100, 105}) {
        SCOPED_TRACE(height);
        const auto formatted =
            formatFloats(floatDocument("<fo:block>" + numberedWords("a", 1, 18) +
                                       " b1 <fo:float kzn:float-y=\"after\"><fo:block-container "
                                       "height=\"" +
                                       std::to_string(height) +
                                       "pt\"><fo:block>Tall</fo:block></fo:block-container></fo:float> "
                                       "b2</fo:block><fo:block span=\"all\">s1 s2 s3</fo:block>"));
        EXPECT_TRUE(formatted.errors.empty());
        ASSERT_GE(formatted.pages.size(), 2u);
        EXPECT_TRUE(areasNamed(formatted.pages[0], name::AbsoluteFloat).empty());
        const auto floats = areasNamed(formatted.pages[1], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        for (const Area* line : areasNamed(formatted.pages[1], name::Line))
            EXPECT_TRUE(line->isDescendantOf(floats[0]) || pageBottom(line) <= pageTop(floats[0]) + 0.01f ||
                        pageTop(line) + 0.01f >= pageBottom(floats[0]))
                << lineText(line) << " stands over the float";
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "a18", "b1", "b2", "Tall", "s1", "s3"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// An after float that goes on to the next page before a span, where the rest of a footnote cut on the page before
// comes whole and takes all the room: the footnote leaves the float the room it needs, as it would text, and the
// float stands there with the span below it, or goes on where the footnote's maximum height leaves it too little
// (mended: the run the span closes had no room, was closed 0 high, and the float stood over the span's lines and
// the footnote, reported as overflowing though it fits the page).
TEST(PageFloat, AnAfterFloatGoingOnBeforeASpanTakesItsRoomFromAFootnoteCarriedOn)
{
    struct Case
    {
        const char* maxHeight;
        int floatHeight;
    };
    for (const Case& c : {Case{"", 40}, Case{"", 60}, Case{" kzn:footnote-max-height=\"40pt\"", 40},
                          Case{" kzn:footnote-max-height=\"40pt\"", 60}}) {
        SCOPED_TRACE(std::string(c.maxHeight) + " " + std::to_string(c.floatHeight));
        std::string document =
            floatDocument("<fo:block>" + numberedWords("a", 1, 6) +
                          "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body>"
                          "<fo:block>" +
                          numberedWords("f", 1, 60) +
                          "</fo:block></fo:footnote-body></fo:footnote> b1 <fo:float "
                          "kzn:float-y=\"after\"><fo:block-container height=\"" +
                          std::to_string(c.floatHeight) +
                          "pt\"><fo:block>Tall</fo:block></fo:block-container></fo:float> b2</fo:block>"
                          "<fo:block span=\"all\">s1 s2 s3</fo:block>");
        const std::string body = "<fo:region-body/>";
        document.replace(document.find(body), body.size(), "<fo:region-body" + std::string(c.maxHeight) + "/>");
        const auto formatted = formatFloats(document);
        EXPECT_TRUE(formatted.errors.empty());
        std::vector<const Area*> floats;
        for (const Area* page : formatted.pages)
            for (const Area* placed : areasNamed(page, name::AbsoluteFloat)) {
                floats.push_back(placed);
                for (const Area* line : areasNamed(page, name::Line))
                    EXPECT_TRUE(line->isDescendantOf(placed) || pageBottom(line) <= pageTop(placed) + 0.01f ||
                                pageTop(line) + 0.01f >= pageBottom(placed))
                        << lineText(line) << " stands over the float";
            }
        EXPECT_EQ(floats.size(), 1u);
        const auto shown = allWords(formatted);
        std::vector<std::string> words = {"b1", "b2", "Tall", "s1", "s2", "s3"};
        for (int i = 1; i <= 60; ++i)
            words.push_back("f" + std::to_string(i));
        for (int i = 1; i <= 6; ++i)
            words.push_back("a" + std::to_string(i));
        for (const std::string& word : words)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// A column float taller than the room that a span leaves the columns below it goes on to the columns of the next
// page (mended: a float taller than its room went on only where floats of the columns' parent took the room, and
// stood below the span past the foot of the page, reported as overflowing).
TEST(PageFloat, AColumnFloatTallerThanTheRoomBelowASpanGoesOnToTheNextPage)
{
    std::string words;
    for (int i = 1; i <= 20; ++i)
        words += " a" + std::to_string(i);
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block>" + words +
        "</fo:block><fo:block span=\"all\">s1 s2</fo:block><fo:block><fo:float "
        "kzn:float-reference=\"column\" kzn:float-y=\"before\"><fo:block>b1 b2 b3 b4 b5 b6 b7 b8</fo:block>"
        "</fo:float></fo:block>")));
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_TRUE(formatted.errors.empty());
    EXPECT_TRUE(areasNamed(formatted.pages[0], name::AbsoluteFloat).empty());
    ASSERT_EQ(areasNamed(formatted.pages[1], name::AbsoluteFloat).size(), 1u);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a20", "s2", "b1", "b8"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A span whose paragraph cannot break (three lines, two widows and orphans) below the columns, with an after float
// of the page anchored in it, finds no room above the float: the span or the float goes on, and no line of the
// span stands over the float (mended: the span was measured against the room down to the body's foot, so it stayed
// whole on the page and its last line ran over the float).
TEST(PageFloat, ASpanThatCannotBreakLeavesTheAfterFloatItsRoom)
{
    const std::string columns = "<fo:block>w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w20 w21 w22 w23 "
                                "w24 w25 w26</fo:block>";
    const std::string before = "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s12 s13 ";
    const std::string after = "s14 s15 s16";
    const std::string floatAfter = pageFloat("kzn:float-y=\"after\"", "Foot");
    const std::string atTheEnd = before + after + floatAfter;
    const std::string inside = before + floatAfter + after;
    const std::string spanStart = columns + "<fo:block span=\"all\">";
    for (const std::string& span : {atTheEnd, inside}) {
        const auto formatted = formatFloats(inTwoColumns(floatDocument(spanStart + span + "</fo:block>", 185)));
        ASSERT_EQ(formatted.pages.size(), 2u) << span;
        for (const Area* page : formatted.pages)
            for (const Area* floatArea : areasNamed(page, name::AbsoluteFloat))
                expectFlowLinesAbove(page, floatArea, span);
        const auto shown = allWords(formatted);
        for (const char* word : {"w1", "w26", "s1", "s13", "s16", "Foot"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word << " | " << span;
    }
}

// The columns balanced above a span on a page with an after float keep out of the float's room: a block kept
// together that is taller than the room above the float gives way within that room. The balancing target leaves
// the float's room out, so the first break allowed, after the block, lies past it and is not taken at the top.
TEST(PageFloat, BalancedColumnsAboveASpanKeepOutOfTheRoomOfAnAfterFloat)
{
    std::string kept;
    for (int i = 2; i <= 22; ++i)
        kept += " a" + std::to_string(i);
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block keep-together.within-column=\"always\">a1 " + pageFloat("kzn:float-y=\"after\"", "Foot") + kept +
            "</fo:block><fo:block>b1 b2 b3</fo:block><fo:block span=\"all\">s1 s2 s3</fo:block>",
        185)));
    ASSERT_FALSE(formatted.pages.empty());
    expectTheOneFloatBelowTheLinesAndEachWordOnce(formatted, formatted.pages[0],
                                                  {"a1", "a21", "a22", "b3", "s1", "s3", "Foot"});
}

// A list item cut at the foot of the second column, above an after float of the page, ends with its last line:
// the footnotes cited in the first column stay on their page below the float, and the text stands above it
// (mended: the item's body and the list it stood in were left open at the cut, as tall as the room down to the
// footnotes, and the footnotes weighed against that text and the float found no room and went on to the next
// page; the second column, laid out again without them, ran on into the room the float takes once they come
// back).
TEST(PageFloat, AListItemCutAboveAnAfterFloatLeavesTheFootnotesTheirPage)
{
    std::string item;
    for (int i = 1; i <= 20; ++i)
        item += " c" + std::to_string(i);
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block>a1 " + pageFloat("kzn:float-y=\"after\"", "Foot") + "a2" + footnote("1", "<fo:block>N1</fo:block>") +
            " a3" + footnote("2", "<fo:block>N2</fo:block>") +
            " a4 a5 a6</fo:block><fo:list-block provisional-distance-between-starts=\"20pt\"><fo:list-item>"
            "<fo:list-item-label end-indent=\"label-end()\"><fo:block>i</fo:block></fo:list-item-label>"
            "<fo:list-item-body start-indent=\"body-start()\"><fo:block>" +
            item + "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
        185)));
    ASSERT_EQ(formatted.pages.size(), 2u);
    const Area* page = formatted.pages[0];
    const auto first = pageWords(page);
    for (const char* word : {"N1", "N2", "Foot"})
        EXPECT_EQ(std::count(first.begin(), first.end(), word), 1) << word;
    expectTheOneFloatBelowTheLinesAndEachWordOnce(formatted, page, {"a1", "a6", "c1", "c20", "Foot", "N1", "N2"});
}

// A before float anchored in the second cell of a row whose first cell goes on over the pages stands on its anchor's
// page or the next one. The second cell is laid out after the first, in the row's first piece, so a layout taken
// back finds the anchor gone while the first cell fills the next page: the float is made to wait for it there
// (mended: it went on with the anchor's absence, to the page after the next, with room left on the next), and goes
// on when the cut of the second cell, which its own room on the next page moves, carries the anchor over after all.
// The same holds where either cell holds its blocks in a table of its own (mended: the float two pages on).
TEST(PageFloat, ABeforeFloatInALaterCellOfARowGoingOnOverPagesStandsByItsAnchor)
{
    enum class Nested
    {
        None,
        First,
        Second
    };
    struct Case
    {
        int lead, firstCell, beforeAnchor, floatLines;
        Nested nested;
    } cases[] = {{1, 12, 2, 2, Nested::None},
                 {0, 14, 3, 2, Nested::None},
                 {1, 12, 6, 3, Nested::None},
                 {1, 12, 2, 2, Nested::First},
                 {1, 12, 2, 2, Nested::Second}};
    const auto blocks = [](const std::string& prefix, int count) {
        std::string run;
        for (int i = 1; i <= count; ++i)
            run += "<fo:block>" + prefix + std::to_string(i) + "</fo:block>";
        return run;
    };
    const auto cell = [](const std::string& content, bool nested) {
        if (!nested)
            return "<fo:table-cell>" + content + "</fo:table-cell>";
        return "<fo:table-cell><fo:table table-layout=\"fixed\" width=\"70pt\"><fo:table-column column-width=\"70pt\"/>"
               "<fo:table-body><fo:table-row><fo:table-cell>" +
               content + "</fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:table-cell>";
    };
    for (const Case& c : cases) {
        const auto formatted = formatFloats(floatDocument(
            blocks("l", c.lead) +
            "<fo:table table-layout=\"fixed\" width=\"160pt\"><fo:table-column column-width=\"80pt\"/>"
            "<fo:table-column column-width=\"80pt\"/><fo:table-body><fo:table-row>" +
            cell(blocks("a", c.firstCell), c.nested == Nested::First) +
            cell(blocks("b", c.beforeAnchor) + "<fo:block>anchor<fo:float float=\"before\"><fo:block>f0</fo:block>" +
                     blocks("f", c.floatLines - 1) + "</fo:float></fo:block><fo:block>c1</fo:block>",
                 c.nested == Nested::Second) +
            "</fo:table-row></fo:table-body></fo:table><fo:block>tail</fo:block>"));
        const std::string shape = std::to_string(c.lead) + " " + std::to_string(c.firstCell) + " " +
                                  std::to_string(c.beforeAnchor) + " " + std::to_string(c.floatLines) + " " +
                                  std::to_string(int(c.nested));
        ASSERT_LT(formatted.pages.size(), 10u) << shape;
        int anchorPage = -1;
        int floatPage = -1;
        for (std::size_t p = 0; p < formatted.pages.size(); ++p)
            for (const std::string& word : pageWords(formatted.pages[p])) {
                if (word == "anchor")
                    anchorPage = int(p);
                if (word == "f0")
                    floatPage = int(p);
            }
        ASSERT_GE(anchorPage, 0) << shape;
        EXPECT_GE(floatPage, anchorPage) << shape;
        EXPECT_LE(floatPage, anchorPage + 1) << shape;
        const auto shown = allWords(formatted);
        for (const std::string word : {"l1", "a1", "b1", "anchor", "f0", "c1", "tail"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), word == "l1" ? c.lead : 1) << shape << word;
    }
}

// A page float kept with its anchor, at the end of a list item's paragraph that runs on into the second column
// above the page's footnotes: the float's break takes the anchor's line out of the paragraph, which is still open,
// and broke before the whole paragraph, the end of the finished content lying before it. Mended: the paragraph
// stood in the first column past the foot, over the footnotes, and the second column stayed empty. Its lines now
// stand within the columns, above the footnotes.
TEST(PageFloat, AKeptFloatAtTheEndOfAParagraphGoingOnIntoTheNextColumnLeavesItsLinesInTheColumns)
{
    // One word a line in columns 96pt wide; the three footnotes take the foot of the page.
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"fo( font-family="DejaVu Serif" font-size="12pt" line-height="1.2"><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="page" page-width="260pt" page-height="320pt" margin="30pt">)fo"
        R"fo(<fo:region-body column-count="2" column-gap="8pt"/></fo:simple-page-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)fo"
        R"fo(<fo:list-block provisional-distance-between-starts="18pt" provisional-label-separation="4pt">)fo"
        R"fo(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>•</fo:block>)fo"
        R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block> </fo:block>)fo"
        R"fo(<fo:block> <fo:footnote><fo:inline>[2]</fo:inline><fo:footnote-body>)fo"
        R"fo(<fo:block start-indent="0pt" end-indent="0pt">[2]</fo:block></fo:footnote-body>)fo"
        R"fo(</fo:footnote> <fo:footnote><fo:inline>[3]</fo:inline><fo:footnote-body>)fo"
        R"fo(<fo:block start-indent="0pt" end-indent="0pt">[3]</fo:block></fo:footnote-body>)fo"
        R"fo(</fo:footnote> </fo:block></fo:list-item-body></fo:list-item>)fo"
        R"fo(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>•</fo:block>)fo"
        R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()">)fo"
        R"fo(<fo:block> w0242 w0243 w0244 w0245 w0246</fo:block><fo:block>w0247 w0248 w0249 <fo:footnote>)fo"
        R"fo(<fo:inline>[5]</fo:inline><fo:footnote-body>)fo"
        R"fo(<fo:block start-indent="0pt" end-indent="0pt">[5] w0251</fo:block></fo:footnote-body></fo:footnote>)fo"
        R"fo(</fo:block></fo:list-item-body></fo:list-item>)fo"
        R"fo(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>•</fo:block>)fo"
        R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()">)fo"
        R"fo(<fo:block language="de">w0252 w0253 w0254 w0255 w0256 w0257 w0258 w0259 w0260 w0261 w0262 w0263)fo"
        R"fo( w0264 w0265 w0266 w0267 w0268 w0269 w0270 w0271 w0272 )fo"
        R"fo(<fo:float kzn:float-y="before" kzn:float-reference="page" kzn:float-move="keep">)fo"
        R"fo(<fo:block-container start-indent="0pt" end-indent="0pt" padding="2pt"><fo:block />)fo"
        R"fo(</fo:block-container></fo:float></fo:block></fo:list-item-body></fo:list-item></fo:list-block>)fo"
        R"fo(</fo:flow></fo:page-sequence></fo:root>)fo";
    const auto formatted = formatFloats(xml);
    ASSERT_FALSE(formatted.pages.empty());
    for (const Area* page : formatted.pages)
        for (const Area* column : areasNamed(page, name::ColumnRef)) {
            const auto notes = areasNamed(page, name::FootnoteRef);
            float foot = pageBottom(column);
            for (const Area* footnotes : notes)
                if (!areasNamed(footnotes, name::Line).empty())
                    foot = std::min(foot, pageTop(footnotes));
            for (const Area* flow : areasNamed(column, name::NormalFlowRef))
                for (const Area* line : areasNamed(flow, name::Line))
                    EXPECT_LE(pageBottom(line), foot + 0.01f) << lineText(line);
        }
    const auto shown = allWords(formatted);
    for (const char* word : {"w0242", "w0249", "w0251", "w0252", "w0271", "w0272"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// An after page float kept with its anchor's line, behind a column float on that line that goes on to the next
// column: the page float may not pass it, so it took the line on to the next page, where the column float went on
// again and the line, now the first thing of its page, was taken on once more, page after page, until the
// re-layouts were given up (14850). Mended: at the top of its page the line stays and the float goes on alone.
TEST(PageFloat, AKeptPageFloatHeldBackByAColumnFloatLeavesNoEmptyPages)
{
    std::string words;
    for (int i = 1; i <= 60; ++i)
        words += "a" + std::to_string(i) + " ";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"fo( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="page" page-width="400pt" page-height="160pt" margin="20pt">)fo"
        R"fo(<fo:region-body column-count="3" column-gap="10pt"/></fo:simple-page-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:block>)fo" +
        words +
        R"fo(</fo:block><fo:block>b1 )fo"
        R"fo(<fo:float kzn:float-y="after" kzn:float-reference="column" kzn:float-move="keep">)fo"
        R"fo(<fo:block-container height="20pt"><fo:block>c1</fo:block></fo:block-container></fo:float>)fo"
        R"fo(<fo:float kzn:float-y="after" kzn:float-reference="page" kzn:float-move="keep">)fo"
        R"fo(<fo:block-container height="30pt"><fo:block>p1</fo:block></fo:block-container></fo:float>)fo"
        R"fo(</fo:block></fo:flow></fo:page-sequence></fo:root>)fo";
    const auto formatted = formatFloats(xml);
    EXPECT_TRUE(std::none_of(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
        return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
    }));
    ASSERT_LE(formatted.pages.size(), 3u);
    for (const Area* page : formatted.pages)
        EXPECT_FALSE(pageWords(page).empty());
    const auto shown = allWords(formatted);
    EXPECT_EQ(shown.size(), 63u);
    for (const char* word : {"a60", "b1", "c1", "p1"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A float taller than every column stays where it stands, overflowing, even beside the floats of its column: sent
// on, it came back with a kept column float of the same paragraph on every page, and the pages went on empty until
// the re-layouts were given up.
TEST(PageFloat, AFloatTallerThanItsColumnBesideAKeptColumnFloatStaysOverflowing)
{
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"fo( font-family="Liberation Mono" font-size="10pt" line-height="13pt"><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="first" page-width="300pt" page-height="842pt" margin="20pt">)fo"
        R"fo(<fo:region-body column-count="2" column-gap="12pt"/></fo:simple-page-master>)fo"
        R"fo(<fo:simple-page-master master-name="odd" page-width="420pt" page-height="420pt" margin="10pt">)fo"
        R"fo(<fo:region-body column-count="3" column-gap="12pt"/></fo:simple-page-master>)fo"
        R"fo(<fo:simple-page-master master-name="even" page-width="595pt" page-height="420pt" margin="10pt">)fo"
        R"fo(<fo:region-body/></fo:simple-page-master>)fo"
        R"fo(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)fo"
        R"fo(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="pages" initial-page-number="5">)fo"
        R"fo(<fo:flow flow-name="xsl-region-body"><fo:block>a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 )fo"
        R"fo(<fo:float kzn:float-y="after"><fo:block-container height="1000pt"><fo:block>t1</fo:block>)fo"
        R"fo(</fo:block-container></fo:float> b0 b1 b2 b3 b4 b5 b6 b7 b8 b9 )fo"
        R"fo(<fo:float kzn:float-y="after" kzn:float-reference="column" kzn:float-move="keep">)fo"
        R"fo(<fo:block>c1 c2</fo:block></fo:float></fo:block></fo:flow></fo:page-sequence></fo:root>)fo";
    const auto formatted = formatFloats(xml);
    ASSERT_LE(formatted.pages.size(), 3u);
    for (const Area* page : formatted.pages)
        EXPECT_FALSE(pageWords(page).empty());
    const auto shown = allWords(formatted);
    EXPECT_EQ(shown.size(), 23u);
    for (const char* word : {"a0", "b9", "t1", "c2"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    EXPECT_EQ(
        std::count_if(formatted.errors.begin(), formatted.errors.end(),
                      [](const ZuError& e) { return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow); }),
        1);
}

// A before float kept with its anchor in the second row of a table, inside a block kept together within the page
// that is taller than the page and stands in a list item's body: the break before the anchor cannot fall inside
// the kept block and went before it, at the top of the page, leaving the page empty and meeting the float the same
// way on the next page, page after page. Where the kept block leads its page the keep gives way, and the float
// follows its anchor.
TEST(PageFloat, AKeptFloatInABlockKeptTogetherThatLeadsItsPageLeavesNoEmptyPages)
{
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"fo(><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="page" page-width="360pt" page-height="240pt" margin="37pt">)fo"
        R"fo(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)fo"
        R"fo(<fo:list-block><fo:list-item><fo:list-item-label/><fo:list-item-body start-indent="body-start()">)fo"
        R"fo(<fo:block margin-left="28pt" keep-together.within-page="always"><fo:table><fo:table-body>)fo"
        R"fo(<fo:table-row><fo:table-cell padding="2pt"><fo:block-container width="72pt">)fo"
        R"fo(<fo:block start-indent="0pt" font-size="9pt">)fo" +
        numberedWords("sf2w", 45, 29) +
        R"fo(</fo:block></fo:block-container></fo:table-cell></fo:table-row>)fo"
        R"fo(<fo:table-row><fo:table-cell border="0.5pt solid black"><fo:block>)fo" +
        numberedWords("tc4w", 7, 6) +
        R"fo( <fo:float float="before" kzn:float-move="keep"/></fo:block></fo:table-cell></fo:table-row>)fo"
        R"fo(</fo:table-body></fo:table></fo:block></fo:list-item-body></fo:list-item></fo:list-block>)fo"
        R"fo(</fo:flow></fo:page-sequence></fo:root>)fo";
    const Deadline deadline("a kept float in a kept block leading its page", std::chrono::seconds(60));
    const auto formatted = formatFloats(xml);
    EXPECT_LE(formatted.pages.size(), 3u);
    const auto shown = allWords(formatted);
    EXPECT_EQ(shown.size(), 35u);
    for (const char* word : {"sf2w45", "sf2w73", "tc4w7", "tc4w12"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// The same with the keep on the table row that holds the anchor, or on its cell, in the cell's second block: the
// break before the anchor cannot fall inside the row, and went before it at the top of the page, page after page,
// until the re-layouts were given up as stalled (17 empty pages and an overflow of the page sequence). The row leads
// its page as the first block it begins with does, also where the cell opens with a list or a table, and the float
// then follows its anchor. A row after the table's header leads its page where the header does: the break went
// before the row, and each next page repeated the header before it (36 pages, the header alone on each). So does a
// row after the table's footer, which stands right after the header while the table is laid out (16 empty pages).
TEST(PageFloat, AKeptFloatInATableRowKeptTogetherThatLeadsItsPageLeavesNoEmptyPages)
{
    const std::string words = numberedWords("aw", 1, 40);
    const char* kept = R"fo( keep-together.within-page="always")fo";
    const std::string header = "<fo:table-header><fo:table-row><fo:table-cell><fo:block>th1</fo:block></fo:table-cell>"
                               "</fo:table-row></fo:table-header>";
    const std::string footer = "<fo:table-footer><fo:table-row><fo:table-cell><fo:block>tf1</fo:block></fo:table-cell>"
                               "</fo:table-row></fo:table-footer>";
    const struct
    {
        const char* what;
        const char* rowKeep;
        const char* cellKeep;
        std::string first;
        std::string groups = "";
        std::size_t shown = 48;
    } cases[] = {
        {"a block, the row kept", kept, "", "<fo:block>" + words + "</fo:block>"},
        {"a block, the cell kept", "", kept, "<fo:block>" + words + "</fo:block>"},
        {"a block after the table's header", kept, "", "<fo:block>" + words + "</fo:block>", header, 49},
        {"a block after the table's footer", kept, "", "<fo:block>" + words + "</fo:block>", footer, 49},
        {"a list", kept, "",
         R"fo(<fo:list-block><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block/>)fo"
         R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
             words + "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"},
        {"a table", kept, "",
         "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>" + words +
             "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"fo(><fo:layout-master-set>)fo"
            R"fo(<fo:simple-page-master master-name="page" page-width="360pt" page-height="240pt" margin="37pt">)fo"
            R"fo(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)fo"
            R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:table>)fo" +
            c.groups + "<fo:table-body><fo:table-row" + c.rowKeep + "><fo:table-cell" + c.cellKeep + ">" + c.first +
            "<fo:block>" + numberedWords("tc", 1, 6) +
            R"fo( <fo:float float="before" kzn:float-move="keep"><fo:block-container height="130pt"><fo:block>fl1)fo"
            R"fo(</fo:block></fo:block-container></fo:float></fo:block></fo:table-cell></fo:table-row>)fo"
            R"fo(</fo:table-body></fo:table><fo:block>after</fo:block></fo:flow></fo:page-sequence></fo:root>)fo";
        const Deadline deadline("a kept float in a kept row leading its page", std::chrono::seconds(60));
        const auto formatted = formatFloats(xml);
        EXPECT_LE(formatted.pages.size(), 2u);
        const auto shown = allWords(formatted);
        EXPECT_EQ(shown.size(), c.shown);
        for (const char* word : {"aw1", "aw40", "tc6", "fl1", "after"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
        EXPECT_TRUE(std::none_of(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        }));
    }
}

// A before float anchored in a table cell whose table repeats its header: below the float the page held no more
// than the header, so each page kept the header alone and sent the row and the float on, and the pages that
// repeated it counted as progress, the words of the header being carried on. Formatting now ends, every word once.
// Mended: the cut gave the cell's rest, with the float's anchor, to the next page before the float went on, and the
// float went on after it to take the same room there: every page after the second held the header alone (65
// pages). Carried on so, the float stays on the page its anchor left, and the cell goes on below the next header.
// The second float leaves room for the anchor's line without its half-leading, and none with it: weighed without
// it, the float went on again from every page (65 pages). The third float's anchor follows a footnote's citation:
// the footnote went on with its line and left the page's footnote area empty, which was taken for content kept
// there, so the float went on again from every page (46 pages).
TEST(PageFloat, ABeforeFloatInACellBelowARepeatedTableHeaderEnds)
{
    struct Case
    {
        const char* name;
        const char* floatBlock;
        int floatWords;
        const char* beforeAnchor;
    };
    const char* citation = R"fo( <fo:footnote><fo:inline>8</fo:inline><fo:footnote-body><fo:block font-size="8pt">)fo"
                           R"fo(fn8w1 fn8w2 fn8w3</fo:block></fo:footnote-body></fo:footnote>)fo";
    for (const Case& c :
         {Case{"a float leaving no line", "<fo:block>", 51, ""},
          Case{"a float leaving a line without its leading", R"(<fo:block padding-before="11pt">)", 50, ""},
          Case{"a float after a footnote's citation", R"(<fo:block padding-before="15pt">)", 50, citation}}) {
        SCOPED_TRACE(c.name);
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"fo( font-family="DejaVu Sans" line-height="14pt"><fo:layout-master-set>)fo"
            R"fo(<fo:simple-page-master master-name="page" page-width="360pt" page-height="240pt" margin="50pt">)fo"
            R"fo(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)fo"
            R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:table>)fo"
            R"fo(<fo:table-header><fo:table-cell padding="2pt"><fo:block>th2w2</fo:block></fo:table-cell>)fo"
            R"fo(</fo:table-header><fo:table-body><fo:table-cell><fo:block>tc27w7 tc27w8 )fo"
            R"fo(<fo:footnote><fo:inline>7</fo:inline><fo:footnote-body><fo:block font-size="8pt">)fo" +
            numberedWords("fn7w", 9, 81) + R"fo(</fo:block></fo:footnote-body></fo:footnote> )fo" +
            numberedWords("tc27w", 9, 22) + c.beforeAnchor + R"fo( <fo:float float="before">)fo" + c.floatBlock +
            numberedWords("fl9w", 1, c.floatWords) +
            R"fo(</fo:block></fo:float> tc27w32 tc27w33</fo:block></fo:table-cell></fo:table-body></fo:table>)fo"
            R"fo(</fo:flow></fo:page-sequence></fo:root>)fo";
        const Deadline deadline("a before float below a repeated table header", std::chrono::seconds(60));
        const auto formatted = formatFloats(xml);
        EXPECT_LE(formatted.pages.size(), 4u);
        const auto shown = allWords(formatted);
        std::vector<std::string> once = {"tc27w7", "tc27w30", "tc27w33", "fn7w9", "fn7w89", "fl9w1", "fl9w50"};
        if (*c.beforeAnchor)
            once.insert(once.end(), {"fn8w1", "fn8w3"});
        for (const std::string& word : once)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// The same float beside a cell whose row sets a long footnote in the cell before it: kept on the page its anchor
// left, with the header, the page after it was laid out again for the float kept, and that cut the row there again
// and gave the anchor on once more, to the page after. Mended: the float then went on from the page it was kept on,
// as its anchor no longer stood on the page it went to, and that page held the table's header alone.
TEST(PageFloat, ABeforeFloatKeptBelowARepeatedTableHeaderStaysWhenItsAnchorGoesOnTwoPages)
{
    const std::string cell = R"fo(<fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block>)fo";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"fo( font-family="DejaVu Sans" font-size="10pt" line-height="1.4"><fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="page" page-width="360pt" page-height="240pt" margin="21pt">)fo"
        R"fo(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)fo"
        R"fo(<fo:table table-layout="fixed" width="100%" border-collapse="separate"><fo:table-header>)fo" +
        cell + R"fo(th1w1</fo:block></fo:table-cell></fo:table-header><fo:table-body><fo:table-row>)fo" + cell +
        numberedWords("tc10w", 1, 6) + "</fo:block></fo:table-cell></fo:table-row><fo:table-row>" + cell +
        numberedWords("tc11w", 1, 7) +
        R"fo(<fo:footnote><fo:inline font-size="6pt">1</fo:inline><fo:footnote-body><fo:block font-size="8pt">)fo" +
        numberedWords("fn1w", 1, 102) + R"fo(</fo:block><fo:block font-size="8pt">)fo" + numberedWords("fn2w", 1, 20) +
        "</fo:block></fo:footnote-body></fo:footnote> " + numberedWords("tc11w", 8, 14) +
        "</fo:block></fo:table-cell>" + cell + numberedWords("tc12w", 1, 4) +
        R"fo(<fo:footnote><fo:inline font-size="6pt">2</fo:inline><fo:footnote-body><fo:block font-size="8pt">)fo" +
        numberedWords("fn3w", 1, 10) + "</fo:block></fo:footnote-body></fo:footnote> " + numberedWords("tc12w", 5, 11) +
        R"fo( <fo:float float="before"><fo:block>)fo" + numberedWords("fl2w", 1, 108) + "</fo:block></fo:float> " +
        numberedWords("tc12w", 16, 22) + "</fo:block></fo:table-cell>" + cell + numberedWords("tc13w", 1, 9) +
        "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    const Deadline deadline("a before float kept below a repeated table header", std::chrono::seconds(60));
    const auto formatted = formatFloats(xml);
    for (std::size_t p = 0; p < formatted.pages.size(); ++p) {
        const auto words = pageWords(formatted.pages[p]);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const std::string& w) { return w != "th1w1"; }))
            << "page " << p + 1 << " holds the header alone";
    }
    const auto shown = allWords(formatted);
    for (const char* word : {"tc10w1", "tc11w21", "tc12w1", "tc12w15", "tc12w37", "tc13w9", "fn1w102", "fn2w20",
                             "fn3w10", "fl2w1", "fl2w108"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// What a float with a block side becomes: dropped whole by "hide", laid out in line inside another page float,
// and an absolute float of its page otherwise.
TEST(PageFloat, HiddenAndNestedFloats)
{
    struct Case
    {
        std::string content;
        std::size_t floats;
        long innerWords;
    } cases[] = {
        {"<fo:block>a1" + pageFloat("kzn:float-y=\"before\" kzn:float-move=\"hide\"", "Inner") + "</fo:block>", 0, 0},
        {"<fo:block>a1<fo:float kzn:float-reference=\"page\" kzn:float-y=\"before\"><fo:block>Outer" +
             pageFloat("kzn:float-y=\"after\"", "Inner") + "</fo:block></fo:float></fo:block>",
         1, 1},
        {"<fo:block>a1" + pageFloat("kzn:float-y=\"after\"", "Inner") + "</fo:block>", 1, 1},
    };
    for (const Case& c : cases) {
        const auto formatted = formatFloats(floatDocument(c.content));
        ASSERT_EQ(formatted.pages.size(), 1u) << c.content;
        EXPECT_EQ(areasNamed(formatted.pages[0], name::AbsoluteFloat).size(), c.floats) << c.content;
        const auto shown = allWords(formatted);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Inner"), c.innerWords) << c.content;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "a1"), 1) << c.content;
    }
}

// An after float in a run of columns that a span closes stands on the column's footnotes, not over them (mended:
// the flow of the closed run reached down to the column's foot, over its footnotes, and the float at its foot stood
// on the footnotes' lines).
TEST(PageFloat, AnAfterFloatAboveASpanStandsOnTheColumnFootnotes)
{
    const auto formatted = formatFloats(inTwoColumns(floatDocument(
        "<fo:block>" + numberedWords("a", 1, 4) +
            "<fo:footnote kzn:footnote-position=\"column\"><fo:inline>n</fo:inline><fo:footnote-body><fo:block>N1 N2"
            "</fo:block></fo:footnote-body></fo:footnote> b1 <fo:float kzn:float-y=\"after\"><fo:block-container "
            "height=\"40pt\"><fo:block>Tall</fo:block></fo:block-container></fo:float> b2</fo:block>"
            "<fo:block span=\"all\">s1 s2 s3</fo:block>",
        400)));
    EXPECT_TRUE(formatted.errors.empty());
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
    const auto notes = areasNamed(formatted.pages[0], name::FootnoteRef);
    ASSERT_EQ(floats.size(), 1u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_LE(pageBottom(floats[0]), pageTop(notes[0]) + 0.01f);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a4", "b1", "b2", "Tall", "N1", "N2", "s1", "s3"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Columns balanced above a span, the last holding an after float of its own flow and the footnotes of the set
// below it, are as tall as that column's text, float and footnotes together (mended: with a float in its flow the
// column's footnotes were left out of its content, so the float's padding sufficed to set it over the last line).
TEST(PageFloat, BalancedColumnsCountTheFootnotesBelowAColumnWithAnAfterFloat)
{
    for (const char* padding : {"0pt", "2pt", "6pt"}) {
        SCOPED_TRACE(padding);
        const auto formatted = formatFloats(inTwoColumns(floatDocument(
            "<fo:block>a1 a2 a3 a4 a5 a6 a7 a8 a9 a10<fo:footnote kzn:footnote-position=\"column\"><fo:inline>n"
            "</fo:inline><fo:footnote-body><fo:block>N1</fo:block></fo:footnote-body></fo:footnote> a11</fo:block>"
            "<fo:block><fo:float kzn:float-y=\"after\"><fo:block-container padding=\"" +
                std::string(padding) +
                "\"><fo:block>Foot</fo:block></fo:block-container></fo:float> b1</fo:block>"
                "<fo:block span=\"all\"/>",
            245)));
        ASSERT_EQ(formatted.pages.size(), 1u);
        const auto floats = areasNamed(formatted.pages[0], name::AbsoluteFloat);
        ASSERT_EQ(floats.size(), 1u);
        // The lines of the float's own flow end above it.
        const Area* flow = floats[0]->getParentArea();
        ASSERT_TRUE(flow);
        for (const Area* line : areasNamed(flow, name::Line)) {
            if (line->getContainingReferenceArea() == flow) {
                EXPECT_LE(pageBottom(line), pageTop(floats[0]) + 0.01f) << lineText(line);
            }
        }
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "a11", "b1", "Foot", "N1"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// The rest of a footnote cut over pages comes to a page whose text has ended, where the before floats anchored in
// the last line, which found no room on the page before, stand at the head: the rest is cut below them and goes
// on, for a page float as for a column float (mended: the footnotes were weighed against the text alone, which was
// none, took the whole body and stood over the floats).
TEST(PageFloat, TheRestOfAFootnoteOnAPageWithoutTextStandsBelowTheFloatsAtItsHead)
{
    std::string note;
    for (int i = 1; i <= 12; ++i)
        note += "<fo:block>n" + std::to_string(i) + "</fo:block>";
    for (const char* reference : {"page", "column"}) {
        const std::string top = std::string("kzn:float-y=\"before\" kzn:float-reference=\"") + reference + "\"";
        std::string content =
            "<fo:block>" + numberedWords("a", 1, 4) + footnote("1", note) + " " + numberedWords("a", 5, 10) + " ";
        for (const char* text : {"Top1", "Top2"})
            content += "<fo:float " + top + "><fo:block>" + text + "</fo:block></fo:float>";
        const auto formatted = formatFloats(floatDocument(content + "</fo:block>"));
        ASSERT_GE(formatted.pages.size(), 3u) << reference;
        for (std::size_t i = 0; i < formatted.pages.size(); ++i)
            for (const Area* floatArea : areasNamed(formatted.pages[i], name::AbsoluteFloat))
                for (const Area* notes : areasNamed(formatted.pages[i], name::FootnoteRef))
                    EXPECT_LE(pageBottom(floatArea), pageTop(notes) + 0.01f) << reference << ", page " << i + 1;
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "a10", "n1", "n7", "n12", "Top1", "Top2"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << reference << ": " << word;
    }
}

// A page float taller than its page stands alone on the page it goes on to, overflowing from the head of the body:
// the rest of a footnote cut on the page before, carried on to that page, goes on to the next one (mended: it stood
// at the foot of the page, under the float's lines).
TEST(PageFloat, TheRestOfAFootnoteGoesOnPastAPageFloatTallerThanThePage)
{
    std::string note;
    for (int i = 1; i <= 12; ++i)
        note += "<fo:block>n" + std::to_string(i) + "</fo:block>";
    const std::string tall = "<fo:float kzn:float-reference=\"page\" kzn:float-y=\"after\"><fo:block-container "
                             "height=\"150pt\"><fo:block>Tall</fo:block></fo:block-container></fo:float>";
    const auto formatted = formatFloats(
        floatDocument("<fo:block>" + numberedWords("a", 1, 4) + footnote("1", note) + " " + numberedWords("a", 5, 8) +
                      " " + tall + "</fo:block><fo:block>" + numberedWords("b", 1, 12) + "</fo:block>"));
    const Area* floatPage = nullptr;
    for (const Area* page : formatted.pages)
        if (!areasNamed(page, name::AbsoluteFloat).empty())
            floatPage = page;
    ASSERT_TRUE(floatPage);
    EXPECT_TRUE(areasNamed(floatPage, name::Footnote).empty()) << pageWords(floatPage).back();
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a8", "b12", "n1", "n5", "n12", "Tall"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A column float cited in a table cell that its page cannot hold waits on the next page, which a later table's row
// has begun when a float of a cell laid out after that row is placed on this page: that float lays its cell out
// again, and the take-back that removes the next page brings the waiting float back to this page's column, whose
// relocation carries it on again (mended: it went with the next page's column while its object, before the restart,
// was not made again, and its words were lost).
TEST(PageFloat, AColumnFloatWaitingOnAPageThatACellsReLayoutTakesBackIsNotLost)
{
    const auto cell = [](const std::string& content, const std::string& attributes = " padding=\"2pt\"") {
        return "<fo:table-cell" + attributes + ">" + content + "</fo:table-cell>";
    };
    const auto row = [&](const std::string& content) {
        return "<fo:table-row>" + cell("<fo:block>" + content + "</fo:block>") + "</fo:table-row>";
    };
    const std::string columnFloat = "<fo:float kzn:float-y=\"after\" kzn:float-reference=\"column\"><fo:block>";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="page" page-width="360pt" page-height="240pt" )"
        R"(margin="24pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:table><fo:table-body>)" +
        row("tc1w5") + row("tc2w4") +
        row(" " + columnFloat + numberedWords("fl1w", 1, 116) + "</fo:block></fo:float> " +
            numberedWords("tc3w", 4, 18)) +
        row("tc4w2") + "</fo:table-body></fo:table><fo:block space-before=\"10pt\" space-after=\"7pt\">" +
        numberedWords("p3w", 4, 11) + "</fo:block><fo:table table-layout=\"fixed\"><fo:table-body>" +
        cell("<fo:block>" + numberedWords("tc5w", 2, 12) + "</fo:block>") +
        cell(" " + columnFloat + "fl3w57</fo:block></fo:float> ", "") + cell("", "") +
        "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    const auto formatted = formatFloats(xml);
    EXPECT_TRUE(formatted.errors.empty());
    const auto shown = allWords(formatted);
    for (const char* word : {"fl1w1", "fl1w116", "fl3w57", "tc3w21", "tc5w13"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A float that a take-back reaching the page's flow from a table cell brings back from the flow's later piece comes
// back so once. Without that, a round of re-layouts took the next page back from a cell and laid it out again from
// its top, a float sent on to that page each time was brought back every time, and formatting never ended.
TEST(PageFloat, AFloatBroughtBackFromTheNextPageByACellsTakeBackComesBackOnce)
{
    const auto block = [](const std::string& content) { return "<fo:block>" + content + "</fo:block>"; };
    const auto footnote = [&](const char* citation, const std::string& body) {
        return std::string("<fo:footnote><fo:inline>") + citation + "</fo:inline><fo:footnote-body>" + block(body) +
               "</fo:footnote-body></fo:footnote>";
    };
    const auto cell = [](const std::string& content, const std::string& attributes = "") {
        return "<fo:table-cell" + attributes + ">" + content + "</fo:table-cell>";
    };
    const auto row = [](const std::string& cells) { return "<fo:table-row>" + cells + "</fo:table-row>"; };
    const std::string item =
        R"(<fo:list-block><fo:list-item><fo:list-item-label></fo:list-item-label>)"
        "<fo:list-item-body start-indent=\"body-start()\">" +
        block("li2w1 " + block("fl1w2") + " " + numberedWords("li2w", 9, 12) + " " + footnote(" ", "fn1w11") +
              " li2w23 li2w24 " + block(numberedWords("sf1w", 7, 14)) + " " + numberedWords("li2w", 34, 27)) +
        "</fo:list-item-body></fo:list-item></fo:list-block>";
    const std::string paragraphs =
        block(R"(p2w11 p2w12 <fo:float float="before" kzn:float-move="next"></fo:float> p2w14 p2w15 )" +
              footnote("2", "fn2w6") + " " + numberedWords("p2w", 16, 9) + " " + footnote("3", "fn3w13") + " p2w25") +
        block("p4w14 " + footnote(" ", "fn4w1") + " " + numberedWords("p4w", 15, 17) +
              R"( <fo:float kzn:float-y="before"></fo:float> )" + numberedWords("p4w", 32, 39)) +
        block("bc2w6");
    const std::string table =
        R"(<fo:table table-layout="fixed"><fo:table-header>)" + cell(block("th4w1")) +
        "</fo:table-header><fo:table-body>" +
        row(cell(block("tc3w1 " + footnote(" ", "fn5w12") + " " + numberedWords("tc3w", 2, 14) + " " +
                       footnote(" ", "fn6w7") + " " + numberedWords("tc3w", 16, 20) + " " + footnote(" ", "fn7w4") +
                       " " + numberedWords("tc3w", 36, 5)))) +
        row(cell("", R"( number-rows-spanned="3")") + cell(block(numberedWords("tc7w", 4, 4)))) +
        row(cell(block(numberedWords("tc8w", 2, 15) + " " + footnote(" ", "fn8w13") + " " +
                       numberedWords("tc8w", 17, 19))) +
            cell(block(" " + footnote(" ", "fn9w2") + " ")) +
            cell(block(numberedWords("tc10w", 1, 20) + " " + footnote(" ", "fn10w8") + " " +
                       numberedWords("tc10w", 21, 6) +
                       R"( <fo:float kzn:float-y="before" kzn:float-reference="column"></fo:float>   )"))) +
        row(cell(block(" "))) + "</fo:table-body></fo:table>";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="DejaVu Serif" line-height="1.4"><fo:layout-master-set><fo:simple-page-master )"
        R"(master-name="page" margin="33pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)" +
        item + paragraphs + table + "</fo:flow></fo:page-sequence></fo:root>";
    const Deadline deadline("a float brought back from the next page by a cell's take-back", std::chrono::seconds(180));
    const auto formatted = formatFloats(xml);
    const auto shown = allWords(formatted);
    for (const char* word :
         {"li2w1", "fl1w2", "li2w60", "sf1w20", "p2w11", "p2w25",  "fn2w6", "fn3w13", "p4w14",   "p4w70", "fn4w1",
          "bc2w6", "tc3w1", "tc3w40", "fn7w4",  "tc7w7", "tc8w35", "fn9w2", "tc10w1", "tc10w26", "fn10w8"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}
} // namespace
} // namespace GyrEngine::testing
