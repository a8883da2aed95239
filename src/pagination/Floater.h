// Floater: the one reader of a float's properties. Made on the stack from a float's formatting object (before its
// area exists) or from its float area, it binds the object to the reference area the float is placed in and answers
// every float property resolved for that area's writing mode, its column and its page's parity. It also starts and
// ends floats: the formatting hooks of fo:float and of floating CSS elements call startFloat on entering the object
// and endFloat on leaving it.
//
// A Floater holds no counted reference and is never kept: the three pointers live only as long as the call.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuValue.h"
#include "properties/FPName.h"

namespace GyrEngine {

class AbsoluteReferenceArea;
class Area;
class ColumnReferenceArea;
class FContext;
class FloatReferenceArea;
class FObject;
class FlowReferenceArea;
class LineArea;
struct QmLengthRange;

class Floater
{
public:
    using ZuLength = ZuCommonNS::ZuLength;
    using ZuName = ZuCommonNS::ZuName;
    using ZuValue = ZuCommonNS::ZuValue;

    // A float about to start: its reference area is the one the context's current area finds for it.
    explicit Floater(FObject* fo);
    // A float with an area (any other area binds nothing): the reference area is the one the area stands in.
    explicit Floater(const Area* floatArea);

    FObject* getFObject() const { return m_fo; }
    AbsoluteReferenceArea* getReferenceArea() const { return m_referenceArea; }
    FloatReferenceArea* getFloatArea() const { return m_floatArea; }

    // --- Sides. The inline side (start, end, center, inside or outside resolved, none) and the block side.
    ZuName getFloatXValue(bool resolve) const;
    ZuName getFloatX() const;
    // Resolves alternate and column-outside by the column the reference area is; other sides come back as given.
    ZuName getAlternateSide(ZuName side) const;
    ZuName getFloatYValue() const;
    ZuName getFloatY() const;
    // A CSS float given by CSS float alone, whose left and right follow the inline direction.
    bool isCSSRelative() const;

    // --- Keywords.
    ZuName getFloatWrap() const;
    ZuName getFloatIntrude() const;
    ZuName getFloatCondition() const;
    ZuName getFloatReference() const;
    // Float-move with its defaults; keep-float reads as keep here but not in getFloatMoveValue.
    ZuName getFloatMoveValue() const;
    ZuName getFloatMove() const;
    // Float-move as the document gave it, not as layout changed it.
    ZuName getFloatMoveOrg() const;
    // The page before which the float is held (an integer float-move); 0 for none.
    int getFloatMoveTargetPage() const;

    // --- Areas.
    // The reference area the float is placed in, found from the context's current area; the argument is unused.
    AbsoluteReferenceArea* getFloatReferenceArea(bool) const;
    // The column that holds the float's anchor; null without one.
    ColumnReferenceArea* getColumnReferenceArea() const;
    // The block-progression room of the reference area (a column's counts from its before edge).
    ZuLength getReferenceBlockProgressLimit() const;

    // --- Lengths.
    ZuLength getFloatOffsetX() const;
    ZuLength getFloatOffsetY() const;
    // A dimension given for the float, resolved against its reference area (percentages, grid units).
    ZuLength getFloatDimensionX(const ZuValue& value) const;
    ZuLength getFloatDimensionY(const ZuValue& value) const;
    // Margins between the float and the text on one side (start or end, before or after).
    ZuLength getFloatMarginX(ZuName side) const;
    ZuLength getFloatMarginY(ZuName side) const;
    // Margins between two floats: at most the float margin of the same side.
    ZuLength getFloatFloatMarginX(ZuName side) const;
    ZuLength getFloatFloatMarginY(ZuName side) const;
    ZuLength getFloatMinWrapX() const;
    ZuLength getFloatMinWrapY() const;
    // The room below which the float is centred; NaN for no centring.
    ZuLength getFloatCenteringX() const;
    ZuLength getFloatCenteringY() const;
    bool isRelativeFloatCenteringX() const;
    bool isRelativeFloatCenteringY() const;
    bool isAbsoluteFloatCenteringX() const;
    bool isAbsoluteFloatCenteringY() const;
    // The block offset that puts the float just below its anchor's line.
    ZuLength getAutoFloatOffsetY() const;
    // Where a start-side relative float beside a paragraph's initial letters begins; NaN when none applies.
    ZuLength getRelativeInitialLettersPosition() const;
    // Resolves the cached percentages of a CSS float again, now that its reference area is known.
    void resolvePercentageReference() const;

    // --- Note floats: the page footnote and side-note areas of a CSS page.
    bool isFootNote() const;
    bool isSideNote() const;
    bool isNote() const;
    static bool isNote(const FObject* fo);
    // The call a CSS note left right after itself (a footnote call, else a side-note call), or null. Bidi
    // resolution may since have wrapped the note, the call or both in overrides of their levels, which are looked
    // through: the call is the first node after the note that is not an inserted override.
    static FObject* noteCallAfter(const FObject& fo, bool footnote);
    // That call, made and put right after the note where it has none yet; null in a document that is not CSS. A
    // call made here owes the note its marker (`XcssPseudoElement::markerOwed`), which the note's start makes.
    static FObject* makeNoteCall(FObject& fo, bool footnote);
    bool finishFloatArea() const { return false; }

    // --- Starting and ending floats.
    // On entering the float object; may throw the object or a re-layout.
    void startFloat();
    // True when the float was handled and its content is not to be laid out where the object stands.
    bool restartFloat();
    // Whether the float's properties take its content away from where the object stands: hidden, sent to a note,
    // or placed at an inline side or a block edge. A float that does none of these is laid out in place.
    bool leavesItsPlace() const;
    // On leaving the float object; may throw a re-layout.
    void endFloat();

    // Relative (side) floats: an area beside the lines of the anchor's flow.
    bool startRelativeFloat();
    void endRelativeFloat();
    // Sets the start and end positions of the float area from the insets and intrusions.
    void relocateRelativeFloat();
    // Whether the float area, whose anchor leads `line`, stands level with the line: where side-float adjustment
    // puts such a float (below its before margin, unless the line starts the flow), neither pushed further down by
    // the floats already there nor above the line's top (a line moved down past it, or one past the end of its flow
    // whose float the search left at that end).
    bool standsLevelWith(const LineArea& line) const;
    // For a CSS float placed in its anchor's flow, the offsets from the flow's start and end edges of the block that
    // holds its anchor: the float stands at least that far in on each side. False for any other float, and where
    // that block is a reference area, and for a note's float whose side faces no column beside its own, which
    // stands where its offset puts it.
    bool getAnchorBlockOffsets(float& start, float& end) const;
    // Whether the side a note's float of reference auto (its column) stands on faces another column of the column
    // set that holds it, rather than the set's own edge (the page margin for a body in columns), whatever the note's
    // width; at the edge of a nested set, whether the column around the set faces one, and so on out.
    // A note whose side faces another cell of a row around it, not the table's edge, counts so too: at its offset
    // it stood over the words of the cell beside, which were laid out before it.
    bool noteSideFacesColumn() const;
    // Whether such a note also fits the room that the block holding its call leaves in its flow.
    bool noteFacesColumnBeside() const;
    // Whether such a note stands inside its column and the gap it faces: it fits the room its call's block leaves,
    // or, wider, `nearestColumnStand` sets it further in than its offset.
    bool noteKeepsToColumn() const;

    // CSS footnotes and side notes, laid into the note flow of the current CSS page.
    bool startFootnote();
    void endFootnote();
    bool startSidenote();
    void endSidenote();

    // Absolute floats: an area registered in the reference area, at a side of it.
    bool startAbsoluteFloat();
    void endAbsoluteFloat();
    // Moves the float's anchor block to the next column or page.
    void breakBefore();
    // The flow from which layout is done again around an absolute float.
    FlowReferenceArea* getReflowReferenceArea() const;

private:
    // Whether the float and `block` (the block or line of its anchor, below a before float, above an after float)
    // together are taller than all the room of its reference area: taken along to a page of that extent, the block
    // would stand past the foot.
    bool leavesNoRoomForItsAnchor(const Area& block) const;
    // The offsets of getAnchorBlockOffsets, whatever the float.
    bool readAnchorBlockOffsets(float& start, float& end) const;
    // The column that holds the float, or null.
    const Area* noteColumn() const;
    // Where a note's side meets what it faces, from its flow out: the column whose side faces another column of its
    // set, or the table cell whose side faces another cell of its row; null where that side faces the page.
    const Area* noteFacedFrom() const;
    // The offsets of the block that holds the float's anchor where that anchor stands in the float's flow; 0 where
    // it does not (the rest of a note, whose call stays in the flow before) or the block is a reference area.
    void readCallBlockOffsets(float& start, float& end) const;
    // Where a note facing another column of its set, too wide for the room its call's block leaves, stands from its
    // column's edge on its side: as far in as that block, but never with its far edge past the column's other edge,
    // and never further out than its offset, so that a note wider than its column reaches into the gap it faces by
    // no more than it must. At its offset it stood over the words of the column beside, laid out before it. A note
    // wider than its column and that gap together takes the gap whole and reaches past the column's other edge by
    // the rest where `roomPastFarEdge` holds that, and keeps its offset where it does not.
    float nearestColumnStand(float offset, float columnWidth) const;
    // The room free of text past the far edge of the float's column, the side away from the note's own: the gap
    // where another column of the set stands there, else the way to the page's edge (0 in vertical writing).
    float roomPastFarEdge(const Area& column) const;
    class RelativeStart;
    class AbsoluteStart;

    // Resolves the float's percentages after refining its object with `reference` standing for the current area.
    void resolvePercentagesIn(FContext& context, Area* reference) const;

    ZuName resolveInlineSide(ZuName side, bool resolve) const;
    ZuName resolveBlockSide(ZuName side) const;
    ZuLength resolveOffset(ZuName side, const ZuValue& value, bool inlineAxis) const;
    ZuLength resolveDimension(const ZuValue& value, bool inlineAxis) const;
    // The inline room the float leaves (less its margin on the far side) is below its centring threshold.
    bool isInlineRoomBelowCentering() const;
    // The computed keyword of a property; the empty name when the value is no keyword.
    ZuName keyword(FPName property) const;
    ZuLength readMargin(FPName property, bool second) const;
    bool startNote(bool footnote);
    void endNote(bool footnote);
    // Closes what is open inside the float area (of that name) this object is making, then the area itself; null
    // when the current area is in no such area of this object.
    ZuCommonNS::ZuPtr<FloatReferenceArea> closeFloatArea(FContext& context, ZuName areaName);
    // The context saved when the float or note began is current again, and the object keeps it no longer.
    void restoreSavedContext(FContext& context) const;
    // Begins the float area with the dimensions worked out for it (crosswise when the float's writing mode crosses
    // its reference area's), then gives the object its own computed dimensions back.
    void beginFloatArea(FContext& context, FloatReferenceArea* area, const QmLengthRange& ipd, const QmLengthRange& bpd,
                        bool crossed) const;
    // The zero-size mark where the float stands, appended to `parent`. It takes none of the float's ids: they name
    // the float's own area, which may come out on a later page than its anchor.
    ZuCommonNS::ZuPtr<Area> generateAnchor(bool inLine, Area* parent) const;
    // Ties the float area to its anchor; the anchor of a float kept with its anchor keeps with what follows.
    void tieToAnchor(FloatReferenceArea* area, Area* anchor) const;
    // A float met again in a layout it asked for: sends it on when its anchor no longer stands beside it.
    void checkFit(FloatReferenceArea* old, Area* anchor);
    // The float is taller than any room its reference area gives and nothing stands before its anchor in `flow`:
    // sent on, it would meet its anchor as far down on the next page.
    bool standsWhereItsAnchorLeads(const FloatReferenceArea& old, const Area& anchor,
                                   const FlowReferenceArea& flow) const;
    bool trialSplitOverflows(FContext& context, FlowReferenceArea* flow, FloatReferenceArea* old, Area* anchor,
                             bool autoMove) const;

    FObject* m_fo = nullptr;
    AbsoluteReferenceArea* m_referenceArea = nullptr;
    FloatReferenceArea* m_floatArea = nullptr;
    // isCSSRelative as first answered (-1 before): placing a float asks it for each side and offset it reads, and
    // each time it read two computed properties of the object, which do not change while the Floater lives.
    mutable signed char m_cssRelative = -1;
};

} // namespace GyrEngine
