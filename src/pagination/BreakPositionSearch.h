// BreakPositionSearch: where a full flow reference area breaks at a column or page end.
//
// One search is one call of FlowReferenceArea::findBreakPosArea. It walks the edges of the flow's blocks with a
// block cursor, keeps the last legal break that still fits (under a keep threshold that each accepted candidate
// lowers), and weighs the first position that no longer fits against it. Around the walk stand the rules for a
// forced break at the end of the content, footnotes that must stay with their citations, floats that leave or
// stay, block viewports that can be broken inside, table cells, multi-column blocks and column balancing.
//
// The search answers the area before which the flow breaks (it begins the next piece), or null when the flow does
// not break here, and sets the break condition the next piece starts under. It keeps nothing between calls; it
// leaves the marks the split and page making read (a pending break-before on the flow, the no-split marker on
// block viewports, the overfull flag) and undoes its temporary changes of ranges before it answers.
#pragma once

#include "areas/FlowReferenceArea.h"
#include "engine/ProgressItem.h"

#include <optional>
#include <vector>

namespace GyrEngine {

class BlockViewportArea;
class ColumnReferenceArea;
class FContext;
class FootnoteArea;

// The state of one search for a column or page break. One stands on the stack for each search, and its fields
// stand by the step that uses them rather than in the order that packs them tightest.
class BreakPositionSearch // NOLINT(clang-analyzer-optin.performance.Padding)
{
public:
    BreakPositionSearch(FlowReferenceArea& flow, FObject* fo, BreakCondition& breakCondition,
                        const FlowSplitOptions& options, KeepStrength keep);

    Area* run();

private:
    // What a phase decided: an answer ends the search (a null answer included); none lets the next phase run.
    using Outcome = std::optional<Area*>;
    // What the walk does after an item.
    enum class Step
    {
        Advance,
        EndWalk,
        Answer,  // m_answer ends the search
        Restart, // the room grew: the search starts over from the column place
    };

    // --- Before the walk.
    void measureLimit();
    void classifyFlow();
    void measureContent();
    bool countsTrailingSideFloats() const;
    Outcome reviewLastArea();
    void checkWholeMultiColumnBlock();
    Outcome forcedBreakAtEnd();
    Outcome breakAtEndOfContent(const ProgressItem& item, const BreakCondition& next, KeepStrength keepOfLast);
    Outcome pendingBreakBefore();
    // While a float's break moves its anchor's block on: `moved` is the area the break moves, not moved again.
    void noteFloatBreakMoved(Area* moved) const;
    void checkNestedOverflow();
    void readColumnPlace();
    bool cssPageFitsWithoutBreak() const;
    Outcome contentThatFits();
    // The content fits: null, or where a footnote that must stay with its citation went on, the area to break before.
    // None where the walk decides instead: in footnote-only mode, or where the content overflows after all.
    Outcome footnoteKeptWithAnchor();
    // Whether the content, measured again below the page's footnotes fitted to all of it, overflows now that their
    // first footnote grew. `leftBehind` is the citation of a footnote left without its start (null: none): cited in
    // this flow, its line goes on with the footnote instead, and the answer is false without a measure.
    bool overflowsBelowAGrownFirstFootnote(const Area& notes, float extentBefore, const Area* leftBehind);
    bool tallerThanTheBody(const FootnoteArea& footnote) const;
    Outcome spanBalancingEstimate(bool& skipNothingToBreak);
    Outcome nothingToBreak();
    // A footnote reference area under a maximum footnote height.
    bool limitedFootnotes() const;

    // --- The walk.
    Outcome walk();
    Outcome prepareBalancing();
    Step atOpenItem(ProgressItem& item);
    void applyEmptyBreakRules(const ProgressItem& item, const QmLengthRange& range, ZuLength floats,
                              bool spanCandidate);
    // Whether the flow holds, beside its floats, what stands before the first place after `from` where it may break
    // (where no such place is found, whether `floatsAtStart`, the floats' room at `from`, leave it any room).
    bool roomBeforeTheFirstBreak(const ProgressItem& from, ZuLength floatsAtStart) const;
    // Whether `at` opens a block kept together that is taller than the room of a column, which the next piece, in a
    // later column of the same set on this page, gets again.
    bool keptTallerThanTheColumnsOfThePage(const Area& at) const;
    // Whether `at` opens the flow's text beside a float of the page, with only the rest of floats carried over from the
    // piece before standing ahead of it: a break there leaves the piece no text of its own, as one at its very start
    // does.
    bool followsOnlyCarriedFloats(const Area& at) const;
    Step accept(const ProgressItem& item, KeepStrength keep, const QmLengthRange& range, ZuLength floats);
    Step atItemThatDoesNotFit(const ProgressItem& item, const QmLengthRange& range, ZuLength floats);
    Step atCloseItem(const ProgressItem& item);
    bool endsFirstColumnBalancing(const ProgressItem& item) const;
    bool isIllegalWhileBalancing(const ProgressItem& item, const QmLengthRange& range) const;
    KeepStrength weakestKeepWithinTarget(const ProgressItem& closeItem, ZuLength floats) const;
    Step splitViewport(BlockViewportArea* viewport, bool rawContentTest, KeepStrength keep);
    void setCandidate(const ProgressItem& item, KeepStrength threshold, const QmLengthRange& range, ZuLength floats);
    Step answer(Area* area);

    // --- After the walk.
    Outcome endOfWalk(bool& rerun);
    Area* result();
    Area* areaAfterEnd(const ProgressItem& closeItem);

    // --- Small queries.
    bool parentIsColumn() const;
    ZuLength parentBeforePosition() const;
    bool liesInsideRelativeFloat() const;
    bool hasRelativeFloats() const;

    // The call.
    FlowReferenceArea& m_flow;
    FObject* m_fo;
    BreakCondition& m_bc;
    FlowSplitOptions m_options;
    KeepStrength m_ks;
    FContext* m_context;
    // The trial cuts of the flow's side floats, kept through the search.
    FlowReferenceArea::TrialExtentScope m_trialCuts;

    // The room and the content.
    ZuLength m_limit = 0.0f;
    ZuLength m_plainLimit = 0.0f;
    ZuLength m_limit2 = 0.0f;
    QmLengthRange m_content;
    ZuLength m_floatsAll = 0.0f;
    ZuLength m_floatsStay = 0.0f;
    ZuLength m_moving = 0.0f;
    Area* m_last = nullptr;
    ZuLength m_flowStart = 0.0f;
    // No position of the walk so far had more than its own ancestors before it.
    bool m_leading = true;

    // The kind of flow.
    bool m_css = false;
    bool m_cellFlow = false;
    bool m_mainFlow = false;
    bool m_pageRegionFlow = false;

    // The candidate: the last legal break that fits.
    Area* m_candidate = nullptr;
    KeepStrength m_threshold;
    QmLengthRange m_candidateRange;
    QmLengthRange m_candidatePos;
    ZuLength m_candidateFloats = 0.0f;
    bool m_overflowForced = false;
    std::vector<BlockViewportArea*> m_pendingViewports;

    // A fitting position, legal or not, of the weakest keep met so far (the later of two of one strength).
    struct KeptPosition
    {
        ProgressItem item = BlockProgressItem(nullptr, ProgressItem::ItemType::None);
        KeepStrength keep = KeepStrength::Always;
        QmLengthRange range;
        ZuLength floats = 0.0f;

        void offer(const ProgressItem& at, KeepStrength strength, const QmLengthRange& amount, ZuLength floatAmount);
    };
    // Where a keep that cannot be satisfied gives way: the weakest position that leaves the side floats anchored
    // before it within the piece, else the weakest one whose content alone fits.
    const KeptPosition& weakestKept() const { return m_weakest.item.getArea() ? m_weakest : m_weakestPastFloats; }
    void forgetKeptPositions();
    KeptPosition m_weakest;
    KeptPosition m_weakestPastFloats;
    bool m_sideFloats = false; // the flow holds side floats (read once a walk: the walk places none)

    // A forced break at the end of the finished content, deferred to the end of the walk.
    bool m_endDeferred = false;
    BreakCondition m_endCondition;
    ProgressItem m_endItem = BlockProgressItem(nullptr, ProgressItem::ItemType::None);

    // Conditions of the set-up.
    bool m_keepWhole = false;
    bool m_nestedOverflow = false;
    bool m_columnSide = false;
    bool m_endColumn = false;
    bool m_carriedFootnote = false;
    int m_columnNumber = 1;
    int m_columnCount = 1;

    // Modes.
    bool m_footnoteOnly = false;
    bool m_secondPass = false;
    bool m_insideAbsoluteViewport = false;
    bool m_passedOverfull = false;

    // Balancing and footnotes.
    Area* m_holder = nullptr;
    Area* m_footnoteAnchor = nullptr;
    ZuLength m_balanceTarget;
    ZuLength m_balanceStep = 0.0f;
    bool m_firstColumn = false;

    // What the walk answers, and whether it asks to start over.
    Area* m_answer = nullptr;
    bool m_restart = false;
};

} // namespace GyrEngine
