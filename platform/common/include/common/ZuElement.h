// An element: a qualified name, attributes with typed values, children and the place where the source wrote it.
//
// Subclasses (formatting objects, areas, CSS elements) answer their own names through the virtual getters and
// take part in parsing through setAttributeEx, finishAttributes and the ZuNode hooks appendChildEx and
// appendChildText. The attribute list is made on first use, in a block of its own, so that an element that never
// gets an attribute (most of a source document's) pays only a pointer; a subclass whose objects nearly all get
// attributes may hold the list in itself instead (makeAttributes).
#pragma once

#include "common/ZuNamedNodeMap.h"
#include "common/ZuNode.h"

namespace ZuCommonNS {

class ZuElement : public ZuNode
{
    ZU_DECLARE_TYPE(ZuElement, ZuNode, 0x9B60777D)
public:
    // An element of a subclass that answers its own names.
    explicit ZuElement(ZuDocument* document) : ZuNode(document) {}
    ZuElement(ZuDocument* document, ZuName namespaceUri, ZuName prefix, ZuName localName)
        : ZuNode(document), m_namespaceUri(namespaceUri), m_prefix(prefix), m_localName(localName)
    {
    }
    ~ZuElement() override;

    ZuNodeType getNodeType() const override { return ZuNodeType::element; }
    // prefix:local, or the local name alone.
    UnicodeString getNodeName() const override;
    ZuName getLocalName() const override { return m_localName; }
    ZuName getNamespaceUri() const override { return m_namespaceUri; }
    ZuName getPrefix() const override { return m_prefix; }

    // Makes an element of the same class through the owner document's factory and copies the attributes, the
    // flags and the source place; a deep copy also the children.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

    // --- Attributes. A null namespace is no namespace.
    // The list, or null while the element has none.
    ZuNamedNodeMap* getAttributes() const { return m_attributes; }
    bool hasAttributes() const { return m_attributes && m_attributes->getLength() > 0; }
    bool hasAttributeNS(ZuName namespaceUri, ZuName localName) const;
    // The attribute's node, null when absent.
    ZuAttr* getAttributeNodeNS(ZuName namespaceUri, ZuName localName) const;
    // The value; the null value when absent. The list holds values in place, so the reference stands only while
    // the element's attributes stay as they are: setting or removing one, or asking for an attribute's node, may
    // move it. Copy the value to keep it past such a change.
    const ZuValue& getAttributeValueNS(ZuName namespaceUri, ZuName localName) const;
    // The value as text (ZuValue::toString); the empty text when absent.
    UnicodeString getAttributeNS(ZuName namespaceUri, ZuName localName) const;
    void setAttributeNS(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value);
    void setAttributeNS(ZuName namespaceUri, ZuName localName, const ZuValue& value)
    {
        setAttributeNS(namespaceUri, {}, localName, value);
    }
    void removeAttributeNS(ZuName namespaceUri, ZuName localName);

    // The parser hands over each attribute here, then calls finishAttributes before the element is appended.
    // The default stores the text as a string value.
    virtual void setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value);
    // Called once the attributes are complete, by the parser and by the serializer before it writes them (so an
    // element can write derived state into attributes on saving). The default does nothing.
    virtual void finishAttributes() {}

    // The element's base URI: its xml:base attributes up the tree resolved against the document's base URI.
    virtual UnicodeString getBaseUri() const;

    // Where the source wrote the start tag, 1-based; -1 when the element was not parsed.
    int getSourceLineNumber() const { return m_line; }
    int getSourceColumnNumber() const { return m_column; }
    void setSourcePosition(int line, int column)
    {
        m_line = line;
        m_column = column;
    }

protected:
    bool canHoldChild(const ZuNode* child) const override;

    // Makes the list for the first attribute. The default allocates it, and the element frees it. A subclass that
    // makes it in room of its own (every layout area gets attributes as it is finished, and a block each would
    // cost an allocation per area) owns it: its destructor calls forgetAttributes, then ends the list.
    virtual ZuNamedNodeMap* makeAttributes();
    // The element no longer has a list (getAttributes answers null); one the element made itself is freed.
    void forgetAttributes() noexcept;

private:
    ZuNamedNodeMap& attributes();

    ZuName m_namespaceUri;
    ZuName m_prefix;
    ZuName m_localName;
    std::int32_t m_line = -1;
    std::int32_t m_column = -1;
    // Whether m_attributes is the element's to free: false while it has none, or when a subclass made it.
    bool m_ownsAttributes = false;
    ZuNamedNodeMap* m_attributes = nullptr;
};

} // namespace ZuCommonNS
