// Rewinder: one rewind of a Reflower, as a class whose fields are the state its phases share.
//
// The first phase (RewindSearch.cpp) finds the flow to work on and, in it, the restart area: the first laid-out
// area that must change, and the object at which formatting resumes. The second (RewindTakeBack.cpp) removes what
// was laid out after the restart area, reopens what stays on the path to it, cuts the continuation chains there,
// puts the context back and queues the cursor on the restart object.
#pragma once

#include "areas/FlowReferenceArea.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "engine/reflow/RewindRemoval.h"

#include <vector>

namespace GyrEngine {

class AbsoluteReferenceArea;
class Area;
class FContext;
class FloatReferenceArea;
class FObject;
class Reflower;

using ZuCommonNS::ZuPtr;

class Rewinder
{
public:
    explicit Rewinder(Reflower& request);
    // True when layout was taken back and the cursor queued on the restart object.
    bool run();
    // The rest of a footnote cut over pages, laid out again from its cut: `rest` (the footnote's last piece) loses
    // its content from its first word on, the blocks down to that word are opened again and the cursor is queued
    // on it, so that formatting the footnote's body on from there makes the rest anew, at the width it now stands
    // in, with no word of the earlier pieces repeated. The search for the restart goes down into a list item, the
    // flow of a block container and the first row of a table as a flow's re-layout goes into them. False, with
    // nothing taken back, when the rest holds no place to resume at.
    static bool rewindFootnoteRest(Area& rest, FContext& context);
    // The rest taken back by `rewindFootnoteRest` and formatted anew from its cut, up to its end: false, with nothing
    // taken back or formatted, where the rest holds no place to resume at.
    static bool layOutFootnoteRestAgain(Area& rest, FContext& context);
    // Whether `rewindFootnoteRest` lays `rest` out again, asked before anything is taken back.
    static bool resumesFootnoteRest(const Area& rest);

private:
    // --- First phase: where to take back from.
    bool isInPlaceFlow() const;
    bool holdsNormalContent() const;
    void prepareFlow();
    static void mergeSplitRelativeFloats(FlowReferenceArea& flow);
    void mergeSplitFloatsOfNestedFlows();
    bool bringBackDeferredFloats(FlowReferenceArea& flow);
    void putFloatsFirst(FlowReferenceArea& flow);
    // Sends a float that comes back from content taken back on to wait in `holder` for its next column or page, as
    // a float whose anchor went before it; a page or column float is registered there too.
    static void waitAgainIn(FloatReferenceArea& floatArea, AbsoluteReferenceArea& holder);
    // The area at which the search for the restart position ends (a line or a block); null when none. The search
    // begins at the flow's first area, and goes on into the flow of the next span, or begins at `from` and ends
    // within it.
    Area* searchRestartPosition(Area* from = nullptr);
    Area* descendIntoSpecialArea(Area* current, bool& endsHere);
    Area* firstCellContent(Area* row);
    bool chooseRestartArea(Area* found);
    // The text (or whole inline) at the head of the line laid out after `line`, a line that `anchor`, a float's,
    // ends, when it comes before the float in the document; null otherwise.
    static Area* textCarriedPastAnchor(const Area& line, const Area& anchor);
    bool restartsAheadOfTheCursor() const;
    bool chooseRestartObject();
    void joinKeptCellPieces();
    void joinWithLaterPieces(Area* cell);
    void moveSpanningCellsBack();
    void popBidiEmbeddings();

    // --- Second phase: taking back and reopening.
    void takeBack();
    void removeSideNotes(const Area* resumesIn);
    void findCeiling();
    void removeFollowingContent();
    void carryBackWaitingFloats(Area* doomed, bool once = false);
    void carryBackSideFloatsOfLaterPage(Area* laterPage, const Area* keptPage);
    AbsoluteReferenceArea& homeAroundTheRestart(const FloatReferenceArea& floatArea, const Area* around) const;
    std::vector<ZuPtr<Area>> flowsDownToTheRestart() const;
    void dropUnanchoredFloats(Area& flow);
    std::vector<ZuPtr<Area>> earlierFootnotesCitedFromTheRestartPage() const;
    void dropFootnotesWhoseCitationsWent(const std::vector<ZuPtr<Area>>& notes);
    void removeFollowingColumns();
    void removeLaterCellsOfTheRow(Area* cell);
    void reopen();
    // From `top` (the flow's first area by default) down to the restart area.
    void reopenPath(Area* top = nullptr);
    Area* reopenCaption(Area* viewport);
    Area* nextOnPath(Area* area);
    std::vector<rewind::CutOffPiece> cutLinksToTheRestart();
    void removeRestartArea(const ZuPtr<Area>& parent);
    void moveCursor();
    void moveCursorInFootnote();
    void removeLaterPages(Area* page);
    void takeBackCarriedFootnotes(Area* kept);
    Area* keptFootnoteArea(Area& later, Area& level, const std::vector<ZuPtr<Area>>& carried);
    static Area* firstFootnoteCitedOn(Area& notes, const Area* kept);
    void takeBackCarriedPageFootnotes(Area* kept);
    void takeBackPageFootnotes(const std::vector<ZuPtr<Area>>& carried, AbsoluteReferenceArea& holder,
                               FloatReferenceArea& notes, Area* kept);
    void deferFooterAfterBody();
    void dropUnanchoredNotes(Area* holder, ZuCommonNS::ZuName noteName);

    Reflower& m_request;
    FContext* m_context = nullptr;
    ZuPtr<FlowReferenceArea> m_flow;
    ZuPtr<Area> m_restart;
    ZuPtr<FObject> m_restartFO;
    // Where formatting resumes when that is not the restart area: text laid out after it that comes before it in
    // the document.
    ZuPtr<Area> m_resumeAt;
    // The search went through a table cell.
    bool m_throughCell = false;
    // The restart lies in a row that begins here and holds only the pieces of cells spanning into it.
    bool m_rowOfSpanningPieces = false;
    // The cell of the flow, empty here, whose later piece the restart lies in: it is joined with its rest once the
    // restart is chosen.
    ZuPtr<Area> m_cellGivenOn;
    // The area up to which following content is removed, and whether the climb to it reached the page's flow.
    ZuPtr<Area> m_ceiling;
    bool m_pageReached = false;
    // The flows of the block viewports the search went down through, around the restart.
    std::vector<ZuPtr<FlowReferenceArea>> m_nestedFlows;
};

} // namespace GyrEngine
