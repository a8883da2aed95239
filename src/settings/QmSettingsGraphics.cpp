// The root's image loader, and one image shown as a document of its own.
#include "common/ZuColor.h"
#include "common/ZuDataUri.h"
#include "common/ZuNames.h"
#include "font/QmFontManager.h"
#include "graphic/GyrGraphicBarcode.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicSVG.h"
#include "graphics/GraphicParameters.h"
#include "settings/QmSettings.h"

#include <algorithm>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Makes text fit for an attribute in double quotes; an apostrophe can stay as it is there.
// `a?x=1&y=2` becomes `a?x=1&amp;y=2`. Surrogate pairs pass through unit by unit, unchanged.
UnicodeString escapedAttribute(const UnicodeString& text)
{
    UnicodeString out;
    for (int32_t i = 0; i < text.length(); ++i) {
        switch (const char16_t c = text[i]) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Falls back to 12 when the option yields NaN, zero or a negative length, so sizes derived from it
// are always positive.
ZuLength defaultFontSizeOf(const QmSettings& settings)
{
    const ZuLength size = settings.getDefaultFontSize().getLengthValue();
    return std::isnan(float(size)) || size <= 0.0f ? ZuLength(12.0f) : size;
}

} // namespace

ZuPtr<ZuRCObject> QmSettings::makeGraphicLoader(GyrFont::QmFontManager* fontManager)
{
    ZuPtr<GyrGraphic::QmGraphicLoader> loader(new GyrGraphic::QmGraphicLoader);
    loader->setFontManager(fontManager);
    return ZuPtr<ZuRCObject>(loader.get());
}

// Hands over this container's own manager without looking up the chain, so it is meant to run on
// the root. Without a loader it does nothing.
void QmSettings::giveFontManagerToGraphicLoader()
{
    if (auto* loader = zu_cast<GyrGraphic::QmGraphicLoader>(m_graphicLoader.get()))
        loader->setFontManager(m_fontManager.get());
}

// A loader held by a child is never looked at. The result can be null, which getGraphicInfo checks
// for.
GyrGraphic::QmGraphicLoader* QmSettings::getGraphicLoader() const
{
    return zu_cast<GyrGraphic::QmGraphicLoader>(getRoot()->m_graphicLoader.get());
}

// Calling this on a child changes the loader for the whole tree.
void QmSettings::setGraphicLoader(GyrGraphic::QmGraphicLoader* loader)
{
    QmSettings* root = getRoot();
    root->m_graphicLoader = loader ? ZuPtr<ZuRCObject>(loader) : makeGraphicLoader(root->m_fontManager.get());
    // Matters for a loader passed in, which may hold another font manager; a fresh one already has
    // the root's.
    root->giveFontManagerToGraphicLoader();
}

// The block has a zero font size so that its line adds no height to a graphic that already fills
// the page.
UnicodeString QmSettings::makeGraphicFO(const ZuUri& uri, ZuSizeT<ZuLength> pageSize, bool withFontSize) const
{
    UnicodeString fo(u"<?xml version=\"1.0\"?>"
                     u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:kzn=\"urn:gyr:extensions\">"
                     u"<fo:layout-master-set><fo:simple-page-master master-name=\"main\" page-width=\"");
    fo += ZuValue(pageSize.width).toString();
    fo += u"\" page-height=\"";
    fo += ZuValue(pageSize.height).toString();
    fo += u"\"><fo:region-body /></fo:simple-page-master></fo:layout-master-set>"
          u"<fo:page-sequence master-reference=\"main\"><fo:flow flow-name=\"xsl-region-body\">"
          u"<fo:block line-height=\"1\" font-size=\"0pt\" orphans=\"1\" widows=\"1\">"
          u"<fo:external-graphic width=\"100%\" content-width=\"scale-to-fit\" height=\"100%\" "
          u"content-height=\"scale-to-fit\"";
    // A barcode is drawn as sharp bars.
    if (uri.isDataScheme() && GyrGraphicBarcode::isBarcodeMediaType(ZuDataUri(uri).getMediaType()))
        fo += u" kzn:image-smoothing=\"false\"";
    // The graphic would otherwise inherit the block's 0pt, and sizes in the image given in em or
    // ex would come to nothing.
    if (withFontSize) {
        fo += u" font-size=\"";
        fo += ZuValue(defaultFontSizeOf(*this)).toString();
        fo += u'"';
    }
    fo += u" src=\"";
    // An unescaped ampersand in a query string would make the whole document malformed.
    fo += escapedAttribute(uri.toString());
    fo += u"\"/></fo:block></fo:flow></fo:page-sequence></fo:root>";
    return fo;
}

// On a return of 0 `size` is left as the caller passed it.
int QmSettings::getGraphicInfo(const ZuUri& uri, ZuSizeT<ZuLength>& size, const UnicodeString& contentType) const
{
    GyrGraphic::QmGraphicLoader* loader = getGraphicLoader();
    if (!loader)
        return 0;
    const ZuLength pageWidth = getDefaultPageWidth();
    const ZuLength pageHeight = getDefaultPageHeight();
    const ZuLength fontSize = defaultFontSizeOf(*this);
    // The ex is taken as half the font size, 6 for a size of 12, without asking a font.
    const ZuLength exSize = fontSize * 0.5f;
    const float pixel = getCssPixelSize();

    GyrGraphic::GYRParameters parameters;
    SettingsParameters storage;
    // The options go in first, so that the values assigned below win over them.
    fillFromSettings(*this, parameters, storage);
    parameters.contentType = contentType;
    parameters.width = pageWidth;
    parameters.height = pageHeight;
    parameters.fontSize = fontSize;
    parameters.exSize = exSize;
    parameters.pixelWidth = pixel;
    parameters.pixelHeight = pixel;
    parameters.referenceWidth = pageWidth;
    parameters.referenceHeight = pageHeight;
    parameters.color = ZuColor(name::black);
    parameters.backgroundColor = ZuColor(0xFFFFFFFFu);
    parameters.fontFamily = getDefaultFontFamily();
    parameters.fontWeight = 400;
    parameters.fontStyle = name::normal;
    parameters.language = getDefaultLanguage();
    // A lone image reads no external entity, whatever the options say.
    parameters.externalEntities = false;

    ZuPtr<GyrGraphic::QmGraphicImage> image;
    try {
        const ZuDataUri data(uri);
        image = data.isDataUri() && GyrGraphicBarcode::isBarcodeMediaType(data.getMediaType())
                    ? loader->makeBarcode(data, &parameters)
                    : loader->loadFromFile(uri.toString(), &parameters);
    } catch (const ZuError&) {
        // A load that throws ends up with the placeholder image and so leaves by the same exit as
        // a loader that returns the placeholder itself.
        image = loader->getBrokenImage(&parameters);
    }
    if (!image || image.get() == loader->getBrokenImage(&parameters))
        return 0;

    ZuLength width = image->getWidth(0, fontSize, exSize, pageWidth);
    ZuLength height = image->getHeight(0, fontSize, exSize, pageHeight);
    if (const auto* svg = zu_cast<GyrGraphic::QmGraphicSVG>(image.get())) {
        // A percentage of nothing: the viewBox gives the size.
        const ZuLength tolerance = ZuLength::tolerance();
        // A width of 100% would otherwise measure as the default page. With a viewBox 200 wide and
        // 100 high, the result is 200 by 100. Each side is decided separately, and an empty
        // viewBox changes nothing.
        if (svg->getWidthUnit() == ZuUnitType::percent && svg->getViewBox().getWidth() > tolerance)
            width = svg->getViewBox().getWidth();
        if (svg->getHeightUnit() == ZuUnitType::percent && svg->getViewBox().getHeight() > tolerance)
            height = svg->getViewBox().getHeight();
    }
    // The negated comparisons also catch NaN, which `<` would let through. One unusable side
    // replaces both: 300 by 0 becomes the full default page, not 300 by the page height.
    if (!(width >= ZuLength::tolerance()) || !(height >= ZuLength::tolerance()))
        width = pageWidth, height = pageHeight;
    // Caps each side at 100 metres, about 283465 points, independently of the other: 200 m by 50 m
    // comes out as 100 m by 50 m.
    const ZuLength largest(100000.0f, ZuUnitType::mm);
    size.width = std::min<float>(width, largest);
    size.height = std::min<float>(height, largest);
    return image->getKindCode();
}

} // namespace GyrEngine
