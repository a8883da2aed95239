// The lookups by area name that the footnote, side-note and before-float code shares: reference areas are found
// among their holder's children by name, never kept as pointers.
#pragma once

#include "areas/Area.h"
#include "areas/AreaChildren.h"

namespace GyrEngine::notes {

using GyrEngine::ancestorNamed;
using GyrEngine::childNamed;

inline Area* nextNormalSibling(const Area* area)
{
    for (Area* a = area ? area->getNextSiblingArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

} // namespace GyrEngine::notes
