// Reading back the PDFs that the host tests make, with poppler: opening a file and rendering a page to pixels.
#pragma once

#include <cairo.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <poppler.h>
#include <sstream>
#include <string>
#include <unicode/unistr.h>
#include <utility>
#include <vector>

namespace GyrHostTest {

// The PDF at `path`, or null (with a test failure) when poppler cannot read it. The caller unrefs it.
inline PopplerDocument* openPdf(const std::string& path)
{
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    PopplerDocument* document = uri ? poppler_document_new_from_file(uri, nullptr, &error) : nullptr;
    g_free(uri);
    if (!document)
        ADD_FAILURE() << "cannot read " << path << ": " << (error ? error->message : "");
    if (error)
        g_error_free(error);
    return document;
}

// The first page of the PDF at `path`, or null (with a test failure) when there is none. The caller unrefs it.
inline PopplerPage* openFirstPage(const std::string& path)
{
    PopplerDocument* document = openPdf(path);
    if (!document)
        return nullptr;
    PopplerPage* page = poppler_document_get_page(document, 0);
    g_object_unref(document);
    if (!page)
        ADD_FAILURE() << path << " has no page";
    return page;
}

// Where the PDF at `path` draws each of `letters` on its first page: the left and right edges of each, in their
// order; empty when one is not found. The letters must each stand once on the page.
inline std::vector<std::pair<double, double>> letterEdges(const std::string& path, const icu::UnicodeString& letters)
{
    std::vector<std::pair<double, double>> edges;
    PopplerDocument* document = openPdf(path);
    if (!document)
        return edges;
    PopplerPage* page = poppler_document_get_page(document, 0);
    for (int32_t at = 0; page && at < letters.length(); at = letters.moveIndex32(at, 1)) {
        std::string letter;
        icu::UnicodeString(letters.char32At(at)).toUTF8String(letter);
        GList* found = poppler_page_find_text(page, letter.c_str());
        if (found) {
            const auto* box = static_cast<PopplerRectangle*>(found->data);
            edges.emplace_back(box->x1, box->x2);
        }
        const bool once = found && !found->next;
        g_list_free_full(found, [](gpointer box) { poppler_rectangle_free(static_cast<PopplerRectangle*>(box)); });
        if (!once) {
            edges.clear();
            break;
        }
    }
    if (page)
        g_object_unref(page);
    g_object_unref(document);
    return edges;
}

// `page` rendered on white at `scale` pixels a point, in cairo's RGB24 (B, G, R, unused per pixel). The caller
// destroys the surface.
inline cairo_surface_t* renderPage(PopplerPage* page, double scale)
{
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width * scale), int(height * scale));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// A page of the PDF at `path`, the first unless `index` (from 0) names another, rendered at four pixels a point,
// read by points.
struct RenderedPage
{
    static constexpr double s_scale = 4.0;
    cairo_surface_t* surface = nullptr;

    explicit RenderedPage(const std::string& path, int index = 0)
    {
        if (PopplerDocument* document = openPdf(path)) {
            if (PopplerPage* page = poppler_document_get_page(document, index)) {
                surface = renderPage(page, s_scale);
                g_object_unref(page);
            }
            g_object_unref(document);
        }
    }
    ~RenderedPage()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
    RenderedPage(const RenderedPage&) = delete;
    RenderedPage& operator=(const RenderedPage&) = delete;

    // The colour at a point of the page, as 0xRRGGBB.
    unsigned at(double x, double y) const
    {
        if (!surface)
            return 0xFFFFFFFF;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const std::ptrdiff_t row = int(y * s_scale);
        const std::ptrdiff_t column = int(x * s_scale);
        const unsigned char* pixel = data + row * stride + column * 4; // B, G, R, unused
        return unsigned(pixel[2]) << 16 | unsigned(pixel[1]) << 8 | pixel[0];
    }
};

// The words of each page of the PDF at `path`; empty when it cannot be read.
inline std::vector<std::vector<std::string>> pageWords(const std::string& path)
{
    std::vector<std::vector<std::string>> pages;
    PopplerDocument* pdf = openPdf(path);
    if (!pdf)
        return pages;
    for (int i = 0; i < poppler_document_get_n_pages(pdf); ++i) {
        PopplerPage* page = poppler_document_get_page(pdf, i);
        gchar* text = poppler_page_get_text(page);
        std::istringstream in(text ? text : "");
        std::vector<std::string>& words = pages.emplace_back();
        for (std::string word; in >> word;)
            words.push_back(word);
        g_free(text);
        g_object_unref(page);
    }
    g_object_unref(pdf);
    return pages;
}

// The boxes of the characters `wanted` on the first page of the PDF at `path`, in reading order.
inline std::vector<PopplerRectangle> characterBoxes(const std::string& path, char wanted)
{
    std::vector<PopplerRectangle> found;
    PopplerDocument* document = openPdf(path);
    if (!document)
        return found;
    if (PopplerPage* page = poppler_document_get_page(document, 0)) {
        char* text = poppler_page_get_text(page);
        PopplerRectangle* boxes = nullptr;
        guint count = 0;
        if (text && poppler_page_get_text_layout(page, &boxes, &count)) {
            // The layout has one box per character of the page's text, line breaks included.
            const std::string characters(text);
            for (guint i = 0; i < count && i < characters.size(); ++i)
                if (characters[i] == wanted)
                    found.push_back(boxes[i]);
        }
        g_free(boxes);
        g_free(text);
        g_object_unref(page);
    }
    g_object_unref(document);
    return found;
}

} // namespace GyrHostTest
