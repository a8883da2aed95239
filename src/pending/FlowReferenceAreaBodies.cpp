// Provisional: revision bars and line-gap condensing of flow reference areas, until they are written: a flow has
// no bars and keeps its line gaps.
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

void FlowReferenceArea::createRevisionBar() {}

void FlowReferenceArea::removeRevisionBar() {}

void FlowReferenceArea::condenseLineHeight(FObject*) {}

} // namespace GyrEngine
