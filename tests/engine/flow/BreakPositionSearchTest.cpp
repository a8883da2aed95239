// Where a full flow breaks: the last legal position that fits, under the keeps met on the way.
#include "FlowBreakFixture.h"

namespace GyrEngine::testing {
namespace {

TEST_F(FlowBreakTest, AFlowWithoutBlocksHasNoBreakAndStartsUnderAuto)
{
    room(100.0f);
    EXPECT_EQ(search(), nullptr);
    EXPECT_TRUE(lastCondition.isAuto());
}

TEST_F(FlowBreakTest, TheBreakFallsBeforeTheFirstBlockThatNoLongerFits)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        float room;
        std::initializer_list<float> extents;
        int expected; // the block the next piece begins with; -1 for no break
    };
    const Case cases[] = {
        {100.0f, {30, 30, 30, 30, 30}, 3}, // the fourth block still starts inside the room, the fifth does not
        {100.0f, {40, 40, 40}, 2},
        {100.0f, {50, 50}, -1},      // exactly full
        {100.0f, {50, 50.002f}, -1}, // over by less than the tolerance: fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        restack(c.room, c.extents);
        EXPECT_EQ(searchIndex(), c.expected);
        EXPECT_TRUE(lastCondition.isAuto());
        // A legal break that fits leaves nothing overfull: only a break without one marks the flow.
        EXPECT_FALSE(flow->hasFlag(AreaFlag::Overflowed));
    }
}

TEST_F(FlowBreakTest, ContentThatCannotFitOverflowsInsteadOfLeavingNothingBehind)
{
    // A block taller than the room: the only place to break is before its first line, which is kept with the
    // block's start. Nothing breaks; the main flow is marked overfull.
    room(100.0f);
    stack({150});
    EXPECT_EQ(searchIndex(), -1);
    EXPECT_TRUE(flow->hasFlag(AreaFlag::Overflowed));

    // No room at all: the first block stays, overflowing, and the next one goes on.
    flow->setFlag(AreaFlag::Overflowed, false);
    restack(0.0f, {10, 10});
    EXPECT_EQ(searchIndex(), 1);
    EXPECT_TRUE(flow->hasFlag(AreaFlag::Overflowed));
}

TEST_F(FlowBreakTest, KeepsMoveTheBreakEarlierAndALaterCandidateMayNotBeKeptMoreStrongly)
{
    constexpr std::int32_t none = INT_MIN;
    struct Case
    {
        const char* what;
        std::int32_t keeps[3]; // keep-with-previous of the second, third and fourth block
        int expected;
    };
    const Case cases[] = {
        {"no keeps", {none, none, none}, 3},
        {"the fourth block kept always", {none, none, INT_MAX}, 2},
        {"a break forbidden by widows or orphans", {none, none, INT_MAX - 1}, 2},
        {"after a candidate with keep 5, keep 6 is passed over", {5, 6, 6}, 1},
        {"weaker keeps after a stronger one are taken", {6, 5, 5}, 3},
        {"the strongest keep that may still break", {INT_MAX - 2, INT_MAX - 2, INT_MAX - 2}, 3},
        {"after a free position only free ones are taken", {none, 5, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restack(100.0f, {30, 30, 30, 30, 30});
        for (int i = 0; i < 3; ++i) {
            if (c.keeps[i] == INT_MAX)
                keepWithPreviousAlways(blocks[i + 1]);
            else if (c.keeps[i] != none)
                keepWithPrevious(blocks[i + 1], c.keeps[i]);
        }
        EXPECT_EQ(searchIndex(), c.expected);
    }
}

TEST_F(FlowBreakTest, WhenNothingLegalFitsTheWeakestKeepThatFitsGivesWay)
{
    room(100.0f);
    stack({30, 30, 30, 30, 30, 30});
    keepWithPreviousAlways(blocks[1]);
    keepWithPrevious(blocks[2], INT_MAX - 1);
    keepWithPreviousAlways(blocks[3]);
    keepWithPreviousAlways(blocks[4]);
    keepWithPrevious(blocks[5], INT_MAX - 1);
    // Blocks 0 to 2 fill 90 of the 100: the break falls before block 2, not before block 5 with 150 above it.
    EXPECT_EQ(searchIndex(), 2);

    // A caller's own keep threshold takes no such forced break.
    EXPECT_EQ(searchIndex(KeepStrength(10)), -1);
}

TEST_F(FlowBreakTest, WhenNothingFitsTheFirstPositionNotKeptAlwaysIsTakenOverflowing)
{
    room(20.0f);
    stack({30, 30, 30});
    keepWithPreviousAlways(blocks[1]);
    keepWithPrevious(blocks[2], INT_MAX - 1);
    EXPECT_EQ(searchIndex(), 2);
}

TEST_F(FlowBreakTest, APositionThatFitsOnlyShrunkIsWeighedAgainstTheCandidate)
{
    struct Case
    {
        const char* what;
        float candidateStretch; // how far the amount before the candidate could grow
        int expected;
    };
    // The candidate stands at 60 and would have to grow to the room of 100; the later position (optimum 110,
    // shrinking to 90) would have to shrink halfway.
    const Case cases[] = {
        {"the candidate stretches less than the later position shrinks", 160.0f, 2},
        {"the candidate would stretch more", 120.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restack(100.0f, {30, 30, 30, 30});
        const QmLengthRange candidate(60.0f, 55.0f, 60.0f, c.candidateStretch);
        blocks[2]->setPositionRange(candidate);
        static_cast<BlockArea*>(blocks[2]->getFirstChildArea())->setPositionRange(candidate);
        blocks[3]->setPositionRange(QmLengthRange(110.0f, 90.0f, 110.0f, 110.0f));
        EXPECT_EQ(searchIndex(), c.expected);
    }
}

TEST_F(FlowBreakTest, LinesOfAParagraphAreBreakPositions)
{
    room(50.0f);
    BlockArea* paragraph = block(0.0f, 84.0f);
    std::vector<LineArea*> lines;
    lines.reserve(6);
    for (int i = 0; i < 6; ++i)
        lines.push_back(line(paragraph, 14.0f * float(i), 14.0f));
    flow->contentAmount() = QmLengthRange::fixed(84.0f);
    EXPECT_EQ(search(), lines[3]); // at 42 the fourth line still starts inside 50

    keepWithPrevious(lines[3], INT_MAX - 1); // as widows hold the last three lines together
    EXPECT_EQ(search(), lines[2]);
}

} // namespace
} // namespace GyrEngine::testing
