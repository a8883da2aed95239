// Provisional: what page making asks of tables and floats until those are written: table rows stay in the order
// and at the places they were made (a piece in its final order still gets its background areas), and no float
// needs laying out again.
#include "areas/FloatReferenceArea.h"
#include "fotree/FObject.h"
#include "tables/TableArea.h"
#include "tables/TableImpl.h"

namespace GyrEngine {

void TableArea::sortRowAreas(bool finalOrder, bool)
{
    FObject* table = getGeneratedByNode();
    if (TableImpl* impl = table && finalOrder ? table->getTableImpl() : nullptr)
        impl->makeBackgroundTableSubAreas(table, this);
}

bool FloatReferenceArea::needReflow() const
{
    return false;
}

} // namespace GyrEngine
