// Provisional: the space resolution, keeps at a break and repositioning of the progress
// cursor, until they are written: nothing is resolved, moved or kept.
#include "engine/ProgressItem.h"

namespace GyrEngine {

KeepStrength ProgressItem::getKeepStrengthWithPrevious(const FContext*) const
{
    return {};
}

void ProgressItem::resolveSpace(bool) {}

void ProgressItem::recalcContentAmount() {}

} // namespace GyrEngine
