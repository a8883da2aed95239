/*
 * Drives reportMissingGlyph through a formatter built from an empty fo:root and reads back the
 * errors it queued. The font manager taken from the formatter's settings holds the levels and the
 * every-time flag, so a test sets those first, then reports, then drains the queue with
 * takeErrors. Earlier reports count too: a repeated pair of font and character is dropped unless
 * the flag is on, so the order of calls within a test matters.
 */
#include "engine/MissingGlyphReport.h"

#include "../../support/FOFixtures.h"
#include "Utf8.h"
#include "font/QmFontManager.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::parseFO;
using Kind = GyrFont::QmFontManager::ReportGlyphType;

namespace {

struct GlyphFixture : ::testing::Test
{
    // Must stay declared before fonts: members are initialised in declaration order, and fonts is
    // reached through the parsed formatter.
    GyrEngine::testing::ParsedFO parsed = parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + "/>");
    GyrFont::QmFontManager* fonts = parsed.formatter->getSettings()->getFontManager();
    GyrFont::QmFont* font(const char16_t* family)
    {
        return fonts->createFont(family, 400, 0, 0, ZuCommonNS::ZuValue(), false);
    }
};

TEST_F(GlyphFixture, AMissingGlyphIsReportedOncePerFontAndCharacterAtItsLevel)
{
    fonts->setMissingGlyphLevel(2);
    GyrFont::QmFont* serif = font(u"serif");
    reportMissingGlyph(parsed.root(), serif, 0x3042, Kind::MissingGlyph);
    reportMissingGlyph(parsed.root(), serif, 0x3042, Kind::MissingGlyph);
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), 0x5A02u);
    EXPECT_EQ(utf8(errors[0].getMessage()), "Missing glyph U+3042 (\u3042) in '" + utf8(serif->getName()) + "'.");

    // Reporting every time repeats it; a code point past the BMP takes the digits it needs.
    fonts->setReportEveryTime(true);
    reportMissingGlyph(parsed.root(), serif, 0x3042, Kind::MissingGlyph);
    reportMissingGlyph(parsed.root(), serif, 0x1F600, Kind::FallbackGlyph);
    errors = parsed.takeErrors();
    // The repeat is reported; a fallback glyph is not, at the default fallback level of 0.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), 0x5A02u);
    fonts->setFallbackGlyphLevel(3);
    reportMissingGlyph(parsed.root(), serif, 0x3042, Kind::MissingGlyph);
    reportMissingGlyph(parsed.root(), serif, 0x1F600, Kind::FallbackGlyph);
    errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].getCode(), 0x5B03u);
    EXPECT_EQ(utf8(errors[1].getMessage()),
              "Fallbacked glyph U+1F600 (\U0001F600) to '" + utf8(serif->getName()) + "'.");

    // The highest level stops the run.
    fonts->setMissingGlyphLevel(4);
    EXPECT_THROW(reportMissingGlyph(parsed.root(), serif, 0x42, Kind::MissingGlyph), ZuError);
}

TEST_F(GlyphFixture, LevelZeroReportsAndRecordsNothing)
{
    fonts->setMissingGlyphLevel(0);
    GyrFont::QmFont* serif = font(u"serif");
    reportMissingGlyph(parsed.root(), serif, 0x41, Kind::MissingGlyph);
    EXPECT_TRUE(parsed.takeErrors().empty());
    // Not recorded: once the level is raised the same pair is new.
    fonts->setMissingGlyphLevel(1);
    reportMissingGlyph(parsed.root(), serif, 0x41, Kind::MissingGlyph);
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The level shapes the code as well as the decision to report. A missing glyph gave 0x5A02 at
    // level 2 and gives 0x5B82 at level 1, with the final digit 2 common to both.
    EXPECT_EQ(errors[0].getCode(), 0x5B82u);
}

TEST_F(GlyphFixture, EmulationsAreReportedOncePerFontWhateverTheEveryTimeFlag)
{
    fonts->setReportEveryTime(true);
    fonts->setEmulatedSmallCapsLevel(3);
    fonts->setEmulatedItalicLevel(1);
    GyrFont::QmFont* serif = font(u"serif");
    GyrFont::QmFont* mono = font(u"monospace");
    reportMissingGlyph(parsed.root(), serif, 0, Kind::EmulatedSmallCaps);
    reportMissingGlyph(parsed.root(), serif, 0, Kind::EmulatedSmallCaps);
    reportMissingGlyph(parsed.root(), serif, 0, Kind::EmulatedItalic);
    // The two families may resolve to one and the same font object on a machine with few fonts. A
    // third report would then be a repeat and be dropped, so it is made only for distinct fonts,
    // and the expected count is 3 or 2 accordingly.
    if (mono != serif)
        reportMissingGlyph(parsed.root(), mono, 0, Kind::EmulatedSmallCaps);
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), mono != serif ? 3u : 2u);
    EXPECT_EQ(errors[0].getCode(), 0x5B04u);
    EXPECT_EQ(utf8(errors[0].getMessage()), "Emulated small-caps '" + utf8(serif->getName()) + "'.");
    EXPECT_EQ(errors[1].getCode(), 0x5B86u);
    EXPECT_EQ(utf8(errors[1].getMessage()), "Emulated italic '" + utf8(serif->getName()) + "'.");
}

} // namespace
