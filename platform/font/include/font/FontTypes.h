// Small types shared by the font library's headers: font file kinds, OpenType tags, glyph draw extents, the
// library's error codes and the values the font manager and the glyph strings agree on.
//
// The font service (namespace ZuFontService_NS) is the lower layer: font files, the information of one face and
// feature settings. GyrFont holds what the engine calls: the manager, fonts and glyph strings.
#pragma once

#include "common/ZuDefs.h"

#include <cstdint>

namespace ZuFontService_NS {

using icu::UnicodeString;

// The kind of a font file handed to QmFontManager::appendFont, as a font-face declaration's format hint gives it.
// Unknown lets the file's own signature decide.
enum FS_FontFileType : int
{
    FS_FontFileUnknown = 0,
    FS_FontFileWoff = 10,
    FS_FontFileWoff2 = 11,
    FS_FontFileTrueType = 14,
    FS_FontFileOpenType = 15,
    FS_FontFileCollection = 16,
};

// An OpenType tag: four ASCII characters, the first in the most significant byte ("kern" is 0x6B65726E).
using FS_Tag = std::uint32_t;

constexpr FS_Tag FS_MakeTag(char a, char b, char c, char d) noexcept
{
    return (FS_Tag(std::uint8_t(a)) << 24) | (FS_Tag(std::uint8_t(b)) << 16) | (FS_Tag(std::uint8_t(c)) << 8) |
           FS_Tag(std::uint8_t(d));
}

// The outline extents of one glyph in font units, y growing upwards: `top` is the outline's highest point above the
// baseline, `height` its full height, `left` the left side bearing, `advance` the horizontal advance.
struct FS_GlyphDrawInfo
{
    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t left = 0;
    std::int32_t advance = 0;
};

// The font configuration file in use: the file named by the environment variable when it is set, else, when
// `systemDefault` is true, the configuration file the system's font configuration reads; empty when neither exists.
UnicodeString FS_GetFontConfigPath(const char* environmentVariable, bool systemDefault);

} // namespace ZuFontService_NS

namespace GyrFont {

using icu::UnicodeString;
using ZuFontService_NS::FS_Tag;

// The codes of the errors the font library reports. Their level bits (code & 0x380) make them errors, never fatal:
// a font that cannot be loaded leaves the document formattable with another font.
enum class FontErrorCode : std::uint32_t
{
    FileUnreadable = 0x5B20, // "Cannot read font file: {0}"
    FileCorrupt = 0x5B21,    // "Invalid font file: {0}"
    FontNotFound = 0x5B22,   // "Font not found: {0}"
    ConfigUnusable = 0x5B23, // "Cannot use font configuration: {0}"
};

// A glyph id that stands for no glyph: the font has none for the character, or a glyph record continues the cluster
// of the record before it.
inline constexpr std::uint16_t s_noGlyph = 0xFFFF;

// What the glyph cache knows of one character in one font.
struct GlyphIDCacheInfo
{
    enum Flag : std::uint16_t
    {
        // The glyph's advance is one em: a full-width glyph that needs no em pitch of its own.
        EmWide = 0x1,
    };
    std::uint16_t glyphID = s_noGlyph; // s_noGlyph when the font has no glyph for the character
    std::int32_t advance = 0;          // horizontal advance in font units
    std::uint16_t flags = 0;

    bool hasFlag(Flag flag) const noexcept { return (flags & flag) != 0; }
};

// The flag bits of the width calls (QmFont::getTextWidth1, getTextWidth2).
enum TextWidthFlag : int
{
    // The range is set with pair kerning: the glyph string is kerned first when it was shaped without.
    TextWidthPairKerning = 0x2,
    // The glyphs are turned on their side in vertical text: they advance by their width even in a vertical face.
    TextWidthSideways = 0x1000,
};

// The style of a face, as font-style names it.
enum class FontStyle : int
{
    Normal = 0,
    Italic = 1,
    Oblique = 2,
    Backslant = 3,
};

} // namespace GyrFont
