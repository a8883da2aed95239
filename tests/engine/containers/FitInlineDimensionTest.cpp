// Shrink-to-fit: a flow of open width takes the width its content needs.
#include "../areas/AreaGeometryFixture.h"
#include "ContainerFixture.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

using FitInlineDimension = AreaGeometryTest;

TEST_F(FitInlineDimension, AFlowWithoutFinishedContentNeedsNoWidth)
{
    auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    flow->setIPDim(100.0f);
    EXPECT_FLOAT_EQ(flow->getFitIPDim(), 0.0f);
}

// An inline container of open width is as wide as its widest line; Liberation Mono at 10pt sets 6pt a letter.
TEST(FitInlineDimensionInDocuments, AnInlineContainerOfOpenWidthIsAsWideAsItsWidestLine)
{
    ParsedFO parsed = parseFO(pageDocument(R"(<fo:block font-family="Liberation Mono" font-size="10pt">a )"
                                           R"(<fo:inline-container><fo:block>abc</fo:block>)"
                                           R"(<fo:block>abcdef</fo:block></fo:inline-container> b</fo:block>)"));
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_FALSE(pages.empty());
    auto* viewport = zu_cast<InlineViewportArea>(firstAreaNamed(pages[0], name::InlineViewport));
    ASSERT_NE(viewport, nullptr);
    auto* flow = zu_cast<FlowReferenceArea>(viewport->getFirstChildArea());
    ASSERT_NE(flow, nullptr);
    EXPECT_NEAR(flow->getIPDimRange().value, 36.0f, 0.05f);
    EXPECT_TRUE(flow->getIPDimRange().isExact());
    EXPECT_NEAR(viewport->getIPDimRange().value, 36.0f, 0.05f);
    // The lines were laid out again at the new width: none is wider than the flow.
    for (Area* line : areasNamed(flow, name::Line))
        EXPECT_LE(line->getIPDimRange().value, 36.05f);
}

// A viewport given only one limit of its width is laid out as one of open width, within that limit: an inline
// container fitted to its lines, a block container as wide as the room it stands in (300pt here).
TEST(FitInlineDimensionInDocuments, AViewportGivenOnlyOneWidthLimitIsOfOpenWidthWithinIt)
{
    const struct
    {
        const char* element;
        const char* attributes;
        float width;
        std::size_t lines;
    } cases[] = {
        {"inline-container", R"(inline-progression-dimension.maximum="100pt")", 60.0f, 1},
        {"inline-container", R"(inline-progression-dimension.maximum="40pt")", 36.0f, 2},
        {"inline-container", R"(inline-progression-dimension.minimum="80pt")", 80.0f, 1},
        {"block-container", R"(inline-progression-dimension.maximum="100pt")", 100.0f, 1},
        {"block-container",
         R"(inline-progression-dimension.maximum="100pt" inline-progression-dimension.optimum="auto")", 100.0f, 1},
        {"block-container", R"(inline-progression-dimension.minimum="50pt")", 300.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
        const std::string element = std::string("fo:") + c.element;
        ParsedFO parsed =
            parseFO(pageDocument(R"(<fo:block font-family="Liberation Mono" font-size="10pt">a <)" + element + " " +
                                 c.attributes + "><fo:block>abc abcdef</fo:block></" + element + "> b</fo:block>"));
        std::vector<ZuError> errors;
        std::vector<PageViewportArea*> pages = formatPages(parsed, &errors);
        ASSERT_FALSE(pages.empty());
        Area* viewport = firstAreaNamed(pages[0], std::string(c.element) == "inline-container" ? name::InlineViewport
                                                                                               : name::BlockViewport);
        ASSERT_NE(viewport, nullptr);
        Area* flow = viewport->getFirstChildArea();
        ASSERT_NE(flow, nullptr);
        EXPECT_NEAR(viewport->getIPDimRange().value, c.width, 0.05f);
        EXPECT_NEAR(flow->getIPDimRange().value, c.width, 0.05f);
        EXPECT_EQ(areasNamed(flow, name::Line).size(), c.lines);
        EXPECT_TRUE(errors.empty()) << "nothing overflows";
    }
}
