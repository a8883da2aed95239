// Splitting a full flow: what follows the break goes into a continuation piece after it; a flow that fits, or a
// split that would leave an empty piece at the top of a fresh page, stays whole.
#include "FOFixtures.h"
#include "FlowBreakFixture.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"

namespace GyrEngine::testing {
namespace {

std::vector<Area*> childrenOf(const Area* area)
{
    std::vector<Area*> children;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        children.push_back(child);
    return children;
}

TEST_F(FlowBreakTest, ASplitMovesWhatFollowsTheBreakIntoTheNextPiece)
{
    room(100.0f);
    stack({30, 30, 30, 30, 30});
    FlowReferenceArea* piece = flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(flow->getNextSiblingArea(), piece);
    EXPECT_EQ(piece->getPreviousContinued(), flow);
    EXPECT_EQ(flow->getNextContinued(), piece);
    EXPECT_EQ(childrenOf(flow), (std::vector<Area*>{blocks[0], blocks[1], blocks[2]}));
    EXPECT_EQ(childrenOf(piece), (std::vector<Area*>{blocks[3], blocks[4]}));
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 90.0f); // the piece that stays holds what it kept
    EXPECT_TRUE(piece->getBreakCondition().isAuto());
    EXPECT_TRUE(piece->getSplitBreakCondition().isAuto());
}

// A split before an area its caller chose cuts there, and, as a split whose search found the break, ends the hold
// on splitting the flow that a float or footnote placed in it puts on the re-layout it asks for.
TEST_F(FlowBreakTest, ASplitBeforeAChosenAreaCutsThereAndEndsTheHoldOnSplitting)
{
    room(100.0f);
    stack({30, 30, 30, 30, 30});
    flow->setReflowSplit(false);
    FlowReferenceArea* piece = flow->splitFlowReferenceAreaBefore(blocks[1]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(childrenOf(flow), std::vector<Area*>{blocks[0]});
    EXPECT_EQ(childrenOf(piece), (std::vector<Area*>{blocks[1], blocks[2], blocks[3], blocks[4]}));
    EXPECT_TRUE(flow->isReflowSplit());
}

TEST_F(FlowBreakTest, AFlowThatFitsOrHasNothingToBreakStaysWhole)
{
    // Without content.
    room(100.0f);
    EXPECT_EQ(flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always), nullptr);
    EXPECT_EQ(flow->splitFlowReferenceArea(nullptr, {.force = true}, KeepStrength::Always), nullptr);

    // Content that fits, and one block taller than the room, with and without a force flag.
    for (float extent : {80.0f, 300.0f}) {
        SCOPED_TRACE(extent);
        restack(100.0f, {extent});
        EXPECT_EQ(flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always), nullptr);
        EXPECT_EQ(flow->splitFlowReferenceArea(nullptr, {.forceSplit = true}, KeepStrength::Always), nullptr);
        EXPECT_EQ(childrenOf(flow).size(), 1u);
        EXPECT_FALSE(flow->hasFlag(AreaFlag::HasNext));
    }
}

TEST_F(FlowBreakTest, AFirstLineTallerThanThePageStaysAndTheRestOfItsParagraphGoesOn)
{
    room(100.0f);
    BlockArea* paragraph = block(0.0f, 140.0f);
    line(paragraph, 0.0f, 120.0f);
    LineArea* second = line(paragraph, 120.0f, 20.0f);
    flow->contentAmount() = QmLengthRange::fixed(140.0f);

    FlowReferenceArea* piece = flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always);
    ASSERT_NE(piece, nullptr);
    Area* continued = piece->getFirstChildArea();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(paragraph->getNextContinued(), continued);
    EXPECT_EQ(childrenOf(continued), std::vector<Area*>{second});
    EXPECT_EQ(childrenOf(paragraph).size(), 1u);
}

// Gives a 100pt main flow five blocks of 30pt one under the other, 150pt in all, and returns them in order.
std::vector<Area*> appendFiveBlocks(AreaTree* tree, FlowReferenceArea* flow, FObject* blockFO)
{
    flow->setBPDimRange(QmLengthRange::fixed(100.0f));
    std::vector<Area*> blocks;
    for (int i = 0; i < 5; ++i) {
        ZuPtr<Area> made = tree->createArea(ZuCommonNS::name::Block, blockFO);
        auto* block = zu_cast<BlockArea>(made.get());
        block->setPositionRange(QmLengthRange::fixed(30.0f * float(i)));
        block->setBPDimRange(QmLengthRange::fixed(30.0f));
        flow->appendChild(block);
        blocks.push_back(block);
    }
    return blocks;
}

// A flow whose splits keep asking for the same re-layout: after a bound number of requests it asks no more, and
// the overflow is reported.
TEST(FlowSplitReflow, RepeatedReLayoutRequestsOfOneFlowStop)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    auto* context = new FContext();
    parsed.formatter->setContext(context);
    FObject* flowFO = findFO(parsed, ZuCommonNS::ZuName(u"flow"));
    FObject* blockFO = firstInFlow(parsed);
    ASSERT_NE(flowFO, nullptr);
    ASSERT_NE(blockFO, nullptr);
    AreaTree* tree = parsed.formatter->getAreaTree();
    ASSERT_NE(tree, nullptr);
    ZuPtr<Area> page = tree->createArea(ZuCommonNS::name::PageViewport, nullptr);
    context->m_currentPage = zu_cast<PageViewportArea>(page.get());
    context->m_currentFO = blockFO;
    ZuPtr<Area> region = tree->createArea(ZuCommonNS::name::RegionRef, nullptr);
    page->appendChild(region.get());
    region->setPosition(QmSide(QmSide_before), 20.0f);
    ZuPtr<Area> made = tree->createArea(ZuCommonNS::name::NormalFlowRef, flowFO); // the main flow, which breaks
    auto* flow = zu_cast<FlowReferenceArea>(made.get());
    ASSERT_NE(flow, nullptr);
    region->appendChild(flow);
    appendFiveBlocks(tree, flow, blockFO);
    ASSERT_TRUE(context->isReflowAvailable());

    int reserved = 0;
    for (int round = 0; round < 40; ++round) {
        flow->contentAmount() = QmLengthRange::fixed(150.0f);
        flow->forceSplitAndReflow();
        FlowReferenceArea* piece = flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always);
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(flow->isForceSplitAndReflow()); // consumed by the split
        if (context->hasReservedReflow())
            ++reserved;
        context->clearReservedReflow();
        flow->unsplitArea(); // the re-layout would make the same split again
        ASSERT_EQ(flow->getFirstChildArea()
                      ->getNextSiblingArea()
                      ->getNextSiblingArea()
                      ->getNextSiblingArea()
                      ->getNextSiblingArea()
                      ->getNextSiblingArea(),
                  nullptr);
    }
    EXPECT_GT(reserved, 0);
    EXPECT_LT(reserved, 40);
}

// A main flow of five 30pt blocks in a 100pt region, on a page of the context, and a side float waiting in it for
// the next piece whose anchor stands in the fourth block, which the split sends on: the split takes such a float
// out for the re-layout it asks for to make it again beside its anchor.
struct FlowWithWaitingFloat
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" +
                inFlow(R"(<fo:block><fo:float float="start"><fo:block/></fo:float></fo:block>)") + "</fo:root>");
    FContext* context = new FContext();
    ZuPtr<Area> page;
    ZuPtr<Area> region;
    ZuPtr<Area> earlier; // a flow with a block of its own, standing before the main flow
    FlowReferenceArea* flow = nullptr;
    std::vector<Area*> blocks;
    ZuPtr<Area> floatArea;

    FlowWithWaitingFloat()
    {
        parsed.formatter->setContext(context);
        FObject* flowFO = findFO(parsed, ZuCommonNS::ZuName(u"flow"));
        FObject* blockFO = firstInFlow(parsed);
        FObject* floatFO = findFO(parsed, ZuCommonNS::ZuName(u"float"));
        AreaTree* tree = parsed.formatter->getAreaTree();
        page = tree->createArea(ZuCommonNS::name::PageViewport, nullptr);
        context->m_currentPage = zu_cast<PageViewportArea>(page.get());
        context->m_currentFO = blockFO;
        region = tree->createArea(ZuCommonNS::name::RegionRef, nullptr);
        page->appendChild(region.get());
        earlier = tree->createArea(ZuCommonNS::name::FlowRef, flowFO);
        region->appendChild(earlier.get());
        ZuPtr<Area> earlierBlock = tree->createArea(ZuCommonNS::name::Block, blockFO);
        earlier->appendChild(earlierBlock.get());
        ZuPtr<Area> made = tree->createArea(ZuCommonNS::name::NormalFlowRef, flowFO);
        flow = zu_cast<FlowReferenceArea>(made.get());
        region->appendChild(flow);
        blocks = appendFiveBlocks(tree, flow, blockFO);
        Area* anchorBlock = blocks[3];
        ZuPtr<Area> anchor = tree->createArea(ZuCommonNS::name::BlockAnchor, floatFO);
        anchorBlock->appendChild(anchor.get());
        floatFO->m_floatMade = true;
        floatArea = tree->createArea(ZuCommonNS::name::RelativeFloat, floatFO);
        auto* waiting = zu_cast<RelativeFloatArea>(floatArea.get());
        flow->insertBefore(waiting, flow->getFirstChildArea());
        waiting->setAnchorArea(anchor.get());
        waiting->setFloatMove(FloatReferenceArea::ToNext);
        flow->contentAmount() = QmLengthRange::fixed(150.0f);
    }
};

// Mended: once the re-layouts nested in one another reached their cap, the split still took the waiting float out
// for a re-layout that the cap then refused, and the float's words were lost; a re-layout reserved before the flow
// that the cap refuses held every split of the flow, whose text ran on past the foot of its page. With no re-layout
// to come, the float goes on with its anchor as it stands and the flow is split.
TEST(FlowSplitReflow, ASplitThatNoReLayoutWouldFollowKeepsItsWaitingFloatAndIsMade)
{
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        FlowWithWaitingFloat made;
        ASSERT_TRUE(made.context->isReflowAvailable());
        made.context->m_nestedReflows = refused ? FContext::kMaxNestedReflows : 0;
        EXPECT_EQ(made.context->refusesReflow(), refused);
        FlowReferenceArea* piece = made.flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(made.floatArea->getParentArea(), refused ? piece : nullptr); // taken out to be made again
        if (refused) {
            EXPECT_TRUE(static_cast<const FloatReferenceArea*>(made.floatArea.get())->isPlaced());
        }
    }

    FlowWithWaitingFloat held;
    held.context->reserveReflow(held.earlier.get(), false);
    ASSERT_EQ(held.context->getReservedReflow(), held.earlier.get());
    EXPECT_EQ(held.flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always), nullptr); // it waits for it
    held.context->m_nestedReflows = FContext::kMaxNestedReflows;
    EXPECT_NE(held.flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always), nullptr);
}

// Mended: the re-layout that a split asked for to make its waiting float again beside its anchor found nothing to take
// back in the piece, whose content all went on from the flow before, and the float, taken out of the tree, was lost
// with its words. The piece keeps such floats until their re-layout: one that takes nothing back puts them in again.
TEST(FlowSplitReflow, AFloatTakenOutForAReLayoutThatTakesNothingBackStandsInThePieceAgain)
{
    FlowWithWaitingFloat made;
    // The anchor stands in a box that goes on from the piece before and holds no flow: nothing to take back there.
    AreaTree* tree = made.parsed.formatter->getAreaTree();
    ZuPtr<Area> box = tree->createArea(ZuCommonNS::name::BlockViewport, made.blocks[3]->getFObject());
    auto* viewport = zu_cast<BlockArea>(box.get());
    ASSERT_NE(viewport, nullptr);
    viewport->setPositionRange(QmLengthRange::fixed(90.0f));
    viewport->setBPDimRange(QmLengthRange::fixed(30.0f));
    viewport->setFlag(AreaFlag::HasPrevious);
    made.flow->insertBefore(viewport, made.blocks[3]);
    viewport->appendChild(made.blocks[3]->getFirstChildArea());
    made.flow->removeChild(made.blocks[3]);
    made.flow->removeChild(made.blocks[4]);
    made.flow->contentAmount() = QmLengthRange::fixed(120.0f);
    FlowReferenceArea* piece = made.flow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(made.floatArea->getParentArea(), nullptr); // taken out to be made again
    FObject* floatFO = made.floatArea->getFObject();
    made.context->clearReservedReflow();
    EXPECT_FALSE(made.context->prepareReflow(piece, false));
    // In the piece again, beside its anchor (laid out again there, as a float whose content changed is).
    const Area* first = piece->getFirstChildArea();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAreaName(), ZuCommonNS::name::RelativeFloat);
    EXPECT_EQ(first->getFObject(), floatFO);
    EXPECT_FALSE(floatFO->m_floatDiscarded);
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// A forced break between the finished content and the object about to be formatted: the flow is cut after all its
// content and the new, empty piece starts under that break.
TEST(FlowSplitForcedBreak, ABreakAfterTheLastBlockOrBeforeTheNextOneCutsTheFlowAtItsEnd)
{
    struct Case
    {
        const char* first;  // attributes of the finished block
        const char* second; // attributes of the block about to be formatted
        bool splits;
    };
    const Case cases[] = {
        {R"(break-after="page")", "", true},
        {"", R"(break-before="page")", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.second);
        ParsedFO parsed = parseFO(
            std::string("<fo:root") + foNamespaces + ">" +
            inFlow(std::string("<fo:block ") + c.first + ">a</fo:block><fo:block " + c.second + ">b</fo:block>") +
            "</fo:root>");
        FObject* first = firstInFlow(parsed);
        ASSERT_NE(first, nullptr);
        FObject* second = first->getNextSiblingFO();
        ASSERT_NE(second, nullptr);
        AreaTree* tree = parsed.formatter->getAreaTree();
        ZuPtr<Area> region = tree->createArea(ZuCommonNS::name::RegionRef, nullptr);
        region->setPosition(QmSide(QmSide_before), 20.0f);
        ZuPtr<Area> made = tree->createArea(ZuCommonNS::name::NormalFlowRef, nullptr);
        auto* flow = zu_cast<FlowReferenceArea>(made.get());
        region->appendChild(flow);
        flow->setBPDimRange(QmLengthRange::fixed(100.0f));
        ZuPtr<Area> b = tree->createArea(ZuCommonNS::name::Block, first);
        auto* block = zu_cast<BlockArea>(b.get());
        block->setPositionRange(QmLengthRange::fixed(0.0f));
        block->setBPDimRange(QmLengthRange::fixed(20.0f));
        flow->appendChild(block);
        flow->contentAmount() = QmLengthRange::fixed(20.0f);

        FlowReferenceArea* piece = flow->splitFlowReferenceArea(second, {}, KeepStrength::Always);
        EXPECT_EQ(piece != nullptr, c.splits);
        if (piece) {
            EXPECT_EQ(piece->getBreakCondition().value, ZuCommonNS::name::page);
            EXPECT_EQ(piece->getFirstChildArea(), nullptr);
            EXPECT_EQ(childrenOf(flow), std::vector<Area*>{block});
        }
    }
}

} // namespace
} // namespace GyrEngine::testing
