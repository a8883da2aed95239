// A seeded generator of documents that mix side, page and column floats of every move with keeps, page breaks,
// columns and spans: every word of the input is on the pages exactly once, and formatting ends.
#include "FloatFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace GyrEngine::testing {
namespace {

struct GeneratedDocument
{
    std::string xml;
    std::vector<std::string> words;
};

GeneratedDocument generate(unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* sides[] = {"start", "end", "left", "right"};
    const char* moves[] = {"keep", "auto-next", "auto-move", "next", "auto"};
    const char* edges[] = {"before", "after"};
    const char* references[] = {"page", "column"};
    GeneratedDocument document;
    int counter = 0;
    auto word = [&] {
        std::string w = "w" + std::to_string(counter++);
        document.words.push_back(w);
        return w;
    };

    std::string content;
    const int blocks = 6 + pick(10);
    for (int b = 0; b < blocks; ++b) {
        std::string attributes;
        if (pick(5) == 0)
            attributes += " keep-with-next=\"always\"";
        if (pick(8) == 0)
            attributes += " break-before=\"page\"";
        if (pick(6) == 0)
            attributes += " clear=\"both\"";
        if (pick(6) == 0)
            attributes += " span=\"all\"";
        content += "<fo:block" + attributes + ">";
        const int length = 1 + pick(25);
        const int floatAt = pick(3) == 0 ? pick(length) : -1;
        for (int i = 0; i < length; ++i) {
            if (i == floatAt) {
                const int width = 30 + pick(60); // room for the widest word
                const int height = 10 + pick(pick(4) == 0 ? 300 : 80);
                // Side floats, and page or column floats at the before or after edge.
                const std::string placement = pick(3) == 0
                                                  ? "kzn:float-y=\"" + std::string(edges[pick(2)]) +
                                                        "\" kzn:float-reference=\"" + references[pick(2)] + "\""
                                                  : "float=\"" + std::string(sides[pick(4)]) + "\"";
                content += floatBox(placement + " kzn:float-move=\"" + moves[pick(5)] + "\"", width, height, word());
            }
            content += word() + " ";
        }
        content += "</fo:block>";
    }
    document.xml = floatDocument(content, 145 + pick(3) * 40);
    if (pick(3) == 0) {
        const std::string body = "<fo:region-body/>";
        document.xml.replace(document.xml.find(body), body.size(),
                             "<fo:region-body column-count=\"2\" column-gap=\"10pt\"/>");
    }
    return document;
}

// The index of the first page that shows `word`; -1 when none does.
int pageOf(const FormattedFloats& formatted, const std::string& word)
{
    for (std::size_t i = 0; i < formatted.pages.size(); ++i) {
        const std::vector<std::string> words = pageWords(formatted.pages[i]);
        if (std::find(words.begin(), words.end(), word) != words.end())
            return int(i);
    }
    return -1;
}

void expectEveryWordOnce(unsigned seed)
{
    const GeneratedDocument document = generate(seed);
    const FormattedFloats formatted = formatFloats(document.xml);
    ASSERT_LT(formatted.pages.size(), 100u) << "seed " << seed;
    std::map<std::string, int> shown;
    for (const std::string& w : allWords(formatted))
        ++shown[w];
    for (const std::string& w : document.words)
        EXPECT_EQ(shown[w], 1) << "seed " << seed << ": " << w;
    EXPECT_EQ(shown.size(), document.words.size()) << "seed " << seed;
}

TEST(FloatWords, EveryWordOfTheInputIsOnThePagesOnce)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
        expectEveryWordOnce(seed);
}

// Mended: an auto-move side float still in place whose anchor line went on to the next page stayed behind,
// overflowing beside a page float, and was made a second time beside its anchor.
TEST(FloatWords, AnInPlaceSideFloatGoesOnWithItsAnchor)
{
    for (unsigned seed : {56u, 74u})
        expectEveryWordOnce(seed);
}

// Mended: an auto-move side float that stayed behind on the page before, away from its anchor, was made a second
// time when its object was formatted again beside the anchor on the next page: only the anchor's own flow piece
// was searched for it.
TEST(FloatWords, ASideFloatLeftBehindIsNotMadeAgainBesideItsAnchor)
{
    for (unsigned seed : {437u, 446u, 607u})
        expectEveryWordOnce(seed);
}

// Mended: a side float that a page break took out of its flow, to be made again beside its anchor when the next
// piece was laid out again, was lost when a saved context still held its area: only the area's end marked its object
// as having no float, and that came after the re-layout.
TEST(FloatWords, ASideFloatTakenOutAtABreakIsMadeAgain)
{
    for (unsigned seed : {492u, 572u})
        expectEveryWordOnce(seed);
}

// Mended: an auto-move side float in two columns that side-float adjustment moved from its anchor again each time
// the flow was laid out again around it asked for that without end (formatting never ended, or the stack ran
// out); a flow laid out again so often for its side floats keeps them where they were moved.
TEST(FloatWords, ASideFloatMovedAgainAndAgainEndsTheLayout)
{
    expectEveryWordOnce(2191);
}

// Mended: a page float sent on to the next page, among spanning blocks, was lost when a re-layout took that page
// back: its object stands before the point laid out again, so nothing made the float a second time.
TEST(FloatWords, APageFloatCarriedOntoAPageTakenBackIsNotLost)
{
    expectEveryWordOnce(45);
}

// Mended: the float of seed 45 (w163, a page float that moves to the next page, cited between w162 and w164) met
// again in that re-layout kept the anchor the re-layout had taken away and took none of the new one: every page
// break then found its anchor past the break, and it went on page after page to a page of its own after the last.
TEST(FloatWords, AFloatMetAgainTakesTheAnchorLaidOutAnew)
{
    const FormattedFloats formatted = formatFloats(generate(45).xml);
    EXPECT_EQ(pageOf(formatted, "w163"), pageOf(formatted, "w162") + 1);
    EXPECT_LT(pageOf(formatted, "w163"), int(formatted.pages.size()) - 1);
}

// Mended: a column float laid out anew while the flow ran around it (its old area no longer registered) was made a
// third time: the old area, still held by a saved context, marked its object as having no float when it finally
// went, after the new one was made, and the float stood twice at the foot of the page.
TEST(FloatWords, AReplacedFloatAreaDoesNotMakeItsFloatAgain)
{
    expectEveryWordOnce(383);
}

} // namespace
} // namespace GyrEngine::testing
