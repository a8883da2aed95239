// Total-fit breaking of whole paragraphs: where the lines end, what the breaks leave in the text, and when a
// paragraph is refused and why.
#include "TotalFitFixture.h"
#include "areas/AreaFlags.h"
#include "areas/text/TextArea.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
namespace ItemFlag = NewLineBreaking::ItemFlag;
using NewLineBreaking::ParagraphItemType;
using ::testing::ElementsAre;

const std::string s_prose =
    "The reading room reopened to the public on the ninth of September. The plaster ceiling, which had been "
    "hidden behind suspended tiles since the nineteen-sixties, has been cleaned and repaired, and its painted "
    "border of river plants is visible again for the first time in living memory.";

// The words of a text, in order, whatever the spaces between them.
std::vector<std::string> wordsOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::string word;
        for (char c : line + " ") {
            if (c == ' ') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return words;
}

TEST(TotalFit, AJustifiedParagraphFillsEveryLineButTheLastAndLosesNoWord)
{
    TotalFitDocument document("<fo:block text-align=\"justify\">" + s_prose + "</fo:block>");
    ASSERT_GE(document.lines.size(), 4u);
    for (std::size_t i = 0; i + 1 < document.lines.size(); ++i) {
        const FormattedLine& line = document.lines[i];
        EXPECT_NEAR(line.content, line.width, 0.01f) << line.text;
        EXPECT_TRUE(line.area->getBreakMarks() & LineBreakMark::TotalFit) << line.text;
        EXPECT_EQ(line.area->getParagraphItems(), document.firstItems());
    }
    EXPECT_LT(document.lines.back().content, document.lines.back().width);
    EXPECT_EQ(wordsOf(document.texts()), wordsOf({s_prose}));
}

TEST(TotalFit, AWordMovesDownSoThatNoLineIsLeftNearlyEmpty)
{
    // Twenty characters of a monospaced font to a line. Filling each line in turn would set "aaaaaa bbbbbb
    // cccccc" exactly, leave "dddddddddd" alone on a line half empty, and end with "eeeeeeeeee ffffffff".
    TotalFitDocument document("<fo:block font-family=\"DejaVu Sans Mono\">aaaaaa bbbbbb cccccc dddddddddd "
                              "eeeeeeeeee ffffffff</fo:block>",
                              121);
    EXPECT_THAT(document.texts(), ElementsAre("aaaaaa bbbbbb", "cccccc dddddddddd", "eeeeeeeeee ffffffff"));
}

TEST(TotalFit, AOneWordParagraphIsOneLineOfFourItems)
{
    TotalFitDocument document("<fo:block>word</fo:block>");
    ASSERT_EQ(document.lines.size(), 1u);
    NewLineBreaking::ParagraphItems* items = document.firstItems();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->itemCount(), 4);
    EXPECT_EQ(items->item(0).type, ParagraphItemType::Box);
    EXPECT_EQ(items->item(0).area, nullptr);
    EXPECT_EQ(items->item(1).type, ParagraphItemType::Box);
    EXPECT_EQ(utf8(items->item(1).getText()), "word");
    EXPECT_TRUE(items->item(2).hasFlag(ItemFlag::FinishingGlue));
    EXPECT_EQ(items->item(3).type, ParagraphItemType::FlaggedPenalty);
    EXPECT_EQ(items->item(3).penalty, NewLineBreaking::s_forcedPenalty);
}

TEST(TotalFit, TextWithoutALanguageIsNotTakenByTotalFit)
{
    TotalFitDocument document("<fo:block language=\"none\">" + s_prose + "</fo:block>");
    ASSERT_FALSE(document.lines.empty());
    EXPECT_EQ(document.firstItems(), nullptr);
}

TEST(TotalFit, EachParagraphIsTakenByTheLanguageItIsIn)
{
    // The context keeps the options' answer for the last language it asked about; a paragraph in another
    // language, and one in the first language again after it, still get their own answer.
    TotalFitDocument document("<fo:block>Alpha words here.</fo:block>"
                              "<fo:block language=\"ja\">\u65e5\u672c\u8a9e\u306e\u6587\u3002</fo:block>"
                              "<fo:block>Beta words here.</fo:block>"
                              "<fo:block language=\"el\">Gamma words here.</fo:block>"
                              "<fo:block language=\"none\">Delta words here.</fo:block>");
    std::vector<std::pair<std::string, bool>> taken;
    for (const FormattedLine& line : document.lines)
        taken.emplace_back(line.text.substr(0, 5), line.area->getParagraphItems() != nullptr);
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0], std::make_pair(std::string("Alpha"), true));
    EXPECT_FALSE(taken[1].second) << taken[1].first;
    EXPECT_EQ(taken[2], std::make_pair(std::string("Beta "), true));
    EXPECT_EQ(taken[3], std::make_pair(std::string("Gamma"), true));
    EXPECT_EQ(taken[4], std::make_pair(std::string("Delta"), false));
}

TEST(TotalFit, TheContextNoLongerSaysItAppliesTotalFitOnceTheLinesAreCut)
{
    // The text search behaves otherwise while total fit cuts lines; a flag left behind would change every later
    // line-by-line search. Both a paragraph of several lines and one of a single line end with it clear.
    for (const std::string& text : {s_prose, std::string("Short.")}) {
        std::string blocks = "<fo:block>" + text;
        blocks += "</fo:block><fo:block language=\"none\">" + s_prose + "</fo:block>";
        TotalFitDocument document(blocks);
        ASSERT_NE(document.firstItems(), nullptr) << text;
        ASSERT_NE(document.parsed.formatter->getContext(), nullptr);
        EXPECT_FALSE(document.parsed.formatter->getContext()->m_applyingTotalFit) << text;
    }
}

TEST(TotalFit, WithLetterSpacingTheHyphenOfAHyphenatedWordEndsItsLine)
{
    // Letter spacing sets each letter in an area of its own, and the hyphen that a break adds gets one too; the
    // line is cut after it, not before it.
    TotalFitDocument document("<fo:block letter-spacing=\"1pt\" hyphenate=\"true\">Extraordinarily "
                              "incomprehensible characteristics of internationalization demonstrate "
                              "unquestionably</fo:block>",
                              180);
    ASSERT_NE(document.firstItems(), nullptr);
    ASSERT_GT(document.lines.size(), 2u);
    auto startsWithHyphen = [](const std::string& text) { return text.rfind("\u2010", 0) == 0 || text[0] == '-'; };
    auto endsWithHyphen = [](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text.ends_with("\u2010") || text.ends_with("-");
    };
    int hyphenated = 0;
    for (const FormattedLine& line : document.lines) {
        ASSERT_FALSE(line.text.empty());
        EXPECT_FALSE(startsWithHyphen(line.text)) << line.text;
        hyphenated += endsWithHyphen(line.text) ? 1 : 0;
    }
    EXPECT_GT(hyphenated, 0);
}

TEST(TotalFit, TheSearchWeighsAFewLinesPerBreakHoweverLongTheParagraph)
{
    // Spaces cannot shrink by default, so a line grown overfull stays a candidate of huge badness; once a line
    // that fits has beaten it, it is dropped, or every break would be weighed against every earlier one.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += s_prose + " ";
    TotalFitDocument document("<fo:block text-align=\"justify\">" + text + "</fo:block>");
    NewLineBreaking::ParagraphItems* items = document.firstItems();
    ASSERT_NE(items, nullptr);
    ASSERT_GT(document.lines.size(), 100u);
    EXPECT_LT(items->getTriedLineCount(), 20LL * items->itemCount());
}

TEST(TotalFit, AParagraphHeldByOneInlineHasTheLinesOfTheSameParagraphWithout)
{
    // The lines cut from a paragraph inside one inline each lay out their own items and those of the next line;
    // what lies beyond goes on to later lines without being laid out on each one first. Each line still measures
    // all it holds, justified or not.
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += s_prose + " ";
    const std::string inInline = "<fo:inline>" + text + "</fo:inline>";
    const std::string inNestedInlines = "<fo:inline><fo:inline>" + text + "</fo:inline> end</fo:inline>";
    for (const std::string align : {"justify", "start"}) {
        const std::string block = "<fo:block text-align=\"" + align + "\">";
        TotalFitDocument plain(block + text + "</fo:block>");
        for (const std::string& held : {block + inInline + "</fo:block>", block + inNestedInlines + "</fo:block>"}) {
            TotalFitDocument document(held);
            ASSERT_GT(document.lines.size(), 20u);
            const std::size_t shared = std::min(document.lines.size(), plain.lines.size()) - 1;
            for (std::size_t i = 0; i < shared; ++i) {
                EXPECT_EQ(document.lines[i].text, plain.lines[i].text) << align << " " << i;
                EXPECT_NEAR(document.lines[i].content, plain.lines[i].content, 0.01f) << align << " " << i;
            }
            std::vector<std::string> words = wordsOf(plain.texts());
            if (held.find(" end<") != std::string::npos)
                words.push_back("end");
            EXPECT_EQ(wordsOf(document.texts()), words) << align;
        }
    }
}

TEST(TotalFit, ALastLineWithinTheFlushZoneIsJustifiedAndTheBreaksAreChosenForIt)
{
    const std::string text = "The reading room reopened to the public on the ninth of September. The plaster ceiling, "
                             "which had been hidden behind suspended tiles since the nineteen-sixties, has been "
                             "cleaned and repaired, and its painted border of river plants is visible again.";
    TotalFitDocument ragged("<fo:block text-align=\"justify\">" + text + "</fo:block>");
    ASSERT_FALSE(ragged.lines.empty());
    EXPECT_LT(ragged.lines.back().content + 50.0f, ragged.lines.back().width);

    TotalFitDocument flush("<fo:block text-align=\"justify\" kzn:flush-zone=\"80pt\">" + text + "</fo:block>");
    ASSERT_FALSE(flush.lines.empty());
    const FormattedLine& last = flush.lines.back();
    EXPECT_NEAR(last.content, last.width, 0.01f) << last.text;
    EXPECT_TRUE(last.area->getBreakMarks() & LineBreakMark::EndsInFlushZone);
    EXPECT_EQ(wordsOf(flush.texts()), wordsOf({text}));
}

TEST(TotalFit, TheLinesThatTheTextIndentCoversAreSearchedAtTheirOwnWidth)
{
    // The indent of the first line covers every line here: each is 30pt narrower, and the search breaks the
    // paragraph for those widths, so that every justified line fills its own exactly.
    TotalFitDocument document("<fo:block text-align=\"justify\" text-indent=\"30pt\" kzn:text-indent-lines=\"all\">" +
                              s_prose + "</fo:block>");
    ASSERT_GE(document.lines.size(), 4u);
    for (std::size_t i = 0; i + 1 < document.lines.size(); ++i) {
        const FormattedLine& line = document.lines[i];
        EXPECT_NEAR(line.content, line.width, 0.01f) << line.text;
    }
    EXPECT_EQ(wordsOf(document.texts()), wordsOf({s_prose}));
}

// The longest run of lines that end with a hyphen.
int longestHyphenLadder(const TotalFitDocument& document)
{
    int longest = 0;
    int run = 0;
    for (const FormattedLine& line : document.lines) {
        const bool hyphenated = line.text.size() >= 3 && line.text.compare(line.text.size() - 3, 3, "\u2010") == 0;
        run = hyphenated ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(TotalFit, TheHyphenationLadderCountLimitsHyphenatedLinesInARow)
{
    const std::string words = "internationalization characteristically representationalism incomprehensibilities "
                              "counterrevolutionaries institutionalization electroencephalography "
                              "uncharacteristically interdisciplinary telecommunications";
    struct Case
    {
        const char* ladder;
        int most;
    };
    for (const Case c : {Case{"2", 2}, Case{"1", 1}}) {
        TotalFitDocument document(std::string("<fo:block text-align=\"justify\" hyphenate=\"true\" "
                                              "hyphenation-ladder-count=\"") +
                                      c.ladder + "\">" + words + "</fo:block>",
                                  110);
        EXPECT_LE(longestHyphenLadder(document), c.most) << c.ladder;
        EXPECT_GE(longestHyphenLadder(document), 1) << c.ladder;
    }
    // Without a limit the same text hyphenates more lines in a row, so the limits above did the work.
    TotalFitDocument unlimited("<fo:block text-align=\"justify\" hyphenate=\"true\">" + words + "</fo:block>", 110);
    EXPECT_GE(longestHyphenLadder(unlimited), 3);
}

TEST(TotalFit, NoWordIsHyphenatedWhereBreakingBeforeItLeavesNoMoreRoomThanTheHyphenationZone)
{
    // A zone as wide as the line refuses every hyphen; the same text without it hyphenates lines.
    const std::string words = "representation characteristic international information consideration "
                              "administration communication organization responsibility";
    TotalFitDocument zoned("<fo:block text-align=\"justify\" hyphenate=\"true\" kzn:hyphenation-zone=\"110pt\">" +
                               words + "</fo:block>",
                           110);
    EXPECT_EQ(longestHyphenLadder(zoned), 0);
    EXPECT_EQ(wordsOf(zoned.texts()), wordsOf({words}));
    TotalFitDocument unzoned("<fo:block text-align=\"justify\" hyphenate=\"true\">" + words + "</fo:block>", 110);
    EXPECT_GE(longestHyphenLadder(unzoned), 1);
}

TEST(TotalFit, ALineThatItsOwnSpacesCannotShrinkEnoughIsAnOverflowAndGoesLineByLine)
{
    // Twenty monospaced characters to a line, spaces that may shrink by 2pt, and a last word of 21 characters:
    // the earlier lines could shrink far more than the word overflows, but the word's line has no space at all.
    TotalFitDocument document("<fo:block word-spacing.minimum=\"-2pt\" word-spacing.optimum=\"0pt\" "
                              "word-spacing.maximum=\"2pt\" font-family=\"DejaVu Sans Mono\">aa bb cc dd ee ff gg "
                              "hh ii jj kk ll mm nn oo pp qq xxxxxxxxxxxxxxxxxxxxx</fo:block>",
                              121);
    std::vector<int> codes;
    for (const ZuError& error : document.errors)
        codes.push_back(int(error.getCode()));
    EXPECT_THAT(codes, ::testing::Contains(int(QmEngineErrorCode::LineBreakingOverflow)));
    for (const FormattedLine& line : document.lines)
        EXPECT_LE(line.content, line.width + 0.01f) << line.text;
}

// Numbered words, so that a word lost or doubled shows, twenty to a wrapper: the limit counts the characters of each
// text as the paragraph reaches it.
std::string numberedWords(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i % 20 == 1)
            text += "<fo:wrapper>";
        text += "w" + std::to_string(i) + (i % 11 == 0 ? ". " : " ");
        if (i % 20 == 0 || i == count)
            text += "</fo:wrapper>";
    }
    return text;
}

TEST(TotalFit, AParagraphPastTheLimitIsBrokenAsLineByLineBreakingWouldHaveBrokenItFromItsStart)
{
    // The smallest limit, 1000 characters, gathers a few hundred words, far more than the next lines can hold, and
    // the pages are short so that breaking stops at a page and goes on with the rest later. The words stand in the
    // block, or all in one inline, whose areas then wait.
    const std::string declarations = R"(<fo:declarations><kzn:formatter-config><formatter-settings )"
                                     R"(xmlns="urn:gyr:settings" bpil-limit-chars="1000"/></kzn:formatter-config>)"
                                     R"(</fo:declarations>)";
    std::vector<std::string> expected;
    for (int i = 1; i <= 600; ++i)
        expected.push_back("w" + std::to_string(i) + (i % 11 == 0 ? "." : ""));
    for (const std::string& words :
         {numberedWords(600), "<fo:inline font-style=\"italic\">" + numberedWords(600) + "</fo:inline>"}) {
        SCOPED_TRACE(words.substr(0, 40));
        TotalFitDocument gathered("<fo:block text-align=\"justify\">" + words + "</fo:block>", 200, "", 150,
                                  declarations);
        TotalFitDocument lineByLine("<fo:block text-align=\"justify\" kzn:line-break=\"line\">" + words + "</fo:block>",
                                    200, "", 150);

        std::vector<int> codes;
        for (const ZuError& error : gathered.errors)
            codes.push_back(int(error.getCode()));
        EXPECT_THAT(codes, ::testing::Contains(int(QmEngineErrorCode::LineBreakingTooLargeParagraph)));
        EXPECT_GT(gathered.lines.size(), 40u);
        EXPECT_EQ(gathered.texts(), lineByLine.texts());
        EXPECT_EQ(wordsOf(gathered.texts()), expected);
        for (const FormattedLine& line : gathered.lines)
            EXPECT_LE(line.content, line.width + 0.01f) << line.text;
    }
}

TEST(TotalFit, AParagraphWithATabIsBrokenLineByLineAndSaysWhy)
{
    TotalFitDocument document("<fo:block>one <kzn:tab/> two</fo:block>");
    std::vector<std::string> messages;
    for (const ZuError& error : document.errors)
        if (error.getCode() == int(QmEngineErrorCode::LineBreakingUnsupported))
            messages.push_back(utf8(error.getMessage()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("unsupported kzn:tab"), std::string::npos) << messages[0];
    EXPECT_FALSE(document.lines.empty());
}

} // namespace
} // namespace GyrEngine
