// BlockViewportArea: the block-level viewport of a block container (and of CSS boxes that are reference areas,
// tables and table captions), holding one reference area as its first child: a flow, a multi-column area or a
// table. It carries the container's given dimensions, sizes itself from its content where they are not fixed,
// lets its end indent take up what it leaves of its reference area, and breaks at a column or page end by
// breaking its content first (splitBlockViewportArea).
#pragma once

#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"

#include <cmath>

namespace GyrEngine {

class ColumnReferenceArea;
class MultiColumnReferenceArea;
class TableArea;

class BlockViewportArea : public BlockArea
{
    ZU_DECLARE_TYPE(BlockViewportArea, BlockArea, 0xE641B5E1)
public:
    using BlockArea::BlockArea;

    ZuName getAreaName() const override;
    bool isReferenceArea() const override { return true; }
    bool isViewportArea() const override { return true; }
    ZuLength getAmountLimit(Area* child) const override;
    bool canHaveBorder() const override;
    bool canHavePadding() const override;
    bool canHaveBackground() const override;
    // The content's amount; a turned content area's inline extent; zero without content.
    QmLengthRange getContentAmount() const override;
    void begin() override;
    void finish() override;
    void refinish() override;

    // Sizes the viewport from its content area and places it across its containing reference area.
    void refinishSub();
    // A CSS element whose display model is a table: its table area carries the box.
    bool isCssTable() const;
    // A box (a CSS box or an XSL-FO block container) standing in a table cell. The cell lays out its whole content
    // before its row is cut at the page's foot, while the row, and so the box's set of columns and its columns, has no
    // extent yet.
    bool isBoxInTableCell() const;
    // Such a CSS box.
    bool isCssBoxInTableCell() const { return isCSS() && isBoxInTableCell(); }
    // Balances the rest of such a box, whole in the one column of `columns`, over the columns of its set, as the box
    // asks: a page where they fit sees nothing past its foot and cuts nothing.
    void balanceRestInCell(MultiColumnReferenceArea& columns);
    // Whether the content can be broken at a page or column end.
    bool checkBlockViewportAreaBreakable() const override;

    // Splits the viewport at a column or page end: its content is broken first, by the breaker of its kind, and
    // the viewport then cut so that the new piece holds the content's continuation. The new piece, or null; the
    // break it starts under waits in its pending break.
    BlockViewportArea* splitBlockViewportArea(FObject* fo, const FlowSplitOptions& options, KeepStrength keep);

    // The break value handed to the flow that breaks around the viewport: a break keyword, or the no-split
    // marker when the viewport's content does not fit and it has to go on whole.
    const BreakCondition& getPendingBreak() const { return m_pendingBreak; }
    void setPendingBreak(const BreakCondition& condition) { m_pendingBreak = condition; }
    // Set by the end of a block container whose overflow is not repeat; the flow's break search takes it.
    bool hasContainerEndMark() const { return m_containerEndMark; }
    void setContainerEndMark(bool mark) { m_containerEndMark = mark; }

private:
    // Asks the side floats of the flow again over the whole height of the finished box; see the definition.
    void askFloatsOverItsHeight();
    bool carriesBoxTraits() const;
    void readDimensions(FObject* fo, bool fixedBP, bool fixedIP);
    void sizeBlockProgression(Area* content, FObject* fo, bool css, bool swapped);
    // The minimum and maximum of a piece of the box, out of the box's given height.
    QmLengthRange pieceLimits(QmLengthRange limits) const;
    void sizeInlineProgression(Area* content, FObject* fo, bool css, bool swapped, bool newWidth);
    void placeAcrossReferenceArea(FObject* fo, bool css, bool swapped, bool newWidth);
    void placeByAutomaticMargins(const FObject* fo, ZuLength leftOver);

    // The splits by kind of content.
    BlockViewportArea* splitFlowContent(FlowReferenceArea& flow, FObject* fo, const FlowSplitOptions& options,
                                        KeepStrength keep);
    BlockViewportArea* splitTableContent(TableArea& table, FObject* fo, const FlowSplitOptions& options,
                                         KeepStrength keep);
    BlockViewportArea* splitColumnContent(MultiColumnReferenceArea& columns, FObject* fo,
                                          const FlowSplitOptions& options, KeepStrength keep);
    // Cuts the multi-column content before `column` and the viewport after it; the viewport's new piece.
    BlockViewportArea* splitBeforeColumn(MultiColumnReferenceArea& columns, ColumnReferenceArea* column,
                                         const BreakCondition& pageBreak);
    BlockViewportArea* moveLastColumn(MultiColumnReferenceArea& columns, ColumnReferenceArea* last);
    // After `column` was split: formatting that stood in its flow, or in the column, goes on in its last piece.
    void followSplitColumn(ColumnReferenceArea& column);
    BlockViewportArea* refuseColumnSplit(MultiColumnReferenceArea& columns);
    // After a split: refinish or finish the pieces; `content` and `nextContent` are the split content's pieces.
    void settlePieces(BlockViewportArea& piece, Area& content, Area& nextContent, bool reopenContent);
    // The floats of the content that belong after the break move on; their flow is laid out again.
    void relocateFloatsAfterSplit(MultiColumnReferenceArea& columns, ColumnReferenceArea* column);
    // While it lives, the piece has the room given for its content, wherever it stands: the room left below the
    // piece before it in a cell, or in the piece of the cell that the row's cut makes, is not the room of a rest
    // that goes on to another page.
    class RoomHeld
    {
    public:
        RoomHeld(BlockViewportArea& piece, float room);
        ~RoomHeld();
        RoomHeld(const RoomHeld&) = delete;
        RoomHeld& operator=(const RoomHeld&) = delete;

    private:
        BlockViewportArea& m_piece;
        const float m_outer;
    };

    BreakCondition m_pendingBreak;
    bool m_containerEndMark = false;
    // The room RoomHeld gives the piece; NaN while none is held.
    float m_heldRoom = NAN;
};

} // namespace GyrEngine
