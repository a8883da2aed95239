// The text part of a run: justifiable spaces, the justification amounts of each mode, and the width routine's
// range of shrink and stretch.
#include "TextRunFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::TextRun;

TEST(TextFont, CountsSpacesNoBreakSpacesAndZeroWidthSpacesInTheRange)
{
    struct Case
    {
        const char16_t* text;
        int start, length;
        bool noBreak;
        std::pair<int, int> counts;
    };
    // The pair holds spaces first, zero-width spaces second; `noBreak` adds U+00A0 to the first.
    // In the long text the space is unit 1, U+00A0 unit 3 and U+200B unit 5, so units 2 to 4 give
    // {1, 0}. A length of -1 counts nothing here, whereas the width routine takes it as the whole
    // run.
    const Case cases[] = {
        {u"a b\u00A0c\u200Bd", 0, 7, false, {1, 1}},
        {u"a b\u00A0c\u200Bd", 0, 7, true, {2, 1}},
        {u"a b\u00A0c\u200Bd", 2, 3, true, {1, 0}},
        {u"a b", 1, 40, false, {1, 0}}, // past the end counts nothing
        {u"a b", 0, 0, false, {0, 0}},
        {u"a b", 0, -1, false, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFont::countJustifiedSpaces(c.text, c.start, c.length, c.noBreak), c.counts) << c.start;
}

TEST(TextFont, JustificationAmountsFollowTheModeAndTheScript)
{
    namespace name = ZuCommonNS::name;
    struct Case
    {
        UScriptCode script;
        ZuName mode;
        bool distribute;
        float space, minimum, punctuation, word;
    };
    // At 10pt the Han row reads as a tenth of an em to grow, a twentieth to shrink, half an em at
    // punctuation and a tenth at word spaces. Latin text gets the growth under inter_character and
    // distribute, yet isCJKDistribute stays false for it. With inter_word Han text loses every
    // allowance.
    const Case cases[] = {
        {USCRIPT_LATIN, name::auto_, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {USCRIPT_LATIN, name::inter_character, false, 1.0f, 0.0f, 0.0f, 0.0f},
        {USCRIPT_LATIN, name::distribute, false, 1.0f, 0.0f, 0.0f, 0.0f},
        {USCRIPT_HAN, name::auto_, true, 1.0f, -0.5f, -5.0f, -1.0f},
        {USCRIPT_HAN, name::inter_word, false, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        TextFont text;
        text.setScript(ZuCommonNS::ZuScript(c.script));
        text.setFontSize(10.0f);
        text.setTextJustify(c.mode);
        EXPECT_EQ(text.isCJKDistribute(), c.distribute) << int(c.script) << " " << std::uint32_t(c.mode);
        EXPECT_FLOAT_EQ(text.getJustifySpace(), c.space);
        EXPECT_FLOAT_EQ(text.getJustifyMinimumSpace(), c.minimum);
        EXPECT_FLOAT_EQ(text.getJustifyMinimumSpaceKana(), c.minimum);
        EXPECT_FLOAT_EQ(text.getJustifyMinimumSpacePunct(), c.punctuation);
        EXPECT_FLOAT_EQ(text.getJustifyMinimumSpaceWord(), c.word);
    }
}

TEST(TextFont, InterWordTextStretchesAtEverySpaceAndShrinksAtRealSpaces)
{
    // Two spaces and a zero-width space at 10pt: a quarter em more for each of the three, a tenth of an em less
    // for each real space (a run without an object may shrink at word spaces).
    TextRun run(u"ab cd\u200Bef gh", 10.0f);
    const QmLengthRange range = run.width();
    EXPECT_NEAR(range.value, run.naturalWidth(u"ab cd\u200Bef gh"), 0.01f);
    EXPECT_FLOAT_EQ(range.optimum, range.value);
    // Three places at 2.5 make 7.5. The zero-width space may open although it has no width of its
    // own, but it has nothing to give up, so only two places at 1.0 count in the shrink below.
    EXPECT_NEAR(range.maximum - range.value, 7.5f, 1e-4f);
    EXPECT_NEAR(range.value - range.minimum, 2.0f, 1e-4f);
}

TEST(TextFont, DistributedTextStretchesAndShrinksBetweenItsCharacters)
{
    TextRun five(u"\u6F22\u5B57\u4EEE\u540D\u6587", 10.0f, USCRIPT_HAN);
    const QmLengthRange range = five.width();
    // Five characters have four gaps: 4 × 1.0 to grow and 4 × 0.5 to shrink. The outer sides are
    // not part of this range; a single character has no gap and stays fixed.
    EXPECT_NEAR(range.maximum - range.value, 4.0f, 1e-4f);
    EXPECT_NEAR(range.value - range.minimum, 2.0f, 1e-4f);

    TextRun one(u"\u6F22", 10.0f, USCRIPT_HAN);
    const QmLengthRange single = one.width();
    EXPECT_FLOAT_EQ(single.minimum, single.value);
    EXPECT_FLOAT_EQ(single.maximum, single.value);
}

TEST(TextFont, ALineFeedMeasuresNothingAndMarksTheGlyphString)
{
    TextRun run(u"a\nb", 10.0f);
    // Unit 1 is the line feed. Measuring it also sets the line-end mark on the glyph string, so
    // the check below depends on this call coming first.
    EXPECT_TRUE(run.width(1, 1).isAllZero());
    EXPECT_TRUE(run.glyphs()->hasLineEnd());
    EXPECT_TRUE(run.width(0, 0).isAllZero());
}

TEST(TextFont, AWholeRunIsOneRangeAndEmPitchSetsEveryCharacterOnTheEm)
{
    TextRun run(u"abc", 12.0f);
    // A length of -1 reaches to the end of the run, and one that runs past the end is cut: 40
    // units from unit 1 are the two that remain.
    EXPECT_FLOAT_EQ(run.width(0, -1).value, run.width(0, 3).value);
    EXPECT_FLOAT_EQ(run.width(1, 40).value, run.width(1, 2).value);
    const float em = run->getFont(false)->getEmRatio();
    // With em pitch the glyphs' own advances do not count: three characters at 12pt make 36,
    // scaled by the font's em ratio.
    EXPECT_FLOAT_EQ(run.width(0, -1, true).value, 36.0f * em);
}

TEST(TextFont, ARunIsShapedOnceHoweverOftenItIsMeasured)
{
    // A TextRun is needed here, since ObjectRun measures in its constructor and would already be
    // shaped.
    TextRun run(u"office fluff", 10.0f);
    EXPECT_FALSE(run.glyphs()->isSubstitutionDone());
    const float whole = run.width().value;
    ASSERT_TRUE(run.glyphs()->isSubstitutionDone());
    const GyrFont::ShapedRun* shaped = run.glyphs()->getShapedRun();
    // The cut at unit 6 falls between "office" and the space, outside any ligature of the f's, so
    // the two halves add up to the whole.
    EXPECT_NEAR(run.width(0, 6).value + run.width(6, 6).value, whole, 0.01f);
    EXPECT_EQ(run.glyphs()->getShapedRun(), shaped);
}

TEST(TextFont, ACombiningMarkWithoutABaseIsReportedWhenTheOptionsAskForIt)
{
    for (bool report : {false, true}) {
        testing::ObjectRun run("", "x", u"\u0301a");
        run.options().reportInvalidCombining = report;
        // Clears whatever parsing and the constructor's measurement reported, so that only errors
        // of the new shaping are counted.
        run.parsed.takeErrors();
        // Without a new text the run would keep the shaping done under the default option, and the
        // changed option would have no effect to observe.
        run->setText(u"\u0301a"); // a new text is shaped anew when next measured
        run->setTextWidthRange();
        bool reported = false;
        for (const ZuCommonNS::ZuError& error : run.parsed.takeErrors())
            reported |= error.getCode() == std::uint32_t(GyrText::TextErrorCode::InvalidCombiningMark);
        EXPECT_EQ(reported, report);
        EXPECT_GT(run->getIPDimRange().value, 0.0f); // measured all the same
    }
}

} // namespace
} // namespace GyrEngine
