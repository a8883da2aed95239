// Text decorations in the drawn PDF: a score line lies under an underlined word and under no plain one; a wavy one
// swings about it.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <algorithm>
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>

namespace {

using namespace GyrHostTest;

constexpr double s_scale = 3.0;

// Whether some pixel row, from halfway down the word's box to a third of its height below it, is dark across nine
// tenths of the word's width: a line under it. Glyphs alone never fill a row so.
bool hasLineUnder(cairo_surface_t* surface, PopplerPage* page, const char* word)
{
    GList* found = poppler_page_find_text(page, word);
    if (!found) {
        ADD_FAILURE() << word << " is not on the page";
        return false;
    }
    // Poppler answers boxes with the origin at the bottom of the page.
    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(page, &pageWidth, &pageHeight);
    const auto* box = static_cast<PopplerRectangle*>(found->data);
    const double top = pageHeight - box->y2, bottom = pageHeight - box->y1;
    const int left = int(box->x1 * s_scale), right = int(box->x2 * s_scale);
    const int from = int((top + (bottom - top) * 0.5) * s_scale);
    const int to = int((bottom + (bottom - top) * 0.3) * s_scale);
    g_list_free_full(found, [](gpointer b) { poppler_rectangle_free(static_cast<PopplerRectangle*>(b)); });
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = std::max(0, from); y < std::min(height, to); ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x) {
            const auto pixel =
                *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4);
            if (((pixel >> 16) & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100)
                ++dark;
        }
        if (dark > (right - left) * 9 / 10)
            return true;
    }
    return false;
}

// The share of the pixel columns across the word that are dark somewhere below its baseline, down to a third of the
// word's height below its box: a word without descenders has ink there only where a score passes.
double shareOfColumnsInkedBelow(cairo_surface_t* surface, PopplerPage* page, const char* word)
{
    GList* found = poppler_page_find_text(page, word);
    if (!found) {
        ADD_FAILURE() << word << " is not on the page";
        return 0.0;
    }
    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(page, &pageWidth, &pageHeight);
    const auto* box = static_cast<PopplerRectangle*>(found->data);
    const double top = pageHeight - box->y2, bottom = pageHeight - box->y1;
    const int left = int(box->x1 * s_scale), right = int(box->x2 * s_scale);
    // The box reaches a fifth of its height below the baseline, to the font's descent.
    const int from = int((bottom - (bottom - top) * 0.18) * s_scale);
    const int to = int((bottom + (bottom - top) * 0.3) * s_scale);
    g_list_free_full(found, [](gpointer b) { poppler_rectangle_free(static_cast<PopplerRectangle*>(b)); });
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int height = cairo_image_surface_get_height(surface);
    int inked = 0;
    for (int x = left; x < right; ++x)
        for (int y = std::max(0, from); y < std::min(height, to); ++y) {
            const auto pixel =
                *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4);
            if (((pixel >> 16) & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100) {
                ++inked;
                break;
            }
        }
    return right > left ? double(inked) / (right - left) : 0.0;
}

TEST_F(GyrCommand, AWavyUnderlineSwingsUnderTheWholeWord)
{
    const fs::path input = write("wavy.html", "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } "
                                              "p { font-size: 20pt }</style></head><body>"
                                              "<p><span style='text-decoration: underline wavy'>wavier</span> "
                                              "<span style='text-decoration: underline'>oneness</span> "
                                              "<span>mannerism</span></p></body></html>");
    const fs::path output = folder / "wavy.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    PopplerPage* page = openFirstPage(output.string());
    ASSERT_NE(page, nullptr);
    cairo_surface_t* surface = renderPage(page, s_scale);
    // The wave passes under every column of its word, but no row is dark across it, as a straight line is.
    EXPECT_GT(shareOfColumnsInkedBelow(surface, page, "wavier"), 0.95);
    EXPECT_FALSE(hasLineUnder(surface, page, "wavier"));
    EXPECT_TRUE(hasLineUnder(surface, page, "oneness"));
    EXPECT_LT(shareOfColumnsInkedBelow(surface, page, "mannerism"), 0.05);
    cairo_surface_destroy(surface);
    g_object_unref(page);
}

TEST_F(GyrCommand, UnderlinedWordGetsALineUnderItAndAPlainWordNone)
{
    fs::path input = write("decorated.fo",
                           document("<fo:block font-size=\"20pt\">plain <fo:inline text-decoration=\"underline\">"
                                    "scored</fo:inline> plain</fo:block>"
                                    "<fo:block font-size=\"20pt\" text-decoration=\"underline\">"
                                    "<fo:inline text-decoration=\"no-underline\">kept</fo:inline> lined</fo:block>"));
    fs::path output = folder / "decorated.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    PopplerPage* page = openFirstPage(output.string());
    ASSERT_NE(page, nullptr);
    cairo_surface_t* surface = renderPage(page, s_scale);
    EXPECT_TRUE(hasLineUnder(surface, page, "scored")) << "the underlined inline";
    EXPECT_FALSE(hasLineUnder(surface, page, "plain")) << "a plain word";
    EXPECT_TRUE(hasLineUnder(surface, page, "lined")) << "the block's underline reaches its text";
    EXPECT_FALSE(hasLineUnder(surface, page, "kept")) << "an inner no-underline decides first";
    cairo_surface_destroy(surface);
    g_object_unref(page);
}

} // namespace
