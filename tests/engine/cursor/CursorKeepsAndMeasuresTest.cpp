// Keep and break values read at items, and the measures of single items.
#include "CursorFixture.h"
#include "common/ZuValue.h"
#include "engine/ProgressItemInternal.h"
#include "properties/FPNames.h"

#include <climits>
#include <cmath>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

// Builds a compound value from name and value pairs. A pair with an empty name gives the strength
// for the components that are not named. It also serves for other compounds, such as a border
// width with its conditionality.
ZuValue keepCompound(std::initializer_list<std::pair<ZuName, ZuValue>> items)
{
    ZuValue value = ZuValue::makeCompound();
    for (const auto& [itemName, item] : items)
        value.setNamedItem(itemName, item);
    return value;
}

TEST(KeepValues, KeywordsIntegersAndCompoundsGiveTheirStrengths)
{
    // Strengths are integers so that they can be compared: "always" becomes INT_MAX, a number
    // stands for itself, and INT_MIN means no keep at all. A plain keyword applies to line, column
    // and page alike.
    const KeepCondition always{ZuValue(ZuName(name::always))};
    EXPECT_EQ(always.withinLine, INT_MAX);
    EXPECT_EQ(always.withinColumn, INT_MAX);
    EXPECT_EQ(always.withinPage, INT_MAX);

    // Naming one component leaves the others without a keep; the 5 does not spread to line or
    // page.
    const KeepCondition column(keepCompound({{name::within_column, ZuValue(std::int32_t(5))}}));
    EXPECT_EQ(column.withinColumn, 5);
    EXPECT_EQ(column.withinLine, INT_MIN);
    EXPECT_EQ(column.withinPage, INT_MIN);

    // The unnamed 2 fills line and column, while the named within_page overrides it with "always".
    const KeepCondition mixed(
        keepCompound({{ZuName(), ZuValue(std::int32_t(2))}, {name::within_page, ZuValue(ZuName(name::always))}}));
    EXPECT_EQ(mixed.withinLine, 2);
    EXPECT_EQ(mixed.withinColumn, 2);
    EXPECT_EQ(mixed.withinPage, INT_MAX);

    // This keyword gives no strength, the same as auto, and must not be confused with "always".
    EXPECT_EQ(KeepStrength(ZuValue(ZuName(name::always_unless_overflow))), INT_MIN);
    EXPECT_EQ(KeepStrength(ZuValue(ZuName(name::auto_))), INT_MIN);
    EXPECT_EQ(KeepStrength(ZuValue(ZuLength(3.0f))), INT_MIN); // a length is no strength
    EXPECT_EQ(KeepCondition(ZuValue()).withinColumn, INT_MIN);
}

TEST(BreakValues, EmptyIsAutoAndNamesAreKept)
{
    // A missing value needs no special handling by callers, since it reads as auto.
    EXPECT_TRUE(BreakCondition(ZuValue()).isAuto());
    EXPECT_EQ(BreakCondition(ZuValue(ZuName(name::page))).value, name::page);
    EXPECT_FALSE(BreakCondition(ZuValue(ZuName(name::odd_page))).isAuto());
}

TEST_F(CursorTest, EdgesCarryTheKeepsAndBreaksOfTheirSide)
{
    // An opening edge reads keep-with-previous and break-before, a closing edge keep-with-next and
    // break-after. Each trait gets a different value here, so a mix-up of sides would show.
    BlockArea* b = block(flow.get(), "b");
    b->setTrait(fp::keep_with_previous, ZuValue(std::int32_t(3)));
    b->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
    b->setTrait(fp::break_before, ZuValue(ZuName(name::page)));
    b->setTrait(fp::break_after, ZuValue(ZuName(name::column)));
    LineArea* l = line(b, "l");

    EXPECT_EQ(BlockProgressItem(b, Type::Open).getKeep().withinColumn, 3);
    EXPECT_EQ(BlockProgressItem(b, Type::Close).getKeep().withinColumn, INT_MAX);
    // The line has no keep of its own, and the 3 set on the block around it is not passed down.
    EXPECT_EQ(BlockProgressItem(l, Type::Line).getKeep().withinColumn, INT_MIN);
    EXPECT_EQ(BlockProgressItem(b, Type::Open).getBreak().value, name::page);
    EXPECT_EQ(BlockProgressItem(b, Type::Close).getBreak().value, name::column);
    EXPECT_TRUE(InlineProgressItem(l, Type::Open).getBreak().isAuto());

    // The second piece of a split block does not break before itself again; a continued line does.
    b->setFlag(AreaFlag::HasPrevious);
    // The break-before trait is still set to page; the flag alone makes the edge answer auto.
    EXPECT_TRUE(BlockProgressItem(b, Type::Open).getBreak().isAuto());
    l->setTrait(fp::break_before, ZuValue(ZuName(name::page)));
    l->setFlag(AreaFlag::HasPrevious);
    EXPECT_EQ(BlockProgressItem(l, Type::Open).getBreak().value, name::page);
}

TEST_F(CursorTest, BreaksClosingTogetherMergePageOverColumnAndTheLastParity)
{
    // The inner block is the last child of the outer one, so both end at the same place and their
    // break-after values have to be merged into one.
    struct Case
    {
        ZuName outer, inner, expected;
    };
    const Case cases[] = {
        {name::column, name::page, name::page},
        {name::page, name::column, name::page},
        {name::odd_page, name::even_page, name::even_page}, // the inner block is met later, walking back
        {name::auto_, name::auto_, name::auto_},
    };
    for (const Case& c : cases) {
        // A fresh flow for each case keeps the blocks of earlier cases out of the walk.
        flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        BlockArea* outer = block(flow.get(), "outer");
        BlockArea* inner = block(outer, "inner");
        outer->setTrait(fp::break_after, ZuValue(c.outer));
        inner->setTrait(fp::break_after, ZuValue(c.inner));
        // The item stands on the outer edge only, so the inner value is found by walking back.
        // With a null next object, only what closes here contributes.
        EXPECT_EQ(BlockProgressItem(outer, Type::Close).getBreakConditionWithNextFO(nullptr).value, c.expected);
    }
}

TEST_F(CursorTest, AnOpenEdgeMeasuresItsSpaceBorderPaddingAndFloatPush)
{
    // The opening edge adds up to 6 of space, 1 of border and 2 of padding, which makes 9. The
    // position of the block, 20, marks the end of that edge, so the edge itself starts at 20 - 9 =
    // 11. The closing edge starts at 20 + 30 = 50.
    BlockArea* b = block(flow.get(), "b");
    b->setBlockSpace(QmSide(QmSide_before), cursorSpace(6.0f));
    b->setFlag(AreaFlag::Border | AreaFlag::Padding);
    b->setTrait(fp::border_before_width, ZuValue(ZuLength(1.0f)));
    b->setTrait(fp::padding_before, ZuValue(ZuLength(2.0f)));
    b->setPositionRange(QmLengthRange::fixed(20.0f));
    b->setBPDimRange(QmLengthRange::fixed(30.0f));

    const BlockProgressItem open(b, Type::Open);
    EXPECT_FLOAT_EQ(open.getItemDim().minimum, 9.0f);
    EXPECT_FLOAT_EQ(open.getItemDim().maximum, 9.0f);
    EXPECT_FLOAT_EQ(open.getItemPos().value, 11.0f);
    EXPECT_FLOAT_EQ(open.getItemAmount().value, 20.0f);
    EXPECT_FLOAT_EQ(BlockProgressItem(b, Type::Close).getItemPos().value, 50.0f);

    // A suppressed space counts as nothing, which leaves 1 + 2 = 3. The item made earlier gives
    // the new figure, so it reads the area at each call and keeps no measure of its own.
    QmSpace suppressed = cursorSpace(6.0f);
    suppressed.suppressed = true;
    b->setBlockSpace(QmSide(QmSide_before), suppressed);
    EXPECT_FLOAT_EQ(open.getItemDim().value, 3.0f);

    // The push past a float is added to the edge: 10 + 3 = 13, with the space still suppressed.
    b->setSideFloatClearance(10.0f);
    b->setFlag(AreaFlag::Intrusion);
    EXPECT_FLOAT_EQ(open.getItemDim().value, 13.0f);
}

TEST_F(CursorTest, ClosingEdgesDropConditionalSpacesAtTheVeryEndOnly)
{
    // The line is the last content of all three blocks, so their closing edges follow it directly
    // and are measured together from the line.
    BlockArea* outer = block(flow.get(), "outer");
    BlockArea* middle = block(outer, "middle");
    BlockArea* inner = block(middle, "inner");
    LineArea* l = line(inner, "l");
    // The fixture makes spaces discardable by default, and this test depends on that.
    for (BlockArea* b : {outer, middle, inner})
        b->setBlockSpace(QmSide(QmSide_after), cursorSpace(4.0f));

    // With true passed, the three spaces of 4 would give 12, but nothing solid lies after them, so
    // they all drop and the sum is zero.
    const BlockProgressItem atLine(l, Type::Line);
    EXPECT_TRUE(atLine.getClosingBrdpadsp(true).isAllZero());

    // A retained border on the outermost block stops the dropping: the inner spaces count again.
    outer->setFlag(AreaFlag::Border);
    outer->setTrait(fp::border_after_width, keepCompound({{name::length, ZuValue(ZuLength(1.0f))},
                                                          {name::conditionality, ZuValue(ZuName(name::retain))}}));
    // The border counts 1, and the spaces of inner and middle, which lie inside it, count 4 each:
    // 9 in all. The outer block's own space lies beyond the border and is still dropped.
    EXPECT_FLOAT_EQ(atLine.getClosingBrdpadsp(true).value, 1.0f + 4.0f + 4.0f);
}

TEST_F(CursorTest, RemainingSpaceKeepsAnUnknownComponentUnknown)
{
    // The last component is auto, an unknown upper bound. The block ends at 10 + 20 = 30, so what
    // remains is 100 - 30 = 70, with a minimum of 90 - 30 = 60.
    flow->setBPDimRange(QmLengthRange(100.0f, 90.0f, 100.0f, ZuLength::autoLength()));
    BlockArea* b = block(flow.get(), "b");
    b->setPositionRange(QmLengthRange::fixed(10.0f));
    b->setBPDimRange(QmLengthRange::fixed(20.0f));

    const QmLengthRange remaining = BlockProgressItem(b, Type::Close).getRemainingSpace();
    EXPECT_FLOAT_EQ(remaining.value, 70.0f);
    EXPECT_FLOAT_EQ(remaining.minimum, 60.0f);
    // The unknown bound must stay unknown through the subtraction. It is tested with isnan because
    // NaN never compares equal, even to itself.
    EXPECT_TRUE(std::isnan(static_cast<float>(remaining.maximum)));
    // Compares addresses: the item hands out the flow's own amount, not a copy, so a change
    // through that pointer would change the flow.
    EXPECT_EQ(BlockProgressItem(b, Type::Close).getOwnerContentAmount(), &flow->contentAmount());
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

using Type = ProgressItem::ItemType;

TEST_F(CursorTest, ABreakAfterABlockDropsItsConditionalSpaceAndRevivesARetainedOne)
{
    BlockArea* b = block(flow.get(), "b");
    b->setBPDimRange(QmLengthRange::fixed(20.0f));
    b->setBlockSpace(QmSide(QmSide_after), cursorSpace(12.0f));
    // The space of 12 is discardable, so a break right after the block leaves only its height of
    // 20.
    EXPECT_FLOAT_EQ(BlockProgressItem(b, Type::Close).getAmountAtBreak().value, 20.0f);

    QmSpace retained = cursorSpace(12.0f, false);
    retained.suppressed = true; // resolution gave way to a larger space after it
    b->setBlockSpace(QmSide(QmSide_after), retained);
    // At a break a retained space counts even though it was suppressed: 20 + 12 = 32.
    EXPECT_FLOAT_EQ(BlockProgressItem(b, Type::Close).getAmountAtBreak().value, 32.0f);
}

TEST_F(CursorTest, ABreakInAListItemBodyNeverFallsAboveTheEndOfItsLabel)
{
    BlockArea* item = block(flow.get(), "item");
    // Label and body are made by name and held in local pointers, so the label stays valid after
    // it is taken out of the item further down.
    ZuPtr<Area> label = document->createArea(ZuCommonNS::name::ListItemLabel, nullptr);
    ZuPtr<Area> body = document->createArea(ZuCommonNS::name::ListItemBody, nullptr);
    item->appendChild(label.get());
    item->appendChild(body.get());
    // Label and body both start at 0, side by side, so the height used by the item is set by
    // whichever reaches further down.
    progress::setPositionRange(label.get(), QmLengthRange::fixed(0.0f));
    label->setBPDimRange(QmLengthRange::fixed(40.0f));
    progress::setPositionRange(body.get(), QmLengthRange::fixed(0.0f));
    BlockArea* first = block(body.get(), "first");
    first->setPositionRange(QmLengthRange::fixed(0.0f));
    first->setBPDimRange(QmLengthRange::fixed(10.0f));
    // This block starts at 10, well above the label's end at 40. The amount at the break is the
    // larger of the two, hence 40; with the label gone it falls back to 10.
    BlockArea* second = block(body.get(), "second");
    second->setPositionRange(QmLengthRange::fixed(10.0f));
    second->setBPDimRange(QmLengthRange::fixed(50.0f));

    // Before the body's second block the label, 40pt tall, has not ended yet.
    EXPECT_FLOAT_EQ(BlockProgressItem(second, Type::Open).getAmountAtBreak().value, 40.0f);
    // Outside a list item the same break lies where the block starts.
    item->removeChild(label.get());
    EXPECT_FLOAT_EQ(BlockProgressItem(second, Type::Open).getAmountAtBreak().value, 10.0f);
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// The blocks are stacked at 0, 10 and 20. The argument is a shift and not a new position: starting
// from the second block, 10 becomes 15 and 20 becomes 25, while the first stays at 0.
TEST_F(CursorTest, RepositioningMovesTheAreaAndWhatFollowsOnly)
{
    BlockArea* blocks[3];
    for (int i = 0; i < 3; ++i) {
        blocks[i] = block(flow.get(), "b" + std::to_string(i));
        blocks[i]->setBPDimRange(QmLengthRange::fixed(10.0f));
        blocks[i]->setPositionRange(QmLengthRange::fixed(10.0f * float(i)));
    }
    ProgressItem item = BlockProgressItem(blocks[1], ProgressItem::ItemType::Open);
    // The call moves the item itself along the flow, so a caller that still needs the place must
    // keep a copy.
    item.repositionArea(5.0f);
    EXPECT_TRUE(item.isNone()); // walked to the end of the flow
    EXPECT_FLOAT_EQ(blocks[0]->getPositionRange().value, 0.0f);
    EXPECT_FLOAT_EQ(blocks[1]->getPositionRange().value, 15.0f);
    EXPECT_FLOAT_EQ(blocks[2]->getPositionRange().value, 25.0f);
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// The first block takes the height of its line, 14, and the next one is moved to start there.
TEST_F(CursorTest, RecalculatingResizesBlocksToTheirContentButKeepsAFixedHeight)
{
    BlockArea* grown = block(flow.get(), "grown");
    LineArea* l = line(grown, "l");
    l->setBPDimRange(QmLengthRange::fixed(14.0f));
    BlockArea* fixed = block(flow.get(), "fixed");
    fixed->setBPDimRange(QmLengthRange::fixed(40.0f));
    // This block has no content to take a height from; the flag is what preserves its 40.
    fixed->setFlag(AreaFlag::FixedBPDim);

    // Started from the first block only, the call also updates the block after it and the total of
    // the flow, 14 + 40 = 54.
    BlockProgressItem(grown, ProgressItem::ItemType::Open).recalcContentAmount();
    EXPECT_FLOAT_EQ(grown->getBPDimRange().value, 14.0f);
    EXPECT_FLOAT_EQ(fixed->getPositionRange().value, 14.0f);
    EXPECT_FLOAT_EQ(fixed->getBPDimRange().value, 40.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 54.0f);
}

} // namespace
} // namespace GyrEngine::testing
