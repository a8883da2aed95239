// The collapsed borders of a table cell, as the straight bands that the cell paints itself.
//
// In the collapsing model neighbouring cells share one border per edge, centred on the grid line, and the border
// of a spanning cell's edge may be made of stretches of its neighbours' borders. Each cell paints only the borders
// that it keeps as its own, and only along the stretches where no neighbour's border is drawn; where borders meet,
// at a corner or at a junction inside an edge, the border that wins there (by width, then style; on a tie the
// horizontal one, then the one left of or above the joint) runs through the joint and the others stop at its
// edge, so that every cell working from its own picture of the joint agrees on who paints it.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuName.h"

#include <array>
#include <vector>

namespace GyrEngine {
class Area;
class CellBorderReads;
} // namespace GyrEngine

namespace GyrHost {

// One straight stretch of a border: its four corners (outer start, outer end, inner end, inner start, in the frame
// of the cell's border rectangle), its thickness, style and colour.
struct BorderBand
{
    std::array<std::array<double, 2>, 4> corners;
    double width = 0.0;
    bool horizontal = true;
    ZuCommonNS::ZuName style;
    ZuCommonNS::ZuColor color;
};

// Whether the area is a table cell whose borders collapse with its neighbours'.
bool hasCollapsedBorders(const GyrEngine::Area& area);

// The bands the cell paints, joined at its corners and junctions with the borders that meet them. The cells' sides
// and neighbours are read through `reads`, which the cells drawn after it may share while none of them changes.
std::vector<BorderBand> collapsedBorderBands(const GyrEngine::Area& cell, GyrEngine::CellBorderReads& reads);

} // namespace GyrHost
