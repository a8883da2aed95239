// Provisional: what the formatting run calls of line numbering and text spacing, until those are written. No line
// is numbered and a line end adds no spacing.
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void FObject::initLineNumber() {}

void TextArea::setCharSpaceAtLineEnd(TextArea*) {}



} // namespace GyrEngine
