// One image as a document: the XSL-FO text that shows it, and its kind and size asked of the settings.
#include "GraphicFixture.h"
#include "graphic/QmGraphicImage.h"
#include "settings/QmSettings.h"

using namespace GyrEngine;
using namespace GyrEngine::testing;
using ZuCommonNS::ZuSizeT;
using ZuCommonNS::ZuUri;

namespace {

TEST(GraphicInfo, TheDocumentNamesTheImageEscaped)
{
    ZuPtr<QmSettings> settings(new QmSettings());
    const std::string fo = utf8(settings->makeGraphicFO(ZuUri(u"a&amp;b<c>\"d.png"), {100.0f, 50.0f}, false));
    // The URI's own escapes keep <, > and the quote out of it; the ampersand is escaped for the attribute.
    EXPECT_NE(fo.find(R"(src="a&amp;amp;b%3Cc%3E%22d.png")"), std::string::npos) << fo;
    // The 100 by 50 size passed in becomes the page size in points, written without decimals.
    EXPECT_NE(fo.find(R"(page-width="100pt" page-height="50pt")"), std::string::npos) << fo;
    const std::string barcode =
        utf8(settings->makeGraphicFO(ZuUri(u"data:application/barcode,1"), {100.0f, 50.0f}, true));
    // This call differs from the first in both the URI and the last argument, so the test does not
    // tell which of them brings these attributes.
    EXPECT_NE(barcode.find(R"(kzn:image-smoothing="false")"), std::string::npos);
    // The leading space makes the match start at an attribute's name; the value is left open.
    EXPECT_NE(barcode.find(" font-size=\""), std::string::npos);
}

TEST(GraphicInfo, KindAndSizeOfAnImage)
{
    ZuPtr<QmSettings> settings(new QmSettings());
    struct Case
    {
        std::string uri;
        int kind;
        float width, height;
    };
    // Only the viewBox gives numbers here: its height of 200 px times 72 / 96 is 150pt, while its
    // width of 300 is expected unconverted.
    const std::string percentSvg = "data:image/svg+xml;base64," +
                                   ZuCommonNS::ZuDataUri::encodeBase64(
                                       "<svg xmlns='http://www.w3.org/2000/svg' width='100%' viewBox='0 0 300 200'/>");
    const std::string emptySvg =
        "data:image/svg+xml;base64," +
        ZuCommonNS::ZuDataUri::encodeBase64("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>");
    // Asked of the settings, so the row with the zero-sized SVG holds whatever the default page
    // is.
    const float pageWidth = settings->getDefaultPageWidth(), pageHeight = settings->getDefaultPageHeight();
    // The row of ten million points expects a cap on the width alone: 100000 mm, about 283464.6pt.
    // The PNG measures at 96 dpi, 60 * 72 / 96 = 45, not at its recorded 300 dpi, which would give
    // 14.4.
    const Case cases[] = {
        {svgImage(100, 50), int(GyrGraphic::QmGraphicKind::SVG), 100, 50},
        {percentSvg, int(GyrGraphic::QmGraphicKind::SVG), 300, 150}, // the missing height is the viewBox in px
        {emptySvg, int(GyrGraphic::QmGraphicKind::SVG), pageWidth, pageHeight},
        {svgImage(1e7f, 50), int(GyrGraphic::QmGraphicKind::SVG), 100000 * 72 / 25.4f, 50},
        {pngImage(), int(GyrGraphic::QmGraphicKind::PNG), 45, 22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri.substr(0, 60));
        // Starts at a size no row expects, so a call that writes nothing fails the checks below.
        ZuSizeT<ZuLength> size{-1.0f, -1.0f};
        EXPECT_EQ(settings->getGraphicInfo(ZuUri(UnicodeString::fromUTF8(c.uri)), size, u"auto"), c.kind);
        EXPECT_NEAR(size.width, c.width, 0.5);
        EXPECT_NEAR(size.height, c.height, 0.5);
    }
    // An image that cannot be found gives kind 0 and leaves the caller's width as it was.
    ZuSizeT<ZuLength> untouched{7.0f, 8.0f};
    EXPECT_EQ(settings->getGraphicInfo(ZuUri(u"file:///nowhere/absent.png"), untouched, u"auto"), 0);
    EXPECT_FLOAT_EQ(untouched.width, 7.0f);
}

} // namespace
