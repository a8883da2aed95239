// Provisional: the description of an image, until the image library loads images. No image has one.
#include "areas/GraphicDescription.h"

namespace GyrEngine {

icu::UnicodeString graphicImageDescription(const ZuCommonNS::ZuValue&)
{
    return {};
}

} // namespace GyrEngine
