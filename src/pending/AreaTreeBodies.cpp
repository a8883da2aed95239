// Provisional: the area tree, until the area factory is written: it makes no areas.
#include "areas/Area.h"
#include "areas/AreaTree.h"

namespace GyrEngine {

AreaTree::AreaTree(Formatter* owner) : m_formatter(owner) {}

Area* AreaTree::getAreaRoot() const
{
    return {};
}

ZuCommonNS::ZuPtr<Area> AreaTree::createArea(ZuCommonNS::ZuName, FObject*)
{
    return {};
}

ZuCommonNS::ZuPtr<ZuCommonNS::ZuElement> AreaTree::createElementNS(ZuCommonNS::ZuName, ZuCommonNS::ZuName,
                                                                   ZuCommonNS::ZuName)
{
    return {};
}

} // namespace GyrEngine
