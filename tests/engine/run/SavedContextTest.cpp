// Saved contexts: what a save puts back, what it leaves, and saves that are discarded rather than restored.
#include "../../support/FOFixtures.h"
#include "engine/FContext.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::firstInFlow;
using GyrEngine::testing::inFlow;
using GyrEngine::testing::parseFO;

namespace {

// Wraps the body in an fo:root with the namespace declarations. The body is inserted as it is, so
// it must already be well-formed XML.
std::string document(const std::string& body)
{
    return std::string("<fo:root") + GyrEngine::testing::foNamespaces + ">" + body + "</fo:root>";
}

TEST(SavedContext, AGuardPutsTheContextBackWhenItGoesAndOnlyOnce)
{
    ZuPtr<FContext> context(new FContext());
    context->m_absolutePageNumber = 3;
    {
        // Passing true suppresses page breaks for as long as the guard lives. The copy is taken
        // before that, so putting it back also ends the suppression.
        FContextSave guard(context.get(), true);
        EXPECT_TRUE(context->m_noPageBreak);
        context->m_absolutePageNumber = 9;
    }
    EXPECT_EQ(context->m_absolutePageNumber, 3);
    EXPECT_FALSE(context->m_noPageBreak) << "the suppression ends with the guard";

    FContextSave guard(context.get(), false);
    context->m_absolutePageNumber = 5;
    // An explicit restore empties the guard. The number goes from 5 back to 3, a second restore
    // leaves 7 alone, and the destructor at the end of the test has nothing left to put back.
    guard.restore(context.get());
    EXPECT_EQ(context->m_absolutePageNumber, 3);
    context->m_absolutePageNumber = 7;
    guard.restore(context.get());
    EXPECT_EQ(context->m_absolutePageNumber, 7) << "an emptied guard restores nothing";
    EXPECT_TRUE(context->m_saves.empty());
}

TEST(SavedContext, ANullContextLeavesTheGuardEmpty)
{
    FContextSave guard(nullptr, true);
    EXPECT_EQ(guard.getContext(), nullptr);
    EXPECT_EQ(guard.getSaved(), nullptr);
}

TEST(SavedContext, RestoreCurrentKeepsTheCursorAndPutsBackTheRest)
{
    auto parsed = parseFO(document(inFlow("<fo:block>a</fo:block><fo:block>b</fo:block>")));
    FObject* first = firstInFlow(parsed);
    FObject* second = first->getNextSiblingFO();
    ZuPtr<FContext> context(new FContext());
    context->startFormatting(parsed.root());
    context->setCurrentFO(first, false);
    context->m_pageNumber = 4;

    FContextSave guard(context.get(), true);
    // Moves the cursor and sets the leaving flag after the save. Both must outlast restoreCurrent,
    // while the page number goes from 6 back to the saved 4 and the break suppression ends.
    context->setCurrentFO(second, true);
    context->m_pageNumber = 6;
    guard.restoreCurrent(context.get());
    EXPECT_EQ(context->m_currentFO, second);
    EXPECT_TRUE(context->m_leaving);
    EXPECT_EQ(context->m_pageNumber, 4);
    EXPECT_FALSE(context->m_noPageBreak);
}

TEST(SavedContext, RestoringIntoAPlaceholderRunCopiesEverythingThePendingAreasToo)
{
    ZuPtr<FContext> context(new FContext());
    context->m_bookmarkDepth = 1;
    {
        FContextSave guard(context.get(), false);
        context->m_bookmarkDepth = 2;
    }
    EXPECT_EQ(context->m_bookmarkDepth, 2) << "a plain restore leaves the run's registers as they became";
    {
        FContextSave guard(context.get(), false);
        // Set after the guard has taken its copy, so the copy holds false. The mode of the live
        // context at the time of restoring decides how much is copied back: the depth returns from
        // 3 to 2, and the mode itself is switched off again.
        context->m_dummyMode = true;
        context->m_bookmarkDepth = 3;
    }
    EXPECT_EQ(context->m_bookmarkDepth, 2) << "in dummy mode everything is put back";
    EXPECT_FALSE(context->m_dummyMode);
}

TEST(SavedContext, DiscardedSavesRestoreNothingAndReleaseTheirCopy)
{
    auto parsed = parseFO(document(inFlow("<fo:block>a</fo:block><fo:block>b</fo:block>")));
    FObject* first = firstInFlow(parsed);
    ZuPtr<FContext> context(new FContext());
    context->startFormatting(parsed.root());
    context->setCurrentFO(first, false);
    context->m_pageNumber = 2;

    // Held by objects, as flows and floats hold theirs: one inside the first block, one elsewhere.
    auto inside = std::make_unique<FContextSave>(context.get(), true);
    // Moving the cursor between the two saves is what tells them apart. discardSavesInside(first)
    // later drops the save taken with the cursor on the first block and leaves the one taken on
    // its sibling.
    context->setCurrentFO(first->getNextSiblingFO(), false);
    auto elsewhere = std::make_unique<FContextSave>(context.get(), true);
    ASSERT_EQ(context->m_saves.size(), 2u);

    context->m_pageNumber = 8;
    context->discardSavesInside(first);
    EXPECT_EQ(inside->getSaved(), nullptr);
    EXPECT_NE(elsewhere->getSaved(), nullptr);
    // Destroying a guard normally restores. The copy held page number 2, so a number still at 8
    // proves that the discarded guard had let go of it.
    inside.reset();
    EXPECT_EQ(context->m_pageNumber, 8) << "a discarded save is not restored when its owner goes";

    context->discardSaves();
    EXPECT_TRUE(context->m_saves.empty());
    // Its owner goes after discardSaves has emptied the list, so the destructor must cope with a
    // guard that was discarded earlier.
    elsewhere.reset();
    EXPECT_EQ(context->m_pageNumber, 8);
}

TEST(SavedContext, AReservationMadeUnderTheGuardSurvivesWhenTheCopyHadNone)
{
    ZuPtr<FContext> context(new FContext());
    FContextSave guard(context.get(), true);
    EXPECT_EQ(context->m_reservedReflow.get(), nullptr);
    // Without an area on a page no reservation is in force; the copy then leaves the live one as it is.
    context->m_reservedFlag = true;
    guard.restore(context.get());
    EXPECT_TRUE(context->m_reservedFlag);
}

} // namespace
