// FlowReferenceArea: the reference area into which block-level content flows.
//
// The body of a column, a region, a block or inline container, a float, a table cell or caption, a footnote or
// side-note area. It keeps the running block-progression amount of the content stacked in it (the block and line
// areas report their open, content and close items), snaps that content to a line grid where one applies, finds
// where the flow must break when it is full (findBreakPosArea) and splits there into a continuation piece
// (splitFlowReferenceArea), and at its end aligns its content (display-align) and handles overflow.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "engine/KeepBreak.h"
#include "lines/QmLineNumber.h"
#include "traits/QmCompoundRect.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace GyrEngine {

class BlockArea;

// How a flow (or a column) is split; the break search and the column split take the same switches.
struct FlowSplitOptions
{
    // Finish the flow (and column) when splitting ends.
    bool force = false;
    // Balance the columns of the set.
    bool balance = false;
    // Split even where the content would still fit (a new span, a forced break).
    bool forceSplit = false;
    // Test the raw content amount without the floats at the after edge.
    bool rawContentTest = false;
    // A block viewport's content, split while the flow around it breaks the viewport (a forced split in XSL-FO, any
    // split of a CSS box that has ended): a side float reaching past the room that a break can cut splits the
    // content at its end, as in a forced split.
    bool cutSideFloatsAtEnd = false;
    // The last column of a set to cut (0: every one): the content past it stays whole in the column that follows.
    int lastColumnToCut = 0;
    // A side float piece carried onto a page whose flow has no room at all goes on uncut: cut, it would keep its
    // first line past the foot.
    bool carryFloatsWithoutRoom = false;
    // The first piece past the last column of the set, where it holds no text but the later pieces of side floats
    // cut before it (the rest of a flow whose text ended), is not cut: it goes on whole to the next page, to be cut
    // there against that page's room.
    bool carryLoneFloatsWhole = false;
};

class FlowReferenceArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(FlowReferenceArea, AbsoluteReferenceArea, 0xF189824D)
public:
    // The chain of the line-number areas that the flow numbers.
    using LineNumberAreaInfo = QmLineNumberAreaInfo;

    FlowReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~FlowReferenceArea() override;

    ZuName getAreaName() const override;
    bool isFlowReferenceArea() const override { return true; }
    ZuLength getContentAlignOffset() const override { return m_contentAlignOffset; }
    void setContentAlignOffset(ZuLength offset) override { m_contentAlignOffset = offset; }
    // The content amount with the open block, side floats and floats (getContentAmount(false, false)).
    QmLengthRange getContentAmount() const override;
    ZuLength getAmountLimit(Area* child) const override;
    // The limit that the flow's own floats do not cut: the one of the areas around it.
    ZuLength getPlainAmountLimit() const;
    // A flow turned across its viewport runs its lines along the viewport's block extent. When nothing around
    // gives that extent (a cell of a row whose height is still open), `flow` runs them as far as the room left in
    // the reference area around `viewport`, within its own limits, as a turned inline container does; with no
    // length at all every line would end at its first break opportunity. A flow whose extent is known keeps it.
    static void giveTurnedFlowItsRoom(Area& flow, Area& viewport);
    ZuAreaRect getFlowRect() const override;
    bool isFlowRootReferenceArea() const override;
    bool isColumnFlowReferenceArea() const override;
    int getBidiLevel() const override { return 0; }
    bool notifyAddFloatReferenceArea(const Area* area) override;
    void notifyChangePlacement(bool changed) override;
    void unsplitArea() override;
    ZuPtr<Area> clone(bool deep) const override;
    void begin() override;
    void finish() override;
    void refinish() override;
    bool hasAbsoluteFloatArea(const Area* area) const override;
    QmCompoundRect getFlowIntrusionRect(const Area* area) const override;

    // --- Plain state.
    QmLengthRange& contentAmount() { return m_contentAmount; }
    const BreakCondition& getBreakCondition() const { return m_breakCondition; }
    void setBreakCondition(const BreakCondition& condition) { m_breakCondition = condition; }
    const BreakCondition& getSplitBreakCondition() const { return m_splitBreakCondition; }
    void setSplitBreakCondition(const BreakCondition& condition) { m_splitBreakCondition = condition; }
    bool isBPDimUnset() const { return m_bpDimUnset; }
    void setBPDimUnset(bool unset) { m_bpDimUnset = unset; }
    bool isReflowColumnPending() const { return m_reflowColumnPending; }
    // Also flags the page that holds the flow, which freeing reads: a CSS page before a flagged page stays with
    // it. The column split clears both once it has acted on the mark.
    void setReflowColumnPending(bool pending);
    bool isPlainAmountLimit() const { return m_plainAmountLimit; }
    void setPlainAmountLimit(bool plain) { m_plainAmountLimit = plain; }
    bool isReflowSplit() const { return m_reflowSplit; }
    void setReflowSplit(bool split) { m_reflowSplit = split; }
    // Counts a re-layout that a side float moved away from its anchor asks of this flow; false once the flow has
    // been laid out again so often for that: the floats then stay where they were moved.
    bool countSideFloatReflow() { return ++m_sideFloatReflowCount <= kMaxSideFloatReflows; }
    bool isSideFloatReflowSpent() const { return m_sideFloatReflowCount > kMaxSideFloatReflows; }
    bool isReflowable() const { return m_reflowable; }
    void setReflowable(bool reflowable) { m_reflowable = reflowable; }
    void forceSplitAndReflow() { m_forceSplitAndReflow = true; }
    bool isForceSplitAndReflow() const { return m_forceSplitAndReflow; }
    void clearForceSplitAndReflow() { m_forceSplitAndReflow = false; }
    bool isSplitEdgeExpanded() const { return m_splitEdgeExpanded; }
    // A split took side floats out of this piece, beside their anchors, for its re-layout to make again. The piece
    // keeps them, as replaced areas, for a re-layout that takes nothing back.
    bool awaitsRemadeFloats() const { return !m_floatsToMakeAgain.empty(); }
    void awaitRemadeFloat(FloatReferenceArea* floatArea);
    // No re-layout will make them (the one that ran took nothing back, or not their anchors): the floats it was to
    // make again that no layout has made since, their anchors still laid out in a piece of this flow on a page,
    // stand in that piece again, in place.
    void restoreFloatsNotMadeAgain();
    // The piece of this flow, this one, one before or one after it, or for a piece cut out of the chain the piece of
    // the same object around it, that holds `area`; null when none does.
    FlowReferenceArea* pieceHolding(const Area& area);

    // --- Queries.
    // The block viewport that holds the multi-column block whose column this flow is; null otherwise.
    Area* getMultiColumnBlockViewportArea() const;
    ZuName getDisplayAlign() const;
    bool isLineGridAvailable() const;
    // The space count used by overflow condensing.
    int getSpaceCount(QmSpace::SSType type) const;
    // A copy of the float-intrusion rectangles as last stored.
    QmCompoundRect getFlowIntrusionRect2() const { return m_flowIntrusionRect; }
    // Records a box positioned relative to `reference` (null when that is this flow).
    void addReferenceRelativeAbsoluteArea(Area* box, Area* reference);
    Area* getLineNumberFirstArea() const;
    LineNumberAreaInfo* lineNumberAreaInfo(bool create);
    // Appends this flow, as a member, to the chains of the flows around it, up to the outermost.
    void setRefNumberArea();
    // Takes the members inside `node` (null: all) out of the chain; unless `keep`, the counter goes back to the
    // first removed number. `previous` receives the member before them. False when nothing was taken out.
    bool resetRefNumberArea(Area* node = nullptr, bool keep = false, Area** previous = nullptr);
    void remakeLineNumberArea(bool renumber) override;
    int getLineNumber() const override;
    void clearLineNumber(int number) override;
    Area* getNextNumberArea() const override;
    void setNextNumberArea(Area* area) override;

    // --- Content bookkeeping and line-grid snapping.
    void addOpenItem(BlockArea* area);
    void addContentItem(BlockArea* area);
    void addCloseItem(BlockArea* area, bool skipCloseSnap);
    // The shift applied to snap the block's open (close) edge to the grid; 0 when none.
    ZuLength setOpenGridPosition(BlockArea* area, bool moveFlow);
    ZuLength setCloseGridPosition(BlockArea* area, bool moveFlow);
    // The first grid line, counted from `firstLine` in steps of `lineDistance`, that a baseline at `baseline` does
    // not pass (within the tolerance); NaN when there is no such line: the distance is not positive or a length
    // is unknown.
    static ZuLength gridLineReaching(ZuLength baseline, ZuLength firstLine, ZuLength lineDistance);

    // --- Break search and splitting.
    // The area before which the flow breaks; null when it need not break.
    Area* findBreakPosArea(FObject* fo, BreakCondition& breakCondition, const FlowSplitOptions& options,
                           KeepStrength keep);
    // The new continuation piece, or null when the flow is not split.
    FlowReferenceArea* splitFlowReferenceArea(FObject* fo, const FlowSplitOptions& options, KeepStrength keep);
    // Splits the flow before `at`, a block or line of its content, as a split whose break search chose it does;
    // null when nothing was cut.
    FlowReferenceArea* splitFlowReferenceAreaBefore(Area* at);
    // A new, empty continuation piece.
    FlowReferenceArea* splitAtEndOfArea();
    // Cuts again, against the room this piece has now, each side float cut at its foot whose piece runs past that
    // room: the room shrank after the cut (footnotes or a page float placed at the foot later). True when a float
    // was cut again.
    bool recutSideFloats();
    // A piece whose later pieces were joined into it: each area inside it, the innermost first, takes the extent of
    // the content it now holds, in place of the one its cut gave it.
    void measureJoinedContent();
    // On a new piece: what recalcContentPosition reports.
    bool beginSplitFlowReferenceArea();
    // On the piece that stays.
    void finishSplitFlowReferenceArea();
    // The room taken by floats at the after edge (of `area`; null: the whole flow).
    ZuLength getFloatAmount(Area* area, bool withColumns) const;
    ZuLength getSideFloatAfterPosMax(Area* before, bool splitFloats) const;
    // The extent that stays of the side float `floatArea` when the break at this flow's end cuts a copy of it there;
    // `extent`, its whole extent, when no break falls inside it.
    ZuLength trialSplitExtent(const Area* floatArea, ZuLength extent) const;
    // While one lives, the extents that trial cuts of this flow's side floats give are kept, so that a break search
    // asking the amount at each position cuts a copy of each float once, not once per position. The search drops
    // them wherever it changes the tree or the room (forget); a search within it keeps its own, and the one around
    // it goes on with nothing kept. The cuts are kept in the scope, under the area ids of the flow and the float,
    // which are never taken again while the tree lives: a search can free its own flow or a float in it (a
    // re-layout asked while out-of-line areas are relocated replaces the areas it reopens), and the scope reads no
    // area, neither as it ends nor after.
    class TrialExtentScope
    {
    public:
        explicit TrialExtentScope(const FlowReferenceArea& flow);
        ~TrialExtentScope();
        TrialExtentScope(const TrialExtentScope&) = delete;
        TrialExtentScope& operator=(const TrialExtentScope&) = delete;
        void forget() { m_cuts.clear(); }

    private:
        friend class FlowReferenceArea;
        // What a cut of the float gave with the float at that position and extent, and the flow at that limit and
        // extent.
        struct Cut
        {
            std::int32_t floatId;
            ZuLength position;
            ZuLength extent;
            ZuLength flowLimit;
            ZuLength flowExtent;
            ZuLength kept;
        };
        // The innermost scope living for `flow`, or null.
        static TrialExtentScope* innermostFor(const FlowReferenceArea& flow);
        // The flow's tree and id, only ever compared.
        const ZuCommonNS::ZuDocument* m_tree;
        std::int32_t m_flowId;
        std::vector<Cut> m_cuts;
    };
    Area* findFootnoteKeepAnchorOnNextColumnOrPage();
    // At a split: the line-number record and the boxes positioned against content that went into `piece`.
    void handOverSplitRecords(FlowReferenceArea& piece);
    Area* findHardBreakInCellArea(ZuLength limit, BreakCondition& breakCondition);
    Area* getFirstBreakablePosArea() const;
    bool checkFlowReferenceAreaBreakable() const;

    // --- Re-layout, alignment and overflow.
    // Formats the flow's content again; the formatting loop's restarts pass through.
    void reflow();
    // Re-walks the content; true when a block's inline adjustment or a dimension below a viewport changed.
    bool recalcContentPosition();
    void justifyDisplayAlign();
    QmLengthRange getContentAmount(bool sideFloatArg, bool withoutSideFloats) const;
    // The same for an unfinished flow whose last unfinished normal area the caller has found already (`open`, null
    // when there is none).
    QmLengthRange getOpenContentAmount(const Area* open, bool sideFloatArg, bool withoutSideFloats) const;
    // The same with the floats at this column's after edge alone, not the room floats take in the columns after it.
    QmLengthRange getColumnContentAmount(bool sideFloatArg, bool withoutSideFloats) const;
    ZuLength getOverflowLimit() const;
    ZuLength getContentLineWidth(ZuLength& overflowWidth, ZuLength& widestLine) const;
    ZuLength getContentTextWidth(ZuLength* overflowText, ZuLength* widestLine, int* paragraphs, int* lines,
                                 ZuLength* totalText, ZuLength* widestLeading, ZuLength* widestTrailing) const;
    void replaceOverflow();
    // Expands the split blocks of a continued CSS flow piece.
    void expandSplitEdge();
    // Moves side floats after the content changed; may reserve a re-layout.
    void adjustSideFloatPos(bool moved = true);
    // Whether the flow fills a column of a box of columns that has been cut already, its rest in a later piece: its
    // side floats stay where they stand, even past its foot.
    bool isCutColumnOfABox() const;
    // Revision bars of the inline areas inside that carry revision-bar traits.
    void createRevisionBar();
    void removeRevisionBar();
    // Shrink-to-fit: gives the flow the width `width` (NaN: the width its content needs, getFitIPDim) and adjusts
    // its content to it.
    void fitIPDim(ZuLength width);
    float getFitIPDim() const;
    // The condensing level for the next pass; 0 when the content cannot be condensed further.
    int condenseOverflow(ZuLength total, ZuLength beyond);
    // Squeezes the spaces between the lines of this flow until the content fits its overflow limit.
    void condenseLineHeight(FObject* fo);
    // condenseLineHeight on this flow, or on every column of its set and stacks the columns again.
    void condenseColumnLineHeights(FObject* fo);

private:
    // Splitting.
    void repeatCellContent(FlowReferenceArea& piece);
    // Break-search measures.
    ZuLength keptTrialSplitExtent(const Area* floatArea, ZuLength position, ZuLength extent) const;
    static bool hasBreakableOpenItemBefore(const Area* anchor);
    bool anchorLeadsThePiece(const Area* anchor) const;
    // Finishing.
    bool isSizedToContent() const;
    void sizeToContent();
    void alignAtFinish();
    void flagSideFloatOverflow();
    void makeCssEllipsis();
    void resizeNoteArea();
    ZuLength getRoomBelowNoteAnchor(ZuLength amount) const;
    // Shrink-to-fit.
    void adjustHeldBlock(BlockArea& block, ZuLength delta, bool css);
    // Display alignment.
    void stretchOrShrink(ZuName align, ZuLength bp, QmLengthRange range);
    ZuLength keepAlignedCellOnPage(ZuLength bp, ZuLength content, float share) const;
    void resetToOptimum();
    bool widenLineGaps(ZuLength bp, const QmLengthRange& range);
    void snapLastBlockToGrid();
    void relocateAbsoluteBoxes();
    // Content amount and intrusion.
    QmLengthRange viewportAmount(const Area* viewport) const;
    // The amount of the flow whose last unfinished normal area is `open` (null when there is none).
    QmLengthRange contentAmount(const Area* open, bool sideFloatArg, bool withoutSideFloats, bool withColumns) const;
    const Area* openArea() const;
    void refreshFlowIntrusionRect() const;
    void expandCutBlocks();
    bool expandViewportContent(Area* viewport, const QmLengthRange& remembered);
    void expandContinuedSideFloats();
    // Line grid: whether the grid root of the first normal child has a pitch (isLineGridAvailable past the
    // display-align).
    bool hasLineGridPitch() const;

protected:
    ZuLength m_contentAlignOffset = 0.0f;
    QmLengthRange m_contentAmount;
    BreakCondition m_breakCondition;
    BreakCondition m_splitBreakCondition;
    std::unique_ptr<LineNumberAreaInfo> m_lineNumberAreaInfo;
    bool m_bpDimUnset = false;
    bool m_reflowColumnPending = false;
    mutable bool m_plainAmountLimit = false;
    // The plain limit while the rectangles of one full ask of the limit are measured (see getAmountLimit).
    mutable std::optional<ZuLength> m_heldPlainAmountLimit;
    bool m_reflowSplit = true;
    mutable QmCompoundRect m_flowIntrusionRect;
    bool m_reflowable = true;
    bool m_forceSplitAndReflow = false;
    std::vector<std::pair<ZuPtr<Area>, ZuPtr<Area>>> m_referenceRelativeAbsoluteAreas;
    bool m_splitEdgeExpanded = false;
    // The re-layouts this flow asked for at its splits; capped, so that a layout that keeps asking ends.
    int m_splitReflowCount = 0;
    // The re-layouts side floats moved from their anchors asked for; capped in the same way.
    static constexpr int kMaxSideFloatReflows = 16;
    int m_sideFloatReflowCount = 0;
    std::vector<ZuPtr<Area>> m_floatsToMakeAgain;
};

} // namespace GyrEngine
