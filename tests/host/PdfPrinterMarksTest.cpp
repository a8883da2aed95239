// Print production in the drawn PDF: a page with a crop offset or a bleed lies on a larger sheet with its marks
// outside the trim box, and revision bars are painted beside their text.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cairo.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>

namespace {

using namespace GyrHostTest;

constexpr double s_scale = 2.0;

struct Sheet
{
    double width = 0, height = 0;
    // Dark pixels outside the rectangle (in points from the sheet's corner), and red ones anywhere.
    int darkOutside = 0;
    int red = 0;
};

Sheet firstSheet(const std::string& path, double left, double top, double right, double bottom)
{
    Sheet sheet;
    PopplerDocument* document = openPdf(path);
    if (!document)
        return sheet;
    if (PopplerPage* page = poppler_document_get_page(document, 0)) {
        poppler_page_get_size(page, &sheet.width, &sheet.height);
        cairo_surface_t* surface = renderPage(page, s_scale);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                const unsigned char* pixel =
                    data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4; // B, G, R, unused
                const int b = pixel[0], g = pixel[1], r = pixel[2];
                const double px = x / s_scale, py = y / s_scale;
                const bool inside = px >= left && px <= right && py >= top && py <= bottom;
                sheet.darkOutside += !inside && r < 100 && g < 100 && b < 100;
                sheet.red += r > 180 && g < 80 && b < 80;
            }
        cairo_surface_destroy(surface);
        g_object_unref(page);
    }
    g_object_unref(document);
    return sheet;
}

std::string markedDocument(const std::string& masterAttributes, const std::string& flow)
{
    return R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">)"
           R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="300pt" page-height="200pt" )"
           R"(margin="20pt" )" +
           masterAttributes +
           R"(><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

TEST_F(GyrCommand, PrinterMarksStandOnALargerSheetOutsideTheTrimBox)
{
    struct Case
    {
        const char* attributes;
        double width, height;
        bool marks;
    };
    for (const Case& c :
         {Case{"", 300, 200, false}, Case{R"(kzn:crop-offset="30pt" kzn:printer-marks="crop cross")", 360, 260, true},
          Case{R"(kzn:crop-offset="30pt" kzn:bleed-top="40pt")", 360, 270, false},
          // The spine belongs to the marks: a page that asks for none shows no spine either.
          Case{R"(kzn:crop-offset="30pt" kzn:printer-marks-spine-width="20pt")", 360, 260, false},
          Case{R"(kzn:crop-offset="30pt" kzn:printer-marks="none" kzn:printer-marks-spine-width="20pt")", 360, 260,
               false}}) {
        SCOPED_TRACE(c.attributes);
        const fs::path input = write("marks.fo", markedDocument(c.attributes, "<fo:block>Trimmed page</fo:block>"));
        const fs::path output = folder / "marks.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const double left = (c.width - 300) / 2, top = c.height - 200 - (c.width - 300) / 2;
        const Sheet sheet = firstSheet(output.string(), left, top, left + 300, top + 200);
        EXPECT_DOUBLE_EQ(sheet.width, c.width);
        EXPECT_DOUBLE_EQ(sheet.height, c.height);
        if (c.marks)
            EXPECT_GT(sheet.darkOutside, 40);
        else
            EXPECT_EQ(sheet.darkOutside, 0);
    }
}

TEST_F(GyrCommand, RevisionBarsArePaintedBesideTheirText)
{
    const fs::path input =
        write("bars.fo", document(R"(<fo:block><fo:change-bar-begin change-bar-class="c" change-bar-style="solid" )"
                                  R"(change-bar-width="3pt" change-bar-color="red"/>Changed text)"
                                  R"(<fo:change-bar-end change-bar-class="c"/></fo:block>)"));
    const fs::path output = folder / "bars.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    // A rule 3pt wide and one line high: some 3 by 14 points at this scale.
    EXPECT_GT(firstSheet(output.string(), 0, 0, 0, 0).red, 60);
}

} // namespace
