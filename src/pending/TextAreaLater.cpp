// Provisional: what text areas do for features of later issues. Emphasis marks under ruby annotation are not moved
// clear of it.
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void TextArea::adjustEmphasisMarksUnderRuby() {}

} // namespace GyrEngine
