/*
 * Takes an area's border rectangle and corner radii from the engine, makes the radii fit the
 * sides, and derives from that box the other outlines that painting needs. `borderBoxOf` is the
 * one place where radii are read and fitted. `inset`, `insetTo`, `outset` and `shifted` each
 * return a new box and leave their own untouched, so they can be chained. `addPath` finally hands
 * an outline to cairo for the caller to fill or clip.
 */
#include "RoundedBox.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "traits/QmBorder.h"

#include <algorithm>
#include <cmath>

namespace GyrHost {

namespace {

// How far along its tangents the control points of a quarter ellipse stand, as a share of its radii: the cubic
// that strays least from the true curve.
constexpr double s_quarterArc = 0.5522847498307936;

bool isSquareRadius(const RoundedBox::Radius& radius)
{
    // The comparisons are negated so that a NaN radius counts as square too. One flat radius is
    // enough: {8, 0} has no curve.
    return !(radius[0] > 0.0) || !(radius[1] > 0.0);
}

} // namespace

bool RoundedBox::mayBeRounded(const GyrEngine::Area& area)
{
    if (!area.getBorder())
        return false;
    if (area.hasFlag(GyrEngine::AreaFlag::SpecialBorder))
        return true;
    const ZuCommonNS::ZuName kind = area.getAreaName();
    if (kind != ZuCommonNS::name::TableCell && kind != ZuCommonNS::name::TableRow)
        return false;
    const GyrEngine::Area* table = area.getTableArea();
    return table && !table->isBorderSeparate() && table->hasFlag(GyrEngine::AreaFlag::SpecialBorder);
}

RoundedBox RoundedBox::borderBoxOf(const GyrEngine::Area& area)
{
    const GyrEngine::ZuAreaRect rect = area.getBorderRect();
    // The radii start at zero, so the early return below yields a square box.
    RoundedBox box{float(rect.left), float(rect.top), float(rect.right), float(rect.bottom), {}};
    const GyrEngine::QmBorder* border = area.getBorder();
    if (!border || !mayBeRounded(area) || box.isEmpty() || !std::isfinite(box.width()) || !std::isfinite(box.height()))
        return box;
    for (int corner = TopLeft; corner <= BottomRight; ++corner) {
        ZuCommonNS::ZuSizeT<ZuCommonNS::ZuLength> radius;
        // A dotted or dashed corner answers false: it is round all the same, and its dots follow the curve.
        border->getBorderRadius(GyrEngine::QmBorder::Corner(corner), radius, 0.0f);
        const double horizontal = float(radius.width), vertical = float(radius.height);
        // A corner needs both radii; if either is zero, negative or not finite, the pair stays {0,
        // 0}.
        if (std::isfinite(horizontal) && std::isfinite(vertical) && horizontal > 0.0 && vertical > 0.0)
            box.radii[std::size_t(corner)] = {horizontal, vertical};
    }
    // Where two curves along a side would pass each other, every radius shrinks in the proportion of the side
    // that is most overfull, so that the box keeps its shape.
    const auto& r = box.radii;
    // In a box 100 wide and 40 high with radii of 30 all round, the top fits (60 of 100) but the
    // left side does not (60 of 40), so the scale is 40 / 60 and every radius becomes 20. A sum
    // that exceeds its side is above zero here, as empty boxes have already returned.
    double scale = 1.0;
    auto fit = [&scale](double side, double sum) {
        if (sum > side)
            scale = std::min(scale, side / sum);
    };
    fit(box.width(), r[TopLeft][0] + r[TopRight][0]);
    fit(box.width(), r[BottomLeft][0] + r[BottomRight][0]);
    fit(box.height(), r[TopLeft][1] + r[BottomLeft][1]);
    fit(box.height(), r[TopRight][1] + r[BottomRight][1]);
    if (scale < 1.0)
        for (Radius& radius : box.radii)
            radius = {radius[0] * scale, radius[1] * scale};
    return box;
}

bool RoundedBox::isRounded() const
{
    return std::any_of(radii.begin(), radii.end(), [](const Radius& radius) { return !isSquareRadius(radius); });
}

bool RoundedBox::isSquare(Corner corner) const
{
    return isSquareRadius(radii[corner]);
}

RoundedBox RoundedBox::inset(double leftBy, double topBy, double rightBy, double bottomBy) const
{
    RoundedBox box{left + leftBy, top + topBy, right - rightBy, bottom - bottomBy, radii};
    auto shorten = [&box](Corner corner, double across, double down) {
        Radius& radius = box.radii[corner];
        // A radius of {10, 4} with both edges moved in by 6 becomes {4, 0}, which counts as a
        // square corner.
        radius = {std::max(0.0, radius[0] - std::max(0.0, across)), std::max(0.0, radius[1] - std::max(0.0, down))};
    };
    shorten(TopLeft, leftBy, topBy);
    shorten(TopRight, rightBy, topBy);
    shorten(BottomLeft, leftBy, bottomBy);
    shorten(BottomRight, rightBy, bottomBy);
    return box;
}

RoundedBox RoundedBox::insetTo(double rectLeft, double rectTop, double rectRight, double rectBottom) const
{
    // Right and bottom are subtracted the other way round, so that a positive distance means
    // inward on all four sides.
    return inset(rectLeft - left, rectTop - top, right - rectRight, bottom - rectBottom);
}

RoundedBox RoundedBox::outset(double by, bool squareStaysSquare) const
{
    RoundedBox box{left - by, top - by, right + by, bottom + by, radii};
    for (Radius& radius : box.radii) {
        // Without this a square corner grown by 5 would get a radius of 5, which is wanted only
        // when `squareStaysSquare` is false.
        if (squareStaysSquare && isSquareRadius(radius))
            continue;
        radius = {std::max(0.0, radius[0] + by), std::max(0.0, radius[1] + by)};
    }
    return box;
}

RoundedBox RoundedBox::shifted(double dx, double dy) const
{
    return RoundedBox{left + dx, top + dy, right + dx, bottom + dy, radii};
}

std::array<double, 4> RoundedBox::cornerRegion(Corner corner, double across, double down) const
{
    // The larger of curve and band counts in each direction: radii {10, 3} with bands of 4 and 4
    // give a region 10 wide and 4 high.
    const double width = std::max(radii[corner][0], across), height = std::max(radii[corner][1], down);
    const bool atLeft = corner == TopLeft || corner == BottomLeft, atTop = corner == TopLeft || corner == TopRight;
    return {atLeft ? left : right - width, atTop ? top : bottom - height, atLeft ? left + width : right,
            atTop ? top + height : bottom};
}

void RoundedBox::addPath(cairo_t* cr) const
{
    // Each corner's curve from the end of one side to the start of the next, its radii along both.
    auto corner = [cr](const Radius& radius, double x, double y, double fromX, double fromY, double toX, double toY) {
        if (isSquareRadius(radius)) {
            cairo_line_to(cr, x, y);
            return;
        }
        cairo_line_to(cr, fromX, fromY);
        // Both control points lie on the lines towards the box's corner point. With radii of 10 at
        // a top left corner (0, 0), the curve runs from (0, 10) to (10, 0) through controls near
        // (0, 4.48) and (4.48, 0).
        cairo_curve_to(cr, fromX + (x - fromX) * s_quarterArc, fromY + (y - fromY) * s_quarterArc,
                       toX + (x - toX) * s_quarterArc, toY + (y - toY) * s_quarterArc, toX, toY);
    };
    const Radius& tl = radii[TopLeft];
    const Radius& tr = radii[TopRight];
    const Radius& br = radii[BottomRight];
    const Radius& bl = radii[BottomLeft];
    // Drops the current point but keeps the path so far: the first line then starts the outline
    // instead of joining it to an earlier shape, and callers can combine outlines under the
    // even-odd rule.
    cairo_new_sub_path(cr);
    // The order runs round the box, not by the enum, where BottomLeft precedes BottomRight;
    // following the enum would make the outline cross itself.
    corner(tl, left, top, left, top + tl[1], left + tl[0], top);
    corner(tr, right, top, right - tr[0], top, right, top + tr[1]);
    corner(br, right, bottom, right, bottom - br[1], right - br[0], bottom);
    corner(bl, left, bottom, left + bl[0], bottom, left, bottom - bl[1]);
    cairo_close_path(cr);
}

} // namespace GyrHost
