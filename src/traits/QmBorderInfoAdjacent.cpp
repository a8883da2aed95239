// The collapsed-border picture of a table cell, built for the upright orientation and turned onto the page by the
// cell's writing mode (AdjacentCellInfoHelper::r).
#include "traits/QmBorderInfoAdjacent.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "tables/TableCellArea.h"
#include "traits/CellBorderReads.h"
#include "traits/QmBorder.h"

#include <stdexcept>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;

namespace {

// What one upright edge of the cell needs: the sides and segments it reads, and the lists it fills.
struct Edge
{
    ZuName side;                           // the edge, and the side across which its neighbours lie
    ZuName facing;                         // the neighbours' side that faces the cell
    BICELLADJACENT ownStart, ownEnd;       // the cell's own border at both ends of the edge
    ZuName startSide, endSide;             // the sides of the neighbours at both ends of the edge
    BICELLADJACENT startCorner, endCorner; // the outside segments continuing the edge's ends across it
    int endUnit;          // the unit of a neighbour's side next to the corner: -1 its last, 0 its first
    bool neighbourBefore; // the neighbours lie above or to the left: their last unit across touches the cell
    BICELLADJACENTMIDDLE line, outward;
    bool horizontal; // an edge along the page's horizontal: grid numbers and positions run along x
};

const Edge s_edges[4] = {
    {name::top, name::bottom, TopLeftRight, TopRightLeft, name::left, name::right, TopLeftUp, TopRightUp, -1, true,
     TopLine, TopOutward, true},
    {name::bottom, name::top, BottomLeftRight, BottomRightLeft, name::left, name::right, BottomLeftDown,
     BottomRightDown, 0, false, BottomLine, BottomOutward, true},
    {name::left, name::right, TopLeftDown, BottomLeftUp, name::top, name::bottom, TopLeftLeft, BottomLeftLeft, -1, true,
     LeftLine, LeftOutward, false},
    {name::right, name::left, TopRightDown, BottomRightUp, name::top, name::bottom, TopRightRight, BottomRightRight, 0,
     false, RightLine, RightOutward, false},
};

int firstAlong(const AdjacentCellInfoHelper& cell, const Edge& edge)
{
    return edge.horizontal ? cell.colNum() : cell.rowNum();
}

int nextAlong(const AdjacentCellInfoHelper& cell, const Edge& edge)
{
    return edge.horizontal ? cell.colNext() : cell.rowNext();
}

// Where the border after a neighbour's unit runs: the midline of its far border, across the edge's direction, in
// the table's frame. The neighbour's rectangles are in its row's frame, so its row's place is added: along the
// vertical in a horizontal writing mode (the row offset), along the horizontal in a vertical one.
ZuLength junctionPosition(const AdjacentCellInfoHelper& cell, const Edge& edge)
{
    const TableCellArea* area = cell.getCell();
    const ZuAreaRect padding = area->getPaddingRect();
    const ZuAreaRect border = area->getBorderRect();
    const float origin = area->getRowOrigin(edge.horizontal);
    if (edge.horizontal)
        return (float(padding.right) + float(border.right)) * 0.5f + origin;
    return (float(padding.bottom) + float(border.bottom)) * 0.5f + origin;
}

// The corner segments before and after each list kind.
struct ListEnds
{
    BICELLADJACENT before;
    BICELLADJACENT after;
};

constexpr ListEnds s_listEnds[12] = {
    {TopLeftLeft, TopRightRight},    {BottomLeftLeft, BottomRightRight},
    {TopLeftUp, BottomLeftDown},     {TopRightUp, BottomRightDown},
    {TopLeftUp, TopRightUp},         {BottomLeftDown, BottomRightDown},
    {TopLeftLeft, BottomLeftLeft},   {TopRightRight, BottomRightRight},
    {TopLeftDown, TopRightDown},     {BottomLeftUp, BottomRightUp},
    {TopLeftRight, BottomLeftRight}, {TopRightLeft, BottomRightLeft},
};

} // namespace

QmBorderInfoAdjacent::QmBorderInfoAdjacent(const QmBorder* border, const Area* area, CellBorderReads* reads)
{
    const auto* cell = area && !area->isBorderSeparate() && area->getAreaName() == name::TableCell
                           ? ZuCommonNS::zu_cast<TableCellArea>(area)
                           : nullptr;
    CellBorderReads afresh;
    CellBorderReads& read = reads ? *reads : afresh;
    // A collapsed cell's own border is read as its neighbours' pictures read it.
    const bool ownCell = cell && border == cell->getBorder();
    auto side = [&](QmSideEnum physical) {
        return ownCell ? read.cell(cell).side(QmSide(physical)) : QmBorderInfo(border, QmSide(physical));
    };
    const QmBorderInfo top = side(QmSide_top);
    const QmBorderInfo bottom = side(QmSide_bottom);
    const QmBorderInfo left = side(QmSide_left);
    const QmBorderInfo right = side(QmSide_right);
    m_infos[TopLeftRight] = m_infos[TopRightLeft] = top;
    m_infos[BottomLeftRight] = m_infos[BottomRightLeft] = bottom;
    m_infos[TopLeftDown] = m_infos[BottomLeftUp] = left;
    m_infos[TopRightDown] = m_infos[BottomRightUp] = right;

    if (cell) {
        const CellBorderReads::Cell& self = read.cell(cell);
        // The cell's own border of each upright edge, in the order top, bottom, left, right.
        const QmBorderInfo* edges[4] = {self.isMirroredV() ? &bottom : &top, self.isMirroredV() ? &top : &bottom,
                                        self.isMirroredH() ? &right : &left, self.isMirroredH() ? &left : &right};
        for (int edge = 0; edge < 4; ++edge)
            addEdge(read, self, edge, *edges[edge]);
    }
    for (int k = 0; k < 16; ++k)
        if (m_infos[k].isVisible())
            m_visibleMask |= std::uint32_t(1) << k;
}

void QmBorderInfoAdjacent::addEdge(CellBorderReads& read, const CellBorderReads::Cell& self, int index,
                                   const QmBorderInfo& own)
{
    using Cell = CellBorderReads::Cell;
    // The border of a neighbour's side.
    auto borderOf = [](const Cell& neighbour, ZuName side) { return neighbour.side(QmSide(side)); };
    const Edge& edge = s_edges[index];
    const ZuName across = self.r(edge.side);
    const int span = edge.horizontal ? self.colSpan() : self.rowSpan();
    const int first = firstAlong(self, edge);
    const int next = nextAlong(self, edge);
    // The unit of a corner neighbour's side, counted across the edge, from which the border beside it continues.
    auto unitAcross = [&](const AdjacentCellInfoHelper& neighbour) {
        if (!edge.neighbourBefore)
            return 0;
        return (edge.horizontal ? neighbour.rowSpan() : neighbour.colSpan()) - 1;
    };
    // A corner segment outside the cell continues the neighbour's side there, or, where a neighbour of the
    // neighbour draws that stretch, that one's side facing it.
    auto continueCorner = [&](const Cell& neighbour, BICELLADJACENT corner, ZuName side, ZuName beyondFacing) {
        QmBorderInfo& segment = m_infos[self.r(corner)];
        segment = borderOf(neighbour, self.r(side));
        if (segment.isVisible(edge.endUnit))
            return;
        const Cell& beyond = read.neighbour(neighbour, self.r(side), unitAcross(neighbour));
        if (beyond.getCell())
            segment = borderOf(beyond, self.r(beyondFacing));
    };

    // The neighbour at the start of the edge.
    const Cell& firstNeighbour = read.neighbour(self, across, 0);
    if (firstNeighbour.getCell()) {
        if (QmBorderInfo& ownStart = m_infos[self.r(edge.ownStart)]; !ownStart.isVisible())
            ownStart = borderOf(firstNeighbour, self.r(edge.facing));
        if (firstAlong(firstNeighbour, edge) == first)
            continueCorner(firstNeighbour, edge.startCorner, edge.startSide, edge.endSide);
    }
    // The neighbour at its end: along an edge of one unit, the same neighbour, which is not looked for again.
    const Cell& lastNeighbour = span == 1 ? firstNeighbour : read.neighbour(self, across, span - 1);
    if (lastNeighbour.getCell()) {
        if (nextAlong(lastNeighbour, edge) == next)
            continueCorner(lastNeighbour, edge.endCorner, edge.endSide, edge.startSide);
        if (QmBorderInfo& ownEnd = m_infos[self.r(edge.ownEnd)]; !ownEnd.isVisible())
            ownEnd = borderOf(lastNeighbour, self.r(edge.facing));
    }

    // Several neighbours share the edge: the border of each unit, and the junctions between them.
    const std::vector<bool>* parts = own.getPartial();
    if (!own.isVisible() || !parts || parts->empty())
        return;
    const int units = static_cast<int>(parts->size());
    std::vector<QmBorderInfo>& line = m_middleLists[self.r(edge.line)];
    std::vector<QmBorderInfo>& outward = m_middleLists[self.r(edge.outward)];
    std::vector<ZuLength>& positions = m_middlePositions[self.r(edge.line)];
    line.assign(static_cast<std::size_t>(units), QmBorderInfo());
    positions.assign(static_cast<std::size_t>(units), ZuLength(0.0f));
    outward.assign(static_cast<std::size_t>(units - 1), QmBorderInfo());
    for (int i = 0; i < units; ++i) {
        const Cell& unit = read.neighbour(self, across, i);
        const std::size_t at = static_cast<std::size_t>(i);
        line[at] = unit.getCell() && (*parts)[at] ? borderOf(unit, self.r(edge.facing)) : own;
        if (!unit.getCell())
            continue;
        if (i < units - 1 && nextAlong(unit, edge) == first + i + 1)
            outward[at] = borderOf(unit, self.r(edge.endSide));
        if (i > 0 && firstAlong(unit, edge) == first + i && !outward[at - 1].isVisible())
            outward[at - 1] = borderOf(unit, self.r(edge.startSide));
        positions[at] = junctionPosition(unit, edge);
    }
}

// --- Corner segments.

int QmBorderInfoAdjacent::cmpWidth(BICELLADJACENT a, BICELLADJACENT b) const
{
    const float wa = getWidth(a);
    const float wb = getWidth(b);
    return wa > wb ? 1 : wb > wa ? -1 : 0;
}

int QmBorderInfoAdjacent::cmpWidthStyle(BICELLADJACENT a, BICELLADJACENT b) const
{
    if (const int result = getInfo(a).comparePrecedence(getInfo(b)))
        return result;
    return a < b ? 1 : a > b ? -1 : 0;
}

bool QmBorderInfoAdjacent::isSameStyle(BICELLADJACENT a, BICELLADJACENT b) const
{
    const QmBorderInfo& x = getInfo(a);
    const QmBorderInfo& y = getInfo(b);
    const float wx = x.getWidth(false);
    const float wy = y.getWidth(false);
    // NaN widths are never equal.
    return x.getStyle(false) == y.getStyle(false) && wx == wy && x.getColor(false) == y.getColor(false);
}

unsigned QmBorderInfoAdjacent::isSameStyleColor(const QmBorderInfo& reference, BICELLADJACENT a, BICELLADJACENT b,
                                                BICELLADJACENT c) const
{
    const ZuColor color = reference.getColor(false);
    if (color.hasAlpha())
        return 0;
    unsigned same = 0;
    const BICELLADJACENT segments[3] = {a, b, c};
    for (unsigned bit = 0; bit < 3; ++bit) {
        const BICELLADJACENT segment = segments[bit];
        if (!(m_visibleMask & (std::uint32_t(1) << (segment & 15))))
            continue;
        const QmBorderInfo& info = getInfo(segment);
        if (info.getStyle(false) != reference.getStyle(false) || info.getColor(false) != color)
            return 0;
        same |= 1u << bit;
    }
    return same;
}

// --- Lists along the edges.

const std::vector<QmBorderInfo>& QmBorderInfoAdjacent::getMiddleAdjacent(BICELLADJACENTMIDDLE list) const
{
    static const std::vector<QmBorderInfo> none;
    return list >= 0 && list < 8 ? m_middleLists[static_cast<std::size_t>(list)] : none;
}

ZuLength QmBorderInfoAdjacent::getMiddlePosition(BICELLADJACENTMIDDLE line, int index) const
{
    if (line < 0 || line > 3 || index < 0)
        throw std::out_of_range("no such border junction");
    return m_middlePositions[static_cast<std::size_t>(line)].at(static_cast<std::size_t>(index));
}

int QmBorderInfoAdjacent::getMiddleSize(BICELLADJACENTMIDDLE list) const
{
    if (list < 0 || list > 11)
        return 0;
    // An inward list has the junctions of the outward list of its edge.
    const int stored = list < 8 ? list : list - 4;
    return static_cast<int>(m_middleLists[static_cast<std::size_t>(stored)].size());
}

const QmBorderInfo* QmBorderInfoAdjacent::entryAt(BICELLADJACENTMIDDLE list, int position, bool* isCorner) const
{
    const int size = getMiddleSize(list);
    if (list < 0 || list > 11 || position < -1 || position > size)
        throw std::out_of_range("no such border list entry");
    const bool corner = position == -1 || position == size;
    if (isCorner)
        *isCorner = corner;
    if (corner) {
        const ListEnds& ends = s_listEnds[list];
        return &m_infos[position == -1 ? ends.before : ends.after];
    }
    if (list >= 8)
        return nullptr;
    return &m_middleLists[static_cast<std::size_t>(list)][static_cast<std::size_t>(position)];
}

ZuLength QmBorderInfoAdjacent::getWidth(BICELLADJACENTMIDDLE list, int position) const
{
    const QmBorderInfo* entry = entryAt(list, position);
    return entry ? entry->getWidth(false) : ZuLength(0.0f);
}

ZuName QmBorderInfoAdjacent::getStyle(BICELLADJACENTMIDDLE list, int position) const
{
    const QmBorderInfo* entry = entryAt(list, position);
    return entry ? entry->getStyle(false) : ZuName();
}

bool QmBorderInfoAdjacent::isVisible(BICELLADJACENTMIDDLE list, int position) const
{
    bool corner = false;
    const QmBorderInfo* entry = entryAt(list, position, &corner);
    if (!entry)
        return false;
    if (corner)
        return m_visibleMask & (std::uint32_t(1) << (entry - m_infos.data()));
    return entry->isVisible();
}

int QmBorderInfoAdjacent::cmpWidthStyle(BICELLADJACENTMIDDLE list1, int position1, BICELLADJACENTMIDDLE list2,
                                        int position2) const
{
    if (const int result =
            QmBorder::compareBorderPrecedenceByWidthStyle(getWidth(list1, position1), getStyle(list1, position1),
                                                          getWidth(list2, position2), getStyle(list2, position2)))
        return result;
    return list1 < list2 ? 1 : list1 > list2 ? -1 : 0;
}

std::uint32_t QmBorderInfoAdjacent::getVisibleBit(BICELLADJACENT corner, int junction) const
{
    // The three borders of a junction that stand where the corner's arms would: along the edge on the corner's
    // outer side, away from the cell, and into it.
    struct Arm
    {
        int bit;
        BICELLADJACENTMIDDLE list;
        int shift; // from the junction to the entry's position
    };
    struct Junction
    {
        BICELLADJACENT corner;
        Arm arms[3];
    };
    static constexpr Junction junctions[] = {
        {TopLeftLeft, {{0, TopLine, -1}, {8, TopOutward, -1}, {9, TopInward, -1}}},
        {TopRightRight, {{3, TopLine, 1}, {12, TopOutward, 0}, {13, TopInward, 0}}},
        {BottomLeftLeft, {{4, BottomLine, -1}, {11, BottomOutward, -1}, {10, BottomInward, -1}}},
        {BottomRightRight, {{7, BottomLine, 1}, {15, BottomOutward, 0}, {14, BottomInward, 0}}},
        {TopLeftUp, {{8, LeftLine, -1}, {0, LeftOutward, -1}, {1, LeftInward, -1}}},
        {BottomLeftDown, {{11, LeftLine, 1}, {4, LeftOutward, 0}, {5, LeftInward, 0}}},
        {TopRightUp, {{12, RightLine, -1}, {3, RightOutward, -1}, {2, RightInward, -1}}},
        {BottomRightDown, {{15, RightLine, 1}, {7, RightOutward, 0}, {6, RightInward, 0}}},
    };
    for (const Junction& entry : junctions) {
        if (entry.corner != corner)
            continue;
        std::uint32_t bits = 0;
        for (const Arm& arm : entry.arms) {
            // A junction past the ends of a list has no border there.
            const int position = junction + arm.shift;
            if (position >= -1 && position <= getMiddleSize(arm.list) && isVisible(arm.list, position))
                bits |= std::uint32_t(1) << arm.bit;
        }
        return bits;
    }
    return 0;
}

} // namespace GyrEngine
