// A document: the root of a tree, the factory of its nodes, and the place where parsing and saving start.
//
// The factories are virtual: a formatting-object tree or an area tree makes its own classes for the elements the
// parser meets, and may answer null to drop an element with its subtree. `load` reads a document on demand: it
// returns once the document element is there, and the rest is read as the tree is walked (see ZuNode). The parser
// that built the document stays with it, reports what kind of input it read, and can read the same source again.
#pragma once

#include "common/ZuElement.h"
#include "common/ZuProcessingInstruction.h"
#include "common/ZuText.h"

#include <iosfwd>

namespace ZuCommonNS {

class ZuError;
class ZuXmlParser;
class ZuXmlSerializer;

class ZuDocument : public ZuNode
{
    ZU_DECLARE_TYPE(ZuDocument, ZuNode, 0x2A780AB6)
public:
    ZuDocument();
    ~ZuDocument() override;

    ZuNodeType getNodeType() const override { return ZuNodeType::document; }
    UnicodeString getNodeName() const override { return UnicodeString(u"#document"); }
    ZuDocument* getOwnerDocument() const override { return const_cast<ZuDocument*>(this); }
    // Documents are not cloned: the answer is null.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

    // The first element child, read on demand; null when the document has none.
    ZuElement* getDocumentElement() const;

    // --- Factories.
    // The element the parser (or anyone) asks for; null drops it. The default makes a plain ZuElement. A subclass
    // that overrides it brings the two-name form back with `using ZuDocument::createElementNS;`.
    virtual ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName);
    ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName localName)
    {
        return createElementNS(namespaceUri, ZuName(), localName);
    }
    // The node for character data that `parent` will hold. The default makes a plain ZuText.
    virtual ZuPtr<ZuNode> createTextNodeElement(const UnicodeString& text, ZuNode* parent);
    ZuPtr<ZuText> createTextNode(const UnicodeString& text);
    ZuPtr<ZuProcessingInstruction> createProcessingInstruction(const UnicodeString& target, const UnicodeString& data);

    // --- Loading. Each first takes out what the document held, then reads the new tree into it. Each throws ZuError
    // for a source that cannot be opened or read, with the URI as its place; errors met later, while the tree is
    // walked, are thrown from the call that read them.
    // Reads the document at a URI or path; the base URI becomes that URI.
    void load(const UnicodeString& uri);
    // Reads the document from a stream that must outlive the loading; relative references resolve against
    // `baseUri`.
    void load(std::istream& in, const UnicodeString& baseUri);
    // Reads the source of the last load again: the second pass of a run.
    void load();

    // The parser that reads into this document, made on first use; set it first to choose its kind and features.
    ZuXmlParser* getParser() const;
    void setParser(ZuXmlParser* parser);
    // Reads one more event into the tree; false when nothing more can come now. ZuNode calls it.
    bool loadMore();
    // Ends loading: the tree keeps what it has and no node is loading any more.
    void stopLoading();

    // A parse warning that the parser met while building this document; each is handed over once. The default
    // keeps nothing: the parser's own list (ZuXmlParser::getMessages) holds every one.
    virtual void parseMessage(const ZuError& message);

    UnicodeString getBaseUri() const { return m_baseUri; }
    void setBaseUri(const UnicodeString& uri) { m_baseUri = uri; }
    UnicodeString getDocumentUri() const { return m_documentUri; }
    void setDocumentUri(const UnicodeString& uri) { m_documentUri = uri; }

    // --- Saving, through the document's serializer (made on first use, so a comment given to it beforehand is
    // written). `node` null saves the whole document. Empty texts choose UTF-8 and no indentation.
    ZuXmlSerializer* getSerializer();
    void save(const UnicodeString& path, ZuNode* node = nullptr, const UnicodeString& encoding = {},
              const UnicodeString& indent = {});
    void save(std::ostream& out, ZuNode* node = nullptr, const UnicodeString& encoding = {},
              const UnicodeString& indent = {});
    // A partial save in three steps: the document element with its attributes, any subtrees inside it, the end.
    void saveDocumentElement(const UnicodeString& path, const UnicodeString& encoding = {},
                             const UnicodeString& indent = {});
    void saveChildElement(ZuNode* node);
    void closeDocumentElement();

protected:
    bool canHoldChild(const ZuNode* child) const override;
    // The tree dies before the document, while all of the document (its subclass's members too) is still there for
    // the nodes' destructors. A node held elsewhere outlives it and must not ask for its document then.
    void destroy() const override;

private:
    mutable ZuPtr<ZuXmlParser> m_parser;
    ZuPtr<ZuXmlSerializer> m_serializer;
    UnicodeString m_baseUri;
    UnicodeString m_documentUri;
};

} // namespace ZuCommonNS
