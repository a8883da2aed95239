// Provisional: what the table's start asks of collapsed borders, until those are written: a CSS table's viewport
// keeps no room for the outer halves of its collapsed start and end borders.
#include "tables/TableViewportArea.h"

namespace GyrEngine {

void TableViewportArea::adjustCollapsingBorderStartEndPosition(ZuLength, ZuLength) {}

} // namespace GyrEngine
