// QmLengthConditional: a border or padding width with its conditionality, as XSL's length-conditional.
//
// A conditional (`discard`) width is dropped where the area is broken; a `retain` one stays. A suppressed width
// keeps its length but is written as zero.
#pragma once

#include "common/ZuLength.h"

namespace ZuCommonNS {
class ZuValue;
}

namespace GyrEngine {

using ZuCommonNS::ZuLength;

struct QmLengthConditional
{
    ZuLength length = 0.0f;
    bool discard = true;
    bool suppressed = false;

    QmLengthConditional() = default;
    // A plain value is the length. A compound takes its unnamed item, then its `length` item, and is conditional
    // unless its `conditionality` item is `retain`; without that item, `discardByDefault` decides (XSL makes border
    // and padding widths conditional). The empty value is a zero length.
    QmLengthConditional(const ZuCommonNS::ZuValue& value, bool discardByDefault);

    // A compound of `length` (zero when suppressed) and `conditionality` (`discard` or `retain`).
    ZuCommonNS::ZuValue toQmValue() const;
};

} // namespace GyrEngine
