// Paper sizes by name: the ISO A, B and C series, the JIS B series and the North American sizes, as CSS page sizes
// and printers name them ("A4", "JIS-B5", "letter"), compared without case.
#pragma once

#include "common/ZuDefs.h"

namespace ZuCommonNS {

class QmPaper
{
public:
    QmPaper() = delete;

    // The width and height in points, portrait; false, with both left alone, for a name that is no paper size.
    static bool searchPaper(const UnicodeString& name, float& width, float& height);
};

} // namespace ZuCommonNS
