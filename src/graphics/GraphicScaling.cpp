// The scale-to-fit keywords and the allowed-scale lists of content-width and content-height.
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "graphics/GraphicArea.h"

namespace GyrEngine {

using namespace ZuCommonNS;

bool isScaleTo(const ZuValue& value)
{
    if (!value.isName())
        return false;
    const ZuName keyword = value.getNameValue();
    return keyword == name::scale_to_fit || keyword == name::scale_down_to_fit || keyword == name::scale_up_to_fit;
}

// Picks the largest listed factor that does not exceed `scale`: a scale of 1.3 against the list
// 0.5 1 2 gives 1. Where no factor qualifies, the scale is kept if the list also holds `any`, and
// becomes 1 otherwise.
float getAllowedScale(float scale, const ZuValue& allowed)
{
    if (allowed.isName() && allowed.getNameValue() == name::any)
        return scale;
    // Zero stands for "nothing found yet", so a factor of zero or below is never chosen.
    float best = 0.0f;
    bool anySeen = false;
    ZuTokenizer tokens(allowed.toString());
    for (ZuValue token = tokens.nextTokenValue(false); !token.isNull(); token = tokens.nextTokenValue(false)) {
        if (token.isName() && token.getNameValue() == name::any) {
            anySeen = true;
            continue;
        }
        const ZuUnitType unit = token.getUnit();
        // A token of another kind, such as a length, is passed over without ending the search.
        if (!token.isNumber() || (unit != ZuUnitType::number && unit != ZuUnitType::percent))
            continue;
        const float factor = float(token.getRealValue(ZuUnitType::number));
        if (scale >= factor && factor > best)
            best = factor;
    }
    if (best != 0.0f)
        return best;
    return anySeen ? scale : 1.0f;
}

} // namespace GyrEngine
