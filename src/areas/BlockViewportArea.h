// BlockViewportArea: the block-level viewport of a block container, holding one reference area (a flow, a
// multi-column area or a table). Only what the breaking of the flow around it reads is declared so far: whether its
// content can be broken, its split at a column or page end and the break value it hands to that flow. The viewport
// itself comes with the block containers.
#pragma once

#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class BlockViewportArea : public BlockArea
{
    ZU_DECLARE_TYPE(BlockViewportArea, BlockArea, 0xE641B5E1)
public:
    using BlockArea::BlockArea;

    ZuName getAreaName() const override;
    bool isReferenceArea() const override { return true; }
    bool isViewportArea() const override { return true; }
    bool checkBlockViewportAreaBreakable() const override;

    // Splits the viewport at a column or page end with the switches of the flow split; the new piece, or null.
    // The break value then waits in the pending break.
    BlockViewportArea* splitBlockViewportArea(FObject* fo, const FlowSplitOptions& options, KeepStrength keep);

    // The break value handed to the flow that breaks around the viewport: a break keyword, or the no-split
    // marker when the viewport's content does not fit and it has to go on whole.
    const BreakCondition& getPendingBreak() const { return m_pendingBreak; }
    void setPendingBreak(const BreakCondition& condition) { m_pendingBreak = condition; }
    // Set by the end of a block container whose overflow is not repeat; the flow's break search takes it.
    bool hasContainerEndMark() const { return m_containerEndMark; }
    void setContainerEndMark(bool mark) { m_containerEndMark = mark; }

private:
    BreakCondition m_pendingBreak;
    bool m_containerEndMark = false;
};

} // namespace GyrEngine
