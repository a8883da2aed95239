// The MD5 digest (RFC 1321), fed piece by piece. For content digests and identities, never for security.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZuCommonNS {

class ZuMD5
{
public:
    using Digest = std::array<std::uint8_t, 16>;

    ZuMD5() { init(); }
    // Starts a new digest.
    void init();
    void update(const void* bytes, std::size_t length);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything given since init; the context must be initialised again before further use.
    Digest finish();
    void finish(std::uint8_t out[16]);

    // Lower-case hexadecimal.
    static std::string toHex(const Digest& digest);

private:
    void transform(const std::uint8_t block[64]);

    std::uint32_t m_state[4];
    std::uint64_t m_length; // bytes given so far
    std::uint8_t m_buffer[64];
};

} // namespace ZuCommonNS
