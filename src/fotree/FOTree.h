// FOTree: the document of an XSL-FO input, and the factory of its nodes.
//
// The host's parser reads the input into it and asks it for every element and text node: each element of the
// XSL-FO or the extension vocabulary is born as a formatting object of its class, and character data under a
// formatting object as a text formatting object, so the parsed tree is the formatting-object tree. Elements of other
// namespaces stay plain DOM elements.
//
// Beside its nodes the document numbers its formatting objects in creation order, keeps the ids that the document
// declared with the object that declared each, and the internal destinations that links named during formatting.
// The id map does not keep its objects alive (formatting frees the objects of finished pages), and no entry ever
// names a freed object: an object whose id is registered carries FOFlag::IdRegistered and takes its entries out
// when it dies. The CSS documents derive from it and replace the two factories.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "engine/Errors.h"
#include "text/BidiDocument.h"

#include <iosfwd>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuXmlParser;
}

namespace GyrEngine {

using ZuCommonNS::ZuElement;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuPtr;

class FContext;
class FObject;
class Formatter;

class FOTree : public GyrText::BidiDocument
{
    ZU_DECLARE_TYPE(FOTree, GyrText::BidiDocument, 0x2FDEDEEB)
public:
    // An empty document owned by `owner` (null until the formatter's setFOTree).
    explicit FOTree(Formatter* owner);
    ~FOTree() override;

    Formatter* getFormatter() const { return m_formatter; }
    void setFormatter(Formatter* formatter) { m_formatter = formatter; }
    // The document element when it is a formatting object; null otherwise.
    FObject* getFORoot() const;

    // --- Factories.
    using ZuDocument::createElementNS;
    // A formatting object for the XSL-FO and extension vocabularies (reporting unknown names), a plain element
    // for any other namespace; null for an unknown XSL-FO element, which the parser then drops.
    ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName) override;
    // A text formatting object under a formatting object, a plain text node elsewhere.
    ZuPtr<ZuNode> createTextNodeElement(const UnicodeString& text, ZuNode* parent) override;
    // A new fo:bidi-override made through the (virtual) element factory.
    ZuPtr<GyrText::BidiElement> createBidiOverrideElement() override;

    // --- Object numbers: each formatting object made for this document takes the next one.
    std::int32_t takeNextObjectNumber() { return static_cast<std::int32_t>(m_nextObjectNumber++); }
    std::uint32_t getNextObjectNumber() const { return m_nextObjectNumber; }

    // --- The first read of the source, which builds no nodes: it checks that the source is well formed (throwing
    // its first error) and notes every fo:flow that is the last element of its parent, so that asking for the
    // sibling after such a flow does not load the whole flow. Read it before the document is loaded.
    void readFlowEnds(std::istream& in, const UnicodeString& baseUri);
    void readFlowEnds(const UnicodeString& uri);
    // Whether the first read noted the flow as the last element of its parent; false without a first read.
    bool isLastFlowOfParent(const FObject* flow) const;

    // --- Ids the document declared.
    // The object that declared `id`; null when none did.
    FObject* getIdObject(ZuName id) const;
    // Enters the id; false (and nothing changes) when another object declared it first.
    bool registerId(ZuName id, FObject* object);
    // Takes out every entry that names `object` (it is being freed). `id` is the id it declared: its own entry is
    // found directly, and only an object whose id changed after it was entered costs a search of the whole map.
    void forgetObject(const FObject* object, ZuName id);
    // Empties the map, as every run starts.
    void clearIdMap();
    std::size_t getIdCount() const { return m_idMap.size(); }

    // --- Internal destinations named by links, in the order they were met.
    // Records the destination of a link; false in trial formatting. Nothing is recorded (but true answered) for an
    // empty destination or in the second pass of a two-pass run.
    bool setLinkDestList(FContext* context, const UnicodeString& destination);
    const std::vector<ZuName>& getLinkDestList() const { return m_linkDestinations; }
    void clearLinkDestList() { m_linkDestinations.clear(); }

private:
    void readFlowEnds(ZuCommonNS::ZuXmlParser& parser);
    // The source positions (line, column) of the start tags of the flows that end their parent's elements.
    std::set<std::pair<int, int>> m_lastFlows;

    // Issues a report of the element factory through the formatter (which adds the parser's place).
    void reportFactoryError(QmEngineErrorCode code, const UnicodeString& argument) const;

    std::uint32_t m_nextObjectNumber = 0;
    Formatter* m_formatter = nullptr;
    std::unordered_map<std::uint32_t, FObject*> m_idMap; // id name -> declaring object
    std::vector<ZuName> m_linkDestinations;
};

} // namespace GyrEngine
