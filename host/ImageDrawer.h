// ImageDrawer: draws the image of a graphic area into its box. Raster images become image surfaces made once per
// image, so that an image shown on a thousand pages is embedded in the PDF once, and a JPEG is embedded as its
// own bytes, not encoded again; SVG (barcodes and placeholders among them) and PDF pages are drawn as vectors.
// Repeated background tiles are one pattern, so a page of small tiles costs one image too.
#pragma once

#include "RoundedBox.h"

#include <cairo.h>
#include <map>

namespace GyrEngine {
class Area;
class GraphicArea;
} // namespace GyrEngine
namespace GyrGraphic {
class QmGraphicImage;
}

namespace GyrHost {

class ImageDrawer
{
public:
    ImageDrawer() = default;
    ImageDrawer(const ImageDrawer&) = delete;
    ImageDrawer& operator=(const ImageDrawer&) = delete;
    ~ImageDrawer();

    // Draws the area's image over its content rectangle, clipped to its viewport.
    void draw(cairo_t* cr, const GyrEngine::GraphicArea& area);
    // Draws the image layers of an area's background, the last layer first, each clipped to its clip rectangle
    // and repeated as the layer asks; inside the rounded corners of `borderBox` when one is given.
    void drawBackground(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox* borderBox);

private:
    struct Drawing;
    // Draws an image stretched over the box (x, y, width, height) of the current frame.
    void drawImage(cairo_t* cr, const GyrGraphic::QmGraphicImage& image, double x, double y, double width,
                   double height, bool smooth);
    // The image as a tile `width` by `height` repeated in both directions from (x, y): one image in the PDF,
    // however many tiles show; null for an image that draws nothing.
    cairo_pattern_t* tilePattern(const GyrGraphic::QmGraphicImage& image, double x, double y, double width,
                                 double height);
    Drawing& drawingOf(const GyrGraphic::QmGraphicImage& image);

    // By the image's bytes, which the images of one file (and the pages of one PDF) share.
    std::map<const void*, Drawing*> m_drawings;
};

} // namespace GyrHost
