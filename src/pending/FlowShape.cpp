// Provisional: the shape of a flow, until floats are placed: no float intrudes.
#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

bool AbsoluteReferenceArea::isSimpleFlow(bool) const
{
    return true;
}

} // namespace GyrEngine
