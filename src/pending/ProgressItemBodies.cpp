// Provisional: the keeps at a break of the progress cursor, until they are written: nothing is kept.
#include "engine/ProgressItem.h"

namespace GyrEngine {

KeepStrength ProgressItem::getKeepStrengthWithPrevious(const FContext*) const
{
    return {};
}

} // namespace GyrEngine
