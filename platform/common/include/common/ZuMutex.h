// Recursive mutex and the interlocked counters of reference counts.
//
// Every lock of the library and the engine is recursive: the thread that holds one may take it again, and must
// release it as often. `ZuLock` is the name the engine uses for a lock it owns as a member; `ZuScopedLock` holds one
// for the length of a block and accepts null (no lock to take).
#pragma once

#include <atomic>
#include <mutex>

#include "common/ZuDefs.h"

namespace ZuCommonNS {

class ZuMutex
{
public:
    ZuMutex() = default;
    ZuMutex(const ZuMutex&) = delete;
    ZuMutex& operator=(const ZuMutex&) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    // For std::lock_guard and std::unique_lock.
    bool try_lock() { return m_mutex.try_lock(); }

    // Atomic increment and decrement; each answers the new value.
    static std::int32_t interlockedIncrement(std::atomic<std::int32_t>& counter)
    {
        return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static std::int32_t interlockedDecrement(std::atomic<std::int32_t>& counter)
    {
        return counter.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }

private:
    std::recursive_mutex m_mutex;
};

using ZuLock = ZuMutex;

// Holds a lock for the life of the object. A null lock is allowed and does nothing, so callers that may or may not
// have a page lock (an area outside any page) need no branch.
class ZuScopedLock
{
public:
    explicit ZuScopedLock(ZuMutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex)
            m_mutex->lock();
    }
    explicit ZuScopedLock(ZuMutex& mutex) : ZuScopedLock(&mutex) {}
    ZuScopedLock(const ZuScopedLock&) = delete;
    ZuScopedLock& operator=(const ZuScopedLock&) = delete;
    ~ZuScopedLock()
    {
        if (m_mutex)
            m_mutex->unlock();
    }

private:
    ZuMutex* m_mutex;
};

} // namespace ZuCommonNS
