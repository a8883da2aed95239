// What the context keeps of removed areas: the ids stay known with no area, and the line beside a sunk initial
// letter stays readable after it left the tree.
#include "../../support/FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"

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
    {
        ZuPtr<LineArea> block(new LineArea(tree.get(), nullptr));
        ZuPtr<LineArea> line(new LineArea(tree.get(), nullptr));
        block->appendChild(line.get());
        context->m_sinkLinesLeft = 2;
        context->m_sinkLine = line.get();
        block->removeChild(line.get());
    }
    ASSERT_NE(context->m_sinkLine, nullptr);
    EXPECT_EQ(context->m_sinkLine->getParentNode(), nullptr);
    EXPECT_EQ(context->m_sinkLine->getRefCount(), 1);
    context->adjustFlostInitialLetters(nullptr);
    EXPECT_EQ(context->m_sinkLine, nullptr);
    EXPECT_EQ(context->m_sinkLinesLeft, 0);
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

} // namespace
