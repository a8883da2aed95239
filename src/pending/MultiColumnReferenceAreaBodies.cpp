// Provisional: the column manager of CSS and block-container columns, until column spans are written: no area has
// one, so every set takes its count, gap and width from its own traits.
#include "areas/MultiColumnReferenceArea.h"

namespace GyrEngine {

void MultiColumnReferenceArea::setMultiColumnManager(MultiColumnManager*) {}

MultiColumnManager* MultiColumnReferenceArea::getMultiColumnManager() const
{
    return nullptr;
}

} // namespace GyrEngine
