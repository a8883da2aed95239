// Float areas on their own: the held state before the move-target page, where a float area is inserted, whether a
// float goes with its anchor at a break, what a copy keeps, and that the anchor forgets a float that is gone.
#include "../areas/AreaFixtures.h"
#include "areas/LineArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/RelativeFloatArea.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// A null parent gives a float that is not yet in the tree, which is what the insertFloat test
// starts from.
struct FloatAreas : AreaFixture, ::testing::Test
{
    FloatReferenceArea* floatIn(ZuName kind, Area* parent) { return zu_cast<FloatReferenceArea>(add(kind, parent)); }
};

TEST_F(FloatAreas, AFloatIsHeldUntilItsMoveTargetPage)
{
    // The stored state stays Relocated throughout and only the answer depends on the page. With
    // target 5, pages 3 and 4 answer Held, while 5 and 6 answer Relocated.
    for (int pageNumber : {3, 4, 5, 6}) {
        Area* page = this->page(pageNumber);
        FloatReferenceArea* area = floatIn(name::AbsoluteFloat, page);
        area->setFloatMove(FloatReferenceArea::Relocated);
        area->setMoveTargetPage(5);
        EXPECT_EQ(area->getFloatMove(), pageNumber < 5 ? FloatReferenceArea::Held : FloatReferenceArea::Relocated)
            << pageNumber;
        // A target of 0 means no target page, so nothing is held back, not even on page 3.
        area->setMoveTargetPage(0);
        EXPECT_EQ(area->getFloatMove(), FloatReferenceArea::Relocated);
    }
}

TEST_F(FloatAreas, APendingStateForgetsWhereTheAnchorStood)
{
    FloatReferenceArea* area = floatIn(name::RelativeFloat, page(1));
    area->setAnchorPosition(12.0f);
    // Fixed is not a pending state, so the position of 12 survives it, whereas ToNext below clears
    // it.
    area->setFloatMove(FloatReferenceArea::Fixed);
    EXPECT_FLOAT_EQ(area->getAnchorPosition(), 12.0f);
    area->setFloatMove(FloatReferenceArea::ToNext);
    // A forgotten position is NaN, which equals nothing, itself included, so it has to be tested
    // with isnan.
    EXPECT_TRUE(std::isnan(float(area->getAnchorPosition())));
}

TEST_F(FloatAreas, AnAbsoluteFloatGoesBeforeTheRelativeFloatsThatPrecedeTheFirstBlock)
{
    Area* flow = add(name::FlowRef, page(1));
    Area* relative = add(name::RelativeFloat, flow);
    Area* block = add(name::Block, flow);
    FloatReferenceArea* absolute = floatIn(name::AbsoluteFloat, nullptr);
    // The flow starts as relative float, block. The new float has to land ahead of both, not just
    // ahead of the block.
    absolute->insertFloat(flow);
    EXPECT_EQ(flow->getFirstChildArea(), absolute);
    EXPECT_EQ(absolute->getNextSiblingArea(), relative);
    EXPECT_EQ(relative->getNextSiblingArea(), block);

    // Among flows only, the float goes last.
    Area* columns = add(name::FlowRef, page(2));
    Area* inner = add(name::FlowRef, columns);
    FloatReferenceArea* other = floatIn(name::AbsoluteFloat, nullptr);
    other->insertFloat(columns);
    EXPECT_EQ(inner->getNextSiblingArea(), other);
}

TEST_F(FloatAreas, AFloatGoesWithItsAnchorUnlessTheAnchorPrecedesTheBreak)
{
    Area* flow = add(name::FlowRef, page(1));
    Area* anchorBlock = add(name::Block, flow);
    Area* later = add(name::Block, flow);
    FloatReferenceArea* area = floatIn(name::RelativeFloat, flow);
    EXPECT_FALSE(area->isBreakNext(later)); // no anchor yet
    area->setAnchorArea(anchorBlock);
    // The anchor block comes before `later`, so a break there leaves the anchor behind and the
    // float stays with it. A break at the anchor block itself takes both along.
    EXPECT_FALSE(area->isBreakNext(later));
    EXPECT_TRUE(area->isBreakNext(anchorBlock));
    EXPECT_FALSE(area->isBreakNext(nullptr));
    // Once out of the flow, the anchor no longer precedes the break, so the same question about
    // `later` now gets the opposite answer.
    flow->removeChild(anchorBlock);
    EXPECT_TRUE(area->isBreakNext(later));
}

TEST_F(FloatAreas, ACopyKeepsAnchorPositionAndStateButNotTheTargetPage)
{
    Area* flow = add(name::FlowRef, page(1));
    Area* anchorBlock = add(name::Block, flow);
    FloatReferenceArea* area = floatIn(name::RelativeFloat, flow);
    area->setAnchorArea(anchorBlock);
    area->setAnchorPosition(7.0f);
    area->setFloatMove(FloatReferenceArea::Relocated);
    area->setMoveTargetPage(9);
    area->setPrevContentSize(10.0f, 20.0f);
    ZuPtr<Area> copy = area->clone(false);
    auto* floatCopy = zu_cast<FloatReferenceArea>(copy.get());
    ASSERT_TRUE(floatCopy);
    EXPECT_EQ(floatCopy->getAnchorArea(), anchorBlock);
    EXPECT_FLOAT_EQ(floatCopy->getAnchorPosition(), 7.0f);
    // Reads the state as stored, since getFloatMove may answer Held in its place, depending on
    // page and target.
    EXPECT_EQ(floatCopy->getStoredFloatMove(), FloatReferenceArea::Relocated);
    EXPECT_EQ(floatCopy->getMoveTargetPage(), 0);
    // The previous content size of 10 by 20 is not copied either; the copy starts from zero.
    EXPECT_FLOAT_EQ(floatCopy->getPrevContentWidth(), 0.0f);
}

// The anchor only names its float: once the float area is gone the anchor names nothing.
TEST_F(FloatAreas, AnInlineAnchorForgetsItsFloatWhenTheFloatDies)
{
    Area* flow = add(name::FlowRef, page(1));
    Area* line = add(name::Line, add(name::Block, flow));
    auto* anchor = zu_cast<InlineAnchorArea>(add(name::InlineAnchor, line));
    ASSERT_TRUE(anchor);
    {
        // This pointer keeps the float alive after it leaves the flow. The float dies at the end
        // of the scope, so the last check runs when it is gone.
        ZuPtr<Area> made = tree->createArea(name::RelativeFloat, nullptr);
        flow->appendChild(made.get());
        // Setting the anchor on the float also makes the anchor name the float, as the next line
        // checks.
        zu_cast<FloatReferenceArea>(made.get())->setAnchorArea(anchor);
        EXPECT_EQ(anchor->getFloatArea(), made.get());
        flow->removeChild(made.get());
    }
    EXPECT_EQ(anchor->getFloatArea(), nullptr);
}

} // namespace
} // namespace GyrEngine::testing
