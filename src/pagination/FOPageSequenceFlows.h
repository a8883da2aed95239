// The region look-ups of flow assignment, shared by the page-sequence sources.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class FObject;

// Whether a region of the master's own subtree (master references not followed) carries that region-name.
bool checkFlowNameAssignedSub(ZuCommonNS::ZuName flowName, const FObject* master);
// The first region of that region-name in the master's subtree, following master references into the masters
// they name (each master searched once); null when none.
FObject* getAssignedRegion(ZuCommonNS::ZuName regionName, FObject* master);

// The next child FO of a page sequence after `child`; null at once after a flow that the first read of the
// source found to be the last element of the sequence, so that the flow is not loaded to its end to find out.
FObject* nextSequenceChild(const FObject* child);

} // namespace GyrEngine
