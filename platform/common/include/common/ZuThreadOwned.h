// A thread's own object, made on first use and freed when the thread ends.
//
// A library's thread-local variables lie in one block per thread, and a library with one variable of the
// initial-exec model has that whole block set aside among the blocks of the program's start, where the loader keeps
// only a few hundred bytes for the libraries opened later with `dlopen`. A memo or a scratch object of more than a
// few words is therefore held through `ZuThreadOwned`, which leaves one pointer in the block:
//
//     thread_local ZuThreadOwned<std::optional<Last>> t_last;
//     std::optional<Last>& last = *t_last;
#pragma once

#include <memory>

namespace ZuCommonNS {

template <typename T> class ZuThreadOwned
{
public:
    T& operator*()
    {
        if (!m_object)
            m_object = std::make_unique<T>();
        return *m_object;
    }
    T* operator->() { return &**this; }

private:
    std::unique_ptr<T> m_object;
};

} // namespace ZuCommonNS
