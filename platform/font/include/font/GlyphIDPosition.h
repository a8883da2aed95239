// The glyph record of one UTF-16 unit of a shaped text.
//
// A cluster (the units that shaping turns into one or more glyphs together: a ligature, a base with its marks, a
// surrogate pair) is described by the record of its first unit; each further unit of the cluster has a continuation
// record whose glyph id is s_noGlyph (-1 as a signed value) and whose count and advances are 0. Values are 16-bit,
// in font units; the record is what the area tree writes and reads back for a glyph.
#pragma once

#include "font/FontTypes.h"

namespace GyrFont {

struct GlyphIDPosition
{
    enum Kind : std::uint16_t
    {
        Horizontal = 0,
        // The glyph is set upright in vertical text and advances by `verticalAdvance`.
        Vertical = 16,
    };

    std::uint16_t count = 0;        // UTF-16 units of the cluster; 0 in a continuation record
    std::int16_t advance = 0;       // nominal advance of the cluster's glyphs
    std::int16_t xOffset = 0;       // offset of the first glyph from its pen position
    std::int16_t shapedAdvance = 0; // advance after shaping: kerning, mark placement, joining
    std::int16_t yOffset = 0;
    std::uint16_t glyphID = s_noGlyph; // the cluster's first glyph; s_noGlyph continues the previous cluster
    std::uint16_t kind = Horizontal;
    std::int16_t verticalAdvance = -1; // -1 until the record is made vertical
    std::int16_t extraGlyphs = 0;      // glyphs of the cluster after the first

    bool startsCluster() const noexcept { return glyphID != s_noGlyph; }
    bool isVertical() const noexcept { return kind == Vertical; }
    // Makes the glyph upright in vertical text with the given vertical advance.
    void setVertGlyph(std::int32_t height) noexcept;
    // The advance along the line: the vertical advance of an upright glyph unless `sideways`, else the shaped one.
    std::int32_t lineAdvance(bool sideways) const noexcept
    {
        return isVertical() && !sideways ? verticalAdvance : shapedAdvance;
    }
};

} // namespace GyrFont
