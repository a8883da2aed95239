// The stretching of the blocks cut at the end of a continued CSS flow piece down to the piece's edge.
#include "../areas/AreaFixtures.h"
#include "areas/FlowReferenceArea.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Two pieces of a flow in an area tree of their own.
struct Pieces : AreaFixture
{
    FlowReferenceArea* flow = nullptr;
    FlowReferenceArea* next = nullptr;

    // A flow piece 100pt deep that goes on in a next piece; `css` makes the whole tree a CSS document's.
    void makeFlows(bool css)
    {
        if (css)
            root->setTrait(fp::is_css_document, ZuValue(ZuName(name::true_)));
        flow = zu_cast<FlowReferenceArea>(add(name::FlowRef, root.get()));
        next = zu_cast<FlowReferenceArea>(add(name::FlowRef, root.get()));
        flow->setBPDimRange(QmLengthRange::fixed(100.0f));
        link(flow, next);
        flow->contentAmount() = QmLengthRange::fixed(40.0f);
    }

    // `piece` goes on in `later`; the links name their targets both ways, as a split leaves them.
    static void link(Area* piece, Area* later)
    {
        piece->setNextContinued(later);
        later->setPreviousContinued(piece);
    }

    // A block 30pt deep below `parent` that goes on in a later piece.
    Area* cutBlock(Area* parent)
    {
        Area* block = add(name::Block, parent);
        block->setBPDimRange(QmLengthRange::fixed(30.0f));
        link(block, add(name::Block, nullptr));
        return block;
    }

    static bool isUnset(const Area* area) { return std::isnan(float(area->getStoredBPDimRange().value)); }
};

TEST(SplitEdge, TheBlocksCutAtTheEdgeOfACssPieceReachIt)
{
    Pieces t;
    t.makeFlows(true);
    FlowReferenceArea* flow = t.flow;
    Area* outer = t.cutBlock(flow);
    Area* inner = t.cutBlock(outer);
    Area* line = t.add(name::Line, inner);
    line->setBPDimRange(QmLengthRange::fixed(12.0f));
    Pieces::link(line, t.add(name::Line, nullptr));
    flow->expandSplitEdge();
    EXPECT_TRUE(Pieces::isUnset(outer));
    EXPECT_TRUE(Pieces::isUnset(inner));
    EXPECT_FALSE(Pieces::isUnset(line)) << "the walk ends at the first cut line";
    EXPECT_TRUE(flow->isSplitEdgeExpanded());
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 100.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().minimum, 100.0f);
}

TEST(SplitEdge, ACutViewportPassesTheEdgeOnToItsFlow)
{
    Pieces t;
    t.makeFlows(true);
    Area* viewport = t.add(name::BlockViewport, t.flow);
    viewport->setBPDimRange(QmLengthRange::fixed(30.0f));
    Pieces::link(viewport, t.add(name::BlockViewport, nullptr));
    Area* content = t.add(name::FlowRef, viewport);
    content->setBPDimRange(QmLengthRange::fixed(30.0f));
    t.flow->expandSplitEdge();
    EXPECT_TRUE(Pieces::isUnset(viewport));
    EXPECT_TRUE(Pieces::isUnset(content));
    EXPECT_TRUE(t.flow->isSplitEdgeExpanded());
}

TEST(SplitEdge, APieceThatIsNotACutCssPieceWithRoomBelowKeepsItsBlocks)
{
    struct Case
    {
        const char* what;
        bool css;
        void (*change)(Pieces&);
    };
    const Case cases[] = {
        {"not CSS", false, [](Pieces&) {}},
        {"the last piece", true,
         [](Pieces& t) {
             t.flow->setNextContinued(nullptr);
             t.next->setPreviousContinued(nullptr);
         }},
        {"aligned content", true, [](Pieces& t) { t.flow->setContentAlignOffset(5.0f); }},
        {"unknown alignment", true, [](Pieces& t) { t.flow->setContentAlignOffset(ZuLength::autoLength()); }},
        {"next piece after a break", true, [](Pieces& t) { t.next->setBreakCondition(BreakCondition(name::page)); }},
        {"content filling the piece", true, [](Pieces& t) { t.flow->contentAmount() = QmLengthRange::fixed(100.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pieces t;
        t.makeFlows(c.css);
        Area* block = t.cutBlock(t.flow);
        c.change(t);
        const float amount = t.flow->contentAmount().value;
        t.flow->expandSplitEdge();
        EXPECT_FALSE(Pieces::isUnset(block));
        EXPECT_FALSE(t.flow->isSplitEdgeExpanded());
        EXPECT_FLOAT_EQ(t.flow->contentAmount().value, amount);
    }
}

TEST(SplitEdge, ContinuedSideFloatsReachTheEdgeOnlyOfACutCssPiece)
{
    for (bool css : {true, false}) {
        SCOPED_TRACE(css ? "CSS" : "XSL-FO");
        Pieces t;
        t.makeFlows(css);
        t.flow->contentAmount() = QmLengthRange::fixed(100.0f); // full: the blocks stay, the floats still stretch
        Area* side = t.add(name::RelativeFloat, t.flow);
        side->setBPDimRange(QmLengthRange::fixed(20.0f));
        side->setPosition(QmSide(QmSide_before), 10.0f);
        side->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
        Pieces::link(side, t.add(name::RelativeFloat, nullptr));
        Area* placed = t.add(name::RelativeFloat, t.flow); // not continued: left alone
        placed->setBPDimRange(QmLengthRange::fixed(20.0f));
        t.flow->expandSplitEdge();
        EXPECT_FLOAT_EQ(side->getStoredBPDimRange().value, css ? 90.0f : 20.0f);
        EXPECT_FLOAT_EQ(placed->getStoredBPDimRange().value, 20.0f);
    }
}

} // namespace
} // namespace GyrEngine::testing
