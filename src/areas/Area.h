// Area: a node of the area tree, the base of every area class.
//
// Only the part of the class that the engine front reads is declared so far; the class itself, with its traits,
// dimensions, positions, flags and splitting, comes with the area subsystem.
#pragma once

#include "common/ZuElement.h"

namespace GyrEngine {

using icu::UnicodeString;

class Area : public ZuCommonNS::ZuElement
{
    ZU_DECLARE_TYPE(Area, ZuCommonNS::ZuElement, 0x8FB14FF9)
public:
    using ZuCommonNS::ZuElement::ZuElement;

    // The nearest proper ancestor that is a page viewport area; null when there is none.
    Area* getContainingPage() const;
    // Whether the area is finished: its open flag is clear.
    virtual bool isFinished() const;
    // The 1-based absolute number of the area's page.
    int getAbsPageNumber() const;
    // The page number as formatted for display; the out-arguments may be null.
    UnicodeString getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* format) const;
};

} // namespace GyrEngine
