/*
 * Draws images through one cached decoded form per byte buffer. drawingOf() decodes at the first
 * use and returns the same entry afterwards; drawImage() and tilePattern() choose the raster, SVG
 * or PDF way by the handle that entry holds. draw() and drawBackground() only work out boxes,
 * clips and repetition before calling those two, and a vector tile goes back through drawImage()
 * into a recording. An entry whose decoding failed holds no handle, draws nothing and is not tried
 * again.
 */
#include "ImageDrawer.h"

#include "ImageLibraries.h"
#include "common/ZuNames.h"
#include "graphic/QmGraphicImage.h"
#include "graphic/QmGraphicPDF.h"
#include "graphics/GraphicArea.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

#include <cmath>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>
#include <poppler.h>
#include <string>
#include <utility>

namespace GyrHost {

using namespace ZuCommonNS;
using GyrEngine::ZuAreaRect;
using GyrGraphic::PdfEntries;
using GyrGraphic::QmGraphicImage;
using GyrGraphic::QmGraphicKind;
using GyrGraphic::SvgEntries;

namespace {

// Drawing calls the PDF and SVG libraries through the entry points the image library binds of them when a page
// first shows such an image. Null where a library cannot be loaded or lacks one of them; its images are then drawn
// as nothing.
const PdfEntries* pdfEntries()
{
    // The reason for a failure ends with this local string; callers learn only of the null.
    std::string failure;
    return GyrGraphic::pdfEntries(failure);
}

const SvgEntries* svgEntries()
{
    std::string failure;
    return GyrGraphic::svgEntries(failure);
}

// A decoded image as a cairo surface: premultiplied ARGB from the decoder's RGB or RGBA rows.
cairo_surface_t* surfaceOf(GdkPixbuf* pixbuf)
{
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    cairo_surface_t* surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    // Cairo requires a flush before its pixels are written directly and cairo_surface_mark_dirty()
    // afterwards; otherwise it may go on using stale contents.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, since they may be padded beyond width times channels. The
        // product is taken in std::size_t so that a large image does not overflow int.
        const guchar* in = pixels + std::size_t(y) * std::size_t(stride);
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * std::size_t(outStride));
        for (int x = 0; x < width; ++x, in += channels) {
            const unsigned a = alpha ? in[3] : 255;
            // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 becomes 25727
            // / 255 = 100. At alpha 255 the channel comes out unchanged.
            auto premultiply = [a](unsigned c) { return (c * a + 127) / 255; };
            // Cairo's pixels are 32-bit words in the machine's own byte order with alpha on top,
            // hence the shifts rather than single bytes. For an opaque image the top byte is
            // unused.
            row[x] = a << 24 | premultiply(in[0]) << 16 | premultiply(in[1]) << 8 | premultiply(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

// At most one of `surface`, `svg` and `pdf` is set, and with none set the image draws nothing. The
// struct owns one reference to each handle it holds.
struct ImageDrawer::Drawing
{
    // Held, so that the bytes this drawing is found by cannot go and be followed by another image's at their place.
    QmGraphicImage::Bytes bytes;
    cairo_surface_t* surface = nullptr; // raster images
    RsvgHandle* svg = nullptr;
    PopplerDocument* pdf = nullptr;
    GBytes* pdfBytes = nullptr;
    // Lent to cairo as MIME data without a copy, so it must not change once the surface carries
    // it.
    std::string uniqueId;

    // The handles are released here, before the members go, so `bytes` and `uniqueId` outlast this
    // struct's references to what points into them.
    ~Drawing()
    {
        if (surface)
            cairo_surface_destroy(surface);
        if (svg)
            g_object_unref(svg);
        if (pdf)
            g_object_unref(pdf);
        if (pdfBytes)
            g_bytes_unref(pdfBytes);
    }
};

ImageDrawer::~ImageDrawer()
{
    // The map owns its drawings, so references returned by drawingOf() end with the drawer.
    for (auto& [key, drawing] : m_drawings)
        delete drawing;
}

ImageDrawer::Drawing& ImageDrawer::drawingOf(const QmGraphicImage& image)
{
    // The key is the address of the buffer, not its content: equal bytes held in two buffers make
    // two drawings. getBytes() must not be null here.
    const std::string& bytes = *image.getBytes();
    // operator[] adds a null entry for a new buffer, which is how a first use is recognised. The
    // new entry already counts in size(), so the first id ends in 1, and as no entry is erased,
    // ids do not recur within a drawer.
    Drawing*& drawing = m_drawings[&bytes];
    if (drawing)
        return *drawing;
    drawing = new Drawing;
    drawing->bytes = image.getBytes();
    drawing->uniqueId = "gyr-image-" + std::to_string(m_drawings.size());
    const auto* data = reinterpret_cast<const guchar*>(bytes.data());
    if (image.isRaster()) {
        // The loader checked the image already; a decoder failure now still draws nothing rather than failing.
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
        // Decoding is complete only after the close. The pixbuf belongs to the loader, so
        // surfaceOf() copies its pixels before the loader is released below.
        if (gdk_pixbuf_loader_write(loader, data, bytes.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
            if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
                drawing->surface = surfaceOf(pixbuf);
                // The null destroy callback means cairo neither copies nor frees the JPEG data;
                // the `bytes` held in the drawing keep it in place.
                if (image.getKind() == QmGraphicKind::JPEG)
                    cairo_surface_set_mime_data(drawing->surface, CAIRO_MIME_TYPE_JPEG, data, bytes.size(), nullptr,
                                                nullptr);
                cairo_surface_set_mime_data(drawing->surface, CAIRO_MIME_TYPE_UNIQUE_ID,
                                            reinterpret_cast<const unsigned char*>(drawing->uniqueId.data()),
                                            drawing->uniqueId.size(), nullptr, nullptr);
            }
        } else {
            gdk_pixbuf_loader_close(loader, nullptr);
        }
        g_object_unref(loader);
    } else if (image.getKind() == QmGraphicKind::PDF) {
        if (const PdfEntries* poppler = pdfEntries()) {
            // Wraps the buffer without copying it, so the document reads straight from `bytes` for
            // as long as it lives.
            drawing->pdfBytes = g_bytes_new_static(bytes.data(), bytes.size());
            drawing->pdf = poppler->documentNewFromBytes(drawing->pdfBytes, nullptr, nullptr);
        }
    } else if (!image.isMultimedia()) {
        // The SVG is read without a base: what it refers to is inline already, and it reaches no file itself.
        if (const SvgEntries* rsvg = svgEntries())
            drawing->svg = rsvg->handleNewFromData(data, bytes.size(), nullptr);
    }
    return *drawing;
}

void ImageDrawer::draw(cairo_t* cr, const GyrEngine::GraphicArea& area)
{
    // A poster stands in only for multimedia; for any other image it is ignored.
    const QmGraphicImage* image =
        area.getPoster() && area.getImage() && area.getImage()->isMultimedia() ? area.getPoster() : area.getImage();
    if (!image)
        return;
    const ZuAreaRect box = area.getContentRect();
    cairo_save(cr);
    // The viewport shows what lies inside it.
    if (const GyrEngine::Area* viewport = area.getParentArea()) {
        // The clip starts at (0, 0) and not at the frame's own left and top, so `cr` must arrive
        // with its origin at the corner of the viewport's content. A viewport without a size clips
        // nothing.
        const ZuAreaRect frame = viewport->getContentRect();
        if (frame.getWidth() > 0 && frame.getHeight() > 0) {
            cairo_rectangle(cr, 0, 0, frame.getWidth(), frame.getHeight());
            cairo_clip(cr);
        }
    }
    // Only the value false turns smoothing off; an unset or different value leaves it on.
    const bool smooth = area.getTrait(GyrEngine::fp::image_smoothing).getNameValue() != name::false_;
    drawImage(cr, *image, box.left, box.top, box.getWidth(), box.getHeight(), smooth);
    cairo_restore(cr);
}

void ImageDrawer::drawBackground(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox* borderBox)
{
    const GyrEngine::QmBackground* background = area.getBackground();
    if (!background)
        return;
    const GyrGraphic::QmGraphicLoader* loader = GyrEngine::GraphicImageLoader::rootLoader(&area);
    for (int layer = background->getLayersCount() - 1; layer >= 0; --layer) {
        // The cast gives null for a layer that holds no QmGraphicImage, and such a layer is
        // skipped. A broken image is skipped only when the root has a loader.
        const auto* image = zu_cast<QmGraphicImage>(background->getGraphicImage(layer));
        if (!image || (loader && image->getKind() == QmGraphicKind::Broken))
            continue;
        const ZuAreaRect clip = background->getClipRect(layer);
        const ZuAreaRect origin = background->getOriginRect(layer);
        const ZuCommonNS::ZuSizeT<ZuCommonNS::ZuLength> size = background->getBackgroundSize(
            layer, ZuCommonNS::ZuLength::autoLength(), ZuCommonNS::ZuLength::autoLength());
        // The tests below are written as negated comparisons because a comparison with NaN is
        // false, so NaN is turned away together with sizes that are too small.
        const double width = size.width, height = size.height;
        // A tile too small to see (or no size) is not drawn.
        if (!(width >= 0.01) || !(height >= 0.01) || !std::isfinite(width) || !std::isfinite(height) ||
            !(clip.getWidth() > 0) || !(clip.getHeight() > 0))
            continue;
        // Positions count from the origin rectangle while painting is limited by the clip
        // rectangle, so the first tile may start outside the visible part.
        const double x0 = origin.left + background->getPosition(false, layer);
        const double y0 = origin.top + background->getPosition(true, layer);
        // All three keywords repeat the tile at the size computed above, with no gap added between
        // tiles.
        auto repeats = [](ZuName repeat) {
            return repeat == name::repeat || repeat == name::space || repeat == name::round;
        };
        const bool repeatX = repeats(background->getRepeatX(layer)), repeatY = repeats(background->getRepeatY(layer));
        cairo_save(cr);
        if (borderBox)
            borderBox->insetTo(float(clip.left), float(clip.top), float(clip.right), float(clip.bottom)).addPath(cr);
        else
            cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
        cairo_clip(cr);
        if (repeatX || repeatY) {
            // Along an axis that does not repeat, the tiles stand in one row or column.
            if (!repeatX) {
                // The pattern repeats both ways, so the extra clip leaves a single column: with x0
                // = 10 and a width of 20, only 10 to 30 shows. Clips intersect, so the rounded
                // outline still holds.
                cairo_rectangle(cr, x0, clip.top, width, clip.getHeight());
                cairo_clip(cr);
            }
            if (!repeatY) {
                cairo_rectangle(cr, clip.left, y0, clip.getWidth(), height);
                cairo_clip(cr);
            }
            if (cairo_pattern_t* tiles = tilePattern(*image, x0, y0, width, height)) {
                cairo_set_source(cr, tiles);
                // Fills the whole current clip, which is all that bounds the endless pattern.
                cairo_paint(cr);
                cairo_pattern_destroy(tiles);
            }
        } else {
            drawImage(cr, *image, x0, y0, width, height, true);
        }
        cairo_restore(cr);
    }
}

// Returns a new reference, which the caller must destroy. The pattern's matrix leads from the
// drawing's coordinates to those of the tile, the reverse of a drawing transform.
cairo_pattern_t* ImageDrawer::tilePattern(const QmGraphicImage& image, double x, double y, double width, double height)
{
    Drawing& drawing = drawingOf(image);
    cairo_pattern_t* pattern = nullptr;
    cairo_matrix_t matrix;
    if (drawing.surface) {
        pattern = cairo_pattern_create_for_surface(drawing.surface);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        // An image 100 pixels wide on a tile of 50 scales by 2. With x = 10, position 35 falls on
        // pixel (35 - 10) * 2 = 50, the middle of the tile.
        cairo_matrix_init_scale(&matrix, cairo_image_surface_get_width(drawing.surface) / width,
                                cairo_image_surface_get_height(drawing.surface) / height);
    } else if (drawing.svg || drawing.pdf) {
        // A vector tile is drawn once into a recording, which the PDF repeats as a pattern.
        const cairo_rectangle_t extents{0, 0, width, height};
        // The extents set the period of the repetition, so they are exactly the size of the tile.
        cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* tileContext = cairo_create(tile);
        // Drawn at the origin, because the matrix below moves the tile to (x, y); passing x and y
        // here would shift it twice.
        drawImage(tileContext, image, 0, 0, width, height, true);
        cairo_destroy(tileContext);
        pattern = cairo_pattern_create_for_surface(tile);
        cairo_surface_destroy(tile);
        cairo_matrix_init_identity(&matrix);
    } else {
        return nullptr;
    }
    // cairo_matrix_translate() applies the move before the scale already in the matrix, so x and y
    // stay in drawing units.
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    return pattern;
}

void ImageDrawer::drawImage(cairo_t* cr, const QmGraphicImage& image, double x, double y, double width, double height,
                            bool smooth)
{
    // A zero size would give cairo_scale() a matrix that cannot be inverted, an error that stays
    // with the context and stops all later drawing on it.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    Drawing& drawing = drawingOf(image);
    cairo_save(cr);
    if (drawing.surface) {
        const int pixelWidth = cairo_image_surface_get_width(drawing.surface);
        const int pixelHeight = cairo_image_surface_get_height(drawing.surface);
        cairo_translate(cr, x, y);
        // Makes one unit one image pixel, so the rectangle of pixelWidth by pixelHeight covers the
        // box exactly: 200 pixels over a width of 50 scale by 0.25.
        cairo_scale(cr, width / pixelWidth, height / pixelHeight);
        cairo_set_source_surface(cr, drawing.surface, 0, 0);
        // Must follow cairo_set_source_surface(), which makes a new pattern with the default
        // filter each time.
        cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, pixelWidth, pixelHeight);
        cairo_fill(cr);
    } else if (drawing.svg) {
        const RsvgRectangle viewport{x, y, width, height};
        // The handle exists only if svgEntries() gave entry points when the image was first
        // decoded. The box goes in as the viewport, so no translation or scale is set here.
        svgEntries()->handleRenderDocument(drawing.svg, cr, &viewport, nullptr);
    } else if (drawing.pdf) {
        const auto* pdf = zu_cast<GyrGraphic::QmGraphicPDF>(&image);
        const PdfEntries* poppler = pdfEntries();
        // getPage() counts from 1 and poppler from 0, so page 3 is asked for as 2. Without a page
        // nothing is drawn.
        if (PopplerPage* page = pdf ? poppler->documentGetPage(drawing.pdf, pdf->getPage() - 1) : nullptr) {
            double pageWidth = 0, pageHeight = 0;
            poppler->pageGetSize(page, &pageWidth, &pageHeight);
            if (pageWidth > 0 && pageHeight > 0) {
                cairo_translate(cr, x, y);
                // Each axis has its own scale, so the page is stretched to the box: 600 by 800
                // into 300 by 200 scales by 0.5 and 0.25. The clip after it works in page units.
                cairo_scale(cr, width / pageWidth, height / pageHeight);
                cairo_rectangle(cr, 0, 0, pageWidth, pageHeight);
                cairo_clip(cr);
                poppler->pageRenderForPrinting(page, cr);
            }
            g_object_unref(page);
        }
    }
    cairo_restore(cr);
}

} // namespace GyrHost
