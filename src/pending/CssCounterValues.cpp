// Provisional: CSS counters come with generated content. Until then no counter is in scope, and its value is 0.
#include "css/XcssElement.h"

namespace GyrEngine {

int XcssElement::getCounterValue(const ZuValue&, bool* found) const
{
    if (found)
        *found = false;
    return 0;
}

} // namespace GyrEngine
