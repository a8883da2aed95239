// Side floats in formatted documents: the lines beside a float are narrowed by it, those below it have the full
// measure again, clear moves a block below the float, and a float that cannot fit goes on or overflows.
#include "FloatFixture.h"
#include "HostPulling.h"
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "engine/Errors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <utility>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

const std::string kText = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";

// Four one-line blocks: what follows them starts at the foot of the body, with no room for a float below its line.
const std::string kFourLines =
    "<fo:block>l1</fo:block><fo:block>l2</fo:block><fo:block>l3</fo:block><fo:block>l4</fo:block>";

struct SideCase
{
    const char* side;
    bool atStart; // the float's own side
};

class SideFloats : public ::testing::TestWithParam<SideCase>
{
};

// A 50pt box 35pt tall: the two lines beside it (0 and 20pt) lose 50pt on its side, the line at 40pt none.
TEST_P(SideFloats, LinesBesideTheFloatAreNarrowedAndThoseBelowAreNot)
{
    const SideCase side = GetParam();
    auto formatted = formatFloats(floatDocument(
        "<fo:block>" + floatBox("float=\"" + std::string(side.side) + "\"", 50, 35) + kText + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto lines = flowLines(formatted.pages[0]);
    ASSERT_GE(lines.size(), 3u);
    for (const PlacedLine& line : lines) {
        const float intrusion = side.atStart ? line.startIntrusion : line.endIntrusion;
        const float other = side.atStart ? line.endIntrusion : line.startIntrusion;
        EXPECT_FLOAT_EQ(other, 0.0f) << line.text;
        EXPECT_FLOAT_EQ(intrusion, line.before < 35.0f ? 50.0f : 0.0f) << line.text << " at " << line.before;
    }
    EXPECT_EQ(lines[0].text.substr(0, 4), "aaaa");

    const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_before), 0.0f);
    EXPECT_EQ(static_cast<const FloatReferenceArea*>(floats[0])->getFloatMove(), FloatReferenceArea::InPlace);
}

INSTANTIATE_TEST_SUITE_P(BothSides, SideFloats,
                         ::testing::Values(SideCase{"start", true}, SideCase{"left", true}, SideCase{"end", false},
                                           SideCase{"right", false}));

// Mended: a block container beside the floats was probed one font size high while it had no size, so the start
// float below the end one (it finds no room beside it) stood over the container's lines. Asked again over the
// container's height once it is laid out, the floats send it below the end float, beside the start one.
TEST(SideFloatDocument, ABlockContainerBesideTheFloatsKeepsClearOfAFloatLowerInItsBand)
{
    auto formatted = formatFloats(floatDocument("<fo:block>" + floatBox("float=\"end\"", 100, 20) +
                                                floatBox("float=\"start\"", 100, 40) +
                                                "</fo:block><fo:block-container><fo:block>aaaa bbbb cccc dddd eeee "
                                                "ffff gggg hhhh</fo:block></fo:block-container>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    ASSERT_EQ(areasNamed(formatted.pages[0], name::RelativeFloat).size(), 2u);
    std::vector<const Area*> lines;
    for (const Area* line : areasNamed(formatted.pages[0], name::Line))
        if (!standsInFloat(line))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << "two words a line in the 60pt the start float leaves";
    // Below the end float, which ends 20pt down the body (40pt down the page), and above the start float's foot.
    EXPECT_GE(float(lines[0]->getPageRect().top), 40.0f);
    EXPECT_LT(float(lines[0]->getPageRect().top), 60.0f);
    EXPECT_THAT(linesOverFloats(formatted.pages[0]), ::testing::IsEmpty());
}

TEST(SideFloatDocument, ClearMovesTheBlockBelowTheFloat)
{
    auto formatted = formatFloats(floatDocument("<fo:block>" + floatBox("float=\"start\"", 50, 50) +
                                                "Beside</fo:block><fo:block clear=\"both\">Below</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    std::map<std::string, PlacedLine> byText;
    for (const PlacedLine& line : flowLines(formatted.pages[0]))
        byText.emplace(line.text, line);
    ASSERT_TRUE(byText.count("Beside") && byText.count("Below"));
    EXPECT_FLOAT_EQ(byText["Beside"].startIntrusion, 50.0f);
    EXPECT_GE(byText["Below"].before, 50.0f);
    EXPECT_FLOAT_EQ(byText["Below"].startIntrusion, 0.0f);
}

// Mended: a float wider than the box of its anchor leaves the line no room at any position, and the search for one
// passes over the floats anchored in the line; the line that leads with the anchor, refused at its own position,
// took no intrusion at all and the float stood over the line before it. The line stands beside the float with no
// room, its word going before the float, which goes below the line.
TEST(SideFloatDocument, AFloatWiderThanItsBoxGoesBelowTheLineOfItsAnchor)
{
    for (const char* side : {"start", "end"}) {
        SCOPED_TRACE(side);
        auto formatted = formatFloats(floatDocument("<fo:block-container width=\"40pt\"><fo:block>aaaa " +
                                                    floatBox("float=\"" + std::string(side) + "\"", 60, 20) +
                                                    "bbbb</fo:block></fo:block-container>"));
        ASSERT_EQ(formatted.pages.size(), 1u);
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        std::vector<std::string> texts;
        for (const Area* line : areasNamed(formatted.pages[0], name::Line)) {
            bool inFloat = false;
            for (const Area* a = line->getParentArea(); a && !inFloat; a = a->getParentArea())
                inFloat = a->isFloat();
            if (inFloat)
                continue;
            texts.push_back(lineText(line));
            EXPECT_LE(pageBottom(line), pageTop(floats[0]) + 0.01f) << lineText(line) << " stands over the float";
        }
        EXPECT_THAT(texts, ::testing::ElementsAre("aaaa", "bbbb"));
    }
}

// Mended: the first line of a paragraph leads with the anchor of a float that stands level with it beside a taller
// float of the other side, leaving the line 2pt. The search for a position further on passes over the floats
// anchored in the line, so the line went below the taller float and took its float along, past the foot: the first
// page kept one word. The line stands where it is and the float goes below it, beside the taller float. So too in a
// table cell, whose own flow holds the floats.
TEST(SideFloatDocument, ALineLeadingWithAFloatBesideAnotherStaysAndTheFloatGoesBelowIt)
{
    const std::string cellBefore = R"(<fo:table table-layout="fixed" width="160pt"><fo:table-column )"
                                   R"(column-width="160pt"/><fo:table-body><fo:table-row><fo:table-cell>)";
    const std::string cellAfter = "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    for (const bool inCell : {false, true})
        for (const auto& [tall, level] : {std::pair{"end", "start"}, std::pair{"start", "end"}}) {
            SCOPED_TRACE(std::string(level) + (inCell ? " in a cell" : ""));
            const std::string content = "<fo:block>" + floatBox("float=\"" + std::string(tall) + "\"", 50, 80, "Tall") +
                                        "aaaa</fo:block>" + "<fo:block>bbbb " +
                                        floatBox("float=\"" + std::string(level) + "\"", 108, 20, "Level") +
                                        "cccc dddd eeee ffff gggg</fo:block>";
            auto formatted = formatFloats(floatDocument(inCell ? cellBefore + content + cellAfter : content));
            ASSERT_EQ(formatted.pages.size(), 1u);
            const auto lines = flowLines(formatted.pages[0]);
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1].text.substr(0, 4), "bbbb");
            EXPECT_NEAR(lines[1].before, lines[0].before + 20.0f, 0.01f) << "the second line of the body";
            const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 2u);
            EXPECT_FLOAT_EQ(floats[1]->getPosition(QmSide_before), 40.0f);
            EXPECT_THAT(linesOverFloats(formatted.pages[0]), ::testing::IsEmpty());
        }
}

// Mended: the second of two end floats leading a paragraph began its search for room below the first, and stood
// below it though the line had room beside both. It stands beside the first, on its start side, level with it; one
// too wide for the room beside the first goes below it. So too in a table cell, whose own flow holds the floats.
TEST(SideFloatDocument, TwoEndFloatsLeadingAParagraphStandSideBySideWhereTheLineHasRoom)
{
    const std::string cellBefore = R"(<fo:table table-layout="fixed" width="160pt"><fo:table-column )"
                                   R"(column-width="160pt"/><fo:table-body><fo:table-row><fo:table-cell>)";
    const std::string cellAfter = "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    const struct
    {
        int width; // of the second float, beside a first one 50pt wide and 30pt tall
        float before;
        float end;
    } cases[] = {{50, 0.0f, 50.0f}, {120, 30.0f, 0.0f}};
    for (const bool inCell : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "pt" + (inCell ? " in a cell" : ""));
            const std::string content = "<fo:block>" + floatBox("float=\"end\"", 50, 30, "First") +
                                        floatBox("float=\"end\"", c.width, 60, "Second") + kText + "</fo:block>";
            auto formatted = formatFloats(floatDocument(inCell ? cellBefore + content + cellAfter : content, 300));
            ASSERT_EQ(formatted.pages.size(), 1u);
            const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 2u);
            EXPECT_EQ(lineText(floats[0]), "First");
            EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_before), 0.0f);
            EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_end), 0.0f);
            EXPECT_FLOAT_EQ(floats[1]->getPosition(QmSide_before), c.before);
            EXPECT_FLOAT_EQ(floats[1]->getPosition(QmSide_end), c.end);
            const auto lines = flowLines(formatted.pages[0]);
            ASSERT_GE(lines.size(), 4u);
            EXPECT_EQ(lines[0].text.substr(0, 4), "aaaa");
            // A line 20pt tall is narrowed as far as the floats beside it reach in from the end edge.
            for (const PlacedLine& line : lines) {
                float reach = line.before < 30.0f ? 50.0f : 0.0f;
                if (line.before < c.before + 60.0f && line.before + 20.0f > c.before)
                    reach = std::max(reach, c.end + float(c.width));
                EXPECT_FLOAT_EQ(line.endIntrusion, reach) << line.text << " at " << line.before;
            }
            EXPECT_THAT(linesOverFloats(formatted.pages[0]), ::testing::IsEmpty());
        }
}

// Mended: in text set solid (10pt lines of a face whose glyphs reach further, a negative half-leading), a float
// anchored inside a line stands below that line, where the next line begins, inside the line's box: the line was
// taken to stand beside it and was narrowed for it. A word that no longer fitted went on with the anchor, and the
// float below the next line, and so on, each line of the paragraph narrowed beside a float that stood lower. The line
// of the anchor, and every line before it, keep the full measure; the lines beside the float are narrowed.
TEST(SideFloatDocument, AFloatBelowTheLineOfItsAnchorInTextSetSolidLeavesThatLineItsMeasure)
{
    struct Case
    {
        const char* name;
        std::string before;     // the words of the paragraph before the anchor
        std::string anchorWord; // the word the anchor follows, on the anchor's line
    };
    const std::string wide(15, 'w'); // 90pt, wider than the 80pt the float leaves
    for (const Case& c : {Case{"the anchor inside the second line", "aaaa bbbb cccc dddd eeee ffff gggg", "gggg"},
                          Case{"a word too wide beside the float first", wide, wide}}) {
        SCOPED_TRACE(c.name);
        auto formatted = formatFloats(floatDocument("<fo:block line-height=\"10pt\">" + c.before +
                                                    floatBox("float=\"start\"", 80, 20, "Box") +
                                                    " hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp</fo:block>"));
        ASSERT_EQ(formatted.pages.size(), 1u);
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const float floatTop = floats[0]->getPosition(QmSide_before);
        const auto lines = flowLines(formatted.pages[0]);
        ASSERT_GE(lines.size(), 3u);
        // The lines are 10pt apart; the one right above the float holds the anchor.
        int anchorLines = 0;
        for (const PlacedLine& line : lines) {
            const bool beside = line.before + 5.0f > floatTop && line.before + 5.0f < floatTop + 20.0f;
            EXPECT_FLOAT_EQ(line.startIntrusion, beside ? 80.0f : 0.0f) << line.text << " at " << line.before;
            if (line.text.find(c.anchorWord) != std::string::npos) {
                ++anchorLines;
                EXPECT_NEAR(line.before + 5.0f, floatTop - 5.0f, 1.0f) << line.text;
            }
        }
        EXPECT_EQ(anchorLines, 1);
        std::vector<std::string> words = allWords(formatted);
        std::sort(words.begin(), words.end());
        EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end()) << "a word is shown twice";
        EXPECT_EQ(std::count(words.begin(), words.end(), c.anchorWord), 1);
        EXPECT_EQ(std::count(words.begin(), words.end(), "pppp"), 1);
    }
}

TEST(SideFloatDocument, TheFloatMarginWidensTheIntrusion)
{
    auto formatted = formatFloats(floatDocument(
        "<fo:block>" + floatBox("float=\"start\" kzn:float-margin-x=\"6pt\"", 50, 35) + kText + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto lines = flowLines(formatted.pages[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0].startIntrusion, 56.0f);
}

// A float told to go on takes no room on the page of its anchor and stands at the top of the next one.
TEST(SideFloatDocument, FloatMoveNextPutsTheFloatOnTheNextPage)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "w" + std::to_string(i) + " ";
    auto formatted = formatFloats(floatDocument(
        "<fo:block>" + floatBox("float=\"start\" kzn:float-move=\"next\"", 50, 35) + text + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 2u);
    for (const PlacedLine& line : flowLines(formatted.pages[0]))
        EXPECT_FLOAT_EQ(line.startIntrusion, 0.0f) << line.text;
    for (const Area* pending : areasNamed(formatted.pages[0], name::RelativeFloat))
        EXPECT_GT(static_cast<const FloatReferenceArea*>(pending)->getFloatMove(), FloatReferenceArea::Fixed);
    const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_before), 0.0f);
    const auto lines = flowLines(formatted.pages[1]);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0].startIntrusion, 50.0f);
    const auto words = allWords(formatted);
    EXPECT_EQ(std::count(words.begin(), words.end(), "Box"), 1);
}

// Mended: a float taller than any page stands overflowing at the top of a page and is reported once; formatting
// ends, and every word is shown once.
TEST(SideFloatDocument, AFloatTallerThanThePageOverflowsAndIsReportedOnce)
{
    for (const char* move : {"keep", "auto-next", "auto-move"}) {
        auto formatted = formatFloats(
            floatDocument("<fo:block>before</fo:block><fo:block>" +
                          floatBox("float=\"start\" kzn:float-move=\"" + std::string(move) + "\"", 50, 500, "Tall") +
                          kText + "</fo:block><fo:block>after</fo:block>"));
        ASSERT_LE(formatted.pages.size(), 6u) << move;
        const auto words = allWords(formatted);
        for (const char* word : {"before", "Tall", "aaaa", "kkkk", "after"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << move << " " << word;
        int overflows = 0;
        for (const ZuError& error : formatted.errors)
            if (error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow) ||
                error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflowMinor))
                ++overflows;
        EXPECT_EQ(overflows, 1) << move;
    }
}

// A footnote cited below a float taller than the page lays the flow out again for the room the note takes, and the
// float is made again there. The report of the first layout is tied to the area that the re-layout took off its
// page, and is never read: the float is reported again where it stands, once, on its own page (on the first page,
// or on the second below a block that fills the first).
TEST(SideFloatDocument, AFloatTallerThanThePageMadeAgainByAReLayoutIsReportedOnceWhereItStands)
{
    const std::string note = "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>note</fo:block>"
                             "</fo:footnote-body></fo:footnote>";
    const struct
    {
        const char* before;
        const char* page;
    } cases[] = {{"", "Page 1 "}, {"<fo:block>lead</fo:block>", "Page 2 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::string content = std::string(c.before) + "<fo:block>" + floatBox("float=\"start\"", 50, 300, "Tall");
        content += kText;
        content += "</fo:block><fo:block>b0";
        content += note;
        content += " mmmm nnnn oooo pppp qqqq rrrr</fo:block><fo:block>after</fo:block>";
        const auto formatted = formatFloats(floatDocument(content));
        std::vector<std::string> overflows;
        for (const ZuError& error : formatted.errors) {
            std::string message;
            error.getMessage().toUTF8String(message);
            EXPECT_EQ(error.getCode(), std::uint32_t(QmEngineErrorCode::AreaOverflow)) << message;
            overflows.push_back(message);
        }
        EXPECT_THAT(overflows, ::testing::ElementsAre(
                                   ::testing::AllOf(::testing::HasSubstr("fo:float"), ::testing::HasSubstr(c.page))));
        const auto words = allWords(formatted);
        for (const char* word : {"Tall", "aaaa", "kkkk", "b0", "rrrr", "note", "after"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
    }
}

// A float at the top of the first column of a row that a span below balances is cut at the row's target first,
// which is lower than the float, and the columns are laid out again at a height that holds it. Mended: a float
// taller than the page there was reported by that first layout only, whose float area the second made again, and
// the report, tied to an area that stood on no page, was never given. It is now given once, by how far the float
// reaches past the room of its page (the body is 276pt high): it goes on with its anchor's line to the head of the
// second column and stands below that line, 12pt down. A float that the balanced row holds is not reported, though
// the target it was first cut at is lower. The pages are handed to a renderer, which weighs what they hold.
TEST(SideFloatDocument, AFloatAboveASpanIsReportedOnceByTheRoomOfItsPage)
{
    const struct
    {
        int height;
        const char* excess; // empty: no report
    } cases[] = {{39, ""}, {300, "36pt"}, {400, "136pt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto formatted = formatFloats(
            std::string("<fo:root") + foNamespaces +
            R"( font-family="Liberation Serif" font-size="8pt" line-height="12pt"><fo:layout-master-set>)"
            R"(<fo:simple-page-master master-name="p" page-width="280pt" page-height="360pt" margin="18pt">)"
            R"(<fo:region-body margin-top="30pt" margin-bottom="18pt" column-count="2" column-gap="14pt"/>)"
            R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
            R"(<fo:flow flow-name="xsl-region-body"><fo:block>bokudi filadi keledi melidi dolodi muludi )" +
            floatBox("float=\"start\"", 50, c.height, "kemadi") +
            " penadi fanedi binidi zonodi runudi depadi kopedi tepidi nupodi gupudi goradi teredi zaridi</fo:block>"
            "<fo:block span=\"all\">nurodi lurudi pesadi</fo:block></fo:flow></fo:page-sequence></fo:root>");
        ASSERT_FALSE(formatted.pages.empty());
        EXPECT_EQ(areasNamed(formatted.pages[0], name::RelativeFloat).size(), 1u);
        for (int n = 1; n <= int(formatted.pages.size()); ++n)
            formatted.parsed.formatter->getPageForRender(n);
        for (ZuError& error : formatted.parsed.takeErrors())
            formatted.errors.push_back(error);
        std::vector<std::string> overflows;
        for (const ZuError& error : formatted.errors)
            if (error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow) ||
                error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflowMinor)) {
                std::string message;
                error.getMessage().toUTF8String(message);
                overflows.push_back(message);
            }
        if (*c.excess == 0) {
            EXPECT_THAT(overflows, ::testing::IsEmpty());
        } else {
            ASSERT_EQ(overflows.size(), 1u);
            EXPECT_THAT(overflows[0], ::testing::HasSubstr(std::string("(block ") + c.excess + ")"));
        }
    }
}

// Mended: a row cut while a later cell of it is still laid out (here again, for the footnote that cell cites) gives
// its finished cells their pieces when it completes its continuation, and a side float that reached past the room
// there found no place to cut in the ordinary cut: it stood whole past the room, over the footnote, reported. The
// cell is cut forced, as the cut of a finished row cuts it, and the float's rest goes on with the row.
TEST(SideFloatDocument, ASideFloatInACellIsCutWithARowCutWhileALaterCellIsLaidOut)
{
    const std::string floatWords = numberedWords("sf2w", 11, 9);
    const std::string cellWords = numberedWords("tc2w", 1, 13);
    const std::string before = cellWords.substr(0, cellWords.find(" tc2w10"));
    auto formatted = formatFloats(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="500pt" page-height="300pt")"
        R"( margin="28pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body"><fo:float float="end">)"
        R"(<fo:block-container width="106pt" height="194pt"/></fo:float><fo:table table-layout="fixed" width="100%">)"
        R"(<fo:table-body><fo:table-cell number-columns-spanned="2"><fo:float float="start">)"
        R"(<fo:block-container width="94pt"><fo:block>)" +
        floatWords + R"(</fo:block></fo:block-container></fo:float></fo:table-cell><fo:table-cell><fo:block>)" +
        before +
        R"(<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>note</fo:block></fo:footnote-body>)"
        R"(</fo:footnote>)" +
        cellWords.substr(before.size()) +
        R"(</fo:block></fo:table-cell><fo:table-cell/></fo:table-body></fo:table></fo:flow></fo:page-sequence>)"
        R"(</fo:root>)");
    ASSERT_EQ(formatted.pages.size(), 2u);
    for (int n = 1; n <= 2; ++n)
        formatted.parsed.formatter->getPageForRender(n);
    for (ZuError& error : formatted.parsed.takeErrors())
        formatted.errors.push_back(error);
    for (const ZuError& error : formatted.errors)
        EXPECT_NE(error.getCode(), std::uint32_t(QmEngineErrorCode::AreaOverflow));
    const auto notes = areasNamed(formatted.pages[0], name::FootnoteRef);
    ASSERT_EQ(notes.size(), 1u);
    const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
    const auto cut =
        std::ranges::find_if(floats, [](const Area* box) { return std::ranges::count(pageWords(box), "sf2w11") == 1; });
    ASSERT_NE(cut, floats.end());
    EXPECT_LE(pageBottom(*cut), pageTop(notes[0]) + 0.01f) << "the float's first piece ends above the footnote";
    const std::vector<std::string> first = pageWords(formatted.pages[0]);
    EXPECT_THAT(first, ::testing::Contains("sf2w11"));
    EXPECT_THAT(first, ::testing::Not(::testing::Contains("sf2w19")));
    std::vector<std::string> expected;
    std::istringstream in(floatWords + " " + cellWords + " note");
    for (std::string word; in >> word;)
        expected.push_back(word);
    std::vector<std::string> shown = allWords(formatted);
    std::erase(shown, "*");
    EXPECT_THAT(shown, ::testing::UnorderedElementsAreArray(expected));
}

// A float of fixed height that passes the room below the table's repeated header beside its anchor's line, in the
// piece of a cell that goes on over pages and keeps nothing of them. Mended, as the cut sent such a float on with its
// anchor: each page's piece of the cell kept nothing again and the float went on again, some twenty pages of the
// header alone, until the float was left past the foot of the last, reported. It stays where the piece that keeps
// nothing leaves it, as before, and the cell goes on to the third page.
TEST(SideFloatDocument, AFloatThatPassesTheRoomOfEveryPieceOfItsCellDoesNotGoOnWithItsAnchorPageAfterPage)
{
    auto formatted = formatFloats(
        std::string("<fo:root") + foNamespaces +
        R"( font-family="DejaVu Sans"><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="500pt")"
        R"( page-height="300pt" margin="37pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body"><fo:table><fo:table-header>)"
        R"(<fo:table-cell><fo:block>th5w2</fo:block></fo:table-cell></fo:table-header><fo:table-body><fo:table-row>)"
        R"(<fo:table-cell><fo:block>)" +
        numberedWords("tc8w", 5, 11) +
        R"( <fo:float float="end"><fo:block-container width="85pt" height="196pt"/></fo:float> )" +
        numberedWords("tc8w", 24, 5) + R"( <fo:float float="before"><fo:block>)" + numberedWords("fl5w", 10, 12) +
        R"(</fo:block></fo:float> )" + numberedWords("tc8w", 29, 6) +
        R"(</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence>)"
        R"(</fo:root>)");
    EXPECT_LE(formatted.pages.size(), 3u);
    for (const ZuError& error : formatted.errors)
        EXPECT_NE(error.getCode(), std::uint32_t(QmEngineErrorCode::AreaOverflow));
}

// Mended: a side float waiting for the next column or page in a block container that ended on the page went on
// with no piece of the container's flow, there being none, and stood where it was parked, past the foot of the
// body. It goes on with the flow that holds the container, as a float of that flow would: to the top of the next
// page, while the text after the container stays on this one.
TEST(SideFloatDocument, AFloatWaitingInABlockContainerThatEndsGoesOnToTheNextPage)
{
    struct Case
    {
        const char* move;
        std::string before; // the auto-next float finds no room below its line, at the foot of the page
    };
    for (const Case& c : {Case{"next", ""}, Case{"auto-next", kFourLines}}) {
        const std::pair<const char*, const char*> containers[] = {
            {"<fo:block-container>", "</fo:block-container>"},
            {"<fo:block-container writing-mode=\"rl-tb\">", "</fo:block-container>"},
            // a table that ends on the page: its cell has no next piece either
            {"<fo:table width=\"100%\" table-layout=\"fixed\"><fo:table-column column-width=\"120pt\"/>"
             "<fo:table-body><fo:table-row><fo:table-cell>",
             "</fo:table-cell></fo:table-row></fo:table-body></fo:table>"}};
        for (const auto& [container, end] : containers) {
            auto formatted = formatFloats(
                floatDocument(c.before + container + "<fo:block>aaaa " +
                              floatBox("float=\"start\" kzn:float-move=\"" + std::string(c.move) + "\"", 50, 35) +
                              " bbbb</fo:block>" + end + "<fo:block>after</fo:block>"));
            ASSERT_EQ(formatted.pages.size(), 2u) << c.move << container;
            EXPECT_TRUE(areasNamed(formatted.pages[0], name::RelativeFloat).empty()) << c.move << container;
            const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 1u) << c.move << container;
            EXPECT_TRUE(static_cast<const FloatReferenceArea*>(floats[0])->isPlaced());
            EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << c.move << container; // the top of the body
            const auto first = pageWords(formatted.pages[0]);
            if (c.before.empty()) { // with room for it
                EXPECT_NE(std::find(first.begin(), first.end(), "after"), first.end()) << c.move << container;
            }
            const auto words = allWords(formatted);
            for (const char* word : {"aaaa", "Box", "bbbb", "after"})
                EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << c.move << container << " " << word;
        }
    }
}

// A table row whose one cell holds a start float moved to the next page between two words.
std::string rowWithFloatMovedNext()
{
    return "<fo:table-row><fo:table-cell><fo:block>aaaa " +
           floatBox("float=\"start\" kzn:float-move=\"next\"", 50, 35) +
           " bbbb</fo:block></fo:table-cell></fo:table-row>";
}

// Six table rows of one word each, r1 to r6.
std::string sixPlainRows()
{
    std::string rows;
    for (const char* word : {"r1", "r2", "r3", "r4", "r5", "r6"})
        rows += std::string("<fo:table-row><fo:table-cell><fo:block>") + word +
                "</fo:block></fo:table-cell></fo:table-row>";
    return rows;
}

// A row that ends on the page, in a table that goes on past it, and the footer of a table's last piece have no next
// piece either: the float waiting in their cell goes on to the top of the next page, once.
TEST(SideFloatDocument, AFloatWaitingInATableRowThatEndsGoesOnToTheNextPage)
{
    const std::string table =
        "<fo:table width=\"100%\" table-layout=\"fixed\"><fo:table-column column-width=\"120pt\"/>";
    const std::string floatLine = rowWithFloatMovedNext();
    const std::string rows = sixPlainRows();
    const std::pair<const char*, std::string> cases[] = {
        {"the first row of a table that goes on",
         table + "<fo:table-body>" + floatLine + rows + "</fo:table-body></fo:table>"},
        {"the header of a table that goes on without it",
         "<fo:table width=\"100%\" table-layout=\"fixed\" table-omit-header-at-break=\"true\">"
         "<fo:table-column column-width=\"120pt\"/><fo:table-header>" +
             floatLine + "</fo:table-header><fo:table-body>" + rows + "</fo:table-body></fo:table>"},
        {"the footer of a table that ends",
         table + "<fo:table-footer>" + floatLine +
             "</fo:table-footer><fo:table-body><fo:table-row><fo:table-cell>"
             "<fo:block>r1</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"},
    };
    for (const auto& [where, content] : cases) {
        auto formatted = formatFloats(floatDocument(content + "<fo:block>after</fo:block>"));
        ASSERT_EQ(formatted.pages.size(), 2u) << where;
        EXPECT_TRUE(areasNamed(formatted.pages[0], name::RelativeFloat).empty()) << where;
        const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u) << where;
        EXPECT_TRUE(static_cast<const FloatReferenceArea*>(floats[0])->isPlaced()) << where;
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << where; // the top of the body
        const auto words = allWords(formatted);
        for (const char* word : {"aaaa", "Box", "bbbb", "r1", "after"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << where << " " << word;
    }
}

// Mended: a `next` float in a header or footer that the table repeats on the next page stood parked below the body
// of the first page, reported as an overflow: the repeated row lays a float of its own out in the next piece, and
// the one of the first piece's row went nowhere. It goes on with the flow to the top of the next page, and the float
// of the row repeated there goes on to the page after.
TEST(SideFloatDocument, AFloatWaitingInARepeatedTableHeaderOrFooterGoesOnToTheNextPage)
{
    const std::string floatLine = rowWithFloatMovedNext();
    const std::string rows = sixPlainRows();
    for (const char* group : {"header", "footer"}) {
        const std::string table = std::string("<fo:table width=\"100%\" table-layout=\"fixed\"><fo:table-column "
                                              "column-width=\"120pt\"/><fo:table-") +
                                  group + ">" + floatLine + "</fo:table-" + group + "><fo:table-body>" + rows +
                                  "</fo:table-body></fo:table>";
        auto formatted = formatFloats(floatDocument(table + "<fo:block>after</fo:block>"));
        ASSERT_EQ(formatted.pages.size(), 3u) << group;
        EXPECT_TRUE(areasNamed(formatted.pages[0], name::RelativeFloat).empty()) << group;
        for (std::size_t page : {1u, 2u}) {
            const auto floats = areasNamed(formatted.pages[page], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 1u) << group << " page " << page + 1;
            EXPECT_TRUE(static_cast<const FloatReferenceArea*>(floats[0])->isPlaced()) << group;
            EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << group; // the top of the body
        }
        const auto words = allWords(formatted);
        EXPECT_EQ(std::count(words.begin(), words.end(), "aaaa"), 2) << group;
        EXPECT_EQ(std::count(words.begin(), words.end(), "Box"), 2) << group;
        EXPECT_TRUE(std::none_of(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        })) << group;
    }
}

// Mended: a cell still open when a cell before it split the row is cut when it ends, with the next page already
// made, and its float waiting for that page went on with the lines after its anchor as they were laid out on the
// page before: the float stood at the top of the cell's piece over the line there. That piece is laid out again
// beside the float, also where the float is anchored in a block container of the cell, and from right to left.
TEST(SideFloatDocument, AFloatGoingOnInACellCutWhenItEndsHasTheLinesOfItsPieceBesideIt)
{
    struct Case
    {
        const char* writingMode;
        bool inContainer;
        float floatLeft;
    };
    for (const Case c : {Case{"lr-tb", false, 150.0f}, Case{"lr-tb", true, 150.0f}, Case{"rl-tb", true, 20.0f}}) {
        SCOPED_TRACE(std::string(c.writingMode) + (c.inContainer ? " in a block container" : ""));
        std::string content = "<fo:block>" + numberedWords("b", 1, 12) + " " +
                              floatBox("float=\"end\" kzn:float-move=\"next\"", 30, 15) + " " +
                              numberedWords("b", 13, 8) + "</fo:block>";
        if (c.inContainer)
            content = "<fo:block-container>" + content + "</fo:block-container>";
        std::string xml =
            floatDocument("<fo:block>l1</fo:block><fo:table width=\"100%\" table-layout=\"fixed\"><fo:table-column "
                          "column-width=\"80pt\"/><fo:table-column column-width=\"80pt\"/><fo:table-body><fo:table-row>"
                          "<fo:table-cell><fo:block>" +
                          numberedWords("a", 1, 24) + "</fo:block></fo:table-cell><fo:table-cell>" + content +
                          "</fo:table-cell></fo:table-row></fo:table-body></fo:table>");
        const std::string sequence = "<fo:page-sequence";
        xml.insert(xml.find(sequence) + sequence.size(), std::string(" writing-mode=\"") + c.writingMode + "\"");
        auto formatted = formatFloats(xml);
        ASSERT_EQ(formatted.pages.size(), 2u);
        EXPECT_TRUE(areasNamed(formatted.pages[0], name::RelativeFloat).empty());
        const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f);                       // the top of the body
        EXPECT_NEAR(float(pageExtent(*floats[0]).left), c.floatLeft, 0.01f); // at the end of the second cell
        EXPECT_THAT(linesOverFloats(formatted.pages[1]), ::testing::IsEmpty());
        const auto all = allWords(formatted);
        for (const char* word : {"a1", "a24", "b12", "b13", "b15", "b20", "Box"})
            EXPECT_EQ(std::count(all.begin(), all.end(), word), 1) << word;
    }
}

// Mended: a cell that holds nothing but a float moved next, in a row that a cell before it split, was cut with no
// break to make: its piece on the next page stayed empty and the float stood parked past the foot of its cell on
// the page before, over whatever stood there, with no page made for it. The float goes on with the cell's piece,
// also where the cell spans rows and the row that splits is a later one than its first, and where the float waits
// in a block container of that cell, whether a later row it spans splits or the table breaks before one.
TEST(SideFloatDocument, AFloatMovedNextAloneInACellOfASplitRowGoesOnWithTheCellsPiece)
{
    const std::string moved = floatBox("float=\"start\" kzn:float-move=\"next\"", 30, 15);
    const struct
    {
        const char* what;
        std::string rows;
        std::vector<const char*> words;
    } cases[] = {
        {"beside the cell that splits the row",
         "<fo:table-row><fo:table-cell><fo:block>" + numberedWords("a", 1, 24) + "</fo:block></fo:table-cell>" +
             "<fo:table-cell>" + moved + "</fo:table-cell></fo:table-row>",
         {"a1", "a24", "Box"}},
        {"spanning two rows, the second of which splits",
         "<fo:table-row><fo:table-cell><fo:block>" + numberedWords("a", 1, 8) + "</fo:block></fo:table-cell>" +
             "<fo:table-cell number-rows-spanned=\"2\">" + moved + "</fo:table-cell></fo:table-row><fo:table-row>" +
             "<fo:table-cell><fo:block>" + numberedWords("c", 1, 20) + "</fo:block></fo:table-cell></fo:table-row>",
         {"a1", "a8", "c1", "c20", "Box"}},
        {"in a block container of a cell spanning two rows, the second of which splits",
         "<fo:table-row><fo:table-cell><fo:block>" + numberedWords("a", 1, 8) + "</fo:block></fo:table-cell>" +
             "<fo:table-cell number-rows-spanned=\"2\"><fo:block-container>" + moved +
             "</fo:block-container></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell><fo:block>" +
             numberedWords("c", 1, 20) + "</fo:block></fo:table-cell></fo:table-row>",
         {"a1", "a8", "c1", "c20", "Box"}},
        {"in a block container of a cell spanning three rows, the table breaking before the third",
         "<fo:table-row><fo:table-cell><fo:block>" + numberedWords("a", 1, 8) + "</fo:block></fo:table-cell>" +
             "<fo:table-cell number-rows-spanned=\"3\"><fo:block-container>" + moved +
             "</fo:block-container></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell><fo:block>" +
             numberedWords("b", 1, 8) + "</fo:block></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell>" +
             "<fo:block>" + numberedWords("c", 1, 8) + "</fo:block></fo:table-cell></fo:table-row>",
         {"a1", "a8", "b8", "c1", "c8", "Box"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto formatted = formatFloats(floatDocument(
            "<fo:table width=\"100%\" table-layout=\"fixed\"><fo:table-column column-width=\"80pt\"/><fo:table-column "
            "column-width=\"80pt\"/><fo:table-body>" +
            c.rows + "</fo:table-body></fo:table>"));
        ASSERT_EQ(formatted.pages.size(), 2u);
        EXPECT_TRUE(areasNamed(formatted.pages[0], name::RelativeFloat).empty());
        const auto floats = areasNamed(formatted.pages[1], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f); // the top of the body
        const auto all = allWords(formatted);
        for (const char* word : c.words)
            EXPECT_EQ(std::count(all.begin(), all.end(), word), 1) << word;
    }
}

// The document with its region body set in two columns, 10pt apart.
std::string inTwoColumns(std::string xml)
{
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(), "<fo:region-body column-count=\"2\" column-gap=\"10pt\"/>");
    return xml;
}

// The distance of an area's content edge from the left of its page.
float pageLeft(const Area* area)
{
    float left = 0.0f;
    for (const Area* a = area; a; a = a->getContainingReferenceArea())
        left += float(a->getContentRect().left);
    return left;
}

// Mended: in a region of columns, a side float waiting in a block container that ended stayed where it was parked,
// drawn over the container's own line (or past the foot), also at the end of the flow, where nothing else breaks
// the column. It goes on to the top of the next column with the flow that holds the container, and stands there on
// its side as a float of that flow: one out of a right-to-left box kept the box's start and end, and a right float
// stood at the left, over the lines of the column it went to.
TEST(SideFloatDocument, AFloatWaitingInABlockContainerThatEndsGoesOnToTheNextColumn)
{
    struct Case
    {
        const char* move;
        std::string before; // the auto-next float finds no room below its line, at the foot of the column
        std::string after;  // nothing: the container ends the flow
    };
    const std::string afterBlock = "<fo:block>after</fo:block>";
    for (const Case& c : {Case{"next", "", afterBlock}, Case{"next", "", ""}, Case{"auto-next", kFourLines, ""}}) {
        for (const char* container : {"<fo:block-container>", "<fo:block-container writing-mode=\"rl-tb\">"}) {
            const std::string label = std::string(c.move) + container + c.after;
            auto formatted = formatFloats(inTwoColumns(
                floatDocument(c.before + container + "<fo:block>aaaa " +
                              floatBox("float=\"right\" kzn:float-move=\"" + std::string(c.move) + "\"", 50, 35) +
                              " bbbb</fo:block></fo:block-container>" + c.after)));
            ASSERT_EQ(formatted.pages.size(), 1u) << label;
            const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 1u) << label;
            EXPECT_EQ(columnOf(floats[0]), 2) << label;
            EXPECT_TRUE(static_cast<const FloatReferenceArea*>(floats[0])->isPlaced()) << label;
            EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << label; // the top of the body
            // The second column runs from 105pt to 180pt: the float stands at its right.
            EXPECT_NEAR(pageLeft(floats[0]), 130.0f, 0.01f) << label;
            std::vector<std::string> open;
            addUnfinishedAreas(*formatted.pages[0], open);
            EXPECT_THAT(open, ::testing::IsEmpty()) << label;
            const auto words = allWords(formatted);
            for (const char* word : {"aaaa", "Box", "bbbb"})
                EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << label << " " << word;
        }
    }
}

// Only the flow being filled carries on the side floats waiting in its ended block containers. As this sequence
// ends, the first column of its last page is split again, its flow finished already and holding the whole container
// with its waiting float (the before float on the first page and the column footnote at the container's end are what
// lead there). That column's next column is in use, and a piece cut from the finished flow for the float stood in it
// empty and unfinished.
TEST(SideFloatDocument, AColumnSplitAgainAtTheEndCarriesNoFloatOfAnEndedContainer)
{
    const std::string firstPage =
        kFourLines + "<fo:block>l5</fo:block>"
                     R"(<fo:block>b11 b12 b13 b14 b15 b16 b17 <fo:float kzn:float-y="before"><fo:block>Top</fo:block>)"
                     "</fo:float></fo:block><fo:block>b2</fo:block><fo:block>b3</fo:block>";
    const std::string container =
        R"(<fo:block-container><fo:block>c11 c12 c13 c14 c15 c16 <fo:float float="right" kzn:float-move="auto-next"/>)"
        " c17 c18 c19</fo:block><fo:block>d1</fo:block><fo:block>d2</fo:block><fo:block>d3</fo:block>"
        R"(<fo:block>d41 d42 d43 <fo:footnote kzn:footnote-position="column"><fo:inline>n</fo:inline>)"
        "<fo:footnote-body><fo:block>Note</fo:block></fo:footnote-body></fo:footnote></fo:block></fo:block-container>";
    auto formatted = formatFloats(inTwoColumns(floatDocument(firstPage + container, 185)));
    ASSERT_EQ(formatted.pages.size(), 2u);
    for (const Area* page : formatted.pages) {
        std::vector<std::string> open;
        addUnfinishedAreas(*page, open);
        EXPECT_THAT(open, ::testing::IsEmpty());
    }
    const auto words = allWords(formatted);
    for (const char* word : {"l1", "b11", "Top", "b3", "c11", "c19", "d1", "d3", "d41", "d43", "n", "Note"})
        EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
}

// The words <prefix><from> up to <prefix><to>, each followed by a space.
std::string words(const std::string& prefix, int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += prefix + std::to_string(i) + " ";
    return text;
}

std::string sWords(int from, int to)
{
    return words("s", from, to);
}

// Mended: a side float at the end of a paragraph in a block container, too tall for the room left below the
// paragraph, stood whole below it and past the foot of the body. The container's flow is split with the must-break
// flag only, never forced, and it cut no float at its end, as the page's own flow does: the float is cut at the foot
// and goes on at the top of the next column or page, in the container's next piece.
TEST(SideFloatDocument, AFloatTooTallForTheFootOfABlockContainerIsCutThere)
{
    std::string floatWords;
    for (int i = 1; i <= 4; ++i)
        floatWords += " fw00" + std::to_string(i); // 30pt: one a line in the 40pt box
    // A paragraph of four lines across the body, three in a column, and a float of four lines at its end.
    const auto paragraph = [&](int count) {
        return "<fo:block>" + words("w", 1, count) + "<fo:float float=\"end\"><fo:block-container width=\"40pt\">" +
               "<fo:block>" + floatWords + "</fo:block></fo:block-container></fo:float></fo:block>";
    };
    struct Case
    {
        const char* label;
        std::string content;
        bool columns;
    };
    const Case cases[] = {
        {"page flow", paragraph(24), false},
        {"container", "<fo:block-container>" + paragraph(24) + "</fo:block-container>", false},
        {"container in columns", "<fo:block-container>" + paragraph(12) + "</fo:block-container>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string xml = floatDocument(c.content);
        const auto formatted = formatFloats(c.columns ? inTwoColumns(xml) : xml);
        ASSERT_EQ(formatted.pages.size(), c.columns ? 1u : 2u);
        for (const Area* page : formatted.pages)
            for (const Area* line : areasNamed(page, name::Line))
                EXPECT_LE(pageBottom(line), 125.0f + 0.01f) << lineText(line); // the foot of the body
        const auto words = allWords(formatted);
        for (const char* word : {"w1", "w12", "fw001", "fw004"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
    }
}

// Mended: a side float kept with its anchor's line (the default) at the end of a block kept together that begins its
// page, with no room below that line, stood below the foot of the page: no break could take the line on with it.
// The float gives way and goes on alone to the top of the next page; the block stays whole. Also in a block over
// the two columns of a region, as a span, and for a block that first goes on whole from below other text.
TEST(SideFloatDocument, AKeptFloatWithoutRoomBelowAKeptBlockGoesOnAlone)
{
    const struct
    {
        bool columns;
        const char* span;
        const char* before;
    } cases[] = {{false, "", ""}, {true, " span=\"all\"", ""}, {false, "", "<fo:block>a1</fo:block>"}};
    for (const auto& c : cases) {
        // Four lines of 20pt fill 80pt of the body's 105pt; the float of 40pt below them does not fit.
        std::string xml =
            floatDocument(std::string(c.before) + "<fo:block keep-together.within-page=\"always\"" + c.span + ">" +
                          words("k", 100, 119) + floatBox("float=\"start\"", 50, 40) + "</fo:block>");
        if (c.columns)
            xml = inTwoColumns(xml);
        const std::string context = std::string(c.span) + c.before;
        auto formatted = formatFloats(xml);
        ASSERT_LE(formatted.pages.size(), 3u) << context;
        std::size_t blockPage = formatted.pages.size();
        for (std::size_t i = 0; i < formatted.pages.size(); ++i) {
            for (const Area* line : areasNamed(formatted.pages[i], name::Line))
                EXPECT_LE(pageBottom(line), 125.01f) << lineText(line) << " | " << context;
            const auto shown = pageWords(formatted.pages[i]);
            if (std::count(shown.begin(), shown.end(), "k100") && std::count(shown.begin(), shown.end(), "k119"))
                blockPage = i;
        }
        ASSERT_EQ(blockPage + 2, formatted.pages.size()) << context; // the block whole, the float on the page after
        const auto floats = areasNamed(formatted.pages.back(), name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u) << context;
        EXPECT_TRUE(static_cast<const FloatReferenceArea*>(floats[0])->isPlaced()) << context;
        EXPECT_NEAR(pageTop(floats[0]), 20.0f, 0.01f) << context;
        const auto words = allWords(formatted);
        for (const char* word : {"Box", "k100", "k119"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word << " | " << context;
    }
}

// Mended: a side float taller than the body (110pt of 105pt), which no break can cut and no page holds, anchored in
// the line that begins the page, went on alone to the next page with a footnote cited beside it, away from its
// anchor and the citation; without the footnote it stayed, but the text beside it went on after that first line,
// every break below it weighed with the float past the foot. In two columns the float went on alone to the second
// column. It now stands with its anchor, overflowing, the text beside it goes on down the column to the foot or to
// the footnote, and the footnote stays on its citation's page.
TEST(SideFloatDocument, ASideFloatTallerThanTheBodyStandsWithItsAnchorAndTheTextBesideIt)
{
    for (const bool columns : {false, true}) {
        for (const bool footnote : {false, true}) {
            const std::string context =
                std::string(columns ? "two columns" : "one column") + (footnote ? ", a footnote beside the float" : "");
            const std::string note =
                footnote ? "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>Note</fo:block>"
                           "</fo:footnote-body></fo:footnote>"
                         : "";
            std::string xml = floatDocument("<fo:block>a1 " + floatBox("float=\"start\"", 30, 110) + note + " " +
                                            words("b", 100, 129) + "</fo:block>");
            if (columns)
                xml = inTwoColumns(xml);
            auto formatted = formatFloats(xml);
            ASSERT_FALSE(formatted.pages.empty()) << context;
            const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 1u) << context;
            EXPECT_EQ(columnOf(floats[0]), 1) << context;
            std::vector<const Area*> beside;
            for (const Area* line : areasNamed(floats[0]->getParentArea(), name::Line))
                if (!line->isDescendantOf(floats[0]))
                    beside.push_back(line);
            ASSERT_FALSE(beside.empty()) << context;
            EXPECT_EQ(lineText(beside.front()).rfind("a1", 0), 0u) << context << ": " << lineText(beside.front());
            // The body's foot stands at 125pt, the footnote's top above it; lines of 20pt.
            const auto notes = areasNamed(formatted.pages[0], name::FootnoteRef);
            const float foot = footnote && !notes.empty() ? pageTop(notes[0]) : 125.0f;
            EXPECT_GT(pageBottom(beside.back()), foot - 40.0f) << context << ": " << lineText(beside.back());
            EXPECT_LE(pageBottom(beside.back()), foot + 0.01f) << context << ": " << lineText(beside.back());
            if (footnote) {
                const auto shown = pageWords(formatted.pages[0]);
                EXPECT_EQ(std::count(shown.begin(), shown.end(), "Note"), 1) << context;
            }
            const auto words = allWords(formatted);
            for (const char* word : {"a1", "Box", "b100", "b129"})
                EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word << " | " << context;
            EXPECT_EQ(std::count(words.begin(), words.end(), "Note"), footnote ? 1 : 0) << context;
        }
    }
}

// A list item of the lists below: a bullet, and the body given.
std::string listItem(const std::string& body)
{
    return R"fo(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>-</fo:block>)fo"
           R"fo(</fo:list-item-label><fo:list-item-body start-indent="body-start()">)fo" +
           body + "</fo:list-item-body></fo:list-item>";
}

std::string listOf(const std::string& items)
{
    return R"fo(<fo:list-block provisional-distance-between-starts="18pt" provisional-label-separation="4pt">)fo" +
           items + "</fo:list-block>";
}

// A float holding a block container with the attributes and content given, indented from its own edge.
std::string floatOf(const std::string& floatAttributes, const std::string& boxAttributes, const std::string& content)
{
    return "<fo:float " + floatAttributes + "><fo:block-container " + boxAttributes +
           R"fo( start-indent="0pt" end-indent="0pt">)fo" + content + "</fo:block-container></fo:float>";
}

// Mended: a re-layout of the page's first column that restarted inside a block container, below a side float of the
// container's flow that a column break had cut, took back the second column and with it the rest of the float, its
// words; nothing made them again, as the float's object stands before the restart. The rest is joined with its first
// part before the take-back, as for the floats of the flow the re-layout starts from.
TEST(SideFloatDocument, TheRestOfAFloatCutInABoxStaysWhenTheColumnBeforeIsLaidOutAgain)
{
    const std::string picture = R"(<fo:block-container height="59pt"><fo:block/></fo:block-container>)";
    const std::string items =
        listItem("<fo:block> </fo:block>") +
        listItem("<fo:block>" + words("w0", 310, 313) + words("w0", 319, 348) +
                 floatOf(R"(float="start")", R"(width="48pt")",
                         R"(<fo:block-container height="14pt"><fo:block/></fo:block-container>)") +
                 "</fo:block>") +
        listItem(
            "<fo:block>" + words("w0", 353, 360) + "</fo:block>" +
            listOf(
                listItem("<fo:block>" + words("w0", 412, 418) + "</fo:block>") +
                listItem(R"(<fo:block widows="4">)" + words("w0", 419, 441) + words("w0", 445, 464) +
                         floatOf(R"(float="left" kzn:float-move="auto-move")", R"(width="41pt" padding="2pt")",
                                 picture + "<fo:block>" + words("w0", 470, 474) + "</fo:block>") +
                         "</fo:block>") +
                listItem(R"(<fo:block font-size="7pt">)" + words("w0", 570, 571) +
                         floatOf(R"(float="before" kzn:float-move="keep")",
                                 R"(width="73pt" padding="2pt" font-size="9pt")",
                                 "<fo:block>" + words("w0", 572, 584) + "</fo:block>") +
                         words("w0", 585, 587) + "</fo:block><fo:block>" + words("w0", 588, 598) +
                         floatOf(R"(kzn:float-y="after" kzn:float-reference="page")", R"(width="72pt" padding="2pt")",
                                 R"(<fo:block-container height="70pt"><fo:block/></fo:block-container><fo:block>)" +
                                     words("w0", 599, 609) + "</fo:block>") +
                         "</fo:block>")));
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Mono" line-height="1.3"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="page" page-width="340pt" page-height="360pt" margin="18pt">)"
        R"(<fo:region-body column-count="2" column-gap="12pt"/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)"
        R"(<fo:block-container end-indent="10pt" padding="2pt"><fo:block start-indent="0pt" end-indent="0pt">)" +
        listOf(items) + "</fo:block></fo:block-container></fo:flow></fo:page-sequence></fo:root>";

    const FormattedFloats formatted = formatFloats(xml);
    std::map<std::string, int> shown;
    for (const std::string& word : allWords(formatted))
        ++shown[word];
    for (int n = 470; n <= 474; ++n)
        EXPECT_EQ(shown["w0" + std::to_string(n)], 1) << "w0" << n;
    for (const auto& [word, count] : shown)
        EXPECT_TRUE(count == 1 || word == "-") << word << " shown " << count << " times"; // but the bullets
}

// Mended: an auto-move side float in two columns, whose text the flow laid out again while the float's content was
// open, put back at its end the no-page-break mark of that re-layout, and the forced page break of the block after
// it was lost (the block went on in the same column).
TEST(SideFloatDocument, APageBreakAfterAFloatLaidOutAgainIsMade)
{
    const std::string xml =
        floatDocument("<fo:block keep-with-next=\"always\">" + words("w", 24, 40) +
                          "</fo:block>"
                          "<fo:block keep-with-next=\"always\">" +
                          words("w", 41, 65) +
                          "</fo:block>"
                          "<fo:block keep-with-next=\"always\">w66 " +
                          floatBox("float=\"right\" kzn:float-move=\"auto-move\"", 65, 85, "w67") + words("w", 68, 86) +
                          "</fo:block><fo:block break-before=\"page\">" + words("w", 87, 104) + "</fo:block>",
                      185);
    const auto formatted = formatFloats(inTwoColumns(xml));
    bool started = false;
    for (const Area* page : formatted.pages) {
        const std::vector<std::string> shown = pageWords(page);
        started = started || (!shown.empty() && shown.front() == "w87");
    }
    EXPECT_TRUE(started) << "the block with the page break starts a page";
}

// Mended: a footnote cited on a page that holds a side float lays the flow out again once, for the room it takes
// from the float; the re-layout met the footnote again and laid the flow out again for ever, until the guard gave up
// with an overflow (and, with more pages, formatting did not end). Every word and the note are shown once.
TEST(SideFloatDocument, AFootnoteBesideASideFloatLaysTheFlowOutAgainOnce)
{
    const std::string note = "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>note</fo:block>"
                             "</fo:footnote-body></fo:footnote>";
    for (int blocks : {2, 12}) {
        std::string content = "<fo:block>" + floatBox("float=\"start\"", 50, 35, "Side") + kText + "</fo:block>";
        for (int i = 0; i < blocks; ++i)
            content += "<fo:block>b" + std::to_string(i) + (i == 0 ? note : "") + " " + kText + "</fo:block>";
        const auto formatted = formatFloats(floatDocument(content, 400));
        for (const ZuError& error : formatted.errors)
            ADD_FAILURE() << blocks << " blocks: " << error.getCode();
        const auto words = allWords(formatted);
        for (const std::string& word : std::vector<std::string>{"Side", "note", "b0", "b" + std::to_string(blocks - 1)})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << blocks << " blocks: " << word;
    }
}

// An area's extent on its page: (left, top, right, bottom).
ZuAreaRect pageExtent(const Area* area)
{
    const ZuAreaRect corner = area->getPageRect();
    const float x2 = float(corner.left) + float(corner.right), y2 = float(corner.top) + float(corner.bottom);
    return ZuAreaRect(std::min(float(corner.left), x2), std::min(float(corner.top), y2),
                      std::max(float(corner.left), x2), std::max(float(corner.top), y2));
}

// Checks the pages of a document whose side float is cut: every piece of it ends above `foot` (the foot of its body
// or column, from the top of the page), and each of `words` stands once on the pages. Answers the number of pieces.
int expectPiecesAboveAndWordsOnce(const FormattedFloats& formatted, float foot,
                                  std::initializer_list<const char*> words, const std::string& label = "")
{
    int pieces = 0;
    for (const Area* page : formatted.pages)
        for (const Area* piece : areasNamed(page, name::RelativeFloat)) {
            ++pieces;
            EXPECT_LE(float(pageExtent(piece).bottom), foot + 0.01f) << label;
        }
    const auto shown = allWords(formatted);
    for (const char* word : words)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << label << " " << word;
    return pieces;
}

// Mended: the piece of a side float carried on to the next page stood at the top of its flow even when a before
// float cited on that page took the top, and the two were drawn over each other; the text beside them moved down.
TEST(SideFloatDocument, ACarriedPieceStandsBelowABeforeFloatOfItsPage)
{
    std::string side, text;
    for (int i = 0; i < 14; ++i)
        side += "s" + std::to_string(i) + " ";
    for (int i = 0; i < 20; ++i)
        text += "w" + std::to_string(i) + " ";
    const std::string content =
        "<fo:block>" + text +
        "</fo:block><fo:block>lead <fo:float float=\"start\"><fo:block-container width=\"50pt\">"
        "<fo:block>" +
        side + "</fo:block></fo:block-container></fo:float>" + kText +
        "</fo:block>"
        "<fo:block>cite<fo:float float=\"before\"><fo:block>Top</fo:block></fo:float> " +
        kText + "</fo:block>";
    const auto formatted = formatFloats(floatDocument(content));
    int shared = 0;
    for (const Area* page : formatted.pages)
        for (const Area* piece : areasNamed(page, name::RelativeFloat)) {
            if (!piece->hasFlag(AreaFlag::HasPrevious))
                continue;
            for (const Area* top : areasNamed(page, name::AbsoluteFloat)) {
                ++shared;
                EXPECT_GE(float(pageExtent(piece).top) + 0.01f, float(pageExtent(top).bottom));
            }
        }
    EXPECT_EQ(shared, 1) << "one page holds the carried piece and the before float";
    const auto words = allWords(formatted);
    for (const char* word : {"s0", "s13", "Top", "w19", "kkkk"})
        EXPECT_GE(std::count(words.begin(), words.end(), word), 1) << word;
}

std::string tableCell(const std::string& attributes, const std::string& text)
{
    return "<fo:table-cell" + attributes + "><fo:block>" + text + "</fo:block></fo:table-cell>";
}

// Mended: a column float cited on a narrow first page went on to a wider page, and was laid out again at its width
// in the re-layout of that page's flow, which holds nothing but the float and the rest of a side float whose text
// ended on the page before. The rest was cut at the flow's foot before that re-layout; the float laid out again
// there made no area anew, and the flow, no longer counting it, set the rest at its top, over the float's lines.
TEST(SideFloatDocument, ARestCutBesideAColumnFloatLaidOutAgainStandsBelowIt)
{
    std::vector<std::string> expected;
    // The words w<kind><from>x up to w<kind><to>x: tokens of the widths of the document this was reduced from.
    auto tokens = [&expected](char kind, int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) {
            expected.push_back(std::string("w") + kind + std::to_string(i) + "x");
            text += expected.back() + " ";
        }
        return text;
    };
    const std::string body = " margin-top=\"30pt\" margin-bottom=\"20pt\"";
    const std::string padded = " padding=\"2pt\"";
    const std::string table =
        "<fo:table table-layout=\"fixed\" width=\"100%\"><fo:table-column "
        "column-width=\"proportional-column-width(1)\"/><fo:table-column "
        "column-width=\"proportional-column-width(1)\"/>"
        "<fo:table-body><fo:table-row>" +
        tableCell("", tokens('t', 524, 532)) + tableCell("", tokens('t', 533, 534)) + "</fo:table-row><fo:table-row>" +
        tableCell("", tokens('t', 535, 536)) + tableCell(padded, tokens('t', 537, 542)) +
        "</fo:table-row><fo:table-row>" + tableCell(padded, tokens('t', 543, 545)) +
        tableCell(padded + " number-rows-spanned=\"2\"", tokens('t', 546, 616)) + "</fo:table-row><fo:table-row>" +
        tableCell(padded, tokens('t', 617, 627)) + "</fo:table-row></fo:table-body></fo:table>";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        " font-family=\"Liberation Serif\" font-size=\"10pt\" line-height=\"1.3\"><fo:layout-master-set>"
        "<fo:simple-page-master master-name=\"narrow\" page-width=\"240pt\" page-height=\"420pt\" margin=\"20pt\">"
        "<fo:region-body" +
        body +
        "/></fo:simple-page-master><fo:simple-page-master master-name=\"wide\" page-width=\"300pt\" "
        "page-height=\"842pt\" margin=\"36pt\"><fo:region-body" +
        body +
        " column-count=\"2\" column-gap=\"6pt\"/></fo:simple-page-master><fo:page-sequence-master master-name=\"seq\">"
        "<fo:repeatable-page-master-alternatives><fo:conditional-page-master-reference master-reference=\"narrow\" "
        "page-position=\"first\"/><fo:conditional-page-master-reference master-reference=\"wide\"/>"
        "</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>"
        "<fo:page-sequence master-reference=\"seq\"><fo:flow flow-name=\"xsl-region-body\"><fo:block>" +
        tokens('b', 1, 194) +
        "<fo:footnote><fo:inline baseline-shift=\"super\" font-size=\"6pt\">*</fo:inline>"
        "<fo:footnote-body><fo:block>" +
        tokens('f', 195, 212) + "</fo:block></fo:footnote-body></fo:footnote> " + tokens('b', 213, 335) +
        "</fo:block><fo:block>" + tokens('b', 336, 422) + "<fo:float kzn:float-y=\"after\"><fo:block>" +
        tokens('p', 423, 446) + "</fo:block></fo:float> " + tokens('b', 447, 519) +
        "</fo:block><fo:block font-size=\"12pt\" space-before=\"8pt\">" + tokens('h', 520, 523) + "</fo:block>" +
        table + "<fo:block span=\"all\" space-before=\"6pt\">" + tokens('b', 628, 639) +
        "<fo:float kzn:float-y=\"before\"><fo:block>" + tokens('p', 640, 669) + "</fo:block></fo:float> " +
        tokens('b', 670, 770) + tokens('b', 796, 799) + tokens('b', 1193, 1270) +
        "<fo:float float=\"right\"><fo:block-container width=\"61pt\"><fo:block>" + tokens('s', 1271, 1353) +
        "</fo:block></fo:block-container></fo:float></fo:block></fo:flow></fo:page-sequence></fo:root>";
    const auto formatted = formatFloats(xml);
    int shared = 0;
    for (const Area* page : formatted.pages)
        for (const Area* piece : areasNamed(page, name::RelativeFloat)) {
            if (!piece->hasFlag(AreaFlag::HasPrevious))
                continue;
            for (const Area* columnFloat : areasNamed(page, name::AbsoluteFloat)) {
                ++shared;
                const ZuAreaRect a = pageExtent(piece), b = pageExtent(columnFloat);
                EXPECT_FALSE(float(a.top) + 0.01f < float(b.bottom) && float(b.top) + 0.01f < float(a.bottom))
                    << "a rest from " << float(a.top) << " to " << float(a.bottom) << " over a float to "
                    << float(b.bottom);
            }
        }
    EXPECT_GE(shared, 1) << "a page holds a rest of the side float and the column float";
    const auto shown = allWords(formatted);
    for (const std::string& word : expected)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: the piece of a side float carried on to a page whose before float leaves no room for the piece's first
// line (the float taller than the page, or 90pt of the body's 105pt) was cut after that line there, or kept whole at
// the top, and the break kept the line of text beside it: they stood under the float, or past the foot. The page
// holds the float alone, reported as overflowing when it is taller than the page; the piece and the text go on
// whole to the next page, in one column and in two.
TEST(SideFloatDocument, APieceCarriedOntoAPageThatAFloatFillsGoesOnWhole)
{
    struct Case
    {
        int floatHeight;
        int overflows;
        bool columns;
    };
    const std::string side = "<fo:float float=\"end\"><fo:block-container width=\"50pt\"><fo:block>" + sWords(1, 30) +
                             "</fo:block></fo:block-container></fo:float>";
    for (const Case& c : {Case{200, 1, false}, Case{200, 1, true}, Case{90, 0, false}, Case{90, 0, true}}) {
        const std::string label = std::to_string(c.floatHeight) + (c.columns ? "pt in columns" : "pt");
        const std::string xml =
            floatDocument("<fo:block>" + words("a", 1, 6) + "</fo:block><fo:block>cite" +
                          floatBox("float=\"before\"", 160, c.floatHeight, "Tall") + " " + words("b", 1, 4) +
                          "</fo:block><fo:block>lead " + side + words("c", 1, 60) + "</fo:block>");
        const auto formatted = formatFloats(c.columns ? inTwoColumns(xml) : xml);
        int tallPages = 0;
        for (const Area* page : formatted.pages) {
            const auto here = pageWords(page);
            if (std::find(here.begin(), here.end(), "Tall") == here.end())
                continue;
            ++tallPages;
            EXPECT_THAT(here, ::testing::ElementsAre("Tall")) << label;
        }
        EXPECT_EQ(tallPages, 1) << label;
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "cite", "b4", "lead", "c1", "c11", "c60", "s1", "s10", "s30"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << label << " " << word;
        const auto overflows = std::count_if(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
            return e.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow);
        });
        EXPECT_EQ(overflows, c.overflows) << label;
    }
}

// Mended: the room a before float leaves a carried piece for its first line was measured down the page whatever the
// writing mode, so in a vertical one a piece whose first line fits beside a 70pt float of the body's 105pt was
// counted as having no room and went on whole. It keeps the lines that fit there in either writing mode.
TEST(SideFloatDocument, ACarriedPieceKeepsTheLinesThatFitBesideABeforeFloatInEitherWritingMode)
{
    const std::string side = "<fo:float float=\"end\"><fo:block-container inline-progression-dimension=\"50pt\">"
                             "<fo:block>" +
                             sWords(1, 30) + "</fo:block></fo:block-container></fo:float>";
    const std::string tall = "<fo:float float=\"before\"><fo:block-container inline-progression-dimension=\"160pt\" "
                             "block-progression-dimension=\"70pt\"><fo:block>Tall</fo:block></fo:block-container>"
                             "</fo:float>";
    const std::string content = "<fo:block>" + words("a", 1, 6) + "</fo:block><fo:block>cite" + tall + " " +
                                words("b", 1, 4) + "</fo:block><fo:block>lead " + side + words("c", 1, 60) +
                                "</fo:block>";
    for (const bool vertical : {false, true}) {
        std::string xml = floatDocument(content);
        if (vertical) {
            // The same body turned: 105pt of block progression across the page, 160pt of inline down it.
            const std::string size = R"(page-width="200pt" page-height="145pt")";
            xml.replace(xml.find(size), size.size(), R"(page-width="145pt" page-height="200pt")");
            const std::string sequence = R"(<fo:page-sequence master-reference="page")";
            xml.replace(xml.find(sequence), sequence.size(), sequence + R"( writing-mode="tb-rl")");
        }
        const auto formatted = formatFloats(xml);
        const auto tallPage = std::find_if(formatted.pages.begin(), formatted.pages.end(), [](const Area* page) {
            const auto here = pageWords(page);
            return std::find(here.begin(), here.end(), "Tall") != here.end();
        });
        ASSERT_NE(tallPage, formatted.pages.end()) << "vertical " << vertical;
        const auto here = pageWords(*tallPage);
        EXPECT_EQ(std::count(here.begin(), here.end(), "s10"), 1) << "vertical " << vertical;
        const auto shown = allWords(formatted);
        for (const char* word : {"a1", "b4", "c1", "c60", "s1", "s10", "s30"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << "vertical " << vertical << " " << word;
    }
}

// Mended: a side float below the last line of a page, in a block kept together, stood whole below the foot of the
// page: the break search cut the float against the room of the page, and the split that carries the floats over
// the break measured them against the content that stays, which ends above the float, so the float, whose lines
// inherit the keep, could not be cut at all. Each piece now stands within its page (whose body ends at 112pt), and
// every word stands once, with or without the keep and a page break after the block.
TEST(SideFloatDocument, AFloatBelowTheLastLineIsCutWithinThePage)
{
    for (const char* keep : {"", " keep-together.within-page=\"always\""})
        for (const char* pageBreak : {"", " break-before=\"page\""}) {
            const std::string content =
                "<fo:block>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj</fo:block><fo:block" + std::string(keep) +
                ">kkkk llll mmmm nnnn oooo lead <fo:float float=\"right\"><fo:block-container width=\"36pt\">"
                "<fo:block font-size=\"8pt\" line-height=\"10pt\" border=\"0.5pt solid black\">s10 s11 s12 s13"
                "</fo:block></fo:block-container></fo:float> tail</fo:block><fo:block" +
                pageBreak + ">after</fo:block>";
            const auto formatted = formatFloats(floatDocument(content, 132));
            const std::string label = std::string(keep) + pageBreak;
            EXPECT_EQ(expectPiecesAboveAndWordsOnce(formatted, 112, {"lead", "s10", "s13", "tail", "after"}, label), 2)
                << label;
        }
}

// Mended: a side float cut at the foot of the first of two columns is cut against the room of its own column. The
// flow that stays was measured with the room that a page float takes from the second column, and so made taller
// than its column, and the float, measured against that extent, was not cut and ran below the foot of the page.
TEST(SideFloatDocument, AFloatInTheFirstColumnIsCutAtItsFoot)
{
    const std::string floatWords = sWords(10, 33);
    const std::string xml = floatDocument(
        "<fo:block>aaaa <fo:float kzn:float-y=\"before\" kzn:float-reference=\"page\"><fo:block>top</fo:block>"
        "</fo:float>bbbb cccc dddd eeee ffff</fo:block><fo:block>lead <fo:float float=\"right\"><fo:block-container "
        "width=\"36pt\"><fo:block font-size=\"8pt\" line-height=\"10pt\">" +
            floatWords +
            "</fo:block></fo:block-container></fo:float>tail mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu</fo:block>",
        185);
    const auto formatted = formatFloats(inTwoColumns(xml));
    EXPECT_EQ(expectPiecesAboveAndWordsOnce(formatted, 165, {"top", "lead", "s10", "s33", "tail", "uuuu"}), 2);
}

// Mended: a start float anchored at the top of a column beside an end float taller than the column, the two too
// wide to stand side by side, found free space only below the end float, past the foot, and stayed at the top over
// it, over the lines of text beside it too; once the break had cut the end float at the foot it stood below that
// piece, past the foot of the column and over the page's footnote where one stood there, and was reported as an
// overflow. It goes on behind the end float and stands below its rest at the top of the next column. Kept with its
// anchor, which no break can take on with it, it gives way: kept, it held back every break after that anchor.
TEST(SideFloatDocument, AFloatHeldOffByAFloatRunningPastTheFootGoesOnBehindIt)
{
    // Columns of 75pt; six lines of 20pt (120pt) in the end float, two in the start float.
    const auto floatsBefore = [](const std::string& text) {
        return "<fo:block>" +
               floatOf(R"(float="end")", R"(width="40pt")", "<fo:block>" + sWords(10, 15) + "</fo:block>") +
               floatOf(R"(float="start")", R"(width="40pt")", "<fo:block>s20 s21</fo:block>") + text + "</fo:block>";
    };
    const std::string floats = floatsBefore("");
    const std::string note = "<fo:block>cite<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>note"
                             "</fo:block></fo:footnote-body></fo:footnote></fo:block>";
    const struct
    {
        const char* label;
        std::string content;
        float foot; // of the columns, from the top of the page
        std::size_t pages;
        std::initializer_list<const char*> words;
    } cases[] = {
        {"alone", floats, 125.0f, 1, {"s10", "s15", "s20", "s21"}},
        {"above a footnote", floats + note, 105.0f, 1, {"s10", "s15", "s20", "s21", "note"}},
        {"beside text", floatsBefore(words("w", 1, 40)), 125.0f, 2, {"s10", "s15", "s20", "s21", "w1", "w40"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto formatted = formatFloats(inTwoColumns(floatDocument(c.content)));
        ASSERT_EQ(formatted.pages.size(), c.pages);
        EXPECT_EQ(expectPiecesAboveAndWordsOnce(formatted, c.foot, c.words), 3);
        const Area* start = nullptr;
        for (const Area* piece : areasNamed(formatted.pages[0], name::RelativeFloat))
            if (!piece->hasFlag(AreaFlag::HasPrevious) && !piece->hasFlag(AreaFlag::HasNext))
                start = piece;
        ASSERT_NE(start, nullptr);
        EXPECT_GT(pageLeft(start), 100.0f); // in the second column
        for (const Area* page : formatted.pages) {
            EXPECT_THAT(linesOverFloats(page), ::testing::IsEmpty());
            for (const Area* column : areasNamed(page, name::ColumnRef))
                for (const Area* line : areasNamed(column, name::Line))
                    EXPECT_LE(pageBottom(line), c.foot + 0.01f) << lineText(line);
        }
    }
}

// Mended: a float longer than its page that stands at the top of its flow is cut at the foot and goes on to the next
// pages, so it overflows nothing. Weighed whole against the room of the page, it was reported as overflowing by all
// that went on.
TEST(SideFloatDocument, AFloatCutOverThePagesIsNotReportedAsOverflowing)
{
    for (const char* move : {"keep", "auto-next", "auto-move"}) {
        const std::string xml =
            floatDocument("<fo:block><fo:float float=\"start\" kzn:float-move=\"" + std::string(move) +
                          "\"><fo:block-container width=\"50pt\"><fo:block>" + sWords(10, 39) +
                          "</fo:block></fo:block-container></fo:float>aaaa bbbb cccc</fo:block>");
        const auto formatted = formatFloats(xml);
        ASSERT_GE(formatted.pages.size(), 3u) << move;
        EXPECT_GE(expectPiecesAboveAndWordsOnce(formatted, 125, {"s10", "s25", "s39", "aaaa", "cccc"}, move), 3)
            << move;
        int overflows = 0;
        for (const ZuError& error : formatted.errors)
            if (error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow) ||
                error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflowMinor))
                ++overflows;
        EXPECT_EQ(overflows, 0) << move;
    }
}

// A paragraph of words w1 to w45 anchoring after w5 a side float 30pt wide of words s10 to `lastFloatWord`, over
// pages 145pt high whose odd pages have the margins `oddMargin` and whose even pages leave a body 125pt high.
std::string floatOverOddAndEvenPages(const std::string& oddMargin, int lastFloatWord)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="odd" page-width="200pt" page-height="145pt" margin=")" +
           oddMargin +
           R"("><fo:region-body/></fo:simple-page-master>)"
           R"(<fo:simple-page-master master-name="even" page-width="200pt" page-height="145pt" margin="10pt 20pt">)"
           R"(<fo:region-body/></fo:simple-page-master>)"
           R"(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)"
           R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
           R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
           R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body">)"
           "<fo:block>" +
           words("w", 1, 5) + "<fo:float float=\"start\"><fo:block-container width=\"30pt\"><fo:block>" +
           sWords(10, lastFloatWord) + "</fo:block></fo:block-container></fo:float>" + words("w", 6, 45) +
           "</fo:block></fo:flow></fo:page-sequence></fo:root>";
}

// Mended: a side float that runs on alone after its flow ended, over odd pages shorter than the even page the flow
// ended on, keeps every word. All its pieces were cut at the room of that page; each odd page cut its piece again and
// passed the words it no longer held to the next piece, and the last piece, with none to pass them to, kept them all
// and ran past the foot of the last page made. Over more than 16 pages, the re-layouts of the pieces made the
// page sequence report an overflow: each page after the flow's end counted as no progress, and the re-layouts were
// given up as stalled.
TEST(SideFloatDocument, AFloatRunningOnAloneOverShorterPagesGoesOnUntilItsLastWord)
{
    const auto formatted = formatFloats(floatOverOddAndEvenPages("20pt", 139));
    // The text ends on the second page. Five lines a page on the odd pages, six on the even ones: the 130 lines of
    // the float take 24 pages, laid out again on each page of another height, with nothing to report: no piece
    // past a foot, and no re-layout given up for the pages made while the formatting stands at the flow's end.
    ASSERT_GE(formatted.pages.size(), 24u);
    EXPECT_TRUE(formatted.errors.empty());
    for (std::size_t i = 0; i < formatted.pages.size(); ++i) {
        const float foot = i % 2 == 0 ? 125.0f : 135.0f;
        for (const Area* piece : areasNamed(formatted.pages[i], name::RelativeFloat))
            EXPECT_LE(float(pageExtent(piece).bottom), foot + 0.01f) << "page " << i + 1;
    }
    const auto shown = allWords(formatted);
    for (int i = 10; i <= 139; ++i) {
        const std::string word = "s" + std::to_string(i);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
    for (const char* word : {"w1", "w5", "w6", "w45"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: a side float anchored on a page whose body has no height at all keeps its words. Its first piece, cut
// there empty, ran past that room below nothing, was cut again, and its content, put back whole into it, went on to
// the next page with the extents of the empty piece: no height at all, taken for nothing left to show and dropped.
// Mended too: a float that runs on past the page its flow ends on, after a piece on an odd page of no height, which
// went on whole to that page with the extent of the one line it had held, so that the split there found room for it
// all and its other words stood past the foot of the last page made.
TEST(SideFloatDocument, AFloatAnchoredOnAPageOfNoHeightGoesOnWithAllItsWords)
{
    for (int lastFloatWord : {12, 69}) {
        SCOPED_TRACE(lastFloatWord);
        const auto formatted = formatFloats(floatOverOddAndEvenPages("72.5pt 20pt", lastFloatWord));
        ASSERT_GE(formatted.pages.size(), 2u);
        const auto shown = allWords(formatted);
        for (int i = 10; i <= lastFloatWord; ++i) {
            const std::string word = "s" + std::to_string(i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
        }
        for (const char* word : {"w1", "w5", "w6", "w45"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
        // Each word stands on its page, within the 145pt of its height; a line past a body of no height is an
        // overflow reported there, not a word lost.
        for (std::size_t i = 0; i < formatted.pages.size(); ++i)
            for (const Area* text : areasNamed(formatted.pages[i], name::Text))
                EXPECT_LE(float(pageExtent(text).bottom), 145.0f) << "page " << i + 1;
    }
}

// Mended: a float that runs on alone past the page its flow ends on, over odd pages whose body has no height, leaves
// those pages none of its lines and fills the even pages between them. Each odd page cut its piece keeping one line
// past the foot of its body, and cut the pieces still waiting for their pages against its own room too, one line
// each. Mended too: the float's last piece, split again on an odd page, cut the pieces for the pages to come against
// that page's room, and each page after it took one line of the float: the pages are made one at a time now, each
// piece cut against the room of its own page.
TEST(SideFloatDocument, AFloatRunningOnOverPagesOfNoHeightFillsThePagesBetween)
{
    const auto formatted = formatFloats(floatOverOddAndEvenPages("72.5pt 20pt", 69));
    // Sixty lines, six on each even page from the second.
    ASSERT_EQ(formatted.pages.size(), 20u);
    for (std::size_t page = 5; page <= 20; ++page) {
        const auto shown = pageWords(formatted.pages[page - 1]);
        const auto lines = std::count_if(shown.begin(), shown.end(), [](const std::string& word) {
            return word.size() > 1 && word[0] == 's' && std::isdigit(static_cast<unsigned char>(word[1]));
        });
        EXPECT_EQ(lines, page % 2 == 0 ? 6 : 0) << "page " << page;
    }
}

// Mended: a float that runs on alone past the page its flow ends on, over odd pages of a body 40pt high and even
// pages of 125pt, fills each page it passes. The final split of the page the flow ended on cut every piece for the
// pages to come against that page's room, two lines each, and the even pages, which have more room, never cut their
// piece again: sixty lines took 29 pages. The rest now goes on whole to the next page, cut there against its room.
TEST(SideFloatDocument, AFloatRunningOnPastItsFlowIsCutAgainstTheRoomOfEachPage)
{
    const auto formatted = formatFloats(floatOverOddAndEvenPages("20pt 20pt 85pt", 69));
    // The text ends on the third page; from there two lines on each odd page and six on each even one.
    ASSERT_EQ(formatted.pages.size(), 16u);
    for (std::size_t page = 3; page <= 15; ++page) {
        const auto shown = pageWords(formatted.pages[page - 1]);
        const auto lines = std::count_if(shown.begin(), shown.end(), [](const std::string& word) {
            return word.size() > 1 && word[0] == 's' && std::isdigit(static_cast<unsigned char>(word[1]));
        });
        EXPECT_EQ(lines, page % 2 == 0 ? 6 : 2) << "page " << page;
        const float foot = page % 2 == 0 ? 135.0f : 60.0f;
        for (const Area* piece : areasNamed(formatted.pages[page - 1], name::RelativeFloat))
            EXPECT_LE(float(pageExtent(piece).bottom), foot + 0.01f) << "page " << page;
    }
    const auto shown = allWords(formatted);
    for (int i = 10; i <= 69; ++i) {
        const std::string word = "s" + std::to_string(i);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
    for (const char* word : {"w1", "w5", "w6", "w45"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    EXPECT_TRUE(formatted.errors.empty());
}

// Mended: in a right-to-left page sequence, a float taller than two pages in the flow's last block ran on whole on
// the second page, past its foot, reported, and no third page was made. Bidi resolution moved the block's text into
// overrides and marked the block as it marks the inline areas above an emptied text; the mark is the bit that says
// floats narrowed a block, and the second page's piece, taken for one to lay out again, was never cut.
TEST(SideFloatDocument, AFloatRunningOnPastTheEndOfARightToLeftFlowIsCutAtEachFoot)
{
    for (const char* mode : {"lr-tb", "rl-tb"}) {
        SCOPED_TRACE(mode);
        std::string xml = floatDocument("<fo:block><fo:float float=\"start\"><fo:block-container width=\"20pt\">"
                                        "<fo:block>" +
                                        sWords(10, 24) + "</fo:block></fo:block-container></fo:float>" +
                                        words("w", 1, 14) + "</fo:block>");
        const std::string sequence = "<fo:page-sequence master-reference=\"page\"";
        xml.insert(xml.find(sequence) + sequence.size(), std::string(" writing-mode=\"") + mode + "\"");
        const auto formatted = formatFloats(xml);
        ASSERT_EQ(formatted.pages.size(), 3u);
        EXPECT_TRUE(formatted.errors.empty());
        for (std::size_t i = 0; i < formatted.pages.size(); ++i)
            for (const Area* piece : areasNamed(formatted.pages[i], name::RelativeFloat))
                EXPECT_LE(float(pageExtent(piece).bottom), 125.01f) << "page " << i + 1;
        const auto shown = allWords(formatted);
        for (int i = 10; i <= 24; ++i) {
            const std::string word = "s" + std::to_string(i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
        }
    }
}

// A float cut at the foot of the first page, going on with `boxes` boxes `box` points high that no break can cut, in
// an XSL-FO document and in an HTML one, each with a body 105pt high.
std::string floatWithABoxDocument(int box, int boxes = 1)
{
    std::string content = "<fo:block>lead</fo:block><fo:block><fo:float float=\"start\"><fo:block-container "
                          "width=\"50pt\"><fo:block>" +
                          sWords(10, 17) + "</fo:block>";
    for (int i = 0; i < boxes; ++i)
        content += "<fo:block-container height=\"" + std::to_string(box) +
                   "pt\"><fo:block>box</fo:block></fo:block-container>";
    return floatDocument(content + "<fo:block>end</fo:block></fo:block-container></fo:float>aaaa bbbb cccc</fo:block>");
}

std::string htmlFloatWithABoxDocument(int box)
{
    return "<html><head><style>@page { size: 200pt 145pt; margin: 20pt } body { margin: 0; font: 10pt/20pt "
           "'Liberation Mono' } .f { float: left; width: 50pt }</style></head><body><p>lead</p><p><span class='f'>" +
           sWords(10, 17) + "<span style='display: block; height: " + std::to_string(box) +
           "pt'>box</span>end</span>aaaa bbbb cccc</p></body></html>";
}

// Mended: a float cut at the foot of the first page goes on with a box that no break can cut, taller than the page:
// the piece that begins with it stands whole at the top of the second page, past its foot, and was never reported,
// as it was placed on a page still to come. It is weighed when the page is handed out, once for the float, by what
// it, or what it holds, reaches past the body; a box that the page holds is not reported. (The HTML float goes on
// over two pages before its box.) Mended too: a float whose boxes pass the foot of several pages is reported once
// for each of them; the report of its first such page stood for all, and the others' lost lines were named nowhere.
TEST(SideFloatDocument, AFloatGoingOnWithABoxTallerThanThePageIsReportedWhereThePageIsHandedOut)
{
    const struct
    {
        Formatter::FormatterType type;
        std::string document;
        std::vector<std::string> reports;
        int boxes = 1;
    } cases[] = {
        {Formatter::FormatterType::XslFo, floatWithABoxDocument(60), {}},
        {Formatter::FormatterType::XslFo, floatWithABoxDocument(200), {"fo:float@9 (block 95pt) Page 2 "}},
        {Formatter::FormatterType::XslFo,
         floatWithABoxDocument(200, 3),
         {"fo:float@9 (block 95pt) Page 2 ", "fo:float@9 (block 95pt) Page 3 ", "fo:float@9 (block 95pt) Page 4 "},
         3},
        {Formatter::FormatterType::Html, htmlFloatWithABoxDocument(60), {}},
        {Formatter::FormatterType::Html, htmlFloatWithABoxDocument(200), {"span@8 (block 95pt) Page 3 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        HostDocument document = loadHostDocument(c.type, c.document, u"file:///float");
        Formatter& formatter = *document.formatter;
        std::vector<std::string> reports;
        std::vector<std::string> words;
        pullPages(
            formatter,
            [&](Area& page) {
                for (const std::string& word : pageWords(&page))
                    words.push_back(word);
                handBack(formatter, page);
            },
            [&] {
                while (formatter.hasError()) {
                    const ZuError error = formatter.popError();
                    std::string message;
                    error.getMessage().toUTF8String(message);
                    if (error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow) ||
                        error.getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflowMinor))
                        reports.push_back(message);
                }
            });
        ASSERT_EQ(reports.size(), c.reports.size());
        for (std::size_t i = 0; i < reports.size(); ++i)
            EXPECT_THAT(reports[i], ::testing::HasSubstr(c.reports[i]));
        for (const char* word : {"lead", "s10", "s17", "end", "aaaa", "cccc"})
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
        EXPECT_EQ(std::count(words.begin(), words.end(), "box"), c.boxes);
    }
}

// Mended: a float that goes on from the last of two columns balanced above a span goes on to the next page. The
// finished column was not split again for it, as no registry holds a side float, and the float stood where it
// waited, over the span and below the page's foot, with its last lines on no page.
TEST(SideFloatDocument, AFloatGoingOnBeforeASpanStandsOnTheNextPage)
{
    const std::string floatWords = sWords(10, 21);
    const std::string xml = floatDocument(
        "<fo:block>aaaa bbbb cccc dddd eeee ffff gggg hhhh</fo:block><fo:block>lead <fo:float float=\"right\" "
        "kzn:float-move=\"next\"><fo:block-container width=\"36pt\"><fo:block font-size=\"8pt\" "
        "line-height=\"10pt\">" +
        floatWords +
        "</fo:block></fo:block-container></fo:float> tail</fo:block><fo:block span=\"all\">span</fo:block>");
    const auto formatted = formatFloats(inTwoColumns(xml));
    ASSERT_EQ(formatted.pages.size(), 2u);
    expectPiecesAboveAndWordsOnce(formatted, 125, {"lead", "s10", "s21", "tail", "span"});
    const auto first = pageWords(formatted.pages[0]);
    EXPECT_EQ(std::count(first.begin(), first.end(), "s10"), 0) << "the float goes on";
}

// A block whose side float (of the words s10 up to s<last>) goes on to the next page, followed by what else goes on
// to that page: a footnote cited after the float, or a page float.
std::string floatGoingOnWith(const char* move, const char* side, int last, const std::string& follower)
{
    return floatDocument(
        "<fo:block>" + words("w", 1, 20) + "<fo:float float=\"" + side + "\" kzn:float-move=\"" + move +
        "\"><fo:block-container width=\"36pt\"><fo:block font-size=\"8pt\" line-height=\"10pt\">" + sWords(10, last) +
        "</fo:block></fo:block-container></fo:float>" + words("w", 21, 29) + follower + " w30</fo:block>");
}

const std::string kLongNote = "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + words("n", 1, 12) +
                              "</fo:block></fo:footnote-body></fo:footnote>";

std::string pageFloat(const char* y)
{
    return std::string("<fo:float kzn:float-y=\"") + y + "\" kzn:float-reference=\"page\"><fo:block>" +
           words("n", 1, 12) + "</fo:block></fo:float>";
}

// Mended: a side float cut at the foot of the page it went on to, whose footnotes from the page before came after the
// cut, keeps every word. The page's flow, shortened by the footnotes, had its float laid out again, and that replaced
// the float's first piece alone: the float, still held by its piece on the next page, was not made anew, and none of
// its words stood on any page.
TEST(SideFloatDocument, AFloatCutOnThePageItWentOnToKeepsItsWords)
{
    for (const char* move : {"next", "auto-next", "auto-move"}) {
        const auto formatted = formatFloats(floatGoingOnWith(move, "start", 30, kLongNote));
        const auto shown = allWords(formatted);
        for (int i = 10; i <= 30; ++i) {
            const std::string word = "s" + std::to_string(i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << move << " " << word;
        }
        for (const char* word : {"w1", "w30", "n1", "n12"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << move << " " << word;
    }
}

// Mended: a side float cut at the foot of the page it went on to, before the footnotes or the page float carried on
// from the page before came to that page, is cut again beside them, and what its first piece no longer holds goes
// on with the pieces after it, on as many pages as it takes. The first piece kept the cut made against the whole
// page and stood under the footnotes or the after float; moved down below a before float, it went on again from a
// page its flow had left, and its words stood below the page.
TEST(SideFloatDocument, AFloatCutBeforeWhatTakesTheRoomOfItsPageCameIsCutAgainBesideIt)
{
    const std::vector<std::pair<const char*, std::string>> followers = {
        {"footnote", kLongNote}, {"after float", pageFloat("after")}, {"before float", pageFloat("before")}};
    for (const auto& [what, follower] : followers)
        for (const char* move : {"next", "auto-move"})
            for (const char* side : {"start", "end"})
                for (int last : {40, 50}) {
                    const std::string label = std::string(what) + ", " + move + " " + side + " " + std::to_string(last);
                    const auto formatted = formatFloats(floatGoingOnWith(move, side, last, follower));
                    int pieces = 0;
                    for (const Area* page : formatted.pages) {
                        std::vector<const Area*> others = areasNamed(page, name::Footnote);
                        for (const Area* other : areasNamed(page, name::AbsoluteFloat))
                            others.push_back(other);
                        for (const Area* piece : areasNamed(page, name::RelativeFloat)) {
                            ++pieces;
                            const ZuAreaRect extent = pageExtent(piece);
                            EXPECT_LE(float(extent.bottom), 125.01f) << label;
                            for (const Area* other : others) {
                                const ZuAreaRect taken = pageExtent(other);
                                EXPECT_FALSE(float(extent.top) + 0.01f < float(taken.bottom) &&
                                             float(taken.top) + 0.01f < float(extent.bottom))
                                    << label << ": a piece from " << float(extent.top) << " to " << float(extent.bottom)
                                    << " over n1 at " << float(taken.top);
                            }
                        }
                    }
                    EXPECT_GE(pieces, last == 50 ? 3 : 2) << label;
                    const auto shown = allWords(formatted);
                    for (int i = 10; i <= last; ++i) {
                        const std::string word = "s" + std::to_string(i);
                        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << label << " " << word;
                    }
                    for (const char* word : {"w1", "w30", "n1", "n12"})
                        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << label << " " << word;
                }
}

// The masters of `xml` made those of floatOverOddAndEvenPages: odd bodies of 40pt and even ones of 125pt.
std::string overOddAndEvenPages(std::string xml)
{
    const auto mastersOf = [](const std::string& document) {
        const std::string open = "<fo:layout-master-set>", close = "</fo:layout-master-set>";
        const std::size_t from = document.find(open);
        return std::pair(from, document.find(close) + close.size() - from);
    };
    const std::string alternating = floatOverOddAndEvenPages("20pt 20pt 85pt", 10);
    const auto [from, size] = mastersOf(alternating);
    const auto [at, length] = mastersOf(xml);
    xml.replace(at, length, alternating.substr(from, size));
    const std::string reference = "master-reference=\"page\"";
    xml.replace(xml.find(reference), reference.size(), "master-reference=\"pages\"");
    return xml;
}

// Mended: a side float sent on past its flow's text to the next page, an after page float cited beside it, is cut
// against the room of each page it runs on over. The pieces made for the pages to come wait past the count of the
// page being made until their own pages are made, and their room is the one of the page the split ran on; but cut
// again there, each was measured with the floats of the page it waited on, an odd page of 40pt: every even page took
// four lines of its 125pt.
TEST(SideFloatDocument, AFloatSentOnPastItsTextBesideAnAfterFloatFillsEachPage)
{
    for (const char* move : {"next", "auto-next", "auto-move"}) {
        SCOPED_TRACE(move);
        const auto formatted =
            formatFloats(overOddAndEvenPages(floatGoingOnWith(move, "start", 90, pageFloat("after"))));
        std::vector<int> floatWords;
        for (const Area* page : formatted.pages) {
            const auto shown = pageWords(page);
            floatWords.push_back(int(std::count_if(shown.begin(), shown.end(), [](const std::string& word) {
                return word.size() > 1 && word[0] == 's' && std::isdigit(static_cast<unsigned char>(word[1]));
            })));
        }
        // Two words a line: four lines on each odd page, twelve on each even one, from the third page on.
        EXPECT_EQ(floatWords, (std::vector<int>{0, 0, 8, 24, 8, 24, 8, 9}));
        const auto shown = allWords(formatted);
        for (int i = 10; i <= 90; ++i) {
            const std::string word = "s" + std::to_string(i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
        }
        for (const char* word : {"w1", "w30", "n1", "n12"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// Mended: the piece of a side float carried on to the second of two columns stands below a page float cited in that
// column, and the break at the column's foot cuts it there. The piece, too tall to stand whole below the page float,
// kept the top of the column, under the page float.
TEST(SideFloatDocument, APieceCarriedOnToTheNextColumnStandsBelowItsPageFloat)
{
    const std::string xml = floatDocument(
        "<fo:block>lead <fo:float float=\"right\"><fo:block-container width=\"36pt\"><fo:block font-size=\"8pt\" "
        "line-height=\"10pt\">" +
            sWords(10, 60) + "</fo:block></fo:block-container></fo:float>" + words("w", 1, 14) +
            "</fo:block><fo:block>cite<fo:float kzn:float-y=\"before\" kzn:float-reference=\"page\"><fo:block>top"
            "</fo:block></fo:float> " +
            words("w", 15, 30) + "</fo:block>",
        185);
    const auto formatted = formatFloats(inTwoColumns(xml));
    for (const Area* page : formatted.pages)
        for (const Area* piece : areasNamed(page, name::RelativeFloat))
            for (const Area* pageFloat : areasNamed(page, name::AbsoluteFloat)) {
                const ZuAreaRect a = pageExtent(piece), b = pageExtent(pageFloat);
                const bool across = float(a.left) < float(b.right) && float(b.left) < float(a.right);
                EXPECT_FALSE(across && float(a.top) + 0.01f < float(b.bottom) && float(b.top) + 0.01f < float(a.bottom))
                    << "a piece from " << float(a.top) << " to " << float(a.bottom) << " under the page float to "
                    << float(b.bottom);
            }
    const auto shown = allWords(formatted);
    for (const char* word : {"lead", "s10", "s35", "s60", "w14", "cite", "top", "w30"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// A side float in a list item cut at the foot of the first of two columns is cut above the after float of the
// page (mended: the item's body and the list were left open at the cut, as tall as the room down to the page's
// foot, and the float, measured against that extent, ran on over the after float and below the foot).
TEST(SideFloatDocument, AFloatInAListItemCutAboveAnAfterFloatStaysAboveIt)
{
    std::string before, after;
    for (int i = 1; i <= 6; ++i)
        before += "c" + std::to_string(i) + " ";
    for (int i = 7; i <= 20; ++i)
        after += " c" + std::to_string(i);
    const std::string xml = floatDocument(
        "<fo:block>a1 <fo:float kzn:float-y=\"after\" kzn:float-reference=\"page\"><fo:block>Foot</fo:block>"
        "</fo:float>a2 a3 a4 a5 a6 a7 a8</fo:block><fo:list-block provisional-distance-between-starts=\"20pt\">"
        "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>i</fo:block></fo:list-item-label>"
        "<fo:list-item-body start-indent=\"body-start()\"><fo:block>" +
            before +
            "<fo:float float=\"left\"><fo:block-container width=\"20pt\" start-indent=\"0pt\"><fo:block "
            "font-size=\"8pt\" line-height=\"10pt\">" +
            sWords(10, 21) + "</fo:block></fo:block-container></fo:float>" + after +
            "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
        185);
    const auto formatted = formatFloats(inTwoColumns(xml));
    ASSERT_FALSE(formatted.pages.empty());
    const auto foot = areasNamed(formatted.pages[0], name::AbsoluteFloat);
    ASSERT_EQ(foot.size(), 1u);
    for (const Area* piece : areasNamed(formatted.pages[0], name::RelativeFloat)) {
        const ZuAreaRect side = pageExtent(piece);
        const ZuAreaRect below = pageExtent(foot[0]);
        const bool across = float(side.left) < float(below.right) && float(below.left) < float(side.right);
        EXPECT_FALSE(across && float(side.bottom) > float(below.top) + 0.01f) << "the side float over the foot";
    }
    const auto words = allWords(formatted);
    for (const char* word : {"a8", "c1", "c20", "s10", "s21", "Foot"})
        EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
}

// Mended: an auto-move side float that passes the foot of the page moves up beside the lines before its anchor,
// and those lines, laid out again, make way for it. The re-layout took the float away with its anchor, so it was
// made anew in place, moved up again and asked for the re-layout again, until the cap on such re-layouts kept the
// lines as they stood, at the full measure and under the float.
TEST(SideFloatDocument, LinesBeforeTheAnchorOfAnAutoMoveFloatMovedUpMakeWayForIt)
{
    for (const char* side : {"start", "end"}) {
        const std::string content =
            "<fo:block>" + words("w", 1, 24) + "</fo:block><fo:block>" + words("w", 25, 54) +
            floatBox("float=\"" + std::string(side) + "\" kzn:float-move=\"auto-move\"", 40, 120, "Side") +
            " tail</fo:block>";
        const auto formatted = formatFloats(floatDocument(content, 300));
        ASSERT_FALSE(formatted.pages.empty()) << side;
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u) << side;
        EXPECT_EQ(static_cast<const FloatReferenceArea*>(floats[0])->getFloatMove(), FloatReferenceArea::Relocated)
            << side;
        const ZuAreaRect box = pageExtent(floats[0]);
        int beside = 0;
        for (const Area* line : areasNamed(formatted.pages[0], name::Line)) {
            if (line->isDescendantOf(floats[0]))
                continue;
            const ZuAreaRect extent = pageExtent(line);
            if (!(float(extent.top) + 0.01f < float(box.bottom) && float(box.top) + 0.01f < float(extent.bottom)))
                continue;
            ++beside;
            EXPECT_FALSE(float(extent.left) + 0.01f < float(box.right) && float(box.left) + 0.01f < float(extent.right))
                << side << ": \"" << lineText(line) << "\" under the float";
        }
        EXPECT_GE(beside, 3) << side;
        const auto shown = allWords(formatted);
        for (const char* word : {"w1", "w24", "w25", "w54", "Side", "tail"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << side << " " << word;
    }
}

// Mended: a side float made anew in a re-layout, whose room a footnote of its column took afterwards, lays its flow
// out again once. Balanced before a span, the first column sent the float on to the second and took its footnote;
// the float, made when the room was whole and never laid out again (it had no earlier size to compare), asked for
// the column to be laid out again each time, the re-layout took it away with the second column and made it anew,
// and the split gave up after sixteen rounds with an overflow of the page sequence.
TEST(SideFloatDocument, AFloatMadeAnewBeforeItsRoomShrinksAsksForOneReLayout)
{
    auto item = [](const std::string& body) {
        return "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block/></fo:list-item-label>"
               "<fo:list-item-body start-indent=\"body-start()\"><fo:block>" +
               body + "</fo:block></fo:list-item-body></fo:list-item>";
    };
    const std::string note =
        "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block/></fo:footnote-body></fo:footnote>";
    const std::string xml = floatDocument(
        "<fo:list-block provisional-distance-between-starts=\"20pt\">" +
            item("a1 <fo:float float=\"right\" kzn:float-move=\"auto-next\"><fo:block-container width=\"30pt\"/>"
                 "</fo:float>") +
            item(words("b", 1, 8) + "<fo:float kzn:float-y=\"after\" kzn:float-reference=\"column\"><fo:block>" +
                 words("f", 1, 8) + "</fo:block></fo:float>c1 c2") +
            item(words("d", 1, 4) + note + " e1 e2") + "</fo:list-block><fo:block span=\"all\">span</fo:block>",
        185);
    const auto formatted = formatFloats(inTwoColumns(xml));
    for (const ZuError& error : formatted.errors)
        ADD_FAILURE() << "reported: " << error.getCode();
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "b1", "b8", "c2", "f1", "f8", "d4", "e2", "span"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: a float that a break takes out of the flow, to be made again beside its anchor in the re-layout, is
// released with the split; the split then read it again, freed, as one of the flow's floats cut there.
TEST(SideFloatDocument, AFloatTakenOutToBeMadeAgainBesideItsAnchorIsNotAskedAfter)
{
    const std::string xml = floatDocument(
        "<fo:block space-after=\"4pt\">" + words("a", 1, 10) + " " + floatBox("float=\"before\"", 150, 50, "f1") + " " +
        words("b", 1, 9) + " " + floatBox("float=\"start\"", 50, 70, "s1 s2") + " " + words("c", 1, 3) + "</fo:block>");
    const auto formatted = formatFloats(xml);
    for (const ZuError& error : formatted.errors)
        ADD_FAILURE() << "reported: " << error.getCode();
    EXPECT_EQ(formatted.pages.size(), 2u);
    const auto shown = allWords(formatted);
    for (const char* word : {"a1", "a10", "b1", "b9", "c1", "c3", "f1", "s1", "s2"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: body-start() puts how far a start float pushes a list item into the start indent of the item's body, and
// that indent held for the body's whole length: the lines below the float, and on the pages after, stayed as narrow
// as beside it, and the body of a list nested in it was a sliver that cut each word in two, one piece a line. The
// lines beside the float keep the room body-start() gives them; below it they go back to the item's own indent, and
// words too wide for the room beside the float go below it whole. Lines whose indent does not come from the body's
// (set lower, or within a table cell) keep it as it is.
TEST(SideFloatDocument, ListBodiesBesideAStartFloatWidenAgainBelowIt)
{
    auto item = [](const std::string& label, const std::string& body) {
        return "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>" + label +
               "</fo:block></fo:list-item-label><fo:list-item-body start-indent=\"body-start()\">" + body +
               "</fo:list-item-body></fo:list-item>";
    };
    auto list = [](const std::string& items) { return "<fo:list-block>" + items + "</fo:list-block>"; };
    auto footnote = [](const std::string& text) {
        return "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + text +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    const std::string floatBlock = "<fo:block>a1 " + floatBox("kzn:float-x=\"start\"", 100, 40) + "</fo:block>";

    // The float ends at 44pt; the default distance between starts is 24pt.
    struct Expected
    {
        const char* word;
        float start;
        float end = NAN; // where the line ends, from the flow's end edge, when it matters
    };
    const struct
    {
        const char* what;
        std::string content;
        std::vector<Expected> lines; // the first word of a line and where the line stands
    } cases[] = {
        {"a long body",
         floatBlock + list(item("*", "<fo:block>" + words("b", 1, 16) + "</fo:block>")),
         {{"b1", 124.0f}, {"b3", 124.0f}, {"b5", 24.0f}, {"b12", 24.0f}}},
        {"a nested list",
         floatBlock + list(item("", list(item("", "<fo:block>cc1 cc2 cc3</fo:block>")))),
         {{"cc1", 48.0f}}},
        {"a label of three lines",
         floatBlock + list(item("l1 l2 l3 l4 l5", "<fo:block>" + words("b", 1, 8) + "</fo:block>")),
         {{"l1", 100.0f, 42.0f}, {"l3", 0.0f, 142.0f}, {"b3", 124.0f}, {"b5", 24.0f}}},
        // An indent set below body-start() took nothing from the float: below it the lines stand at that indent,
        // not past the flow's start edge.
        {"a block of the body with an indent of its own",
         floatBlock + list(item("*", "<fo:block start-indent=\"0pt\">" + words("d", 1, 16) + "</fo:block>")),
         {{"d1", 100.0f}, {"d4", 100.0f}, {"d7", 0.0f}}},
        // The lines of a table cell in the body are indented within the cell.
        {"a table cell in the body",
         floatBlock + list(item("*", "<fo:table width=\"30pt\"><fo:table-column column-width=\"30pt\"/>"
                                     "<fo:table-body><fo:table-row><fo:table-cell><fo:block start-indent=\"0pt\">"
                                     "e1</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>")),
         {{"e1", 0.0f}}},
        // A footnote stands among the notes, never beside the float, though it inherits the indents of the body or
        // label that cites it: it takes nothing from the float.
        {"a footnote cited in the body",
         floatBlock + list(item("*", "<fo:block>f1" + footnote("n1 n2") + "</fo:block>")),
         {{"n1", 24.0f, 0.0f}}},
        {"a footnote cited in the label",
         floatBlock + list(item("g1" + footnote("o1 o2"), "<fo:block>" + words("b", 1, 8) + "</fo:block>")),
         {{"o1", 0.0f, 142.0f}}},
        // Nested, both items' pushes go: the inner body's sliver beside the float cut the note one word a line.
        {"a footnote cited in a nested body",
         floatBlock + list(item("*", list(item("-", "<fo:block>f1" + footnote("p1 p2") + "</fo:block>")))),
         {{"p1", 48.0f, 0.0f}}},
    };
    for (const auto& c : cases) {
        const auto formatted = formatFloats(floatDocument(c.content, 400));
        ASSERT_EQ(formatted.pages.size(), 1u) << c.what;
        for (const ZuError& error : formatted.errors)
            ADD_FAILURE() << c.what << ": reported " << error.getCode();
        std::map<std::string, std::pair<float, float>> extentOf;
        for (const Area* line : areasNamed(formatted.pages[0], name::Line)) {
            std::istringstream in(lineText(line));
            std::string first;
            if (in >> first)
                extentOf.emplace(
                    first, std::pair(float(line->getPosition(QmSide_start)), float(line->getPosition(QmSide_end))));
        }
        for (const Expected& expected : c.lines) {
            ASSERT_TRUE(extentOf.count(expected.word)) << c.what << ": no line starts with " << expected.word;
            EXPECT_NEAR(extentOf[expected.word].first, expected.start, 0.01f) << c.what << ": " << expected.word;
            if (!std::isnan(expected.end)) {
                EXPECT_NEAR(extentOf[expected.word].second, expected.end, 0.01f) << c.what << ": " << expected.word;
            }
        }
        const auto shown = allWords(formatted);
        for (const std::string word : {"cc1", "cc2", "cc3", "n1", "n2", "o1", "o2", "p1", "p2"}) {
            if (c.content.find(word) != std::string::npos) {
                EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << c.what << ": " << word << " whole";
            }
        }
    }
}

// A side float anchored in the first line of a list item's body stands level with that line, beside the label, unless
// it would stand over the label, which was laid out before it: then it starts below the line, as a float anchored
// further down a paragraph does. Mended: a start float stood at the item's top over the label's bullet.
TEST(SideFloatDocument, AFloatOfTheFirstLineOfAListBodyLeavesTheLabelClear)
{
    const struct
    {
        const char* side;
        bool belowTheLine;
    } cases[] = {{"start", true}, {"end", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const auto formatted = formatFloats(floatDocument(
            "<fo:list-block><fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>*</fo:block>"
            "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>b1 " +
                floatBox("float=\"" + std::string(c.side) + "\"", 60, 30) + " " + words("b", 2, 12) +
                "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>",
            400));
        ASSERT_EQ(formatted.pages.size(), 1u);
        EXPECT_TRUE(formatted.errors.empty());
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* label = nullptr;
        const Area* first = nullptr;
        for (const Area* line : areasNamed(formatted.pages[0], name::Line)) {
            const std::string text = lineText(line);
            if (text == "*")
                label = line;
            else if (!first && text.rfind("b1", 0) == 0)
                first = line;
        }
        ASSERT_TRUE(label && first);
        EXPECT_NEAR(pageTop(label), pageTop(first), 0.01f) << "the label stands beside the body's first line";
        if (c.belowTheLine)
            EXPECT_GE(pageTop(floats[0]), pageBottom(first) - 0.01f) << "the float starts below the first line";
        else
            EXPECT_NEAR(pageTop(floats[0]), pageTop(first), 0.01f) << "the float stands level with the first line";
        // A page rectangle is a corner and the extents from it.
        const auto onPage = [](const Area* area) {
            const ZuAreaRect r = area->getPageRect();
            return ZuAreaRect(r.left, r.top, r.left + r.right, r.top + r.bottom);
        };
        EXPECT_FALSE(onPage(label).intersects(onPage(floats[0]))) << "the label is clear of the float";
    }
}

// Mended: a block container in a list item body beside a start float stands beside the float on the page where the
// float is, and goes back to the body's own start on the pages after. body-start() puts the float's push into the
// body's start indent, which the container and the blocks inside it inherit: the container stayed as narrow on every
// later page, and its lines, indented by the push once more within it, had no room left and took one letter a line.
TEST(SideFloatDocument, ABlockContainerInAListBodyBesideAStartFloatWidensOnTheNextPage)
{
    const std::string floatBlock = "<fo:block>a1 " + floatBox("kzn:float-x=\"start\"", 60, 40) + "</fo:block>";
    const struct
    {
        const char* what;
        const char* blockAttributes;
        float lineStart; // where the container's lines start within it, on every page
    } cases[] = {
        {"an inherited indent", "", 24.0f},
        {"an indent of its own", " start-indent=\"0pt\"", 0.0f},
    };
    for (const auto& c : cases) {
        const std::string content =
            floatBlock +
            "<fo:list-block><fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>*</fo:block>"
            "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block-container><fo:block" +
            c.blockAttributes + ">" + words("b", 1, 40) +
            "</fo:block></fo:block-container></fo:list-item-body></fo:list-item></fo:list-block>";
        const auto formatted = formatFloats(floatDocument(content));
        ASSERT_GE(formatted.pages.size(), 2u) << c.what;
        for (std::size_t page = 0; page < 2; ++page) {
            const auto containers = areasNamed(formatted.pages[page], name::BlockViewport);
            const auto inFlow = std::find_if(containers.begin(), containers.end(),
                                             [](const Area* a) { return !a->getParentArea()->isFloat(); });
            ASSERT_NE(inFlow, containers.end()) << c.what << ", page " << page + 1;
            // The float ends at 60pt; the default distance between starts is 24pt.
            const float start = page == 0 ? 84.0f : 24.0f;
            EXPECT_NEAR((*inFlow)->getPosition(QmSide_start), start, 0.01f) << c.what << ", page " << page + 1;
            EXPECT_NEAR((*inFlow)->getIPDimRange().value, 160.0f - start, 0.01f) << c.what << ", page " << page + 1;
            const auto lines = areasNamed(*inFlow, name::Line);
            ASSERT_FALSE(lines.empty()) << c.what << ", page " << page + 1;
            for (const Area* line : lines)
                EXPECT_NEAR(line->getPosition(QmSide_start), c.lineStart, 0.01f)
                    << c.what << ", page " << page + 1 << ": " << lineText(line);
        }
        const auto shown = allWords(formatted);
        for (int i = 1; i <= 40; ++i) {
            const std::string word = "b" + std::to_string(i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << c.what << ": " << word;
        }
    }
}

// Mended: a table or block container in a list item body below a start float that stands beside the item's start
// has the body's own start and width. body-start() puts the float's push into the body's start indent and the blocks
// of the body keep it: a table kept it in its own indent, and a width of 100% was taken of the block's narrowed
// measure, so that below the float, and on every page after, the table stood as narrow as beside it (in a
// generated document one letter a line, its words cut over pages).
TEST(SideFloatDocument, ATableInAListBodyBelowAStartFloatHasTheBodysStartAndWidth)
{
    const std::string floatBlock = "<fo:block>a1 " + floatBox("kzn:float-x=\"start\"", 60, 40) + "</fo:block>";
    const struct
    {
        const char* what;
        ZuCommonNS::ZuName area;
        const char* open;
        const char* close;
    } cases[] = {
        {"an auto-width table", name::TableViewport, "<fo:table table-layout=\"fixed\"><fo:table-body><fo:table-cell>",
         "</fo:table-cell></fo:table-body></fo:table>"},
        {"a table of width 100%", name::TableViewport,
         "<fo:table table-layout=\"fixed\" width=\"100%\"><fo:table-body><fo:table-cell>",
         "</fo:table-cell></fo:table-body></fo:table>"},
        {"a block container of width 100%", name::BlockViewport, "<fo:block-container width=\"100%\">",
         "</fo:block-container>"},
    };
    for (const auto& c : cases) {
        // The item begins beside the float; its second line, and the box after it, stand below it.
        const std::string content =
            floatBlock +
            "<fo:list-block><fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>*</fo:block>"
            "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>" +
            words("b", 1, 8) + c.open + "<fo:block>c1</fo:block>" + c.close +
            "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>";
        const auto formatted = formatFloats(floatDocument(content));
        ASSERT_EQ(formatted.pages.size(), 1u) << c.what;
        const auto boxes = areasNamed(formatted.pages[0], c.area);
        const auto inFlow =
            std::find_if(boxes.begin(), boxes.end(), [](const Area* a) { return !a->getParentArea()->isFloat(); });
        ASSERT_NE(inFlow, boxes.end()) << c.what;
        // The default distance between starts is 24pt, the body 160pt wide.
        EXPECT_NEAR((*inFlow)->getPosition(QmSide_start), 24.0f, 0.01f) << c.what;
        EXPECT_NEAR((*inFlow)->getIPDimRange().value, 136.0f, 0.01f) << c.what;
        const auto shown = allWords(formatted);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "c1"), 1) << c.what;
    }
}

// Mended: a table of auto width begun beside a side float stands below the line before it, beside the float, its
// width what the float leaves. The table gave back what the float takes across its flow as if it were a distance down
// the flow, and stood that much higher, over the line before it and above the page's top.
TEST(SideFloatDocument, AnAutoWidthTableBesideAFloatStandsBelowTheLineBeforeIt)
{
    const auto formatted = formatFloats(floatDocument(
        "<fo:block>a1 " + floatBox("kzn:float-x=\"start\"", 60, 40) +
        "</fo:block><fo:table table-layout=\"fixed\"><fo:table-body><fo:table-cell><fo:block>c1</fo:block>"
        "</fo:table-cell></fo:table-body></fo:table>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto tables = areasNamed(formatted.pages[0], name::TableViewport);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NEAR(tables[0]->getPosition(QmSide_before), 20.0f, 0.01f);
    EXPECT_NEAR(tables[0]->getPosition(QmSide_start), 60.0f, 0.01f);
    EXPECT_NEAR(tables[0]->getIPDimRange().value, 100.0f, 0.01f);
}

// Mended: a side float anchored in a list item body beside a start float inherits the body's start indent, into which
// body-start() put the start float's push, but it stands in the flow before the list, never beside that float. Its
// content was indented by the push within its own box, which left no room: one letter a line, the float as tall as
// the page and cut over page after page, and the float as wide as the push and its box together, wider than the
// flow. It leaves the push out, as a block container in the body does.
TEST(SideFloatDocument, AFloatAnchoredInAListBodyBesideAStartFloatLeavesThePushOut)
{
    const std::string floatBlock = "<fo:block>a1 " + floatBox("kzn:float-x=\"start\"", 60, 40) + "</fo:block>";
    for (const char* side : {"end", "start"}) {
        SCOPED_TRACE(side);
        const std::string content =
            floatBlock +
            "<fo:list-block><fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>*</fo:block>"
            "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>b1 " +
            floatBox("float=\"" + std::string(side) + "\"", 50, 60, "x1 x2 x3") + " " + words("b", 2, 12) +
            "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>";
        const auto formatted = formatFloats(floatDocument(content, 400));
        ASSERT_EQ(formatted.pages.size(), 1u);
        for (const ZuError& error : formatted.errors)
            ADD_FAILURE() << "reported: " << error.getCode();
        const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u);
        // The default distance between starts is 24pt, which the box's content inherits within the box.
        const Area* inBody = floats[1];
        EXPECT_NEAR(inBody->getIPDimRange().value, 74.0f, 0.01f);
        const auto lines = areasNamed(inBody, name::Line);
        ASSERT_EQ(lines.size(), 3u);
        for (const Area* line : lines)
            EXPECT_NEAR(line->getPosition(QmSide_start), 24.0f, 0.01f) << lineText(line);
        const auto shown = allWords(formatted);
        for (const std::string word : {"x1", "x2", "x3", "b1", "b12"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
    }
}

// Mended: a re-layout from the column that holds a side float cut into the next column joined the float's content
// again but left the float's own next piece, empty, in that column; brought back as a float waiting for the next
// column, it stood in the flow beside the piece that now held all the words at the height of its cut. The next
// split cut that piece again, and the last column laid its lines out over the float's words.
TEST(SideFloatDocument, AFloatCutIntoTheNextColumnIsOneFloatAgainWhenItsColumnIsLaidOutAgain)
{
    const std::string flow =
        R"(<fo:block>soduba kafaba fefeba pefiba bifoba dofuba sigaba sigeba degiba begoba foguba lokaba gakeba vekiba )"
        R"(kekoba nekuba selaba</fo:block><fo:block border="0.5pt solid black" padding="0pt" margin-left="8pt" )"
        R"(keep-together.within-page="always"><fo:block text-align="end">boraba zareba veriba viroba <fo:float )"
        R"(float="start"><fo:block-container width="50pt"><fo:block border="0.5pt solid black" padding="1pt">luruba basaba )"
        R"(keseba zasiba pasoba busuba sutaba koteba</fo:block></fo:block-container></fo:float> mitiba retoba satuba buvaba )"
        R"(fiveba niviba buvoba livuba fezaba fuzeba tuziba razoba lazuba nebabe zubebe bibibe tibobe <fo:float )"
        R"(float="start"><fo:block-container width="50pt"><fo:block border="0.5pt solid black" padding="1pt">dobube bodabe )"
        R"(sodebe dadibe ladobe</fo:block></fo:block-container></fo:float> vodube zufabe kufebe bafibe difobe bofube pegabe )"
        R"(legebe tagibe vugobe kugube vikabe tokebe mukibe fakobe rukube nolabe rolebe rolibe selobe nalube kimabe gomebe )"
        R"(tomibe bamobe fimube genabe denebe kinibe renobe renube tupabe vapebe <fo:inline )"
        R"(font-weight="bold">lopibe</fo:inline> tepobe mepube girabe merebe siribe dorobe</fo:block><fo:block )"
        R"(text-align="center">turube nesabe gesebe zosibe gosobe susube motabe futebe litibe rutobe matube luvabe kevebe )"
        R"(zavibe <fo:float float="right"><fo:block-container width="50pt"><fo:block border="0.5pt solid black" )"
        R"(padding="1pt">fevobe guvube razabe bizebe tuzibe luzobe zezube kubabi labebi )"
        R"(dabibi</fo:block></fo:block-container></fo:float> sebobi sobubi zadabi tudebi budibi zudobi vedubi zafabi nifebi )"
        R"(mufibi vefobi zifubi fogabi <fo:inline font-weight="bold">vigebi pigibi</fo:inline> pigobi vugubi rakabi pakebi )"
        R"(mekibi gokobi pekubi nelabi lolebi rolibi bilobi telubi zumabi tamebi nimibi remobi romubi nunabi binebi kenibi )"
        R"(<fo:float float="start"><fo:block-container width="50pt"><fo:block border="0.5pt solid black" )"
        R"(padding="1pt">tinobi binubi bapabi gopebi vupibi vupobi pupubi gerabi derebi )"
        R"(karibi</fo:block></fo:block-container></fo:float> rurobi narubi risabi fosebi )"
        R"(masibi</fo:block></fo:block><fo:block><fo:float kzn:float-y="after" kzn:float-reference="column" )"
        R"(kzn:float-move="keep"><fo:block border="0.5pt solid black" padding="2pt">misobi disubi fitabi botebi fitibi )"
        R"(kitobi detubi puvabi puvebi rivibi devobi lavubi sazabi vuzebi fizibi gazobi lizubi )"
        R"(gababo</fo:block></fo:float>dibebo libibo labobo zububo godabo madebo sadibo modobo zadubo</fo:block>)";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Serif" font-size="8pt" line-height="12pt"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="p" page-width="220pt" page-height="210pt" margin="18pt"><fo:region-body)"
        R"( margin-top="30pt" margin-bottom="18pt" column-count="3" column-gap="6pt"/></fo:simple-page-master>)"
        R"(</fo:layout-master-set><fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
        flow + "</fo:flow></fo:page-sequence></fo:root>";

    const FormattedFloats formatted = formatFloats(xml);
    for (const Area* page : formatted.pages) {
        for (const Area* piece : areasNamed(page, name::RelativeFloat))
            EXPECT_FALSE(areasNamed(piece, name::Line).empty()) << "an empty piece of a float";
        std::vector<const Area*> inFloats, inFlow;
        for (const Area* line : areasNamed(page, name::Line)) {
            bool inFloat = false;
            for (const Area* a = line->getParentArea(); a && !inFloat; a = a->getParentArea())
                inFloat = a->isFloat();
            (inFloat ? inFloats : inFlow).push_back(line);
        }
        for (const Area* line : inFlow)
            for (const Area* floatLine : inFloats) {
                const ZuAreaRect a = pageExtent(line), b = pageExtent(floatLine);
                const bool across = float(a.left) + 0.5f < float(b.right) && float(b.left) + 0.5f < float(a.right);
                EXPECT_FALSE(across && float(a.top) + 0.5f < float(b.bottom) && float(b.top) + 0.5f < float(a.bottom))
                    << "\"" << lineText(line) << "\" over \"" << lineText(floatLine) << "\"";
            }
    }
    const auto shown = allWords(formatted);
    for (const char* word : {"soduba", "tinobi", "gopebi", "vupibi", "karibi", "masibi", "misobi", "zadubo"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << word;
}

// Mended: a side float cut over several columns at once, from a page of two columns onto a page of one, had the
// piece after the one that opened the narrow page set beside it, as a second column at the old page's column width
// and past the page's edge. That column belonged to the page after, was never drawn, and its words were lost; the
// page after began a column of its own.
TEST(SideFloatDocument, AFloatCutOntoAPageOfFewerColumnsLeavesNoColumnOfTheNextPageOnIt)
{
    const std::string masters =
        R"(<fo:layout-master-set><fo:simple-page-master master-name="two" page-width="300pt" page-height="145pt")"
        R"( margin="20pt"><fo:region-body column-count="2" column-gap="20pt"/></fo:simple-page-master>)"
        R"(<fo:simple-page-master master-name="one" page-width="200pt" page-height="145pt" margin="20pt">)"
        R"(<fo:region-body/></fo:simple-page-master><fo:page-sequence-master master-name="turns">)"
        R"(<fo:repeatable-page-master-alternatives><fo:conditional-page-master-reference master-reference="two")"
        R"( odd-or-even="odd"/><fo:conditional-page-master-reference master-reference="one" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)";
    for (const char* move : {"keep", "next"}) {
        const std::string xml = std::string("<fo:root") + foNamespaces +
                                R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt">)" + masters +
                                R"(<fo:page-sequence master-reference="turns"><fo:flow flow-name="xsl-region-body">)"
                                R"(<fo:block>lead <fo:float float="right" kzn:float-move=")" +
                                move + R"("><fo:block-container width="50pt"><fo:block>)" + sWords(10, 69) +
                                "</fo:block></fo:block-container></fo:float>aaaa bbbb cccc</fo:block>"
                                "</fo:flow></fo:page-sequence></fo:root>";
        const auto formatted = formatFloats(xml);
        ASSERT_FALSE(formatted.pages.empty()) << move;
        std::vector<std::string> shown;
        for (const Area* page : formatted.pages) {
            const float width = float(pageExtent(page).right);
            for (const Area* column : areasNamed(page, name::ColumnRef)) {
                EXPECT_EQ(column->getVisibility(), name::visible) << move;
                EXPECT_LE(float(pageExtent(column).right), width + 0.01f) << move;
                if (column->getVisibility() == name::visible)
                    for (std::string& word : pageWords(column))
                        shown.push_back(std::move(word));
            }
        }
        for (const char* word : {"lead", "s10", "s30", "s45", "s50", "s69", "cccc"})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), word), 1) << move << " " << word;
    }
}

// Mended: a start float anchored after the first word of a line, whose word runs on past the anchor too wide for
// the room beside the float, took the line's front, and the float with it, into each next line: one empty line
// after another down the column and on to the next page, without end. The line keeps the anchor and the float, and
// the word goes on below them.
TEST(SideFloatDocument, AWordTooWideBesideTheFloatItsLineAnchorsGoesOnBelowIt)
{
    struct Case
    {
        const char* label;
        const char* pageWidth;
        const char* body;
    };
    const Case cases[] = {
        {"two columns", "300pt", R"(<fo:region-body column-count="2" column-gap="10pt"/>)"},
        {"one column", "155pt", "<fo:region-body/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"( font-size="10pt"><fo:layout-master-set><fo:simple-page-master master-name="page" page-width=")" +
            c.pageWidth + R"(" page-height="160pt" margin="10pt">)" + c.body +
            R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="page">)"
            R"(<fo:flow flow-name="xsl-region-body"><fo:block>wb0x<fo:float float="start"><fo:block-container)"
            R"( width="80pt"><fo:block>ws0x ws1x</fo:block></fo:block-container></fo:float>wb20x</fo:block>)"
            R"(</fo:flow></fo:page-sequence></fo:root>)";
        const FormattedFloats formatted = formatFloats(xml);
        EXPECT_EQ(formatted.pages.size(), 1u);
        EXPECT_TRUE(formatted.errors.empty());
        EXPECT_THAT(allWords(formatted), ::testing::UnorderedElementsAre("ws0x", "ws1x", "wb0x", "wb20x"));
    }
}

// A block kept together and taller than a column fills the first column of a block-container's two columns, and the
// block after it, with a start float, goes on in the second column: nothing runs past the page's foot. Mended: the
// float, which a break could cut, had the first column cut at its end, and both blocks stood there past the foot.
TEST(SideFloatDocument, ABlockWithAFloatAfterAKeptBlockTallerThanAColumnGoesOnInTheNextColumn)
{
    std::vector<std::string> expected;
    const auto words = [&expected](const char* kind, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) {
            expected.push_back(kind + std::to_string(i) + "x");
            text += (i > first ? " " : "") + expected.back();
        }
        return text;
    };
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Sans" font-size="10pt" line-height="1.3"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="page" page-width="420pt" page-height="240pt" margin="34pt 56pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="page">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block-container column-count="2" column-gap="20pt">)"
        R"(<fo:block keep-together.within-column="always">)" +
        words("wb", 742, 781) + R"(</fo:block><fo:block space-before="10pt">)" + words("wb", 782, 789) +
        R"( <fo:float float="start"><fo:block-container width="43pt" border="0.5pt solid gray"><fo:block>)" +
        words("ws", 790, 792) +
        R"(</fo:block></fo:block-container></fo:float></fo:block></fo:block-container></fo:flow></fo:page-sequence>)"
        R"(</fo:root>)";
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///float");
    Formatter& formatter = *document.formatter;
    std::vector<std::string> shown;
    std::vector<std::uint32_t> reports;
    pullPages(
        formatter,
        [&](Area& page) {
            for (const std::string& word : pageWords(&page))
                shown.push_back(word);
            handBack(formatter, page);
        },
        [&] {
            while (formatter.hasError())
                reports.push_back(formatter.popError().getCode());
        });
    EXPECT_THAT(shown, ::testing::UnorderedElementsAreArray(expected));
    EXPECT_THAT(reports, ::testing::Not(::testing::Contains(std::uint32_t(QmEngineErrorCode::AreaOverflow))));
}

} // namespace
} // namespace GyrEngine::testing
