// A block's first line formatted with the properties of fo:initial-property-set: only the words of the first line
// take them, every word is laid out once, and the first line is made again when the paragraph is laid out again.
#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuColor.h"
#include "engine/Errors.h"
#include "properties/FPNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t s_red = 0xFFFF0000u;
constexpr std::uint32_t s_blue = 0xFF0000FFu;

// One laid-out line: its words, and the colour of each text area that holds a word.
struct Line
{
    std::vector<std::string> words;
    std::vector<std::uint32_t> colours;
    const LineArea* area = nullptr;
};

void collectTexts(const Area* area, std::vector<const TextArea*>& texts)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* text = zu_cast<TextArea>(child))
            texts.push_back(text);
        else
            collectTexts(child, texts);
    }
}

void collectLines(const Area* area, std::vector<Line>& lines)
{
    if (const auto* lineArea = zu_cast<LineArea>(area)) {
        Line line;
        line.area = lineArea;
        std::istringstream words(lineText(area));
        for (std::string word; words >> word;)
            line.words.push_back(word);
        std::vector<const TextArea*> texts;
        collectTexts(area, texts);
        for (const TextArea* text : texts)
            if (!ZuCommonNS::ZuChar::isEmptyOrWhitespace(text->getText()))
                line.colours.push_back(text->getTrait(fp::color).getColorValue().getColorWord());
        lines.push_back(line);
        return;
    }
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        collectLines(child, lines);
}

// The lines of each page.
std::vector<std::vector<Line>> format(ParsedFO& parsed)
{
    parsed.formatter->startFormatting();
    for (int guard = 0; guard < 50; ++guard)
        if (!parsed.formatter->nextPage())
            break;
    std::vector<std::vector<Line>> pages;
    const Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    for (const Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea()) {
        pages.emplace_back();
        collectLines(page, pages.back());
    }
    return pages;
}

std::vector<Line> allLines(const std::vector<std::vector<Line>>& pages)
{
    std::vector<Line> lines;
    for (const auto& page : pages)
        lines.insert(lines.end(), page.begin(), page.end());
    return lines;
}

std::vector<std::string> allWords(const std::vector<Line>& lines)
{
    std::vector<std::string> words;
    for (const Line& line : lines)
        words.insert(words.end(), line.words.begin(), line.words.end());
    return words;
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool allAre(const std::vector<std::uint32_t>& colours, std::uint32_t colour)
{
    for (std::uint32_t c : colours)
        if (c != colour)
            return false;
    return !colours.empty();
}

bool noneIs(const std::vector<std::uint32_t>& colours, std::uint32_t colour)
{
    for (std::uint32_t c : colours)
        if (c == colour)
            return false;
    return true;
}

// The first line takes the set's red, and no line after it does.
void expectOnlyTheFirstLineRed(const std::vector<Line>& lines)
{
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(allAre(lines[0].colours, s_red));
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(noneIs(lines[i].colours, s_red)) << "line " << i;
}

// Pages of monospaced 10pt text, 30 characters to a line: the first master `first`, every later one `later`.
std::string document(const std::string& blocks, const std::string& first = "page-width=\"200pt\"",
                     const std::string& later = "page-width=\"200pt\"")
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="14pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="first" page-height="100pt" margin="10pt" )" +
           first +
           R"(><fo:region-body/></fo:simple-page-master><fo:simple-page-master master-name="later" )"
           R"(page-height="100pt" margin="10pt" )" +
           later +
           R"(><fo:region-body/></fo:simple-page-master><fo:page-sequence-master master-name="m">)"
           R"(<fo:single-page-master-reference master-reference="first"/>)"
           R"(<fo:repeatable-page-master-reference master-reference="later"/></fo:page-sequence-master>)"
           R"(</fo:layout-master-set><fo:page-sequence master-reference="m"><fo:flow flow-name="xsl-region-body">)" +
           blocks + "</fo:flow></fo:page-sequence></fo:root>";
}

const std::string s_text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
const std::string s_redSet = R"(<fo:initial-property-set color="red"/>)";

TEST(FirstLineFormatting, OnlyTheWordsOfTheFirstLineTakeTheSetAndNoneIsLostOrDoubled)
{
    // At 12pt the first line holds 25 characters, the lines after it 30.
    ParsedFO parsed = parseFO(
        document("<fo:block><fo:initial-property-set color=\"red\" font-size=\"12pt\"/>" + s_text + "</fo:block>"));
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].words, ElementsAre("aaaa", "bbbb", "cccc", "dddd", "eeee"));
    EXPECT_THAT(lines[1].words, ElementsAre("ffff", "gggg", "hhhh", "iiii", "jjjj", "kkkk"));
    EXPECT_EQ(allWords(lines), wordsOf(s_text));
    expectOnlyTheFirstLineRed(lines);
    // Total fit reads the second line as the paragraph's first line of its own.
    EXPECT_TRUE(lines[1].area->getBreakMarks() & LineBreakMark::FirstLineAlone);
}

// Content that bidi resolution restructures (right-to-left words, an embedding inside an inline) is resolved before
// it is copied: the set still colours the first line only, and every word stays, once and in its order.
TEST(FirstLineFormatting, RightToLeftContentTakesTheSetOnItsFirstLineOnly)
{
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    const std::string text = "aaaa " + hebrew + " <fo:inline>cccc " + hebrew + " " + hebrew + "</fo:inline> ffff " +
                             hebrew + " hhhh iiii " + hebrew + " kkkk";
    ParsedFO parsed = parseFO(document("<fo:block>" + s_redSet + text + "</fo:block>"));
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(allWords(lines), wordsOf("aaaa " + hebrew + " cccc " + hebrew + " " + hebrew + " ffff " + hebrew +
                                       " hhhh iiii " + hebrew + " kkkk"));
    expectOnlyTheFirstLineRed(lines);
}

TEST(FirstLineFormatting, ABlockThatFitsItsFirstLineIsFormattedOnceAndLeft)
{
    ParsedFO parsed = parseFO(
        document("<fo:block>" + s_redSet + "short <fo:inline>text</fo:inline></fo:block><fo:block>next</fo:block>"));
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0].words, ElementsAre("short", "text"));
    EXPECT_TRUE(allAre(lines[0].colours, s_red));
    EXPECT_THAT(lines[1].words, ElementsAre("next"));
    EXPECT_TRUE(noneIs(lines[1].colours, s_red));
}

TEST(FirstLineFormatting, ASetAfterLineContentIsReportedAndPassedOver)
{
    ParsedFO parsed = parseFO(document("<fo:block>before " + s_redSet + "after</fo:block>"));
    bool reported = false;
    for (const ZuError& error : parsed.takeErrors())
        reported = reported || error.getCode() == static_cast<std::uint32_t>(QmEngineErrorCode::UnexpectedElement);
    EXPECT_TRUE(reported);
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].words, ElementsAre("before", "after"));
    EXPECT_TRUE(noneIs(lines[0].colours, s_red));
}

TEST(FirstLineFormatting, TheSecondLineGoesOnInsideTheInlineTheFirstLineEndedIn)
{
    ParsedFO parsed = parseFO(document("<fo:block>" + s_redSet + "aaaa bbbb <fo:inline color=\"blue\">cccc dddd eeee " +
                                       "ffff gggg hhhh</fo:inline> iiii</fo:block>"));
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1].words, ElementsAre("gggg", "hhhh", "iiii"));
    // gggg and hhhh are the source inline's, iiii the block's own text.
    EXPECT_THAT(lines[1].colours, ElementsAre(s_blue, s_blue, ::testing::Ne(s_red)));
    const Area* inlineOnSecond = lines[1].area->getFirstChildArea();
    ASSERT_NE(inlineOnSecond, nullptr);
    const Area* previous = inlineOnSecond->getPreviousContinued();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->getContainingLineArea(), lines[0].area);
}

TEST(FirstLineFormatting, AParagraphBrokenOverANarrowerPageKeepsEveryWordOnce)
{
    // Three lines of the first page are taken; the paragraph's first two lines end it, and the lines moved to the
    // narrower second page are laid out there again.
    const std::string text = s_text + " mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv";
    ParsedFO parsed = parseFO(document("<fo:block>1</fo:block><fo:block>2</fo:block><fo:block>3</fo:block>"
                                       "<fo:block>" +
                                           s_redSet + text + "</fo:block>",
                                       "page-width=\"200pt\"", "page-width=\"120pt\""));
    const std::vector<std::vector<Line>> pages = format(parsed);
    ASSERT_GE(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 5u);
    std::vector<Line> paragraph(pages[0].begin() + 3, pages[0].end());
    for (std::size_t p = 1; p < pages.size(); ++p)
        paragraph.insert(paragraph.end(), pages[p].begin(), pages[p].end());
    EXPECT_EQ(allWords(paragraph), wordsOf(text));
    expectOnlyTheFirstLineRed(paragraph);
}

TEST(FirstLineFormatting, AParagraphMovedToANarrowerPageMakesItsFirstLineAgain)
{
    // The paragraph is kept together, does not fit below the four blocks of the first page and moves on; its
    // first line is laid out again from the set, also when the restart lies inside an inline of the copy.
    const std::string blocksAndKept = "<fo:block>1</fo:block><fo:block>2</fo:block><fo:block>3</fo:block>"
                                      "<fo:block>4</fo:block><fo:block keep-together.within-page=\"always\">" +
                                      s_redSet;
    for (const std::string& content : {s_text, "<fo:inline>aaaa bbbb</fo:inline>" + s_text.substr(9)}) {
        SCOPED_TRACE(content);
        ParsedFO parsed =
            parseFO(document(blocksAndKept + content + "</fo:block>", "page-width=\"200pt\"", "page-width=\"120pt\""));
        const std::vector<std::vector<Line>> pages = format(parsed);
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(pages[0].size(), 4u);
        const std::vector<Line>& moved = pages[1];
        ASSERT_FALSE(moved.empty());
        // 100pt wide: sixteen characters to a line.
        EXPECT_THAT(moved[0].words, ElementsAre("aaaa", "bbbb", "cccc"));
        EXPECT_EQ(allWords(moved), wordsOf(s_text));
        expectOnlyTheFirstLineRed(moved);
    }
}

// A note called from the first line stands outside that line: the set's properties do not reach it.
TEST(FirstLineFormatting, ANoteCalledFromTheFirstLineDoesNotTakeTheSet)
{
    ParsedFO parsed = parseFO(document("<fo:block>" + s_redSet +
                                       "aaaa<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>note "
                                       "<fo:inline color=\"blue\">blue</fo:inline></fo:block></fo:footnote-body>"
                                       "</fo:footnote> bbbb cccc dddd eeee ffff</fo:block>"));
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(allAre(lines[0].colours, s_red));
    EXPECT_THAT(lines.back().words, ElementsAre("note", "blue"));
    EXPECT_THAT(lines.back().colours, ElementsAre(::testing::Ne(s_red), s_blue));
}

// The copy that shows the first line carries the ids of its source without registering them again.
TEST(FirstLineFormatting, AnIdInTheFirstLineIsNoDuplicate)
{
    ParsedFO parsed = parseFO(document("<fo:block id=\"b\">" + s_redSet +
                                       "aaaa <fo:inline id=\"x\">bbbb cccc dddd eeee ffff gggg</fo:inline> hhhh"
                                       "</fo:block><fo:block>see <fo:page-number-citation ref-id=\"x\"/></fo:block>"));
    parsed.takeErrors();
    const std::vector<Line> lines = allLines(format(parsed));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[2].words, ElementsAre("see", "1"));
    for (const ZuError& error : parsed.takeErrors())
        EXPECT_NE(error.getCode(), static_cast<std::uint32_t>(QmEngineErrorCode::DuplicateId));
}

} // namespace
} // namespace GyrEngine::testing
