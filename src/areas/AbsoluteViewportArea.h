// AbsoluteViewportArea: the viewport of an absolutely positioned box, and the base of page, region and float
// viewports. It remembers the area at which the box is anchored in the flow (its static position).
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

class AbsoluteViewportArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(AbsoluteViewportArea, AbsoluteReferenceArea, 0x51FC4035)
public:
    AbsoluteViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~AbsoluteViewportArea() override;

    ZuName getAreaName() const override;
    bool isViewportArea() const override { return true; }
    Area* getAnchorArea() const override { return m_anchorArea.get(); }
    void setAnchorArea(Area* area);
    void begin() override;
    void finish() override;
    QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const override;
    bool hasAbsoluteFloatArea(const Area* area) const override;
    bool canHaveMargin() const override;
    bool canHaveBorder() const override;
    bool canHavePadding() const override;
    bool canHaveBackground() const override;

    // The offset of the box's edge on `side` in the frame of `upTo` (null: the outermost reference area). `side`
    // comes back as the side looked up: relative, or made absolute when the offset was found directly.
    ZuLength getAbsolutePosition(QmSide& side, const Area* upTo) const;

private:
    bool carriesBoxTraits() const;

protected:
    ZuPtr<Area> m_anchorArea;
};

} // namespace GyrEngine
