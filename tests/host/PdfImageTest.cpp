// Images in the PDF: an image shown on every page is embedded once.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cstddef>
#include <cstring>
#include <random>

namespace GyrHostTest {
namespace {

// An uncompressed 24-bit BMP of noise, which no encoder can make small.
std::string noiseBmp(int width, int height)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = std::uint32_t(rowBytes * height);
    std::string bmp(54 + pixelBytes, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(value >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    bmp[26] = 1, bmp[28] = 24;
    put32(34, pixelBytes);
    std::mt19937 noise(7);
    for (std::size_t i = 54; i < bmp.size(); ++i)
        bmp[i] = char(noise());
    return bmp;
}

TEST_F(GyrCommand, AnImageOnEveryPageIsEmbeddedOnce)
{
    write("noise.bmp", noiseBmp(120, 120));
    auto document = [&](int pages) {
        std::string body;
        for (int i = 0; i < pages; ++i)
            body += R"x(<fo:block break-before="page"><fo:external-graphic src="url(noise.bmp)"/></fo:block>)x";
        return write("pages" + std::to_string(pages) + ".fo", documentStart + body + documentEnd);
    };
    const fs::path one = document(1), forty = document(40);
    ASSERT_EQ(run({one.string(), "-o", (folder / "one.pdf").string()}).status, 0);
    ASSERT_EQ(run({forty.string(), "-o", (folder / "forty.pdf").string()}).status, 0);
    const auto size = [&](const char* name) { return fs::file_size(folder / name); };
    // The image alone is over 40 kB; thirty-nine more pages that refer to it add a page's worth each, far less
    // than the image (embedded forty times, the file would pass 1.6 MB).
    EXPECT_GT(size("one.pdf"), 40000u);
    EXPECT_LT(size("forty.pdf"), 2 * size("one.pdf"));
}

} // namespace
} // namespace GyrHostTest

namespace GyrHostTest {
namespace {

// The colour at (x, y) points of the first page, as 0xRRGGBB.
unsigned colourAt(const std::string& path, double x, double y)
{
    PopplerDocument* document = openPdf(path);
    if (!document)
        return 0;
    PopplerPage* page = poppler_document_get_page(document, 0);
    cairo_surface_t* surface = renderPage(page, 2.0);
    const std::ptrdiff_t row = int(y * 2);
    const std::ptrdiff_t column = int(x * 2);
    const unsigned char* pixel =
        cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface) + column * 4;
    const unsigned colour = unsigned(pixel[2]) << 16 | unsigned(pixel[1]) << 8 | pixel[0];
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(document);
    return colour;
}

// Images survive the area-tree file: the tree read back carries each image itself.
TEST_F(GyrCommand, ImagesAreDrawnAgainFromASavedAreaTree)
{
    // A 60 by 30 pixel red PNG (45 by 22.5 points), and a blue gradient over a block below it.
    const char* png =
        "data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAADwAAAAeCAIAAAD/+uoYAAAACXBIWXMAAC4jAAAuIwF4pT92AAAAQUlEQVR4nO3OAQ0AIADDsPs3"
        "DTI2wpIK6M72HH5QWowflBbjB6XF+EFpMX5QWowflBbjB6XF+EFpMX5QWowf/JK+tyQBYpVCpq0AAAAASUVORK5CYII=";
    const fs::path document =
        write("images.fo", documentStart +
                               std::string("<fo:block line-height=\"30pt\"><fo:external-graphic src=\"url(") + png +
                               ")\"/></fo:block><fo:block-container height=\"40pt\" "
                               "background-image=\"linear-gradient(blue, blue)\"><fo:block/></fo:block-container>" +
                               documentEnd);
    const std::string first = (folder / "first.pdf").string(), second = (folder / "second.pdf").string();
    const std::string tree = (folder / "tree.xml").string();
    ASSERT_EQ(run({document.string(), "-o", first, "--area-tree", tree}).status, 0);
    ASSERT_EQ(run({tree, "-o", second}).status, 0);
    for (const std::string& pdf : {first, second}) {
        SCOPED_TRACE(pdf);
        EXPECT_EQ(colourAt(pdf, 40, 35), 0xff0000u); // inside the image
        EXPECT_EQ(colourAt(pdf, 80, 35), 0xffffffu); // beside it
        EXPECT_EQ(colourAt(pdf, 60, 70), 0x0000ffu); // the gradient
    }
}

} // namespace
} // namespace GyrHostTest

namespace GyrHostTest {
namespace {

// Repeated background tiles are drawn as one pattern: a layer of a hundred thousand tiny tiles is painted (it was
// left out) and the file stays small; a layer that repeats along one axis paints only its row.
TEST_F(GyrCommand, BackgroundTilesRepeatAsOnePattern)
{
    const std::string red =
        "url(data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC)";
    std::string start = documentStart;
    start.insert(start.find("<fo:root") + std::strlen("<fo:root"), R"( xmlns:kzn="urn:gyr:extensions")");
    const fs::path document = write(
        "tiles.fo", start +
                        // 0.3pt tiles over 200 by 60 points: over 130,000 of them.
                        R"(<fo:block-container height="60pt" width="200pt" kzn:background-size="0.3pt 0.3pt")"
                        R"( background-image=")" +
                        red +
                        R"("><fo:block/></fo:block-container>)"
                        // 10pt tiles in one row, 10pt from the top of a 60pt box.
                        R"(<fo:block-container height="60pt" width="200pt" kzn:background-size="10pt 10pt")"
                        R"( background-repeat="repeat-x" background-position-vertical="10pt" background-image=")" +
                        red + R"("><fo:block/></fo:block-container>)" + documentEnd);
    const fs::path output = folder / "tiles.pdf";
    const Outcome outcome = run({document.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(colourAt(output.string(), 120, 50), 0xff0000u);  // among the tiny tiles
    EXPECT_EQ(colourAt(output.string(), 250, 50), 0xffffffu);  // beside the box
    EXPECT_EQ(colourAt(output.string(), 120, 95), 0xff0000u);  // in the row
    EXPECT_EQ(colourAt(output.string(), 120, 125), 0xffffffu); // below it
    EXPECT_LT(fs::file_size(output), 20000u);
}

} // namespace
} // namespace GyrHostTest

namespace GyrHostTest {
namespace {

// A saved tree carries its images: drawn in a folder outside the document's, under the limit that lets a document
// read only below its own folder, it shows them as the document did (they were refused as files of the document's
// folder and drawn broken).
TEST_F(GyrCommand, ASavedTreeDrawsTheImagesItCarriesWhereverItLies)
{
    const char* png =
        "data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAADwAAAAeCAIAAAD/+uoYAAAACXBIWXMAAC4jAAAuIwF4pT92AAAAQUlEQVR4nO3OAQ0AIADDsPs3"
        "DTI2wpIK6M72HH5QWowflBbjB6XF+EFpMX5QWowflBbjB6XF+EFpMX5QWowf/JK+tyQBYpVCpq0AAAAASUVORK5CYII=";
    fs::create_directories(folder / "doc");
    fs::create_directories(folder / "trees");
    const std::string flow =
        std::string("<fo:block line-height=\"30pt\"><fo:external-graphic src=\"url(") + png + ")\"/></fo:block>";
    const fs::path input = write("doc/images.fo", documentStart + flow + documentEnd);
    const fs::path settings = write("trees/limit.xml", R"(<formatter-config><formatter-settings )"
                                                       R"(descendant-or-self-files="true"/></formatter-config>)");
    const std::string tree = (folder / "trees/tree.xml").string(), drawn = (folder / "trees/drawn.pdf").string();
    ASSERT_EQ(run({input.string(), "-o", (folder / "doc/direct.pdf").string(), "--area-tree", tree}).status, 0);
    const Outcome outcome = run({tree, "-o", drawn, "--settings", settings.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(colourAt(drawn, 40, 35), 0xff0000u);
}

} // namespace
} // namespace GyrHostTest

namespace GyrHostTest {
namespace {

// A barcode of sizes no picture can hold is refused as the document is formatted; the largest that is kept, its text
// included, is drawn quickly and without a complaint of the text library.
TEST_F(GyrCommand, ABarcodeIsDrawnOnlyWithinSizesItsPictureCanHold)
{
    std::string flow;
    for (const char* parameters :
         {"module=50pt", "module=1e9pt", "module=1e9pt;height=1e12pt", "module=inf", "height=1e38pt", "module=0pt"})
        flow += std::string("<fo:block><fo:external-graphic src=\"url(data:application/barcode;type=code128;") +
                parameters + ",ABC123)\"/></fo:block>";
    const fs::path input = write("barcodes.fo", document(flow));
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = run({input.string(), "-o", (folder / "barcodes.pdf").string()});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    std::size_t refused = 0;
    for (std::size_t at = outcome.errors.find("error 19206"); at != std::string::npos;
         at = outcome.errors.find("error 19206", at + 1))
        ++refused;
    EXPECT_EQ(refused, 5u) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Pango"), std::string::npos) << outcome.errors;
}

} // namespace
} // namespace GyrHostTest
