// When pending areas are fixed: every few pages by an interval that doubles while fixing makes no progress, never
// while a re-layout is reserved, and always at the end of the document.
#include "../../support/FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

struct PendingFix : ::testing::Test
{
    GyrEngine::testing::ParsedFO parsed = parseFO(std::string("<fo:root") + GyrEngine::testing::foNamespaces + "/>");
    AreaTree& tree = *parsed.formatter->getAreaTree();
    ZuPtr<FContext> context{new FContext()};
    ZuPtr<Area> root = tree.createArea(name::AreaRoot, parsed.root());
    std::vector<ZuPtr<Area>> pages;

    PendingFix()
    {
        parsed.formatter->setContext(context.get());
        tree.appendChild(root.get());
        for (int n = 1; n <= 40; ++n) {
            ZuPtr<Area> page = tree.createArea(name::PageViewport, parsed.root());
            ZuCommonNS::zu_cast<PageViewportArea>(page.get())->setAbsPageNumber(n);
            root->appendChild(page.get());
            pages.push_back(page);
        }
        // Three areas that wait for something no page brings: nothing resolves them.
        for (int i = 0; i < 3; ++i) {
            ZuPtr<Area> waiting = tree.createArea(name::Block, parsed.root());
            pages[0]->appendChild(waiting.get());
            context->addPendingArea(waiting.get());
        }
    }
    // The pages, from `from` to `to`, at which a fix went ahead.
    std::vector<int> fixesOver(int from, int to)
    {
        std::vector<int> fixed;
        for (int n = from; n <= to; ++n) {
            int before = context->m_lastFixedPage;
            context->fixPendingAreas(pages[static_cast<std::size_t>(n - 1)].get());
            if (context->m_lastFixedPage != before)
                fixed.push_back(n);
        }
        return fixed;
    }
};

TEST_F(PendingFix, FixingWithoutProgressIsTriedLessAndLessOften)
{
    EXPECT_EQ(fixesOver(1, 40), (std::vector<int>{10, 30}));
    EXPECT_EQ(context->m_fixInterval, 40);
    EXPECT_EQ(context->m_pendingAreas.size(), 3u);
}

TEST_F(PendingFix, AReservedReflowOrBreakFloatModeHoldsTheFix)
{
    ZuPtr<Area> block = tree.createArea(name::Block, parsed.root());
    pages[0]->appendChild(block.get());
    context->m_reservedReflow = block;
    EXPECT_TRUE(fixesOver(1, 12).empty());
    context->m_reservedReflow = nullptr;
    context->m_inReflow = true;
    EXPECT_TRUE(fixesOver(13, 20).empty());
    context->m_inReflow = false;
    EXPECT_EQ(fixesOver(21, 30), (std::vector<int>{30})) << "the last fixed page did not move meanwhile";
}

TEST_F(PendingFix, TheFinalFixIsNotThrottled)
{
    context->m_finalFixMode = true;
    EXPECT_EQ(fixesOver(3, 4), (std::vector<int>{3, 4}));
}

TEST_F(PendingFix, FinishingTheDocumentEndsEvenWhenAReservedReflowCannotStart)
{
    // The cursor stands on no object, so re-layout is impossible and the reservation stays in force.
    ZuPtr<Area> block = tree.createArea(name::Block, parsed.root());
    pages[0]->appendChild(block.get());
    block->appendChild(tree.createArea(name::Block, parsed.root()).get());
    context->reserveReflow(block.get(), false);
    ASSERT_TRUE(context->hasReservedReflow());
    context->beginArea(root.get());
    context->finishArea();
    EXPECT_TRUE(context->hasReservedReflow());
    EXPECT_EQ(context->m_pendingAreas.size(), 3u) << "the final fix ran; nothing it could resolve";
}

} // namespace
