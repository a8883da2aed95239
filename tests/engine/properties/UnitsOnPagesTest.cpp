// Viewport and grid units in a formatted document: the viewport units measure the page's main region (the page
// when asked, or when the option says so), grid units the reference area the object is laid out in.
#include "../containers/ContainerFixture.h"
#include "common/ZuNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Pages of 300 by 400 points, 20pt margins; the body leaves 30pt more at its start and 40pt at its top, so the
// page's content is 260 by 360 and the main region 230 by 320. `sequenceAttributes` go on the master and the
// sequence both.
std::string marginedPage(const std::string& content, const std::string& sequenceAttributes = "")
{
    return std::string("<fo:root") + foNamespaces +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="300pt" )"
           R"(page-height="400pt" margin="20pt" )" +
           sequenceAttributes +
           R"(><fo:region-body margin-left="30pt" margin-top="40pt"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A" )" +
           sequenceAttributes + R"(><fo:flow flow-name="xsl-region-body">)" + content +
           "</fo:flow></fo:page-sequence></fo:root>";
}

struct Sized
{
    float width, height;
};

// The first block viewport of a document whose flow holds one block container with `attributes`.
Sized containerSize(const std::string& attributes, int unitsMode = -1, const std::string& sequenceAttributes = "")
{
    ParsedFO parsed = parseFO(marginedPage(
        "<fo:block-container " + attributes + "><fo:block>x</fo:block></fo:block-container>", sequenceAttributes));
    if (unitsMode >= 0)
        parsed.formatter->getSettings()->getFormatterSettings()->members().viewportLengthUnitsMode = unitsMode;
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    const Area* viewport = pages.empty() ? nullptr : firstAreaNamed(pages[0], name::BlockViewport);
    if (!viewport)
        return {-1.0f, -1.0f};
    return {float(viewport->getIPDimRange().value), float(viewport->getBPDimRange().value)};
}

TEST(UnitsOnPages, ViewportUnitsMeasureTheMainRegionOrThePage)
{
    const struct
    {
        const char* attributes;
        float width, height;
    } cases[] = {
        {R"(width="50vw" height="25vh")", 115.0f, 80.0f},
        {R"(width="50pgvw" height="25pgvh")", 130.0f, 90.0f},
        {R"(width="20vmin" height="10vmax")", 46.0f, 32.0f},
    };
    for (const auto& c : cases) {
        const Sized size = containerSize(c.attributes);
        EXPECT_NEAR(size.width, c.width, 0.01f) << c.attributes;
        EXPECT_NEAR(size.height, c.height, 0.01f) << c.attributes;
    }
    // An older units mode sends the standard units to the page too.
    EXPECT_NEAR(containerSize(R"(width="50vw")", 5).width, 130.0f, 0.01f);
}

// In tb-rl the region's inline extent is its height: vw still takes the width across it, and the container's
// width is its block extent.
TEST(UnitsOnPages, InVerticalWritingTheViewportIsMeasuredAcross)
{
    const Sized size = containerSize(R"(width="50vw")", -1, R"(writing-mode="tb-rl")");
    EXPECT_NEAR(size.height, 115.0f, 0.01f);
}

TEST(UnitsOnPages, GridUnitsMeasureTheEnclosingReferenceArea)
{
    const Sized size = containerSize(R"(width="0.5gr" height="0.25gr")");
    EXPECT_NEAR(size.width, 115.0f, 0.01f);
    EXPECT_NEAR(size.height, 80.0f, 0.01f);
}

} // namespace
} // namespace GyrEngine::testing
