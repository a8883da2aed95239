// GraphicImageLoader: loads the image of a graphic or of one background layer through the image library, and makes
// the SVG text of a CSS gradient.
//
// Backgrounds also ask what a loaded image says of its size: its intrinsic width and height for a resolution, font
// size and reference lengths, whether it is a raster image, and for SVG images their viewBox and which of their
// dimensions are missing or given in percentages.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuRectT.h"

namespace GyrEngine {

class Area;

class GraphicImageLoader
{
public:
    GraphicImageLoader() = default;

    // Loads the image of `source` (`background-image`: of background layer `layer`); null when nothing loads.
    ZuCommonNS::ZuPtr<ZuCommonNS::ZuRCObject> loadGraphicImage(Area* area, ZuCommonNS::ZuName source, int layer);
    // The resolution to measure a raster image at, from the text of a resolution value and the settings.
    static void getImageResolution(const Area* area, const ZuCommonNS::ZuRCObject* image,
                                   const icu::UnicodeString& resolution, float& x, float& y);
    // The value is a call of one of the four gradient functions.
    static bool isGradientSvg(const icu::UnicodeString& text);
    // The SVG document that draws the gradient over the area's layer-0 origin rectangle; empty for other values.
    static icu::UnicodeString makeGradientSvg(Area* area, const icu::UnicodeString& value);

    // What an image says of its size.
    struct ImageSize
    {
        ZuCommonNS::ZuLength width = ZuCommonNS::ZuLength::autoLength();
        ZuCommonNS::ZuLength height = ZuCommonNS::ZuLength::autoLength();
        bool raster = false;
        bool svg = false;
        bool hasViewBox = false;
        ZuCommonNS::ZuRectT<float> viewBox;
        bool missingWidth = false;
        bool missingHeight = false;
        bool percentWidth = false;
        bool percentHeight = false;
    };
    // The intrinsic size of a loaded image at a resolution (0 for the image's own), font size, ex size and the
    // reference width and height.
    static ImageSize getImageSize(const ZuCommonNS::ZuRCObject* image, float resolutionX, float resolutionY,
                                  ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                  ZuCommonNS::ZuLength referenceWidth, ZuCommonNS::ZuLength referenceHeight);
    // Gives an image read back with an area-tree file the content size it was drawn at.
    static void setContentSize(ZuCommonNS::ZuRCObject* image, ZuCommonNS::ZuLength width,
                               ZuCommonNS::ZuLength height);
    // Whether an image is the image library's stand-in for an image that could not be loaded.
    static bool isBrokenImage(const Area* area, const ZuCommonNS::ZuRCObject* image);
    // Loads an SVG text with the parameters `like` was loaded with; null when nothing loads. The text of the
    // new image's URI goes to `uri`.
    static ZuCommonNS::ZuPtr<ZuCommonNS::ZuRCObject> loadSvgLike(const Area* area, const icu::UnicodeString& svg,
                                                                 const ZuCommonNS::ZuRCObject* like,
                                                                 icu::UnicodeString& uri);
};

} // namespace GyrEngine
