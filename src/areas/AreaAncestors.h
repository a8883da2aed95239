// The nearest area of a class at or above an area, found by the checked down-cast of each ancestor in turn.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

template <class T> T* selfOrAncestor(Area* area)
{
    for (Area* a = area; a; a = a->getParentArea())
        if (auto* found = ZuCommonNS::zu_cast<T>(a))
            return found;
    return nullptr;
}

// The same, from the area's parent up.
template <class T> T* properAncestor(const Area* area)
{
    return area ? selfOrAncestor<T>(area->getParentArea()) : nullptr;
}

} // namespace GyrEngine
