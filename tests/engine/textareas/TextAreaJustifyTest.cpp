// Letter, word and justification spaces of a run: which side takes the letter spacing, how a word space stretches,
// and how far justification may widen or narrow the gap beside each character.
#include "TextRunFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::ObjectRun;
using testing::TextRun;

QmSpace spaceOf(float length, QmSpace::SSType kind)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(length);
    space.init(kind);
    return space;
}

TEST(TextAreaJustify, LetterSpacingOnOneSideTakesTwiceTheSpacing)
{
    struct Case
    {
        const char* side;
        float start, end;
    };
    const Case cases[] = {{"both", 1.0f, 1.0f}, {"start", 2.0f, 0.0f}, {"end", 0.0f, 2.0f}};
    for (const Case& c : cases) {
        ObjectRun run(std::string(" kzn:letter-spacing-side=\"") + c.side + "\"", "ab", u"ab");
        run->setLetterWordSpace(spaceOf(1.0f, QmSpace::SSLetterSpacing), QmSpace());
        EXPECT_FLOAT_EQ(run->getSpace(QmSide(QmSide_start)).range.optimum, c.start) << c.side;
        EXPECT_FLOAT_EQ(run->getSpace(QmSide(QmSide_end)).range.optimum, c.end) << c.side;
        EXPECT_FLOAT_EQ(run->getLetterWordSpacing().optimum, 1.0f);
    }
}

TEST(TextAreaJustify, AWordSpaceWithAGivenMaximumDoesNotStretchItself)
{
    TextRun given(u" ", 10.0f);
    given->setTextWidthRange();
    QmSpace word = spaceOf(1.0f, QmSpace::SSWordSpacing);
    word.maximumWasAuto = false;
    given->setLetterWordSpace(QmSpace(), word);
    EXPECT_FLOAT_EQ(given->getIPDimRange().maximum, given->getIPDimRange().optimum);
    EXPECT_EQ(given->getSpace(QmSide(QmSide_start)).kind, QmSpace::SSWordSpacing);

    TextRun open(u" ", 10.0f);
    open->setTextWidthRange();
    const float stretch = open->getIPDimRange().maximum - open->getIPDimRange().optimum;
    QmSpace unbounded = spaceOf(1.0f, QmSpace::SSWordSpacing);
    unbounded.maximumWasAuto = true;
    open->setLetterWordSpace(QmSpace(), unbounded);
    EXPECT_FLOAT_EQ(open->getIPDimRange().maximum - open->getIPDimRange().optimum, stretch);

    // A word space goes only to a run that begins with a space.
    TextRun letters(u"ab", 10.0f);
    letters->setLetterWordSpace(QmSpace(), word);
    EXPECT_NE(letters->getSpace(QmSide(QmSide_start)).kind, QmSpace::SSWordSpacing);
}

TEST(TextAreaJustify, DistributedRunsMayGrowAndShrinkBesideTheirCharacters)
{
    // CJK text set by distributing space: each side may grow by half of a tenth of an em; an ideograph's side may
    // shrink by half of a twentieth, a space's by half of a tenth.
    TextRun ideographs(u"\u6F22\u5B57", 10.0f, USCRIPT_HAN);
    ideographs->setTextWidthRange();
    const QmSpace end = ideographs->getSpace(QmSide(QmSide_end));
    EXPECT_EQ(end.precedence, QmSpace::s_nearForcePrecedence);
    EXPECT_NEAR(end.range.maximum - end.range.optimum, 0.5f, 1e-5f);
    EXPECT_NEAR(end.range.optimum - end.range.minimum, 0.25f, 1e-5f);

    TextRun space(u"\u6F22 ", 10.0f, USCRIPT_HAN);
    space->setTextWidthRange();
    const QmSpace spaceEnd = space->getSpace(QmSide(QmSide_end));
    EXPECT_NEAR(spaceEnd.range.optimum - spaceEnd.range.minimum, 0.5f, 1e-5f);

    // Latin text has no allowance of its own.
    TextRun latin(u"ab", 10.0f);
    latin->setTextWidthRange();
    EXPECT_EQ(latin->getSpace(QmSide(QmSide_end)).precedence, 0);
}

TEST(TextAreaJustify, AnEmptyRunTakesNoAllowanceAtItsStart)
{
    // Measuring a run settles both sides; one of no width gets its allowance only at its end.
    TextRun empty(u"", 10.0f, USCRIPT_HAN);
    empty->setTextWidthRange();
    EXPECT_TRUE(empty->getIPDimRange().isAllZero());
    EXPECT_EQ(empty->getSpace(QmSide(QmSide_start)).precedence, 0);
    EXPECT_EQ(empty->getSpace(QmSide(QmSide_end)).precedence, QmSpace::s_nearForcePrecedence);
}

TEST(TextAreaJustify, CharacterClassesOfSpacingBetweenRuns)
{
    TextRun run(u"\u3008", 10.0f, USCRIPT_HAN);
    EXPECT_TRUE(run->isOpenParenEx(0x3008, u""));
    EXPECT_TRUE(run->isOpenParenEx(0x201C, u""));
    EXPECT_FALSE(run->isOpenParenEx(0x3009, u""));
    EXPECT_TRUE(run->isOpenParenEx(u'*', u"*"));
    EXPECT_TRUE(run->isCloseParenEx(0x3009, u""));
    EXPECT_TRUE(run->isCloseParenEx(u')', u""));
    EXPECT_TRUE(run->isJAutospJaChar(0x6F22));
    EXPECT_FALSE(run->isJAutospJaChar(0x3001)); // punctuation
    EXPECT_FALSE(run->isJAutospJaChar(0xAC00)); // Hangul
    EXPECT_FALSE(run->isJAutospJaChar(u'a'));
    run->setIPDimRange(QmLengthRange::fixed(10.0f));
    EXPECT_TRUE(run->isSquareCharArea());
    run->setIPDimRange(QmLengthRange::fixed(9.0f));
    EXPECT_FALSE(run->isSquareCharArea());
}

} // namespace
} // namespace GyrEngine
