// Provisional: index ranges, until indexing is written. No range is ever open.
#include "fotree/Indexing.h"

namespace GyrEngine {

void Indexing::registerOpenIndexRange(FContext*, FObject*) {}

void Indexing::registerCloseIndexRange(FContext*, FObject*) {}

void Indexing::registerIndexRangeFirstArea(FContext*, Area*) {}

bool Indexing::hasOpenIndexRanges(const FContext*)
{
    return false;
}

} // namespace GyrEngine
