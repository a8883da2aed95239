// FOPageSequence::relocateOutOfLineAreas: after a column or page break (or for a break a search is trying), the
// before floats and footnotes that no longer fit beside the text, or whose citations went on to the next column or
// page, move with everything after them into the next piece of their reference area.
#include "pagination/notes/OutOfLineRelocation.h"

#include "areas/AreaPageExtent.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/BeforeFloatArea.h"
#include "areas/kinds/BeforeFloatReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableArea.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using notes::ancestorNamed;
using notes::childNamed;
using notes::nextNormalSibling;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace notes {

bool reachesPastColumns(float offset, float columnExtent, int columnCount)
{
    int columns = 1;
    float rest = offset;
    while (rest > columnExtent) {
        if (++columns > columnCount)
            return true;
        // A column too small to take anything off the rest at this size reaches no further.
        if (!(rest - columnExtent < rest))
            return true;
        rest -= columnExtent;
    }
    return false;
}

float leastColumnExtent(const std::vector<float>& breaks, float end, int columnCount, float least, float most)
{
    const float eps = ZuLength::tolerance();
    if (std::isnan(end) || std::isnan(least) || columnCount < 1)
        return ZuLength::autoLength();
    float extent = std::max(least, 0.0f);
    // Each round makes one column reach one break further, or the last reach the end.
    const std::size_t rounds = (breaks.size() + 2) * std::size_t(columnCount);
    for (std::size_t round = 0; round < rounds && !(extent > most + eps); ++round) {
        float start = 0.0f;
        float grow = end - extent;
        auto from = breaks.begin();
        for (int column = 1;; ++column) {
            const float foot = start + extent;
            if (end <= foot + eps)
                return extent;
            if (column == columnCount) {
                grow = std::min(grow, end - foot);
                break;
            }
            // The column ends at the last break it holds; one taller would take the piece up to the next.
            const auto past = std::upper_bound(from, breaks.end(), foot + eps);
            grow = std::min(grow, (past != breaks.end() ? *past : end) - foot);
            if (past == from)
                break;
            start = *(past - 1);
            from = past;
        }
        extent += std::max(grow, eps);
    }
    return ZuLength::autoLength();
}

float heightWithSpace(const Area* area)
{
    float height = area->getBPDimValue();
    const float space = area->getSpace(QmSide(QmSide_before)).getLengthRange().value;
    if (!std::isnan(height))
        height += space;
    return height;
}

float extentThrough(const Area* outOfLine)
{
    return BlockProgressItem(outOfLine, Item::Close).getItemAmount().value;
}

float anchorOffset(const Area* outOfLine, const Area* flow, float start)
{
    Area* anchor = outOfLine->getAnchorArea();
    if (!anchor)
        return ZuLength::autoLength();
    const Area* a = anchor->isBlock() ? anchor : static_cast<Area*>(anchor->getContainingLineArea());
    float offset = start;
    if (std::isnan(start))
        offset = a ? float(BlockProgressItem(a, Item::Close).getItemAmount().value) : float(ZuLength::autoLength());
    for (Area* r = anchor->getContainingReferenceArea(); r && r != flow; r = r->getContainingReferenceArea()) {
        if (r->getAreaName() == name::MultiColumnRef)
            offset = 0.0f;
        if (!r->isBpIpSwapped()) {
            if (!std::isnan(offset))
                offset += float(r->getPosition(QmSide(QmSide_before)));
        } else {
            offset = r->getIPDimValue();
        }
    }
    return offset;
}

float floatsAtFoot(const QmCompoundRect& shape, const Area* column)
{
    QmCompoundRect reach = shape;
    const ZuAreaRect r = column->getContentRect();
    reach.intersectRect(r, ZuLength::tolerance());
    const ZuAreaRect o = reach.isEmpty() ? ZuAreaRect() : reach.getOuterRect();
    const Area* parent = column->getParentArea();
    // How far the column's after edge lies past that of the room the floats leave it.
    return reachPast(r, o, QmSide(QmSide_after).toAbsolute((parent ? parent : column)->getWritingMode()));
}

NormalFlowReferenceArea* bodyColumnFlow(const Area* page, BodyColumn which)
{
    Area* pageReference = page ? childNamed(page, name::PageRef) : nullptr;
    for (Area* viewport = pageReference ? pageReference->getFirstChildArea() : nullptr; viewport;
         viewport = viewport->getNextSiblingArea()) {
        auto* main = zu_cast<MultiColumnReferenceArea>(childNamed(viewport->getFirstChildArea(), name::MainRef));
        ColumnReferenceArea* column = !main                        ? nullptr
                                      : which == BodyColumn::First ? main->getFirstColumn()
                                                                   : main->getLastColumn();
        if (column)
            return zu_cast<NormalFlowReferenceArea>(column->getFlowReferenceArea());
    }
    return nullptr;
}

} // namespace notes

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);
const float s_eps = ZuLength::tolerance();

void clearSpaceBefore(Area* area)
{
    QmSpace space = area->getSpace(s_before);
    space.range = QmLengthRange::fixed(0.0f);
    area->setBlockSpace(s_before, space);
}

void finishOrRefinish(Area* area)
{
    if (area->isFinished())
        area->refinish();
    else
        area->finish();
}

void insertBeforeOrAppend(Area* parent, Area* child, Area* before)
{
    if (before && before->getParentNode() == parent)
        parent->insertBefore(child, before);
    else
        parent->appendChild(child);
}

// The region of the next page the flow goes on to, when it goes on to one: the page the last piece of the flow
// stands on, unless the flow goes on over pages made already (a table row laid out beside cells that went on over
// them), where it is the first of those, the page after this one.
Area* laterRegionOf(const Area* flow, const Area* region)
{
    Area* next = flow->getNextContinued();
    if (!next || !zu_cast<NormalFlowReferenceArea>(next))
        return nullptr;
    for (Area* piece = next; piece; piece = piece->hasFlag(AreaFlag::HasNext) ? piece->getNextContinued() : nullptr)
        if (Area* other = ancestorNamed(piece, name::RegionRef); other && other != region)
            return other;
    return nullptr;
}

// The rows of a table going on past the page whose cells cite out-of-line areas that the rest of the table can leave
// no room for.
enum class CitingRows
{
    Every,
    TheLastOnly,
};

enum class Mode
{
    None,
    FirstColumn,
    LastColumn,
};

// One call: the areas around the flow and the arguments every test reads.
class Relocation
{
public:
    Relocation(FOPageSequence& sequence, NormalFlowReferenceArea& flow, Area* breakArea, bool fromIntrusion,
               bool tolerant, bool force)
        : m_sequence(sequence), m_context(sequence.getFContext()), m_flow(flow), m_breakArea(breakArea),
          m_fromIntrusion(fromIntrusion), m_tolerant(tolerant), m_force(force)
    {
    }

    bool run();

private:
    // The room beside the text.
    bool anchorPastTheColumns(const Area* outOfLine, const NormalFlowReferenceArea* anchorFlow, float offset) const;
    bool inALaterColumnOfTheSpan(const NormalFlowReferenceArea* anchorFlow) const;
    float roomBesideText(float extent, QmSide otherKindSide, int columns) const;
    float afterFloatsBelowText(int columns) const;
    float floatsFromTheHead(int columns) const;
    float reachWithColumnFloats(int columns) const;
    int lastRunColumnCount() const;
    bool continuedTableLeavesNoRoom(const Area* anchor, QmSide otherKindSide, float height, CitingRows rows) const;
    // Before floats.
    bool relocateBeforeFloats();
    bool beforeFloatStays(Area* floatArea, int index, int piece);
    bool beforeFloatPassesAnchorTests(Area* floatArea, int index, int piece, NormalFlowReferenceArea* anchorFlow);
    bool beforeFloatPassesHeightTest(Area* floatArea, int index, int piece);
    void moveBeforeFloats(Area* piece, Area* first, Area*& separator, bool noneKept);
    // Footnotes.
    void relocateFootnotes(int level, Area* holder);
    bool examinePiece(int level, Area* holder, FootnoteReferenceArea* notes, int pieceCount, Mode mode, float maxHeight,
                      bool limitActive, bool& splitDone, float& overflow);
    bool footnoteMoves(int level, Area* holder, FootnoteArea* footnote, int index, bool firstPiece, bool firstRepeated,
                       Mode mode, float maxHeight, bool limitActive, float& amount, float& overflow);
    bool repeatedWithALaterTablePart(const FootnoteArea* footnote, const Area* anchor) const;
    bool pageLacksRoomBeside(FootnoteArea* footnote, Area* anchor, NormalFlowReferenceArea* anchorFlow, float amount);
    bool columnLacksRoomBeside(FootnoteArea* footnote, Area* anchor, NormalFlowReferenceArea* anchorFlow, Mode mode,
                               float amount) const;
    enum class CitationKeep
    {
        None,
        MovesOn,
        StaysBesideIt,
    };
    CitationKeep keepWithCitation(int level, const FootnoteArea* footnote, Area* anchor) const;
    bool overflowsItsPiece(int level, Area* holder, FootnoteArea* footnote, bool firstPiece, bool limitActive,
                           float& overflow) const;
    bool splitAtMaximumHeight(Area* holder, FootnoteReferenceArea* notes, FootnoteArea*& footnote, FootnoteArea* first,
                              float maxHeight, float amount, float overflow, bool& noneKept);
    // Moving footnotes on: `from` and every footnote after it go to the next piece of their area.
    struct ReceivingPiece
    {
        ZuPtr<Area> made; // a piece made for them, held while they move
        FootnoteReferenceArea* area = nullptr;
        Area* firstWaiting = nullptr; // what the moved footnotes go ahead of; null: they go at the end
        bool waited = false;          // the piece was there before
    };
    void moveFootnotes(int level, FootnoteReferenceArea* notes, FootnoteArea* from, bool noneKept);
    ReceivingPiece receivingPiece(int level, FootnoteReferenceArea* notes, FootnoteReferenceArea* pieceOf,
                                  FootnoteArea* from, FootnoteArea* separator, bool noneKept);
    static void moveFootnoteAreas(FootnoteArea* from, const ReceivingPiece& next);
    static void moveFloatsOfMovedFootnotes(Area* notes, Area* target);
    static void finishReceivingPiece(FootnoteReferenceArea* target);
    static bool reflowForMovedFootnotes(Area* target);
    void reportOverflowingFootnote(const Area* holder, FootnoteArea* footnote) const;
    FootnoteReferenceArea* takeLaterPageFootnotes(FootnoteReferenceArea& notes) const;
    void resettleFinishedPage(Area* target);
    static NormalFlowReferenceArea* flowBeside(const Area* notes);
    static FootnoteArea* firstFootnoteOf(FootnoteReferenceArea* notes);
    static bool putInCitationOrder(FootnoteReferenceArea* notes);
    std::optional<float> textAboveTheCut(int level, const Area* holder, FootnoteArea* footnote, bool firstPiece,
                                         float maxHeight, float amount) const;
    std::vector<float> breaksOfTheFlowBefore(float end) const;
    bool citedOnALaterPage(const FootnoteArea* footnote, bool firstPiece) const;
    bool leftNoRoomByTheFloats(const Area* holder, const FootnoteArea* footnote) const;
    bool textLeavesNoRoom(const Area* holder) const;
    bool floatsFromTheHeadLeaveNoRoom(const Area* holder) const;
    float roomBelow(const Area* holder, float extent) const;
    float amountUnderFootnoteKeep(FootnoteArea* footnote, bool limitActive) const;
    float footnoteMaximumHeight(int pieceCount) const;
    // The page's footnotes are measured against the text of the column that ends the page: the last column, or
    // any column when the page must close now, since no later column of the page takes text any more, or when it
    // closed already and is laid out again, since it closes no more.
    bool lastToTakePageFootnotes() const { return m_force || m_columnNumber == m_columnCount || m_pageClosed; }
    // How far down the main area the text of the page's columns reaches, with the after floats below it.
    float pageTextExtent() const;
    bool tallSideFloatStands(const Area* holder) const;
    float textExtentBesideTallSideFloats(const Area* holder) const;
    template <typename Visit> void forEachColumnFlow(Visit&& visit) const;
    template <typename Visit> void forEachTallSideFloat(const Area* holder, Visit&& visit) const;
    static float footnoteExtent(const FootnoteArea* footnote);
    static float lastAreaEnd(const Area* flow);
    void closing();

    FOPageSequence& m_sequence;
    FContext* m_context;
    NormalFlowReferenceArea& m_flow;
    Area* m_breakArea;
    bool m_fromIntrusion;
    bool m_tolerant;
    bool m_force;

    ColumnReferenceArea* m_column = nullptr;
    Area* m_span = nullptr;
    MultiColumnReferenceArea* m_main = nullptr;
    Area* m_region = nullptr;
    Area* m_spanStart = nullptr;
    int m_columnNumber = 1;
    int m_columnCount = 1;

    bool m_pageClosed = false;
    bool m_flowCarriesFloats = false;
    bool m_beforeFloatsMoved = false;
    bool m_footnotesMoved = false;
    bool m_reflowNow = false;
};

bool Relocation::run()
{
    m_column = zu_cast<ColumnReferenceArea>(m_flow.getParentArea());
    if (!m_column)
        return false;
    m_span = zu_cast<SpanReferenceArea>(m_column);
    m_main = zu_cast<MultiColumnReferenceArea>(m_column->getParentArea());
    if (m_main && m_main->getAreaName() != name::MainRef)
        m_main = nullptr;
    m_region = m_main ? zu_cast<RegionReferenceArea>(m_main->getParentArea()) : nullptr;
    m_spanStart = m_main ? m_main->getFirstColumnInLastSpan(m_column) : nullptr;
    m_columnNumber = m_flow.getColumnNumber();
    m_columnCount = m_flow.getColumnCount();
    // A page before the one being made is laid out again, or the page is being left (from any of its columns, as
    // at a page break): its footnotes are weighed whichever column breaks.
    const Area* page = m_flow.getContainingPage();
    m_pageClosed = page && (page->isFinished() || m_sequence.isPageBeingLeft(page) ||
                            (m_context && m_context->m_currentPage && page != m_context->m_currentPage.get()));

    if (m_region && m_main)
        m_beforeFloatsMoved = relocateBeforeFloats();
    // The page's before floats shape the flow as much as its own: where they and the footnotes left the text no
    // room, its first block stands at the foot of that room, and only laying the flow out again puts it back below
    // the floats once the footnotes went on. (The region's note floats count as its floats too, but they are the
    // notes of CSS pages, which have none of these footnotes to send on.)
    auto* regionFloats = zu_cast<AbsoluteReferenceArea>(m_region);
    m_flowCarriesFloats = childNamed(&m_flow, name::RelativeFloat) || m_flow.hasChildAbsoluteFloatArea(nullptr) ||
                          m_column->hasChildAbsoluteFloatArea(nullptr) ||
                          (regionFloats && regionFloats->hasChildAbsoluteFloatArea(nullptr));
    relocateFootnotes(0, m_column);
    if (m_region && m_main)
        relocateFootnotes(1, m_region);
    closing();
    return m_beforeFloatsMoved || m_footnotesMoved;
}

// ----- The room beside the text, which before floats and the page's footnotes weigh alike.

// Where the break search fills the first column, an out-of-line area anchored `offset` down the flow goes on when
// its anchor lies past the last column the page fills. A flow in a later column holds more than its column too: an
// open block container is cut only once it passes its column and a column beyond, and an area cited in what passes
// the page's last column took the page's room while the cut was searched, leaving the column a line or more short.
// There the anchor must lie past the columns left on the page even with the room of the area, and of those after
// it, given back to the text: the line that overflows a plain block's column by the area's own room would fit
// again once the area went on, and would stand apart from it.
bool Relocation::anchorPastTheColumns(const Area* outOfLine, const NormalFlowReferenceArea* anchorFlow,
                                      float offset) const
{
    if (!m_breakArea || m_fromIntrusion || anchorFlow != &m_flow || m_columnNumber < 1 ||
        m_columnNumber > m_columnCount)
        return false;
    float columnExtent = float(m_flow.getAmountLimit(nullptr)) + float(outOfLine->getPosition(s_after));
    if (m_columnNumber == 1)
        return !(columnExtent > s_eps) || notes::reachesPastColumns(offset, columnExtent, m_columnCount);
    columnExtent += notes::heightWithSpace(outOfLine);
    return columnExtent > s_eps && notes::reachesPastColumns(offset, columnExtent, m_columnCount - m_columnNumber + 1);
}

// The columns of the main area's last run on this page. A run's pieces past its own count stand in the next
// page's columns: a span cut at its start keeps its piece below it in the main area until that page takes it,
// and that piece holds no text of this page.
int Relocation::lastRunColumnCount() const
{
    const ColumnReferenceArea* last = m_main->getLastColumn();
    return last ? last->getColumnCount() : m_main->getColumnCount();
}

bool Relocation::inALaterColumnOfTheSpan(const NormalFlowReferenceArea* anchorFlow) const
{
    return m_spanStart && m_spanStart != anchorFlow->getParentArea() && m_spanStart->isPrecedingOf(anchorFlow);
}

// An out-of-line area stands among those of its own kind already, so its room is what the region's `extent` leaves
// beside the text of the main area's first `columns` columns and the areas of the other kind, which stand on the
// main area's `otherKindSide` (the before floats before it, the page's footnotes after it).
float Relocation::roomBesideText(float extent, QmSide otherKindSide, int columns) const
{
    const float text = float(m_main->getContentAmountMultiCol(columns).value) + afterFloatsBelowText(columns);
    return extent - float(m_main->getPosition(otherKindSide)) - std::max(text, reachWithColumnFloats(columns));
}

// How far down the first `columns` columns (of the main area's last span) reach with the after floats of their own
// column below their text. The columns' content leaves those floats out, and a footnote given their room would
// shrink the columns under them: a float that fit its column stood past the column's foot, over the footnotes.
// A float moved up to its column's top for want of room still needs its whole extent there.
float Relocation::reachWithColumnFloats(int columns) const
{
    float reach = 0.0f;
    for (auto* column = zu_cast<ColumnReferenceArea>(m_spanStart); column && column->getColumnNumber() <= columns;
         column = MultiColumnReferenceArea::getNextColumn(column)) {
        float floats = 0.0f;
        for (const FloatReferenceArea* placed : column->getAfterFloats()) {
            if (!placed->isPlaced())
                continue;
            const float top = std::max(float(placed->getPosition(s_after)), 0.0f) + float(placed->getBPDimValue()) +
                              float(placed->getBorderPlusPadding(s_before));
            if (top > floats)
                floats = top;
        }
        if (floats > 0.0f) {
            const float end = float(column->getPosition(s_before)) + float(column->getContentAmount().value) + floats;
            if (end > reach)
                reach = end;
        }
        if (column->getColumnNumber() >= m_columnCount)
            break;
    }
    return reach;
}

// How far the page's after floats reach up from the foot of the main area's first `columns` columns (of its last
// span). They stand on the footnotes, below the text of the columns they stand over, and the columns' content
// leaves them out: an out-of-line area weighed against that alone would take their room, and the floats, moved up
// on the footnotes, would stand over text already laid out.
float Relocation::afterFloatsBelowText(int columns) const
{
    if (!m_main->hasAbsoluteFloatArea(nullptr))
        return 0.0f;
    const QmCompoundRect shape = m_main->getFlowIntrusionRect(nullptr);
    if (shape.isEmpty())
        return 0.0f;
    float reach = 0.0f;
    for (auto* column = zu_cast<ColumnReferenceArea>(m_spanStart); column && column->getColumnNumber() <= columns;
         column = MultiColumnReferenceArea::getNextColumn(column)) {
        if (const float foot = notes::floatsAtFoot(shape, column); foot > reach)
            reach = foot;
        if (column->getColumnNumber() >= m_columnCount)
            break;
    }
    return reach;
}

// How far down the main area the placed floats of the page reach that stand at its head: the before floats of the
// region, of the first `columns` columns (of the main area's last span) and of their flows, and an after float
// taller than its room, which stands from the head down. Text laid out below them reaches as far, but a page they
// leave no room for text, or one whose text ends beside them, has a content amount short of them: the footnotes
// weighed against that took the floats' room and stood over them.
float Relocation::floatsFromTheHead(int columns) const
{
    const ZuAreaRect main = pageExtent(*m_main);
    const QmSide after = QmSide(QmSide_after).toAbsolute(m_main->getWritingMode());
    const float mainExtent = m_main->getBPDimValue();
    float reach = 0.0f;
    const auto weigh = [&](const AbsoluteReferenceArea* holder) {
        if (!holder)
            return;
        const auto reachOf = [&](const FloatReferenceArea* placed) {
            return mainExtent + reachPast(pageExtent(*placed), main, after);
        };
        for (const FloatReferenceArea* placed : holder->getBeforeFloats())
            if (placed->isPlaced())
                reach = std::max(reach, reachOf(placed));
        for (const FloatReferenceArea* placed : holder->getAfterFloats())
            if (placed->isPlaced() && float(placed->getBPDimValue()) > mainExtent)
                reach = std::max(reach, reachOf(placed));
    };
    weigh(zu_cast<AbsoluteReferenceArea>(m_region));
    for (auto* column = zu_cast<ColumnReferenceArea>(m_spanStart); column && column->getColumnNumber() <= columns;
         column = MultiColumnReferenceArea::getNextColumn(column)) {
        weigh(column);
        weigh(column->getFlowReferenceArea());
        if (column->getColumnNumber() >= m_columnCount)
            break;
    }
    return reach;
}

// A table that goes on past this page takes the rest of its columns: an out-of-line area cited in one of its cells
// stays only where the room beside the text of every column still holds it. A before float is weighed so from any
// row, a page footnote only from a cell of the table's last row on the page, the row that goes on.
bool Relocation::continuedTableLeavesNoRoom(const Area* anchor, QmSide otherKindSide, float height,
                                            CitingRows rows) const
{
    if (!m_flow.getNextContinued())
        return false;
    const Area* cell = ancestorNamed(anchor, name::TableCell);
    const Area* table = cell ? cell->getTableArea() : nullptr;
    if (!table || !table->getNextContinued())
        return false;
    if (rows == CitingRows::TheLastOnly) {
        const auto* tableArea = zu_cast<TableArea>(table);
        if (!tableArea || tableArea->getLastTableRowArea() != cell->getParentArea())
            return false;
    }
    return roomBesideText(m_region->getAmountLimit(nullptr), otherKindSide, lastRunColumnCount()) < height;
}

// ----- Before floats.

bool Relocation::relocateBeforeFloats()
{
    auto* firstPiece = zu_cast<BeforeFloatReferenceArea>(childNamed(m_region, name::BeforeFloatRef));
    if (!firstPiece)
        return false;
    bool moved = false;
    int pieceNumber = 1;
    for (Area* piece = firstPiece; piece; ++pieceNumber) {
        piece->refinish();
        int index = 0;
        bool noneKept = true;
        Area* separator = nullptr;
        for (Area* a = piece->getFirstChildNormalArea(); zu_cast<BeforeFloatArea>(a); a = nextNormalSibling(a)) {
            if (a->isSeparator()) {
                separator = a;
                continue;
            }
            ++index;
            if (beforeFloatStays(a, index, pieceNumber)) {
                noneKept = false;
                continue;
            }
            moveBeforeFloats(piece, a, separator, noneKept);
            moved = true;
            break;
        }
        // The separator stays under the floats; the first float starts at the top.
        if (separator && separator->getParentArea() == piece && piece->getLastChildArea() != separator)
            piece->appendChild(separator);
        if (Area* top = piece->getFirstChildNormalArea(); zu_cast<BeforeFloatArea>(top)) {
            clearSpaceBefore(top);
            BlockProgressItem(top, Item::Open).repositionAreaContent(0.0f);
        }
        Area* next = piece->getNextContinued();
        piece = next && next->getAreaName() == name::BeforeFloatRef ? next : nullptr;
    }
    if (moved)
        m_main->setPosition(s_before, firstPiece->getBPDimValue());
    return moved;
}

bool Relocation::beforeFloatStays(Area* floatArea, int index, int piece)
{
    Area* anchor = floatArea->getAnchorArea();
    auto* anchorFlow = zu_cast<NormalFlowReferenceArea>(ancestorNamed(anchor, name::NormalFlowRef));
    if (!anchorFlow || piece != 1 || !anchor->isDescendantOf(m_main))
        return beforeFloatPassesHeightTest(floatArea, index, piece);
    if (anchorFlow == &m_flow || !m_flow.isPrecedingOf(anchorFlow))
        return beforeFloatPassesAnchorTests(floatArea, index, piece, anchorFlow);
    if (anchorFlow->getPreviousContinued() != &m_flow)
        return false;
    // Anchored at the very start of the flow's next piece, behind nothing but other anchors: still this flow's.
    Area* x = anchor;
    for (Area* previous = x->getPreviousSiblingArea(); previous && previous->getAreaName() == name::BlockAnchor;
         previous = x->getPreviousSiblingArea())
        x = previous;
    return x->isLeadingIn(anchorFlow) && beforeFloatPassesAnchorTests(floatArea, index, piece, anchorFlow);
}

bool Relocation::beforeFloatPassesAnchorTests(Area* floatArea, int index, int piece,
                                              NormalFlowReferenceArea* anchorFlow)
{
    const float offset = notes::anchorOffset(floatArea, anchorFlow, ZuLength::autoLength());
    if (anchorPastTheColumns(floatArea, anchorFlow, offset))
        return false;
    // A before float is weighed against the text and the page's footnotes, which stand after the main area.
    const float height = notes::heightWithSpace(floatArea);
    if (inALaterColumnOfTheSpan(anchorFlow) &&
        roomBesideText(m_region->getAmountLimit(nullptr), s_after, anchorFlow->getColumnNumber() - 1) < height)
        return false;
    if (m_fromIntrusion)
        return true;
    if (anchorFlow == &m_flow &&
        continuedTableLeavesNoRoom(floatArea->getAnchorArea(), s_after, height, CitingRows::Every))
        return false;
    return beforeFloatPassesHeightTest(floatArea, index, piece);
}

// The first float of a piece never moves for its height: only its anchor can take it on.
bool Relocation::beforeFloatPassesHeightTest(Area* floatArea, int index, int piece)
{
    if (m_fromIntrusion || m_breakArea || index == 1)
        return true;
    if (!m_force && m_columnNumber != m_columnCount)
        return true;
    const float limit = m_region->getAmountLimit(nullptr);
    const float avail = piece == 1
                            ? limit - float(m_main->getPosition(s_after)) - float(m_flow.getContentAmount().value)
                            : limit - 0.125f * float(m_region->getBPDimValue());
    return !(avail < notes::heightWithSpace(floatArea));
}

void Relocation::moveBeforeFloats(Area* piece, Area* first, Area*& separator, bool noneKept)
{
    Area* target = piece->getNextContinued();
    if (target && target->getAreaName() != name::BeforeFloatRef)
        target = nullptr;
    const bool separatorMet = separator != nullptr;
    ZuPtr<Area> made;
    if (!target) {
        made = piece->splitArea(nullptr);
        target = made.get();
        if (!target)
            return;
        if (Area* later = laterRegionOf(&m_flow, m_region))
            later->appendChild(target);
        if (!separator)
            clearSpaceBefore(first);
        else if (noneKept)
            target->appendChild(separator);
        else
            target->appendChild(separator->clone(true).get());
    }
    Area* firstOfTarget = zu_cast<BeforeFloatArea>(target->getFirstChildArea());
    std::vector<ZuPtr<Area>> moving;
    for (Area* a = first; zu_cast<BeforeFloatArea>(a); a = nextNormalSibling(a))
        moving.emplace_back(a);
    for (const ZuPtr<Area>& a : moving) {
        if (!separatorMet && a->isSeparator()) {
            target->appendChild(a->clone(true).get());
            separator = a.get();
            continue;
        }
        insertBeforeOrAppend(target, a.get(), firstOfTarget);
    }
    if (piece->getFirstChild() && piece->getFirstChild() == piece->getLastChild() &&
        piece->getFirstChild() == separator) {
        piece->removeChild(separator);
        separator = nullptr;
    }
    finishOrRefinish(piece);
    finishOrRefinish(target);
}

// ----- Footnotes.

float Relocation::footnoteMaximumHeight(int pieceCount) const
{
    float maxHeight = ZuLength::autoLength();
    if (m_context && m_context->m_currentRegion)
        maxHeight = m_context->m_currentRegion->getComputedProperty(fp::footnote_max_height).getLengthValue();
    const QmSettings* settings = m_sequence.getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    if (!options || !options->members().autoBreakFootnote)
        return maxHeight;
    const bool emptyFlow = !m_flow.getFirstChildNormalArea();
    const bool keepOwn =
        !std::isnan(maxHeight) && maxHeight > s_eps && !(m_force && emptyFlow) && !(m_force && pieceCount > 1);
    if (!keepOwn) {
        Area* body = m_context ? m_context->getCurrentRegionBodyArea() : nullptr;
        maxHeight = body ? float(body->getBPDimValue()) : float(ZuLength::autoLength());
    }
    return maxHeight;
}

void Relocation::relocateFootnotes(int level, Area* holder)
{
    auto* notes = zu_cast<FootnoteReferenceArea>(childNamed(holder, name::FootnoteRef));
    if (!notes)
        return;
    Mode mode = Mode::None;
    bool alternating = false;
    if (level == 0 && m_sequence.m_columnSideFootnotes && !m_span && !(m_force && !m_flow.getFirstChildNormalArea())) {
        const ZuName position = m_sequence.m_footnotePosition;
        alternating = position == name::inside_column || position == name::outside_column;
        const ZuName side = m_flow.whichSide(position);
        mode = side == name::end_column     ? Mode::LastColumn
               : side == name::start_column ? Mode::FirstColumn
                                            : Mode::None;
    }
    int pieceCount = 0;
    Area* previous = nullptr;
    bool splitDone = false;
    float overflow = ZuLength::autoLength();
    while (notes) {
        if (notes->getParentArea() != holder)
            break;
        if (!m_force && (splitDone || (previous && !ZuLength::nearlyZero(previous->getContentAmount().value))))
            break;
        if (mode == Mode::FirstColumn && pieceCount + m_columnNumber > m_columnCount)
            break;
        ++pieceCount;
        if (putInCitationOrder(notes))
            notes->recalcContentPosition();
        notes->refinish();
        const int columnIndex = pieceCount + m_columnNumber;
        if (pieceCount > 1 && alternating && m_columnCount > 0 && (columnIndex - 2) % m_columnCount == 0)
            mode = mode == Mode::FirstColumn ? Mode::LastColumn : mode == Mode::LastColumn ? Mode::FirstColumn : mode;
        // Footnotes in the columns of the footnote region are examined as one run, gathered into the first column;
        // they are not cut at the maximum height (a column holds only a part of the footnotes' height).
        FootnoteReferenceArea* footnotes = notes->gatherColumns();
        const bool inColumns = footnotes != notes;
        float maxHeight = footnoteMaximumHeight(pieceCount);
        bool cutAtTheText = false;
        // The footnotes of a page being closed stand below the text of its columns: where a piece laid out
        // beside them reached below what they left it (a row's line carried onto a page its footnotes fill), the
        // footnotes are cut at the room the text leaves. Where the text leaves none (a side float taller than its
        // column reaches the foot), none of them stays: the whole body is no room for them beside that text. A side
        // float taller than the body is past the foot of any page, and only its lines take room from them.
        if (level == 1 && pieceCount == 1 && !m_breakArea && !m_fromIntrusion && lastToTakePageFootnotes() &&
            !std::isnan(maxHeight)) {
            float room = roomBelow(holder, pageTextExtent());
            if (!(room > s_eps) && tallSideFloatStands(holder))
                room = roomBelow(holder, textExtentBesideTallSideFloats(holder));
            if (room < maxHeight && (room > s_eps || textLeavesNoRoom(holder))) {
                maxHeight = std::max(room, 0.0f);
                cutAtTheText = true;
            }
        }
        const bool limitActive = !std::isnan(maxHeight) && (maxHeight > s_eps || cutAtTheText) && !m_fromIntrusion &&
                                 !inColumns && (level == 0 || lastToTakePageFootnotes());
        const bool goOn =
            examinePiece(level, holder, footnotes, pieceCount, mode, maxHeight, limitActive, splitDone, overflow);
        // Footnotes in columns are never cut here: where the page must close, the first stays even when it is
        // taller than the page, and is reported as the footnotes of a page are.
        if (inColumns && m_force && pieceCount == 1)
            if (FootnoteArea* first = firstFootnoteOf(footnotes); first && first->getParentArea() == footnotes)
                reportOverflowingFootnote(holder, first);
        if (inColumns)
            notes->refinish();
        if (!goOn)
            break;
        previous = notes;
        Area* next = notes->getNextContinued();
        notes = notes->hasFlag(AreaFlag::HasNext) ? zu_cast<FootnoteReferenceArea>(next) : nullptr;
    }
}

FootnoteArea* Relocation::firstFootnoteOf(FootnoteReferenceArea* notes)
{
    auto* top = zu_cast<FootnoteArea>(notes->getFirstChildNormalArea());
    return top && top->isSeparator() ? zu_cast<FootnoteArea>(nextNormalSibling(top)) : top;
}

namespace {

// Where a footnote is cited: the citation, the column flow of the page it stands in and how far down that flow its
// line ends. The rest of a footnote cut on an earlier page is cited where its first part is.
struct Citation
{
    const Area* anchor = nullptr;
    const Area* page = nullptr;
    const NormalFlowReferenceArea* flow = nullptr;
    float offset = 0.0f;
};

std::optional<Citation> citationOf(const FootnoteArea* footnote)
{
    if (footnote->isSeparator() || footnote->hasFootnoteFlags(FootnoteArea::RepeatedTablePart))
        return std::nullopt;
    const Area* first = footnote->getFirstContinued();
    Citation citation;
    citation.anchor = first ? first->getAnchorArea() : nullptr;
    citation.page = citation.anchor ? citation.anchor->getContainingPage() : nullptr;
    citation.flow =
        citation.page ? zu_cast<NormalFlowReferenceArea>(ancestorNamed(citation.anchor, name::NormalFlowRef)) : nullptr;
    if (!citation.flow)
        return std::nullopt;
    citation.offset = notes::anchorOffset(first, citation.flow, ZuLength::autoLength());
    return citation;
}

// Whether the citation `a` stands before `b` on the pages: on an earlier page, in an earlier column, higher up the
// same column, or earlier in the same line.
bool standsBefore(const Citation& a, const Citation& b)
{
    if (a.page != b.page)
        return a.page->isPrecedingOf(b.page);
    if (a.flow != b.flow)
        return a.flow->isPrecedingOf(b.flow);
    if (std::isnan(a.offset) || std::isnan(b.offset))
        return false;
    if (std::fabs(a.offset - b.offset) > s_eps)
        return a.offset < b.offset;
    return a.anchor->isPrecedingOf(b.anchor);
}

// Whether `later`, which stands after `earlier`, is cited before it both in the document and on the pages.
bool citedAheadOf(const FootnoteArea* later, const FootnoteArea* earlier)
{
    const FObject* laterBody = later->getFObject();
    const FObject* earlierBody = earlier->getFObject();
    if (!laterBody || !earlierBody || laterBody == earlierBody || !laterBody->isPrecedingOf(earlierBody))
        return false;
    const std::optional<Citation> laterCitation = citationOf(later);
    const std::optional<Citation> earlierCitation = citationOf(earlier);
    return laterCitation && earlierCitation && standsBefore(*laterCitation, *earlierCitation);
}

FootnoteArea* previousFootnote(const FootnoteArea* footnote)
{
    auto* previous = zu_cast<FootnoteArea>(footnote->getPreviousSiblingNormalArea());
    return previous && !previous->isSeparator() ? previous : nullptr;
}

} // namespace

// The footnotes of a piece are weighed in the order of their citations, the first that must go taking every one
// after it. Layout that moves a citation once its footnote was placed can leave a footnote after one it is cited
// before: a cut that takes a late cell's lines on to the next page, where the footnote they cite went before those
// of that page's own, or a re-layout that keeps the footnote of a cell beside the one laid out again and makes the
// footnotes of that one anew behind it. Such a footnote goes up before those it is cited ahead of, in the document
// and on the pages both; where the two disagree (a cell spanning rows cites in lines beside the later rows), the
// order stands. (Footnotes stacked inline run on from each other, each after the one before it, and keep their
// order.)
bool Relocation::putInCitationOrder(FootnoteReferenceArea* notes)
{
    bool moved = false;
    FootnoteArea* first = firstFootnoteOf(notes);
    if (!first || first->getFootnoteStacking() == name::inline_)
        return false;
    for (auto* footnote = zu_cast<FootnoteArea>(nextNormalSibling(first)); footnote;) {
        auto* following = zu_cast<FootnoteArea>(nextNormalSibling(footnote));
        FootnoteArea* ahead = nullptr;
        for (FootnoteArea* earlier = previousFootnote(footnote); earlier && citedAheadOf(footnote, earlier);
             earlier = previousFootnote(earlier))
            ahead = earlier;
        if (ahead) {
            ZuPtr<FootnoteArea> hold = footnote;
            notes->insertBefore(footnote, ahead);
            moved = true;
        }
        footnote = following;
    }
    return moved;
}

// False ends the level.
bool Relocation::examinePiece(int level, Area* holder, FootnoteReferenceArea* notes, int pieceCount, Mode mode,
                              float maxHeight, bool limitActive, bool& splitDone, float& overflow)
{
    FootnoteArea* first = firstFootnoteOf(notes);
    if (!first)
        return true;
    const int columnIndex = pieceCount + m_columnNumber;
    const int count = std::max(1, m_columnCount);
    bool examine = true;
    if (mode == Mode::FirstColumn)
        examine = (columnIndex - 2) % count == 0;
    else if (mode == Mode::LastColumn)
        examine = !(columnIndex - 1 <= count && (columnIndex - 1) % count != 0);
    else if (pieceCount == 1 && level == 1 &&
             (m_sequence.m_footnotePosition == name::even_page || m_sequence.m_footnotePosition == name::odd_page)) {
        const bool odd = m_flow.getPageNumber() % 2 != 0;
        examine = m_sequence.m_footnotePosition == name::even_page ? !odd : odd;
    }
    if (!examine) {
        moveFootnotes(level, notes, first, true);
        return true;
    }

    const bool firstPiece = pieceCount == 1;
    const bool firstRepeated = first->hasFootnoteFlags(FootnoteArea::RepeatedTablePart);
    bool noneKept = true;
    int index = 1;
    for (FootnoteArea* footnote = first; footnote; ++index) {
        // Cited on a later page, the footnote goes there whole: no part of it stays before its citation. Cited on an
        // earlier page, the first goes on whole where the page's floats leave it no room.
        if (citedOnALaterPage(footnote, firstPiece) ||
            (level == 1 && firstPiece && footnote == first && leftNoRoomByTheFloats(holder, footnote))) {
            moveFootnotes(level, notes, footnote, noneKept);
            return true;
        }
        float amount = 0.0f;
        if (footnoteMoves(level, holder, footnote, index, firstPiece, firstRepeated, mode, maxHeight, limitActive,
                          amount, overflow)) {
            const std::optional<float> textAbove =
                limitActive ? std::optional<float>(amount)
                            : textAboveTheCut(level, holder, footnote, firstPiece, maxHeight, amount);
            if (textAbove) {
                const bool hadSplit = splitDone;
                splitDone = true;
                if (!splitAtMaximumHeight(holder, notes, footnote, first, maxHeight, *textAbove, overflow, noneKept)) {
                    splitDone = hadSplit;
                    return false;
                }
                if (!footnote)
                    return true;
            }
            moveFootnotes(level, notes, footnote, noneKept);
            return true;
        }
        noneKept = false;
        footnote = zu_cast<FootnoteArea>(nextNormalSibling(footnote));
    }
    return true;
}

// Where the first column is filled, a page's footnote cited in one of the page's columns, taller than the room below
// its citation, leaves the text down to the citation no room in the page's columns; it is cut below its citation, as
// in the last column: its first part stays on the citation's page. Sent on whole, it left the citation behind, since
// the text then fitted again. Gives how far down the body the text above the cut reaches: in a column before the
// last, the columns up to the citation's share the text down to it, and the cut falls as far down the body as that
// text reaches in each of them (a line that does not share so evenly carries the citation into the next column,
// still on the page). In the last column no column is left to take up such a line, so the cut falls where the
// columns, broken at their legal breaks, hold the text down to the citation.
std::optional<float> Relocation::textAboveTheCut(int level, const Area* holder, FootnoteArea* footnote, bool firstPiece,
                                                 float maxHeight, float amount) const
{
    if (level != 1 || !firstPiece || m_columnNumber != 1 || std::isnan(maxHeight) || !(maxHeight > s_eps) ||
        footnote->isSeparator())
        return std::nullopt;
    auto* anchorFlow = zu_cast<NormalFlowReferenceArea>(ancestorNamed(footnote->getAnchorArea(), name::NormalFlowRef));
    if (!anchorFlow || !anchorPastTheColumns(footnote, anchorFlow, amount))
        return std::nullopt;
    // The column the citation stands in while the page's footnotes leave the columns the whole body.
    const float body = roomBelow(holder, 0.0f);
    if (!(body > s_eps))
        return std::nullopt;
    int columns = 1;
    for (float rest = amount; rest > body && columns < m_columnCount; rest -= body)
        ++columns;
    const float text = columns < m_columnCount
                           ? amount / float(columns)
                           : notes::leastColumnExtent(breaksOfTheFlowBefore(amount), amount, m_columnCount,
                                                      amount / float(m_columnCount), body);
    // Only the footnote's own height may stand in the way: one that fits below the text down to its citation and
    // goes on all the same (floats leave the columns no room) goes on whole. Text the columns cannot hold at any
    // height of the body (a block taller than the body) leaves the footnote no room either.
    const float room = roomBelow(holder, text);
    if (!(room > s_eps && footnoteExtent(footnote) > room + s_eps))
        return std::nullopt;
    return text;
}

// How far down the flow each legal break between its blocks and lines stands, in order, up to `end`.
std::vector<float> Relocation::breaksOfTheFlowBefore(float end) const
{
    std::vector<float> breaks;
    const Area* first = m_flow.getFirstChildNormalArea();
    if (!first || std::isnan(end))
        return breaks;
    BlockProgressItem item(first, Item::Open);
    for (int guard = 0; guard < (1 << 20) && !item.isNone() && item.getArea(); ++guard, item.nextItem()) {
        if (item.getType() != Item::Open || item.getOwnerArea() != &m_flow ||
            int(item.getKeepStrengthWithPrevious(nullptr)) > KeepStrength::Breakable)
            continue;
        const float at = item.getAmountAtBreak().value;
        if (!(at < end))
            break;
        if (at > s_eps && (breaks.empty() || at > breaks.back()))
            breaks.push_back(at);
    }
    return breaks;
}

// A footnote never stands before the page of its citation. A cell laid out beside cells that went on over pages
// may cite it on a page the flow had left, and a cut then takes the citation on to a later page.
bool Relocation::citedOnALaterPage(const FootnoteArea* footnote, bool firstPiece) const
{
    if (m_fromIntrusion)
        return false;
    auto* anchorFlow = zu_cast<NormalFlowReferenceArea>(ancestorNamed(footnote->getAnchorArea(), name::NormalFlowRef));
    if (!anchorFlow || !m_flow.isPrecedingOf(anchorFlow))
        return false;
    // The first piece stands on the flow's page, and a citation in a piece of the flow that waits for the next page
    // is already past it. A later piece is bound for a later page itself: only a citation laid out on a page made
    // since counts, or each piece would hand the footnote to a new one without end.
    if (firstPiece)
        return anchorFlow->getAbsPageNumber() > m_flow.getAbsPageNumber();
    return anchorFlow->getContainingPage() != m_flow.getContainingPage();
}

// A page float taller than its page takes all of the page's body from its head, overflowing: the footnotes
// carried on to that page from a citation on an earlier one can only stand over it, and go on. A footnote cited
// on the page itself stays with its citation (the floats leave the text no room either, so none stands there).
bool Relocation::leftNoRoomByTheFloats(const Area* holder, const FootnoteArea* footnote) const
{
    if (m_breakArea || m_fromIntrusion || !lastToTakePageFootnotes())
        return false;
    const std::optional<Citation> citation = citationOf(footnote);
    if (!citation || !(citation->flow->getAbsPageNumber() < m_flow.getAbsPageNumber()))
        return false;
    return floatsFromTheHeadLeaveNoRoom(holder);
}

// While the page is left for the next one, the text of its columns may still reach past the foot where it goes on:
// the last line of a column, carrying a side float taller than any page, goes on to the next page with its float
// once the page is laid out again. The footnotes are then not sent on for that text; only floats standing from the
// head of the body that leave them no room send them on (and sent on from inside the page making, they had the
// flow laid out again there, and the next page came out empty). At the page's close the text is settled.
bool Relocation::textLeavesNoRoom(const Area* holder) const
{
    if (!m_sequence.isPageBeingLeft(m_flow.getContainingPage()))
        return true;
    return floatsFromTheHeadLeaveNoRoom(holder);
}

// Whether the floats standing from the head of the body, over the columns of its last run, reach its foot.
bool Relocation::floatsFromTheHeadLeaveNoRoom(const Area* holder) const
{
    return !(roomBelow(holder, floatsFromTheHead(lastRunColumnCount())) > s_eps);
}

// The room the page's body leaves its footnotes below the before floats and `extent` of the main area.
float Relocation::roomBelow(const Area* holder, float extent) const
{
    return float(holder->getBPDimValue()) - float(m_main->getPosition(s_before)) - extent;
}

float Relocation::amountUnderFootnoteKeep(FootnoteArea* footnote, bool limitActive) const
{
    const QmSettings* settings = m_sequence.getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    Area* anchor = footnote->getAnchorArea();
    if (!options || !options->members().keepFootnoteAnchor || !limitActive ||
        footnote->getFootnoteKeep() == name::none || !m_breakArea || !anchor)
        return ZuLength::autoLength();
    Area* a = anchor->isBlock() ? anchor : static_cast<Area*>(anchor->getContainingLineArea());
    Area* reference = a ? a->getContainingReferenceArea() : nullptr;
    if (!reference)
        return ZuLength::autoLength();
    // The citation's line with the lines kept to it: where the first break after them falls.
    float amount = reference->getContentAmount().value;
    BlockProgressItem item(a, Item::Close);
    for (int guard = 0; guard < (1 << 20) && !item.isNone() && item.getArea(); ++guard) {
        item.nextItem();
        if (item.isNone() || !item.getArea())
            break;
        if (int(item.getKeepStrengthWithPrevious(nullptr)) < KeepStrength::Forbidden) {
            amount = item.getAmountAtBreak().value;
            break;
        }
    }
    return amount;
}

// The rules that send a footnote on, in their order; the first that says so decides. `amount` is where the
// footnote's citation stands in its flow, `overflow` how far the footnote reaches beyond its piece.
bool Relocation::footnoteMoves(int level, Area* holder, FootnoteArea* footnote, int index, bool firstPiece,
                               bool firstRepeated, Mode mode, float maxHeight, bool limitActive, float& amount,
                               float& overflow)
{
    Area* anchor = footnote->getAnchorArea();
    if (!firstRepeated && repeatedWithALaterTablePart(footnote, anchor))
        return true;
    bool skipOverflow = false;
    auto* anchorFlow = zu_cast<NormalFlowReferenceArea>(ancestorNamed(anchor, name::NormalFlowRef));
    if (!anchorFlow) {
        if (m_flow.getNextContinued() && m_context && m_flow.getNextContinued() == m_context->getReservedReflow())
            return true;
    } else if (firstPiece && m_main && anchor->isDescendantOf(m_main)) {
        if (!m_span ? anchorFlow->getColumnNumber() > m_columnCount : m_flow.isPrecedingOf(anchorFlow))
            return true;
        amount = notes::anchorOffset(footnote, anchorFlow, amountUnderFootnoteKeep(footnote, limitActive));
        if (level == 1 ? pageLacksRoomBeside(footnote, anchor, anchorFlow, amount)
                       : columnLacksRoomBeside(footnote, anchor, anchorFlow, mode, amount))
            return true;
        switch (keepWithCitation(level, footnote, anchor)) {
        case CitationKeep::MovesOn:
            return true;
        case CitationKeep::StaysBesideIt:
            skipOverflow = true;
            break;
        case CitationKeep::None:
            break;
        }
    }
    if (!skipOverflow && index > 1 && !m_breakArea && !m_fromIntrusion && (level == 0 || lastToTakePageFootnotes()) &&
        overflowsItsPiece(level, holder, footnote, firstPiece, limitActive, overflow))
        return true;
    if (limitActive && (firstPiece || m_force) &&
        float(footnote->getBPDimValue()) + float(footnote->getPosition(s_before)) - maxHeight > s_eps) {
        amount = 0.0f;
        return true;
    }
    return false;
}

// A footnote repeated with a table header or footer waits for the page the citation of its table part stands on,
// unless no footnote has gone to a page yet.
bool Relocation::repeatedWithALaterTablePart(const FootnoteArea* footnote, const Area* anchor) const
{
    if (!footnote->hasFootnoteFlags(FootnoteArea::RepeatedTablePart))
        return false;
    const int page = anchor ? anchor->getPageNumber() : 0;
    return !m_context || m_context->m_lastFootnotePage == 0 || page == 0 || page > m_context->m_lastFootnotePage;
}

// A page's footnote whose citation stands in the first piece of the main area moves on where the columns of the
// page cannot hold the text up to the citation, or where a later column of a span, or a table that goes on, leaves
// no room for it.
bool Relocation::pageLacksRoomBeside(FootnoteArea* footnote, Area* anchor, NormalFlowReferenceArea* anchorFlow,
                                     float amount)
{
    if (anchorPastTheColumns(footnote, anchorFlow, amount))
        return true;
    // A page's footnote is weighed against the text and the before floats, which stand before the main area.
    const float height = footnoteExtent(footnote);
    if (inALaterColumnOfTheSpan(anchorFlow) &&
        roomBesideText(m_region->getBPDimValue(), s_before, anchorFlow->getColumnNumber() - 1) < height)
        return true;
    return !m_fromIntrusion && anchorFlow == &m_flow &&
           continuedTableLeavesNoRoom(anchor, s_before, height, CitingRows::TheLastOnly);
}

// A column's footnote cited in the flow being broken moves on where the column ends above its citation. Unless
// the search is tolerant, the columns after this one count their room too where footnotes keep to one column;
// a tolerant search weighs the room only at the first place before the citation where the text may break.
bool Relocation::columnLacksRoomBeside(FootnoteArea* footnote, Area* anchor, NormalFlowReferenceArea* anchorFlow,
                                       Mode mode, float amount) const
{
    if (m_fromIntrusion || !m_breakArea || anchorFlow != &m_flow)
        return false;
    const float columnExtent = m_column->getBPDimValue();
    float room = columnExtent - float(m_flow.getPosition(s_after)) + float(footnote->getPosition(s_after));
    const auto lacksRoom = [&] { return !(room > s_eps) || room < amount; };
    if (!m_tolerant) {
        if (mode != Mode::None && room > s_eps) {
            const int k = m_columnCount - m_columnNumber + 1;
            room = float(k) * columnExtent - (columnExtent - room) - float(k) * (m_sequence.getFontSize() / 3.0f);
        }
        return lacksRoom();
    }
    if (mode != Mode::None)
        return false;
    if (columnExtent < amount)
        return lacksRoom();
    Area* a = anchor->isBlock() ? anchor : static_cast<Area*>(anchor->getContainingLineArea());
    BlockProgressItem item(a, Item::Open);
    for (int guard = 0; guard < (1 << 20); ++guard) {
        item.previousItem();
        if (item.isNone() || !item.getArea())
            return false;
        if (int(item.getKeepStrengthWithPrevious(nullptr)) != KeepStrength::Always)
            return lacksRoom();
    }
    return false;
}

// A footnote kept with its citation, which went on after this flow, goes on with it; in a later column of the
// page (page footnotes, or footnotes at the side of their columns) it stays while the citation stays on the page,
// and is then not weighed against the room of its piece.
Relocation::CitationKeep Relocation::keepWithCitation(int level, const FootnoteArea* footnote, Area* anchor) const
{
    if (footnote->getFootnoteKeep() == name::none || m_fromIntrusion || m_breakArea || !m_flow.isPrecedingOf(anchor) ||
        anchor->isDescendantOf(&m_flow))
        return CitationKeep::None;
    if ((level == 1 || (m_sequence.m_columnSideFootnotes && !m_span)) && anchor->getColumnNumber() != 1)
        return anchor->getColumnNumber() > anchor->getColumnCount() ? CitationKeep::MovesOn
                                                                    : CitationKeep::StaysBesideIt;
    return CitationKeep::MovesOn;
}

// The footnote fits when it ends within the room, below the footnotes kept before it; the page's footnotes stand
// below the text of every column of the page. A later piece keeps an eighth of its area for what follows.
bool Relocation::overflowsItsPiece(int level, Area* holder, FootnoteArea* footnote, bool firstPiece, bool limitActive,
                                   float& overflow) const
{
    const float height = footnoteExtent(footnote);
    const float extent = holder->getBPDimValue();
    float avail = s_eps + extent;
    if (firstPiece) {
        // The page's footnotes (level 1) are relocated only where the flow stands in a main area (run).
        if (level == 1) {
            // Text reaching past the foot of a page being left is not settled (see `textLeavesNoRoom`): the page's
            // later footnotes are weighed against the floats standing from the head of the body alone.
            const float room = roomBelow(holder, pageTextExtent());
            const bool settled = room > s_eps || textLeavesNoRoom(holder);
            avail = s_eps + (settled ? room : roomBelow(holder, floatsFromTheHead(lastRunColumnCount())));
        } else {
            avail -= float(m_flow.getContentAmount().value);
        }
    } else if (!limitActive) {
        avail -= 0.125f * extent;
    }
    if (!(height > avail + s_eps))
        return false;
    if (!(limitActive && m_force))
        overflow = height - avail;
    return true;
}

// How far down its piece a footnote ends, below the footnotes kept before it. Footnotes in the columns of the
// footnote region share the piece's height between its columns: each is weighed by its own height there.
float Relocation::footnoteExtent(const FootnoteArea* footnote)
{
    auto* notes = zu_cast<FootnoteReferenceArea>(footnote->getParentArea());
    if (notes && notes->getMulticolOuter())
        return notes::heightWithSpace(footnote);
    return notes::extentThrough(footnote);
}

float Relocation::pageTextExtent() const
{
    // The flow's own content takes in the after floats below it; the columns' content leaves them out.
    float extent = m_flow.getContentAmount().value;
    const auto reach = [&extent](float end) {
        if (!std::isnan(end) && !(end <= extent))
            extent = end;
    };
    const int columns = lastRunColumnCount();
    reach(float(m_main->getContentAmountMultiCol(columns).value) + afterFloatsBelowText(columns));
    reach(floatsFromTheHead(columns));
    // A column cut under an area that goes on in the next column or page leaves that area out of its content
    // amount; where the area's extent is settled, it reaches that far down all the same.
    forEachColumnFlow([&reach](const ColumnReferenceArea& column, const FlowReferenceArea& flow) {
        reach(float(column.getPosition(s_before)) + lastAreaEnd(&flow));
    });
    return extent;
}

// Whether a side float taller than the page's body stands in a column of its last run. It reaches past the foot
// of every page it could stand on: sending the page's footnotes on gives it no room.
bool Relocation::tallSideFloatStands(const Area* holder) const
{
    bool found = false;
    forEachTallSideFloat(holder, [&found](const Area&) { found = true; });
    return found;
}

// How far down the body the text of the page's columns reaches where their side floats taller than the body are
// weighed by their lines, not by their extent: the floats standing from the head of the body, the last area of each
// column's flow and the lines of those side floats.
float Relocation::textExtentBesideTallSideFloats(const Area* holder) const
{
    float extent = floatsFromTheHead(lastRunColumnCount());
    forEachColumnFlow([&extent](const ColumnReferenceArea& column, const FlowReferenceArea& flow) {
        extent = std::max(extent, float(column.getPosition(s_before)) + lastAreaEnd(&flow));
    });
    const ZuAreaRect main = pageExtent(*m_main);
    const QmSide after = QmSide(QmSide_after).toAbsolute(m_main->getWritingMode());
    const float mainExtent = m_main->getBPDimValue();
    forEachTallSideFloat(holder, [&](const Area& sideFloat) {
        std::vector<const Area*> pending{&sideFloat};
        while (!pending.empty()) {
            const Area* area = pending.back();
            pending.pop_back();
            if (area->getAreaName() == name::Line) {
                extent = std::max(extent, mainExtent + reachPast(pageExtent(*area), main, after));
                continue;
            }
            for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
                pending.push_back(child);
        }
    });
    return extent;
}

// Calls `visit` with each column of the main area's last run up to the flow's and the flow it holds.
template <typename Visit> void Relocation::forEachColumnFlow(Visit&& visit) const
{
    for (ColumnReferenceArea* column = m_main->getLastColumn(); column;
         column = MultiColumnReferenceArea::getPreviousColumn(column)) {
        if (column->getColumnNumber() <= m_columnCount)
            if (const FlowReferenceArea* flow = column->getFlowReferenceArea())
                visit(*column, *flow);
        if (column->getColumnNumber() <= 1)
            break;
    }
}

// Calls `visit` with each side float of those flows taller than the body of `holder`.
template <typename Visit> void Relocation::forEachTallSideFloat(const Area* holder, Visit&& visit) const
{
    const float body = roomBelow(holder, 0.0f);
    forEachColumnFlow([&](const ColumnReferenceArea&, const FlowReferenceArea& flow) {
        for (const Area* f = childNamed(&flow, name::RelativeFloat); f && f->getAreaName() == name::RelativeFloat;
             f = f->getNextSiblingArea())
            if (float(f->getBPDimValue()) > body + s_eps)
                visit(*f);
    });
}

// Where the last area of a flow ends in it, with all that it holds (a viewport held to less room than its content
// shows it all the same); NaN while its extent is open.
float Relocation::lastAreaEnd(const Area* flow)
{
    for (Area* area = flow->getLastChildArea(); area; area = area->getPreviousSiblingArea()) {
        if (!area->isNormalArea())
            continue;
        float extent = area->getBPDimValue();
        if (const float content = area->getContentAmount().value; content > extent)
            extent = content;
        const float before = area->getPosition(s_before);
        return (std::isnan(before) ? 0.0f : before) + extent;
    }
    return 0.0f;
}

// A footnote too tall for what is left is cut there: its first part stays, the rest goes on with the footnotes
// after it. False ends the level without a move (the only footnote cannot be cut and must stay).
bool Relocation::splitAtMaximumHeight(Area* holder, FootnoteReferenceArea* notes, FootnoteArea*& footnote,
                                      FootnoteArea* first, float maxHeight, float amount, float overflow,
                                      bool& noneKept)
{
    const QmLengthRange saved = notes->getBPDimRange();
    const float avail = float(holder->getBPDimValue()) - amount;
    float limit = avail > maxHeight ? maxHeight : avail;
    float cut;
    if (std::isnan(overflow)) {
        cut = float(saved.value) - limit;
    } else {
        // Cut where the footnote overruns the room left, and no lower than the maximum height: the page gives its
        // footnotes no more than that while the citation stands on it, and a part kept taller ran past the foot.
        const float roomLimit = limit;
        limit = footnoteExtent(footnote) - overflow;
        cut = overflow;
        if (limit > roomLimit) {
            cut += limit - roomLimit;
            limit = roomLimit;
        }
    }
    FlowReferenceArea* continuation = nullptr;
    if (cut > s_eps) {
        // Tried on a copy first: the real area is cut only where the copy was cut well.
        ZuPtr<Area> probeArea = notes->clone(true);
        auto* probe = zu_cast<FlowReferenceArea>(probeArea.get());
        bool split = false;
        // Where the room ends within the separator, the copy is cut before the separator's own lines and its rest
        // begins with them: nothing of the footnote would stay. The separator is never cut; the real area is cut
        // before the footnote, which goes on whole.
        bool beforeFootnote = false;
        if (probe) {
            holder->appendChild(probe);
            probe->setBPDim(limit);
            ZuPtr<FlowReferenceArea> probeRest(
                probe->splitFlowReferenceArea(nullptr, FlowSplitOptions{}, KeepStrength(KeepStrength::Always)));
            if (!probeRest) {
                holder->removeChild(probe);
                if (m_force && footnote == first) {
                    reportOverflowingFootnote(holder, first);
                    noneKept = false;
                    footnote = zu_cast<FootnoteArea>(nextNormalSibling(footnote));
                    if (!footnote)
                        return false;
                }
            } else {
                Area* clonedFootnote = footnote->getLastClone();
                split = (amount == 0.0f || float(probe->getContentAmount().value) - limit <= s_eps) &&
                        (!m_context || probeRest.get() != m_context->getReservedReflow()) &&
                        (footnote == first || (clonedFootnote && clonedFootnote->isDescendantOf(probe)));
                auto* restStart = zu_cast<FootnoteArea>(probeRest->getFirstChildNormalArea());
                beforeFootnote = restStart && restStart->isSeparator();
                if (probeRest->getParentNode())
                    probeRest->getParentArea()->removeChild(probeRest.get());
                holder->removeChild(probe);
            }
        }
        if (split) {
            if (footnote->getNextContinued()) {
                footnote->unsplitArea();
                notes->recalcContentPosition();
            } else {
                BlockProgressItem(footnote, Item::Open).recalcContentAmount();
            }
            notes->setBPDim(limit);
            continuation = beforeFootnote ? notes->splitFlowReferenceAreaBefore(footnote)
                                          : notes->splitFlowReferenceArea(nullptr, FlowSplitOptions{},
                                                                          KeepStrength(KeepStrength::Always));
        }
    }
    notes->setBPDimRange(saved);
    if (continuation) {
        ZuPtr<Area> rest(continuation);
        auto* g = zu_cast<FootnoteArea>(continuation->getFirstChildNormalArea());
        if (g && g != footnote) {
            g->setFootnoteFlags(FootnoteArea::ContinuedFootnote);
            QmSpace zero;
            zero.range = QmLengthRange::fixed(0.0f);
            zero.init(QmSpace::SSNormal);
            g->setBlockSpace(s_before, zero);
            noneKept = false;
        }
        if (g) {
            footnote = g;
            std::vector<ZuPtr<Area>> moving;
            for (Area* a = g; a; a = nextNormalSibling(a))
                moving.emplace_back(a);
            for (const ZuPtr<Area>& a : moving)
                notes->appendChild(a.get());
        }
        if (Area* after = continuation->getNextContinued(); after && continuation->hasFlag(AreaFlag::HasNext)) {
            notes->setNextContinued(after);
            after->setPreviousContinued(notes);
            if (continuation->getParentNode())
                continuation->getParentArea()->removeChild(continuation);
        } else if (auto* separator = zu_cast<FootnoteArea>(notes->getFirstChildNormalArea());
                   separator && separator->isSeparator()) {
            continuation->appendChild(separator->clone(true).get());
        }
    }
    return true;
}

// A first footnote that cannot be cut stays where the page must close, overflowing when it is taller than its
// holder: that is reported once.
void Relocation::reportOverflowingFootnote(const Area* holder, FootnoteArea* footnote) const
{
    const float excess = notes::heightWithSpace(footnote) - float(holder->getBPDimValue());
    FObject* body = footnote->getFObject();
    auto* owner = zu_cast<FOFootnote>(body ? body->getParentFO() : nullptr);
    if (!(excess > s_eps) || !owner || owner->m_overflowReported)
        return;
    owner->m_overflowReported = true;
    body->issueAreaOverflow(body, 0.0f, excess, footnote, {});
}

void Relocation::moveFootnotes(int level, FootnoteReferenceArea* notes, FootnoteArea* from, bool noneKept)
{
    // Footnotes in the columns of the footnote region go on in the columns of the next piece of the page's area.
    FootnoteReferenceArea* outer = notes->getMulticolOuter();
    FootnoteReferenceArea* pieceOf = outer && outer != notes ? outer : notes;
    auto* separator = zu_cast<FootnoteArea>(pieceOf->getFirstChildNormalArea());
    if (separator && !separator->isSeparator())
        separator = nullptr;
    const ReceivingPiece next = receivingPiece(level, notes, pieceOf, from, separator, noneKept);
    if (!next.area)
        return;
    moveFootnoteAreas(from, next);
    moveFloatsOfMovedFootnotes(notes, next.area);
    if (separator && pieceOf->getFirstChild() == separator && pieceOf->getLastChild() == separator)
        pieceOf->removeChild(separator);
    finishOrRefinish(notes);
    finishReceivingPiece(next.area);
    if (m_flowCarriesFloats && !m_reflowNow)
        m_reflowNow = reflowForMovedFootnotes(next.area);
    m_footnotesMoved = true;
    if (next.waited)
        resettleFinishedPage(next.area);
}

// The next piece of the footnotes' area: the one that waits already, or the footnote area of a later page made
// already, from its first footnote not repeated with a table part (the repeated ones before it count as its own
// from now on), or one made here for the page or column where the flow goes on, which takes the separator.
Relocation::ReceivingPiece Relocation::receivingPiece(int level, FootnoteReferenceArea* notes,
                                                      FootnoteReferenceArea* pieceOf, FootnoteArea* from,
                                                      FootnoteArea* separator, bool noneKept)
{
    ReceivingPiece next;
    Area* waiting = pieceOf->hasFlag(AreaFlag::HasNext) ? pieceOf->getNextContinued() : nullptr;
    next.area = zu_cast<FootnoteReferenceArea>(waiting);
    if (!next.area && level == 1 && pieceOf == notes)
        next.area = takeLaterPageFootnotes(*notes);
    if (next.area) {
        if (pieceOf != notes)
            next.area = next.area->gatherColumns();
        next.waited = true;
        auto* candidate = zu_cast<FootnoteArea>(next.area->getFirstChildNormalArea());
        if (candidate && candidate->isSeparator())
            candidate = zu_cast<FootnoteArea>(nextNormalSibling(candidate));
        while (candidate && candidate->hasFootnoteFlags(FootnoteArea::RepeatedTablePart)) {
            candidate->clearFootnoteFlags(FootnoteArea::RepeatedTablePart);
            candidate = zu_cast<FootnoteArea>(nextNormalSibling(candidate));
        }
        next.firstWaiting = candidate;
        return next;
    }

    next.made = pieceOf->splitArea(nullptr);
    next.area = zu_cast<FootnoteReferenceArea>(next.made.get());
    if (!next.area)
        return next;
    if (Area* nextFlow = m_flow.getNextContinued(); nextFlow && zu_cast<NormalFlowReferenceArea>(nextFlow)) {
        Area* last = nextFlow->getLastContinued();
        if (level == 0) {
            if (Area* column = last->getParentArea(); column && column->getAreaName() == name::ColumnRef)
                column->appendChild(next.area);
        } else if (Area* later = laterRegionOf(&m_flow, m_region)) {
            later->appendChild(next.area);
        }
    }
    if (!separator)
        clearSpaceBefore(from);
    else if (noneKept)
        next.area->appendChild(separator);
    else
        next.area->appendChild(separator->clone(true).get());
    if (pieceOf != notes) {
        Area* viewport = pieceOf->getLastChildArea();
        FObject* footnoteRegion = viewport ? viewport->getFObject() : nullptr;
        next.area =
            footnoteRegion
                ? zu_cast<FootnoteReferenceArea>(m_sequence.generateFootnoteColumns(next.area, footnoteRegion, nullptr))
                : nullptr;
        if (next.area)
            clearSpaceBefore(from);
    }
    return next;
}

namespace {

// The texts of the footnotes a receiving area shows, when the footnotes moved suppress duplicates: each text is
// shown once, by the first footnote that has it.
class DuplicateFootnotes
{
public:
    explicit DuplicateFootnotes(const Area* moved)
    {
        const ZuValue suppress = moved->getTrait(fp::suppress_duplicate_footnote);
        m_active = suppress.isName() && isTrueKeyword(suppress.getNameValue());
    }

    bool isActive() const { return m_active; }

    // The footnotes that stand before the moved ones come first.
    void noteShown(Area* from, const Area* until)
    {
        for (Area* a = from; a && a != until; a = a->getNextSiblingArea())
            if (auto* note = zu_cast<FootnoteArea>(a); note && !note->isSeparator())
                m_texts.insert(note->getInnerTextWithoutFootnoteCitation(nullptr));
    }

    // A moved footnote hidden as a duplicate is shown when its text is new here.
    void showIfFirst(FootnoteArea* note)
    {
        Area* cited = nullptr;
        const UnicodeString text = note->getInnerTextWithoutFootnoteCitation(&cited);
        if (note->isSuppressed() && !m_texts.count(text)) {
            note->setSuppress(false);
            if (auto* number = cited ? zu_cast<KZNOFootnoteNumber>(cited->getFObject()) : nullptr)
                number->unsuppressFootnoteNumber();
        }
        m_texts.insert(text);
    }

    // A footnote after the moved ones is hidden when one of them, or one before, shows its text already.
    void hideIfRepeated(FootnoteArea* note)
    {
        Area* cited = nullptr;
        const UnicodeString text = note->getInnerTextWithoutFootnoteCitation(&cited);
        if (!note->isSuppressed() && m_texts.count(text)) {
            note->setSuppress(true);
            if (auto* number = cited ? zu_cast<KZNOFootnoteNumber>(cited->getFObject()) : nullptr)
                number->suppressFootnoteNumber(-1);
        }
        m_texts.insert(text);
    }

private:
    bool m_active = false;
    std::set<UnicodeString> m_texts;
};

} // namespace

// Moves `from` and the footnotes after it ahead of the footnotes waiting in the next piece; those repeated with a
// table part go ahead of the others moved.
void Relocation::moveFootnoteAreas(FootnoteArea* from, const ReceivingPiece& next)
{
    DuplicateFootnotes duplicates(from);
    if (duplicates.isActive())
        duplicates.noteShown(next.area->getFirstChildArea(), next.firstWaiting);

    std::vector<ZuPtr<FootnoteArea>> moving;
    for (auto* a = from; a; a = zu_cast<FootnoteArea>(nextNormalSibling(a)))
        moving.emplace_back(a);
    Area* firstMoved = nullptr;
    for (const ZuPtr<FootnoteArea>& note : moving) {
        note->setFootnoteFlags(FootnoteArea::Relocated);
        if (auto* footnote = zu_cast<FOFootnote>(note->getFObject() ? note->getFObject()->getParentFO() : nullptr))
            footnote->m_relocated = true;
        if (duplicates.isActive())
            duplicates.showIfFirst(note.get());
        if (!note->hasFootnoteFlags(FootnoteArea::RepeatedTablePart)) {
            insertBeforeOrAppend(next.area, note.get(), next.firstWaiting);
            if (!firstMoved)
                firstMoved = note.get();
        } else {
            insertBeforeOrAppend(next.area, note.get(), firstMoved);
        }
    }
    next.area->markCitationsForRenumbering();
    if (duplicates.isActive())
        for (auto* a = zu_cast<FootnoteArea>(next.firstWaiting); a; a = zu_cast<FootnoteArea>(nextNormalSibling(a)))
            if (!a->isSeparator())
                duplicates.hideIfRepeated(a);
}

// Side floats that stood in the footnotes go with the footnotes they belong to: from the first whose anchor left
// the area, ahead of all the next piece holds.
void Relocation::moveFloatsOfMovedFootnotes(Area* notes, Area* target)
{
    Area* targetFirst = target->getFirstChildArea();
    Area* floats = childNamed(notes, name::RelativeFloat);
    while (floats && floats->getAreaName() == name::RelativeFloat) {
        Area* anchor = floats->getAnchorArea();
        if (!anchor || !anchor->isDescendantOf(notes))
            break;
        floats = floats->getNextSiblingArea();
    }
    std::vector<ZuPtr<Area>> movingFloats;
    for (Area* f = floats; f && f->getAreaName() == name::RelativeFloat; f = f->getNextSiblingArea())
        movingFloats.emplace_back(f);
    for (const ZuPtr<Area>& f : movingFloats)
        insertBeforeOrAppend(target, f.get(), targetFirst);
}

void Relocation::finishReceivingPiece(FootnoteReferenceArea* target)
{
    target->recalcContentPosition();
    if (!target->isFinished()) {
        target->finish();
        return;
    }
    Area* firstNormal = target->getFirstChildNormalArea();
    if (firstNormal && nextNormalSibling(firstNormal))
        target->recalcContentPosition();
    target->refinish();
}

// A flow that carries floats is laid out again at once when footnotes come to the piece that its relocation has
// not laid out again for yet; each footnote of the piece is marked, so that it asks once.
bool Relocation::reflowForMovedFootnotes(Area* target)
{
    bool fresh = false;
    std::vector<FOFootnote*> footnotes;
    for (Area* a = target->getFirstChildArea(); a; a = a->getNextSiblingArea()) {
        auto* note = zu_cast<FootnoteArea>(a);
        FObject* body = note && !note->isSeparator() ? note->getFObject() : nullptr;
        if (auto* footnote = body ? zu_cast<FOFootnote>(body->getParentFO()) : nullptr) {
            footnotes.push_back(footnote);
            fresh = fresh || !footnote->m_relocationReflowed;
        }
    }
    if (!fresh)
        return false;
    for (FOFootnote* footnote : footnotes)
        footnote->m_relocationReflowed = true;
    return true;
}

// Where the flow goes on to a later page whose region holds footnotes of its own, those are the next piece of this
// page's footnotes, and the footnotes that go on stand before them. (Laid out again after the later page was made,
// an earlier page otherwise left them in a footnote area of their own after that page's, which reads as one
// waiting for the page after it: each page made took it on again, pages past its citation's.) A footnote area of
// the later page that already goes on from another stays as it is.
FootnoteReferenceArea* Relocation::takeLaterPageFootnotes(FootnoteReferenceArea& notes) const
{
    Area* later = laterRegionOf(&m_flow, m_region);
    auto* own = later ? zu_cast<FootnoteReferenceArea>(childNamed(later, name::FootnoteRef)) : nullptr;
    if (!own || own->hasFlag(AreaFlag::HasPrevious) || own->getMulticolOuter())
        return nullptr;
    notes.setNextContinued(own);
    own->setPreviousContinued(&notes);
    return own;
}

// Laying an earlier page out again can send footnotes on into the piece of a page already finished, which no
// relocation of its own examines any more: that page weighs its footnotes against its text again, as it did when
// it closed, and what it cannot keep goes on to the page after it.
void Relocation::resettleFinishedPage(Area* target)
{
    for (Area* piece = target; piece;) {
        Area* page = piece->getContainingPage();
        if (!page || !page->isFinished() || page == m_flow.getContainingPage())
            return;
        NormalFlowReferenceArea* flow = flowBeside(piece);
        if (!flow)
            return;
        m_sequence.relocateOutOfLineAreas(flow, nullptr, false, false, false);
        if (!FOPageSequence::hasUnlocatedOutOfLineAreas(flow))
            return;
        Area* region = ancestorNamed(flow, name::RegionRef);
        Area* waiting = region ? childNamed(region, name::FootnoteRef) : nullptr;
        waiting = waiting ? waiting->getNextSiblingArea() : nullptr;
        NormalFlowReferenceArea* next = notes::bodyColumnFlow(page->getNextSiblingArea(), notes::BodyColumn::First);
        if (!next || !m_sequence.relocateOutOfLineReferenceAreas(flow, next))
            return;
        piece = waiting && waiting->getAreaName() == name::FootnoteRef ? waiting : nullptr;
    }
}

// The flow whose page weighs the footnotes of `notes`: its column's, or the last column's of its page.
NormalFlowReferenceArea* Relocation::flowBeside(const Area* notes)
{
    auto* column = zu_cast<ColumnReferenceArea>(notes->getParentArea());
    if (!column) {
        auto* main = zu_cast<MultiColumnReferenceArea>(childNamed(notes->getParentArea(), name::MainRef));
        column = main ? main->getLastColumn() : nullptr;
    }
    return zu_cast<NormalFlowReferenceArea>(column ? column->getFlowReferenceArea() : nullptr);
}

void Relocation::closing()
{
    if (m_beforeFloatsMoved || m_footnotesMoved)
        m_sequence.intrudeOutOfLineAreas(&m_flow);
    if (!m_footnotesMoved)
        return;
    if (m_region)
        m_region->notifyAddFloatReferenceArea(nullptr);
    if (m_reflowNow) {
        m_flow.setReflowSplit(false);
        if (m_context)
            m_context->prepareReflow(&m_flow, false);
        return;
    }
    if (!m_flowCarriesFloats)
        return;
    Area* q = &m_flow;
    Area* h = m_flow.getParentArea();
    while (h && !childNamed(h, name::FootnoteRef)) {
        q = h;
        h = h->getParentArea();
    }
    if (!h || !ZuLength::nearlyZero(q->getPosition(s_after)))
        return;
    for (Area* f = childNamed(&m_flow, name::RelativeFloat); f && f->getAreaName() == name::RelativeFloat;
         f = f->getNextSiblingArea()) {
        auto* floatArea = zu_cast<FloatReferenceArea>(f);
        if (!floatArea)
            break;
        if (Floater(f).getFloatMove() == name::keep && floatArea->isBreakNext(m_breakArea))
            return;
        if (floatArea->needReflow()) {
            // The float made anew in that layout takes it as its reflow (see Floater::endRelativeFloat).
            if (FObject* fo = floatArea->getFObject(); fo && !fo->isCSS())
                fo->setFlag(FOFlag::FloatReflowRequested);
            if (m_context)
                m_context->reserveReflow(&m_flow, false);
            return;
        }
    }
}

} // namespace

bool FOPageSequence::relocateOutOfLineAreas(Area* flow, Area* breakArea, bool fromIntrusion, bool tolerant, bool force)
{
    auto* normalFlow = zu_cast<NormalFlowReferenceArea>(flow);
    if (!normalFlow || m_held > 0)
        return false;
    return Relocation(*this, *normalFlow, breakArea, fromIntrusion, tolerant, force).run();
}

} // namespace GyrEngine
