// SVG, PDF pages, barcodes and the formats that are known but not drawn.
#include "GraphicTestSupport.h"
#include "TinyServer.h"
#include "common/ZuDataUri.h"
#include "common/ZuFileGate.h"
#include "graphic/GYRParameters.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicPDF.h"
#include "graphic/QmGraphicSVG.h"

#include <regex>

namespace GyrGraphic::testing {
namespace {

using namespace ZuCommonNS;

// SVG, PDF and barcode images are made from files, streams, data URIs and a local server, then
// checked by their size in points, their bytes and their recorded warnings. Several tests run the
// same request twice under different file-access limits or parameters. Whether the loader answers
// with the same object or a new one shows what its cache takes into account. A file-access scope
// applies until its object is destroyed, so the place where it is declared decides which loads it
// limits.
class VectorImages : public ImageFolder
{
protected:
    ZuPtr<QmGraphicLoader> loader{new QmGraphicLoader};
};

std::string svg(const std::string& attributes, const std::string& body = "")
{
    // Both namespaces are declared so that a body may use either href or xlink:href; an undeclared
    // prefix would make the XML ill-formed.
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' " + attributes + ">" +
           body + "</svg>";
}

TEST_F(VectorImages, SvgSizesFollowTheirUnitsAndViewBox)
{
    struct Case
    {
        std::string attributes;
        float width, height;
    };
    // Lengths come out in points, and a px is 72 / 96 = 0.75 of one: 60 becomes 45. With only a
    // width of 80pt, the 40 to 20 viewBox gives a height of 80 * 20 / 40 = 40. The em and the
    // percentage take their bases from the arguments of the calls below: 2 * 12 = 24 and 50% of
    // 100 = 50.
    const Case cases[] = {
        {"width='48pt' height='24pt' viewBox='0 0 4 2'", 48, 24},
        {"width='2in' height='1cm'", 144, 72 / 2.54f},
        {"width='60' height='30'", 45, 22.5f},        // px at 96 dpi
        {"viewBox='0 0 40 20'", 30, 15},              // the viewBox in px
        {"width='80pt' viewBox='0 0 40 20'", 80, 40}, // the ratio of the viewBox
        {"width='2em' height='50%'", 24, 50},         // font size 12, reference 100
        {"", 225, 112.5f},                            // 300 by 150 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::istringstream in(svg(c.attributes));
        // A stream has no file name, so the kind has to be found from the content.
        const auto image = loader->loadFromTempStream(in, nullptr);
        EXPECT_EQ(image->getKind(), QmGraphicKind::SVG);
        EXPECT_NEAR(image->getWidth(96, 12, 6, 100), c.width, 1e-3);
        EXPECT_NEAR(image->getHeight(96, 12, 6, 100), c.height, 1e-3);
    }
    // A percentage is kept as a unit and an absent height is flagged, so the caller can still work
    // out both sides once it knows the space available.
    std::istringstream in(svg("width='100%' viewBox='0 0 300 200'"));
    const auto image = loader->loadFromTempStream(in, nullptr);
    const auto* svgImage = zu_cast<QmGraphicSVG>(image.get());
    EXPECT_EQ(svgImage->getWidthUnit(), ZuUnitType::percent);
    EXPECT_TRUE(svgImage->isMissingHeight());
    EXPECT_FLOAT_EQ(svgImage->getViewBox().getWidth(), 300);
}

TEST_F(VectorImages, MalformedSvgIsRefused)
{
    // The first text ends inside a tag. The second is well-formed and in the SVG namespace, but
    // its root element is not svg.
    for (const char* text :
         {"<svg xmlns='http://www.w3.org/2000/svg'><rect", "<html xmlns='http://www.w3.org/2000/svg'/>"}) {
        std::istringstream in(text);
        EXPECT_EQ(thrownCode([&] { loader->loadFromTempStream(in, nullptr); }), std::uint32_t(QmGraphicError::Corrupt))
            << text;
    }
}

// What an SVG refers to passes the same file-access check as the SVG itself: inside the document's folder it is
// made inline, outside it is left out with a warning, and the drawn bytes name no file at all.
TEST_F(VectorImages, ReferencesPassTheFileAccessCheck)
{
    // The two images differ in place only: one lies beside the SVG, the other one folder above it,
    // outside the folder the scope below allows.
    write("outside.png", encodeImage("png", 4, 4));
    write("doc/inside.png", encodeImage("png", 4, 4));
    const auto uri = write("doc/picture.svg",
                           svg("width='10pt' height='10pt'", "<image width='5' height='5' xlink:href='inside.png'/>"
                                                             "<image width='5' height='5' href='../outside.png'/>"
                                                             "<use href='#a'/>"));
    // The limit is the folder of main.fo, which is never written: only its URI is needed to name
    // the folder. The scope must stand before the load, as the references are checked while the
    // image is made.
    const ZuFileGate::Scope scope(ZuFileAccess(ZuFileAccessMode::DescendantOrSelf, ZuUri(uriOf("doc/main.fo"))));
    const auto image = loader->loadFromFile(uri, nullptr);
    const std::string& bytes = *image->getBytes();
    EXPECT_NE(bytes.find("data:image/png;base64,"), std::string::npos);
    EXPECT_EQ(bytes.find("inside.png"), std::string::npos);
    EXPECT_EQ(bytes.find("outside.png"), std::string::npos);
    // A reference to a fragment of the picture itself reads no file, so it stays as written and
    // gives no warning.
    EXPECT_NE(bytes.find("#a"), std::string::npos);
    // The refusal is recorded on the image instead of thrown: the picture loads, and its one
    // warning belongs to the outside image.
    ASSERT_EQ(image->getErrors().size(), 1u);
    EXPECT_EQ(image->getErrors()[0].getCode(), std::uint32_t(QmGraphicError::ReferenceRefused));
}

// External entities come in only when the options let them (else the reference leaves the image undrawable), and
// then through the same file-access check: a refused one is left out. The drawn bytes name no file.
TEST_F(VectorImages, ExternalEntitiesAreReadOnlyWhenAllowedAndPassTheFileAccessCheck)
{
    write("doc/shape.xml", "<rect id='inside' width='5' height='5'/>");
    write("secret.xml", "<rect id='outside' width='5' height='5'/>");
    // Each picture declares one external entity and uses it as its whole body. The file name is
    // relative to the SVG, so "../secret.xml" leads out of the doc folder.
    const auto picture = [&](const std::string& name, const std::string& file) {
        return write("doc/" + name,
                     "<!DOCTYPE svg [<!ENTITY e SYSTEM '" + file + "'>]>" + svg("width='10pt' height='10pt'", "&e;"));
    };
    const auto inside = picture("inside.svg", "shape.xml");
    const auto outside = picture("outside.svg", "../secret.xml");
    const ZuFileGate::Scope scope(ZuFileAccess(ZuFileAccessMode::DescendantOrSelf, ZuUri(uriOf("doc/main.fo"))));
    const auto load = [&](const icu::UnicodeString& uri, bool allowed) {
        GYRParameters parameters;
        parameters.externalEntities = allowed;
        // A new loader for each call starts with an empty cache, so the refused load of inside.svg
        // cannot be affected by the allowed one before it.
        const ZuPtr<QmGraphicLoader> fresh(new QmGraphicLoader);
        return fresh->loadFromFile(uri, &parameters);
    };
    const auto allowed = load(inside, true);
    const std::string& bytes = *allowed->getBytes();
    // "inside" is the id of the rectangle in shape.xml, so finding it shows that the entity's text
    // went in; the next check shows that its declaration did not stay behind.
    EXPECT_NE(bytes.find("inside"), std::string::npos);
    EXPECT_EQ(bytes.find("ENTITY"), std::string::npos);
    const auto corrupt = std::uint32_t(QmGraphicError::Corrupt);
    EXPECT_EQ(thrownCode([&] { load(inside, false); }), corrupt);
    // The option is on here, so it is the file check that stops the read. The picture still loads,
    // only without the entity's text, whereas with the option off the load throws.
    EXPECT_EQ(load(outside, true)->getBytes()->find("outside"), std::string::npos);
    EXPECT_FALSE(GYRParameters().externalEntities);
}

// A kept image serves a request only where it would be made the same: under limits that refuse a file it was made of
// it is made again (here without the reference, with the warning), a request without external entities does not get
// the image their text went into, and a PDF's other page under limits that refuse the PDF is refused. Where the limits
// give the same verdicts, the kept object itself serves.
TEST_F(VectorImages, AKeptImageServesOnlyRequestsThatWouldMakeItTheSame)
{
    write("outside.png", encodeImage("png", 4, 4));
    write("doc/shape.xml", "<rect id='entity' width='5' height='5'/>");
    const auto referring = write(
        "doc/referring.svg", svg("width='10pt' height='10pt'", "<image width='5' height='5' href='../outside.png'/>"));
    const auto entity = write("doc/entity.svg", "<!DOCTYPE svg [<!ENTITY e SYSTEM 'shape.xml'>]>" +
                                                    svg("width='10pt' height='10pt'", "&e;"));
    const auto pdf = write("three.pdf", makePdf(3, 200, 100));
    const ZuFileAccess folder(ZuFileAccessMode::DescendantOrSelf, ZuUri(uriOf("doc/main.fo")));
    // A PNG made inline tells the two versions apart: it is present when outside.png could be read
    // and absent when it was refused.
    const auto inlined = [](const ZuPtr<QmGraphicImage>& image) {
        return image->getBytes()->find("data:image/png;base64,") != std::string::npos;
    };

    // No scope is set yet, so the reference to the parent folder is followed and the image is kept
    // in that form.
    const auto unrestricted = loader->loadFromFile(referring, nullptr);
    EXPECT_TRUE(inlined(unrestricted));
    EXPECT_EQ(loader->loadFromFile(referring, nullptr).get(), unrestricted.get());
    {
        // The scope ends with this block, so the load after it runs without limits again.
        const ZuFileGate::Scope scope(folder);
        const auto limited = loader->loadFromFile(referring, nullptr);
        EXPECT_FALSE(inlined(limited));
        ASSERT_EQ(limited->getErrors().size(), 1u);
        EXPECT_EQ(limited->getErrors()[0].getCode(), std::uint32_t(QmGraphicError::ReferenceRefused));
        // The restricted version is kept as well, and the same limits get it back without another
        // load.
        EXPECT_EQ(loader->loadFromFile(referring, nullptr).get(), limited.get());
    }
    // Making the restricted version did not replace the first one: both are kept for the same URI,
    // and the limits in force choose between them.
    EXPECT_EQ(loader->loadFromFile(referring, nullptr).get(), unrestricted.get());

    GYRParameters entities;
    entities.externalEntities = true;
    // The allowed request comes first on purpose. It leaves an image in the cache that the next
    // request, without external entities, must not receive.
    EXPECT_NE(loader->loadFromFile(entity, &entities)->getBytes()->find("entity"), std::string::npos);
    EXPECT_EQ(thrownCode([&] { loader->loadFromFile(entity, nullptr); }), std::uint32_t(QmGraphicError::Corrupt));

    // Page 1 is loaded without limits, so the bytes of the PDF are already held when page 2 is
    // asked for. The file lies above the doc folder, and page 2 must be refused even though
    // nothing would have to be read again.
    loader->loadFromFile(pdf + u"#page=1", nullptr);
    const ZuFileGate::Scope scope(folder);
    EXPECT_EQ(thrownCode([&] { loader->loadFromFile(pdf + u"#page=2", nullptr); }),
              std::uint32_t(QmGraphicError::CannotRead));
}

// An image fetched with certificate errors ignored serves no request that checks them: that one fetches it again,
// while a checked image serves both kinds of request. The other pages of a PDF so fetched share its bytes only with
// requests that ignore certificate errors too.
TEST_F(VectorImages, AnImageFetchedWithoutItsCertificateCheckedServesNoRequestThatChecksIt)
{
    const std::string png = encodeImage("png", 4, 4);
    const std::string pdf = makePdf(3, 200, 100);
    using ZuCommonNS::testing::TinyServer;
    // The handler captures both byte strings by reference, so they are declared before the server
    // and outlive it. A fragment such as "#page=2" is not part of an HTTP request, so all pages of
    // the PDF arrive under the one path.
    TinyServer server(
        [&](const std::string& path) { return TinyServer::reply("200 OK", "", path == "/three.pdf" ? pdf : png); });
    GYRParameters ignoring, checking;
    ignoring.ignoreCertificateErrors = true;
    // Counts the requests that one load sends to the server; 0 means that the loader answered from
    // what it had kept.
    const auto fetchesFor = [&](const char* path, const GYRParameters& parameters) {
        const int before = server.requests();
        loader->loadFromFile(server.url(path), &parameters);
        return server.requests() - before;
    };

    const auto unchecked = loader->loadFromFile(server.url("/unchecked.png"), &ignoring);
    EXPECT_EQ(loader->loadFromFile(server.url("/unchecked.png"), &ignoring).get(), unchecked.get());
    const auto checked = loader->loadFromFile(server.url("/unchecked.png"), &checking);
    EXPECT_NE(checked.get(), unchecked.get());
    // Three loads, two requests: the repeated ignoring one was served from the cache, and the
    // checking one went to the server.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(loader->loadFromFile(server.url("/unchecked.png"), &checking).get(), checked.get());
    EXPECT_EQ(fetchesFor("/unchecked.png", ignoring), 0);

    // The reverse order of the case above: an image fetched with checking on is good enough for a
    // request that ignores errors, so the second load sends nothing.
    EXPECT_EQ(fetchesFor("/checked.png", checking), 1);
    EXPECT_EQ(fetchesFor("/checked.png", ignoring), 0);

    EXPECT_EQ(fetchesFor("/three.pdf#page=1", ignoring), 1);
    EXPECT_EQ(fetchesFor("/three.pdf#page=2", ignoring), 0);
    // Page 2 used the bytes already fetched, but this request checks certificates and those bytes
    // came without a check, so the PDF is fetched once more.
    EXPECT_EQ(fetchesFor("/three.pdf#page=3", checking), 1);
}

TEST_F(VectorImages, PdfPagesShareTheirDocumentAndKeepTheRangeEnd)
{
    const auto uri = write("three.pdf", makePdf(3, 200, 100));
    // The range runs past the last page, 4 of 3. The image stands for the first page of the range
    // and still remembers the end as written.
    const auto first = loader->loadFromFile(uri + u"#page=2-4", nullptr);
    const auto* pdf = zu_cast<QmGraphicPDF>(first.get());
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->getPage(), 2);
    EXPECT_EQ(pdf->getPageCount(), 3);
    EXPECT_FLOAT_EQ(first->getWidth(0, 12, 6, 0), 200);
    EXPECT_FLOAT_EQ(first->getHeight(0, 12, 6, 0), 100);

    // Steps to the next page of the document already open. The fragment moves its start and keeps
    // its end, "page=2-4" becoming "page=3-4", and the byte buffer is the same object, not a copy.
    const auto next = loader->makePDFImage(pdf, 3, nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(zu_cast<QmGraphicPDF>(next.get())->getPage(), 3);
    EXPECT_EQ(next->getFragment(), u"page=3-4");
    EXPECT_EQ(next->getBytes().get(), first->getBytes().get());
    // Past the last page makePDFImage answers null, which lets a caller walk the pages until there
    // are no more; loadFromFile throws for a page that does not exist.
    EXPECT_FALSE(loader->makePDFImage(pdf, 4, nullptr));
    EXPECT_EQ(thrownCode([&] { loader->loadFromFile(uri + u"#page=9", nullptr); }),
              std::uint32_t(QmGraphicError::NoSuchPage));
    // The data text carries the page, and reads back as that page.
    const ZuDataUri data(next->getDataText());
    const auto back = loader->loadFromBase64(data.getData().getBuffer(), data.getData().length(), {}, nullptr,
                                             data.getMediaType(), data.getPageNumber());
    EXPECT_EQ(zu_cast<QmGraphicPDF>(back.get())->getPage(), 3);
}

TEST_F(VectorImages, ABarcodeWidensWithItsData)
{
    auto width = [&](const char* uri) { return loader->makeBarcode(ZuDataUri(uri), nullptr)->getWidth(0, 12, 6, 0); };
    const float shortCode = width("data:application/barcode;type=code128,AB");
    const float longCode = width("data:application/barcode;type=code128,ABCDEFGHIJ");
    // Code 128 spends 11 modules on a letter, so eight more letters add 88 modules. The margin of
    // 20 points asks for clear growth without fixing the default module width.
    EXPECT_GT(longCode, shortCode + 20);
    // One module is 1pt here: the width is a whole number of modules.
    const float modules = width("data:application/barcode;type=code128;module=1pt,AB");
    EXPECT_FLOAT_EQ(modules, std::round(modules));
    // This one goes through loadFromFile and the other media type, x-barcode, so both ways to a
    // barcode are covered. A QR code is square, hence the equal sides.
    const auto qr = loader->loadFromFile(u"data:application/x-barcode;type=qrcode;module=1mm,hello", nullptr);
    EXPECT_EQ(qr->getKind(), QmGraphicKind::Barcode);
    EXPECT_NEAR(qr->getWidth(0, 12, 6, 0), qr->getHeight(0, 12, 6, 0), 1e-3);
    // In turn: an unknown type, letters in a code that takes digits, a module that is no length,
    // and no data at all.
    for (const char* bad : {"data:application/barcode;type=nosuch,1", "data:application/barcode;type=ean13,letters",
                            "data:application/barcode;module=wide,1", "data:application/barcode,"}) {
        EXPECT_EQ(thrownCode([&] { loader->makeBarcode(ZuDataUri(bad), nullptr); }),
                  std::uint32_t(QmGraphicError::InvalidBarcode))
            << bad;
    }
}

TEST_F(VectorImages, ABarcodeOfSizesNoPictureCanHoldIsRefused)
{
    // Zero, negative, non-finite and huge sizes are refused; the largest that are kept give a bounded picture.
    const struct
    {
        // Put between the type and the data of the URI, so one entry can set several parameters
        // separated by semicolons.
        const char* parameters;
        bool refused;
    } cases[] = {
        {"module=0pt", true},
        {"module=-1pt", true},
        {"module=nan", true},
        {"module=inf", true},
        {"module=1e9pt", true},
        {"module=51pt", true},
        {"module=1e40pt", true},
        {"height=0mm", true},
        {"height=-3pt", true},
        {"height=inf", true},
        {"height=1e12pt", true},
        {"module=1pt;height=1e30pt", true},
        {"quiet=99999999999999", true},
        {"module=50pt;height=99990pt", true},
        {"module=50pt", false},
        {"module=1pt;height=1999pt", false},
        {"module=0.001pt;height=1pt", false},
    };
    // Some entries mark a border: a module of 50pt is kept and 51pt refused, and that same 50pt is
    // refused together with a height of 99990pt. 1e40 lies above the largest float, about 3.4e38,
    // while 1e9 and 1e30 fit in one, so numbers that overflow and numbers that are merely huge are
    // both tried.
    for (const auto& [parameters, refused] : cases) {
        const ZuDataUri uri(icu::UnicodeString::fromUTF8(std::string("data:application/barcode;type=code128;") +
                                                         parameters + ",ABC123"));
        if (refused) {
            EXPECT_EQ(thrownCode([&] { loader->makeBarcode(uri, nullptr); }),
                      std::uint32_t(QmGraphicError::InvalidBarcode))
                << parameters;
            // A refused barcode has no image to measure.
            continue;
        }
        const auto image = loader->makeBarcode(uri, nullptr);
        ASSERT_TRUE(image) << parameters;
        // The two bounds also rule out values that are not finite: a comparison with NaN is false,
        // and infinity exceeds 1e5.
        for (const float side : {image->getWidth(0, 12, 6, 0), image->getHeight(0, 12, 6, 0)})
            EXPECT_TRUE(side > 0 && side <= 1e5f) << parameters << ": " << side;
    }
}

TEST_F(VectorImages, TheBarsOfABarcodeAreAsHighAsAsked)
{
    // Bars of a small module stand over a thousand modules high: their height keeps its digits.
    const struct
    {
        const char* parameters;
        float module, height;
    } cases[] = {
        {"module=0.1pt;height=123.456pt", 0.1f, 123.456f},
        {"module=0.05pt;height=99.99pt", 0.05f, 99.99f},
        {"module=1pt;height=1234.5pt", 1.0f, 1234.5f},
        {"module=1pt;height=20pt", 1.0f, 20.0f},
    };
    // Captures the height of each bar. The pattern depends on the order of the attributes and on
    // the single quotes, so it has to change together with the way the bars are written.
    const std::regex bar("<rect x='[^']*' y='[^']*' width='[^']*' height='([^']*)'");
    for (const auto& [parameters, module, height] : cases) {
        // Without the text line the picture is exactly as high as its bars, which the last check
        // of the loop relies on.
        const ZuDataUri uri(icu::UnicodeString::fromUTF8(std::string("data:application/barcode;type=code128;") +
                                                         parameters + ";text=no,AB12"));
        const auto image = loader->makeBarcode(uri, nullptr);
        ASSERT_TRUE(image) << parameters;
        const std::string& picture = *image->getBytes();
        int bars = 0;
        // The heights in the picture count modules, so each is multiplied by the module to get
        // points: 123.456pt at 0.1pt is 1234.56 modules. Rounded to 1235 it would give 123.5pt,
        // 0.044 off and far beyond the tolerance of 0.001.
        for (auto it = std::sregex_iterator(picture.begin(), picture.end(), bar); it != std::sregex_iterator();
             ++it, ++bars)
            EXPECT_NEAR(std::stof((*it)[1]) * module, height, 1e-3f) << parameters << ": " << (*it)[1];
        // Without this count the test would pass if the pattern matched no bar at all.
        EXPECT_GT(bars, 5) << parameters;
        EXPECT_NEAR(image->getHeight(0, 12, 6, 0), height, 1e-3f) << parameters;
    }
}

TEST_F(VectorImages, ABarcodeIsKeptByItsDataAndItsFont)
{
    // One URI serves both requests, so only the font family in the parameters can tell the two
    // pictures apart.
    const ZuDataUri uri("data:application/barcode;type=code128,AB-12");
    GYRParameters serif, mono;
    serif.fontFamily = u"serif";
    mono.fontFamily = u"monospace";
    const auto first = loader->makeBarcode(uri, &serif);
    const auto other = loader->makeBarcode(uri, &mono);
    ASSERT_TRUE(first && other);
    EXPECT_NE(first.get(), other.get());
    // The font is written into the picture itself, so a picture kept by its data alone would show
    // the wrong font to the second caller.
    EXPECT_NE(first->getBytes()->find("font-family='serif'"), std::string::npos);
    EXPECT_NE(other->getBytes()->find("font-family='monospace'"), std::string::npos);
    // The same data in the same font is the picture already made.
    EXPECT_EQ(loader->makeBarcode(uri, &serif).get(), first.get());
}

TEST_F(VectorImages, MathMlCgmAndEpsAreKnownButUnsupported)
{
    // Each file has both the extension and the opening text of its format. Unsupported, in
    // contrast to UnknownFormat, says that the format was recognised.
    const std::pair<std::string, std::string> cases[] = {
        {"f.mml", "<math xmlns='http://www.w3.org/1998/Math/MathML'><mi>x</mi></math>"},
        {"f.eps", "%!PS-Adobe-3.0 EPSF-3.0\n"},
        {"f.cgm", "BEGMF 'x';"},
    };
    for (const auto& [name, bytes] : cases) {
        const auto path = write(name, bytes);
        EXPECT_EQ(thrownCode([&] { loader->loadFromFile(path, nullptr); }), std::uint32_t(QmGraphicError::Unsupported))
            << name;
    }
}

TEST_F(VectorImages, MultimediaTypesGiveObjectsWithoutSize)
{
    // The content is plain text, so the kind can only come from the name of the file.
    const auto video = loader->loadFromFile(write("clip.mp4", "not really a film"), nullptr);
    EXPECT_EQ(video->getKind(), QmGraphicKind::Video);
    EXPECT_TRUE(video->isMultimedia());
    // With no size to be had from the file, a caller has to ask canMeasure before it relies on a
    // width or height.
    EXPECT_FALSE(video->canMeasure());
}

} // namespace
} // namespace GyrGraphic::testing
