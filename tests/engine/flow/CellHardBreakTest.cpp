// The first forced break inside a finished cell's flow: a break-after is honoured at the first block that opens
// after the block that carries it has closed, never inside that block.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

// The block carrying the break spans 10 to 30 and its children open at 10 and 20, so both lie
// inside it. A search that honoured the break at the next block it met would stop at 10; the
// expected answer is the block at 30.
TEST(CellHardBreak, ABreakAfterFallsAfterItsBlockAndNotBeforeItsFirstChild)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block/><fo:block break-after=\"page\"><fo:block/><fo:block/></fo:block>"
                                     "<fo:block/>") +
                              "</fo:root>");
    FObject* first = firstInFlow(parsed);
    ASSERT_NE(first, nullptr);
    FObject* breaking = first->getNextSiblingFO();
    FObject* inner = breaking->getFirstChildFO();
    FObject* last = breaking->getNextSiblingFO();
    ASSERT_NE(last, nullptr);
    for (FObject* fo : {first, breaking, inner, inner->getNextSiblingFO(), last})
        fo->refine();

    // The area tree comes from the parsed document's own formatter, and each area below is created
    // for its formatting object, which is how the search can reach the break property.
    AreaTree* tree = parsed.formatter->getAreaTree();
    ZuPtr<Area> flowArea = tree->createArea(ZuCommonNS::name::FlowRef, nullptr);
    auto* flow = zu_cast<FlowReferenceArea>(flowArea.get());
    float position = 0.0f;
    // Captures position by reference, so each block lands at the value assigned just before the
    // call. The parent keeps the area alive once the local reference goes.
    auto block = [&](Area* parent, FObject* fo, float extent) {
        ZuPtr<Area> made = tree->createArea(ZuCommonNS::name::Block, fo);
        auto* area = zu_cast<BlockArea>(made.get());
        area->setPositionRange(QmLengthRange::fixed(position));
        area->setBPDimRange(QmLengthRange::fixed(extent));
        parent->appendChild(area);
        return area;
    };
    block(flow, first, 10.0f);
    position = 10.0f;
    BlockArea* outer = block(flow, breaking, 20.0f);
    block(outer, inner, 10.0f);
    position = 20.0f;
    block(outer, inner->getNextSiblingFO(), 10.0f);
    position = 30.0f;
    BlockArea* after = block(flow, last, 10.0f);

    BreakCondition condition;
    // The limit of 1000 is far beyond the 40 of content, so only the break can end the search.
    EXPECT_EQ(flow->findHardBreakInCellArea(1000.0f, condition), after);
    EXPECT_EQ(condition.value, ZuCommonNS::name::page);
}

} // namespace
} // namespace GyrEngine::testing
