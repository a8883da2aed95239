// fo:scaling-value-citation shows the scale at which the graphic its ref-id names was placed.
#include "AreaText.h"
#include "GraphicFixture.h"
#include "engine/Errors.h"
#include "fotree/elements/FOScalingValueCitation.h"

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The text of the inline area the citation made.
std::string citationText(const FormattedGraphics& f)
{
    for (PageViewportArea* page : f.pages)
        for (Area* area : areasNamed(page, name::Inline))
            if (area->getFObject() && area->getFObject()->getFOName() == name::scaling_value_citation)
                return lineText(area);
    return "(none)";
}

TEST(ScalingValueCitation, ShowsTheScaleOfTheGraphic)
{
    struct Case
    {
        const char* citation;
        std::string shown;
    };
    // The graphic is shown at half its width and its height.
    const Case cases[] = {
        {R"(<fo:scaling-value-citation ref-id="pic"/>)", "50"},
        {R"(<fo:scaling-value-citation ref-id="pic" intrinsic-scale-value="50%"/>)", "100"},
        {R"(<fo:scaling-value-citation ref-id="pic" scale-option="height"/>)", "50"},
        {R"(<fo:scaling-value-citation ref-id="text"/>)", ""}, // a blank, which the line end takes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.citation);
        const auto f = formatGraphics(graphic(svgImage(100, 50), R"(id="pic" content-width="50pt")") +
                                      R"(<fo:inline id="text">x</fo:inline> )" + c.citation);
        EXPECT_EQ(citationText(f), c.shown);
    }
    const auto refused =
        formatGraphics(R"(<fo:inline id="text">x</fo:inline><fo:scaling-value-citation ref-id="text"/>)");
    EXPECT_TRUE(refused.reported(std::uint32_t(QmEngineErrorCode::InvalidRefId)));
}

// It waits with "100" until the graphic is laid out, then shows its scale.
TEST(ScalingValueCitation, ACitationBeforeItsGraphicIsCorrectedOnceItIsLaidOut)
{
    const auto f = formatGraphics(R"(<fo:scaling-value-citation ref-id="later"/> )" +
                                  graphic(svgImage(100, 50), R"(id="later" content-width="50pt")"));
    EXPECT_EQ(citationText(f), "50");
}

TEST(ScalingValueCitation, TheValueRoundsHalfAwayFromZero)
{
    EXPECT_EQ(FOScalingValueCitation::scaleValue(0.12345f, 1, false, 1), 12);
    EXPECT_EQ(FOScalingValueCitation::scaleValue(0.125f, 1, false, 1), 13);
    EXPECT_EQ(FOScalingValueCitation::scaleValue(1, 0.5f, true, NAN), 50);
    EXPECT_EQ(FOScalingValueCitation::scaleValue(0.5f, 1, false, 0), 50);
}

} // namespace
