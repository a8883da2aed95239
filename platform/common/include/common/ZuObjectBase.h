// The root of every class that can be asked what it is.
//
// Each class answers a fixed 32-bit type id, its class name, and an is-a test over its own id and the ids of its bases.
// The ids are data, chosen once per class and never reused; they let the counted pointers cast down safely without
// RTTI and let the DOM and the area tree pick a node's class by number. A class declares its identity with
// ZU_DECLARE_TYPE in its body:
//
//     class BlockArea : public Area {
//         ZU_DECLARE_TYPE(BlockArea, Area, 0x1A2B3C4D)
//     public:
//         ...
//     };
//
// which gives it `s_typeID`, `s_typeName` and the three overrides. A class with two typed bases writes the overrides
// itself and asks both bases in isA.
#pragma once

#include "common/ZuDefs.h"

namespace ZuCommonNS {

using ZuTypeID = std::uint32_t;

class ZuObjectBase
{
public:
    static constexpr ZuTypeID s_typeID = 0xDF537371;
    static constexpr const char16_t* s_typeName = u"ZuObjectBase";

    ZuObjectBase() = default;
    ZuObjectBase(const ZuObjectBase&) = default;
    ZuObjectBase& operator=(const ZuObjectBase&) = default;
    virtual ~ZuObjectBase() = default;

    virtual ZuTypeID getTypeID() const { return s_typeID; }
    virtual bool isA(ZuTypeID typeID) const { return typeID == s_typeID; }
    virtual UnicodeString getTypeName() const { return UnicodeString(s_typeName); }

    // True when the object is a T or derives from it.
    template <class T> bool isA() const { return isA(T::s_typeID); }
};

// Down-casts through isA: null when the object is null or not a T.
template <class T, class U> T* zu_cast(U* object)
{
    return object && object->isA(T::s_typeID) ? static_cast<T*>(object) : nullptr;
}

template <class T, class U> const T* zu_cast(const U* object)
{
    return object && object->isA(T::s_typeID) ? static_cast<const T*>(object) : nullptr;
}

} // namespace ZuCommonNS

// Declares the identity of a class with one typed base. Leaves the access at public.
#define ZU_DECLARE_TYPE(Class, Base, id)                                                                               \
public:                                                                                                                \
    static constexpr ::ZuCommonNS::ZuTypeID s_typeID = (id);                                                           \
    static constexpr const char16_t* s_typeName = u"" #Class;                                                          \
    ::ZuCommonNS::ZuTypeID getTypeID() const override                                                                  \
    {                                                                                                                  \
        return s_typeID;                                                                                               \
    }                                                                                                                  \
    bool isA(::ZuCommonNS::ZuTypeID typeID) const override                                                             \
    {                                                                                                                  \
        return typeID == s_typeID || Base::isA(typeID);                                                                \
    }                                                                                                                  \
    ::icu::UnicodeString getTypeName() const override                                                                  \
    {                                                                                                                  \
        return ::icu::UnicodeString(s_typeName);                                                                       \
    }                                                                                                                  \
    using ::ZuCommonNS::ZuObjectBase::isA;
