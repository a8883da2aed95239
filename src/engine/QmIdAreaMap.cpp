// QmIdAreaMap: ids to areas, with the entries of removed areas kept empty.
#include "engine/QmIdAreaMap.h"

#include "areas/Area.h"

namespace GyrEngine {

QmIdAreaMap::QmIdAreaMap() = default;

QmIdAreaMap::~QmIdAreaMap() = default;

Area* QmIdAreaMap::find(ZuCommonNS::ZuName id) const
{
    auto entry = m_areas.find(id);
    return entry == m_areas.end() ? nullptr : entry->second.get();
}

void QmIdAreaMap::set(ZuCommonNS::ZuName id, Area* area)
{
    m_areas[id] = area;
}

void QmIdAreaMap::forget(ZuCommonNS::ZuName id, const Area* area)
{
    auto entry = m_areas.find(id);
    if (entry != m_areas.end() && entry->second.get() == area)
        entry->second = nullptr;
}

void QmIdAreaMap::clear()
{
    m_areas.clear();
}

} // namespace GyrEngine
