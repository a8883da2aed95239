// Collapsed borders: where two cells meet, one border is drawn, the winner among the cells, rows, row groups,
// columns and the table that may set it. Each cell area's sides are resolved against all of them; the winner's
// style, colour and width go into the area's BorderPadding, with whether the cell draws the side itself, leaves it
// wholly to another object, or shares it along its length (a part record, one bit per row or column spanned).
//
// Every neighbour is found through the occupant grid and the row and column indexes of the table, so resolving a
// cell costs the same in row 20000 as in row 2.
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/SidePropertyNames.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"
#include "traits/QmBorder.h"
#include "traits/QmLengthConditional.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr std::array<ZuName, 5> sideBases{name::border_style, name::border_width, name::border_color,
                                          name::border_precedence, name::padding};

// The place of `base` in `sideBases`, or the list's size for a base of no side property named here. A switch, not
// a search of the list: border resolution names a property this way for every border of a row, column or table
// it weighs.
constexpr std::size_t sideBaseIndex(ZuName base)
{
    switch (base) {
    case name::border_style:
        return 0;
    case name::border_width:
        return 1;
    case name::border_color:
        return 2;
    case name::border_precedence:
        return 3;
    case name::padding:
        return 4;
    default:
        return sideBases.size();
    }
}

constexpr bool sideBaseIndexFollowsTheList()
{
    for (std::size_t b = 0; b < sideBases.size(); ++b)
        if (sideBaseIndex(sideBases[b]) != b)
            return false;
    return true;
}
static_assert(sideBaseIndexFollowsTheList(), "sideBaseIndex answers each base's place in sideBases");

} // namespace

FPName sidePropertyName(QmSide side, ZuName base)
{
    static const auto names = [] {
        std::array<std::array<FPName, 4>, sideBases.size()> table;
        for (std::size_t b = 0; b < sideBases.size(); ++b)
            for (int s = QmSide_before; s <= QmSide_end; ++s)
                table[b][static_cast<std::size_t>(s)] =
                    FPName(QmSide(static_cast<QmSideEnum>(s)).concatName(sideBases[b]));
        return table;
    }();
    const std::size_t b = sideBaseIndex(base);
    const int s = side.getIndex();
    if (s < QmSide_before || s > QmSide_end || b == sideBases.size())
        return FPName(side.concatName(base));
    return names[b][static_cast<std::size_t>(s)];
}

namespace {

QmSideEnum sideIndex(QmSide side)
{
    return static_cast<QmSideEnum>(side.getIndex() & 3);
}

ZuValue sideProperty(const FObject* fo, QmSide side, ZuName base)
{
    return fo->getComputedProperty(sidePropertyName(side, base));
}

// A border discarded at a break (the width's conditionality, discard unless it says retain).
bool isDiscarded(const FObject* fo, QmSide side)
{
    return QmLengthConditional(sideProperty(fo, side, name::border_width), true).discard;
}

bool isBorderStyleKeyword(ZuName style)
{
    return style == name::none || QmBorder::getBorderPrecedenceByStyle(style) > 0;
}

ZuName borderStyleOf(const FObject* fo, QmSide side)
{
    if (const TableCellImpl* cell = fo->getTableCellImpl())
        return cell->borderPadding().getBorderStyle(sideIndex(side));
    const ZuName style = sideProperty(fo, side, name::border_style).getNameValue();
    return isBorderStyleKeyword(style) ? style : ZuName();
}

ZuLength computedWidth(const FObject* fo, QmSide side)
{
    return QmLengthConditional(sideProperty(fo, side, name::border_width), true).length;
}

ZuLength borderWidthOf(const FObject* fo, QmSide side)
{
    if (const TableCellImpl* cell = fo->getTableCellImpl())
        return cell->borderPadding().getOwnBorderWidth(sideIndex(side));
    return computedWidth(fo, side);
}

// A border's `border-precedence`: `force`, which outranks every integer, counts as the largest one.
struct Precedence
{
    bool force = false;
    int value = 0;

    friend bool operator==(const Precedence& a, const Precedence& b) = default;
};

Precedence borderPrecedenceOf(const FObject* fo, QmSide side)
{
    const ZuValue value = sideProperty(fo, side, name::border_precedence);
    if (value.getNameValue() == name::force)
        return {true, INT_MAX};
    return {false, value.getIntegerValue()};
}

// The row group of a row: its parent, past the marker that holds a retrieved row and the retrieve-table-marker
// that holds that marker.
FObject* getTableRowGroup(FObject* row)
{
    FObject* group = row->getParentFO();
    bool inMarker = false;
    while (group) {
        if (group->getFOName() == name::marker)
            inMarker = true;
        else if (inMarker && group->getFOName() == name::retrieve_table_marker)
            inMarker = false;
        else
            break;
        group = group->getParentFO();
    }
    return group;
}

// The row group of a row area's object: a row's group, or the object itself when it is a group holding cells.
FObject* rowGroupOf(FObject* rowFO)
{
    if (!rowFO)
        return nullptr;
    return rowFO->getTableRowImpl() ? getTableRowGroup(rowFO) : rowFO;
}

bool hasOwnBorder(const FObject* cellFO, QmSide side)
{
    const TableCellImpl* cell = cellFO ? cellFO->getTableCellImpl() : nullptr;
    return cell && cell->borderPadding().hasBorder(sideIndex(side));
}

// Whether a grid slot shows no cell, given its occupant: a hidden cell, or no cell in a row already counted (a row
// not counted yet may still bring one).
bool isCellEmptyOrHidden(const FObject* table, int row, const FObject* occupant)
{
    if (occupant) {
        const TableCellImpl* cell = occupant->getTableCellImpl();
        return !cell || !cell->isCellVisible();
    }
    const TableImpl* impl = table->getTableImpl();
    if (!impl || impl->isRowsComplete())
        return true;
    return row <= impl->getRowCount();
}

bool alongRows(QmSide side)
{
    return side.getIndex() == QmSide_start || side.getIndex() == QmSide_end;
}

// The cell's own border on each side as its area shows it when it keeps the side: a conditional width is dropped
// where the area continues an earlier piece (before) or goes on in a later one (after). An earlier resolution may
// have written a neighbour's border there, which a resolution that the cell wins must not leave standing.
void takeOwnBorders(const TableCellImpl& cell, const FObject& fo, TableCellArea& area)
{
    const BorderPadding& own = cell.borderPadding();
    for (QmSideEnum side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end}) {
        const bool cut = (side == QmSide_before && area.hasFlag(AreaFlag::HasPrevious)) ||
                         (side == QmSide_after && area.hasFlag(AreaFlag::HasNext));
        ZuLength width = own.getOwnBorderWidth(side);
        if (cut &&
            QmLengthConditional(fo.getComputedProperty(FPName(QmSide(side).concatName(name::border_width))), true)
                .discard)
            width = 0.0f;
        area.borderPadding().setBorder(side, own.getBorderStyle(side), own.getBorderColor(side), width);
    }
}

// The border that wins one side of a cell so far: its owner (null when none is drawn), the side it was compared on
// and whether its conditionality counts at a break.
struct Winner
{
    FObject* fo = nullptr;
    QmSide side;
    bool test = false;
};

// One side's resolution: the winner and, when neighbours share the side, the part record to store.
struct SideResult
{
    Winner winner;
    std::vector<bool> parts;
    bool storeParts = false;
};

class CellResolver
{
public:
    CellResolver(TableCellImpl& cell, FObject* fo, TableCellArea* area, TableRowArea* row, TableArea* tableArea,
                 FObject* tableFO, TableImpl& table)
        : m_cell(cell), m_fo(fo), m_area(area), m_row(row), m_tableArea(tableArea), m_tableFO(tableFO), m_table(table)
    {
        FObject* rowFO = row->getGeneratedByNode();
        if (rowFO && rowFO->getTableRowImpl()) {
            m_rowObject = rowFO;
            m_rowGroup = rowGroupOf(rowFO);
        } else {
            m_rowGroup = rowFO;
        }
        m_precedence = table.isCollapseWithPrecedence();
        const TableRowArea* firstBody = tableArea->getTableBodyRowArea();
        m_firstBodyRow = firstBody ? firstBody->getTableRowNumber() : 0;
        m_c = cell.getColumnNumber();
        m_r = cell.getRowNumber();
        m_cs = std::max(1, cell.getColumnSpan());
        m_rs = std::max(1, cell.getRowSpan());
    }

    void resolveStart() { resolveInline(QmSide(QmSide_start)); }
    void resolveEnd() { resolveInline(QmSide(QmSide_end)); }
    void resolveBefore();
    void resolveAfter();

private:
    Winner own(QmSide side, bool test) const { return Winner{m_fo, side, test}; }

    bool isOwn(const Winner& winner, QmSide side) const
    {
        return winner.fo == m_fo && winner.side.getIndex() == side.getIndex();
    }

    int compare(const Winner& winner, FObject* candidate, QmSide side, bool test) const
    {
        return TableCellImpl::compareBorderPrecedence(winner.fo, winner.side, candidate, side, m_precedence,
                                                      winner.test, test);
    }

    // Compares a candidate with the winner: -2 leaves no winner, -1 hands it over.
    void challenge(Winner& winner, FObject* candidate, QmSide side, bool test) const
    {
        const int result = compare(winner, candidate, side, test);
        if (result == -2)
            winner = Winner{nullptr, side, test};
        else if (result == -1)
            winner = Winner{candidate, side, test};
    }

    // The table's own border on an outer edge: unless it ties, the table area gives that edge to the cells.
    void challengeTable(Winner& winner, QmSide side, bool test, bool noWinnerOnAbsent) const
    {
        const int result = compare(winner, m_tableFO, side, test);
        if (result != 0)
            m_tableArea->setBorderOverridden(side, true);
        if (result == -1)
            winner = Winner{m_tableFO, side, test};
        else if (result == -2 && noWinnerOnAbsent)
            winner = Winner{nullptr, side, test};
    }

    void resolveInline(QmSide side);
    void resolveBottomEdge(Winner& winner);
    // What stands below the cell's last row in this piece: a row whose cells and group meet the cell's after side,
    // the table's after edge, or nothing (the cell goes on in a later piece).
    struct RowBelow
    {
        enum class Edge
        {
            Neighbours,
            TableEdge,
            None,
        };
        int number = 0;               // the row number below
        TableRowArea* area = nullptr; // its area, or the cell's last row's when no other stands below
        bool crossing = false;        // of another group than the cell's row (a footer after the body)
        bool spanGap = false;         // rows of the cell were left out of this piece
        Edge edge = Edge::Neighbours;
    };
    RowBelow rowBelow(int lastRow, TableRowArea* lastRowArea, bool continues, bool continuedHeader) const;
    std::pair<FObject*, bool> cellBelow(const RowBelow& below) const;
    void challengeRowBelow(Winner& winner, const RowBelow& below, FObject* first) const;
    // The after side of a cell that goes on in a later piece is written over whoever won it.
    void writeAfter(const SideResult& result) const;
    // The walk along a side shared by neighbours whose borders differ.
    void partWalk(SideResult& result, QmSide side, FObject* first, QmSide facing, int row, bool neighbourTest,
                  bool tieToNeighbour) const;
    void write(const SideResult& result, QmSide side) const;

    TableCellImpl& m_cell;
    FObject* m_fo;
    TableCellArea* m_area;
    TableRowArea* m_row;
    TableArea* m_tableArea;
    FObject* m_tableFO;
    TableImpl& m_table;
    FObject* m_rowObject = nullptr;
    FObject* m_rowGroup = nullptr;
    bool m_precedence = false;
    int m_firstBodyRow = 0;
    int m_c = 1, m_r = 1, m_cs = 1, m_rs = 1;
};

void CellResolver::partWalk(SideResult& result, QmSide side, FObject* first, QmSide facing, int row, bool neighbourTest,
                            bool tieToNeighbour) const
{
    const Winner winner = result.winner;
    if (!winner.fo)
        return;
    const bool rows = alongRows(side);
    const int span = rows ? m_rs : m_cs;
    const int lastRow = m_r + m_rs - 1;
    const int lastColumn = m_c + m_cs - 1;
    ZuLength partialWidth = computedWidth(winner.fo, winner.side);
    int covered = 0;
    int overridden = 0;
    std::vector<bool> parts;
    for (FObject* neighbour = first; neighbour;) {
        const TableCellImpl* other = neighbour->getTableCellImpl();
        if (!other)
            break;
        int share;
        if (rows) {
            share = other->getRowSpan() - std::max(0, other->getLastRowNumber() - lastRow);
            if (covered == 0 && share > 1)
                share -= std::max(0, m_r - other->getRowNumber());
        } else {
            const int otherLast = other->getColumnNumber() + other->getColumnSpan() - 1;
            share = other->getColumnSpan() - (otherLast > lastColumn ? 1 : 0);
            if (covered == 0 && share > 1)
                share -= std::max(0, m_c - other->getColumnNumber());
        }
        share = std::max(share, 0);
        const int compared = compare(winner, neighbour, facing, neighbourTest);
        const bool wins = compared == -1 || (tieToNeighbour && compared == 0 && hasOwnBorder(neighbour, facing));
        if (wins) {
            overridden += share;
            partialWidth = std::max(partialWidth, computedWidth(neighbour, facing));
        }
        parts.insert(parts.end(), static_cast<std::size_t>(share), wins);
        covered += share;
        if (covered >= span || share == 0)
            break;
        neighbour = m_cell.getAdjacentFOTableCell(m_fo, side, other, row, m_firstBodyRow);
    }
    m_area->borderPadding().setPartialWidth(sideIndex(side), partialWidth);
    if (overridden >= span) {
        result.winner = Winner{first, facing, neighbourTest};
        return;
    }
    if (overridden > 0 || m_tableArea->getBorderConnectionForm() == name::wedge) {
        result.parts = std::move(parts);
        result.storeParts = true;
    }
}

void CellResolver::write(const SideResult& result, QmSide side) const
{
    if (!isOwn(result.winner, side))
        TableCellImpl::overrideBorder(result.winner.fo, result.winner.side, m_area, sideIndex(side),
                                      BorderPadding::Overridden::WhollyOverridden);
    else if (result.storeParts)
        m_area->borderPadding().setOverridden(sideIndex(side), result.parts);
}

void CellResolver::resolveInline(QmSide side)
{
    const bool start = side.getIndex() == QmSide_start;
    const QmSide facing = side.toOpposite();
    SideResult result{own(side, false), {}, false};
    Winner& winner = result.winner;

    if (FObject* column = TableCellImpl::getFOTableColumnWithBorder(m_tableFO, m_c, m_cs, side, m_precedence))
        if (compare(winner, column, side, false) == -1)
            winner = Winner{column, side, false};

    const bool edge = start ? m_c < 2 : m_c + m_cs > m_table.getColumnCount();
    if (edge) {
        if (m_rowObject && compare(winner, m_rowObject, side, false) == -1)
            winner = Winner{m_rowObject, side, false};
        if (m_rowGroup && compare(winner, m_rowGroup, side, false) == -1)
            winner = Winner{m_rowGroup, side, false};
        challengeTable(winner, side, false, false);
    } else {
        FObject* first = m_cell.getFirstAdjacentUnlessEmpty(m_fo, side, 0, m_firstBodyRow);
        if (first) {
            if (m_cell.isPartialAdjacent(m_fo, side, first, m_firstBodyRow) &&
                m_cell.hasMixedAdjacentBorder(m_fo, side, 0, m_firstBodyRow)) {
                partWalk(result, side, first, facing, 0, false, start);
            } else {
                // A tie on the start side goes to the neighbour before the cell, one on the end side stays here.
                const int compared = compare(winner, first, facing, false);
                if (compared == -1 || (start && compared == 0 && hasOwnBorder(first, facing)))
                    winner = Winner{first, facing, false};
            }
        }
        const int beside = start ? m_c - 1 : m_c + m_cs;
        if (FObject* column = TableCellImpl::getFOTableColumnWithBorder(m_tableFO, beside, 1, facing, m_precedence))
            if (compare(winner, column, facing, false) == -1)
                winner = Winner{column, facing, false};
    }
    write(result, side);
}

void CellResolver::resolveBefore()
{
    const QmSide side(QmSide_before);
    const QmSide facing(QmSide_after);
    SideResult result{own(side, m_area->hasFlag(AreaFlag::HasPrevious)), {}, false};
    Winner& winner = result.winner;

    TableRowArea* previous = m_row->getPreviousTableRowArea();
    if (previous && !m_row->getFragmentId().isEmpty() && m_row->isTableHeader() && !previous->isTableHeader())
        previous = nullptr;
    FObject* previousObject = previous ? previous->getGeneratedByNode() : nullptr;
    FObject* previousGroup = rowGroupOf(previousObject);
    if (previousGroup == m_rowGroup)
        previousGroup = nullptr;

    if (m_rowObject)
        challenge(winner, m_rowObject, side, m_row->hasFlag(AreaFlag::HasPrevious));
    if (m_rowGroup &&
        (m_cell.isTableRowGroupEdge(m_fo, side) || (m_row->isTableBody() && (!previous || !previous->isTableBody()))))
        challenge(winner, m_rowGroup, side,
                  m_row->isTableBody() ? m_tableArea->hasFlag(AreaFlag::HasPrevious)
                                       : m_area->hasFlag(AreaFlag::HasPrevious));

    const TableRowArea* firstRow = m_tableArea->getFirstTableRowArea();
    const bool topEdge =
        m_table.isFirstRowNumber(m_tableFO, m_r) ||
        (m_row->isTableBody() &&
         (m_row == firstRow || (!m_tableArea->isBodyFooterOrdered() && m_row == m_tableArea->getTableBodyRowArea() &&
                                firstRow && firstRow->isTableFooter()))) ||
        (m_table.isRetrieveTableMarker() && m_row->isTableHeader() && !m_row->getPreviousSiblingArea());

    if (topEdge) {
        const bool test = m_tableArea->hasFlag(AreaFlag::HasPrevious) && !(!previous && m_row->isTableHeader());
        challenge(winner, TableCellImpl::getFOTableColumnWithBorder(m_tableFO, m_c, m_cs, side, m_precedence), side,
                  test);
        challengeTable(winner, side, test, true);
    } else if (previous) {
        const int previousNumber = previous->getTableRowNumber();
        const bool crossing = previous->getRowGroupType() != m_row->getRowGroupType() &&
                              (previous->isTableBody() || m_row->isTableBody());
        if (crossing || (!m_area->hasFlag(AreaFlag::HasPrevious) && !m_row->isTableFooter())) {
            const TableCellArea* above = m_tableArea->getOccupantTableCellArea(previousNumber, m_c);
            FObject* first = m_cell.getFirstAdjacentUnlessEmpty(m_fo, side, previousNumber, m_firstBodyRow);
            const TableCellImpl* firstCell = first ? first->getTableCellImpl() : nullptr;
            if (firstCell && firstCell->getRowNumber() <= previousNumber) {
                const bool test = crossing && previous->isTableBody() && above && above->hasFlag(AreaFlag::HasNext);
                if (m_cell.isPartialAdjacent(m_fo, side, first, m_firstBodyRow) &&
                    m_cell.hasMixedAdjacentBorder(m_fo, side, previousNumber, m_firstBodyRow)) {
                    partWalk(result, side, first, facing, previousNumber, test, true);
                } else {
                    const int compared = compare(winner, first, facing, test);
                    if (compared == -2)
                        winner = Winner{nullptr, facing, test};
                    else if (compared == -1 ||
                             (compared == 0 && !(hasOwnBorder(m_fo, side) && !hasOwnBorder(first, facing))))
                        winner = Winner{first, facing, test};
                }
            }
            if (previousObject) {
                const bool test = crossing && previous->isTableBody() && previous->hasFlag(AreaFlag::HasNext);
                const int compared = compare(winner, previousObject, facing, test);
                if (compared == -2) {
                    winner = Winner{nullptr, facing, test};
                } else if (compared == -1 &&
                           ((isOwn(winner, side) && !hasOwnBorder(m_fo, side)) || !above ||
                            above->getGeneratedByNode() == winner.fo || above->getParentArea() == previous)) {
                    winner = Winner{previousObject, facing, test};
                }
            }
            if (previousGroup) {
                if (crossing)
                    challenge(winner, previousGroup, facing,
                              previous->isTableBody() && (previous->hasFlag(AreaFlag::HasNext) ||
                                                          (previousObject && previousObject->getNextSiblingFO())));
                else if (m_cell.isTableRowGroupEdge(m_fo, side))
                    challenge(winner, previousGroup, facing, false);
            }
        }
    }
    write(result, side);
}

void CellResolver::resolveBottomEdge(Winner& winner)
{
    const QmSide side(QmSide_after);
    // The table's border is cut where the piece goes on, but not under a repeated footer, which ends the piece as a
    // repeated header begins the next.
    const bool test = m_tableArea->hasFlag(AreaFlag::HasNext) && !m_row->isTableFooter();
    challenge(winner, TableCellImpl::getFOTableColumnWithBorder(m_tableFO, m_c, m_cs, side, m_precedence), side, test);
    challengeTable(winner, side, test, true);
}

void CellResolver::resolveAfter()
{
    const QmSide side(QmSide_after);
    const QmSide facing(QmSide_before);
    const bool continues = m_area->hasFlag(AreaFlag::HasNext);
    SideResult result{own(side, continues), {}, false};
    Winner& winner = result.winner;

    const int lastRow = m_r + m_rs - 1;
    FObject* lastRowObject = m_rs == 1 ? m_rowObject : m_table.getFOTableRow(m_tableFO, lastRow);
    TableRowArea* lastRowArea = m_rs == 1 ? m_row : m_tableArea->getTableRowArea(lastRow);
    if (lastRowObject)
        challenge(winner, lastRowObject, side, lastRowArea && lastRowArea->hasFlag(AreaFlag::HasNext));
    if (m_rowGroup && m_cell.isTableRowGroupEdge(m_fo, side))
        challenge(winner, m_rowGroup, side, continues);

    const bool bottomEdge = m_table.isLastRowNumber(m_tableFO, lastRow) ||
                            (m_table.isRetrieveTableMarker() && m_row->isTableFooter() && m_rowGroup &&
                             m_rowGroup->hasFlag(FOFlag::Formatted) && !m_row->getNextSiblingArea());
    if (bottomEdge) {
        resolveBottomEdge(winner);
        writeAfter(result);
        return;
    }

    const bool continuedHeader = m_row->isTableHeader() && m_tableArea->hasFlag(AreaFlag::HasPrevious);
    const RowBelow below = rowBelow(lastRow, lastRowArea, continues, continuedHeader);
    if (below.edge == RowBelow::Edge::TableEdge)
        resolveBottomEdge(winner);
    if (below.edge != RowBelow::Edge::Neighbours) {
        writeAfter(result);
        return;
    }

    const auto [first, test] = cellBelow(below);
    if (first) {
        if (m_cell.isPartialAdjacent(m_fo, side, first, m_firstBodyRow) &&
            m_cell.hasMixedAdjacentBorder(m_fo, side, below.number, m_firstBodyRow)) {
            partWalk(result, side, first, facing, below.number, test, false);
        } else if (below.spanGap && !continuedHeader && (!m_row->isTableBody() || continues)) {
            // Rows of the cell were left out of this piece: the border below is the neighbour's, as the cell's.
            TableCellImpl::overrideBorder(first, facing, m_area, sideIndex(side),
                                          BorderPadding::Overridden::NotOverridden);
            return;
        } else {
            challenge(winner, first, facing, test);
        }
    }
    challengeRowBelow(winner, below, first);
    writeAfter(result);
}

CellResolver::RowBelow CellResolver::rowBelow(int lastRow, TableRowArea* lastRowArea, bool continues,
                                              bool continuedHeader) const
{
    RowBelow below{m_table.advanceRowNumber(m_tableFO, m_r, m_rs), lastRowArea};
    const FContext* context = m_fo->getFContext();
    if (!context || !context->m_duplicateId.isEmpty() || context->m_repeatingHeaderFooter ||
        !(m_tableArea->hasFlag(AreaFlag::HasNext) || continuedHeader)) {
        if (continues)
            below.edge = RowBelow::Edge::None;
        return below;
    }
    // In a piece that continues, the row laid out next may be of another group (a footer after the body).
    int passed = 0;
    TableRowArea* found = nullptr;
    for (TableRowArea* walk = m_row; walk; walk = walk->getNextTableRowArea()) {
        const int number = walk->getTableRowNumber();
        if (number < m_r || number > lastRow) {
            found = walk;
            break;
        }
        ++passed;
    }
    if (found && found->getRowGroupType() != m_row->getRowGroupType()) {
        below.area = found;
        below.crossing = true;
        below.number = found->getTableRowNumber();
        below.spanGap = passed != m_rs;
    } else if (found || m_tableArea->hasFlag(AreaFlag::HasNext)) {
        if (found)
            below.area = found;
        const TableRowArea* last = m_tableArea->getLastTableRowArea();
        if ((last && last->getTableRowNumber() == lastRow) || continues)
            below.edge = RowBelow::Edge::TableEdge;
    } else if (continues) {
        below.edge = RowBelow::Edge::None;
    }
    return below;
}

// The cell below, and whether its border's conditionality counts: a body cell across a group change counts only
// where its own piece continues one before, and one that stands in no cell area of this piece is none.
std::pair<FObject*, bool> CellResolver::cellBelow(const RowBelow& below) const
{
    const QmSide side(QmSide_after);
    FObject* first = m_cell.getFirstAdjacentUnlessEmpty(m_fo, side, below.number, m_firstBodyRow);
    bool test = false;
    if (first && below.crossing && below.area && below.area->isTableBody()) {
        const TableCellArea* cellArea = m_tableArea->getOccupantTableCellArea(below.number, m_c);
        if (cellArea)
            test = cellArea->hasFlag(AreaFlag::HasPrevious);
        else
            first = nullptr;
    }
    return {first, test};
}

// The row below and its group, when it is another group than the cell's.
void CellResolver::challengeRowBelow(Winner& winner, const RowBelow& below, FObject* first) const
{
    const QmSide side(QmSide_after);
    const QmSide facing(QmSide_before);
    FObject* nextObject = nullptr;
    FObject* following = m_rowObject ? m_rowObject->getNextSiblingFO() : nullptr;
    if (m_rowObject && m_row->getTableRowNumber() + 1 == below.number && following)
        nextObject = following;
    else
        nextObject = m_table.getFOTableRow(m_tableFO, below.number);
    FObject* nextGroup = nullptr;
    if (nextObject)
        nextGroup = rowGroupOf(nextObject);
    else if (first)
        nextGroup = rowGroupOf(first->getParentFO());
    if (nextGroup == m_rowGroup)
        nextGroup = nullptr;

    const bool intoBody = below.crossing && below.area && below.area->isTableBody();
    if (nextObject)
        challenge(winner, nextObject, facing, intoBody && below.area->hasFlag(AreaFlag::HasPrevious));
    if (nextGroup) {
        if (below.crossing)
            challenge(winner, nextGroup, facing,
                      intoBody && (below.area->hasFlag(AreaFlag::HasPrevious) ||
                                   (nextObject && nextObject->getPreviousSiblingFO())));
        else if (m_cell.isTableRowGroupEdge(m_fo, side))
            challenge(winner, nextGroup, facing, false);
    }
}

void CellResolver::writeAfter(const SideResult& result) const
{
    const QmSide side(QmSide_after);
    if (isOwn(result.winner, side) && !m_area->hasFlag(AreaFlag::HasNext)) {
        if (result.storeParts)
            m_area->borderPadding().setOverridden(sideIndex(side), result.parts);
        return;
    }
    TableCellImpl::overrideBorder(result.winner.fo, result.winner.side, m_area, sideIndex(side),
                                  BorderPadding::Overridden::WhollyOverridden);
}

ZuName collapsedStyle(ZuName style, bool css)
{
    if (style == name::inset)
        return css ? ZuName(name::ridge) : ZuName(name::groove);
    if (style == name::outset)
        return css ? ZuName(name::groove) : ZuName(name::ridge);
    return style;
}

} // namespace

// --- Precedence.

// Every comparison that ties on width and style reads the ranks of both owners, and for a CSS element that is a read
// of its computed `display`: a cell, compared a dozen times each time its borders are resolved, keeps the name from
// its first comparison until its next refinement, which reads its border record afresh too.
ZuName TableCellImpl::rankingName(const FObject* fo)
{
    const TableCellImpl* cell = fo->getTableCellImpl();
    if (cell && !cell->m_rankingName.isEmpty())
        return cell->m_rankingName;
    ZuName ranking = fo->getFOName();
    if (fo->isCSS()) {
        const ZuName display = fo->getComputedProperty(fp::display).getNameValue();
        ranking = display == name::inline_table ? ZuName(name::table) : display;
    }
    if (cell)
        cell->m_rankingName = ranking;
    return ranking;
}

int TableCellImpl::compareBorderPrecedence(FObject* a, QmSide sideA, FObject* b, QmSide sideB, bool precedenceMode,
                                           bool testA, bool testB)
{
    const bool absentA = !a || (testA && isDiscarded(a, sideA));
    const bool absentB = !b || (testB && isDiscarded(b, sideB));
    if (absentB)
        return absentA ? -2 : 1;
    if (absentA)
        return -1;

    const ZuName styleA = borderStyleOf(a, sideA);
    const ZuName styleB = borderStyleOf(b, sideB);
    if (precedenceMode) {
        if (styleA != styleB) {
            if (styleB == name::none)
                return 1;
            if (styleA == name::none)
                return -1;
        }
        const Precedence precedenceA = borderPrecedenceOf(a, sideA);
        const Precedence precedenceB = borderPrecedenceOf(b, sideB);
        if (precedenceB.force && !precedenceA.force)
            return -1;
        if (precedenceA.value != precedenceB.value)
            return precedenceA.value > precedenceB.value ? 1 : -1;
    }
    // A `hidden` or `none` style decides without the widths, which a row, column or table reads from its properties.
    if (const int byStyle = QmBorder::compareBorderPrecedenceByHiddenNone(styleA, styleB))
        return byStyle;
    if (const int byWidth = QmBorder::compareBorderPrecedenceByWidthStyle(borderWidthOf(a, sideA), styleA,
                                                                          borderWidthOf(b, sideB), styleB))
        return byWidth;

    const bool specialA = a->hasFlag(FOFlag::BorderExtrasSpecified);
    const bool specialB = b->hasFlag(FOFlag::BorderExtrasSpecified);
    if (specialA != specialB)
        return specialA ? 1 : -1;
    const ZuName kindA = rankingName(a);
    const ZuName kindB = rankingName(b);
    if (kindA == kindB)
        return 0;
    const int rankA = QmBorder::getBorderPrecedenceByFOName(kindA);
    const int rankB = QmBorder::getBorderPrecedenceByFOName(kindB);
    return rankA == rankB ? 0 : rankA > rankB ? 1 : -1;
}

FObject* TableCellImpl::getFOTableColumnWithBorder(FObject* table, int column, int span, QmSide side,
                                                   bool precedenceMode)
{
    const TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl || column < 1)
        return nullptr;
    span = std::max(1, span);
    FObject* single = nullptr;
    FObject* spanning = nullptr;
    switch (side.getIndex()) {
    case QmSide_before:
    case QmSide_after:
        single = impl->getFOTableColumn(table, column, 1, false, false, false);
        spanning = impl->getFOTableColumn(table, column, span, false, false, true);
        break;
    case QmSide_start:
        single = impl->getFOTableColumn(table, column, 1, true, true, false);
        spanning = impl->getFOTableColumn(table, column, span, true, false, true);
        break;
    case QmSide_end:
        single = impl->getFOTableColumn(table, column + span - 1, 1, true, true, false);
        spanning = impl->getFOTableColumn(table, column, span, false, true, true);
        break;
    default:
        return nullptr;
    }
    if (!single || !spanning)
        return single ? single : spanning;
    // A cell of one column, or one whose span one column element covers, finds the same element twice: comparing
    // it with itself can only choose it.
    if (single == spanning)
        return single;
    switch (compareBorderPrecedence(single, side, spanning, side, precedenceMode, false, false)) {
    case -1:
        return spanning;
    case -2:
        return nullptr;
    default:
        return single;
    }
}

void TableCellImpl::overrideBorder(FObject* winner, QmSide winnerSide, TableCellArea* area, QmSideEnum areaSide,
                                   BorderPadding::Overridden mode)
{
    BorderPadding& record = area->borderPadding();
    if (!winner) {
        record.setBorder(areaSide, name::none, ZuColor::noColor(), 0.0f);
        record.setOverridden(areaSide, mode);
        return;
    }
    if (const TableCellImpl* cell = winner->getTableCellImpl()) {
        const BorderPadding& own = cell->borderPadding();
        const QmSideEnum side = sideIndex(winnerSide);
        record.setBorder(areaSide, own.getBorderStyle(side), own.getBorderColor(side), own.getBorderWidth(side));
    } else {
        record.setBorder(areaSide, borderStyleOf(winner, winnerSide),
                         sideProperty(winner, winnerSide, name::border_color).getColorValue(),
                         computedWidth(winner, winnerSide));
        if (winnerSide.getIndex() == areaSide)
            mode = BorderPadding::Overridden::NotOverridden;
    }
    area->setFlag(AreaFlag::Border);
    record.setOverridden(areaSide, mode);
}

// --- Resolution.

void TableCellImpl::resolveBorderConflict(FObject* fo, TableCellArea* area)
{
    if (!fo || !area)
        return;
    area->borderPadding().setOverridden(-1, BorderPadding::Overridden::NotOverridden);
    auto* row = zu_cast<TableRowArea>(area->getParentArea());
    auto* tableArea = row ? zu_cast<TableArea>(row->getTableArea()) : nullptr;
    FObject* tableFO = tableArea ? tableArea->getGeneratedByNode() : nullptr;
    TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!table || table->isSeparateBorders())
        return;
    takeOwnBorders(*this, *fo, *area);
    CellResolver resolver(*this, fo, area, row, tableArea, tableFO, *table);
    resolver.resolveStart();
    resolver.resolveEnd();
    resolver.resolveBefore();
    resolver.resolveAfter();
    table->modifyTableBorderStyle(area);
    area->noteBordersResolved();
}

// What a resolution read of the areas themselves: the row and table the cell stands in, and which of the three go
// on or continue. Every other change to them moves the count of border inputs.
TableCellArea::ResolvedBorders TableCellArea::bordersResolvedNow() const
{
    constexpr std::uint32_t continued = AreaFlag::HasPrevious | AreaFlag::HasNext;
    const Area* row = getParentArea();
    const Area* table = row ? row->getTableArea() : nullptr;
    std::uint32_t continuations = getFlags() & continued;
    if (row)
        continuations |= (row->getFlags() & continued) << 2;
    if (table)
        continuations |= (table->getFlags() & continued) << 4;
    return {borderinputs::current(), row, table, continuations};
}

void TableCellArea::noteBordersResolved()
{
    m_resolvedBorders = bordersResolvedNow();
}

bool TableCellArea::areBordersResolved() const
{
    if (m_resolvedBorders.count == 0)
        return false;
    const ResolvedBorders now = bordersResolvedNow();
    return now.count == m_resolvedBorders.count && now.row == m_resolvedBorders.row &&
           now.table == m_resolvedBorders.table && now.continuations == m_resolvedBorders.continuations;
}

void TableImpl::modifyTableBorderStyle(Area* area)
{
    if (!area || m_separateBorders)
        return;
    const FObject* fo = area->getGeneratedByNode();
    const bool css = fo && fo->isCSS();
    if (auto* cell = zu_cast<TableCellArea>(area)) {
        BorderPadding& record = cell->borderPadding();
        for (int side = QmSide_before; side <= QmSide_end; ++side) {
            const auto relative = static_cast<QmSideEnum>(side);
            record.setBorderStyle(side, collapsedStyle(record.getBorderStyle(relative), css));
        }
        return;
    }
    for (int side = QmSide_before; side <= QmSide_end; ++side) {
        const FPName style(QmSide(static_cast<QmSideEnum>(side)).concatName(name::border_style));
        const ZuName current = area->getTrait(style).getNameValue();
        const ZuName mapped = collapsedStyle(current, css);
        if (mapped != current)
            area->setTrait(style, ZuValue(mapped));
    }
}

// --- Adjacency in the grid.

namespace {

// Whether a side of a cell lies on the edge of its table, or with `ofRowGroup` of its row group.
bool liesOnEdge(const TableCellImpl& cell, const FObject* fo, QmSide side, bool ofRowGroup)
{
    const FObject* tableFO = cell.getFOTable(fo);
    const TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!table)
        return false;
    const int column = cell.getColumnNumber();
    const int lastColumn = column + cell.getColumnSpan() - 1;
    switch (side.getIndex()) {
    case QmSide_after:
        return ofRowGroup ? table->isLastRowNumberInRowGroup(tableFO, cell.getLastRowNumber())
                          : table->isLastRowNumber(tableFO, cell.getLastRowNumber());
    case QmSide_before:
        return ofRowGroup ? table->isFirstRowNumberInRowGroup(tableFO, cell.getRowNumber()) : cell.getRowNumber() < 2;
    case QmSide_end:
        return ofRowGroup ? lastColumn == table->getColumnCount() : lastColumn >= table->getColumnCount();
    case QmSide_start:
        return ofRowGroup ? column == 1 : column < 2;
    default:
        return false;
    }
}

} // namespace

bool TableCellImpl::isTableEdge(const FObject* fo, QmSide side) const
{
    return liesOnEdge(*this, fo, side, false);
}

bool TableCellImpl::isTableRowGroupEdge(const FObject* fo, QmSide side) const
{
    return liesOnEdge(*this, fo, side, true);
}

namespace {

// The row across a before or after side: `row` when given, else the row next to the cell's in layout order.
int adjacentRow(const TableImpl& table, const FObject* tableFO, const TableCellImpl& cell, QmSide side, int row)
{
    if (row)
        return row;
    return side.getIndex() == QmSide_after ? table.advanceRowNumber(tableFO, cell.getRowNumber(), cell.getRowSpan())
                                           : table.advanceRowNumber(tableFO, cell.getRowNumber(), -1);
}

// The first row of a start or end side that neighbours are looked for in: body rows of a later piece begin at
// `clip`.
int clippedRow(const TableImpl& table, int row, int clip)
{
    return clip && row >= table.getFirstBodyRow() ? std::max(row, clip) : row;
}

// The column across a start or end side; 0 when the cell lies on that edge of the table.
int adjacentColumn(const TableImpl& table, const TableCellImpl& cell, QmSide side)
{
    if (side.getIndex() == QmSide_start)
        return cell.getColumnNumber() < 2 ? 0 : cell.getColumnNumber() - 1;
    const int column = cell.getColumnNumber() + cell.getColumnSpan();
    return column > table.getColumnCount() ? 0 : column;
}

} // namespace

FObject* TableCellImpl::getAdjacentFOTableCell(const FObject* fo, QmSide side, const TableCellImpl* after, int row,
                                               int clip) const
{
    const FObject* tableFO = getFOTable(fo);
    const TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!table)
        return nullptr;
    if (!alongRows(side)) {
        if (side.getIndex() != QmSide_before && side.getIndex() != QmSide_after)
            return nullptr;
        const int across = adjacentRow(*table, tableFO, *this, side, row);
        if (across < 1)
            return nullptr;
        const int last = m_columnNumber + m_columnSpan - 1;
        for (int c = after ? after->m_columnNumber + after->m_columnSpan : m_columnNumber; c <= last; ++c)
            if (FObject* cell = TableImpl::getOccupantFOTableCell(tableFO, across, c))
                return cell;
        return nullptr;
    }
    const int column = adjacentColumn(*table, *this, side);
    if (column < 1)
        return nullptr;
    const int from = clippedRow(*table, after ? after->m_rowNumber + after->m_rowSpan : m_rowNumber, clip);
    for (int r = from; r <= getLastRowNumber(); ++r)
        if (FObject* cell = TableImpl::getOccupantFOTableCell(tableFO, r, column))
            return cell;
    return nullptr;
}

bool TableCellImpl::isPartialAdjacent(const FObject* fo, QmSide side, const FObject* other, int clip) const
{
    const TableCellImpl* neighbour = other ? other->getTableCellImpl() : nullptr;
    if (!neighbour)
        return false;
    if (!alongRows(side))
        return neighbour->m_columnNumber > m_columnNumber ||
               neighbour->m_columnNumber + neighbour->m_columnSpan < m_columnNumber + m_columnSpan;
    int first = m_rowNumber;
    int otherFirst = neighbour->m_rowNumber;
    const FObject* tableFO = getFOTable(fo);
    const TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (clip && table && m_rowNumber >= table->getFirstBodyRow()) {
        first = std::max(first, clip);
        otherFirst = std::max(otherFirst, clip);
    }
    return otherFirst > first || neighbour->getLastRowNumber() < getLastRowNumber();
}

FObject* TableCellImpl::getFirstAdjacentUnlessEmpty(const FObject* fo, QmSide side, int row, int clip) const
{
    const FObject* tableFO = getFOTable(fo);
    const TableImpl* table = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!table)
        return nullptr;
    // Each slot across the side is read once, for both questions: whether it shows no cell, and which cell comes
    // first.
    FObject* first = nullptr;
    auto emptyAt = [&](int r, int c) {
        FObject* occupant = TableImpl::getOccupantFOTableCell(tableFO, r, c);
        if (isCellEmptyOrHidden(tableFO, r, occupant))
            return true;
        if (!first && occupant)
            first = occupant;
        return false;
    };
    if (!alongRows(side)) {
        if (side.getIndex() != QmSide_before && side.getIndex() != QmSide_after)
            return nullptr;
        const int across = adjacentRow(*table, tableFO, *this, side, row);
        if (across < 1)
            return nullptr;
        for (int c = m_columnNumber; c < m_columnNumber + m_columnSpan; ++c)
            if (emptyAt(across, c))
                return nullptr;
        return first;
    }
    const int column = adjacentColumn(*table, *this, side);
    if (column < 1)
        return nullptr;
    for (int r = clippedRow(*table, m_rowNumber, clip); r <= getLastRowNumber(); ++r)
        if (emptyAt(r, column))
            return nullptr;
    return first;
}

bool TableCellImpl::hasPartialAdjacent(const FObject* fo, QmSide side, int row, int clip) const
{
    const FObject* first = getAdjacentFOTableCell(fo, side, nullptr, row, clip);
    return first && isPartialAdjacent(fo, side, first, clip);
}

bool TableCellImpl::hasLargeAdjacent(const FObject* fo, QmSide side, int row, int clip) const
{
    const QmSide opposite = side.toOpposite();
    for (const FObject* neighbour = getAdjacentFOTableCell(fo, side, nullptr, row, clip); neighbour;) {
        const TableCellImpl* cell = neighbour->getTableCellImpl();
        if (!cell)
            return false;
        if (cell->isPartialAdjacent(neighbour, opposite, fo, clip))
            return true;
        neighbour = getAdjacentFOTableCell(fo, side, cell, row, clip);
    }
    return false;
}

bool TableCellImpl::hasMixedAdjacentBorder(const FObject* fo, QmSide side, int row, int clip) const
{
    const FObject* first = getAdjacentFOTableCell(fo, side, nullptr, row, clip);
    if (!first || !isPartialAdjacent(fo, side, first, clip))
        return false;
    const QmSide opposite = side.toOpposite();
    const QmSideEnum facing = sideIndex(opposite);
    const TableCellImpl* reference = first->getTableCellImpl();
    const BorderPadding& ref = reference->borderPadding();
    const Precedence refPrecedence = borderPrecedenceOf(first, opposite);
    for (const TableCellImpl* previous = reference;;) {
        const FObject* next = getAdjacentFOTableCell(fo, side, previous, row, clip);
        const TableCellImpl* cell = next ? next->getTableCellImpl() : nullptr;
        if (!cell)
            return false;
        const BorderPadding& record = cell->borderPadding();
        if (record.getBorderStyle(facing) != ref.getBorderStyle(facing) ||
            !(record.getBorderWidth(facing) == ref.getBorderWidth(facing)) ||
            !(record.getBorderColor(facing) == ref.getBorderColor(facing)) ||
            borderPrecedenceOf(next, opposite) != refPrecedence)
            return true;
        previous = cell;
    }
}

} // namespace GyrEngine
