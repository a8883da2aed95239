// The float properties as Floater answers them for a float laid out in a document, and for an object that has no
// reference area or float area at all.
#include "FloatFixture.h"
#include "areas/FloatReferenceArea.h"
#include "pagination/Floater.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The Floater of the first relative float of a one-page document whose float has these attributes.
struct LaidOutFloat
{
    FormattedFloats formatted;
    const Area* area = nullptr;

    explicit LaidOutFloat(const std::string& attributes)
        : formatted(formatFloats(
              floatDocument("<fo:block>" + floatBox(attributes, 50, 35) + "aaaa bbbb cccc dddd eeee</fo:block>")))
    {
        if (!formatted.pages.empty()) {
            const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
            area = floats.empty() ? nullptr : floats[0];
        }
    }
    Floater floater() const { return Floater(area); }
};

TEST(FloaterProperties, MarginsTakeOneLengthForBothSidesOrOneEach)
{
    {
        LaidOutFloat laid("float=\"start\" kzn:float-margin-x=\"2pt 5pt\" kzn:float-margin-y=\"3pt\"");
        ASSERT_TRUE(laid.area);
        EXPECT_FLOAT_EQ(laid.floater().getFloatMarginX(name::start), 2.0f);
        EXPECT_FLOAT_EQ(laid.floater().getFloatMarginX(name::end), 5.0f);
        EXPECT_FLOAT_EQ(laid.floater().getFloatMarginY(name::before), 3.0f);
        EXPECT_FLOAT_EQ(laid.floater().getFloatMarginY(name::after), 3.0f);
    }
    {
        // Between floats the margin is at most the float margin; auto takes the float margin.
        LaidOutFloat laid("float=\"start\" kzn:float-margin-x=\"3pt\" kzn:float-float-margin-x=\"4pt\" "
                          "kzn:float-float-margin-y=\"1pt\" kzn:float-margin-y=\"3pt\"");
        ASSERT_TRUE(laid.area);
        EXPECT_FLOAT_EQ(laid.floater().getFloatFloatMarginX(name::start), 3.0f);
        EXPECT_FLOAT_EQ(laid.floater().getFloatFloatMarginY(name::after), 1.0f);
    }
}

TEST(FloaterProperties, KeywordsAndTheirDefaults)
{
    struct Case
    {
        const char* attributes;
        ZuCommonNS::ZuName x, move, wrap, reference;
        int targetPage;
    };
    const Case cases[] = {
        {"float=\"start\"", name::start, name::keep, name::wrap, name::auto_, 0},
        {"float=\"end\" kzn:float-wrap=\"skip\"", name::end, name::keep, name::skip, name::auto_, 0},
        {"kzn:float-x=\"left\"", name::start, name::keep, name::wrap, name::auto_, 0},
        // XSL-FO knows no footnote or side-note float: they behave as auto.
        {"float=\"start\" kzn:float-move=\"footnote\"", name::start, name::keep, name::wrap, name::auto_, 0},
        {"float=\"start\" kzn:float-move=\"keep-float\"", name::start, name::keep, name::wrap, name::auto_, 0},
        {"float=\"start\" kzn:float-move=\"5\"", name::start, name::keep, name::wrap, name::auto_, 5},
        {"float=\"start\" kzn:float-reference=\"normal\"", name::start, name::keep, name::wrap, name::auto_, 0},
        // In a single column, alternate is the centre.
        {"kzn:float-x=\"alternate\"", name::center, name::keep, name::wrap, name::auto_, 0},
    };
    for (const Case& c : cases) {
        LaidOutFloat laid(c.attributes);
        ASSERT_TRUE(laid.area) << c.attributes;
        const Floater floater = laid.floater();
        EXPECT_EQ(floater.getFloatX(), c.x) << c.attributes;
        EXPECT_EQ(floater.getFloatY(), ZuCommonNS::ZuName(name::none)) << c.attributes;
        EXPECT_EQ(floater.getFloatMove(), c.move) << c.attributes;
        EXPECT_EQ(floater.getFloatWrap(), c.wrap) << c.attributes;
        EXPECT_EQ(floater.getFloatReference(), c.reference) << c.attributes;
        EXPECT_EQ(floater.getFloatMoveTargetPage(), c.targetPage) << c.attributes;
    }
}

TEST(FloaterProperties, CentringAutoTakesTheMinimumWrap)
{
    LaidOutFloat laid("float=\"start\" kzn:float-centering-x=\"auto\" kzn:float-min-wrap-x=\"12pt\"");
    ASSERT_TRUE(laid.area);
    EXPECT_FLOAT_EQ(laid.floater().getFloatCenteringX(), 12.0f);
    EXPECT_TRUE(std::isnan(float(laid.floater().getFloatCenteringY())));
    // The body is 160pt wide, the float 50pt: 110pt of room is not below 12pt.
    EXPECT_FALSE(laid.floater().isRelativeFloatCenteringX());
}

// A 50% offset of a 50pt float in a 160pt body is half the remaining 110pt.
TEST(FloaterProperties, APercentageOffsetIsOfTheRoomTheFloatLeaves)
{
    LaidOutFloat laid("float=\"start\" kzn:float-offset-x=\"50%\"");
    ASSERT_TRUE(laid.area);
    EXPECT_FLOAT_EQ(laid.floater().getFloatOffsetX(), 55.0f);
}

TEST(FloaterProperties, ABeforeFloatIsAPageFloatWithoutAnInlineSide)
{
    ParsedFO parsed = parseFO(floatDocument("<fo:float float=\"before\"><fo:block>x</fo:block></fo:float>"));
    FObject* fo = findFO(parsed, name::float_);
    ASSERT_TRUE(fo);
    EXPECT_EQ(Floater(fo).getFloatReference(), ZuCommonNS::ZuName(name::page));
}

// Mended: an object that is not being formatted has no reference area and no float area; every answer is the
// neutral one instead of a read of a missing area.
TEST(FloaterProperties, WithoutReferenceOrFloatAreaEveryAnswerIsNeutral)
{
    ParsedFO parsed = parseFO(
        floatDocument("<fo:float float=\"start\" kzn:float-offset-x=\"50%\" kzn:float-centering-x=\"1pt\" "
                      "kzn:float-move=\"auto-move\" kzn:float-centering-y=\"1pt\"><fo:block>x</fo:block></fo:float>"));
    FObject* fo = findFO(parsed, name::float_);
    ASSERT_TRUE(fo);
    const Floater floater(fo);
    EXPECT_EQ(floater.getReferenceArea(), nullptr);
    EXPECT_EQ(floater.getFloatX(), ZuCommonNS::ZuName(name::none));
    EXPECT_EQ(floater.getFloatY(), ZuCommonNS::ZuName(name::none));
    EXPECT_FLOAT_EQ(floater.getFloatOffsetX(), 0.0f);
    EXPECT_FLOAT_EQ(floater.getFloatOffsetY(), 0.0f);
    EXPECT_FALSE(floater.isRelativeFloatCenteringX());
    EXPECT_FALSE(floater.isRelativeFloatCenteringY());
    EXPECT_FALSE(floater.isAbsoluteFloatCenteringX());
    EXPECT_FALSE(floater.isAbsoluteFloatCenteringY());
    EXPECT_FLOAT_EQ(floater.getAutoFloatOffsetY(), 0.0f);
    EXPECT_TRUE(std::isnan(float(floater.getRelativeInitialLettersPosition())));
    EXPECT_EQ(floater.getColumnReferenceArea(), nullptr);
    EXPECT_EQ(Floater(static_cast<const Area*>(nullptr)).getFloatX(), ZuCommonNS::ZuName(name::none));
}

} // namespace
} // namespace GyrEngine::testing
