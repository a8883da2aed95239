// FContext: the mutable state of one formatting run.
//
// Only the modes that the error queue reads are declared so far; the cursor, the open areas and the rest of the
// run's state come with the formatting context.
#pragma once

#include "common/ZuRCObject.h"

namespace GyrEngine {

class FContext : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(FContext, ZuCommonNS::ZuRCObject, 0x7832411D)
public:
    // Set while a placeholder text area is generated: layout warnings then repeat what real layout says.
    bool m_dummyMode = false;
    // Break-float mode: floats are being tried at a break; their layout warnings are dropped.
    bool m_inReflow = false;
};

} // namespace GyrEngine
