// CSS gradients as SVG documents: the gradient line or shape, the colour stops and the repeating forms, in a box of
// 200 by 100 points.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "graphics/GraphicImageLoader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <regex>

using namespace GyrEngine;

namespace {

// Turns CSS gradient values into SVG text for one box and checks that text directly, without
// rendering it. Each test gets a fresh block area from SetUp(); svg() passes it with the value to
// GraphicImageLoader, and tag() and offsets() cut the gradient's start tag and its stop offsets
// out of the result. The box is twice as wide as high, so a mix-up of the two axes, or of an angle
// with a corner direction, shows in the numbers.
class Gradients : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = tree->createArea(ZuCommonNS::name::Block, nullptr);
        area->setIPDim(200.0f);
        area->setBPDim(100.0f);
    }

    // An empty string means that the value gave no image at all.
    std::string svg(const char16_t* value) const
    {
        std::string out;
        GraphicImageLoader::makeGradientSvg(area.get(), value).toUTF8String(out);
        return out;
    }
    // The gradient element's start tag.
    std::string tag(const char16_t* value) const
    {
        // Relies on the start tag standing on a line of its own, since the text is cut at the next
        // newline. Without a gradient element the result is empty.
        const std::string text = svg(value);
        const std::size_t start = text.find("<linearGradient") != std::string::npos ? text.find("<linearGradient")
                                                                                    : text.find("<radialGradient");
        return start == std::string::npos ? std::string() : text.substr(start, text.find('\n', start) - start);
    }
    // Returns the offsets in document order as written, so the tests compare the number format
    // too: 0.5 would not match 0.50.
    std::vector<std::string> offsets(const char16_t* value) const
    {
        std::vector<std::string> found;
        const std::string text = svg(value);
        static const std::regex offset("offset='([^']*)'");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), offset); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    }

    // Declared before the area so that the area's reference is released first, members being
    // destroyed in reverse order.
    ZuCommonNS::ZuPtr<AreaTree> tree{new AreaTree(nullptr)};
    ZuCommonNS::ZuPtr<Area> area;
};

using Strings = std::vector<std::string>;

TEST_F(Gradients, TheDocumentFillsTheBoxWithTheGradient)
{
    const std::string text = svg(u"linear-gradient(red, blue)");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the document.
    EXPECT_EQ(text.rfind("<svg xmlns='http://www.w3.org/2000/svg' width='200pt' height='100pt'>\n<defs>\n", 0), 0u);
    EXPECT_NE(
        text.find("</linearGradient>\n</defs>\n<rect width='100%' height='100%' fill='url(#gradient)'/>\n</svg>\n"),
        std::string::npos);
    // Without a direction the line runs from top to bottom, in fractions of the box.
    EXPECT_EQ(tag(u"linear-gradient(red, blue)"),
              "<linearGradient gradientUnits='objectBoundingBox' id='gradient' x1='0' y1='0' x2='0' y2='1'>");
    EXPECT_EQ(offsets(u"linear-gradient(red, blue)"), (Strings{"0", "1"}));
}

TEST_F(Gradients, DirectionsByAngleSideAndCorner)
{
    const std::string toRight = tag(u"linear-gradient(to right, red, blue)");
    EXPECT_NE(toRight.find("x1='0' y1='0' x2='1' y2='0'"), std::string::npos);
    // All of these mean to the right: 450 − 360 and −270 + 360 are both 90, and a side without
    // "to" names where the line starts, not where it ends.
    for (const char16_t* same : {u"linear-gradient(90deg, red, blue)", u"linear-gradient(450deg, red, blue)",
                                 u"linear-gradient(-270deg, red, blue)", u"linear-gradient(left, red, blue)"})
        EXPECT_EQ(tag(same), toRight);
    // The same corner with and without "to" gives opposite lines, so start and end change places.
    EXPECT_NE(tag(u"linear-gradient(top left, red, blue)").find("x1='0' y1='0' x2='1' y2='1'"), std::string::npos);
    EXPECT_NE(tag(u"linear-gradient(to top left, red, blue)").find("x1='1' y1='1' x2='0' y2='0'"), std::string::npos);
}

// Mended: the oblique gradient line is the diagonal's projection, d·cos(c − u), so that its end colour is reached
// at the far corner's perpendicular (it was d / cos(c − u), too long).
TEST_F(Gradients, AnObliqueLineStartsAtACornerAndEndsAtTheOppositeCornersPerpendicular)
{
    const std::string oblique = tag(u"linear-gradient(45deg, red, blue)");
    // In fractions of a box that is not square the angle would be distorted, so an oblique line is
    // given in points.
    EXPECT_NE(oblique.find("gradientUnits='userSpaceOnUse'"), std::string::npos);
    EXPECT_NE(oblique.find("x1='0pt' y1='100pt'"), std::string::npos);
    std::smatch end;
    ASSERT_TRUE(std::regex_search(oblique, end, std::regex("x2='([-0-9.e]+)pt' y2='([-0-9.e]+)pt'")));
    // The line is 200·sin 45° + 100·cos 45° = 212.13pt long. From the lower left corner (0, 100)
    // that is 150 to the right and 150 up, which ends at (150, −50), outside the box.
    EXPECT_NEAR(std::stod(end[1]), 150.0, 0.01);
    EXPECT_NEAR(std::stod(end[2]), -50.0, 0.01);
}

// Mended: an angle too large to fold by steps of a turn, or not finite, looped for ever.
TEST_F(Gradients, HugeAndNonFiniteAnglesEndPromptly)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(svg(u"linear-gradient(1e30deg, red, blue)").empty());
    // 1e400 is beyond the range of a double. Only the return matters here, so the result is not
    // checked.
    svg(u"linear-gradient(1e400deg, red, blue)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Gradients, StopPositions)
{
    struct Case
    {
        const char16_t* value;
        Strings offsets;
    };
    // Stops without a position are spread evenly between their neighbours: two stops between 20%
    // and 80% fall on 0.4 and 0.6. A position lower than the one before it is kept as written.
    // Lengths are divided by the line's 200pt, so 50pt gives 0.25, and calc(10% + 20pt) is 20pt +
    // 20pt, or 0.2.
    const Case cases[] = {
        {u"linear-gradient(red, green, blue)", {"0", "0.5", "1"}},
        {u"linear-gradient(red 20%, green, blue, yellow 80%)", {"0.2", "0.4", "0.6", "0.8"}},
        {u"linear-gradient(red 50%, blue 20%)", {"0.5", "0.2"}},
        {u"linear-gradient(to right, red 50pt, blue)", {"0.25", "1"}},
        {u"linear-gradient(to right, red 40px, blue)", {"0.15", "1"}}, // 30pt in 200pt
        {u"linear-gradient(to right, red calc(10% + 20pt), blue)", {"0.2", "1"}},
        {u"linear-gradient(red blue)", {"0", "1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsets(c.value), c.offsets) << svg(c.value);
}

TEST_F(Gradients, WhatCannotBeReadGivesNoImage)
{
    // No document at all comes from a single colour, a position without a colour, two positions on
    // one colour, stops that all lie at 0, or a function that is no gradient.
    for (const char16_t* empty :
         {u"linear-gradient(red)", u"linear-gradient(red, 30%, blue)", u"linear-gradient(red 10% 20%, blue)",
          u"linear-gradient(red, blue 0%)", u"url(a.png)", u"radial(red, blue)"})
        EXPECT_TRUE(svg(empty).empty()) << svg(empty);
    // A direction that cannot be read leaves the definitions empty.
    for (const char16_t* noTag :
         {u"linear-gradient(10px, red, blue)", u"linear-gradient()", u"linear-gradient(to right)",
          u"radial-gradient(closest-side at left top, red, blue)"}) {
        // Here the document itself is still written. In the last case the centre lies on a corner,
        // so the closest side is at distance 0 and leaves no radius.
        EXPECT_NE(svg(noTag).find("<defs>\n</defs>"), std::string::npos) << svg(noTag);
    }
}

TEST_F(Gradients, RepeatingGradientsScaleTheirLine)
{
    // The last stop at 25% shortens the line to a quarter of the box and is itself rescaled to
    // offset 1; the repeat then fills the rest.
    const char16_t* value = u"repeating-linear-gradient(to right, red, blue 25%)";
    EXPECT_EQ(offsets(value), (Strings{"0", "1"}));
    EXPECT_NE(tag(value).find("x2='0.25' y2='0' spreadMethod='repeat'>"), std::string::npos) << tag(value);
    EXPECT_NE(tag(u"repeating-linear-gradient(red, blue)").find("y2='1' spreadMethod='repeat'>"), std::string::npos);
}

TEST_F(Gradients, RadialShapesAndSizes)
{
    struct Case
    {
        const char16_t* value;
        double radius, ratio;
    };
    // For the side keywords the radius is the horizontal distance and the ratio the vertical one
    // divided by it: from (50, 20) the farthest sides are 150 and 80 away.
    const Case cases[] = {
        {u"radial-gradient(red, blue)", 158.114, 0.5},
        {u"radial-gradient(circle, red, blue)", 100, 1},
        {u"radial-gradient(50% 25%, red, blue)", 50, 0.25},
        {u"radial-gradient(circle 0px, red, blue)", 100, 1}, // no radius: the farthest corner
        {u"radial-gradient(closest-side, red, blue)", 100, 0.5},
        {u"radial-gradient(farthest-side at 50pt 20pt, red, blue)", 150, 80.0 / 150},
    };
    for (const Case& c : cases) {
        const std::string radial = tag(c.value);
        std::smatch found;
        // The shape is written as a circle of the horizontal radius, which the fourth matrix entry
        // squeezes vertically into an ellipse.
        ASSERT_TRUE(std::regex_search(radial, found,
                                      std::regex("r='([0-9.e]+)pt' gradientTransform='matrix\\(1 0 0 ([0-9.e]+) ")))
            << radial;
        EXPECT_NEAR(std::stod(found[1]), c.radius, 0.01) << radial;
        EXPECT_NEAR(std::stod(found[2]), c.ratio, 0.001) << radial;
    }
    // The last two matrix entries move the shape to its centre, by default the middle of the box.
    EXPECT_NE(tag(u"radial-gradient(red, blue)").find(" 100pt 50pt)'>"), std::string::npos);
}

TEST_F(Gradients, AGradientIsRecognisedByItsFunction)
{
    EXPECT_TRUE(GraphicImageLoader::isGradientSvg(u"repeating-radial-gradient(red, blue)"));
    // The bare name without its parenthesis is not enough, and neither is a gradient's name inside
    // a url().
    EXPECT_FALSE(GraphicImageLoader::isGradientSvg(u"linear-gradient"));
    EXPECT_FALSE(GraphicImageLoader::isGradientSvg(u"url(linear-gradient(a).png)"));
}

} // namespace
