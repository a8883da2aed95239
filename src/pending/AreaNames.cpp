// Provisional: the element names of the kinds whose classes are still being written, so that the area factory and
// the kinds' answers already form one table. Each class's own source takes its line over.
#include "areas/AbsoluteViewportArea.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
ZuName ColumnReferenceArea::getAreaName() const { return name::ColumnRef; }
ZuName MultiColumnReferenceArea::getAreaName() const { return name::MultiColumnRef; }

} // namespace GyrEngine
