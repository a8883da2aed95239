// QmIdAreaMap: the map from a document id to the area generated for it (the first, or the last, such area).
//
// An entry whose area is removed keeps a null area, so that a later lookup tells "was there and is gone" from
// "never there". The map holds its areas counted; a page freed after output clears its entries first.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

#include <map>

namespace GyrEngine {

class Area;

class QmIdAreaMap : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmIdAreaMap, ZuCommonNS::ZuRCObject, 0x6FCB2D89)
public:
    QmIdAreaMap();
    ~QmIdAreaMap() override;

    Area* find(ZuCommonNS::ZuName id) const;
    bool contains(ZuCommonNS::ZuName id) const { return m_areas.count(id) != 0; }
    void set(ZuCommonNS::ZuName id, Area* area);
    // Keeps the entry with a null area when it names `area`.
    void forget(ZuCommonNS::ZuName id, const Area* area);
    void clear();
    const std::map<ZuCommonNS::ZuName, ZuCommonNS::ZuPtr<Area>>& entries() const { return m_areas; }

private:
    std::map<ZuCommonNS::ZuName, ZuCommonNS::ZuPtr<Area>> m_areas;
};

} // namespace GyrEngine
