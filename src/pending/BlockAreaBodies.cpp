// Provisional: the sizing of CSS block boxes, until CSS documents are written: a CSS block takes no width, margins
// or height of its own from its box and sizes to its content like an XSL-FO block.
#include "areas/BlockArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

void BlockArea::refinish() {}

void BlockArea::beginCssBox(FObject*) {}

} // namespace GyrEngine
