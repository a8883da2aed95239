// The after position of a block and the dimension a block derives from its reference area lean on each other: a
// block that holds no dimension of its own must still answer both.
#include "StackingFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

using BlockAfterPositionTest = StackingTest;

TEST_F(BlockAfterPositionTest, ABlockWithoutADimensionOfItsOwnFillsWhatItsReferenceAreaLeaves)
{
    flow->setBPDimRange(QmLengthRange::fixed(100.0f));
    BlockArea* open = block(flow.get());

    EXPECT_FLOAT_EQ(open->getPosition(QmSide(QmSide_after)), 0.0f); // open, not yet continued: nothing after it
    EXPECT_FLOAT_EQ(open->getBPDimRange().value, 100.0f);
}

TEST_F(BlockAfterPositionTest, ABlockWithADimensionStandsWhatTheReferenceAreaLeavesAfterIt)
{
    flow->setBPDimRange(QmLengthRange::fixed(100.0f));
    BlockArea* sized = block(flow.get());
    sized->setBPDimRange(QmLengthRange::fixed(30.0f));
    sized->setPosition(QmSide(QmSide_before), 10.0f);

    EXPECT_FLOAT_EQ(sized->getPosition(QmSide(QmSide_after)), 60.0f);
    EXPECT_FLOAT_EQ(sized->getBPDimRange().value, 30.0f);
}

} // namespace
} // namespace GyrEngine::testing
