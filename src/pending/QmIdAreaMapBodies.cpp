// Provisional: the id map of areas, until the run is written: it finds nothing.
#include "areas/Area.h"
#include "engine/QmIdAreaMap.h"

namespace GyrEngine {

QmIdAreaMap::QmIdAreaMap() = default;

QmIdAreaMap::~QmIdAreaMap() = default;

Area* QmIdAreaMap::find(ZuCommonNS::ZuName) const
{
    return {};
}

void QmIdAreaMap::set(ZuCommonNS::ZuName, Area*) {}

void QmIdAreaMap::forget(ZuCommonNS::ZuName, const Area*) {}

void QmIdAreaMap::clear() {}

} // namespace GyrEngine
