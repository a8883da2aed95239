// How opaque an area paints, for renderers: a translucent area is painted whole, with all it holds, into a group
// that then shows through at its opacity.
#pragma once

namespace GyrEngine {

class Area;

// From 0 to 1, its object's `opacity` (a number or a percentage, clamped). The object's opacity belongs to the
// outermost of its areas, so an area inside another of the same object answers 1; an area read back from a file
// answers what it carries.
float getOpacity(const Area& area);

} // namespace GyrEngine
