// The lookups by area name that the footnote, side-note and before-float code shares: reference areas are found
// among their holder's children by name, never kept as pointers.
#pragma once

#include "areas/Area.h"

namespace GyrEngine::notes {

inline Area* childNamed(const Area* parent, ZuName areaName)
{
    for (Area* child = parent ? parent->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == areaName)
            return child;
    return nullptr;
}

// The nearest proper ancestor of that name.
inline Area* ancestorNamed(const Area* area, ZuName areaName)
{
    for (Area* a = area ? area->getParentArea() : nullptr; a; a = a->getParentArea())
        if (a->getAreaName() == areaName)
            return a;
    return nullptr;
}

inline Area* nextNormalSibling(const Area* area)
{
    for (Area* a = area ? area->getNextSiblingArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

} // namespace GyrEngine::notes
