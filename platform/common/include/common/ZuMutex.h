// Recursive mutex and the interlocked counters of reference counts.
//
// Every lock of the library and the engine is recursive: the thread that holds one may take it again, and must
// release it as often. `ZuLock` is the name the engine uses for a lock it owns as a member; `ZuScopedLock` holds one
// for the length of a block and accepts null (no lock to take).
#pragma once

#include "common/ZuDefs.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ZuCommonNS {

class ZuMutex
{
public:
    ZuMutex() = default;
    ZuMutex(const ZuMutex&) = delete;
    ZuMutex& operator=(const ZuMutex&) = delete;

    // Layout takes the locks of the objects it reads millions of times, nearly always on the thread that holds them
    // already or on a free lock: both take a few instructions here, and only a thread that has to wait sleeps (on
    // the lock word, woken by the unlock that sees it waiting).
    void lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        int state = s_free;
        if (!m_state.compare_exchange_strong(state, s_held, std::memory_order_acquire))
            waitForLock(state);
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }
    void unlock()
    {
        if (--m_depth != 0)
            return;
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        if (m_state.exchange(s_free, std::memory_order_release) == s_awaited)
            m_state.notify_one();
    }
    bool tryLock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return true;
        }
        int state = s_free;
        if (!m_state.compare_exchange_strong(state, s_held, std::memory_order_acquire))
            return false;
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
        return true;
    }
    // For std::lock_guard and std::unique_lock.
    bool try_lock() { return tryLock(); }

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
    // The lock word: free, held, or held with a thread (perhaps) waiting for it.
    static constexpr int s_free = 0;
    static constexpr int s_held = 1;
    static constexpr int s_awaited = 2;

    void waitForLock(int state)
    {
        if (state != s_awaited)
            state = m_state.exchange(s_awaited, std::memory_order_acquire);
        while (state != s_free) {
            m_state.wait(s_awaited, std::memory_order_relaxed);
            state = m_state.exchange(s_awaited, std::memory_order_acquire);
        }
    }

    std::atomic<int> m_state{s_free};
    // The holder, read by other threads only to see that it is not them; the depth is the holder's alone.
    std::atomic<std::thread::id> m_owner{};
    std::uint32_t m_depth = 0;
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
