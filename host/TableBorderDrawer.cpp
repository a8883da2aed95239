#include "TableBorderDrawer.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "tables/TableCellArea.h"
#include "traits/AdjacentCellInfoHelper.h"
#include "traits/CellBorderReads.h"
#include "traits/QmBorderInfoAdjacent.h"
#include "traits/QmSide.h"

#include <algorithm>
#include <cmath>

namespace GyrHost {

using GyrEngine::AdjacentCellInfoHelper;
using GyrEngine::Area;
using GyrEngine::BICELLADJACENT;
using GyrEngine::BICELLADJACENTMIDDLE;
using GyrEngine::QmBorderInfo;
using GyrEngine::QmBorderInfoAdjacent;
using GyrEngine::QmSide;
using GyrEngine::QmSideEnum;
using GyrEngine::ZuAreaRect;
namespace name = ZuCommonNS::name;

namespace {

// One border meeting a joint: its orientation, and whether it comes from the left of the joint or from above it.
struct Arm
{
    const QmBorderInfo* info = nullptr;
    bool horizontal = true;
    bool leading = true;

    bool shows() const { return info && info->isVisible(); }
    double width() const { return shows() ? double(float(info->getWidth(false))) : 0.0; }
};

// Whether `a` wins a joint over `b` (both showing). Every cell decides this from the same borders and places, so
// exactly one border of a joint wins it.
bool beats(const Arm& a, const Arm& b)
{
    if (const int byWidthAndStyle = a.info->comparePrecedence(*b.info))
        return byWidthAndStyle > 0;
    if (a.horizontal != b.horizontal)
        return a.horizontal;
    return a.leading && !b.leading;
}

// Two borders in one style and one opaque colour, which read as one border turning a corner.
bool drawnAlike(const Arm& a, const Arm& b)
{
    const ZuCommonNS::ZuColor color = a.info->getColor(false);
    return a.info->getStyle(false) == b.info->getStyle(false) && color == b.info->getColor(false) && !color.hasAlpha();
}

// Where the two long edges of a band end at a joint.
struct Ends
{
    double outer;
    double inner;
};

// Where a band ends at a joint centred on `centre` along the band; the band lies beyond the joint (`fromAfter`)
// or before it, its outer edge on the low side across (`outerIsLow`: above or left of its inner edge). `low` and
// `high` are the borders across the band at the joint, above and below it (left and right of it). Where only one
// border across meets the band, none continues it and both are drawn alike, one border turns a corner there and
// its two sides join on the diagonal. Otherwise the winner of the joint runs through it to the far edge of the
// borders across it, and any other stops at their near edge.
Ends jointEnd(double centre, bool fromAfter, bool outerIsLow, const Arm& own, const Arm& opposite, const Arm& low,
              const Arm& high)
{
    const double half = std::max(low.width(), high.width()) / 2;
    const double towardsBand = fromAfter ? 1.0 : -1.0;
    const double through = centre - towardsBand * half;
    const double shortOf = centre + towardsBand * half;
    const Arm& across = low.shows() ? low : high;
    if (!opposite.shows() && low.shows() != high.shows() && drawnAlike(own, across)) {
        // The edge on the side of the border across stops short of it, the other reaches round it.
        const bool outerFacesAcross = outerIsLow == low.shows();
        return outerFacesAcross ? Ends{shortOf, through} : Ends{through, shortOf};
    }
    bool wins = true;
    for (const Arm* other : {&opposite, &low, &high})
        wins = wins && (!other->shows() || beats(own, *other));
    const double end = wins ? through : shortOf;
    return Ends{end, end};
}

enum Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

enum Direction
{
    Leftward,
    Rightward,
    Upward,
    Downward,
};

// The picture's segment for each arm of each corner.
constexpr BICELLADJACENT s_arms[4][4] = {
    {GyrEngine::TopLeftLeft, GyrEngine::TopLeftRight, GyrEngine::TopLeftUp, GyrEngine::TopLeftDown},
    {GyrEngine::TopRightLeft, GyrEngine::TopRightRight, GyrEngine::TopRightUp, GyrEngine::TopRightDown},
    {GyrEngine::BottomLeftLeft, GyrEngine::BottomLeftRight, GyrEngine::BottomLeftUp, GyrEngine::BottomLeftDown},
    {GyrEngine::BottomRightLeft, GyrEngine::BottomRightRight, GyrEngine::BottomRightUp, GyrEngine::BottomRightDown},
};

// A side of the cell as it is drawn: the corners it runs between (left to right, top to bottom), and the lists
// of the picture that hold its stretches and the borders leaving its junctions.
struct Side
{
    QmSideEnum side;
    bool horizontal;
    Corner first;
    Corner last;
    BICELLADJACENTMIDDLE line;
    BICELLADJACENTMIDDLE outward;
    bool outwardLeads; // the borders leaving its junctions come from above or from the left
};

constexpr Side s_sides[4] = {
    {GyrEngine::QmSide_top, true, TopLeft, TopRight, GyrEngine::TopLine, GyrEngine::TopOutward, true},
    {GyrEngine::QmSide_bottom, true, BottomLeft, BottomRight, GyrEngine::BottomLine, GyrEngine::BottomOutward, false},
    {GyrEngine::QmSide_left, false, TopLeft, BottomLeft, GyrEngine::LeftLine, GyrEngine::LeftOutward, true},
    {GyrEngine::QmSide_right, false, TopRight, BottomRight, GyrEngine::RightLine, GyrEngine::RightOutward, false},
};

// The arms of corners that run along one of the cell's own edges (an index into s_sides), and whether the corner is
// that edge's first end.
struct EdgeArm
{
    Corner corner;
    Direction direction;
    int side;
    bool atFirst;
};

constexpr EdgeArm s_edgeArms[] = {
    {TopLeft, Rightward, 0, true},     {TopRight, Leftward, 0, false},  {BottomLeft, Rightward, 1, true},
    {BottomRight, Leftward, 1, false}, {TopLeft, Downward, 2, true},    {BottomLeft, Upward, 2, false},
    {TopRight, Downward, 3, true},     {BottomRight, Upward, 3, false},
};

// For each corner and direction, the entry of s_edgeArms for that arm; -1 for an arm that leaves the cell.
constexpr auto s_alongEdge = [] {
    std::array<std::array<int, 4>, 4> table{};
    for (auto& directions : table)
        directions.fill(-1);
    for (int k = 0; k < int(std::size(s_edgeArms)); ++k)
        table[s_edgeArms[k].corner][s_edgeArms[k].direction] = k;
    return table;
}();

bool isFinite(const ZuAreaRect& rect)
{
    return std::isfinite(float(rect.left)) && std::isfinite(float(rect.top)) && std::isfinite(float(rect.right)) &&
           std::isfinite(float(rect.bottom));
}

// The cell's picture with where its grid lines run, and its stretches in the page's order.
class CellBorders
{
public:
    CellBorders(const GyrEngine::TableCellArea& cell, const ZuAreaRect& outer, const ZuAreaRect& inner,
                GyrEngine::CellBorderReads& reads)
        : m_cell(cell), m_reads(reads), m_picture(cell.getBorder(), &cell, &reads), m_self(reads.cell(&cell))
    {
        // A collapsed border is centred on the grid line: half inside the cell, half outside.
        m_gridX[0] = (double(float(outer.left)) + float(inner.left)) / 2;
        m_gridX[1] = (double(float(outer.right)) + float(inner.right)) / 2;
        m_gridY[0] = (double(float(outer.top)) + float(inner.top)) / 2;
        m_gridY[1] = (double(float(outer.bottom)) + float(inner.bottom)) / 2;
    }

    void addSide(const Side& side, std::vector<BorderBand>& bands) const;

private:
    // The stretches of an edge in the page's order; a logical list runs the other way in a mirrored writing mode.
    int unitCount(const Side& side) const { return int(m_picture.getMiddleAdjacent(side.line).size()); }
    bool isReversed(const Side& side) const { return side.horizontal ? m_self.isMirroredH() : m_self.isMirroredV(); }
    int logical(const Side& side, int unit) const { return isReversed(side) ? unitCount(side) - 1 - unit : unit; }
    const QmBorderInfo& stretch(const Side& side, int unit) const
    {
        return m_picture.getMiddleAdjacent(side.line)[std::size_t(logical(side, unit))];
    }
    // The border across a side's junction after the stretch `unit`, and where it runs.
    const QmBorderInfo& outwardAfter(const Side& side, int unit) const
    {
        const int junction = isReversed(side) ? unitCount(side) - 2 - unit : unit;
        return m_picture.getMiddleAdjacent(side.outward)[std::size_t(junction)];
    }
    double junctionAfter(const Side& side, int unit) const
    {
        const int entry = isReversed(side) ? unitCount(side) - 1 - unit : unit;
        // The positions are in the table's frame, the cell's rectangles in its row's.
        return double(float(m_picture.getMiddlePosition(side.line, entry))) -
               float(m_cell.getRowOrigin(side.horizontal));
    }
    bool hasUsableJunctions(const Side& side) const;

    // An arm of a corner; an arm along one of the cell's edges is the stretch of that edge next to the corner.
    Arm arm(Corner corner, Direction direction) const;
    double cornerCoordinate(Corner corner, bool horizontal) const
    {
        if (horizontal)
            return corner == TopLeft || corner == BottomLeft ? m_gridX[0] : m_gridX[1];
        return corner == TopLeft || corner == TopRight ? m_gridY[0] : m_gridY[1];
    }
    double gridLine(const Side& side) const
    {
        switch (side.side) {
        case GyrEngine::QmSide_top:
            return m_gridY[0];
        case GyrEngine::QmSide_bottom:
            return m_gridY[1];
        case GyrEngine::QmSide_left:
            return m_gridX[0];
        default:
            return m_gridX[1];
        }
    }

    const GyrEngine::TableCellArea& m_cell;
    GyrEngine::CellBorderReads& m_reads;
    QmBorderInfoAdjacent m_picture;
    AdjacentCellInfoHelper m_self;
    double m_gridX[2];
    double m_gridY[2];
};

Arm CellBorders::arm(Corner corner, Direction direction) const
{
    const bool horizontal = direction == Leftward || direction == Rightward;
    Arm result{&m_picture.getInfo(s_arms[corner][direction]), horizontal, direction == Leftward || direction == Upward};
    if (const int k = s_alongEdge[corner][direction]; k >= 0) {
        const EdgeArm& along = s_edgeArms[k];
        const Side& edge = s_sides[along.side];
        if (const int units = unitCount(edge); units > 0)
            result.info = &stretch(edge, along.atFirst ? 0 : units - 1);
    }
    return result;
}

bool CellBorders::hasUsableJunctions(const Side& side) const
{
    const int units = unitCount(side);
    if (units < 2 || int(m_picture.getMiddleAdjacent(side.outward).size()) != units - 1)
        return false;
    for (int unit = 0; unit + 1 < units; ++unit)
        if (!std::isfinite(junctionAfter(side, unit)))
            return false;
    return true;
}

void CellBorders::addSide(const Side& side, std::vector<BorderBand>& bands) const
{
    const QmBorderInfo own = m_reads.cell(&m_cell).side(QmSide(side.side));
    if (!own.isVisible())
        return;
    // A side shared with several neighbours is drawn where no neighbour's border is; without usable junctions
    // the cell draws its side whole.
    const bool inStretches = own.getPartial() && hasUsableJunctions(side);
    const int units = inStretches ? unitCount(side) : 1;
    auto ownShows = [&](int unit) { return !inStretches || own.isVisible(logical(side, unit)); };
    const Direction towardsLast = side.horizontal ? Rightward : Downward;
    const Direction towardsFirst = side.horizontal ? Leftward : Upward;
    const double low = cornerCoordinate(side.first, side.horizontal);
    const double high = cornerCoordinate(side.last, side.horizontal);

    const double width = float(own.getWidth(false));
    const double centre = gridLine(side);
    // The outer edge of the band is away from the cell.
    const bool outerIsLow = side.side == GyrEngine::QmSide_top || side.side == GyrEngine::QmSide_left;
    const Direction lowAcross = side.horizontal ? Upward : Leftward;
    const Direction highAcross = side.horizontal ? Downward : Rightward;
    // The borders leaving a junction lie on the low side across for the top and left sides.
    auto junctionArms = [&](int unitBefore) {
        const Arm across{&outwardAfter(side, unitBefore), !side.horizontal, side.outwardLeads};
        return side.outwardLeads ? std::pair{across, Arm{}} : std::pair{Arm{}, across};
    };

    // The joint at the first or last end of a stretch: a corner at the side's ends, a junction inside.
    auto startOf = [&](int unit, const Arm& ownArm) {
        if (unit == 0) {
            const Corner c = side.first;
            return jointEnd(low, true, outerIsLow, ownArm, arm(c, towardsFirst), arm(c, lowAcross), arm(c, highAcross));
        }
        const Arm before{&stretch(side, unit - 1), side.horizontal, true};
        const auto [lowArm, highArm] = junctionArms(unit - 1);
        return jointEnd(std::clamp(junctionAfter(side, unit - 1), low, high), true, outerIsLow, ownArm, before, lowArm,
                        highArm);
    };
    auto endOf = [&](int unit, const Arm& ownArm) {
        if (unit == units - 1) {
            const Corner c = side.last;
            return jointEnd(high, false, outerIsLow, ownArm, arm(c, towardsLast), arm(c, lowAcross),
                            arm(c, highAcross));
        }
        const Arm after{&stretch(side, unit + 1), side.horizontal, false};
        const auto [lowArm, highArm] = junctionArms(unit);
        return jointEnd(std::clamp(junctionAfter(side, unit), low, high), false, outerIsLow, ownArm, after, lowArm,
                        highArm);
    };

    const double outer = outerIsLow ? centre - width / 2 : centre + width / 2;
    const double inner = outerIsLow ? centre + width / 2 : centre - width / 2;
    for (int unit = 0; unit < units;) {
        if (!ownShows(unit)) {
            ++unit;
            continue;
        }
        int last = unit;
        while (last + 1 < units && ownShows(last + 1))
            ++last;
        const Arm firstArm{&own, side.horizontal, false};
        const Arm lastArm{&own, side.horizontal, true};
        const Ends from = startOf(unit, firstArm);
        const Ends to = endOf(last, lastArm);
        if (to.outer > from.outer || to.inner > from.inner) {
            BorderBand band;
            band.width = width;
            band.horizontal = side.horizontal;
            band.style = own.getStyle(false);
            band.color = own.getColor(false);
            if (side.horizontal)
                band.corners = {{{from.outer, outer}, {to.outer, outer}, {to.inner, inner}, {from.inner, inner}}};
            else
                band.corners = {{{outer, from.outer}, {outer, to.outer}, {inner, to.inner}, {inner, from.inner}}};
            bands.push_back(band);
        }
        unit = last + 1;
    }
}

} // namespace

bool hasCollapsedBorders(const Area& area)
{
    return area.getAreaName() == name::TableCell && !area.isBorderSeparate() &&
           ZuCommonNS::zu_cast<GyrEngine::TableCellArea>(&area);
}

std::vector<BorderBand> collapsedBorderBands(const Area& area, GyrEngine::CellBorderReads& reads)
{
    std::vector<BorderBand> bands;
    const auto* cell = ZuCommonNS::zu_cast<GyrEngine::TableCellArea>(&area);
    if (!cell || !hasCollapsedBorders(area))
        return bands;
    const ZuAreaRect outer = cell->getBorderRect();
    const ZuAreaRect inner = cell->getPaddingRect();
    if (!isFinite(outer) || !isFinite(inner))
        return bands;
    const CellBorders borders(*cell, outer, inner, reads);
    // Most cells draw one band a side: room for them at once, where growing one band at a time took three
    // allocations a cell.
    bands.reserve(std::size(s_sides));
    for (const Side& side : s_sides)
        borders.addSide(side, bands);
    return bands;
}

} // namespace GyrHost
