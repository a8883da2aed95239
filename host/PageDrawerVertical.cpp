// Vertical text. A run's clusters follow one another along the line in reading order: down from the top of the
// run's box, or up from its bottom for a run at an odd bidi level, which reads from right to left (a line that runs
// upwards has such a level, and its left-to-right words read down as anywhere else). A cluster that shaping set
// upright in a vertical face stands on the middle of the line and advances by its height; any other cluster (Latin
// letters, say) is set as horizontal text turned a quarter clockwise, its baseline on the run's baseline, and
// advances by its width, whichever way the run reads. Inside a cluster the glyphs are in drawing order, downwards.
#include "PageDrawer.h"
#include "areas/Area.h"
#include "areas/text/TextArea.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"

#include <cmath>
#include <numbers>
#include <span>

namespace GyrHost {

using GyrEngine::TextArea;
using GyrEngine::ZuAreaRect;
using icu::UnicodeString;

namespace {

// Consecutive clusters of one kind: drawn with one matrix.
struct Segment
{
    bool upright = false;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
};

} // namespace

void PageDrawer::drawVerticalText(cairo_t* cr, const TextArea& text, cairo_font_face_t* fontFace,
                                  const GlyphPaint& paint)
{
    const GyrFont::QmStringWithGlyphInfo* run = text.getTextWithGlyphInfo();
    const ZuFontService_NS::FS_FontInfo* face = run->getShapedFace();
    const double size = text.getFontSize();
    const double scale = size / face->getUnitsPerEm();
    // A condensed or expanded font is scaled along the line: turned glyphs with their outlines, upright ones in
    // their advances.
    const GyrFont::QmFont* font = text.getFont(false);
    const double stretch = font && font->getStretchFactor() > 0.0f ? double(font->getStretchFactor()) : 1.0;
    const double along = scale * stretch;
    const ZuAreaRect box = text.getAllocationRect();
    const int mode = static_cast<int>(text.getWritingMode());
    const bool upwards = readsFromEnd(text);
    // In tb-rl the before side is on the right, in tb-lr on the left.
    const bool beforeOnLeft = (mode & 4) != 0;
    const double baseline =
        beforeOnLeft ? box.left + double(text.getBaselineBefore()) : box.right - double(text.getBaselineBefore());
    const double middle = 0.5 * (double(box.left) + double(box.right));
    if (!std::isfinite(baseline) || !std::isfinite(middle) || !std::isfinite(float(box.top)))
        return;

    const UnicodeString& characters = run->getText();
    const auto records = run->getGlyphPositions();
    std::vector<Segment> segments;
    double travelled = 0.0; // distance from the run's start
    for (int offset = 0; offset < run->length();) {
        const auto index = static_cast<std::size_t>(offset);
        const bool starts = index < records.size() && records[index].startsCluster();
        const int units = starts ? std::max<int>(1, records[index].count) : 1;
        const bool upright = starts && records[index].isVertical();
        if (segments.empty() || segments.back().upright != upright) {
            segments.emplace_back();
            segments.back().upright = upright;
        }
        Segment& segment = segments.back();
        const std::span<const GyrFont::ShapedGlyph> glyphs = run->getClusterGlyphs(offset);
        double advance = 0.0;
        for (const GyrFont::ShapedGlyph& glyph : glyphs)
            advance += (upright ? -glyph.yAdvance : glyph.xAdvance) * along;
        // The cluster's top, below the top of the box: upright glyphs are placed on the page, turned ones in the
        // turned frame, whose x axis runs down the line from the box's top.
        const double top = upwards ? double(box.bottom) - double(box.top) - travelled - advance : travelled;
        double pen = top;
        int glyphCount = 0;
        for (const GyrFont::ShapedGlyph& glyph : glyphs) {
            if (glyph.glyphID != GyrFont::s_noGlyph) {
                if (upright) {
                    segment.glyphs.push_back(
                        {glyph.glyphID, middle + glyph.xOffset * scale, double(box.top) + pen - glyph.yOffset * scale});
                } else {
                    segment.glyphs.push_back({glyph.glyphID, pen + glyph.xOffset * along, -glyph.yOffset * scale});
                }
                ++glyphCount;
            }
            pen += (upright ? -glyph.yAdvance : glyph.xAdvance) * along;
        }
        travelled += advance;
        std::string bytes;
        characters.tempSubString(offset, units).toUTF8String(bytes);
        if (!bytes.empty() || glyphCount > 0) {
            segment.utf8 += bytes;
            segment.clusters.push_back({static_cast<int>(bytes.size()), glyphCount});
        }
        offset += units;
    }

    for (const Segment& segment : segments) {
        if (segment.glyphs.empty())
            continue;
        if (segment.upright) {
            addText(cr, fontFace, size, 1.0, paint, segment.glyphs, segment.clusters, segment.utf8);
            continue;
        }
        // Turned a quarter clockwise: the frame's x axis runs down the line from the box's top, its baseline on
        // the run's.
        cairo_save(cr);
        cairo_translate(cr, baseline, double(box.top));
        cairo_rotate(cr, std::numbers::pi / 2);
        addText(cr, fontFace, size, stretch, paint, segment.glyphs, segment.clusters, segment.utf8);
        cairo_restore(cr);
    }
}

} // namespace GyrHost
