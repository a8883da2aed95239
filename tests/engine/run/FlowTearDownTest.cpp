// What a flow holds at the end of a run: the column a suspended flow carries over lets its page sequence go when
// the formatter goes, when the run is aborted and when the flow's objects are freed.
#include "../../support/FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/FlowFO.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::findFO;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

std::string twoFlows()
{
    return std::string("<fo:root") + GyrEngine::testing::foNamespaces +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="p"><fo:region-body region-name="xsl-region-body"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:flow flow-name="xsl-region-body"><fo:block>One</fo:block></fo:flow>)"
           R"(<fo:flow flow-name="side"><fo:block>Two</fo:block></fo:flow></fo:page-sequence></fo:root>)";
}

// A run whose second flow carries a column made by its page sequence: the column holds the sequence, which holds
// the flow, which holds the column.
struct CarryingRun
{
    GyrEngine::testing::ParsedFO parsed = parseFO(twoFlows());
    FlowFO* side = nullptr;
    ZuPtr<Area> column;

    CarryingRun()
    {
        parsed.formatter->setContext(new FContext());
        parsed.formatter->getContext()->startFormatting(parsed.root());
        FObject* sequence = findFO(parsed, name::page_sequence);
        side = ZuCommonNS::zu_cast<FlowFO>(sequence->getLastChildFO());
        column = parsed.formatter->getAreaTree()->createArea(name::ColumnRef, sequence);
        side->carryColumn(ZuCommonNS::zu_cast<ColumnReferenceArea>(column.get()));
    }
};

TEST(FlowTearDown, AFlowCarryingAColumnIsListedUntilItHandsTheColumnOver)
{
    CarryingRun run;
    ASSERT_NE(run.side, nullptr);
    ASSERT_EQ(run.side->getCarriedColumn(), run.column.get());
    FContext* context = run.parsed.formatter->getContext();
    EXPECT_EQ(context->m_carryingFlows, std::vector<FlowFO*>{run.side});
    ZuPtr<ColumnReferenceArea> taken = run.side->takeCarriedColumn();
    EXPECT_EQ(taken.get(), run.column.get());
    EXPECT_EQ(run.side->getCarriedColumn(), nullptr);
    EXPECT_TRUE(context->m_carryingFlows.empty());
}

TEST(FlowTearDown, AFormatterLetGoInMidRunLetsTheCarriedColumnGo)
{
    ZuPtr<Area> column;
    {
        CarryingRun run;
        column = run.column;
    }
    EXPECT_EQ(column->getRefCount(), 1) << "only this test still holds the column, and through it the sequence";
}

TEST(FlowTearDown, AbortAndFreeingTheFlowDropTheColumn)
{
    {
        CarryingRun run;
        run.parsed.formatter->abortFormatting();
        EXPECT_EQ(run.side->getCarriedColumn(), nullptr);
        EXPECT_TRUE(run.parsed.formatter->getContext()->m_carryingFlows.empty());
    }
    {
        CarryingRun run;
        // Freeing the sequence (its pages are done) lets the flow go; the column still holds the sequence alone.
        run.parsed.formatter->freeDomTree(findFO(run.parsed, name::page_sequence));
        EXPECT_EQ(run.column->getRefCount(), 1);
        EXPECT_TRUE(run.parsed.formatter->getContext()->m_carryingFlows.empty());
    }
}

} // namespace
