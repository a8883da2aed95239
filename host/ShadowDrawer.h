// ShadowDrawer: paints the shadows of an area's box (`box-shadow`) and of text (`text-shadow`).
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
//
// A text shadow is the run's glyphs, moved by the offsets, in the shadow's colour (the text's when it has none),
// under the text. Its blur fades outward from the glyphs' outlines over the blur's length, each outline of the fade
// the glyphs filled and stroked as wide as it reaches beyond them; glyph outlines cannot be shrunk, so the fade
// begins at their edge. The shadow is painted, not shown as text: it is not found or copied with the text.
#pragma once

#include "RoundedBox.h"

#include <array>
#include <cairo.h>
#include <vector>

namespace GyrEngine {
class Area;
} // namespace GyrEngine

namespace GyrHost {

// Paints the area's outer shadows (`inset` false) or its inset ones; `borderBox` is the area's rounded border box.
void drawBoxShadows(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox& borderBox, bool inset);

// Paints the text shadows of a run whose glyphs are drawn in the current font, frame and matrix; `textFrame` is the
// matrix of the text's own frame, in which the offsets lie also where its glyphs are turned (vertical text set
// sideways), and `textColor` the colour of a shadow that has none of its own.
void drawTextShadows(cairo_t* cr, const GyrEngine::Area& text, const cairo_matrix_t& textFrame,
                     const std::vector<cairo_glyph_t>& glyphs, const std::array<double, 4>& textColor);

} // namespace GyrHost
