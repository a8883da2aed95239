// An attribute of an element: a qualified name and a typed value.
//
// The value is a ZuValue, so the engine keeps parsed values (lengths, keywords, compounds) in attributes; a parsed
// document gives every attribute a raw string value. An attribute belongs to at most one element; the element's
// attribute list holds the reference.
#pragma once

#include "common/ZuNode.h"
#include "common/ZuValue.h"

namespace ZuCommonNS {

class ZuAttr : public ZuNode
{
    ZU_DECLARE_TYPE(ZuAttr, ZuNode, 0x6A1C2E05)
public:
    ZuAttr(ZuDocument* document, ZuName namespaceUri, ZuName prefix, ZuName localName, ZuValue value)
        : ZuNode(document), m_namespaceUri(namespaceUri), m_prefix(prefix), m_localName(localName),
          m_value(std::move(value))
    {
    }

    ZuNodeType getNodeType() const override { return ZuNodeType::attribute; }
    UnicodeString getNodeName() const override;
    ZuName getLocalName() const override { return m_localName; }
    ZuName getNamespaceUri() const override { return m_namespaceUri; }
    ZuName getPrefix() const override { return m_prefix; }
    ZuValue getNodeValue() const override { return m_value; }
    // Renews the version of the list of the element that holds the attribute.
    void setNodeValue(const ZuValue& value) override;
    // The value without a copy.
    const ZuValue& getValue() const { return m_value; }
    // The element that holds the attribute; null once removed.
    ZuElement* getOwnerElement() const { return m_ownerElement; }

    ZuPtr<ZuNode> cloneNode(bool deep) const override;

protected:
    bool canHoldChild(const ZuNode*) const override { return false; }

private:
    friend class ZuNamedNodeMap;

    ZuName m_namespaceUri;
    ZuName m_prefix;
    ZuName m_localName;
    ZuValue m_value;
    ZuElement* m_ownerElement = nullptr;
};

} // namespace ZuCommonNS
