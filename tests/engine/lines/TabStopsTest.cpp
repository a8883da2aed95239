// Tab stops: the stop list of a line, the stop after a position, and the tabs that wait for the text they align.
#include "LineMarksFixture.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

constexpr float tolerance = 0.01f;

// A space exactly `points` wide.
std::string gap(int points)
{
    return "<fo:leader leader-pattern=\"space\" leader-length=\"" + std::to_string(points) + "pt\"/>";
}

std::string block(const std::string& attributes, const std::string& content)
{
    return "<fo:block linefeed-treatment=\"preserve\" " + attributes + ">" + content + "</fo:block>";
}

// The text area that follows the n-th tab of a line (0 for the first).
TextArea* afterTab(const MarkedLine& line, int n)
{
    for (std::size_t i = 0; i + 1 < line.texts.size(); ++i)
        if (line.texts[i]->getText().startsWith(u"\t") && n-- == 0)
            return line.texts[i + 1];
    return nullptr;
}

struct StartStopCase
{
    const char* stops;
    int before; // points of content before the tab
    float expected;
};

class StartStops : public ::testing::TestWithParam<StartStopCase>
{
};

TEST_P(StartStops, TheTextAfterATabStartsAtTheNextStop)
{
    const StartStopCase& c = GetParam();
    MarkedDocument doc(block(std::string("kzn:tab-stops=\"") + c.stops + "\"", gap(c.before) + "<kzn:tab/>x"));
    ASSERT_EQ(doc.lines.size(), 1u);
    TextArea* x = afterTab(doc.lines[0], 0);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(startOf(x), c.expected, tolerance) << c.stops << " after " << c.before;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartStops,
                         ::testing::Values(
                             // Every 36pt: content ending at 40pt goes on at 72pt.
                             StartStopCase{"36pt", 0, 36.0f}, StartStopCase{"36pt", 40, 72.0f},
                             StartStopCase{"36pt", 80, 108.0f},
                             // A first stop at 1in, then every half inch.
                             StartStopCase{"1in 0.5in", 10, 72.0f}, StartStopCase{"1in 0.5in", 80, 108.0f},
                             StartStopCase{"1in 0.5in", 110, 144.0f},
                             // Content that reaches a stop exactly goes on to the next one.
                             StartStopCase{"36pt", 36, 72.0f}));

TEST(TabStops, AnIndentedFirstLineKeepsTheStopsOfTheOtherLines)
{
    MarkedDocument doc(block("kzn:tab-stops=\"36pt\" text-indent=\"20pt\"", "<kzn:tab/>x\n<kzn:tab/>y"));
    ASSERT_EQ(doc.lines.size(), 2u);
    TextArea* x = afterTab(doc.lines[0], 0);
    TextArea* y = afterTab(doc.lines[1], 0);
    ASSERT_TRUE(x && y);
    // The first line starts 20pt in: its tab is 16pt wide, and both texts stand 36pt from the block's edge.
    EXPECT_NEAR(startOf(x), 16.0f, tolerance);
    EXPECT_NEAR(startOf(y), 36.0f, tolerance);
}

TEST(TabStops, ADecimalStopLinesUpTheDecimalPoints)
{
    MarkedDocument doc(
        block("kzn:tab-stops=\"decimal 80pt\"", "A<kzn:tab/>12.5\nBB<kzn:tab/>7.25\nC<kzn:tab/>1234.125"));
    ASSERT_EQ(doc.lines.size(), 3u);
    for (const MarkedLine& line : doc.lines) {
        TextArea* number = afterTab(line, 0);
        ASSERT_NE(number, nullptr) << line.text;
        EXPECT_NEAR(positionOfCharacter(number, u'.'), 80.0f, tolerance) << line.text;
    }
}

TEST(TabStops, TheAlignmentCharacterCanBeAnother)
{
    MarkedDocument doc(block("kzn:tab-stops=\"decimal 80pt\" kzn:tab-alignment-character=\",\"", "A<kzn:tab/>12,5"));
    TextArea* number = afterTab(doc.lines.at(0), 0);
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(positionOfCharacter(number, u','), 80.0f, tolerance);
}

TEST(TabStops, AnEndStopEndsTheTextThereAndATextTooWideKeepsTheTabAtNoWidth)
{
    MarkedDocument doc(block("kzn:tab-stops=\"end 100pt\"", "<kzn:tab/>123\n" + gap(90) + "<kzn:tab/>123"));
    ASSERT_EQ(doc.lines.size(), 2u);
    TextArea* fits = afterTab(doc.lines[0], 0);
    TextArea* passes = afterTab(doc.lines[1], 0);
    ASSERT_TRUE(fits && passes);
    EXPECT_NEAR(endOf(fits), 100.0f, tolerance);
    EXPECT_NEAR(startOf(passes), 90.0f, tolerance);
}

TEST(TabStops, ACentreStopCentresTheText)
{
    MarkedDocument doc(block("kzn:tab-stops=\"center 100pt\"", "<kzn:tab/>abc"));
    TextArea* text = afterTab(doc.lines.at(0), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR((startOf(text) + endOf(text)) / 2.0f, 100.0f, tolerance);
}

TEST(TabStops, NextTabMovesTextTooWideForItsStopToTheFollowingStop)
{
    // The text is wider than twice the room before the first centre stop: it is centred on the second, on every
    // line of the block.
    const std::string wide = "mmmmmmmmmmmmmmmm";
    MarkedDocument doc(block("kzn:tab-stops=\"center 20pt center 100pt\" kzn:tab-overlap-treatment=\"next-tab\"",
                             "<kzn:tab/>" + wide + "\n<kzn:tab/>" + wide));
    ASSERT_EQ(doc.lines.size(), 2u);
    for (const MarkedLine& line : doc.lines) {
        TextArea* text = afterTab(line, 0);
        ASSERT_NE(text, nullptr);
        ASSERT_GT(endOf(text) - startOf(text), 40.0f);
        EXPECT_NEAR((startOf(text) + endOf(text)) / 2.0f, 120.0f, tolerance) << line.text;
    }
}

TEST(TabStops, AnEndOfLineStopAlignsTheLastTextToTheLineEnd)
{
    MarkedDocument doc(block("kzn:tab-stops=\"50pt end eol\"", "a<kzn:tab/>b<kzn:tab/>end"));
    const MarkedLine& line = doc.lines.at(0);
    TextArea* last = afterTab(line, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(startOf(afterTab(line, 0)), 50.0f, tolerance);
    EXPECT_NEAR(endOf(last), float(line.area->getIPDimRange().value), tolerance);
}

TEST(TabStops, TheTabElementsOwnAlignmentWinsOverTheStops)
{
    MarkedDocument doc(block("kzn:tab-stops=\"100pt\"", "<kzn:tab kzn:tab-align=\"end\"/>123"));
    TextArea* text = afterTab(doc.lines.at(0), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(endOf(text), 100.0f, tolerance);
}

TEST(TabStops, WithoutStopsTabSizeCountsSpaces)
{
    MarkedDocument wide(block("kzn:tab-stops=\"\" kzn:tab-size=\"8\"", "<kzn:tab/>x"));
    MarkedDocument narrow(block("kzn:tab-stops=\"\" kzn:tab-size=\"4\"", "<kzn:tab/>x"));
    TextArea* eight = afterTab(wide.lines.at(0), 0);
    TextArea* four = afterTab(narrow.lines.at(0), 0);
    ASSERT_TRUE(eight && four);
    EXPECT_GT(startOf(four), 0.0f);
    EXPECT_NEAR(startOf(eight), 2.0f * startOf(four), tolerance);
}

TEST(TabStops, AListWithoutStopsMakesEveryTabNoWidth)
{
    // An alignment that no length follows makes no stop.
    MarkedDocument doc(block("kzn:tab-stops=\"center\"", gap(10) + "<kzn:tab/>x"));
    TextArea* text = afterTab(doc.lines.at(0), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(startOf(text), 10.0f, tolerance);
}

TEST(TabElement, ALineWithATabStandsAtItsStartEdgeInACentredBlock)
{
    // The lines without a tab keep the block's alignment, also those that follow a tab line in its block.
    MarkedDocument doc(block("text-align=\"center\" kzn:tab-stops=\"50pt\"", "a<kzn:tab/>b\nc\nd<kzn:tab/>e") +
                       "<fo:block text-align=\"center\">f</fo:block>");
    ASSERT_EQ(doc.lines.size(), 4u);
    const ZuCommonNS::ZuName expected[] = {ZuCommonNS::name::start, ZuCommonNS::name::center, ZuCommonNS::name::start,
                                           ZuCommonNS::name::center};
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        EXPECT_EQ(doc.lines[i].area->getResolvedTextAlign(), expected[i]) << doc.lines[i].text;
}

TEST(TabElement, ALineThatATabGoesOnToStandsAtItsStartEdge)
{
    // The words put the tab on a later line of the paragraph, which finds it there.
    MarkedDocument doc("<fo:block text-align=\"center\" kzn:tab-stops=\"50pt\">aaaa bbbb cccc dddd eeee ffff gggg "
                       "hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp<kzn:tab/>q rrrr ssss tttt uuuu vvvv wwww xxxx "
                       "yyyy zzzz aaaa bbbb cccc dddd eeee ffff gggg</fo:block>",
                       "", 200);
    ASSERT_GE(doc.lines.size(), 4u);
    const auto holdsTab = [](const MarkedLine& line) { return line.text.find('\t') != std::string::npos; };
    const auto tabLine = std::find_if(doc.lines.begin() + 1, doc.lines.end(), holdsTab);
    ASSERT_NE(tabLine, doc.lines.end());
    EXPECT_EQ(tabLine->area->getResolvedTextAlign(), ZuCommonNS::name::start) << tabLine->text;
    EXPECT_NEAR(tabLine->area->getContentAlignOffset(), 0.0f, tolerance) << tabLine->text;
    EXPECT_EQ(doc.lines.back().area->getResolvedTextAlign(), ZuCommonNS::name::center);
}

TEST(TabElement, LaysOutOneTabWhateverItHolds)
{
    MarkedDocument doc(block("kzn:tab-stops=\"50pt\"", "a<kzn:tab> </kzn:tab>b"));
    const MarkedLine& line = doc.lines.at(0);
    EXPECT_EQ(line.text, "a\tb");
    EXPECT_NEAR(startOf(afterTab(line, 0)), 50.0f, tolerance);
}

} // namespace
} // namespace GyrEngine
