// Splitting a run at a line break: what each piece holds, how it reads, where the piece starts in its object's
// text, and that the piece's glyphs are a slice of the run's, not shaped again.
#include "TextRunFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::ObjectRun;

// Measures a text on its own in the area's font and size, giving the tests a width to hold against
// the one that a split stored in a piece.
float widthOf(const TextArea& area, const UnicodeString& text)
{
    return area.calcTextWidthRange2(text).value;
}

TEST(TextAreaSplit, APlainBreakSlicesTheRunItself)
{
    ObjectRun run("", "abcdef", u"abcdef");
    // The piece's offset counts on from this one: 0 plus the three units of "abc" gives the 3
    // expected below.
    run->setSourceOffset(0);
    ASSERT_GT(run->getIPDimRange().value, 0.0f); // measured, so shaped
    // The pointer itself is compared after the split. Glyphs shaped again would sit in another
    // ShapedRun and fail the test even if they came out equal.
    const GyrFont::ShapedRun* shaped = run->getTextWithGlyphInfo()->getShapedRun();

    ZuPtr<TextArea> piece = run.split(u"abc", u"def", BreakPosKind::Plain);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(run->getText(), UnicodeString(u"abc"));
    EXPECT_EQ(piece->getText(), UnicodeString(u"def"));
    EXPECT_EQ(piece->getTextWithGlyphInfo()->getShapedRun(), shaped);
    EXPECT_EQ(run->getTextWithGlyphInfo()->getShapedRun(), shaped);
    EXPECT_EQ(piece->getSourceOffset(), 3);
    EXPECT_NEAR(run->getIPDimRange().value, widthOf(*run.area, u"abc"), 0.01f);
    EXPECT_NEAR(piece->getIPDimRange().value, widthOf(*run.area, u"def"), 0.01f);
    EXPECT_TRUE(piece->getPositionRange().isAllZero());
    // The split links the piece twice: as the run's continuation and as its next sibling. The
    // second link needs the inline parent that ObjectRun supplies.
    EXPECT_EQ(run->getNextContinued(), piece.get());
    EXPECT_EQ(run->getNextSibling(), piece.get());
}

TEST(TextAreaSplit, AWhiteSpaceBreakDropsTheSpaceButReadsIt)
{
    // The object wrote two spaces; the run holds one. The piece starts at the object's "b".
    ObjectRun run("", "foo  bar", u"foo bar");
    // In the object's "foo  bar" the "b" is unit 5, in the run's "foo bar" it is unit 4. The 5
    // expected below shows that the offset is found in the object's text, not by counting the
    // run's units.
    ZuPtr<TextArea> piece = run.split(u"foo", u"bar", BreakPosKind::Space);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(run->getText(), UnicodeString(u"foo"));
    EXPECT_TRUE(run->hasTextFlag(TextFlag::BreakSpace));
    EXPECT_EQ(run->getActualText(), UnicodeString(u"foo "));
    EXPECT_EQ(piece->getText(), UnicodeString(u"bar"));
    EXPECT_EQ(piece->getSourceOffset(), 5);
}

TEST(TextAreaSplit, ADroppedCharacterThatShowsNothingIsNotReadAsASpace)
{
    ObjectRun run("", "foo\u200Bbar", u"foo\u200Bbar");
    run.split(u"foo", u"bar", BreakPosKind::Space);
    EXPECT_FALSE(run->hasTextFlag(TextFlag::BreakSpace));
}

TEST(TextAreaSplit, AHyphenatedBreakReadsTheWordAsWritten)
{
    ObjectRun run("", "Zucker", u"Zucker");
    run->setTextWidthRange();
    const GyrFont::ShapedRun* shaped = run->getTextWithGlyphInfo()->getShapedRun();
    // The kept text is respelled and one unit longer than what it replaces, so its length cannot
    // place the piece. The remainder can: "ker" is the last three of six units, which gives offset
    // 3.
    ZuPtr<TextArea> piece = run.split(u"Zuk\u2010", u"ker", BreakPosKind::Hyphen);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(run->getText(), UnicodeString(u"Zuk\u2010"));
    EXPECT_TRUE(run->hasTextFlag(TextFlag::HyphenatedEnd));
    EXPECT_TRUE(run->hasTextFlag(TextFlag::ExplicitActualText));
    // What is read is the old text without the remainder: "Zucker" less "ker" is "Zuc". Dropping
    // the hyphen from the shown text would give "Zuk", hence the explicit text.
    EXPECT_EQ(run->getActualText(), UnicodeString(u"Zuc"));
    EXPECT_EQ(piece->getText(), UnicodeString(u"ker"));
    EXPECT_EQ(piece->getTextWithGlyphInfo()->getShapedRun(), shaped); // "ker" is the old run's end
    EXPECT_EQ(piece->getSourceOffset(), 3);                           // past "Zuc", whatever the break added
    EXPECT_NEAR(run->getIPDimRange().value, widthOf(*run.area, u"Zuk\u2010"), 0.01f);
}

TEST(TextAreaSplit, ASoftHyphenAtAHyphenatedBreakIsNotRead)
{
    const UnicodeString text(u"hy\u00ADphen");
    // A \x escape runs on over every hex digit that follows. It ends here because "p" is none; a
    // syllable beginning with a to f would need a split literal.
    ObjectRun plain("", "hy\xC2\xADphen", text);
    plain.split(u"hy\u2010", u"phen", BreakPosKind::Hyphen);
    EXPECT_EQ(plain->getActualText(), UnicodeString(u"hy"));

    ObjectRun preserved(" kzn:soft-hyphen-treatment=\"preserve\"", "hy\xC2\xADphen", text);
    preserved.split(u"hy\u2010", u"phen", BreakPosKind::Hyphen);
    EXPECT_EQ(preserved->getActualText(), UnicodeString(u"hy\u00AD"));
}

TEST(TextAreaSplit, ABreakAfterASoftHyphenKeepsIt)
{
    ObjectRun run("", "hy\xC2\xADphen", u"hy\u00ADphen");
    // The soft hyphen is unit 2 and stays in the kept text, so the piece starts at unit 3. The
    // split leaves the character as it is; treatSoftHyphen later shows it as a hyphen.
    ZuPtr<TextArea> piece = run.split(u"hy\u00AD", u"phen", BreakPosKind::SoftHyphen);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(run->getText(), UnicodeString(u"hy\u00AD"));
    EXPECT_TRUE(run->hasTextFlag(TextFlag::SoftHyphenBreak));
    EXPECT_EQ(piece->getText(), UnicodeString(u"phen"));
    EXPECT_EQ(piece->getSourceOffset(), 3);
}

TEST(TextAreaSplit, AHyphenatedBreakWithNothingLeftOnlyRewritesTheRun)
{
    ObjectRun run("", "auto", u"auto");
    // An empty remainder makes no piece, so callers must expect null from a split that still
    // changed the run.
    EXPECT_EQ(run.split(u"auto\u2010", u"", BreakPosKind::Hyphen), nullptr);
    EXPECT_EQ(run->getText(), UnicodeString(u"auto\u2010"));
    EXPECT_TRUE(run->hasTextFlag(TextFlag::HyphenatedEnd));
    EXPECT_EQ(run->getNextSibling(), nullptr);
}

TEST(TextAreaSplit, ARespelledBreakReadsTheLettersTheRunStillHolds)
{
    // Old German "Schiffahrt" breaks as "Schiff-" and "fahrt": read together, the pieces give the word again.
    ObjectRun run("", "Schiffahrt", u"Schiffahrt");
    // "fahrt" is the last five of ten letters, so the run reads "Schif" although it shows "Schiff"
    // and a hyphen. Reading the shown letters would give three f's.
    ZuPtr<TextArea> piece = run.split(u"Schiff\u2010", u"fahrt", BreakPosKind::Hyphen);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(run->getActualText() + piece->getActualText(), UnicodeString(u"Schiffahrt"));

    // "backen" broken as "bak-" and "ken": the remainder is no end of the old text.
    ObjectRun respelled("", "backen", u"backen");
    // "backen" ends in "cken", so "kken" can be neither sliced from it nor subtracted from it. The
    // test fixes only the joined reading, not which piece reads which letters.
    ZuPtr<TextArea> rest = respelled.split(u"bak\u2010", u"kken", BreakPosKind::Hyphen);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->getText(), UnicodeString(u"kken"));
    EXPECT_EQ(respelled->getActualText() + rest->getActualText(), UnicodeString(u"backen"));
}

TEST(TextAreaSplit, TheJoinersAtTheBreakBelongToNeitherPiece)
{
    ObjectRun run("", "abcdef", u"abcdef");
    // These marks describe the neighbours of the run's two ends. After the split the start's mark
    // stays with the run and the end's goes to the piece.
    run->setTextFlag(TextFlag::PrecededByJoiner | TextFlag::FollowedByJoiner | TextFlag::FollowedByNonJoiner);
    ZuPtr<TextArea> piece = run.split(u"abc", u"def", BreakPosKind::Plain);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(run->hasTextFlag(TextFlag::PrecededByJoiner));
    EXPECT_FALSE(run->hasTextFlag(TextFlag::FollowedByJoiner | TextFlag::FollowedByNonJoiner));
    EXPECT_FALSE(piece->hasTextFlag(TextFlag::PrecededByJoiner | TextFlag::PrecededByNonJoiner));
    EXPECT_TRUE(piece->hasTextFlag(TextFlag::FollowedByJoiner));
}

} // namespace
} // namespace GyrEngine
