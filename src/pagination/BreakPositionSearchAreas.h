// Small lookups over the area tree that the break search and the flow split share, and their tolerances.
#pragma once

#include "areas/Area.h"
#include "areas/AreaChildren.h"

namespace GyrEngine {

class FContext;
class FlowReferenceArea;
class FootnoteArea;
class ProgressItem;

namespace breaksearch {

// The tolerance of every length comparison of breaking: 0.001 mm.
inline const ZuLength kEps = ZuLength::tolerance();
// A walk over the items of one flow never takes more steps than this; the bound only guards against a tree that
// a bug left cyclic.
inline constexpr int kMaxWalk = 1 << 24;
// The search starts over at most this often when relocating out-of-line areas gives the flow more room.
inline constexpr int kMaxRestarts = 4;

inline Area* firstChildNamed(const Area* parent, ZuName areaName)
{
    return childNamed(parent, areaName);
}

inline Area* nextSiblingNamed(const Area* area, ZuName areaName)
{
    for (Area* next = area ? area->getNextSiblingArea() : nullptr; next; next = next->getNextSiblingArea())
        if (next->getAreaName() == areaName)
            return next;
    return nullptr;
}

// The end of the side floats of `flow` that a break at `item` must not cut: those anchored in the item's area,
// those beside it, and those that touch the ones counted so far.
ZuLength getRelatedSideFloatAfterPos(const FlowReferenceArea& flow, const ProgressItem& item);

// Whether the footnote reference area among the children of `holder` starts with a footnote carried over from an
// earlier column or page whose citation is not in `flow`: the room it takes was the flow's.
bool startsWithCarriedFootnote(const FlowReferenceArea& flow, const Area* holder);

// The region reference area of the page when `flow` is the flow of a column of the page's body, or a table cell in
// it: the holder of the page's footnotes, which take their room from every column. Null for any other flow.
Area* pageFootnoteHolderOf(const FlowReferenceArea& flow);

// Whether the absolute floats that shape `flow` all go on with the content moved on from `at` and take the same room
// where it goes as they do here: a CSS page's footnotes each cited at `at` or after it, and floats anchored there
// that keep to their anchor, standing across the columns of the page that the content would meet first.
bool shapedOnlyByFloatsGoingOnFrom(const FlowReferenceArea& flow, const Area* at);

// A break before `at`, which nothing but its own ancestors precedes in `flow`, would leave the piece empty at the
// top of a fresh column or page, with no float there to make room for: moving the same content on would meet the
// same room on the next page.
bool leavesFreshPieceEmpty(FlowReferenceArea& flow, Area* at);

// Whether `piece` is the piece of a side float carried on from an earlier column or page into the body's flow of a
// page whose floats at the top leave that flow no room for the piece's first line (a float taller than the page
// stands there, or one nearly as tall): it keeps nothing here and goes on whole, with the text beside it.
bool isCarriedFloatPieceWithoutRoom(const FlowReferenceArea& piece);

// Whether `piece` is the piece of a side note carried on into the body's flow of a CSS page below the pieces carried
// on before it, where the room they leave does not hold its first line: it keeps nothing here and goes on whole.
bool isCarriedBelowPiecesThatFillThePage(const FlowReferenceArea& piece);

// A deep copy of a side float of `flow`, standing as the flow's last child while this lives and cut at the flow's end
// by a forced search: where a cut of the float there would fall, the float and the flow left as they are.
class TrialFloatCut
{
public:
    TrialFloatCut(FlowReferenceArea& flow, const Area& floatArea);
    ~TrialFloatCut();
    TrialFloatCut(const TrialFloatCut&) = delete;
    TrialFloatCut& operator=(const TrialFloatCut&) = delete;

    // The area of the copy the cut falls before; null where the copy does not break.
    Area* breakArea() const { return m_at; }
    FlowReferenceArea* copy() const { return m_copy; }

private:
    FlowReferenceArea& m_flow;
    ZuPtr<Area> m_hold;
    FlowReferenceArea* m_copy = nullptr;
    Area* m_at = nullptr;
};

// The footnote kept with its citation that stands in a later column or page than its citation in `flow` (a column's
// flow on an XSL-FO page); null when there is none.
FootnoteArea* footnoteKeptOnNextColumnOrPage(FlowReferenceArea& flow);

// The citation of the first footnote of a CSS page, cited before `breakArea` (null: anywhere), of which nothing would
// stand on the page of its citation with a break there: fitted to the break, it went on whole. Null when every footnote
// cited before the break starts on the page, or when the one that does not may go without its citation (footnote-keep
// none).
Area* cssFootnoteLeftWithoutItsStart(const FContext* context, const Area* breakArea);

} // namespace breaksearch
} // namespace GyrEngine
