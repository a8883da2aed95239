// FloatReferenceArea: the area of one float (a side float, a page or column float, a page footnote or side-note
// area of a CSS page), a flow that holds the float's content. It knows its anchor (the area in the flow the float
// belongs to) and where that anchor stood, and its move state: placed (in place, relocated, fixed) or waiting for a
// later column or page. The area tree owns it; the registries of reference areas and the anchor only name it, so
// it dies the moment it is removed.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class FloatReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(FloatReferenceArea, FlowReferenceArea, 0x83B2AF5E)
public:
    // Where the float stands: placed (in place, relocated, fixed) or still waiting for a later column or page.
    enum FloatMove : int
    {
        InPlace = 0,
        Relocated = 1,
        Fixed = 2,
        ToNext = 3,
        BreakBefore = 4,
        Relayout = 5,
        Held = 6, // never stored: answered while the move-target page is not reached
    };

    // Marks the object when the float starts in a region body, and notes the room of its reference area.
    FloatReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~FloatReferenceArea() override;

    bool isFloat() const override { return true; }
    bool isFlowRootReferenceArea() const override { return true; }
    bool isColumnFlowReferenceArea() const override { return false; }
    Area* getAnchorArea() const override { return m_anchorArea.get(); }
    // The float's own flow rectangle; its registry is not consulted.
    QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const override;
    bool hasAbsoluteFloatArea(const Area* area) const override;
    ZuPtr<Area> clone(bool deep) const override;
    virtual bool isRelativeFloat() const = 0;

    // --- The move state.
    int getFloatMove() const;
    int getStoredFloatMove() const { return m_floatMove; }
    // Whether a move state keeps the float where it stands (in place, relocated or fixed) rather than waiting for a
    // later column or page.
    static constexpr bool isPlacedMove(int state) { return state <= Fixed; }
    bool isPlaced() const { return isPlacedMove(getFloatMove()); }
    // A pending state also forgets where the anchor stood.
    void setFloatMove(int state);
    // Whether `area` is, or lies in, a float that waits for a later column or page: where it stands now is not where
    // it will stand, so a page reference to it waits with it.
    static bool waitsToMove(const Area* area);
    int getMoveTargetPage() const { return m_moveTargetPage; }
    void setMoveTargetPage(int page) { m_moveTargetPage = page; }

    // --- The anchor.
    // Stores the anchor, measures its position when that is unknown, and links an inline anchor back.
    void setAnchorArea(Area* anchor);
    ZuLength getAnchorPosition() const { return m_anchorPosition; }
    void setAnchorPosition(ZuLength position) { m_anchorPosition = position; }
    // The flow in which the anchor's position is measured, by the float's reference; null when none.
    Area* getAnchorFlowReferenceArea(Area* anchor) const;
    // The anchor's offset on `side` inside that flow (0 without one; NaN when a position on the way is unknown).
    ZuLength getAnchorPosition(Area* anchor, QmSide side) const;
    // Whether the float must go with its anchor to the piece that starts at `at`: an anchor that a layout taken
    // back removed goes on, unless that layout makes it again before the break.
    bool isBreakNext(const Area* at) const;

    // --- Layout again.
    // The area is removed by layout: a float made in a region body that does not go on in a next piece, and is no
    // copy, is to be made again (its object's m_floatDiscarded mark). Its destruction marks the object only when no
    // removal did.
    void clear();
    // The float is removed whole, its later pieces with it: its first piece marks the object as clear marks it for
    // a last one.
    void clearWithLaterPieces();
    // Replaced by a new area of the same object: removing or destroying this one no longer marks the object as
    // discarded, since the new area speaks for it now.
    void setReplaced(bool replaced = true) { m_replaced = replaced; }
    bool isReplaced() const { return m_replaced; }
    // Made again (restarted, rewound or laid out again); side-float computations pass over it.
    bool isRemade() const { return m_remade; }
    void setRemade(bool remade) { m_remade = remade; }
    bool isReflowing() const { return m_reflowing; }
    // A side float made anew in the re-layout asked for its reflow, whose old area the rewind took away: that
    // layout is its reflow.
    bool isMadeForItsReflow() const { return m_madeForItsReflow; }
    void setMadeForItsReflow() { m_madeForItsReflow = true; }
    // The float and the room it was laid out in both changed size since its last layout.
    bool needReflow() const;
    // Formats the float's object again in place; the context is left where it was.
    void reflow();
    // The size of the float's content rectangle as it stands.
    ZuLength getContentWidth() const;
    ZuLength getContentHeight() const;
    // The size of the float's content rectangle in its previous layout (0: none), carried to a new area.
    ZuLength getPrevContentWidth() const { return m_prevContentWidth; }
    ZuLength getPrevContentHeight() const { return m_prevContentHeight; }
    void setPrevContentSize(ZuLength width, ZuLength height);
    // Inserts the area into `parent`: before its first normal child (and the relative floats just before it), or
    // before its first child that is no flow, or last.
    void insertFloat(Area* parent);
    // Whether the float holds blocks of its own (CSS floats other than the page's note areas).
    bool hasChildBlock() const;
    // Sets the content again for the parity of the page of `destination`, the area the float went on to, unless it
    // stands as the last such setting for the same area and page left it: the relocations of one page break (the
    // flow's cut, and the page made after it) each ask it of every float waiting in the next page's area, and the
    // floats queued at a document's end wait there on every page until theirs.
    void recalcForPageParityOf(const Area& destination);

    // The float-float margin on `side` (start, end, before or after), as the float's Floater reads it. While a
    // `MarginMemo` is open, each side is read once for the area and answered again from it, so long as the context
    // stands in the same area as when it was read (a percentage is measured there).
    ZuLength getFloatFloatMargin(ZuName side) const;
    // While the outermost one lives, float margins are kept as read. Placing a float weighs every float placed
    // before it in its reference area, and placing the floats of an area anew places each of them: the margins of
    // each float were read once for each float after it, at every placing, and a page holding the hundreds of floats
    // queued at a document's end read them some hundred million times. Only float areas are placed, moved and
    // registered in a span: no property is refined there.
    class MarginMemo
    {
    public:
        // Opens a span in the context of `area`'s run, when it has one.
        explicit MarginMemo(const Area& area);
        ~MarginMemo();
        MarginMemo(const MarginMemo&) = delete;
        MarginMemo& operator=(const MarginMemo&) = delete;

    private:
        FContext* m_context = nullptr;
    };

    // Still to be placed: float placement places it again before the flow it is in goes on.
    bool isPlacementPending() const { return m_placementPending; }
    void setPlacementPending(bool pending) { m_placementPending = pending; }
    // Sent on from a page whose next page was made already (FOPageSequence::sendOnFloatsBetween): a re-layout
    // that takes its anchor back keeps it for its object, which finds it again.
    bool isSentOnLate() const { return m_sentOnLate; }
    void setSentOnLate() { m_sentOnLate = true; }
    // The generation of the context's stack of before-floats (`BeforeStack`) that last took the float among the
    // floats it weighed; 0 for none.
    std::uint64_t getWeighedInStack() const { return m_weighedInStack; }
    void setWeighedInStack(std::uint64_t generation) { m_weighedInStack = generation; }

private:
    bool isMadeAgainBeforeBreak() const;

protected:
    ZuPtr<Area> m_anchorArea;
    ZuLength m_anchorPosition = ZuLength::autoLength();
    int m_floatMove = InPlace;
    int m_moveTargetPage = 0;
    bool m_remade = false;
    bool m_replaced = false;
    bool m_markedDiscarded = false;
    bool m_reflowing = false;
    bool m_madeForItsReflow = false;
    bool m_placementPending = false;
    bool m_sentOnLate = false;
    std::uint64_t m_weighedInStack = 0;
    ZuLength m_prevContentWidth = 0.0f;
    ZuLength m_prevContentHeight = 0.0f;
    ZuLength m_refContentWidth = 0.0f;
    ZuLength m_refContentHeight = 0.0f;

private:
    // The margins read in the span of the memo whose stamp is `stamp`, with the context's current area then (named
    // by its address and id, only ever compared): start, end, before, after; each side only once read.
    struct KeptMargins
    {
        std::uint64_t stamp = 0;
        const Area* current = nullptr;
        std::int32_t currentId = -1;
        std::uint8_t read = 0;
        ZuLength margin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    mutable KeptMargins m_keptMargins;
    // Where the last setting for a page's parity left the float: the area and page it was made for (the area named
    // by its address and id, only ever compared), the float's content rectangle and its first and last child by id.
    struct ParitySetting
    {
        const Area* destination = nullptr;
        std::int32_t destinationId = -1;
        int page = 0;
        ZuAreaRect rect;
        std::int32_t first = -1;
        std::int32_t last = -1;
        friend bool operator==(const ParitySetting&, const ParitySetting&) = default;
    };
    ParitySetting paritySettingFor(const Area& destination) const;
    ParitySetting m_paritySetting;
};

} // namespace GyrEngine
