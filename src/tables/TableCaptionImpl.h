// TableCaptionImpl: the caption part of an fo:table-caption and of the CSS table-caption model: it lays the caption
// out in its viewport and reference area, before or after its table.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class FObject;

class TableCaptionImpl
{
public:
    // The caption side folded to before, after, left or right; 0 for a value that is no keyword.
    static ZuCommonNS::ZuName getCaptionSide(const FObject* caption);
    void startFormatting(FObject* caption);
    // Finishes the caption's areas; after an after-side caption the cursor moves past the parent.
    void endFormatting(FObject* caption);
};

} // namespace GyrEngine
