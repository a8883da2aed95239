// FloatReferenceArea: the reference area of a float, registered in the reference area of its anchor.
//
// Only what the flow layout reads of a float is declared so far: its move state. The float areas, their placement
// and relocation come with the floats.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class FloatReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(FloatReferenceArea, FlowReferenceArea, 0x83B2AF5E)
public:
    // Where the float stands: placed (in place, relocated, fixed) or still waiting for a later column or page.
    enum FloatMove : int
    {
        InPlace = 0,
        Relocated = 1,
        Fixed = 2,
        ToNext = 3,
        BreakBefore = 4,
        Relayout = 5,
        Held = 6, // held until its move-target page
    };

    using FlowReferenceArea::FlowReferenceArea;

    bool isFloat() const override { return true; }
    int getFloatMove() const;
    void setFloatMove(int state);
    // The anchor's position when the float was placed; NaN while unset.
    void setAnchorPosition(ZuLength position);
    // Whether the float must go with its anchor to the piece that starts at `at`.
    bool isBreakNext(const Area* at) const;
    // The area is removed by layout: a float made in a region body that does not go on in a next piece, and is no
    // copy, is to be placed again (its object's m_floatDiscarded mark).
    void clear();
    // Made again by a re-layout of its anchor's flow; a break search stops measuring at such a float.
    bool isRemade() const { return m_remade; }
    void setRemade(bool remade) { m_remade = remade; }
    // The rectangle the float was laid out against has changed, so it must be laid out again.
    bool needReflow() const;
    // Still to be placed: float placement places it again before the flow it is in goes on.
    bool isPlacementPending() const { return m_placementPending; }
    void setPlacementPending(bool pending) { m_placementPending = pending; }
    // Brings a float that waited for a later piece back into `flow`, where it is placed anew.
    void insertFloat(FlowReferenceArea* flow);

protected:
    bool m_remade = false;
    bool m_placementPending = false;
};

} // namespace GyrEngine
