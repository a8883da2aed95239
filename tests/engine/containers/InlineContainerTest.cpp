// Inline containers: a viewport on the line whose flow stacks the container's blocks, sized by the container's
// dimensions along its content's directions or by its content.
#include "ContainerFixture.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The parse result is stored beside the viewport pointer that was found by formatting it. The
// pointer stays null when formatting yields no page, so tests assert it before reading through it.
struct FormattedContainer
{
    ParsedFO parsed;
    InlineViewportArea* viewport = nullptr;
    std::vector<ZuError> errors;
};

// Both strings are pasted unescaped into the markup, so each must be well-formed where it lands:
// attributes inside the start tag, content between the tags. The words around the container give
// its line text on either side, which a test can look for.
FormattedContainer formatContainer(const std::string& attributes, const std::string& content)
{
    FormattedContainer result{parseFO(pageDocument("<fo:block>Pre <fo:inline-container " + attributes + ">" + content +
                                                   "</fo:inline-container> Post</fo:block>")),
                              nullptr,
                              {}};
    // Formatting runs on the copy held in the result, and its errors land there too, apart from
    // those the parse keeps itself.
    std::vector<PageViewportArea*> pages = formatPages(result.parsed, &result.errors);
    if (!pages.empty())
        result.viewport = zu_cast<InlineViewportArea>(firstAreaNamed(pages[0], name::InlineViewport));
    return result;
}

// Two lines of 20pt each, so a container fitted to this content is 40pt high.
const std::string twoLines =
    R"(<fo:block line-height="20pt">one</fo:block><fo:block line-height="20pt">two</fo:block>)";

// Gathers the codes from formatting first, then those from the parse, so a test finds a code
// whichever of the two stages reported it.
std::vector<std::uint32_t> codesOf(FormattedContainer& container)
{
    std::vector<std::uint32_t> codes;
    for (const ZuError& error : container.errors)
        codes.push_back(error.getCode());
    for (const ZuError& error : container.parsed.takeErrors())
        codes.push_back(error.getCode());
    return codes;
}

} // namespace

TEST(InlineContainers, AnOpenHeightIsTheContentsAndAGivenWidthStays)
{
    // The two 40s checked below have different sources: the width is the attribute, the height is
    // the content's two 20pt lines.
    FormattedContainer c = formatContainer(R"(width="40pt")", twoLines);
    ASSERT_NE(c.viewport, nullptr);
    EXPECT_FLOAT_EQ(c.viewport->getIPDimRange().value, 40.0f);
    EXPECT_FLOAT_EQ(c.viewport->getBPDimRange().value, 40.0f);
    EXPECT_TRUE(c.viewport->isUnbreakable());
    // The viewport's flow holds the blocks, on one line of the paragraph.
    Area* flow = c.viewport->getFirstChildArea();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->isFlowReferenceArea());
    EXPECT_EQ(areasNamed(flow, name::Block).size(), 2u);
    EXPECT_NE(c.viewport->getContainingLineArea(), nullptr);
}

TEST(InlineContainers, AQuarterTurnSwapsTheDimensions)
{
    // After a 90 degree turn the content's lines run along the container's height, so the inline
    // dimension is the 30pt height and the block dimension the 40pt width. The two lengths differ,
    // so an unswapped pair would fail. Both are given, hence both are flagged as fixed.
    FormattedContainer c = formatContainer(R"(reference-orientation="90" width="40pt" height="30pt")", twoLines);
    ASSERT_NE(c.viewport, nullptr);
    EXPECT_FLOAT_EQ(c.viewport->getIPDimRange().value, 30.0f);
    EXPECT_FLOAT_EQ(c.viewport->getBPDimRange().value, 40.0f);
    EXPECT_TRUE(c.viewport->hasFlag(AreaFlag::FixedIPDim));
    EXPECT_TRUE(c.viewport->hasFlag(AreaFlag::FixedBPDim));
}

TEST(InlineContainers, TextDirectlyInsideIsRefused)
{
    FormattedContainer c = formatContainer(R"(width="40pt")", "loose text");
    // The code is searched for among all those reported, so further errors beside it do not fail
    // the test.
    const std::vector<std::uint32_t> codes = codesOf(c);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 10760u), codes.end());
}

TEST(InlineContainers, TheParagraphsLineGoesOnAfterTheContainer)
{
    // The container's blocks have lines of their own; the text after it still joins the line it stands on.
    FormattedContainer c = formatContainer(R"(width="40pt")", twoLines);
    ASSERT_NE(c.viewport, nullptr);
    Area* line = c.viewport->getContainingLineArea();
    ASSERT_NE(line, nullptr);
    std::string text;
    // Only direct children of the line are read and the viewport is skipped, so the words found
    // must stand on the very line that holds the container.
    for (Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child != c.viewport)
            text += utf8(child->getText());
    EXPECT_NE(text.find("Pre"), std::string::npos);
    EXPECT_NE(text.find("Post"), std::string::npos);
    // An open width is the line's.
    FormattedContainer open = formatContainer("", twoLines);
    ASSERT_NE(open.viewport, nullptr);
    // Only bounds are checked: the width may reach that of the line but not pass it, and must not
    // collapse to zero.
    EXPECT_LE(open.viewport->getIPDimRange().value, open.viewport->getContainingLineArea()->getIPDimRange().value);
    EXPECT_GT(open.viewport->getIPDimRange().value, 0.0f);
}

TEST(InlineContainers, BorderBoxSizingTakesOutPaddingButNeverGoesBelowTheTolerance)
{
    struct Case
    {
        const char* padding;
        float width;
    };
    const float tolerance = ZuCommonNS::ZuLength::tolerance();
    // Padding counts on both sides: 50 - 2 * 10 leaves 30pt, while 50 - 2 * 30 would be -10pt and
    // is held at the tolerance instead.
    for (const Case& k : {Case{"10pt", 30.0f}, Case{"30pt", tolerance}}) {
        FormattedContainer c = formatContainer(
            std::string(R"(kzn:box-sizing="border-box" width="50pt" padding=")") + k.padding + "\"", twoLines);
        ASSERT_NE(c.viewport, nullptr) << k.padding;
        EXPECT_NEAR(c.viewport->getIPDimRange().value, k.width, 1e-4f) << k.padding;
    }
}
