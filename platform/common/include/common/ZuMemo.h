// ZuMemo: the answers of a pure function of a key, kept for keys asked again.
//
// For look-ups that documents repeat many times over a few keys (a language's tag, a script's language). Safe to
// share between threads; the function runs outside the lock, so two threads may both compute a new key's answer,
// which is the same. At most `limit` keys are kept: past that, new keys are computed every time.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace ZuCommonNS {

template <class Key, class Value> class ZuMemo
{
public:
    explicit ZuMemo(std::size_t limit) : m_limit(limit) {}

    template <class Compute> Value get(const Key& key, Compute compute)
    {
        {
            std::lock_guard guard(m_lock);
            if (auto found = m_values.find(key); found != m_values.end())
                return found->second;
        }
        Value value = compute(key);
        std::lock_guard guard(m_lock);
        if (m_values.size() < m_limit)
            m_values.emplace(key, value);
        return value;
    }

private:
    std::mutex m_lock;
    std::unordered_map<Key, Value> m_values;
    std::size_t m_limit;
};

} // namespace ZuCommonNS
