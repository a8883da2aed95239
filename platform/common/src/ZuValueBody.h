// The shared bodies of texts, lists, compounds and objects inside ZuValue.
#pragma once

#include "common/ZuNamedValueMap.h"
#include "common/ZuValue.h"

#include <vector>

namespace ZuCommonNS {

struct ZuValue::Body : ZuRCObject
{
};

struct ZuValue::StringBody : ZuValue::Body
{
    explicit StringBody(const UnicodeString& t) : text(t) {}
    UnicodeString text;
};

struct ZuValue::ListBody : ZuValue::Body
{
    std::vector<ZuValue> items;
};

struct ZuValue::CompoundBody : ZuValue::Body
{
    ZuPtr<ZuNamedValueMap> map = makeZu<ZuNamedValueMap>();
    ZuColor color; // of a compound in the colour unit
};

struct ZuValue::ObjectBody : ZuValue::Body
{
    explicit ObjectBody(ZuRCObject* o) : object(o) {}
    ZuPtr<ZuRCObject> object;
};

// Lets the source files of ZuValue reach its representation.
struct ZuValueAccess
{
    static ZuValue::Body* body(const ZuValue& v) { return v.m_body; }
    static ZuValue::CompoundBody* compound(const ZuValue& v)
    {
        return v.m_kind == ZuValue::Kind::compound ? static_cast<ZuValue::CompoundBody*>(v.m_body) : nullptr;
    }
    static ZuValue::ListBody* list(const ZuValue& v)
    {
        return v.m_kind == ZuValue::Kind::list ? static_cast<ZuValue::ListBody*>(v.m_body) : nullptr;
    }
    static const UnicodeString* text(const ZuValue& v)
    {
        return v.m_kind == ZuValue::Kind::string ? &static_cast<ZuValue::StringBody*>(v.m_body)->text : nullptr;
    }
    static std::int32_t integer(const ZuValue& v) { return v.m_integer; }
    static double real(const ZuValue& v) { return v.m_real; }
    // The number of an integer or real.
    static double number(const ZuValue& v)
    {
        return v.m_kind == ZuValue::Kind::integer ? double(v.m_integer) : v.m_real;
    }
};

} // namespace ZuCommonNS
