// CSS counters: a counter, the counters an element instantiated (by name), the nested counters of one name in scope
// (outermost first) and the scope of every name. Counters are shared by reference between the element that owns
// them and the scope lists; `clone` and `copyFrom` make independent copies, which snapshots are.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuRCObject;

class CSSCounter : public ZuRCObject
{
    ZU_DECLARE_TYPE(CSSCounter, ZuRCObject, 0xEB6D3786)
public:
    CSSCounter() = default;
    CSSCounter(ZuName counterName, std::int32_t initial, bool page = false)
        : value(initial), name(counterName), pageCounter(page)
    {
    }
    ZuPtr<CSSCounter> copy() const
    {
        auto counter = ZuCommonNS::makeZu<CSSCounter>(name, value, pageCounter);
        counter->depth = depth;
        return counter;
    }
    // Adds `delta`, saturating at the limits of a 32-bit integer.
    void add(std::int64_t delta);
    // A sum of counter values held to the limits of a 32-bit integer.
    static std::int32_t saturate(std::int64_t value);

    std::int32_t value = 0;
    ZuName name;
    // Instantiated from a page context: the page pass recomputes it.
    std::uint8_t pageCounter = false;
    // The depth in the element tree of the element that owns it: one scope list holds at most one per depth.
    std::int32_t depth = 0;
};

// A map by name, in ascending name-id order.
template <typename Item> class CSSCounterNameMap : public ZuRCObject
{
public:
    Item* get(ZuName name) const
    {
        auto found = m_items.find(name);
        return found == m_items.end() ? nullptr : found->second.get();
    }
    void set(ZuName name, Item* item) { m_items[name] = ZuPtr<Item>(item); }
    Item* getByIndex(std::size_t i) const
    {
        if (i >= m_items.size())
            return nullptr;
        auto at = m_items.begin();
        std::advance(at, static_cast<std::ptrdiff_t>(i));
        return at->second.get();
    }
    std::size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    void erase(ZuName name) { m_items.erase(name); }
    const std::map<ZuName, ZuPtr<Item>>& items() const { return m_items; }

protected:
    std::map<ZuName, ZuPtr<Item>> m_items;
};

class CSSCounterMap : public CSSCounterNameMap<CSSCounter>
{
    ZU_DECLARE_TYPE(CSSCounterMap, ZuRCObject, 0xC50E324B)
public:
    // New counters copying each counter's value, name and flag.
    ZuPtr<CSSCounterMap> clone() const;
};

class CSSCounterList : public ZuRCObject
{
    ZU_DECLARE_TYPE(CSSCounterList, ZuRCObject, 0xE6D211E0)
public:
    std::vector<ZuPtr<CSSCounter>> counters;
    // The innermost counter; null for an empty list.
    CSSCounter* innermost() const { return counters.empty() ? nullptr : counters.back().get(); }
    std::vector<int> values() const;
};

class CSSCounterListMap : public CSSCounterNameMap<CSSCounterList>
{
    ZU_DECLARE_TYPE(CSSCounterListMap, ZuRCObject, 0x31A91D32)
public:
    // Empties this map and fills it with copies (new lists of new counters) of `other`'s lists; null leaves it empty.
    void copyFrom(const CSSCounterListMap* other);
    ZuPtr<CSSCounterListMap> clone() const;
};

// The counters in scope at the current point of a formatting run, and the frozen copy that elements take as their
// snapshot. Elements that change no counter share one snapshot: it is copied again only after a change.
class CSSCounterScope
{
public:
    const CSSCounterListMap& lists() const { return *m_lists; }
    CSSCounterList* get(ZuName name) const { return m_lists->get(name); }
    // Enters the list of a name; every change drops the shared snapshot.
    void set(ZuName name, const ZuPtr<CSSCounterList>& list);
    void clear();
    void copyFrom(const CSSCounterListMap* other);
    void copyFrom(const CSSCounterScope& other) { copyFrom(other.m_lists.get()); }
    // The frozen copy of the lists as they stand now.
    ZuPtr<CSSCounterListMap> snapshot();

private:
    ZuPtr<CSSCounterListMap> m_lists = ZuCommonNS::makeZu<CSSCounterListMap>();
    ZuPtr<CSSCounterListMap> m_snapshot;
};

} // namespace GyrEngine
