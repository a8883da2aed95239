// The report of what a finished page holds past the foot of its room: a box that no break can cut (a
// block-container or element of fixed height, a table header or footer, a float) taller than the room left for it
// stays whole where it begins and runs past the page's foot, which is an area overflow.
#pragma once

namespace GyrEngine {

class Area;

// Lifts each after float of a column on `page` that stands within its column but below the foot of the page's
// region to that foot, where nothing of its column stands in the way; a page already weighed is left as it is. The
// formatting is done with the page: this comes before its areas are weighed (reportAreasPastTheFoot).
void liftAfterFloatsToTheRegionFoot(Area* page);

// Reports, once for the page, each area that reaches past the foot of its room on `page`, which the formatting is
// done with: the box of fixed height that passes the foot of a page's column or region flow overflowing its room, or
// else the first line of open content in such a flow that stands past the foot, and each float of a column or region
// that reaches past its reference area, unless the float was reported already, and each table that runs past the
// edge of a room narrower than its columns were fitted to, where the table has not reported this page. A flow whose
// overflow is an error was reported when it was broken, and is left out. Nothing is moved.
void reportAreasPastTheFoot(Area* page);

} // namespace GyrEngine
