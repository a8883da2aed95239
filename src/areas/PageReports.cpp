// The walk over the areas of a piece's page that finds the reports made there.
#include "areas/PageReports.h"

#include "areas/Area.h"

namespace GyrEngine {

const Area* PageReport::pageOf(const Area& piece)
{
    return piece.getContainingPage();
}

const Area* PageReport::firstChildOf(const Area& page)
{
    return page.getFirstChildArea();
}

const Area* PageReport::nextWithin(const Area* area, const Area& page)
{
    if (const Area* child = area->getFirstChildArea())
        return child;
    for (; area && area != &page; area = area->getParentArea())
        if (const Area* next = area->getNextSiblingArea())
            return next;
    return nullptr;
}

} // namespace GyrEngine
