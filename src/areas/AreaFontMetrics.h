// The extent of an area's font above and below the alphabetic baseline, as the baseline and alignment queries of
// areas read it.
#pragma once

#include "common/ZuLength.h"

namespace GyrEngine {

class Area;

struct AreaFontExtent
{
    ZuCommonNS::ZuLength altitude;
    ZuCommonNS::ZuLength depth;
    // Half the x-height as a share of the em: where `middle` lies above the alphabetic baseline.
    float halfXHeight;
};

// From the area's font at its font size. An area without a usable font (none found, or no units per em) takes
// 0.8 and 0.2 em and a quarter em for the middle.
AreaFontExtent fontExtentOf(const Area* area);

} // namespace GyrEngine
