// FContext: the mutable state of one formatting run, and the operations of its main loop.
//
// The context walks the formatting-object tree with one cursor (nextFormatting: enter or leave the next object and
// run its hooks), keeps the stack of open areas (beginArea, finishArea), the open line (makeLineArea,
// finishLineArea, checkLineOverAndWrap), the page-sequence and page-making state, the id maps, the areas whose
// content waits for later pages (addPendingArea, fixPendingAreas) and a reserved re-layout. A hook that cannot go
// on throws an FObject* (restart there) or a Reflower; nothing else leaves the loop by exception.
//
// Saving: a flow that may have to be formatted again records the context in an FContextSave, a partial copy whose
// lists are shared copy-on-write. A save is discarded without restoring at abort, at tear-down and when its owner
// is freed, so that saves never keep a dead tree alive.
#pragma once

#include "areas/Area.h"
#include "common/QmLang.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSCounter.h"
#include "css/NamedStrings.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuMutex;
}
namespace GyrText {
class QmBidiManager;
class QmTextSplitter;
} // namespace GyrText
namespace GyrFont {
class QmFont;
}

namespace GyrEngine {

struct BeforeStack;
class FContextSave;
class FlowFO;
class FormattingAgain;
class FObject;
class Indexing;
class MarkerList;
class LineArea;
class PageViewportArea;
class QmIdAreaMap;
class QmSettings;
class RegionReferenceArea;
class RootManager;
class TextArea;

class FContext : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(FContext, ZuCommonNS::ZuRCObject, 0x7832411D)
public:
    FContext();
    ~FContext() override;

    // --- Copies (a saved context is a clone; a partial one shares what layout only reads).
    void copyPartial(const FContext* from);
    void copy(const FContext* from);
    ZuPtr<FContext> clone() const;
    ZuPtr<FContext> clonePartial() const;

    // --- The main loop.
    // One step inside `stopAt`: the object the step met, or null at the end of the tree or at `stopAt`.
    FObject* nextFormatting(FObject* stopAt);
    FObject* nextFO();
    FObject* previousFO();
    // Puts the cursor just before `fo` in the given phase, so that the next step meets it again.
    FObject* setNextFO(FObject* fo, bool leaving);
    // Puts the cursor at `fo`; the next step continues after it.
    FObject* setCurrentFO(FObject* fo, bool leaving);
    void startFormatting(FObject* root);
    void startPageSequence(FObject* pageSequence);
    // Calls abortFormatting of the objects whose formatting is abandoned, innermost first, and discards their
    // saved contexts.
    void abortFormatting();
    // The text splitter and bidi manager of the run, made on first use.
    GyrText::QmTextSplitter* getTextSplitter();
    GyrText::QmBidiManager* getBidiManager();

    // --- The area stack.
    Area* beginArea(Area* area);
    void finishArea();
    // Finishes the areas open inside `area`, an open line among them, then `area` itself.
    void finishAreasThrough(const Area* area);
    ZuPtr<TextArea> createDummyTextArea(Area* area);
    // The current area when it is a reference area, else its containing reference area; null without one.
    Area* getCurrentReferenceArea() const;
    static Area* getCurrentFlowReferenceArea(Area* area);
    Area* getCurrentNormalFlowReferenceArea() const;
    Area* getCurrentPageRegionReferenceArea() const;
    static Area* getCurrentMultiColumnReferenceArea(Area* area);
    // While fo:region-body is filled: the region reference area at or above the current reference area.
    Area* getCurrentRegionBodyArea() const;
    // The area whose dimensions are the viewport of viewport-relative lengths; null without a page.
    Area* getViewportLengthReferenceArea(bool pageBased) const;
    Area* getCurrentFootnoteArea() const;
    Area* getCurrentSidenoteArea() const;
    RootManager* getRootManager() const;
    bool isMultiXhtml() const;
    void finishLastFloatArea() const;
    bool isBreakFloat() const { return m_inReflow && m_breakFloat; }
    void setBreakFloat()
    {
        if (m_inReflow)
            m_breakFloat = true;
    }

    // --- Lines.
    // A character that ends a line by itself: line feed, form feed, line and paragraph separators. Text areas
    // hold each alone, and a line that ends with one ends with a forced break.
    static bool isForcedLineBreak(UChar32 c);
    void makeLineArea(FObject* fo);
    void finishLineArea();
    // Breaks the open line when it is full; `atEnd` only when the line is being closed.
    bool checkLineOverAndWrap(bool atEnd, int n);
    void checkLineOverAndWrapNoPage();
    bool splitLineArea(LineArea* line, int widows);
    bool doNewLineBreaking(LineArea* line) const;
    bool fillSinkLines(FObject* fo);
    void adjustFlostInitialLetters(Area* area);

    // --- Columns and pages.
    bool checkColumnOverAndPaginate(bool force, FObject* fo);
    bool checkColumnOverAndPaginateSub(bool force, FObject* fo);
    void checkMultiColumnSpan(FObject* fo);

    // --- Pending areas and forward references.
    void addPendingArea(Area* area);
    void removePendingArea(Area* area);
    // Fixes what can be fixed once `page` is finished (null: at the end of the document).
    void fixPendingAreas(Area* page);
    void fixPendingFootnoteNumber(bool renumber);
    // A page-number citation `number` that repeats the citation before it on the current line, or continues a run
    // of consecutive pages that merges (CSS content, with the range separator and the two suffixes): 0 show it,
    // 1 drop it, 2 show it (a range now ends with it), 3 insert the range separator and show it, 4 insert the
    // one-following-page suffix and drop it, 5 insert the more-following-pages suffix (span in `span`) and drop it.
    int suppressDuplicatePageNumber(const UnicodeString& number, const UnicodeString& rangeSeparator,
                                    const UnicodeString& fSuffix, const UnicodeString& ffSuffix, bool mergeFfJust3,
                                    int* span);
    // Takes out of `container` what follows `kept` (and `kept` itself in CSS content unless `keep`).
    void removeSuppressedPageNumberArea(Area* container, Area* kept, bool keep);

    // --- Re-layout.
    void reserveReflow(Area* area, bool flag);
    bool hasReservedReflow() const;
    Area* getReservedReflow() const;
    void clearReservedReflow();
    void checkReservedReflow();
    // Re-lays out from `area` now: throws a Reflower, or answers false.
    bool prepareReflow(Area* area, bool flag);
    bool reflow(Area* area);
    bool isReflowableFlow() const;
    bool isReflowAvailable() const;
    // A re-layout asked for now would be refused by the caps on re-layouts nested in one another or asked again from
    // the same place, and nothing would be laid out again.
    bool refusesReflow() const;
    // Relocation of the floats of `area` into `next` (null: its next piece) was left to the re-layout reserved inside
    // it, which lays the area out and splits it again. Where that re-layout takes nothing back, is refused or is
    // dropped, the relocation is made then (relocateFloatsLeftToReflow), so no float waits in the area for good.
    void leaveFloatsToReflow(Area* area, Area* next);
    // Whether the relocation of the floats of `area` waits for a re-layout (leaveFloatsToReflow).
    bool leavesFloatsToReflow(const Area* area) const;
    // A split took side floats out of `piece` for the re-layout it asks for to make again beside their anchors.
    // Whatever re-layout runs next decides their fate: the floats whose anchors it leaves standing come back.
    void awaitFloatsMadeAgain(Area* piece);
    // Whether `word` stands further in the document than the run of text `fo` starting at `offset`.
    static bool standsFurtherInTheDocument(const TextArea& word, const FObject* fo, int offset);
    // A page is left holding `word` as its furthest: true, and the word is the furthest kept, when it stands further
    // than the furthest word of every page left before.
    bool keepsWordsFurther(const TextArea* word);
    // The last word within `area`, in the order of the tree, leaving out the header and footer rows of tables.
    static const TextArea* lastWordIn(const Area* area);
    // Whether a word lies within `area`: a piece of a table row may be empty, its cells' content all before.
    static bool holdsWords(const Area* area);

    // --- Removing areas and ids.
    void removeArea(Area* area);
    void removeIdAreaMap(Area* area);
    QmIdAreaMap* getIdAreaMap() const { return m_idAreaMap.get(); }
    QmIdAreaMap* getIdLastAreaMap() const { return m_idLastAreaMap.get(); }

    // --- Text areas.
    // Lays `text` out as text areas of `fo` (null: the cursor's object) on the current line; how many were made.
    int makeTextAreas(const UnicodeString& text, FObject* fo);
    int makeTreatTextAreas(FObject* fo, const UnicodeString& text);

    // --- Saves of this context. Each FContextSave that holds the context is listed here while it holds it.
    // Discards every save (abort and tear-down: nothing held may be restored any more).
    void discardSaves();
    // Discards the saves that would bring the cursor back into `node` or below it (freed objects).
    void discardSavesInside(const ZuCommonNS::ZuNode* node);
    // --- Columns carried over by suspended flows (FlowFO::carryColumn). The column holds the page sequence, which
    // holds the flow: whoever ends the run, or frees the flow's objects, lets go of the columns.
    void dropCarriedColumns();
    void dropCarriedColumnsInside(const ZuCommonNS::ZuNode* node);
    // Forgets the reports of floats past their room (m_overflowReportAreas) of `node` and the objects below it,
    // which are freed: no area of theirs is weighed again, and the areas and objects the records held go with them.
    void forgetOverflowReportsInside(const ZuCommonNS::ZuNode* node);
    // The text splitter and bidi manager a run makes for the options of `fo` (made when first asked for).
    void chooseTextState(const FObject* fo);

    // The one lock of the pending-area lists of all contexts.
    static ZuCommonNS::ZuMutex& pendingAreaListLock();

    // ----- State. Other subsystems read and write these directly.

    // The main loop: the cursor over the FO document, the object it stands at and the phase of the last step.
    ZuCommonNS::ZuTreeIterator m_cursor;
    FObject* m_currentFO = nullptr;
    bool m_leaving = false;
    std::unique_ptr<GyrText::QmTextSplitter> m_textSplitter;
    ZuPtr<GyrText::QmBidiManager> m_bidiManager;
    // What a new text splitter and bidi manager are made for: the default-CJK language and the bidi revision.
    ZuCommonNS::QmLang m_defaultCJK;
    std::int32_t m_bidiVersion = 0;
    // The saves that hold this context (not owned: each save takes itself out when it lets go).
    std::vector<FContextSave*> m_saves;
    // The flows that carry a column over to a later page (not owned: each flow takes itself out when it lets go).
    std::vector<FlowFO*> m_carryingFlows;

    // The open areas.
    ZuPtr<Area> m_currentArea;
    ZuPtr<LineArea> m_currentLineArea;
    // The last text area of the open line, against which the next one's spacing is computed.
    ZuPtr<TextArea> m_currentTextArea;
    ZuPtr<PageViewportArea> m_currentPage;
    // Set by the CSS page maker when it finishes the last page of the document.
    ZuPtr<Area> m_lastPage;
    ZuPtr<Area> m_currentFootnoteArea;
    ZuPtr<Area> m_currentSidenoteArea;
    // While a float's break moves its anchor's block on: the area that break moved to the next column or page.
    // Page making goes on through the pieces it reaches meanwhile, where the break is not made before it again.
    ZuPtr<Area> m_floatBreakMoved;
    // While set, a reference area that is begun becomes the footnote (side-note) area.
    bool m_footnoteMode = false;
    bool m_sidenoteMode = false;

    // Modes.
    // A placeholder text area is being generated: layout warnings then repeat what real layout says.
    bool m_dummyMode = false;
    // Table widths are being measured.
    bool m_measuringMode = false;
    // While a cell is measured: the room its row will leave it along the table's block progression, as far as
    // content turned across the table runs its lines (NaN when no cell is measured).
    ZuLength m_measuringRoom = ZuLength::autoLength();
    // Turned content of the cell being measured took that room; saved contexts leave it alone, so that a trial
    // inside the measure does not hide it.
    bool m_measuringRoomTaken = false;
    // Overflow checks make no column or page break (an overflowing line still wraps).
    bool m_noPageBreak = false;
    // Break-float mode: floats are tried at a break; their layout warnings are dropped.
    bool m_inReflow = false;
    // An object's properties are being refined. Refinement reports an invalid value once and drops it, so what it
    // says is heard even in a trial or break-float layout, which real layout does not repeat.
    bool m_refining = false;
    // A float caused a break while break-float mode was on.
    bool m_breakFloat = false;
    // Raised while a flow or the reflower formats content again; cleared by the main loop.
    bool m_reflowing = false;
    // Total-fit breaking restarted a paragraph.
    bool m_totalFitRestarted = false;
    // Total-fit breaking is cutting a paragraph's lines at the breaks it chose.
    bool m_applyingTotalFit = false;

    // Id maps: id to the first (last) area generated for it; an entry whose area is removed keeps a null area.
    ZuPtr<QmIdAreaMap> m_idAreaMap;
    ZuPtr<QmIdAreaMap> m_idLastAreaMap;
    // While repeated content (a table header or footer) is formatted: the text that makes its ids its own.
    UnicodeString m_duplicateId;
    bool m_repeatingHeaderFooter = false;
    // While a repeated table header or footer is laid out: the footnotes met in it are not made again.
    bool m_suppressFootnotes = false;

    // The page sequence and page-master selection.
    FObject* m_currentPageSequence = nullptr;
    FObject* m_currentPageMaster = nullptr;
    FObject* m_currentSubSequence = nullptr;
    FObject* m_currentConditionalReference = nullptr;
    FObject* m_currentPageMasterReference = nullptr;
    std::vector<ZuName> m_currentConditions;
    std::vector<ZuName> m_masterNames;
    // The region object of the flow being formatted (fo:region-body for the main flow).
    FObject* m_currentRegion = nullptr;
    // The flow object being formatted: the one placed in the current page's body region, or the static content
    // that page finishing formats into its region.
    FObject* m_currentFlow = nullptr;
    // A remade page (from another master) is being formatted.
    bool m_remade = false;
    // The CSS page master whose page-margin boxes are being made; null otherwise.
    FObject* m_finishingPageMaster = nullptr;

    // The CSS counters in scope at the current point, by name.
    CSSCounterScope m_cssCounters;
    // The CSS quote marks: one level per element with a `quotes` value (open and close marks alternately), and
    // the nesting depth of open quotes across the run (it may fall below 0).
    struct Quotes
    {
        // The level in force where no element has set quotes: double marks outside, single ones inside.
        std::vector<std::vector<UnicodeString>> marks{{u"\u201C", u"\u201D", u"\u2018", u"\u2019"}};
        std::int32_t depth = 0;
        void pushMarks(const ZuValue& quotes);
        void popMarks();
    };
    Quotes m_quotes;
    // CSS named strings in force at the current point; the running elements in force before the span of content
    // that began last, those met since (the first of each name), and the latest of each name.
    NamedStringMap m_namedStrings;
    RunningElementMap m_startRunningElements;
    RunningElementMap m_assignedRunningElements;
    RunningElementMap m_lastRunningElements;

    // Page counters.
    std::int32_t m_absolutePageNumber = 0;
    std::int32_t m_sequencePageCount = 0;
    std::int32_t m_subSequencePageCount = 0;
    std::int32_t m_initialPageNumber = 0;
    std::int32_t m_pageNumber = 0;
    std::int32_t m_lastFlowPageNumber = 0;
    std::int32_t m_volumePageCount = 0;
    std::int32_t m_volumeNumber = 0;
    std::int32_t m_firstAbsPageNumber = 0;
    std::int32_t m_lastAbsPageNumber = 0;

    // Pending areas.
    std::list<ZuPtr<Area>> m_pendingAreas;
    bool m_finalFixMode = false;
    // How many times a correction has given a pending text a new text. No part of a saved context: the end of the
    // run corrects the list again while a pass changes a text.
    std::uint32_t m_pendingTextChanges = 0;
    // Pending areas are being fixed. The flag is no part of a saved context: it is put back as fixing ends, or
    // layout after the first fix would take itself for a fix (footnote bodies, for one, would be skipped for good).
    bool m_fixingPendingAreas = false;
    std::int32_t m_lastFixedPage = 0;
    // Pages between two fixes of pending areas, adapted between 10 and 500.
    std::int32_t m_fixInterval = 10;

    // Regions of spread pages, by region name.
    std::map<UnicodeString, ZuPtr<RegionReferenceArea>> m_regionMap;

    // Footnote numbering.
    std::int32_t m_initialFootnoteNumber = 0;
    std::int32_t m_lastFootnoteNumber = 0;
    ZuPtr<Area> m_lastFootnoteNumberArea;
    // Footnote numbers of areas on later pages, or later columns of that page, are not yet final.
    std::int32_t m_lastFootnotePage = 0;
    std::int32_t m_lastFootnoteColumn = 0;
    // The page sequence's footnote-number reset keyword.
    ZuName m_footnoteNumberReset;
    // The footnote reference area whose citations are being re-formatted; null otherwise.
    ZuNPtr<Area> m_renumberingReferenceArea;
    bool m_renumberedFootnote = false;

    // Line-break character sets of the page sequence.
    std::set<int> m_nonStarterChars;
    std::set<int> m_starterChars;
    std::set<int> m_nonEndChars;
    std::set<int> m_endChars;
    // The non-starter-ideographic-space option at the start of the page sequence.
    bool m_ideographicSpaceNonStarter = true;

    // The fo:marker objects registered by their start hook, and the index ranges and key items of the run. Both
    // are shared by the context and its saved copies (nothing registers there in trial layout); made on first use.
    MarkerList& markers();
    Indexing& indexing();
    std::shared_ptr<MarkerList> m_markers;
    std::shared_ptr<Indexing> m_indexing;
    // The marker whose retrieved content is being formatted; null otherwise. Areas begun meanwhile name it.
    FObject* m_currentMarker = nullptr;
    // The chain of change-bar-begin records not yet closed.
    ZuValue m_openChangeBars;
    std::int32_t m_bookmarkDepth = 0;
    // A value set when a page viewport area begins.
    ZuValue m_pageLevelValue;
    // The fo:title text and the document-information record of the current page sequence (empty when none); each
    // page takes them as attributes when it begins.
    UnicodeString m_documentTitle;
    ZuValue m_documentInfo;
    // Used by the overflow condensing of blocks.
    std::int32_t m_condenseRegister = 0;
    // The areas that the reports of a float or note past its room were tied to, one for each page, by the object
    // reported (floats::isOverflowReported): a report is read once its area's page is finished, so one tied to an
    // area that a re-layout took off its page is never read, and the object is reported again where it stands.
    // A record holds its object, whose address no other object can then take: an object made later is reported
    // itself, never taken for one reported and freed before it. It holds the areas too, so that none it names is
    // freed while it is kept: an area that left its tree stands on no page, and counts for nothing. A record lives
    // as long as its object is in the tree (forgetOverflowReportsInside, as the object is freed) and at most as
    // long as this context, which the formatter lets go of at the end of the pass or the run.
    struct OverflowReports
    {
        ZuPtr<FObject> object;
        std::vector<ZuPtr<Area>> areas;
    };
    std::map<const FObject*, OverflowReports> m_overflowReportAreas;

    // The reserved re-layout: its start area, and the flag handed to the reflower.
    ZuPtr<Area> m_reservedReflow;
    bool m_reservedFlag = false;
    // The areas whose float relocation waits for the reserved re-layout, each with the area it relocates into
    // (leaveFloatsToReflow).
    std::vector<std::pair<ZuPtr<Area>, ZuPtr<Area>>> m_floatsLeftToReflow;
    // The pieces holding side floats that a split took out for a re-layout to make again (awaitFloatsMadeAgain).
    std::vector<ZuPtr<Area>> m_piecesAwaitingFloats;
    // The reserved re-layout was tried and waits for formatting to reach the place it resumes from.
    bool m_reflowPostponed = false;
    // The piece whose re-layout a float that came back to it asked for, beside lines laid out without it, while the
    // reserved re-layout was served (restoreFloatsNotMadeAgain): its request outlasts the one served. Only compared.
    const Area* m_reflowBesideRestoredFloats = nullptr;
    // The reserved re-layout waits (ReservedReflowHeld): a page split is still joining its pieces, whose new page's
    // region stands on no page yet, or the captions before a table are laid out in the box the table goes on in;
    // either could be taken back under its maker.
    bool m_holdReservedReflow = false;
    // A copy of a flow is being split to see where a page break would fall in it: a re-layout asked for from its
    // areas would take back and lay out again the areas of a copy that is thrown away once measured, the formatting
    // going on inside it where it stands in the tree, and one reserved before it waits for the real layout. None is
    // started while it lasts.
    bool m_splittingTrialCopy = false;
    // Re-layouts asked for in a row at one cursor position with no page made between (compared, never read):
    // capped, so that a layout that keeps asking ends. Two positions taking turns count alike (a reserved re-layout
    // of the page whose formatting again has a float ask for its own, which reserves the page's once more):
    // `m_reflowCursorBefore` is where the request before the last one was made, and `m_reflowsTakeTurns` whether the
    // repeats counted are such turns.
    const void* m_reflowCursor = nullptr;
    const void* m_reflowCursorBefore = nullptr;
    bool m_reflowsTakeTurns = false;
    std::int32_t m_reflowPageCount = 0;
    std::int32_t m_repeatedReflows = 0;
    // Re-layouts formatting again at this moment, each inside the one before it (a re-layout that asks for another
    // formats that one within its own): capped too, since a chain whose every link makes a page and stands at
    // another cursor passes the cap above and would nest until the stack ran out. A chain that ends may still be
    // long: a re-layout that makes the pages of a box of columns again asks for one or two more on each page it
    // makes (page making lays the new page out again, a split the column its floats went into), so a float after a
    // paragraph that runs on over pages of columns needs about two for each of those pages.
    static constexpr std::int32_t kMaxNestedReflows = 64;
    std::int32_t m_nestedReflows = 0;
    bool m_nestedReflowsReported = false;
    // The re-layout formatting forward whose step is the one being made, set by it for the one step: a request
    // caught at that step that stops where it stops goes on in it, after it, rather than nesting within it (a
    // box of columns over many pages makes each page from the re-layout of the page before, all stopping at the
    // box's end). A step made further in clears it.
    FormattingAgain* m_joinableReflow = nullptr;
    // The re-layouts formatting again, the innermost last: where each was asked for, and how many turns of a round
    // it ends, one that repeats the re-layout it is formatted within (the same start area, place and page count)
    // with another request made between the two being a turn (0: none). A round on one page (a float's end asks for
    // its page to be laid out again, the split at the end of the block after it sends the float, made anew, on and
    // asks for the page once more) that has turned eight times changes nothing from one turn to the next: a request
    // caught in it is refused, and so is every one asked for at its depth or deeper until formatting is back above
    // it (`m_roundDepth`, -1 outside a round), as the nesting cap would refuse them 64 deep, without a report.
    struct RunningReflow
    {
        const Area* start;
        const FObject* cursor;
        bool cursorAtEnd;
        std::int32_t pageCount;
        int roundTurns;
    };
    std::vector<RunningReflow> m_runningReflows;
    std::int32_t m_roundDepth = -1;
    // The furthest the cursor stood at a re-layout request, the page count when it first stood there and the pages
    // made since: pages made while the requests keep standing behind it carried nothing further, and their count is
    // capped too. A re-layout takes pages back, so the pages made are the rises of the page count from one request
    // to the next.
    ZuPtr<FObject> m_reflowFurthestFO;
    bool m_reflowFurthestLeaving = false;
    std::int32_t m_reflowFurthestPageCount = 0;
    std::int32_t m_reflowLastPageCount = 0;
    std::int32_t m_reflowPagesMade = 0;
    bool m_reflowStallReported = false;
    // The furthest page that page making left keeping something of its flow (content, or floats placed there):
    // such a page is progress too, even while the cursor stands where it stood.
    std::int32_t m_furthestKeepingPage = 0;
    // The furthest word that a page was left holding, as its object and the offset of its run in the object's text.
    ZuPtr<FObject> m_furthestKeptWord;
    int m_furthestKeptWordOffset = 0;
    // The objects of the page and column floats that a take-back reaching the page's flow brought back from the
    // flow's later pieces: each comes back so once (Rewinder::carryBackWaitingFloats).
    std::vector<ZuPtr<FObject>> m_floatsBroughtBackOnce;

    // Per-run flags of image loading and of tables (captions, footer deferral).
    bool m_imageLoading = false;
    bool m_tableCaption = false;
    bool m_tableCaptionAfter = false;
    bool m_tableFooterDeferred = false;
    bool m_tableFooterDeferredAfter = false;

    // Initial letters: lines still to place beside a sunk letter, its object, its area and the last line beside it.
    std::int32_t m_sinkLinesLeft = 0;
    FObject* m_initialLetterFO = nullptr;
    ZuNPtr<Area> m_initialLetterArea;
    // Counted: the last line beside the letter may be removed (a line re-made, a paragraph restarted) while the
    // letter still sinks, and is then measured as it was rather than read after it is gone.
    ZuPtr<LineArea> m_sinkLine;

    // Whether the options give a language to the total-fit breaker depends only on the settings and the language,
    // and finding a language's likely script is costly, so the last answer is kept for the lines that follow.
    struct TotalFitChoice
    {
        // Counted, so that no other settings take its place at the same address.
        ZuPtr<QmSettings> settings;
        std::string locale;
        bool totalFit = false;
    };
    mutable TotalFitChoice m_lastTotalFitChoice;
    // A line's own answer, which depends only on its traits and settings and is asked for every word laid out in
    // it: the last line asked, by its area id (unique in the run's tree), and what it was told.
    mutable std::int32_t m_totalFitLineId = -1;
    mutable bool m_totalFitLineAnswer = false;

    // The span of the float margins kept as read (FloatReferenceArea::MarginMemo; 0: none open) and the spans
    // opened so far.
    std::uint64_t m_marginSpan = 0;
    std::uint64_t m_marginSpans = 0;
    // Where the last before-float placed came to stand below the floats it weighed (BeforeStack).
    std::unique_ptr<BeforeStack> m_lastBeforeStack;

private:
    // Makes the relocations left to a re-layout that no longer comes: all of them but those inside an area that
    // still holds the reserved re-layout.
    void relocateFloatsLeftToReflow();
    // Forgets the relocations left to a re-layout that the re-layout from `start`, which takes something back, makes
    // anew as it splits again what it lays out again.
    void forgetFloatsLaidOutAgain(const Area* start);
    // doNewLineBreaking for a line, whatever the context's mode.
    bool lineTakesTotalFit(const LineArea& line) const;
};

// FContextSave: a context and a saved partial copy of it. Dropping a record that still holds both restores the
// context first; discard() forgets the copy without restoring (at abort, tear-down and when its owner is freed).
class FContextSave
{
public:
    FContextSave(FContext* context, bool noPageBreak);
    ~FContextSave();
    FContextSave(const FContextSave&) = delete;
    FContextSave& operator=(const FContextSave&) = delete;

    void save(FContext* context, bool noPageBreak);
    void restore(FContext* context);
    void restoreCurrent(FContext* context);
    void discard();
    FContext* getContext() const { return m_context.get(); }
    FContext* getSaved() const { return m_saved.get(); }

private:
    ZuPtr<FContext> m_context;
    ZuPtr<FContext> m_saved;
};

// Holds the context's reserved re-layout back while it lives (FContext::m_holdReservedReflow): one reserved meanwhile
// is served at the next check after it.
class ReservedReflowHeld
{
public:
    explicit ReservedReflowHeld(FContext& context)
        : m_context(context), m_wasHeld(std::exchange(context.m_holdReservedReflow, true))
    {
    }
    ~ReservedReflowHeld() { m_context.m_holdReservedReflow = m_wasHeld; }
    ReservedReflowHeld(const ReservedReflowHeld&) = delete;
    ReservedReflowHeld& operator=(const ReservedReflowHeld&) = delete;

private:
    FContext& m_context;
    bool m_wasHeld;
};

} // namespace GyrEngine
