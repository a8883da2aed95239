// The measures of a flow that its break search reads: the room of floats at the after edge and the reach of the
// relative floats placed in it.
#include "FlowBreakFixture.h"
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuDocument.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

struct FlowMeasuresTest : ::testing::Test
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<FlowReferenceArea> flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);

    // A relative float in the flow, at `before` and `extent` long.
    RelativeFloatArea* relativeFloat(float before, float extent)
    {
        auto area = ZuCommonNS::makeZu<RelativeFloatArea>(document.get(), nullptr);
        area->setPosition(QmSide(QmSide_before), before);
        area->setBPDimRange(QmLengthRange::fixed(extent));
        flow->appendChild(area.get());
        return area.get();
    }
};

TEST_F(FlowMeasuresTest, AFlowWithoutAbsoluteFloatsHasNoFloatAmount)
{
    flow->setBPDimRange(QmLengthRange::fixed(200.0f));
    relativeFloat(150.0f, 40.0f);
    EXPECT_FLOAT_EQ(flow->getFloatAmount(nullptr, false), 0.0f);
    EXPECT_FLOAT_EQ(flow->getFloatAmount(flow->getFirstChildArea(), true), 0.0f);
}

TEST_F(FlowMeasuresTest, SideFloatsReachToTheFurthestEndLessTheAlignmentOffset)
{
    EXPECT_FLOAT_EQ(flow->getSideFloatAfterPosMax(nullptr, false), 0.0f);
    relativeFloat(10.0f, 20.0f);
    relativeFloat(5.0f, 50.0f);
    relativeFloat(ZuLength::autoLength(), 500.0f); // not placed yet: not measured
    EXPECT_FLOAT_EQ(flow->getSideFloatAfterPosMax(nullptr, false), 55.0f);

    flow->setContentAlignOffset(15.0f);
    EXPECT_FLOAT_EQ(flow->getSideFloatAfterPosMax(nullptr, false), 40.0f);
}

TEST_F(FlowMeasuresTest, AFloatMadeAgainEndsTheMeasurement)
{
    relativeFloat(0.0f, 30.0f);
    relativeFloat(0.0f, 90.0f)->setRemade(true);
    relativeFloat(0.0f, 120.0f);
    EXPECT_FLOAT_EQ(flow->getSideFloatAfterPosMax(nullptr, false), 30.0f);
}

TEST_F(FlowMeasuresTest, AnEmptyFlowHasNoBreakAndNoHardBreak)
{
    BreakCondition condition;
    EXPECT_EQ(flow->getFirstBreakablePosArea(), nullptr);
    EXPECT_FALSE(flow->checkFlowReferenceAreaBreakable());
    EXPECT_EQ(flow->findHardBreakInCellArea(100.0f, condition), nullptr);
    EXPECT_EQ(condition, BreakCondition()); // left as it was
}

// The walk for the first legal break starts on the first block, also when that block holds nothing.
TEST_F(FlowBreakTest, TheFirstLegalBreakMayFollowAnEmptyFirstBlock)
{
    room(100.0f);
    blocks.push_back(block(0.0f, 10.0f)); // no line inside
    blocks.push_back(block(10.0f, 20.0f));
    line(blocks.back(), 10.0f, 20.0f);
    flow->contentAmount() = QmLengthRange::fixed(30.0f);
    EXPECT_EQ(flow->getFirstBreakablePosArea(), blocks[1]);
    EXPECT_TRUE(flow->checkFlowReferenceAreaBreakable());

    // Held to the empty block, the second one offers no break.
    keepWithPreviousAlways(blocks[1]);
    EXPECT_EQ(flow->getFirstBreakablePosArea(), nullptr);
    EXPECT_FALSE(flow->checkFlowReferenceAreaBreakable());
}

} // namespace
} // namespace GyrEngine::testing
