// RelativeFloatArea: a float placed relative to its anchor in the flow. It keeps the side-float intrusions at its
// start and end sides, reaches as far as its reference area leaves room below its before edge, and, once
// finished without a given extent, is as tall as its content.
#pragma once

#include "areas/FloatReferenceArea.h"

namespace GyrEngine {

class RelativeFloatArea : public FloatReferenceArea
{
    ZU_DECLARE_TYPE(RelativeFloatArea, FloatReferenceArea, 0x1142A1F5)
public:
    RelativeFloatArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    bool isFitInnerContents() const override { return true; }
    bool isRelativeFloat() const override { return true; }
    ZuLength getIntrusionAdjustment(QmSide side) const override;
    IntrusionAdjustment* getIntrusionAdjustmentPair() override { return &m_intrusionAdjustment; }
    ZuLength getAmountLimit(Area* area) const override;
    // Whether the piece reaches past the room its flow leaves it.
    bool runsPastItsRoom() const;
    QmLengthRange getBPDimRange() const override;
    ZuPtr<Area> clone(bool deep) const override;
    // The room the piece was cut against at its flow's foot (NaN: not known); the piece is cut again only where its
    // room shrank below it since (FlowReferenceArea::recutSideFloats).
    ZuLength getCutRoom() const { return m_cutRoom; }
    void setCutRoom(ZuLength room) { m_cutRoom = room; }
    // The room a float that the cut of its flow left whole had below it there (NaN: not known); it is cut where it
    // is moved down past the foot since (FlowReferenceArea::recutSideFloats).
    ZuLength getRoomLeftWhole() const { return m_roomLeftWhole; }
    void setRoomLeftWhole(ZuLength room) { m_roomLeftWhole = room; }

private:
    IntrusionAdjustment m_intrusionAdjustment;
    ZuLength m_cutRoom = ZuLength::autoLength();
    ZuLength m_roomLeftWhole = ZuLength::autoLength();
};

} // namespace GyrEngine
