// Provisional: the formatting members of formatting objects that later work owns: the sink of initial letters. No
// sink.
#include "fotree/FObject.h"

namespace GyrEngine {

const FObject* FObject::getInitialLetterSink(bool) const
{
    return {};
}

} // namespace GyrEngine
