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
//
// The object holds its path itself (`getTypePath` is no virtual call): each class's constructors, whichever runs,
// write its own path over its base's before their bodies run, as the virtual table is set, so that a base's
// constructor sees its own class and the finished object its most derived one. An indirect call for each question
// cost more than the question, its target changing with the kind of area asked. A class that declares its
// identity therefore has no copy constructor of the compiler's making (a member-wise copy would copy no path): one
// that copies writes its own. The path stays the most derived class's through the destructors, so a destructor
// does not ask its own object what it is.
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

// A path as the object holds it: its length, then its ids.
template <std::size_t N> constexpr std::array<ZuTypeID, N + 1> zuTypeRecord(const std::array<ZuTypeID, N>& path)
{
    std::array<ZuTypeID, N + 1> record{};
    record[0] = ZuTypeID(N);
    for (std::size_t i = 0; i < N; ++i)
        record[i + 1] = path[i];
    return record;
}

template <class Class> class ZuTypeStamp;

// Where a class stands in the type paths of the classes derived from it: its depth and its id.
struct ZuTypeAt
{
    std::size_t depth;
    ZuTypeID id;
    friend constexpr bool operator==(const ZuTypeAt&, const ZuTypeAt&) = default;
};

template <class T> constexpr ZuTypeAt zuTypeAt()
{
    return {T::s_typePath.size() - 1, T::s_typeID};
}

class ZuObjectBase
{
public:
    static constexpr ZuTypeID s_typeID = 0xDF537371;
    static constexpr const char16_t* s_typeName = u"ZuObjectBase";
    static constexpr std::array<ZuTypeID, 1> s_typePath{s_typeID};
    static constexpr auto s_typeRecord = zuTypeRecord(s_typePath);

    ZuObjectBase() = default;
    // A copy is of the class whose constructor makes it, which writes its own path.
    ZuObjectBase(const ZuObjectBase&) {}
    ZuObjectBase& operator=(const ZuObjectBase&) { return *this; }
    virtual ~ZuObjectBase() = default;

    virtual ZuTypeID getTypeID() const { return s_typeID; }
    virtual UnicodeString getTypeName() const { return UnicodeString(s_typeName); }
    // The ids of the object's class and of its bases, from the root down.
    std::span<const ZuTypeID> getTypePath() const { return {m_typeRecord + 1, m_typeRecord[0]}; }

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
    template <class T> bool isA() const
    {
        constexpr std::size_t depth = T::s_typePath.size() - 1;
        return m_typeRecord[0] > depth && m_typeRecord[depth + 1] == T::s_typeID;
    }

    // isA for a class known by its place alone, where its header is not at hand.
    bool holdsType(ZuTypeAt at) const { return m_typeRecord[0] > at.depth && m_typeRecord[at.depth + 1] == at.id; }

    // True when `path`, the type path of an object, is that of a T or of a class derived from T: a caller that asks
    // one object about several classes reads its path once.
    template <class T> static bool pathHolds(std::span<const ZuTypeID> path)
    {
        constexpr std::size_t depth = T::s_typePath.size() - 1;
        return path.size() > depth && path[depth] == T::s_typeID;
    }

private:
    template <class Class> friend class ZuTypeStamp;

    // The object's class: its type path, its length first.
    const ZuTypeID* m_typeRecord = s_typeRecord.data();
};

// Writes the path of `Class` into the object of that class being made. A member of no size of each class that
// declares its identity, first of its members, so that it is written as that class's part begins.
template <class Class> class ZuTypeStamp
{
public:
    explicit ZuTypeStamp(ZuObjectBase* object) { object->m_typeRecord = Class::s_typeRecord.data(); }
    // A member-wise copy of the object would leave the path of a base: the class writes its copy constructor.
    ZuTypeStamp(const ZuTypeStamp&) = delete;
    // An assigned object keeps its class.
    ZuTypeStamp& operator=(const ZuTypeStamp&) { return *this; }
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
    static constexpr auto s_typeRecord = ::ZuCommonNS::zuTypeRecord(s_typePath);                                       \
    [[no_unique_address]] ::ZuCommonNS::ZuTypeStamp<Class> m_typeStamp{this};                                          \
    ::ZuCommonNS::ZuTypeID getTypeID() const override                                                                  \
    {                                                                                                                  \
        return s_typeID;                                                                                               \
    }                                                                                                                  \
    ::icu::UnicodeString getTypeName() const override                                                                  \
    {                                                                                                                  \
        return ::icu::UnicodeString(s_typeName);                                                                       \
    }
