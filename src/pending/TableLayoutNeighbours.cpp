// Provisional: what the table element classes hand to row groups and what the table's start asks of collapsed
// borders, until those are written: no footer is deferred, a group reports no first row of its own, and a CSS
// table's viewport keeps no room for the outer halves of its collapsed start and end borders.
#include "fotree/FObject.h"
#include "tables/TableBodyImpl.h"
#include "tables/TableFooterImpl.h"
#include "tables/TableViewportArea.h"

namespace GyrEngine {

void TableFooterImpl::beforeFormatting(FObject*) {}
void TableFooterImpl::endFormatting(FObject*) {}
int TableFooterImpl::getTableRowNumber(const FObject*) const
{
    return 0;
}
void TableBodyImpl::startFormatting(FObject*) {}
void TableBodyImpl::endFormatting(FObject*) {}
int TableBodyImpl::getTableRowNumber(const FObject*) const
{
    return 0;
}

void TableViewportArea::adjustCollapsingBorderStartEndPosition(ZuLength, ZuLength) {}

} // namespace GyrEngine
