/*
 * Computes an MD5 digest over data that may arrive in pieces. init sets the starting state, update
 * may follow any number of times, and finish pads the message and reads the digest out of m_state.
 * Bytes that do not fill a block of 64 wait in m_buffer, and m_length modulo 64 tells how many
 * there are. finish alters the state, so init must run before the next message.
 */
#include "common/ZuMD5.h"

#include <algorithm>
#include <cstring>

namespace ZuCommonNS {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr std::uint32_t Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::uint32_t Constants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

std::uint32_t rotateLeft(std::uint32_t x, std::uint32_t n)
{
    // n must lie between 1 and 31, since a shift by 32 is undefined; Shifts holds 4 to 23.
    return (x << n) | (x >> (32 - n));
}

} // namespace

void ZuMD5::init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_length = 0;
}

void ZuMD5::transform(const std::uint8_t block[64])
{
    std::uint32_t m[16];
    // Words are assembled byte by byte, lowest first, so the result does not depend on the
    // machine's byte order or on the alignment of block.
    for (std::size_t i = 0; i < 16; ++i)
        m[i] = std::uint32_t(block[i * 4]) | std::uint32_t(block[i * 4 + 1]) << 8 |
               std::uint32_t(block[i * 4 + 2]) << 16 | std::uint32_t(block[i * 4 + 3]) << 24;
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (std::uint32_t i = 0; i < 64; ++i) {
        std::uint32_t f, g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four words move round by one place. The old d is saved first because the next line
        // overwrites it, and a must stay untouched until the new b has been computed from it.
        std::uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + Constants[i] + m[g], Shifts[i]);
        a = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void ZuMD5::update(const void* bytes, std::size_t length)
{
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t used = std::size_t(m_length % 64);
    m_length += length;
    if (used) {
        // Tops up the waiting block first. With 60 bytes waiting and 10 arriving, 4 complete the
        // block and the other 6 are buffered at the end.
        std::size_t take = std::min(length, 64 - used);
        std::memcpy(m_buffer + used, in, take);
        in += take;
        length -= take;
        if (used + take < 64)
            return;
        transform(m_buffer);
    }
    for (; length >= 64; in += 64, length -= 64)
        transform(in);
    if (length)
        std::memcpy(m_buffer, in, length);
}

ZuMD5::Digest ZuMD5::finish()
{
    // Must be taken before the padding goes through update, which adds to m_length.
    const std::uint64_t bits = m_length * 8;
    static const std::uint8_t padding[64] = {0x80};
    std::size_t used = std::size_t(m_length % 64);
    // Fills up to 56 bytes modulo 64, so the 8 length bytes end a block exactly. With 55 used one
    // byte is enough; with 56 used it takes 64, which is all that padding holds.
    update(padding, used < 56 ? 56 - used : 120 - used);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = std::uint8_t(bits >> (8 * i));
    update(length, 8);
    Digest out;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            out[i * 4 + k] = std::uint8_t(m_state[i] >> (8 * k));
    return out;
}

void ZuMD5::finish(std::uint8_t out[16])
{
    Digest digest = finish();
    std::memcpy(out, digest.data(), digest.size());
}

std::string ZuMD5::toHex(const Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

} // namespace ZuCommonNS
