// ZuXmlParser: the event queue, read by a puller or replayed into a document.
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlParser.h"
#include "xml/ResourceAccess.h"
#include "xml/XmlEvents.h"

#include <algorithm>
#include <istream>

namespace ZuCommonNS {

namespace {

ZuError cannotOpen(const UnicodeString& uri, const ZuUri::ContentInfo* info = nullptr)
{
    UnicodeString message = UnicodeString(u"Cannot open '") + uri + UnicodeString(u"'");
    if (info && !info->message.isEmpty())
        message += UnicodeString(u": ") + info->message;
    message += u'.';
    return xml::makeError(ZU_ERROR_CANNOT_OPEN, message, uri, -1, -1);
}

// The text as a text node keeps it. A source grows a text piece by piece, and each growth leaves room for a quarter
// more and some; a text read from UTF-8 has room for each of its bytes. The node shares that buffer for as long as it
// lives, and an HTML document holds the nodes of its whole body at once: the spare room took more than the text.
UnicodeString fittedText(const UnicodeString& text)
{
    // A short text stands in the string itself, which has room for this much.
    static const int32_t inlineCapacity = UnicodeString().getCapacity();
    // Shared as it stands when its buffer has no spare room: a long text of 1000 units with room
    // for 1300 is copied, one with room for 1000 is not.
    if (text.getCapacity() <= std::max(text.length(), inlineCapacity))
        return text;
    // Made with room for the text alone: a copy or an append to an empty string would leave the room again.
    UnicodeString fitted(text.length(), 0, 0);
    fitted.append(text);
    return fitted;
}

} // namespace

// The state of one reading, replaced whole by each start. Both uses get events through take and
// end through finishBuilding; they differ in between: next keeps the event in `current`, while
// loadMore has apply turn it into nodes of `document`.
class ZuXmlParser::Impl
{
public:
    // Set when the parser opened the stream itself, null for a caller's stream. Declared before
    // `source`, so that the source reading from it is destroyed first.
    std::unique_ptr<std::istream> ownedStream;
    std::unique_ptr<xml::Source> source;
    xml::EventQueue queue;
    std::vector<ZuError> messages;
    bool html = false;
    bool xhtmlRoot = false;
    bool rootSeen = false;
    bool ended = false;
    // The last answers the source gave to getEncoding and getDefaultLanguage, kept because
    // finishBuilding drops the source.
    UnicodeString encoding;
    UnicodeString language;
    int line = -1;
    int column = -1;
    ZuName lastElementNamespace;
    ZuName lastElementPrefix;

    // Pulled use: the current event and the depth of the current element.
    xml::Event current;
    int currentEvent = EVENT_NONE;
    int depth = 0;

    // Building: the document, the elements open in it (not the document itself, which owns its parser), and how
    // many levels of a dropped element remain to be skipped.
    ZuDocument* document = nullptr;
    std::vector<ZuPtr<ZuNode>> openElements;
    int skipDepth = 0;
    // True while apply runs. It makes loadMore answer false when a factory or hook called from
    // there asks for more.
    bool replaying = false;

    bool take(xml::Event& event)
    {
        // Loops because a source may read input without yielding an event yet.
        while (queue.empty()) {
            if (!source)
                return false;
            const bool more = source->produce(queue);
            // The source may end and still have appended its last events; only an end with an
            // empty queue is reported as false.
            if (!more) {
                if (queue.empty()) {
                    source.reset();
                    return false;
                }
                break;
            }
        }
        event = std::move(queue.front());
        queue.pop_front();
        if (event.line >= 0) {
            line = event.line;
            column = event.column;
        }
        if (event.type == xml::EventType::startElement) {
            lastElementNamespace = event.namespaceUri;
            lastElementPrefix = event.prefix;
        }
        return true;
    }

    void noteRoot(const xml::Event& event)
    {
        if (rootSeen)
            return;
        rootSeen = true;
        xhtmlRoot = !html && event.namespaceUri == name::ns_xhtml;
    }

    // Ends building: every node still open is complete as it stands.
    void finishBuilding()
    {
        // Elements still open lose their loading flag but do not gain the loaded one, which only
        // their end event sets; the document gets it in any case.
        for (const ZuPtr<ZuNode>& node : openElements)
            node->clearFlag(ZuNode::FLAG_LOADING);
        openElements.clear();
        if (document) {
            document->clearFlag(ZuNode::FLAG_LOADING);
            document->setFlag(ZuNode::FLAG_LOADED);
        }
        document = nullptr;
        skipDepth = 0;
        source.reset();
        // Drops whatever was read ahead, so a caller that still needs a queued event or its error
        // must hold its own copy.
        queue.clear();
        ended = true;
    }

    void apply(xml::Event& event);
};

void ZuXmlParser::Impl::apply(xml::Event& event)
{
    ZuNode* parent = openElements.empty() ? static_cast<ZuNode*>(document) : openElements.back().get();
    switch (event.type) {
    case xml::EventType::startElement: {
        if (skipDepth > 0) {
            // Counts the levels below a dropped element: its start leaves 1, a child raises that
            // to 2, the child's end gives 1 and its own end 0, after which building goes on with
            // what follows it.
            ++skipDepth;
            return;
        }
        noteRoot(event);
        // Until the element stands in the tree its subtree is skipped, so a factory or hook that answers null,
        // refuses or throws leaves the loader consistent.
        skipDepth = 1;
        ZuPtr<ZuElement> element = document->createElementNS(event.namespaceUri, event.prefix, event.localName);
        if (!element)
            return;
        element->setSourcePosition(event.line, event.column);
        element->setFlag(ZuNode::FLAG_LOADING);
        // The attributes are complete before the element enters the tree, so the parent receives
        // it whole.
        for (const xml::Attribute& attribute : event.attributes)
            element->setAttributeEx(attribute.namespaceUri, attribute.prefix, attribute.localName, attribute.value);
        element->finishAttributes();
        if (!parent->appendChildEx(element)) {
            element->clearFlag(ZuNode::FLAG_LOADING);
            return;
        }
        // Only now does the element stand in the tree and take children; the early returns above
        // leave the count at 1, which skips everything up to its end.
        skipDepth = 0;
        openElements.emplace_back(element.get());
        return;
    }
    case xml::EventType::endElement:
        if (skipDepth > 0) {
            --skipDepth;
            return;
        }
        if (!openElements.empty()) {
            ZuNode* node = openElements.back();
            node->clearFlag(ZuNode::FLAG_LOADING);
            node->setFlag(ZuNode::FLAG_LOADED);
            openElements.pop_back();
        }
        return;
    case xml::EventType::text:
        // Text outside the root element is dropped and never appended to the document itself.
        if (skipDepth == 0 && parent != document)
            parent->appendChildText(fittedText(event.text));
        return;
    case xml::EventType::processingInstruction:
        if (skipDepth == 0)
            parent->appendChildEx(document->createProcessingInstruction(event.target, event.text));
        return;
    case xml::EventType::comment:
        return;
    case xml::EventType::warning:
        messages.push_back(event.error);
        document->parseMessage(event.error);
        return;
    case xml::EventType::error:
        // Finished before throwing, so the open nodes lose their loading flags and a further
        // loadMore answers false.
        finishBuilding();
        throw event.error;
    case xml::EventType::endDocument:
        finishBuilding();
        return;
    }
}

ZuXmlParser::ZuXmlParser() = default;

ZuXmlParser::~ZuXmlParser()
{
    abort();
}

void ZuXmlParser::setFeature(int feature, bool on)
{
    if (feature >= 0 && feature < FEATURE_COUNT)
        m_features[feature] = on;
}

bool ZuXmlParser::getFeature(int feature) const
{
    return feature >= 0 && feature < FEATURE_COUNT && m_features[feature];
}

void ZuXmlParser::setContentInfo(const UnicodeString& mediaType, const UnicodeString& charset,
                                 const UnicodeString& extension)
{
    // These win in start over the transport's media type and charset and over the extension of the
    // URI; empty ones leave those in force. They take effect with the next start.
    m_mediaType = mediaType;
    m_charset = charset;
    m_extension = extension;
}

void ZuXmlParser::setCatalogs(ZuXmlCatalogs* catalogs)
{
    m_catalogs = catalogs;
}

// --- Starting a source.

void ZuXmlParser::start(std::unique_ptr<std::istream> owned, std::istream* in, const UnicodeString& baseUri,
                        ZuDocument* document)
{
    // Whatever was being built ends first, so its nodes do not keep their loading flags; then a
    // fresh Impl replaces the old messages, position and queue.
    abort();
    m_impl = std::make_unique<Impl>();
    Impl& impl = *m_impl;
    impl.ownedStream = std::move(owned);
    m_baseUri = baseUri;
    m_documentUri = baseUri;

    bool html;
    // A fixed kind decides alone; features, media type and extension count only without one.
    switch (m_kind) {
    case DocumentKind::html:
        html = true;
        break;
    case DocumentKind::xml:
    case DocumentKind::xhtml:
        html = false;
        break;
    default: {
        const UnicodeString extension =
            m_extension.isEmpty() ? resource::extensionOf(baseUri) : resource::bareExtension(m_extension);
        UnicodeString mediaType(m_mediaType.isEmpty() ? m_transportMediaType : m_mediaType);
        mediaType.toLower();
        // Compared as a prefix, since parameters may follow the type, as in "text/html;
        // charset=utf-8".
        const bool looksHtml = mediaType.startsWith(UnicodeString(u"text/html")) ||
                               extension == UnicodeString(u"html") || extension == UnicodeString(u"htm");
        // FEATURE_HTML wins over FEATURE_XML, and sniffing comes last. With neither set,
        // "page.htm" loaded into a document is HTML, but the same name pulled without
        // FEATURE_SNIFF_KIND is read as XML unless the kind is fixed.
        html = getFeature(FEATURE_HTML) ||
               (!getFeature(FEATURE_XML) && (document || getFeature(FEATURE_SNIFF_KIND)) && looksHtml);
    }
    }
    impl.html = html;

    xml::SourceOptions options;
    // A document gets namespaces, entities and processing instructions whatever the features say,
    // and no comments; dropping white space or all text is open to pulled use alone.
    const bool building = document != nullptr;
    options.namespaces = building || getFeature(FEATURE_NAMESPACES);
    options.entities = building || getFeature(FEATURE_ENTITIES);
    options.processingInstructions = building || getFeature(FEATURE_PROCESSING_INSTRUCTIONS);
    options.comments = !building && getFeature(FEATURE_COMMENTS);
    options.ignoreWhitespace = !building && getFeature(FEATURE_IGNORE_WHITESPACE);
    options.markupOnly = !building && getFeature(FEATURE_MARKUP_ONLY);
    options.loadDtd = getFeature(FEATURE_LOAD_DTD);
    options.externalEntities = getFeature(FEATURE_EXTERNAL_ENTITIES);
    options.maxDepth = m_maxDepth;
    options.baseUri = baseUri;
    options.charset = m_charset.isEmpty() ? m_transportCharset : m_charset;
    options.defaultHtmlCharset = m_defaultHtmlCharset;
    options.catalogs = m_catalogs.get();
    impl.source = html ? xml::makeHtmlSource(*in, options) : xml::makeXmlSource(*in, options);

    if (!building)
        return;
    // Set only once the source exists: if making it throws, the URIs and flags below have not been
    // touched.
    impl.document = document;
    document->setBaseUri(baseUri);
    document->setDocumentUri(baseUri);
    document->clearFlag(ZuNode::FLAG_LOADED);
    document->setFlag(ZuNode::FLAG_LOADING);
    // Loading returns with the document element in place (or the document complete), so that failures of the
    // source's start are thrown here.
    while (!document->getDocumentElement() && m_impl && m_impl->document && loadMore()) {
    }
}

void ZuXmlParser::startUri(const UnicodeString& uri, ZuDocument* document)
{
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> in = resource::open(uri, &info);
    // Thrown before any member changes, so a failed open leaves a reading in progress as it was.
    if (!in)
        throw cannotOpen(uri, &info);
    std::istream* stream = in.get();
    m_sourceUri = uri;
    m_sourceStream = nullptr;
    m_transportMediaType = info.contentType;
    m_transportCharset = info.charset;
    start(std::move(in), stream, uri, document);
}

void ZuXmlParser::parse(const UnicodeString& uri)
{
    startUri(uri, nullptr);
}

void ZuXmlParser::parse(std::istream& in, const UnicodeString& baseUri)
{
    // A URI and a stream exclude each other as the source that reloadInto goes back to. The stream
    // stays the caller's and has to live as long as it is read from, a later reloadInto included.
    m_sourceUri.remove();
    m_sourceStream = &in;
    m_transportMediaType.remove();
    m_transportCharset.remove();
    start(nullptr, &in, baseUri, nullptr);
}

void ZuXmlParser::loadInto(ZuDocument* document, const UnicodeString& uri)
{
    startUri(uri, document);
}

void ZuXmlParser::loadInto(ZuDocument* document, std::istream& in, const UnicodeString& baseUri)
{
    m_sourceUri.remove();
    m_sourceStream = &in;
    // Values reported for an earlier URI must not decide how this stream is read.
    m_transportMediaType.remove();
    m_transportCharset.remove();
    start(nullptr, &in, baseUri, document);
}

void ZuXmlParser::reloadInto(ZuDocument* document)
{
    if (!m_sourceUri.isEmpty()) {
        loadInto(document, m_sourceUri);
        return;
    }
    if (!m_sourceStream)
        throw cannotOpen(m_baseUri);
    // The state bits go first: reading to the end may have set failbit, and seekg does nothing on
    // a failed stream. A stream that cannot seek is caught by the check below.
    m_sourceStream->clear();
    m_sourceStream->seekg(0);
    if (!*m_sourceStream)
        throw cannotOpen(m_baseUri);
    const UnicodeString base = m_baseUri;
    loadInto(document, *m_sourceStream, base);
}

bool ZuXmlParser::loadMore()
{
    // One call takes and applies one event. The call that applies endDocument still answers true;
    // the next one answers false here, as `document` is null by then.
    if (!m_impl || !m_impl->document || m_impl->replaying)
        return false;
    Impl& impl = *m_impl;
    xml::Event event;
    if (!impl.take(event)) {
        impl.finishBuilding();
        return false;
    }
    impl.replaying = true;
    try {
        impl.apply(event);
    } catch (...) {
        // Cleared on a throw as well, or later calls would be refused as nested ones.
        impl.replaying = false;
        throw;
    }
    impl.replaying = false;
    return true;
}

void ZuXmlParser::abort()
{
    if (!m_impl)
        return;
    // Impl stays, so messages, position and encoding can still be asked for; reset drops it too.
    m_impl->finishBuilding();
}

void ZuXmlParser::reset()
{
    abort();
    m_impl.reset();
}

// --- Pulled use.

int ZuXmlParser::next()
{
    if (!m_impl || m_impl->ended)
        return EVENT_END_DOCUMENT;
    Impl& impl = *m_impl;
    // An element's end reports the same depth as its start, so the level is left only on the
    // following call. For a root holding one empty child the depths are 1, 2, 2, 1, and then 0 at
    // the end of the document.
    if (impl.currentEvent == EVENT_END_ELEMENT)
        --impl.depth;
    xml::Event event;
    while (impl.take(event)) {
        switch (event.type) {
        case xml::EventType::warning:
            impl.messages.push_back(event.error);
            continue;
        case xml::EventType::error:
            // Ended before throwing: a caller that catches the error and calls next() again gets
            // EVENT_END_DOCUMENT.
            impl.finishBuilding();
            impl.currentEvent = EVENT_END_DOCUMENT;
            throw event.error;
        case xml::EventType::startElement:
            impl.noteRoot(event);
            ++impl.depth;
            impl.currentEvent = EVENT_START_ELEMENT;
            break;
        case xml::EventType::endElement:
            impl.currentEvent = EVENT_END_ELEMENT;
            break;
        case xml::EventType::text:
            impl.currentEvent = EVENT_TEXT;
            break;
        case xml::EventType::processingInstruction:
            impl.currentEvent = EVENT_PROCESSING_INSTRUCTION;
            break;
        case xml::EventType::comment:
            impl.currentEvent = EVENT_COMMENT;
            break;
        case xml::EventType::endDocument:
            impl.finishBuilding();
            impl.currentEvent = EVENT_END_DOCUMENT;
            // Emptied so that the getters do not go on answering for the event before.
            impl.current = xml::Event();
            return EVENT_END_DOCUMENT;
        }
        impl.current = std::move(event);
        return impl.currentEvent;
    }
    impl.finishBuilding();
    impl.currentEvent = EVENT_END_DOCUMENT;
    return EVENT_END_DOCUMENT;
}

bool ZuXmlParser::isEnd() const
{
    // Once a reading has started, both are needed: abort alone sets `ended`, and the end counts
    // only after next() or checkReadAhead() has made it the current event.
    return !m_impl || (m_impl->ended && m_impl->currentEvent == EVENT_END_DOCUMENT);
}

int ZuXmlParser::getEvent() const
{
    return m_impl ? m_impl->currentEvent : EVENT_NONE;
}

int ZuXmlParser::getDepth() const
{
    return m_impl ? m_impl->depth : 0;
}

ZuName ZuXmlParser::getNamespaceUri() const
{
    return m_impl ? m_impl->current.namespaceUri : ZuName();
}

ZuName ZuXmlParser::getLocalName() const
{
    return m_impl ? m_impl->current.localName : ZuName();
}

ZuName ZuXmlParser::getPrefix() const
{
    return m_impl ? m_impl->current.prefix : ZuName();
}

int ZuXmlParser::getAttributeCount() const
{
    // Zero also without an Impl, which is what lets the indexed getters below use m_impl after a
    // range check alone.
    return m_impl && m_impl->currentEvent == EVENT_START_ELEMENT ? int(m_impl->current.attributes.size()) : 0;
}

ZuName ZuXmlParser::getAttributeNamespace(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_impl->current.attributes[std::size_t(index)].namespaceUri
                                                     : ZuName();
}

ZuName ZuXmlParser::getAttributeLocalName(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_impl->current.attributes[std::size_t(index)].localName
                                                     : ZuName();
}

ZuName ZuXmlParser::getAttributePrefix(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_impl->current.attributes[std::size_t(index)].prefix : ZuName();
}

UnicodeString ZuXmlParser::getAttributeValue(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_impl->current.attributes[std::size_t(index)].value
                                                     : UnicodeString();
}

UnicodeString ZuXmlParser::getAttributeValue(ZuName namespaceUri, ZuName localName) const
{
    for (int i = 0, count = getAttributeCount(); i < count; ++i) {
        const xml::Attribute& attribute = m_impl->current.attributes[std::size_t(i)];
        // Both names have to agree; an attribute in no namespace is found with an empty ZuName. An
        // absent attribute and one with an empty value look the same to the caller.
        if (attribute.localName == localName && attribute.namespaceUri == namespaceUri)
            return attribute.value;
    }
    return {};
}

UnicodeString ZuXmlParser::getText() const
{
    return m_impl ? m_impl->current.text : UnicodeString();
}

UnicodeString ZuXmlParser::getTarget() const
{
    return m_impl ? m_impl->current.target : UnicodeString();
}

// --- Both uses.

int ZuXmlParser::getLineNumber() const
{
    // Belongs to the last event taken that had a position, not to where the source has read ahead
    // to.
    return m_impl ? m_impl->line : -1;
}

int ZuXmlParser::getColumnNumber() const
{
    return m_impl ? m_impl->column : -1;
}

UnicodeString ZuXmlParser::getEncoding() const
{
    if (!m_impl)
        return {};
    if (m_impl->source) {
        // Asked afresh while the source lives; an empty answer does not replace an earlier one.
        UnicodeString encoding = m_impl->source->getEncoding();
        if (!encoding.isEmpty())
            m_impl->encoding = encoding;
    }
    return m_impl->encoding.isEmpty() ? UnicodeString(u"UTF-8") : m_impl->encoding;
}

UnicodeString ZuXmlParser::getDefaultLanguage() const
{
    if (m_impl && m_impl->source)
        m_impl->language = m_impl->source->getDefaultLanguage();
    return m_impl ? m_impl->language : UnicodeString();
}

ZuName ZuXmlParser::getNewElementNamespace() const
{
    if (!m_impl)
        return {};
    // HTML elements are made in the XHTML namespace and without a prefix; in XML a new element
    // follows the latest start element taken.
    if (m_impl->html)
        return name::ns_xhtml;
    return m_impl->lastElementNamespace;
}

ZuName ZuXmlParser::getNewElementPrefix() const
{
    return m_impl && !m_impl->html ? m_impl->lastElementPrefix : ZuName();
}

bool ZuXmlParser::isXML() const
{
    return m_impl && !m_impl->html;
}

bool ZuXmlParser::isHTMLSyntax() const
{
    return m_impl && m_impl->html;
}

bool ZuXmlParser::isXHTMLSyntax() const
{
    return m_impl && m_impl->xhtmlRoot;
}

void ZuXmlParser::checkReadAhead()
{
    if (!m_impl)
        return;
    // Looks only at events already queued and reads nothing more, so a fatal error the source has
    // met is thrown before the events ahead of it are taken.
    for (const xml::Event& event : m_impl->queue) {
        if (event.type == xml::EventType::error) {
            // A copy, since finishBuilding clears the queue that `event` refers into.
            const ZuError error = event.error;
            m_impl->finishBuilding();
            m_impl->currentEvent = EVENT_END_DOCUMENT;
            throw error;
        }
    }
}

const std::vector<ZuError>& ZuXmlParser::getMessages() const
{
    // Gives the returned reference something to refer to without an Impl; otherwise it holds until
    // start or reset replaces the Impl.
    static const std::vector<ZuError> none;
    return m_impl ? m_impl->messages : none;
}

} // namespace ZuCommonNS
