// Graphic areas in their viewports: alignment, failures that fall back to the broken image, the file-access check,
// crops, PDF page ranges continued over copies of their object, barcodes and the alternative text.
#include "GraphicFixture.h"
#include "engine/Errors.h"
#include "graphic/QmGraphicError.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicPDF.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <cstring>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

std::uint32_t code(GyrGraphic::QmGraphicError error)
{
    return std::uint32_t(error);
}

TEST(GraphicAreas, AnImageIsAlignedInAWiderViewport)
{
    struct Case
    {
        const char* align;
        float start, end;
    };
    const Case cases[] = {{"center", 10, 10}, {"end", 20, 0}, {"start", 0, 20}, {"justify", 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        const auto f = formatGraphics(graphic(
            svgImage(100, 50), std::string(R"(inline-progression-dimension="120pt" text-align=")") + c.align + "\""));
        GraphicArea* area = f.graphic();
        ASSERT_TRUE(area);
        EXPECT_NEAR(f.viewport()->getIPDimRange().value, 120, 0.01);
        EXPECT_NEAR(area->getPosition(QmSide(QmSide_start)), c.start, 0.01);
        EXPECT_NEAR(area->getPosition(QmSide(QmSide_end)), c.end, 0.01);
    }
}

TEST(GraphicAreas, AnAutoViewportTakesTheImageSizeHoweverLarge)
{
    const auto f = formatGraphics(graphic(svgImage(250, 40)));
    ASSERT_TRUE(f.viewport());
    EXPECT_NEAR(f.viewport()->getIPDimRange().value, 250, 0.01);
    EXPECT_NEAR(f.viewport()->getBPDimRange().value, 40, 0.01);
    EXPECT_TRUE(f.errors.empty());
}

TEST(GraphicAreas, AnImageThatFailsIsReportedAndReplacedByTheBrokenImage)
{
    const std::string truncatedPng(pngImage(), std::strlen(pngImage()) - 40);
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"file:///nowhere/absent.png", code(GyrGraphic::QmGraphicError::CannotRead)},
        {truncatedPng, code(GyrGraphic::QmGraphicError::Corrupt)},
        {"data:application/mathml+xml,%3Cmath/%3E", code(GyrGraphic::QmGraphicError::Unsupported)},
    };
    for (const auto& [src, expected] : cases) {
        SCOPED_TRACE(src.substr(0, 40));
        const auto f = formatGraphics("Before " + graphic(src, R"(width="60pt" height="40pt")") + " after");
        GraphicArea* area = f.graphic();
        ASSERT_TRUE(area);
        EXPECT_TRUE(f.reported(expected));
        EXPECT_FALSE(area->hasNonBrokenGraphicImage());
        EXPECT_NEAR(f.viewport()->getIPDimRange().value, 60, 0.01); // the given size is kept
        EXPECT_EQ(f.pages.size(), 1u);
    }
}

TEST(GraphicAreas, AnImageThatFailsInNestedTablesIsReportedOncePerImage)
{
    // Each automatic table measures its cells by trial layouts before it lays them out, and so do the tables
    // around it: only the layout that stays says what failed.
    std::string content = graphic("file:///nowhere/deep.png") + graphic("file:///nowhere/other.png");
    for (int depth = 0; depth < 3; ++depth)
        content = "<fo:table table-layout=\"auto\"><fo:table-body><fo:table-row><fo:table-cell><fo:block>cell " +
                  content + "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    const auto f = formatGraphics(content);
    ASSERT_EQ(f.graphics().size(), 2u);
    for (const char* name : {"deep.png", "other.png"}) {
        SCOPED_TRACE(name);
        int reports = 0;
        for (const ZuError& error : f.errors)
            if (error.getCode() == code(GyrGraphic::QmGraphicError::CannotRead) &&
                error.getMessage().indexOf(UnicodeString::fromUTF8(name)) >= 0)
                ++reports;
        EXPECT_EQ(reports, 1);
    }
}

TEST(GraphicAreas, AGraphicThatNeverLoadedIsNotBroken)
{
    ZuPtr<AreaTree> tree(new AreaTree(nullptr));
    ZuPtr<Area> area = tree->createArea(name::Graphic, nullptr);
    auto* graphicArea = zu_cast<GraphicArea>(area.get());
    ASSERT_TRUE(graphicArea);
    EXPECT_TRUE(graphicArea->hasNonBrokenGraphicImage());
}

// Under descendant-or-self-files a file outside the document's folder is refused with 10788, also when the
// document's own configuration turns the option off.
class GraphicAccess : public GraphicFiles
{
};

TEST_F(GraphicAccess, AFileOutsideTheDocumentsFolderIsRefused)
{
    write("x.png", std::string());
    const std::string document = uriOf("doc/book.fo");
    for (const char* configuration :
         {"", R"(<fo:declarations><kzn:formatter-config><formatter-settings descendant-or-self-files="false"/>)"
              "</kzn:formatter-config></fo:declarations>"}) {
        SCOPED_TRACE(configuration);
        ZuPtr<QmSettings> host(new QmSettings());
        host->getFormatterSettings()->members().descendantOrSelfFiles = 1;
        ParsedFO parsed;
        parsed.formatter =
            ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, host.get(), false));
        std::string text = pageDocument("<fo:block>" + graphic("../x.png") + "</fo:block>");
        text.insert(text.find("</fo:layout-master-set>") + std::strlen("</fo:layout-master-set>"), configuration);
        parsed.source = std::make_unique<std::istringstream>(text);
        parsed.tree()->load(*parsed.source, UnicodeString::fromUTF8(document));
        parsed.tree()->getDocumentElement()->finishLoading();
        std::vector<ZuError> errors;
        formatPages(parsed, &errors);
        bool refused = false;
        for (const ZuError& error : errors)
            refused = refused || error.getCode() == std::uint32_t(QmEngineErrorCode::CannotAccessFile);
        EXPECT_TRUE(refused);
    }
}

// A kept image serves a later document of the same root settings only as that document could read it now: the image
// and every file it was made of pass the asking document's file-access check, or the image is made again under it.
// Each document here lies in its own folder under descendant-or-self-files; the first reads a picture whose parts lie
// above the second one's folder, or an image only the first one may read.
class KeptImageAccess : public GraphicFiles
{
protected:
    FormattedGraphics formatAt(QmSettings& host, const std::string& document, const std::string& content,
                               const std::string& configuration = "")
    {
        FormattedGraphics result;
        result.parsed.formatter =
            ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, &host, false));
        std::string text = pageDocument("<fo:block>" + content + "</fo:block>");
        text.insert(text.find("</fo:layout-master-set>") + std::strlen("</fo:layout-master-set>"), configuration);
        result.parsed.source = std::make_unique<std::istringstream>(text);
        result.parsed.tree()->load(*result.parsed.source, UnicodeString::fromUTF8(uriOf(document)));
        result.parsed.tree()->getDocumentElement()->finishLoading();
        result.pages = formatPages(result.parsed, &result.errors);
        return result;
    }
    static ZuPtr<QmSettings> hostSettings(int fileAccess, bool externalEntities)
    {
        ZuPtr<QmSettings> host(new QmSettings());
        host->getFormatterSettings()->members().descendantOrSelfFiles = fileAccess;
        host->getFormatterSettings()->members().externalEntity = externalEntities;
        return host;
    }
    static std::string bytesOf(const FormattedGraphics& formatted)
    {
        const GraphicArea* area = formatted.graphic();
        return area && area->getImage() ? *area->getImage()->getBytes() : std::string();
    }
};

TEST_F(KeptImageAccess, WhatAnSvgReadForOneDocumentIsNotShownToAnotherThatMayNotReadIt)
{
    write("top/secret.xml", "<rect id='secret-entity' width='5' height='5'/>");
    write("top/secret.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    write("top/sub/entity.svg", "<!DOCTYPE svg [<!ENTITY e SYSTEM '../secret.xml'>]>"
                                "<svg xmlns='http://www.w3.org/2000/svg' width='10pt' height='10pt'>&e;</svg>");
    write("top/sub/reference.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10pt' height='10pt'>"
                                   "<image width='5' height='5' href='../secret.svg'/></svg>");
    const std::string tightened = R"(<fo:declarations><kzn:formatter-config><formatter-settings )"
                                  R"(descendant-or-self-files="true"/></kzn:formatter-config></fo:declarations>)";
    // The file an href names is put inline as data.
    const char* inlined = "data:image/svg+xml;base64,";
    struct Case
    {
        const char* picture;
        const char* secret;
        int hostAccess;     // the root settings' file access
        const char* second; // the document that asks second, in a folder of its own
        const char* configuration;
    };
    const Case cases[] = {
        {"entity.svg", "secret-entity", 1, "top/sub/b.fo", ""},
        {"reference.svg", inlined, 1, "top/sub/b.fo", ""},
        // The root settings allow everything; the second document's own configuration limits it to its folder.
        {"entity.svg", "secret-entity", 0, "top/sub/b.fo", tightened.c_str()},
        {"reference.svg", inlined, 0, "top/sub/b.fo", tightened.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.configuration);
        const ZuPtr<QmSettings> host = hostSettings(c.hostAccess, true);
        const std::string source = graphic(uriOf(std::string("top/sub/") + c.picture));
        const FormattedGraphics first = formatAt(*host, "top/a.fo", source);
        EXPECT_NE(bytesOf(first).find(c.secret), std::string::npos);
        const FormattedGraphics second = formatAt(*host, c.second, source, c.configuration);
        ASSERT_TRUE(second.graphic());
        EXPECT_TRUE(second.graphic()->hasNonBrokenGraphicImage());
        EXPECT_EQ(bytesOf(second).find(c.secret), std::string::npos);
        // The first document asks again and is served as before.
        const FormattedGraphics again = formatAt(*host, "top/a.fo", source);
        EXPECT_NE(bytesOf(again).find(c.secret), std::string::npos);
    }
}

// An image that another document read is refused to one outside whose folder it lies, as if it had never been read.
TEST_F(KeptImageAccess, AKeptImageOutsideTheAskingDocumentsFolderIsRefusedAsIfNeverRead)
{
    const std::string png(pngImage());
    std::string bytes;
    ASSERT_TRUE(ZuCommonNS::ZuDataUri::decodeBase64(png.substr(png.find(',') + 1), bytes));
    const std::string source = graphic(write("a/picture.png", bytes));
    const auto refusals = [](const FormattedGraphics& formatted) {
        std::vector<std::uint32_t> codes;
        for (const ZuError& error : formatted.errors)
            codes.push_back(error.getCode());
        return codes;
    };
    const ZuPtr<QmSettings> fresh = hostSettings(1, false);
    const FormattedGraphics uncached = formatAt(*fresh, "b/doc.fo", source);
    ASSERT_TRUE(uncached.reported(std::uint32_t(QmEngineErrorCode::CannotAccessFile)));

    const ZuPtr<QmSettings> host = hostSettings(1, false);
    ASSERT_TRUE(formatAt(*host, "a/doc.fo", source).graphic()->hasNonBrokenGraphicImage());
    const FormattedGraphics refused = formatAt(*host, "b/doc.fo", source);
    ASSERT_TRUE(refused.graphic());
    EXPECT_FALSE(refused.graphic()->hasNonBrokenGraphicImage());
    EXPECT_EQ(refusals(refused), refusals(uncached));
}

TEST(GraphicAreas, ACropShowsPartOfTheImage)
{
    // rect(top, right, bottom, left), each edge moved inward from its side of a 100 by 50 image.
    const auto f = formatGraphics(graphic(svgImage(100, 50), R"x(kzn:crop="rect(10pt, 40pt, 10pt, 20pt)")x"));
    ASSERT_TRUE(f.graphic());
    EXPECT_NEAR(f.viewport()->getIPDimRange().value, 40, 0.01);
    EXPECT_NEAR(f.viewport()->getBPDimRange().value, 30, 0.01);
    EXPECT_NEAR(f.graphic()->getPosition(QmSide(QmSide_left)), -20, 0.01);
    EXPECT_NEAR(f.graphic()->getPosition(QmSide(QmSide_top)), -10, 0.01);
    // With a width the whole image scales so that the crop is that wide.
    const auto wide =
        formatGraphics(graphic(svgImage(100, 50), R"x(width="80pt" kzn:crop="rect(10pt, 40pt, 10pt, 20pt)")x"));
    EXPECT_NEAR(wide.viewport()->getIPDimRange().value, 80, 0.01);
    EXPECT_NEAR(wide.graphic()->getIPDimRange().value, 200, 0.01);
}

// Mended: a crop that keeps nothing divided by zero; it is taken as no crop.
TEST(GraphicAreas, AnEmptyCropIsNoCrop)
{
    const auto f =
        formatGraphics(graphic(svgImage(100, 50), R"x(width="80pt" kzn:crop="rect(10pt, 80pt, 10pt, 20pt)")x"));
    ASSERT_TRUE(f.graphic());
    EXPECT_TRUE(std::isfinite(f.graphic()->getIPDimRange().value));
    EXPECT_TRUE(f.graphic()->getTrait(fp::crop).getNameValue() != name::true_);
}

class EmbeddedPdf : public GraphicFiles
{
};

TEST_F(EmbeddedPdf, APageRangeGoesOnInCopiesOfItsObject)
{
    struct Case
    {
        const char* fragment;
        int pages;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"#page=2-4", 3, {2, 3}},     // the range ends at the last page
        {"#page=2", 5, {2, 3, 4, 5}}, // no end: to the last page
        {"", 3, {1}},                 // no page asked: one graphic
        {"#page=1-3", 1, {1}},        // one page only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        const std::string pdf = write("a" + std::to_string(c.pages) + ".pdf", pdfDocument(c.pages));
        const auto f = formatGraphics(graphic(pdf + c.fragment));
        std::vector<int> shown;
        for (GraphicArea* area : f.graphics())
            if (auto* image = zu_cast<GyrGraphic::QmGraphicPDF>(area->getImage()))
                shown.push_back(image->getPage());
        EXPECT_EQ(shown, c.shown);
        // Each area names the page it shows.
        if (shown.size() > 1) {
            EXPECT_NE(utf8(f.graphics()[0]->getTrait(fp::src).toString()).find("#page=2"), std::string::npos);
        }
    }
}

TEST(GraphicAreas, ABarcodeWidensWithItsData)
{
    auto width = [](const char* data) {
        const auto f = formatGraphics(graphic(std::string("data:application/barcode;type=code128,") + data));
        return f.graphic() ? float(f.graphic()->getIPDimRange().value) : 0.0f;
    };
    EXPECT_GT(width("ABCDEFGHIJKL"), width("AB") + 30);
}

TEST(GraphicAreas, TheAlternativeTextTakesTheGraphicsPlace)
{
    struct Case
    {
        const char* src;
        const char* mode;
        bool graphicKept;
    };
    const Case cases[] = {
        {"file:///nowhere/absent.png", "true", false},
        {nullptr, "true", true},
        {nullptr, "always", false},
        {nullptr, "false", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string src = c.src ? c.src : svgImage(20, 10);
        const auto f = formatGraphics(
            graphic(src, std::string(R"(kzn:alternative-text="Picture" kzn:display-alttext=")") + c.mode + "\""));
        EXPECT_EQ(f.graphic() != nullptr, c.graphicKept);
    }
}

} // namespace

namespace {

TEST(GraphicAreas, AQuotedUrlNamesTheSameImage)
{
    const auto quoted = formatGraphics(graphic("'" + svgImage(30, 20) + "'"));
    ASSERT_TRUE(quoted.graphic());
    EXPECT_TRUE(quoted.errors.empty());
    EXPECT_NEAR(quoted.graphic()->getIPDimRange().value, 30, 0.01);
}

} // namespace

namespace {

class BarcodeOutput : public GraphicFiles
{
};

// No file is written where a document's options say: the barcode output folder is only kept for the host.
TEST_F(BarcodeOutput, NoFileIsWrittenForABarcode)
{
    write("out/keep", "");
    ZuPtr<QmSettings> host(new QmSettings());
    host->getFormatterSettings()->members().barcodeOutputDir = UnicodeString::fromUTF8(uriOf("out/"));
    ParsedFO parsed;
    parsed.formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, host.get(), false));
    const std::string text = pageDocument("<fo:block>" + graphic("data:application/barcode,12345") + "</fo:block>");
    parsed.source = std::make_unique<std::istringstream>(text);
    parsed.tree()->load(*parsed.source, UnicodeString::fromUTF8(uriOf("doc.fo")));
    parsed.tree()->getDocumentElement()->finishLoading();
    std::vector<ZuError> errors;
    formatPages(parsed, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(
                                utf8(ZuUri(UnicodeString::fromUTF8(uriOf("out/"))).getLocalPath()))),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace

namespace {

class VideoImages : public GraphicFiles
{
};

TEST_F(VideoImages, AVideoGetsItsPosterAndIsNoBackground)
{
    const std::string clip = write("clip.mp4", "not really a film");
    struct Case
    {
        const char* poster;
        bool placeholder;
        bool none;
    };
    const Case cases[] = {{"auto", true, false}, {"none", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poster);
        const auto f = formatGraphics(graphic(clip, std::string("kzn:poster-image=\"") + c.poster + "\""));
        ASSERT_TRUE(f.graphic());
        auto* loader = GraphicImageLoader::rootLoader(f.graphic());
        EXPECT_EQ(f.graphic()->getPoster() == loader->getVideoImage(), c.placeholder);
        EXPECT_EQ(f.graphic()->getPoster() == nullptr, c.none);
    }
    const auto background = formatGraphics("</fo:block><fo:block background-image=\"url(" + clip + ")\">text");
    EXPECT_TRUE(background.reported(std::uint32_t(GyrGraphic::QmGraphicError::MultimediaNotAllowed)));
}

} // namespace
