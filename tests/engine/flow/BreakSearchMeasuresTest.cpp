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
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the flow holds the float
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

// A side float of three 30pt blocks at 40pt in a flow of 100pt: a trial cut keeps two of them (60pt), so the
// floats reach to the foot. The cut kept while a break search runs must follow the float and the flow: moved up to
// 10pt the whole float fits (100pt, a kept 60pt cut would say 70pt), and in a flow of 130pt too (130pt, not 100pt).
struct TrialCutTest : FlowBreakTest
{
    RelativeFloatArea* side = nullptr;

    void SetUp() override
    {
        room(100.0f);
        stack({100.0f});
        side = sideFloat({30.0f, 30.0f, 30.0f});
    }

    // A side float at 40pt before the flow's blocks, of blocks of these extents, each holding a line.
    RelativeFloatArea* sideFloat(std::initializer_list<float> extents)
    {
        auto area = ZuCommonNS::makeZu<RelativeFloatArea>(document.get(), nullptr);
        flow->insertBefore(area.get(), flow->getFirstChild());
        float position = 0.0f;
        for (float extent : extents) {
            line(block(position, extent, area.get()), position, extent);
            position += extent;
        }
        area->contentAmount() = QmLengthRange::fixed(position);
        area->setBPDimRange(QmLengthRange::fixed(position));
        area->setPosition(QmSide(QmSide_before), 40.0f);
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the flow holds the float
    }

    float reach() const { return flow->getSideFloatAfterPosMax(nullptr, true); }
    // The id the next area made takes: a trial cut takes ids for the copy it makes.
    std::int32_t nextAreaId() { return document->createArea(ZuCommonNS::name::Block, nullptr)->getAreaId(); }
};

TEST_F(TrialCutTest, AKeptCutFollowsTheFloatAndTheFlow)
{
    const struct
    {
        const char* change;
        float before;
        float room;
        float reach;
    } cases[] = {
        {"as it stands", 40.0f, 100.0f, 100.0f},
        {"float moved up", 10.0f, 100.0f, 100.0f},
        {"flow grown", 40.0f, 130.0f, 130.0f},
    };
    ASSERT_FLOAT_EQ(reach(), 100.0f); // measured without keeping anything
    const FlowReferenceArea::TrialExtentScope kept(*flow);
    for (const auto& c : cases) {
        side->setPosition(QmSide(QmSide_before), c.before);
        room(c.room);
        EXPECT_FLOAT_EQ(reach(), c.reach) << c.change;
        EXPECT_FLOAT_EQ(reach(), c.reach) << c.change << ", asked again";
    }
}

// Asked again while the float and the flow stand, the cut kept is used and no copy is made; a float made where a
// freed one stood, at its position and extent, is cut anew: two blocks of 45pt of which one stays (85pt), not the
// 60pt kept for the float before it (100pt).
TEST_F(TrialCutTest, AFloatMadeInPlaceOfAFreedOneIsCutAnew)
{
    const FlowReferenceArea::TrialExtentScope kept(*flow);
    ASSERT_FLOAT_EQ(reach(), 100.0f);
    const std::int32_t before = nextAreaId();
    EXPECT_FLOAT_EQ(reach(), 100.0f);
    EXPECT_EQ(nextAreaId(), before + 1) << "the float was cut again";

    flow->removeChild(side); // the flow held the only reference: the float is freed
    side = sideFloat({45.0f, 45.0f});
    EXPECT_FLOAT_EQ(reach(), 85.0f);
}

// A search can free its own flow (a re-layout replacing the areas it reopens); the scope it keeps its cuts in reads
// nothing of the flow as it ends, and a scope around it on another flow keeps what it has.
TEST_F(TrialCutTest, AScopeEndsUntouchedByTheFreeingOfItsFlow)
{
    const FlowReferenceArea::TrialExtentScope outer(*flow);
    ASSERT_FLOAT_EQ(reach(), 100.0f);
    const std::int32_t before = nextAreaId();
    {
        ZuPtr<FlowReferenceArea> other = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        region->appendChild(other.get());
        const FlowReferenceArea::TrialExtentScope inner(*other);
        region->removeChild(other.get());
        other = nullptr; // freed while its scope lives
    }
    EXPECT_FLOAT_EQ(reach(), 100.0f);
    EXPECT_EQ(nextAreaId(), before + 2) << "the outer scope lost its cut";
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
