// A universally unique identifier: made new, it is a random (version 4) UUID drawn from the system's random source.
#pragma once

#include "common/ZuDefs.h"

#include <array>
#include <cstdint>

namespace ZuCommonNS {

class ZuUUID
{
public:
    // Flags of toString.
    enum Format : unsigned
    {
        Upper = 0,     // "0F8FAD5B-D9CB-469F-A165-70867728950E"
        Lower = 1,     // lower-case hexadecimal digits
        Braces = 2,    // "{...}"
        NoHyphens = 4, // the 32 digits alone
    };

    ZuUUID();
    static ZuUUID nil();

    const std::array<std::uint8_t, 16>& getBytes() const { return m_bytes; }
    bool isNil() const;
    UnicodeString toString(unsigned format = Upper) const;

    friend bool operator==(const ZuUUID& a, const ZuUUID& b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const ZuUUID& a, const ZuUUID& b) { return a.m_bytes != b.m_bytes; }

private:
    struct NilTag
    {
    };
    explicit ZuUUID(NilTag) {}

    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace ZuCommonNS
