// PANTONE colour names: the lazily built index from a colour name to its colour.
#pragma once

namespace GyrEngine {

// Frees the colour-name index under its lock; later look-ups build nothing again. Called only by cleanupEngine.
void cleanupPantone();

} // namespace GyrEngine
