// GraphicViewportArea: the inline viewport of a replaced image on its line. It takes the object's dimensions
// (unresolved: auto stays open until the image gives it a size), keeps the scale factors at which image loading
// drew the image, and hangs an outside list-marker image before the line start.
#pragma once

#include "areas/text/InlineViewportArea.h"

namespace GyrEngine {

class GraphicViewportArea : public InlineViewportArea
{
    ZU_DECLARE_TYPE(GraphicViewportArea, InlineViewportArea, 0x7BF6F58A)
public:
    GraphicViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    void begin() override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;

    float getHorizontalScale() const { return m_horizontalScale; }
    float getVerticalScale() const { return m_verticalScale; }
    void setScales(float horizontal, float vertical) { m_horizontalScale = horizontal, m_verticalScale = vertical; }

private:
    float m_horizontalScale = 1.0f;
    float m_verticalScale = 1.0f;
};

} // namespace GyrEngine
