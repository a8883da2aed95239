// QmSide: a box side by name, converted between relative and absolute by the writing mode.
//
// Declared so far: the name conversion that property resolution uses.
#pragma once

#include "common/ZuName.h"
#include "common/ZuWritingMode.h"

namespace GyrEngine {

class QmSide
{
public:
    // The relative property name (before, after, start, end) that an absolute side-qualified one stands for in
    // the writing mode; a name without a relative form is answered unchanged.
    static ZuCommonNS::ZuName toRelativeName(ZuCommonNS::ZuName name, ZuCommonNS::ZuWritingMode mode);
};

} // namespace GyrEngine
