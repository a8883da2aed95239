// HTML read by gumbo and replayed as events: lower-case names in the XHTML namespace (SVG and MathML content in
// theirs), with the html, head and body elements that HTML implies, and the source line of each element.
//
// gumbo reads the whole input at once and answers a tree; the events are made from that tree a few at a time, so
// the document is still built on demand, and each element's content is freed once its end is made: a reader that
// takes the document whole does not hold it twice over. gumbo's tree algorithms cost the depth of the open elements per
// tag and free the tree recursively, so a source that nests deeper than the limit is refused before gumbo sees it.
#include "common/ZuNames.h"
#include "xml/XmlEvents.h"

#include <array>
#include <cstring>
#include <gumbo.h>
#include <sstream>
#include <string_view>
#include <unicode/ucnv.h>
#include <unordered_map>

namespace ZuCommonNS::xml {

namespace {

// Events made per call of produce: enough to keep the queue busy, few enough to keep it short.
constexpr int EVENTS_PER_STEP = 256;

ZuName namespaceOf(GumboNamespaceEnum space)
{
    switch (space) {
    case GUMBO_NAMESPACE_SVG:
        return name::ns_svg;
    case GUMBO_NAMESPACE_MATHML:
        return name::ns_mathml;
    default:
        return name::ns_xhtml;
    }
}

ZuName attributeNamespaceOf(GumboAttributeNamespaceEnum space)
{
    switch (space) {
    case GUMBO_ATTR_NAMESPACE_XLINK:
        return name::ns_xlink;
    case GUMBO_ATTR_NAMESPACE_XML:
        return name::ns_xml;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
        return name::ns_xmlns;
    default:
        return {};
    }
}

UnicodeString fromUtf8(const char* text, std::size_t length)
{
    return UnicodeString::fromUTF8(icu::StringPiece(text, int(length)));
}

UnicodeString fromUtf8(const char* text)
{
    return text ? fromUtf8(text, std::strlen(text)) : UnicodeString();
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    }
    return true;
}

// The charset a meta element declares in the first bytes of the source, as HTML's prescan finds it.
std::string prescanCharset(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 4096));
    for (std::size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
        if (!startsWithNoCase(head, at + 1, "meta"))
            continue;
        const std::size_t end = head.find('>', at);
        const std::string_view tag = head.substr(at, end == std::string_view::npos ? head.size() - at : end - at);
        for (std::size_t c = 0; c < tag.size(); ++c) {
            if (!startsWithNoCase(tag, c, "charset"))
                continue;
            std::size_t v = c + 7;
            while (v < tag.size() && (tag[v] == ' ' || tag[v] == '='))
                ++v;
            if (v < tag.size() && (tag[v] == '"' || tag[v] == '\''))
                ++v;
            std::size_t stop = v;
            while (stop < tag.size() && !std::strchr("\"'; />", tag[stop]))
                ++stop;
            if (stop > v)
                return std::string(tag.substr(v, stop - v));
        }
    }
    return {};
}

// The deepest nesting that the tags of the source reach, counting only elements that an end tag must close:
// elements that HTML closes by itself, void elements and raw text are left out, so the estimate never exceeds the
// depth of gumbo's tree by much. Answers the byte offset where the limit is passed, or npos.
std::size_t findExcessiveNesting(std::string_view bytes, int limit)
{
    static constexpr std::string_view selfClosing[] = {
        "area",     "base",     "br",      "col",  "embed",  "hr",    "img",   "input",    "link",   "meta",
        "param",    "source",   "track",   "wbr",  "keygen", "p",     "li",    "dt",       "dd",     "option",
        "optgroup", "tr",       "td",      "th",   "tbody",  "thead", "tfoot", "rb",       "rt",     "rtc",
        "rp",       "colgroup", "caption", "html", "head",   "body",  "frame", "basefont", "bgsound"};
    static constexpr std::string_view rawText[] = {"script", "style",   "textarea", "title",    "xmp",
                                                   "iframe", "noembed", "noframes", "noscript", "plaintext"};
    int depth = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        if (bytes.compare(at, 4, "<!--") == 0) {
            const std::size_t end = bytes.find("-->", at + 4);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            at = end + 2;
            continue;
        }
        const bool closing = at + 1 < bytes.size() && bytes[at + 1] == '/';
        const std::size_t nameStart = at + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[nameEnd])) ||
                                          bytes[nameEnd] == '-' || bytes[nameEnd] == ':'))
            ++nameEnd;
        if (nameEnd == nameStart || !std::isalpha(static_cast<unsigned char>(bytes[nameStart])))
            continue;
        std::string name(bytes.substr(nameStart, nameEnd - nameStart));
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        bool counted = true;
        for (std::string_view word : selfClosing)
            counted = counted && name != word;
        const std::size_t tagEnd = bytes.find('>', nameEnd);
        if (tagEnd != std::string_view::npos && tagEnd > nameEnd && bytes[tagEnd - 1] == '/')
            counted = false;
        if (closing) {
            if (counted && depth > 0)
                --depth;
            continue;
        }
        for (std::string_view word : rawText) {
            if (name == word) {
                const std::size_t end = bytes.find("</", tagEnd == std::string_view::npos ? nameEnd : tagEnd);
                counted = false;
                at = end == std::string_view::npos ? bytes.size() : end - 1;
                break;
            }
        }
        if (counted && ++depth > limit)
            return at;
    }
    return std::string_view::npos;
}

// Whether the element's name is read from the source text: SVG's elements and those that HTML does not know.
bool namedBySource(const GumboElement& element)
{
    return element.tag_namespace == GUMBO_NAMESPACE_SVG || element.tag == GUMBO_TAG_UNKNOWN;
}

// The element's name as the DOM shows it: lower case, but SVG's mixed-case names as SVG spells them. The name of
// an element named by the source reads the source, which must still be there.
ZuName elementName(const GumboElement& element)
{
    if (!namedBySource(element))
        return ZuName(fromUtf8(gumbo_normalized_tagname(element.tag)));
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG) {
        if (const char* adjusted = gumbo_normalize_svg_tagname(&original))
            return ZuName(fromUtf8(adjusted));
    }
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return ZuName(fromUtf8(gumbo_normalized_tagname(element.tag)));
    UnicodeString name = fromUtf8(original.data, original.length);
    if (element.tag_namespace != GUMBO_NAMESPACE_SVG)
        name.toLower();
    return ZuName(name);
}

std::pair<int, int> lineAndColumnAt(std::string_view bytes, std::size_t offset)
{
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, int(offset - lineStart) + 1};
}

class HtmlSource final : public Source
{
public:
    // Nothing is read before the first event is asked for: a reader that wants only the kind of the source (the
    // root of HTML is always html) costs nothing.
    HtmlSource(std::istream& in, const SourceOptions& options) : m_in(in), m_options(options) {}
    ~HtmlSource() override { destroyTree(); }

    bool produce(EventQueue& queue) override;
    bool isHtml() const override { return true; }
    UnicodeString getEncoding() const override { return m_encoding; }
    UnicodeString getDefaultLanguage() const override { return m_language; }

private:
    struct Cursor
    {
        GumboNode* node;
        unsigned next;
    };

    bool start(EventQueue& queue);
    void keepSourceNames();
    ZuName nameOf(const GumboNode* node) const;
    void decode(EventQueue& queue);
    void findLanguage();
    void flushText(EventQueue& queue);
    void enter(const GumboNode* node, EventQueue& queue);
    void leave(const GumboNode* node, EventQueue& queue);
    void destroyTree();
    void release(GumboNode* element);

    std::istream& m_in;
    SourceOptions m_options;
    std::string m_bytes;
    std::string m_utf8;
    GumboOutput* m_output = nullptr;
    // The names of the elements named by the source, read before the source goes.
    std::unordered_map<const GumboNode*, ZuName> m_sourceNames;
    // The names of the elements that HTML knows, by tag, each made once: every element's start and end asks for
    // its name, and making it converted the tag's spelling and looked it up each time.
    mutable std::array<ZuName, GUMBO_TAG_LAST> m_tagNames{};
    std::vector<Cursor> m_stack;
    Event m_pendingText;
    bool m_hasPendingText = false;
    bool m_started = false;
    bool m_ended = false;
    UnicodeString m_encoding;
    UnicodeString m_language;
};

void HtmlSource::decode(EventQueue& queue)
{
    std::string_view bytes(m_bytes);
    std::string charset;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        charset = "UTF-8";
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        charset = "UTF-16LE";
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        charset = "UTF-16BE";
        bytes.remove_prefix(2);
    }
    if (charset.empty())
        m_options.charset.toUTF8String(charset);
    if (charset.empty())
        charset = prescanCharset(bytes);
    if (charset.empty())
        m_options.defaultHtmlCharset.toUTF8String(charset);
    if (charset.empty())
        charset = "UTF-8";

    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset.c_str(), &status);
    if (U_FAILURE(status)) {
        Event warning;
        warning.type = EventType::warning;
        warning.error = makeError(ZU_WARNING_XML,
                                  UnicodeString(u"Unknown character set '") + fromUtf8(charset.c_str()) +
                                      UnicodeString(u"'; the document is read as UTF-8."),
                                  m_options.baseUri, -1, -1);
        queue.push_back(std::move(warning));
        charset = "UTF-8";
    } else {
        ucnv_close(converter);
    }
    m_encoding = fromUtf8(charset.c_str());
    if (ucnv_compareNames(charset.c_str(), "UTF-8") == 0) {
        // Invalid sequences become U+FFFD on the way through UTF-16.
        fromUtf8(bytes.data(), bytes.size()).toUTF8String(m_utf8);
    } else {
        UnicodeString text(bytes.data(), int32_t(bytes.size()), charset.c_str());
        text.toUTF8String(m_utf8);
    }
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

bool HtmlSource::start(EventQueue& queue)
{
    m_started = true;
    std::ostringstream bytes;
    bytes << m_in.rdbuf();
    m_bytes = std::move(bytes).str();
    decode(queue);
    const std::size_t excessive = findExcessiveNesting(m_utf8, m_options.maxDepth);
    if (excessive != std::string_view::npos) {
        const auto [line, column] = lineAndColumnAt(m_utf8, excessive);
        Event error;
        error.type = EventType::error;
        error.line = line;
        error.column = column;
        error.error =
            makeError(ZU_ERROR_XML_TOO_DEEP,
                      UnicodeString(u"Elements nest deeper than ") +
                          UnicodeString::fromUTF8(std::to_string(m_options.maxDepth)) + UnicodeString(u" levels."),
                      m_options.baseUri, line, column);
        queue.push_back(std::move(error));
        return false;
    }
    GumboOptions options = kGumboDefaultOptions;
    m_output = gumbo_parse_with_options(&options, m_utf8.data(), m_utf8.size());
    if (!m_output || !m_output->document) {
        Event error;
        error.type = EventType::error;
        error.error =
            makeError(ZU_ERROR_XML_MALFORMED, UnicodeString(u"The HTML parser failed."), m_options.baseUri, -1, -1);
        queue.push_back(std::move(error));
        return false;
    }
    findLanguage();
    keepSourceNames();
    // Of the source the tree keeps only original texts, which are read no more: its texts and the names and values
    // of its attributes are copies.
    m_utf8.clear();
    m_utf8.shrink_to_fit();
    m_stack.push_back({m_output->document, 0});
    return true;
}

void HtmlSource::keepSourceNames()
{
    std::vector<const GumboNode*> pending{m_output->document};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector& children =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type != GUMBO_NODE_ELEMENT && child->type != GUMBO_NODE_TEMPLATE)
                continue;
            if (namedBySource(child->v.element))
                m_sourceNames.emplace(child, elementName(child->v.element));
            pending.push_back(child);
        }
    }
}

ZuName HtmlSource::nameOf(const GumboNode* node) const
{
    if (!namedBySource(node->v.element)) {
        ZuName& known = m_tagNames[std::size_t(node->v.element.tag)];
        if (known.isEmpty())
            known = elementName(node->v.element);
        return known;
    }
    const auto kept = m_sourceNames.find(node);
    return kept == m_sourceNames.end() ? ZuName() : kept->second;
}

void HtmlSource::findLanguage()
{
    const GumboNode* root = m_output->root;
    if (!root || root->type != GUMBO_NODE_ELEMENT)
        return;
    for (unsigned i = 0; i < root->v.element.children.length; ++i) {
        const auto* head = static_cast<const GumboNode*>(root->v.element.children.data[i]);
        if (head->type != GUMBO_NODE_ELEMENT || head->v.element.tag != GUMBO_TAG_HEAD)
            continue;
        for (unsigned j = 0; j < head->v.element.children.length; ++j) {
            const auto* meta = static_cast<const GumboNode*>(head->v.element.children.data[j]);
            if (meta->type != GUMBO_NODE_ELEMENT || meta->v.element.tag != GUMBO_TAG_META)
                continue;
            const GumboAttribute* equiv = gumbo_get_attribute(&meta->v.element.attributes, "http-equiv");
            const GumboAttribute* content = gumbo_get_attribute(&meta->v.element.attributes, "content");
            if (equiv && content && strcasecmp(equiv->value, "content-language") == 0) {
                m_language = fromUtf8(content->value);
                m_language.trim();
                return;
            }
        }
    }
}

void HtmlSource::flushText(EventQueue& queue)
{
    if (!m_hasPendingText)
        return;
    m_hasPendingText = false;
    bool blank = true;
    for (int i = 0; i < m_pendingText.text.length() && blank; ++i) {
        const char16_t c = m_pendingText.text[i];
        blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    }
    if (!(m_options.ignoreWhitespace && blank))
        queue.push_back(std::move(m_pendingText));
    m_pendingText = Event();
}

void HtmlSource::enter(const GumboNode* node, EventQueue& queue)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        if (!m_hasPendingText) {
            m_hasPendingText = true;
            m_pendingText.type = EventType::text;
            m_pendingText.line = int(node->v.text.start_pos.line);
            m_pendingText.column = int(node->v.text.start_pos.column);
        }
        m_pendingText.text += fromUtf8(node->v.text.text);
        return;
    case GUMBO_NODE_COMMENT:
        if (m_options.comments) {
            flushText(queue);
            Event event;
            event.type = EventType::comment;
            event.text = fromUtf8(node->v.text.text);
            event.line = int(node->v.text.start_pos.line);
            event.column = int(node->v.text.start_pos.column);
            queue.push_back(std::move(event));
        }
        return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        flushText(queue);
        const GumboElement& element = node->v.element;
        Event event;
        event.type = EventType::startElement;
        event.namespaceUri = namespaceOf(element.tag_namespace);
        event.localName = nameOf(node);
        event.line = element.start_pos.line > 0 ? int(element.start_pos.line) : -1;
        event.column = element.start_pos.line > 0 ? int(element.start_pos.column) : -1;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            Attribute out;
            out.namespaceUri = attributeNamespaceOf(attribute->attr_namespace);
            UnicodeString attributeName = fromUtf8(attribute->name);
            const int colon = attributeName.indexOf(u':');
            if (!out.namespaceUri.isEmpty() && colon > 0) {
                out.prefix = ZuName(UnicodeString(attributeName, 0, colon));
                attributeName.remove(0, colon + 1);
            }
            out.localName = ZuName(attributeName);
            out.value = fromUtf8(attribute->value);
            event.attributes.push_back(std::move(out));
        }
        queue.push_back(std::move(event));
        return;
    }
    default:
        return;
    }
}

void HtmlSource::leave(const GumboNode* node, EventQueue& queue)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    flushText(queue);
    Event event;
    event.type = EventType::endElement;
    event.namespaceUri = namespaceOf(node->v.element.tag_namespace);
    event.localName = nameOf(node);
    event.line = node->v.element.end_pos.line > 0 ? int(node->v.element.end_pos.line) : -1;
    event.column = node->v.element.end_pos.line > 0 ? int(node->v.element.end_pos.column) : -1;
    queue.push_back(std::move(event));
}

bool HtmlSource::produce(EventQueue& queue)
{
    if (m_ended)
        return false;
    if (!m_started && !start(queue)) {
        Event end;
        end.type = EventType::endDocument;
        queue.push_back(std::move(end));
        m_ended = true;
        return false;
    }
    for (int made = 0; made < EVENTS_PER_STEP && !m_stack.empty(); ++made) {
        Cursor& cursor = m_stack.back();
        const GumboVector& children = cursor.node->type == GUMBO_NODE_DOCUMENT ? cursor.node->v.document.children
                                                                               : cursor.node->v.element.children;
        if (cursor.next < children.length) {
            auto* child = static_cast<GumboNode*>(children.data[cursor.next++]);
            enter(child, queue);
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
                m_stack.push_back({child, 0});
        } else {
            if (cursor.node->type != GUMBO_NODE_DOCUMENT) {
                leave(cursor.node, queue);
                release(cursor.node);
            }
            m_stack.pop_back();
        }
    }
    if (!m_stack.empty())
        return true;
    flushText(queue);
    Event end;
    end.type = EventType::endDocument;
    queue.push_back(std::move(end));
    m_ended = true;
    destroyTree();
    return false;
}

void HtmlSource::destroyTree()
{
    if (m_output) {
        gumbo_destroy_output(&kGumboDefaultOptions, m_output);
        m_output = nullptr;
    }
}

// Frees what the element owns, once its events are made: its attributes and its children, which are texts or
// elements released the same way before it. The element itself stays in its parent's list, with nothing left to
// free but itself, for its parent's release or the tree's destruction.
void HtmlSource::release(GumboNode* element)
{
    m_sourceNames.erase(element);
    const GumboOptions& options = kGumboDefaultOptions;
    const auto deallocate = [&options](const void* block) {
        options.deallocator(options.userdata, const_cast<void*>(block));
    };
    GumboVector& attributes = element->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        auto* attribute = static_cast<GumboAttribute*>(attributes.data[i]);
        deallocate(attribute->name);
        deallocate(attribute->value);
        deallocate(attribute);
    }
    deallocate(attributes.data);
    attributes = GumboVector{nullptr, 0, 0};
    GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        auto* child = static_cast<GumboNode*>(children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT && child->type != GUMBO_NODE_TEMPLATE)
            deallocate(child->v.text.text);
        deallocate(child);
    }
    deallocate(children.data);
    children = GumboVector{nullptr, 0, 0};
}

} // namespace

std::unique_ptr<Source> makeHtmlSource(std::istream& in, const SourceOptions& options)
{
    return std::make_unique<HtmlSource>(in, options);
}

} // namespace ZuCommonNS::xml
