// Provisional: revision bars and overflow condensing of flow reference areas, until they are written: a flow has
// no bars and does not condense.
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

void FlowReferenceArea::createRevisionBar() {}

void FlowReferenceArea::removeRevisionBar() {}

int FlowReferenceArea::condenseOverflow(ZuLength total, ZuLength beyond)
{
    return 0;
}

} // namespace GyrEngine
