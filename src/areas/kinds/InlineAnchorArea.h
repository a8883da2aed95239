// InlineAnchorArea: The anchor in a line of a float or footnote. The anchor of a footnote citation takes margins,
// borders, padding and background; the anchor of a float does not.
#pragma once

#include "areas/text/InlineArea.h"

namespace GyrEngine {

class InlineAnchorArea : public InlineArea
{
    ZU_DECLARE_TYPE(InlineAnchorArea, InlineArea, 0xC29F77C5)
public:
    InlineAnchorArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveMargin() const override { return isFootnoteCitation(); }
    bool canHaveBorder() const override { return isFootnoteCitation(); }
    bool canHavePadding() const override { return isFootnoteCitation(); }
    bool canHaveBackground() const override { return isFootnoteCitation(); }

    // The float anchored here; set by the float when it takes this anchor.
    Area* getFloatArea() const { return m_floatArea.get(); }
    void setFloatArea(Area* area) { m_floatArea = area; }

private:
    // An XSL-FO anchor whose object is the inline of an fo:footnote.
    bool isFootnoteCitation() const;

    ZuNPtr<Area> m_floatArea;
};

} // namespace GyrEngine
