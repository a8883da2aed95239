// The steps a change of column span takes the same way in a page's body and in a managed multi-column set: the
// open areas cut at the change, the run of columns closed at the tallest one's extent, and the next span or row
// placed below it.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuPtr.h"

namespace GyrEngine {

class Area;
class ColumnReferenceArea;
class FContext;

namespace spans {

// The areas open at the change. Their first pieces end, finished, in the old span; `piece` (taken out of the flow)
// holds the continued pieces, with `continuation` the continued piece of the innermost open area.
struct DetachedAreas
{
    ZuCommonNS::ZuPtr<Area> continuation;
    ZuCommonNS::ZuPtr<Area> piece;
};
// Cuts the areas open between the context's current area and its flow; with `dropSpaceAfter` (a forced break
// follows) the spaces after the ended pieces go. Nothing is cut when the flow itself is the current area.
DetachedAreas detachOpenAreas(FContext& context, bool dropSpaceAfter);
// Where no new span could be opened, the continued pieces go on at the end of the context's current flow.
void reattach(FContext& context, const DetachedAreas& detached);

// Gives `last` and the columns before it in its run, back to the first one, the extent of the tallest of them and
// an auto after edge, and lays their flows out again; `withBeforeFloats` counts the room of before floats still in
// place. Answers that extent.
float closeRun(ColumnReferenceArea* last, bool withBeforeFloats);

// Places a new span or row of columns with its flow at `before` under its set: a span over the full width, or a
// column `columnWidth` wide.
void placeRow(Area* column, Area* flow, bool spanAll, ZuCommonNS::ZuLength before, ZuCommonNS::ZuLength columnWidth,
              bool revisionBar);

} // namespace spans
} // namespace GyrEngine
