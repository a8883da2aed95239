// The shared result of shaping one text: a record per UTF-16 unit, the glyphs in drawing order, and the prefix sums
// of the advances along the line. Pieces of a cut run share it; a piece that changes records first copies it.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "font/FS_FontInfo.h"
#include "font/QmStringWithGlyphInfo.h"

#include <vector>

namespace GyrFont {

class ShapedRun : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(ShapedRun, ZuCommonNS::ZuRCObject, 0x5368526E) // "ShRn"
public:
    ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> face; // null for records read back from a file
    ShapeOptions options;
    std::vector<GlyphIDPosition> records;
    std::vector<std::int32_t> firstGlyph; // per record: its first glyph in `glyphs`, -1 for a continuation
    std::vector<ShapedGlyph> glyphs;

    // Sums of the advances of the records before each unit: along the line, and with upright glyphs measured by
    // their width. Both have records.size() + 1 entries.
    std::vector<std::int64_t> lineSums;
    std::vector<std::int64_t> sidewaysSums;

    void computeSums()
    {
        lineSums.assign(records.size() + 1, 0);
        sidewaysSums.assign(records.size() + 1, 0);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const GlyphIDPosition& r = records[i];
            lineSums[i + 1] = lineSums[i] + (r.startsCluster() ? r.lineAdvance(false) : 0);
            sidewaysSums[i + 1] = sidewaysSums[i] + (r.startsCluster() ? r.shapedAdvance : 0);
        }
    }
};

} // namespace GyrFont
