// The paragraph context of blocks, markers resolved by a manager of their own, and blocks that carry on the
// override they stand in.
#include "BidiFixture.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "properties/FPNames.h"
#include "text/QmBidiManager.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using GyrText::QmBidiManager;

namespace {

// Refines the object and its ancestors, as formatting would have before it reaches the object.
void refineDown(FObject* fo)
{
    // The climb to the root comes before any refining, so the objects are refined from the top
    // down and each finds its ancestors already refined.
    if (FObject* parent = fo->getParentFO())
        refineDown(parent);
    fo->refine();
}

} // namespace

// Both blocks push onto one manager, one inside the other, and the pops go in the reverse order.
// Each push returns the level that its paragraph starts at.
TEST(BidiEmbedding, ABlockStartsAParagraphAtTheLevelOfItsDirection)
{
    ParsedFO parsed =
        parseFlow(R"(<fo:block>a</fo:block><fo:block-container writing-mode="rl-tb"><fo:block>b</fo:block>)"
                  R"(</fo:block-container>)");
    FObject* ltr = firstInFlow(parsed);
    FObject* rtl = ltr->getNextSiblingFO()->getFirstChildFO();
    refineDown(ltr);
    refineDown(rtl);
    ZuPtr<QmBidiManager> manager = QmBidiManager::createQmBidiMnager(-1);
    // Taken before the first push, so that the last check can show that balanced pushes and pops
    // leave the manager as it was found.
    const unsigned before = manager->getBidiStatus();
    EXPECT_EQ(Bidi::pushResetEmbedLevel(ltr, manager.get()), 0);
    // Right-to-left levels are odd, so on top of the level 0 just pushed this block gets 1.
    EXPECT_EQ(Bidi::pushResetEmbedLevel(rtl, manager.get()), 1);
    // The flag stands on the block only between its push and its pop.
    EXPECT_TRUE(rtl->hasFlag(FOFlag::EmbedResetPushed));
    Bidi::popResetEmbedLevel(rtl, manager.get());
    EXPECT_FALSE(rtl->hasFlag(FOFlag::EmbedResetPushed));
    EXPECT_EQ(manager->getCurrentLevel(), 0);
    // A block that pushed nothing takes nothing off: the paragraph around it stays.
    Bidi::popResetEmbedLevel(rtl, manager.get());
    EXPECT_EQ(manager->getCurrentLevel(), 0);
    // The push of the left-to-right block has stood until here; only with it gone can the status
    // equal the one taken at the start.
    Bidi::popResetEmbedLevel(ltr, manager.get());
    EXPECT_EQ(manager->getBidiStatus(), before);
}

// The inner block sets no direction itself and the override is never entered on the manager, so
// the level of 1 has to come from the tree above the block.
TEST(BidiEmbedding, ABlockRightInsideAnOverrideIsAParagraphInTheOverridesDirection)
{
    ParsedFO parsed = parseFlow(R"(<fo:block><fo:bidi-override unicode-bidi="bidi-override" direction="rtl">)"
                                R"(<fo:block>a</fo:block></fo:bidi-override></fo:block>)");
    FObject* inner = firstInFlow(parsed)->getFirstChildFO()->getFirstChildFO();
    refineDown(inner);
    ZuPtr<QmBidiManager> manager = QmBidiManager::createQmBidiMnager(-1);
    EXPECT_EQ(Bidi::pushResetEmbedLevel(inner, manager.get()), 1);
}

TEST(BidiEmbedding, MarkerContentIsResolvedByAFreshManagerAndTheFlowsComesBack)
{
    // The swap works through the block's FContext, so the flow is formatted here and not just
    // parsed.
    FormattedFlow doc("<fo:block>a</fo:block>");
    FObject* block = doc.block(0);
    FContext* context = block->getFContext();
    ASSERT_NE(context, nullptr);
    QmBidiManager* flows = context->getBidiManager();
    // The flow's manager is handed back to the caller, who must keep it and pass it to
    // popResetEmbedLevel2; the context holds another one in between.
    ZuPtr<QmBidiManager> saved = Bidi::pushResetEmbedLevel2(block);
    EXPECT_EQ(saved.get(), flows);
    ASSERT_NE(context->getBidiManager(), flows);
    EXPECT_NE(context->getBidiManager()->getRev41Interface(), nullptr);
    Bidi::popResetEmbedLevel2(block, saved);
    EXPECT_EQ(context->getBidiManager(), flows);
}

// The block's whole content, the text and the inline, moves into a copy of the override that
// becomes the block's only child: "y(z)" turns into "{y(z)}".
TEST(BidiEmbedding, ABlockInsideAnOverrideCarriesTheOverrideIntoItsContentOnce)
{
    ParsedFO parsed = parseFlow(R"(<fo:block><fo:bidi-override unicode-bidi="embed" direction="rtl">)"
                                R"(<fo:block>y<fo:inline>z</fo:inline></fo:block></fo:bidi-override></fo:block>)");
    FObject* around = firstInFlow(parsed)->getFirstChildFO();
    FObject* block = around->getFirstChildFO();
    Bidi::succeedBidi(block);
    FObject* carried = block->getFirstChildFO();
    ASSERT_TRUE(carried && carried->isBidiOverride());
    EXPECT_EQ(carried->getNextSiblingFO(), nullptr);
    EXPECT_EQ(structureOf(block), "{y(z)}");
    EXPECT_EQ(carried->getExplicitProperty(fp::unicode_bidi).getNameValue(), name::embed);
    EXPECT_EQ(carried->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
    // The two flags mark the overrides as pieces of one element: the copy goes on from the one
    // around it and shows no start edge, and the one around it shows no end edge.
    EXPECT_TRUE(carried->hasFlag(FOFlag::BidiContinuation));
    EXPECT_TRUE(around->hasFlag(FOFlag::BidiCutAtEnd));
    // Formatted again after a re-layout, the block keeps the one copy.
    Bidi::succeedBidi(block);
    EXPECT_EQ(structureOf(block), "{y(z)}");
}

// The first override names both a writing mode and a contrary direction, and the writing mode
// wins: rl-tb over ltr gives rtl. The second has no writing mode and keeps its own direction.
TEST(BidiEmbedding, AnOverrideTakesTheDirectionItsWritingModeSays)
{
    ParsedFO parsed =
        parseFlow(R"(<fo:block><fo:bidi-override writing-mode="rl-tb" direction="ltr" unicode-bidi="embed">)"
                  R"(a</fo:bidi-override><fo:bidi-override direction="rtl">b</fo:bidi-override></fo:block>)");
    FObject* byMode = firstInFlow(parsed)->getFirstChildFO();
    FObject* byDirection = byMode->getNextSiblingFO();
    ZuPtr<QmBidiManager> manager = QmBidiManager::createQmBidiMnager(-1);
    // Entering an override writes the direction settled on back to the object as an explicit
    // property, which is what the checks read.
    Bidi::enterBidiOverride(byMode, byMode->getBidiOverrideImpl(), manager.get());
    Bidi::enterBidiOverride(byDirection, byDirection->getBidiOverrideImpl(), manager.get());
    EXPECT_EQ(byMode->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
    EXPECT_EQ(byDirection->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
}

namespace {

// A new, unformatted element of the document with a text, at the end of `parent`.
FObject* appendElement(ParsedFO& parsed, FObject* parent, ZuCommonNS::ZuName element, const char16_t* text)
{
    // The pointer returned is a plain one, so the element has to be in the tree before this smart
    // pointer goes out of scope.
    ZuPtr<ZuCommonNS::ZuElement> made = parsed.tree()->createElementNS(name::ns_fo, name::fo, element);
    auto* fo = zu_cast<FObject>(made.get());
    parent->appendChild(fo);
    // A null text leaves the element empty, for the caller to fill with elements.
    if (text) {
        ZuPtr<ZuCommonNS::ZuNode> node = parsed.tree()->createTextNodeElement(text, fo);
        fo->appendChild(node.get());
    }
    return fo;
}

} // namespace

TEST(BidiEmbedding, AContainerHoldsItsInlineContentAtItsOwnLevel)
{
    FormattedFlow doc("<fo:block>a</fo:block><fo:block>b</fo:block>");
    FContext* context = doc.block(0)->getFContext();
    ASSERT_NE(context, nullptr);
    QmBidiManager* manager = context->getBidiManager();

    // Added after the flow was formatted, so its text has not yet been resolved and stands bare
    // until the call below.
    FObject* leader = appendElement(doc.parsed, doc.block(0), ZuCommonNS::ZuName(u"leader"), u"bc");
    leader->setExplicitProperty(fp::direction, ZuValue(ZuCommonNS::ZuName(name::rtl)));
    ZuPtr<QmBidiManager> saved;
    Bidi::preBidiProcessForContainer(*context, leader, manager, saved);
    ASSERT_NE(saved, nullptr);
    // The state from before the container is in the saved manager, still at level 0, while the
    // manager passed in goes on at the container's level.
    EXPECT_EQ(saved->getCurrentLevel(), 0);
    EXPECT_EQ(manager->getCurrentLevel(), 1);
    // The override has the level of the container, 1, although the letters in it are
    // left-to-right.
    EXPECT_EQ(structureOf(leader), "[1:bc]");

    // Content that starts with a block has a paragraph of its own: nothing is wrapped around the block.
    FObject* container = appendElement(doc.parsed, doc.block(1), ZuCommonNS::ZuName(u"inline-container"), nullptr);
    container->setExplicitProperty(fp::direction, ZuValue(ZuCommonNS::ZuName(name::rtl)));
    appendElement(doc.parsed, container, ZuCommonNS::ZuName(u"block"), u"c");
    Bidi::preBidiProcessForContainer(*context, container, manager, saved);
    // The leader's level was not taken off, so the manager was still at 1 and the next odd level
    // above it is 3.
    EXPECT_EQ(manager->getCurrentLevel(), 3);
    EXPECT_EQ(structureOf(container), "(c)");
}
