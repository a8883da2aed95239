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

// Mended: an auto-move side float at the head of a page, a table whose first row keeps together, two footnotes and
// a before float after the table laid the page out again in a round of re-layouts, each taking the next page back
// and making it again: the page count stood where it stood while pages went on being made, so the cap on pages made
// with the cursor no further on was never reached, and formatting never ended. The round now ends at the cap, the
// layout reached stays (reported once as an overflow of the page sequence), and every word is on the pages once.
TEST(FloatWords, ARoundOfReLayoutsThatTakePagesBackAndMakeThemAgainEnds)
{
    std::vector<std::string> words;
    const auto take = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            words.push_back("w" + std::to_string(2461 + words.size()));
            text += words.back() + " ";
        }
        return text;
    };
    // A footnote with a raised number, empty or with text after its number.
    const auto note = [&](const std::string& number, const std::string& text) {
        const std::string body =
            text.empty() ? ""
                         : "<fo:inline baseline-shift=\"super\" font-size=\"6pt\">" + number + "</fo:inline> " + text;
        return "<fo:footnote><fo:inline baseline-shift=\"super\" font-size=\"7pt\">" + number +
               "</fo:inline><fo:footnote-body><fo:block font-size=\"8pt\" line-height=\"10pt\">" + body +
               "</fo:block></fo:footnote-body></fo:footnote> ";
    };
    const auto cell = [](const std::string& text) {
        return "<fo:table-cell border=\"0.5pt solid black\" padding=\"2pt\"><fo:block>" + text +
               "</fo:block></fo:table-cell>";
    };
    std::string flow = "<fo:block space-after=\"4pt\">" + take(1) +
                       "<fo:float float=\"start\" kzn:float-move=\"auto-move\">"
                       "<fo:block-container width=\"139pt\"><fo:block>" +
                       take(23) + "</fo:block></fo:block-container></fo:float> " + take(3) + "</fo:block>";
    flow += "<fo:block space-after=\"4pt\">" + take(20) + note("19", "") + take(11) + "</fo:block>";
    flow += "<fo:table table-layout=\"fixed\" width=\"100%\" border-collapse=\"separate\" space-after=\"6pt\">";
    for (int i = 0; i < 4; ++i)
        flow += "<fo:table-column column-width=\"proportional-column-width(1)\"/>";
    const std::string header = take(1); // repeated on each page the table reaches
    flow += "<fo:table-header><fo:table-row>" + cell(header) + "</fo:table-row></fo:table-header><fo:table-body>";
    flow += "<fo:table-row keep-together.within-page=\"always\">" + cell(take(21)) + "</fo:table-row>";
    flow += "<fo:table-row>" + cell(take(10)) + "</fo:table-row>";
    std::string cited = take(8);
    cited += note("20", take(2));
    cited += take(2);
    flow += "<fo:table-row>" + cell(take(24)) + cell(cited) + "</fo:table-row></fo:table-body></fo:table>";
    flow += "<fo:block space-after=\"4pt\">" + take(3) +
            "<fo:float float=\"before\"><fo:block-container width=\"313pt\" height=\"40pt\"><fo:block>" + take(2) +
            "</fo:block></fo:block-container></fo:float> </fo:block>";
    const std::string xml = std::string("<fo:root") + foNamespaces +
                            R"( font-family="Liberation Serif" font-size="10pt" line-height="14pt">)"
                            R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="420pt")"
                            R"( page-height="595pt" margin="36pt"><fo:region-body/></fo:simple-page-master>)"
                            R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
                            R"(<fo:flow flow-name="xsl-region-body">)" +
                            flow + "</fo:flow></fo:page-sequence></fo:root>";
    const FormattedFloats formatted = formatFloats(xml);
    EXPECT_LE(formatted.pages.size(), 3u);
    std::map<std::string, int> shown;
    for (const std::string& w : allWords(formatted))
        ++shown[w];
    for (const std::string& w : words) {
        if (w + " " != header) {
            EXPECT_EQ(shown[w], 1) << w;
        }
    }
    EXPECT_GE(shown[header.substr(0, header.size() - 1)], 1);
}

// Mended: a float kept with its anchor that had to go on took the anchor's line out of the tree while it broke the
// page before the line's block, and the footnote cited earlier in that line stayed on the page the block left:
// no relocation saw its citation. Where the flow was laid out again meanwhile, the line was made again with a second
// footnote (the sweep's fo-115 and fo-144: a spanning block with a footnote and an after page float kept with it);
// where it was not, the footnote stood on the page before its citation.
TEST(FloatWords, AFootnoteGoesOnWithTheLineThatItsKeptFloatTakesOn)
{
    const std::string note =
        "<fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>Note</fo:block></fo:footnote-body>"
        "</fo:footnote>";
    for (const char* edge : {"before", "after"})
        for (const char* reference : {"page", "column"})
            for (const bool twoColumns : {false, true})
                for (int filler = 1; filler <= 10; ++filler) {
                    std::string flow;
                    for (int i = 0; i < filler; ++i)
                        flow += "<fo:block>f" + std::to_string(i) + "</fo:block>";
                    flow += "<fo:block>Cite " + note + " " +
                            floatBox(std::string("kzn:float-y=\"") + edge + "\" kzn:float-reference=\"" + reference +
                                         "\" kzn:float-move=\"keep\"",
                                     60, 60) +
                            " End</fo:block>";
                    std::string xml = floatDocument(flow);
                    if (twoColumns)
                        xml.replace(xml.find("<fo:region-body/>"), 17,
                                    "<fo:region-body column-count=\"2\" column-gap=\"10pt\"/>");
                    const FormattedFloats formatted = formatFloats(xml);
                    std::map<std::string, int> shown;
                    for (const std::string& w : allWords(formatted))
                        ++shown[w];
                    const std::string where = std::string(edge) + " " + reference + (twoColumns ? " 2" : " 1") +
                                              " columns, " + std::to_string(filler) + " blocks before";
                    for (const char* w : {"Cite", "Note", "Box", "End"})
                        EXPECT_EQ(shown[w], 1) << where << ": " << w;
                    EXPECT_GE(pageOf(formatted, "Note"), pageOf(formatted, "Cite")) << where;
                }
}

// The characters of the lines that `shows` picks, page after page, without their spaces (the pieces of a word cut
// over several lines join up again), and whether a line ends inside a word (every word ends in x).
struct LineCharacters
{
    std::string characters;
    bool cut = false;
};

std::string withoutSpaces(const std::string& text)
{
    std::string result;
    for (const char c : text)
        if (c != ' ')
            result += c;
    return result;
}

LineCharacters charactersOfLines(const FormattedFloats& formatted, bool (*shows)(const Area* line))
{
    LineCharacters result;
    for (const Area* page : formatted.pages)
        for (const Area* line : areasNamed(page, ZuCommonNS::name::Line))
            if (shows(line)) {
                const std::string text = withoutSpaces(lineText(line));
                result.characters += text;
                result.cut = result.cut || (!text.empty() && text.back() != 'x');
            }
    return result;
}

bool inBoxOutsideFloats(const Area* line)
{
    if (standsInFloat(line))
        return false;
    for (const Area* a = line->getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == ZuCommonNS::name::BlockViewport)
            return true;
    return false;
}

// A word wider than the box that holds it is cut where its line ends, a piece a line, and its pieces go on over the
// pages with the box: every character stands once, in order. The box is a float 30pt wide, or a container of
// automatic width placed in the 10pt that two floats leave beside it (half an em is room enough for one).
TEST(FloatWords, AWordWiderThanItsBoxIsCutAndEveryPieceShowsOnce)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string flow;
        bool (*shows)(const Area*);
    };
    std::map<std::string, int> words;
    NumberedWords wide(words, 10, "wide");
    const std::string narrowFloat = wide(12);
    const std::string squeezedBox = wide(6);
    const Case cases[] = {
        {"a float 30pt wide", narrowFloat,
         "<fo:block>w1x w2x <fo:float float=\"start\"><fo:block-container width=\"30pt\"><fo:block>" + narrowFloat +
             "</fo:block></fo:block-container></fo:float> w3x w4x</fo:block><fo:block>w5x w6x w7x</fo:block>",
         standsInFloat},
        {"a container beside two floats", squeezedBox,
         "<fo:block>w1x " + floatBox("float=\"start\"", 70, 50, "f1") + floatBox("float=\"end\"", 80, 50, "g1") +
             " w2x</fo:block><fo:block-container><fo:block>" + squeezedBox +
             "</fo:block></fo:block-container><fo:block>w3x</fo:block>",
         inBoxOutsideFloats},
    };
    for (const Case& c : cases) {
        const FormattedFloats formatted = formatFloats(floatDocument(c.flow));
        const LineCharacters shown = charactersOfLines(formatted, c.shows);
        EXPECT_EQ(shown.characters, withoutSpaces(c.text)) << c.name;
        EXPECT_TRUE(shown.cut) << c.name << ": no word was cut";
        EXPECT_TRUE(formatted.errors.empty()) << c.name;
    }
}

} // namespace
} // namespace GyrEngine::testing
