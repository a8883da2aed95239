// Rewinder, first phase: the flow to work on, what is prepared in it, and the search for the restart area and the
// object at which formatting resumes.
#include "areas/AreaChildren.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/CssNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "engine/reflow/RewindRemoval.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"

#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The search walks block areas only: any other area counts as none.
Area* asBlock(Area* area)
{
    return zu_cast<BlockArea>(area) ? area : nullptr;
}

bool continuesEarlier(const Area* area)
{
    return area->hasFlag(AreaFlag::HasPrevious);
}

bool continuesLater(const Area* area)
{
    return area->hasFlag(AreaFlag::HasNext);
}

// An area a break cut is joined with its rest again; a flow takes the extent of all its content then. A flow inside
// a side float that its content sizes (its own extent is auto) stays so: given the extent of all it held when
// joined, each later cut of the float handed that extent on to the rest, however few lines the rest kept.
void joinWithItsRest(Area& area)
{
    area.unsplitArea();
    if (auto* flow = zu_cast<FlowReferenceArea>(&area)) {
        flow->recalcContentPosition();
        const bool sizedToItsContent =
            std::isnan(flow->getStoredBPDimRange().value) && rewind::ancestorNamed(flow, name::RelativeFloat, false);
        if (!flow->isBPDimFixed() && !sizedToItsContent)
            flow->setBPDimRange(flow->getContentAmount());
    }
    area.refinish();
}

// The first child object that is not empty or white-space text.
FObject* firstContentChild(const FObject* fo)
{
    for (FObject* child = fo ? fo->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO()) {
        const auto* text = zu_cast<TextFO>(child);
        if (!text || !text->getText().trim().isEmpty())
            return child;
    }
    return nullptr;
}

// A block container taken out of the flow: the search stops before it, since it is placed against its parent.
bool isPositionedAbsolutely(const FObject* fo)
{
    if (!fo || !fo->isFO() || fo->getFOName() != name::block_container)
        return false;
    return ZuName(fo->getComputedProperty(fp::absolute_position).getNameValue()) == name::absolute;
}

// Whether the object still stands in the document: its ancestors reach the document, or the root object.
bool isInDocument(const FObject* fo)
{
    if (!fo)
        return false;
    const ZuCommonNS::ZuNode* top = fo;
    while (const ZuCommonNS::ZuNode* parent = top->getParentNode())
        top = parent;
    const auto* object = zu_cast<FObject>(top);
    return top->isDocument() || (object && object->isRoot());
}

// The first later piece of `cell` that holds content; null when none does.
Area* laterPieceWithContent(const Area& cell)
{
    for (Area* piece = cell.getNextContinued(); piece; piece = piece->getNextContinued())
        if (piece->getFirstChildNormalArea())
            return piece;
    return nullptr;
}

// Whether `cell`, holding nothing here, gave all of its content to its later pieces.
bool gaveItsContentOn(const Area& cell)
{
    return !cell.getFirstChildArea() && laterPieceWithContent(cell);
}

// Whether a float stands placed in a later piece of `flow`, or in the column of one, beside its anchor there: a
// float that the cut of the flow carried on with its anchor.
bool floatWentOnFrom(const FlowReferenceArea& flow)
{
    for (const Area* piece = flow.getNextContinued(); zu_cast<const FlowReferenceArea>(piece);
         piece = piece->getNextContinued()) {
        const Area* column = piece->getParentArea();
        for (const Area* holder : {piece, zu_cast<const ColumnReferenceArea>(column) ? column : nullptr})
            for (const Area* child = holder ? holder->getFirstChildArea() : nullptr; child;
                 child = child->getNextSiblingArea()) {
                const auto* floatArea = zu_cast<const FloatReferenceArea>(child);
                const Area* anchor = floatArea ? floatArea->getAnchorArea() : nullptr;
                if (floatArea && floatArea->isPlaced() && anchor && anchor->isDescendantOf(piece))
                    return true;
            }
    }
    return false;
}

bool beginsOwnCell(const Area* row)
{
    for (const Area* cell = row->getFirstChildArea(); cell && cell->getAreaName() == name::TableCell;
         cell = cell->getNextSiblingArea())
        if (!continuesEarlier(cell))
            return true;
    return false;
}

// The last piece of a table that holds nothing to lay out again: each of its body rows goes on from the page
// before, and none of their cells holds content of its own here, only the rests of side floats begun above. Its
// header and footer, repeated in the piece, are the table's own and not searched, as the search passes them by.
bool holdsOnlyRestsOfEarlierContent(const Area& viewport)
{
    if (viewport.getAreaName() != name::TableViewport || !continuesEarlier(&viewport) || continuesLater(&viewport))
        return false;
    const auto* tableArea = zu_cast<TableArea>(childNamed(&viewport, name::Table));
    const TableRowArea* row = tableArea ? tableArea->getTableBodyRowArea() : nullptr;
    if (!row)
        return false;
    for (; row && row->isTableBody(); row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
        if (!continuesEarlier(row))
            return false;
        for (const Area* cell = row->getFirstChildArea(); cell; cell = cell->getNextSiblingArea())
            if (cell->getAreaName() == name::TableCell && cell->getFirstChildNormalArea())
                return false;
    }
    return true;
}

// The block after `area`: its next sibling, or, where it ends a block that goes on from the page before, the block
// after that one (a table at the end of such a box is followed by what follows the box). Not past a reference area
// or a special area such as a table cell: the search does not leave the flow or the cell it walks in.
Area* blockAfter(Area& area)
{
    for (Area* at = &area; at;) {
        if (Area* next = at->getNextSiblingArea())
            return asBlock(next);
        Area* parent = at->getParentArea();
        if (!parent || !asBlock(parent) || parent->isFlowReferenceArea() || parent->isSpecialNormalArea() ||
            !continuesEarlier(parent))
            return nullptr;
        at = parent;
    }
    return nullptr;
}

} // namespace

Rewinder::Rewinder(Reflower& request) : m_request(request) {}

bool Rewinder::run()
{
    Area* start = m_request.getStartArea();
    if (!start)
        return false;
    m_flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(start));
    m_context = start->getFContext();
    // A flow that is on no page any more holds nothing the document still shows: formatting must not go back
    // into it.
    if (!m_flow || !m_context || !m_flow->getContainingPage())
        return false;

    // One order for the locks of late page changes everywhere: the pending-area lists first, then the page being
    // rewound, then each later page removed.
    ZuCommonNS::ZuScopedLock lists(FContext::pendingAreaListLock());
    Area* page = m_flow->getContainingPage();
    ZuCommonNS::ZuScopedLock pageLock(page ? page->getPagePendingAreaLock() : nullptr);

    m_flow->setReflowable(false);
    if (isInPlaceFlow() || !holdsNormalContent())
        return false;
    prepareFlow();
    // The restart search may go on into the flow of a span below; the floats that wait come back into this one.
    const ZuPtr<FlowReferenceArea> prepared = m_flow;
    Area* found = searchRestartPosition();
    if (!found || !chooseRestartArea(found))
        return false;
    if (restartsAheadOfTheCursor()) {
        m_request.m_postponed = true;
        m_flow->setReflowable(true);
        return false;
    }
    if (!chooseRestartObject())
        return false;
    if (m_cellGivenOn)
        joinWithItsRest(*m_cellGivenOn);
    // Only a rewind that takes something back brings back the floats that wait in later pieces: one that found
    // nothing to take back would leave them in a flow on a page already made, still registered where relocation
    // sent them, and they would stand on both pages.
    if (bringBackDeferredFloats(*prepared))
        putFloatsFirst(*prepared);
    findCeiling();
    mergeSplitFloatsOfNestedFlows();
    // The earlier cells of the restart's row keep what they laid out on the pieces the take-back removes: the
    // search went into the row from the flow above, or the flow is a cell and the take-back reaches the page's flow.
    if (m_throughCell || (m_flow->getAreaName() == name::TableCell && m_ceiling.get() != m_flow.get()))
        joinKeptCellPieces();
    if (m_throughCell)
        moveSpanningCellsBack();
    popBidiEmbeddings();

    takeBack();
    reopen();
    moveCursor();
    m_request.m_restartFO = m_restartFO;
    m_flow->setReflowable(true);
    return true;
}

// A flow placed out of the page's own flow, on a page other than the one being made, stays as it is: nothing after
// it on that page is formatted again from it. (A CSS flow of one piece lays itself out again in place, once CSS
// documents exist.)
bool Rewinder::isInPlaceFlow() const
{
    if (m_flow->getContainingPage() == m_context->m_currentPage.get())
        return false;
    return rewind::ancestorNamed(m_flow.get(), name::AbsoluteViewport, false) ||
           rewind::ancestorNamed(m_flow.get(), name::FixedViewport, false) ||
           rewind::ancestorNamed(m_flow.get(), name::FloatRef, true) ||
           rewind::ancestorNamed(m_flow.get(), name::RelativeFloat, true) ||
           rewind::ancestorNamed(m_flow.get(), name::AbsoluteFloat, true) ||
           rewind::ancestorNamed(m_flow.get(), name::MarginRegionRef, true);
}

bool Rewinder::holdsNormalContent() const
{
    for (Area* piece = m_flow.get(); piece && zu_cast<FlowReferenceArea>(piece); piece = piece->getNextContinued())
        if (piece->getFirstChildNormalArea())
            return true;
    return false;
}

void Rewinder::prepareFlow()
{
    // Line numbering keeps its anchor in the flow; what is formatted again numbers afresh.
    m_flow->resetRefNumberArea();
    mergeSplitRelativeFloats(*m_flow);
    // A flow emptied by its split takes back the content of its first piece that has some.
    if (!m_flow->getFirstChildNormalArea()) {
        for (Area* piece = m_flow->getNextContinued(); piece && zu_cast<FlowReferenceArea>(piece);
             piece = piece->getNextContinued()) {
            if (!piece->getFirstChildNormalArea())
                continue;
            std::vector<ZuPtr<Area>> moving;
            for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (child->isNormalArea())
                    moving.emplace_back(child);
            for (const ZuPtr<Area>& child : moving)
                m_flow->appendChild(child.get());
            break;
        }
    }
    putFloatsFirst(*m_flow);
}

// A relative float of `flow` that was split into the next piece is joined again before anything is removed: its
// content, and then the float itself. The rule joins the content only, which leaves the float's later pieces
// empty in the flow's later pieces and its first piece at the extent of what it kept; the next step then brought
// such an empty piece back into the flow as a float waiting for the next column or page, so the flow held two
// pieces of one float, the first holding all the content at the height of its cut, and the next split cut it again
// while the empty one stood beside it, the lines laid out over the float's words.
void Rewinder::mergeSplitRelativeFloats(FlowReferenceArea& flow)
{
    if (!flow.getNextContinued())
        return;
    Area* child = flow.getFirstChildArea();
    while (child && !zu_cast<RelativeFloatArea>(child))
        child = child->getNextSiblingArea();
    for (; child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea || !continuesLater(child))
            continue;
        std::vector<ZuPtr<Area>> split;
        ZuCommonNS::ZuTreeIterator walk(child, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
        while (ZuCommonNS::ZuNode* node = walk.nextNode())
            if (Area* area = zu_cast<Area>(node);
                area && area != child && continuesLater(area) && !area->isInline() && !area->isLineArea())
                split.emplace_back(area);
        for (const ZuPtr<Area>& area : split)
            joinWithItsRest(*area);
        // The emptied later pieces leave the tree as copies made by the split, whose removal marks nothing: the
        // float's object keeps its float in this piece.
        joinWithItsRest(*floatArea);
        // Joined, it is as tall as all it holds: kept at the extent of its cut, stretched to the foot of its page,
        // the next split found it within the room and cut it no more, and the words its rest held stood past the
        // foot.
        floatArea->measureJoinedContent();
    }
}

// The flow of a box that the restart lies in goes on in later pieces of its own, and those go with the content after
// the restart when the take-back reaches the page's flow, or when they stand inside the ceiling: a side float of that
// flow split into such a piece is joined again first, as the flow's own are. Its object stands before the restart
// and is not formatted again, so the rest of the float would be lost with the piece.
void Rewinder::mergeSplitFloatsOfNestedFlows()
{
    const ZuName ceilingKind = m_ceiling ? m_ceiling->getAreaName() : ZuName();
    const bool laterPagesGo = ceilingKind == name::NormalFlowRef || ceilingKind == name::PageRegionRef;
    for (const ZuPtr<FlowReferenceArea>& nested : m_nestedFlows) {
        const Area* next = nested->getNextContinued();
        if (!next || !(laterPagesGo || next->isDescendantOf(m_ceiling.get())))
            continue;
        bool split = false;
        for (Area* child = nested->getFirstChildArea(); child && !split; child = child->getNextSiblingArea())
            split = zu_cast<RelativeFloatArea>(child) && continuesLater(child);
        if (!split)
            continue;
        // Each float is joined whole and takes the extent of all its content: the re-layout lays out again only what
        // follows the restart, not the floats before it.
        mergeSplitRelativeFloats(*nested);
        nested->adjustSideFloatPos(false);
    }
}

void Rewinder::waitAgainIn(FloatReferenceArea& floatArea, AbsoluteReferenceArea& holder)
{
    floatArea.setFloatMove(FloatReferenceArea::ToNext);
    floatArea.setAnchorPosition(NAN);
    floatArea.insertFloat(&holder);
    if (!zu_cast<RelativeFloatArea>(&floatArea))
        holder.addFloatReferenceArea(&floatArea);
}

// Floats that waited in later pieces come back into the flow unless their anchor is still laid out at or after
// the flow (the float then still follows its anchor). Answers whether one came back.
bool Rewinder::bringBackDeferredFloats(FlowReferenceArea& flow)
{
    bool broughtBack = false;
    // A column float waits in the column of a later piece, beside the piece: it comes back into the flow's column.
    auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    for (Area* piece = flow.getNextContinued(); piece && zu_cast<FlowReferenceArea>(piece);
         piece = piece->getNextContinued()) {
        auto* pieceColumn = column ? zu_cast<ColumnReferenceArea>(piece->getParentArea()) : nullptr;
        const std::pair<Area*, AbsoluteReferenceArea*> holders[] = {{piece, &flow}, {pieceColumn, column}};
        for (const auto& [holder, target] : holders) {
            if (!holder || holder == target)
                continue;
            std::vector<ZuPtr<FloatReferenceArea>> floats;
            for (Area* child = holder->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (auto* floatArea = zu_cast<FloatReferenceArea>(child))
                    floats.emplace_back(floatArea);
            for (const ZuPtr<FloatReferenceArea>& floatArea : floats) {
                if (rewind::isPageNoteMaster(floatArea->getFObject()))
                    continue; // the notes of a CSS page stay with their page
                Area* anchor = floatArea->getAnchorArea();
                if (anchor && anchor->getContainingReferenceArea() && !anchor->isPrecedingOf(&flow))
                    continue;
                waitAgainIn(*floatArea, *target);
                broughtBack = true;
            }
        }
    }
    return broughtBack;
}

void Rewinder::putFloatsFirst(FlowReferenceArea& flow)
{
    if (Area* first = flow.getFirstChildNormalArea(); zu_cast<BlockArea>(first))
        rewind::moveFloatsBefore(first);
    Area* child = flow.getFirstChildArea();
    while (child && !zu_cast<RelativeFloatArea>(child))
        child = child->getNextSiblingArea();
    for (; child; child = child->getNextSiblingArea())
        if (auto* floatArea = zu_cast<FloatReferenceArea>(child))
            floatArea->setPlacementPending(true);
}

Area* Rewinder::searchRestartPosition(Area* from)
{
    const bool intoNextSpan = !from;
    Area* current = asBlock(from ? from : m_flow->getFirstChildNormalArea());
    while (current) {
        if (current->getAreaName() == name::TableCaptionViewport) {
            current = asBlock(current->getNextSiblingArea());
            continue;
        }
        if (current->isLineArea())
            return current;
        bool endsHere = false;
        while (current && current->isSpecialNormalArea()) {
            Area* inner = descendIntoSpecialArea(current, endsHere);
            if (endsHere)
                return current;
            if (!inner && holdsOnlyRestsOfEarlierContent(*current)) {
                current = blockAfter(*current);
                continue;
            }
            current = asBlock(inner);
        }
        if (!current)
            return nullptr;
        if (current->isLineArea())
            return current;
        if (!continuesEarlier(current) && isPositionedAbsolutely(firstContentChild(current->getFObject())))
            return current;
        Area* child = asBlock(current->getFirstChildArea());
        if (child) {
            current = child;
            continue;
        }
        if (!continuesEarlier(current))
            return current;
        // Everything here continues earlier content: the search goes on in the flow of the next span.
        if (!intoNextSpan)
            return nullptr;
        Area* next = m_flow->getParentArea() ? m_flow->getParentArea()->getNextSiblingArea() : nullptr;
        FlowReferenceArea* spanFlow = nullptr;
        if (next && next->getAreaName() == name::SpanRef)
            spanFlow = zu_cast<ColumnReferenceArea>(next) ? zu_cast<ColumnReferenceArea>(next)->getFlowReferenceArea()
                                                          : nullptr;
        if (!spanFlow)
            return nullptr;
        // The first flow stays not reflowable; the lock held stays the first flow's page's.
        m_flow = spanFlow;
        current = asBlock(spanFlow->getFirstChildNormalArea());
    }
    return nullptr;
}

// The content of the first cell of `row` at which a re-layout can begin: one with content that does not go on
// from an earlier row, unless the row itself goes on (or holds nothing but such pieces), and then not one that
// repeats its content in every piece.
Area* Rewinder::firstCellContent(Area* row)
{
    const bool rowContinues = continuesEarlier(row) || m_rowOfSpanningPieces;
    Area* givenOn = nullptr;
    for (Area* cell = row->getFirstChildArea(); cell && cell->getAreaName() == name::TableCell;
         cell = cell->getNextSiblingArea()) {
        if (!rowContinues && continuesEarlier(cell))
            continue;
        if (rowContinues && continuesEarlier(cell) &&
            isTrueKeyword(cell->getTrait(fp::repeat_cell_content).getNameValue()))
            continue;
        if (!cell->getFirstChildNormalArea()) {
            if (!givenOn && gaveItsContentOn(*cell) && floatWentOnFrom(*m_flow))
                givenOn = cell;
            continue;
        }
        m_throughCell = true;
        return cell->getFirstChildNormalArea();
    }
    // No cell of the row holds content here, but one, holding nothing, gave all of its content to its later pieces,
    // and a float stands in a later piece of the flow beside its anchor: carried to the head of the column, the
    // float took the room of the cell's first line, and the cut carried it on with its anchor. The content begins
    // here: the search goes on in the piece that holds it, and once the restart is chosen the cell is joined with
    // its rest, so that the content is laid out here again, beside no float. Found nowhere, the re-layout asked for
    // once the float went on took nothing back, the column kept only the table's header, and the float took the
    // same room in the next column, column after column.
    if (!givenOn)
        return nullptr;
    m_throughCell = true;
    m_cellGivenOn = givenOn;
    return laterPieceWithContent(*givenOn)->getFirstChildNormalArea();
}

// One step into a special area at the restart position: the area whose block children the search goes on with,
// or null when there is no restart position inside. `endsHere` is set when the search ends at the area itself.
Area* Rewinder::descendIntoSpecialArea(Area* current, bool& endsHere)
{
    Area* parent = current->getParentArea();
    if (!continuesEarlier(current) && (!parent || current->getFObject() != parent->getFObject())) {
        endsHere = true;
        return nullptr;
    }
    const ZuName kind = current->getAreaName();
    if (kind == name::BlockViewport) {
        Area* first = current->getFirstChildArea();
        FlowReferenceArea* nested = zu_cast<FlowReferenceArea>(first);
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(first)) {
            columns->repositionColumns();
            ColumnReferenceArea* column = columns->getFirstColumn();
            nested = column ? column->getFlowReferenceArea() : nullptr;
        }
        if (!nested)
            return nullptr;
        for (Area* child = nested->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* floatArea = zu_cast<RelativeFloatArea>(child))
                if (Area* anchor = floatArea->getAnchorArea(); anchor && anchor->isDescendantOf(nested))
                    floatArea->setPlacementPending(true);
        nested->resetRefNumberArea();
        m_nestedFlows.emplace_back(nested);
        return nested->getFirstChildNormalArea();
    }
    if (kind == name::ListItem) {
        Area* first = current->getFirstChildArea();
        if (!first)
            return nullptr;
        if (first->getAreaName() == name::ListItemLabel) {
            endsHere = true;
            return nullptr;
        }
        return first->getFirstChildArea();
    }
    if (kind == name::TableViewport) {
        Area* table = current->getFirstChildArea();
        while (table && table->getAreaName() != name::Table)
            table = table->getNextSiblingArea();
        auto* tableArea = zu_cast<TableArea>(table);
        // Rows that stand body before footer are put back in their order of formatting first.
        if (tableArea && tableArea->isBodyFooterOrdered())
            tableArea->sortRowAreas(false, false);
        TableRowArea* row = tableArea ? tableArea->getTableBodyRowArea() : nullptr;
        // A row that begins here beside cells spanning into it from the rows above may begin no cell of its own:
        // the pieces of those cells are all it holds, and it is searched as a row going on from before. Passing
        // over them found no restart position, and the page kept the breaks chosen before a float took its room.
        // Where those pieces hold nothing (the cells' content all stands on earlier pages), the row has no place
        // to begin at and the search goes on in the row after it: the float's re-layout did nothing there either,
        // and the page's content was only moved down by the float, below the foot and over the footnotes.
        for (; row; row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
            if (!row->isTableBody())
                return nullptr;
            m_rowOfSpanningPieces = !continuesEarlier(row) && !beginsOwnCell(row);
            if (Area* found = firstCellContent(row))
                return found;
            if (!m_rowOfSpanningPieces)
                return nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

bool Rewinder::chooseRestartArea(Area* found)
{
    if (!found->isLineArea()) {
        m_restart = found;
        return true;
    }
    // Lines that begin with no inline area (an empty line, a line of a nested block) go; the first that holds
    // inline content is where the restart position lies.
    Area* line = found;
    while (!zu_cast<InlineArea>(line->getFirstChildArea())) {
        Area* next = asBlock(line->getNextSiblingArea());
        if (!next)
            return false;
        rewind::removeArea(line, m_context);
        line = next;
        if (!line->isLineArea()) {
            m_restart = line;
            return true;
        }
    }
    std::vector<ZuPtr<Area>> anchors;
    Area* area = line->getFirstChildArea();
    for (;;) {
        if (zu_cast<TextArea>(area) || area->isSpecialNormalArea())
            break;
        if (Area* first = zu_cast<InlineArea>(area->getFirstChildArea())) {
            area = first;
            continue;
        }
        if (area->getAreaName() != name::InlineAnchor)
            break;
        // An anchor whose float or note belongs after what follows it, or to the page, is taken out; formatting
        // resumes after it. What follows it is told by the first area after it that is no page note's anchor: the
        // object of such an anchor is the page's, in no order with the text, and it went to the front of the line
        // as this one did, so a float anchored after the text that follows them both belongs after that text.
        Area* next = area->getNextSiblingArea();
        while (next && next->getAreaName() == name::InlineAnchor && rewind::isPageNoteMaster(next->getFObject()))
            next = next->getNextSiblingArea();
        const FObject* anchorFO = area->getFObject();
        const FObject* nextFO = next ? next->getFObject() : nullptr;
        if (!rewind::isPageNoteMaster(anchorFO) && !(anchorFO && nextFO && nextFO->isPrecedingOf(anchorFO))) {
            m_resumeAt = textCarriedPastAnchor(*line, *area);
            break;
        }
        anchors.emplace_back(area);
        area = zu_cast<InlineArea>(next);
        if (!area)
            return false;
    }
    for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor)
        if (ZuCommonNS::ZuNode* parent = (*anchor)->getParentNode())
            parent->removeChild(anchor->get());
    m_restart = area;
    return true;
}

// A side float's anchor goes to the front of its line, before the text of the line that comes before it in the
// document, and that text may not fit beside the float: the line breaks and carries it on, to the next line of the
// block or to the block's piece in the next column or page, and the anchor ends its line. Layout taken back from
// the anchor takes that text back too, and formatting resumed at the float would never make it again: it resumes
// at the text carried on, the first of the line laid out after the anchor's, when that text comes before the float.
// The anchor may stand in inlines that go on in that line: their pieces there lead to the text, and formatting goes
// on in their pieces on the anchor's line, which stay open. A whole inline at the head of the line is made again
// from its start.
Area* Rewinder::textCarriedPastAnchor(const Area& line, const Area& anchor)
{
    for (const Area* up = &anchor; up != &line; up = up->getParentArea())
        if (!up || up->getNextSiblingArea())
            return nullptr;
    Area* after = asBlock(line.getNextSiblingArea());
    if (!after && !line.getNextSiblingArea())
        if (const Area* block = line.getParentArea(); block && block->getNextContinued())
            after = asBlock(block->getNextContinued()->getFirstChildArea());
    Area* head = after && after->isLineArea() ? after->getFirstChildArea() : nullptr;
    while (zu_cast<InlineArea>(head) && !zu_cast<TextArea>(head) && head->hasFlag(AreaFlag::HasPrevious)) {
        const Area* previous = head->getPreviousContinued();
        if (!previous || !anchor.isDescendantOf(previous))
            return nullptr;
        head = head->getFirstChildArea();
    }
    if (!zu_cast<InlineArea>(head) || (!zu_cast<TextArea>(head) && head->hasFlag(AreaFlag::HasPrevious)))
        return nullptr;
    const FObject* fo = head->getFObject();
    const FObject* anchorFO = anchor.getFObject();
    return fo && anchorFO && fo->isPrecedingOf(anchorFO) && !anchorFO->isDescendantOf(fo) ? head : nullptr;
}

// Layout does not always follow the document: the rest of a cell spanning rows is laid out beside the rows after
// it, in their pieces, once their own cells are. A request made while that rest is formatted (page making moving
// floats onto the page of those pieces) would resume at the later rows, after the cursor in the document, and pass
// over the rest of the cell, which nothing formats then. It waits until formatting has gone past where it resumes.
bool Rewinder::restartsAheadOfTheCursor() const
{
    const FObject* cursor = m_request.getCursorFO();
    const Area* resumes = m_resumeAt ? m_resumeAt.get() : m_restart.get();
    const FObject* restart = resumes ? resumes->getFObject() : nullptr;
    return cursor && restart && cursor != restart && !restart->isDescendantOf(cursor) && cursor->isPrecedingOf(restart);
}

bool Rewinder::chooseRestartObject()
{
    // An area whose object left the document (a ::first-letter makes its letter again, in a new node, from a
    // corrected text) has nothing to resume from: the restart goes up to the inline area around it of the nearest
    // object still in it, which makes its content again.
    Area* kept = m_restart.get();
    while (!isInDocument(kept->getFObject()) && zu_cast<InlineArea>(kept->getParentArea()))
        kept = kept->getParentArea();
    if (isInDocument(kept->getFObject()))
        m_restart = kept;
    // Layout is taken back from the restart area; formatting resumes at the text carried past it, if any.
    if (m_resumeAt && !isInDocument(m_resumeAt->getFObject()))
        m_resumeAt = nullptr;
    Area* resumes = m_resumeAt ? m_resumeAt.get() : m_restart.get();
    m_restartFO = resumes->getFObject();
    auto* text = zu_cast<TextArea>(resumes);
    auto* node = text ? zu_cast<TextFO>(text->getFObject()) : nullptr;
    if (node && text->getSourceOffset() > 0 && node->getParentNode()) {
        // The characters before the restart area stay laid out; formatting resumes with a node of the rest.
        const UnicodeString whole = node->getText();
        const int32_t at = text->getSourceOffset();
        // A piece that begins at the very end of the text resumes with an empty node: the whole text stays laid out.
        if (at <= whole.length())
            if (TextFO* rest = node->cutInTwo(UnicodeString(whole, 0, at), UnicodeString(whole, at)))
                m_restartFO = rest;
    }
    if (!m_restartFO || m_restartFO->isRoot())
        return false;
    // Content of a first line is a copy that its first-line object makes each time it formats the line: the line
    // is made again from that object, however deep in the copy the restart lies.
    for (auto* up = zu_cast<FObject>(m_restartFO->getParentNode()); up && up->isFO();
         up = zu_cast<FObject>(up->getParentNode()))
        if (up->getFOName() == name::initial_property_set || up->isA(CssTypeId::firstLinePseudoElement)) {
            m_restartFO = up;
            if (Area* line = m_restart->getContainingLineArea())
                m_restart = line;
        }
    return true;
}

// The cells beside the restart cell that formatting does not make again keep all their content. A cell spanning in
// from an earlier row is passed over by the search (its object precedes the restart), and re-layout leaves a row
// once each of its cells has an area; the pieces such a cell went on in stand in the later rows and pages that the
// rewind takes back, with nothing to make them again. Each such cell is joined with its later pieces, and is cut
// again where its row breaks anew. A cell whose last piece was still being laid out stays open: the re-layout, on
// leaving the restart cell's row, lays such a cell out again from its first block, and the content it had still to
// make is made then (it was lost when the joined cell counted as finished). The later cells of the restart's own
// row that the take-back removes are made again and are left as they are.
void Rewinder::joinKeptCellPieces()
{
    Area* cell = rewind::ancestorNamed(m_restart.get(), name::TableCell, true);
    Area* row = cell ? cell->getParentArea() : nullptr;
    if (!row)
        return;
    const bool removesLaterOfRow = cell->getRowspan() == 1;
    bool afterCell = false;
    for (Area* other = row->getFirstChildArea(); other; other = other->getNextSiblingArea()) {
        if (other == cell) {
            afterCell = true;
            continue;
        }
        if (other->getAreaName() != name::TableCell || !continuesLater(other) || !other->getNextContinued())
            continue;
        if (afterCell && removesLaterOfRow && other->getTableRowNumber() == cell->getTableRowNumber())
            continue;
        joinWithLaterPieces(other);
    }
    // When the flow is the cell and the take-back reaches the page's flow, the cells of earlier rows that span into
    // the restart's row lose their later pieces in the same way: they stand in their own rows, before this one.
    if (m_throughCell)
        return;
    const int rowNumber = cell->getTableRowNumber();
    for (Area* earlier = row->getPreviousSiblingArea(); earlier; earlier = earlier->getPreviousSiblingArea())
        for (Area* other = earlier->getFirstChildArea(); other; other = other->getNextSiblingArea())
            if (other->getAreaName() == name::TableCell && continuesLater(other) && other->getNextContinued() &&
                other->getTableRowNumber() + other->getRowspan() > rowNumber)
                joinWithLaterPieces(other);
}

// Joins a kept cell with its later pieces; a cell whose last piece was still being laid out stays open.
void Rewinder::joinWithLaterPieces(Area* cell)
{
    auto* kept = zu_cast<FlowReferenceArea>(cell);
    if (!kept)
        return;
    const bool laidOutWhole = kept->getLastContinued()->isFinished();
    kept->unsplitArea();
    if (!laidOutWhole)
        kept->setFlag(AreaFlag::Unfinished);
    kept->recalcContentPosition();
    if (!kept->isBPDimFixed())
        kept->setBPDimRange(kept->getContentAmount());
    kept->refinish();
}

// A row that begins on this page holds the pieces of cells that span into it from an earlier row; they go back
// to the row of their previous piece, hidden, and are laid out again with that row. A row of nothing but such
// pieces is laid out again from one of them, as a row going on from before: the others stay beside it.
void Rewinder::moveSpanningCellsBack()
{
    Area* cell = rewind::ancestorNamed(m_restart.get(), name::TableCell, true);
    Area* row = cell ? cell->getParentArea() : nullptr;
    auto* table = zu_cast<TableArea>(row ? row->getParentArea() : nullptr);
    if (!table || !continuesEarlier(table) || continuesEarlier(row) || m_rowOfSpanningPieces)
        return;
    std::vector<ZuPtr<Area>> moving;
    for (Area* other = row->getFirstChildArea(); other; other = other->getNextSiblingArea())
        if (other != cell && continuesEarlier(other) && other->getPreviousContinued() &&
            other->getPreviousContinued()->getAreaName() == name::TableCell)
            moving.emplace_back(other);
    for (const ZuPtr<Area>& other : moving) {
        Area* home = other->getPreviousContinued()->getParentArea();
        if (!home)
            continue;
        home->appendChild(other.get());
        other->setTrait(fp::visibility, ZuValue(ZuName(name::hidden)));
    }
    // The footer that this piece repeats goes before the row again: the body after it is formatted anew.
    if (ZuPtr<Area> footer = table->getTableFooterRowArea();
        footer && footer != row && row->isPrecedingOf(footer.get()))
        table->insertBefore(footer.get(), row);
}

// The embeddings that blocks between the current area and the flow opened are closed: their content is formatted
// again from outside them.
void Rewinder::popBidiEmbeddings()
{
    Area* current = m_context->m_currentArea.get();
    if (!current || !current->isDescendantOrSelfOf(m_flow.get()))
        return;
    for (Area* area = current; area; area = area->getParentArea()) {
        FObject* fo = area->getFObject();
        if (fo && fo->hasFlag(FOFlag::EmbedResetPushed))
            Bidi::popResetEmbedLevel(fo);
        if (area == m_flow.get())
            break;
    }
}

} // namespace GyrEngine
