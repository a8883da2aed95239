// ColumnReferenceArea: one column of a multi-column reference area. Its first child that is a flow reference area
// (floats passed over) holds the column's content; splitting the column at a break makes the next column, or the
// first column of the next page, through the flow split.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "areas/FlowReferenceArea.h"

#include <cmath>

namespace GyrEngine {

class ColumnReferenceArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(ColumnReferenceArea, AbsoluteReferenceArea, 0x020C69BB)
public:
    ColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    int getColumnNumber() const override;
    int getColumnCount() const override;
    ZuLength getColumnGap() const override;
    QmLengthRange getBPDimRange() const override;
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    QmLengthRange getContentAmount() const override;
    void afterRelocateFloatReferenceArea(bool moved) override;

    FlowReferenceArea* getFlowReferenceArea() const;
    // The break condition recorded on the column's flow; auto without one.
    BreakCondition getBreakCondition() const;
    // The retained spaces of a column that holds a single chain of normal areas.
    ZuLength getMarginAtBreak() const;
    ZuLength getSpaceRemainingInPage() const;
    bool isBalanceColumn() const;
    KeepStrength getKeepStrengthWithPreviousSpan(FObject* fo) const;
    KeepStrength getKeepStrengthWithPrecedingSpans(FObject* fo) const;
    // Splits the column; the number of column pieces from this column to the last one handled.
    int splitColumn(FObject* fo, const FlowSplitOptions& options, KeepStrength keep);
    // Places the column at `start` across its set. When that moves it, its relative floats follow their anchors
    // (relocateRelativeFloats).
    void moveAcrossSet(ZuLength start);
    // The column moved across its set: its relative floats follow their anchors, and those in the areas it holds
    // that are measured against an area outside it (a side note in the page's margin) are measured again.
    void relocateRelativeFloats();
    // The summed before-side float space of the following columns of the span.
    ZuLength getNextBeforeFloatOffset() const;

    // While the column is cut at a balancing target, its extent is that target, which later passes raise: the room
    // it had on its page before, by which a float at the top of its flow is measured (NaN when not balancing, or
    // when that room is not known).
    float balancingRoom() const { return m_balancingRoom; }
    void setBalancingRoom(float room) { m_balancingRoom = room; }

private:
    float m_balancingRoom = NAN;
};

} // namespace GyrEngine
