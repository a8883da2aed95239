/*
 * Reads the pixel size and, where the format reader looks for it, the resolution of a raster image
 * from its leading structures, without decoding pixels. readRasterHeader() picks a format by its
 * signature and hands a ByteReader to the matching reader. That reader fills a RasterHeader and
 * sets complete once it has found the dimensions, so a recognised but damaged file still reports
 * its kind. Resolutions are brought to pixels per inch.
 */
#include "RasterHeader.h"

#include <cstdint>
#include <cstring>

namespace GyrGraphic {

namespace {

constexpr float s_inchesPerMetre = 39.3700787f;

// Bounds-checked reads: a read past the end answers 0 and marks the reader exhausted.
class ByteReader
{
public:
    explicit ByteReader(const std::string& bytes) : m_bytes(bytes) {}

    // Subtracting from the size instead of adding to the offset keeps a huge offset from wrapping
    // round. With 10 bytes, has(8, 4) compares 4 with 2 and fails.
    bool has(std::size_t at, std::size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
    // The cast to an unsigned byte stops values from 0x80 up being sign-extended when the wider
    // reads shift and combine them. A missing byte looks just like a real 0, so callers ask has()
    // where the difference matters.
    std::uint8_t u8(std::size_t at) const { return has(at, 1) ? std::uint8_t(m_bytes[at]) : 0; }
    std::uint32_t be16(std::size_t at) const { return std::uint32_t(u8(at)) << 8 | u8(at + 1); }
    std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
    std::uint32_t le16(std::size_t at) const { return std::uint32_t(u8(at + 1)) << 8 | u8(at); }
    std::uint32_t le32(std::size_t at) const { return le16(at + 2) << 16 | le16(at); }
    bool startsWith(const char* signature, std::size_t length) const
    {
        return has(0, length) && std::memcmp(m_bytes.data(), signature, length) == 0;
    }
    std::size_t size() const { return m_bytes.size(); }

private:
    // Only a reference is held, so the string must outlive the reader.
    const std::string& m_bytes;
};

// Pixel sizes beyond int are taken as the limit, which refuses them.
int clampDimension(std::uint64_t value)
{
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : int(value);
}

RasterHeader readPng(const ByteReader& in)
{
    RasterHeader header{QmGraphicKind::PNG};
    // IHDR is the first chunk.
    if (!in.has(8, 25) || in.be32(12) != 0x49484452u)
        return header;
    header.width = clampDimension(in.be32(16));
    header.height = clampDimension(in.be32(20));
    // The size is already usable here, so a file cut off later is both complete and truncated.
    header.complete = true;
    // pHYs, if any, stands before the first IDAT; the chunks must go on to IEND.
    header.truncated = true;
    bool seenData = false;
    for (std::size_t at = 33; in.has(at, 12);) {
        const std::uint32_t length = in.be32(at);
        const std::uint32_t type = in.be32(at + 4);
        if (type == 0x49454E44u) { // IEND
            header.truncated = false;
            break;
        }
        if (type == 0x49444154u) // IDAT
            seenData = true;
        // A pHYs chunk holds two 4-byte densities and a unit byte, hence the minimum of 9. A
        // density of 11811 per metre gives 11811 / 39.37, about 300 per inch.
        if (!seenData && type == 0x70485973u && length >= 9 && in.u8(at + 16) == 1) { // pHYs in pixels per metre
            header.resolutionX = float(in.be32(at + 8)) / s_inchesPerMetre;
            header.resolutionY = float(in.be32(at + 12)) / s_inchesPerMetre;
        }
        // A chunk longer than the file cannot fit. Stopping here leaves truncated set and keeps
        // the offset from running away.
        if (length > in.size())
            break;
        at += 12 + std::size_t(length);
    }
    return header;
}

RasterHeader readJpeg(const ByteReader& in)
{
    RasterHeader header{QmGraphicKind::JPEG};
    // Starts behind the two-byte start marker and hops from segment to segment until a frame
    // header gives the size.
    for (std::size_t at = 2; in.has(at, 4);) {
        if (in.u8(at) != 0xFF)
            return header;
        const std::uint8_t marker = in.u8(at + 1);
        // Moves on by one byte only, since the second 0xFF may itself introduce the marker.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so reading one would take the next
        // marker's bytes for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::uint32_t length = in.be16(at + 2);
        // The length counts its own two bytes, so less than 2 is malformed. A length of 16 at
        // offset 2 leads to the next marker at 20.
        if (length < 2)
            return header;
        const bool jfif = marker == 0xE0 && in.has(at + 4, 12) && in.u8(at + 4) == 'J' && in.u8(at + 5) == 'F' &&
                          in.u8(at + 6) == 'I' && in.u8(at + 7) == 'F' && in.u8(at + 8) == 0;
        if (jfif) {
            const std::uint8_t units = in.u8(at + 11);
            const float x = float(in.be16(at + 12));
            const float y = float(in.be16(at + 14));
            // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 becomes 118 * 2.54,
            // about 300. Other units give only an aspect ratio, so the resolution is left alone.
            if (units == 1)
                header.resolutionX = x, header.resolutionY = y;
            else if (units == 2)
                header.resolutionX = x * 2.54f, header.resolutionY = y * 2.54f;
        }
        // 0xC4, 0xC8 and 0xCC lie within the frame range but do not start a frame, so their
        // contents must not be read as a size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (!in.has(at + 5, 4))
                return header;
            // Height comes before width here, after one byte of sample precision.
            header.height = int(in.be16(at + 5));
            header.width = int(in.be16(at + 7));
            header.complete = true;
            return header;
        }
        if (marker == 0xDA || marker == 0xD9) // scan data or end before any frame
            return header;
        at += 2 + length;
    }
    return header;
}

RasterHeader readGif(const ByteReader& in)
{
    RasterHeader header{QmGraphicKind::GIF};
    if (in.has(6, 4)) {
        header.width = int(in.le16(6));
        header.height = int(in.le16(8));
        header.complete = true;
    }
    return header;
}

RasterHeader readBmp(const ByteReader& in)
{
    RasterHeader header{QmGraphicKind::BMP};
    // The size of the info header tells the variants apart: 12 has unsigned 16-bit dimensions and
    // no resolution, 40 or more has signed 32-bit dimensions and densities per metre.
    const std::uint32_t infoSize = in.le32(14);
    if (infoSize == 12 && in.has(18, 4)) {
        header.width = int(in.le16(18));
        header.height = int(in.le16(20));
        header.complete = true;
    } else if (infoSize >= 40 && in.has(18, 28)) {
        const std::int32_t width = std::int32_t(in.le32(18));
        const std::int32_t height = std::int32_t(in.le32(22));
        // A negative height is a top-down image; INT32_MIN has no positive twin and is refused.
        header.width = width < 0 ? 0 : width;
        header.height = height == INT32_MIN ? 0 : (height < 0 ? -height : height);
        header.resolutionX = float(std::int32_t(in.le32(38))) / s_inchesPerMetre;
        header.resolutionY = float(std::int32_t(in.le32(42))) / s_inchesPerMetre;
        header.complete = width > 0 && height != 0 && height != INT32_MIN;
    }
    return header;
}

RasterHeader readTiff(const ByteReader& in, bool little)
{
    RasterHeader header{QmGraphicKind::TIFF};
    auto u16 = [&](std::size_t at) { return little ? in.le16(at) : in.be16(at); };
    auto u32 = [&](std::size_t at) { return little ? in.le32(at) : in.be32(at); };
    const std::uint32_t directory = u32(4);
    if (!in.has(directory, 2))
        return header;
    const std::uint32_t count = u16(directory);
    float resolutionX = 0, resolutionY = 0;
    // Inches apply when the file has no unit tag.
    std::uint32_t unit = 2;
    bool hasWidth = false, hasHeight = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + std::size_t(i) * 12;
        // The entry count comes from the file, so this check is what bounds the loop.
        if (!in.has(entry, 12))
            break;
        const std::uint32_t tag = u16(entry);
        const std::uint32_t type = u16(entry + 2);
        // A 16-bit value sits in the first two bytes of the four-byte field. In big-endian order
        // 640 is stored as 02 80 00 00, which a 32-bit read would turn into 0x02800000.
        const std::uint32_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        // A rational does not fit in the entry, which holds an offset to its numerator and
        // denominator instead. 3000000 over 10000 gives 300; a bad offset or zero denominator
        // gives 0.
        auto rational = [&]() -> float {
            const std::uint32_t at = u32(entry + 8);
            const std::uint32_t denominator = in.has(at, 8) ? u32(at + 4) : 0;
            return denominator ? float(u32(at)) / float(denominator) : 0.0f;
        };
        switch (tag) {
        case 256:
            header.width = clampDimension(value), hasWidth = true;
            break;
        case 257:
            header.height = clampDimension(value), hasHeight = true;
            break;
        case 282:
            resolutionX = rational();
            break;
        case 283:
            resolutionY = rational();
            break;
        case 296:
            unit = value;
            break;
        default:
            break;
        }
    }
    // Applied after the loop so that the result does not depend on whether the unit is read before
    // or after the resolutions. A unit other than inch or centimetre turns them into 0.
    const float perInch = unit == 3 ? 2.54f : unit == 2 ? 1.0f : 0.0f;
    header.resolutionX = resolutionX * perInch;
    header.resolutionY = resolutionY * perInch;
    header.complete = hasWidth && hasHeight;
    return header;
}

} // namespace

RasterHeader readRasterHeader(const std::string& bytes)
{
    const ByteReader in(bytes);
    if (in.startsWith("\x89PNG\r\n\x1A\n", 8))
        return readPng(in);
    if (in.startsWith("\xFF\xD8\xFF", 3))
        return readJpeg(in);
    if (in.startsWith("GIF87a", 6) || in.startsWith("GIF89a", 6))
        return readGif(in);
    if (in.startsWith("BM", 2))
        return readBmp(in);
    // The explicit length matters because this signature contains a zero byte, where a string
    // comparison would stop.
    if (in.startsWith("II*\0", 4))
        return readTiff(in, true);
    if (in.startsWith("MM\0*", 4))
        return readTiff(in, false);
    return {};
}

} // namespace GyrGraphic
