// Provisional: what the formatting run calls of text spacing, until it is written: a line end adds no spacing.
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void TextArea::setCharSpaceAtLineEnd(TextArea*) {}

} // namespace GyrEngine
