// What the context keeps of removed areas: the ids stay known with no area, and the line beside a sunk initial
// letter stays readable after it left the tree.
#include "../../support/FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace GyrEngine;

namespace {

TEST(AreaRemoval, AnIdWhoseAreaIsForgottenStaysKnownWithoutAnArea)
{
    ZuPtr<AreaTree> tree(new AreaTree(nullptr));
    ZuPtr<LineArea> first(new LineArea(tree.get(), nullptr));
    ZuPtr<LineArea> other(new LineArea(tree.get(), nullptr));
    QmIdAreaMap map;
    map.set(ZuName(u"a"), first.get());
    map.forget(ZuName(u"a"), other.get());
    EXPECT_EQ(map.find(ZuName(u"a")), first.get()) << "only the area the entry names is forgotten";
    map.forget(ZuName(u"a"), first.get());
    EXPECT_EQ(map.find(ZuName(u"a")), nullptr);
    EXPECT_TRUE(map.contains(ZuName(u"a")));
    EXPECT_FALSE(map.contains(ZuName(u"b")));
}

TEST(AreaRemoval, TheLineBesideASunkLetterOutlivesItsRemovalFromTheTree)
{
    ZuPtr<AreaTree> tree(new AreaTree(nullptr));
    ZuPtr<FContext> context(new FContext());
    const LineArea* sunk = nullptr;
    {
        ZuPtr<LineArea> block(new LineArea(tree.get(), nullptr));
        ZuPtr<LineArea> line(new LineArea(tree.get(), nullptr));
        block->appendChild(line.get());
        context->m_sinkLinesLeft = 2;
        context->m_sinkLine = line.get();
        sunk = line.get();
        block->removeChild(line.get());
    }
    ASSERT_TRUE(context->m_sinkLine);
    // The context holds the line; the analyzer, which cannot follow the count, takes the release above for the last.
    EXPECT_EQ(sunk->getRefCount(), 1); // NOLINT(clang-analyzer-cplusplus.NewDelete)
    EXPECT_EQ(context->m_sinkLine.get(), sunk);
    EXPECT_EQ(context->m_sinkLine->getParentNode(), nullptr);
    context->adjustFlostInitialLetters(nullptr);
    EXPECT_EQ(context->m_sinkLine, nullptr);
    EXPECT_EQ(context->m_sinkLinesLeft, 0);
}

QmSpace removalSpace(float length)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(length);
    space.init(QmSpace::SSNormal);
    return space;
}

TEST(AreaRemoval, TheContextStepsOutOfARemovedAreaAndTakesBackWhatItsEdgeAdded)
{
    ZuPtr<AreaTree> tree(new AreaTree(nullptr));
    ZuPtr<FContext> context(new FContext());
    ZuPtr<FlowReferenceArea> flow(new NormalFlowReferenceArea(tree.get(), nullptr));
    ZuPtr<BlockArea> block(new BlockArea(tree.get(), nullptr));
    ZuPtr<LineArea> earlier(new LineArea(tree.get(), nullptr));
    ZuPtr<LineArea> line(new LineArea(tree.get(), nullptr));
    ZuPtr<InlineArea> inEarlier(new InlineArea(tree.get(), nullptr));
    ZuPtr<InlineArea> inLine(new InlineArea(tree.get(), nullptr));
    flow->appendChild(block.get());
    block->appendChild(earlier.get());
    block->appendChild(line.get());
    earlier->appendChild(inEarlier.get());
    line->appendChild(inLine.get());
    inEarlier->setInlineSpace(QmSide(QmSide_start), removalSpace(3.0f));
    inLine->setInlineSpace(QmSide(QmSide_start), removalSpace(3.0f));
    context->m_currentLineArea = line.get();
    line->contentAmount() = QmLengthRange(10.0f, ZuLength::autoLength(), 10.0f, 10.0f);

    // An inline of an earlier line added nothing to the open line.
    context->m_currentArea = inEarlier.get();
    context->removeArea(inEarlier.get());
    EXPECT_EQ(context->m_currentArea.get(), earlier.get());
    EXPECT_FLOAT_EQ(line->contentAmount().value, 10.0f);

    // An inline of the open line takes back its start space; an unset extent stays unset.
    context->m_currentArea = inLine.get();
    context->removeArea(inLine.get());
    EXPECT_EQ(context->m_currentArea.get(), line.get());
    EXPECT_FLOAT_EQ(line->contentAmount().value, 7.0f);
    EXPECT_FLOAT_EQ(line->contentAmount().maximum, 7.0f);
    EXPECT_TRUE(std::isnan(float(line->contentAmount().minimum)));

    // The open line itself: no line is left open, and the block is current again.
    context->removeArea(line.get());
    EXPECT_EQ(context->m_currentLineArea, nullptr);
    EXPECT_EQ(context->m_currentArea.get(), block.get());

    // A block of the flow takes its space-before back from the flow's content amount.
    block->setBlockSpace(QmSide(QmSide_before), removalSpace(6.0f));
    flow->contentAmount() = QmLengthRange::fixed(20.0f);
    context->removeArea(block.get());
    EXPECT_EQ(context->m_currentArea.get(), flow.get());
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 14.0f);
    EXPECT_FALSE(flow->hasChildNodes());
}

TEST(AreaRemoval, ARemovedFloatIsPlacedAgainUnlessItGoesOnInANextPiece)
{
    auto parsed = GyrEngine::testing::parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + "/>");
    AreaTree& tree = *parsed.formatter->getAreaTree();
    FObject* fo = parsed.root();
    ZuPtr<FContext> context(new FContext());
    ZuPtr<Area> column = tree.createArea(ZuCommonNS::name::NormalFlowRef, fo);
    ZuPtr<Area> first = tree.createArea(ZuCommonNS::name::RelativeFloat, fo);
    ZuPtr<Area> next = tree.createArea(ZuCommonNS::name::RelativeFloat, fo);
    column->appendChild(first.get());
    column->appendChild(next.get());
    first->setNextContinued(next.get());
    next->setPreviousContinued(first.get());
    fo->m_floatMade = true;

    context->removeArea(first.get());
    EXPECT_FALSE(fo->m_floatDiscarded) << "its content goes on in the next piece";
    EXPECT_EQ(next->getPreviousContinued(), nullptr);
    context->removeArea(next.get());
    EXPECT_TRUE(fo->m_floatDiscarded);
    EXPECT_FALSE(column->hasChildNodes());
}

// Joining a float's pieces again takes the later ones out of the tree; they are copies made by the split, so the
// object is not marked as having lost its float, which would have it made a second time.
TEST(AreaRemoval, JoiningAFloatsPiecesLeavesItsObjectWithItsFloat)
{
    auto parsed = GyrEngine::testing::parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + "/>");
    AreaTree& tree = *parsed.formatter->getAreaTree();
    FObject* fo = parsed.root();
    ZuPtr<FContext> context(new FContext());
    ZuPtr<Area> column = tree.createArea(ZuCommonNS::name::NormalFlowRef, fo);
    ZuPtr<Area> floatArea = tree.createArea(ZuCommonNS::name::RelativeFloat, fo);
    ZuPtr<Area> kept = tree.createArea(ZuCommonNS::name::Block, fo);
    ZuPtr<Area> carried = tree.createArea(ZuCommonNS::name::Block, fo);
    column->appendChild(floatArea.get());
    floatArea->appendChild(kept.get());
    floatArea->appendChild(carried.get());
    fo->m_floatMade = true;

    {
        ZuPtr<Area> rest = floatArea->splitArea(carried.get());
        ASSERT_TRUE(rest);
        ASSERT_EQ(floatArea->getNextContinued(), rest.get());
        ASSERT_EQ(carried->getParentArea(), rest.get());
    }
    floatArea->unsplitArea();
    EXPECT_EQ(floatArea->getNextContinued(), nullptr);
    EXPECT_EQ(carried->getParentArea(), floatArea.get());
    EXPECT_EQ(column->getFirstChildArea(), floatArea.get());
    EXPECT_EQ(floatArea->getNextSiblingArea(), nullptr) << "the emptied piece left the tree";
    EXPECT_FALSE(fo->m_floatDiscarded);

    context->removeArea(floatArea.get());
    EXPECT_TRUE(fo->m_floatDiscarded) << "the float itself is gone";
}

} // namespace
