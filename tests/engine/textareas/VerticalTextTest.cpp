// Japanese and vertical text on laid-out lines: how runs stand in vertical writing, the spacing where two runs meet,
// where lines may not start, and emphasis marks.
#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/TextFO.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

constexpr const char* s_japanese = R"(font-family="IPAexMincho" font-size="20pt" xml:lang="ja")";
constexpr const char* s_verticalJapanese =
    R"(font-family="IPAexMincho" font-size="20pt" xml:lang="ja" writing-mode="tb-rl")";

struct Laid
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;

    std::vector<TextArea*> texts() const
    {
        std::vector<TextArea*> found;
        for (PageViewportArea* page : pages)
            for (Area* area : areasNamed(page, name::Text))
                found.push_back(static_cast<TextArea*>(area));
        return found;
    }
    TextArea* text(const std::string& shown) const
    {
        for (TextArea* area : texts())
            if (utf8(area->getText()) == shown)
                return area;
        return nullptr;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> shown;
        for (PageViewportArea* page : pages)
            for (Area* line : areasNamed(page, name::Line))
                shown.push_back(lineText(line));
        return shown;
    }
};

Laid lay(const std::string& content, const char* rootAttributes = s_japanese, int width = 300, int height = 400)
{
    Laid laid{parseFO(pageDocument(content, width, height, rootAttributes)), {}};
    laid.pages = formatPages(laid.parsed);
    return laid;
}

TEST(GlyphOrientation, AnglesSnapToQuarterTurns)
{
    const std::pair<int, int> cases[] = {{0, 0},     {44, 0},    {45, 90},   {-44, 0},   {-45, 270},
                                         {-90, 270}, {180, 180}, {270, 270}, {300, 270}, {315, 0}};
    for (const auto& [angle, snapped] : cases)
        EXPECT_EQ(snapGlyphOrientation(angle), snapped) << angle;
}

TEST(GlyphOrientation, WhatAnObjectAnswersFollowsItsOrientationProperties)
{
    struct Case
    {
        const char* mode;       // of the root, which the block inherits
        const char* attributes; // of the block
        int expected;
    };
    const Case cases[] = {
        {"lr-tb", "", 0},
        {"lr-tb", R"(glyph-orientation-horizontal="90deg")", 1},
        // A vertical angle: 2, and 8 for a quarter turn or 4 for none; the text orientation adds its own bits. An
        // angle given alone leaves the text orientation to it.
        {"tb-rl", R"(glyph-orientation-vertical="90deg")", 2 + 8},
        {"tb-rl", R"(glyph-orientation-vertical="-45deg")", 2 + 8},
        {"tb-rl", R"(kzn:text-orientation="upright")", 2 + 4 + 48},
        {"tb-rl", R"(kzn:text-orientation="mixed")", 2 + 4 + 80},
        {"tb-rl", R"(kzn:text-orientation="sideways")", 2 + 8 + 144},
    };
    for (const Case& c : cases) {
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + " writing-mode=\"" + c.mode + "\">" +
                                  inFlow(std::string("<fo:block ") + c.attributes + ">x</fo:block>") + "</fo:root>");
        FObject* block = firstInFlow(parsed);
        std::vector<FObject*> ancestors;
        for (FObject* ancestor = block->getParentFO(); ancestor; ancestor = ancestor->getParentFO())
            ancestors.insert(ancestors.begin(), ancestor);
        for (FObject* ancestor : ancestors)
            ancestor->refine();
        block->beforeFormatting();
        EXPECT_EQ(block->checkGlyphOrientation(), c.expected) << c.mode << " " << c.attributes;
    }
}

TEST(VerticalText, KanjiStandUprightAndLatinLettersTurn)
{
    Laid laid = lay("<fo:block>漢字Latin漢字</fo:block>", s_verticalJapanese);
    TextArea* latin = laid.text("Latin");
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(latin->getGlyphOrientation(), 90);
    EXPECT_FALSE(latin->checkGlyphOrientationAndUpright(0xFFFF));
    TextArea* kanji = laid.text("漢字");
    ASSERT_NE(kanji, nullptr);
    EXPECT_EQ(kanji->getGlyphOrientation(), 0);
    EXPECT_TRUE(kanji->checkGlyphOrientationAndUpright(0xFFFF));
    // Sideways, a run advances by its width; upright, each ideograph by one em.
    EXPECT_FLOAT_EQ(kanji->getIPDimRange().value, 40.0f);

    Laid sideways = lay(R"(<fo:block kzn:text-orientation="sideways">漢字</fo:block>)", s_verticalJapanese);
    ASSERT_NE(sideways.text("漢字"), nullptr);
    EXPECT_EQ(sideways.text("漢字")->getGlyphOrientation(), 90);
}

// Mended: an inline area found its dominant baseline by another list of text orientations than the area's own
// (vertical-right for use-glyph-orientation), so a box in such a column stood off the centre its column has.
TEST(VerticalText, TheTextOrientationPicksTheSameBaselineForABoxAsForItsColumn)
{
    // No language: the column's script says nothing, and its orientation decides.
    struct Aligned
    {
        ZuName dominant; // of the column
        float offset;    // of the box on it
    };
    const auto align = [](const char* orientation) {
        Laid laid = lay(std::string(R"(<fo:block kzn:text-orientation=")") + orientation +
                            R"("><fo:inline-container width="10pt" height="10pt"><fo:block/></fo:inline-container>)"
                            R"(</fo:block>)",
                        R"(font-family="IPAexMincho" font-size="20pt" writing-mode="tb-rl")");
        const std::vector<Area*> boxes =
            laid.pages.empty() ? std::vector<Area*>() : areasNamed(laid.pages.front(), name::InlineViewport);
        if (boxes.size() != 1)
            return Aligned{ZuName(), NAN};
        const Area* block = boxes[0]->getParentArea();
        while (block && !block->isBlock())
            block = block->getParentArea();
        return Aligned{block->getDominantBaseline(),
                       float(static_cast<const InlineArea*>(boxes[0])->getAlignmentBaselineOffset())};
    };
    const Aligned central = align("upright");
    const Aligned alphabetic = align("sideways");
    ASSERT_EQ(central.dominant, name::central);
    ASSERT_EQ(alphabetic.dominant, name::alphabetic);
    ASSERT_GT(std::fabs(central.offset - alphabetic.offset), 1.0f);
    for (const char* orientation : {"none", "mixed", "mixed-right", "upright-right", "use-glyph-orientation",
                                    "vertical-right", "sideways-right", "rotate-left"}) {
        const Aligned aligned = align(orientation);
        const Aligned& same = aligned.dominant == name::central ? central : alphabetic;
        EXPECT_FLOAT_EQ(aligned.offset, same.offset) << orientation;
    }
}

// Mended: with the writing mode given on the page sequence, not on its horizontal master, the region's reference
// area took its sizes along the master's directions: it was as high as the region is wide, and its lines ran
// down past the page's edge from a column outside it.
TEST(VerticalText, APageSequenceWrittenVerticallyFillsItsHorizontalRegion)
{
    std::string xml = pageDocument("<fo:block>一二三四五六七八九十一二三四五六七八九十</fo:block>", 300, 100,
                                   R"(font-family="IPAexMincho" font-size="10pt" xml:lang="ja")");
    xml.replace(xml.find(R"(master-reference="A")"), 20, R"(master-reference="A" writing-mode="tb-rl")");
    Laid laid{parseFO(xml), {}};
    laid.pages = formatPages(laid.parsed);
    ASSERT_FALSE(laid.pages.empty());
    Area* viewport = areasNamed(laid.pages.front(), name::RegionViewport).front();
    Area* region = areasNamed(laid.pages.front(), name::RegionRef).front();
    ASSERT_TRUE(region->isVerticalWritingMode());
    EXPECT_FLOAT_EQ(region->getWidth(), viewport->getWidth());
    EXPECT_FLOAT_EQ(region->getHeight(), viewport->getHeight());
    // Ten ideographs fill a line down the 100pt of the region.
    EXPECT_EQ(laid.lines(), (std::vector<std::string>{"一二三四五六七八九十", "一二三四五六七八九十"}));
    EXPECT_FLOAT_EQ(areasNamed(laid.pages.front(), name::Line).front()->getIPDimRange().value, 100.0f);
}

// Mended: a line whose script is left to its text answered no script at all, so vertical lines took the alphabetic
// baseline and the combined cell stood centred on it, near the left edge of the column.
TEST(VerticalText, ACombinedCellStandsOnTheMiddleOfTheColumn)
{
    for (const char* orientation : {"", R"( kzn:text-orientation="mixed")"}) {
        Laid laid =
            lay(std::string(R"(<fo:block kzn:text-combine-horizontal="digits 2")") + orientation + ">年12月</fo:block>",
                s_verticalJapanese);
        TextArea* year = laid.text("年");
        const std::vector<Area*> cells = areasNamed(laid.pages.front(), name::InlineViewport);
        ASSERT_NE(year, nullptr);
        ASSERT_EQ(cells.size(), 1u);
        const auto middle = [](const ZuAreaRect& box) { return 0.5f * (float(box.left) + float(box.right)); };
        EXPECT_NEAR(middle(cells.front()->getAllocationRect()), middle(year->getAllocationRect()), 0.01f)
            << orientation;
    }
}

// Mended: a page sequence whose writing mode comes from the page master's region (from-page-master-region(), or
// the formatter option) never kept the mark, so its content took the root's horizontal mode inside a vertical
// region: horizontal lines in a vertical reference area.
TEST(VerticalText, APageSequenceTakesTheWritingModeOfItsMastersRegion)
{
    std::string xml = pageDocument("<fo:block>一二三四五六七八九十一二三四五六七八九十</fo:block>", 100, 300,
                                   R"(font-family="IPAexMincho" font-size="10pt" xml:lang="ja")");
    xml.replace(xml.find(R"(master-name="A")"), 15, R"(master-name="A" writing-mode="tb-rl")");
    xml.replace(xml.find(R"(master-reference="A")"), 20,
                R"x(master-reference="A" writing-mode="from-page-master-region()")x");
    Laid laid{parseFO(xml), {}};
    laid.pages = formatPages(laid.parsed);
    ASSERT_FALSE(laid.pages.empty());
    ASSERT_TRUE(areasNamed(laid.pages.front(), name::RegionRef).front()->isVerticalWritingMode());
    const std::vector<Area*> lines = areasNamed(laid.pages.front(), name::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front()->isVerticalWritingMode());
    // Twenty ideographs of 10pt make one line down the 300pt of the page.
    EXPECT_EQ(laid.lines(), std::vector<std::string>{"一二三四五六七八九十一二三四五六七八九十"});
}

TEST(CharSpace, AQuarterEmSeparatesKanjiFromLatinLettersAndDigits)
{
    for (const char* root : {s_japanese, s_verticalJapanese}) {
        Laid laid = lay("<fo:block>漢字Latin漢字</fo:block><fo:block>日本2020年</fo:block>", root);
        const std::vector<TextArea*> texts = laid.texts();
        ASSERT_GE(texts.size(), 6u);
        EXPECT_EQ(utf8(texts[0]->getText()), "漢字");
        const QmSpace before = texts[0]->getSpace(QmSide(QmSide_end));
        EXPECT_EQ(before.kind, QmSpace::SSAutospace) << root;
        EXPECT_FLOAT_EQ(before.range.value, 5.0f) << root;
        const QmSpace after = texts[2]->getSpace(QmSide(QmSide_start));
        EXPECT_EQ(after.kind, QmSpace::SSAutospace) << root;
        EXPECT_FLOAT_EQ(after.range.value, 5.0f) << root;
        // The Latin run itself takes none.
        EXPECT_EQ(texts[1]->getSpace(QmSide(QmSide_start)).range.value, 0.0f);
        TextArea* year = laid.text("2020");
        ASSERT_NE(year, nullptr);
        EXPECT_FLOAT_EQ(year->getPreviousSiblingArea()->getSpace(QmSide(QmSide_end)).range.value, 5.0f) << root;

        // Pairing the same runs again changes nothing.
        texts[2]->setCharSpace(texts[1], false);
        texts[1]->setCharSpace(texts[0], false);
        EXPECT_FLOAT_EQ(texts[0]->getSpace(QmSide(QmSide_end)).range.value, 5.0f);
        EXPECT_FLOAT_EQ(texts[2]->getSpace(QmSide(QmSide_start)).range.value, 5.0f);
    }
}

// Mended: Western brackets and punctuation, which belong to no script, never took their autospace.
TEST(CharSpace, WesternBracketsAndPunctuationTakeTheirAutospace)
{
    struct Case
    {
        const char* text;
        const char* run; // the run after the gap, or the Japanese run before it
        bool start;      // the space stands at the start of `run`, else at its end
        float space;
    };
    const Case cases[] = {
        {"x)漢字", "漢字", true, 5.0f},  // a closing bracket before a kanji run
        {"漢字(x", "漢字", false, 5.0f}, // a kanji run before an opening bracket
        {"(漢字", "漢字", true, 0.0f},   // an opening bracket before a kanji run takes none
        {"漢字!", "漢字", false, 5.0f},  // punctuation on either side
        {"漢字%", "漢字", false, 5.0f},
    };
    for (const Case& c : cases) {
        Laid laid = lay(std::string(R"(<fo:block kzn:text-autospace="ideograph-parenthesis ideograph-punctuation">)") +
                        c.text + "</fo:block>");
        TextArea* run = laid.text(c.run);
        ASSERT_NE(run, nullptr) << c.text;
        const QmSpace space = run->getSpace(QmSide(c.start ? QmSide_start : QmSide_end));
        EXPECT_FLOAT_EQ(space.range.value, c.space) << c.text;
        EXPECT_EQ(space.kind == QmSpace::SSAutospace, c.space != 0.0f) << c.text;
    }
}

TEST(CharSpace, WideDigitsAndAnAutospaceOfNoneGetNoSpace)
{
    Laid wide = lay("<fo:block>日本２０年</fo:block>");
    for (TextArea* text : wide.texts())
        EXPECT_NE(text->getSpace(QmSide(QmSide_end)).kind, QmSpace::SSAutospace) << utf8(text->getText());
    Laid none = lay(R"(<fo:block kzn:text-autospace="none">漢字Latin</fo:block>)");
    for (TextArea* text : none.texts())
        EXPECT_NE(text->getSpace(QmSide(QmSide_end)).kind, QmSpace::SSAutospace) << utf8(text->getText());
}

TEST(CharSpace, ADeclaredPunctuationSpaceGoesBeforeItsCharacter)
{
    const std::string declared =
        R"(<fo:declarations><kzn:space-start-punctuation language="en" code="!?" space="3pt"/>)"
        R"(<kzn:space-before-punctuation language="en" code="!?" space="9pt"/>)"
        R"(</fo:declarations>)";
    std::string xml = pageDocument(R"(<fo:block xml:lang="en" font-family="IPAexMincho">Hello!</fo:block>)");
    xml.insert(xml.find("<fo:page-sequence"), declared);
    Laid spaced{parseFO(xml), {}};
    spaced.pages = formatPages(spaced.parsed);
    TextArea* mark = spaced.text("!");
    ASSERT_NE(mark, nullptr) << "the mark stands in a run of its own";
    // The first registration of a character holds.
    EXPECT_FLOAT_EQ(mark->getPreviousSiblingArea()->getSpace(QmSide(QmSide_end)).range.value, 3.0f);
    EXPECT_EQ(mark->getPreviousSiblingArea()->getSpace(QmSide(QmSide_end)).kind, QmSpace::SSPunctuationSpace);
}

TEST(LineStart, NoLineStartsWithAnIdeographicFullStopOrComma)
{
    // Five ideographs fill a line; the mark after the fifth may not begin the next one.
    for (const char* root : {s_japanese, s_verticalJapanese}) {
        const bool vertical = root == s_verticalJapanese;
        Laid laid = lay("<fo:block>一二三四五。六七八九十、一二三四五六</fo:block>", root, vertical ? 300 : 100,
                        vertical ? 100 : 300);
        const std::vector<std::string> lines = laid.lines();
        ASSERT_GE(lines.size(), 3u) << root;
        for (const std::string& line : lines) {
            EXPECT_NE(line.rfind("。", 0), 0u) << line;
            EXPECT_NE(line.rfind("、", 0), 0u) << line;
        }
    }
}

std::vector<std::string> marksOf(const Laid& laid)
{
    std::vector<std::string> marks;
    for (PageViewportArea* page : laid.pages)
        for (Area* mark : areasNamed(page, name::Emphasis))
            marks.push_back(utf8(mark->getText()));
    return marks;
}

TEST(Emphasis, TheStyleGivesTheMark)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(kzn:text-emphasis-style="filled")", "\u25CF"},
        {R"(kzn:text-emphasis-style="open triangle")", "\u25B3"},
        {R"(kzn:text-emphasis-style="triangle open")", "\u25B3"},
        {R"(kzn:text-emphasis-style="double-circle")", "\u25C9"},
        {R"(kzn:text-emphasis-style="'*'")", "*"},
    };
    for (const auto& [style, mark] : cases) {
        Laid laid = lay(std::string("<fo:block ") + style + ">日本</fo:block>");
        EXPECT_EQ(marksOf(laid), (std::vector<std::string>{mark, mark})) << style << ": one mark a character";
    }
    Laid vertical = lay(R"(<fo:block kzn:text-emphasis-style="filled">日本</fo:block>)", s_verticalJapanese);
    EXPECT_EQ(marksOf(vertical), (std::vector<std::string>{"\uFE45", "\uFE45"}));
    EXPECT_TRUE(marksOf(lay("<fo:block>日本</fo:block>")).empty());
}

TEST(Emphasis, MarksSkipSpacesAndStandBeforeTheLine)
{
    Laid laid =
        lay(R"(<fo:block kzn:text-emphasis-style="filled" kzn:text-emphasis-font-size="0.5">日　本</fo:block>)");
    std::vector<TextArea*> marked;
    for (TextArea* text : laid.texts()) {
        const bool hasMark = text->getLastChildArea() && text->getLastChildArea()->getAreaName() == name::Emphasis;
        EXPECT_EQ(hasMark, utf8(text->getText()) != "　") << utf8(text->getText());
        if (hasMark)
            marked.push_back(text);
    }
    ASSERT_FALSE(marked.empty());
    auto* mark = static_cast<EmphasisArea*>(marked.front()->getLastChildArea());
    EXPECT_FLOAT_EQ(mark->getFontSize(), 10.0f); // half of the parent's 20pt
    EXPECT_GT(mark->getMarkShift(), 0.0f);       // before the line: shifted up by its own height
    EXPECT_TRUE(marked.front()->hasFlag2(AreaFlag2::EmphasisMarks));
}

// Mended: a run finished again by a late correction, when no line is current, read the script of a null line.
TEST(Emphasis, ARunFinishedWhenNoLineIsCurrentTakesItsOwnLine)
{
    Laid laid = lay(R"(<fo:block kzn:text-emphasis-style="filled">日本</fo:block>)");
    FContext* context = laid.parsed.formatter->getContext();
    ASSERT_NE(context, nullptr);
    context->m_currentLineArea = nullptr;
    TextArea* run = laid.texts().front();
    run->finishText();
    ASSERT_NE(run->getLastChildArea(), nullptr);
    EXPECT_EQ(run->getLastChildArea()->getAreaName(), ZuName(name::Emphasis));
}

} // namespace
} // namespace GyrEngine
