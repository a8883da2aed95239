// The child and ancestor areas of an element name, as layout looks up the parts of a page and what an area stands in.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

// The first child area of `parent` whose element name is `areaName`; null when there is none or no parent.
inline Area* childNamed(const Area* parent, ZuCommonNS::ZuName areaName)
{
    for (Area* child = parent ? parent->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == areaName)
            return child;
    return nullptr;
}

// The nearest of `area` and its ancestors whose element name is `areaName`; null when there is none.
inline Area* selfOrAncestorNamed(const Area* area, ZuCommonNS::ZuName areaName)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == areaName)
            return const_cast<Area*>(a);
    return nullptr;
}

// The nearest proper ancestor of `area` whose element name is `areaName`; null when there is none.
inline Area* ancestorNamed(const Area* area, ZuCommonNS::ZuName areaName)
{
    return selfOrAncestorNamed(area ? area->getParentArea() : nullptr, areaName);
}

} // namespace GyrEngine
