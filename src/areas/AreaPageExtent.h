// Where an area stands on its page, as edges that can be compared.
#pragma once

#include "areas/Area.h"
#include "traits/QmSide.h"

namespace GyrEngine {

// The area's extent on its page as (left, top, right, bottom): the corner and signed extents of `Area::getPageRect`
// made into its near and far edges, whichever way rotations turned them.
ZuAreaRect pageExtent(const Area& area);

// How far `content` reaches past `room` on the absolute side `after` (less than 0 when it ends short of it).
float reachPast(const ZuAreaRect& content, const ZuAreaRect& room, QmSide after);

// How far into a float piece its first line reaches, from the piece's before edge in its own writing mode: the least
// room in which a break can cut the piece. A piece without lines cannot be cut, and needs all of its own extent.
float firstLineExtent(const Area& piece);

} // namespace GyrEngine
