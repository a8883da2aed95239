// QmBorderInfoAdjacent: everything a renderer needs to draw one table cell's collapsed borders and their joints.
//
// In the collapsing model a cell's side is resolved against each neighbour separately, so the edge of a spanning
// cell can be made of stretches of different borders, and up to four borders meet at every corner. The picture
// holds the sixteen corner segments (BICELLADJACENT), the borders along each edge where several neighbours meet
// it (line lists) with the junctions between them (their positions, and the borders leaving them outwards), and a
// mask of the segments that show. Everything stored is physical (index 0 is the top-left corner). The picture is
// made on demand and not kept: the cells' part records it points into live only as long as the table's areas.
// A cell that separates its borders gets only its own four borders. The pictures of neighbouring cells read the
// same sides and neighbours: given one CellBorderReads, they read each once.
#pragma once

#include "traits/AdjacentCellInfoHelper.h"
#include "traits/CellBorderReads.h"
#include "traits/QmBorderInfo.h"

#include <array>
#include <cstdint>
#include <vector>

namespace GyrEngine {

class Area;
class QmBorder;

class QmBorderInfoAdjacent
{
public:
    // `border` is the cell's own border (its area's QmBorder), `area` the cell area. The cells' sides and
    // neighbours are read through `reads`, or afresh when none is given.
    QmBorderInfoAdjacent(const QmBorder* border, const Area* area, CellBorderReads* reads = nullptr);

    // --- Corner segments.
    const QmBorderInfo& getInfo(BICELLADJACENT segment) const { return m_infos[segment & 15]; }
    ZuLength getWidth(BICELLADJACENT segment) const { return getInfo(segment).getWidth(false); }
    // 1 when a is wider, -1 when b is, else 0.
    int cmpWidth(BICELLADJACENT a, BICELLADJACENT b) const;
    // By width and style; a tie goes to the lower segment number.
    int cmpWidthStyle(BICELLADJACENT a, BICELLADJACENT b) const;
    // Same style, equal known widths and equal colours.
    bool isSameStyle(BICELLADJACENT a, BICELLADJACENT b) const;
    // The bits (1 for a, 2 for b, 4 for c) of the visible segments among a, b and c, when all of those have the
    // style and colour of `reference`; 0 when one of them differs or the reference colour is not opaque.
    unsigned isSameStyleColor(const QmBorderInfo& reference, BICELLADJACENT a, BICELLADJACENT b,
                              BICELLADJACENT c) const;
    // Bit k set when segment k shows.
    std::uint32_t getVisibleMask() const { return m_visibleMask; }

    // --- Lists along the edges.
    // The stored list of a line or outward kind; inward kinds hold nothing.
    const std::vector<QmBorderInfo>& getMiddleAdjacent(BICELLADJACENTMIDDLE list) const;
    // The position of a line list's entry: the midline of the border that ends its grid unit, across the edge's
    // direction (x for the top and bottom lines, y for the left and right ones), in the table's frame. Throws
    // std::out_of_range outside the list.
    ZuLength getMiddlePosition(BICELLADJACENTMIDDLE line, int index) const;
    // The number of entries of a list; an inward list counts the junctions of its edge's outward list.
    int getMiddleSize(BICELLADJACENTMIDDLE list) const;
    // An entry of a list at positions -1 to its size: the corner segment before it at -1 and after it at the
    // size, the stored entry inside (nothing inside an inward list). Throws std::out_of_range outside that range.
    ZuLength getWidth(BICELLADJACENTMIDDLE list, int position) const;
    ZuName getStyle(BICELLADJACENTMIDDLE list, int position) const;
    bool isVisible(BICELLADJACENTMIDDLE list, int position) const;
    // Two entries by width and style; a tie goes to the lower list kind.
    int cmpWidthStyle(BICELLADJACENTMIDDLE list1, int position1, BICELLADJACENTMIDDLE list2, int position2) const;
    // The visibility of the borders meeting at junction `junction` of an edge, as bits laid out like the corner
    // segments of the corner `corner` stands for (one of the outside segments 0, 3, 4, 7, 8, 11, 12, 15); 0 for
    // any other segment. A border past the ends of a list counts as not visible.
    std::uint32_t getVisibleBit(BICELLADJACENT corner, int junction) const;

private:
    // One entry of a list at a position, or the corner segment it goes on with; null inside an inward list.
    const QmBorderInfo* entryAt(BICELLADJACENTMIDDLE list, int position, bool* isCorner = nullptr) const;
    void addEdge(CellBorderReads& read, const CellBorderReads::Cell& self, int edge, const QmBorderInfo& own);

    std::array<QmBorderInfo, 16> m_infos;
    std::uint32_t m_visibleMask = 0;
    std::array<std::vector<QmBorderInfo>, 8> m_middleLists;
    std::array<std::vector<ZuLength>, 4> m_middlePositions;
};

} // namespace GyrEngine
