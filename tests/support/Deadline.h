// A deadline for a test's layout, kept by a thread of its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace GyrEngine::testing {

// Ends the test process, naming what did not finish, when the scope is not left in time: a layout that never ends
// fails the run instead of holding it up.
class Deadline
{
public:
    Deadline(std::string what, std::chrono::seconds limit)
        : m_what(std::move(what)), m_thread([this, limit] { watch(limit); })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_wake.wait_for(lock, limit, [this] { return m_done; })) {
            std::fprintf(stderr, "%s did not finish in time\n", m_what.c_str());
            std::abort();
        }
    }

    const std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace GyrEngine::testing
