// Baselines of an area: from its allocation, and from its font, which may be missing.
#include "AreaGeometryFixture.h"

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

TEST_F(AreaGeometryTest, AnAreaWithoutAFontPlacesItsBaselinesByTheEm)
{
    // No font is found for the area: 0.8 em above the baseline, 0.2 em below, the middle a quarter em up.
    auto area = probe(0, 0, 100, 20);
    area->fontSize = 10;
    ASSERT_EQ(area->getFont(false), nullptr);
    EXPECT_FLOAT_EQ(area->getFontBaselineIdentifierOffset(name::alphabetic), 8.0f);
    EXPECT_FLOAT_EQ(area->getFontBaselineIdentifierOffset(name::middle), 5.5f);
    EXPECT_FLOAT_EQ(area->getFontBaselineIdentifierOffset(name::central), 5.0f);
    EXPECT_FLOAT_EQ(area->getFontBaselineIdentifierOffset(name::ideographic), 10.0f);
    EXPECT_FLOAT_EQ(area->getTextAltitude(), 8.0f);
    EXPECT_FLOAT_EQ(area->getTextDepth(), 2.0f);
}

TEST_F(AreaGeometryTest, BaselinesFromTheAllocation)
{
    // Extent 20, own baseline 5 above the after edge.
    auto area = probe(0, 0, 100, 20);
    area->baselineAfter = 5;
    struct Case
    {
        ZuName baseline;
        float offset;
    };
    const Case cases[] = {
        {name::before_edge, 0}, {name::after_edge, 20},      {name::central, 10},         {name::alphabetic, 15},
        {name::baseline, 15},   {name::text_before_edge, 7}, {name::text_after_edge, 17}, {name::ideographic, 17},
        {name::hanging, 9},     {name::mathematical, 12},    {name::middle, 12.5f},       {name::top, 0},
        {name::bottom, 20},     {name::text_top, 7},         {name::text_bottom, 17},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(area->getBaselineIdentifierOffset(c.baseline), c.offset);

    // A large allocation takes the text edges from the allocation itself.
    area->largeAllocation = true;
    area->allocOffset = 2;
    EXPECT_FLOAT_EQ(area->getBaselineIdentifierOffset(name::text_before_edge), 2.0f);
    EXPECT_FLOAT_EQ(area->getBaselineIdentifierOffset(name::text_after_edge), 22.0f);
    EXPECT_FLOAT_EQ(area->getBaselineIdentifierOffset(name::middle), 12.0f);
}

} // namespace
} // namespace GyrEngine::testing
