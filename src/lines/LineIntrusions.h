// LineIntrusions: the floats that intrude into a paragraph, as total-fit breaking reads them.
//
// Each entry says how far below the paragraph's first line a float (or group of floats) reaches and how much of
// the line's width it takes. On one side a float that reaches further hides those above it that reach less far:
// their widths add to its own. Floats on both sides make one staircase by ascending reach, each step as wide as
// every float still beside it.
#pragma once

#include "areas/LineArea.h"

#include <vector>

namespace GyrEngine::LineIntrusions {

using Steps = std::vector<LineArea::LineIntrusionFloat1>;

// Adds a float of one side to that side's entries.
void addToSide(Steps& side, LineArea::LineIntrusionFloat1 entry);

// The staircase of both sides; equal reaches share one step.
Steps mergeSides(const Steps& a, const Steps& b);

} // namespace GyrEngine::LineIntrusions
