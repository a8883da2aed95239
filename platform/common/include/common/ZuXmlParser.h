// The XML and HTML parser, in two uses.
//
// Pulled: open a source (`parse`), then step through its events with `next` and read the current event's names,
// attributes and text. The settings loader and the style-sheet scans read option files and prologues this way,
// without building a tree.
//
// Building a document: ZuDocument::load hands the parser its document, and the parser replays its events into the
// document's factories one at a time as the tree is walked. In both uses the events are queued outside libxml2 and
// gumbo, so no caller's code runs inside them, and each event keeps its own line and column.
//
// XML is read by libxml2's push parser in small chunks; HTML by gumbo, replayed as lower-case names in the XHTML
// namespace with the implied html, head and body elements. Nesting depth and entity expansion are capped. A
// malformed source, an unknown encoding, a source that cannot be opened, an entity bomb or excessive nesting end
// the parse with a ZuError thrown once, from the call that met it, carrying the line, column and URI.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace ZuCommonNS {

class ZuDocument;
class ZuError;
class ZuXmlCatalogs;

class ZuXmlParser : public ZuRCObject
{
    ZU_DECLARE_TYPE(ZuXmlParser, ZuRCObject, 0x7C3F1A90)
public:
    // Events answered by `next`.
    enum Event : int
    {
        EVENT_NONE = 0,
        EVENT_START_DOCUMENT = 1,
        EVENT_START_ELEMENT = 2,
        EVENT_END_ELEMENT = 3,
        EVENT_TEXT = 4,
        EVENT_PROCESSING_INSTRUCTION = 5,
        EVENT_COMMENT = 6,
        EVENT_END_DOCUMENT = 7,
    };

    // Switches, numbered for setFeature. All are off in a new parser, except that building a document always
    // resolves namespaces, replaces entities and keeps processing instructions.
    enum Feature : int
    {
        // Element and attribute names carry their namespace; off, they are the qualified names as written.
        FEATURE_NAMESPACES = 0,
        // Entity references are replaced by their text.
        FEATURE_ENTITIES = 1,
        // Text made only of white space is not reported.
        FEATURE_IGNORE_WHITESPACE = 2,
        // The external DTD subset is read (through the catalogs and the file gate).
        FEATURE_LOAD_DTD = 3,
        // Processing instructions are reported.
        FEATURE_PROCESSING_INSTRUCTIONS = 4,
        // Comments are reported (pulled use only; a document never keeps them).
        FEATURE_COMMENTS = 5,
        // External general entities are read (through the catalogs and the file gate).
        FEATURE_EXTERNAL_ENTITIES = 6,
        // The source is HTML whatever it looks like.
        FEATURE_HTML = 7,
        // The source is XML whatever its media type or extension says.
        FEATURE_XML = 8,
        // The kind of source is told from the content information and the extension: text/html, .html and .htm
        // read as HTML, everything else as XML.
        FEATURE_SNIFF_KIND = 9,
        // Pulled XML reports its elements alone, each with its names and place but no attributes, and no text: for
        // a read that looks only at how elements nest. The source is checked as fully as ever, its expansion
        // limit included; only the values are not made.
        FEATURE_MARKUP_ONLY = 10,
        FEATURE_COUNT
    };

    // The kind of document a formatter expects, set before loading. Auto follows the features.
    enum class DocumentKind
    {
        automatic,
        xml,
        html,
        xhtml
    };

    static constexpr int DEFAULT_MAX_DEPTH = 1024;

    ZuXmlParser();
    ~ZuXmlParser() override;

    void setFeature(int feature, bool on = true);
    bool getFeature(int feature) const;
    void setDocumentKind(DocumentKind kind) { m_kind = kind; }
    DocumentKind getDocumentKind() const { return m_kind; }
    // Hints for telling HTML from XML and for decoding: the media type and charset the transport gave, and the
    // extension of the source's name (with its dot).
    void setContentInfo(const UnicodeString& mediaType, const UnicodeString& charset, const UnicodeString& extension);
    // The same from what a fetch reported; null gives no media type and no charset.
    void setContentInfo(const ZuUri::ContentInfo* info, const UnicodeString& extension)
    {
        setContentInfo(info ? info->contentType : UnicodeString(), info ? info->charset : UnicodeString(), extension);
    }
    // The character set of an HTML source that says nothing of its own; UTF-8 when empty.
    void setDefaultHtmlCharset(const UnicodeString& charset) { m_defaultHtmlCharset = charset; }
    void setCatalogs(ZuXmlCatalogs* catalogs);
    void setMaxDepth(int depth) { m_maxDepth = depth; }
    int getMaxDepth() const { return m_maxDepth; }

    // --- Pulled use. `parse` opens the source and stands before its first event; ZuError when it cannot be opened.
    void parse(const UnicodeString& uri);
    void parse(std::istream& in, const UnicodeString& baseUri);
    // Steps to the next event and answers it; EVENT_END_DOCUMENT at the end and on every call after it.
    int next();
    bool isEnd() const;
    int getEvent() const;
    // The depth of the current element: 1 for the root, on its start and on its end event.
    int getDepth() const;
    ZuName getNamespaceUri() const;
    ZuName getLocalName() const;
    ZuName getPrefix() const;
    int getAttributeCount() const;
    ZuName getAttributeNamespace(int index) const;
    ZuName getAttributeLocalName(int index) const;
    ZuName getAttributePrefix(int index) const;
    UnicodeString getAttributeValue(int index) const;
    // The value of the named attribute of the current element; empty when absent.
    UnicodeString getAttributeValue(ZuName namespaceUri, ZuName localName) const;
    // The text of a text or comment event, the data of a processing instruction.
    UnicodeString getText() const;
    // The target of a processing instruction.
    UnicodeString getTarget() const;

    // --- Both uses.
    // Line and column of the current event, 1-based; -1 before the first.
    int getLineNumber() const;
    int getColumnNumber() const;
    UnicodeString getBaseUri() const { return m_baseUri; }
    UnicodeString getDocumentUri() const { return m_documentUri; }
    // The encoding the source declared or was read in.
    UnicodeString getEncoding() const;
    // The language the source declared for itself (an HTML meta content-language); empty when none.
    UnicodeString getDefaultLanguage() const;
    // The namespace and prefix for an element that the document itself inserts while parsing (an implied parent):
    // the XHTML namespace in HTML, else those of the element being read.
    ZuName getNewElementNamespace() const;
    ZuName getNewElementPrefix() const;
    // What the last source turned out to be.
    bool isXML() const;
    bool isHTMLSyntax() const;
    // XML whose document element is in the XHTML namespace.
    bool isXHTMLSyntax() const;

    // Stops reading: the document keeps what it has, and nothing is loading any more.
    void abort();
    // Forgets the source's progress so it can be read again from the start.
    void reset();
    // Marks the pass of a two-pass run: the first reads the source to build a tree that will be read again.
    void setPass(bool secondPassFollows) { m_secondPassFollows = secondPassFollows; }
    bool isPassFlag() const { return m_secondPassFollows; }

    // Throws the fatal error of the input already read ahead of the current event, if there is one: a reader that
    // stops early still learns that what it read was not well-formed.
    void checkReadAhead();

    // Parse warnings met so far, each once; fatal errors are thrown instead.
    const std::vector<ZuError>& getMessages() const;

    // --- Building a document; ZuDocument calls these.
    void loadInto(ZuDocument* document, const UnicodeString& uri);
    void loadInto(ZuDocument* document, std::istream& in, const UnicodeString& baseUri);
    // Reads the last source again into the document.
    void reloadInto(ZuDocument* document);
    // Replays one event into the document; false when none can come (finished, or inside a replay).
    bool loadMore();

private:
    class Impl;
    friend class Impl;
    void startUri(const UnicodeString& uri, ZuDocument* document);
    void start(std::unique_ptr<std::istream> owned, std::istream* in, const UnicodeString& baseUri,
               ZuDocument* document);

    std::unique_ptr<Impl> m_impl;
    bool m_features[FEATURE_COUNT] = {};
    DocumentKind m_kind = DocumentKind::automatic;
    UnicodeString m_mediaType;
    UnicodeString m_charset;
    UnicodeString m_extension;
    UnicodeString m_defaultHtmlCharset;
    // What the transport said of the source being read.
    UnicodeString m_transportMediaType;
    UnicodeString m_transportCharset;
    ZuPtr<ZuXmlCatalogs> m_catalogs;
    int m_maxDepth = DEFAULT_MAX_DEPTH;
    UnicodeString m_baseUri;
    UnicodeString m_documentUri;
    // What reloadInto reads again: a URI, or a stream given by the caller.
    UnicodeString m_sourceUri;
    std::istream* m_sourceStream = nullptr;
    bool m_secondPassFollows = false;
};

} // namespace ZuCommonNS
