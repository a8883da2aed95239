// The column set of a multi-column area: its count, spacing and width, and the numbering of its columns.
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <utility>

namespace GyrEngine::testing {
namespace {

using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

// Each test gets its own document and an empty set. The document is declared first because the set
// is made from it, and it therefore also outlives the set on destruction.
struct ColumnSetTest : ::testing::Test
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<MultiColumnReferenceArea> set = ZuCommonNS::makeZu<MultiColumnReferenceArea>(document.get(), nullptr);

    // Appends at the end of the set, so the order of the calls is the order of the columns. The
    // raw pointer is valid only while the column stays in the set.
    ColumnReferenceArea* column()
    {
        auto area = ZuCommonNS::makeZu<ColumnReferenceArea>(document.get(), nullptr);
        set->appendChild(area.get());
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the set holds the column
    }
};

TEST_F(ColumnSetTest, AColumnCountThatIsNoPositiveIntegerGivesOneColumn)
{
    // Width is what the gaps leave, divided by the count: for 3 columns (300 - 2 * 12) / 3 = 92.
    // With 26 columns the 25 gaps take exactly 300; with 50 they would take 588, and the width
    // stops at zero.
    struct Case
    {
        ZuValue value;
        int count;
        float width;
    };
    const Case cases[] = {
        {ZuValue(), 1, 300.0f},
        {ZuValue(ZuName(name::auto_)), 1, 300.0f},
        {ZuValue(std::int32_t(0)), 1, 300.0f},
        {ZuValue(std::int32_t(-3)), 1, 300.0f},
        {ZuValue(std::int32_t(3)), 3, 92.0f},
        {ZuValue(std::int32_t(26)), 26, 0.0f}, // the gaps alone take the width: exactly nothing is left
        {ZuValue(std::int32_t(50)), 50, 0.0f}, // the gaps take more than the width: no negative columns
    };
    set->setIPDimRange(QmLengthRange::fixed(300.0f));
    set->setTrait(fp::column_gap, ZuValue(ZuLength(12.0f)));
    for (const Case& c : cases) {
        // The same set serves all the cases, so count and width have to follow the newest trait
        // value and keep nothing from the case before.
        set->setTrait(fp::column_count, c.value);
        EXPECT_EQ(set->getColumnCount(), c.count);
        EXPECT_FLOAT_EQ(set->getColumnWidth(), c.width) << c.count;
    }
}

TEST_F(ColumnSetTest, ARuleWidensTheSpacingOnlyWhenItIsDrawn)
{
    set->setTrait(fp::column_gap, ZuValue(ZuLength(10.0f)));
    set->setTrait(fp::column_rule_width, ZuValue(ZuLength(2.0f)));
    // A rule width without a style adds nothing, just as the style none does below; with solid the
    // spacing is 10 + 2 = 12.
    EXPECT_FLOAT_EQ(set->getColumnSpacing(), 10.0f);
    set->setTrait(fp::column_rule_style, ZuValue(ZuName(name::none)));
    EXPECT_FLOAT_EQ(set->getColumnSpacing(), 10.0f);
    set->setTrait(fp::column_rule_style, ZuValue(ZuName(name::solid)));
    EXPECT_FLOAT_EQ(set->getColumnSpacing(), 12.0f);
}

TEST_F(ColumnSetTest, ColumnsAreNumberedFromTheStartOfTheirRun)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    ColumnReferenceArea* first = column();
    ColumnReferenceArea* second = column();
    ColumnReferenceArea* nextPage = column(); // beyond the count: the first column of the following page's set
    EXPECT_EQ(first->getColumnNumber(), 1);
    EXPECT_EQ(second->getColumnNumber(), 2);
    // The number runs on past the column count of 2 instead of starting again at 1; it is the page
    // number that takes the count into account.
    EXPECT_EQ(nextPage->getColumnNumber(), 3);
    EXPECT_EQ(nextPage->getColumnCount(), 2);
    EXPECT_EQ(set->getFirstColumn(), first);
    EXPECT_EQ(set->getLastColumn(), nextPage);
    EXPECT_EQ(MultiColumnReferenceArea::getNextColumn(first), second);
    EXPECT_EQ(MultiColumnReferenceArea::getPreviousColumn(first), nullptr);
    // Without a span in the set, the whole set is one run and its first column is the answer.
    EXPECT_EQ(set->getFirstColumnInLastSpan(nullptr), first);
}

TEST_F(ColumnSetTest, AColumnReadsTheBreakConditionOfItsFlow)
{
    ColumnReferenceArea* only = column();
    EXPECT_EQ(only->getFlowReferenceArea(), nullptr);
    // A column with no flow has no condition to read and reports auto.
    EXPECT_EQ(only->getBreakCondition(), BreakCondition(name::auto_));
    auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    flow->setBreakCondition(BreakCondition(name::page));
    only->appendChild(flow.get());
    EXPECT_EQ(only->getFlowReferenceArea(), flow.get());
    EXPECT_EQ(only->getBreakCondition(), BreakCondition(name::page));
}

TEST_F(ColumnSetTest, AColumnPastTheCountOrAfterAForcedBreakIsOnTheNextPage)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    ColumnReferenceArea* columns[] = {column(), column(), column(), column()};
    // Pages are compared with the set's own number, so the test does not depend on what a set
    // outside any page reports.
    const int base = set->getPageNumber();
    EXPECT_EQ(columns[0]->getPageNumber(), base);
    EXPECT_EQ(columns[1]->getPageNumber(), base);
    EXPECT_EQ(columns[2]->getPageNumber(), base + 1);
    EXPECT_EQ(columns[3]->getPageNumber(), base + 1);

    // A flow that starts under a page break moves its column, and the columns after it, a page on.
    auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    flow->setBreakCondition(BreakCondition(name::page));
    columns[1]->appendChild(flow.get());
    EXPECT_EQ(columns[1]->getPageNumber(), base + 1);
    // The break adds a page but does not restart the filling of places: the third column is one
    // page on by the count (2 / 2) and one more by the break. If the count began anew at the
    // break, it would share the page of the second column.
    EXPECT_EQ(columns[2]->getPageNumber(), base + 2);
    // Absolute and relative numbers must move together, so their difference in a column stays that
    // of the set even after a forced break.
    EXPECT_EQ(columns[1]->getAbsPageNumber() - columns[1]->getPageNumber(),
              set->getAbsPageNumber() - set->getPageNumber());
}

TEST_F(ColumnSetTest, ASpanStartsANewRunOfColumnsOnThePageOfTheColumnBeforeIt)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(2)));
    ColumnReferenceArea* before[] = {column(), column(), column()};
    auto span = ZuCommonNS::makeZu<SpanReferenceArea>(document.get(), nullptr);
    // The place of this call matters: columns appended earlier belong to the run before the span,
    // later ones to the run after it.
    set->appendChild(span.get());
    ColumnReferenceArea* after[] = {column(), column(), column()};
    const int base = set->getPageNumber();

    // The third column is past the count; the span and the run after it start on its page and count from one.
    const std::pair<ColumnReferenceArea*, int> pages[] = {
        {before[0], base},    {before[1], base},    {before[2], base + 1}, {span.get(), base + 1},
        {after[0], base + 1}, {after[1], base + 1}, {after[2], base + 2},
    };
    for (const auto& [area, page] : pages)
        EXPECT_EQ(area->getPageNumber(), page);
    // Counted from the span, not from the start of the set, where this column is the seventh
    // child.
    EXPECT_EQ(after[2]->getColumnNumber(), 3);

    // A page break inside the run after the span moves the columns that follow it on from there.
    auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    flow->setBreakCondition(BreakCondition(name::page));
    after[1]->appendChild(flow.get());
    // The run starts on base + 1 and the break adds one page. The column after it gets one more
    // because it is past the count of 2, hence base + 3.
    EXPECT_EQ(after[1]->getPageNumber(), base + 2);
    EXPECT_EQ(after[2]->getPageNumber(), base + 3);
}

TEST_F(ColumnSetTest, ColumnsStandSideBySideAndAFollowingPageStartsAgainAtTheFirstPlace)
{
    set->setTrait(fp::column_count, ZuValue(std::int32_t(3)));
    set->setTrait(fp::column_gap, ZuValue(ZuLength(12.0f)));
    set->setIPDimRange(QmLengthRange::fixed(300.0f));
    ColumnReferenceArea* columns[] = {column(), column(), column(), column()};
    auto flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    // The flow goes into the second column because that one does not start at zero, so a position
    // measured from the set could not pass for one measured from the column.
    columns[1]->appendChild(flow.get());

    set->repositionColumns();
    // Each place is one width and one gap further on, 92 + 12 = 104. The fourth column is past the
    // count of 3 and returns to the first place.
    const float starts[] = {0.0f, 104.0f, 208.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(columns[i]->getPosition(QmSide(QmSide_start)), starts[i]) << "column " << i + 1;
        EXPECT_FLOAT_EQ(columns[i]->getIPDimRange().value, 92.0f);
    }
    // The flow is placed within its column, so it stays at 0 while the column itself starts at
    // 104, and it takes the column's width.
    EXPECT_FLOAT_EQ(flow->getPosition(QmSide(QmSide_start)), 0.0f);
    EXPECT_FLOAT_EQ(flow->getIPDimRange().value, 92.0f);

    // One column takes the whole width.
    set->setTrait(fp::column_count, ZuValue(std::int32_t(1)));
    // The new count reaches the column positions through this call; the second column, which stood
    // at 104, is now the first place of a following page.
    set->repositionColumns();
    EXPECT_FLOAT_EQ(columns[1]->getPosition(QmSide(QmSide_start)), 0.0f);
    // The stored range is read here because NaN in it marks a column without a width of its own,
    // which the ordinary getter need not show.
    EXPECT_TRUE(std::isnan(columns[1]->getStoredIPDimRange().value)); // derived from the set again
}

} // namespace
} // namespace GyrEngine::testing
