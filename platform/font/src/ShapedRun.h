// The shared result of shaping one text: a record per UTF-16 unit, the glyphs in drawing order, and the prefix sums
// of the advances along the line. Pieces of a cut run share it; a piece that changes records first copies it.
//
// The arrays lie in one block, sized when the run is made: shaping makes a run for every text it does not find
// kept, and five blocks of their own cost five allocations each time.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "font/FS_FontInfo.h"
#include "font/QmStringWithGlyphInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace GyrFont {

class ShapedRun : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(ShapedRun, ZuCommonNS::ZuRCObject, 0x5368526E) // "ShRn"
public:
    // Room for `units` records (default ones, each without a glyph) and at most `glyphs` glyphs.
    ShapedRun(std::size_t units, std::size_t glyphs);
    // A copy with arrays of its own, for a piece that changes its records.
    ShapedRun(const ShapedRun& other);
    ShapedRun& operator=(const ShapedRun&) = delete;

    ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> face; // null for records read back from a file
    ShapeOptions options;
    std::span<GlyphIDPosition> records;
    std::span<std::int32_t> firstGlyph; // per record: its first glyph in `glyphs`, -1 for a continuation
    std::span<ShapedGlyph> glyphs;

    // Sums of the advances of the records before each unit: along the line, and with upright glyphs measured by
    // their width. Both have records.size() + 1 entries.
    std::span<std::int64_t> lineSums;
    std::span<std::int64_t> sidewaysSums;

    // Keeps the first `count` glyphs, when the run was made with room for more than it has.
    void keepGlyphs(std::size_t count) { glyphs = glyphs.first(count); }

    void computeSums()
    {
        lineSums[0] = sidewaysSums[0] = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const GlyphIDPosition& r = records[i];
            lineSums[i + 1] = lineSums[i] + (r.startsCluster() ? r.lineAdvance(false) : 0);
            sidewaysSums[i + 1] = sidewaysSums[i] + (r.startsCluster() ? r.shapedAdvance : 0);
        }
    }

private:
    // Lays the arrays out in a new block, with default elements.
    void allocate(std::size_t units, std::size_t glyphs);

    std::unique_ptr<std::byte[]> m_block;
};

} // namespace GyrFont
