// The non-owning typed pointer.
//
// It names an object that something else owns (a registry naming areas of the area tree) and never changes its
// count. Assigning an object that is not a T, by its isA test, stores null; destroying the pointer only forgets it.
// The owner must outlive every ZuNPtr to its object.
#pragma once

#include "common/ZuPtr.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace ZuCommonNS {

template <class T> class ZuNPtr
{
public:
    using element_type = T;

    ZuNPtr() noexcept = default;
    ZuNPtr(std::nullptr_t) noexcept {}
    ZuNPtr(T* object) noexcept : m_object(object) {}

    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    ZuNPtr(U* object) noexcept : m_object(object)
    {
    }
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    ZuNPtr(const ZuNPtr<U>& other) noexcept : m_object(other.get())
    {
    }
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    ZuNPtr(const ZuPtr<U>& other) noexcept : m_object(other.get())
    {
    }

    // Down-casts, tested with isA.
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuNPtr(U* object) noexcept : m_object(zu_cast<T>(object))
    {
    }
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuNPtr(const ZuNPtr<U>& other) noexcept : m_object(zu_cast<T>(other.get()))
    {
    }
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuNPtr(const ZuPtr<U>& other) noexcept : m_object(zu_cast<T>(other.get()))
    {
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    operator T*() const noexcept { return m_object; }

    void reset() noexcept { m_object = nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace ZuCommonNS

template <class T> struct std::hash<ZuCommonNS::ZuNPtr<T>>
{
    std::size_t operator()(const ZuCommonNS::ZuNPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
