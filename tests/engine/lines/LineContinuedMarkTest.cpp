// Line-continued marks: the text that ends a line whose content goes on in the next line, outside its block's end.
#include "LineMarksFixture.h"
#include "common/ZuScript.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// Too long for one line at the 120 width the tests below pass, so the first line goes on and
// `lines.at(0)` can be asked for its mark. It holds no linefeed; a test that needs a forced break
// adds its own.
const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";

TEST(LineContinuedMarks, EveryLineThatGoesOnEndsWithTheMark)
{
    // Preserving linefeeds turns the `\n` into a forced break, so "last" stands on a line of its
    // own after the wrapped ones.
    MarkedDocument doc("<fo:block kzn:line-continued-mark=\"&#x2192;\" linefeed-treatment=\"preserve\">" + words +
                           "\nlast</fo:block>",
                       "", 120);
    // Three lines are the least that leave one wrapped line to check, and `size() - 2` is unsigned
    // and would wrap round on fewer than two.
    ASSERT_GE(doc.lines.size(), 3u);
    const MarkedLine& last = doc.lines.back();
    const MarkedLine& beforeBreak = doc.lines[doc.lines.size() - 2];
    // Stops before the last two lines: of five, 0 to 2 must carry the mark, while 3 ends at the
    // forced break and 4 ends the paragraph.
    for (std::size_t i = 0; i + 2 < doc.lines.size(); ++i) {
        ASSERT_NE(doc.lines[i].continued, nullptr) << doc.lines[i].text;
        EXPECT_EQ(utf8(doc.lines[i].continued->getText()), "\u2192");
    }
    // A forced break and the paragraph's end are no continuation.
    EXPECT_EQ(beforeBreak.continued, nullptr);
    EXPECT_EQ(last.continued, nullptr);
}

TEST(LineContinuedMarks, WithoutAMarkNoLineGetsOne)
{
    MarkedDocument doc("<fo:block>" + words + "</fo:block>", "", 120);
    // With a single line nothing would go on, and the missing mark would prove nothing.
    ASSERT_GE(doc.lines.size(), 2u);
    for (const MarkedLine& line : doc.lines)
        EXPECT_EQ(line.continued, nullptr);
}

TEST(LineContinuedMarks, TheMarkStandsPastTheBlocksEndPaddingAndBorderByItsOffset)
{
    MarkedDocument doc("<fo:block kzn:line-continued-mark=\"&#xBB;\" padding-end=\"2pt\" border-end-style=\"solid\" "
                       "border-end-width=\"1pt\" kzn:line-continued-mark-offset=\"4pt\">" +
                           words + "</fo:block>",
                       "", 120);
    TextArea* mark = doc.lines.at(0).continued;
    ASSERT_NE(mark, nullptr);
    const float w = mark->getIPDimRange().value;
    // Negative because the mark lies outside the end edge: a mark 5pt wide would stand at -(5 + 4
    // + 2 + 1) = -12.
    EXPECT_NEAR(mark->getPosition(QmSide_end), -(w + 4.0f + 2.0f + 1.0f), 0.01f);
    EXPECT_FLOAT_EQ(mark->getBaselineOffset(), 0.0f);
}

TEST(LineContinuedMarks, FontAndColourFallBackOnTheLinesOwn)
{
    MarkedDocument plain("<fo:block kzn:line-continued-mark=\"cont\" color=\"blue\">" + words + "</fo:block>", "", 120);
    MarkedDocument own(
        "<fo:block kzn:line-continued-mark=\"cont\" color=\"blue\" kzn:line-continued-mark-color=\"red\" "
        "kzn:line-continued-mark-font-size=\"6pt\">" +
            words + "</fo:block>",
        "", 120);
    TextArea* fallback = plain.lines.at(0).continued;
    TextArea* styled = own.lines.at(0).continued;
    ASSERT_TRUE(fallback && styled);
    // The block sets no font-size, so this is the size it inherits.
    EXPECT_FLOAT_EQ(fallback->getFontSize(), 10.0f);
    // The mask compares the low three bytes only, red highest and blue lowest.
    EXPECT_EQ(fallback->getColor().getColorWord() & 0xFFFFFF, 0x0000FFu);
    EXPECT_FLOAT_EQ(styled->getFontSize(), 6.0f);
    EXPECT_EQ(styled->getColor().getColorWord() & 0xFFFFFF, 0xFF0000u);
}

TEST(LineContinuedMarks, AMarkWithAnIdeographTakesTheIdeographsScript)
{
    MarkedDocument latin("<fo:block kzn:line-continued-mark=\"cont.\">" + words + "</fo:block>", "", 120);
    // The Latin letter comes first, so taking the script of the first character would fail here.
    MarkedDocument han("<fo:block kzn:line-continued-mark=\"c&#x7D9A;\">" + words + "</fo:block>", "", 120);
    ASSERT_TRUE(latin.lines.at(0).continued && han.lines.at(0).continued);
    EXPECT_EQ(latin.lines[0].continued->getScript().getCode(), USCRIPT_LATIN);
    EXPECT_EQ(han.lines[0].continued->getScript().getCode(), USCRIPT_HAN);
}

} // namespace
} // namespace GyrEngine
