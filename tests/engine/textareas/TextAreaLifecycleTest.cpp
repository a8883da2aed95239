// A text area from construction to cloning: the switches it takes from its object, its sizes, the text it
// answers, and the copies of number texts that must be corrected later.
#include "TextRunFixture.h"
#include "areas/LineArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::ObjectRun;
using testing::TextRun;

TEST(TextAreaLifecycle, TheRunTakesItsSwitchesFromItsObject)
{
    struct Case
    {
        const char* attributes;
        std::uint32_t flag;
    };
    const Case cases[] = {
        {" kzn:soft-hyphen-treatment=\"preserve\"", TextFlag::SoftHyphensPreserved},
        {"", TextFlag::NoBreakSpaceJustify}, // true unless the document says otherwise
    };
    for (const Case& c : cases) {
        ObjectRun run(c.attributes, "x", u"x");
        EXPECT_TRUE(run->hasTextFlag(c.flag)) << c.attributes;
    }
    ObjectRun plain(" kzn:no-break-space-justify=\"false\"", "x", u"x");
    EXPECT_FALSE(
        plain->hasTextFlag(TextFlag::SoftHyphensPreserved | TextFlag::RightToLeft | TextFlag::NoBreakSpaceJustify));
    // A run that no object generated takes no switch.
    TextRun bare(u"x", 10.0f);
    EXPECT_EQ(bare->getTextFlags() & ~TextFlag::GlyphFallback, 0u);
}

TEST(TextAreaLifecycle, FontSizeAdjustScalesByTheFontsXHeight)
{
    TextRun run(u"x", 10.0f);
    const float xHeight = run->getFont(false)->getXHeight();
    ASSERT_GT(xHeight, 0.0f);
    run->setFontSize(10.0f, 0.5f);
    EXPECT_FLOAT_EQ(run->getFontSizeOrg(), 10.0f);
    EXPECT_NEAR(run->getFontSize(), 10.0f * 0.5f / xHeight, 1e-4f);
    run->setFontSize(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(run->getFontSize(), 10.0f);
    run->setFontSize(ZuLength::autoLength(), 0.5f);
    EXPECT_TRUE(std::isnan(float(run->getFontSize())));
}

TEST(TextAreaLifecycle, TheTextAnsweredIsTheFinishedOneThenTheSubstitutedOne)
{
    TextRun run(u"abc", 10.0f);
    run.glyphs()->setReplacedText(u"ABC");
    EXPECT_EQ(run->getText(), UnicodeString(u"abc"));
    run->setTextFlag(TextFlag::SubstitutedText);
    EXPECT_EQ(run->getText(), UnicodeString(u"ABC"));
    EXPECT_EQ(run->getReplacedText(), UnicodeString(u"ABC"));
    run.glyphs()->finishText();
    EXPECT_EQ(run->getText(), run.glyphs()->getFinishedText());
}

TEST(TextAreaLifecycle, ACloneKeepsTheRunAndACopiedCitationWaitsForItsPage)
{
    ObjectRun run("", "x<fo:page-number-citation ref-id=\"there\"/>", u"x");
    FObject* citation = testing::findFO(run.parsed, ZuName(u"page-number-citation"));
    ASSERT_NE(citation, nullptr);
    ZuPtr<TextArea> area = ZuCommonNS::makeZu<TextArea>(run.tree.get(), citation);
    area->setTextFont(u"12", run->getFont(false), 10.0f, 0.0f, ZuCommonNS::ZuScript(USCRIPT_LATIN));
    area->setSourceOffset(4);
    area->setTextFlag(TextFlag::BreakSpace);

    ZuPtr<FContext> context = ZuCommonNS::makeZu<FContext>();
    run.parsed.formatter->setContext(context.get());
    ZuPtr<TextArea> copy(area->clone(false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getText(), UnicodeString(u"12"));
    EXPECT_EQ(copy->getFont(false), area->getFont(false));
    // The whole text part goes with the copy, the size as specified too.
    EXPECT_FLOAT_EQ(copy->getFontSize(), 10.0f);
    EXPECT_FLOAT_EQ(copy->getFontSizeOrg(), 10.0f);
    EXPECT_EQ(copy->getSourceOffset(), 4);
    EXPECT_TRUE(copy->hasTextFlag(TextFlag::BreakSpace));
    ASSERT_EQ(context->m_pendingAreas.size(), 1u);
    EXPECT_EQ(context->m_pendingAreas.front().get(), copy.get());

    // A placeholder's copies are not numbers to correct.
    context->m_dummyMode = true;
    ZuPtr<Area> placeholder = area->clone(false);
    EXPECT_EQ(context->m_pendingAreas.size(), 1u);
    run.parsed.formatter->setContext(nullptr);
}

TEST(TextAreaLifecycle, ACorrectedNumberKeepsItsScriptUnlessItsTextIsWrittenInAnother)
{
    ObjectRun run("", "x<fo:page-number-citation ref-id=\"there\"/>", u"x");
    FObject* citation = testing::findFO(run.parsed, ZuName(u"page-number-citation"));
    ASSERT_NE(citation, nullptr);
    ZuPtr<TextArea> area = ZuCommonNS::makeZu<TextArea>(run.tree.get(), citation);
    area->setTextFont(u"12", run->getFont(false), 10.0f, 0.0f, ZuCommonNS::ZuScript(USCRIPT_LATIN));
    // Digits and Latin letters belong to the script the number was set in.
    area->setTextAndReformat(u"345");
    EXPECT_EQ(area->getText(), UnicodeString(u"345"));
    EXPECT_EQ(area->getScript().getCode(), USCRIPT_LATIN);
    area->setTextAndReformat(u"xiv");
    EXPECT_EQ(area->getScript().getCode(), USCRIPT_LATIN);
    // A number with Greek letters takes a font for Greek, and keeps it for plain digits.
    area->setTextAndReformat(u"x\u03B9\u03B4");
    EXPECT_EQ(area->getScript().getCode(), USCRIPT_GREEK);
    area->setTextAndReformat(u"345");
    EXPECT_EQ(area->getScript().getCode(), USCRIPT_GREEK);
}

TEST(TextAreaLifecycle, VerticalColouringMarksACharacterWithoutAVerticalForm)
{
    ObjectRun two("", "x", u"a");
    two.parsed.formatter->getSettings()->getFormatterSettings()->setVerticalColoringText(u"#ff0000 #00ff00");
    two->begin();
    EXPECT_EQ(two->getTrait(fp::background_color).getColorValue(), two.options().verticalColoringNoVertical);

    // With one colour only characters with a vertical glyph are coloured; this one has none.
    ObjectRun one("", "x", u"a");
    one.parsed.formatter->getSettings()->getFormatterSettings()->setVerticalColoringText(u"#ff0000");
    one->begin();
    EXPECT_NE(one->getTrait(fp::background_color).getColorValue(), one.options().verticalColoringVertical);
}

TEST(TextAreaLifecycle, EmphasisMarksAreCentredOnTheirText)
{
    TextRun run(u"abc", 10.0f);
    ZuPtr<LineArea> line = ZuCommonNS::makeZu<LineArea>(run.tree.get(), nullptr);
    line->appendChild(run.area.get());
    ZuPtr<EmphasisArea> marks = ZuCommonNS::makeZu<EmphasisArea>(run.tree.get(), nullptr);
    run->appendChild(marks.get());
    run->setIPDimRange(QmLengthRange::fixed(30.0f));
    marks->setIPDimRange(QmLengthRange::fixed(10.0f));
    run->setPosition(QmSide(QmSide_start), 5.0f);
    marks->setStartPosition(run.area.get());
    EXPECT_FLOAT_EQ(marks->getPosition(QmSide(QmSide_start)), run->getPosition(QmSide(QmSide_start)) + 10.0f);
}

} // namespace
} // namespace GyrEngine
