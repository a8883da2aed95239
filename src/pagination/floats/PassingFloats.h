// Floats that only pass through an area: sent on while their anchor stands in it past the room it has.
#pragma once

namespace GyrEngine {

class AbsoluteReferenceArea;

namespace floats {

// Whether every float registered in `area` is a CSS float that waits, sent on, while its anchor stands in `area`
// past the room it has (a box of columns is cut into them only as it ends, so the anchor may lie pages further
// down): such floats take no room in `area`, and nothing there needs laying out again for them.
bool holdsOnlyFloatsPassingThrough(const AbsoluteReferenceArea& area);

} // namespace floats
} // namespace GyrEngine
