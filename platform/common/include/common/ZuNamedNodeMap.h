// The attributes of one element, in document order.
//
// A name (namespace and local name) appears once; setting it again replaces the value in place, so the order of
// first appearance stays. Lookups scan the list: elements carry few attributes, and a scan of a short vector beats
// a map. Iterating with indexes while attributes change is safe for the indexes still in range; ZuNodeIterator
// over the map sees the attributes present when it was made and skips those removed since.
#pragma once

#include "common/ZuAttr.h"

#include <vector>

namespace ZuCommonNS {

class ZuNamedNodeMap
{
public:
    explicit ZuNamedNodeMap(ZuElement* owner) : m_owner(owner) {}
    ZuNamedNodeMap(const ZuNamedNodeMap&) = delete;
    ZuNamedNodeMap& operator=(const ZuNamedNodeMap&) = delete;
    ~ZuNamedNodeMap();

    int getLength() const { return static_cast<int>(m_items.size()); }
    // Null past the end.
    ZuAttr* item(int index) const;
    ZuAttr* getNamedItemNS(ZuName namespaceUri, ZuName localName) const;
    // The position of an attribute, -1 when absent.
    int indexOf(const ZuAttr* attribute) const;

    // Sets the value of that name, adding the attribute at the end when new; answers the attribute.
    ZuAttr* setValue(ZuName namespaceUri, ZuName prefix, ZuName localName, const ZuValue& value);
    // Takes an attribute made elsewhere (moved out of its element first); replaces one of the same name in place.
    ZuAttr* setNamedItemNS(ZuAttr* attribute);
    // Detaches and hands back the attribute; null when absent.
    ZuPtr<ZuAttr> removeNamedItemNS(ZuName namespaceUri, ZuName localName);
    void clear();

    std::vector<ZuPtr<ZuAttr>>::const_iterator begin() const { return m_items.begin(); }
    std::vector<ZuPtr<ZuAttr>>::const_iterator end() const { return m_items.end(); }

private:
    ZuElement* m_owner;
    std::vector<ZuPtr<ZuAttr>> m_items;
};

} // namespace ZuCommonNS
