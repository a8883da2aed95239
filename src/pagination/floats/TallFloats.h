// The report of a float that no page can hold: a placed float taller than all of its reference area's room stays
// where it stands, overflowing, and its element reports that once.
#pragma once

namespace GyrEngine {

class AbsoluteReferenceArea;
class FloatReferenceArea;

namespace floats {

// Reports `floatArea`, placed in `area`, once for its element when it is taller than all of `area`'s room.
void reportFloatTallerThanTheRoom(const AbsoluteReferenceArea& area, FloatReferenceArea* floatArea);

} // namespace floats
} // namespace GyrEngine
