// What a flow does with finished content: alignment by display-align, the amount limit, copies and the page numbers
// of column flows.
#include "StackingFixture.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "properties/FPNames.h"

namespace GyrEngine::testing {
namespace {

using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

// Sets height, alignment and amount anew on one flow before each justification, so a test can call
// offsetFor several times. The offset is not reset in between, so each result must replace the one
// before it.
struct DisplayAlignTest : StackingTest
{
    // A flow 100pt high whose content ends at `content`, aligned by `align`.
    ZuLength offsetFor(ZuName align, float content)
    {
        flow->setBPDimRange(QmLengthRange::fixed(100.0f));
        flow->setTrait(fp::display_align, ZuValue(align));
        flow->contentAmount() = QmLengthRange::fixed(content);
        flow->justifyDisplayAlign();
        return flow->getContentAlignOffset();
    }
};

TEST_F(DisplayAlignTest, AfterAndCenterMoveTheContentAsAWhole)
{
    // The content leaves 100 - 70 = 30 free: after takes all of it, center half, before none. The
    // last call follows an offset of 15, so its 0 must be written and not just left standing.
    EXPECT_FLOAT_EQ(offsetFor(name::after, 70.0f), 30.0f);
    EXPECT_FLOAT_EQ(offsetFor(name::center, 70.0f), 15.0f);
    EXPECT_FLOAT_EQ(offsetFor(name::before, 70.0f), 0.0f);
}

TEST_F(DisplayAlignTest, ContentWithinTheToleranceOfTheFlowIsLeftAlone)
{
    // About 0.0014pt stays free, which is less than the tolerance. Neither the offset nor the
    // amount may take it up.
    const float content = 100.0f - ZuLength(0.0005, ZuCommonNS::ZuUnitType::mm);
    EXPECT_EQ(offsetFor(name::auto_, content), 0.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().value, content);
}

TEST_F(DisplayAlignTest, AFlowOfUnknownHeightIsNotAligned)
{
    flow->setTrait(fp::display_align, ZuValue(name::after));
    // No height is set here, and 7 serves as a mark: it survives only if the justification returns
    // without writing an offset, even a 0.
    flow->setContentAlignOffset(7.0f);
    flow->justifyDisplayAlign();
    EXPECT_FLOAT_EQ(flow->getContentAlignOffset(), 7.0f);
}

TEST_F(StackingTest, TheAmountLimitIsNeverBelowTheTolerance)
{
    EXPECT_FLOAT_EQ(flow->getAmountLimit(nullptr), ZuLength::tolerance()); // no dimension at all
    // A negative dimension counts like none: the limit falls to the bare tolerance, not to -20
    // plus the tolerance.
    flow->setBPDimRange(QmLengthRange::fixed(-20.0f));
    EXPECT_FLOAT_EQ(flow->getAmountLimit(nullptr), ZuLength::tolerance());
    flow->setBPDimRange(QmLengthRange::fixed(200.0f));
    EXPECT_FLOAT_EQ(flow->getAmountLimit(nullptr), 200.0f + ZuLength::tolerance());
}

TEST_F(StackingTest, TheFreeRegionOfAFlowWithoutFloatsIsItsWholeRectangle)
{
    flow->setIPDimRange(QmLengthRange::fixed(300.0f));
    flow->setBPDimRange(QmLengthRange::fixed(400.0f));
    const ZuAreaRect rect = flow->getFlowRect();
    EXPECT_FALSE(flow->hasAbsoluteFloatArea(nullptr));
    const QmCompoundRect free = flow->getFlowIntrusionRect(nullptr);
    ASSERT_EQ(free.getRects().size(), 1u);
    // Only the extents are compared, so the region may have another origin than the rectangle.
    EXPECT_FLOAT_EQ(free.getRects()[0].right - free.getRects()[0].left, rect.right - rect.left);
    EXPECT_FLOAT_EQ(free.getRects()[0].bottom - free.getRects()[0].top, rect.bottom - rect.top);
    EXPECT_EQ(flow->getFlowIntrusionRect2(), free);
}

TEST_F(StackingTest, ACopyTakesTheAmountOffsetAndBreakConditionsOnly)
{
    // The minimum differs from the value, so reading 8 back from the copy shows that the range
    // came over, not just its value.
    flow->contentAmount() = QmLengthRange(10.0f, 8.0f, 10.0f, 12.0f);
    flow->setContentAlignOffset(3.0f);
    flow->setBreakCondition(BreakCondition(name::page));
    flow->setSplitBreakCondition(BreakCondition(name::column));
    // Set against the state a new flow has, so that the copy's true cannot come from the source.
    flow->setReflowable(false);
    flow->lineNumberAreaInfo(true);

    ZuPtr<Area> copy = flow->clone(false);
    auto* piece = ZuCommonNS::zu_cast<FlowReferenceArea>(copy.get());
    ASSERT_NE(piece, nullptr);
    EXPECT_FLOAT_EQ(piece->contentAmount().minimum, 8.0f);
    EXPECT_FLOAT_EQ(piece->getContentAlignOffset(), 3.0f);
    EXPECT_EQ(piece->getBreakCondition().value, name::page);
    EXPECT_EQ(piece->getSplitBreakCondition().value, name::column);
    EXPECT_TRUE(piece->isReflowable());
    EXPECT_EQ(piece->lineNumberAreaInfo(false), nullptr);
}

TEST_F(StackingTest, AColumnFlowAfterABreakTakesThePageItsConditionAsksFor)
{
    auto page = ZuCommonNS::makeZu<PageViewportArea>(document.get(), nullptr);
    page->setPageNumber(4);
    auto first = ZuCommonNS::makeZu<NormalFlowReferenceArea>(document.get(), nullptr);
    auto next = ZuCommonNS::makeZu<NormalFlowReferenceArea>(document.get(), nullptr);
    page->appendChild(first.get());
    page->appendChild(next.get());
    EXPECT_EQ(first->getPageNumber(), 4);

    // The flow after a break counts on from 4 to 5. That already suits odd_page and page;
    // even_page has to go one further, to 6.
    const std::pair<ZuName, int> cases[] = {{name::odd_page, 5}, {name::even_page, 6}, {name::page, 5}};
    for (auto [condition, expected] : cases) {
        next->setBreakCondition(BreakCondition(condition));
        EXPECT_EQ(next->getPageNumber(), expected) << int(condition);
    }
    // Nothing stands before this flow, so it takes the page's 5 as it is. Counted on like the
    // second flow, it would get 7.
    first->setBreakCondition(BreakCondition(name::odd_page));
    page->setPageNumber(5);
    EXPECT_EQ(first->getPageNumber(), 5); // the first piece stands on its page
}

} // namespace
} // namespace GyrEngine::testing
