// Provisional: the lines beside a sunk initial letter come with initial letters, which give the letter's line count,
// rows and line height. Until then no letter sinks, so no line is indented for one.
#include "engine/FContext.h"

namespace GyrEngine {

bool FContext::fillSinkLines(FObject*)
{
    return false;
}

} // namespace GyrEngine
