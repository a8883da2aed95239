// The main reference area of a body region.
#include "areas/kinds/MainReferenceArea.h"

#include "areas/ColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"

namespace GyrEngine {

ZuName MainReferenceArea::getAreaName() const
{
    return ZuCommonNS::name::MainRef;
}

// The footnotes and before floats anchored in the last column's flow that have no place yet keep the body open.
bool MainReferenceArea::hasUnfinishedAreas() const
{
    const ColumnReferenceArea* last = getLastColumn();
    const Area* flow = last ? last->getFlowReferenceArea() : nullptr;
    if (flow && flow->isA(NormalFlowReferenceArea::s_typeID)) {
        const FObject* fo = getGeneratedByNode();
        auto* sequence = fo ? zu_cast<FOPageSequence>(fo->getFOPageSequence()) : nullptr;
        if (sequence && sequence->hasUnlocatedOutOfLineAreas(flow))
            return true;
    }
    return MultiColumnReferenceArea::hasUnfinishedAreas();
}

} // namespace GyrEngine
