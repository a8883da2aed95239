// The rectangles of one area: content rectangle by writing mode and orientation, the flow rectangle in the area's
// own frame, the reference rectangle and the alignment point.
#include "AreaGeometryFixture.h"

#include <ostream>

namespace ZuCommonNS {
// Printed as its four edges (defined with the compound-rectangle tests).
void PrintTo(const ZuRectT<ZuLength>& r, std::ostream* out);
} // namespace ZuCommonNS

namespace GyrEngine::testing {
namespace {

using Rect = ZuAreaRect;

TEST_F(AreaGeometryTest, TheContentRectangleFollowsTheWritingModeAndTheOrientation)
{
    EXPECT_EQ(probe(10, 20, 100, 50)->getContentRect(), Rect(10, 20, 110, 70));
    // The block-progression extent is horizontal in a vertical writing mode.
    EXPECT_EQ(probe(10, 20, 100, 50, ZuWritingMode::tb_rl)->getContentRect(), Rect(10, 20, 60, 120));
    auto turned = probe(10, 20, 100, 50);
    turned->orientation = 90;
    EXPECT_EQ(turned->getContentRect(), Rect(10, 20, 60, 120));
    turned->orientation = -90;
    EXPECT_EQ(turned->getContentRect(), Rect(10, 20, 60, 120));
}

TEST_F(AreaGeometryTest, TheFlowRectangleIsCutByTheRoomLeftInTheAreasOwnFrame)
{
    auto region = probe(30, 40, 200, 300);
    EXPECT_EQ(region->getFlowRect(), Rect(0, 0, 200, 300));
    region->amountLimit = 120;
    EXPECT_EQ(region->getFlowRect(), Rect(0, 0, 200, 120));
    region->amountLimit = ZuLength::autoLength();
    EXPECT_EQ(region->getFlowRect(), Rect(0, 0, 200, 300));

    // Turned a quarter, its content rectangle is 300 wide and 200 high, and its own frame is turned with it.
    region->orientation = 90;
    EXPECT_EQ(region->getContentRect(), Rect(30, 40, 330, 240));
    EXPECT_EQ(region->getFlowRect(), Rect(0, 0, 200, 300));

    // A vertical writing mode keeps the right part of the rectangle.
    auto vertical = probe(0, 0, 300, 200, ZuWritingMode::tb_rl);
    vertical->amountLimit = 50;
    EXPECT_EQ(vertical->getFlowRect(), Rect(150, 0, 200, 300));
}

TEST_F(AreaGeometryTest, AnEmptyContentRectangleHasAnEmptyFlowRectangle)
{
    EXPECT_EQ(probe(10, 10, 100, 0)->getFlowRect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(probe(10, 10, ZuLength::autoLength(), 50)->getFlowRect(), Rect(0, 0, 0, 0));
}

TEST_F(AreaGeometryTest, TheReferenceRectangleOfTheAreaItselfIsItsOwnBox)
{
    EXPECT_EQ(probe(10, 20, 100, 50)->getReferenceRect(nullptr), Rect(0, 0, 0, 0));
    auto area = probe(10, 20, 100, 50);
    EXPECT_EQ(area->getReferenceRect(area.get()), Rect(0, 0, 100, 50));
    area->orientation = 180;
    EXPECT_EQ(area->getReferenceRect(area.get()), Rect(0, 0, 100, 50));
}

TEST_F(AreaGeometryTest, TheAlignmentPointIsWhereTheStartEdgeMeetsTheBaseline)
{
    // Allocation rectangle from (10, 20), 50 high, baseline 12 above its after edge.
    auto area = probe(10, 20, 100, 50);
    area->baselineAfter = 12;
    EXPECT_EQ(area->getAlignmentPoint(), (std::pair<ZuLength, ZuLength>(10, 58)));
    area->allocOffset = 2;
    EXPECT_EQ(area->getAlignmentPoint(), (std::pair<ZuLength, ZuLength>(8, 60)));
}

TEST_F(AreaGeometryTest, TheOutlineReachesAsFarAsTheChildren)
{
    auto block = probe(10, 20, 100, 50);
    auto line = probe(0, 0, 130, 10);
    block->appendChild(line.get());
    EXPECT_EQ(block->getOutlineRect(), Rect(0, 0, 130, 70));
    // The children of a reference area stand in its frame.
    block->reference = true;
    EXPECT_EQ(block->getOutlineRect(), Rect(10, 20, 140, 70));
}

TEST_F(AreaGeometryTest, AnAreaWithoutReferenceAnswersItsStoredRanges)
{
    auto area = probe(0, 0, ZuLength::autoLength(), ZuLength::autoLength());
    EXPECT_TRUE(area->getIPDimRange().value.isAuto());
    EXPECT_TRUE(area->getBPDimRange().value.isAuto());
}

} // namespace
} // namespace GyrEngine::testing
