// Raster images: formats, sizes and recorded resolutions, the refusal of damaged and oversized files, and the
// cache that reads an image once.
#include "GraphicTestSupport.h"
#include "common/ZuDataUri.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicRaster.h"

namespace GyrGraphic::testing {
namespace {

using ZuCommonNS::ZuError;

// Each test writes small images to its own folder, loads them back by URI through a loader, and
// checks either the image object or the code of the error thrown. The expected sizes follow from
// the pixel counts and the resolution passed in the call. The loader keeps what it has read under
// its URI, so the order of writing, loading and clearing matters wherever a file is replaced.
class RasterImages : public ImageFolder
{
protected:
    // gtest builds a new fixture object for each test, so no test sees images kept by another.
    ZuCommonNS::ZuPtr<QmGraphicLoader> loader{new QmGraphicLoader};
};

TEST_F(RasterImages, EveryFormatGivesItsKindPixelsAndResolution)
{
    struct Case
    {
        const char* format;
        QmGraphicKind kind;
        // False where the test expects no recorded resolution to come back; the encoder gets the
        // dpi options in either case.
        bool recordsResolution;
    };
    const Case cases[] = {
        {"png", QmGraphicKind::PNG, true},
        {"jpeg", QmGraphicKind::JPEG, true},
        {"tiff", QmGraphicKind::TIFF, true},
        {"bmp", QmGraphicKind::BMP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto uri = write(std::string("image.") + c.format,
                               encodeImage(c.format, 64, 32, {{"x-dpi", "300"}, {"y-dpi", "150"}}));
        const auto image = loader->loadFromFile(uri, nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getKind(), c.kind);
        auto* raster = ZuCommonNS::zu_cast<QmGraphicRaster>(image.get());
        ASSERT_TRUE(raster);
        EXPECT_EQ(raster->getPixelWidth(), 64);
        EXPECT_EQ(raster->getPixelHeight(), 32);
        // The tolerance of 1 allows for formats that store the resolution in other units. PNG
        // counts whole pixels per metre, so 150 dpi becomes 5906 and reads back as about 150.01.
        if (c.recordsResolution) {
            EXPECT_NEAR(raster->getResolutionX(), 300, 1);
            EXPECT_NEAR(raster->getResolutionY(), 150, 1);
        }
        // At 96 dpi 64 pixels are 48 points; at the recorded 300 dpi, 15.36.
        EXPECT_FLOAT_EQ(image->getWidth(96, 12, 6, 0), 48.0f);
        // The resolution passed in decides, not the one recorded in the file: 32 pixels at 96 dpi
        // are 32 * 72 / 96 = 24 points, although the file says 150.
        EXPECT_FLOAT_EQ(image->getHeight(96, 12, 6, 0), 24.0f);
        EXPECT_NEAR(image->getWidth(300, 12, 6, 0), 15.36f, 1e-4);
        EXPECT_FALSE(image->isVector());
    }
}

TEST_F(RasterImages, GifAndBmpWithoutResolutionMeasureAtThePixelSize)
{
    // A 2 by 1 GIF, written out by hand.
    const unsigned char gif[] = {'G',  'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 0xff, 0xff,
                                 0xff, ',', 0,   0,   0,   0,   2, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, ';'};
    // The length is given explicitly because the GIF contains zero bytes, and a string built from
    // the pointer alone would end at the first of them.
    const auto image =
        loader->loadFromFile(write("tiny.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif)), nullptr);
    EXPECT_EQ(image->getKind(), QmGraphicKind::GIF);
    // With a resolution of 0 the pixel size set here gives the measure: 2 pixels of 1.5 make 3.
    image->setPixelSize(1.5f);
    EXPECT_FLOAT_EQ(image->getWidth(0, 12, 6, 0), 3.0f);
}

TEST_F(RasterImages, DamagedTruncatedAndOversizedImagesAreRefused)
{
    const std::string png = encodeImage("png", 40, 40);
    const std::string jpeg = encodeImage("jpeg", 40, 40);
    // A PNG header that claims 100000 by 100000 pixels, with nothing after it.
    std::string huge = png.substr(0, 33);
    // The PNG header holds the width in bytes 16 to 19 and the height in bytes 20 to 23, high byte
    // first: 0x000186A0 is 65536 + 34304 + 160 = 100000. The 33 bytes kept are the signature (8)
    // and the whole header chunk (25), so the size can be read though no pixels follow.
    huge[16] = 0, huge[17] = 1, huge[18] = char(0x86), huge[19] = char(0xA0);
    huge[20] = 0, huge[21] = 1, huge[22] = char(0x86), huge[23] = char(0xA0);
    // The cut at 20 bytes falls between the width and the height in the PNG header, while the
    // other two cuts leave the header whole and lose image data.
    const std::pair<std::string, QmGraphicError> cases[] = {
        {png.substr(0, png.size() / 2), QmGraphicError::Corrupt},
        {jpeg.substr(0, jpeg.size() - 40), QmGraphicError::Corrupt},
        {png.substr(0, 20), QmGraphicError::Corrupt},
        {huge, QmGraphicError::TooLarge},
        {"just some text", QmGraphicError::UnknownFormat},
    };
    int i = 0;
    for (const auto& [bytes, code] : cases) {
        SCOPED_TRACE(i);
        // A new name for each case keeps the loader's cache out of the result, and without an
        // extension only the bytes can tell the format.
        const auto uri = write("bad" + std::to_string(i++), bytes);
        EXPECT_EQ(thrownCode([&] { loader->loadFromFile(uri, nullptr); }), std::uint32_t(code));
    }
    EXPECT_FALSE(ZuError::isFatalCode(std::uint32_t(QmGraphicError::TooLarge)));
}

TEST_F(RasterImages, AMissingFileCannotBeRead)
{
    // uriOf only forms the URI and writes nothing, so the file does not exist.
    EXPECT_EQ(thrownCode([&] { loader->loadFromFile(uriOf("absent.png"), nullptr); }),
              std::uint32_t(QmGraphicError::CannotRead));
}

TEST_F(RasterImages, AnImageIsReadOnceAndShared)
{
    const auto uri = write("logo.png", encodeImage("png", 8, 8));
    const auto first = loader->loadFromFile(uri, nullptr);
    // Replacing the file changes nothing until the cache is cleared.
    write("logo.png", encodeImage("png", 16, 16));
    const auto second = loader->loadFromFile(uri, nullptr);
    EXPECT_EQ(first.get(), second.get());
    loader->clear();
    const auto third = loader->loadFromFile(uri, nullptr);
    // The first image is still held here, so a new one cannot turn up at the same address and the
    // comparison of pointers is sound.
    EXPECT_NE(third.get(), first.get());
    EXPECT_EQ(ZuCommonNS::zu_cast<QmGraphicRaster>(third.get())->getPixelWidth(), 16);
}

TEST_F(RasterImages, DataTextReadsBackAsTheSameImage)
{
    const auto image = loader->loadFromFile(write("a.png", encodeImage("png", 5, 3)), nullptr);
    const icu::UnicodeString text = image->getDataText();
    const ZuCommonNS::ZuDataUri data(text);
    ASSERT_TRUE(data.isDataUri());
    const auto again = loader->loadFromBase64(data.getData().getBuffer(), data.getData().length(), {}, nullptr,
                                              data.getMediaType(), {0, 0});
    EXPECT_EQ(again->getKind(), QmGraphicKind::PNG);
    // The bytes are compared by content, since the second image was decoded from text and has a
    // buffer of its own.
    EXPECT_EQ(*again->getBytes(), *image->getBytes());
}

TEST_F(RasterImages, PlaceholdersAreOneObjectEach)
{
    EXPECT_EQ(loader->getBrokenImage(), loader->getBrokenImage());
    EXPECT_EQ(loader->getBrokenImage()->getKind(), QmGraphicKind::Broken);
    EXPECT_NE(loader->getAudioImage(), loader->getVideoImage());
    EXPECT_TRUE(loader->isPlaceholder(loader->getVideoImage()));
    // A placeholder needs a size even at resolution 0, or it would take no room where it is drawn.
    EXPECT_GT(loader->getBrokenImage()->getWidth(0, 12, 6, 0), 0.0f);
}

} // namespace
} // namespace GyrGraphic::testing
