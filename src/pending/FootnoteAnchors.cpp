// Provisional: the footnote areas a re-laid-out citation takes back, until footnote areas are written. There are
// none to take.
#include "fotree/elements/FOInline.h"

namespace GyrEngine {

void FOInline::reattachFootnoteAreas(FContext&, Area*) const {}

} // namespace GyrEngine
