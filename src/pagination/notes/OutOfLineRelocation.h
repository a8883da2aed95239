// The measures that the relocation of before floats and footnotes shares with its tests.
#pragma once

#include "common/ZuLength.h"

#include <vector>

namespace GyrEngine {

class Area;
class NormalFlowReferenceArea;
class QmCompoundRect;

namespace notes {

// Whether content that starts `offset` down a column set, filled `columnExtent` a column, reaches past its
// `columnCount` columns. Answered in at most `columnCount` steps, whatever the offset: a huge offset over a small
// column no longer spins subtracting a column that a float of that size cannot take off.
bool reachesPastColumns(float offset, float columnExtent, int columnCount);

// The least extent, from `least` up to `most`, of a set of `columnCount` columns in which content ending `end` down
// the set, each column broken at the last of the legal `breaks` (how far down the content each stands, in order)
// that it holds, ends within the last column; NaN where none does (a piece between two breaks taller than `most`).
float leastColumnExtent(const std::vector<float>& breaks, float end, int columnCount, float least, float most);

// The extent of an out-of-line area with the space before it that resolution gave it.
float heightWithSpace(const Area* area);

// How far down its reference area an out-of-line area ends: its own extent with that of the areas above it.
float extentThrough(const Area* outOfLine);

// How far down `flow` the anchor of `outOfLine` ends (the close of its block or line), through the reference areas
// between; `start` gives a measure of its own to walk up with (NaN: the anchor's own close).
float anchorOffset(const Area* outOfLine, const Area* flow, float start);

// How far up from the after edge of `column` the floats of a flow shape reach: the part of the column's content
// rectangle at its after end that `shape`, the room the floats leave the flow in the coordinates of the column's
// parent, does not reach.
float floatsAtFoot(const QmCompoundRect& shape, const Area* column);

enum class BodyColumn
{
    First,
    Last,
};
// The flow of the first or the last column of a page's body; none on a page without one.
NormalFlowReferenceArea* bodyColumnFlow(const Area* page, BodyColumn which);

} // namespace notes
} // namespace GyrEngine
