// Provisional: what page making asks of floats until those are written: no float needs laying out again.
#include "areas/FloatReferenceArea.h"

namespace GyrEngine {

bool FloatReferenceArea::needReflow() const
{
    return false;
}

} // namespace GyrEngine
