/*
 * Holds counter values to 32 bits and makes the deep copies that keep a snapshot apart from the
 * live scope. A scope hands out one cached copy of its lists. Its mutators drop that copy, so the
 * next request clones afresh while holders of the earlier one keep it unchanged.
 */
#include "css/CSSCounter.h"

#include <limits>

namespace GyrEngine {

std::int32_t CSSCounter::saturate(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void CSSCounter::add(std::int64_t delta)
{
    // The sum is formed in 64 bits, so 2147483647 + 1 reaches saturate as 2147483648 and is held
    // at 2147483647 instead of wrapping.
    value = saturate(static_cast<std::int64_t>(value) + delta);
}

ZuPtr<CSSCounterMap> CSSCounterMap::clone() const
{
    auto copy = ZuCommonNS::makeZu<CSSCounterMap>();
    for (const auto& [name, counter] : m_items)
        copy->m_items[name] = counter->copy();
    return copy;
}

std::vector<int> CSSCounterList::values() const
{
    std::vector<int> result;
    result.reserve(counters.size());
    for (const ZuPtr<CSSCounter>& counter : counters)
        result.push_back(counter->value);
    return result;
}

void CSSCounterListMap::copyFrom(const CSSCounterListMap* other)
{
    // Copying a map onto itself must stop here, since the clear below would empty the source too.
    if (other == this)
        return;
    m_items.clear();
    if (!other)
        return;
    for (const auto& [name, list] : other->m_items) {
        auto copy = ZuCommonNS::makeZu<CSSCounterList>();
        copy->counters.reserve(list->counters.size());
        for (const ZuPtr<CSSCounter>& counter : list->counters) {
            copy->counters.push_back(counter->copy());
        }
        m_items[name] = copy;
    }
}

ZuPtr<CSSCounterListMap> CSSCounterListMap::clone() const
{
    auto copy = ZuCommonNS::makeZu<CSSCounterListMap>();
    copy->copyFrom(this);
    return copy;
}

void CSSCounterScope::set(ZuName name, const ZuPtr<CSSCounterList>& list)
{
    m_lists->set(name, list.get());
    m_snapshot = nullptr;
}

void CSSCounterScope::clear()
{
    m_lists->clear();
    m_snapshot = nullptr;
}

void CSSCounterScope::copyFrom(const CSSCounterListMap* other)
{
    m_lists->copyFrom(other);
    m_snapshot = nullptr;
}

ZuPtr<CSSCounterListMap> CSSCounterScope::snapshot()
{
    // Cloned on the first request after a change; until the next change every caller gets this
    // same object.
    if (!m_snapshot)
        m_snapshot = m_lists->clone();
    return m_snapshot;
}

} // namespace GyrEngine
