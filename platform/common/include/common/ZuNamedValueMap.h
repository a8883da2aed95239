// Named values in insertion order: the items of a compound value, and the property caches of formatting objects.
//
// Lookup by name is constant time (an index is built once the map grows past a few entries); iteration follows the
// order in which names were first set. Setting a present name replaces its value in place.
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuValue.h"

#include <utility>
#include <vector>

namespace ZuCommonNS {

class ZuNamedValueMap : public ZuRCObject
{
    ZU_DECLARE_TYPE(ZuNamedValueMap, ZuRCObject, 0x5A754E4D) // "ZuNM"
public:
    using Entry = std::pair<ZuName, ZuValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ZuNamedValueMap() = default;
    ZuNamedValueMap(const ZuNamedValueMap& other);
    ZuNamedValueMap& operator=(const ZuNamedValueMap& other);

    void set(ZuName name, const ZuValue& value);
    // The value of a name; NULL_VALUE when absent.
    const ZuValue& get(ZuName name) const noexcept;
    // The stored value, or null when absent; the pointer lives until the map changes.
    const ZuValue* find(ZuName name) const noexcept;
    bool has(ZuName name) const noexcept { return find(name) != nullptr; }
    // Removes a name; later entries keep their order. Answers whether it was there.
    bool remove(ZuName name);
    // Empties the map; the room it had stays.
    void clear();
    // Makes room for `entries` names at once, for a map known to grow that far: on the way there it moves its
    // entries and rebuilds its index no more.
    void reserve(std::size_t entries) { m_entries.reserve(entries); }

    std::size_t size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }
    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }
    const Entry& at(std::size_t index) const { return m_entries.at(index); }

    // A new map with the same entries; the values are copied as values, so their lists stay shared.
    ZuPtr<ZuNamedValueMap> copy() const { return makeZu<ZuNamedValueMap>(*this); }
    // A new map with the same entries in the same order, each value an independent copy (ZuValue::clone). The
    // names are known to be apart, so none is looked up and the index is taken as it stands.
    ZuPtr<ZuNamedValueMap> cloneValues() const;

    friend bool operator==(const ZuNamedValueMap& a, const ZuNamedValueMap& b);

private:
    static constexpr std::size_t s_indexThreshold = 8;
    int indexOf(ZuName name) const noexcept;
    // The first slot of a name's probe sequence in an index of `mask + 1` slots.
    static std::size_t slotOf(ZuName name, std::size_t mask) noexcept;
    void indexEntry(std::size_t position);
    void rebuildIndex();

    std::vector<Entry> m_entries;
    // Once the map is large: open addressing by name id, linear probing, each slot an entry position plus one (0 is
    // empty). Its size is a power of two at least twice the entries the map has room for, so a probe ends at an
    // empty slot soon, and the index is rebuilt only when the room grows.
    std::vector<std::uint32_t> m_index;
};

} // namespace ZuCommonNS
