// XML read by libxml2's push parser, a chunk at a time, into queued events.
//
// libxml2 calls back while it parses a chunk; the callbacks only queue events, so nothing of the caller runs inside
// libxml2. The callbacks recognise their source through the parser context's private pointer, which libxml2 copies
// into the contexts it makes for entity content. libxml2 enforces neither a depth nor an expansion limit when the
// tree is not its own, so both are counted here and end the parse with a fatal error.
#include "common/ZuNames.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlInput.h"
#include "xml/ResourceAccess.h"
#include "xml/XmlEvents.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ZuCommonNS::xml {

ZuError makeError(std::uint32_t code, const UnicodeString& message, const UnicodeString& uri, int line, int column)
{
    ZuError error(code, message, UnicodeString(u"ZuCommonNS::ZuXmlParser"), line, column, uri);
    return error;
}

namespace {

constexpr std::size_t CHUNK_SIZE = std::size_t{16} * 1024;
// Entity references may make the text at most this many times longer than the input, plus a fixed allowance.
constexpr std::uint64_t EXPANSION_FACTOR = 16;
constexpr std::uint64_t EXPANSION_ALLOWANCE = std::uint64_t{16} * 1024 * 1024;

UnicodeString fromUtf8(const xmlChar* text, int length = -1)
{
    if (!text)
        return {};
    const auto* chars = reinterpret_cast<const char*>(text);
    return UnicodeString::fromUTF8(icu::StringPiece(chars, length < 0 ? int(std::strlen(chars)) : length));
}

// The names of a document's elements and attributes, each made once: the same few dozen come back at every element,
// and making one from its bytes costs a conversion and a look-up in the name table. Names live as long as the
// process, so a kept id never goes stale; past the limit, new names are made every time.
class NameCache
{
public:
    ZuName operator()(const xmlChar* text)
    {
        if (!text || !*text)
            return ZuName();
        // libxml2 hands out each name of the document from its dictionary, at the one address for as long as the
        // parse lasts, so the address finds the name without hashing its bytes. The bytes are compared all the
        // same: a string at an address seen before may be another name.
        Recent& recent = m_recent[slotOf(text)];
        if (recent.text == text && std::strcmp(recent.entry->first.c_str(), reinterpret_cast<const char*>(text)) == 0)
            return recent.entry->second;
        const std::string_view key(reinterpret_cast<const char*>(text));
        if (auto found = m_names.find(key); found != m_names.end()) {
            recent = {text, &*found};
            return found->second;
        }
        const ZuName name(fromUtf8(text));
        if (m_names.size() < s_limit)
            recent = {text, &*m_names.emplace(std::string(key), name).first};
        return name;
    }

    ZuName qualified(const xmlChar* prefix, const xmlChar* localName)
    {
        if (!prefix || !*prefix)
            return (*this)(localName);
        UnicodeString name = fromUtf8(prefix);
        name += u':';
        name += fromUtf8(localName);
        return ZuName(name);
    }

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    using Names = std::unordered_map<std::string, ZuName, Hash, std::equal_to<>>;
    // A name last found at an address; the map's entries stay where they are as it grows.
    struct Recent
    {
        const xmlChar* text = nullptr;
        const Names::value_type* entry = nullptr;
    };
    static constexpr std::size_t s_limit = 4096;
    // Room for the addresses of the names of a document, which are some dozens.
    static constexpr unsigned s_recentBits = 8;
    static std::size_t slotOf(const xmlChar* text)
    {
        return std::size_t((reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> (64 - s_recentBits));
    }
    Names m_names;
    std::array<Recent, std::size_t{1} << s_recentBits> m_recent{};
};

bool isWhitespace(const UnicodeString& text)
{
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text[i];
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

class XmlSource;

// The source whose chunk is being parsed on this thread: the entity loader serves only it.
thread_local XmlSource* t_parsingSource = nullptr;
xmlExternalEntityLoader g_previousEntityLoader = nullptr;

class XmlSource final : public Source
{
public:
    XmlSource(std::istream& in, const SourceOptions& options) : m_in(in), m_options(options) {}
    ~XmlSource() override { closeParser(); }

    bool produce(EventQueue& queue) override;
    bool isHtml() const override { return false; }
    UnicodeString getEncoding() const override { return m_encoding; }

    xmlParserInputPtr loadEntity(const char* url, const char* publicId, xmlParserCtxtPtr context);

private:
    static XmlSource* from(void* context)
    {
        return static_cast<XmlSource*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    // True when the source has failed: the callback then only stops the context that called it.
    static bool stopped(void* context)
    {
        XmlSource* self = from(context);
        if (self->m_failed)
            xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        return self->m_failed;
    }

    static void onStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                               int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                               const xmlChar** attributes);
    static void onEndElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri);
    static void onCharacters(void* context, const xmlChar* text, int length);
    static void onComment(void* context, const xmlChar* text);
    static void onProcessingInstruction(void* context, const xmlChar* target, const xmlChar* data);
    static void onError(void* context, xmlErrorPtr error);

    void openParser(const char* firstBytes, int length);
    void closeParser();
    void place(Event& event, void* context) const;
    void flushText();
    void push(Event&& event) { m_queue->push_back(std::move(event)); }
    // Ends the source with a fatal error; its place is in `uri` when given, else in the document.
    void fail(void* context, std::uint32_t code, const UnicodeString& message, int line, int column,
              const UnicodeString& uri = {});
    void warn(const UnicodeString& message, int line, int column, const UnicodeString& uri);
    // Counts text and attribute values made; false, after failing the source, once they pass the expansion limit.
    bool countExpansion(void* context, std::uint64_t made);

    std::istream& m_in;
    SourceOptions m_options;
    xmlParserCtxtPtr m_context = nullptr;
    EventQueue* m_queue = nullptr;
    Event m_pendingText;
    bool m_hasPendingText = false;
    int m_depth = 0;
    bool m_failed = false;
    bool m_ended = false;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_charactersMade = 0;
    UnicodeString m_encoding;
    NameCache m_names;
};

xmlParserInputPtr routeEntityLoad(const char* url, const char* publicId, xmlParserCtxtPtr context)
{
    if (t_parsingSource)
        return t_parsingSource->loadEntity(url, publicId, context);
    return g_previousEntityLoader ? g_previousEntityLoader(url, publicId, context) : nullptr;
}

// External entities and DTDs of our documents go through the catalogs and the file gate. libxml2 has one loader for
// the process, so ours serves only the parse in progress on its thread and hands everything else to the previous one.
void installEntityLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_previousEntityLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(routeEntityLoad);
    });
}

void XmlSource::openParser(const char* firstBytes, int length)
{
    installEntityLoader();
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    // The default SAX2 handlers keep the DTD's entity and attribute declarations; the tree is ours.
    xmlSAXVersion(&handler, 2);
    handler.startElementNs = onStartElement;
    handler.endElementNs = onEndElement;
    handler.startElement = nullptr;
    handler.endElement = nullptr;
    handler.characters = onCharacters;
    handler.cdataBlock = onCharacters;
    handler.ignorableWhitespace = onCharacters;
    handler.comment = onComment;
    handler.processingInstruction = onProcessingInstruction;
    handler.reference = nullptr;
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;
    handler.serror = onError;

    std::string base;
    m_options.baseUri.toUTF8String(base);
    m_context = xmlCreatePushParserCtxt(&handler, nullptr, firstBytes, length, base.empty() ? nullptr : base.c_str());
    if (!m_context)
        return;
    m_context->_private = this;
    int options = XML_PARSE_NONET | XML_PARSE_NOCDATA;
    if (m_options.entities)
        options |= XML_PARSE_NOENT;
    if (m_options.loadDtd)
        options |= XML_PARSE_DTDLOAD;
    xmlCtxtUseOptions(m_context, options);
}

void XmlSource::closeParser()
{
    if (!m_context)
        return;
    if (m_context->myDoc)
        xmlFreeDoc(m_context->myDoc);
    m_context->myDoc = nullptr;
    xmlFreeParserCtxt(m_context);
    m_context = nullptr;
}

bool XmlSource::produce(EventQueue& queue)
{
    if (m_ended)
        return false;
    m_queue = &queue;
    char buffer[CHUNK_SIZE];
    m_in.read(buffer, CHUNK_SIZE);
    const auto length = static_cast<int>(m_in.gcount());
    const bool last = length < int(CHUNK_SIZE) || !m_in;
    m_bytesRead += std::uint64_t(length);

    XmlSource* outer = std::exchange(t_parsingSource, this);
    if (!m_context) {
        // The first bytes let libxml2 detect the encoding.
        const int head = std::min(length, 4);
        openParser(buffer, head);
        if (m_context)
            xmlParseChunk(m_context, buffer + head, length - head, last);
    } else {
        xmlParseChunk(m_context, buffer, length, last);
    }
    t_parsingSource = outer;

    if (!m_context && !m_failed)
        fail(nullptr, ZU_ERROR_XML_MALFORMED, UnicodeString(u"The XML parser could not be created."), -1, -1);
    if (m_encoding.isEmpty() && m_context && m_context->encoding)
        m_encoding = fromUtf8(m_context->encoding);
    if (last || m_failed) {
        if (!m_failed)
            flushText();
        Event end;
        end.type = EventType::endDocument;
        push(std::move(end));
        m_ended = true;
        closeParser();
    }
    m_queue = nullptr;
    return !m_ended;
}

void XmlSource::place(Event& event, void* context) const
{
    // Inside an entity's text libxml2 parses with a context of its own; the place that matters is the reference
    // in the document, where the document's context stands.
    auto* parserContext = m_context ? m_context : static_cast<xmlParserCtxtPtr>(context);
    event.line = xmlSAX2GetLineNumber(parserContext);
    event.column = xmlSAX2GetColumnNumber(parserContext);
}

void XmlSource::flushText()
{
    if (!m_hasPendingText)
        return;
    m_hasPendingText = false;
    if (m_options.ignoreWhitespace && isWhitespace(m_pendingText.text)) {
        m_pendingText.text.remove();
        return;
    }
    push(std::move(m_pendingText));
    m_pendingText = Event();
}

void XmlSource::fail(void* context, std::uint32_t code, const UnicodeString& message, int line, int column,
                     const UnicodeString& uri)
{
    if (m_failed)
        return;
    m_failed = true;
    m_hasPendingText = false;
    Event event;
    event.type = EventType::error;
    event.line = line;
    event.column = column;
    event.error = makeError(code, message, uri.isEmpty() ? m_options.baseUri : uri, line, column);
    push(std::move(event));
    if (context)
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void XmlSource::warn(const UnicodeString& message, int line, int column, const UnicodeString& uri)
{
    Event event;
    event.type = EventType::warning;
    event.line = line;
    event.column = column;
    event.error = makeError(ZU_WARNING_XML, message, uri.isEmpty() ? m_options.baseUri : uri, line, column);
    push(std::move(event));
}

bool XmlSource::countExpansion(void* context, std::uint64_t made)
{
    m_charactersMade += made;
    if (m_charactersMade <= EXPANSION_FACTOR * m_bytesRead + EXPANSION_ALLOWANCE)
        return true;
    Event here;
    place(here, context);
    fail(context, ZU_ERROR_XML_ENTITY_EXPANSION, UnicodeString(u"Entity references expand the text beyond the limit."),
         here.line, here.column);
    return false;
}

void XmlSource::onStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                               int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                               const xmlChar** attributes)
{
    if (stopped(context))
        return;
    XmlSource* self = from(context);
    self->flushText();
    Event event;
    event.type = EventType::startElement;
    self->place(event, context);
    if (++self->m_depth > self->m_options.maxDepth) {
        self->fail(context, ZU_ERROR_XML_TOO_DEEP,
                   UnicodeString(u"Elements nest deeper than ") +
                       UnicodeString::fromUTF8(std::to_string(self->m_options.maxDepth)) + UnicodeString(u" levels."),
                   event.line, event.column);
        return;
    }
    const bool namespaced = self->m_options.namespaces;
    if (namespaced) {
        event.namespaceUri = self->m_names(uri);
        event.prefix = self->m_names(prefix);
        event.localName = self->m_names(localName);
    } else {
        event.localName = self->m_names.qualified(prefix, localName);
    }
    if (self->m_options.markupOnly) {
        // The values count against the expansion limit as they would if they were made.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** entry = attributes + std::ptrdiff_t{5} * i;
            if (!self->countExpansion(context, std::uint64_t(entry[4] - entry[3])))
                return;
        }
        self->push(std::move(event));
        return;
    }
    event.attributes.reserve(std::size_t(namespaceCount) + std::size_t(attributeCount));
    // Namespace declarations first, as attributes of the namespace of declarations.
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* declaredPrefix = namespaces[std::ptrdiff_t{2} * i];
        Attribute attribute;
        if (namespaced) {
            attribute.namespaceUri = name::ns_xmlns;
            attribute.prefix = declaredPrefix ? name::xmlns : ZuName();
            attribute.localName = declaredPrefix ? self->m_names(declaredPrefix) : name::xmlns;
        } else {
            attribute.localName =
                declaredPrefix ? self->m_names.qualified(BAD_CAST "xmlns", declaredPrefix) : name::xmlns;
        }
        attribute.value = fromUtf8(namespaces[std::ptrdiff_t{2} * i + 1]);
        event.attributes.push_back(std::move(attribute));
    }
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** entry = attributes + std::ptrdiff_t{5} * i; // local name, prefix, URI, value start, value end
        Attribute attribute;
        if (namespaced) {
            attribute.namespaceUri = self->m_names(entry[2]);
            attribute.prefix = self->m_names(entry[1]);
            attribute.localName = self->m_names(entry[0]);
        } else {
            attribute.localName = self->m_names.qualified(entry[1], entry[0]);
        }
        attribute.value = fromUtf8(entry[3], int(entry[4] - entry[3]));
        event.attributes.push_back(std::move(attribute));
        if (!self->countExpansion(context, std::uint64_t(entry[4] - entry[3])))
            return;
    }
    self->push(std::move(event));
}

void XmlSource::onEndElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    if (stopped(context))
        return;
    XmlSource* self = from(context);
    self->flushText();
    Event event;
    event.type = EventType::endElement;
    self->place(event, context);
    if (self->m_options.namespaces) {
        event.namespaceUri = self->m_names(uri);
        event.prefix = self->m_names(prefix);
        event.localName = self->m_names(localName);
    } else {
        event.localName = self->m_names.qualified(prefix, localName);
    }
    --self->m_depth;
    self->push(std::move(event));
}

void XmlSource::onCharacters(void* context, const xmlChar* text, int length)
{
    if (stopped(context))
        return;
    XmlSource* self = from(context);
    if (!self->countExpansion(context, std::uint64_t(length)) || self->m_options.markupOnly)
        return;
    if (!self->m_hasPendingText) {
        self->m_hasPendingText = true;
        self->m_pendingText.type = EventType::text;
        self->place(self->m_pendingText, context);
    }
    self->m_pendingText.text += fromUtf8(text, length);
}

void XmlSource::onComment(void* context, const xmlChar* text)
{
    if (stopped(context))
        return;
    XmlSource* self = from(context);
    if (!self->m_options.comments)
        return; // dropped, and the text around it stays one run
    self->flushText();
    Event event;
    event.type = EventType::comment;
    self->place(event, context);
    event.text = fromUtf8(text);
    self->push(std::move(event));
}

void XmlSource::onProcessingInstruction(void* context, const xmlChar* target, const xmlChar* data)
{
    if (stopped(context))
        return;
    XmlSource* self = from(context);
    self->flushText();
    if (!self->m_options.processingInstructions)
        return;
    Event event;
    event.type = EventType::processingInstruction;
    self->place(event, context);
    event.target = fromUtf8(target);
    event.text = fromUtf8(data);
    self->push(std::move(event));
}

void XmlSource::onError(void* context, xmlErrorPtr error)
{
    if (!context || !error)
        return;
    // libxml2 reports a wrong encoding of the first bytes while it makes the context, before the context knows
    // its source: the parse that follows reports what it cannot read.
    XmlSource* self = from(context);
    if (!self || self->m_failed || !self->m_queue)
        return;
    UnicodeString message = fromUtf8(reinterpret_cast<const xmlChar*>(error->message));
    message.trim();
    int line = error->line > 0 ? error->line : -1;
    int column = error->int2 > 0 ? error->int2 : -1;
    if (context != self->m_context && self->m_context && !error->file) {
        // Raised inside an internal entity's text: the place is the reference in the document.
        Event here;
        self->place(here, context);
        line = here.line;
        column = here.column;
    }
    // Inside an external entity the line and column are those of the entity's own file.
    const UnicodeString uri = error->file ? fromUtf8(reinterpret_cast<const xmlChar*>(error->file)) : UnicodeString();
    if (error->level == XML_ERR_FATAL) {
        std::uint32_t code = ZU_ERROR_XML_MALFORMED;
        if (error->code == XML_ERR_UNSUPPORTED_ENCODING || error->code == XML_ERR_UNKNOWN_ENCODING)
            code = ZU_ERROR_XML_ENCODING;
        else if (error->code == XML_ERR_ENTITY_LOOP)
            code = ZU_ERROR_XML_ENTITY_EXPANSION;
        self->fail(context, code, message, line, column, uri);
        return;
    }
    self->warn(message, line, column, uri);
}

xmlParserInputPtr XmlSource::loadEntity(const char* url, const char* publicId, xmlParserCtxtPtr context)
{
    if (!m_options.externalEntities && !m_options.loadDtd)
        return nullptr;
    const UnicodeString systemId = url ? UnicodeString::fromUTF8(url) : UnicodeString();
    UnicodeString target;
    if (m_options.catalogs)
        target = m_options.catalogs->resolve(publicId ? UnicodeString::fromUTF8(publicId) : UnicodeString(), systemId);
    if (target.isEmpty())
        target = resource::resolveReference(m_options.baseUri, systemId);
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> in = resource::open(target, &info);
    if (!in) {
        // The entity's text is missing from the document: say so at the reference, with the gate's reason.
        Event here;
        place(here, context);
        UnicodeString message = UnicodeString(u"Cannot load the external entity '") + target + u"'";
        if (!info.message.isEmpty())
            message += UnicodeString(u": ") + info.message;
        warn(message + u".", here.line, here.column, {});
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
    std::string name;
    target.toUTF8String(name);
    return makeXmlInputFromBytes(context, bytes, name);
}

} // namespace

std::unique_ptr<Source> makeXmlSource(std::istream& in, const SourceOptions& options)
{
    return std::make_unique<XmlSource>(in, options);
}

} // namespace ZuCommonNS::xml
