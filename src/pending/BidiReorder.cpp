// Provisional: the visual order of a line, until bidirectional reordering is written: lines keep their logical
// order, which is the visual order of left-to-right text.
#include "areas/text/Bidi.h"

namespace GyrEngine {

void Bidi::reorderBidi(Area*) {}

} // namespace GyrEngine
