// Provisional: line-gap condensing of flow reference areas, until it is written: a flow keeps its line gaps.
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

void FlowReferenceArea::condenseLineHeight(FObject*) {}

} // namespace GyrEngine
