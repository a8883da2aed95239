// Provisional: the space resolution and keeps at a break of the progress cursor, until they are written: nothing is resolved, moved or kept.
#include "engine/ProgressItem.h"

namespace GyrEngine {

KeepStrength ProgressItem::getKeepStrengthWithPrevious(const FContext*) const
{
    return {};
}

void ProgressItem::resolveSpace(bool) {}

} // namespace GyrEngine
