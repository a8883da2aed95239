// BlockViewportArea: breaking the viewport at a column or page end. The content reference area is broken first, by
// the breaker of its kind (flow, table or columns), and the viewport is then cut after it so that its new piece
// holds the content's continuation. Content that must not break here tells the flow breaker so through the
// no-split marker, and the viewport then moves on whole.
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/SetHeldToRoom.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/floats/NotesCitedPastThePage.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool startsNewPage(const BreakCondition& condition)
{
    const ZuName v = condition.value;
    return v == name::page || v == name::odd_page || v == name::even_page;
}

// The within-page strength of a keep-with-previous read on an area's generating object.
KeepStrength keepWithPreviousWithinPage(const Area* area)
{
    const FObject* fo = area ? area->getFObject() : nullptr;
    if (!fo)
        return KeepStrength::Auto;
    return KeepCondition(fo->getComputedProperty(fp::keep_with_previous, area)).withinPage;
}

// The larger of the within-column and within-page strengths of a keep-with-previous.
KeepStrength keepWithPreviousAtBreak(const Area* area)
{
    const FObject* fo = area ? area->getFObject() : nullptr;
    if (!fo)
        return KeepStrength::Auto;
    return KeepCondition(fo->getComputedProperty(fp::keep_with_previous, area)).atBlockBreak();
}

// The first area of a flow that continues an earlier piece, walking down through first children.
Area* firstContinuedArea(const Area* flow)
{
    Area* area = flow ? flow->getFirstChildArea() : nullptr;
    return area && area->hasFlag(AreaFlag::HasPrevious) ? area : nullptr;
}

// Whether a column's flow holds an area of some extent: one that holds only empty blocks and their margins shows
// nothing, and moved on it would leave a page blank.
bool showsContent(const ColumnReferenceArea& column)
{
    const FlowReferenceArea* flow = column.getFlowReferenceArea();
    for (const Area* area = flow ? flow->getFirstChildArea() : nullptr; area; area = area->getNextSiblingArea())
        if (area->isNormalArea() && float(area->getBPDimValue()) > ZuLength::tolerance())
            return true;
    return false;
}

// Where a set split before its last column breaks: before that column, unless a column before it stands past the
// count of the set (the rest of a side float that the columns before could not hold). Such a column belongs to a
// following page, and left in the set it would stand over the set's first column; the set breaks before it, and the
// last column's break is made again in the piece it goes on in.
struct ColumnBreak
{
    ColumnReferenceArea* column;
    BreakCondition pageBreak;
};

ColumnBreak columnBreakBefore(const MultiColumnReferenceArea& columns, ColumnReferenceArea* last,
                              const BreakCondition& lastBreak, int count)
{
    for (ColumnReferenceArea* column = columns.getFirstColumnInLastSpan(last); column && column != last;
         column = MultiColumnReferenceArea::getNextColumn(column))
        if (column->getColumnNumber() > count)
            return {column, column->getBreakCondition()};
    return {last, lastBreak};
}

void reopen(Area& area)
{
    area.setFlag(AreaFlag::Unfinished);
}

// A CSS box of open height evens its columns out to the tallest one when it ends; a column that could not be cut
// where the page ended (its set had no room left there) then stands taller than any page. When the page cuts the
// set, such a column is cut at the room the page leaves it, not at its own extent, which would hold it whole.
void fitColumnToRoom(const MultiColumnReferenceArea& columns, ColumnReferenceArea& column)
{
    const float room = float(columns.getAmountLimit(nullptr)) - float(column.getPosition(QmSide(QmSide_before)));
    const float extent = column.getBPDimRange().value;
    if (room > ZuLength::tolerance() && extent > room + ZuLength::tolerance())
        column.setBPDim(ZuLength(room));
}

// Whether the set of an ended box, held in a column of another box that is being cut at its balancing target,
// stands taller than the room the target leaves it but within the room the column has on its page. Cut there, only
// its last column would be cut, for the short room, while the columns before it kept their extent, and the pieces
// past its count would all stand in the one set cut off after them, one row over another. Held whole, it stays
// where it stands or goes on whole, and the balancing of the box around takes it as it is.
bool endedSetHeldWholeByBalancing(const MultiColumnReferenceArea& columns, ColumnReferenceArea* last)
{
    const ColumnReferenceArea* first = columns.getFirstColumnInLastSpan(last);
    if (!first || first == last || last->getColumnSpan() == std::numeric_limits<int>::max())
        return false;
    const ColumnReferenceArea* around = nullptr;
    for (const Area* a = columns.getParentArea(); a && !around; a = a->getParentArea())
        around = a->getAreaName() == name::ColumnRef ? zu_cast<ColumnReferenceArea>(a) : nullptr;
    if (!around || std::isnan(around->balancingRoom()))
        return false;
    const float room = float(columns.getAmountLimit(nullptr)) - float(first->getPosition(QmSide(QmSide_before)));
    const float roomOnPage = room + around->balancingRoom() - float(around->getBPDimRange().value);
    float extent = 0.0f;
    for (const ColumnReferenceArea* c = first; c; c = MultiColumnReferenceArea::getNextColumn(c))
        extent = std::max(extent, float(c->getBPDimRange().value));
    return room > ZuLength::tolerance() && extent > room + ZuLength::tolerance() &&
           !(extent > roomOnPage + ZuLength::tolerance());
}

// The room of `box`, the page's footnote areas that hold only footnotes cited in `column` taking none: they go on
// with the column when it moves on.
ZuLength roomWithoutFootnotesCitedIn(BlockViewportArea& box, const Area& column)
{
    FlowReferenceArea* page = nullptr;
    for (Area* a = box.getParentArea(); a && !page; a = a->getParentArea())
        if (a->getAreaName() == name::PageRegionRef)
            page = zu_cast<FlowReferenceArea>(a);
    std::vector<std::unique_ptr<floatwalk::NotesSetAside>> aside;
    for (const auto& notes : page ? page->getFootnoteFloats() : std::vector<ZuNPtr<FloatReferenceArea>>{}) {
        bool citedIn = notes->getFirstChildArea() != nullptr;
        for (Area* child = notes->getFirstChildArea(); child && citedIn; child = child->getNextSiblingArea())
            if (auto* footnote = zu_cast<FootnoteArea>(child))
                citedIn = footnote->getAnchorArea() && footnote->getAnchorArea()->isDescendantOf(&column);
        if (citedIn)
            aside.push_back(std::make_unique<floatwalk::NotesSetAside>(notes.get(), page));
    }
    return box.getAmountLimit(nullptr);
}

// While it lives, the set of a page's body and its last column stand as tall as the room that the page's footnotes
// going on whatever the break leave them: they are cut beside the room those footnotes give back.
class SetHeldBesideNotesGoingOn
{
public:
    SetHeldBesideNotesGoingOn(MultiColumnReferenceArea& columns, ColumnReferenceArea& last, bool pageBody)
        : m_columns(columns), m_last(last), m_stored(columns.getStoredBPDimRange()),
          m_storedLast(last.getStoredBPDimRange())
    {
        if (!pageBody || columns.isFinished())
            return;
        const float room = NotesCitedPastThePage(columns, last).room();
        const float before = float(last.getPosition(QmSide(QmSide_before)));
        if (!(room - before > float(last.getBPDimRange().value) + ZuLength::tolerance()))
            return;
        m_held = true;
        columns.setBPDim(ZuLength(room));
        last.setBPDim(ZuLength(room - before));
    }
    ~SetHeldBesideNotesGoingOn()
    {
        if (!m_held)
            return;
        m_last.setBPDimRange(m_storedLast);
        m_columns.setBPDimRange(m_stored);
    }
    SetHeldBesideNotesGoingOn(const SetHeldBesideNotesGoingOn&) = delete;
    SetHeldBesideNotesGoingOn& operator=(const SetHeldBesideNotesGoingOn&) = delete;

private:
    MultiColumnReferenceArea& m_columns;
    ColumnReferenceArea& m_last;
    const QmLengthRange m_stored;
    const QmLengthRange m_storedLast;
    bool m_held = false;
};

} // namespace

BlockViewportArea* BlockViewportArea::splitBlockViewportArea(FObject* fo, const FlowSplitOptions& options,
                                                             KeepStrength keep)
{
    Area* content = getFirstChildArea();
    if (!content)
        return nullptr;
    auto* columns = zu_cast<MultiColumnReferenceArea>(content);
    auto* table = content->getAreaName() == name::Table ? zu_cast<TableArea>(content) : nullptr;

    // Content of fixed size breaks only where it overflows.
    FlowSplitOptions pass = options;
    if (content->hasFlag(AreaFlag::FixedBPDim)) {
        bool testOverflow = getOverflow(false) == name::repeat || columns;
        if (!testOverflow) {
            const Area* open = content->getLastUnfinishedNormalArea();
            testOverflow = open && open->getAreaName() == name::BlockViewport && open->getFirstChildArea() &&
                           open->getFirstChildArea()->getAreaName() == name::MultiColumnRef;
        }
        if (testOverflow) {
            if (pass.rawContentTest)
                pass.rawContentTest =
                    content->getContentAmount().value >= content->getBPDimRange().value + ZuLength::tolerance();
        } else {
            const FObject* own = getFObject();
            const bool cssRoot = isCSS() && own && (own->isRoot() || own->isBody());
            if (!cssRoot) {
                if (!table || !(table->getContentAmount().value > table->getBPDimRange().value))
                    return nullptr;
            }
        }
    }
    if (pass.rawContentTest && content->isBpIpSwapped())
        pass.rawContentTest = false;

    if (auto* flow = zu_cast<FlowReferenceArea>(content))
        return splitFlowContent(*flow, fo, pass, keep);
    if (table)
        return splitTableContent(*table, fo, pass, keep);
    if (columns)
        return splitColumnContent(*columns, fo, pass, keep);
    return nullptr;
}

void BlockViewportArea::settlePieces(BlockViewportArea& piece, Area& content, Area& nextContent, bool reopenContent)
{
    if (isFinished()) {
        if (reopenContent)
            reopen(content);
        if (reopenContent)
            content.finish();
        refinish();
        if (reopenContent)
            reopen(nextContent);
        nextContent.finish();
        piece.refinish();
    } else {
        if (reopenContent)
            content.finish();
        finish();
    }
}

BlockViewportArea* BlockViewportArea::splitFlowContent(FlowReferenceArea& flow, FObject* fo,
                                                       const FlowSplitOptions& options, KeepStrength keep)
{
    // A side float at the end of the content that reaches past the room is cut there when the flow around breaks
    // the box: in XSL-FO by a forced split; CSS page making splits its pages without forcing them, so a CSS box is
    // told so at any split once it has ended (the flow's split leaves out trial copies itself). A box still open
    // goes on after the split, and the end of what it holds so far is no end of its content.
    const FlowSplitOptions flowOptions{.balance = options.balance,
                                       .rawContentTest = options.rawContentTest,
                                       .cutSideFloatsAtEnd = options.force || (isCSS() && isFinished())};
    FlowReferenceArea* next = flow.splitFlowReferenceArea(fo, flowOptions, keep);
    if (!next)
        return nullptr;
    auto* piece = zu_cast<BlockViewportArea>(splitArea(next).get());
    if (!piece)
        return nullptr;
    // A CSS box of open height sizes its new piece anew.
    if (isCSS() && !hasFlag(AreaFlag::FixedBPDim))
        piece->setBPDim(ZuLength::autoLength());
    settlePieces(*piece, flow, *next, false);
    piece->setPendingBreak(next->getBreakCondition());
    return piece;
}

BlockViewportArea* BlockViewportArea::splitTableContent(TableArea& table, FObject* fo, const FlowSplitOptions& options,
                                                        KeepStrength keep)
{
    const bool finished = isFinished();
    if (finished)
        table.sortRowAreas(false, false);
    TableArea* next = table.splitTableArea(fo, options.rawContentTest, options.balance, keep);
    if (next) {
        if (finished)
            next->finish();
        auto* piece = zu_cast<BlockViewportArea>(splitArea(next).get());
        if (!piece)
            return nullptr;
        if (finished) {
            refinish();
            piece->refinish();
        } else {
            finish();
        }
        piece->setPendingBreak(next->getBreakCondition());
        return piece;
    }
    // A table that must move whole hands the marker to the viewport.
    if (table.getBreakCondition().value == name::no_split) {
        setPendingBreak(BreakCondition(name::no_split));
        table.setBreakCondition(BreakCondition());
    }
    if (finished)
        table.sortRowAreas(true, false);
    return nullptr;
}

// Formatting that stands in an area the split of a column cut goes on in that area's last piece: the column itself,
// its flow between two blocks, or a block between two of its children, whose first piece stays in the column while
// what the split moved went on. What is laid out from now on follows what the split moved there. A line or block
// the split moved whole moves with its piece and needs nothing.
void BlockViewportArea::followSplitColumn(ColumnReferenceArea& column)
{
    FContext* context = getFContext();
    FlowReferenceArea* flow = column.getFlowReferenceArea();
    if (!context || !flow)
        return;
    Area* current = context->m_currentArea.get();
    if (!current || (current != &column && !current->isDescendantOrSelfOf(flow)))
        return;
    Area* last = current->getLastContinued();
    if (last && last != current)
        context->m_currentArea = last;
}

BlockViewportArea* BlockViewportArea::splitColumnContent(MultiColumnReferenceArea& columns, FObject* fo,
                                                         const FlowSplitOptions& options, KeepStrength keep)
{
    setPendingBreak(BreakCondition());
    ColumnReferenceArea* last = columns.getLastColumn();
    ColumnReferenceArea* first = columns.getFirstColumn();
    if (!last)
        return refuseColumnSplit(columns);

    // The break that ends the last column; a column break after content becomes a page break of that parity.
    BreakCondition breakValue;
    if (last != first) {
        breakValue = last->getBreakCondition();
        const ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(last);
        if (previous && previous->getPosition(QmSide(QmSide_before)) + previous->getBPDimRange().value != 0.0f) {
            if (breakValue.value == name::even)
                breakValue = BreakCondition(name::even_page);
            else if (breakValue.value == name::odd)
                breakValue = BreakCondition(name::odd_page);
        }
    }

    const int count = last->getColumnSpan() == std::numeric_limits<int>::max() ? 1 : columns.getColumnCount();
    const QmLengthRange savedRange = getStoredBPDimRange();
    bool unsized = false;
    if (isFinished() && !hasFlag(AreaFlag::FixedBPDim)) {
        columns.setBPDimRange(QmLengthRange::allAuto());
        setBPDimRange(QmLengthRange::allAuto());
        unsized = true;
    }
    int number = last->getColumnNumber();
    if (startsNewPage(breakValue)) {
        const ColumnBreak at = columnBreakBefore(columns, last, breakValue, count);
        return splitBeforeColumn(columns, at.column, at.pageBreak);
    }
    const bool openCss = isCSS() && !hasFlag(AreaFlag::FixedBPDim);
    const FObject* box = getFObject();
    const bool pageBody = isCSS() && box && (box->isRoot() || box->isBody());
    if (unsized && openCss && endedSetHeldWholeByBalancing(columns, last))
        return refuseColumnSplit(columns);
    // The rest of a box that ended in a table cell, cut by the page it went on to, is cut into that page's columns
    // as the box's end cuts a box of the page's flow: the set stands as high as the room the cell leaves it, and its
    // columns, balanced as the box asks, are measured by what they hold, not by the one column the rest stood in.
    // What passes them goes on whole in one column, to be cut by the page it goes to, whose room this one does not
    // know.
    const bool restInCell = unsized && openCss && box && isCssBoxInTableCell();
    if (openCss && !restInCell)
        fitColumnToRoom(columns, *last);

    // As in a box of its own flow, a side float of the last column that reaches past the room, a side note going on
    // from the columns before, is cut at the end where the flow around breaks the box: left whole, it made the
    // column as tall as itself and the box stood past the foot. Not in the columns of a CSS page's body, whose side
    // notes page making cuts as the page's own. (Told so there, a float taller than the page goes on to the next
    // page, which moved later content onto a fault of boxes of columns that makes empty pages; see DEVELOPERS.md.)
    const bool cutSideFloatsAtEnd = !pageBody && (options.force || (isCSS() && isFinished()));
    FlowSplitOptions columnOptions{.force = options.force,
                                   .forceSplit = options.forceSplit,
                                   .rawContentTest = options.rawContentTest,
                                   .cutSideFloatsAtEnd = cutSideFloatsAtEnd};
    if (restInCell) {
        // Columns the rest was balanced over when it went on (balanceRestInCell), too tall for this page, are
        // joined again to be cut for its room. Only the last piece of the box: the pieces after it would be left
        // empty. The joined flow counts its content again: it kept the amount of the first column's share, and the
        // cut, balancing that over the page's columns, left the first column half empty.
        if (ColumnReferenceArea* only = columns.getFirstColumn();
            only && only != last && !last->hasFlag(AreaFlag::HasNext)) {
            only->unsplitArea();
            if (FlowReferenceArea* flow = only->getFlowReferenceArea())
                if (Area* content = flow->getFirstChildArea())
                    BlockProgressItem(content, ProgressItem::ItemType::Open).recalcContentAmount();
            last = only;
            number = last->getColumnNumber();
        }
        columnOptions.balance = box->getComputedProperty(fp::column_fill, nullptr).getNameValue() == name::balance;
        columnOptions.rawContentTest = false;
        columnOptions.lastColumnToCut = std::max(1, count);
        columns.setBPDim(columns.getAmountLimit(nullptr));
        last->setBPDimRange(QmLengthRange::allAuto());
    }
    int result = 1;
    {
        const SetHeldBesideNotesGoingOn besideNotes(columns, *last, openCss && pageBody);
        const SetHeldToRoom held(columns, openCss);
        result = last->splitColumn(fo, columnOptions, keep);
    }
    if (restInCell)
        columns.setBPDimRange(QmLengthRange::allAuto());
    if (result >= 2 && zu_cast<SpanReferenceArea>(last))
        last->setFlag3(AreaFlag3::SpanSplit);
    if (result >= 2)
        followSplitColumn(*last);
    if (result == 0) {
        const ColumnBreak at = columnBreakBefore(columns, last, breakValue, count);
        return splitBeforeColumn(columns, at.column, at.pageBreak);
    }
    ColumnReferenceArea* from = last;
    if (result == 1) {
        if (unsized)
            setBPDimRange(savedRange);
        if (count >= number)
            return moveLastColumn(columns, last);
        from = columns.getFirstColumnInLastSpan(last);
    }

    // Look for the column that starts the next page; those before it stay in place, one pitch apart.
    const ZuLength width = last->getIPDimRange().value;
    const ZuLength spacing = columns.getColumnSpacing();
    for (ColumnReferenceArea* column = from ? MultiColumnReferenceArea::getNextColumn(from) : nullptr; column;
         column = MultiColumnReferenceArea::getNextColumn(column)) {
        if (startsNewPage(column->getBreakCondition()) || column->getColumnNumber() > count)
            return splitBeforeColumn(columns, column, column->getBreakCondition());
        const int j = column->getColumnNumber();
        if (j > 1)
            column->moveAcrossSet(ZuLength(float(j - 1) * (width + spacing)));
    }

    // A CSS box whose last column was moved and whose start keeps with what came before splits at the last span.
    ColumnReferenceArea* lastColumn = columns.getLastColumn();
    const FObject* own = getFObject();
    if (isCSS() && !hasFlag(AreaFlag::FixedBPDim) && lastColumn && lastColumn->hasFlag(AreaFlag::Overflowed) &&
        lastColumn->isLastColumn() && own) {
        bool nested = false;
        for (const Area* a = getParentArea(); a && !nested; a = a->getParentArea())
            nested = a->getAreaName() == name::MultiColumnRef;
        ColumnReferenceArea* spanStart = columns.getFirstColumnInLastSpan(lastColumn);
        FlowReferenceArea* lastFlow = lastColumn->getFlowReferenceArea();
        if (!nested && spanStart && lastFlow &&
            keepWithPreviousAtBreak(firstContinuedArea(lastFlow)) == KeepStrength::Always) {
            const ZuLength limit = ZuLength(own->getComputedProperty(fp::keep_together_limit, this));
            const bool withinLimit = std::isnan(limit) || !(limit < lastColumn->getAmountLimit(nullptr));
            if (withinLimit && getAmountLimit(nullptr) > spanStart->getPosition(QmSide(QmSide_before)) &&
                keep > spanStart->getKeepStrengthWithPrecedingSpans(fo)) {
                if (FContext* context = getFContext())
                    context->reserveReflow(spanStart->getFlowReferenceArea(), false);
                return splitBeforeColumn(columns, spanStart, BreakCondition());
            }
        }
    }
    return refuseColumnSplit(columns);
}

BlockViewportArea* BlockViewportArea::splitBeforeColumn(MultiColumnReferenceArea& columns, ColumnReferenceArea* column,
                                                        const BreakCondition& pageBreak)
{
    if (!column)
        return refuseColumnSplit(columns);
    const bool wasFinished = isFinished();
    auto* nextColumns = zu_cast<MultiColumnReferenceArea>(columns.splitArea(column).get());
    if (!nextColumns)
        return refuseColumnSplit(columns);
    column->setPosition(QmSide(QmSide_before), 0.0f);
    nextColumns->repositionColumns();
    auto* piece = zu_cast<BlockViewportArea>(splitArea(nextColumns).get());
    if (!piece)
        return nullptr;
    if (isCSS() && !hasFlag(AreaFlag::FixedBPDim)) {
        piece->setBPDimRange(QmLengthRange::allAuto());
        nextColumns->setBPDimRange(QmLengthRange::allAuto());
    }
    settlePieces(*piece, columns, *nextColumns, true);
    // The continuation of a box that ended in a table cell goes on with the cell's next piece, which the row's cut
    // has settled by then: it holds the rest in a column, as high as that column, so that the page it goes to sees
    // what passes its foot and cuts it into its own columns. (Unsized, it counted nothing there and was never cut.)
    // The piece is balanced, whatever extent finishing it gave its set: in a cell spanning rows whose last row stands
    // in the cell's next piece, the set took the room the cell leaves there, and the rest stood in one column as
    // high as its content, past the foot of the page it went to, which saw it fit and cut nothing.
    if (wasFinished && !hasFlag(AreaFlag::FixedBPDim) && isCssBoxInTableCell()) {
        nextColumns->setBPDim(nextColumns->getContentAmount().value);
        piece->balanceRestInCell(*nextColumns);
        piece->refinish();
    }
    if (startsNewPage(pageBreak))
        piece->setPendingBreak(pageBreak);
    relocateFloatsAfterSplit(columns, column);
    return piece;
}

// The rest of a box that ended in a table cell, held in one column as high as that column, is balanced over the
// columns of its set where the box asks so: it stays so on a page where its columns fit, which then sees nothing
// past its foot and cuts nothing, and one where they do not joins them again and cuts the rest for its room.
void BlockViewportArea::balanceRestInCell(MultiColumnReferenceArea& columns)
{
    const FObject* box = getFObject();
    const int count = columns.getColumnCount();
    ColumnReferenceArea* only = columns.getFirstColumn();
    if (!box || count < 2 || !only || MultiColumnReferenceArea::getNextColumn(only) || only->getColumnSpan() != 0 ||
        box->getComputedProperty(fp::column_fill, nullptr).getNameValue() != name::balance)
        return;
    // The set takes the extent of the one column for the cut, and its columns share that room, wherever the piece
    // stands. The column is numbered on from the columns before it while it stands on their page.
    const float extent = only->getContentAmount().value;
    if (!(extent > ZuLength::tolerance()))
        return;
    columns.setBPDim(ZuLength(extent));
    only->setBPDimRange(QmLengthRange::allAuto());
    {
        const RoomHeld held(*this, extent);
        const int lastColumnToCut = only->getColumnNumber() - 1 + count;
        only->splitColumn(nullptr, FlowSplitOptions{.force = true, .balance = true, .lastColumnToCut = lastColumnToCut},
                          KeepStrength::Always);
    }
    const ZuLength width = only->getIPDimRange().value;
    const ZuLength spacing = columns.getColumnSpacing();
    for (ColumnReferenceArea* column = MultiColumnReferenceArea::getNextColumn(only); column;
         column = MultiColumnReferenceArea::getNextColumn(column))
        if (const int j = column->getColumnNumber(); j > 1)
            column->moveAcrossSet(ZuLength(float(j - 1) * (width + spacing)));
    columns.setBPDim(columns.getContentAmount().value);
}

void BlockViewportArea::relocateFloatsAfterSplit(MultiColumnReferenceArea& columns, ColumnReferenceArea* column)
{
    if (!columns.relocateFloatReferenceArea(nullptr))
        return;
    FContext* context = getFContext();
    if (context && column)
        context->reserveReflow(column->getFlowReferenceArea(), false);
}

// The last column cannot be broken: it moves on whole, unless what starts it keeps with what came before.
BlockViewportArea* BlockViewportArea::moveLastColumn(MultiColumnReferenceArea& columns, ColumnReferenceArea* last)
{
    ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(last);
    if (!last->hasFlag(AreaFlag::Overflowed) || !previous)
        return nullptr;
    bool keptWithPrevious = keepWithPreviousWithinPage(this) == KeepStrength::Always;
    for (const Area* a = firstContinuedArea(last->getFlowReferenceArea()); a && !keptWithPrevious;
         a = a->getFirstChildArea() && a->getFirstChildArea()->hasFlag(AreaFlag::HasPrevious) ? a->getFirstChildArea()
                                                                                              : nullptr)
        keptWithPrevious = keepWithPreviousWithinPage(a) == KeepStrength::Always;
    if (keptWithPrevious) {
        const ZuLength height = last->getContentAmount().value + last->getPosition(QmSide(QmSide_before));
        columns.setBPDimRange(QmLengthRange::fixed(height));
        return nullptr;
    }

    // A last column that is itself a span moves on alone, unless it starts below the room, under a row that
    // already runs past it (the row goes first), or shows nothing. Its keep with the span above is asked where it
    // stands: at the top of its set, where the column is set next, a span counts as kept and could never move on.
    const bool span = last->getAreaName() == name::SpanRef;
    const ZuLength before = last->getPosition(QmSide(QmSide_before));
    const bool belowRoom = span && !(roomWithoutFootnotesCitedIn(*this, *last) > before);
    if (span && (belowRoom || !showsContent(*last))) {
        last->clearFlag(AreaFlag::Overflowed);
        return nullptr;
    }
    const bool keptWhereItStands = last->getKeepStrengthWithPreviousSpan(nullptr) == KeepStrength::Always;
    last->clearFlag(AreaFlag::Overflowed);
    last->setPosition(QmSide(QmSide_before), 0.0f);
    // An ordinary column is asked again at the top, so that a span above it goes along.
    const bool kept = span ? keptWhereItStands : last->getKeepStrengthWithPreviousSpan(nullptr) == KeepStrength::Always;
    // What starts the column keeps with the span above it: the span goes along and stands above the column. Where
    // the span cannot go along, being the set's first column, the column stays where it is if it is a span itself
    // or kept with the span where it stands; a column free to leave the span there moves on alone (kept below a
    // span that begins the set, it ran past the page's foot).
    ColumnReferenceArea* moving = last;
    if (kept) {
        const bool afterSpan = previous->getAreaName() == name::SpanRef;
        const bool spanGoesAlong = afterSpan && MultiColumnReferenceArea::getPreviousColumn(previous);
        const bool stays = span || (afterSpan && keptWhereItStands);
        if (spanGoesAlong) {
            previous->setPosition(QmSide(QmSide_before), 0.0f);
            last->setPosition(QmSide(QmSide_before), previous->getBPDimRange().value);
            moving = previous;
        } else if (stays) {
            last->setFlag(AreaFlag::Overflowed);
            last->setPosition(QmSide(QmSide_before), before);
            return nullptr;
        }
    }
    moving->moveAcrossSet(0.0f);
    auto* nextColumns = zu_cast<MultiColumnReferenceArea>(columns.splitArea(moving).get());
    if (!nextColumns)
        return nullptr;
    auto* piece = zu_cast<BlockViewportArea>(splitArea(nextColumns).get());
    if (!piece)
        return nullptr;
    settlePieces(*piece, columns, *nextColumns, !isFinished());
    relocateFloatsAfterSplit(columns, moving);
    return piece;
}

BlockViewportArea* BlockViewportArea::refuseColumnSplit(MultiColumnReferenceArea& columns)
{
    if (isFinished() && !hasFlag(AreaFlag::FixedBPDim)) {
        reopen(columns);
        columns.finish();
        refinish();
    }
    setPendingBreak(BreakCondition(name::no_split));
    return nullptr;
}

} // namespace GyrEngine
