// ColumnPageSplitter: one call of FOPageSequence::splitColumnAndPage, the page sequence's answer to a full column.
//
// It breaks the column at its best break, honours a forced page break that starts the column (with a blank page
// for parity), recovers from what still overflows (a span kept with the span before it, a page broken at an
// earlier column, footnotes that give up room), reports what no recovery cures, places the continuation columns
// beside the column or on new pages and, at the end of a flow, gives waiting footnotes and floats their pages and
// adds the blank pages that force-page-count asks for. Every loop here ends: waiting areas that a whole cycle of
// masters does not place are reported as overflowing.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "pagination/FOPageSequence.h"

#include <optional>
#include <set>

namespace GyrEngine {

class NormalFlowReferenceArea;

class ColumnPageSplitter
{
public:
    ColumnPageSplitter(FOPageSequence& sequence, FContext& context, bool final, bool balance, bool third, FObject* fo)
        : m_sequence(sequence), m_context(context), m_final(final), m_balance(balance), m_third(third), m_fo(fo)
    {
    }
    bool run();

private:
    enum class Next
    {
        Split,         // back to the split (a retry)
        Relief,        // the footnote relief when the flow still overflows, then the continuation reports
        Continuations, // the continuation reports, then placing
    };
    // Whether the flow's content is complete when the closing pages are added.
    enum class ClosingPages
    {
        WithinFlow,
        AfterFinal,
    };

    // How a split that turned the page ends.
    enum class PageTurn
    {
        Settled,    // the pieces stand where the split put them
        SplitAgain, // the new page's column keeps what waits, or more than it has room for
        GivenUp,    // a whole cycle of masters placed nothing of what waits (reported as an overflow)
    };

    bool begin();
    void splitColumn();
    bool startsWithForcedPageBreak() const;
    bool placePieces();
    PageTurn checkPageTurn(std::set<const FObject*>& retryMasters);
    bool end(bool final);

    void bind(NormalFlowReferenceArea* flow);
    Next forcedPageBreak();
    Next recover();
    void spanKeepCheck();
    Next roomCheck();
    Next lastPieceCheck();
    Next footnoteRelief();
    Next breakAtEarlierColumn();
    void reportColumn();
    void reportContinuations();
    bool place(bool final);
    NormalFlowReferenceArea* bindNewPageColumn();
    NormalFlowReferenceArea* bindLastPieceWithFloatRunningOn();
    static bool holdsFloatRunningPastItsRoom(const NormalFlowReferenceArea& flow);
    void reopenColumn();
    bool waitingAfterPageTurn(NormalFlowReferenceArea& flow);
    bool overrunsPageTurn(const NormalFlowReferenceArea& flow);
    bool splitPageTookText() const;
    // The closing of a flow: the answer of a split made again for floats that a reserved reflow leaves waiting, or
    // none when the flow closed here.
    std::optional<bool> closeFlow();
    bool outOfLineAreasWait();
    bool sideNotesWait();
    void noteLastPagesDue();
    std::optional<bool> splitAgainForReservedReflow();
    void giveWaitingAreasTheirPages();
    void goOnInNextColumn(NormalFlowReferenceArea& flow, ColumnReferenceArea* column);
    bool turnPageForWaitingAreas(NormalFlowReferenceArea& flow, ColumnReferenceArea* column,
                                 std::set<const FObject*>& masters);
    static void finishWithItsColumn(NormalFlowReferenceArea& flow);
    void makePageForUnassignedFlow();
    void addClosingPages(ClosingPages when, bool endFlag);
    void correctCurrentArea();
    void makeBlankPages();
    bool cycleWithoutPlacing(std::set<const FObject*>& masters);
    ZuLength room(const ColumnReferenceArea* column) const;

    FOPageSequence& m_sequence;
    FContext& m_context;
    const bool m_final;
    const bool m_balance;
    const bool m_third;
    FObject* const m_fo;

    ZuPtr<Area> m_entryArea;
    ZuPtr<PageViewportArea> m_entryPage;
    ZuPtr<NormalFlowReferenceArea> m_flow;
    ZuPtr<ColumnReferenceArea> m_column;
    int m_pieces = 1;
    bool m_overflowBefore = false;
    bool m_overflowAfter = false;
    ZuName m_breakValue;
    FOPageSequence::ForcePageCount m_forcePageCount;
    bool m_hasForcePageCount = false;
    bool m_blankPagesPending = false;
    bool m_retried = false;
    int m_perPage = 1;
    bool m_placedFinal = false;
    // The split runs again for a side float that runs on past its page: only the columns of that page are cut, and
    // what they do not hold goes on whole to the next page, to be cut there against that page's room.
    bool m_cutFloatPageByPage = false;
    // The final split of the main flow: the side floats that run on past the end of its text go on whole to the next
    // page, one page at a time, each cut there against that page's own room, and a page with no room at all passes
    // its piece on uncut. Cut here, every piece made for the pages to come kept what this page holds.
    bool m_carryLoneFloatsWhole = false;
};

} // namespace GyrEngine
