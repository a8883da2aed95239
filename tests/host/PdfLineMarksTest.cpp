// Line numbers and line-continued marks in the drawn PDF: the numbers stand in the margin before their lines, and
// a mark's own background is painted behind it.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>

namespace {

using namespace GyrHostTest;

const char* const markedDocument = R"FO(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions" font-family="DejaVu Serif">
<fo:layout-master-set><fo:simple-page-master master-name="p" page-width="300pt" page-height="200pt"
 margin-left="60pt" margin-right="60pt" margin-top="20pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>
<fo:page-sequence master-reference="p" kzn:line-number="show" kzn:line-number-prefix="N"
 kzn:line-number-offset="6pt">
<fo:flow flow-name="xsl-region-body"><fo:block kzn:line-continued-mark="X" kzn:line-continued-mark-offset="4pt"
 kzn:line-continued-mark-background-color="#00ff00">Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda</fo:block>
</fo:flow></fo:page-sequence></fo:root>)FO";

// The first box of `text` on the page, in points from the page's top left corner; false when it is not there.
bool boxOf(PopplerPage* page, const char* text, PopplerRectangle& box)
{
    GList* found = poppler_page_find_text(page, text);
    if (!found)
        return false;
    box = *static_cast<PopplerRectangle*>(found->data);
    g_list_free_full(found, [](gpointer rect) { poppler_rectangle_free(static_cast<PopplerRectangle*>(rect)); });
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    const double top = height - box.y2, bottom = height - box.y1;
    box.y1 = top;
    box.y2 = bottom;
    return true;
}

TEST_F(GyrCommand, LineNumbersStandInTheMarginAndMarksOnTheirBackground)
{
    const fs::path input = write("marked.fo", markedDocument);
    const fs::path output = folder / "marked.pdf";
    ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
    PopplerDocument* document = openPdf(output.string());
    ASSERT_NE(document, nullptr);
    PopplerPage* page = poppler_document_get_page(document, 0);
    PopplerRectangle number{}, text{}, mark{};
    ASSERT_TRUE(boxOf(page, "N1", number));
    ASSERT_TRUE(boxOf(page, "Alpha", text));
    // The number ends before the line begins, about the offset away, on the line's level.
    EXPECT_LT(number.x2, text.x1);
    EXPECT_NEAR(text.x1 - number.x2, 6.0, 1.5);
    EXPECT_LT(number.y1, text.y2);
    EXPECT_GT(number.y2, text.y1);

    // The mark stands past the line's end, on green.
    ASSERT_TRUE(boxOf(page, "X", mark));
    EXPECT_GT(mark.x1, 240.0 - 1.0);
    cairo_surface_t* surface = renderPage(page, 2.0);
    const std::ptrdiff_t x = int((mark.x1 + 0.5) * 2), y = int((mark.y1 + 1.0) * 2);
    const unsigned char* pixel =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4;
    const unsigned colour = unsigned(pixel[2]) << 16 | unsigned(pixel[1]) << 8 | pixel[0];
    EXPECT_EQ(colour, 0x00FF00u);
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(document);
}

} // namespace
