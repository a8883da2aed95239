// The first child area of an element name, as the page and column code looks up the parts of a page.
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

} // namespace GyrEngine
