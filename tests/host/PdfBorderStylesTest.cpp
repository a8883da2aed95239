// Border styles as drawn: the lines and gaps of the multi-line styles, as thick as border-thicknesses makes them,
// the waves of the wave styles, shaped by border-wave-form, and the two shades of the sunken and raised styles;
// CSS outlines, drawn round the border box in a border's styles.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

constexpr unsigned red = 0xFF0000, white = 0xFFFFFF;

// An empty block whose only border is its top, in red, at the page's corner (20, 20).
std::string topBorder(const std::string& border, const std::string& extension)
{
    return std::string(R"(<?xml version="1.0"?>)"
                       R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">)"
                       R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="300pt" )"
                       R"(page-height="200pt" margin="20pt"><fo:region-body/></fo:simple-page-master>)"
                       R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
                       R"(<fo:flow flow-name="xsl-region-body"><fo:block border-top=")") +
           border + "\" " + extension + "/></fo:flow></fo:page-sequence></fo:root>";
}

// A point below the top of the border, at a point along it, and the colour it must show.
struct Probe
{
    double along;
    double below;
    unsigned colour;
};

struct Case
{
    const char* border;
    const char* extension;
    std::vector<Probe> probes;
};

void expectPainted(GyrCommand& test, const Case& c, const std::string& input)
{
    const fs::path output = test.folder / "border.pdf";
    const Outcome outcome = test.run({input, "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const RenderedPage page(output.string());
    for (const Probe& probe : c.probes)
        EXPECT_EQ(page.at(20 + probe.along, 20 + probe.below), probe.colour)
            << c.border << " " << c.extension << " at " << probe.along << ", " << probe.below;
}

TEST_F(GyrCommand, MultiLineBordersDrawTheirLinesAsThickAsTheirThicknessesSay)
{
    const Case cases[] = {
        // Five equal bands by default: lines at 0-2, 4-6 and 8-10.
        {"10pt triple red", "", {{80, 1, red}, {80, 3, white}, {80, 5, red}, {80, 7, white}, {80, 9, red}}},
        // Lengths: lines at 0-4, 6-7 and 9-10.
        {"10pt triple red",
         R"(kzn:border-thicknesses="4pt 2pt 1pt 2pt 1pt")",
         {{80, 2, red}, {80, 5, white}, {80, 6.5, red}, {80, 8, white}, {80, 9.5, red}}},
        // The thick line outside: 0-5, then a gap to 7.5.
        {"10pt thick-thin red", "", {{80, 2, red}, {80, 6, white}, {80, 9, red}}},
        // Numbers are shares of the width: 1 1 3 of 5 puts the gap at 2-4.
        {"10pt thin-thick red", R"(kzn:border-thicknesses="1 1 3")", {{80, 1, red}, {80, 3, white}, {80, 7, red}}},
        // auto first is a third, and the rest repeat it.
        {"9pt double red", R"(kzn:border-thicknesses="auto")", {{80, 1.5, red}, {80, 4.5, white}, {80, 7.5, red}}},
    };
    for (const Case& c : cases)
        expectPainted(*this, c, write("lines.fo", topBorder(c.border, c.extension)).string());
}

TEST_F(GyrCommand, WaveBordersSwingAlongTheSideAsTheirWaveFormSays)
{
    const Case cases[] = {
        // The default form, 6 0.125 0.5 of 12pt: 72pt waves (74.3pt, for seven half waves along the 260pt side),
        // 9pt high with a 6pt line, scaled to fit in 12pt
        // (7.2pt high, a 4.8pt line): a quarter wave in, the line lies low; three quarters in, high.
        {"12pt wave red", "", {{18, 1, white}, {18, 10.5, red}, {54, 2.4, red}, {54, 10.5, white}}},
        // 20pt waves 2.5pt high with a 2pt line about the middle at 6pt: low at 5 and 25, high at 15.
        {"12pt wave red",
         R"(kzn:border-wave-form="20pt auto 2pt")",
         {{5, 7.25, red}, {5, 4.5, white}, {15, 4.75, red}, {15, 7.5, white}, {25, 7.25, red}}},
        // Two waves, each in its own half.
        {"12pt double-wave red", "", {{9, 4.8, red}, {9, 10.8, red}, {9, 8, white}, {9, 1.5, white}}},
    };
    for (const Case& c : cases)
        expectPainted(*this, c, write("waves.fo", topBorder(c.border, c.extension)).string());
}

TEST_F(GyrCommand, ACssBorderTakesItsThicknessesFromTheVendorProperty)
{
    const Case c{"10pt triple red",
                 "-zu-border-thicknesses: 4pt 2pt 1pt 2pt 1pt",
                 {{80, 2, red}, {80, 5, white}, {80, 6.5, red}, {80, 8, white}, {80, 9.5, red}}};
    const std::string html = std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } "
                                         "body { margin: 0 } div { border-top: ") +
                             c.border + "; " + c.extension + " }</style></head><body><div></div></body></html>";
    expectPainted(*this, c, write("lines.html", html).string());
}

// Whether two colours differ by at most a step of each channel (a shade halfway to white falls between two steps).
bool sameColour(unsigned a, unsigned b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

// The colour of the lit styles' borders, and its shades halfway to black and halfway to white.
constexpr unsigned grey = 0x808080, dark = 0x404040, light = 0xC0C0C0;

TEST_F(GyrCommand, SunkenAndRaisedBordersShadeTheirSidesAsIfLitFromTheTopLeft)
{
    struct LitCase
    {
        const char* style;
        // The outer and the inner half of the top and left sides, then of the bottom and right sides.
        unsigned topOuter, topInner, bottomOuter, bottomInner;
    };
    const LitCase cases[] = {
        {"inset", dark, dark, light, light},
        {"outset", light, light, dark, dark},
        {"groove", dark, light, light, dark},
        {"ridge", light, dark, dark, light},
    };
    for (const LitCase& c : cases) {
        for (const char* corners : {"", "border-radius: 20pt"}) {
            // A box of 260pt by 60pt at (20, 20), its borders 10pt wide.
            const std::string html = std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } "
                                                 "body { margin: 0 } div { height: 40pt; border: 10pt ") +
                                     c.style + " #808080; " + corners +
                                     " }</style></head><body><div></div></body></html>";
            const fs::path output = folder / "lit.pdf";
            ASSERT_EQ(run({write("lit.html", html).string(), "-o", output.string()}).status, 0);
            const RenderedPage page(output.string());
            const struct
            {
                double x, y;
                unsigned colour;
                const char* where;
            } probes[] = {
                {150, 22.5, c.topOuter, "top, outer half"},       {150, 27.5, c.topInner, "top, inner half"},
                {22.5, 50, c.topOuter, "left, outer half"},       {27.5, 50, c.topInner, "left, inner half"},
                {150, 77.5, c.bottomOuter, "bottom, outer half"}, {150, 72.5, c.bottomInner, "bottom, inner half"},
                {277.5, 50, c.bottomOuter, "right, outer half"},  {272.5, 50, c.bottomInner, "right, inner half"},
            };
            for (const auto& probe : probes)
                EXPECT_TRUE(sameColour(page.at(probe.x, probe.y), probe.colour))
                    << c.style << " " << corners << ", " << probe.where << ": " << std::hex
                    << page.at(probe.x, probe.y);
        }
    }
    // The shades are of the border's own colour; a solid border keeps it.
    const std::string html = "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0 } "
                             "div { height: 40pt; border: 10pt solid #808080 }</style></head><body><div></div></body>"
                             "</html>";
    const fs::path output = folder / "solid.pdf";
    ASSERT_EQ(run({write("solid.html", html).string(), "-o", output.string()}).status, 0);
    EXPECT_TRUE(sameColour(RenderedPage(output.string()).at(150, 22.5), grey));
}

TEST_F(GyrCommand, ACssOutlineStandsRoundTheBorderBoxAndTakesNoRoom)
{
    struct OutlineCase
    {
        const char* outline;
        unsigned colour;
    };
    const OutlineCase cases[] = {
        {"outline: 4pt solid #FF0000", red},
        // No colour of its own: the text's; auto is drawn solid.
        {"outline-style: auto; outline-width: 4pt; color: #0000FF", 0x0000FF},
        // A style of the borders: the outer and inner lines of a double one.
        {"outline: 6pt double #FF0000", red},
    };
    for (const OutlineCase& c : cases) {
        // The box stands at (30, 30), 240pt by 44pt, its border 2pt wide in black.
        const std::string html = std::string("<html><head><style>@page { size: 300pt 200pt; margin: 30pt } "
                                             "body { margin: 0 } div { height: 40pt; border: 2pt solid black; ") +
                                 c.outline + " }</style></head><body><div></div><p>after</p></body></html>";
        const fs::path output = folder / "outline.pdf";
        ASSERT_EQ(run({write("outline.html", html).string(), "-o", output.string()}).status, 0);
        const RenderedPage page(output.string());
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{150, 29}, {29, 50}, {150, 75}, {271, 50}})
            EXPECT_EQ(page.at(x, y), c.colour) << c.outline << " at " << x << ", " << y;
        // Inside the border box the outline paints nothing, and the border stands where it would without one.
        EXPECT_EQ(page.at(150, 50), white) << c.outline;
        EXPECT_EQ(page.at(150, 31), 0x000000u) << c.outline;
        EXPECT_EQ(page.at(150, 73), 0x000000u) << c.outline;
    }
    // The middle of a double outline is its gap.
    const std::string html = "<html><head><style>@page { size: 300pt 200pt; margin: 30pt } body { margin: 0 } "
                             "div { height: 40pt; outline: 6pt double #FF0000 }</style></head><body><div></div>"
                             "</body></html>";
    const fs::path output = folder / "gap.pdf";
    ASSERT_EQ(run({write("gap.html", html).string(), "-o", output.string()}).status, 0);
    EXPECT_EQ(RenderedPage(output.string()).at(150, 27), white);
}

} // namespace
