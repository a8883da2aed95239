// Image loading: the source, its URI, the parameter record, the way the image library is asked, the failures, and
// what is written back into the area. The sizes are GraphicImageSizing.cpp.
#include "graphics/GraphicImageLoader.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "common/ZuChar.h"
#include "common/ZuDataUri.h"
#include "common/ZuMemStream.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "common/ZuTokenizer.h"
#include "common/ZuTreeIterator.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "font/QmFont.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "fotree/elements/FOExternalGraphic.h"
#include "graphic/GyrGraphicBarcode.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicPDF.h"
#include "graphic/QmGraphicRaster.h"
#include "graphic/QmGraphicSVG.h"
#include "graphics/GraphicArea.h"
#include "graphics/GraphicViewportArea.h"
#include "graphics/ImageLoad.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmBackground.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <cmath>
#include <iterator>
#include <sstream>

namespace GyrEngine {

using namespace ZuCommonNS;
using GyrGraphic::QmGraphicImage;
using GyrGraphic::QmGraphicKind;

namespace {

bool isNone(const UnicodeString& text)
{
    return text == u"none";
}

// The namespace a prefix is bound to at `node`, from the declarations on it and its ancestors.
UnicodeString lookupNamespace(const ZuNode* node, const UnicodeString& prefix)
{
    // A prefix that yields no name cannot have been declared, so the walk up the tree is skipped.
    const ZuName local = ZuName::find(prefix);
    if (local.isEmpty())
        return {};
    for (; node; node = node->getParentNode())
        if (const auto* element = zu_cast<ZuElement>(node)) {
            // The nearest declaration wins. One with an empty value is not null, so it ends the
            // search too and the result is an empty string, which readContentType treats as
            // unbound.
            const ZuValue& declared = element->getAttributeValueNS(name::ns_xmlns, local);
            if (!declared.isNull())
                return declared.toString();
        }
    return {};
}

const char16_t s_namespacePrefix[] = u"namespace-prefix:";

// The element whose source position a report about `object`'s image names: a generated object, a ::marker showing
// its list-style-image or a ::before its image, has no position of its own and names the element it was made for.
const ZuElement* reportedElement(const FObject* object)
{
    for (const ZuNode* node = object; node; node = node->getParentNode())
        if (const auto* element = zu_cast<ZuElement>(node); element && element->getSourceLineNumber() > 0)
            return element;
    // Reached when no element on the way up has a source line; load then reports whatever position
    // the object gives, or 0 if there is no object.
    return object;
}

} // namespace

// Null as soon as the area, its settings or the loader is missing; callers test for that before
// they use it.
GyrGraphic::QmGraphicLoader* GraphicImageLoader::rootLoader(const Area* area)
{
    const QmSettings* settings = area ? area->getSettings() : nullptr;
    return settings ? settings->getGraphicLoader() : nullptr;
}

// Resets its own result members first, so one loader can serve several loads without sizes left
// from the last. The work is done by an ImageLoad, which writes sizes and scales back into this
// object. A null area gives null, with the results at their defaults.
ZuPtr<ZuRCObject> GraphicImageLoader::loadGraphicImage(Area* area, ZuName source, int layer)
{
    *this = GraphicImageLoader();
    if (!area)
        return nullptr;
    ImageLoad call(*this, area, source, layer);
    return ZuPtr<ZuRCObject>(call.run().get());
}

// Holds the loader by reference, not by copy, so the loader must outlive this object, as it does
// in loadGraphicImage.
ImageLoad::ImageLoad(GraphicImageLoader& result, Area* area, ZuName source, int layer)
    : m_result(result), m_area(area), m_source(source), m_layer(layer)
{
}

// The steps depend on each other. setUp fixes the mode flags that the rest test, readContentType
// may rewrite the URI that resolveUri made, and buildParameters copies sizes out of m_result after
// prepareSizes. finishPaginatedBackground must come last, since it may drop the image or put back
// a trait that loading cleared.
ZuPtr<QmGraphicImage> ImageLoad::run()
{
    setUp();
    if (!m_loader || !findSourceText())
        return nullptr;
    resolveUri();
    readContentType();
    prepareSizes();
    buildParameters();
    load();
    if (m_image)
        measure();
    // A restored area has its size and reported its errors when it was first laid out.
    if (!m_live)
        return m_image;
    report();
    writeResults();
    finishPaginatedBackground();
    return m_image;
}

void ImageLoad::setUp()
{
    m_backgroundMode = m_source == name::background_image;
    m_posterMode = m_source == name::poster_image;
    // Live means laid out now from a formatting object. An area flagged as Loaded is restored: it
    // reads its source from its own traits and gets no sizes or error reports.
    m_live = m_area->getFObject() && !m_area->hasFlag(AreaFlag::Loaded);
    m_setup = m_live && m_backgroundMode ? m_area->getBackgroundSetupBy() : m_area->getSetupBy();
    m_background = m_area->getBackground();
    m_loader = GraphicImageLoader::rootLoader(m_area);
    // A restored form field is treated like a graphic, so its image is read from the
    // resolved-image trait and a failed load shows the placeholder.
    m_graphic = m_area->isGraphic() || (!m_live && m_area->getAreaName() == name::FormField);
    m_instream = m_live && m_graphic && m_setup && m_setup->getFOName() == name::instream_foreign_object;
    if (m_setup) {
        const ZuName ns = m_setup->getNamespaceUri();
        m_foreign = ns == name::ns_svg || ns == name::ns_mathml;
    }
}

// Finds the source in one of three places: the background layer, the traits of a restored area, or
// the properties of a live element. False means there is nothing to load, and run then returns
// null without touching the area.
bool ImageLoad::findSourceText()
{
    const FPName sourceProperty(m_source);
    if (m_backgroundMode) {
        if (!m_background)
            return false;
        // The URI list holds the value resolved against a CSS element's base; a gradient keeps its call.
        m_sourceValue = m_background->getImageUri(m_layer);
        if (m_sourceValue.isNull())
            m_sourceValue = m_background->getImageValue(m_layer);
    } else if (!m_live) {
        // Stored text is the image data itself. When it is present, loadFromSource reads it
        // instead of the URI; the source trait is consulted only when it is empty.
        m_storedText = m_area->getTrait(m_graphic ? fp::resolved_image : sourceProperty).toString();
        if (m_storedText.isEmpty()) {
            m_sourceValue = m_area->getTrait(sourceProperty);
            const UnicodeString text = m_sourceValue.toString();
            if (text.isEmpty() || isNone(text))
                return false;
        }
    } else {
        if (!m_setup)
            return false;
        // The source text stays empty here and the function still answers true; loadFromSource
        // takes the image from the element's node instead.
        if (m_instream || m_foreign) {
            // The element itself is the image.
        } else if (m_graphic) {
            m_sourceValue = m_setup->getRequiredProperty(sourceProperty);
        } else {
            m_sourceValue = m_setup->getComputedProperty(sourceProperty, nullptr, m_setup, 0);
            const UnicodeString text = m_sourceValue.toString();
            if (text.isEmpty() || isNone(text))
                return false;
        }
    }
    m_sourceText = m_sourceValue.toString();
    // A quoted string keeps its blanks; anything else is trimmed.
    if (!m_sourceText.isEmpty() && m_sourceValue.getUnit() != ZuUnitType::quotedString)
        m_sourceText.trim();
    // url('...') may keep the quotes of its argument.
    if (m_sourceText.startsWith(u"'") || m_sourceText.startsWith(u"\""))
        m_sourceText = ZuUtil::unquoteUri(m_sourceText);
    // A background or poster without any source stops here. A graphic goes on: loadFromSource
    // leaves it without an image, but a live area still gets its sizes from writeResults.
    if ((m_backgroundMode || m_posterMode) && m_sourceText.isEmpty() && m_storedText.isEmpty())
        return false;
    return true;
}

// Takes the base from the area, then from the element that set it up, then from the document,
// whichever is first not empty, and resolves the source text against it.
void ImageLoad::resolveUri()
{
    UnicodeString base = m_area->getBaseUri();
    if (base.isEmpty() && m_setup)
        base = m_setup->getBaseUri();
    if (base.isEmpty())
        if (const FOTree* tree = m_area->getFOTree())
            base = tree->getDocumentUri();
    // Resolving a relative path against itself would repeat its folder: "a/b.svg" against
    // "a/b.svg" gives "a/a/b.svg". Against "./" it stays in "a".
    if (base == m_sourceText)
        base = u"./";
    const QmSettings* settings = m_area->getSettings();
    m_base = ZuUri(base, ZuUriKind::PathOrUri);
    m_uri = ZuUri(m_base, m_sourceText, settings ? settings->getXmlCatalog() : nullptr);
    // Kept because loading a data URI clears the background_image trait; finishPaginatedBackground
    // puts it back.
    m_backgroundTrait = m_area->getTrait(fp::background_image);
}

void ImageLoad::readContentType()
{
    if (m_backgroundMode) {
        m_contentType = m_background->getContentType(m_layer);
        // May change m_uri to name the page to show and fills in m_page and m_lastPage, so it must
        // run after resolveUri and before load.
        m_paginate = GraphicArea::makeEmbedSrc(m_area, m_uri, m_page, m_lastPage, m_layer, false);
    } else {
        m_contentType = m_area->getTrait(m_posterMode ? fp::poster_content_type : fp::content_type).toString();
    }
    if (!m_live)
        return;
    // Turns a prefix into the namespace it is bound to at the element: with m bound to N,
    // "namespace-prefix: m" becomes "namespace-uri:N". An unbound prefix leaves the text as it
    // was. Restored areas have returned above, since the live pass stored the translated type.
    if (!m_contentType.isEmpty() && m_contentType != u"auto" && m_contentType.startsWith(s_namespacePrefix)) {
        // std::size counts the terminating zero of the array, hence the minus one.
        UnicodeString prefix = m_contentType.tempSubString(int32_t(std::size(s_namespacePrefix) - 1));
        prefix.trim();
        const UnicodeString ns = lookupNamespace(m_setup, prefix);
        if (!ns.isEmpty())
            m_contentType = u"namespace-uri:" + ns;
    }
    if (m_backgroundMode)
        m_background->setContentType(m_layer, m_contentType);
    else
        m_area->setTrait(m_posterMode ? fp::poster_content_type : fp::content_type, ZuValue(m_contentType));
}

void ImageLoad::buildParameters()
{
    const UnicodeString resolution = m_backgroundMode ? m_background->getResolution(m_layer).toString()
                                                      : m_area->getTrait(fp::image_resolution).toString();
    m_fromImage = GraphicImageLoader::getImageResolution(m_area, nullptr, resolution, m_resolutionX, m_resolutionY);

    GyrGraphic::GYRParameters& p = m_parameters;
    if (const QmSettings* settings = m_area->getSettings()) {
        // The settings go in first, so that the values taken from the area below override them.
        fillFromSettings(*settings, p, m_settingsStorage);
        p.pixelWidth = settings->getCssPixelSize();
    }
    p.loader = m_loader;
    p.contentType = m_contentType;
    p.width = m_result.m_width;
    p.height = m_result.m_height;
    p.fontSize = m_area->getFontSizeOrg();
    const GyrFont::QmFont* font = m_area->getFont(false);
    // The font's x-height is a fraction of the font size; 0.5 stands in when there is no font or
    // it gives none. At 12pt that makes an ex of 6pt.
    const float xHeight = font && font->getXHeight() > 0 ? font->getXHeight() : 0.5f;
    p.exSize = xHeight * p.fontSize;
    // A point is 1/72 inch, so 96 dots per inch make a pixel of 0.75pt and 300 make 0.24pt. A
    // resolution outside the range, zero included, leaves the pixel size from the settings.
    if (m_resolutionX >= 1 && m_resolutionX <= 1000000)
        p.pixelWidth = 72.0f / m_resolutionX;
    p.pixelHeight = p.pixelWidth;
    p.referenceWidth = m_area->getReferenceWidth(false, true);
    p.referenceHeight = m_area->getReferenceHeight(false, true);
    p.color = m_area->getColor();
    p.backgroundColor = m_area->getResultantBackgroundColor();
    p.fontFamily = m_area->getTrait(fp::font_family).toString();
    const int weight = m_area->getTrait(fp::font_weight).getIntegerValue();
    // Zero means the trait holds no number; 400 is the normal weight.
    p.fontWeight = weight == 0 ? 400 : weight;
    p.fontStyle = m_area->getTrait(fp::font_style).getNameValue();
    if (const Area* line = m_area->getContainingLineArea())
        p.lineWidth = line->isVerticalWritingMode() ? line->getBPDimRange().value : line->getIPDimRange().value;
    p.language = m_area->getLang();
    if (auto* graphic = zu_cast<FOExternalGraphic>(m_area->getFObject()))
        p.embeddedContent = graphic->getEmbeddedStream();
    if (const FOTree* tree = m_area->getFOTree())
        p.documentUri = tree->getDocumentUri();
}

// Fills m_image from a preloaded image or from the source. A ZuError thrown by loadFromSource or
// afterLoad ends here: it is kept in m_error with a source position, for report to pass on after
// the sizes are settled.
void ImageLoad::load()
{
    const FObject* fo = m_area->getFObject();
    if (fo) {
        const ZuValue preloaded = fo->getExplicitProperty(fp::preloaded_image);
        // A preloaded image is taken as it is; neither loadFromSource nor afterLoad runs for it.
        if (auto* image = zu_cast<QmGraphicImage>(preloaded.getRCObject())) {
            m_image = image;
            return;
        }
    }
    try {
        loadFromSource();
        afterLoad();
    } catch (const ZuError& error) {
        m_error = error;
        const ZuElement* element = reportedElement(m_area->getFObject());
        const int line = element ? element->getSourceLineNumber() : 0;
        const int column = element ? element->getSourceColumnNumber() : 0;
        // Line and column are never negative in the report: both become 0 when unknown.
        m_error.setPosition(line < 0 ? 0 : line, column < 0 ? 0 : column);
        // Only a graphic shows the placeholder in place of its image; a failed background or
        // poster shows none.
        if (m_graphic)
            m_image = m_loader->getBrokenImage(&m_parameters);
    }
}

// Tries the possible sources in order and stops at the first that applies: the next page of the
// preceding sibling's PDF, a foreign element, an instream child, stored data, a gradient, and last
// the URI. If the PDF has no next page image to give, the search goes on. m_image may still be
// null on return.
void ImageLoad::loadFromSource()
{
    // The next page of a PDF background shown on the piece before.
    if (m_paginate)
        if (auto* previous = zu_cast<Area>(m_area->getPreviousSibling());
            previous && previous->getFObject() == m_area->getFObject())
            if (const QmBackground* background = previous->getBackground())
                if (auto* pdf = zu_cast<GyrGraphic::QmGraphicPDF>(background->getGraphicImage(m_layer)))
                    if ((m_image = m_loader->makePDFImage(pdf, pdf->getPage() + 1, nullptr)))
                        return;

    // What is read from a file passes the access check. A restored area's stored text reads none: the tree it was
    // saved in carries the image, also when the document it came from lies outside the limit.
    if (Formatter* formatter = m_area->getFormatter(); formatter && !m_uri.isEmpty() && m_storedText.isEmpty())
        if (!formatter->checkDescendantOrSelf(m_uri, false, ZuUri()))
            throw engineError(QmEngineErrorCode::CannotAccessFile, m_sourceText);

    // Lets the image library relate its messages to the source document; without a setup element
    // the positions keep their defaults.
    auto setSourcePosition = [&] {
        if (m_setup) {
            m_parameters.sourceLine = m_setup->getSourceLineNumber();
            m_parameters.sourceColumn = m_setup->getSourceColumnNumber();
        }
    };
    if (m_live && m_foreign) {
        if (m_setup->isCSS()) {
            // The element's CSS, as if the main loop had passed over it.
            ZuTreeIterator walk(m_setup, ZuTreeIterator::MODE_ENTERING);
            for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode())
                if (auto* element = zu_cast<FObject>(node); element && element->isCSS())
                    element->applyCssRules(false, true);
            m_parameters.soleContent = isSoleContentOfBlock(m_setup);
        }
        setSourcePosition();
        m_image = m_loader->loadFromNode(m_setup, m_base.toString(), &m_parameters);
        return;
    }
    if (m_instream) {
        // The first element child is the image; white space around it is no content.
        ZuNode* child = m_setup->getFirstChild();
        // Without an element child m_image stays null and no error is raised here.
        while (child && child->getNodeType() != ZuNodeType::element)
            child = child->getNextSibling();
        if (child) {
            setSourcePosition();
            m_image = m_loader->loadFromNode(child, m_base.toString(), &m_parameters);
        }
        return;
    }
    setSourcePosition();
    if (m_sourceText.isEmpty() && m_storedText.isEmpty())
        return;
    if (!m_storedText.isEmpty()) {
        // Stored data comes in two forms. A data URI also carries its media type and page;
        // anything else is taken as plain base64, with no type and page numbers of zero.
        const ZuDataUri data(ZuUri(m_base.toString(), ZuUriKind::PathOrUri), m_storedText);
        if (data.isDataUri())
            m_image = m_loader->loadFromBase64(data.getData().getBuffer(), data.getData().length(), m_base.toString(),
                                               &m_parameters, data.getMediaType(), data.getPageNumber());
        else
            m_image = m_loader->loadFromBase64(m_storedText.getBuffer(), m_storedText.length(), m_base.toString(),
                                               &m_parameters, {}, {0, 0});
        return;
    }
    // A gradient is never looked up as a file.
    const UnicodeString gradient = m_backgroundMode ? m_background->getImageValue(m_layer).toString() : m_sourceText;
    // An empty result means the text is no gradient, and the search goes on to the URI.
    const UnicodeString svg = GraphicImageLoader::makeGradientSvg(m_area, gradient);
    if (!svg.isEmpty()) {
        std::string bytes;
        svg.toUTF8String(bytes);
        std::istringstream stream(bytes);
        m_image = m_loader->loadFromTempStream(stream, &m_parameters);
        // The generated image's data is stored under resolved_image, the name from which
        // findSourceText reads a restored graphic.
        if (m_image)
            m_area->setAttributeNS({}, fp::resolved_image.toName(), ZuValue(m_image->getDataText()));
        return;
    }
    const ZuDataUri data(m_uri.toString(), ZuUriKind::PathOrUri);
    const FPName sourceProperty(m_source);
    if (!data.isDataUri()) {
        m_image = m_loader->loadFromFile(m_uri.toString(), &m_parameters);
    } else if (GyrGraphicBarcode::isBarcodeMediaType(data.getMediaType())) {
        // Smoothing would blur the edges of the bars when the barcode is scaled.
        m_area->setTrait(fp::image_smoothing, ZuValue(name::false_));
        const QmSettings* settings = m_area->getSettings();
        const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
        const ZuUri folder(formatter ? formatter->members().barcodeOutputDir : UnicodeString());
        // An output path is set only when the configured folder is a file URI. Its name joins the
        // document's file name and the area's id, which keeps the barcodes of one document apart:
        // folder /out/, document /in/doc.fo and area 17 give /out/doc.fo@17.
        if (folder.isFileScheme()) {
            UnicodeString path = ZuUri::toDirectory(folder.getLocalPath());
            if (const ZuDocument* tree = m_area->getOwnerDocument()) {
                const ZuUri treeUri(tree->getDocumentUri());
                UnicodeString file = treeUri.getLocalPath();
                if (const int32_t slash = file.lastIndexOf(u'/'); slash >= 0)
                    file.remove(0, slash + 1);
                path += file;
            }
            path += u'@' + UnicodeString::fromUTF8(std::to_string(m_area->getAreaId()));
            m_parameters.barcodeOutputPath = path;
        }
        m_image = m_loader->makeBarcode(data, &m_parameters);
    } else if (!data.isBase64()) {
        std::string bytes;
        // The error thrown here is caught in load, like any other failed load.
        if (!data.decode(bytes))
            QmGraphicImage::throwError(GyrGraphic::QmGraphicError::Corrupt, u"Damaged data URI image");
        ZuMemStream stream(ZuMemStream::DefaultBufferSize);
        stream.write(bytes.data(), std::streamsize(bytes.size()));
        m_image = m_loader->loadFromTempStream(stream, &m_parameters, data.getMediaType());
        // The image now holds the data, so the long URI need not stay in the trait as well. For a
        // background, finishPaginatedBackground restores the value saved by resolveUri.
        if (m_live && (m_graphic || m_backgroundMode))
            m_area->setTrait(sourceProperty, ZuValue());
    } else {
        m_image = m_loader->loadFromBase64(data.getData().getBuffer(), data.getData().length(), m_base.toString(),
                                           &m_parameters, data.getMediaType(), data.getPageNumber());
        if (m_live && m_graphic)
            m_area->setTrait(sourceProperty, ZuValue());
    }
}

// True when the element's parent is a block and everything beside the element is empty or white
// space that the block suppresses. Any sibling that is not text, or a single visible character,
// makes it false.
bool ImageLoad::isSoleContentOfBlock(const FObject* element) const
{
    const auto* parent = zu_cast<FObject>(element->getParentNode());
    if (!parent || !parent->isBlock())
        return false;
    bool before = true;
    bool tested = false;
    WhiteSpaceEtcTreatment treatment;
    for (ZuNode* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
        if (child == element) {
            // From here on, text follows the element instead of preceding it.
            before = false;
            continue;
        }
        if (!child->isText())
            return false;
        UnicodeString content = child->getText();
        if (content.isEmpty())
            continue;
        if (!ZuChar::isEmptyOrWhitespace(content))
            return false;
        if (!tested) {
            // Worked out only once there is white space to judge, since siblings that are empty
            // text need no treatment.
            treatment = parent->calcWhiteSpaceEtcTreatment();
            const ZuName mode = treatment.whiteSpaceTreatment;
            const ZuName sideMode = before ? name::ignore_if_after_linefeed : name::ignore_if_before_linefeed;
            if (treatment.suppression == name::ignore ||
                (mode != name::ignore_if_surrounding_linefeed && mode != sideMode))
                return false;
            tested = true;
        }
        // The block's own treatment is applied to the text first; what is left must consist of
        // suppressed spaces alone.
        treatment.refineTextWhiteSpace(content);
        for (int32_t i = 0; i < content.length(); ++i)
            if (!parent->isSuppressedSpace(content.char32At(i)))
                return false;
    }
    return true;
}

// Runs inside the try block of load, so an error thrown here is handled like a failed load.
void ImageLoad::afterLoad()
{
    if (!m_image)
        return;
    if (m_live) {
        const ZuValue treatment = m_setup->getComputedProperty(fp::multimedia_treatment, nullptr, m_setup, 0);
        // auto is the default and is not written to the area.
        if (treatment.isName() && treatment.getNameValue() != name::auto_)
            m_area->setTrait(fp::multimedia_treatment, treatment);
    }
    if (m_image->isMultimedia()) {
        // Audio and video play; they are no picture a background or a poster could show.
        if (m_backgroundMode || m_posterMode)
            QmGraphicImage::throwError(GyrGraphic::QmGraphicError::MultimediaNotAllowed,
                                       u"An audio or video object cannot be a background or a poster");
        settlePoster();
        if (m_live) {
            const UnicodeString flags =
                m_setup->getComputedProperty(fp::annotation_flags, nullptr, m_setup, 0).toString();
            if (!flags.isEmpty())
                m_area->setTrait(fp::annotation_flags, ZuValue(flags));
        }
    }
    // The library can hand back the placeholder without throwing. A background or icon drops it,
    // so writeResults then leaves the sizes it was given alone.
    if (!m_graphic && m_image.get() == m_loader->getBrokenImage(&m_parameters))
        m_image = nullptr;
}

// Chooses the still picture for an audio, video or Flash object: none for the keyword none, a
// stock picture by kind for from_movie and auto, otherwise an image loaded from the given URI. An
// empty value leaves the area's poster unchanged.
void ImageLoad::settlePoster()
{
    const ZuValue value = m_live ? m_setup->getComputedProperty(fp::poster_image, nullptr, m_setup, 0)
                                 : m_area->getTrait(fp::poster_image);
    const UnicodeString text = value.toString();
    if (text.isEmpty())
        return;
    // Stored as text so that a restored area, which has no properties to ask, can settle its
    // poster from the trait.
    if (m_live)
        m_area->setTrait(fp::poster_image, ZuValue(text));
    ZuPtr<ZuRCObject> poster;
    // A value read back from a trait may be plain text, so the keyword is looked up by its
    // spelling as well.
    const ZuName keyword = value.isName() ? value.getNameValue() : ZuName::find(text);
    if (keyword == name::none) {
    } else if (keyword == name::from_movie || keyword == name::auto_) {
        if (m_image->getKind() == QmGraphicKind::Audio)
            poster = m_loader->getAudioImage(&m_parameters);
        else if (m_image->getKind() == QmGraphicKind::Video || m_image->getKind() == QmGraphicKind::Flash)
            poster = m_loader->getVideoImage(&m_parameters);
    } else {
        // A separate loader keeps the poster's sizes out of this load's m_result, and writeResults
        // returns before it would set them on the area.
        GraphicImageLoader nested;
        poster = nested.loadGraphicImage(m_area, name::poster_image, -1);
    }
    // Also runs when no poster was found, which clears an earlier one.
    m_area->setPosterImage(poster ? ZuValue(poster) : ZuValue());
}

void ImageLoad::report()
{
    if (!m_setup)
        return;
    // The caught error goes first, then the problems the image itself collected without failing to
    // load.
    m_setup->checkGraphicImageError(m_error, m_sourceText);
    if (m_image)
        for (ZuError error : m_image->getErrors())
            m_setup->checkGraphicImageError(error, m_sourceText);
}

// The four sizing steps below change m_result one after another, so the scales and the final width
// and height are read only after them.
void ImageLoad::writeResults()
{
    takeOpenSizesFromImage();
    scaleToFit();
    applyObjectFit();
    scaleUniformly();

    const QmSettings* settings = m_area->getSettings();
    const float sx = m_result.m_horizontalScale, sy = m_result.m_verticalScale;
    if ((sx != 1.0f || sy != 1.0f) && settings && settings->getFormatterSettings() &&
        settings->getFormatterSettings()->members().issueScaleToFit && m_setup) {
        UnicodeString shown = m_uri.toString();
        // A data URI can hold the whole image, so the message shows only its first 64 characters.
        if (m_uri.isDataScheme() && shown.length() > 64)
            shown = shown.tempSubString(0, 64) + u"...";
        m_setup->issueError(QmEngineErrorCode::ScaleToFitImage, shown, ZuValue(sx).toString(), ZuValue(sy).toString(),
                            m_area);
    }
    // Records the font values the image was loaded with. Normal style and weight 400 are left out
    // as defaults.
    if (m_image && (m_image->getKind() == QmGraphicKind::SVG || m_image->getKind() == QmGraphicKind::MathML)) {
        m_area->setTrait(fp::font_size, ZuValue(ZuLength(m_parameters.fontSize)));
        if (!m_parameters.fontStyle.isEmpty() && m_parameters.fontStyle != name::normal)
            m_area->setTrait(fp::font_style, ZuValue(m_parameters.fontStyle));
        if (m_parameters.fontWeight != 400)
            m_area->setTrait(fp::font_weight, ZuValue(std::int32_t(m_parameters.fontWeight)));
        m_area->setTrait(fp::font_family, ZuValue(m_parameters.fontFamily));
    }
    // Without an image a layer or an icon keeps the sizes it was given.
    if (m_posterMode || (!m_graphic && !m_image))
        return;
    const ZuLength width = m_result.m_width, height = m_result.m_height;
    if (m_graphic) {
        // The sizes go where the kind of area keeps them: a graphic sets its own dimensions, a
        // background its layer, and anything else the content_width and content_height traits.
        setOwnHorizontal(width);
        setOwnVertical(height);
        if (auto* viewport = zu_cast<GraphicViewportArea>(m_area->getParentNode())) {
            viewport->setScales(sx, sy);
            // The baseline depends on the height after scaling, so it is asked for only now.
            if (m_image)
                viewport->setBaselineAfter(m_image->getBaseline(height));
        }
    } else if (!m_backgroundMode) {
        m_area->setTrait(fp::content_width, ZuValue(width));
        m_area->setTrait(fp::content_height, ZuValue(height));
    } else {
        m_background->setContentWidth(m_layer, width);
        m_background->setContentHeight(m_layer, height);
    }
}

// Settles the page numbers of a paginated PDF background, or puts back the background trait for
// other loads.
void ImageLoad::finishPaginatedBackground()
{
    const auto* pdf = zu_cast<GyrGraphic::QmGraphicPDF>(m_image.get());
    if (m_paginate && pdf) {
        // A last page of zero or beyond the end becomes the page count: 9 in a PDF of 5 pages
        // becomes 5. If the page to show is then 6, the image is dropped and the area gets no
        // background.
        if (m_lastPage == 0 || m_lastPage > pdf->getPageCount())
            m_lastPage = pdf->getPageCount();
        if (m_page == 0)
            m_page = pdf->getPage();
        if (m_page > m_lastPage)
            m_image = nullptr;
        FObject* fo = m_area->getFObject();
        // Only the area made for the page sequence itself passes its page on, not one made for an
        // object inside the sequence.
        if (auto* sequence = zu_cast<FOPageSequence>(fo); sequence && fo->getFOPageSequence() == fo)
            sequence->notePaginatedBackground(m_lastPage, m_page);
        return;
    }
    if (!m_backgroundTrait.isNull())
        m_area->setTrait(fp::background_image, m_backgroundTrait);
}

// --- The static helpers.

bool GraphicImageLoader::isGradientSvg(const UnicodeString& text)
{
    if (text.isBogus())
        return false;
    // Looks at the first two tokens only, a gradient name and an opening parenthesis; the
    // arguments are not checked here.
    ZuTokenizer tokens(text);
    const ZuValue first = tokens.nextTokenValue(false);
    if (!first.isName())
        return false;
    const ZuName function = first.getNameValue();
    if (function != name::linear_gradient && function != name::radial_gradient &&
        function != name::repeating_linear_gradient && function != name::repeating_radial_gradient)
        return false;
    return tokens.nextToken() == u'(';
}

// Collects what sizing needs to know about an image. Anything that is not an image, null included,
// gives a default ImageSize. For an SVG it also tells whether width or height is missing or a
// percentage and whether there is a viewBox.
GraphicImageLoader::ImageSize GraphicImageLoader::getImageSize(const ZuRCObject* object, float resolutionX,
                                                               float resolutionY, ZuLength fontSize, ZuLength exSize,
                                                               ZuLength referenceWidth, ZuLength referenceHeight)
{
    ImageSize size;
    const auto* image = zu_cast<QmGraphicImage>(object);
    if (!image)
        return size;
    size.width = image->getWidth(resolutionX, fontSize, exSize, referenceWidth);
    size.height = image->getHeight(resolutionY, fontSize, exSize, referenceHeight);
    size.raster = image->isRaster();
    if (const auto* svg = zu_cast<GyrGraphic::QmGraphicSVG>(image)) {
        size.svg = true;
        size.hasViewBox = svg->isViewbox();
        size.viewBox = svg->getViewBox();
        size.missingWidth = svg->isMissingWidth();
        size.missingHeight = svg->isMissingHeight();
        size.percentWidth = svg->getWidthUnit() == ZuUnitType::percent;
        size.percentHeight = svg->getHeightUnit() == ZuUnitType::percent;
    }
    return size;
}

// Does nothing for an object that is not an image.
void GraphicImageLoader::setContentSize(ZuRCObject* object, ZuLength width, ZuLength height)
{
    if (auto* image = zu_cast<QmGraphicImage>(object)) {
        image->setContentWidth(width);
        image->setContentHeight(height);
    }
}

// Compares by identity with the loader's placeholder. A null image or a missing loader gives
// false, so false does not prove that there is an image.
bool GraphicImageLoader::isBrokenImage(const Area* area, const ZuRCObject* image)
{
    GyrGraphic::QmGraphicLoader* loader = rootLoader(area);
    return image && loader && image == loader->getBrokenImage();
}

// Makes an image from SVG text and returns its data text through uri. A failed load is not
// reported: the result is null and uri keeps the value it had, as it does when there is no loader.
ZuPtr<ZuRCObject> GraphicImageLoader::loadSvgLike(const Area* area, const UnicodeString& svg, const ZuRCObject*,
                                                  UnicodeString& uri)
{
    GyrGraphic::QmGraphicLoader* loader = rootLoader(area);
    if (!loader)
        return nullptr;
    std::string bytes;
    svg.toUTF8String(bytes);
    std::istringstream stream(bytes);
    try {
        ZuPtr<QmGraphicImage> image = loader->loadFromTempStream(stream, nullptr);
        uri = image ? image->getDataText() : UnicodeString();
        return ZuPtr<ZuRCObject>(image.get());
    } catch (const ZuError&) {
        return nullptr;
    }
}

} // namespace GyrEngine
