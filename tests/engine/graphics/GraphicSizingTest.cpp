// How large an image is shown: its own size, content sizes, uniform scaling, scale-to-fit with allowed scales,
// resolutions and object-fit.
#include "GraphicFixture.h"
#include "common/ZuParser.h"
#include "graphic/QmGraphicImage.h"

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

struct Size
{
    float width, height;
};

// Measures the first graphic area found, not the viewport around it, so a graphic scaled beyond
// its box reports its own larger size. Without a graphic the result is -1 by -1, which fails a
// row's comparison instead of reading through a null pointer.
Size shownSize(const FormattedGraphics& f)
{
    GraphicArea* area = f.graphic();
    if (!area)
        return {-1, -1};
    return {area->getIPDimRange().value, area->getBPDimRange().value};
}

TEST(GraphicSizing, ContentSizesScalingAndScaleToFit)
{
    // One given content size sets the scale for both directions: 200pt of width is a factor of 2,
    // so the height is 100. When both are given, uniform scaling takes the smaller factor: 30 /
    // 100 = 0.3 against 60 / 50 = 1.2 gives 30 by 15. Scaling down to fit never enlarges, so a
    // 200pt box leaves 100 by 50. With allowed scales, a 70pt box wants 0.7 and drops to the
    // listed 0.5.
    struct Case
    {
        const char* attributes;
        float width, height;
    };
    // A 100 by 50 point image.
    const Case cases[] = {
        {"", 100, 50},
        {R"(content-width="200pt")", 200, 100},
        {R"(content-height="50%")", 50, 25},
        {R"(content-width="30pt" content-height="60pt" scaling="non-uniform")", 30, 60},
        {R"(content-width="30pt" content-height="60pt")", 30, 15},
        {R"(width="200pt" content-width="scale-to-fit")", 200, 100},
        {R"(width="200pt" content-width="scale-down-to-fit")", 100, 50},
        {R"(width="50pt" content-width="scale-down-to-fit")", 50, 25},
        {R"(width="200pt" content-width="scale-to-fit" allowed-width-scale="50% 100%")", 100, 50},
        {R"(width="70pt" content-width="scale-to-fit" allowed-width-scale="50% 100%")", 50, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto f = formatGraphics(graphic(svgImage(100, 50), c.attributes));
        const Size size = shownSize(f);
        EXPECT_NEAR(size.width, c.width, 0.01);
        EXPECT_NEAR(size.height, c.height, 0.01);
    }
}

TEST(GraphicSizing, TheViewportKeepsTheScaleFactors)
{
    const auto f = formatGraphics(graphic(svgImage(100, 50), R"(content-width="50pt")"));
    // Stops the test here if there is no viewport, since the lines below read through the pointer.
    ASSERT_TRUE(f.viewport());
    EXPECT_FLOAT_EQ(f.viewport()->getHorizontalScale(), 0.5f);
    EXPECT_FLOAT_EQ(f.viewport()->getVerticalScale(), 0.5f);
    // No width is given for the viewport itself, so it takes the scaled content's 50pt.
    EXPECT_NEAR(f.viewport()->getIPDimRange().value, 50, 0.01);
}

TEST(GraphicSizing, RasterImagesMeasureAtTheResolutionAsked)
{
    struct Case
    {
        const char* attributes;
        float width;
    };
    // 60 pixels: 45pt at the default 96 dpi, 14.4pt at the 300 dpi the file records, 36pt at 120 dpi.
    const Case cases[] = {
        {"", 45},
        {R"(kzn:image-resolution="from-image")", 14.4f},
        {R"(kzn:image-resolution="120dpi")", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The width follows from 60 * 72 / dpi, so a higher resolution shows the same pixels
        // smaller.
        const auto f = formatGraphics(graphic(pngImage(), c.attributes));
        EXPECT_NEAR(shownSize(f).width, c.width, 0.01);
    }
}

TEST(GraphicSizing, ObjectFitInAGivenBox)
{
    // The box asks for factors 100 / 100 = 1 across and 100 / 50 = 2 down. Contain uses the
    // smaller, cover the larger, which makes the image 200 wide and wider than its box; fill uses
    // each in its own direction. None and scale-down both keep the image's own size, as contain
    // would not make it smaller.
    struct Case
    {
        const char* fit;
        float width, height;
    };
    // A 100 by 50 image in content sizes of 100 by 100.
    const Case cases[] = {
        {"fill", 100, 100}, {"contain", 100, 50}, {"cover", 200, 100}, {"none", 100, 50}, {"scale-down", 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit);
        const auto f =
            formatGraphics(graphic(svgImage(100, 50), std::string(R"(content-width="100pt" )") +
                                                          R"(content-height="100pt" kzn:object-fit=")" + c.fit + "\""));
        const Size size = shownSize(f);
        EXPECT_NEAR(size.width, c.width, 0.01);
        EXPECT_NEAR(size.height, c.height, 0.01);
    }
}

TEST(GraphicSizing, AllowedScales)
{
    // The largest listed scale not above the wanted one is used: 0.7 gives 0.5, and 2.0 gives 1.5.
    // If all listed scales are larger, the result is 1.0, not the nearest one. With "any" in the
    // list the wanted scale is kept, but only when no listed scale lies below it: 0.3 stays, while
    // 0.7 still goes to 0.5.
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        float wanted;
        const char16_t* allowed;
        float used;
    };
    const Case cases[] = {
        {0.7f, u"50% 100%", 0.5f}, {0.3f, u"50% 100%", 1.0f}, {0.3f, u"50% any", 0.3f},
        {0.7f, u"50% any", 0.5f},  {0.7f, u"any", 0.7f},      {2.0f, u"0.5 1.5", 1.5f},
    };
    for (const Case& c : cases) {
        // Percentages and plain numbers both serve as factors, so 50% and 0.5 mean the same scale.
        ZuValue allowed = ZuCommonNS::ZuParser::parse(c.allowed, 0, 0);
        EXPECT_FLOAT_EQ(getAllowedScale(c.wanted, allowed), c.used) << utf8(c.allowed) << " " << c.wanted;
    }
    EXPECT_TRUE(isScaleTo(ZuValue(ZuCommonNS::name::scale_down_to_fit)));
    // A keyword alone is not enough: auto is one too, and must not count as scaling to fit.
    EXPECT_FALSE(isScaleTo(ZuValue(ZuCommonNS::name::auto_)));
    EXPECT_FALSE(isScaleTo(ZuValue(ZuLength(10.0f))));
}

} // namespace
