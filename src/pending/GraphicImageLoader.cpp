// Provisional: gradients become SVG with the gradient converter. Until then no value is a gradient image.
#include "graphics/GraphicImageLoader.h"

namespace GyrEngine {

icu::UnicodeString GraphicImageLoader::makeGradientSvg(Area*, const icu::UnicodeString&)
{
    return {};
}

} // namespace GyrEngine
