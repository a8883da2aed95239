// The base of counted objects: an intrusive, atomic reference count.
//
// A new object starts at count 0; the first ZuPtr that takes it raises the count to 1, and the object deletes
// itself through its virtual destructor when the last reference is released. Objects are therefore made with `new`
// and handed straight to a ZuPtr; an object on the stack must never be given to one.
#pragma once

#include "common/ZuObjectBase.h"

#include <atomic>

namespace ZuCommonNS {

class ZuRCObject : public ZuObjectBase
{
    ZU_DECLARE_TYPE(ZuRCObject, ZuObjectBase, 0xD18D040A)
public:
    ZuRCObject() = default;
    // A copy is a new object: it does not inherit the references of the original.
    ZuRCObject(const ZuRCObject&) : ZuObjectBase() {}
    ZuRCObject& operator=(const ZuRCObject&) { return *this; }
    ~ZuRCObject() override = default;

    // The interlocked increment and decrement of ZuMutex, written out here to keep this header light. The count
    // stays atomic: a host may read finished pages, and take references to their areas and objects, in a thread
    // of its own while the formatter goes on.
    void addRef() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // The first reference to an object just made, which no other thread can know yet: a plain store in place of
    // the locked increment, which would wait for every store of the constructor to reach the cache. An object
    // that its constructor already handed to an owner is counted up as usual.
    void addFirstRef() const
    {
        if (m_refCount.load(std::memory_order_relaxed) == 0)
            m_refCount.store(1, std::memory_order_relaxed);
        else
            addRef();
    }
    // Drops one reference and deletes the object when it was the last. The last reference needs no locked
    // decrement: no other thread holds one to count up from, and the acquiring read orders every use of the
    // object by a thread that let its reference go before this one.
    void release() const
    {
        if (m_refCount.load(std::memory_order_acquire) == 1) {
            m_refCount.store(0, std::memory_order_relaxed);
            destroy();
        } else if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1) {
            destroy();
        }
    }
    std::int32_t getRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

protected:
    // Called when the count drops below 1. A class that must tear itself down in a particular way (a DOM node that
    // frees long sibling chains without recursion) overrides it.
    virtual void destroy() const { delete this; }

private:
    mutable std::atomic<std::int32_t> m_refCount{0};
};

} // namespace ZuCommonNS
