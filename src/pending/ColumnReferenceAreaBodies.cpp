// Provisional: column splitting, until it is written: a column never splits.
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"

namespace GyrEngine {

int ColumnReferenceArea::splitColumn(FObject*, const FlowSplitOptions&, KeepStrength)
{
    return 1;
}

ZuLength ColumnReferenceArea::getNextBeforeFloatOffset() const
{
    return 0.0f;
}

int MultiColumnReferenceArea::rebalanceColumns(ColumnReferenceArea*)
{
    return 1;
}

} // namespace GyrEngine
