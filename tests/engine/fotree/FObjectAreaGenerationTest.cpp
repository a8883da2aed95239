// Areas that formatting objects generate, and the ids that the document wrote entered for them.
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A parsed document with an area tree and a formatting context, and a page to put areas on.
struct LayoutRun
{
    // The area tree and the context are passed as raw pointers from temporaries that end with
    // their statement, so the formatter has to hold its own reference. The context must be set
    // before context() is used to fill in the two id maps.
    explicit LayoutRun(const std::string& flow)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(flow) + "</fo:root>"))
    {
        Formatter* formatter = parsed.formatter.get();
        formatter->setAreaTree(ZuCommonNS::makeZu<AreaTree>(formatter).get());
        formatter->setContext(ZuCommonNS::makeZu<FContext>().get());
        context()->m_idAreaMap = ZuCommonNS::makeZu<QmIdAreaMap>();
        context()->m_idLastAreaMap = ZuCommonNS::makeZu<QmIdAreaMap>();
        page = formatter->getAreaTree()->createArea(name::PageViewport, nullptr);
    }
    FContext* context() const { return parsed.formatter->getContext(); }
    // Gives null when the id has no entry, which the tests use to show that nothing was entered.
    // US_INV limits the ids to ICU's invariant characters, which plain ASCII letters, digits and
    // hyphens satisfy.
    Area* first(const char* id) const { return context()->m_idAreaMap->find(ZuName(UnicodeString(id, -1, US_INV))); }
    Area* last(const char* id) const { return context()->m_idLastAreaMap->find(ZuName(UnicodeString(id, -1, US_INV))); }

    // Members are destroyed in reverse order, so the page is released before the formatter and the
    // tree that made it.
    ParsedFO parsed;
    ZuPtr<Area> page;
};

} // namespace

TEST(FObjectAreaGeneration, TheFirstAreaOfAnIdKeepsItAndLaterOnesOnlyUpdateTheLast)
{
    LayoutRun run(R"(<fo:block id="a">x</fo:block><fo:block id="a">y</fo:block>)");
    ASSERT_NE(run.page, nullptr);
    FObject* one = firstInFlow(run.parsed);
    ZuPtr<Area> firstArea = one->generateArea(name::Block, run.page.get());
    // The second block repeats the id. Its area leaves the first map alone and replaces the entry
    // in the last map, and it is still flagged as carrying ids.
    ZuPtr<Area> secondArea = one->getNextSiblingFO()->generateArea(name::Block, run.page.get());
    ASSERT_NE(firstArea, nullptr);
    EXPECT_EQ(run.first("a"), firstArea.get());
    EXPECT_EQ(run.last("a"), secondArea.get());
    EXPECT_TRUE(secondArea->hasFlag(AreaFlag::HasIds));
    EXPECT_TRUE(firstArea->getIDs().count(ZuName(u"a")));
}

TEST(FObjectAreaGeneration, AnAreaInsideTheLastAreaOfAnIdLeavesTheMapsAlone)
{
    LayoutRun run(R"(<fo:block id="outer"><fo:inline>x</fo:inline></fo:block>)");
    FObject* block = firstInFlow(run.parsed);
    ZuPtr<Area> blockArea = block->generateArea(name::Block, run.page.get());
    // The inline has no id, but its chain leads to "outer". Since it is placed inside the area
    // that is already the last one for "outer", that entry stays with the enclosing block area
    // instead of moving to the inline.
    ZuPtr<Area> inlineArea = block->getFirstChildFO()->generateArea(name::Inline, blockArea.get());
    EXPECT_EQ(run.first("outer"), blockArea.get());
    EXPECT_EQ(run.last("outer"), blockArea.get());
}

// The ids of every object up the chain are entered, past objects without one, up to the first object out of line.
TEST(FObjectAreaGeneration, AnAreaEntersTheIdsAboveItUpToAnObjectOutOfLine)
{
    LayoutRun run(R"(<fo:block id="outer"><fo:block><fo:block id="inner"><fo:inline>x</fo:inline></fo:block>)"
                  R"(<fo:float><fo:block><fo:inline>y</fo:inline></fo:block></fo:float></fo:block></fo:block>)");
    // Document order puts the inline with x at index 0 and the one inside the float at index 1.
    const auto inlines = run.parsed.tree()->getDocumentElement()->getElementsByTagName(name::inline_);
    ASSERT_EQ(inlines.size(), 2u);
    // The floated inline goes first, while the maps are still empty. The walk up from it ends at
    // the float, so "outer" stays unknown; after the in-flow inline had entered it, this check
    // could prove nothing.
    ZuPtr<Area> floated = ZuCommonNS::zu_cast<FObject>(inlines[1].get())->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("outer"), nullptr);
    // From x the walk meets "inner", passes the block without an id and reaches "outer", so one
    // area is entered for both.
    ZuPtr<Area> inFlow = ZuCommonNS::zu_cast<FObject>(inlines[0].get())->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("inner"), inFlow.get());
    EXPECT_EQ(run.first("outer"), inFlow.get());
}

TEST(FObjectAreaGeneration, OnlyIdsTheDocumentWroteAreEntered)
{
    LayoutRun run(R"(<fo:block>x</fo:block>)");
    FObject* block = firstInFlow(run.parsed);
    // Asking for the id makes one up; it names no area.
    const ZuValue generated = block->getComputedProperty(fp::id);
    block->generateArea(name::Block, run.page.get());
    EXPECT_TRUE(run.context()->m_idAreaMap->entries().empty());
    (void)generated;
}

TEST(FObjectAreaGeneration, NoIdsForTheAreaRootNorInTrialLayout)
{
    LayoutRun run(R"(<fo:block id="b">x</fo:block>)");
    // The root is given a written id, so the missing entry comes from the kind of area and not
    // from the lack of an id.
    run.parsed.root()->setExplicitProperty(fp::id, ZuValue(ZuName(u"root")));
    run.parsed.root()->generateArea(name::AreaRoot, nullptr);
    EXPECT_EQ(run.first("root"), nullptr);

    // The block's id is written in the document and would be entered in a real layout; the trial
    // mode alone keeps it out.
    run.context()->m_dummyMode = true;
    firstInFlow(run.parsed)->generateArea(name::Block, run.page.get());
    EXPECT_FALSE(run.context()->m_idAreaMap->contains(ZuName(u"b")));
}

TEST(FObjectAreaGeneration, AFootnoteNumberInRepeatedContentTakesEachOfItsIdsWithTheSuffix)
{
    LayoutRun run(R"(<fo:block><fo:footnote><fo:inline><kzn:footnote-number id="n" xml:id="m"/></fo:inline>)"
                  R"(<fo:footnote-body><fo:block>note</fo:block></fo:footnote-body></fo:footnote></fo:block>)");
    FObject* number = findFO(run.parsed, name::footnote_number);
    ASSERT_NE(number, nullptr);
    // Must be set before the area is generated, as the suffix goes into the ids entered at that
    // moment: "n" becomes "n-2" and "m", from xml:id, becomes "m-2".
    run.context()->m_duplicateId = u"-2";
    ZuPtr<Area> area = number->generateArea(name::Inline, run.page.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(run.first("n-2"), area.get());
    EXPECT_EQ(run.first("m-2"), area.get());
    // Comparing the whole set also shows that the plain "n" and "m" were not kept beside the
    // suffixed ids.
    EXPECT_EQ(area->getIDs(), (std::set<ZuName>{ZuName(u"n-2"), ZuName(u"m-2")}));
    EXPECT_EQ(run.first("n"), nullptr);
}

TEST(FObjectAreaGeneration, ACitationLaidOutAgainTakesBackItsFootnotes)
{
    LayoutRun run(R"(<fo:block><fo:footnote><fo:inline>1</fo:inline>)"
                  R"(<fo:footnote-body><fo:block>note</fo:block></fo:footnote-body></fo:footnote></fo:block>)");
    AreaTree* areas = run.parsed.formatter->getAreaTree();
    // Finds the fo:inline that is the footnote's citation, the only inline in this document.
    FObject* citation = findFO(run.parsed, name::inline_);
    FObject* body = findFO(run.parsed, name::footnote_body);
    ASSERT_NE(citation, nullptr);
    ZuPtr<Area> region = areas->createArea(name::RegionRef, nullptr);
    ZuPtr<Area> flow = areas->createArea(name::NormalFlowRef, nullptr);
    ZuPtr<Area> notes = areas->createArea(name::FootnoteRef, nullptr);
    run.page->appendChild(region.get());
    region->appendChild(flow.get());
    region->appendChild(notes.get());
    // The separator is a Footnote area like the note but has no formatting object, so it cannot be
    // matched to this footnote and must end without an anchor.
    ZuPtr<Area> separator = areas->createArea(name::Footnote, nullptr);
    ZuPtr<Area> note = areas->createArea(name::Footnote, body);
    notes->appendChild(separator.get());
    notes->appendChild(note.get());
    // The anchor of the first layout went with it: it is on no page.
    ZuPtr<Area> oldAnchor = areas->createArea(name::InlineAnchor, citation);
    // Makes the note point to an anchor that was never appended to the page, as left over from an
    // earlier layout.
    zu_cast<FootnoteArea>(note.get())->setAnchorArea(oldAnchor.get());

    // Both settings describe a second layout and have to be in place before startFormatting.
    // Afterwards the current area is no longer the flow but the new anchor, which is how the test
    // gets hold of it.
    run.context()->m_currentArea = flow;
    run.context()->m_reflowing = true;
    citation->startFormatting();
    Area* anchor = run.context()->m_currentArea.get();
    ASSERT_NE(anchor, flow.get());
    EXPECT_EQ(anchor->getAreaName(), ZuName(name::InlineAnchor));
    // The existing note is tied to the new anchor, so the footnote body needs no second area here.
    EXPECT_EQ(note->getAnchorArea(), anchor);
    EXPECT_EQ(separator->getAnchorArea(), nullptr);
}

TEST(FObjectAreaGeneration, ALaterAreaThatHoldsTheLastPlaceOfAnIdIsForgottenWithIt)
{
    LayoutRun run(R"(<fo:block id="a">x</fo:block>)");
    FObject* block = firstInFlow(run.parsed);
    ZuPtr<Area> firstArea = block->generateArea(name::Block, run.page.get());
    // The same object generates both areas, as a block does when it continues in another area. The
    // later one carries the id in its set and its trait although the first map still names the
    // earlier one.
    ZuPtr<Area> laterArea = block->generateArea(name::Block, run.page.get());
    ASSERT_EQ(run.last("a"), laterArea.get());
    EXPECT_EQ(laterArea->getIDs(), std::set<ZuName>{ZuName(u"a")});
    EXPECT_EQ(laterArea->getTrait(fp::id).toString(), UnicodeString(u"a"));

    // Removal clears the last entry and does not fall back to the earlier area, so last("a")
    // becomes null while first("a") still answers.
    run.context()->removeIdAreaMap(laterArea.get());
    EXPECT_EQ(run.last("a"), nullptr) << "a removed area leaves no entry behind";
    EXPECT_EQ(run.first("a"), firstArea.get());
}

// Whether any object up the chain wrote an id is kept between areas: an id written or a move below an object with
// one since the last area is entered for the next.
TEST(FObjectAreaGeneration, AnIdWrittenOrAMoveSinceTheLastAreaIsEnteredForTheNext)
{
    LayoutRun run(R"(<fo:block><fo:inline>x</fo:inline><fo:inline>y</fo:inline></fo:block><fo:block id="other"/>)");
    FObject* block = firstInFlow(run.parsed);
    FObject* written = block->getFirstChildFO();
    FObject* moved = written->getNextSiblingFO();
    ASSERT_NE(moved, nullptr);

    // Gives the inline an answer of "no id above" before the id is written; without this area
    // there would be no kept answer to go stale.
    written->generateArea(name::Inline, run.page.get());
    EXPECT_TRUE(run.context()->m_idAreaMap->entries().empty());
    block->setExplicitProperty(fp::id, ZuValue(ZuName(u"written")));
    ZuPtr<Area> afterWrite = written->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("written"), afterWrite.get());

    // With "written" gone, the area made next for the second inline records that nothing above it
    // has an id. The move then has to overturn that answer.
    block->removeExplicitProperty(fp::id);
    moved->generateArea(name::Inline, run.page.get());
    // appendChild takes the inline out of its old parent, so its chain now runs through "other"
    // and no longer through the first block.
    block->getNextSiblingFO()->appendChild(moved);
    ZuPtr<Area> afterMove = moved->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("other"), afterMove.get());
}

// Each object keeps its own answer, by its chain: objects that take turns each see an id written above them since
// their own last area, whatever the others were asked in between, and no id written above another.
TEST(FObjectAreaGeneration, ObjectsTakingTurnsEachSeeTheIdsWrittenAboveThem)
{
    LayoutRun run(R"(<fo:block><fo:inline>x</fo:inline></fo:block><fo:block><fo:inline>y</fo:inline></fo:block>)");
    FObject* left = firstInFlow(run.parsed);
    FObject* right = left->getNextSiblingFO();
    ASSERT_NE(right, nullptr);
    FObject* x = left->getFirstChildFO();
    FObject* y = right->getFirstChildFO();

    // Both inlines are asked once while no id exists, so each starts with its own kept answer.
    x->generateArea(name::Inline, run.page.get());
    y->generateArea(name::Inline, run.page.get());
    left->setExplicitProperty(fp::id, ZuValue(ZuName(u"left")));
    // The inline beside the write is asked before the one below it. It must find no id, and asking
    // it must not use up the change that x has yet to see.
    ZuPtr<Area> besideWrite = y->generateArea(name::Inline, run.page.get());
    EXPECT_FALSE(besideWrite->hasFlag(AreaFlag::HasIds));
    ZuPtr<Area> belowWrite = x->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("left"), belowWrite.get());

    // Swaps the two sides: x must now drop an id it had seen, and y must pick up one it had not.
    left->removeExplicitProperty(fp::id);
    right->setExplicitProperty(fp::id, ZuValue(ZuName(u"right")));
    ZuPtr<Area> afterRemoval = x->generateArea(name::Inline, run.page.get());
    // The entry made earlier stays, since removing the property does not clear the maps; it just
    // gains no newer area.
    EXPECT_EQ(run.last("left"), belowWrite.get()) << "the removed id is entered for no later area";
    ZuPtr<Area> belowSecondWrite = y->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("right"), belowSecondWrite.get());
    EXPECT_FALSE(afterRemoval->hasFlag(AreaFlag::HasIds));
}

// An object moved below one with an id enters it for its next area also when the object's own store holds the latest
// write of both places, so that the latest store along its chain is the same before and after the move.
TEST(FObjectAreaGeneration, AMoveBelowAnIdIsSeenWhereTheLatestStoreStaysTheSame)
{
    LayoutRun run(R"(<fo:block><fo:inline>x</fo:inline></fo:block><fo:block id="other"/>)");
    FObject* block = firstInFlow(run.parsed);
    FObject* moved = block->getFirstChildFO();
    FObject* other = block->getNextSiblingFO();
    ASSERT_NE(other, nullptr);

    // Written after parsing, so it is later than the id on "other". The inline's own store is then
    // the latest on its chain under either parent, and comparing the latest store alone would miss
    // the move.
    moved->setExplicitProperty(fp::color, ZuValue(ZuName(u"red")));
    ZuPtr<Area> beforeMove = moved->generateArea(name::Inline, run.page.get());
    EXPECT_FALSE(beforeMove->hasFlag(AreaFlag::HasIds));
    // No property is written between the two areas, so the changed parent is the only sign that
    // the kept answer is out of date.
    other->appendChild(moved);
    ZuPtr<Area> afterMove = moved->generateArea(name::Inline, run.page.get());
    EXPECT_EQ(run.first("other"), afterMove.get());
}
