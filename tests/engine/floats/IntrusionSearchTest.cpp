// The side-float space search and the intrusion adjustment on small area trees: a flow 100pt wide and 200pt tall
// holding relative float areas and a line.
#include "../areas/AreaFixtures.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "traits/QmCompoundRect.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

struct IntrusionSearch : AreaFixture, ::testing::Test
{
    Area* flow = nullptr;
    BlockArea* block = nullptr;
    LineArea* line = nullptr;

    void SetUp() override
    {
        flow = add(name::FlowRef, page(1));
        flow->setIPDimRange(QmLengthRange::fixed(100.0f));
        flow->setBPDimRange(QmLengthRange::fixed(200.0f));
    }

    RelativeFloatArea* relativeFloat(float before, float extent, float width)
    {
        auto* area = zu_cast<RelativeFloatArea>(add(name::RelativeFloat, flow));
        area->setPosition(QmSide_before, before);
        area->setPosition(QmSide_start, 0.0f);
        area->setBPDimRange(QmLengthRange::fixed(extent));
        area->setIPDimRange(QmLengthRange::fixed(width));
        return area;
    }

    void addLine(float position, float extent)
    {
        block = zu_cast<BlockArea>(add(name::Block, flow));
        block->setPositionRange(QmLengthRange::fixed(position));
        line = zu_cast<LineArea>(add(name::Line, block));
        line->setPositionRange(QmLengthRange::fixed(position));
        line->setBPDimRange(QmLengthRange::fixed(extent));
    }
};

TEST_F(IntrusionSearch, WithoutFloatsEveryPositionIsFreeAndNoneComesNext)
{
    addLine(0.0f, 20.0f);
    for (ZuName clear : {name::none, name::start, name::end, name::both}) {
        ZuLength start = 1.0f;
        ZuLength end = 1.0f;
        EXPECT_TRUE(line->getSideFloatSpaceStartEndPos(0.0f, clear, start, end, QmCompoundRect()));
        EXPECT_TRUE(std::isnan(float(start)));
        EXPECT_TRUE(std::isnan(float(end)));
        EXPECT_FLOAT_EQ(line->getNextSideFloatSpacePos(0.0f, clear, QmCompoundRect()), 0.0f);
    }
}

// A float that lets no text beside it (it has no side) blocks the band it covers; the next position is its end.
TEST_F(IntrusionSearch, AFloatWithoutSideBlocksItsBandUntilItsEnd)
{
    relativeFloat(0.0f, 50.0f, 30.0f);
    addLine(0.0f, 20.0f);
    ZuLength start;
    ZuLength end;
    EXPECT_FALSE(line->getSideFloatSpaceStartEndPos(0.0f, name::none, start, end, QmCompoundRect()));
    EXPECT_FLOAT_EQ(line->getNextSideFloatSpacePos(0.0f, name::none, QmCompoundRect()), 50.0f);
    EXPECT_TRUE(line->getSideFloatSpaceStartEndPos(50.0f, name::none, start, end, QmCompoundRect()));

    line->setIntrusionAdjustment(false);
    EXPECT_FLOAT_EQ(line->getPositionRange().value, 50.0f);
    EXPECT_TRUE(line->hasFlag(AreaFlag::Intrusion));
}

// Mended: a side float began its search for room below every side float of its flow, as the flow's whole content
// amount counts them, so the second of two floats leading a line went below the first though the line had room
// beside both. Where the only floats reaching past the amount laid out so far are anchored in its own line, it
// begins at that amount, level with the line; below a float anchored before the line it still begins below it. (The
// float standing lower comes after it in the flow, as floats made again for one line do, so the search does not
// meet it: where the search begins is all that places it.)
TEST_F(IntrusionSearch, ASideFloatBeginsBesideTheFloatsOfItsLineAndBelowTheOthers)
{
    const struct
    {
        const char* what;
        bool anchoredInItsLine; // the other float, standing lower
        float before;
    } cases[] = {{"beside a float of its line", true, 20.0f}, {"below a float of an earlier line", false, 150.0f}};
    int number = 2;
    for (const auto& c : cases) {
        flow = add(name::FlowRef, page(number++));
        flow->setIPDimRange(QmLengthRange::fixed(100.0f));
        flow->setBPDimRange(QmLengthRange::fixed(200.0f));
        RelativeFloatArea* second = relativeFloat(0.0f, 20.0f, 30.0f);
        RelativeFloatArea* lower = relativeFloat(100.0f, 50.0f, 30.0f);
        addLine(0.0f, 20.0f);
        LineArea* earlier = line;
        addLine(20.0f, 20.0f);
        lower->setAnchorArea(c.anchoredInItsLine ? line : earlier);
        second->setAnchorArea(line);
        zu_cast<FlowReferenceArea>(flow)->contentAmount() = QmLengthRange::fixed(20.0f);

        second->setIntrusionAdjustment(false);
        EXPECT_FLOAT_EQ(second->getPosition(QmSide_before), c.before) << c.what;
    }
}

// A float whose extent is not known yet: its end is no number.
class FloatOfUnknownExtent : public RelativeFloatArea
{
public:
    using RelativeFloatArea::RelativeFloatArea;
    QmLengthRange getBPDimRange() const override
    {
        const ZuLength unknown = ZuLength::autoLength();
        return {unknown, unknown, unknown, unknown};
    }
};

// Mended: a candidate position that is no number (here the end of a float of unknown extent) ends the search; the
// line keeps its place instead of being moved to NaN and probed there for ever.
TEST_F(IntrusionSearch, ACandidateThatIsNoNumberEndsTheSearch)
{
    relativeFloat(0.0f, 50.0f, 30.0f);
    auto unknown = ZuCommonNS::makeZu<FloatOfUnknownExtent>(tree.get(), nullptr);
    unknown->setPosition(QmSide_before, 0.0f);
    flow->appendChild(unknown.get());
    addLine(0.0f, 20.0f);
    EXPECT_TRUE(std::isnan(float(line->getNextSideFloatSpacePos(0.0f, name::none, QmCompoundRect()))));

    line->setIntrusionAdjustment(false);
    EXPECT_FLOAT_EQ(line->getPositionRange().value, 0.0f);
    EXPECT_FLOAT_EQ(line->getIntrusionAdjustment(QmSide_start), 0.0f);
    EXPECT_FLOAT_EQ(line->getIntrusionAdjustment(QmSide_end), 0.0f);
}

// Mended: the rest of a container split beside a start float, laid out again across the next page where nothing
// stood beside it, was set as far in as its piece before as soon as a float further down that page was met, and its
// full-width lines ran past the flow's end. A piece still to be laid out keeps the rule: it stands as far in as its
// piece before and takes that piece's width.
TEST_F(IntrusionSearch, AContinuedContainerKeepsThePlaceOfItsPieceBeforeOnlyWhereItsOwnWidthFits)
{
    const struct
    {
        const char* what;
        float width; // the continued piece's own width, NaN before its content is laid out
        float start; // where it stands
    } cases[] = {
        {"laid out at full width", 100.0f, 0.0f},
        {"laid out at the width of its piece before", 40.0f, 60.0f},
        {"not laid out yet", NAN, 60.0f},
    };
    relativeFloat(150.0f, 30.0f, 30.0f);
    Area* before = add(name::BlockViewport, add(name::FlowRef, page(2)));
    before->setIPDimRange(QmLengthRange::fixed(40.0f));
    before->getIntrusionAdjustmentPair()->start = 60.0f;
    for (const auto& c : cases) {
        Area* piece = add(name::BlockViewport, flow);
        piece->setPreviousContinued(before);
        piece->setFlag(AreaFlag::HasPrevious);
        piece->setBPDimRange(QmLengthRange::fixed(20.0f));
        piece->setIPDimRange(std::isnan(c.width) ? QmLengthRange::allAuto() : QmLengthRange::fixed(c.width));

        piece->setIntrusionAdjustment(false);
        EXPECT_FLOAT_EQ(piece->getIntrusionAdjustment(QmSide_start), c.start) << c.what;
        EXPECT_FLOAT_EQ(piece->getIntrusionAdjustment(QmSide_end), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(zu_cast<BlockArea>(piece)->getPositionRange().value, 0.0f) << c.what;
        flow->removeChild(piece);
    }
}

} // namespace
} // namespace GyrEngine::testing
