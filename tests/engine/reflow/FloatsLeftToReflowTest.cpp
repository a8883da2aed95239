// Relocation left to a re-layout: an area passed over relocates once, into the area named last; where the re-layout
// is refused the relocation is made then, and what it sends on is laid out again; a re-layout that takes something
// back forgets only the relocations of what it lays out again.
#include "../areas/AreaFixtures.h"
#include "FOFixtures.h"
#include "areas/AbsoluteReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "traits/QmCompoundRect.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

Area* firstFlowOf(Area* area)
{
    if (area->getAreaName() == name::NormalFlowRef)
        return area;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (Area* flow = firstFlowOf(child))
            return flow;
    return nullptr;
}

// A flow on the first page whose one before float waits for the next piece, and two flows of later pages.
struct LeftToReflow : AreaFixture, ::testing::Test
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block><fo:float kzn:float-y=\"before\"/></fo:block>") + "</fo:root>");
    ZuPtr<FContext> owned{new FContext()};
    FContext& context = *owned;
    AbsoluteReferenceArea* flow = nullptr;
    FloatReferenceArea* waiting = nullptr;

    void SetUp() override
    {
        flow = newFlow(1);
        auto objects = parsed.tree()->getDocumentElement()->getElementsByTagName(ZuCommonNS::ZuName(u"float"));
        ASSERT_EQ(objects.size(), 1u);
        Area* anchor = add(name::Block, flow);
        waiting = zu_cast<FloatReferenceArea>(add(name::AbsoluteFloat, flow, zu_cast<FObject>(objects[0].get())));
        waiting->setIPDimRange(QmLengthRange::fixed(100.0f));
        waiting->setBPDimRange(QmLengthRange::fixed(20.0f));
        waiting->setAnchorArea(anchor);
        flow->addFloatReferenceAreaSub(waiting, QmCompoundRect(flow->getFlowRect()));
        flow->forceNextFloatReferenceArea(waiting);
        context.setCurrentFO(firstInFlow(parsed), false);
    }

    AbsoluteReferenceArea* newFlow(int pageNumber)
    {
        auto* area = zu_cast<AbsoluteReferenceArea>(add(name::FlowRef, page(pageNumber)));
        area->setIPDimRange(QmLengthRange::fixed(100.0f));
        area->setBPDimRange(QmLengthRange::fixed(200.0f));
        return area;
    }

    // A re-layout asked for while as many are nested as the cap allows is refused.
    void refuseARelayout()
    {
        const ZuCommonNS::ZuScopedValue nested(context.m_nestedReflows, 16);
        EXPECT_FALSE(context.prepareReflow(flow, false));
        parsed.takeErrors();
    }
};

TEST_F(LeftToReflow, ARefusedRelayoutRelocatesOnceIntoTheAreaNamedLastAndLaysItOutAgain)
{
    AbsoluteReferenceArea* first = newFlow(2);
    AbsoluteReferenceArea* last = newFlow(3);
    context.leaveFloatsToReflow(flow, first);
    context.leaveFloatsToReflow(flow, last);
    refuseARelayout();
    EXPECT_EQ(waiting->getParentArea(), last);
    EXPECT_FALSE(context.leavesFloatsToReflow(flow));
    EXPECT_EQ(context.getReservedReflow(), last) << "the flow the float went into is laid out again";
}

// Twelve one-line blocks on pages five lines high.
std::string twelveLines()
{
    std::string blocks;
    for (int i = 1; i <= 12; ++i)
        blocks += "<fo:block>Line " + std::to_string(i) + "</fo:block>";
    return std::string("<fo:root") + foNamespaces +
           " font-size=\"10pt\" line-height=\"20pt\"><fo:layout-master-set><fo:simple-page-master master-name=\"p\" "
           "page-height=\"100pt\" page-width=\"200pt\"><fo:region-body/></fo:simple-page-master>"
           "</fo:layout-master-set><fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">" +
           blocks + "</fo:flow></fo:page-sequence></fo:root>";
}

TEST(FloatsLeftToReflow, ARelayoutThatTakesSomethingBackForgetsOnlyWhatItLaysOutAgain)
{
    ParsedFO document = parseFO(twelveLines());
    document.formatter->startFormatting();
    Area* firstPage = document.formatter->nextPage();
    ASSERT_NE(firstPage, nullptr);
    FContext* running = document.formatter->getContext();
    Area* firstPageFlow = firstFlowOf(firstPage);
    Area* laterFlow = firstFlowOf(running->m_currentPage.get());
    ASSERT_NE(firstPageFlow, nullptr);
    ASSERT_NE(laterFlow, nullptr);
    ASSERT_NE(firstPageFlow, laterFlow);
    Area* firstPageColumn = firstPageFlow->getParentArea();

    const struct
    {
        Area* left;
        Area* laidOutAgain;
        bool kept;
    } cases[] = {
        {firstPageFlow, laterFlow, true},
        {firstPageColumn, laterFlow, true},
        {firstPageColumn, firstPageFlow, false},
        {firstPageFlow, firstPageFlow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left == firstPageColumn ? "column" : "flow") +
                     (c.laidOutAgain == laterFlow ? " before a later flow" : " of the first flow"));
        running->leaveFloatsToReflow(c.left, laterFlow);
        bool tookBack = false;
        try {
            running->prepareReflow(c.laidOutAgain, false);
        } catch (const Reflower& thrown) {
            tookBack = true;
            // Seen before formatting goes on, which makes the relocations that no reservation holds back.
            EXPECT_EQ(running->leavesFloatsToReflow(c.left), c.kept);
            Reflower(thrown).reflow();
        }
        ASSERT_TRUE(tookBack);
        document.takeErrors();
        laterFlow = firstFlowOf(running->m_currentPage.get());
        ASSERT_NE(laterFlow, nullptr);
    }
}

} // namespace
} // namespace GyrEngine::testing
