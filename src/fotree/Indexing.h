// Indexing: the index ranges of a formatting run and the citation lists built from them.
//
// An object with an index-key opens a range when it is entered (an fo:index-range-begin opens one that its
// fo:index-range-end closes); the first area begun inside the range becomes its first area, and closing it stores a
// key item with the range's first and last areas. Removing an area takes its registrations back: a key item that
// ended with it is open again. An fo:index-page-citation-list then cites every page that the key items of its key
// references cover (buildIndex), merged as the list's properties ask.
//
// Key items are found by key and by area, so that a list or a removal costs what it concerns, not what the
// document holds. Nothing is registered in trial layout.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"

#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

namespace GyrEngine {

class Area;
class FContext;
class FObject;

class Indexing
{
public:
    struct IndexRangeOpenPoint
    {
        ZuCommonNS::ZuPtr<FObject> object;
        ZuCommonNS::ZuPtr<Area> firstArea;
    };
    struct IndexKeyItem
    {
        ZuCommonNS::ZuName indexKey;
        ZuCommonNS::ZuName indexClass;
        ZuCommonNS::ZuPtr<FObject> object;
        ZuCommonNS::ZuPtr<Area> firstArea;
        ZuCommonNS::ZuPtr<Area> lastArea;
    };

    // An object with an explicit index-key is entered.
    void registerOpenIndexRange(FObject* fo);
    // An area began that may start open ranges (not a line, not a later piece; a page or in a normal flow).
    void registerIndexRangeFirstArea(Area* area);
    // An object was left, its areas finished: the range it closes becomes a key item.
    void registerCloseIndexRange(FContext& context, FObject* fo);
    // `area` is removed from the area tree.
    void cancelAreaRegistration(Area* area);
    // Lays the citations of an fo:index-page-citation-list out at the context's current position.
    void buildIndex(FObject* list);

    bool hasOpenIndexRanges() const { return !m_open.empty(); }
    // The key items of `key`, in the order their ranges closed.
    std::vector<const IndexKeyItem*> keyItemsOf(ZuCommonNS::ZuName key) const;
    bool hasKey(ZuCommonNS::ZuName key) const;

private:
    void addKeyItem(IndexKeyItem item);
    void dropKeyItem(std::uint64_t serial);

    // Newest first.
    std::list<IndexRangeOpenPoint> m_open;
    // How many open points have no first area yet: while none, beginning an area costs nothing.
    int m_openWithoutFirstArea = 0;
    // Key items by the order of closing, and the same by key and by their first and last areas.
    std::map<std::uint64_t, IndexKeyItem> m_items;
    std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> m_itemsByKey;
    std::unordered_multimap<const Area*, std::uint64_t> m_itemsByArea;
    std::uint64_t m_nextSerial = 1;
};

} // namespace GyrEngine
