// Balancing a set of columns by splitting: each column but the last gets its share of the content as its room.
#include "FlowBreakFixture.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

struct ColumnBalanceTest : ::testing::Test
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<MultiColumnReferenceArea> set = ZuCommonNS::makeZu<MultiColumnReferenceArea>(document.get(), nullptr);
    ColumnReferenceArea* column = nullptr;
    FlowReferenceArea* flow = nullptr;

    // A set of `count` columns whose first column's flow holds blocks of these extents, one after another.
    void fill(int count, std::initializer_list<float> extents)
    {
        set->setTrait(fp::column_count, ZuCommonNS::ZuValue(std::int32_t(count)));
        set->setIPDimRange(QmLengthRange::fixed(200.0f));
        auto c = ZuCommonNS::makeZu<ColumnReferenceArea>(document.get(), nullptr);
        set->appendChild(c.get());
        column = c.get();
        auto f = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        column->appendChild(f.get());
        flow = f.get();
        float position = 0.0f;
        for (float extent : extents) {
            auto block = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
            block->setPositionRange(QmLengthRange::fixed(position));
            block->setBPDimRange(QmLengthRange::fixed(extent));
            flow->appendChild(block.get());
            auto line = ZuCommonNS::makeZu<LineArea>(document.get(), nullptr);
            line->setPositionRange(QmLengthRange::fixed(position));
            line->setBPDimRange(QmLengthRange::fixed(extent));
            block->appendChild(line.get());
            position += extent;
        }
        flow->contentAmount() = QmLengthRange::fixed(position);
        column->setFlag(AreaFlag::Unfinished); // still being filled
        flow->setFlag(AreaFlag::Unfinished);
    }

    static int blocksIn(const ColumnReferenceArea* c)
    {
        int n = 0;
        for (Area* a = c->getFlowReferenceArea()->getFirstChildArea(); a; a = a->getNextSiblingArea())
            ++n;
        return n;
    }
};

TEST_F(ColumnBalanceTest, TwoColumnsShareTheContentHalfEach)
{
    fill(2, {25.0f, 25.0f, 25.0f, 25.0f});
    EXPECT_EQ(column->splitColumn(nullptr, {.balance = true}, KeepStrength::Always), 2);
    ColumnReferenceArea* second = MultiColumnReferenceArea::getNextColumn(column);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getColumnNumber(), 2);
    EXPECT_EQ(blocksIn(column), 2);
    EXPECT_EQ(blocksIn(second), 2);
    EXPECT_EQ(second->getPreviousContinued(), column);
}

TEST_F(ColumnBalanceTest, ThreeColumnsTakeAThirdEachWithALittleMoreFromTheSecond)
{
    // 90pt: the first column's room is 30pt, the second's 6pt more than half of the 60pt left, so that it takes
    // 35pt rather than 30pt.
    fill(3, {10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 5.0f, 10.0f, 15.0f});
    EXPECT_EQ(column->splitColumn(nullptr, {.balance = true}, KeepStrength::Always), 3);
    std::vector<int> counts;
    for (ColumnReferenceArea* c = column; c; c = MultiColumnReferenceArea::getNextColumn(c))
        counts.push_back(blocksIn(c));
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 2}));
}

TEST_F(ColumnBalanceTest, AColumnThatAlreadyGoesOnIsLeftAsItIs)
{
    fill(2, {25.0f, 25.0f, 25.0f, 25.0f});
    ASSERT_EQ(column->splitColumn(nullptr, {.balance = true}, KeepStrength::Always), 2);
    EXPECT_EQ(column->splitColumn(nullptr, {.balance = true}, KeepStrength::Always), 1);
    EXPECT_EQ(blocksIn(column), 2);
}

// A finished set balanced anew (its pieces joined back, as when its footnotes change) is split again; only a page's
// finished column merely moves its out-of-line areas.
TEST_F(ColumnBalanceTest, AFinishedSetIsBalancedAgainFromItsFirstColumn)
{
    fill(2, {25.0f, 25.0f, 25.0f, 25.0f});
    // The set holds the column and its flow; the analyzer, which cannot follow the count, takes the references that
    // fill drops for the last.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDelete)
    column->setFlag(AreaFlag::Unfinished, false);
    flow->setFlag(AreaFlag::Unfinished, false);
    // NOLINTEND(clang-analyzer-cplusplus.NewDelete)
    EXPECT_EQ(set->rebalanceColumns(nullptr), 2);
    ColumnReferenceArea* second = MultiColumnReferenceArea::getNextColumn(column);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(blocksIn(column), 2);
    EXPECT_EQ(blocksIn(second), 2);
    EXPECT_TRUE(second->isFinished());
}

} // namespace
} // namespace GyrEngine::testing
