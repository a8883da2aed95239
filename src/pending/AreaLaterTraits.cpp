// Provisional: what areas answer through classes that come later. The table part of background set-up answers as
// for an area outside a table; CSS elements have no bookmark label yet.
#include "areas/Area.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

void Area::finishCssBookmarkTitle() {}

FObject* Area::tableCellBackgroundSetup(FObject* setup) const
{
    return setup;
}

ZuValue Area::cssBookmarkLabel() const
{
    return {};
}

} // namespace GyrEngine
