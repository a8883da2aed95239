// Flows for the tests of break search and splitting: a flow in a region, holding blocks (and lines) stacked at the
// positions a test gives them, with the room the flow's extent leaves.
#pragma once

#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace GyrEngine::testing {

struct FlowBreakTest : ::testing::Test
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    // The page region that holds the flow, inside an outer area, both at the top of their parents.
    ZuPtr<Area> outer = document->createArea(ZuCommonNS::name::RegionRef, nullptr);
    Area* region = append(outer.get(), document->createArea(ZuCommonNS::name::RegionRef, nullptr));
    // The region's main flow, where blocks may break (areas of any other flow are unbreakable).
    FlowReferenceArea* flow = static_cast<FlowReferenceArea*>(
        append(region, ZuCommonNS::makeZu<NormalFlowReferenceArea>(document.get(), nullptr)));
    std::vector<BlockArea*> blocks;

    static Area* append(Area* parent, ZuPtr<Area> child)
    {
        parent->appendChild(child.get());
        return child.get();
    }

    void room(float extent) { flow->setBPDimRange(QmLengthRange::fixed(extent)); }

    // A block at `position` of `extent` below `parent` (the flow when null).
    BlockArea* block(float position, float extent, Area* parent = nullptr)
    {
        auto area = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
        area->setPositionRange(QmLengthRange::fixed(position));
        area->setBPDimRange(QmLengthRange::fixed(extent));
        (parent ? parent : flow)->appendChild(area.get());
        // The parent holds the area now; the analyzer takes the reference that goes here for its last.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
        return area.get();
    }

    LineArea* line(Area* parent, float position, float extent)
    {
        auto area = ZuCommonNS::makeZu<LineArea>(document.get(), nullptr);
        area->setPositionRange(QmLengthRange::fixed(position));
        area->setBPDimRange(QmLengthRange::fixed(extent));
        parent->appendChild(area.get());
        // The parent holds the area now; the analyzer takes the reference that goes here for its last.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
        return area.get();
    }

    // Blocks of these extents one after another from the top, each holding one line as tall as itself; the
    // flow's content is their sum.
    void stack(std::initializer_list<float> extents)
    {
        float position = 0.0f;
        for (float extent : extents) {
            blocks.push_back(block(position, extent));
            line(blocks.back(), position, extent);
            position += extent;
        }
        flow->contentAmount() = QmLengthRange::fixed(position);
    }

    // Takes the blocks out of the flow and stacks new ones in the given room.
    void restack(float extent, std::initializer_list<float> extents)
    {
        for (Area* b : blocks)
            flow->removeChild(b);
        blocks.clear();
        room(extent);
        stack(extents);
    }

    static void keepWithPrevious(Area* area, std::int32_t strength)
    {
        area->setTrait(fp::keep_with_previous, ZuCommonNS::ZuValue(strength));
    }
    static void keepWithPreviousAlways(Area* area)
    {
        area->setTrait(fp::keep_with_previous, ZuCommonNS::ZuValue(ZuCommonNS::ZuName(ZuCommonNS::name::always)));
    }

    Area* search(KeepStrength keep = KeepStrength::Always, FlowSplitOptions options = {})
    {
        BreakCondition condition(ZuCommonNS::name::page); // the search sets its own
        Area* found = flow->findBreakPosArea(nullptr, condition, options, keep);
        lastCondition = condition;
        return found;
    }

    // The index of the block before which the search breaks (it answers the block or the first line in it), -1
    // for none, -2 for a place inside a block.
    int searchIndex(KeepStrength keep = KeepStrength::Always, FlowSplitOptions options = {})
    {
        Area* found = search(keep, options);
        if (!found)
            return -1;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i] == found || (found->isDescendantOf(blocks[i]) && found->isLeadingIn(blocks[i])))
                return static_cast<int>(i);
        return -2;
    }

    BreakCondition lastCondition;
};

} // namespace GyrEngine::testing
