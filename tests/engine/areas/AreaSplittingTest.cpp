// Continued areas: splitting, merging back, cloning and relinking the pieces of copies.
#include "AreaFixtures.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A box holding two boxes of two boxes each: the tree most splits cut through. The boxes are plain areas, whose
// pieces the area base class itself makes.
struct TwoBlocks : AreaFixture
{
    ZuName box{u"TestBox"};
    Area* holder = add(box, page(1));
    Area* flow = add(box, holder);
    Area* a = add(box, flow);
    Area* a1 = add(box, a);
    Area* a2 = add(box, a);
    Area* b = add(box, flow);
    Area* b1 = add(box, b);
    Area* b2 = add(box, b);
};

TEST(AreaSplitting, ASplitInsideABlockCutsEveryLevelUpToTheBreakingArea)
{
    TwoBlocks t;
    ZuPtr<Area> next = t.flow->splitArea(t.a2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPreviousContinued(), t.flow);
    EXPECT_EQ(t.flow->getNextContinued(), next.get());
    EXPECT_TRUE(next->hasFlag(AreaFlag::HasPrevious));
    EXPECT_TRUE(t.flow->hasFlag(AreaFlag::HasNext));
    // The new piece of the flow holds the new piece of a, with a2, then b.
    Area* aPiece = next->getFirstChildArea();
    ASSERT_NE(aPiece, nullptr);
    EXPECT_EQ(aPiece->getPreviousContinued(), t.a);
    EXPECT_EQ(aPiece->getFirstChildArea(), t.a2);
    EXPECT_EQ(aPiece->getNextSiblingArea(), t.b);
    EXPECT_EQ(t.a->getLastChildArea(), t.a1);
    EXPECT_EQ(t.flow->getLastChildArea(), t.a);
}

TEST(AreaSplitting, CuttingBeforeAFirstChildMovesTheWholeBlock)
{
    TwoBlocks t;
    ZuPtr<Area> next = t.flow->splitArea(t.b1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getFirstChildArea(), t.b);
    EXPECT_FALSE(t.b->hasFlag(AreaFlag::HasPrevious));
    EXPECT_EQ(t.flow->getLastChildArea(), t.a);
}

TEST(AreaSplitting, NothingIsCutAtTheAreaItselfOrWithoutAnAreaParent)
{
    TwoBlocks t;
    EXPECT_EQ(t.flow->splitArea(t.flow), nullptr);
    Area* loose = t.add(t.box, nullptr);
    EXPECT_EQ(t.flow->splitArea(loose), nullptr);
    EXPECT_FALSE(t.flow->hasFlag(AreaFlag::HasNext));
}

TEST(AreaSplitting, ANullBreakGivesAnEmptyNextPieceWithoutTheOverflowMark)
{
    TwoBlocks t;
    t.flow->setFlag(AreaFlag::Overflowed);
    ZuPtr<Area> next = t.flow->splitArea(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->hasChildNodes());
    EXPECT_FALSE(next->hasFlag(AreaFlag::Overflowed));
    EXPECT_EQ(t.flow->getNextSiblingArea(), next.get());
}

TEST(AreaSplitting, FloatsStayWithTheFirstPiece)
{
    TwoBlocks t;
    Area* floatArea = t.add(name::AbsoluteFloat, t.flow);
    ZuPtr<Area> next = t.flow->splitArea(t.b);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(floatArea->getParentNode(), t.flow);
    EXPECT_EQ(next->getFirstChildArea(), t.b);
    EXPECT_EQ(next->getLastChildArea(), t.b);
}

TEST(AreaSplitting, AnEllipsisStaysAndTheAreaIsCutAtItsEnd)
{
    TwoBlocks t;
    Area* ellipsis = t.add(name::EllipsingText, t.a);
    ZuPtr<Area> next = t.flow->splitArea(ellipsis);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ellipsis->getParentNode(), t.a);
    EXPECT_EQ(t.a->getLastChildArea(), ellipsis);
    Area* aPiece = next->getFirstChildArea();
    ASSERT_NE(aPiece, nullptr);
    EXPECT_EQ(aPiece->getPreviousContinued(), t.a);
    EXPECT_FALSE(aPiece->hasChildNodes());
    EXPECT_EQ(aPiece->getNextSiblingArea(), t.b);
}

TEST(AreaSplitting, RelativeFloatsStayInTheFirstPieceOfAFlow)
{
    AreaFixture f;
    Area* holder = f.add(ZuName(u"TestBox"), f.page(1));
    Area* flow = f.add(name::FlowRef, holder);
    Area* first = f.add(ZuName(u"TestBox"), flow);
    Area* second = f.add(ZuName(u"TestBox"), flow);
    Area* relative = f.add(name::RelativeFloat, flow); // moved with `second`, then back
    ZuPtr<Area> next = flow->splitArea(second);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(relative->getParentNode(), flow);
    EXPECT_EQ(flow->getLastChildArea(), relative);
    EXPECT_EQ(next->getFirstChildArea(), second);
    EXPECT_EQ(next->getLastChildArea(), second);
    EXPECT_EQ(first->getNextSiblingArea(), relative);
}

TEST(AreaSplitting, UnsplitMergesEveryLaterPieceBackAndTheChildrensChains)
{
    TwoBlocks t;
    ZuPtr<Area> second = t.flow->splitArea(t.a2);
    ZuPtr<Area> third = second->splitArea(t.b);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(t.flow->getLastContinued(), third.get());
    EXPECT_EQ(third->getFirstContinued(), t.flow);

    t.flow->unsplitArea();
    EXPECT_FALSE(t.flow->hasFlag(AreaFlag::HasNext));
    EXPECT_EQ(second->getParentNode(), nullptr);
    EXPECT_EQ(third->getParentNode(), nullptr);
    // a's piece came back into a: a holds both its lines again, and b follows it.
    EXPECT_EQ(t.a->getLastChildArea(), t.a2);
    EXPECT_FALSE(t.a->hasFlag(AreaFlag::HasNext));
    EXPECT_EQ(t.a->getNextSiblingArea(), t.b);
    EXPECT_EQ(t.b->getNextSiblingArea(), nullptr);
}

TEST(AreaSplitting, APieceThatDiesIsForgottenByThePieceBeforeIt)
{
    TwoBlocks t;
    Area* next = t.flow->splitArea(t.b).get();
    ASSERT_NE(next, nullptr);
    t.flow->getParentNode()->removeChild(next); // the piece and its page part die here
    EXPECT_EQ(t.flow->getNextContinued(), nullptr);
    EXPECT_FALSE(t.flow->hasFlag(AreaFlag::HasNext));
    EXPECT_EQ(t.flow->getLastContinued(), t.flow);
}

TEST(AreaSplitting, LinkingClonedPiecesKeepsChainsInsideTheCopyAndCutsTheOthers)
{
    TwoBlocks t;
    ZuPtr<Area> next = t.flow->splitArea(t.a2); // a continues in the flow's next piece, on the same page
    Area* outside = t.add(t.box, t.root.get());
    t.b->setNextContinued(outside);
    outside->setPreviousContinued(t.b);

    ZuPtr<Area> copy = t.holder->clone(true);
    t.holder->linkClonedContinued();
    Area* aCopy = t.a->getLastClone();
    Area* aPieceCopy = next->getFirstChildArea()->getLastClone();
    ASSERT_NE(aCopy, nullptr);
    ASSERT_NE(aPieceCopy, nullptr);
    EXPECT_TRUE(aCopy->isDescendantOf(copy.get()));
    EXPECT_EQ(aCopy->getNextContinued(), aPieceCopy);
    EXPECT_EQ(aPieceCopy->getPreviousContinued(), aCopy);
    EXPECT_EQ(t.b->getLastClone()->getNextContinued(), nullptr);
    EXPECT_FALSE(t.b->getLastClone()->hasFlag(AreaFlag::HasNext));
}

TEST(AreaSplitting, AnIdWhoseLastAreaIsThePieceMovesOnAndStaysOnTheFirst)
{
    TwoBlocks t;
    ZuName id(u"split-id");
    t.a->setID(id);
    t.a->setFlag(AreaFlag::HasIds);
    ZuPtr<FContext> fc(new FContext());
    t.formatter->setContext(fc.get());
    fc->getIdLastAreaMap()->set(id, t.a);
    ZuPtr<Area> next = t.flow->splitArea(t.a2);
    Area* aPiece = next->getFirstChildArea();
    EXPECT_EQ(fc->getIdLastAreaMap()->find(id), aPiece);
    EXPECT_EQ(aPiece->getID(0), id);
    EXPECT_EQ(t.a->getID(0), id);
}

// The attributes that layout keeps for the area-tree file as it finishes an area again and again: the stand-in of
// the flag words holds its first place once, and the piece links follow the pieces as they are relinked.
TEST(AreaSplitting, FinishingAgainKeepsTheFlagWordsInPlaceAndThePieceLinksCurrent)
{
    TwoBlocks t;
    ZuPtr<Area> next = t.flow->splitArea(t.a2);
    Area* aPiece = next->getFirstChildArea();
    ASSERT_NE(aPiece, nullptr);
    const auto attributeNames = [](const Area& area) {
        std::vector<ZuName> names;
        if (const ZuCommonNS::ZuNamedNodeMap* attributes = area.getAttributes())
            for (const ZuCommonNS::ZuNamedNodeMap::Entry& entry : *attributes)
                names.push_back(entry.getLocalName());
        return names;
    };
    const auto link = [](const Area& area, FPName piece) {
        return area.hasAttributeNS({}, piece.toName()) ? area.getAttributeValueNS({}, piece.toName()).getIntegerValue()
                                                       : -1;
    };
    const std::vector<ZuName> flagsThenNext{fp::flags.toName(), fp::next_piece.toName()};

    t.a->refinish();
    t.a->refinish();
    EXPECT_EQ(attributeNames(*t.a), flagsThenNext);
    EXPECT_EQ(link(*t.a, fp::next_piece), aPiece->getAreaId());
    EXPECT_EQ(link(*t.a, fp::previous_piece), -1);

    t.a->setNextContinued(t.b);
    t.a->refinish();
    EXPECT_EQ(link(*t.a, fp::next_piece), t.b->getAreaId());

    t.a->setNextContinued(nullptr);
    t.a->setPreviousContinued(t.b1);
    t.a->refinish();
    EXPECT_EQ(link(*t.a, fp::next_piece), -1);
    EXPECT_EQ(link(*t.a, fp::previous_piece), t.b1->getAreaId());
    EXPECT_EQ(attributeNames(*t.a), (std::vector<ZuName>{fp::flags.toName(), fp::previous_piece.toName()}));

    // A link that holds another kind of value than an id is written again as the id.
    t.a->setAttributeNS({}, fp::previous_piece.toName(), ZuValue(double(t.b1->getAreaId())));
    t.a->refinish();
    EXPECT_TRUE(t.a->getAttributeValueNS({}, fp::previous_piece.toName()).isInteger());
    EXPECT_EQ(link(*t.a, fp::previous_piece), t.b1->getAreaId());

    // The links as the split made them, both ways, so that no area names a dead one as the tree is dropped.
    t.a->setPreviousContinued(nullptr);
    t.a->setNextContinued(aPiece);
    aPiece->refinish();
    EXPECT_EQ(link(*aPiece, fp::previous_piece), t.a->getAreaId());
}

} // namespace
