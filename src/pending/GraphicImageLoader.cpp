// Provisional: images come with the image library. Until then no background image loads and no value is a
// gradient.
#include "graphics/GraphicImageLoader.h"

namespace GyrEngine {

using namespace ZuCommonNS;

ZuPtr<ZuRCObject> GraphicImageLoader::loadGraphicImage(Area*, ZuName, int)
{
    return nullptr;
}

void GraphicImageLoader::getImageResolution(const Area*, const ZuRCObject*, const icu::UnicodeString&, float& x,
                                            float& y)
{
    x = 0;
    y = 0;
}

bool GraphicImageLoader::isGradientSvg(const icu::UnicodeString&)
{
    return false;
}

icu::UnicodeString GraphicImageLoader::makeGradientSvg(Area*, const icu::UnicodeString&)
{
    return {};
}

GraphicImageLoader::ImageSize GraphicImageLoader::getImageSize(const ZuRCObject*, float, float, ZuLength, ZuLength,
                                                               ZuLength, ZuLength)
{
    return {};
}

void GraphicImageLoader::setContentSize(ZuRCObject*, ZuLength, ZuLength) {}

bool GraphicImageLoader::isBrokenImage(const Area*, const ZuRCObject*)
{
    return false;
}

ZuPtr<ZuRCObject> GraphicImageLoader::loadSvgLike(const Area*, const icu::UnicodeString&, const ZuRCObject*,
                                                  icu::UnicodeString&)
{
    return nullptr;
}

} // namespace GyrEngine
