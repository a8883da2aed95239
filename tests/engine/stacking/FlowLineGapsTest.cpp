// Squeezing the gaps between the lines of a flow whose content passes its limit.
#include "StackingFixture.h"
#include "areas/LineArea.h"

#include <cmath>

namespace GyrEngine::testing {
namespace {

TEST_F(StackingTest, LinesThatFillTheFlowExactlyWithoutGapsKeepTheirPlaces)
{
    flow->setBPDimRange(QmLengthRange::fixed(24.0f));
    std::vector<LineArea*> lines;
    for (int i = 0; i < 2; ++i) {
        auto line = ZuCommonNS::makeZu<LineArea>(document.get(), nullptr);
        line->setFlag(AreaFlag::FixedBPDim);
        line->setBPDimRange(QmLengthRange::fixed(12.0f));
        line->setBlockSpace(QmSide(QmSide_before), spaceOf(0.0f));
        line->setBlockSpace(QmSide(QmSide_after), spaceOf(0.0f));
        flow->appendChild(line.get());
        flow->addOpenItem(line.get());
        flow->addContentItem(line.get());
        flow->addCloseItem(line.get(), false);
        lines.push_back(line.get());
    }
    ASSERT_FLOAT_EQ(amount().value, 24.0f);

    flow->condenseLineHeight(nullptr);

    // Left alone: no gap is squeezed into a forced space (0 over 0 gaps gives no scale to squeeze them by).
    for (const LineArea* line : lines)
        for (const QmSide side : {QmSide(QmSide_before), QmSide(QmSide_after)}) {
            const QmSpace space = line->getSpace(side);
            EXPECT_FLOAT_EQ(space.getLengthRange().value, 0.0f);
            EXPECT_NE(space.precedence, QmSpace::s_nearForcePrecedence);
        }
    EXPECT_FLOAT_EQ(lines[1]->getPositionRange().value, 12.0f);
    EXPECT_FLOAT_EQ(amount().value, 24.0f);
}

} // namespace
} // namespace GyrEngine::testing
