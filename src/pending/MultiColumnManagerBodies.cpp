// Provisional: the column manager, until column spans are written. No multi-column area has one yet, so these
// answers are never asked for; they are those of a single column of unknown width.
#include "pagination/MultiColumnManager.h"

namespace GyrEngine {

int MultiColumnManager::getColumnCount() const
{
    return 1;
}

ZuCommonNS::ZuLength MultiColumnManager::getColumnGap() const
{
    return 0.0f;
}

ZuCommonNS::ZuLength MultiColumnManager::getColumnWidth() const
{
    return ZuCommonNS::ZuLength::autoLength();
}

} // namespace GyrEngine
