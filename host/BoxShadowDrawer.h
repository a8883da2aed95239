// BoxShadowDrawer: paints the shadows of an area's box (`box-shadow`).
//
// Each layer is a copy of the box's outline in the shadow's colour, moved by its offsets and grown by its spread
// (shrunk by a negative one; square corners stay square, round ones grow with it). An outer shadow shows only
// outside the border box, below the background; an inset one only inside the padding box, above the background and
// below the border, where it is the padding box's outline shrunk by the spread that casts it. The first layer listed
// lies on top.
//
// A blurred edge fades over twice the blur, as a Gaussian blur of a standard deviation of half the blur would fade
// it. The fade is drawn as nested outlines, each a little smaller than the one outside it and adding its share of
// the shadow's opacity, so that a shadow stays a few vector fills that every reader shows alike.
#pragma once

#include "RoundedBox.h"

#include <cairo.h>

namespace GyrEngine {
class Area;
} // namespace GyrEngine

namespace GyrHost {

// Paints the area's outer shadows (`inset` false) or its inset ones; `borderBox` is the area's rounded border box.
void drawBoxShadows(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox& borderBox, bool inset);

} // namespace GyrHost
