/*
 * Works out which markers a clipped line may show and how far its content reaches, for
 * PageDrawer::drawLine. That method compares the extent with the clip and moves the bounds of a
 * LineCut inward by the marker widths. While the line is drawn, each cluster or atomic area is
 * tested against those bounds, and the extent of the kept clusters then places the markers.
 */
#include "LineEllipsis.h"

#include "areas/Area.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <cmath>

namespace GyrHost {

using GyrEngine::Area;
namespace name = ZuCommonNS::name;

namespace {

// Half a hundredth of a point: what a glyph may pass its edge by and still count as inside.
constexpr double s_slack = 0.005;

double widthOf(const Area& marker)
{
    const GyrEngine::ZuAreaRect box = marker.getAllocationRect();
    const double width = double(box.right) - double(box.left);
    // A NaN width would make the cut bound NaN, and keeps() would then reject every glyph.
    return std::isfinite(width) && width > 0.0 ? width : 0.0;
}

bool isShown(const Area* marker)
{
    return marker && marker->getVisibility() != name::hidden;
}

// Text and atomic inline areas draw; other inline areas only hold them.
bool drawsItself(const Area& area)
{
    switch (area.getAreaName()) {
    case name::Text:
    case name::GraphicViewport:
    case name::InlineViewport:
    case name::Leader:
        return true;
    default:
        return false;
    }
}

void extendBy(const Area& area, double& left, double& right, bool& any)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        // A holder's own box is ignored, so its padding or empty space never counts as overflow.
        if (!drawsItself(*child)) {
            extendBy(*child, left, right, any);
            continue;
        }
        const GyrEngine::ZuAreaRect box = child->getAllocationRect();
        if (!std::isfinite(float(box.left)) || !std::isfinite(float(box.right)) || !(box.right > box.left))
            continue;
        // The first usable box overwrites both ends, so the caller's starting values do not
        // matter.
        left = any ? std::min(left, double(box.left)) : double(box.left);
        right = any ? std::max(right, double(box.right)) : double(box.right);
        any = true;
    }
}

} // namespace

const Area* LineEllipsis::lineOf(const Area& area)
{
    for (const Area* child = area.getLastChildArea(); child; child = child->getPreviousSiblingArea())
        if (child->getAreaName() == name::EllipsingText)
            return child;
    return nullptr;
}

LineEllipsis LineEllipsis::of(const Area& ellipsisLine, bool rightToLeft)
{
    LineEllipsis markers;
    const Area* first = ellipsisLine.getFirstChildArea();
    const Area* second = first ? first->getNextSiblingArea() : nullptr;
    if (second) {
        markers.left = first;
        markers.right = second;
    } else if (rightToLeft) {
        markers.left = first;
    } else {
        markers.right = first;
    }
    // Hidden markers are dropped only after the sides are assigned; otherwise a lone visible
    // second marker could land on the wrong side.
    if (!isShown(markers.left))
        markers.left = nullptr;
    if (!isShown(markers.right))
        markers.right = nullptr;
    markers.leftWidth = markers.left ? widthOf(*markers.left) : 0.0;
    markers.rightWidth = markers.right ? widthOf(*markers.right) : 0.0;
    return markers;
}

bool LineCut::keeps(double left, double right) const
{
    // Both ends must fit: with keepRight 100, a glyph ending at 100.004 stays and one ending at
    // 100.006 goes.
    return left >= keepLeft - s_slack && right <= keepRight + s_slack;
}

void LineCut::kept(double left, double right)
{
    // Needs keptLeft to start at plus infinity and keptRight at minus infinity, as drawLine sets
    // them.
    keptLeft = std::min(keptLeft, left);
    keptRight = std::max(keptRight, right);
}

bool lineContentExtent(const Area& line, double& left, double& right)
{
    bool any = false;
    extendBy(line, left, right, any);
    return any;
}

} // namespace GyrHost
