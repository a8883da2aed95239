#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "common/ZuXmlUtil.h"
#include "xml/ResourceAccess.h"

namespace ZuCommonNS {

namespace {

// The room an element's attribute list gets with its first attribute.
constexpr std::size_t s_firstAttributeRoom = 4;

const ZuValue& nullValue()
{
    static const ZuValue value{};
    return value;
}

} // namespace

// --- Attributes.

UnicodeString ZuAttr::getNodeName() const
{
    return ZuXmlUtil::makeQName(m_prefix, m_localName);
}

ZuPtr<ZuNode> ZuAttr::cloneNode(bool) const
{
    ZuPtr<ZuAttr> copy(new ZuAttr(getOwnerDocument(), m_namespaceUri, m_prefix, m_localName, m_value));
    copyInto(copy, false);
    return copy;
}

ZuNamedNodeMap::~ZuNamedNodeMap()
{
    clear();
}

ZuAttr* ZuNamedNodeMap::item(int index) const
{
    return index >= 0 && index < getLength() ? m_items[std::size_t(index)].get() : nullptr;
}

ZuAttr* ZuNamedNodeMap::getNamedItemNS(ZuName namespaceUri, ZuName localName) const
{
    for (const ZuPtr<ZuAttr>& attribute : m_items) {
        if (attribute->m_localName == localName && attribute->m_namespaceUri == namespaceUri)
            return attribute.get();
    }
    return nullptr;
}

int ZuNamedNodeMap::indexOf(const ZuAttr* attribute) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == attribute)
            return int(i);
    }
    return -1;
}

ZuAttr* ZuNamedNodeMap::setValue(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value)
{
    if (ZuAttr* attribute = getNamedItemNS(namespaceUri, localName)) {
        attribute->m_value = value;
        if (!prefix.isEmpty())
            attribute->m_prefix = prefix;
        return attribute;
    }
    ZuDocument* document = m_owner ? m_owner->getOwnerDocument() : nullptr;
    ZuPtr<ZuAttr> attribute(new ZuAttr(document, namespaceUri, prefix, localName, value));
    attribute->m_ownerElement = m_owner;
    // An element that has one attribute mostly gets a few: a layout area writes its flags, colour and pieces one
    // after another as it is finished. Room for them at once saves the list growing one doubling at a time.
    if (m_items.empty())
        m_items.reserve(s_firstAttributeRoom);
    m_items.push_back(std::move(attribute));
    return m_items.back().get();
}

ZuAttr* ZuNamedNodeMap::setNamedItemNS(ZuAttr* attribute)
{
    if (!attribute)
        return nullptr;
    ZuPtr<ZuAttr> keep(attribute);
    if (ZuElement* oldOwner = attribute->m_ownerElement) {
        if (oldOwner == m_owner)
            return attribute;
        oldOwner->removeAttributeNS(attribute->m_namespaceUri, attribute->m_localName);
    }
    attribute->m_ownerElement = m_owner;
    for (ZuPtr<ZuAttr>& item : m_items) {
        if (item->m_localName == attribute->m_localName && item->m_namespaceUri == attribute->m_namespaceUri) {
            item->m_ownerElement = nullptr;
            item = keep;
            return attribute;
        }
    }
    m_items.push_back(keep);
    return attribute;
}

ZuPtr<ZuAttr> ZuNamedNodeMap::removeNamedItemNS(ZuName namespaceUri, ZuName localName)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->m_localName == localName && (*it)->m_namespaceUri == namespaceUri) {
            ZuPtr<ZuAttr> removed = std::move(*it);
            m_items.erase(it);
            removed->m_ownerElement = nullptr;
            return removed;
        }
    }
    return nullptr;
}

void ZuNamedNodeMap::clear()
{
    for (ZuPtr<ZuAttr>& attribute : m_items)
        attribute->m_ownerElement = nullptr;
    m_items.clear();
}

// --- Elements.

ZuElement::~ZuElement() = default;

UnicodeString ZuElement::getNodeName() const
{
    return ZuXmlUtil::makeQName(getPrefix(), getLocalName());
}

bool ZuElement::canHoldChild(const ZuNode* child) const
{
    switch (child->getNodeType()) {
    case ZuNodeType::element:
    case ZuNodeType::text:
    case ZuNodeType::processingInstruction:
    case ZuNodeType::comment:
        return true;
    default:
        return false;
    }
}

ZuPtr<ZuNode> ZuElement::cloneNode(bool deep) const
{
    ZuDocument* document = getOwnerDocument();
    ZuPtr<ZuElement> copy =
        document ? document->createElementNS(getNamespaceUri(), getPrefix(), getLocalName()) : nullptr;
    if (!copy)
        copy = new ZuElement(document, getNamespaceUri(), getPrefix(), getLocalName());
    if (m_attributes) {
        for (const ZuPtr<ZuAttr>& attribute : *m_attributes)
            copy->setAttributeNS(attribute->getNamespaceUri(), attribute->getPrefix(), attribute->getLocalName(),
                                 attribute->getValue());
    }
    copy->setSourcePosition(m_line, m_column);
    copyInto(copy, deep);
    return copy;
}

ZuNamedNodeMap& ZuElement::attributes()
{
    if (!m_attributes)
        m_attributes = std::make_unique<ZuNamedNodeMap>(this);
    return *m_attributes;
}

bool ZuElement::hasAttributeNS(ZuName namespaceUri, ZuName localName) const
{
    return getAttributeNodeNS(namespaceUri, localName) != nullptr;
}

ZuAttr* ZuElement::getAttributeNodeNS(ZuName namespaceUri, ZuName localName) const
{
    return m_attributes ? m_attributes->getNamedItemNS(namespaceUri, localName) : nullptr;
}

const ZuValue& ZuElement::getAttributeValueNS(ZuName namespaceUri, ZuName localName) const
{
    const ZuAttr* attribute = getAttributeNodeNS(namespaceUri, localName);
    return attribute ? attribute->getValue() : nullValue();
}

UnicodeString ZuElement::getAttributeNS(ZuName namespaceUri, ZuName localName) const
{
    const ZuAttr* attribute = getAttributeNodeNS(namespaceUri, localName);
    return attribute ? attribute->getValue().toString() : UnicodeString();
}

void ZuElement::setAttributeNS(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value)
{
    attributes().setValue(namespaceUri, prefix, localName, value);
}

void ZuElement::removeAttributeNS(ZuName namespaceUri, ZuName localName)
{
    if (m_attributes)
        m_attributes->removeNamedItemNS(namespaceUri, localName);
}

void ZuElement::setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value)
{
    setAttributeNS(namespaceUri, prefix, localName, ZuValue(value));
}

UnicodeString ZuElement::getBaseUri() const
{
    // The xml:base values from this element up, applied from the outermost down.
    std::vector<UnicodeString> bases;
    for (const ZuNode* node = this; node; node = node->getParentNode()) {
        if (node->isElement()) {
            const ZuAttr* attribute = static_cast<const ZuElement*>(node)->getAttributeNodeNS(name::ns_xml, name::base);
            if (attribute)
                bases.push_back(attribute->getValue().toString());
        }
    }
    const ZuDocument* document = getOwnerDocument();
    UnicodeString uri = document ? document->getBaseUri() : UnicodeString();
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
        uri = resource::resolveReference(uri, *it);
    return uri;
}

// --- Text and processing instructions.

ZuValue ZuText::getNodeValue() const
{
    return ZuValue(m_text);
}

void ZuText::setNodeValue(const ZuValue& value)
{
    setText(value.toString());
}

ZuPtr<ZuNode> ZuText::cloneNode(bool) const
{
    ZuDocument* document = getOwnerDocument();
    ZuPtr<ZuNode> copy = document ? document->createTextNodeElement(m_text, getParentNode()) : nullptr;
    if (!copy)
        copy = new ZuText(document, m_text);
    copyInto(copy, false);
    return copy;
}

ZuValue ZuProcessingInstruction::getNodeValue() const
{
    return ZuValue(m_data);
}

void ZuProcessingInstruction::setNodeValue(const ZuValue& value)
{
    m_data = value.toString();
}

ZuPtr<ZuNode> ZuProcessingInstruction::cloneNode(bool) const
{
    ZuPtr<ZuNode> copy(new ZuProcessingInstruction(getOwnerDocument(), m_target, m_data));
    copyInto(copy, false);
    return copy;
}

} // namespace ZuCommonNS
