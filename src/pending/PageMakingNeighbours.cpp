// Provisional: what page making asks of tables and floats until those are written: table rows stay in the order
// they were made, and no float needs laying out again.
#include "areas/FloatReferenceArea.h"
#include "tables/TableArea.h"

namespace GyrEngine {

void TableArea::sortRowAreas(bool, bool) {}

bool FloatReferenceArea::needReflow() const
{
    return false;
}

} // namespace GyrEngine
