// EllipsingTextArea: the line that shows an ellipsis in place of text that does not fit. It takes no room in its
// parent's stacking. Only what overflow replacement calls is declared so far; the line comes with text overflow.
#pragma once

#include "areas/LineArea.h"
#include "common/ZuNames.h"

namespace GyrEngine {

class EllipsingTextArea : public LineArea
{
    ZU_DECLARE_TYPE(EllipsingTextArea, LineArea, 0x667EEFDD)
public:
    using LineArea::LineArea;

    ZuName getAreaName() const override { return ZuCommonNS::name::EllipsingText; }

    // Fills the line from a replacement keyword (ellipsis).
    void makeArea(const ZuValue& replacement);
};

} // namespace GyrEngine
