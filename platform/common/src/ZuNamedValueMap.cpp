/*
 * Maps names to values in a vector that keeps insertion order, with a hash index beside it once
 * the map outgrows s_indexThreshold. Lookups go through indexOf, which scans a small map and
 * probes the index of a larger one. Changes to the entries must keep m_index in step: it is empty
 * up to the threshold and at most half full above it.
 */
#include "common/ZuNamedValueMap.h"

namespace ZuCommonNS {

ZuNamedValueMap::ZuNamedValueMap(const ZuNamedValueMap& other)
    : ZuRCObject(other), m_entries(other.m_entries), m_index(other.m_index)
{
}

ZuNamedValueMap& ZuNamedValueMap::operator=(const ZuNamedValueMap& other)
{
    // The entries and their index are copied together, since the index is valid just for this
    // order of entries.
    m_entries = other.m_entries;
    m_index = other.m_index;
    return *this;
}

ZuPtr<ZuNamedValueMap> ZuNamedValueMap::cloneValues() const
{
    ZuPtr<ZuNamedValueMap> copy = makeZu<ZuNamedValueMap>();
    copy->m_entries.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        copy->m_entries.emplace_back(entry.first, entry.second.clone());
    // The index holds positions of entries, which stand in the copy where they stand here.
    copy->m_index = m_index;
    return copy;
}

std::size_t ZuNamedValueMap::slotOf(ZuName name, std::size_t mask) noexcept
{
    // Name ids are small and dense: a multiplication spreads neighbours over the index.
    return std::size_t(std::uint64_t(name.getID()) * 0x9E3779B97F4A7C15ull >> 40) & mask;
}

// Returns the position of the name, or -1. An empty index means a map small enough to scan.
int ZuNamedValueMap::indexOf(ZuName name) const noexcept
{
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first == name)
                return static_cast<int>(i);
        return -1;
    }
    const std::size_t mask = m_index.size() - 1;
    // Linear probing ends because at least half the slots are free. A slot holds the position plus
    // one, which leaves 0 to mark a free slot.
    for (std::size_t slot = slotOf(name, mask);; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_index[slot];
        if (held == 0)
            return -1;
        if (m_entries[held - 1].first == name)
            return static_cast<int>(held - 1);
    }
}

// Expects an entry that is not indexed yet and a table with a free slot.
void ZuNamedValueMap::indexEntry(std::size_t position)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = slotOf(m_entries[position].first, mask);
    while (m_index[slot] != 0)
        slot = (slot + 1) & mask;
    m_index[slot] = static_cast<std::uint32_t>(position + 1);
}

void ZuNamedValueMap::rebuildIndex()
{
    m_index.clear();
    if (m_entries.size() <= s_indexThreshold)
        return;
    std::size_t slots = 32;
    // Sizing by capacity rather than size saves rebuilds while the vector fills up: a capacity of
    // 20 gives 64 slots.
    while (slots < m_entries.capacity() * 2)
        slots *= 2;
    m_index.assign(slots, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        indexEntry(i);
}

void ZuNamedValueMap::set(ZuName name, const ZuValue& value)
{
    const int i = indexOf(name);
    if (i >= 0) {
        m_entries[i].second = value;
        return;
    }
    m_entries.emplace_back(name, value);
    if (m_entries.size() <= s_indexThreshold)
        return;
    // Also true when the threshold has just been crossed, as m_index is still empty then.
    if (m_entries.size() * 2 > m_index.size())
        rebuildIndex();
    else
        indexEntry(m_entries.size() - 1);
}

const ZuValue& ZuNamedValueMap::get(ZuName name) const noexcept
{
    const ZuValue* v = find(name);
    return v ? *v : ZuValue::NULL_VALUE;
}

// The pointer leads into m_entries, so adding or removing an entry may invalidate it.
const ZuValue* ZuNamedValueMap::find(ZuName name) const noexcept
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_entries[i].second;
}

bool ZuNamedValueMap::remove(ZuName name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_entries.erase(m_entries.begin() + i);
    // Erasing moves the later entries down by one, which makes their indexed positions stale.
    rebuildIndex();
    return true;
}

void ZuNamedValueMap::clear()
{
    m_entries.clear();
    m_index.clear();
}

// Order counts: the same pairs inserted in another order compare unequal.
bool operator==(const ZuNamedValueMap& a, const ZuNamedValueMap& b)
{
    return a.m_entries == b.m_entries;
}

} // namespace ZuCommonNS
