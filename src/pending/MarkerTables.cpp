// Provisional: what markers ask of table areas, until tables are laid out. No area is a table piece, so a marked
// area counts no fragment and is never repeated content; the table area of a marked area is its nearest ancestor
// of the table's area name.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "fotree/FOMarker.h"

namespace GyrEngine {

Area* FOMarker::getTableAreaOfMarkedArea(Area* area)
{
    for (Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == ZuCommonNS::name::Table)
            return a;
    return nullptr;
}

int FOMarker::getTableFragmentNumberOfMarkedArea(Area*)
{
    return 0;
}

bool FOMarker::isRepeatedMarkedArea(const Area*)
{
    return false;
}

} // namespace GyrEngine
