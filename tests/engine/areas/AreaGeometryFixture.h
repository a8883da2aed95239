// Free-standing areas made directly in an area tree without a formatter: a probe area whose positions, extents
// and frame the test sets, for the geometry of one area. The stacking fixture builds on it.
#pragma once

#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <map>

namespace GyrEngine::testing {

class ProbeArea : public Area
{
    ZU_DECLARE_TYPE(ProbeArea, Area, 0x50724F62)
public:
    explicit ProbeArea(ZuCommonNS::ZuDocument* document) : Area(document, nullptr) {}

    ZuName getAreaName() const override { return ZuCommonNS::name::Block; }
    bool isBlock() const override { return true; }
    bool isReferenceArea() const override { return reference; }
    ZuLength getPosition(QmSide side) const override
    {
        auto found = positions.find(side.toAbsolute(getWritingMode()).getIndex());
        return found == positions.end() ? ZuLength(0.0f) : found->second;
    }
    ZuLength getAmountLimit(Area*) const override { return amountLimit; }
    int getReferenceOrientation() const override { return orientation; }
    ZuLength getAllocContentOffset(QmSide) const override { return allocOffset; }
    ZuLength getBaselineAfter() const override { return baselineAfter; }
    ZuLength getFontSize() const override { return fontSize; }
    bool usesLargeAllocationRect() const override { return largeAllocation; }

    void setWritingMode(ZuWritingMode mode)
    {
        setFlags((getFlags() & ~AreaFlag::WritingModeMask) | (std::uint32_t(mode) << AreaFlag::WritingModeShift));
    }
    // The inline and block extents as stored ranges.
    void setExtents(float inlineExtent, float blockExtent)
    {
        setIPDimRange(QmLengthRange::fixed(inlineExtent));
        setBPDimRange(QmLengthRange::fixed(blockExtent));
    }

    std::map<int, ZuLength> positions; // by absolute side
    ZuLength amountLimit = 0.0f;
    int orientation = 0;
    ZuLength allocOffset = 0.0f;
    ZuLength baselineAfter = 0.0f;
    bool reference = false;
    ZuLength fontSize = 10.0f;
    bool largeAllocation = false;
};

// A probe that is a line grid root of its own: its grid's pitch is its line height.
class GridRootProbe : public ProbeArea
{
public:
    using ProbeArea::ProbeArea;
    bool isLineGridRoot() const override { return true; }
};

struct AreaGeometryTest : ::testing::Test
{
    // An area tree, whose factory makes the copies of areas.
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);

    ZuPtr<ProbeArea> probe(float left, float top, float inlineExtent, float blockExtent,
                           ZuWritingMode mode = ZuWritingMode::lr_tb)
    {
        auto area = ZuCommonNS::makeZu<ProbeArea>(document.get());
        area->setWritingMode(mode);
        area->positions[QmSide_left] = left;
        area->positions[QmSide_top] = top;
        area->setExtents(inlineExtent, blockExtent);
        return area;
    }
};

} // namespace GyrEngine::testing
