// Free-standing flows, blocks and reference areas for the tests of stacking: areas made directly in a document,
// with the spaces and dimensions a test gives them.
#pragma once

#include "../areas/AreaGeometryFixture.h"
#include "areas/AbsoluteReferenceArea.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"

namespace GyrEngine::testing {

// A reference area that counts the changes of placement it announces.
class CountingReferenceArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(CountingReferenceArea, AbsoluteReferenceArea, 0x43524641)
public:
    explicit CountingReferenceArea(ZuCommonNS::ZuDocument* document) : AbsoluteReferenceArea(document, nullptr) {}

    ZuName getAreaName() const override { return ZuCommonNS::name::RegionRef; }
    void notifyChangePlacement(bool) override { ++announced; }

    int announced = 0;
};

// A retained, forcing space: space resolution keeps every one of them, so that the stacking tests see the
// flow's own bookkeeping.
inline QmSpace spaceOf(float length)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(length);
    space.init(QmSpace::SSNormal);
    space.discard = false;
    space.precedence = QmSpace::s_forcePrecedence;
    return space;
}

struct StackingTest : AreaGeometryTest
{
    ZuPtr<FlowReferenceArea> flow = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);

    // A block below `parent` with the given spaces before and after.
    BlockArea* block(Area* parent, float before = 0.0f, float after = 0.0f)
    {
        auto area = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
        area->setBlockSpace(QmSide(QmSide_before), spaceOf(before));
        area->setBlockSpace(QmSide(QmSide_after), spaceOf(after));
        parent->appendChild(area.get());
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds the area
    }

    const QmLengthRange& amount() { return flow->contentAmount(); }
};

} // namespace GyrEngine::testing
