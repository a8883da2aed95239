// The running content amount of a flow: open, content and close items of the blocks stacked in it.
#include "StackingFixture.h"
#include "areas/EllipsingTextArea.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

TEST_F(StackingTest, ABlockTakesItsSpacesAndContentAndStoresWhereItsContentStarts)
{
    BlockArea* paragraph = block(flow.get(), 6.0f, 4.0f);
    flow->addOpenItem(paragraph);
    EXPECT_FLOAT_EQ(paragraph->getPositionRange().value, 6.0f);

    BlockArea* line = block(paragraph);
    line->setFlag(AreaFlag::FixedBPDim);
    line->setBPDimRange(QmLengthRange::fixed(12.0f));
    flow->addOpenItem(line); // as a line's begin does
    flow->addContentItem(line);
    EXPECT_FLOAT_EQ(amount().value, 18.0f);

    flow->addCloseItem(paragraph, false);
    EXPECT_FLOAT_EQ(paragraph->getBPDimRange().value, 12.0f);
    EXPECT_FLOAT_EQ(amount().value, 22.0f);
    EXPECT_FLOAT_EQ(amount().optimum, 22.0f);
}

TEST_F(StackingTest, ABlockWhoseContentEndsAboveItsStartKeepsNoNegativeExtent)
{
    BlockArea* paragraph = block(flow.get(), 10.0f, 2.0f);
    flow->addOpenItem(paragraph);
    BlockArea* pullBack = block(paragraph);
    pullBack->setFlag(AreaFlag::FixedBPDim);
    pullBack->setBPDimRange(QmLengthRange::fixed(-8.0f));
    flow->addOpenItem(pullBack);
    flow->addContentItem(pullBack);
    flow->addCloseItem(paragraph, false);

    EXPECT_FLOAT_EQ(paragraph->getBPDimRange().value, 0.0f);
    EXPECT_FLOAT_EQ(amount().value, 12.0f); // its start, nothing, then its space after
}

TEST_F(StackingTest, ABlockOfGivenDimensionKeepsItAtItsClose)
{
    BlockArea* container = block(flow.get(), 0.0f, 3.0f);
    container->setFlag(AreaFlag::FixedBPDim);
    container->setBPDimRange(QmLengthRange::fixed(50.0f));
    flow->addOpenItem(container);
    BlockArea* inner = block(container);
    inner->setFlag(AreaFlag::FixedBPDim);
    inner->setBPDimRange(QmLengthRange::fixed(80.0f));
    flow->addOpenItem(inner);
    flow->addContentItem(inner);
    flow->addCloseItem(container, false);

    EXPECT_FLOAT_EQ(container->getBPDimRange().value, 50.0f);
    EXPECT_FLOAT_EQ(amount().value, 53.0f);
}

TEST_F(StackingTest, AnAutoComponentOfTheAmountStaysAuto)
{
    for (int i = 0; i < 3; ++i) {
        BlockArea* paragraph = block(flow.get(), 5.0f, 5.0f);
        flow->addOpenItem(paragraph);
        // Space resolution lays the first block out from the flow's start; an auto maximum then survives the
        // normalised extents of the blocks (an auto minimum would not).
        if (i == 0)
            flow->contentAmount().maximum = ZuLength::autoLength();
        flow->addCloseItem(paragraph, false);
    }
    EXPECT_TRUE(std::isnan(amount().maximum));
    EXPECT_FLOAT_EQ(amount().value, 30.0f);
}

TEST_F(StackingTest, AnEllipsisLineNeitherMovesTheAmountNorGetsAPosition)
{
    auto ellipsis = ZuCommonNS::makeZu<EllipsingTextArea>(document.get(), nullptr);
    flow->appendChild(ellipsis.get());
    ellipsis->setBPDimRange(QmLengthRange::fixed(12.0f));
    ellipsis->setPositionRange(QmLengthRange::fixed(-1.0f));
    flow->addOpenItem(ellipsis.get());
    flow->addContentItem(ellipsis.get());
    flow->addCloseItem(ellipsis.get(), false);

    EXPECT_TRUE(amount().isAllZero());
    EXPECT_FLOAT_EQ(ellipsis->getPositionRange().value, -1.0f);
}

TEST_F(StackingTest, ASnappedLineOpensOnTheGridOnlyWhereTheFlowHasOne)
{
    auto region = ZuCommonNS::makeZu<GridRootProbe>(document.get());
    region->reference = true;
    region->setTrait(fp::line_grid_mode, ZuValue(ZuName(name::new_)));
    region->setTrait(fp::line_height, ZuValue(ZuLength(12.0f)));
    region->appendChild(flow.get());
    struct Case
    {
        ZuName displayAlign;
        ZuName lineSnap;
        float opensAt; // where the line and the paragraph it starts begin once the line's edge is snapped
    };
    const Case cases[] = {
        {name::auto_, name::baseline, 12.0f}, // its edge at 5 goes on to the grid line at 12
        {name::auto_, name::none, 5.0f},      // a line that does not snap stays put
        {name::center, name::baseline, 5.0f}, // an aligned flow has no grid
    };
    for (const Case& c : cases) {
        flow->setTrait(fp::display_align, ZuValue(c.displayAlign));
        flow->contentAmount() = QmLengthRange::fixed(0.0f);
        BlockArea* first = block(flow.get());
        flow->addOpenItem(first);
        flow->addCloseItem(first, false);
        BlockArea* paragraph = block(flow.get(), 5.0f);
        flow->addOpenItem(paragraph);
        auto line = ZuCommonNS::makeZu<LineArea>(document.get(), nullptr);
        paragraph->appendChild(line.get());
        line->setTrait(fp::line_snap, ZuValue(c.lineSnap));
        flow->addOpenItem(line.get());
        EXPECT_FLOAT_EQ(line->getPositionRange().value, c.opensAt) << c.displayAlign << " " << c.lineSnap;
        EXPECT_FLOAT_EQ(line->getOpenGridOffset(), c.opensAt - 5.0f);
        EXPECT_FLOAT_EQ(paragraph->getPositionRange().value, c.opensAt); // it starts with the line
        EXPECT_FLOAT_EQ(amount().value, c.opensAt);
        flow->removeChild(first);
        flow->removeChild(paragraph);
    }
    region->removeChild(flow.get());
}

TEST(LineGrid, ABaselineGoesToTheFirstGridLineItDoesNotPass)
{
    struct Case
    {
        float baseline, firstLine, distance, expected;
    };
    const Case cases[] = {
        {30.0f, 10.0f, 12.0f, 34.0f}, // two steps and a part: the third line
        {34.0f, 10.0f, 12.0f, 34.0f}, // on a line already
        {5.0f, 10.0f, 12.0f, 10.0f},  // above the first line
        {1.0e6f, 0.0f, 0.5f, 1.0e6f}, // far down a fine grid, without stepping line by line
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FlowReferenceArea::gridLineReaching(c.baseline, c.firstLine, c.distance), c.expected)
            << c.baseline << " " << c.distance;
}

TEST(LineGrid, AGridWithoutALineDistanceHasNoLineToGoTo)
{
    // A zero line height on a grid once stepped for ever towards the baseline.
    for (float distance : {0.0f, -12.0f, 0.001f, float(ZuLength::autoLength())})
        EXPECT_TRUE(std::isnan(FlowReferenceArea::gridLineReaching(30.0f, 10.0f, distance))) << distance;
    EXPECT_TRUE(std::isnan(FlowReferenceArea::gridLineReaching(ZuLength::autoLength(), 10.0f, 12.0f)));
}

TEST(LineGrid, FarDownAFineGridTheLineIsStillFound)
{
    // In float steps the line stopped below this baseline, and adding one line distance no longer moved it.
    const ZuLength line = FlowReferenceArea::gridLineReaching(15791502.0f, 0.968347967f, 0.169995144f);
    EXPECT_NEAR(float(line), 15791502.0f, 2.0f);
}

} // namespace
} // namespace GyrEngine::testing
