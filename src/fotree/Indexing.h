// Indexing: the index ranges of a formatting run. An object with an index-key opens a range when it is entered
// and closes it when it is left; the first area of each open range is registered as the range's start.
#pragma once

namespace GyrEngine {

class FContext;
class FObject;

class Indexing
{
public:
    static void registerOpenIndexRange(FContext* context, FObject* fo);
    static void registerCloseIndexRange(FContext* context, FObject* fo);
    static bool hasOpenIndexRanges(const FContext* context);
};

} // namespace GyrEngine
