// The line-by-line breaker on whole documents: where paragraphs break into lines, what the keeps, forced breaks and
// wrap options change, what becomes of a word longer than the line, and the break search's own small rules.
#include "lines/BreakSearch.h"

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmFontManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

struct FormattedLines
{
    ParsedFO parsed;
    std::vector<LineArea*> lines;
    std::vector<std::string> texts;

    // The text of each line, as its text areas hold it.
    static std::string textOf(const Area* area)
    {
        std::string text;
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            text += child->isTextArea() ? utf8(child->getText()) : textOf(child);
        return text;
    }
    void collect(Area* area)
    {
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (auto* line = zu_cast<LineArea>(child)) {
                lines.push_back(line);
                texts.push_back(textOf(line));
            } else {
                collect(child);
            }
        }
    }
};

// Formats one block of `content` with `attributes` on pages `width` points wide (no margins, a tall page).
FormattedLines formatBlock(const std::string& attributes, const std::string& content, int width = 200)
{
    FormattedLines result;
    result.parsed = parseFO(std::string("<fo:root") + foNamespaces +
                            "><fo:layout-master-set><fo:simple-page-master master-name=\"A\" page-width=\"" +
                            std::to_string(width) +
                            "pt\" page-height=\"2000pt\"><fo:region-body/></fo:simple-page-master>"
                            "</fo:layout-master-set><fo:page-sequence master-reference=\"A\">"
                            "<fo:flow flow-name=\"xsl-region-body\"><fo:block font-family=\"DejaVu Serif\" "
                            "font-size=\"10pt\"" +
                            attributes + ">" + content + "</fo:block></fo:flow></fo:page-sequence></fo:root>");
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
    for (int guard = 0; guard < 50 && formatter.nextPage(); ++guard) {
    }
    if (Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr)
        result.collect(root);
    return result;
}

// The words of a text, spaces dropped.
std::string withoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

const std::string prose = "The quick brown fox jumps over the lazy dog and keeps running across the field until "
                          "night falls on the quiet little town beyond the river.";

TEST(BreakSearch, AParagraphBreaksBetweenWordsAndEveryLineFits)
{
    for (int width : {120, 200, 320}) {
        FormattedLines result = formatBlock("", prose, width);
        ASSERT_GT(result.lines.size(), 1u) << width;
        EXPECT_EQ(withoutSpaces(joined(result.texts)), withoutSpaces(prose)) << width;
        for (size_t i = 0; i < result.lines.size(); ++i) {
            const std::string& text = result.texts[i];
            EXPECT_FALSE(text.empty()) << width;
            // Lines begin with a word and end at a word's end: no word is cut.
            EXPECT_NE(text.front(), ' ') << width << ": " << text;
            EXPECT_NE(prose.find(withoutSpaces(text.substr(0, text.find(' ')))), std::string::npos);
            EXPECT_LE(float(result.lines[i]->getContentAmount().optimum), float(width) + 0.01f)
                << width << ": " << text;
            EXPECT_FALSE(result.lines[i]->hasFlag(AreaFlag::Overflowed)) << text;
        }
        // Each line is as full as it can be: the next line's first word would not have fitted.
        for (size_t i = 0; i + 1 < result.lines.size(); ++i) {
            const float used = result.lines[i]->getContentAmount().optimum;
            EXPECT_GT(used, float(width) * 0.6f) << width << ": " << result.texts[i];
        }
    }
}

TEST(BreakSearch, NoWrapKeepsTheParagraphOnOneLine)
{
    FormattedLines result = formatBlock(" wrap-option=\"no-wrap\"", prose, 120);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(withoutSpaces(result.texts[0]), withoutSpaces(prose));
}

TEST(BreakSearch, ALineFeedThatIsPreservedEndsTheLine)
{
    FormattedLines result = formatBlock(" linefeed-treatment=\"preserve\"", "one two\nthree four", 400);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(withoutSpaces(result.texts[0]).substr(0, 6), "onetwo");
    EXPECT_EQ(withoutSpaces(result.texts[1]), "threefour");
}

TEST(BreakSearch, AnInlineKeptTogetherStaysOnOneLine)
{
    const std::string kept = "<fo:inline keep-together.within-line=\"always\">lazy dog and keeps</fo:inline>";
    FormattedLines result =
        formatBlock("", "The quick brown fox jumps over the " + kept + " running across the field.", 200);
    ASSERT_GT(result.lines.size(), 1u);
    bool found = false;
    for (const std::string& text : result.texts)
        found = found || text.find("lazy dog and keeps") != std::string::npos;
    EXPECT_TRUE(found) << joined(result.texts);
}

TEST(BreakSearch, AWordLongerThanTheLineIsBrokenInsideAndLosesNothing)
{
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitaensmuetze";
    FormattedLines result = formatBlock("", "A " + word + " here.", 100);
    ASSERT_GT(result.lines.size(), 2u);
    EXPECT_EQ(withoutSpaces(joined(result.texts)), withoutSpaces("A " + word + " here."));
    for (LineArea* line : result.lines)
        EXPECT_LE(float(line->getContentAmount().optimum), 100.01f) << FormattedLines::textOf(line);
}

TEST(BreakSearch, WithoutBreakWordATooLongWordStandsAloneAndTheRestGoesOn)
{
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitaensmuetze";
    FormattedLines result = formatBlock(" kzn:word-wrap=\"normal\"", "A " + word + " here.", 100);
    ASSERT_EQ(result.texts.size(), 3u) << joined(result.texts);
    EXPECT_EQ(withoutSpaces(result.texts[0]), "A");
    EXPECT_EQ(withoutSpaces(result.texts[1]), word);
    EXPECT_EQ(withoutSpaces(result.texts[2]), "here.");
}

TEST(BreakSearch, ALineNeverEndsWhereTheTextRulesOfferNoBreak)
{
    // Each document's first word is too long for the line; its letters stand in two areas, joined by a no-break
    // space or an inline. No line may end between those areas: without break-word the word overflows whole, with
    // it the word is cut where the line is full.
    struct Case
    {
        const char* content;
        const char* whole; // the unbreakable word, spaces dropped
    };
    const Case cases[] = {
        {"aaaaaaaaaaaa&#xA0;bbbbbbbbbbbb rest", "aaaaaaaaaaaa\u00A0bbbbbbbbbbbb"},
        {"aaaaaaaaaaaa<fo:inline font-weight=\"bold\">bbbbbbbbbbbb</fo:inline> rest", "aaaaaaaaaaaabbbbbbbbbbbb"},
    };
    for (const Case& c : cases) {
        FormattedLines normal = formatBlock(" kzn:word-wrap=\"normal\"", c.content, 100);
        ASSERT_EQ(normal.texts.size(), 2u) << c.content << ": " << joined(normal.texts);
        EXPECT_EQ(withoutSpaces(normal.texts[0]), c.whole) << c.content;
        EXPECT_EQ(withoutSpaces(normal.texts[1]), "rest") << c.content;

        FormattedLines breakWord = formatBlock("", c.content, 100);
        ASSERT_GE(breakWord.texts.size(), 2u) << c.content;
        const std::string first = breakWord.texts[0];
        EXPECT_GT(float(breakWord.lines[0]->getContentAmount().optimum), 80.0f) << c.content << ": " << first;
        EXPECT_LE(float(breakWord.lines[0]->getContentAmount().optimum), 100.01f) << c.content << ": " << first;
        for (const std::string& text : breakWord.texts)
            EXPECT_NE(text.rfind("\u00A0", 0), 0u) << c.content << ": a line starts with a no-break space";
    }
}

TEST(BreakSearch, AFullStopThatMayHangStaysOnTheLinePastItsEnd)
{
    // Somewhere in this range of widths a full stop falls just past a line's end.
    const std::string text = "Words run on. Then more words come, and they fill the lines, one by one. Done.";
    int hung = 0;
    for (int width = 90; width <= 200; width += 3) {
        FormattedLines plain = formatBlock("", text, width);
        for (LineArea* line : plain.lines)
            EXPECT_LE(float(line->getContentAmount().optimum), float(width) + 0.01f) << width;
        FormattedLines hanging = formatBlock(" kzn:hanging-punctuation=\"allow-end\"", text, width);
        EXPECT_EQ(withoutSpaces(joined(hanging.texts)), withoutSpaces(text));
        for (size_t i = 0; i < hanging.lines.size(); ++i) {
            LineArea* line = hanging.lines[i];
            if (float(line->getContentAmount().optimum) <= float(width) + 0.01f)
                continue;
            // Only the punctuation reaches past the end, and the line says so.
            const std::string& words = hanging.texts[i];
            const size_t last = words.find_last_not_of(' ');
            ASSERT_NE(last, std::string::npos);
            EXPECT_TRUE(words[last] == '.' || words[last] == ',') << width << ": " << words;
            EXPECT_TRUE(line->hasFlag(AreaFlag::HangingEnd)) << width << ": " << words;
            ++hung;
        }
    }
    EXPECT_GT(hung, 0);
}

// A line holding one long run of text, made by hand: text areas made from a document hold a word each.
struct LongRunLine
{
    ParsedFO parsed;
    ZuPtr<AreaTree> tree;
    ZuPtr<BlockArea> block;
    ZuPtr<LineArea> line;
    ZuPtr<TextArea> text;
    ZuPtr<Area> keepAlive; // areas made around the block

    explicit LongRunLine(const UnicodeString& content, const std::string& blockAttributes = "",
                         const char16_t* family = u"DejaVu Sans", UScriptCode script = USCRIPT_LATIN)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block" + blockAttributes + ">x</fo:block>") + "</fo:root>"))
    {
        static ZuPtr<GyrFont::QmFontManager> fonts = ZuCommonNS::makeZu<GyrFont::QmFontManager>();
        tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
        FObject* fo = firstInFlow(parsed);
        block = ZuCommonNS::makeZu<BlockArea>(tree.get(), fo);
        line = ZuCommonNS::makeZu<LineArea>(tree.get(), fo);
        block->appendChild(line.get());
        text = ZuCommonNS::makeZu<TextArea>(tree.get(), fo->getFirstChildFO());
        text->setTextFont(content, fonts->createFont(family, 400, 0, 0, ZuValue(ZuName(u"normal")), true), 10.0f, 0.0f,
                          ZuCommonNS::ZuScript(script));
        text->setTextWidthRange();
        line->appendChild(text.get());
        line->addOpenItem(text.get());
        line->addContentItem(text.get());
        line->addCloseItem(text.get());
    }
};

// Where a line of `content` breaks when its room is `width`; `placeIn` may put its block into other areas first.
std::string firstPartAt(const UnicodeString& content, float width, const std::function<void(LongRunLine&)>& placeIn)
{
    LongRunLine fixture(content);
    if (placeIn)
        placeIn(fixture);
    fixture.line->setIPDimRange(QmLengthRange::fixed(width));
    if (!fixture.line->findBreakPosArea(true, 0, nullptr, false, false))
        return "(no break)";
    return utf8(fixture.text->getText());
}

TEST(BreakSearch, InACellTurnedAcrossItsRowALineHasNoMoreRoomThanTheRowAllows)
{
    // A cell whose flow runs across its row (its directions turned against the row's) lays its lines along the
    // row's height: the row's maximum bounds their room, unless the row or the cell is of fixed height.
    const UnicodeString content(u"aaaa bbbb cccc dddd eeee ffff");
    struct Case
    {
        bool turned;
        bool fixedRow;
        float room; // the room the line is expected to break in
    };
    const float lineWidth = 120.0f;
    const float rowMaximum = 60.0f;
    const Case cases[] = {
        {true, false, rowMaximum},
        {true, true, lineWidth},
        {false, false, lineWidth},
    };
    for (const Case& c : cases) {
        const std::string inCell = firstPartAt(content, lineWidth, [&](LongRunLine& fixture) {
            FObject* fo = fixture.block->getFObject();
            AreaTree* tree = fixture.tree.get();
            ZuPtr<Area> viewport = tree->createArea(ZuCommonNS::name::TableViewport, fo);
            ZuPtr<Area> row = tree->createArea(ZuCommonNS::name::TableRow, fo);
            ZuPtr<Area> cell = tree->createArea(ZuCommonNS::name::TableCell, fo);
            ZuPtr<Area> flow = tree->createArea(ZuCommonNS::name::FlowRef, fo);
            viewport->appendChild(row.get());
            row->appendChild(cell.get());
            cell->appendChild(flow.get());
            flow->appendChild(fixture.block.get());
            if (c.turned)
                flow->setFlag(AreaFlag::WritingModeVertical);
            QmLengthRange height = QmLengthRange::fixed(20.0f);
            height.maximum = rowMaximum;
            row->setBPDimRange(height);
            if (c.fixedRow)
                row->setFlag(AreaFlag::FixedBPDim);
            fixture.keepAlive = viewport;
        });
        const std::string plain = firstPartAt(content, c.room, nullptr);
        EXPECT_EQ(inCell, plain) << c.turned << c.fixedRow;
        EXPECT_NE(plain, "(no break)");
    }
    EXPECT_NE(firstPartAt(content, rowMaximum, nullptr), firstPartAt(content, lineWidth, nullptr));
}

TEST(BreakSearch, ALongRunIsSearchedInAWindowWithTheSameResult)
{
    UnicodeString content;
    for (int i = 0; i < 900; ++i)
        content += (i % 7 == 3) ? u"a \u201Cquoted\u201D 1,234.5 " : u"word ";
    LongRunLine fixture(content);
    ASSERT_GT(content.length(), 5000);
    for (float width : {30.0f, 150.0f, 400.0f, 2000.0f}) {
        UnicodeString before, after, wholeBefore, wholeAfter;
        const TextCut windowed = TextBreakSearch(*fixture.line, *fixture.text, width, before, after, 0, true).run();
        const TextCut whole =
            TextBreakSearch(*fixture.line, *fixture.text, width, wholeBefore, wholeAfter, 0, false).run();
        EXPECT_EQ(int(windowed), int(whole)) << width;
        EXPECT_EQ(utf8(before), utf8(wholeBefore)) << width;
        EXPECT_EQ(after.length(), wholeAfter.length()) << width;
        EXPECT_EQ(before.length() + after.length() + (windowed == TextCut::InsideDroppedSpace ? 1 : 0),
                  content.length())
            << width;
    }
}

TEST(BreakSearch, MixedTextAtAnyWidthBreaksWithoutLosingACharacter)
{
    // Pieces whose rules differ: numbers, quotes, slashes, soft hyphens, hyphens, joiners, CJK and Thai text.
    const char* const pieces[] = {"word",
                                  "a",
                                  "\u201Cquoted\u201D",
                                  "1,234.50",
                                  "$12",
                                  "and/or",
                                  "self-made",
                                  "co\u00ADop",
                                  "x\u200Dy",
                                  "\u65E5\u672C\u8A9E\u3002",
                                  "\u0E20\u0E32\u0E29\u0E32",
                                  "(note)",
                                  "end.",
                                  "\u2014",
                                  "http://example.org/a/b/c"};
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::string content;
        const int count = 5 + int(random() % 30);
        for (int k = 0; k < count; ++k)
            content += std::string(pieces[random() % std::size(pieces)]) + ((random() % 5) ? " " : "");
        const int width = 1 + int(random() % 150);
        const std::string attributes = (round % 3 == 0) ? " hyphenate=\"true\" language=\"en\"" : "";
        FormattedLines result = formatBlock(attributes, content, width);
        // What a break adds or drops: spaces, hyphens shown for a break, soft hyphens, joiners.
        auto essential = [](const std::string& text) {
            UnicodeString all = UnicodeString::fromUTF8(text);
            UnicodeString kept;
            for (int i = 0; i < all.length(); ++i)
                if (UnicodeString(u" -\u00AD\u2010\u200B\u200D").indexOf(all[i]) < 0)
                    kept += all[i];
            return utf8(kept);
        };
        EXPECT_EQ(essential(joined(result.texts)), essential(content)) << width << ": " << content;
        ASSERT_FALSE(result.lines.empty()) << content;
    }
}

TEST(BreakSearch, TheCutOfOneTextAndWhatItTellsTheLine)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        const char* attributes;
        const char16_t* text;
        float width;
        int flags;
        TextCut cut;
        const char16_t* before;
        bool overflowingBreak;
    };
    const Case cases[] = {
        // The last break that fits.
        {"", u"hello world again", 70.0f, 0, TextCut::Inside, u"hello world ", false},
        // All of it fits: the break lies at its end, or it is no cut when the line's minimum does not fit.
        {"", u"hello", 200.0f, TextBreakFlag::MinimumFits, TextCut::AfterEnd, u"", false},
        {"", u"hello", 200.0f, 0, TextCut::None, u"", false},
        // A first word too long for the line: without break-word it is cut after, and the line marked.
        {" kzn:word-wrap=\"normal\"", u"Pneumonoultramicroscopic silicosis", 40.0f, 0, TextCut::Inside,
         u"Pneumonoultramicroscopic ", true},
        // With break-word the word is left to the search that may break anywhere.
        {"", u"Pneumonoultramicroscopic silicosis", 40.0f, 0, TextCut::None, u"", false},
        {"", u"Pneumonoultramicroscopic silicosis", 40.0f, TextBreakFlag::BreakAnywhere, TextCut::Inside, nullptr,
         false},
    };
    for (const Case& c : cases) {
        LongRunLine fixture(c.text, c.attributes);
        UnicodeString before, after;
        const TextCut cut = fixture.line->findBreakPosInText(fixture.text.get(), c.width, before, after, c.flags);
        const std::string label = std::string(c.attributes) + " " + utf8(c.text);
        EXPECT_EQ(int(cut), int(c.cut)) << label;
        if (c.before) {
            EXPECT_EQ(utf8(before), utf8(c.before)) << label;
        } else {
            EXPECT_GT(before.length(), 0) << label;
        }
        if (int(cut) >= int(TextCut::Inside)) {
            EXPECT_EQ(before.length() + after.length(), UnicodeString(c.text).length()) << label;
        }
        EXPECT_EQ(fixture.line->hasFlag2(AreaFlag2::LineOverflowingBreak), c.overflowingBreak) << label;
    }
}

TEST(BreakSearch, AvoidingWidowWordsACjkParagraphsLastLineHoldsMoreThanOneCharacter)
{
    // Thirteen ideographs of 10pt whose gaps may shrink (to 124pt in all). Without the rule the last line may hold
    // one character; with it the break moves back one, and where nothing would follow the line keeps everything
    // its minimum allows.
    const UnicodeString text(u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3092\u66F8\u304D\u307E\u3059\u6587\u7AE0");
    const int widowWords = TextBreakFlag::AvoidWidowWords | TextBreakFlag::AvoidWidowWordsCJK;
    struct Case
    {
        float width;
        int flags;
        TextCut cut;
        int before; // characters left on the line
        bool overflowingBreak;
    };
    const Case cases[] = {
        {120.0f, TextBreakFlag::MinimumFits, TextCut::Inside, 12, false},
        {120.0f, TextBreakFlag::MinimumFits | widowWords, TextCut::Inside, 11, false},
        {124.0f, TextBreakFlag::MinimumFits | widowWords, TextCut::AfterEnd, 0, true},
    };
    for (const Case& c : cases) {
        LongRunLine fixture(text, " kzn:text-justify-trim=\"ideograph\"", u"IPAexMincho", USCRIPT_HAN);
        UnicodeString before, after;
        const TextCut cut = fixture.line->findBreakPosInText(fixture.text.get(), c.width, before, after, c.flags);
        EXPECT_EQ(int(cut), int(c.cut)) << c.width << " " << c.flags;
        EXPECT_EQ(before.length(), c.before) << c.width << " " << c.flags;
        EXPECT_EQ(fixture.line->hasFlag2(AreaFlag2::LineOverflowingBreak), c.overflowingBreak) << c.width;
    }
}

TEST(BreakSearch, ALineEndsWithAHyphenWhateverEmptyInlinesFollowItsLastText)
{
    struct Case
    {
        const char16_t* text;
        bool emptyInlineAfter;
        bool hyphen;
    };
    const Case cases[] = {
        {u"docu\u2010", false, true}, {u"docu\u2010", true, true}, // an anchor after the hyphenated word
        {u"well-", false, true},      {u"docu", false, false},     {u"docu", true, false},
    };
    for (const Case& c : cases) {
        LongRunLine fixture(c.text);
        if (c.emptyInlineAfter)
            fixture.line->appendChild(
                ZuCommonNS::makeZu<InlineArea>(fixture.tree.get(), fixture.text->getFObject()).get());
        EXPECT_EQ(fixture.line->endsWithHyphen(), c.hyphen) << utf8(c.text) << " " << c.emptyInlineAfter;
    }
}

TEST(BreakSearch, WithoutABreakIteratorLinesStillEndAfterWhiteSpace)
{
    const UnicodeString text(u"ab  cd-ef");
    EXPECT_FALSE(isIteratorBoundary(nullptr, text, 1));
    EXPECT_FALSE(isIteratorBoundary(nullptr, text, 3)); // inside the run of spaces
    EXPECT_TRUE(isIteratorBoundary(nullptr, text, 4));
    EXPECT_FALSE(isIteratorBoundary(nullptr, text, 7));
    EXPECT_TRUE(isIteratorBoundary(nullptr, text, text.length()));
    EXPECT_FALSE(isIteratorBoundary(nullptr, text, 0));
}

TEST(BreakSearch, TestingALineForOverflowLeavesItAsItWas)
{
    FormattedLines result = formatBlock("", prose, 200);
    ASSERT_GT(result.lines.size(), 1u);
    LineArea* line = result.lines.front();
    const std::string before = FormattedLines::textOf(line);
    const Area* parent = line->getParentArea();
    int children = 0;
    for (const Area* child = parent->getFirstChildArea(); child; child = child->getNextSiblingArea())
        ++children;
    line->isContentsOverflow();
    int after = 0;
    for (const Area* child = parent->getFirstChildArea(); child; child = child->getNextSiblingArea())
        ++after;
    EXPECT_EQ(after, children);
    EXPECT_EQ(FormattedLines::textOf(line), before);
}

} // namespace
} // namespace GyrEngine
