// FOScalingValueCitation: fo:scaling-value-citation, the scale at which the graphic its ref-id names was placed,
// as a number (50 for a picture shown at half its size) in an unbreakable inline area. A graphic not laid out yet
// shows "100" and the citation waits among the pending areas for it.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOScalingValueCitation : public FOElement
{
    ZU_DECLARE_TYPE(FOScalingValueCitation, FOElement, 0xB3FE4CF6)
public:
    explicit FOScalingValueCitation(ZuDocument* document);
    void startFormatting() override;

    // The number shown for a graphic viewport's scales: the chosen factor over the intrinsic scale value, in
    // percent, rounded half away from zero.
    static long long scaleValue(float horizontal, float vertical, bool byHeight, float intrinsicScale);
};

} // namespace GyrEngine
