/*
 * Implements elements, their attribute lists, texts and processing instructions. An attribute is
 * kept as a light entry of name and value, and becomes a ZuAttr node when one is asked for; from
 * then on the node holds the value. Elements create their list on the first write, and reads by
 * value go past the nodes. Changes to a list pass through noteChange, and a node that leaves its
 * list loses its owner element. Clones are made through the owner document where there is one.
 */
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "common/ZuXmlUtil.h"
#include "xml/ResourceAccess.h"

#include <atomic>

namespace ZuCommonNS {

namespace {

// One shared null value, so that getAttributeValueNS can return a reference when the attribute is
// absent.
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

void ZuAttr::setNodeValue(const ZuValue& value)
{
    m_value = value;
    // A change made through the node has to be noted in the owner's list, as setValue does for
    // changes made there. A detached attribute has no list to tell.
    if (m_ownerElement && m_ownerElement->getAttributes())
        m_ownerElement->getAttributes()->noteChange();
}

ZuPtr<ZuNode> ZuAttr::cloneNode(bool) const
{
    ZuPtr<ZuAttr> copy(new ZuAttr(getOwnerDocument(), m_namespaceUri, m_prefix, m_localName, m_value));
    copyInto(copy, false);
    return copy;
}

// Returns a number that no other call in the process gets. The first thread to ask takes 1 to
// 4096, the next block starts at 4097. Numbers grow within a thread, but between threads a larger
// one does not mean a later change, so compare them just for equality.
std::uint64_t ZuNamedNodeMap::newVersion() noexcept
{
    // Each thread takes its versions from the count of the process a block at a time and hands them out without an
    // atomic operation: the lists of the areas change millions of times a document, each time an area is finished,
    // and the locked add of each change cost more than the rest of writing the attribute.
    constexpr std::uint64_t versionsPerBlock = 4096;
    static std::atomic<std::uint64_t> s_versionsTaken{0};
    struct Block
    {
        std::uint64_t next = 0;
        std::uint64_t end = 0;
    };
    // The initial-exec model reaches the variable without a call to the TLS resolver, at the price
    // of static TLS space, which is limited when a library is loaded at run time.
    thread_local Block t_block [[gnu::tls_model("initial-exec")]];
    // Also true on the first call of a thread, when both are 0. The added 1 keeps 0 from being
    // handed out. Relaxed order is enough, as only the uniqueness of the count matters.
    if (t_block.next == t_block.end) {
        const std::uint64_t first = s_versionsTaken.fetch_add(versionsPerBlock, std::memory_order_relaxed) + 1;
        t_block = {first, first + versionsPerBlock};
    }
    return t_block.next++;
}

ZuNamedNodeMap::~ZuNamedNodeMap()
{
    clear();
}

// Makes the node of an entry on first demand and moves the value into it. The value then lives in
// one place, so changes through the node and through the list cannot drift apart.
ZuAttr* ZuNamedNodeMap::nodeOf(Entry& entry) const
{
    if (!entry.m_node) {
        ZuDocument* document = m_owner ? m_owner->getOwnerDocument() : nullptr;
        entry.m_node =
            new ZuAttr(document, entry.m_namespaceUri, entry.m_prefix, entry.m_localName, std::move(entry.m_value));
        entry.m_node->m_ownerElement = m_owner;
        entry.m_value = ZuValue();
    }
    return entry.m_node.get();
}

// The node of a removed or replaced attribute keeps its value and belongs to no element any more.
void ZuNamedNodeMap::detach(Entry& entry)
{
    // A caller may still hold the node after the element is gone; the pointer back must not
    // outlive the membership.
    if (entry.m_node)
        entry.m_node->m_ownerElement = nullptr;
}

// Where the value lives now: in the node once there is one, else in the entry. Writes have to go
// through this.
ZuValue& ZuNamedNodeMap::heldValue(Entry& entry)
{
    return entry.m_node ? entry.m_node->m_value : entry.m_value;
}

ZuNamedNodeMap::Entry* ZuNamedNodeMap::findEntry(ZuName namespaceUri, ZuName localName) const
{
    // A quick test before the search: a bit not set proves that the name is absent, while a set
    // bit proves nothing, as names can share bits and removal leaves them set.
    if ((m_nameBits & nameBit(localName)) == 0)
        return nullptr;
    for (Entry& entry : m_items) {
        if (entry.isNamed(namespaceUri, localName))
            return &entry;
    }
    return nullptr;
}

// Null outside the range. Access by index creates the node, unlike find, which returns the entry
// as it is.
ZuAttr* ZuNamedNodeMap::item(int index) const
{
    return index >= 0 && index < getLength() ? nodeOf(m_items[std::size_t(index)]) : nullptr;
}

ZuAttr* ZuNamedNodeMap::getNamedItemNS(ZuName namespaceUri, ZuName localName) const
{
    Entry* entry = findEntry(namespaceUri, localName);
    return entry ? nodeOf(*entry) : nullptr;
}

const ZuNamedNodeMap::Entry* ZuNamedNodeMap::find(ZuName namespaceUri, ZuName localName) const
{
    return findEntry(namespaceUri, localName);
}

int ZuNamedNodeMap::indexOf(const ZuAttr* attribute) const
{
    // Entries without a node are passed over, since an attribute that was handed out has one. A
    // null attribute gives -1.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (attribute && m_items[i].m_node.get() == attribute)
            return int(i);
    }
    return -1;
}

void ZuNamedNodeMap::setValue(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value)
{
    noteChange();
    if (Entry* entry = findEntry(namespaceUri, localName)) {
        heldValue(*entry) = value;
        // An empty prefix keeps the old one. A new one goes to the entry and the node, which both
        // store it.
        if (!prefix.isEmpty()) {
            entry->m_prefix = prefix;
            if (entry->m_node)
                entry->m_node->m_prefix = prefix;
        }
        return;
    }
    // The value is copied before the list may grow: it may be another attribute's of this list.
    ZuValue copy(value);
    m_items.emplace_back(namespaceUri, prefix, localName, std::move(copy));
    m_nameBits |= nameBit(localName);
}

// Takes the node itself into the list, moving it from its former element if it has one. An
// attribute of the same name is replaced and its node, if any, detached.
ZuAttr* ZuNamedNodeMap::setNamedItemNS(ZuAttr* attribute)
{
    if (!attribute)
        return nullptr;
    noteChange();
    // The old owner's list may hold the last reference, and removing the attribute there would
    // destroy it before it is stored here.
    ZuPtr<ZuAttr> keep(attribute);
    if (ZuElement* oldOwner = attribute->m_ownerElement) {
        if (oldOwner == m_owner)
            return attribute;
        oldOwner->removeAttributeNS(attribute->m_namespaceUri, attribute->m_localName);
    }
    attribute->m_ownerElement = m_owner;
    // The entry's own value stays null because the node carries the value.
    Entry taken(attribute->m_namespaceUri, attribute->m_prefix, attribute->m_localName, ZuValue());
    taken.m_node = keep;
    if (Entry* entry = findEntry(attribute->m_namespaceUri, attribute->m_localName)) {
        detach(*entry);
        *entry = std::move(taken);
        return attribute;
    }
    m_items.push_back(std::move(taken));
    m_nameBits |= nameBit(attribute->m_localName);
    return attribute;
}

ZuPtr<ZuAttr> ZuNamedNodeMap::removeNamedItemNS(ZuName namespaceUri, ZuName localName)
{
    Entry* entry = findEntry(namespaceUri, localName);
    if (!entry)
        return nullptr;
    // Makes the node if needed, to carry the value out, and holds it before the entry goes.
    // remove() spares this when the attribute is not wanted.
    ZuPtr<ZuAttr> removed(nodeOf(*entry));
    erase(*entry);
    return removed;
}

bool ZuNamedNodeMap::remove(ZuName namespaceUri, ZuName localName)
{
    Entry* entry = findEntry(namespaceUri, localName);
    if (!entry)
        return false;
    erase(*entry);
    return true;
}

void ZuNamedNodeMap::erase(Entry& entry)
{
    noteChange();
    // Must come before the erase, which destroys the entry. The name bits stay as they are, since
    // a remaining attribute may share them.
    detach(entry);
    m_items.erase(&entry);
}

void ZuNamedNodeMap::clear()
{
    noteChange();
    for (Entry& entry : m_items)
        detach(entry);
    m_items.clear();
    // With no entries left, the bits can start afresh; no other step takes them back.
    m_nameBits = 0;
}

// --- Elements.

ZuElement::~ZuElement()
{
    forgetAttributes();
}

UnicodeString ZuElement::getNodeName() const
{
    return ZuXmlUtil::makeQName(getPrefix(), getLocalName());
}

// Attributes are refused as children: they belong in the attribute list.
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
    // Without a document, or when it returns no element, a plain ZuElement is made.
    if (!copy)
        copy = new ZuElement(document, getNamespaceUri(), getPrefix(), getLocalName());
    if (m_attributes) {
        // Attributes are copied for a shallow clone too; deep concerns the children. Going over
        // entries creates no nodes in the source.
        for (const ZuNamedNodeMap::Entry& attribute : *m_attributes)
            copy->setAttributeNS(attribute.getNamespaceUri(), attribute.getPrefix(), attribute.getLocalName(),
                                 attribute.getValue());
    }
    copy->setSourcePosition(m_line, m_column);
    copyInto(copy, deep);
    return copy;
}

// Marks the list as owned, which is what lets forgetAttributes delete it. A list set without this
// mark is left to its owner.
ZuNamedNodeMap* ZuElement::makeAttributes()
{
    m_ownsAttributes = true;
    return new ZuNamedNodeMap(this);
}

void ZuElement::forgetAttributes() noexcept
{
    if (m_ownsAttributes)
        delete m_attributes;
    // Reset so that a second call does nothing and the next write starts with a new list.
    m_attributes = nullptr;
    m_ownsAttributes = false;
}

// Creates the list on demand, so it is for writing; the reading methods test m_attributes and
// leave an element without attributes as it is.
ZuNamedNodeMap& ZuElement::attributes()
{
    if (!m_attributes)
        m_attributes = makeAttributes();
    return *m_attributes;
}

bool ZuElement::hasAttributeNS(ZuName namespaceUri, ZuName localName) const
{
    return m_attributes && m_attributes->find(namespaceUri, localName);
}

ZuAttr* ZuElement::getAttributeNodeNS(ZuName namespaceUri, ZuName localName) const
{
    return m_attributes ? m_attributes->getNamedItemNS(namespaceUri, localName) : nullptr;
}

// An absent attribute and one holding a null value look the same here; hasAttributeNS tells them
// apart. The reference should not be kept across changes to the attributes.
const ZuValue& ZuElement::getAttributeValueNS(ZuName namespaceUri, ZuName localName) const
{
    const ZuNamedNodeMap::Entry* attribute = m_attributes ? m_attributes->find(namespaceUri, localName) : nullptr;
    return attribute ? attribute->getValue() : nullValue();
}

UnicodeString ZuElement::getAttributeNS(ZuName namespaceUri, ZuName localName) const
{
    // The text of a null value is empty, so an absent attribute gives an empty string.
    return getAttributeValueNS(namespaceUri, localName).toString();
}

void ZuElement::setAttributeNS(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value)
{
    attributes().setValue(namespaceUri, prefix, localName, value);
}

void ZuElement::removeAttributeNS(ZuName namespaceUri, ZuName localName)
{
    if (m_attributes)
        m_attributes->remove(namespaceUri, localName);
}

void ZuElement::setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value)
{
    setAttributeNS(namespaceUri, prefix, localName, ZuValue(value));
}

UnicodeString ZuElement::getBaseUri() const
{
    // The xml:base values from this element up, applied from the outermost down.
    std::vector<UnicodeString> bases;
    // Starts with this element, so its own xml:base counts and the innermost value comes first in
    // the list.
    for (const ZuNode* node = this; node; node = node->getParentNode()) {
        if (node->isElement()) {
            const ZuNamedNodeMap* attributes = static_cast<const ZuElement*>(node)->getAttributes();
            if (const ZuNamedNodeMap::Entry* base = attributes ? attributes->find(name::ns_xml, name::base) : nullptr)
                bases.push_back(base->getValue().toString());
        }
    }
    const ZuDocument* document = getOwnerDocument();
    UnicodeString uri = document ? document->getBaseUri() : UnicodeString();
    // With a/ on the parent and b/ here, the document's base is resolved with a/ first and then
    // with b/, ending in a/b/. The other order would end in b/a/.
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
    // The plain text form is stored, so a quoted string value loses its quotes.
    setText(value.toString());
}

ZuPtr<ZuNode> ZuText::cloneNode(bool) const
{
    ZuDocument* document = getOwnerDocument();
    ZuPtr<ZuNode> copy = document ? document->createTextNodeElement(m_text, getParentNode()) : nullptr;
    // Used without a document, or when the document returns no node.
    if (!copy)
        copy = new ZuText(document, m_text);
    copyInto(copy, false);
    return copy;
}

ZuValue ZuProcessingInstruction::getNodeValue() const
{
    return ZuValue(m_data);
}

// Replaces the data and leaves the target as it was.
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
