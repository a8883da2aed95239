// BidiTree: how bidi resolution walks the formatting-object tree, shared by the adapters of its nodes.
#pragma once

#include "common/ZuName.h"

namespace GyrText {
class BidiProcIF;
}

namespace GyrEngine {

class FObject;

namespace BidiTree {

// Whether an object ends the run of inline content seen from inside it (a block, a wall, a CSS box whose inside is
// no inline content).
bool isBlockFromChild(FObject* fo);
// Whether an object of the run's content is laid out away from the line it stands in (a float that floats, a CSS
// box out of the flow): taking no part in the run, it is passed over rather than ending it, as a footnote's body is,
// and the override around the run holds it too.
bool standsOutOfLine(const FObject* fo);
// The adapter visited after `fo` and its content: the next sibling object's (null when that one takes no part), else
// the parent's, turned to its visit after its content; null when the parent ends the run.
GyrText::BidiProcIF* nextAdapterAfter(FObject* fo, bool asUnit);
// The step of an element adapter: into the first child object; an element without one is visited after its content
// at once; after its content, on to the next node.
GyrText::BidiProcIF* nextOfElement(GyrText::BidiProcIF* self, FObject* fo, bool asUnit);
// An element read again after a line break: visited before its content once more; answers where the walk goes on
// (null when that is the element itself, which has no content).
GyrText::BidiProcIF* restartElement(GyrText::BidiProcIF* self);
// The unicode-bidi an element opens or closes, on the first ask of that side (`reported` becomes true); none after.
ZuCommonNS::ZuName reportOnce(bool& reported, ZuCommonNS::ZuName unicodeBidi);

} // namespace BidiTree
} // namespace GyrEngine
