// FContext: the mutable state of one formatting run.
//
// Only the modes that the error queue reads are declared so far; the cursor, the open areas and the rest of the
// run's state come with the formatting context.
#pragma once

#include "areas/Area.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

namespace GyrEngine {

class FObject;

class FContext : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(FContext, ZuCommonNS::ZuRCObject, 0x7832411D)
public:
    // Set while a placeholder text area is generated: layout warnings then repeat what real layout says.
    bool m_dummyMode = false;
    // Set while floats are tried at a break: their layout warnings are dropped.
    bool m_breakFloatMode = false;

    // The formatting object the main loop stands at; null outside the loop.
    FObject* m_currentFO = nullptr;
    // The open area into which formatting goes; null when none.
    ZuCommonNS::ZuPtr<Area> m_currentArea;
    // The last page viewport area begun.
    ZuCommonNS::ZuPtr<Area> m_currentPage;
    // While a page is finished: the region formatting object whose content is being placed; null otherwise.
    FObject* m_currentRegion = nullptr;
    // While repeated content is formatted: the text that makes its ids its own; empty otherwise.
    UnicodeString m_idSuffix;

    // The current area when it is a reference area, else its containing reference area; null without one.
    Area* getCurrentReferenceArea() const;
    // While fo:region-body is filled: the region reference area at or above the current reference area.
    Area* getCurrentRegionBodyArea() const;
};

} // namespace GyrEngine
