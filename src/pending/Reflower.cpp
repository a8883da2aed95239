// Provisional: re-layout comes with the reflower. Until then nothing is ever taken back, so a request formats
// nothing again and the layout stays as first made.
#include "engine/Reflower.h"

namespace GyrEngine {

bool Reflower::rewind()
{
    return false;
}

bool Reflower::reflow()
{
    return true;
}

bool Reflower::reflowFloat()
{
    return false;
}

bool Reflower::isNeededReflowColumn(FlowReferenceArea*)
{
    return false;
}

} // namespace GyrEngine
