// One layer of a shadow list (`box-shadow`, `text-shadow`): its leading run of lengths, the `inset` keyword and a
// colour, as both shadow getters read them.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class Area;

struct QmShadowLayer
{
    // Offsets x and y, blur, spread: as many as the run held, the others 0.
    ZuCommonNS::ZuLength lengths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int lengthCount = 0;
    bool inset = false;
    ZuCommonNS::ZuColor color;
    bool colorFound = false;
    // The layer began with a length.
    bool valid = false;

    // Layer `index` (from 0, layers separated by commas) of `list`, with at most `maxLengths` lengths in its run;
    // colours are read as `area` reads them. An empty record for a negative index or an empty list.
    static QmShadowLayer read(const ZuCommonNS::ZuValue& list, int index, const Area* area, int maxLengths);
};

} // namespace GyrEngine
