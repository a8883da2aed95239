// TableCellImpl: the cell part of an fo:table-cell and of the CSS table-cell model. It holds the cell's place in the
// grid (first row and column, spans), the border and padding its properties give, the widths that automatic layout
// measured, the state of aligning its first line on a string, and the collapsed-border resolution of its area's
// sides against its neighbours.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "tables/BorderPadding.h"

#include <cstdint>
#include <limits>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrEngine {

class FObject;
class FlowReferenceArea;
class TableCellArea;

class TableCellImpl
{
public:
    // What column-width measurement keeps of the cell (lengths in points, border and padding share included).
    struct Widths
    {
        float minWidth = 0.0f;
        float maxWidth = 0.0f;
        // The largest block-progression amount the content reached in the minimum pass; within the tolerance of 0
        // the cell is not measured yet.
        float contentAmount = 0.0f;
        // The widths came from the cell's own inline-progression dimension.
        bool widthFromDimension = false;
        // The room across the table that content turned across it ran its lines along when the cell was measured;
        // NaN when nothing in the cell depended on it.
        float measuredRoom = std::numeric_limits<float>::quiet_NaN();
        // How long the longest of those lines came out; NaN as above.
        float turnedLineLength = std::numeric_limits<float>::quiet_NaN();
    };

    // Aligning the first line on a string (text-align with a string value).
    struct StringAlign
    {
        // From the start of the line's content to the alignment string, and from there to the content's end.
        float leadingWidth = 0.0f;
        float trailingWidth = 0.0f;
        // The largest of those among the cells aligned together with this one.
        float columnLeadingWidth = 0.0f;
        float columnTrailingWidth = 0.0f;
        // Where the aligned block stands: start, center or end.
        ZuName alignSide;
    };

    // --- Hooks of the owning class.
    void beforeFormatting(FObject* fo) {}
    void startFormatting(FObject* fo);
    void endFormatting(FObject* fo);
    // Takes the cell's own border and padding record from its computed properties (property refinement does).
    void readBorderPadding(const FObject* fo);
    // Takes the record that reading a cell whose refinement this one was given left (FObject::refineSharing).
    void takeBorderPadding(const BorderPadding& record);

    // No formatting-object child, or the cell or its column is not visible.
    bool isEmptyCell(FObject* fo);
    // Aligns the cell's first line on its alignment string.
    void processTextAlignStr(FObject* fo, FlowReferenceArea* cellArea);
    // The table that holds the cell. Border resolution and the grid ask it a few dozen times a cell: the answer is
    // kept while the cell keeps its parent and no subtree moved.
    FObject* getFOTable(const FObject* fo) const;

    // --- Collapsed borders.
    // The name that ranks a border's owner where width and style tie: its element name; a CSS element's table
    // display kind. A cell keeps the name from its first comparison until it is refined again.
    static ZuName rankingName(const FObject* fo);
    // Compares a's border on `sideA` with b's on `sideB`: 1 a wins, -1 b wins, 0 equal, -2 both absent. `testA` and
    // `testB` count a border discarded at a break as absent.
    static int compareBorderPrecedence(FObject* a, QmSide sideA, FObject* b, QmSide sideB, bool precedenceMode,
                                       bool testA, bool testB);
    // The column element whose border applies to a cell side.
    static FObject* getFOTableColumnWithBorder(FObject* table, int column, int span, QmSide side, bool precedenceMode);
    // Writes a winning border into one side of a cell area.
    static void overrideBorder(FObject* winner, QmSide winnerSide, TableCellArea* area, QmSideEnum areaSide,
                               BorderPadding::Overridden mode);
    // Resolves every side of the cell's area against its neighbours.
    void resolveBorderConflict(FObject* fo, TableCellArea* area);

    // Adjacency in the grid; `row` and `clip` are row numbers, 0 for none.
    bool isTableEdge(const FObject* fo, QmSide side) const;
    bool isTableRowGroupEdge(const FObject* fo, QmSide side) const;
    // The next neighbour across a side after the neighbour `after` (null: the first).
    FObject* getAdjacentFOTableCell(const FObject* fo, QmSide side, const TableCellImpl* after, int row,
                                    int clip) const;
    bool isPartialAdjacent(const FObject* fo, QmSide side, const FObject* other, int clip) const;
    // The first neighbour across a side, or null where a slot across it shows no cell (empty, or a hidden cell).
    FObject* getFirstAdjacentUnlessEmpty(const FObject* fo, QmSide side, int row, int clip) const;
    bool hasPartialAdjacent(const FObject* fo, QmSide side, int row, int clip) const;
    bool hasLargeAdjacent(const FObject* fo, QmSide side, int row, int clip) const;
    bool hasMixedAdjacentBorder(const FObject* fo, QmSide side, int row, int clip) const;

    // --- State.
    int getColumnNumber() const { return m_columnNumber; }
    int getRowNumber() const { return m_rowNumber; }
    int getColumnSpan() const { return m_columnSpan; }
    int getRowSpan() const { return m_rowSpan; }
    // Each setter of the cell's place and visibility moves the count of border inputs (TableBorderInputs.h).
    void setColumnNumber(int column);
    void setRowNumber(int row);
    void setColumnSpan(int span);
    void setRowSpan(int span);
    // The last row the cell covers.
    int getLastRowNumber() const { return m_rowNumber + m_rowSpan - 1; }
    BorderPadding& borderPadding() { return m_borderPadding; }
    const BorderPadding& borderPadding() const { return m_borderPadding; }
    Widths& widths() { return m_widths; }
    const Widths& widths() const { return m_widths; }
    StringAlign& stringAlign() { return m_stringAlign; }
    const StringAlign& stringAlign() const { return m_stringAlign; }
    // isEmptyCell's cached answer: -1 not known yet, 0 not empty, 1 empty.
    int getEmptyState() const { return m_emptyState; }
    void setEmptyState(int state) { m_emptyState = state; }
    bool areOccupantsRegistered() const { return m_occupantsRegistered; }
    void setOccupantsRegistered(bool on) { m_occupantsRegistered = on; }
    // Raised each time the grid places the cell in a slot outside trial layout; its collision test reads it.
    bool isGridPlaced() const { return m_gridPlaced; }
    void setGridPlaced(bool on) { m_gridPlaced = on; }
    // The cell-visible mark: the cell's and its column's visibility are both `visible` (set by the grid).
    bool isCellVisible() const { return m_cellVisible; }
    void setCellVisible(bool on);

private:
    BorderPadding m_borderPadding;
    // rankingName as the first comparison since the last refinement read it; empty until then.
    mutable ZuName m_rankingName;
    // getFOTable's answer, and the parent and count of subtree moves it holds for (a table found through a marker
    // is not kept). A parent made where the kept one had stood can hold the cell only once the cell is attached
    // again, which counts as a move.
    struct KeptTable
    {
        const ZuCommonNS::ZuNode* parent = nullptr;
        std::uint64_t moves = 0;
        FObject* table = nullptr;
    };
    mutable KeptTable m_keptTable;
    int m_columnNumber = 0;
    int m_rowNumber = 0;
    int m_columnSpan = 0;
    int m_rowSpan = 0;
    Widths m_widths;
    int m_emptyState = -1;
    StringAlign m_stringAlign;
    bool m_occupantsRegistered = false;
    bool m_gridPlaced = false;
    bool m_cellVisible = false;
};

} // namespace GyrEngine
