// The media types that the image library treats as audio, video and flash. A type in none of the lists is no
// multimedia object.
#pragma once

#include "common/ZuDefs.h"

#include <vector>

namespace GyrGraphic {

struct GYRMultimediaMime
{
    std::vector<icu::UnicodeString> audio;
    std::vector<icu::UnicodeString> video;
    std::vector<icu::UnicodeString> flash;

    // The types a loader knows when the settings name none.
    static const GYRMultimediaMime& defaults();
};

} // namespace GyrGraphic
