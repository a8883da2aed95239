// What the drawn PDF paints: each run of text in its own colour, every page with all of its text.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cairo.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>

namespace {

using namespace GyrHostTest;

struct Painted
{
    int pages = 0;
    std::string firstPageText;
    std::string lastPageText;
    int red = 0;   // pixels of the first page that are clearly red
    int blue = 0;  // clearly blue
    int black = 0; // clearly black
};

std::string pageText(PopplerDocument* document, int index)
{
    PopplerPage* page = poppler_document_get_page(document, index);
    if (!page)
        return {};
    gchar* text = poppler_page_get_text(page);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(page);
    return result;
}

// What the PDF paints; the pixels are counted from `fromY` points below the top of the first page.
Painted paint(const std::string& path, double fromY = 0)
{
    Painted painted;
    PopplerDocument* document = openPdf(path);
    if (!document)
        return painted;
    painted.pages = poppler_document_get_n_pages(document);
    painted.firstPageText = pageText(document, 0);
    painted.lastPageText = pageText(document, painted.pages - 1);
    if (PopplerPage* page = poppler_document_get_page(document, 0)) {
        constexpr double scale = 3.0;
        cairo_surface_t* surface = renderPage(page, scale);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = int(fromY * scale); y < cairo_image_surface_get_height(surface); ++y) {
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                const unsigned char* pixel =
                    data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4; // B, G, R, unused
                const int b = pixel[0], g = pixel[1], r = pixel[2];
                painted.red += r > 180 && g < 80 && b < 80;
                painted.blue += b > 180 && r < 80 && g < 80;
                painted.black += r < 60 && g < 60 && b < 60;
            }
        }
        cairo_surface_destroy(surface);
        g_object_unref(page);
    }
    g_object_unref(document);
    return painted;
}

int countOf(const std::string& text, const std::string& word)
{
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

TEST_F(GyrCommand, EachRunIsPaintedInItsOwnColourAndEveryPageKeepsItsText)
{
    const char* flows[] = {
        // Runs of three colours in one line, then a page that ends with text.
        "<fo:block>plain <fo:inline color=\"red\">scarlet</fo:inline> middle <fo:inline color=\"blue\">azure"
        "</fo:inline> tail</fo:block><fo:block break-before=\"page\">second page words</fo:block>",
        // The coloured runs stand in lines of their own, between backgrounds.
        "<fo:block>plain</fo:block><fo:block color=\"red\" background-color=\"#FFFF80\">scarlet</fo:block>"
        "<fo:block>middle</fo:block><fo:block color=\"blue\" background-color=\"#80FF80\">azure</fo:block>"
        "<fo:block>tail</fo:block><fo:block break-before=\"page\">second page words</fo:block>",
    };
    for (const char* flow : flows) {
        fs::path input = write("paint.fo", document(flow));
        fs::path output = folder / "paint.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const Painted painted = paint(output.string());
        EXPECT_EQ(painted.pages, 2) << flow;
        for (const char* word : {"plain", "scarlet", "middle", "azure", "tail"})
            EXPECT_EQ(countOf(painted.firstPageText, word), 1) << word << " in " << flow;
        EXPECT_EQ(countOf(painted.lastPageText, "second page words"), 1) << flow;
        EXPECT_GT(painted.red, 20) << flow;
        EXPECT_GT(painted.blue, 20) << flow;
        EXPECT_GT(painted.black, 20) << flow;
    }
}

} // namespace

namespace {

// A container whose overflow hides what does not fit cuts its content at its padding box; one that lets it show
// does not.
TEST_F(GyrCommand, AViewportThatHidesItsOverflowCutsItsContentOff)
{
    struct Case
    {
        const char* overflow;
        bool cut;
    };
    for (const Case& c : {Case{"hidden", true}, Case{"scroll", true}, Case{"visible", false}, Case{"auto", false}}) {
        const fs::path input = write("overflow.fo", document(std::string(R"(<fo:block-container height="30pt")") +
                                                             R"( width="100pt" padding="2pt" overflow=")" + c.overflow +
                                                             R"("><fo:block color="red" font-size="12pt">)" +
                                                             "Red text long enough to run on for many lines, past the "
                                                             "bottom of its box and down the page below it."
                                                             "</fo:block></fo:block-container>"));
        const fs::path output = folder / "overflow.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        // The page margin is 20pt and the box 30pt high with 2pt of padding on each side.
        const int red = paint(output.string(), 20 + 34 + 1).red;
        if (c.cut)
            EXPECT_EQ(red, 0) << c.overflow;
        else
            EXPECT_GT(red, 50) << c.overflow;
        EXPECT_GT(paint(output.string()).red, 50) << c.overflow;
    }
}

} // namespace

namespace {

// An empty block has borders and nothing inside them: they are painted all the same (an HTML rule was not).
TEST_F(GyrCommand, TheBordersOfAnEmptyBlockArePainted)
{
    const fs::path input =
        write("empty.fo", document(R"(<fo:block>above</fo:block><fo:block border="2pt solid blue"/>)"
                                   R"(<fo:block border-top="2pt solid red" border-bottom="2pt solid red"/>)"));
    const fs::path output = folder / "empty.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const Painted painted = paint(output.string());
    EXPECT_GT(painted.blue, 100);
    EXPECT_GT(painted.red, 100);
}

} // namespace

namespace {

// A side float lies over the background of the block whose lines flow round it, in either family, whichever of
// the two its flow holds first.
TEST_F(GyrCommand, ASideFloatIsPaintedOverTheBackgroundOfTheBlockBesideIt)
{
    const std::string html = "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0 } "
                             "div { background: #0000FF } span { float: right; width: 50pt; height: 40pt; "
                             "background: #FF0000 }</style></head><body><div><span></span>"
                             "Words that flow round the float.</div></body></html>";
    const std::string fo = document(R"(<fo:block background-color="#0000FF"><fo:float float="end">)"
                                    R"(<fo:block-container width="50pt" height="40pt" background-color="#FF0000">)"
                                    "<fo:block/></fo:block-container></fo:float>Words that flow round the float."
                                    "</fo:block>");
    for (const auto& [name, text] : {std::pair{"float.html", html}, std::pair{"float.fo", fo}}) {
        const fs::path input = write(name, text);
        const fs::path output = folder / (std::string(name) + ".pdf");
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        // The float stands at the end of the 260pt content box, the block's background at its start.
        const RenderedPage page(output.string());
        EXPECT_EQ(page.at(255, 30), 0xFF0000u) << name;
        EXPECT_EQ(page.at(25, 30), 0x0000FFu) << name;
    }
}

} // namespace
