/*
 * Writes XML to a file or a caller's stream, either call by call or by walking a node tree. Calls
 * append UTF-16 text to a buffered output object, which converts it to the target encoding. A
 * start tag is left open until the next content, so attributes and namespace declarations can
 * still join it and an element without content can end in "/>". A stack of open elements supplies
 * namespace bindings, end tag names and the indentation depth. The expected order is open,
 * startDocument, content, endDocument, close; content calls do nothing while no output is open,
 * and lost output is reported by close.
 */
#include "common/ZuCommonErrorCode.h"
#include "common/ZuDocument.h"
#include "common/ZuError.h"
#include "common/ZuNameTable.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "common/ZuValue.h"
#include "common/ZuXmlSerializer.h"
#include "xml/XmlEvents.h"

#include <fstream>
#include <ostream>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace ZuCommonNS {

namespace {

// An item of a compound attribute: its plain text, or a compound within it as `{key:value;...}` with `.` for the
// unnamed item and each value in the form that parses back.
UnicodeString compoundItemText(const ZuValue& item)
{
    // A colour counts as a compound but is written whole, so it takes the plain path here and in
    // the nested test below.
    if (!item.isCompound() || item.isColor())
        return item.toString();
    UnicodeString out(u'{');
    bool first = true;
    for (const auto& [itemName, nested] : *item.getNamedValueMap()) {
        if (!first)
            out.append(u';');
        first = false;
        out.append(itemName.isEmpty() ? UnicodeString(u'.') : ZuNameTable::getSharedNameString(itemName));
        out.append(u':');
        // Plain nested values use toValueText, unlike the toString of the outermost item, because
        // inside the braces they must parse back. With value texts 1 and 2, an unnamed item and an
        // item x give {.:1;x:2}; deeper compounds recurse into their own braces.
        out.append(nested.isCompound() && !nested.isColor() ? compoundItemText(nested) : nested.toValueText());
    }
    out.append(u'}');
    return out;
}

// Whether XML 1.0 can hold the code point at all.
bool isXmlChar(UChar32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// One open element: the namespace bindings it declared and whether it holds text (which turns indentation off
// inside it).
struct ZuXmlSerializer::Scope
{
    // Searched from the back, so a later entry wins over an earlier one with the same prefix. An
    // empty namespace records that the default namespace was switched off.
    std::vector<std::pair<ZuName, ZuName>> bindings; // prefix (empty: the default namespace), namespace
    // The prefix actually written in the start tag, which may differ from the one the caller asked
    // for; the end tag must repeat it.
    ZuName prefix;
    ZuName localName;
    bool holdsText = false;
    bool holdsElements = false;
};

// Collects UTF-16 text and writes it out in the chosen encoding in large pieces.
class ZuXmlSerializer::Output
{
public:
    Output(std::ostream* out, std::unique_ptr<std::ofstream> file, const UnicodeString& encoding,
           const UnicodeString& target)
        : m_out(out), m_file(std::move(file)), m_target(target)
    {
        std::string name;
        encoding.toUTF8String(name);
        UErrorCode status = U_ZERO_ERROR;
        // UTF-8 needs no converter, and the ICU comparison ignores case and punctuation, so "utf8"
        // counts too. An empty name also means UTF-8.
        if (!name.empty() && ucnv_compareNames(name.c_str(), "UTF-8") != 0) {
            m_converter = ucnv_open(name.c_str(), &status);
            if (U_FAILURE(status)) {
                // An unknown encoding is not an error: a null converter selects UTF-8 in flush()
                // and in encodingName(), so the declaration still matches the bytes.
                m_converter = nullptr;
            } else {
                // A character the encoding lacks becomes a decimal reference instead of a
                // substitute: the euro sign in ISO-8859-1 comes out as &#8364;.
                ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr,
                                      &status);
                m_encodingName = encoding;
            }
        }
    }
    ~Output()
    {
        flush();
        if (m_converter)
            ucnv_close(m_converter);
    }

    // The encoding actually written, for the declaration.
    UnicodeString encodingName() const { return m_converter ? m_encodingName : UnicodeString(u"UTF-8"); }

    Output& operator<<(const UnicodeString& text)
    {
        m_buffer += text;
        // The size is tested only after a whole string has been added, so a surrogate pair inside
        // one string is never split between two conversions. The single-unit overload just appends
        // and leaves the test to the next string.
        if (m_buffer.length() > 32 * 1024)
            flush();
        return *this;
    }
    Output& operator<<(const char16_t* text) { return *this << UnicodeString(text); }
    Output& operator<<(char16_t c)
    {
        m_buffer += c;
        return *this;
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (!m_converter) {
            std::string bytes;
            m_buffer.toUTF8String(bytes);
            m_out->write(bytes.data(), std::streamsize(bytes.size()));
        } else {
            UErrorCode status = U_ZERO_ERROR;
            // A first pass with no room only measures the byte length. It reports a buffer
            // overflow through the status, which has to be reset, since ICU functions do nothing
            // when entered with a failure status.
            const int32_t needed = m_buffer.extract(nullptr, 0, m_converter, status);
            status = U_ZERO_ERROR;
            std::string bytes(std::size_t(needed), '\0');
            m_buffer.extract(bytes.data(), needed, m_converter, status);
            m_out->write(bytes.data(), std::streamsize(bytes.size()));
        }
        m_buffer.remove();
    }

    // Writes what is buffered and closes a file of our own; false when any of the output was lost on the way.
    bool finish()
    {
        flush();
        m_out->flush();
        // For a file of our own, m_out points to this same object, so a failure while closing also
        // shows in the fail() below. The flag is sticky and therefore covers earlier flushes as
        // well.
        if (m_file)
            m_file->close();
        return !m_out->fail();
    }
    const UnicodeString& target() const { return m_target; }

private:
    std::ostream* m_out;
    std::unique_ptr<std::ofstream> m_file;
    // The path written to, or empty for a stream: the place of a write error.
    UnicodeString m_target;
    UConverter* m_converter = nullptr;
    UnicodeString m_encodingName;
    UnicodeString m_buffer;
};

// Constructor and destructor are defined here, after Scope and Output, because destroying the held
// output needs the complete type.
ZuXmlSerializer::ZuXmlSerializer() = default;

ZuXmlSerializer::~ZuXmlSerializer()
{
    // Output still buffered is written here. The error close() raises for lost output is
    // swallowed, as it must not leave a destructor.
    abandon();
}

void ZuXmlSerializer::setFeature(int feature, bool on)
{
    if (feature >= 0 && feature < FEATURE_COUNT)
        m_features[feature] = on;
}

bool ZuXmlSerializer::getFeature(int feature) const
{
    return feature >= 0 && feature < FEATURE_COUNT && m_features[feature];
}

void ZuXmlSerializer::open(const UnicodeString& path, const UnicodeString& encoding, const UnicodeString& indent)
{
    // Finishes any previous output first and drops its write error; a caller who needs that error
    // calls close() before opening again. If the new file cannot be opened, the serializer is left
    // with no output.
    abandon();
    std::string name;
    path.toUTF8String(name);
    auto file = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
    if (!*file) {
        throw xml::makeError(ZU_ERROR_CANNOT_OPEN, UnicodeString(u"Cannot write '") + path + UnicodeString(u"'."), path,
                             -1, -1);
    }
    // The raw pointer is taken beforehand because argument evaluation order is unspecified:
    // file.get() beside std::move(file) in one call could yield null.
    std::ostream* out = file.get();
    m_output = std::make_unique<Output>(out, std::move(file), encoding, path);
    m_indent = indent;
}

void ZuXmlSerializer::open(std::ostream& out, const UnicodeString& encoding, const UnicodeString& indent)
{
    abandon();
    // The stream stays the caller's: it is flushed but not closed, and must outlive the output.
    // The empty target makes the error text name "the output stream".
    m_output = std::make_unique<Output>(&out, nullptr, encoding, UnicodeString());
    m_indent = indent;
}

void ZuXmlSerializer::close()
{
    if (!m_output)
        return;
    // A pending start tag gets its ">", but elements still open get no end tags here;
    // endDocument() writes those.
    if (m_startTagOpen)
        closeStartTag(false);
    // The output is moved out and the state reset before finish() can report failure, so the
    // serializer is already closed and reusable when the exception leaves. A second close() then
    // does nothing.
    std::unique_ptr<Output> output = std::move(m_output);
    m_scopes.clear();
    m_startTagOpen = false;
    m_generatedPrefixes = 0;
    if (!output->finish()) {
        const UnicodeString where = output->target().isEmpty() ? UnicodeString(u"the output stream") : output->target();
        throw xml::makeError(ZU_ERROR_CANNOT_WRITE, UnicodeString(u"Cannot write all of '") + where + u"'.",
                             output->target(), -1, -1);
    }
}

void ZuXmlSerializer::abandon()
{
    try {
        close();
    } catch (const ZuError&) {
        // Whoever wanted to know called close().
    }
}

void ZuXmlSerializer::startDocument(const UnicodeString& version, const UnicodeString& standalone)
{
    if (!m_output)
        return;
    Output& out = *m_output;
    if (!getFeature(FEATURE_OMIT_DECLARATION)) {
        // Declares the encoding really in use, not the one requested, since the two differ after a
        // fallback to UTF-8.
        out << u"<?xml version=\"" << (version.isEmpty() ? UnicodeString(u"1.0") : version) << u"\" encoding=\""
            << out.encodingName() << u'"';
        if (!standalone.isEmpty())
            out << u" standalone=\"" << standalone << u'"';
        out << u"?>\n";
    }
    if (getFeature(FEATURE_GENERATOR_COMMENT) && !m_generator.isEmpty()) {
        comment(m_generator);
        out << u'\n';
    }
    if (!m_comment.isEmpty()) {
        comment(m_comment);
        out << u'\n';
    }
}

void ZuXmlSerializer::endDocument()
{
    // Scopes exist only while an output is held, because close() clears both. Without that rule
    // endElement() would return without popping and this loop would not end.
    while (!m_scopes.empty())
        endElement();
    if (m_output)
        m_output->flush();
}

void ZuXmlSerializer::newLine()
{
    if (m_indent.isEmpty() || !m_output)
        return;
    // Text in any open ancestor suppresses the break, not just text in the innermost element,
    // because added whitespace would become part of mixed content.
    for (const Scope& scope : m_scopes) {
        if (scope.holdsText)
            return;
    }
    *m_output << u'\n';
    for (std::size_t i = 0; i < m_scopes.size(); ++i)
        *m_output << m_indent;
}

void ZuXmlSerializer::closeStartTag(bool empty)
{
    if (!m_startTagOpen)
        return;
    m_startTagOpen = false;
    *m_output << (empty ? u"/>" : u">");
}

// The innermost binding wins. An empty result means either that the prefix was not declared or
// that the default namespace was reset with xmlns="".
ZuName ZuXmlSerializer::lookup(ZuName prefix) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        for (auto binding = scope->bindings.rbegin(); binding != scope->bindings.rend(); ++binding) {
            if (binding->first == prefix)
                return binding->second;
        }
    }
    return {};
}

bool ZuXmlSerializer::findPrefix(ZuName namespaceUri, ZuName& prefix, bool forAttribute) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        for (auto binding = scope->bindings.rbegin(); binding != scope->bindings.rend(); ++binding) {
            // The extra lookup rejects a binding hidden further in: if an outer element binds a to
            // u1 and an inner one binds a to u2, a search for u1 must not return a. An attribute
            // cannot use the default namespace, since an unprefixed attribute is in no namespace.
            if (binding->second == namespaceUri && !(forAttribute && binding->first.isEmpty()) &&
                lookup(binding->first) == namespaceUri) {
                prefix = binding->first;
                return true;
            }
        }
    }
    return false;
}

bool ZuXmlSerializer::isPrefixBound(ZuName prefix) const
{
    return !lookup(prefix).isEmpty();
}

void ZuXmlSerializer::declare(ZuName prefix, ZuName namespaceUri)
{
    // Requires an open scope and a start tag still being written. Recording the binding lets later
    // attributes and child elements reuse it without declaring it again.
    m_scopes.back().bindings.emplace_back(prefix, namespaceUri);
    Output& out = *m_output;
    if (prefix.isEmpty()) {
        out << u" xmlns=\"";
    } else {
        out << u" xmlns:" << prefix.toString() << u"=\"";
    }
    writeEscaped(namespaceUri.toString(), true);
    out << u'"';
}

void ZuXmlSerializer::writeName(ZuName prefix, ZuName localName)
{
    if (!prefix.isEmpty())
        *m_output << prefix.toString() << u':';
    *m_output << localName.toString();
}

void ZuXmlSerializer::startElement(ZuName prefix, ZuName namespaceUri, ZuName localName)
{
    startElementWith(prefix, namespaceUri, localName, {});
}

void ZuXmlSerializer::startElementWith(ZuName prefix, ZuName namespaceUri, ZuName localName,
                                       const std::vector<std::pair<ZuName, ZuName>>& declarations)
{
    if (!m_output)
        return;
    closeStartTag(false);
    if (!m_scopes.empty()) {
        // Set before the new scope is pushed, so it marks the parent, whose end tag then goes on
        // its own line. The line break also precedes the push, which indents the child by one step
        // per open ancestor; the root gets no break.
        m_scopes.back().holdsElements = true;
        newLine();
    }
    m_scopes.emplace_back();
    Scope& scope = m_scopes.back();
    // The declarations the element carries are in force for its own name already.
    scope.bindings = declarations;
    const std::size_t carried = declarations.size();

    ZuName usePrefix;
    bool declareIt = false;
    if (namespaceUri.isEmpty()) {
        // An element in no namespace must not fall into a default namespace declared above it.
        declareIt = !lookup(ZuName()).isEmpty();
    } else if (namespaceUri == name::ns_xml) {
        usePrefix = name::xml;
    } else if (!prefix.isEmpty() && prefix != name::xmlns) {
        usePrefix = prefix;
        // Declares only when the prefix does not already mean this namespace. With a bound to u1
        // outside, an element a:x in u2 is written with xmlns:a="u2", which hides the outer
        // binding within it.
        declareIt = lookup(prefix) != namespaceUri;
    } else if (lookup(ZuName()) == namespaceUri) {
        // No prefix was given and the default namespace already fits. Failing that, a prefix bound
        // to the namespace is reused, and as a last resort the namespace becomes the new default.
        usePrefix = ZuName();
    } else if (!findPrefix(namespaceUri, usePrefix, true)) {
        usePrefix = ZuName();
        declareIt = true;
    }
    scope.prefix = usePrefix;
    scope.localName = localName;

    *m_output << u'<';
    writeName(usePrefix, localName);
    for (std::size_t i = 0; i < carried; ++i) {
        const auto& [declaredPrefix, declaredNamespace] = scope.bindings[i];
        if (declaredPrefix.isEmpty())
            *m_output << u" xmlns=\"";
        else
            *m_output << u" xmlns:" << declaredPrefix.toString() << u"=\"";
        writeEscaped(declaredNamespace.toString(), true);
        *m_output << u'"';
    }
    if (declareIt)
        declare(usePrefix, namespaceUri);
    // Set last, once the name and declarations are out; from here until closeStartTag(),
    // attribute() may add to the tag.
    m_startTagOpen = true;
}

void ZuXmlSerializer::startElement(ZuElement* element)
{
    if (!element || !m_output)
        return;
    element->finishAttributes();
    const ZuNamedNodeMap* attributes = element->getAttributes();
    // The element's own namespace declarations come first, so its name and attributes can use them.
    std::vector<std::pair<ZuName, ZuName>> declared;
    if (attributes) {
        for (const ZuNamedNodeMap::Entry& attr : *attributes) {
            if (attr.getNamespaceUri() != name::ns_xmlns)
                continue;
            // For xmlns:a="u" the local name a is the declared prefix. A plain xmlns has no prefix
            // of its own and declares the default namespace, recorded as an empty name.
            const ZuName declaredPrefix = attr.getPrefix().isEmpty() ? ZuName() : attr.getLocalName();
            declared.emplace_back(declaredPrefix, ZuName(attr.getValue().toString()));
        }
    }
    startElementWith(element->getPrefix(), element->getNamespaceUri(), element->getLocalName(), declared);
    if (attributes) {
        for (const ZuNamedNodeMap::Entry& attr : *attributes) {
            if (attr.getNamespaceUri() == name::ns_xmlns)
                continue;
            const ZuValue& value = attr.getValue();
            if (!value.isCompound() || value.isColor()) {
                attribute(attr.getNamespaceUri(), attr.getPrefix(), attr.getLocalName(), value.toString());
                continue;
            }
            // A compound: its unnamed item under the attribute's own name, each named item under the name, a full
            // stop and the item's name.
            const UnicodeString base = ZuNameTable::getSharedNameString(attr.getLocalName());
            // An attribute pad with unnamed item 1 and item left 2 becomes pad="1" pad.left="2".
            for (const auto& [itemName, item] : *value.getNamedValueMap()) {
                const ZuName local = itemName.isEmpty()
                                         ? attr.getLocalName()
                                         : ZuName(base + u'.' + ZuNameTable::getSharedNameString(itemName));
                attribute(attr.getNamespaceUri(), attr.getPrefix(), local, compoundItemText(item));
            }
        }
    }
}

// Returns a prefix usable for an attribute in this namespace, writing a declaration into the open
// start tag if none is in force. The wanted prefix is only a hint: a binding already in force goes
// first.
ZuName ZuXmlSerializer::attributePrefix(ZuName namespaceUri, ZuName wanted)
{
    if (namespaceUri == name::ns_xml)
        return name::xml;
    ZuName bound;
    if (findPrefix(namespaceUri, bound, true))
        return bound;
    ZuName prefix = wanted;
    // A wanted prefix already bound means another namespace here, so it is not redefined. If a
    // stands for u1 and an attribute in u2 asks for a, the result is ns1 with xmlns:ns1="u2", or
    // the next number whose prefix is unbound.
    if (prefix.isEmpty() || prefix == name::xmlns || isPrefixBound(prefix)) {
        do {
            prefix = ZuName(UnicodeString(u"ns") + UnicodeString::fromUTF8(std::to_string(++m_generatedPrefixes)));
        } while (isPrefixBound(prefix));
    }
    declare(prefix, namespaceUri);
    return prefix;
}

void ZuXmlSerializer::attribute(ZuName namespaceUri, ZuName localName, const UnicodeString& value)
{
    attribute(namespaceUri, ZuName(), localName, value);
}

void ZuXmlSerializer::attribute(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value)
{
    // Once text, a child, a comment or an instruction has closed the start tag, an attribute is
    // silently dropped.
    if (!m_output || !m_startTagOpen)
        return;
    // An HTML attribute spelled like a declaration would clash with the declarations written here.
    if (namespaceUri.isEmpty() && (localName == name::xmlns || localName.toString().startsWith(u"xmlns:")))
        return;
    // Must come before the name is written, because it may itself write an xmlns declaration into
    // the tag.
    const ZuName usePrefix = namespaceUri.isEmpty() ? ZuName() : attributePrefix(namespaceUri, prefix);
    *m_output << u' ';
    writeName(usePrefix, localName);
    *m_output << u"=\"";
    writeEscaped(value, true);
    *m_output << u'"';
}

void ZuXmlSerializer::attribute(ZuName namespaceUri, ZuName localName, const ZuValue& value)
{
    // The value goes out as one string; only startElement(ZuElement*) splits compounds into
    // several attributes.
    attribute(namespaceUri, ZuName(), localName, value.toString());
}

void ZuXmlSerializer::endElement(ZuName, ZuName)
{
    endElement();
}

void ZuXmlSerializer::endElement()
{
    if (!m_output || m_scopes.empty())
        return;
    // Nothing has followed the start tag, so the element collapses to the empty form, as in <a/>.
    if (m_startTagOpen) {
        closeStartTag(true);
        m_scopes.pop_back();
        return;
    }
    // The scope is popped before newLine(), which places the end tag at the depth of its start
    // tag, while its name remains available from the moved copy.
    const Scope scope = std::move(m_scopes.back());
    m_scopes.pop_back();
    if (scope.holdsElements && !scope.holdsText)
        newLine();
    *m_output << u"</";
    writeName(scope.prefix, scope.localName);
    *m_output << u'>';
}

void ZuXmlSerializer::text(const UnicodeString& text)
{
    // Empty text returns before closing the start tag, so the element can still end as <a/>.
    if (!m_output || text.isEmpty())
        return;
    closeStartTag(false);
    if (!m_scopes.empty())
        m_scopes.back().holdsText = true;
    writeEscaped(text, false);
}

void ZuXmlSerializer::comment(const UnicodeString& text)
{
    if (!m_output)
        return;
    closeStartTag(false);
    UnicodeString safe(text);
    // "--" may not appear in a comment, nor may it end with "-".
    while (safe.indexOf(UnicodeString(u"--")) >= 0)
        safe.findAndReplace(UnicodeString(u"--"), UnicodeString(u"- -"));
    if (safe.endsWith(UnicodeString(u"-")))
        safe += u' ';
    *m_output << u"<!--";
    writeEscaped(safe, false);
    *m_output << u"-->";
}

void ZuXmlSerializer::processingInstruction(const UnicodeString& target, const UnicodeString& data)
{
    if (!m_output || target.isEmpty())
        return;
    closeStartTag(false);
    UnicodeString safe(data);
    // The data is written without escaping, because references are not recognised in an
    // instruction; only the sequence that would end it early is broken up.
    safe.findAndReplace(UnicodeString(u"?>"), UnicodeString(u"? >"));
    *m_output << u"<?" << target;
    if (!safe.isEmpty())
        *m_output << u' ' << safe;
    *m_output << u"?>";
}

void ZuXmlSerializer::writeEscaped(const UnicodeString& text, bool inAttribute)
{
    Output& out = *m_output;
    UnicodeString escaped;
    // Steps by code point, two units for a surrogate pair. In the switch, continue means the
    // character has been handled, while break leads to the common append below.
    for (int i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        switch (c) {
        case u'&':
            escaped += u"&amp;";
            continue;
        case u'<':
            escaped += u"&lt;";
            continue;
        case u'>':
            escaped += u"&gt;";
            continue;
        case u'"':
            escaped += inAttribute ? u"&quot;" : u"\"";
            continue;
        // A parser turns a raw carriage return into a line feed, and tabs and line feeds in
        // attribute values into spaces. Written as references they survive reading back.
        case u'\r':
            escaped += u"&#13;";
            continue;
        case u'\t':
        case u'\n':
            if (inAttribute) {
                escaped += c == u'\t' ? u"&#9;" : u"&#10;";
                continue;
            }
            break;
        default:
            break;
        }
        // A lone surrogate answers itself from char32At and is no XML character either.
        escaped.append(isXmlChar(c) && !U_IS_SURROGATE(c) ? c : UChar32(0xFFFD));
    }
    out << escaped;
}

void ZuXmlSerializer::writeNode(ZuNode* node)
{
    if (!node || !m_output)
        return;
    // The walk reports an element both on entering and on leaving, which yields its start and end
    // tags. Text and instructions are written only on entry, and node types not listed add nothing
    // themselves.
    ZuTreeIterator walk(node, ZuTreeIterator::MODE_BOTH);
    for (ZuNode* current = walk.nextNode(); current; current = walk.nextNode()) {
        const bool leaving = walk.isLeaving();
        switch (current->getNodeType()) {
        case ZuNodeType::element:
            if (leaving)
                endElement();
            else
                startElement(static_cast<ZuElement*>(current));
            break;
        case ZuNodeType::text:
            if (!leaving)
                text(current->getText());
            break;
        case ZuNodeType::processingInstruction:
            if (!leaving) {
                auto* instruction = static_cast<ZuProcessingInstruction*>(current);
                processingInstruction(instruction->getTarget(), instruction->getData());
            }
            break;
        default:
            break;
        }
    }
}

// Leaves the output open: a write failure is not reported here but by a later close().
void ZuXmlSerializer::writeDocument(ZuNode* node)
{
    startDocument();
    writeNode(node);
    endDocument();
    if (m_output)
        m_output->flush();
}

} // namespace ZuCommonNS
