/*
 * Builds, loads and saves a tree of nodes whose top level has at most one element. Loading empties
 * the tree and hands the document to a parser, which is made on first use and can be replaced;
 * stopLoading aborts it. Saving goes through one serializer per document, also made on first use.
 * A document can be written in one call, or piece by piece: first saveDocumentElement, then
 * saveChildElement for the children, last closeDocumentElement. These steps share the open
 * serializer, so no other save of the same document may come between them.
 */
#include "common/ZuCommonErrorCode.h"
#include "common/ZuDocument.h"
#include "common/ZuError.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"

#include <fstream>

namespace ZuCommonNS {

ZuDocument::ZuDocument() : ZuNode(nullptr)
{
    // The base is built without an owner, since the document does not exist yet; it then becomes
    // its own owner.
    setOwnerDocument(this);
}

ZuDocument::~ZuDocument()
{
    stopLoading();
}

// Loading stops before the children are dropped, so the parser is not left filling a tree that is
// being taken apart.
void ZuDocument::destroy() const
{
    auto* self = const_cast<ZuDocument*>(this);
    self->stopLoading();
    self->dropChildrenNow();
    ZuNode::destroy();
}

// Documents are not copied; callers get null and must be ready for it.
ZuPtr<ZuNode> ZuDocument::cloneNode(bool) const
{
    return nullptr;
}

bool ZuDocument::canHoldChild(const ZuNode* child) const
{
    switch (child->getNodeType()) {
    case ZuNodeType::processingInstruction:
    case ZuNodeType::comment:
        return true;
    case ZuNodeType::element:
        // One document element: a second is refused unless it takes the place of the first.
        for (const ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
            // The present root does not count against itself, so it can be moved among its
            // siblings.
            if (node->isElement() && node != child)
                return false;
        }
        return true;
    default:
        return false;
    }
}

ZuElement* ZuDocument::getDocumentElement() const
{
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        if (node->isElement())
            return static_cast<ZuElement*>(node);
    }
    return nullptr;
}

ZuPtr<ZuElement> ZuDocument::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    return makeZu<ZuElement>(this, namespaceUri, prefix, localName);
}

// ZuText::cloneNode makes its copies through here and passes the parent of the copied text, which
// is ignored.
ZuPtr<ZuNode> ZuDocument::createTextNodeElement(const UnicodeString& text, ZuNode*)
{
    return makeZu<ZuText>(this, text);
}

ZuPtr<ZuText> ZuDocument::createTextNode(const UnicodeString& text)
{
    return makeZu<ZuText>(this, text);
}

ZuPtr<ZuProcessingInstruction> ZuDocument::createProcessingInstruction(const UnicodeString& target,
                                                                       const UnicodeString& data)
{
    return ZuPtr<ZuProcessingInstruction>(new ZuProcessingInstruction(this, target, data));
}

// Const, yet it creates the parser when there is none, so the first call changes the document.
ZuXmlParser* ZuDocument::getParser() const
{
    if (!m_parser)
        m_parser = new ZuXmlParser();
    return m_parser.get();
}

// The old parser is stopped while it is still known here. After a null parser the next getParser
// makes a new one.
void ZuDocument::setParser(ZuXmlParser* parser)
{
    stopLoading();
    m_parser = parser;
}

// Loading replaces what the document held: the one document element it may have would refuse the new one.
void ZuDocument::load(const UnicodeString& uri)
{
    removeAllChildNodes();
    getParser()->loadInto(this, uri);
}

void ZuDocument::load(std::istream& in, const UnicodeString& baseUri)
{
    removeAllChildNodes();
    getParser()->loadInto(this, in, baseUri);
}

void ZuDocument::load()
{
    removeAllChildNodes();
    // No source is passed on, so the parser has to know it already.
    getParser()->reloadInto(this);
}

// Makes no parser: without one there is nothing to continue, and the answer is false.
bool ZuDocument::loadMore()
{
    return m_parser && m_parser->loadMore();
}

void ZuDocument::stopLoading()
{
    if (m_parser)
        m_parser->abort();
    // Cleared even when there is no parser to abort.
    clearFlag(FLAG_LOADING);
}

void ZuDocument::parseMessage(const ZuError&) {}

// --- Saving.

ZuXmlSerializer* ZuDocument::getSerializer()
{
    if (!m_serializer)
        m_serializer = new ZuXmlSerializer();
    return m_serializer.get();
}

void ZuDocument::save(const UnicodeString& path, ZuNode* node, const UnicodeString& encoding,
                      const UnicodeString& indent)
{
    ZuXmlSerializer* serializer = getSerializer();
    serializer->open(path, encoding, indent);
    serializer->writeDocument(node ? node : this);
    serializer->close();
}

void ZuDocument::save(std::ostream& out, ZuNode* node, const UnicodeString& encoding, const UnicodeString& indent)
{
    ZuXmlSerializer* serializer = getSerializer();
    serializer->open(out, encoding, indent);
    serializer->writeDocument(node ? node : this);
    serializer->close();
}

// Opens the output and starts the root without its children, so a large document can be written
// without holding it whole. The output stays open until closeDocumentElement.
void ZuDocument::saveDocumentElement(const UnicodeString& path, const UnicodeString& encoding,
                                     const UnicodeString& indent)
{
    ZuXmlSerializer* serializer = getSerializer();
    serializer->open(path, encoding, indent);
    serializer->startDocument();
    if (ZuElement* root = getDocumentElement())
        serializer->startElement(root);
}

void ZuDocument::saveChildElement(ZuNode* node)
{
    if (node)
        getSerializer()->writeNode(node);
}

void ZuDocument::closeDocumentElement()
{
    ZuXmlSerializer* serializer = getSerializer();
    // Looks for the root again, so it must not be added or removed since saveDocumentElement, or
    // start and end would not match.
    if (getDocumentElement())
        serializer->endElement();
    serializer->endDocument();
    serializer->close();
}

} // namespace ZuCommonNS
