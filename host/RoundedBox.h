// RoundedBox: the outline of a box whose corners may be rounded, each by a horizontal and a vertical radius.
//
// An area's border box takes the radii that its corners answer (square where a corner must stay square), reduced
// all in the same proportion when two radii together pass the side they share, so that the curves of neighbouring
// corners never overlap. The edges inside it (the padding edge, the content edge, a background's clip box) follow
// the same curves: moving an edge inward takes that much off the radii along it. Shadows grow and shrink the box.
#pragma once

#include <array>
#include <cairo.h>

namespace GyrEngine {
class Area;
} // namespace GyrEngine

namespace GyrHost {

struct RoundedBox
{
    // The corners in the engine's order.
    enum Corner
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
    };
    // The horizontal and the vertical radius of a corner.
    using Radius = std::array<double, 2>;

    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    std::array<Radius, 4> radii{};

    // Whether the area may have rounded corners or shadows: it has radii or shadows of its own, or it is a cell or
    // row of a table whose borders collapse, which takes the table's corners.
    static bool mayBeRounded(const GyrEngine::Area& area);
    // The border box of an area that has a border, with its rounded corners; square when the area has no rounded
    // corner or its border box is not finite.
    static RoundedBox borderBoxOf(const GyrEngine::Area& area);

    bool isRounded() const;
    bool isSquare(Corner corner) const;
    bool isEmpty() const { return !(right > left) || !(bottom > top); }
    double width() const { return right - left; }
    double height() const { return bottom - top; }

    // The box with its edges moved inward by these distances, the radii along each edge shortened by as much (and
    // never below 0; an edge moved outward keeps them).
    RoundedBox inset(double leftBy, double topBy, double rightBy, double bottomBy) const;
    // The box moved inward to the edges of `rectangle`, which lies inside it.
    RoundedBox insetTo(double rectLeft, double rectTop, double rectRight, double rectBottom) const;
    // The box grown by `by` on every side (shrunk when it is negative). A shadow's spread keeps square corners
    // square (`squareStaysSquare`); the contours of a blur grow round, as far out as the blur reaches.
    RoundedBox outset(double by, bool squareStaysSquare) const;
    RoundedBox shifted(double dx, double dy) const;
    // The rectangle of a corner that its curve and the bands of its two sides, `across` and `down` wide, take up:
    // its left, top, right and bottom edges, two of them the box's own.
    std::array<double, 4> cornerRegion(Corner corner, double across, double down) const;

    // Adds the outline to the current path, clockwise, as one closed sub-path.
    void addPath(cairo_t* cr) const;
};

} // namespace GyrHost
