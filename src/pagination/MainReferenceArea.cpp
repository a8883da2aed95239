// The main reference area of a body region.
#include "areas/kinds/MainReferenceArea.h"

#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"

namespace GyrEngine {

ZuName MainReferenceArea::getAreaName() const
{
    return ZuCommonNS::name::MainRef;
}

bool MainReferenceArea::hasUnfinishedAreas() const
{
    if (MultiColumnReferenceArea::hasUnfinishedAreas())
        return true;
    const FObject* fo = getGeneratedByNode();
    auto* sequence = fo ? zu_cast<FOPageSequence>(fo->getFOPageSequence()) : nullptr;
    return sequence && sequence->hasUnlocatedOutOfLineAreas(this);
}

} // namespace GyrEngine
