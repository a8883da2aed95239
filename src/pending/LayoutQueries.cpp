// Provisional: what property resolution asks of the marker classes, until they are written. No content is
// retrieved.
#include "fotree/FOMarker.h"

namespace GyrEngine {

bool FOMarker::isRetrievableFO(const FObject*)
{
    return false;
}

FObject* FOMarker::getRetrieverFO(const FObject*, const FObject*, const Area*)
{
    return nullptr;
}

} // namespace GyrEngine
