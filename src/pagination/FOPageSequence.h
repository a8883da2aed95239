// FOPageSequence: fo:page-sequence, the driver of page making for one sequence of pages.
//
// Entering the sequence makes its first page; its flow's content then runs through the main loop, and every
// column or page overflow comes back here (splitColumnAndPage), which breaks the column, makes the next page from
// the master that page-master selection chooses (getNextPageMaster, makePage) and finishes the page left behind
// (static content, footnotes, floats). Leaving the sequence places what still waits, makes the blank pages that
// force-page-count asks for and resumes further flows of a flow map. Making pages always ends: a master that
// places nothing through a whole cycle makes the content overflow rather than loop.
//
// The element answers from its table entry like every other element class.
#pragma once

#include "fotree/elements/FOElement.h"

#include <optional>
#include <unordered_set>

namespace GyrEngine {

class AbsoluteReferenceArea;
class Area;
class ColumnReferenceArea;
class FContext;
class FlowReferenceArea;
class FOFlow;
class FOFlowMap;
class FOLayoutMasterSet;
class FlowFO;
class PageViewportArea;
class RegionFO;

class FOPageSequence : public FOElement
{
    ZU_DECLARE_TYPE(FOPageSequence, FOElement, 0x888EC606)
public:
    explicit FOPageSequence(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::page_sequence)
    {
    }

    // The force-page-count rule of a sequence: what is counted, and the remainder the count must leave.
    struct ForcePageCount
    {
        enum class Mode : std::int32_t
        {
            Nothing = 0,        // no blank pages are ever asked for
            SequencePages = 1,  // the pages made in the current sequence
            LastPageNumber = 2, // the page number of the last page
            LastAbsPage = 3,    // the absolute number of the last page of the document
        };
        Mode mode = Mode::Nothing;
        std::int32_t modulus = 1;
        std::int32_t offset = 0;

        // The blank pages still to make at the end, counting `extra` pages more (or fewer).
        int getLastBlankPages(const FContext* context, int extra) const;
    };

    // --- Hooks (the content rule and property list come from the table entry).
    void beforeFormatting() override;
    void startFormatting() override;
    // The steps of entering the sequence, in order: its page master and flow map, the children before the flows,
    // the pages of a sequence without flows, the first flow that a region takes and the first page with its region.
    // A false or null answer leaves the sequence without pages.
    bool takePageMaster(FOLayoutMasterSet& masters, ZuName masterReference);
    FObject* formatChildrenBeforeFlows(FContext& context);
    void makePagesWithoutFlows(FContext& context);
    FOFlow* firstAssignedFlow(FObject* firstFlow, const FOLayoutMasterSet& masters);
    bool makeFirstPageForFlow(FContext& context, FOFlow* assigned);
    void endFormatting() override;
    void abortFormatting() override;
    // The marks that from-page-master-region() and the formatter option set.
    bool isWritingModeFromPageMasterRegion() const override { return m_writingModeFromRegion; }
    void setPageMasterRegionFlag(PageMasterRegionFlag flag) override
    {
        (flag == PageMasterRegionFlag::writingMode ? m_writingModeFromRegion : m_referenceOrientationFromRegion) = true;
    }
    FObject* getFolioPrefix() const;
    FObject* getFolioSuffix() const;

    // --- Page masters and pages.
    // The simple page master for the next page; null when none can be chosen.
    FObject* getNextPageMaster(bool blank, bool last);
    // Its steps for a page-sequence master: the specifier that serves the page, then the master it names.
    FObject* masterOfSequenceMaster(FContext& context, FObject* sequenceMaster, bool blank, bool last);
    FObject* currentSpecifier(FContext& context, FObject* sequenceMaster, const UnicodeString& sequenceMasterName);
    // Makes the next page; `column` is the carried-over column whose content continues there (may be null).
    void makePage(ColumnReferenceArea* column, bool blank, bool last);
    // Breaks the column (and page) that overflows; true when it was broken into more than one piece.
    bool splitColumnAndPage(bool final, bool balance, bool third, FObject* fo);
    static ColumnReferenceArea* breakPageAtPrevColumnIfNeeded(ColumnReferenceArea* column);
    void correctIdLastAreaRefs(PageViewportArea* page, Area* column);
    void finishPage();
    class PageFinisher;
    // Takes the newest page back: it leaves the area tree and the page counts, and the ids of its areas resolve no
    // more, but for those in its columns, which go on to the page made in its place.
    void dropLastPage();
    // Asks for the current page's master again once it is known whether the page is the last (`pageIsLast`) and
    // makes the page again when the master changes; true when the closing blank pages are asked for instead.
    // `keptLayout`, when given, tells whether the page was made again with its content as laid out.
    bool reviseCurrentPageMaster(bool pageIsLast, int pieces, bool final, bool* keptLayout = nullptr);
    void doStaticContentFormatting(FObject* fo);
    void doSubFlowFormatting(FlowFO* flow);
    // Re-makes the last page from a last or only master; false when a blank last page must be added instead.
    bool changeToLastOrOnlyPageMaster();
    // --- Column spans (pagination/spans/). When `fo` starts, the body's columns change to a span over all of
    // them, or back to columns, if `fo` asks for the other state.
    void checkMultiColumnSpan(FObject* fo);
    // Closes the current span (its columns balanced to the tallest) and opens the next one below it, or on a new
    // page when a break asks for one; `isCurrentAreaFO`: `fo` generated the current area (no breaks are read).
    void makeNewSpanReferenceArea(bool spanAll, bool isCurrentAreaFO, FObject* fo);

    // --- Out-of-line areas: footnotes, side notes and before floats (pagination/notes/).
    // The footnote reference area that receives a footnote cited in `flow` at `position`, made and begun (with
    // the separator and the columns of the footnote region); null without a region or column to hold it.
    Area* generateFootnoteReferenceArea(Area* flow, ZuName position);
    // Columns for the footnotes of `notes` when `footnoteRegion` asks for them: a block viewport with a
    // multi-column area, begun in `context` (directly without one); answers the footnote area of the first column.
    Area* generateFootnoteColumns(Area* notes, FObject* footnoteRegion, FContext* context);
    Area* generateBeforeFloatReferenceArea(Area* flow);
    bool hasBeforeFloatSeparator() const;
    // Footnotes aligned before move up to the end of the text of `region`.
    void alignFootnote(Area* region);
    // Moves the first before float and the first footnote of the page (or of `flow`'s column) that no longer fit
    // beside the text, or whose citations went on, with everything after them, to the next piece of their
    // reference areas; `breakArea` is the candidate break of a break search (null once the break is made). True
    // when something moved.
    bool relocateOutOfLineAreas(Area* flow, Area* breakArea = nullptr, bool fromIntrusion = false,
                                bool tolerant = false, bool force = false);
    // While it lives, relocation moves nothing: the break searches run meanwhile find the out-of-line areas where
    // they stand. The cells of a row piece cut to the room its page's footnotes leave it are so cut at one place,
    // each search seeing the same footnotes.
    class OutOfLineAreasHeld
    {
    public:
        explicit OutOfLineAreasHeld(FOPageSequence& sequence) : m_sequence(sequence) { ++m_sequence.m_held; }
        ~OutOfLineAreasHeld() { --m_sequence.m_held; }
        OutOfLineAreasHeld(const OutOfLineAreasHeld&) = delete;
        OutOfLineAreasHeld& operator=(const OutOfLineAreasHeld&) = delete;

    private:
        FOPageSequence& m_sequence;
    };
    // Sizes the out-of-line reference areas of `flow`'s page to their content and takes their room from the
    // main reference area and from the flows of this and the later columns.
    void intrudeOutOfLineAreas(Area* flow);
    // The room that the footnotes of `notes` take at the foot of `holder` (the page's region, or a column):
    // their content, cut to the region's footnote-max-height while the text citing the last of them stands in
    // `holder`.
    float footnoteRoom(const Area* notes, const Area* holder) const;
    // Whether the page or `flow`'s column holds a footnote or before-float piece that waits for a page or column.
    static bool hasUnlocatedOutOfLineAreas(const Area* flow);
    bool hasUnlocatedFloatReferenceArea(const Area* flow) const;
    void refinishSideNoteAreas(Area* page);
    // Takes the waiting pieces of `from`'s column and region to `to`'s (null: column pieces only, into a next
    // column made here); true when a piece moved.
    bool relocateOutOfLineReferenceAreas(Area* from, Area* to = nullptr);
    // Takes the footnotes that wait on `from`'s page to the page of `to`, laid out already: they stand first among
    // the footnotes that page has; true when some moved.
    bool carryWaitingFootnotesOnto(Area* from, Area* to);
    // The pages between the pages of `from` and `to`, finished already and left behind by the flow, weigh their
    // footnotes again: a cell laid out late beside cells that went on over those pages puts the footnotes it cites
    // into the last piece of its page's footnotes, which may stand on one of them. What a page cannot keep (a
    // footnote cited on a later page, or one that no longer fits) goes on to the page after it.
    void resettleFootnotesBetween(Area* from, Area* to);
    // The floats sent on from the pages of `from` up to the page of `to`, each of which has its next page made
    // already, go on to that next page, as page making moves them when it makes it; the text of the page that
    // receives them is laid out again around them. A cell laid out late beside cells that went on over those pages
    // anchors floats on its first piece's page, finished already, after page making moved that page's floats; and
    // the cut that carries its later lines over the pages carries the anchors of floats that stayed there.
    void sendOnFloatsBetween(Area* from, Area* to);
    // How the floats of a page go on to the next page: as page making moves them when it makes that page, or late,
    // from a page whose next page was made already.
    enum class FloatsGoOn
    {
        WithPageMaking,
        Late,
    };
    // The floats that a page's body (`main`) and its `region` could not place go on to `nextMain` and `nextRegion`
    // on the next page: both are asked, whatever the first answers; true when any went. Sent late, they go only from
    // an area where some wait or one placed there has its anchor on the next page or later, and each that waited is
    // marked as sent on late.
    static bool sendFloatsOn(AbsoluteReferenceArea* main, Area* nextMain, AbsoluteReferenceArea* region,
                             Area* nextRegion, FloatsGoOn how);
    // Whether `column`'s flow must be laid out again (it is then marked pending). A check asks every flow nested in
    // it, and the walk of each flow meets the containers of all levels below it: within one check a flow found not
    // to need it is not asked again (either question), since an answer of no moves nothing, and asked again the
    // flow would only be measured and finished once more as it stands.
    bool isNeededReflowColumn(Area* column) const;
    bool checkSideFloatForReflowColumn(Area* column) const;

    // --- Force page count and sequences.
    static ForcePageCount getForcePageCount(const FObject* sequence);
    // The next fo:page-sequence in document order; null after the last.
    static FObject* getNextPageSequence(const FObject* fo);

    // --- Flows.
    // The first flow or static content child whose flow-name is `name`.
    FObject* getFlow(ZuName name) const;
    // The flow that `region` receives; may report the flow-map errors.
    FObject* getFlowByRegion(RegionFO* region) const;
    // Whether the flow laid into `region` continues into a further region of the same page (its target list).
    bool hasFollowingTargetRegion(const FObject* region) const;
    bool hasYetUnassignedFirstFlow() const;

    // ----- State of the sequence, read by page making and the page-master functions.
    ZuPtr<FObject> m_pageMaster;
    bool m_lastMasterPending = false;
    bool m_lastMasterUsed = false;
    bool m_lastMasterRejected = false;
    bool m_mastersExhausted = false;
    bool m_blankPage = false;
    // Pages are being made for the break before a float's anchor block, which stands out of the tree meanwhile: a
    // page entered then waits with its re-layouts until the block stands on it.
    bool m_breakingBeforeAnchor = false;
    // The page being left for the next one while its out-of-line areas are weighed a last time: no later column
    // of it takes text, whichever column it was left from. A re-layout that the weighing asks for restarts by a
    // throw and lays the page out again to leave it, and the mark stays on the page. It is named by its area id,
    // never by its address: a page made later where a freed one had stood would be taken for it.
    std::optional<std::int32_t> m_pageBeingLeft;
    bool isPageBeingLeft(const Area* page) const;
    std::int32_t m_initialPageNumber = 0;
    std::int32_t m_firstAbsPageNumber = 0;
    std::int32_t m_lastAbsPageNumber = 0;
    FOFlow* m_mainFlow = nullptr;
    FOFlow* m_waitingFlow = nullptr;
    FOFlowMap* m_flowMap = nullptr;
    bool m_writingModeFromRegion = false;
    bool m_referenceOrientationFromRegion = false;
    bool m_columnSideFootnotes = false;
    ZuName m_footnotePosition;
    std::int32_t m_forcedBlankTarget = 0;
    std::int32_t m_forcedBlankCount = 0;
    // A PDF paginated as the sequence's own background: its last page (recorded once) and the page shown last.
    std::int32_t m_backgroundPdfLastPage = 0;
    std::int32_t m_backgroundPdfShownPage = 0;
    void notePaginatedBackground(std::int32_t lastPage, std::int32_t shownPage)
    {
        if (m_backgroundPdfLastPage == 0)
            m_backgroundPdfLastPage = lastPage;
        if (m_backgroundPdfLastPage == lastPage)
            m_backgroundPdfShownPage = shownPage;
    }

protected:
    FOPageSequence(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    // The flows that answered no during the check now running (`depth` > 0), for each question.
    struct ReflowCheckAnswers
    {
        int depth = 0;
        std::unordered_set<const Area*> notNeeded;
        std::unordered_set<const Area*> noSideFloat;
    };

    // The two checks themselves, without the answers kept.
    bool reflowNeeded(FlowReferenceArea* flow) const;
    bool sideFloatNeedsReflow(FlowReferenceArea* flow) const;

    // How many `OutOfLineAreasHeld` live.
    int m_held = 0;
    mutable ReflowCheckAnswers m_reflowCheck;
};

} // namespace GyrEngine
