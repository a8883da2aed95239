// The attributes of one element, in document order.
//
// A name (namespace and local name) appears once; setting it again replaces the value in place, so the order of
// first appearance stays. The list holds each attribute's names and value in place, and makes its node only when
// one is asked for (item, getNamedItemNS): layout areas write a handful of attributes each and read them by name,
// and never want their nodes. Once made, the node holds the value, so that a write through the node and one
// through the list are one write, and the node stays valid after the attribute is removed.
//
// Lookups scan the list: elements carry few attributes, and a scan of a short vector beats a map. Iterating the
// entries (begin, end) must not change the list; iterating with indexes while attributes change is safe for the
// indexes still in range; ZuNodeIterator over the map sees the attributes present when it was made and skips those
// removed since.
//
// The list has a version, unique in the process (each thread draws blocks of them from one count) and renewed by
// every change of an attribute's name, prefix or value, through the list or through the attribute's node while the
// list holds it: a reader that knows the version a list had knows whether it still holds what it held then (a value
// changed in place, as a compound changed through another copy, is no change of the list).
#pragma once

#include "common/ZuAttr.h"
#include "common/ZuInlineVector.h"

#include <cstdint>

namespace ZuCommonNS {

class ZuNamedNodeMap
{
public:
    // One attribute as the list holds it.
    class Entry
    {
    public:
        Entry(ZuName namespaceUri, ZuName prefix, ZuName localName, ZuValue value)
            : m_namespaceUri(namespaceUri), m_prefix(prefix), m_localName(localName), m_value(std::move(value))
        {
        }

        ZuName getNamespaceUri() const { return m_namespaceUri; }
        ZuName getPrefix() const { return m_prefix; }
        ZuName getLocalName() const { return m_localName; }
        // The value without a copy: the node's, once the attribute has one.
        const ZuValue& getValue() const { return m_node ? m_node->getValue() : m_value; }

    private:
        friend class ZuNamedNodeMap;

        bool isNamed(ZuName namespaceUri, ZuName localName) const
        {
            return m_localName == localName && m_namespaceUri == namespaceUri;
        }

        ZuName m_namespaceUri;
        ZuName m_prefix;
        ZuName m_localName;
        ZuValue m_value;      // the value while the attribute has no node
        ZuPtr<ZuAttr> m_node; // made on first request
    };

    explicit ZuNamedNodeMap(ZuElement* owner) : m_owner(owner), m_version(newVersion()) {}
    ZuNamedNodeMap(const ZuNamedNodeMap&) = delete;
    ZuNamedNodeMap& operator=(const ZuNamedNodeMap&) = delete;
    ~ZuNamedNodeMap();

    int getLength() const { return static_cast<int>(m_items.size()); }
    // Never 0, and never the version of another list or of this one before a change.
    std::uint64_t getVersion() const { return m_version; }
    // The attribute's node, made if need be; null past the end.
    ZuAttr* item(int index) const;
    ZuAttr* getNamedItemNS(ZuName namespaceUri, ZuName localName) const;
    // The attribute's entry, without making a node; null when absent.
    const Entry* find(ZuName namespaceUri, ZuName localName) const;
    // The position of an attribute's node, -1 when absent.
    int indexOf(const ZuAttr* attribute) const;

    // Sets the value of that name, adding the attribute at the end when new; a prefix that is not empty replaces
    // the one held.
    void setValue(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value);
    // Takes an attribute made elsewhere (moved out of its element first); replaces one of the same name in place.
    ZuAttr* setNamedItemNS(ZuAttr* attribute);
    // Detaches and hands back the attribute's node; null when absent.
    ZuPtr<ZuAttr> removeNamedItemNS(ZuName namespaceUri, ZuName localName);
    // Takes the attribute out without making a node for it; false when absent.
    bool remove(ZuName namespaceUri, ZuName localName);
    void clear();

    const Entry* begin() const { return m_items.begin(); }
    const Entry* end() const { return m_items.end(); }

private:
    friend class ZuAttr;

    static constexpr std::size_t s_inlineAttributes = 5;

    static std::uint64_t newVersion() noexcept;
    void noteChange() noexcept { m_version = newVersion(); }
    ZuAttr* nodeOf(Entry& entry) const;
    Entry* findEntry(ZuName namespaceUri, ZuName localName) const;
    // Where the entry's value is held: in its node once it has one.
    static ZuValue& heldValue(Entry& entry);
    static void detach(Entry& entry);
    // Detaches the entry's node, if any, and takes the entry out of the list.
    void erase(Entry& entry);

    // The bit of a local name among the 64 of m_nameBits.
    static std::uint64_t nameBit(ZuName localName) noexcept
    {
        return std::uint64_t(1) << ((std::uint64_t(localName.getID()) * 0x9E3779B97F4A7C15ull) >> 58);
    }

    ZuElement* m_owner;
    // Mutable: a node is made for a reader that asks for one, which changes no attribute. The first five are held in
    // place: a text area cut across lines writes five as it is finished (its two flag words, its colour and both of
    // its pieces), and most formatting objects have fewer.
    mutable ZuInlineVector<Entry, s_inlineAttributes> m_items;
    std::uint64_t m_version;
    // The bits of the local names that attributes of the list were given since it was last cleared: a search for a
    // name whose bit is clear reads no entry. Most searches are for properties an object was never given, among
    // the twenty or more a CSS element holds; a removal leaves the bit, which costs a later search a read only.
    std::uint64_t m_nameBits = 0;
};

} // namespace ZuCommonNS
