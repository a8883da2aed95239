// QmCompoundRect: a region of a page made of rectangles.
//
// Reference areas describe with it the space left to the flow once floats and footnotes have taken theirs, the
// regions that intrude into it and the content shapes of column and float areas; side-float placement intersects
// it with bands, trims it to one rectangle and asks where a stretch of it is wide enough. Rectangles are in points,
// y growing downwards. The changing operations keep the list in canonical order (by top edge, then by left edge,
// stably) and merge a leading run of neighbours that line up exactly, so a region that is really one rectangle
// ends up as one. Coordinates are compared exactly except where an operation names a tolerance.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuRectT.h"

#include <vector>

namespace ZuCommonNS {
class ZuTransMatrix;
}

namespace GyrEngine {

using ZuCommonNS::ZuLength;

class QmCompoundRect
{
public:
    using Rect = ZuCommonNS::ZuRectT<ZuLength>;

    QmCompoundRect() = default;
    // One rectangle, whatever its size.
    QmCompoundRect(const Rect& rect) : m_rects{rect} {}
    // The rectangles as given, neither sorted nor merged.
    explicit QmCompoundRect(std::vector<Rect> rects) : m_rects(std::move(rects)) {}
    QmCompoundRect& operator=(const Rect& rect);

    // The same rectangles in the same order.
    bool operator==(const QmCompoundRect& other) const;

    const std::vector<Rect>& getRects() const { return m_rects; }
    // No rectangle at all; a region of one zero-sized rectangle is not empty.
    bool isEmpty() const { return m_rects.empty(); }
    bool isSimple() const { return m_rects.size() <= 1; }
    // The rectangles form one row or one column, each starting where the one before it ends.
    bool isSequential() const;

    // The bounding rectangle; all zeros for the empty region.
    Rect getOuterRect() const;
    // The tallest rectangle at least `width` wide (the first of equally tall ones), or all zeros. `mirrored`
    // chooses in the region turned upside down, so that of equally tall ones the lowest wins, as vertical writing
    // modes want.
    Rect getInnerRect(ZuLength width, bool mirrored) const;
    // Where, along x, a stretch of rectangles touching y = 0 begins that is contiguous and at least `extent` long;
    // NaN when there is none. Callers turn their region into this orientation with `translate` first.
    ZuLength getClearPosition(ZuLength extent) const;

    // Moves the outer edges of the region outwards by dx and dy where those are positive; inner edges stay.
    void inflate(ZuLength dx, ZuLength dy);
    // Brings the region down to one rectangle, keeping what matters for an absolute side (`top`, `bottom`, `left`,
    // `right`): for top and bottom the common band of rectangles side by side, or the wider of two stacked ones;
    // for left and right the other way round. False when the region becomes empty, when two rectangles cannot be
    // brought together (earlier merges remain) or for any other side (the region is then unchanged).
    bool trim(ZuCommonNS::ZuName side);
    // Sorts into canonical order and merges the leading rectangles that line up.
    void normalize();
    // Clips every rectangle to `rect`, dropping pieces not wider and taller than `tolerance`; false when nothing
    // is left.
    bool intersectRect(const Rect& rect, ZuLength tolerance);
    // Maps every rectangle by the two corners that span it (exact for quarter turns and mirrors); false for the
    // empty region. The identity leaves the list untouched.
    bool translate(const ZuCommonNS::ZuTransMatrix& matrix);
    // Cuts `rect` out of the region, each rectangle it meets leaving up to four pieces; false when nothing is left.
    bool excludeRect(const Rect& rect);

private:
    std::vector<Rect> m_rects;
};

} // namespace GyrEngine
