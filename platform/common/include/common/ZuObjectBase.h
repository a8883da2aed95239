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
// which gives it `s_typeID`, `s_typeName`, `s_typePath` and the overrides. A class has one typed base.
//
// The type path of a class lists its ids from the root down, its own last, and is made when the library is built.
// Since a class stands at the same depth in the path of every class derived from it, `isA<T>()` looks at one entry
// only: layout asks what an area is millions of times a document, and walking the bases cost a comparison for each.
#pragma once

#include "common/ZuDefs.h"

#include <array>
#include <cstddef>
#include <span>

namespace ZuCommonNS {

using ZuTypeID = std::uint32_t;

// The type path of a class whose base has the path `base`.
template <std::size_t N>
constexpr std::array<ZuTypeID, N + 1> zuExtendTypePath(const std::array<ZuTypeID, N>& base, ZuTypeID id)
{
    std::array<ZuTypeID, N + 1> path{};
    for (std::size_t i = 0; i < N; ++i)
        path[i] = base[i];
    path[N] = id;
    return path;
}

class ZuObjectBase
{
public:
    static constexpr ZuTypeID s_typeID = 0xDF537371;
    static constexpr const char16_t* s_typeName = u"ZuObjectBase";
    static constexpr std::array<ZuTypeID, 1> s_typePath{s_typeID};

    ZuObjectBase() = default;
    ZuObjectBase(const ZuObjectBase&) = default;
    ZuObjectBase& operator=(const ZuObjectBase&) = default;
    virtual ~ZuObjectBase() = default;

    virtual ZuTypeID getTypeID() const { return s_typeID; }
    virtual UnicodeString getTypeName() const { return UnicodeString(s_typeName); }
    // The ids of the object's class and of its bases, from the root down.
    virtual std::span<const ZuTypeID> getTypePath() const { return s_typePath; }

    // True when the object's class has the id or derives from the class that has it.
    bool isA(ZuTypeID typeID) const
    {
        const std::span<const ZuTypeID> path = getTypePath();
        for (std::size_t i = path.size(); i-- > 0;)
            if (path[i] == typeID)
                return true;
        return false;
    }

    // True when the object is a T or derives from it.
    template <class T> bool isA() const { return pathHolds<T>(getTypePath()); }

    // True when `path`, the type path of an object, is that of a T or of a class derived from T: a caller that asks
    // one object about several classes reads its path once.
    template <class T> static bool pathHolds(std::span<const ZuTypeID> path)
    {
        constexpr std::size_t depth = T::s_typePath.size() - 1;
        return path.size() > depth && path[depth] == T::s_typeID;
    }
};

// Down-casts through isA: null when the object is null or not a T. Declared inline, since a cast is a few
// instructions and layout makes millions: the compiler then weighs it as a function meant to be inlined.
template <class T, class U> inline T* zu_cast(U* object)
{
    return object && object->template isA<T>() ? static_cast<T*>(object) : nullptr;
}

template <class T, class U> inline const T* zu_cast(const U* object)
{
    return object && object->template isA<T>() ? static_cast<const T*>(object) : nullptr;
}

} // namespace ZuCommonNS

// Declares the identity of a class with one typed base. Leaves the access at public.
#define ZU_DECLARE_TYPE(Class, Base, id)                                                                               \
public:                                                                                                                \
    static constexpr ::ZuCommonNS::ZuTypeID s_typeID = (id);                                                           \
    static constexpr const char16_t* s_typeName = u"" #Class;                                                          \
    static constexpr auto s_typePath = ::ZuCommonNS::zuExtendTypePath(Base::s_typePath, s_typeID);                     \
    ::ZuCommonNS::ZuTypeID getTypeID() const override                                                                  \
    {                                                                                                                  \
        return s_typeID;                                                                                               \
    }                                                                                                                  \
    ::icu::UnicodeString getTypeName() const override                                                                  \
    {                                                                                                                  \
        return ::icu::UnicodeString(s_typeName);                                                                       \
    }                                                                                                                  \
    std::span<const ::ZuCommonNS::ZuTypeID> getTypePath() const override                                               \
    {                                                                                                                  \
        return s_typePath;                                                                                             \
    }
