// Provisional: how an object's text stands in its writing mode, until glyph orientation and vertical text are
// written. Every text stands as horizontal text whose glyph orientation is 0.
#include "fotree/FObject.h"

namespace GyrEngine {

int FObject::checkGlyphOrientation() const
{
    return 0;
}

} // namespace GyrEngine
