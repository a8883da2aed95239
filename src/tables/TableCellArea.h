// TableCellArea: the flow of one table cell, or of one piece of a cell split at a page or column end. Unlike other
// reference areas it carries its border, padding and background itself; its BorderPadding holds what the border
// model settled for each side (in the collapsing model, the winner of each shared border).
#pragma once

#include "areas/FlowReferenceArea.h"
#include "fotree/FObject.h"
#include "tables/BorderPadding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace GyrEngine {

class TableCellArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(TableCellArea, FlowReferenceArea, 0xD3D8ED96)
public:
    using FlowReferenceArea::FlowReferenceArea;

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    bool isFlowRootReferenceArea() const override { return true; }
    QmLengthRange getBPDimRange() const override;
    bool canHaveBorder() const override { return true; }
    bool canHavePadding() const override { return true; }
    bool canHaveBackground() const override { return true; }
    ZuLength getAmountLimit(Area* child) const override;
    void refinish() override;
    // Copies the whole BorderPadding; the repeated marker stays behind.
    ZuPtr<Area> clone(bool deep) const override;
    bool isBorderOverridden(QmSide side) const override;
    // What the cell's QmBorder answers for a side, read from the record with the side made relative once.
    QmBorder::SideBorder getBorderSide(QmSide side) const;
    bool isBorderSeparate() const override;
    // From the cell's formatting object; for an area read back from a file, from its traits (at least 1).
    int getTableColumnNumber() const override;
    int getTableRowNumber() const override;
    int getColspan() const override;
    int getRowspan() const override;
    // The parent's table area.
    Area* getTableArea() const override;
    // The start position less half the start border.
    ZuLength getCellProgressPos() const override;
    // Where the cell's row area stands in the table area along the page's horizontal or vertical: the origin of
    // the frame the cell's rectangles are in. Rows follow each other along the vertical in a horizontal writing
    // mode and along the horizontal in a vertical one.
    ZuLength getRowOrigin(bool horizontal) const;

    // Whether a relative side lies on the edge of the table area.
    bool isTableEdge(QmSide side) const;
    // The cell area across a side, `offset` rows (start, end) or columns (before, after) from the cell's first.
    TableCellArea* getAdjacentCell(QmSide side, int offset) const;
    // The border and padding share of a side that the content box gives up.
    ZuLength getBorder2PlusPadding(QmSide side) const;
    // The after border and padding share of the given conditionality (`discard` true: what a break drops).
    ZuLength getBorder2PlusPaddingAfterConditional(bool discard) const;
    // The room that content turned across the table runs its lines along in this cell, where `left` is left in
    // the row: as much as the cell was measured for, or as little as the measured lines take, so that every row
    // breaks them as the column was measured for; `left` for a cell measured for no turned lines.
    ZuLength getTurnedContentRoom(ZuLength left) const;
    // From the content edge to the first line's baseline; all NaN when something else comes first.
    QmLengthRange getFirstLineBaselineBefore() const;
    // display-align auto and relative-align baseline.
    bool isRelativeAlignBaseline() const;
    // Whether a side float of the cell's flow or of a box within it (a block container, a paragraph of the other
    // direction) waits there for the next column or page.
    bool holdsSideFloatWaitingInItsBoxes() const;
    // Whether the piece holds a whole side float, in its flow or a box within it, whose anchor stayed in a piece
    // before it: such a float stands at the top of the piece, and the lines the piece took were laid out before it
    // stood there.
    bool holdsFloatCarriedFromItsAnchor() const;

    // The cut of a finished cell whose ordinary cut found no place, made again forced where a side float of its flow
    // runs past the cell's room while the float's first line and the rest of the cell stand within it, as the check
    // of the row tried the cell: the ordinary cut finds no place in a float, and the row kept all of it, past the
    // room. Null where there is no such float or the forced cut finds no place either.
    TableCellArea* cutAtSideFloat(FlowSplitOptions options, KeepStrength keep);

    BorderPadding& borderPadding() { return m_borderPadding; }
    const BorderPadding& borderPadding() const { return m_borderPadding; }
    // Notes that collapsed-border resolution has just written the record; the borders stand resolved while the
    // border inputs keep their count and the cell, its row and its table stand where and as continued as they were
    // then.
    void noteBordersResolved();
    bool areBordersResolved() const;
    // The table-cell repeated marker whose content each continuation repeats.
    FObject* getRepeatedMarker() const { return m_repeatedMarker.get(); }
    void setRepeatedMarker(FObject* marker);

    // Marks the cell as searched for a break while it lives, on the thread that opened it. Every level nested in
    // the cell asks the cell's room on the way to its own, and each ask walked up through every level to the page:
    // a search of tables nested n deep took some n^2 steps of that walk at each break it weighed. While the cell is
    // searched its room is measured once and answered again until a reference area takes another range or offset
    // (`DerivedRangeMemo::changes`); the levels around the cell stand as they are until its search ends, and the
    // room is neither kept nor answered while a scope names a viewport's extent. The search may free the cell: the
    // scope touches it only as it opens, and the cell's record names the scope by a serial that no other scope, on
    // any thread, takes, which holds only while that scope stands open.
    class BreakSearchScope
    {
    public:
        explicit BreakSearchScope(FlowReferenceArea& flow);
        ~BreakSearchScope();
        BreakSearchScope(const BreakSearchScope&) = delete;
        BreakSearchScope& operator=(const BreakSearchScope&) = delete;

        // Whether the scope of `serial`, opened `depth` scopes deep on this thread, stands open.
        static bool isOpen(std::size_t depth, std::uint64_t serial);

    private:
        bool m_opened = false;
    };

    // One question of a table's room, on the thread that asks it: the table asks the room of the cell around it
    // directly and again through the floats of that cell's flow, and each ask walked on up through every level to
    // the page, so where the cells up the way hold floats the asks grew as a power of the depth. While the question
    // stands, the cell around answers its room, asked for no particular child, as measured the first time, until a
    // reference area takes another range or offset (`DerivedRangeMemo::changes`). The question is named by a serial
    // that no other question, on any thread, takes, and touches no cell as it ends.
    class RoomQuestion
    {
    public:
        RoomQuestion();
        ~RoomQuestion();
        RoomQuestion(const RoomQuestion&) = delete;
        RoomQuestion& operator=(const RoomQuestion&) = delete;

        // The serial of the innermost question open on this thread; 0: none.
        static std::uint64_t current();

    private:
        std::uint64_t m_outer;
    };

    // A cell cut at a split edge reaches that edge: its content counts as filling `dim`, with the floats at its foot,
    // which stand at that edge below its lines. Counted on top of it, they made the cell's piece that much taller than
    // the edge, and they stood past the page foot.
    void markSplitEdgeExpanded(ZuLength dim)
    {
        m_splitEdgeExpanded = true;
        const float lines = float(m_contentAmount.value);
        const float aboveTheFloats = float(dim) - float(getFloatAmount(nullptr, true));
        m_contentAmount = QmLengthRange::fixed(aboveTheFloats > lines ? ZuLength(aboveTheFloats) : dim);
    }

private:
    BorderPadding m_borderPadding;
    ZuPtr<FObject> m_repeatedMarker;
    // The border model of the table, read once the cell stands in a table with its viewport, which settled the
    // model at its start: every piece of a table shares it, and the border shares of a cell ask for it after
    // every line and row.
    mutable std::optional<bool> m_borderSeparate;
    // Whether the after border and padding are dropped at a break, read once from the cell's properties: the flow
    // asks for the after share of its open cell after every line.
    struct AfterDiscards
    {
        bool border;
        bool padding;
    };
    AfterDiscards getAfterDiscards() const;
    mutable std::optional<AfterDiscards> m_afterDiscards;
    // isRelativeAlignBaseline's answer, which finishing a row asks twice of each cell.
    mutable std::optional<bool> m_relativeAlignBaseline;
    // Where the last border resolution left the cell (count 0: never resolved, or copied from another area).
    struct ResolvedBorders
    {
        std::uint64_t count = 0;
        const Area* row = nullptr;
        const Area* table = nullptr;
        std::uint32_t continuations = 0;
    };
    ResolvedBorders bordersResolvedNow() const;
    ResolvedBorders m_resolvedBorders;
    // The room kept while the cell is searched for a break (BreakSearchScope): the serial and depth of the scope
    // that keeps it (serial 0: none), the question of a room it was kept under (RoomQuestion, 0: none), and the
    // room with the count of range changes it was measured under.
    struct SearchedRoom
    {
        std::uint64_t serial = 0;
        std::size_t depth = 0;
        std::uint64_t question = 0;
        bool known = false;
        std::uint64_t changes = 0;
        ZuLength limit = 0.0f;
    };
    ZuLength measureAmountLimit(Area* child) const;
    mutable SearchedRoom m_searchedRoom;
};

} // namespace GyrEngine
