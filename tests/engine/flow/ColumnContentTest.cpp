// What the columns of a set hold and how they end: content extents, the spaces kept at a break, balancing at the
// finish, column rules and grid units, and a split that has nothing to split.
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace GyrEngine::testing {
namespace {

using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

// Each test builds a set by hand, appending columns in reading order, then asks for a measure or
// calls finish. Column numbers follow from that order and the column count, so appending a third
// column to a set of two already puts one on the next page.
struct ColumnContentTest : ::testing::Test
{
    // Declared before the set because the set is constructed from it; members are destroyed in
    // reverse, so the tree also outlives the fixture's reference to the set.
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<MultiColumnReferenceArea> set = ZuCommonNS::makeZu<MultiColumnReferenceArea>(document.get(), nullptr);

    // A column holding a flow whose content is `amount` high.
    ColumnReferenceArea* column(float amount = 0.0f)
    {
        // The content amount is written straight into the flow and no blocks are added, so tests
        // that measure amounts depend on this number alone. Tests that need real blocks append
        // them afterwards.
        auto area = ZuCommonNS::makeZu<ColumnReferenceArea>(document.get(), nullptr);
        set->appendChild(area.get());
        auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        flow->contentAmount() = QmLengthRange::fixed(amount);
        area->appendChild(flow.get());
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the set holds the column
    }

    // The set stands in a block after another in a normal flow, and nothing keeps it with that one. False while
    // block viewports are still made as unknown areas: a cursor on one is no place to break at all.
    ZuPtr<Area> holderFlow, previous, holder;
    // Call this before measuring and skip the test when it returns false. The flow, the preceding
    // block and the holder are kept in fixture members so that they stay alive after the call.
    bool standInFreeBlock()
    {
        holderFlow = document->createArea(name::NormalFlowRef, nullptr);
        previous = document->createArea(name::Block, nullptr);
        holderFlow->appendChild(previous.get());
        holder = document->createArea(name::BlockViewport, nullptr);
        holderFlow->appendChild(holder.get());
        holder->appendChild(set.get());
        return holder->isNormalArea();
    }

    // Looks at direct children only, since rules are expected beside the flow in the column and
    // not inside it. Collect them anew after each finish, which may replace the rules found
    // earlier.
    std::vector<Area*> rulesOf(const Area* column) const
    {
        std::vector<Area*> rules;
        for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->getAreaName() == name::Columnrule)
                rules.push_back(child);
        return rules;
    }

    // Sets the style, width, colour and gap for a rule but draws nothing: rules appear when the
    // set is finished. Where they stand and how long they are is left to the test.
    void drawableRule()
    {
        set->setTrait(fp::column_rule_style, ZuValue(ZuName(name::solid)));
        set->setTrait(fp::column_rule_width, ZuValue(ZuLength(1.0f)));
        set->setTrait(fp::column_rule_color, ZuValue(ZuCommonNS::ZuColor(0xFF000000u)));
        set->setTrait(fp::column_gap, ZuValue(ZuLength(12.0f)));
    }
};

// The column's position is added after the division: 300 / 3 + 10 = 110, not 310 / 3. Once the
// column is finished its content can no longer move on, so the full 300 + 10 counts.
TEST_F(ColumnContentTest, UnfinishedContentIsSpreadOverTheColumnsThatRemainButFinishedContentIsNot)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(3)));
    if (!standInFreeBlock())
        GTEST_SKIP() << "block viewport areas are still made as unknown areas";
    ColumnReferenceArea* first = column(300.0f);
    first->setPosition(QmSide_before, 10.0f);
    first->setFlag(AreaFlag::Unfinished);
    EXPECT_FLOAT_EQ(set->getContentAmountMultiCol(-1).value, 110.0f); // 300 over three columns, at 10
    EXPECT_FLOAT_EQ(set->getContentAmountMultiCol(1).value, 310.0f);  // a limited measure is never divided

    first->setFlag(AreaFlag::Unfinished, false);
    EXPECT_FLOAT_EQ(set->getContentAmountMultiCol(-1).value, 310.0f);
}

// Taking the columns left as 2 - 3 + 1 would give zero and an infinite amount, which is why
// finiteness is checked first. Counted within its own page, the column has two to fill, so 300
// gives 150, more than the 100 of the finished ones.
TEST_F(ColumnContentTest, AnUnfinishedColumnOfTheFollowingPageIsSpreadOverTheColumnsOfThatPage)
{
    if (!standInFreeBlock())
        GTEST_SKIP() << "block viewport areas are still made as unknown areas";
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    column(100.0f);
    column(100.0f);
    ColumnReferenceArea* nextPage = column(300.0f); // number 3 of 2: the first column of the next page
    nextPage->setFlag(AreaFlag::Unfinished);
    const QmLengthRange amount = set->getContentAmountMultiCol(-1);
    EXPECT_TRUE(std::isfinite(float(amount.value)));
    EXPECT_FLOAT_EQ(amount.value, 150.0f);
}

// Numbering restarts on both sides of the span: the columns before it are 1 and 2, the span is 1,
// and the next column is 1 again rather than 3. Walking backwards still crosses the span, while
// the last span begins after it.
TEST_F(ColumnContentTest, ASpanIsAColumnOfItsOwnAndTheColumnsAfterItCountAgain)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    column();
    column();
    auto span = ZuCommonNS::makeZu<SpanReferenceArea>(document.get(), nullptr);
    span->setColumnSpan(SpanReferenceArea::s_allColumns);
    set->appendChild(span.get());
    ColumnReferenceArea* after = column();
    EXPECT_EQ(span->getColumnNumber(), 1);
    EXPECT_EQ(MultiColumnReferenceArea::getPreviousColumn(after), span.get());
    EXPECT_EQ(after->getColumnNumber(), 1);
    EXPECT_EQ(set->getFirstColumnInLastSpan(nullptr), after);
}

// Columns stand side by side, so the extent is the larger of 80 and 120 and not their sum of 200.
TEST_F(ColumnContentTest, TheTallestColumnOfTheLastSpanMakesTheExtent)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    column(80.0f);
    column(120.0f);
    EXPECT_FLOAT_EQ(set->getContentAmount().value, 120.0f);
}

TEST_F(ColumnContentTest, OnlyRetainedSpacesOfASingleChainCountAtTheBreak)
{
    ColumnReferenceArea* only = column();
    auto block = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
    only->getFlowReferenceArea()->appendChild(block.get());
    QmSpace before, after;
    before.range = QmLengthRange::fixed(12.0f);
    // A space that is not discarded survives the break, so the 12 before counts while the 6 after,
    // marked for discarding, does not: the margin is 12 and not 18.
    before.discard = false;
    after.range = QmLengthRange::fixed(6.0f);
    after.discard = true;
    block->setBlockSpace(QmSide_before, before);
    block->setBlockSpace(QmSide_after, after);
    EXPECT_FLOAT_EQ(only->getMarginAtBreak(), 12.0f);

    // A second block: the column no longer holds a single chain.
    auto second = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
    // The first block keeps its retained 12, yet the margin falls to zero: a sibling alone is
    // enough to end the single chain.
    only->getFlowReferenceArea()->appendChild(second.get());
    EXPECT_FLOAT_EQ(only->getMarginAtBreak(), 0.0f);
}

// No block extent is set on the set, so finish takes it from the tallest column. The short column
// grows from 40 to 100 together with its flow, and the set ends at the same 100.
TEST_F(ColumnContentTest, FinishingASetOfAutoExtentBalancesItsColumnsToTheTallest)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    ColumnReferenceArea* left = column(100.0f);
    ColumnReferenceArea* right = column(40.0f);
    set->finish();
    EXPECT_FLOAT_EQ(left->getBPDimValue(), 100.0f);
    EXPECT_FLOAT_EQ(right->getBPDimValue(), 100.0f);
    EXPECT_FLOAT_EQ(right->getFlowReferenceArea()->getBPDimValue(), 100.0f);
    EXPECT_FLOAT_EQ(set->getBPDimValue(), 100.0f);
}

TEST_F(ColumnContentTest, RulesStandBetweenColumnsOrAfterEachButTheLast)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(3)));
    set->setIPDimRange(QmLengthRange::fixed(300.0f));
    set->setBPDimRange(QmLengthRange::fixed(200.0f));
    drawableRule();
    ColumnReferenceArea* columns[] = {column(200.0f), column(200.0f), column(200.0f)};

    struct Case
    {
        ZuName display;
        size_t rules[3];
    };
    const Case cases[] = {
        {name::gap, {1, 1, 0}}, // drawn into the column before each gap
        {name::end, {1, 1, 0}},
    };
    // Both cases run on the same columns, so the second pass also shows that finishing again does
    // not pile up rules: a column would otherwise hold two.
    for (const Case& c : cases) {
        set->setTrait(fp::column_rule_display, ZuValue(c.display));
        set->finish();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rulesOf(columns[i]).size(), c.rules[i])
                << (c.display == name::gap ? "gap" : "end") << " column " << i + 1;
    }

    // Without a visible style the old rules go and none are drawn.
    set->setTrait(fp::column_rule_style, ZuValue(ZuName(name::none)));
    set->finish();
    for (ColumnReferenceArea* c : columns)
        EXPECT_TRUE(rulesOf(c).empty());
}

// A negative length is subtracted from the column's extent: 200 - 10 leaves a rule of 190 with 5
// free at each end. A percentage is taken of the same extent: 50% of 200 is 100, leaving 50 at
// each end.
TEST_F(ColumnContentTest, ANegativeRuleLengthLeavesThatMuchOfTheExtentFree)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    set->setIPDimRange(QmLengthRange::fixed(300.0f));
    set->setBPDimRange(QmLengthRange::fixed(200.0f));
    drawableRule();
    ColumnReferenceArea* first = column(200.0f); // balanced to 200pt
    column(200.0f);
    struct Case
    {
        ZuValue length;
        float before; // a centred rule of the length
    };
    const Case cases[] = {
        {ZuValue(ZuLength(-10.0f)), 5.0f},                       // 190pt
        {ZuValue(50.0, ZuCommonNS::ZuUnitType::percent), 50.0f}, // 100pt
    };
    for (const Case& c : cases) {
        set->setTrait(fp::column_rule_length, c.length);
        set->finish();
        const std::vector<Area*> rules = rulesOf(first);
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_FLOAT_EQ(rules[0]->getPosition(QmSide_before), c.before);
        EXPECT_FLOAT_EQ(rules[0]->getPosition(QmSide_after), c.before);
    }
}

TEST_F(ColumnContentTest, GridUnitsCountColumnsAndGapsAlternately)
{
    // Two columns of 100pt with 20pt between them.
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    set->setTrait(fp::column_gap, ZuValue(ZuLength(20.0f)));
    set->setIPDimRange(QmLengthRange::fixed(220.0f));
    const auto gr = [](double n) { return ZuValue(n, ZuCommonNS::ZuUnitType::gr); };
    // Unit 1 is the first column, unit 2 the gap and unit 3 the second column, with fractions
    // measured inside the current unit: 1.5 is 100 + 20 / 2 = 110, and 2.5 is 100 + 20 + 100 / 2 =
    // 170.
    EXPECT_FLOAT_EQ(set->grToLen(gr(1.5), nullptr), 110.0f);
    EXPECT_FLOAT_EQ(set->grToLen(gr(2.5), nullptr), 170.0f);
    // The way back divides the remainder by the unit it falls in: 110 is one full column and 10 of
    // the 20 gap, so 1.5, while 60 lies within the first column, so 0.6.
    EXPECT_NEAR(set->lenToGr(110.0f, nullptr).getRealValue(), 1.5, 1e-6);
    EXPECT_NEAR(set->lenToGr(60.0f, nullptr).getRealValue(), 0.6, 1e-6);
}

TEST_F(ColumnContentTest, AColumnWithNothingToSplitStaysOneAndIsFinishedWhenForced)
{
    ColumnReferenceArea* only = column();
    FlowReferenceArea* flow = only->getFlowReferenceArea();
    // Both the column and its flow start unfinished, so the finished state checked at the end can
    // only come from the forced split.
    only->setFlag(AreaFlag::Unfinished);
    flow->setFlag(AreaFlag::Unfinished);
    EXPECT_EQ(only->splitColumn(nullptr, {}, KeepStrength::Always), 1);
    EXPECT_FALSE(only->isFinished());

    // The result is 1 with or without force, so the return value alone does not tell a caller
    // whether the column was finished.
    EXPECT_EQ(only->splitColumn(nullptr, {.force = true}, KeepStrength::Always), 1);
    EXPECT_TRUE(flow->isFinished());
    EXPECT_TRUE(only->isFinished());
}

} // namespace
} // namespace GyrEngine::testing
