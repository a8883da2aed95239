// LineEllipsis: what the drawing of a block or flow with an ellipsis line needs to mark its clipped lines.
//
// A block or flow whose overflow is hidden and whose text-overflow asks for it ends with an ellipsis line: a hidden
// line holding one marker, for the end side of each line (the right, or the left in right-to-left text), or two,
// the first for the left side and the second for the right. A line whose content passes the clip on a side with a
// marker drops the glyphs that would run under the marker and has the marker drawn right after the last glyph it
// keeps. A side whose marker only clips, and every line that fits, is clipped as any content.
#pragma once

namespace GyrEngine {
class Area;
} // namespace GyrEngine

namespace GyrHost {

struct LineEllipsis
{
    // The inline areas that hold the markers of the two sides; null where a side has none.
    const GyrEngine::Area* left = nullptr;
    const GyrEngine::Area* right = nullptr;
    double leftWidth = 0.0;
    double rightWidth = 0.0;

    // The ellipsis line among the children of `area`, or null.
    static const GyrEngine::Area* lineOf(const GyrEngine::Area& area);
    // The markers of an ellipsis line, for a line of the given direction.
    static LineEllipsis of(const GyrEngine::Area& ellipsisLine, bool rightToLeft);
};

// The glyphs of a clipped line that stay: those between `keepLeft` and `keepRight`; and the extent of those kept
// so far, where the markers go.
struct LineCut
{
    bool active = false;
    double keepLeft = 0.0;
    double keepRight = 0.0;
    double keptLeft = 0.0;
    double keptRight = 0.0;
    double baseline = 0.0;
    bool hasBaseline = false;

    bool keeps(double left, double right) const;
    void kept(double left, double right);
};

// The left and right ends of the drawn content of a line (its text and atomic inline areas), in the frame the line
// is drawn in; false when the line shows nothing.
bool lineContentExtent(const GyrEngine::Area& line, double& left, double& right);

} // namespace GyrHost
