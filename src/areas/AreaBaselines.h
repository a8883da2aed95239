// What the dominant baseline `auto` gives an area whose script says nothing, shared by the area's own dominant
// baseline and by the alignment of inline areas against their ancestors.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class Area;

// Central for vertical text whose glyphs stand upright, or whose orientation is left to glyph-orientation;
// alphabetic for horizontal text and for glyphs turned on their side.
ZuCommonNS::ZuName baselineOfUndeterminedScript(const Area& area);

} // namespace GyrEngine
