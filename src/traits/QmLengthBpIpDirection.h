// QmLengthBpIpDirection: one length per progression direction, as XSL's length-bp-ip-direction (the two lengths
// of border-separation, for one).
#pragma once

#include "common/ZuLength.h"

namespace ZuCommonNS {
class ZuValue;
}

namespace GyrEngine {

using ZuCommonNS::ZuLength;

struct QmLengthBpIpDirection
{
    ZuLength blockProgression = 0.0f;
    ZuLength inlineProgression = 0.0f;

    QmLengthBpIpDirection() = default;
    // A plain value gives both lengths. A compound gives both its unnamed item (0 when absent), then the
    // `block-progression-direction` and `inline-progression-direction` items where present. The empty value is 0.
    explicit QmLengthBpIpDirection(const ZuCommonNS::ZuValue& value);
};

} // namespace GyrEngine
