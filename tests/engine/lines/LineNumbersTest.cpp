// Line numbers: which numbers show, the settings read from a page sequence, the number areas beside the lines,
// their restarts per page, the lines of line-number columns, and discarded lines that give their numbers back.
#include "../css/CssDocumentFixture.h"
#include "LineMarksFixture.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuNodeIterator.h"
#include "engine/FContext.h"
#include "lines/QmLineNumberColumn.h"
#include "properties/FPNames.h"
#include "tables/TableImpl.h"

#include <algorithm>
#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
using ::testing::ElementsAre;
namespace name = ZuCommonNS::name;

std::string lines(int count, const std::string& attributes = "")
{
    std::string content = "<fo:block " + attributes + " linefeed-treatment=\"preserve\">";
    for (int i = 1; i <= count; ++i)
        content += (i > 1 ? "\nline " : "line ") + std::to_string(i);
    return content + "</fo:block>";
}

// The numbers the lines got, in order (negative for hidden ones).
std::vector<int> numbersOf(const MarkedDocument& doc)
{
    // A line without a number area is entered as 0, so the result keeps one entry per collected
    // line and its positions match those in doc.lines.
    std::vector<int> out;
    for (const MarkedLine& line : doc.lines)
        out.push_back(line.number ? line.number->getLineNumber() : 0);
    return out;
}

// The sign of the result carries the visibility: n for a number that shows, -n for one that is
// counted but hidden. Showing is counted from the start number and not by multiples of the
// interval, so with an interval of 5 the numbers 1, 6 and 11 show, while 3 comes back as -3.
TEST(LineNumbering, EveryIntervalthNumberFromStartShowsAndTheShowListAddsSome)
{
    QmLineNumber numbering;
    numbering.interval = 5;
    EXPECT_EQ(numbering.getLineNumber(1), 1);
    EXPECT_EQ(numbering.getLineNumber(3), -3);
    EXPECT_EQ(numbering.getLineNumber(6), 6);
    EXPECT_EQ(numbering.getLineNumber(11), 11);
    // A number in this set shows although the interval would hide it, so the same call that gave
    // -3 above now gives 3.
    numbering.forcedLines = {3};
    EXPECT_EQ(numbering.getLineNumber(3), 3);

    // Taking a number also moves the counter on, unlike asking for a given one. From 4 the calls
    // return -4 to -9, hidden because they lie before the start number, and the seventh call
    // returns 10, the first to show.
    QmLineNumber later;
    later.start = 10;
    later.counter = 4;
    for (int n = 4; n < 10; ++n)
        EXPECT_EQ(later.takeLineNumber(), -n);
    EXPECT_EQ(later.takeLineNumber(), 10);
}

TEST(LineNumbering, SettingsComeFromThePageSequenceAndNumbersBelowOneLeaveThemAlone)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              "<fo:layout-master-set/><fo:page-sequence kzn:line-number-start=\"3\" "
                              "kzn:line-number-interval=\"0\" kzn:line-number-reset=\"page\" "
                              "kzn:line-number-format=\"i\" kzn:line-number-prefix=\"L\" "
                              "kzn:line-number-orientation=\"-90\" kzn:line-number-show-list=\"2 7 0\">"
                              "<fo:flow/></fo:page-sequence></fo:root>");
    FObject* sequence = findFO(parsed, ZuCommonNS::ZuName(u"page-sequence"));
    ASSERT_NE(sequence, nullptr);
    QmLineNumber numbering;
    // Set beforehand to a value the sequence does not contain, so that the check for 4 below
    // proves the attribute's "0" was passed over and not stored or replaced by some default.
    numbering.interval = 4;
    EXPECT_TRUE(numbering.initLineNumber(sequence).isEmpty());
    EXPECT_EQ(numbering.start, 3);
    EXPECT_EQ(numbering.interval, 4);
    EXPECT_EQ(numbering.reset, name::page);
    EXPECT_EQ(numbering.format, UnicodeString(u"i"));
    EXPECT_EQ(numbering.prefix, UnicodeString(u"L"));
    // The angle is kept as a positive turn: -90 + 360 = 270.
    EXPECT_EQ(numbering.orientation, 270);
    // The 0 in the show list "2 7 0" is dropped, as line numbers begin at 1; the other two entries
    // are kept.
    EXPECT_EQ(numbering.forcedLines, (std::set<int>{2, 7}));
}

TEST(LineNumbers, NumbersKeepTheirIntervalAndRestartOnEachPage)
{
    // The page is only 100pt high so that the 14 lines need at least two pages. With an interval
    // of 3, the numbers 1 and 4 show on both pages; without the restart the second page would go
    // on from the first one's count and show another pattern.
    MarkedDocument doc(
        lines(14), "kzn:line-number=\"show\" kzn:line-number-interval=\"3\" kzn:line-number-reset=\"page\"", 300, 100);
    ASSERT_GE(doc.pages, 2);
    const std::vector<std::string> first = doc.numbersOnPage(1);
    const std::vector<std::string> second = doc.numbersOnPage(2);
    // Five lines are needed on both pages before their first five entries may be copied below; a
    // shorter vector would be read past its end.
    ASSERT_GE(first.size(), 5u);
    ASSERT_GE(second.size(), 5u);
    // Hidden numbers stand as placeholders, so every line carries a number area.
    EXPECT_THAT(std::vector<std::string>(first.begin(), first.begin() + 5), ElementsAre("1", ".", ".", "4", "."));
    EXPECT_THAT(std::vector<std::string>(second.begin(), second.begin() + 5), ElementsAre("1", ".", ".", "4", "."));
}

// A CSS page's lines stand in its page region, which numbers them as the normal flow of an XSL-FO page does.
class CssLineNumbers : public testing_css::CssDocumentFolder
{
};

TEST_F(CssLineNumbers, KeepTheirIntervalAndRestartOnEachPage)
{
    // One paragraph per line: the paragraphs have no margins and a short text, so the pages fill
    // much as in the XSL-FO test above.
    std::string body;
    for (int i = 1; i <= 14; ++i)
        body += "<p>line " + std::to_string(i) + "</p>";
    const auto pages = formatHtml("@page { size: 300pt 100pt; margin: 0 } p { margin: 0; font-size: 10pt } "
                                  "html { -zu-line-number: show; -zu-line-number-interval: 3; "
                                  "-zu-line-number-reset: page }",
                                  body);
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t page = 0; page < 2; ++page) {
        std::vector<std::string> numbers;
        // These pages come without the collected lines of a MarkedDocument, so the number areas
        // are found by walking the page's whole tree and picking the text areas that carry the
        // line-number flag.
        ZuCommonNS::ZuNodeIterator walk = pages[page]->getIterator();
        while (ZuCommonNS::ZuNode* node = walk.nextNode())
            if (auto* text = ZuCommonNS::zu_cast<TextArea>(node); text && text->hasFlag2(AreaFlag2::LineNumberArea))
                numbers.push_back(utf8(text->getText()));
        ASSERT_GE(numbers.size(), 5u) << "page " << page + 1;
        EXPECT_THAT(std::vector<std::string>(numbers.begin(), numbers.begin() + 5),
                    ElementsAre("1", ".", ".", "4", "."))
            << "page " << page + 1;
    }
}

TEST(LineNumbers, WithoutAResetTheNumbersGoOnOverPages)
{
    MarkedDocument doc(lines(14), "kzn:line-number=\"show\"", 300, 100);
    ASSERT_GE(doc.pages, 2);
    // The expected values are all positive and without a gap: no interval is set, so no number is
    // hidden, and the page break changes nothing in the count.
    std::vector<int> expected;
    for (int n = 1; n <= 14; ++n)
        expected.push_back(n);
    EXPECT_EQ(numbersOf(doc), expected);
}

TEST(LineNumbers, TheLinesOfAFootnoteAndAListLabelTakeNoNumber)
{
    MarkedDocument doc("<fo:block>body <fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>note"
                       "</fo:block></fo:footnote-body></fo:footnote></fo:block>"
                       "<fo:list-block provisional-distance-between-starts=\"20pt\"><fo:list-item>"
                       "<fo:list-item-label end-indent=\"label-end()\"><fo:block>a</fo:block></fo:list-item-label>"
                       "<fo:list-item-body start-indent=\"body-start()\"><fo:block>item</fo:block>"
                       "</fo:list-item-body></fo:list-item></fo:list-block>",
                       "kzn:line-number=\"show\"");
    // The lines of the footnote body and of the list label are collected in doc.lines too, but
    // have no number area and so drop out here. "body 1" is one line, its 1 being the footnote's
    // inline citation and not a line number.
    std::vector<std::string> numbered;
    for (const MarkedLine& line : doc.lines)
        if (line.number)
            numbered.push_back(line.text);
    EXPECT_THAT(numbered, ElementsAre("body 1", "item"));
}

TEST(LineNumbers, AHiddenParagraphIsCountedButShowsNothing)
{
    MarkedDocument doc(lines(2) + lines(2, "kzn:line-number=\"hide\"") + lines(1), "kzn:line-number=\"show\"");
    EXPECT_THAT(numbersOf(doc), ElementsAre(1, 2, -3, -4, 5));
    // A hidden number still has an area, holding a "." that is painted in no colour.
    EXPECT_EQ(utf8(doc.lines[2].number->getText()), ".");
    EXPECT_TRUE(doc.lines[2].number->getColor().isNone());
}

TEST(LineNumbers, AnInitialNumberAboveOneStartsTheNumbering)
{
    MarkedDocument doc(lines(3), "kzn:line-number=\"show\" kzn:line-number-initial=\"5\"");
    EXPECT_THAT(numbersOf(doc), ElementsAre(5, 6, 7));
}

TEST(LineNumbers, AForcedResetOnABlockRestartsTheNumbers)
{
    // The page sequence asks for no reset, so the restart at 1 comes from the second block alone.
    // Its second line goes on with 2: the reset works once for the block and not for each of its
    // lines.
    MarkedDocument doc(lines(3) + lines(2, "kzn:line-number-reset=\"force\""), "kzn:line-number=\"show\"");
    EXPECT_THAT(numbersOf(doc), ElementsAre(1, 2, 3, 1, 2));
}

TEST(LineNumbers, TheNumberCarriesItsFormatPrefixAndColour)
{
    MarkedDocument doc(lines(2), "kzn:line-number=\"show\" kzn:line-number-format=\"i\" kzn:line-number-prefix=\"L\" "
                                 "kzn:line-number-color=\"red\" kzn:line-number-font-size=\"7pt\"");
    ASSERT_EQ(doc.lines.size(), 2u);
    // The second line's number is 2, which format "i" writes as "ii"; the prefix goes in front of
    // it.
    EXPECT_EQ(utf8(doc.lines[1].number->getText()), "Lii");
    // Only the low 24 bits, the red, green and blue parts, are compared, so whatever the colour
    // word keeps above them does not matter.
    EXPECT_EQ(doc.lines[1].number->getColor().getColorWord() & 0xFFFFFF, 0xFF0000u);
    EXPECT_FLOAT_EQ(doc.lines[1].number->getFontSize(), 7.0f);
    // The number is no content of its line.
    EXPECT_EQ(doc.lines[1].text, "line 2");
}

// One way of placing the number, as the distance expected between the line's start edge and the
// start of the number.
struct PlacementCase
{
    const char* attributes;
    float extra; // beyond the number's own width and the 6pt offset
    // Whether the number's own measured width is part of the distance. It is not when the number
    // is aligned to the start of a fixed width, since its start then coincides with the start of
    // that width.
    bool ownWidth;
};

class NumberPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(NumberPlacement, StandsOutsideTheLineByItsWidthAndOffset)
{
    const PlacementCase& c = GetParam();
    MarkedDocument doc(lines(1),
                       std::string("kzn:line-number=\"show\" kzn:line-number-offset=\"6pt\" ") + c.attributes);
    TextArea* number = doc.lines.at(0).number;
    ASSERT_NE(number, nullptr);
    // The width is read from the laid-out number rather than written down, so the test does not
    // depend on the font's measures.
    const float w = number->getIPDimRange().value;
    // Negative because the number stands before the line's start edge. Aligned to the start of a
    // 30pt width it begins at -(30 + 6) = -36, however wide it is; aligned to the end it begins at
    // -(w + 6), the same as with no width given.
    const float expected = -((c.ownWidth ? w : 0.0f) + c.extra + 6.0f);
    EXPECT_NEAR(number->getPosition(QmSide_start), expected, 0.01f) << c.attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPlacement,
    ::testing::Values(PlacementCase{"", 0.0f, true},
                      PlacementCase{"kzn:line-number-width=\"30pt\" kzn:line-number-text-align=\"start\"", 30.0f,
                                    false},
                      PlacementCase{"kzn:line-number-width=\"30pt\" kzn:line-number-text-align=\"end\"", 0.0f, true}));

TEST(LineNumbers, CenteredNumbersTakeHalfTheRoomLeft)
{
    MarkedDocument doc(lines(1), "kzn:line-number=\"show\" kzn:line-number-width=\"30pt\" "
                                 "kzn:line-number-text-align=\"center\"");
    TextArea* number = doc.lines.at(0).number;
    ASSERT_NE(number, nullptr);
    const float w = number->getIPDimRange().value;
    // Half of the unused width lies between the number and the line. For a number 10pt wide in a
    // width of 30pt, that is (30 - 10) / 2 = 10, so the number starts at -20. No offset is set
    // here, so none is added.
    EXPECT_NEAR(number->getPosition(QmSide_start), -(w + (30.0f - w) / 2.0f), 0.01f);
}

TEST(LineNumbers, InsideNumbersStandAtTheEndSideOfEvenPages)
{
    MarkedDocument doc(lines(12), "kzn:line-number=\"show\" kzn:line-number-position=\"inside\"", 300, 100);
    ASSERT_GE(doc.pages, 2);
    for (const MarkedLine& line : doc.lines) {
        ASSERT_NE(line.number, nullptr);
        // The first page counts as 1, an odd page, so its numbers do not carry the end-side flag,
        // while those of page 2 do.
        EXPECT_EQ(line.number->hasTextFlag(TextFlag::LineNumberEndSide), line.page % 2 == 0) << line.text;
    }
}

TEST(LineNumbers, ContinuedPiecesOfAWrappedLineCanGoUnnumbered)
{
    const std::string text = "<fo:block>one two three four five six seven eight nine ten eleven twelve</fo:block>";
    // The page is only 120pt wide, so the single paragraph wraps into at least three lines, and
    // the second line is sure to be a continued piece.
    MarkedDocument all(text, "kzn:line-number=\"show\"", 120);
    MarkedDocument firstOnly(text, "kzn:line-number=\"show\" kzn:line-number-continuation=\"true\"", 120);
    ASSERT_GE(all.lines.size(), 3u);
    EXPECT_EQ(all.lines[1].number->getLineNumber(), 2);
    // Leaving numbers out must not change where the text breaks; only then can the lines of the
    // two documents be compared by index.
    ASSERT_EQ(firstOnly.lines.size(), all.lines.size());
    EXPECT_NE(firstOnly.lines[0].number, nullptr);
    // The continued piece has no number area whatever, unlike a hidden number, which would leave a
    // "." placeholder.
    EXPECT_EQ(firstOnly.lines[1].number, nullptr);
}

TEST(LineNumbers, ATurnedNumberStandsInAContainerOfItsOwnAndRestartsWithItsPage)
{
    MarkedDocument doc(lines(14),
                       "kzn:line-number=\"show\" kzn:line-number-orientation=\"90\" "
                       "kzn:line-number-reset=\"page\"",
                       300, 100);
    ASSERT_GE(doc.pages, 2);
    // The lines are collected page by page, so the first match is the top line of page 2.
    const auto second =
        std::find_if(doc.lines.begin(), doc.lines.end(), [](const MarkedLine& l) { return l.page == 2; });
    ASSERT_NE(second, doc.lines.end());
    // The number sits one level deeper than an unturned one; collectTexts finds it by going into
    // the line's child that carries the rotated flag.
    ASSERT_NE(doc.lines[1].number, nullptr);
    EXPECT_TRUE(doc.lines[1].number->hasTextFlag(TextFlag::RotatedLineNumber));
    EXPECT_TRUE(doc.lines[1].number->hasTextFlag(TextFlag::LineNumberRegistered));
    EXPECT_EQ(doc.lines[1].number->getLineNumber(), 2);
    ASSERT_NE(second->number, nullptr);
    EXPECT_EQ(second->number->getLineNumber(), 1);
}

// Turned either way, a number stands level with its line and before its start, also on a page where the
// numbering restarts and the numbers are made again.
class TurnedNumbers : public ::testing::TestWithParam<int>
{
};

TEST_P(TurnedNumbers, StandLevelWithTheirLines)
{
    MarkedDocument doc(lines(14),
                       "kzn:line-number=\"show\" kzn:line-number-offset=\"6pt\" kzn:line-number-reset=\"page\" "
                       "kzn:line-number-orientation=\"" +
                           std::to_string(GetParam()) + "\"",
                       300, 100);
    ASSERT_GE(doc.pages, 2);
    // A page rectangle holds a corner and signed extents.
    const auto box = [](const Area* area) {
        const ZuAreaRect r = area->getPageRect();
        // The fields named right and bottom are read as width and height. A left of 50 with a
        // width of -10 therefore stands for the span from 40 to 50, which the min and max below
        // put in order, so the comparisons hold for whichever direction the number is turned.
        const float x = float(r.left), y = float(r.top), w = float(r.right), h = float(r.bottom);
        return std::array<float, 4>{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    };
    for (const MarkedLine& line : doc.lines) {
        ASSERT_NE(line.number, nullptr);
        const auto [left, top, right, bottom] = box(line.area);
        const auto number = box(line.number);
        // The middle is compared and not the edges, because a number turned by 90 degrees may be
        // taller than its line and still stand level with it.
        const float middle = (number[1] + number[3]) / 2;
        EXPECT_GT(middle, top) << line.text << " on page " << line.page;
        EXPECT_LT(middle, bottom) << line.text << " on page " << line.page;
        EXPECT_LT(number[2], left) << line.text << " on page " << line.page;
        // Keeps the number near its line as well: it must end before the line's left edge and
        // begin no more than 30pt away from it.
        EXPECT_GT(number[0], left - 30) << line.text << " on page " << line.page;
    }
}

// -90 and 270 are the same turn written in two ways, and both have to place the number properly.
INSTANTIATE_TEST_SUITE_P(Orientations, TurnedNumbers, ::testing::Values(90, 180, 270, -90));

TEST(LineNumbers, ALineCopiedToTryABreakTakesNoNumber)
{
    MarkedDocument doc(lines(2), "kzn:line-number=\"show\"");
    ASSERT_EQ(doc.lines.size(), 2u);
    LineArea* line = doc.lines[0].area;
    QmLineNumber* numbering = line->getFObject()->getLineNumberInfo();
    ASSERT_NE(numbering, nullptr);
    // The counter holds the next number to be given. If finishing the trial line took one, it
    // would have moved on, and later lines would be numbered too high.
    const int before = numbering->counter;

    ZuPtr<Area> copy = line->clone(true);
    auto* trial = ZuCommonNS::zu_cast<LineArea>(copy.get());
    ASSERT_NE(trial, nullptr);
    // The mark has to be set before finish() runs, since finishing is the step in which the copy
    // must leave the numbering alone.
    trial->markTrialCopy();
    // The copy is put beside the original so that it finishes within the same parent, with the
    // same surroundings as a real line.
    line->getParentArea()->appendChild(copy.get());
    trial->finish();
    EXPECT_EQ(numbering->counter, before);
    int numberAreas = 0;
    for (Area* child = trial->getFirstChildArea(); child; child = child->getNextSiblingArea())
        numberAreas += child->hasFlag2(AreaFlag2::LineNumberArea) ? 1 : 0;
    EXPECT_EQ(numberAreas, 1); // the copy of the line's own
    // Takes the trial line out again, so that the document's tree is left with only its own lines.
    line->getParentArea()->removeChild(copy.get());
}

TEST(LineNumbers, DiscardedLinesGiveTheirNumbersBack)
{
    MarkedDocument doc(lines(6) + lines(3), "kzn:line-number=\"show\"");
    ASSERT_EQ(doc.lines.size(), 9u);
    FObject* fo = doc.lines[6].area->getFObject();
    QmLineNumber* numbering = fo->getLineNumberInfo();
    ASSERT_NE(numbering, nullptr);
    // Nine lines took 1 to 9, so the next number is 10.
    EXPECT_EQ(numbering->counter, 10);
    Area* secondBlock = doc.lines[6].area->getParentArea();
    FlowReferenceArea* flow = doc.lines[6].number->getAncestorFlowReferenceAreaForLineNumber();
    ASSERT_NE(flow, nullptr);
    Area* before = nullptr;
    EXPECT_TRUE(TextArea::resetRefNumberArea(secondBlock, false, &before));
    // Three numbers came back, 7, 8 and 9, so the next line to be laid out gets 7 again.
    EXPECT_EQ(numbering->counter, 7);
    EXPECT_EQ(before, doc.lines[5].number);
    // The chain ends where the removed lines began.
    EXPECT_EQ(flow->lineNumberAreaInfo(false)->last.get(), doc.lines[5].number);
    // The remaining last area must not keep a link to a removed one, or a walk along the chain
    // would run on into discarded lines.
    EXPECT_EQ(doc.lines[5].number->getNextNumberArea(), nullptr);
    // Nothing is left of them to take out.
    EXPECT_FALSE(TextArea::resetRefNumberArea(secondBlock, false, nullptr));
}

TEST(LineNumberColumns, TheCellsOfALineNumberColumnCountOnTheirOwn)
{
    const std::string table =
        "<fo:table table-layout=\"fixed\" width=\"200pt\">"
        "<fo:table-column column-width=\"100pt\" kzn:line-number=\"show\" kzn:line-number-initial=\"20\"/>"
        "<fo:table-column column-width=\"100pt\"/><fo:table-body>"
        "<fo:table-row><fo:table-cell>" +
        lines(2) + "</fo:table-cell><fo:table-cell>" + lines(1) +
        "</fo:table-cell></fo:table-row>"
        "<fo:table-row><fo:table-cell>" +
        lines(1) + "</fo:table-cell><fo:table-cell>" + lines(1) +
        "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    // The page sequence sets no numbering at all, so whatever number appears comes from the first
    // column.
    MarkedDocument doc(table);
    std::vector<int> numbered;
    int unnumbered = 0;
    for (const MarkedLine& line : doc.lines) {
        if (line.number)
            numbered.push_back(line.number->getLineNumber());
        else
            ++unnumbered;
    }
    // The count goes on down the column from one row to the next: 20 and 21 in the first row, 22
    // in the second. The two lines of the other column stand between them in the document but take
    // no number.
    EXPECT_THAT(numbered, ElementsAre(20, 21, 22));
    EXPECT_EQ(unnumbered, 2);
    const FObject* table0 = doc.lines.at(0).area->getFObject()->getAncestorByFOName(name::table);
    ASSERT_NE(table0, nullptr);
    const TableImpl* impl = table0->getTableImpl();
    ASSERT_NE(impl, nullptr);
    // Columns are counted from 1. Both 0 and 3, which lies past the last of the two columns, give
    // null instead of reading out of range.
    EXPECT_NE(impl->getLineNumberColumn(1), nullptr);
    EXPECT_EQ(impl->getLineNumberColumn(3), nullptr);
    EXPECT_EQ(impl->getLineNumberColumn(0), nullptr);
}

TEST(LineNumberColumns, ACellInheritsFromItsColumnWhatItDoesNotSetItself)
{
    // The first table's column sets a size and an offset; the second's continues it and sets only a colour. What
    // a cell or its block sets itself comes first; what no column sets comes from the table.
    const auto table = [](const std::string& columnAttributes, const std::string& cells) {
        return "<fo:table table-layout=\"fixed\" width=\"100pt\" kzn:line-number-position=\"end\">"
               "<fo:table-column column-width=\"100pt\" kzn:line-number=\"show\" " +
               columnAttributes + "/><fo:table-body><fo:table-row>" + cells +
               "</fo:table-row></fo:table-body></fo:table>";
    };
    MarkedDocument doc(
        table("id=\"first\" kzn:line-number-font-size=\"7pt\" kzn:line-number-offset=\"4pt\"",
              "<fo:table-cell>" + lines(1) + lines(1, "kzn:line-number-font-size=\"9pt\"") + "</fo:table-cell>") +
        table("kzn:line-number-initial=\"#first\" kzn:line-number-color=\"red\"",
              "<fo:table-cell kzn:line-number-offset=\"2pt\">" + lines(1) + "</fo:table-cell>"));
    ASSERT_EQ(doc.lines.size(), 3u);
    const FObject* plain = doc.lines[0].area->getFObject();
    const FObject* own = doc.lines[1].area->getFObject();
    const FObject* continuing = doc.lines[2].area->getFObject();
    ASSERT_TRUE(plain && own && continuing);
    EXPECT_FLOAT_EQ(plain->getLineNumberFontSize().getValue(), 7.0f);
    EXPECT_FLOAT_EQ(own->getLineNumberFontSize().getValue(), 9.0f);
    // The 7pt comes from the first table's column: this column sets only a colour and takes the
    // size over through its "#first" reference.
    EXPECT_FLOAT_EQ(continuing->getLineNumberFontSize().getValue(), 7.0f);
    ASSERT_TRUE(doc.lines[1].number);
    // The size is checked on the number area too, so the inherited setting is known to reach the
    // layout and not just the property lookup.
    EXPECT_FLOAT_EQ(doc.lines[1].number->getFontSize(), 9.0f);
    EXPECT_EQ(plain->getComputedProperty(fp::line_number_position).getNameValue(), ZuName(name::end));
    // The cell's own 2pt comes before the 4pt of the column that its column continues.
    EXPECT_FLOAT_EQ(continuing->getComputedProperty(fp::line_number_offset).getLengthValue().getValue(), 2.0f);
    EXPECT_EQ(continuing->getLineNumberColor().getColorWord() & 0xFFFFFF, 0xFF0000u);
}

TEST(LineNumberColumns, AColumnCanContinueTheNumberingOfAnother)
{
    const auto table = [](const std::string& columnAttributes, int count) {
        return "<fo:table table-layout=\"fixed\" width=\"100pt\"><fo:table-column column-width=\"100pt\" " +
               columnAttributes + "/><fo:table-body><fo:table-row><fo:table-cell>" + lines(count) +
               "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    };
    // "#first" names the column with that id in place of a number. The first table uses 1 to 3, so
    // the second goes on with 4 and 5.
    MarkedDocument doc(table("id=\"first\" kzn:line-number=\"show\"", 3) +
                       table("kzn:line-number=\"show\" kzn:line-number-initial=\"#first\"", 2));
    EXPECT_THAT(numbersOf(doc), ElementsAre(1, 2, 3, 4, 5));
}

TEST(LineNumberColumns, AColumnAfterTablesWithoutOneStillNumbersItsCells)
{
    // Cells that no line-number column numbers read their lines' numbering without their column, and what they
    // read is kept. A line-number column met later, in a table nested in such a cell and in a table after it,
    // must number its own cells all the same, down to the settings they inherit from it, and only them. Whether a
    // line-number column was made is known process-wide, so the fault shows only where this document is the first
    // of its process to make one, as when the test runs on its own.
    const auto table = [](const std::string& firstColumn, const std::string& firstCell) {
        return "<fo:table table-layout=\"fixed\" width=\"200pt\"><fo:table-column column-width=\"100pt\" " +
               firstColumn + "/><fo:table-column column-width=\"100pt\"/><fo:table-body><fo:table-row>" +
               "<fo:table-cell>" + firstCell + "</fo:table-cell><fo:table-cell>" + lines(1) +
               "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    };
    const std::string numbering = "kzn:line-number=\"show\" kzn:line-number-font-size=\"7pt\"";
    // Three tables in a row: one without a numbered column, one whose first cell holds a nested
    // table with such a column, and one with the column itself. The order matters, since the
    // unnumbered cells have to be laid out before a numbered column is met.
    MarkedDocument doc(table("", lines(2)) + table("", table(numbering, lines(2))) + table(numbering, lines(1)));
    // The plain table's three lines, the nested table's two in its numbered column and one beside them, the outer
    // cell beside the nested table, and the last table's numbered line and the one beside it.
    EXPECT_THAT(numbersOf(doc), ElementsAre(0, 0, 0, 1, 2, 0, 0, 1, 0));
    ASSERT_EQ(doc.lines.size(), 9u);
    ASSERT_TRUE(doc.lines[3].number && doc.lines[7].number);
    EXPECT_FLOAT_EQ(doc.lines[3].number->getFontSize(), 7.0f);
    // Asked of the formatting object and not of the number area, to show that the cell's lookup
    // itself finds its column's setting.
    EXPECT_FLOAT_EQ(doc.lines[7].area->getFObject()->getLineNumberFontSize().getValue(), 7.0f);
}

TEST(LineNumberColumns, NumberingAgainAfterAPageChangeKeepsHiddenLinesHidden)
{
    // A column that restarts per page, and on the next page a hidden line whose number area its chain reaches.
    const std::string table =
        "<fo:table table-layout=\"fixed\" width=\"100pt\"><fo:table-column column-width=\"100pt\" "
        "kzn:line-number=\"show\" kzn:line-number-reset=\"page\"/><fo:table-body><fo:table-row>"
        "<fo:table-cell>" +
        lines(2) + "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    // The page sequence shows numbers as well, so the two lines on page 2 have number areas of
    // their own, the first of them hidden.
    MarkedDocument doc(table + "<fo:block break-before=\"page\">" + lines(1, "kzn:line-number=\"hide\"") + lines(1) +
                           "</fo:block>",
                       "kzn:line-number=\"show\"");
    ASSERT_EQ(doc.lines.size(), 4u);
    ASSERT_EQ(doc.lines[2].page, 2);
    const FObject* tableFO = doc.lines[0].area->getFObject()->getAncestorByFOName(name::table);
    QmLineNumberColumn* column = tableFO->getTableImpl()->getLineNumberColumn(1);
    ASSERT_NE(column, nullptr);
    QmLineNumberAreaInfo& chain = column->areaInfo();
    // Appends the number areas of page 2 to the column's chain by hand. The old last area is
    // linked to the new one before the chain's end moves on; the other way round, the link to the
    // earlier areas would be lost.
    for (int i : {2, 3}) {
        chain.last->setNextNumberArea(doc.lines[i].number);
        chain.last = doc.lines[i].number;
    }
    // The table is reached through a const object, while making the numbers again changes it,
    // hence the cast.
    const_cast<TableImpl*>(tableFO->getTableImpl())->remakeLineNumberArea(false);
    // As the column restarts per page, the chain now begins with the first area of page 2, and
    // those of page 1 are no longer in it.
    EXPECT_EQ(chain.first.get(), doc.lines[2].number);
    // The hidden line is counted as 1 and stays hidden, with its placeholder text, and the shown
    // line after it becomes 2. Losing the hidden state here would make a 1 appear beside it.
    EXPECT_EQ(doc.lines[2].number->getLineNumber(), -1);
    EXPECT_EQ(utf8(doc.lines[2].number->getText()), ".");
    EXPECT_EQ(doc.lines[3].number->getLineNumber(), 2);
}

TEST(LineNumberChains, ARepeatedHeaderGoesBeforeTheBodyLinesNumberedBeforeIt)
{
    const std::string table =
        "<fo:table table-layout=\"fixed\" width=\"100pt\"><fo:table-column column-width=\"100pt\"/>"
        "<fo:table-header><fo:table-row><fo:table-cell>" +
        lines(1) +
        "</fo:table-cell></fo:table-row></fo:table-header><fo:table-body><fo:table-row>"
        "<fo:table-cell>" +
        lines(2) + "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    MarkedDocument doc(table, "kzn:line-number=\"show\"");
    ASSERT_EQ(doc.lines.size(), 3u);
    TextArea* header = doc.lines[0].number;
    TextArea* first = doc.lines[1].number;
    TextArea* second = doc.lines[2].number;
    ASSERT_TRUE(header && first && second);
    FlowReferenceArea* flow = header->getAncestorFlowReferenceAreaForLineNumber();
    ASSERT_NE(flow, nullptr);
    QmLineNumberAreaInfo* chain = flow->lineNumberAreaInfo(false);
    ASSERT_NE(chain, nullptr);
    // After a normal layout the header's number leads the chain, which is the order the steps
    // below undo and then expect to be restored.
    ASSERT_EQ(chain->first.get(), header);

    // As when the header is laid out again on a new page after the body lines there were numbered 1 and 2.
    chain->first = first;
    // Takes the header out of the chain, which now runs from the first body line to the second.
    // Its chain number of 3 makes it the latest one numbered, so appending it at the end would be
    // the plain thing to do.
    header->setNextNumberArea(nullptr);
    header->setChainNumber(3);
    first->setChainNumber(1);
    second->setChainNumber(2);
    FContext* context = doc.parsed.formatter->getContext();
    ASSERT_NE(context, nullptr);
    // The id is set only around this one call and emptied straight after, so that the context is
    // left without it.
    context->m_duplicateId = u"again";
    chain->setNumberArea(header);
    context->m_duplicateId.remove();

    EXPECT_EQ(chain->first.get(), header);
    EXPECT_EQ(header->getNextNumberArea(), first);
    EXPECT_EQ(chain->last.get(), second);
    // Putting the header in front moves the body lines on as well: the header takes 1, and the
    // lines numbered 1 and 2 before become 2 and 3.
    EXPECT_THAT((std::vector<int>{header->getLineNumber(), first->getLineNumber(), second->getLineNumber()}),
                ElementsAre(1, 2, 3));
}

} // namespace
} // namespace GyrEngine
