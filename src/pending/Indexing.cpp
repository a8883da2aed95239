// Provisional: citation lists, until the index builder is written. A list cites nothing.
#include "fotree/Indexing.h"

namespace GyrEngine {

void Indexing::buildIndex(FObject*) {}

} // namespace GyrEngine
