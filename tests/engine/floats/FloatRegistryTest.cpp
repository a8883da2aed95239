// The float registry of a reference area, on bare areas: floats stack below the ones entered before them, a float
// sent on takes every later one with it, the small state changes stop where they must, and removing a float
// destroys its area at once (the registry only names it).
#include "../areas/AreaFixtures.h"
#include "FOFixtures.h"
#include "areas/AbsoluteReferenceArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "traits/QmCompoundRect.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

struct FloatRegistry : AreaFixture, ::testing::Test
{
    AbsoluteReferenceArea* region = nullptr;

    void SetUp() override
    {
        region = zu_cast<AbsoluteReferenceArea>(add(name::FlowRef, page(1)));
        region->setIPDimRange(QmLengthRange::fixed(100.0f));
        region->setBPDimRange(QmLengthRange::fixed(200.0f));
    }

    FloatReferenceArea* floatOf(float height)
    {
        auto* area = zu_cast<FloatReferenceArea>(add(name::AbsoluteFloat, region));
        area->setIPDimRange(QmLengthRange::fixed(100.0f));
        area->setBPDimRange(QmLengthRange::fixed(height));
        return area;
    }

    void place(FloatReferenceArea* area)
    {
        region->addFloatReferenceAreaSub(area, QmCompoundRect(region->getFlowRect()));
    }
};

TEST_F(FloatRegistry, AnEmptyRegistryAnswersAtOnce)
{
    EXPECT_FALSE(region->reflowFloat());
    EXPECT_FALSE(region->setNextAllFloatReferenceArea());
    EXPECT_FALSE(region->needReflowFloat());
    EXPECT_EQ(region->getLastAvailableFloat(), nullptr);
    EXPECT_EQ(region->getAvailableFloatCount(), 0);
    region->reautoFloatReferenceArea();
    region->notifyChangePlacement(true);
    EXPECT_TRUE(region->getFloats().empty());
}

TEST_F(FloatRegistry, BeforeFloatsStackAndAPendingOneTakesTheLaterOnesAlong)
{
    FloatReferenceArea* first = floatOf(30.0f);
    FloatReferenceArea* second = floatOf(40.0f);
    place(first);
    place(second);
    EXPECT_FLOAT_EQ(first->getPosition(QmSide_before), 0.0f);
    EXPECT_FLOAT_EQ(second->getPosition(QmSide_before), 30.0f);
    ASSERT_EQ(region->getBeforeFloats().size(), 2u);
    EXPECT_TRUE(region->getAfterFloats().empty());
    EXPECT_TRUE(region->alreadyRegistFloatReferenceArea(second));

    // Once a float waits for the next page, every float entered after it waits too, whatever room is left.
    FloatReferenceArea* third = floatOf(5.0f);
    FloatReferenceArea* fourth = floatOf(5.0f);
    region->forceNextFloatReferenceArea(second);
    EXPECT_EQ(second->getFloatMove(), FloatReferenceArea::ToNext);
    EXPECT_TRUE(std::isnan(float(second->getAnchorPosition())));
    place(third);
    place(fourth);
    EXPECT_EQ(third->getFloatMove(), FloatReferenceArea::ToNext);
    EXPECT_EQ(fourth->getFloatMove(), FloatReferenceArea::ToNext);
    EXPECT_EQ(region->getFloats().size(), 4u);
}

TEST_F(FloatRegistry, SendingAllOnStopsAtTheFirstPendingFloat)
{
    FloatReferenceArea* placed = floatOf(10.0f);
    FloatReferenceArea* waiting = floatOf(10.0f);
    place(placed);
    place(waiting);
    region->forceNextFloatReferenceArea(waiting);
    waiting->setFloatMove(FloatReferenceArea::BreakBefore);
    EXPECT_TRUE(region->setNextAllFloatReferenceArea());
    EXPECT_EQ(placed->getFloatMove(), FloatReferenceArea::ToNext);
    EXPECT_EQ(waiting->getFloatMove(), FloatReferenceArea::BreakBefore);
    // The first float now waits: nothing more is sent on.
    EXPECT_FALSE(region->setNextAllFloatReferenceArea());

    // Rewinding places floats waiting for the next page afresh, up to the first float in a later state.
    region->reautoFloatReferenceArea();
    EXPECT_EQ(placed->getFloatMove(), FloatReferenceArea::InPlace);
    EXPECT_EQ(waiting->getFloatMove(), FloatReferenceArea::BreakBefore);
}

TEST_F(FloatRegistry, RemovingAFloatDestroysItsAreaAndRestacksTheOthers)
{
    FloatReferenceArea* first = floatOf(30.0f);
    FloatReferenceArea* second = floatOf(40.0f);
    place(first);
    place(second);
    // An inline anchor forgets its float when the float's destructor runs.
    auto* anchor = zu_cast<InlineAnchorArea>(add(name::InlineAnchor, add(name::Line, add(name::Block, region))));
    ASSERT_TRUE(anchor);
    first->setAnchorArea(anchor);
    ASSERT_EQ(anchor->getFloatArea(), first);
    region->deleteFloatReferenceArea(first);
    EXPECT_EQ(anchor->getFloatArea(), nullptr);
    ASSERT_EQ(region->getFloats().size(), 1u);
    EXPECT_EQ(region->getFloats().front().get(), second);
    EXPECT_FLOAT_EQ(second->getPosition(QmSide_before), 0.0f);
    EXPECT_FALSE(region->alreadyRegistFloatReferenceArea(first));

    region->clearFloatInfo();
    EXPECT_TRUE(region->getFloats().empty());
    EXPECT_TRUE(region->getBeforeFloats().empty());
    EXPECT_EQ(region->getAbsoluteFloatState(), AbsoluteReferenceArea::AbsoluteFloatState::None);
}

TEST_F(FloatRegistry, AHeldFloatStandsAfterTheOthersByItsTargetPage)
{
    FloatReferenceArea* later = floatOf(10.0f);
    later->setMoveTargetPage(9);
    FloatReferenceArea* sooner = floatOf(10.0f);
    sooner->setMoveTargetPage(4);
    FloatReferenceArea* now = floatOf(10.0f);
    place(later);
    place(sooner);
    place(now);
    const auto& floats = region->getFloats();
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0].get(), now);
    EXPECT_EQ(floats[1].get(), sooner);
    EXPECT_EQ(floats[2].get(), later);
    // Held floats enter no side list and are not counted as available.
    EXPECT_EQ(region->getBeforeFloats().size(), 1u);
    EXPECT_EQ(region->getAvailableFloatCount(), 1);
    EXPECT_EQ(region->getLastAvailableFloat(), now);
}

TEST_F(FloatRegistry, TheFlowShapeLeavesOutThePlacedFloatsOnly)
{
    FloatReferenceArea* placed = floatOf(30.0f);
    FloatReferenceArea* waiting = floatOf(50.0f);
    place(placed);
    place(waiting);
    region->forceNextFloatReferenceArea(waiting);
    for (bool forText : {true, false}) {
        const ZuAreaRect outer = region->getFlowCompoundRect(forText, nullptr).getOuterRect();
        EXPECT_FLOAT_EQ(outer.top, 30.0f) << forText;
        EXPECT_FLOAT_EQ(outer.bottom, 200.0f) << forText;
    }
    // Sent on, the first float takes no room either.
    region->forceNextFloatReferenceArea(placed);
    EXPECT_FLOAT_EQ(region->getFlowCompoundRect(true, nullptr).getOuterRect().top, 0.0f);
}

// A float whose new layout registers nothing counts as changed; the registry has no last float to compare with.
TEST_F(FloatRegistry, AFloatLaidOutAgainIntoNothingCountsAsChanged)
{
    FloatReferenceArea* area = floatOf(30.0f);
    place(area);
    ASSERT_TRUE(region->needReflowFloat());
    EXPECT_TRUE(region->reflowFloat());
}

// Without a next piece there is nowhere to move floats to: relocation keeps them and moves nothing.
TEST_F(FloatRegistry, RelocationWithoutANextPieceKeepsTheFloats)
{
    FloatReferenceArea* waiting = floatOf(30.0f);
    place(waiting);
    region->forceNextFloatReferenceArea(waiting);
    EXPECT_FALSE(region->relocateFloatReferenceArea(nullptr));
    ASSERT_EQ(region->getFloats().size(), 1u);
    EXPECT_EQ(waiting->getParentArea(), region);
}

// Floats that arrive with a float sent on again by its "next" move stay registered behind it, waiting, so that the
// next relocation carries them on as well.
TEST_F(FloatRegistry, FloatsAfterOneSentOnAgainStayRegistered)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block><fo:float kzn:float-y=\"before\" kzn:float-move=\"next\"/>"
                                     "<fo:float kzn:float-y=\"before\"/><fo:float kzn:float-y=\"before\"/>"
                                     "</fo:block>") +
                              "</fo:root>");
    auto objects = parsed.tree()->getDocumentElement()->getElementsByTagName(ZuCommonNS::ZuName(u"float"));
    ASSERT_EQ(objects.size(), 3u);
    Area* anchor = add(name::Block, region);
    std::vector<FloatReferenceArea*> floats;
    for (const auto& object : objects) {
        auto* area = zu_cast<FloatReferenceArea>(add(name::AbsoluteFloat, region, zu_cast<FObject>(object.get())));
        area->setIPDimRange(QmLengthRange::fixed(100.0f));
        area->setBPDimRange(QmLengthRange::fixed(20.0f));
        area->setAnchorArea(anchor);
        place(area);
        floats.push_back(area);
    }
    region->afterRelocateFloatReferenceArea(true);
    ASSERT_EQ(region->getFloats().size(), 3u);
    for (FloatReferenceArea* area : floats)
        EXPECT_EQ(area->getFloatMove(), FloatReferenceArea::ToNext);
}

// The page footnote area of a CSS page that holds no footnote yet is dropped at a break: there is no first
// footnote to read, and the area leaves the registry and the tree.
TEST_F(FloatRegistry, AnEmptyPageFootnoteAreaGoesAtABreak)
{
    ZuPtr<XcssDocument> css = ZuCommonNS::makeZu<XcssDocument>(nullptr);
    ZuPtr<XcssElement> master = css->createPseudoElement(name::page_footnote_master);
    ZuPtr<Area> notes = add(name::AbsoluteFloat, region, master.get());
    auto* note = zu_cast<FloatReferenceArea>(notes.get());
    note->setIPDimRange(QmLengthRange::fixed(100.0f));
    note->setBPDimRange(QmLengthRange::fixed(0.0f));
    region->addFloatReferenceArea(note);
    ASSERT_TRUE(region->alreadyRegistFloatReferenceArea(note));
    auto* next = zu_cast<AbsoluteReferenceArea>(add(name::FlowRef, page(2)));
    EXPECT_FALSE(region->relocateFloatReferenceArea(next));
    EXPECT_FALSE(region->alreadyRegistFloatReferenceArea(note));
    EXPECT_FALSE(next->alreadyRegistFloatReferenceArea(note));
    EXPECT_EQ(note->getParentNode(), nullptr);
}

} // namespace
} // namespace GyrEngine::testing
