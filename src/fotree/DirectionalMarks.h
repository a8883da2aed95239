// The characters that give bidi resolution work to do in a left-to-right paragraph: letters of strong right-to-left
// direction, and the explicit embeddings, overrides and isolates.
#pragma once

#include "common/ZuDefs.h"

namespace GyrEngine {

// Whether `text` holds a character whose bidi resolution can reorder or raise the level of the text around it.
bool holdsDirectionalMark(const UnicodeString& text);

} // namespace GyrEngine
