// The order in which the progress cursor meets items, and what it passes over.
#include "CursorFixture.h"
#include "areas/EllipsingTextArea.h"
#include "properties/FPNames.h"

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

// Starting on the flow with Open begins at the first edge inside it, and with Close at the last;
// the flow's own edges never show up. A nested block adds a pair of edges around its content,
// while a line puts one content item between its two edges.
TEST_F(CursorTest, ABlockCursorMeetsEdgesAndLinesInOrderAndEndsWithItsFlow)
{
    BlockArea* b1 = block(flow.get(), "b1");
    line(b1, "l1");
    BlockArea* b2 = block(flow.get(), "b2");
    BlockArea* inner = block(b2, "b3");
    line(inner, "l2");

    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Open)),
              "open b1, open l1, line l1, close l1, close b1, open b2, open b3, open l2, line l2, close l2, close b3, "
              "close b2");
    // Walking back yields the same twelve items in exact reverse, so each step forward can be
    // undone by a step back.
    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Close), false),
              "close b2, close b3, close l2, line l2, open l2, open b3, open b2, close b1, close l1, line l1, open l1, "
              "open b1");
}

// None is a final state: stepping from it in either direction gives None again, so a loop that
// runs until None ends even when it starts with nothing.
TEST_F(CursorTest, NothingToWalkGivesNoneAndStaysNone)
{
    BlockProgressItem onNull(nullptr, Type::Open);
    EXPECT_TRUE(onNull.isNone());
    EXPECT_TRUE(onNull.nextItem().isNone());
    EXPECT_TRUE(onNull.previousItem().isNone());
    EXPECT_FALSE(onNull.hasNextItem());

    LineArea* empty = line(block(flow.get(), "b"), "l");
    EXPECT_TRUE(InlineProgressItem(empty, Type::Open).isNone());
    // The flow does have a block and a line by now, so it is the type None, not a lack of content,
    // that empties this cursor.
    EXPECT_TRUE(BlockProgressItem(flow.get(), Type::None).isNone());
}

TEST_F(CursorTest, AnInlineCursorMeetsTextsAndNeverLeavesItsLine)
{
    BlockArea* b = block(flow.get(), "b");
    LineArea* l1 = line(b, "l1");
    InlineArea* span = inlineArea(l1, "i");
    text(span, "t1");
    text(l1, "t2");
    // A second line in the same block: t3 would follow t2 in the tree, so its absence from both
    // walks shows that the line is the boundary.
    text(line(b, "l2"), "t3");

    EXPECT_EQ(walk(InlineProgressItem(l1, Type::Open)), "open i, open t1, text t1, close t1, close i, open t2, "
                                                        "text t2, close t2");
    EXPECT_EQ(walk(InlineProgressItem(l1, Type::Close), false),
              "close t2, text t2, open t2, close i, close t1, text t1, open t1, open i");
}

// The flagged area is the last child of its line, so a backward cursor has to step over it to
// start at t, and a forward one has to stop before it.
TEST_F(CursorTest, ALineNumberAtTheEndOfALineIsNoItem)
{
    LineArea* l = line(block(flow.get(), "b"), "l");
    text(l, "t");
    TextArea* number = text(l, "n");
    number->setFlag2(AreaFlag2::LineNumberArea);

    EXPECT_EQ(describe(InlineProgressItem(l, Type::Close)), "close t");
    EXPECT_EQ(walk(InlineProgressItem(l, Type::Open)), "open t, text t, close t");

    // Here the number is the only child; once it is passed over, nothing is left to start on and
    // the cursor is None.
    LineArea* onlyNumber = line(block(flow.get(), "b2"), "l2");
    text(onlyNumber, "n2")->setFlag2(AreaFlag2::LineNumberArea);
    EXPECT_TRUE(InlineProgressItem(onlyNumber, Type::Close).isNone());
}

TEST_F(CursorTest, ASuppressedBlockShowsOnlyItsEdgesOrNothing)
{
    block(flow.get(), "b1");
    BlockArea* gone = block(flow.get(), "gone");
    line(gone, "l");
    block(flow.get(), "b2");
    gone->setFlag2(AreaFlag2::Skipped);

    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Open)), "open b1, close b1, open b2, close b2");
    // Started on the suppressed block itself, the cursor still gives both of its edges but not the
    // line inside; reached from the flow, the block gives nothing at all.
    EXPECT_EQ(walk(BlockProgressItem(gone, Type::Open)), "open gone, close gone, open b2, close b2");
    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Close), false), "close b2, open b2, close b1, open b1");
}

TEST_F(CursorTest, ANestedFlowIsPassedOverWhileItsViewportShows)
{
    BlockArea* b1 = block(flow.get(), "b1");
    // A block container: a block holding a flow of its own.
    BlockArea* container = block(flow.get(), "box");
    auto nested = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    container->appendChild(nested.get());
    block(nested.get(), "hidden");
    block(flow.get(), "b2");

    EXPECT_EQ(walk(BlockProgressItem(b1, Type::Close)), "close b1, open box, close box, open b2, close b2");
    // A cursor started inside the nested flow is bounded by that flow: it ends after "close
    // hidden" and does not go on to "close box" or b2.
    EXPECT_EQ(walk(BlockProgressItem(nested->getFirstChildNormalArea(), Type::Open)), "open hidden, close hidden");
}

TEST_F(CursorTest, AnEllipsisLineIsMetOnceEachWay)
{
    BlockArea* b = block(flow.get(), "b");
    line(b, "l");
    // This area yields a single edge per direction, its close going forward and its open going
    // back, and no content item between.
    make<EllipsingTextArea>(b, "e");

    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Open)), "open b, open l, line l, close l, close e, close b");
    EXPECT_EQ(walk(BlockProgressItem(flow.get(), Type::Close), false),
              "close b, open e, close l, line l, open l, open b");
}

TEST_F(CursorTest, NextAndPreviousItemsAreBoundedByTheOwner)
{
    BlockArea* b1 = block(flow.get(), "b1");
    BlockArea* b2 = block(flow.get(), "b2");
    BlockArea* inner = block(b2, "b3");

    EXPECT_TRUE(BlockProgressItem(b1, Type::Close).hasNextItem());
    EXPECT_FALSE(BlockProgressItem(b2, Type::Close).hasNextItem());
    // b3 has no sibling after it, but the close edge of b2 still lies ahead within the flow. Only
    // b2, the last block of the flow itself, has nothing after its close.
    EXPECT_TRUE(BlockProgressItem(inner, Type::Close).hasNextItem());
    EXPECT_FALSE(BlockProgressItem(b1, Type::Open).hasPreviousItem());
    EXPECT_TRUE(BlockProgressItem(b2, Type::Open).hasPreviousItem());
    // The owner is the flow that bounds the walk, not the direct parent b2.
    EXPECT_EQ(BlockProgressItem(inner, Type::Open).getOwnerArea(), flow.get());

    ProgressItem copy = BlockProgressItem(b1, Type::Close);
    EXPECT_EQ(describe(copy.getNextItem()), "open b2");
    EXPECT_EQ(describe(copy), "close b1"); // the copy moved, not the cursor
}

TEST_F(CursorTest, AlongALineOnlyAnItemTheWalkStopsAtFollowsACloseEdge)
{
    BlockArea* b = block(flow.get(), "b");
    LineArea* l = line(b, "l");
    TextArea* first = text(l, "first");
    TextArea* skipped = text(l, "skipped");
    skipped->setFlag2(AreaFlag2::Skipped);
    TextArea* beforeNumber = text(l, "beforeNumber");
    text(l, "number")->setFlag2(AreaFlag2::LineNumberArea);
    InlineArea* span = inlineArea(line(b, "l2"), "span");
    TextArea* inSpan = text(span, "inSpan");

    struct Case
    {
        const char* what;
        const Area* area;
        bool hasNext;
    };
    // Both sides of the rule are covered: a suppressed text is looked past to find beforeNumber, a
    // line number does not count as a next item, and the close edge of an enclosing inline does,
    // as for inSpan inside span.
    const Case cases[] = {
        {"a text before a suppressed one and a text", first, true},
        {"a suppressed text before a text", skipped, true},
        {"a text before only a line number", beforeNumber, false},
        {"the last text of an inline", inSpan, true},
        {"the inline that ends its line", span, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InlineProgressItem(c.area, Type::Close).hasNextItem(), c.hasNext);
    }
    // With only the suppressed text after it, the first text ends its line: the walk passes that text whole.
    l->removeChild(beforeNumber->getNextSibling());
    // Has to come after the removal of the line number, which is found through this text's sibling
    // link. What remains in the line is first and skipped.
    l->removeChild(beforeNumber);
    EXPECT_FALSE(InlineProgressItem(first, Type::Close).hasNextItem());
}

TEST_F(CursorTest, GoingInsideEntersOrdinaryBlocksOnly)
{
    BlockArea* outer = block(flow.get(), "outer");
    LineArea* l = line(outer, "l");
    // Gives the line a child, so the refusal to enter it below is not merely due to an empty line.
    text(l, "t");

    ProgressItem item = BlockProgressItem(outer, Type::Open);
    EXPECT_TRUE(item.goInside());
    EXPECT_EQ(describe(item), "open l");
    // A refused step returns false and leaves the item where it was.
    EXPECT_FALSE(item.goInside()); // a line is content, not a container
    EXPECT_EQ(describe(item), "open l");

    // From a close edge the step goes to the last edge inside, the mirror of the open case.
    ProgressItem closing = BlockProgressItem(outer, Type::Close);
    EXPECT_TRUE(closing.goInside());
    EXPECT_EQ(describe(closing), "close l");
}

TEST_F(CursorTest, ContentStepsSkipEdgesAndTheLastFinishedCloseIsFound)
{
    BlockArea* b1 = block(flow.get(), "b1");
    line(b1, "l1");
    BlockArea* b2 = block(flow.get(), "b2");
    line(b2, "l2");
    // Only the block is marked, not its line l2. The search back from the end therefore passes
    // "close b2" and settles on "close l2".
    b2->setFlag(AreaFlag::Unfinished);

    ProgressItem item = BlockProgressItem(flow.get(), Type::Open);
    // Each call moves the item itself, so the calls build on one another: l1, then l2, then None.
    EXPECT_EQ(describe(item.nextContentItem()), "line l1");
    EXPECT_EQ(describe(item.nextContentItem()), "line l2");
    EXPECT_TRUE(item.nextContentItem().isNone());

    ProgressItem last = BlockProgressItem(flow.get(), Type::Close);
    EXPECT_EQ(describe(last.lastFinishedCloseItem()), "close l2");
    ProgressItem fromB2 = BlockProgressItem(b2, Type::Open);
    EXPECT_EQ(describe(fromB2.lastFinishedCloseItem()), "close b1");
}

TEST_F(CursorTest, FencesAreTextLinesAndEdgesWithBorderOrPadding)
{
    BlockArea* plain = block(flow.get(), "plain");
    LineArea* l = line(plain, "l");
    BlockArea* boxed = block(flow.get(), "boxed");
    boxed->setFlag(AreaFlag::Border);
    boxed->setTrait(fp::border_before_width, ZuCommonNS::ZuValue(ZuLength(1.0f)));

    EXPECT_FALSE(BlockProgressItem(plain, Type::Open).hasFence());
    EXPECT_TRUE(BlockProgressItem(l, Type::Open).hasFence());
    EXPECT_TRUE(BlockProgressItem(boxed, Type::Open).hasFence());
    EXPECT_TRUE(BlockProgressItem(boxed, Type::Open).hasBrdpad());
    // Only the before width is set, so the border counts at the open edge and leaves the close
    // edge without a fence.
    EXPECT_FALSE(BlockProgressItem(boxed, Type::Close).hasFence());
}

// A remembered answer follows the area: its padding dropped where a break cut it, and a width written later.
TEST_F(CursorTest, RememberedFencesFollowTheCutAndTheTraitsOfTheArea)
{
    BlockArea* padded = block(flow.get(), "padded");
    padded->setFlag(AreaFlag::Padding);
    padded->setTrait(fp::padding_after, ZuCommonNS::ZuValue(ZuLength(2.0f)));
    // One cursor is asked throughout, so any change in its answer comes from the area and not from
    // a new cursor.
    const BlockProgressItem close(padded, Type::Close);

    // Never used by name; it only has to be alive while the questions below are asked. An unnamed
    // temporary would be destroyed at the end of this statement.
    const BorderPaddingMemo memo;
    EXPECT_TRUE(close.hasFence());
    padded->setFlag(AreaFlag::HasNext);
    EXPECT_FALSE(close.hasFence()) << "a conditional padding is dropped at the cut";
    padded->setFlag(AreaFlag::HasNext, false);
    EXPECT_TRUE(close.hasFence());
    // The Padding flag stays set and the cut is gone again, so the drop from 2 to 0 is all that
    // can turn the answer to false.
    padded->setTrait(fp::padding_after, ZuCommonNS::ZuValue(ZuLength(0.0f)));
    EXPECT_FALSE(close.hasFence()) << "the width written after the answer counts";
}

} // namespace
} // namespace GyrEngine::testing
