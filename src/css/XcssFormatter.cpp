// The CSS formatter: sheets attached by the host, the media of the run, and the start of a CSS run.
#include "css/XcssFormatter.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "common/ZuTokenizer.h"
#include "common/ZuXmlParser.h"
#include "css/CSSStyleSheet.h"
#include "css/HtmlDocuments.h"
#include "css/MediaList.h"
#include "css/StyleSheetList.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/FormatterRun.h"
#include "font/QmFontManager.h"
#include "graphic/QmGraphicLoader.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using Code = QmEngineErrorCode;

namespace {

// Only builds the error; the caller throws it. The position is -1, -1 because a failure to start
// belongs to no line of the source.
ZuError startFailure(const char16_t* reason)
{
    ZuError error = engineError(Code::StartFormattingFailure, UnicodeString(reason));
    error.setSource(u"GyrEngine::XcssFormatter::startFormatting");
    error.setPosition(-1, -1);
    return error;
}

// The first child of `parent` that is a CSS element.
XcssElement* firstCssChild(ZuCommonNS::ZuNode* parent)
{
    // Text and other nodes that are not CSS elements are stepped over, so white space before the
    // first element does not hide it. `parent` is read at once and must not be null.
    for (ZuCommonNS::ZuNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child))
            return element;
    return nullptr;
}

bool isHtmlNamed(const XcssElement* element, ZuName local)
{
    // A null element is simply not a match, so the result of firstCssChild can be passed in
    // untested. The element's lower-cased name is compared, so `local` must itself be in lower
    // case; `HTML` and `html` then both match name::html.
    return element && element->getNamespaceUri() == name::ns_xhtml && element->getLocalNameLow() == local;
}

} // namespace

void XcssFormatter::initFOTree()
{
    // The sheet functions and startFormatting reach the document through getXcssDocument, which
    // finds it only if the tree is an XcssDocument.
    setFOTree(new XcssDocument(nullptr));
}

XcssDocument* XcssFormatter::getXcssDocument() const
{
    // Null when the tree's document is of another type, so callers test the result before they use
    // it.
    return zu_cast<XcssDocument>(getFODocument());
}

// --- Sheets.

ZuPtr<CSSStyleSheet> XcssFormatter::loadCSS(const ZuUri& uri, std::istream* in, StyleSheet::CascadingOrigin origin,
                                            const UnicodeString& charset)
{
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    // The fields are filled before loading: load() is given no URI, so the href must already be in
    // place when it is called.
    sheet->formatter = this;
    sheet->cascadingOrigin = origin;
    sheet->href = uri.toString();
    // A stream takes precedence over the URI, which then serves only as the sheet's href. A sheet
    // that fails to load is released here with its last reference.
    const bool loaded = in ? sheet->loadStream(in, false, charset, UnicodeString()) : sheet->load(false, charset);
    return loaded ? sheet : ZuPtr<CSSStyleSheet>();
}

void XcssFormatter::attachCSS(const ZuUri& uri, std::istream* in, StyleSheet::CascadingOrigin origin, int line,
                              const UnicodeString& charset)
{
    XcssDocument* document = getXcssDocument();
    if (!document)
        return;
    if (ZuPtr<CSSStyleSheet> sheet = loadCSS(uri, in, origin, charset)) {
        // The index -1 puts the sheet after those already in the list, so the order of the attach
        // calls is the order in which getExternalCSSs returns them.
        document->getStyleSheets()->insertItem(sheet.get(), -1);
        return;
    }
    reportUnloadableSheet(uri, line);
}

void XcssFormatter::reportUnloadableSheet(const ZuUri& uri, int line)
{
    ZuError error = engineError(Code::CssCannotLoadStyleSheet, UnicodeString(), uri.toString());
    error.setSource(u"GyrEngine::XcssFormatter");
    error.setPosition(line, -1);
    // A line is the place in the document that names the sheet, so the report points there.
    const FOTree* document = getFODocument();
    const bool inDocument = line >= 0 && document && !document->getDocumentUri().isEmpty();
    error.setUri(inDocument ? document->getDocumentUri() : uri.toString());
    if (inDocument) {
        issueError(error, nullptr);
        return;
    }
    // Without a line the sheet itself is named, not a place where the parser happens to be reading; the second
    // pass attaches the same sheets and says nothing again.
    if (!isSecondPass())
        pushError(error, nullptr);
}

void XcssFormatter::attachUserCSS(const ZuUri& uri, bool replace)
{
    // The URI is remembered before the load is tried, so it stays set even when the sheet turns
    // out to be unloadable.
    if (!replace)
        m_userStyleSheetUri = uri;
    attachCSS(uri, nullptr, StyleSheet::ORIGIN_USER, -1, UnicodeString());
}

void XcssFormatter::attachUserCSS(std::istream* in)
{
    // There is no URI to remember for a stream, so m_userStyleSheetUri keeps its value. With line
    // -1, a failure is reported against the sheet and not against a place in the document.
    attachCSS(ZuUri(), in, StyleSheet::ORIGIN_USER, -1, UnicodeString());
}

void XcssFormatter::attachAuthorCSS(const ZuUri& uri, int line, const UnicodeString& charset)
{
    attachCSS(uri, nullptr, StyleSheet::ORIGIN_AUTHOR, line, charset);
}

ZuUri XcssFormatter::getExternalAuthorCSS() const
{
    // The list is read in attachment order and the first match wins. User sheets fail the origin
    // test, and sheets without an href are passed over.
    if (XcssDocument* document = getXcssDocument())
        for (const ZuPtr<StyleSheet>& entry : document->getStyleSheets()->items)
            if (auto* sheet = zu_cast<CSSStyleSheet>(entry.get()))
                if (sheet->cascadingOrigin == StyleSheet::ORIGIN_AUTHOR && !sheet->href.isEmpty())
                    return ZuUri(sheet->href);
    return ZuUri();
}

std::vector<ZuUri> XcssFormatter::getExternalCSSs() const
{
    std::vector<ZuUri> uris;
    // Nothing is merged: a sheet attached twice appears twice.
    if (XcssDocument* document = getXcssDocument())
        for (const ZuPtr<StyleSheet>& entry : document->getStyleSheets()->items)
            if (auto* sheet = zu_cast<CSSStyleSheet>(entry.get()); sheet && !sheet->href.isEmpty())
                uris.emplace_back(sheet->href);
    return uris;
}

// --- Media.

bool XcssFormatter::isMediaEnableForFormatter(const Formatter* formatter, ZuName medium)
{
    // These two match before the formatter is looked at, so they hold for a null formatter and for
    // any setting of the option.
    if (medium.isEmpty() || medium == name::all)
        return true;
    if (!formatter)
        return medium == name::print;
    // The whole option is compared first, which settles a single name without tokenizing. For
    // "print, screen" and the medium screen that comparison fails; the token loop then passes
    // print, skips the comma because it is not a name, and matches screen.
    const UnicodeString media = formatter->getEffectiveSettings()->getFormatterSettings()->getCssMediaType();
    if (ZuName(media) == medium)
        return true;
    // A list of media: "print, screen" or "print screen".
    ZuCommonNS::ZuTokenizer tokens(media, ZuCommonNS::ZuTokenizer::css);
    while (tokens.hasMoreTokens()) {
        const ZuValue token = tokens.nextTokenValue();
        if (token.isName() && token.getNameValue() == medium)
            return true;
    }
    return false;
}

bool XcssFormatter::isMediaEnableForFormatter(const Formatter* formatter, const MediaList* media)
{
    if (!media || media->media.empty())
        return true;
    // One matching medium is enough, so the search stops at the first.
    for (ZuName medium : media->media)
        if (isMediaEnableForFormatter(formatter, medium))
            return true;
    return false;
}

// --- The start of a run.

void XcssFormatter::startFormatting(bool)
{
    // The scope lasts until the function is left, by return or by throw, so everything loaded
    // below, the head's sheets included, comes under this gate.
    ZuCommonNS::ZuFileGate::Scope gate(documentAccess(*this));
    // Font errors and loaded images are cleared once, before the first pass; the second pass goes
    // on with what the first one gathered.
    if (!isSecondPass()) {
        GyrFont::QmFontManager::initFont();
        if (GyrFont::QmFontManager* fonts = getEffectiveSettings()->getFontManager())
            fonts->clearError(true);
        if (GyrGraphic::QmGraphicLoader* images = getEffectiveSettings()->getRoot()->getGraphicLoader())
            images->clear();
    }
    XcssDocument* document = getXcssDocument();
    if (!document)
        throw startFailure(u"Document is null.");
    // Done in each pass, before any element is formatted, so that ids of an earlier run or pass
    // are not found in this one.
    document->clearIdMap();
    auto* documentElement = zu_cast<XcssElement>(document->getDocumentElement());
    if (!documentElement) {
        // The cast fails in two cases: with no document element at all the run cannot start, while
        // an element of another kind is handed to the base formatter.
        if (!document->getDocumentElement())
            throw startFailure(u"Document is not loaded.");
        // A document of formatting objects under a CSS formatter.
        Formatter::startFormatting(false);
        return;
    }

    // An area tree that is still empty is used as it is; one that already holds areas from an
    // earlier run or pass is replaced, so that results do not mix.
    if (!getAreaTree() || getAreaTree()->hasChildNodes())
        setAreaTree(new AreaTree(nullptr));
    // The second pass keeps the context that prepareTwoPassFormatting made, with the first pass's ids.
    if (!isSecondPass() || !getContext())
        setContext(new FContext());
    releaseHandedOutPages();
    FContext* context = getContext();
    getAreaTree()->setBaseUri(document->getBaseUri());
    context->startFormatting(documentElement);
    ZuPtr<Area> generated = documentElement->generateArea(name::AreaRoot, nullptr);
    ZuPtr<AreaRoot> areaRoot(generated.get());
    if (!areaRoot)
        throw startFailure(u"The root made no area root.");
    getAreaTree()->appendChild(areaRoot.get());

    // A document element that wraps an HTML document gives way to it.
    XcssElement* root = documentElement;
    XcssElement* first = firstCssChild(documentElement);
    // For a wrapper with page-progression-direction="rtl" around an html element, the area root
    // takes rtl as its direction, the wrapper gets display none, and html becomes the root for all
    // the steps below. Only one of the two elements is given the root model.
    if (isHtmlNamed(first, name::html)) {
        const ZuName progression(documentElement->getAttributeNS(ZuName(), name::page_progression_direction));
        areaRoot->documentDirection = progression;
        documentElement->setDisplayModel(name::none, true);
        root = first;
    }
    root->setDisplayModel(name::root, true);
    if (root->getNamespaceUri() == name::ns_xhtml) {
        const UnicodeString title = ZuCommonNS::ZuUtil::normalizeSpaces(document->getTitle());
        areaRoot->setDocumentInfo(name::title, ZuValue(title));
    }
    context->beginArea(areaRoot.get());

    // A root without an HTML body, such as plain XML, needs none of the head, base and title steps
    // that follow.
    XcssElement* body = htmlBodyOf(root);
    if (!body)
        return;
    if (XcssElement* firstChild = firstCssChild(root))
        context->setNextFO(firstChild, false);

    // An xml:base on the root decides the base URI. Without one, an html element taken out of a
    // wrapper gets the URI of the document being parsed, and a root that is the document element
    // itself gets no explicit property.
    const UnicodeString base = root->getAttributeNS(name::ns_xml, name::base);
    if (!base.isEmpty()) {
        root->setExplicitProperty(fp::base_uri, ZuValue(base));
        if (root->isSupplementedBase())
            areaRoot->suppliedBaseUri = true;
    } else if (root != documentElement) {
        if (ZuCommonNS::ZuXmlParser* parser = document->getParser())
            root->setExplicitProperty(fp::base_uri, ZuValue(parser->getDocumentUri()));
    }

    // The head is formatted first: its links and styles join the sheets before the body is cascaded. The title
    // waits until the root is entered, so that it is formatted inside it.
    XcssElement* title = formatHtmlHead(*context, body);
    // Must follow the head, whose sheets take part in this cascade, and precede the step that
    // enters the root.
    cascadeHtmlRootAndBody(root, body);

    // Each pair of setNextFO and nextFormatting runs one step: first the root is entered, then the
    // title, if there is one.
    context->setNextFO(root, false);
    context->nextFormatting(nullptr);
    if (title) {
        context->setNextFO(title, false);
        context->nextFormatting(nullptr);
    }
    // Only the next object is set here and no step is run. The main loop resumes at the root's
    // child that is or contains the body, past the head that has already been formatted.
    if (XcssElement* holder = childOfRootHolding(root, body))
        context->setNextFO(holder, false);
}

} // namespace GyrEngine
