#include "common/ZuNamedValueMap.h"

namespace ZuCommonNS {

ZuNamedValueMap::ZuNamedValueMap(const ZuNamedValueMap& other)
    : ZuRCObject(), m_entries(other.m_entries), m_index(other.m_index)
{
}

ZuNamedValueMap& ZuNamedValueMap::operator=(const ZuNamedValueMap& other)
{
    m_entries = other.m_entries;
    m_index = other.m_index;
    return *this;
}

int ZuNamedValueMap::indexOf(ZuName name) const noexcept
{
    if (m_entries.size() > s_indexThreshold) {
        auto it = m_index.find(name.getID());
        return it == m_index.end() ? -1 : static_cast<int>(it->second);
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == name)
            return static_cast<int>(i);
    return -1;
}

void ZuNamedValueMap::rebuildIndex()
{
    m_index.clear();
    if (m_entries.size() <= s_indexThreshold)
        return;
    m_index.reserve(m_entries.size() * 2);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].first.getID(), static_cast<std::uint32_t>(i));
}

void ZuNamedValueMap::set(ZuName name, const ZuValue& value)
{
    const int i = indexOf(name);
    if (i >= 0) {
        m_entries[i].second = value;
        return;
    }
    m_entries.emplace_back(name, value);
    if (m_entries.size() == s_indexThreshold + 1)
        rebuildIndex();
    else if (m_entries.size() > s_indexThreshold + 1)
        m_index.emplace(name.getID(), static_cast<std::uint32_t>(m_entries.size() - 1));
}

const ZuValue& ZuNamedValueMap::get(ZuName name) const noexcept
{
    const ZuValue* v = find(name);
    return v ? *v : ZuValue::NULL_VALUE;
}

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
    rebuildIndex();
    return true;
}

void ZuNamedValueMap::clear()
{
    m_entries.clear();
    m_index.clear();
}

bool operator==(const ZuNamedValueMap& a, const ZuNamedValueMap& b)
{
    return a.m_entries == b.m_entries;
}

} // namespace ZuCommonNS
