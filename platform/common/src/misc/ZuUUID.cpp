/*
 * Makes random version 4 UUIDs and writes them as text.
 */
#include "common/ZuUUID.h"

#include <random>
#include <sys/random.h>

namespace ZuCommonNS {

ZuUUID::ZuUUID()
{
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the rest is requested again. If it
    // stops early, the fallback below overwrites all the bytes.
    while (filled < m_bytes.size()) {
        ssize_t got = ::getrandom(m_bytes.data() + filled, m_bytes.size() - filled, 0);
        if (got <= 0)
            break;
        filled += std::size_t(got);
    }
    if (filled < m_bytes.size()) {
        // No system source: the library's own, seeded from what the implementation has.
        std::random_device device;
        for (std::uint8_t& b : m_bytes)
            b = std::uint8_t(device());
    }
    m_bytes[6] = std::uint8_t((m_bytes[6] & 0x0F) | 0x40); // version 4
    m_bytes[8] = std::uint8_t((m_bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
}

// Goes through a tag because the default constructor draws random bytes.
ZuUUID ZuUUID::nil()
{
    return ZuUUID(NilTag{});
}

bool ZuUUID::isNil() const
{
    for (std::uint8_t b : m_bytes)
        if (b)
            return false;
    return true;
}

// With no flags set the digits are upper-case and hyphenated, without braces. Hyphens before bytes
// 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
UnicodeString ZuUUID::toString(unsigned format) const
{
    const char* digits = format & Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    UnicodeString out;
    if (format & Braces)
        out.append(u'{');
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        if (!(format & NoHyphens) && (i == 4 || i == 6 || i == 8 || i == 10))
            out.append(u'-');
        out.append(char16_t(digits[m_bytes[i] >> 4]));
        out.append(char16_t(digits[m_bytes[i] & 0xF]));
    }
    if (format & Braces)
        out.append(u'}');
    return out;
}

} // namespace ZuCommonNS
