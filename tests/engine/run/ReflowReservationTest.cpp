// The reserved re-layout: the earliest request wins, a containing one replaces it, some are never taken, and a
// reservation whose area lost its content is not in force.
#include "../../support/FOFixtures.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

// Holds a context that is not attached to the formatter, and a tree with one page under the area
// root. The page matters, since a reservation is in force only for an area that is on a page and
// has content.
struct Reservation : ::testing::Test
{
    GyrEngine::testing::ParsedFO parsed = parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + "/>");
    AreaTree& tree = *parsed.formatter->getAreaTree();
    ZuPtr<FContext> context{new FContext()};
    ZuPtr<Area> root = tree.createArea(name::AreaRoot, parsed.root());
    ZuPtr<Area> page = tree.createArea(name::PageViewport, parsed.root());

    Reservation()
    {
        tree.appendChild(root.get());
        root->appendChild(page.get());
    }
    // A new area of that kind under `parent`, holding one block so that it has content to lay out again.
    Area* add(Area* parent, ZuName kind)
    {
        // The returned pointer is plain. The counted one ends with this method, so the area lives
        // on through its parent, and through a reservation that holds it.
        ZuPtr<Area> area = tree.createArea(kind, parsed.root());
        parent->appendChild(area.get());
        area->appendChild(tree.createArea(name::Block, parsed.root()).get());
        return area.get();
    }
};

TEST_F(Reservation, TheEarliestRequestWinsAndAContainingOneReplacesIt)
{
    Area* flow = add(page.get(), name::NormalFlowRef);
    Area* first = add(flow, name::Block);
    Area* later = add(flow, name::Block);
    // The first request carries true and the second false, so the flag shows whose request stands.
    // It stays true after the later block is turned away, and becomes false when the flow, which
    // contains the first block, takes the reservation over with its own flag.
    context->reserveReflow(first, true);
    context->reserveReflow(later, false);
    EXPECT_EQ(context->getReservedReflow(), first);
    EXPECT_TRUE(context->m_reservedFlag);
    context->reserveReflow(flow, false);
    EXPECT_EQ(context->getReservedReflow(), flow);
    EXPECT_FALSE(context->m_reservedFlag);
}

TEST_F(Reservation, AreasInFootnotesAndInlineViewportsAreNeverReserved)
{
    Area* footnotes = add(page.get(), name::FootnoteRef);
    // Three cases are turned away in turn: the footnote area itself, a block inside it, and a
    // block inside an inline viewport. One check at the end covers them, because nothing in
    // between clears a reservation.
    context->reserveReflow(footnotes, false);
    context->reserveReflow(add(footnotes, name::Block), false);
    Area* viewport = add(page.get(), name::InlineViewport);
    context->reserveReflow(add(viewport, name::Block), false);
    EXPECT_FALSE(context->hasReservedReflow());
}

TEST_F(Reservation, AnEmptiedOrDetachedAreaIsNoReservation)
{
    Area* flow = add(page.get(), name::NormalFlowRef);
    Area* block = add(flow, name::Block);
    context->reserveReflow(block, false);
    ASSERT_TRUE(context->hasReservedReflow());
    // The block added by the helper is its only child, so removing it leaves nothing to lay out
    // again. Both queries must agree on this: one answers false and the other null.
    block->removeChild(block->getFirstChild());
    EXPECT_FALSE(context->hasReservedReflow());
    EXPECT_EQ(context->getReservedReflow(), nullptr);

    Area* other = add(flow, name::Block);
    context->clearReservedReflow();
    context->reserveReflow(other, false);
    ASSERT_TRUE(context->hasReservedReflow());
    // This area still has its own block, so detachment alone ends the reservation here, unlike the
    // emptied area above.
    flow->removeChild(other);
    EXPECT_FALSE(context->hasReservedReflow()) << "off the page, nothing is laid out again";
}

TEST_F(Reservation, AFlowCarriedOntoANewPageKeepsTheRequestForAColumnOfThatPage)
{
    GyrEngine::testing::ParsedFO document = parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + ">" +
                                                    GyrEngine::testing::inFlow("<fo:block/>") + "</fo:root>");
    auto* flowFO = zu_cast<FOFlow>(GyrEngine::testing::findFO(document, name::flow));
    ASSERT_NE(flowFO, nullptr);
    // These fields imitate a flow that stopped at the end of a page and is to go on. They are set
    // by hand because no formatting runs, and both the flow and the cursor must belong to the
    // parsed document.
    flowFO->m_suspended = true;
    context->m_currentFlow = flowFO;
    context->m_currentFO = GyrEngine::testing::firstInFlow(document);

    // A one-column set whose second column stands for the first column of the following page.
    Area* set = add(page.get(), name::MultiColumnRef);
    // With a column count of 1, the second ColumnRef is one more than the page can hold. A flow
    // inside it belongs to a page that has not been made yet, so laying it out again has to wait.
    set->setTrait(fp::column_count, ZuValue(std::int32_t(1)));
    add(set, name::ColumnRef);
    Area* nextPageColumn = add(set, name::ColumnRef);
    Area* flow = add(nextPageColumn, name::NormalFlowRef);
    context->reserveReflow(flow, false);
    ASSERT_EQ(context->getReservedReflow(), flow);

    // False alone would not tell waiting from refusal. The reservation still being there is what
    // marks the request as postponed; in static content, the other case that answers false, the
    // request is dropped.
    EXPECT_FALSE(context->prepareReflow(flow, false));
    EXPECT_EQ(context->getReservedReflow(), flow); // neither started nor dropped
}

TEST(ReflowableFlow, OnlyThePageSequencesMainFlowIsLaidOutAgain)
{
    auto parsed = parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces +
                          R"(><fo:layout-master-set/><fo:page-sequence><fo:static-content flow-name="h"/>)"
                          R"(<fo:flow flow-name="xsl-region-body"/></fo:page-sequence></fo:root>)");
    auto* sequence = ZuCommonNS::zu_cast<FOPageSequence>(GyrEngine::testing::findFO(parsed, name::page_sequence));
    ASSERT_NE(sequence, nullptr);
    // The main flow is assigned by hand because no formatting has run to do it. The answer depends
    // on comparing the current flow with it, so the same context answers true for the flow and
    // false for the static content.
    sequence->m_mainFlow = ZuCommonNS::zu_cast<FOFlow>(GyrEngine::testing::findFO(parsed, name::flow));
    ZuPtr<FContext> context(new FContext());
    context->m_currentPageSequence = sequence;
    context->m_currentFlow = sequence->m_mainFlow;
    EXPECT_TRUE(context->isReflowableFlow());
    context->m_currentFlow = GyrEngine::testing::findFO(parsed, name::static_content);
    EXPECT_FALSE(context->isReflowableFlow());
    // In static content a request is dropped: nothing is laid out again and the call answers false.
    context->setCurrentFO(context->m_currentFlow, false);
    EXPECT_FALSE(
        context->prepareReflow(parsed.formatter->getAreaTree()->createArea(name::Block, nullptr).get(), false));
}

} // namespace
