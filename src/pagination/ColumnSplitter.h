// ColumnSplitter: one call of ColumnReferenceArea::splitColumn.
//
// A full column is split pass by pass: its flow is cut at the break that the flow's break search chooses, the column
// is cut so that a new column piece holds the continuation, and the next pass tries the new piece, until the content
// fits. A piece numbered beyond the column count belongs to the following page and counts again from column 1 there.
// While balancing, each column but the last of its span first gets a target extent, its share of the content that
// remains, so that the break search cuts the content into columns of about equal height; where that cannot work the
// column is split as a plain full column with the split forced. Nothing here is reported as an error, and the
// re-layout requests of the flow split pass through unchanged.
#pragma once

#include "areas/FlowReferenceArea.h"
#include "common/ZuPtr.h"

#include <cmath>

namespace GyrEngine {

class ColumnReferenceArea;
class FContext;
class FOPageSequence;
class MultiColumnReferenceArea;

class ColumnSplitter
{
public:
    ColumnSplitter(ColumnReferenceArea& column, FObject* fo, const FlowSplitOptions& options, KeepStrength keep);
    // The number of column pieces from the column to the last one handled (1 when nothing was split).
    int run();

private:
    // How a pass ends.
    enum class Pass
    {
        Next,   // a piece was split off: the next pass fills it
        Done,   // the passes end; finish what `force` asks for
        Return, // the passes end and nothing is finished
    };
    // The flow split a pass asks for.
    enum class Split
    {
        Plain,
        Balanced,
    };

    bool entry(int& result);
    void resplitTableRow();
    bool setUp();
    void lowerKeepBeforeViewport();
    Pass pass();
    bool beyondCount();
    void takeKeeps();
    Pass withoutBalancing();
    Pass balanceLastColumn();
    Pass balanceTarget();
    ZuLength contentToShare(ZuLength& extra, ZuLength& footnoteCorrection) const;
    bool splittableFootnoteTarget(ZuLength& target) const;
    float roomOnPage() const;
    Pass noBalanceFallback();
    // `balancingRoom`: the room on its page of a column cut at a balancing target (NaN for any other cut).
    Pass split(Split kind, float balancingRoom = NAN);
    FlowReferenceArea* retryOrEndPiece();
    void placeOutOfLineAreas(FlowReferenceArea* piece);
    bool madeNoProgress(const FlowReferenceArea& flow, float pieceAmount) const;
    bool continueWith(FlowReferenceArea* piece, ColumnReferenceArea* nextColumn);
    void finishCurrent();
    int end(bool done);

    // What the call was made with.
    ColumnReferenceArea& m_self;
    FObject* const m_fo;
    const FlowSplitOptions m_options;
    KeepStrength m_keep;
    FContext* m_context = nullptr;
    FOPageSequence* m_sequence = nullptr;

    // The column and flow of the current pass.
    ZuPtr<ColumnReferenceArea> m_column;
    ZuPtr<FlowReferenceArea> m_flow;
    MultiColumnReferenceArea* m_multi = nullptr;
    Area* m_footnotes = nullptr;
    int m_number = 0;
    int m_columnCount = 1;
    bool m_last = false;
    bool m_beyond = false;
    bool m_pending = false;

    // Set up once per call.
    bool m_normalFlow = false;
    bool m_treatAsNormal = false;
    ZuLength m_min = 0.0f;
    ZuLength m_max = ZuLength::autoLength();
    Area* m_viewport = nullptr;
    bool m_viewportKeep = false;
    bool m_outsideColumnFootnotes = false;
    bool m_afterSpaceSuppressed = false;

    // Carried from pass to pass.
    int m_count = 1;
    bool m_balance = false;
    KeepStrength m_passKeep;
    bool m_forceSplit = false;
    bool m_emptyPrevious = false;
    // The pass ended at a piece past the count that holds side floats alone, carried on whole (carryLoneFloatsWhole).
    bool m_carriedWhole = false;
    float m_previousPieceAmount = NAN; // what the piece cut off in the pass before held
};

} // namespace GyrEngine
