// The area-tree file through the command: written beside the PDF, read back as input, and drawn as the document
// was drawn directly; a damaged one is refused without a crash.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace GyrHostTest;

// Every page of the PDF rendered, as bytes of pixels; empty when it cannot be read.
std::vector<std::string> pagePixels(const fs::path& path)
{
    std::vector<std::string> pages;
    PopplerDocument* pdf = openPdf(path.string());
    if (!pdf)
        return pages;
    for (int i = 0; i < poppler_document_get_n_pages(pdf); ++i) {
        PopplerPage* page = poppler_document_get_page(pdf, i);
        cairo_surface_t* surface = renderPage(page, 1.5);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface));
        pages.emplace_back(data, std::size_t(cairo_image_surface_get_stride(surface)) *
                                     std::size_t(cairo_image_surface_get_height(surface)));
        cairo_surface_destroy(surface);
        g_object_unref(page);
    }
    g_object_unref(pdf);
    return pages;
}

std::string firstPageText(const fs::path& path)
{
    PopplerDocument* pdf = openPdf(path.string());
    if (!pdf)
        return {};
    PopplerPage* page = poppler_document_get_page(pdf, 0);
    gchar* text = page ? poppler_page_get_text(page) : nullptr;
    std::string result = text ? text : "";
    g_free(text);
    if (page)
        g_object_unref(page);
    g_object_unref(pdf);
    return result;
}

const char* const s_flow =
    R"(<fo:block border="1pt solid" padding-top="6pt" color="red">Bordered and padded, with a staff ligature.</fo:block>)"
    R"(<fo:block relative-position="relative" left="12pt" background-color="yellow">Moved <fo:inline )"
    R"(text-decoration="underline">under</fo:inline>.</fo:block>)"
    R"(<fo:block-container reference-orientation="90" width="50pt" height="40pt"><fo:block>Turned</fo:block>)"
    R"(</fo:block-container><fo:block break-before="page">See page <fo:page-number-citation ref-id="end"/>.</fo:block>)"
    R"(<fo:block id="end" break-before="page"><fo:leader leader-pattern="rule" leader-length="60pt"/></fo:block>)";

TEST_F(GyrCommand, ASavedAreaTreeDrawsAsTheDocumentDid)
{
    fs::path input = write("doc.fo", document(s_flow));
    fs::path direct = folder / "direct.pdf", tree = folder / "doc.xml", again = folder / "again.pdf";
    for (bool twoPasses : {false, true}) {
        std::vector<std::string> arguments{input.string(), "-o", direct.string(), "--area-tree", tree.string()};
        if (twoPasses)
            arguments.push_back("--two-pass");
        Outcome formatted = run(arguments);
        ASSERT_EQ(formatted.status, 0) << formatted.errors;
        Outcome drawn = run({tree.string(), "-o", again.string()});
        ASSERT_EQ(drawn.status, 0) << drawn.errors;
        const std::vector<std::string> expected = pagePixels(direct);
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_TRUE(pagePixels(again) == expected) << "two passes: " << twoPasses;
        EXPECT_NE(firstPageText(again).find("Bordered"), std::string::npos);
    }
}

// Drawing a page asks every area where it stands, relative offsets included: the tree written beside the PDF is
// the tree written alone, byte for byte, relatively positioned blocks, lines and inlines included.
TEST_F(GyrCommand, TheAreaTreeIsTheSameWrittenWithAPdfAndWithout)
{
    const std::string html =
        R"(<html><body><p style="position: relative; left: 100pt; top: 10pt">Block</p><p>aa <span )"
        R"(style="position: relative; left: -10pt; top: 30pt">Span</span> bb</p></body></html>)";
    const std::vector<std::pair<std::string, std::string>> documents{{"doc.fo", document(s_flow)}, {"doc.html", html}};
    for (const auto& [name, text] : documents) {
        const fs::path input = write(name, text);
        const fs::path alone = folder / "alone.xml", beside = folder / "beside.xml", pdf = folder / "doc.pdf";
        const Outcome first = run({input.string(), "--area-tree", alone.string()});
        ASSERT_EQ(first.status, 0) << first.errors;
        const Outcome second = run({input.string(), "-o", pdf.string(), "--area-tree", beside.string()});
        ASSERT_EQ(second.status, 0) << second.errors;
        const std::string tree = readFile(alone);
        EXPECT_NE(tree.find("left-relative-offset"), std::string::npos) << name;
        EXPECT_TRUE(readFile(beside) == tree) << name;
    }
}

// Collapsed borders are drawn from each cell's neighbours across the grid and from the stretches of its sides that
// they draw, which a cell read back must know too: unequal borders meet at corners, one hidden; a cell spanning two
// columns leaves half its top to the wider border above, and a cell spanning two rows wins along its whole side.
TEST_F(GyrCommand, ASavedTableDrawsItsCollapsedBordersAsTheDocumentDid)
{
    const std::string table =
        R"(<fo:table table-layout="fixed" width="150pt" border-collapse="collapse" border="1pt solid black">)"
        R"(<fo:table-column column-width="50pt" number-columns-repeated="3"/><fo:table-body>)"
        R"(<fo:table-row height="30pt"><fo:table-cell border-right="4pt solid green"><fo:block/></fo:table-cell>)"
        R"(<fo:table-cell border-bottom="6pt solid red"><fo:block/></fo:table-cell><fo:table-cell )"
        R"(number-rows-spanned="2" border-left="3pt solid blue"><fo:block/></fo:table-cell></fo:table-row>)"
        R"(<fo:table-row height="30pt"><fo:table-cell number-columns-spanned="2" border-top="2pt solid blue" )"
        R"(border-right="1pt dotted black"><fo:block/></fo:table-cell></fo:table-row><fo:table-row height="30pt">)"
        R"(<fo:table-cell border-top="5pt solid purple" border-right-style="hidden"><fo:block/></fo:table-cell>)"
        R"(<fo:table-cell number-columns-spanned="2" border-top="2pt solid orange"><fo:block/></fo:table-cell>)"
        R"(</fo:table-row></fo:table-body></fo:table>)";
    const fs::path input = write("table.fo", document(table));
    const fs::path direct = folder / "direct.pdf", tree = folder / "table.xml", again = folder / "again.pdf";
    const Outcome formatted = run({input.string(), "-o", direct.string(), "--area-tree", tree.string()});
    ASSERT_EQ(formatted.status, 0) << formatted.errors;
    const Outcome drawn = run({tree.string(), "-o", again.string()});
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    const std::vector<std::string> expected = pagePixels(direct);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_TRUE(pagePixels(again) == expected);
}

TEST_F(GyrCommand, ACitationOfALaterPageReadsItsNumberInOnePassAndInTwo)
{
    std::string flow = "<fo:block>See page <fo:page-number-citation ref-id=\"target\"/>.</fo:block>";
    for (int page = 2; page <= 24; ++page)
        flow += "<fo:block break-before=\"page\">" + std::to_string(page) + "</fo:block>";
    flow += "<fo:block id=\"target\" break-before=\"page\">Target</fo:block>";
    fs::path input = write("cite.fo", document(flow));
    fs::path output = folder / "cite.pdf";
    for (const char* passes : {"", "--two-pass"}) {
        std::vector<std::string> arguments{input.string(), "-o", output.string()};
        if (*passes)
            arguments.push_back(passes);
        Outcome outcome = run(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_NE(firstPageText(output).find("See page 25."), std::string::npos) << passes;
    }
}

// A side float in a block of nested block-containers, in two columns, before a footnote: when its lines are
// written, the objects of the float and of its content have been freed with the pages before, and the line inherits
// through the areas above it. It is written, and drawn as without the file.
TEST_F(GyrCommand, TheLinesOfAFreedFloatAreWrittenToTheAreaTree)
{
    auto range = [](int first, int last) {
        std::string text;
        for (int n = first; n <= last; ++n)
            text += (n < 1000 ? " w0" : " w") + std::to_string(n);
        return text;
    };
    const std::string flow =
        "<fo:block>" + range(567, 577) +
        R"(</fo:block><fo:block-container start-indent="10pt" end-indent="10pt"><fo:block start-indent="0pt")"
        R"( end-indent="0pt"><fo:block-container><fo:block font-size="13pt">)" +
        range(611, 612) + range(616, 637) +
        R"( <fo:float float="right"><fo:block-container width="63pt" padding="2pt"/></fo:float>)" + range(648, 649) +
        range(667, 711) +
        R"(</fo:block></fo:block-container> <fo:footnote><fo:inline>[8]</fo:inline><fo:footnote-body>)"
        R"(<fo:block>[8]</fo:block></fo:footnote-body></fo:footnote> </fo:block></fo:block-container><fo:block>)" +
        range(800, 1000) + "</fo:block>";
    fs::path input =
        write("float.fo",
              R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" font-family="Liberation Serif" font-size="9pt")"
              R"( line-height="1.3"><fo:layout-master-set><fo:simple-page-master master-name="page" page-width="340pt")"
              R"( page-height="200pt" margin="18pt"><fo:region-body column-count="2" column-gap="12pt"/>)"
              R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="page">)"
              R"(<fo:flow flow-name="xsl-region-body">)" +
                  flow + "</fo:flow></fo:page-sequence></fo:root>");
    fs::path direct = folder / "direct.pdf";
    fs::path output = folder / "float.pdf";
    fs::path tree = folder / "float.xml";
    ASSERT_EQ(run({input.string(), "-o", direct.string()}).status, 0);
    Outcome outcome = run({input.string(), "-o", output.string(), "--area-tree", tree.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(readFile(tree).find("w1000"), std::string::npos);
    EXPECT_TRUE(pagePixels(output) == pagePixels(direct));
}

TEST_F(GyrCommand, ADamagedAreaTreeIsRefusedAndLeavesTheOutputsUntouched)
{
    fs::path output = write("out.pdf", "the previous output");
    fs::path tree = write("out.xml", "the previous tree");
    const std::string start = R"(<?xml version="1.0"?><AreaRoot xmlns="urn:gyr:area-tree" version="700">)";
    const std::string cases[] = {
        start + "<PageViewport><Block>",                             // cut off
        R"(<?xml version="1.0"?><root xmlns="urn:gyr:area-tree"/>)", // no area root
        start + "</AreaRoot>",                                       // no page
    };
    for (const std::string& text : cases) {
        fs::path input = write("damaged.xml", text);
        Outcome outcome = run({input.string(), "-o", output.string(), "--area-tree", tree.string()});
        EXPECT_EQ(outcome.status, 2) << text << "\n" << outcome.errors;
        EXPECT_FALSE(outcome.errors.empty());
        EXPECT_EQ(readFile(output), "the previous output");
        EXPECT_EQ(readFile(tree), "the previous tree");
    }
}

} // namespace
