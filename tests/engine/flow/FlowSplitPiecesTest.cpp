// The piece of a flow that stays before a split is closed with the content it keeps.
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuDocument.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

TEST(FlowSplitPieces, AnOpenPieceWithoutContentClosesEmpty)
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<FlowReferenceArea> flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
    flow->setFlag(AreaFlag::Unfinished);
    flow->contentAmount() = QmLengthRange::fixed(40.0f); // what it held before its content moved on

    flow->finishSplitFlowReferenceArea();
    EXPECT_TRUE(flow->isFinished());
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 0.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().maximum, 0.0f);
}

} // namespace
} // namespace GyrEngine::testing
