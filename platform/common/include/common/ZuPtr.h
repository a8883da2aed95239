// The owning pointer over counted objects (ZuRCObject).
//
// Copying adds a reference, destruction releases one. Conversion from a pointer to a base class is a checked
// down-cast: the object's isA decides, and a mismatch gives a null pointer, never a wrong one. Conversion to a base
// is implicit. Comparison and hashing are by address, for identity only; nothing may be ordered by it.
#pragma once

#include "common/ZuRCObject.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace ZuCommonNS {

template <class T> class ZuPtr
{
public:
    using element_type = T;

    ZuPtr() noexcept = default;
    ZuPtr(std::nullptr_t) noexcept {}
    ZuPtr(T* object) : m_object(object) { retain(); }
    ZuPtr(const ZuPtr& other) : m_object(other.m_object) { retain(); }
    ZuPtr(ZuPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    // Up-cast: implicit.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    ZuPtr(const ZuPtr<U>& other) : m_object(other.get())
    {
        retain();
    }
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    ZuPtr(ZuPtr<U>&& other) noexcept : m_object(other.detach())
    {
    }

    // Down-cast: explicit, tested with isA; null on a mismatch.
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuPtr(const ZuPtr<U>& other) : m_object(zu_cast<T>(other.get()))
    {
        retain();
    }
    // From a pointer about to go (a factory's answer): the reference moves on a match and stays with `other`
    // otherwise.
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuPtr(ZuPtr<U>&& other) noexcept : m_object(zu_cast<T>(other.get()))
    {
        if (m_object)
            other.detach();
    }
    template <class U, std::enable_if_t<!std::is_convertible_v<U*, T*> && std::is_base_of_v<U, T>, int> = 0>
    explicit ZuPtr(U* object) : m_object(zu_cast<T>(object))
    {
        retain();
    }

    ~ZuPtr() { releaseObject(); }

    // Copy, then swap, so that assigning a pointer to itself keeps its object (the check misses the idiom here).
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    ZuPtr& operator=(const ZuPtr& other)
    {
        ZuPtr copy(other);
        swap(copy);
        return *this;
    }
    ZuPtr& operator=(ZuPtr&& other) noexcept
    {
        ZuPtr(std::move(other)).swap(*this);
        return *this;
    }
    ZuPtr& operator=(T* object)
    {
        ZuPtr(object).swap(*this);
        return *this;
    }
    ZuPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    operator T*() const noexcept { return m_object; }

    void reset() { ZuPtr().swap(*this); }
    void swap(ZuPtr& other) noexcept { std::swap(m_object, other.m_object); }

    // Gives up ownership without releasing: the caller now holds the reference.
    T* detach() noexcept { return std::exchange(m_object, nullptr); }
    // The other way round: takes over a reference that the caller holds (one that a factory such as
    // Formatter::create hands over) without adding one.
    static ZuPtr adopt(T* object) noexcept
    {
        ZuPtr adopted;
        adopted.m_object = object;
        return adopted;
    }

private:
    void retain() const
    {
        if (m_object)
            m_object->addRef();
    }
    void releaseObject()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->release();
    }

    T* m_object = nullptr;
};

// Makes a counted object and takes its first reference.
template <class T, class... Args> ZuPtr<T> makeZu(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    object->addFirstRef();
    return ZuPtr<T>::adopt(object);
}

} // namespace ZuCommonNS

template <class T> struct std::hash<ZuCommonNS::ZuPtr<T>>
{
    std::size_t operator()(const ZuCommonNS::ZuPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
