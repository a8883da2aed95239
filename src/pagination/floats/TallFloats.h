// The report of a float that no page can hold: a placed float taller than all of its reference area's room stays
// where it stands, overflowing, and its element reports that once.
#pragma once

namespace GyrEngine {

class AbsoluteReferenceArea;
class Area;
class FloatReferenceArea;
class FObject;

namespace floats {

// Reports `floatArea`, placed in `area`, once for its element when it is taller than all of `area`'s room.
void reportFloatTallerThanTheRoom(const AbsoluteReferenceArea& area, FloatReferenceArea* floatArea);

// Whether `floatArea`, with `beside` more along the block axis, is taller than all of `area`'s room, so that it fits
// in no area of that extent.
bool isTallerThanTheRoom(const AbsoluteReferenceArea& area, const FloatReferenceArea& floatArea, float beside = 0.0f);
// Whether the float or note of `fo` has been reported as past its room on the page of `where`, one of its areas:
// it is reported once for each page it passes the foot of. A report is read once the page of the area it is tied to
// is finished; one tied to an area that a re-layout took off its page since (the page of a float tried at a break,
// or a float made again) is never read, and counts as no report. An area that stands on no page yet asks whether
// the object is reported on any page.
bool isOverflowReported(const FObject* fo, const Area& where);
// Reports `fo`, whose float or note `area` is taller than its room by `excess`, tied to `area`.
void reportOverflow(FObject* fo, Area* area, float excess);
// Reports, once for each element on the page, the side floats on a page that the formatting of the page is done
// with (a page handed to a renderer) and that reach past the room the page gives its flow. A float cut at a break
// goes on in pieces, and a piece that begins with what no break can cut (a box taller than the page) stays whole
// where it begins, past the page's foot; a float in a column of a box cut already stays where it stands, however far
// it reaches. A page is weighed once, the first time it is handed out.
void reportSideFloatsPastThePage(Area* page);

} // namespace floats
} // namespace GyrEngine
