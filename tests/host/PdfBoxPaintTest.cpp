// What the host draws of a box's rounded corners, shadows and border parts, and of text outlines, read back as the
// paths of the PDF.
#include "GyrCommand.h"
#include "PdfOperations.h"
#include "PdfReading.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

constexpr std::array<double, 3> red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0};

// A document of one page 300pt by 200pt with margins of 20pt, whose flow holds `content`.
std::string onOnePage(const std::string& content)
{
    return std::string(R"(<?xml version="1.0"?>)"
                       R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">)"
                       R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="300pt" )"
                       R"(page-height="200pt" margin="20pt"><fo:region-body/></fo:simple-page-master>)"
                       R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
                       R"(<fo:flow flow-name="xsl-region-body">)") +
           content + "</fo:flow></fo:page-sequence></fo:root>";
}

// A container 200pt by 60pt with a red border, 2pt wide unless `attributes` say otherwise, on a green background:
// with the default border its border box runs from (18, 20) to (222, 84).
std::string container(const std::string& attributes, const std::string& text = "",
                      const std::string& border = "2pt solid #FF0000")
{
    return onOnePage(R"(<fo:block-container width="200pt" height="60pt" background-color="#00FF00" border=")" + border +
                     "\" " + attributes + "><fo:block>" + text + "</fo:block></fo:block-container>");
}

struct Drawn
{
    std::vector<PdfPath> paths;
    std::string errors;
};

Drawn draw(GyrCommand& test, const std::string& name, const std::string& document)
{
    const fs::path input = test.write(name, document);
    const fs::path output = test.folder / (name + ".pdf");
    const Outcome outcome = test.run({input.string(), "-o", output.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    return {pdfPaths(output.string()), outcome.errors};
}

bool anyHasCurve(const std::vector<PdfPath>& paths, PdfPoint from, PdfPoint to)
{
    for (const PdfPath& path : paths)
        if (path.hasCurve(from, to))
            return true;
    return false;
}

// Where the first path painted in a colour stands among all those painted; -1 when none is.
int firstIndexOf(const std::vector<PdfPath>& paths, std::array<double, 3> rgb)
{
    const std::vector<PdfPath> painted = filledIn(paths, rgb);
    for (std::size_t i = 0; i < paths.size() && !painted.empty(); ++i)
        if (paths[i].paint == painted.front().paint && paths[i].points.size() == painted.front().points.size() &&
            near(paths[i].points.front(), painted.front().points.front()) && paths[i].fill == painted.front().fill)
            return int(i);
    return -1;
}

TEST_F(GyrCommand, RoundedCornersTakeTheirRadiiShrunkTogetherWhereTheyWouldOverlap)
{
    struct Case
    {
        const char* radius;
        double horizontal; // the top left corner's radii on the border box, as drawn
        double vertical;
        int roundCorners;
    };
    const Case cases[] = {
        {R"(kzn:border-radius="10pt")", 10, 10, 4},
        {R"(kzn:border-radius="40pt 10pt")", 40, 10, 4},
        // A share of the border box: 102pt across, 32pt down.
        {R"(kzn:border-radius="50%")", 102, 32, 4},
        // 100pt down each side of a box 64pt high: every radius is scaled by 64/200.
        {R"(kzn:border-radius="100pt")", 32, 32, 4},
        // The most overfull side decides: 150pt on the 64pt left side, not 300pt on the 204pt top.
        {R"(kzn:border-top-left-radius="150pt" kzn:border-top-right-radius="150pt")", 64, 64, 2},
        {R"(kzn:border-top-left-radius="30pt 15pt")", 30, 15, 1},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(*this, "radius.fo", container(c.radius));
        // The border's outer edge, and the background inside its inner edge, whose radii are 2pt shorter.
        EXPECT_TRUE(anyHasCurve(filledIn(drawn.paths, red), {18, 20 + c.vertical}, {18 + c.horizontal, 20}))
            << c.radius;
        const std::vector<PdfPath> background = filledIn(drawn.paths, green);
        ASSERT_EQ(background.size(), 1u) << c.radius;
        EXPECT_TRUE(background[0].hasCurve({20, 22 + c.vertical - 2}, {20 + c.horizontal - 2, 22})) << c.radius;
        EXPECT_EQ(background[0].curves.size(), std::size_t(c.roundCorners)) << c.radius;
    }
}

TEST_F(GyrCommand, SquareCornersDrawNoCurves)
{
    const Drawn drawn = draw(*this, "square.fo", container(""));
    for (const PdfPath& path : drawn.paths)
        EXPECT_TRUE(path.curves.empty()) << path.paint;
    EXPECT_EQ(filledIn(drawn.paths, green).size(), 1u);
}

TEST_F(GyrCommand, ABackgroundFillsTheClipBoxOfItsBottomLayerInsideTheCurves)
{
    // The border box runs from (20, 20); the padding edge lies 4pt in, the content edge 10pt.
    struct Case
    {
        const char* clip;
        double inset;
    };
    for (const Case& c : {Case{"border-box", 0}, Case{"padding-box", 4}, Case{"content-box", 10}}) {
        const std::string page = std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } "
                                             "body { margin: 0 } div { width: 100pt; height: 40pt; padding: 6pt; "
                                             "border: 4pt solid #FF0000; border-radius: 20pt; "
                                             "background: #00FF00; background-clip: ") +
                                 c.clip + " }</style></head><body><div></div></body></html>";
        const Drawn drawn = draw(*this, "clip.html", page);
        const std::vector<PdfPath> background = filledIn(drawn.paths, green);
        ASSERT_EQ(background.size(), 1u) << c.clip;
        const double edge = 20 + c.inset, radius = 20 - c.inset;
        EXPECT_TRUE(background[0].hasCurve({edge, edge + radius}, {edge + radius, edge})) << c.clip;
    }
}

TEST_F(GyrCommand, RoundedBordersFollowTheCurveInTheirStyle)
{
    struct Case
    {
        const char* border;
        const char* paint;  // how the side is painted: filled rings or a stroke along the middle
        double inset;       // the curve that shows it, this far inside the border box
        double radius;      // with this radius
        double strokeWidth; // for a stroke
    };
    const Case cases[] = {
        {"3pt solid #FF0000", "f*", 0, 12, 0},
        // The ring stops at the padding edge, whose radius is the border's width shorter.
        {"3pt solid #FF0000", "f*", 3, 9, 0},
        // The inner of the double's lines lies between 4pt and 6pt in.
        {"6pt double #FF0000", "f*", 4, 8, 0},
        {"3pt dashed #FF0000", "S", 1.5, 10.5, 3},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(*this, "ring.fo", container(R"(kzn:border-radius="12pt")", "", c.border));
        // The border box is as wide as the border: it starts that far before the content, at the top of the region.
        const double width = c.border[0] - '0';
        const double left = 20 - width + c.inset, top = 20 + c.inset;
        bool found = false;
        for (const PdfPath& path : drawn.paths) {
            const bool red = c.paint == std::string("S") ? path.stroke == std::array<double, 3>{1, 0, 0}
                                                         : path.fill == std::array<double, 3>{1, 0, 0};
            if (path.paint != c.paint || !red || !path.hasCurve({left, top + c.radius}, {left + c.radius, top}))
                continue;
            found = true;
            if (c.strokeWidth > 0) {
                EXPECT_DOUBLE_EQ(path.lineWidth, c.strokeWidth) << c.border;
                EXPECT_TRUE(path.dashed) << c.border;
            }
        }
        EXPECT_TRUE(found) << c.border << " at " << c.inset;
    }
}

TEST_F(GyrCommand, AnOuterShadowLiesOutsideTheBorderBoxBelowTheBackground)
{
    struct Case
    {
        const char* attributes;
        PdfPoint shows;   // a point outside the box where the shadow shows
        PdfPoint outside; // a point beyond the shadow
        std::vector<std::pair<PdfPoint, PdfPoint>> curves;
    };
    const Case cases[] = {
        // The shadow runs from (22, 26) to (226, 90).
        {R"(kzn:box-shadow="4pt 6pt 0 #0000FF")", {224, 87}, {227, 87}, {}},
        // A spread grows the box, to (13, 15) and (227, 89); its square corners stay square, its round ones grow
        // round.
        {R"(kzn:box-shadow="0 0 0 5pt #0000FF")", {13.5, 15.5}, {12.5, 15.5}, {}},
        {R"(kzn:box-shadow="0 0 0 5pt #0000FF" kzn:border-radius="10pt")",
         {15, 50},
         {12.5, 50},
         {{{13, 30}, {28, 15}}}},
        // A negative spread shrinks it, to (29, 23) and (227, 81).
        {R"(kzn:box-shadow="8pt 0 0 -3pt #0000FF")", {226.5, 80.5}, {226.5, 81.5}, {}},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(*this, "shadow.fo", container(c.attributes));
        const std::vector<PdfPath> shadow = filledIn(drawn.paths, blue);
        ASSERT_EQ(shadow.size(), 1u) << c.attributes;
        EXPECT_TRUE(shadow[0].showsAt(c.shows)) << c.attributes;
        EXPECT_FALSE(shadow[0].showsAt(c.outside)) << c.attributes;
        // Never over the box, whose background is painted after it.
        EXPECT_FALSE(shadow[0].showsAt({120, 50})) << c.attributes;
        for (const auto& [from, to] : c.curves)
            EXPECT_TRUE(shadow[0].hasCurve(from, to)) << c.attributes;
        EXPECT_LT(firstIndexOf(drawn.paths, blue), firstIndexOf(drawn.paths, green)) << c.attributes;
    }
}

TEST_F(GyrCommand, ABlurredShadowFadesOverTwiceItsBlurInNestedOutlines)
{
    const Drawn drawn = draw(*this, "blur.fo", container(R"(kzn:box-shadow="20pt 0 6pt #0000FF")"));
    const std::vector<PdfPath> fade = filledIn(drawn.paths, blue);
    // Outlines three quarters of a point apart, over 12pt: from 5.625pt outside the moved box, its corners grown
    // round, to 5.625pt inside it, where they are square.
    ASSERT_EQ(fade.size(), 16u);
    EXPECT_TRUE(fade.front().hasCurve({38 - 5.625, 20}, {38, 20 - 5.625}));
    EXPECT_TRUE(fade.back().curves.empty());
    EXPECT_TRUE(fade.back().hasPoint({242 - 5.625, 84 - 5.625}));
    EXPECT_TRUE(fade.back().showsAt({236, 50}));
    EXPECT_FALSE(fade.back().showsAt({237, 50}));
    EXPECT_TRUE(fade.front().showsAt({247, 50}));
}

TEST_F(GyrCommand, AnInsetShadowLiesInsideThePaddingBoxOverTheBackgroundAndUnderTheBorder)
{
    const Drawn drawn = draw(*this, "inset.fo", container(R"(kzn:box-shadow="inset 3pt 3pt 0 2pt #0000FF")"));
    const std::vector<PdfPath> shadow = filledIn(drawn.paths, blue);
    ASSERT_EQ(shadow.size(), 1u);
    // The padding box, less the hole it leaves: the padding box shrunk by the spread and moved by the offsets.
    EXPECT_EQ(shadow[0].paint, "f*");
    EXPECT_TRUE(shadow[0].hasPoint({20 + 2 + 3, 22 + 2 + 3}));
    EXPECT_TRUE(shadow[0].hasPoint({220 - 2 + 3, 82 - 2 + 3}));
    EXPECT_GT(firstIndexOf(drawn.paths, blue), firstIndexOf(drawn.paths, green));
    EXPECT_LT(firstIndexOf(drawn.paths, blue), firstIndexOf(drawn.paths, red));
}

TEST_F(GyrCommand, TheFirstShadowListedLiesOnTop)
{
    const Drawn drawn = draw(*this, "layers.fo", container(R"(kzn:box-shadow="2pt 2pt 0 #0000FF, 4pt 4pt 0 yellow")"));
    EXPECT_EQ(filledIn(drawn.paths, blue).size(), 1u);
    EXPECT_EQ(filledIn(drawn.paths, yellow).size(), 1u);
    EXPECT_LT(firstIndexOf(drawn.paths, yellow), firstIndexOf(drawn.paths, blue));
}

TEST_F(GyrCommand, OutlinedTextIsStrokedOverItsGlyphsAndStaysText)
{
    struct Case
    {
        const char* stroke;
        bool stroked;
    };
    for (const Case& c : {Case{R"(kzn:text-stroke="1.5pt #0000FF")", true}, Case{"", false},
                          Case{R"(kzn:text-stroke="0pt #0000FF")", false}}) {
        const std::string document = container(std::string(c.stroke) + R"( font-size="20pt")", "Outlined");
        const fs::path input = write("stroke.fo", document);
        const fs::path output = folder / "stroke.pdf";
        ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
        int strokes = 0;
        for (const PdfPath& path : pdfPaths(output.string())) {
            if (path.paint != "S")
                continue;
            ++strokes;
            EXPECT_EQ(path.stroke, blue);
            EXPECT_DOUBLE_EQ(path.lineWidth, 1.5);
            // The outlines of the glyphs, inside the container.
            EXPECT_GT(path.curves.size(), 8u);
        }
        EXPECT_EQ(strokes > 0, c.stroked) << c.stroke;
        EXPECT_EQ(pageWords(output.string()), std::vector<std::vector<std::string>>{{"Outlined"}}) << c.stroke;
    }
}

TEST_F(GyrCommand, ASideDrawnInPartsPaintsOnlyItsDrawnStretches)
{
    struct Case
    {
        const char* parts;
        std::vector<double> shown;  // places along the top side, which runs from 18 to 222, where it shows
        std::vector<double> hidden; // and where it does not
    };
    const Case cases[] = {
        // 20pt drawn, 10pt not, the rest drawn.
        {R"(kzn:border-clip-top="20pt 10pt")", {19, 37, 49, 221}, {39, 47}},
        // Plain numbers are widths of the border: 10pt, then 6pt.
        {R"(kzn:border-clip-top="5 3")", {19, 27, 35, 221}, {29, 33}},
        {R"x(kzn:border-clip-top="repeat(10pt 10pt)")x", {19, 27, 39, 47}, {29, 37, 49}},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(*this, "parts.fo", container(c.parts));
        const std::vector<PdfPath> border = filledIn(drawn.paths, red);
        const auto showsAt = [&border](double x) {
            return std::any_of(border.begin(), border.end(), [x](const PdfPath& p) { return p.showsAt({x, 21}); });
        };
        for (double x : c.shown)
            EXPECT_TRUE(showsAt(x)) << c.parts << " at " << x;
        for (double x : c.hidden)
            EXPECT_FALSE(showsAt(x)) << c.parts << " at " << x;
        // The other sides are whole.
        EXPECT_TRUE(std::any_of(border.begin(), border.end(), [](const PdfPath& p) { return p.showsAt({221, 50}); }));
    }
}

TEST_F(GyrCommand, ACollapsedTableRoundsItsCornersInItsCornerCells)
{
    const std::string table = onOnePage(
        R"(<fo:table border-collapse="collapse" border="3pt solid #0000FF" kzn:border-radius="12pt" width="120pt">)"
        R"(<fo:table-body><fo:table-row height="30pt"><fo:table-cell border="1pt solid #FF0000"><fo:block/>)"
        R"(</fo:table-cell><fo:table-cell border="1pt solid #FF0000"><fo:block/></fo:table-cell></fo:table-row>)"
        R"(</fo:table-body></fo:table>)");
    const Drawn drawn = draw(*this, "collapsed.fo", table);
    const std::vector<PdfPath> border = filledIn(drawn.paths, blue);
    const auto shows = [&border](PdfPoint point) {
        return std::any_of(border.begin(), border.end(), [point](const PdfPath& p) { return p.showsAt(point); });
    };
    // The collapsed border is centred on the table's edge at (20, 20): its outer edge lies at 18.5, where the
    // corner's curve of 12pt starts, and the ring is 3pt deep. The square corner is left out, the curve is drawn.
    EXPECT_TRUE(anyHasCurve(border, {18.5, 30.5}, {30.5, 18.5}));
    EXPECT_FALSE(shows({19, 19}));
    EXPECT_TRUE(shows({30.5 - 10.5 / std::numbers::sqrt2, 30.5 - 10.5 / std::numbers::sqrt2}));
    // Along the edges the straight bands still show.
    EXPECT_TRUE(shows({60, 20}));
    EXPECT_TRUE(shows({20, 40}));
    // Only the table's corners are round: the cells meet in a straight red border.
    for (const PdfPath& path : filledIn(drawn.paths, red))
        EXPECT_TRUE(path.curves.empty());
}

TEST_F(GyrCommand, TheEdgeOfACollapsedTableRunsOnPastItsMiddleCellsIntoItsRoundedCorners)
{
    // Three 40pt cells: the middle one's stretch of the table's bottom edge, at y 50, is painted before the corner
    // cell after it clips its bands to its rounded corner, and must not fall under that clip.
    const std::string table = onOnePage(
        R"(<fo:table border-collapse="collapse" border="3pt solid #0000FF" kzn:border-radius="12pt" width="120pt" )"
        R"(table-layout="fixed"><fo:table-column column-width="40pt" number-columns-repeated="3"/>)"
        R"(<fo:table-body><fo:table-row height="30pt"><fo:table-cell><fo:block/></fo:table-cell>)"
        R"(<fo:table-cell><fo:block/></fo:table-cell><fo:table-cell><fo:block/></fo:table-cell></fo:table-row>)"
        R"(</fo:table-body></fo:table>)");
    const Drawn drawn = draw(*this, "edge.fo", table);
    const std::vector<PdfPath> border = filledIn(drawn.paths, blue);
    const auto shows = [&border](PdfPoint point) {
        return std::any_of(border.begin(), border.end(), [point](const PdfPath& p) { return p.showsAt(point); });
    };
    EXPECT_TRUE(shows({80, 20}));
    EXPECT_TRUE(shows({80, 50}));
    EXPECT_TRUE(shows({100, 50}));
    EXPECT_TRUE(shows({125, 50}));
}

TEST_F(GyrCommand, DiagonalBordersCrossTheBorderBoxFromCornerToCorner)
{
    // The border box runs from (18, 20) to (222, 84), its padding box from (20, 22) to (220, 82).
    struct Case
    {
        const char* attributes;
        PdfPoint on;     // a point on the line
        PdfPoint corner; // on it too, in the border beside the corner where it starts
        PdfPoint off;    // off it
    };
    const Case cases[] = {
        {R"(kzn:diagonal-border-style="solid" kzn:diagonal-border-width="2pt" kzn:diagonal-border-color="#0000FF")",
         {70, 36.3},
         {19, 20.3},
         {170, 36.3}},
        {R"(kzn:reverse-diagonal-border-style="solid" kzn:reverse-diagonal-border-width="2pt" color="#0000FF")",
         {170, 36.3},
         {221, 20.3},
         {70, 36.3}},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(*this, "diagonal.fo", container(c.attributes));
        const std::vector<PdfPath> line = filledIn(drawn.paths, blue);
        ASSERT_EQ(line.size(), 1u) << c.attributes;
        EXPECT_TRUE(line[0].showsAt(c.on)) << c.attributes;
        EXPECT_TRUE(line[0].showsAt({120, 52})) << c.attributes;
        EXPECT_TRUE(line[0].showsAt(c.corner)) << c.attributes;
        EXPECT_FALSE(line[0].showsAt(c.off)) << c.attributes;
        // Its ends are cut at the border box: the band, square across the line, reaches past the box's sides.
        EXPECT_FALSE(line[0].showsAt({17.75, 20.85})) << c.attributes;
        EXPECT_FALSE(line[0].showsAt({222.25, 20.85})) << c.attributes;
    }
}

TEST_F(GyrCommand, TextShadowsArePaintedUnderTheTextAndAreNoText)
{
    struct Case
    {
        const char* attributes;
        std::array<double, 3> colour;
        std::size_t fills;          // the outlines of the fade, or one
        std::vector<double> widths; // the strokes that reach beyond the glyphs, from the outermost in
    };
    const Case cases[] = {
        {R"(text-shadow="2pt 3pt #0000FF")", blue, 1, {}},
        // Without a colour of its own, the shadow takes the text's.
        {R"(text-shadow="2pt 3pt" color="#FF0000")", red, 1, {}},
        // A blur of 4pt fades over eight outlines a point apart, four of them beyond the glyphs.
        {R"(text-shadow="0 0 4pt #0000FF")", blue, 8, {7, 5, 3, 1}},
    };
    for (const Case& c : cases) {
        const std::string document =
            container(std::string(c.attributes) + R"( font-size="20pt")", "Shadow", "2pt solid #000000");
        const fs::path input = write("shadow.fo", document);
        const fs::path output = folder / "shadow.pdf";
        ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
        const std::vector<PdfPath> paths = pdfPaths(output.string());
        const std::vector<PdfPath> fills = filledIn(paths, c.colour);
        ASSERT_EQ(fills.size(), c.fills) << c.attributes;
        // The glyphs' outlines, moved by the offsets.
        EXPECT_GT(fills.front().curves.size(), 8u) << c.attributes;
        std::vector<double> widths;
        for (const PdfPath& path : paths)
            if (path.paint == "S" && path.stroke == c.colour)
                widths.push_back(path.lineWidth);
        EXPECT_EQ(widths, c.widths) << c.attributes;
        EXPECT_EQ(pageWords(output.string()), std::vector<std::vector<std::string>>{{"Shadow"}}) << c.attributes;
    }
}

// A shadowed word after plain words of a line lies under that word alone, and the line's text still reads in order.
TEST_F(GyrCommand, ATextShadowLiesUnderItsOwnWordsOnly)
{
    const std::string document = container(
        R"(font-size="20pt")", R"(Plain words <fo:inline text-shadow="2pt 3pt #0000FF">Shadow</fo:inline> plain)",
        "2pt solid #000000");
    const fs::path input = write("shadowed-word.fo", document);
    const fs::path output = folder / "shadowed-word.pdf";
    ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
    const std::vector<PdfPath> shadow = filledIn(pdfPaths(output.string()), blue);
    ASSERT_EQ(shadow.size(), 1u);
    double left = 1e9, right = -1e9;
    for (const PdfPoint& point : shadow[0].points)
        left = std::min(left, point.x), right = std::max(right, point.x);
    // "Plain words " takes a good 100pt from the content's start at 20pt; the shadowed word is shorter than that.
    EXPECT_GT(left, 100.0);
    EXPECT_LT(right - left, 90.0);
    EXPECT_EQ(pageWords(output.string()),
              (std::vector<std::vector<std::string>>{{"Plain", "words", "Shadow", "plain"}}));
}

// The middle of what the paths cover, from the ends of their segments.
PdfPoint middleOf(const std::vector<PdfPath>& paths)
{
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const PdfPath& path : paths)
        for (const PdfPoint& point : path.points) {
            left = std::min(left, point.x), right = std::max(right, point.x);
            top = std::min(top, point.y), bottom = std::max(bottom, point.y);
        }
    return {(left + right) / 2, (top + bottom) / 2};
}

// The offsets of a text shadow lie across and down the page also where vertical text turns its glyphs sideways.
// Mended: they were taken in the frame of the turned glyphs, so the shadow of a sideways run moved down the line
// for an offset to the right.
TEST_F(GyrCommand, TheOffsetsOfATextShadowStayThoseOfThePageWhereGlyphsAreTurned)
{
    const auto shadowAt = [this](const std::string& offsets) {
        const std::string document =
            container(R"(writing-mode="tb-rl" font-size="20pt" text-shadow=")" + offsets + R"( #0000FF")", "Shadow",
                      "2pt solid #000000");
        return middleOf(filledIn(draw(*this, "sideways.fo", document).paths, blue));
    };
    const PdfPoint still = shadowAt("0 0"), moved = shadowAt("4pt 0");
    EXPECT_NEAR(moved.x - still.x, 4.0, 0.01);
    EXPECT_NEAR(moved.y - still.y, 0.0, 0.01);
}

} // namespace
