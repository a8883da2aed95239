// The glyph string of a text run: its text, the glyph records shaping made for it (one per UTF-16 unit), and the
// marks that the text and line code keep on it.
//
// Shaping happens once per run. The records and the prefix sums of their advances live in a shared, immutable
// buffer, so the width of any range is two look-ups, a copy costs a reference, and cutting a run at a line break
// slices the buffer instead of shaping again. A cut that falls inside a cluster, between two joined letters or
// after a glyph whose advance shaping adjusted (a kerned pair) cannot be sliced: the piece is left unshaped and is
// shaped anew when next measured.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuScript.h"
#include "font/FS_FontFeatureSettings.h"
#include "font/GlyphIDPosition.h"

#include <span>
#include <string>
#include <unicode/uscript.h>
#include <vector>

namespace ZuFontService_NS {
class FS_FontInfo;
}

namespace GyrFont {

class QmFont;
class ShapedRun;

// What shaping is asked to do for a run.
struct ShapeOptions
{
    ZuCommonNS::ZuScript script; // guessed from the text when none, undetermined, common or inherited
    std::string language;        // BCP 47; empty for none
    bool rightToLeft = false;
    bool kerning = true;                               // pair kerning (kern, or vkrn in a vertical face)
    bool ligatures = true;                             // standard and contextual ligatures (liga, clig)
    ZuFontService_NS::FS_FontFeatureSettings features; // applied last, over the two switches

    friend bool operator==(const ShapeOptions&, const ShapeOptions&) = default;
};

// One glyph as shaping placed it, for renderers: font units, `cluster` the UTF-16 offset in the string.
struct ShapedGlyph
{
    std::uint32_t glyphID = 0;
    std::int32_t cluster = 0;
    std::int32_t xAdvance = 0;
    std::int32_t yAdvance = 0;
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;
};

class QmStringWithGlyphInfo
{
public:
    // Option bits of setText.
    enum Option : int
    {
        // No-break spaces count as justifiable spaces.
        NoBreakSpaceJustify = 0x2,
        // The run is set right to left, and is shaped so: brackets and other mirrored characters take their
        // mirrored glyphs.
        RightToLeft = 0x4,
    };
    // Runs longer than this many UTF-16 units are measured only up to it: the producer cuts them at white space
    // (getLimitPosition), which keeps shaping cost and record values bounded.
    static constexpr int s_glyphLimit = 4000;

    QmStringWithGlyphInfo();
    explicit QmStringWithGlyphInfo(const UnicodeString& text, int options = 0);
    QmStringWithGlyphInfo(const QmStringWithGlyphInfo&);
    QmStringWithGlyphInfo& operator=(const QmStringWithGlyphInfo&);
    ~QmStringWithGlyphInfo();

    // A new text: drops the glyphs, the substituted text and every mark.
    void setText(const UnicodeString& text, int options = 0);
    const UnicodeString& getText() const noexcept { return m_text; }
    int getOptions() const noexcept { return m_options; }
    int length() const noexcept { return m_text.length(); }

    // The substituted text (small capitals set as upper case, a kashida-stretched text): what is drawn in place of
    // the text. Empty when there is none.
    const UnicodeString& getReplacedText() const noexcept { return m_replacedText; }
    void setReplacedText(const UnicodeString& text) { m_replacedText = text; }
    // Whether a zero-width joiner or non-joiner of the run belongs in the substituted text: only for scripts whose
    // letters join.
    static bool includeZWNJZWJinReplacedText(ZuCommonNS::ZuScript script);

    // Shaping.
    bool isSubstitutionDone() const noexcept { return m_run != nullptr; }
    bool hasGlyphs() const noexcept { return m_run != nullptr && m_length > 0; }
    // The face the run was shaped with, null before shaping.
    const ZuFontService_NS::FS_FontInfo* getShapedFace() const noexcept;
    const ShapeOptions* getShapeOptions() const noexcept;
    // Drops the glyphs (and their shared buffer) so that the next measurement shapes again.
    void clearGlyphPositions();

    // The records of the run's units.
    std::span<const GlyphIDPosition> getGlyphPositions() const noexcept;
    // Replaces the records, as the area-tree loader rebuilds them; the string counts as shaped. Each cluster gets
    // its first glyph; `face`, when given, is the face the glyph ids belong to, which renderers then draw from.
    void setGlyphPositions(std::vector<GlyphIDPosition> records, const ZuFontService_NS::FS_FontInfo* face = nullptr);
    // The glyphs of the cluster that starts at `offset`, in drawing order; empty for a continuation unit.
    std::span<const ShapedGlyph> getClusterGlyphs(int offset) const noexcept;
    // Makes every record of a vertical face upright with the vertical advance `height(glyph)`.
    template <class Height> void setVerticalAdvances(Height height)
    {
        for (GlyphIDPosition& r : mutableRecords())
            if (r.startsCluster())
                r.setVertGlyph(height(r.glyphID));
        invalidateSums();
    }

    // Sum of the advances of the units [start, start + length) in font units: the cluster of a unit counts where it
    // starts. O(1). `sideways` measures upright glyphs of a vertical face by their width.
    std::int64_t getAdvanceSum(int start, int length, bool sideways) const;

    // Pair kerning. Shaping kerns when asked; a run shaped without kerning is shaped again with it.
    static bool isScriptForKerningModePair(ZuCommonNS::ZuScript script);
    void setPairKerningIntoGlyphInfo(const QmFont* font, bool vertical);
    bool isKerned() const noexcept;

    // Clusters of more than one character (a base with a variation selector, a ligature, a conjunct), which text set
    // by distributing space must keep whole. Status: ClusterUnshaped before shaping, 0 when every cluster is one
    // character, ClusterWhole when the whole string is one cluster, ClusterMultiCharacter otherwise; the position is
    // where the first such cluster starts (0: the string starts with one).
    enum ClusterStatus : int
    {
        ClusterUnshaped = -1,
        ClusterMultiCharacter = 0x1,
        ClusterWhole = 0x40000,
    };
    int getClusterStatus() const;
    int getClusterPosition() const;

    // Code points in [start, start + length); length -1 runs to the end.
    int countChar32(int start = 0, int length = -1) const;
    // The offset just after the cluster that holds `offset` (after the code point when the string is unshaped).
    int forwardGlyphPosition(int offset) const;

    // Keeps the units [start, start + length); with `source`, takes them from that string instead. The glyphs are
    // sliced when both ends are clean cuts (see above), dropped otherwise.
    void truncate(int start, int length, const QmStringWithGlyphInfo* source = nullptr);

    // Marks of the text and line code.
    bool hasLineEnd() const noexcept { return m_lineEnd; }
    void setLineEnd(bool lineEnd = true) noexcept { m_lineEnd = lineEnd; }
    bool isNoBreakSpaceJustify() const noexcept { return (m_options & NoBreakSpaceJustify) != 0; }
    // A run longer than s_glyphLimit: measured up to the limit, to be cut there by the producer.
    bool isLimited() const noexcept { return m_text.length() > s_glyphLimit; }
    int getLimitPosition() const noexcept { return isLimited() ? s_glyphLimit : -1; }

    // Finishing: the text drawn from now on is fixed (the soft hyphens already resolved by the line).
    bool isFinished() const noexcept { return m_finished; }
    void finishText();
    const UnicodeString& getFinishedText() const noexcept { return m_finishedText; }

    // Glyph values that renderers keep with the text (written as one trait by the area tree).
    const std::vector<int>& getGlyphValues() const noexcept { return m_glyphValues; }
    void setGlyphValues(std::vector<int> values) { m_glyphValues = std::move(values); }

    // For the font library's shaping: installs a run shaped from this string's whole text.
    void setShapedRun(ZuCommonNS::ZuPtr<ShapedRun> run);
    const ShapedRun* getShapedRun() const noexcept { return m_run.get(); }
    int getRunOffset() const noexcept { return m_offset; }

private:
    std::span<GlyphIDPosition> mutableRecords();
    void invalidateSums();
    bool isCleanCut(int position) const;

    // setText empties each of these in place: a member added here is reset there too.
    UnicodeString m_text;
    UnicodeString m_replacedText;
    UnicodeString m_finishedText;
    std::vector<int> m_glyphValues;
    ZuCommonNS::ZuPtr<ShapedRun> m_run; // shared by the pieces cut from one run
    int m_offset = 0;                   // this string's first unit in the run
    int m_length = 0;                   // units of the run that belong to this string
    int m_options = 0;
    bool m_lineEnd = false;
    bool m_finished = false;
};

} // namespace GyrFont
