// Repositioning the content of a flow (the flow of a column, here free-standing): the walk rebuilds the
// bookkeeping of the blocks it finds and reports only what needs a new layout.
#include "../stacking/StackingFixture.h"

namespace GyrEngine::testing {
namespace {

TEST_F(StackingTest, RepositioningAFlowWithoutFloatsRebuildsTheSameAmountAndAsksForNoLayout)
{
    BlockArea* blocks[] = {block(flow.get(), 6.0f, 4.0f), block(flow.get(), 3.0f, 0.0f)};
    for (BlockArea* b : blocks) {
        b->setFlag(AreaFlag::FixedBPDim);
        b->setBPDimRange(QmLengthRange::fixed(12.0f));
        flow->addOpenItem(b);
        flow->addCloseItem(b, false);
    }
    const QmLengthRange before = amount();
    ASSERT_GT(before.value, 0.0f);

    EXPECT_FALSE(flow->recalcContentPosition());
    EXPECT_FLOAT_EQ(amount().value, before.value);
    EXPECT_FLOAT_EQ(amount().optimum, before.optimum);
    EXPECT_FLOAT_EQ(blocks[1]->getPositionRange().value, 12.0f + 6.0f + 4.0f + 3.0f);
}

TEST_F(StackingTest, RepositioningAnEmptyFlowLeavesNothing)
{
    flow->contentAmount() = QmLengthRange::fixed(40.0f); // stale
    flow->setContentAlignOffset(5.0f);
    EXPECT_FALSE(flow->recalcContentPosition());
    EXPECT_TRUE(amount().isAllZero());
    EXPECT_FLOAT_EQ(flow->getContentAlignOffset(), 0.0f);
}

} // namespace
} // namespace GyrEngine::testing
