// Asking the cache for memory ahead of the stores that will write it.
#pragma once

#include <cstddef>

namespace ZuCommonNS {

// Fetches the `size` bytes from `block` into the cache, to be written. No address faults: a guess that reaches past
// the end of an object only costs the fetch.
inline void prefetchForWriting(const void* block, std::size_t size)
{
    constexpr std::size_t cacheLine = 64;
    for (std::size_t offset = 0; offset < size; offset += cacheLine)
        __builtin_prefetch(static_cast<const char*>(block) + offset, 1, 3);
}

} // namespace ZuCommonNS
