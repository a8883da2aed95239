// A run's final form: the soft hyphen at a broken line end shown, and the glyph areas that only the area-tree file
// holds, made once when the run is saved.
#include "TextRunFixture.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::ObjectRun;
namespace name = ZuCommonNS::name;

UnicodeString decimal(int value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

int childCount(const Area& area)
{
    int count = 0;
    for (const ZuCommonNS::ZuNode* child = area.getFirstChild(); child; child = child->getNextSibling())
        ++count;
    return count;
}

TEST(TextAreaFinish, ASoftHyphenEndingABrokenLineShowsTheHyphenationCharacter)
{
    struct Case
    {
        std::uint32_t flags;
        const char16_t* shown;
    };
    const Case cases[] = {
        {0, u"hy\u2010"},
        {TextFlag::SoftHyphensPreserved, u"hy\u00AD"},
        {TextFlag::SoftHyphensPreserved | TextFlag::SoftHyphenBreak, u"hy\u2010"},
    };
    for (const Case& c : cases) {
        ObjectRun run("", "x", u"hy\u00AD");
        run->setTextFlag(c.flags);
        run->treatSoftHyphen();
        EXPECT_EQ(run->getText(), UnicodeString(c.shown)) << c.flags;
        EXPECT_NEAR(run->getIPDimRange().value, run->calcTextWidthRange2(c.shown).value, 0.01f);
    }
}

TEST(TextAreaFinish, GlyphAreasAreMadeWhenTheRunIsSavedOnceHoweverOftenItIsFinished)
{
    ObjectRun run("", "x", u"effect");
    run->setTextWidthRange();
    run->finishText();
    run->finishText();
    EXPECT_TRUE(run->getTextWithGlyphInfo()->isFinished());
    EXPECT_EQ(run->getFirstChild(), nullptr); // nothing for layout to carry

    run->finishAttributes();
    run->finishAttributes();
    int clusters = 0;
    for (const GyrFont::GlyphIDPosition& record : run->getTextWithGlyphInfo()->getGlyphPositions())
        clusters += record.startsCluster() ? 1 : 0;
    ASSERT_GT(clusters, 0);
    EXPECT_EQ(childCount(*run.area), clusters);

    // One glyph area per cluster, in order, chained as continued pieces, with the record's values.
    const Area* previous = nullptr;
    std::size_t index = 0;
    const auto records = run->getTextWithGlyphInfo()->getGlyphPositions();
    for (const ZuCommonNS::ZuNode* node = run->getFirstChild(); node; node = node->getNextSibling()) {
        const auto* glyph = zu_cast<const Area>(node);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->getAreaName(), name::Glyph);
        EXPECT_EQ(glyph->getPreviousContinued(), previous);
        while (!records[index].startsCluster())
            ++index;
        const GyrFont::GlyphIDPosition& record = records[index++];
        EXPECT_EQ(glyph->getAttributeNS(ZuName(), name::glyph_count), decimal(record.count));
        EXPECT_EQ(glyph->getAttributeNS(ZuName(), name::glyph), decimal(record.advance));
        EXPECT_EQ(glyph->getAttributeNS(ZuName(), name::glyph_list), decimal(record.glyphID));
        previous = glyph;
    }
}

} // namespace
} // namespace GyrEngine
