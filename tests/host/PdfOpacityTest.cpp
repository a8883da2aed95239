// Opacity as drawn: a translucent area shows through at its opacity with all it holds, its content composed
// first, so that what lies inside it is made translucent once.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace GyrHostTest;

const std::string s_start = R"(<?xml version="1.0"?>)"
                            R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">)"
                            R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="300pt" )"
                            R"(page-height="200pt" margin="20pt"><fo:region-body/></fo:simple-page-master>)"
                            R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
                            R"(<fo:flow flow-name="xsl-region-body">)";
const std::string s_end = "</fo:flow></fo:page-sequence></fo:root>";

// Whether each channel of `colour` lies within a few steps of `expected`'s.
::testing::AssertionResult near(unsigned colour, unsigned expected)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3)
            return ::testing::AssertionFailure() << std::hex << colour << " is not " << expected;
    return ::testing::AssertionSuccess();
}

TEST_F(GyrCommand, AnAreaShowsThroughAtItsOpacityClampedToOneAndZero)
{
    const struct
    {
        const char* opacity;
        unsigned colour;
    } cases[] = {{"0.5", 0xFF8080}, {"50%", 0xFF8080}, {"0.25", 0xFFBFBF}, {"2", 0xFF0000}, {"0", 0xFFFFFF}};
    for (const auto& c : cases) {
        std::string fo = s_start + R"(<fo:block-container background-color="red" height="40pt" kzn:opacity=")";
        fo += c.opacity;
        fo += R"("><fo:block/></fo:block-container>)" + s_end;
        const fs::path input = write("opacity.fo", fo);
        const fs::path output = folder / "opacity.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_TRUE(near(RenderedPage(output.string()).at(100, 40), c.colour)) << c.opacity;
    }
}

TEST_F(GyrCommand, WhatATranslucentAreaHoldsIsComposedFirstAndMadeTranslucentOnce)
{
    // A red block at one half holds a blue block, opaque, and a blue one at one half: the opaque one covers the
    // red inside the group, the translucent one mixes with it there; the group then shows at one half. The
    // block's own lines and text are part of its group, not groups of their own: black text shows grey.
    const fs::path input = write(
        "nested.fo",
        s_start + R"(<fo:block background-color="red" kzn:opacity="0.5">)" +
            R"(<fo:block-container background-color="blue" height="20pt"><fo:block/></fo:block-container>)" +
            R"(<fo:block-container background-color="blue" height="20pt" kzn:opacity="0.5"><fo:block/>)" +
            R"(</fo:block-container><fo:block-container height="20pt"><fo:block/></fo:block-container>)" +
            R"(</fo:block>)" + R"(<fo:block kzn:opacity="0.5" font-size="40pt" color="black">HH</fo:block>)" + s_end);
    const fs::path output = folder / "nested.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    EXPECT_TRUE(near(page.at(100, 30), 0x8080FF));
    EXPECT_TRUE(near(page.at(100, 50), 0xBF80BF));
    EXPECT_TRUE(near(page.at(100, 70), 0xFF8080));
    // The darkest point of the letters, looked for at every quarter point of their box, is the text's black at one
    // half.
    unsigned darkest = 0xFFFFFF;
    for (int column = 20 * 4; column < 90 * 4; ++column)
        for (int row = 80 * 4; row < 130 * 4; ++row)
            if (const unsigned colour = page.at(column / 4.0, row / 4.0); (colour & 0xFF) < (darkest & 0xFF))
                darkest = colour;
    EXPECT_TRUE(near(darkest, 0x808080));
}

TEST_F(GyrCommand, ACssBoxShowsThroughAtItsOpacity)
{
    const fs::path input = write("opacity.html", "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } "
                                                 "body { margin: 0 } div { height: 40pt; background: red; "
                                                 "opacity: 0.5 }</style></head><body><div></div></body></html>");
    const fs::path output = folder / "opacity.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_TRUE(near(RenderedPage(output.string()).at(100, 40), 0xFF8080));
}

} // namespace
