// Provisional: what areas answer through classes that come later. The table part of background set-up answers as
// for an area outside a table.
#include "areas/Area.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

FObject* Area::tableCellBackgroundSetup(FObject* setup) const
{
    return setup;
}

} // namespace GyrEngine
