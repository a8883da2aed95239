// AbsoluteReferenceArea: the base of every reference area.
//
// A reference area is positioned by offsets from its parent's edges (NaN: not given, then derived from the opposite
// side and the dimension), and its dimension ranges, while not given, are derived from the parent reference area
// and those offsets. It keeps the registry of the float areas placed in it (all, before, after, and page footnote
// floats) and a cached answer to whether it or a child holds an absolute float.
#pragma once

#include "areas/Area.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace GyrEngine {

class FContext;
class FloatReferenceArea;
class FootnoteArea;

class AbsoluteReferenceArea : public Area
{
    ZU_DECLARE_TYPE(AbsoluteReferenceArea, Area, 0xF412B78C)
public:
    // Whether this area or a child holds an absolute float.
    enum class AbsoluteFloatState : std::int32_t
    {
        Unknown = 0,
        None = 1,
        Some = 2,
    };

    AbsoluteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~AbsoluteReferenceArea() override;

    ZuName getAreaClass() const override;
    bool isBlock() const override { return true; }
    bool isAbsolute() const override { return true; }
    bool isReferenceArea() const override { return true; }
    // A reference area carries no margin, border, padding or background of its own: its viewport or its block
    // does. The viewports and the few reference areas that do carry them say so themselves.
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    ZuLength getPosition(QmSide side) const override;
    void setPosition(QmSide side, ZuLength length) override;
    // The offset on a side as it was set: NaN where `getPosition` derives it from the opposite side.
    ZuLength getGivenPosition(QmSide side) const;
    QmLengthRange getBPDimRange() const override;
    QmLengthRange getIPDimRange() const override;
    void setBPDimRange(const QmLengthRange& range) override;
    void setIPDimRange(const QmLengthRange& range) override;
    int getReferenceOrientation() const override { return m_referenceOrientation; }
    void setReferenceOrientation(int degrees) { m_referenceOrientation = degrees; }
    QmSpace getSpace(QmSide side) const override;
    // The block-progression room a child may fill.
    ZuLength getAmountLimit(Area* child) const override;

    // While it lives, the block-progression range of one viewport as it was just asked: a reference area inside the
    // viewport derives its own range from this one in place of asking the viewport again, which asks every reference
    // area and viewport above it in turn. The amount of a flow asks the range of its open viewport and then the
    // amount of the viewport's content, which asks the same of the viewport open in it, down to the deepest: without
    // the scope each level walked up to the page. Scopes nest, the innermost counting; one made for no viewport
    // hides the others while something in it changes a range for a trial. The viewport is named by its tree and id,
    // only ever compared.
    class ViewportExtentScope
    {
    public:
        ViewportExtentScope(const Area* viewport, const QmLengthRange& range);
        ~ViewportExtentScope();
        ViewportExtentScope(const ViewportExtentScope&) = delete;
        ViewportExtentScope& operator=(const ViewportExtentScope&) = delete;
        // The range the innermost scope holds for `viewport`, or null.
        static const QmLengthRange* rangeOf(const Area& viewport);
        // Whether no scope is open, or the innermost names no viewport.
        static bool namesNone();

    private:
        const ZuCommonNS::ZuDocument* m_tree = nullptr;
        std::int32_t m_viewportId = -1;
        QmLengthRange m_range;
        const ViewportExtentScope* m_outer;
    };
    // While it lives, asking the area's shape for a break measures the area's note floats as they stand: nothing is
    // fitted to the break and finished again. A footnote area measures the room below its citations so, whatever
    // extent it has when asked: fitted and finished again, it was asked once more from its own finishing, and the
    // queries nested until the stack ran out.
    class NotesAsTheyStand
    {
    public:
        explicit NotesAsTheyStand(const AbsoluteReferenceArea& area);
        ~NotesAsTheyStand();
        NotesAsTheyStand(const NotesAsTheyStand&) = delete;
        NotesAsTheyStand& operator=(const NotesAsTheyStand&) = delete;

    private:
        AbsoluteReferenceArea& m_area;
        bool m_kept;
    };
    // While the outermost one lives, the ranges a reference area derives are kept once asked and answered again
    // from there. The limit of a flow that holds floats asks the limit of the flow around it in full, which asks
    // the one around that, and each of them derives its ranges again at every measure, each time walking up to the
    // page: the limit of a flow n levels deep took some n^2 steps of that walk, now n. The one query opens the
    // span, in which no range changes but by a trial range or a footnote fitted for a break, each of which drops
    // what is kept (`forget`), as does any range or offset given to a reference area. Nothing is kept or answered
    // while a scope names a viewport's extent. A range is kept in the area itself, so a copy or an area made in the
    // span starts with none.
    class DerivedRangeMemo
    {
    public:
        DerivedRangeMemo();
        ~DerivedRangeMemo();
        DerivedRangeMemo(const DerivedRangeMemo&) = delete;
        DerivedRangeMemo& operator=(const DerivedRangeMemo&) = delete;
        // Drops every range kept so far.
        static void forget();
        // Moves with every `forget`, in a span or not: a measure taken from the ranges, offsets and floats of the
        // reference areas under one count holds while the count stands.
        static std::uint64_t changes();

    private:
        bool m_outermost;
    };
    void begin() override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;
    bool hasPrecedingPendingFloat(const Area* area, bool skipHeld) const override;
    bool hasFixedAbsoluteFloatArea() const override;
    bool notifyAddFloatReferenceArea(const Area* area) override;
    bool hasAbsoluteFloatArea(const Area* area) const override;
    bool hasAfterAbsoluteFloatArea() const override;
    // Places the registered floats again when the area moved (which floats stay is not changed).
    void notifyChangePlacement(bool changed) override;

    // A length in grid units ("gr") along `side` from `offset`, in column `column`.
    virtual ZuLength resolveGrUnit(const ZuValue& value, QmSide side, ZuLength offset, int column) const;
    // Reorders the child areas by z-index.
    void sortZOrder();
    // The area itself, or null inside a column that is not the last one.
    const Area* getParentBreakArea(const Area* area) const;
    // Resets the absolute-float cache, then asks the children.
    bool notifyAddFloatReferenceAreaChild(const Area* area);
    AbsoluteFloatState getAbsoluteFloatState() const { return m_absoluteFloatState; }
    void setAbsoluteFloatState(AbsoluteFloatState state) { m_absoluteFloatState = state; }
    // On the area that received relocated floats: registers them again (with `reAdd`, from an empty registry) and
    // sends on those that still do not stand beside their anchors.
    virtual void afterRelocateFloatReferenceArea(bool reAdd);
    // Whether an XSL-FO float carried here from an area of another width or height is to be laid out again in this
    // area's room. A float whose anchor stands before this area's page is met again by no layout of this area: it
    // waits no longer for the re-layout it was sent on with (with `anyAnchorElsewhere`, neither does one whose anchor
    // stands anywhere outside this area).
    bool receivesFloatsOfAnotherSize(bool anyAnchorElsewhere);

    // --- The float registry.
    const std::vector<ZuNPtr<FloatReferenceArea>>& getFloats() const { return m_floats; }
    const std::vector<ZuNPtr<FloatReferenceArea>>& getBeforeFloats() const { return m_beforeFloats; }
    const std::vector<ZuNPtr<FloatReferenceArea>>& getAfterFloats() const { return m_afterFloats; }
    const std::vector<ZuNPtr<FloatReferenceArea>>& getFootnoteFloats() const { return m_footnoteFloats; }
    // Moves, to a value no area of the process had before, each time the before-float list loses its entries;
    // appending to the list keeps it. While it stands, the list's first entries are the floats they were.
    std::uint64_t getBeforeFloatsEpoch() const { return m_beforeFloatsEpoch; }
    // Forgets every registered float (also when the formatter frees the area).
    void clearFloatInfo();
    // Closes the float area being made here (the context asks each reference area up from the current area).
    void finishFloatArea();
    void reautoFloatReferenceArea();
    // Registers a float with the reference area and places it.
    virtual void addFloatReferenceArea(FloatReferenceArea* area);
    // Sends one float on to the next column or page.
    void forceNextFloatReferenceArea(FloatReferenceArea* area);
    // Unregisters a float, removes it from this area's children (it dies then) and places the others again.
    void deleteFloatReferenceArea(FloatReferenceArea* area);
    bool alreadyRegistFloatReferenceArea(const FloatReferenceArea* area) const;
    // A placed float whose content or room changed since it was laid out.
    bool needReflowFloat() const;
    // The last registered float, and the number of them, that are not held for a later page; the count stops at
    // `limit`, for a caller that asks only whether there are none, one or more (placing each float asks that, and
    // counting every float registered made a queue of waiting floats cost the cube of its length).
    FloatReferenceArea* getLastAvailableFloat() const;
    int getAvailableFloatCount(int limit = std::numeric_limits<int>::max()) const;
    // Places one float against the floats entered before it, within `available`, and enters it in the lists.
    void addFloatReferenceAreaSub(FloatReferenceArea* area, const QmCompoundRect& available);
    // Whether a registered out-of-line area affects `area` (null: any registered one).
    bool hasChildAbsoluteFloatArea(const Area* area) const;
    // Floats or footnotes registered here still wait for a place in this area.
    bool hasPendingFloatReferenceArea() const;
    // Whether a break after all of this area's content would move on some of what waits here: a float, a note float
    // not placed yet, one that a break cuts where the text leaves it no room, or one whose footnotes run past this
    // area's edge or its own. The waiting footnotes above are measured roughly, and may all stand whole here.
    bool hasFloatsToMoveOnAtTheEnd();
    // A float placed here has its anchor laid out at or after the start of `onward`, the area that follows.
    bool hasPlacedFloatWhoseAnchorWentOn(const Area* onward) const;
    // The first registered before (after) float is still placed here, not waiting for a later column or page.
    bool hasBeforeChildAbsoluteFloatArea() const;
    bool hasAfterChildAbsoluteFloatArea() const;
    // The flow shape is one rectangle (no float intrudes); `acceptEmpty` takes an empty shape as simple.
    bool isSimpleFlow(bool acceptEmpty) const;
    QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const override;

    // --- Footnote room and the room that absolute floats take.
    ZuLength getBeforeAbsoluteFloatOffset(const Area* area) const;
    ZuLength getAfterAbsoluteFloatOffset(const Area* area) const;
    bool hasAfterAbsoluteFloatOffset() const;
    bool hasOverlappingAbsoluteFloatArea(const Area* area) const;
    // A page footnote area is registered here whose footnote is anchored before `area` (null: any).
    bool hasFootNoteArea(const Area* area) const;
    // The room the page footnote area may take here, its spaces left out: its largest height (its maximum height
    // within the room, or the whole room), or with `withAnchors` the extent of the footnotes that fit in it below
    // their citations, up to a break inside the last of them; NaN where the footnotes here cannot be split. Asking
    // leaves the absolute-float state of this area as it was (it is forgotten where floats or the footnotes' extent
    // change), and the space after the last footnote that fits suppressed.
    ZuLength getFootnoteMaxHeight(bool withAnchors) const;
    // The space a page footnote area keeps on a side: its space there and its border and padding; and the sum of
    // both block sides.
    ZuLength getFootnoteSpace(const Area* note, QmSide side) const;
    ZuLength getFootnoteBlockProgressSpace(const Area* note) const;
    // The footnote-stacking keyword that applies to a footnote area placed here.
    ZuName getFootnoteStacking(const Area* footnote) const;
    // Footnotes placed here may be split across columns or pages.
    bool isFootnoteSplittable() const;
    // How far the page footnote area `notes` with its spaces passes `width` (below 0: falls short of it); 0 when it
    // spans it.
    ZuLength noteSpanDifference(const Area* notes, ZuLength width) const;
    // This area took another inline dimension: the page footnote areas that spanned the one it had, `formerWidth`,
    // span the present one.
    void spanPageFootnotes(ZuLength formerWidth);
    // The footnotes that `notes`, given a new width, holds while their citations stand outside this area are laid
    // out again at that width: a rest of one cut on an earlier page from its cut, a whole one from its start.
    void layOutCarriedFootnotesAgain(FloatReferenceArea& notes) const;
    // The footnotes fitted to a break tried at `breakArea` (null: after all the content), as the flow shape fits
    // them: the citation of the first footnote cited before the break that goes on whole, or null.
    Area* citationLeftBehindAt(const Area* breakArea);
    // The footnote-keep keyword that applies to a footnote area placed here.
    ZuName getFootnoteKeep(const Area* footnote) const;
    // The block-progression room that the footnotes placed here take.
    ZuLength getFootNoteHeight() const;
    // The block-progression room of the floats that wait for a place at this area's before (after) edge.
    ZuLength getPendingBeforeFloatHeight() const;
    ZuLength getPendingAfterFloatHeight() const;
    bool hasBeforeAbsoluteFloatOffset() const;
    // The last after-float waits for a later column or page.
    bool hasPendingAfterFloatReferenceArea() const;
    // The region that the floats placed in the parent leave to this area.
    QmCompoundRect getFlowParentIntrusionRect(bool withOwnFloats) const;

    // --- Float relocation.
    // Moves the floats anchored here that no longer fit (from `area` on; null: all) to the next piece or page;
    // true when one moved.
    bool relocateFloatReferenceArea(Area* area);
    // Moves every float and note registered here into `destination`; false when there is none.
    bool moveFloatReferenceArea(AbsoluteReferenceArea* destination);
    // Places anew the floats registered here whose room changed; true when one was.
    bool reflowFloat();
    // Before a re-layout that starts again at `restart` takes `laterPage` back: the floats that relocation carried
    // onto it from objects before `restart`, or from anchors that stay laid out on `keptPage` or before it (neither
    // is laid out again), wait again, sent on, in the last area of the same kind on `keptPage`, so that page making
    // carries them once more instead of losing them.
    static void takeBackCarriedFloats(Area* laterPage, Area* keptPage, const FObject* restart);
    // Whether `floatArea`, standing on a page after `keptPage`, is one of those that come back to `keptPage`.
    static bool isTakenBackWith(const FloatReferenceArea& floatArea, const Area* keptPage, const FObject* restart);
    // Moves a note float registered here, whole, into `destination`, where it is registered and placed in turn.
    void handOverNoteFloat(FloatReferenceArea* note, AbsoluteReferenceArea& destination);
    // Marks every placed float registered here to move on with the content (the page holding them is made again);
    // false when none was placed.
    bool setNextAllFloatReferenceArea();

private:
    // The sorting of one relocation.
    struct Relocation;
    void relocateFloats(Relocation& relocation);
    bool relocateNoteFloats(Relocation& relocation);
    // While a re-layout is reserved from this area on: the footnotes whose citations went on into the destination
    // go there too, the note split before the first of them. Answers whether a note moved or was split.
    bool moveFootnotesCitedPastTheBreak(Relocation& relocation);
    // Puts the footnotes of `note` cited in this area's text ahead of the first one whose citation went on to
    // `destination`; whether one moved.
    bool keepFootnotesCitedHereAhead(FloatReferenceArea* note, AbsoluteReferenceArea& destination);
    // Moves the note whole into the destination when `at` is its first child (answers true: it left the list), or
    // splits it before `at`.
    bool breakNote(FloatReferenceArea* note, Area* at, Relocation& relocation);
    // The note's relocation is over: it is no longer the context's current note area, and one left without notes
    // goes; `index` moves on past a note that stays.
    void endNoteRelocation(std::size_t& index, FloatReferenceArea* note, FContext* context);
    Area* searchNoteBreak(FloatReferenceArea* note, Area* first);
    // The piece of this area's text that a note going on whole into `destination`, or cut there, left below its top,
    // or null.
    FlowReferenceArea* textPushedDownBy(FloatReferenceArea* note, AbsoluteReferenceArea& destination) const;
    Area* checkNote(FloatReferenceArea* note, Relocation& relocation);
    void splitNote(FloatReferenceArea* note, Area* at, Relocation& relocation);
    // Reports, once for its element, the first footnote of a note that stays here though it is taller than all of
    // this area's room.
    void reportFootnoteTallerThanTheRoom(const FloatReferenceArea* note) const;
    static void relayoutStackedFootnotes(FContext& context, FootnoteArea* footnote);
    QmLengthRange derivedRange(const QmLengthRange& stored, bool blockDirection) const;
    void beginInViewport(const Area* viewport);
    void beginAsColumn(const FObject* fo);
    bool isSwappedAtBegin(FObject* fo, const Area* parent) const;
    void readDimensions(FObject* fo, Area* parent, bool swapped);
    void rebuildFloatRegistry(Area* sourceParent);
    // The rectangle floats may take, the whole flow rectangle beyond the last column.
    QmCompoundRect getAvailableFloatRect() const;
    // The room a note float takes: its content rectangle with its footnote space on every side.
    ZuAreaRect getNoteFloatRoom(const FloatReferenceArea* note) const;
    // Fills the absolute-float cache when it is unknown.
    void computeAbsoluteFloatState() const;
    ZuLength absoluteFloatOffset(const Area* area, bool beforeSide) const;
    ZuLength pendingFloatHeight(bool afterSide) const;
    // The steps of getFootnoteMaxHeight: the room the footnotes stand in here, whether the maximum height of the
    // footnote area `notes` holds, and the extent of its footnotes that fit in `within` below their citations.
    float footnoteRoomHere() const;
    bool keepsFootnoteLimit(const FloatReferenceArea* notes) const;
    ZuLength footnotesThatFit(FloatReferenceArea* notes, float within, float available) const;
    // The room below the anchor of the footnote `last` of the page footnote area `notes`, in room `available`.
    ZuLength roomBelowAnchor(FloatReferenceArea* notes, const Area* last, ZuLength available) const;
    // The room the float of this area citing `footnote` of `notes` leaves the footnotes, auto when none does.
    float roomBesideItsFloat(FloatReferenceArea* notes, const Area* footnote, float available) const;
    // The footnote room up to `stop`, the first area that does not fit.
    ZuLength firstStopBreak(const Area* stop) const;
    // The amount at which the break search of `notes` cuts `footnote` inside a box its line walk steps over whole.
    ZuLength cutInsideBox(FloatReferenceArea* notes, const Area* footnote, float room) const;
    // Shrinks each page footnote float to the footnotes cited before a break tried at `breakArea`, splitting the
    // last one that does not end in the room below its citation; true when a float changed. The floats to be
    // finished again are appended to `refinish`, in order.
    // `leftBehind`, when given, receives the citation of the first footnote cited before the break that goes on
    // whole, nothing of it standing on the page of its citation (one whose footnote-keep is none excepted).
    bool fitFootnoteFloats(const Area* breakArea, std::vector<FloatReferenceArea*>& refinish,
                           Area** leftBehind = nullptr);
    // The room the columns before the one `breakArea` stands in leave below their content for the footnotes, when
    // that column is a later column of a column set inside this area; NaN otherwise. The floats placed below the
    // columns, which stand on the footnotes, keep the part of it that they take.
    float roomBelowEarlierColumns(const Area* breakArea) const;
    // The room the footnote `footnote` of `notes` has below the first place its citation may break after.
    ZuLength roomBelowCitation(FloatReferenceArea* notes, const Area* footnote) const;
    // Empties the three float lists (not the note floats) and answers what `m_floats` held.
    std::vector<ZuNPtr<FloatReferenceArea>> takeFloats();
    // Empties the before- and after-float lists, which the registry fills again from `m_floats`.
    void clearBeforeAndAfterFloats();

protected:
    // A derived range kept by the `DerivedRangeMemo` whose span carries `stamp`.
    struct KeptRange
    {
        std::uint64_t stamp = 0;
        QmLengthRange range;
    };

    ZuLength m_position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int m_referenceOrientation = 0;
    std::vector<ZuNPtr<FloatReferenceArea>> m_floats;
    std::vector<ZuNPtr<FloatReferenceArea>> m_beforeFloats;
    std::vector<ZuNPtr<FloatReferenceArea>> m_afterFloats;
    std::vector<ZuNPtr<FloatReferenceArea>> m_footnoteFloats;
    std::uint64_t m_beforeFloatsEpoch = takeBeforeFloatsEpoch();
    mutable AbsoluteFloatState m_absoluteFloatState = AbsoluteFloatState::Unknown;
    // The derived block- and inline-progression ranges, by `blockDirection`.
    mutable KeptRange m_keptRange[2];
    // Set while footnote floats fitted to a break are finished again and the flow told: a float finished again and
    // the flow laid out again ask for its shape, and a query made then measures the floats as they stand instead of
    // fitting them once more. Set as well while a `NotesAsTheyStand` lives.
    bool m_finishingFittedNotes = false;
    // Set while the flow citing a footnote cut at the break is laid out again: the footnote floats stand as the break
    // left them, and a query made then measures them instead of fitting them to the area that asks.
    bool m_notesCutAtBreak = false;
    // Set while the note's break search measures a cut inside a box of a footnote: the search finishes the notes
    // again, whose sizing asks the room once more, and then takes the walk of lines alone.
    mutable bool m_cuttingInsideBox = false;
    // Tells the flow that the footnote floats fitted to a break are finished again, with `m_finishingFittedNotes` set.
    void notifyFittedNotesFinished();
    // A value for `m_beforeFloatsEpoch` that no area took before.
    static std::uint64_t takeBeforeFloatsEpoch();
};

} // namespace GyrEngine
