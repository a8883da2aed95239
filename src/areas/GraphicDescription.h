// The description text that the image library keeps for an image, for the alternative text of graphic areas.
#pragma once

#include "common/ZuValue.h"

#include <unicode/unistr.h>

namespace GyrEngine {

// The description of a loaded image (the value a graphic area answers for its source); empty without one.
icu::UnicodeString graphicImageDescription(const ZuCommonNS::ZuValue& image);

} // namespace GyrEngine
