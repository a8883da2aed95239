// The extents of a run: fixed-width spaces measured from the em where the options say so, the run's height and
// baseline, and the character a hyphenated line end shows.
#include "TextRunFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::ObjectRun;

TEST(TextAreaWidth, AFixedWidthSpaceMeasuredFromTheEmBecomesAPlainSpaceOfThatWidth)
{
    struct Case
    {
        char16_t space;
        float width; // at 10pt, the em being 10pt; NaN: the width of `same` in the run
        const char16_t* same;
    };
    // The marker is never compared: a row with NaN also names a text in `same`, and that text's
    // measured width is used instead. EXPECT_NEAR against NaN would fail.
    const float nan = float(ZuLength::autoLength());
    // Widths are fractions of the 10pt em: a third for U+2004 is 3.33, 4/18 for U+205F is 2.22.
    // U+2007 and U+2008 follow the font's own "0" and full stop, so they have no constant.
    const Case cases[] = {
        {u'\u2000', 5.0f, nullptr},      {u'\u2001', 10.0f, nullptr},     {u'\u2002', 5.0f, nullptr},
        {u'\u2003', 10.0f, nullptr},     {u'\u2004', 10.0f / 3, nullptr}, {u'\u2005', 2.5f, nullptr},
        {u'\u2006', 10.0f / 6, nullptr}, {u'\u2007', nan, u"0"},          {u'\u2008', nan, u"."},
        {u'\u2009', 2.0f, nullptr},      {u'\u200A', 1.0f, nullptr},      {u'\u205F', 2.2222222f, nullptr},
    };
    for (const Case& c : cases) {
        ObjectRun run("", "x", UnicodeString(c.space));
        // ObjectRun has already measured the run in its constructor, under the default option. The
        // option therefore takes effect only with the measurement that follows.
        run.options().fixedWidthSpaceTreatment = 2;
        run->setTextWidthRange();
        const float expected = c.same ? float(run->calcTextWidthRange2(c.same).value) : c.width;
        EXPECT_NEAR(run->getIPDimRange().value, expected, 1e-4f) << int(c.space);
        EXPECT_TRUE(run->getIPDimRange().isFixed());
        EXPECT_EQ(run->getText(), UnicodeString(u" "));
        // Once the text is a plain space nothing in it tells the em width, so this mark has to
        // travel with the run.
        EXPECT_TRUE(run->hasTextFlag(TextFlag::FixedSpaceWidth));
        // Measured once: a later measurement of the plain space keeps the em width.
        run->setTextWidthRange();
        EXPECT_NEAR(run->getIPDimRange().value, expected, 1e-4f);
    }
}

TEST(TextAreaWidth, AFixedWidthSpaceTheFontHasKeepsTheFontsWidthByDefault)
{
    ObjectRun run("", "x", u"\u2009");
    run->setTextWidthRange();
    // The comparison relies on the installed DejaVu Sans having a glyph for U+2009.
    EXPECT_NEAR(run->getIPDimRange().value, run->getFont(false)->getCharWidth(10.0f, 0x2009), 1e-3f);
    EXPECT_EQ(run->getText(), UnicodeString(u"\u2009"));
    EXPECT_FALSE(run->hasTextFlag(TextFlag::FixedSpaceWidth));

    // Two fixed-width spaces are text like any other, whatever the option.
    ObjectRun two("", "x", u"\u2003\u2003");
    two.options().fixedWidthSpaceTreatment = 2;
    two->setTextWidthRange();
    EXPECT_EQ(two->getText(), UnicodeString(u"\u2003\u2003"));
    EXPECT_FALSE(two->hasTextFlag(TextFlag::FixedSpaceWidth));
}

TEST(TextAreaWidth, UnderTheOlderBaselineModeARunIsAsHighAsItsOwnFont)
{
    ObjectRun run("", "x", u"x");
    run.options().baselineMode = 4;
    run->setTextBaseline();
    const GyrFont::QmFont* font = run->getFont(false);
    // Turns font units into points at the run's 10pt: in a font of 2048 units per em, 1024 units
    // become 5pt.
    const float perEm = 10.0f / float(font->getUnitsPerEm());
    // The descent is a positive distance below the baseline here, so the height is a sum, not a
    // difference.
    EXPECT_NEAR(run->getBPDimRange().value, float(font->getAscent() + font->getDescent()) * perEm, 1e-3f);
    EXPECT_NEAR(run->getBaselineAfter(), float(font->getDescent()) * perEm, 1e-3f);
}

TEST(TextAreaWidth, ARunInItsObjectsParentsAreaTakesThatAreasHeight)
{
    ObjectRun run("", "x", u"x");
    // The parent area belongs to the block that holds the text object, which is the case under
    // test. Its height and baseline must be set before setTextBaseline reads them.
    run.parent->setBPDimRange(QmLengthRange::fixed(12.0f));
    run.parent->setBaselineAfter(3.0f);
    run->setTextBaseline();
    EXPECT_NEAR(run->getBaselineAfter(), run.parent->getTextDepth(), 1e-4f);
    EXPECT_NEAR(run->getBPDimRange().value, run.parent->getTextAltitude() + run.parent->getTextDepth(), 1e-4f);
}

TEST(TextAreaWidth, AHyphenationCharacterShowsAsAHyphen)
{
    struct Case
    {
        const char* attributes;
        const char16_t* shown;
    };
    // The property is written on the block and reaches the text object by inheritance. A soft
    // hyphen given as the character is shown as U+2010, as when nothing is given, while an ASCII
    // hyphen is kept.
    const Case cases[] = {
        {"", u"\u2010"},
        {" hyphenation-character=\"&#xAD;\"", u"\u2010"},
        {" hyphenation-character=\"-\"", u"-"},
    };
    for (const Case& c : cases) {
        ObjectRun run(c.attributes, "x", u"x");
        EXPECT_EQ(run->getHyphenationCharacter(), UnicodeString(c.shown)) << c.attributes;
    }
}

TEST(TextAreaWidth, AnyTextIsMeasuredInTheRunsFontAlsoWhenTheRunDrawsASubstitute)
{
    testing::TextRun run(u"abc", 10.0f);
    const float width = run->calcTextWidthRange2(u"xyz").value;
    EXPECT_NEAR(width, run.naturalWidth(u"xyz"), 0.01f);
    run.glyphs()->setReplacedText(u"ABC");
    // From here on getText answers "ABC". A measurement that looked at the run's own or
    // substituted text instead of its argument would now differ from the first width.
    run->setTextFlag(TextFlag::SubstitutedText);
    EXPECT_NEAR(run->calcTextWidthRange2(u"xyz").value, width, 0.01f);
}

} // namespace
} // namespace GyrEngine
