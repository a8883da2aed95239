// GraphicImageLoader: the one way an image reaches an area. `loadGraphicImage` finds the text that names the image
// of a graphic area, a background layer, a form-field icon or a video's poster, resolves it against the document,
// asks the root settings' image loader for it (a file or remote URI, an embedded SVG element, a data URI, a
// barcode, a generated gradient, the next page of a PDF, a stored image of an area-tree file), reports what fails on
// the formatting object and sizes the result: the six fields below hold the size afterwards, and the area, its
// viewport or the background layer are given it.
//
// A load never fails to its caller: a graphic area gets the broken-image placeholder, other callers no image.
// The value is made on the caller's stack for one call and may be reused.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuRectT.h"

namespace GyrGraphic {
class QmGraphicImage;
class QmGraphicLoader;
} // namespace GyrGraphic

namespace GyrEngine {

class Area;
class QmSettings;

class GraphicImageLoader
{
public:
    GraphicImageLoader() = default;

    // Loads the image of property `source` (`src`, `content`, `list-style-image`, a form-field icon, the poster
    // image; `background-image` with the layer index, else -1); null when there is none.
    ZuCommonNS::ZuPtr<ZuCommonNS::ZuRCObject> loadGraphicImage(Area* area, ZuCommonNS::ZuName source, int layer);

    // The width and height the image is shown at, its own size (points, physical directions) and the scales.
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getIntrinsicWidth() const { return m_intrinsicWidth; }
    float getIntrinsicHeight() const { return m_intrinsicHeight; }
    float getHorizontalScale() const { return m_horizontalScale; }
    float getVerticalScale() const { return m_verticalScale; }

    // The resolution to measure a raster image at, from the text of an image-resolution value; answers whether the
    // image's own resolution was asked for (then the raster's recorded one replaces the value where it has one).
    static bool getImageResolution(const Area* area, const ZuCommonNS::ZuRCObject* raster,
                                   const icu::UnicodeString& resolution, float& x, float& y);
    // The first token is one of the four gradient functions, followed by "(".
    static bool isGradientSvg(const icu::UnicodeString& text);
    // The SVG document that draws a CSS gradient over the area's box (its layer-0 origin rectangle when it has a
    // background); the empty text when the value is no gradient that can be read.
    static icu::UnicodeString makeGradientSvg(Area* area, const icu::UnicodeString& value);

    // What a loaded image says of its size, for backgrounds.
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
    // The intrinsic size of an image at a resolution (0: the image's own pixel size), font size, ex size and the
    // reference width and height.
    static ImageSize getImageSize(const ZuCommonNS::ZuRCObject* image, float resolutionX, float resolutionY,
                                  ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                  ZuCommonNS::ZuLength referenceWidth, ZuCommonNS::ZuLength referenceHeight);
    // Gives an image read back with an area-tree file the content size it was drawn at.
    static void setContentSize(ZuCommonNS::ZuRCObject* image, ZuCommonNS::ZuLength width, ZuCommonNS::ZuLength height);
    // Whether an image is the root loader's broken-image placeholder.
    static bool isBrokenImage(const Area* area, const ZuCommonNS::ZuRCObject* image);
    // Loads an SVG text (a gradient made again) for the area; null when nothing loads. The image's data text goes to
    // `uri`.
    static ZuCommonNS::ZuPtr<ZuCommonNS::ZuRCObject> loadSvgLike(const Area* area, const icu::UnicodeString& svg,
                                                                 const ZuCommonNS::ZuRCObject* like,
                                                                 icu::UnicodeString& uri);
    // The image loader of the root of the area's settings chain; null without settings.
    static GyrGraphic::QmGraphicLoader* rootLoader(const Area* area);

private:
    friend class ImageLoad;

    float m_width = 0;
    float m_height = 0;
    float m_intrinsicWidth = 0;
    float m_intrinsicHeight = 0;
    float m_horizontalScale = 1.0f;
    float m_verticalScale = 1.0f;
};

} // namespace GyrEngine
