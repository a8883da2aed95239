// The arithmetic of line geometry that needs no document: snapping to a line grid, the tatweels of a justified
// Arabic line, and the staircase of floats beside a paragraph.
#include "areas/LineArea.h"
#include "font/QmFontManager.h"
#include "lines/Kashida.h"
#include "lines/LineIntrusions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using ZuCommonNS::ZuLength;

struct GridCase
{
    float position;
    float lineHeight;
    float space; // the space before that moves the line onto the grid
};

class LineGridSnap : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(LineGridSnap, TheSpaceBeforeTakesUpTheRestOfTheGridStep)
{
    const GridCase& c = GetParam();
    const QmSpace space = LineArea::gridSpace(c.position, c.lineHeight);
    EXPECT_NEAR(space.range.value, c.space, 1e-4);
    EXPECT_NEAR(space.range.optimum, c.space, 1e-4);
    EXPECT_EQ(space.kind, QmSpace::SSLineHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineGridSnap,
    ::testing::Values(GridCase{25.0f, 10.0f, 5.0f},                         // half way: on to the next grid line
                      GridCase{30.0f, 10.0f, 0.0f},                         // on a grid line already
                      GridCase{30.0f + 0.5f * ZuLength::tolerance(), 10.0f, // within the tolerance of one: back onto it
                               -0.5f * ZuLength::tolerance()},
                      GridCase{0.0f, 12.0f, 0.0f},
                      // A grid of no height (line-height 0) has nothing to snap to, and never divides by zero.
                      GridCase{25.0f, 0.0f, 0.0f}, GridCase{0.0f, 0.0f, 0.0f}));

TEST(Kashida, TheSlackIsSharedInWholeTatweels)
{
    const float tatweel = 2.0f;
    // A slack of three tatweel widths for one text: three of them; half the slack (a kashida share of 0.5): one.
    EXPECT_EQ(Kashida::tatweelCount(6.0f, 40.0f, 40.0f, tatweel), 3);
    EXPECT_EQ(Kashida::tatweelCount(3.0f, 40.0f, 40.0f, tatweel), 1);
    // Two texts of widths 30 and 10 take three quarters and one quarter.
    EXPECT_EQ(Kashida::tatweelCount(16.0f, 30.0f, 40.0f, tatweel), 6);
    EXPECT_EQ(Kashida::tatweelCount(16.0f, 10.0f, 40.0f, tatweel), 2);
    EXPECT_EQ(Kashida::tatweelCount(0.0f, 40.0f, 40.0f, tatweel), 0);
    EXPECT_EQ(Kashida::tatweelCount(-5.0f, 40.0f, 40.0f, tatweel), 0);
}

TEST(Kashida, AFontWithoutATatweelTakesNone)
{
    // Were the missing glyph's width 0 used as the divisor, the count would be infinite.
    EXPECT_EQ(Kashida::tatweelCount(100.0f, 40.0f, 40.0f, 0.0f), 0);
    EXPECT_EQ(Kashida::tatweelCount(100.0f, 40.0f, 40.0f, std::nanf("")), 0);
    EXPECT_EQ(Kashida::tatweelCount(100.0f, 40.0f, 0.0f, 2.0f), 0);

    GyrFont::QmFontManager manager;
    const ZuCommonNS::ZuValue normal(ZuCommonNS::ZuName(u"normal"));
    GyrFont::QmFont* latin = manager.createFont(u"Liberation Serif", 400, 0, 0, normal, true);
    GyrFont::QmFont* arabic = manager.createFont(u"Noto Naskh Arabic", 400, 0, 0, normal, true);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(arabic, nullptr);
    EXPECT_EQ(Kashida::tatweelWidth(latin, 12.0f), 0.0f);
    EXPECT_EQ(Kashida::tatweelWidth(nullptr, 12.0f), 0.0f);
    const float width = Kashida::tatweelWidth(arabic, 12.0f);
    EXPECT_GT(width, 0.0f);
    EXPECT_NEAR(Kashida::tatweelWidth(arabic, 24.0f), 2.0f * width, 1e-4);
}

using Step = LineArea::LineIntrusionFloat1;

std::vector<std::pair<float, float>> asPairs(const LineIntrusions::Steps& steps)
{
    std::vector<std::pair<float, float>> pairs;
    for (const Step& step : steps)
        pairs.emplace_back(step.bottom, step.width);
    return pairs;
}

TEST(LineIntrusions, AFloatThatReachesFurtherHidesThoseAboveItOnItsSide)
{
    LineIntrusions::Steps side;
    LineIntrusions::addToSide(side, {30.0f, 50.0f});
    LineIntrusions::addToSide(side, {20.0f, 40.0f}); // stops short of the first: a step of its own
    EXPECT_EQ(asPairs(side), (std::vector<std::pair<float, float>>{{30, 50}, {20, 40}}));
    LineIntrusions::addToSide(side, {30.0f, 10.0f}); // reaches as far as both: takes their widths
    EXPECT_EQ(asPairs(side), (std::vector<std::pair<float, float>>{{30, 100}}));
}

TEST(LineIntrusions, BothSidesMakeOneStaircaseByReach)
{
    const LineIntrusions::Steps start{{40.0f, 50.0f}};
    const LineIntrusions::Steps end{{60.0f, 10.0f}, {40.0f, 5.0f}, {20.0f, 30.0f}}; // as addToSide leaves them
    // Reaches 20, 40 (both sides at once) and 60; each step is as wide as every float still beside it.
    EXPECT_EQ(asPairs(LineIntrusions::mergeSides(end, start)),
              (std::vector<std::pair<float, float>>{{20, 95}, {40, 65}, {60, 10}}));
    EXPECT_TRUE(LineIntrusions::mergeSides({}, {}).empty());
}

} // namespace
} // namespace GyrEngine
