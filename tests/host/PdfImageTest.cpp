// Images in the PDF: an image shown on every page is embedded once.
#include "GyrCommand.h"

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
