// ImageDrawer: draws the image of a graphic area into its box. Raster images become image surfaces made once per
// image, so that an image shown on a thousand pages is embedded in the PDF once, and a JPEG is embedded as its
// own bytes, not encoded again; SVG (barcodes and placeholders among them) and PDF pages are drawn as vectors.
#pragma once

#include <cairo.h>
#include <map>

namespace GyrEngine {
class GraphicArea;
}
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

private:
    struct Drawing;
    Drawing& drawingOf(const GyrGraphic::QmGraphicImage& image);

    // By the image's bytes, which the images of one file (and the pages of one PDF) share.
    std::map<const void*, Drawing*> m_drawings;
};

} // namespace GyrHost
