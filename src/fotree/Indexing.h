// Indexing: the index ranges of a formatting run. An object with an index-key opens a range when it is entered
// and closes it when it is left; the first area of each open range is registered as the range's start.
#pragma once

namespace GyrEngine {

class Area;
class FContext;
class FObject;

class Indexing
{
public:
    static void registerOpenIndexRange(FContext* context, FObject* fo);
    static void registerCloseIndexRange(FContext* context, FObject* fo);
    static bool hasOpenIndexRanges(const FContext* context);
    // Makes `area` the first area of every open range: marks it and adds each range's id to it.
    static void registerIndexRangeFirstArea(FContext* context, Area* area);
};

} // namespace GyrEngine
