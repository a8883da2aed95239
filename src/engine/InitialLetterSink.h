// The sinking of an initial letter past the end of its paragraph: a letter deeper than its paragraph keeps room
// below the paragraph's last line and goes on beside the lines of the blocks that follow, until a barrier, space
// before a block or a float stops it.
#pragma once

namespace GyrEngine {

class FContext;
class LineArea;

// As the context closes `line`, the last line of its paragraph: starts the sinking past the paragraph when the
// paragraph's letter reaches below it, or counts the line off a sinking that goes on.
void sinkInitialLetterPastLine(FContext& context, LineArea& line);

} // namespace GyrEngine
