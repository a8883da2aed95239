// A vector that holds its first N elements in itself and moves them to the heap only when more come: for the many
// short lists (an element's attributes) where a block of their own would cost an allocation each.
//
// Elements are contiguous, in order; adding one may move them all (as a std::vector's growth does), erasing one
// moves those after it. Only what its users need is here: appending, erasing, clearing and reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace ZuCommonNS {

template <class T, std::size_t N> class ZuInlineVector
{
    static_assert(N > 0);

public:
    ZuInlineVector() = default;
    ZuInlineVector(const ZuInlineVector&) = delete;
    ZuInlineVector& operator=(const ZuInlineVector&) = delete;
    ~ZuInlineVector()
    {
        clear();
        if (m_data != inlineData())
            std::allocator<T>().deallocate(m_data, m_capacity);
    }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_capacity; }
    T* data() noexcept { return m_data; }
    const T* data() const noexcept { return m_data; }
    T& operator[](std::size_t i) noexcept { return m_data[i]; }
    const T& operator[](std::size_t i) const noexcept { return m_data[i]; }
    T* begin() noexcept { return m_data; }
    T* end() noexcept { return m_data + m_size; }
    const T* begin() const noexcept { return m_data; }
    const T* end() const noexcept { return m_data + m_size; }

    template <class... Args> T& emplace_back(Args&&... args)
    {
        if (m_size == m_capacity)
            return growAndEmplace(std::forward<Args>(args)...);
        T* element = ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
        ++m_size;
        return *element;
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    // Takes out the element at `position`; those after it move up one.
    void erase(T* position)
    {
        std::move(position + 1, end(), position);
        std::destroy_at(m_data + m_size - 1);
        --m_size;
    }

    // Destroys the elements and keeps the room.
    void clear() noexcept
    {
        std::destroy_n(m_data, m_size);
        m_size = 0;
    }

private:
    T* inlineData() noexcept { return reinterpret_cast<T*>(m_inline); }

    // Appends to a full vector: the new element is built in the new room before the old ones move out of theirs, so
    // an argument that refers to one of them is read while it still stands.
    template <class... Args> T& growAndEmplace(Args&&... args)
    {
        const std::size_t capacity = m_capacity * 2;
        T* data = std::allocator<T>().allocate(capacity);
        T* element;
        try {
            element = ::new (static_cast<void*>(data + m_size)) T(std::forward<Args>(args)...);
        } catch (...) {
            std::allocator<T>().deallocate(data, capacity);
            throw;
        }
        std::uninitialized_move_n(m_data, m_size, data);
        std::destroy_n(m_data, m_size);
        if (m_data != inlineData())
            std::allocator<T>().deallocate(m_data, m_capacity);
        m_data = data;
        m_capacity = capacity;
        ++m_size;
        return *element;
    }

    // NOLINTNEXTLINE(bugprone-sizeof-expression): room for N elements, which may themselves be pointers
    alignas(T) std::byte m_inline[N * sizeof(T)];
    T* m_data = inlineData();
    std::size_t m_size = 0;
    std::size_t m_capacity = N;
};

} // namespace ZuCommonNS
