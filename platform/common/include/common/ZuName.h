// An interned name: a 32-bit id in the names table.
//
// Element, attribute, property, keyword, function and namespace names are compared as ids, never as texts. Id 0 is
// the empty name. The built-in names are the constants of common/ZuNames.h (`name::block`, `name::auto_`); any other
// text is interned at run time and keeps its id for the life of the process. One spelling has one id, whatever it
// names. An id is not stable across builds: never store one in a file, store the text.
#pragma once

#include "common/ZuDefs.h"

#include <functional>

namespace ZuCommonNS {

class ZuValue;

class ZuName
{
public:
    constexpr ZuName() noexcept = default;
    constexpr explicit ZuName(std::uint32_t id) noexcept : m_id(id) {}
    // The id of a text, interned when new. The empty text is the empty name.
    explicit ZuName(const UnicodeString& text);
    explicit ZuName(const char16_t* text);
    // The name of a name value; the empty name for any other value (see ZuValue::getNameValue).
    explicit ZuName(const ZuValue& value);

    constexpr std::uint32_t getID() const noexcept { return m_id; }
    // Lets a name be switched over: `switch (n) { case name::block: ... }`.
    constexpr operator std::uint32_t() const noexcept { return m_id; }
    constexpr bool isEmpty() const noexcept { return m_id == 0; }

    // The text of the name; the table owns it, and it lives as long as the process.
    const UnicodeString& toString() const;

    friend constexpr bool operator==(ZuName a, ZuName b) noexcept { return a.m_id == b.m_id; }
    friend constexpr bool operator!=(ZuName a, ZuName b) noexcept { return a.m_id != b.m_id; }

    // The id of a text that is already in the table, without interning it; the empty name when it is not.
    static ZuName find(const UnicodeString& text);
    // A new name, not yet in the table, made from the prefix and a number: "FOBlock-1", "FOBlock-2", ...
    static ZuName generateID(const UnicodeString& prefix);

private:
    std::uint32_t m_id = 0;
};

// The built-in names are ZuName constants (common/ZuNames.h); the type of "a name of the table" is ZuName itself.
using ZuNameEnum = ZuName;

} // namespace ZuCommonNS

template <> struct std::hash<ZuCommonNS::ZuName>
{
    std::size_t operator()(ZuCommonNS::ZuName n) const noexcept { return std::hash<std::uint32_t>()(n.getID()); }
};
