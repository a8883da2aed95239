// Provisional: initial letters, until they are written: no line is indented beside them.
#include "fotree/FObject.h"

namespace GyrEngine {

ZuLength FObject::getInitialLettersEndIndent(int, int) const
{
    return 0.0f;
}

} // namespace GyrEngine
