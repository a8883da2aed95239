// Block containers: the start and end that every block-level CSS box shares (BlockInsideModel), and display:
// block around it (the bidi embedding reset and absolutely positioned boxes).
//
// A box gets a viewport with a flow inside when it must clip or scroll (overflow), shows an image, sets columns,
// turns its writing mode or orientation, floats with a size, or aligns its content; otherwise a plain block area.
// At its end its open areas close, its columns are balanced and placed, an auto viewport takes its content's size,
// and content beyond a fixed size is reported, repeated, replaced or condensed (formatted again, smaller).
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/SetHeldToRoom.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "css/CssNames.h"
#include "css/DisplayModels.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "pagination/Floater.h"
#include "pagination/MultiColumnManager.h"
#include "properties/FPNames.h"
#include "text/QmTextSplitter.h"

#include <cmath>
#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

bool isFootnoteOrSidenoteMaster(const XcssElement& element)
{
    return element.isA(CssTypeId::pageFootnoteMaster) || element.isA(CssTypeId::pageSidenoteMaster);
}

// A static box inside a relatively positioned inline moves with it.
void takeOverRelativePosition(XcssElement& element)
{
    auto* parent = zu_cast<XcssElement>(element.getParentNode());
    const DisplayModel* parentModel = parent ? parent->getDisplayModel() : nullptr;
    if (!parentModel || !parentModel->isA(InlineInsideModel::s_typeID))
        return;
    if (parent->getComputedProperty(fp::position, nullptr).getNameValue() != name::relative)
        return;
    element.setComputedProperty(fp::relative_position, ZuValue(ZuName(name::relative)));
    for (FPName side : {fp::top, fp::right, fp::bottom, fp::left})
        element.setComputedProperty(side, parent->getComputedProperty(side, nullptr));
}

// A list marker whose list-style-image is none shows its content instead, and an image there becomes its
// list-style-image. Answers whether the marker's content is an image.
bool takeMarkerImageFromContent(XcssElement& element)
{
    if (element.getTypeID() != CssTypeId::markerPseudoElement)
        return false;
    const ZuValue image = element.getComputedProperty(fp::list_style_image, nullptr);
    if (!(image.isName() && image.getNameValue() == name::none))
        return false;
    const ZuValue content = element.getComputedProperty(fp::content, nullptr);
    if (!(content.isString() && content.getUnit() == ZuCommonNS::ZuUnitType::uri))
        return false;
    element.setComputedProperty(fp::list_style_image, content);
    return true;
}

// Opens a flow in `viewport`, or for a multi-column box the column set with its first column and that column's
// flow.
void beginFlow(XcssElement& element, FContext& context, Area* viewport)
{
    if (!element.isMultiColumnElement()) {
        ZuPtr<Area> flow = element.generateArea(name::FlowRef, viewport);
        if (!flow)
            return;
        context.beginArea(flow.get());
        FlowReferenceArea::giveTurnedFlowItsRoom(*flow, *viewport);
        return;
    }
    ZuPtr<Area> made = element.generateArea(name::MultiColumnRef, viewport);
    auto* columns = zu_cast<MultiColumnReferenceArea>(made.get());
    if (!columns)
        return;
    columns->setMultiColumnManager(makeZu<MultiColumnManager>(columns).get());
    context.beginArea(columns);
    const ZuLength width = columns->getColumnWidth();
    ZuPtr<Area> column = element.generateArea(name::ColumnRef, columns);
    if (!column)
        return;
    context.beginArea(column.get());
    column->setIPDim(width);
    column->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
    ZuPtr<Area> flow = element.generateArea(name::FlowRef, column.get());
    if (!flow)
        return;
    context.beginArea(flow.get());
    flow->setIPDim(width);
}

} // namespace

bool BlockInsideModel::needsViewport(bool graphic, bool floated, bool& propagated) const
{
    XcssElement& element = *getElement();
    // Asked first, whatever else calls for a viewport: the overflow of the root and the body applies to the page,
    // and a viewport they get for another reason must then not clip.
    if (element.isNeedViewport(propagated))
        return true;
    if (graphic || element.isMultiColumnElement() || element.isWritingModeChanged() ||
        element.isReferenceOrientationChanged())
        return true;
    if (floated && !(QmLengthRange(element.getComputedProperty(fp::block_progression_dimension, nullptr)).isAllAuto() &&
                     QmLengthRange(element.getComputedProperty(fp::inline_progression_dimension, nullptr)).isAllAuto()))
        return true;
    if (element.getLocalName() == name::initial_letters)
        return true;
    if (getRoleName() == name::table_cell)
        return false;
    const ZuName align = element.getComputedProperty(fp::display_align, nullptr).getNameValue();
    return !align.isEmpty() && align != name::auto_;
}

void BlockInsideModel::startFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    if (context->m_textSplitter)
        context->m_textSplitter->resetSplitter();
    const ZuName position = element.getComputedProperty(fp::position, nullptr).getNameValue();
    const bool floated = element.getFloatProperty() != name::none;
    if (context->m_dummyMode && context->m_leaving && floated)
        return;

    if (isFootnoteOrSidenoteMaster(element)) {
        if (context->m_currentArea && context->m_currentArea->getAreaName() == name::AbsoluteFloat)
            return;
    } else if (position == name::static_ && !floated) {
        takeOverRelativePosition(element);
    }

    Area* before = context->m_currentArea.get();
    const bool inViewport = before && before->isViewportArea();
    bool graphic = isGraphicContent();
    if (takeMarkerImageFromContent(element))
        graphic = true;

    bool propagated = false;
    Area* viewport = nullptr;
    bool madeViewport = false;
    // The element's own positioned box is its viewport: its content is laid out in a flow there.
    const bool positionedBox =
        inViewport && before->getFObject() == &element &&
        (before->getAreaName() == name::AbsoluteViewport || before->getAreaName() == name::FixedViewport);
    if (needsViewport(graphic, floated, propagated) || positionedBox) {
        if (inViewport) {
            viewport = before; // a table cell or inline block made it
        } else {
            ZuPtr<Area> made =
                element.generateArea(context->m_currentLineArea ? name::InlineViewport : name::BlockViewport, before);
            viewport = made.get();
            madeViewport = viewport != nullptr;
            if (viewport) {
                context->beginArea(viewport);
                if (propagated)
                    viewport->setTrait(fp::overflow, ZuValue(ZuName(name::visible)));
            }
        }
    }

    if (viewport && graphic) {
        if (!referGraphicImage(viewport, true)) {
            element.treatLink(context->m_currentArea.get());
            return;
        }
        // The image cannot be shown: the children are formatted instead.
        context->m_currentArea = before;
        if (madeViewport) {
            context->removeArea(viewport);
            viewport = nullptr;
        }
    }

    if (viewport) {
        beginFlow(element, *context, viewport);
    } else {
        Area* current = context->m_currentArea.get();
        const bool inLine = current && (current->isLineArea() || current->isInline());
        if (current && !inLine && getName() != name::table_cell)
            if (ZuPtr<Area> block = element.generateArea(name::Block, current))
                context->beginArea(block.get());
    }
    element.treatLink(context->m_currentArea.get());
}

// The end of a block container: its phases share the element, the context and the flow found on the way.
class BlockInsideModel::Ending
{
public:
    Ending(BlockInsideModel& model, XcssElement& element, FContext& context)
        : m_model(model), m_element(element), m_context(context)
    {
        const ZuName position = element.getComputedProperty(fp::position, nullptr).getNameValue();
        m_static =
            (position == name::static_ || position == name::relative) && element.getFloatProperty() == name::none;
        m_overflow = element.getOverflow(true);
    }

    void run()
    {
        if (m_static && m_overflow == name::condense)
            m_context.previousFO();
        closeOwnAreas();
        // Only the element's own columns or flow end with it: an element whose last piece stayed behind on an
        // earlier page (a float's break-before took its line on) ends in the flow of the box around it.
        Area* current = m_context.m_currentArea.get();
        if (auto* column = zu_cast<ColumnReferenceArea>(current); column && owns(column))
            endColumns(column);
        else if (auto* flow = zu_cast<FlowReferenceArea>(current); flow && owns(flow))
            endFlow(flow);
        fitViewport();
        if (m_static && m_overflow == name::condense)
            m_context.setCurrentFO(&m_element, true);
        if (m_static && !m_context.m_dummyMode)
            handleOverflow();
    }

private:
    bool owns(const Area* area) const { return area && area->getFObject() == &m_element; }

    // Closes the element's lines and the areas below its flow or outermost area.
    void closeOwnAreas()
    {
        for (int guard = 0; guard < 100000; ++guard) {
            Area* current = m_context.m_currentArea.get();
            if (!owns(current))
                return;
            if (current->isLineArea()) {
                m_context.finishLineArea();
                continue;
            }
            if (current->isFlowReferenceArea() || !owns(current->getParentArea()))
                return;
            m_context.finishArea();
        }
    }

    void endFlow(FlowReferenceArea* flow)
    {
        m_flow = flow;
        if (zu_cast<FloatReferenceArea>(flow))
            return;
        if (auto* column = zu_cast<ColumnReferenceArea>(flow->getParentArea())) {
            m_context.finishArea();
            endColumns(column);
        }
    }

    // Splits, balances and places the columns of a multi-column box; columns beyond the count go into
    // continuations of the column set (and of its viewport).
    void endColumns(ColumnReferenceArea* column)
    {
        auto* columns = zu_cast<MultiColumnReferenceArea>(column->getParentArea());
        Area* container = columns ? columns->getParentArea() : nullptr;
        if (!columns || !container)
            return;
        if (container->getAreaName() == name::AbsoluteViewport)
            container->clearFlag(AreaFlag::Unbreakable);
        const bool swapped = columns->isBpIpSwapped();
        bool equalHeight = !container->hasFlag(swapped ? AreaFlag::FixedIPDim : AreaFlag::FixedBPDim);
        const bool balance = m_element.getComputedProperty(fp::column_fill, nullptr).getNameValue() == name::balance;
        const FlowSplitOptions options{.force = true, .balance = balance};
        MultiColumnReferenceArea* lastSet = nullptr;
        {
            // A set that floats pushed down may have taken its extent where it stood higher: a piece measured at
            // the top of the page it was held on, then moved below a page float placed there. Its columns are cut
            // to the room the page leaves it where it stands. (Only such a set asks for its room here: the
            // measures fill the page's caches.)
            std::optional<SetHeldToRoom> held;
            if (equalHeight && container->hasFlag(AreaFlag::Intrusion))
                held.emplace(*columns, true);
            // A box in a table cell is laid out whole before the row is cut at the page's foot, which takes what
            // passes the cell's room on to the cell's next piece, on the next page: only the columns of this page
            // are cut, for the room the cell leaves them here, and the rest goes on in one column of the
            // continuation, which the page it goes to cuts into its own columns.
            auto* box = zu_cast<BlockViewportArea>(container);
            const bool inCell = box && box->getAreaName() == name::BlockViewport && box->isCssBoxInTableCell();
            // The rest, laid out again where it still stands below the piece before in the same piece of the cell
            // (a re-layout that a side float cut at a column's end asks for), is not cut for the room left below
            // that piece either: its columns would take a line each, and the row's cut would carry on columns
            // already cut, which the next page then leaves whole, past its foot. It goes on whole, as the box's end
            // left it, finished.
            const bool restBelowPiece = inCell && standsBelowPieceBefore(*box);
            FlowSplitOptions firstCut = options;
            firstCut.lastColumnToCut = (inCell ? 1 : 2) * std::max(1, columns->getColumnCount());
            if (!restBelowPiece) {
                column->splitColumn(nullptr, firstCut, KeepStrength::Always);
            } else {
                // The end finishes the column and its flow, as a cut that took nothing off would: left open, the
                // column counted a share of its content only, and the set stood too short for the page it went to
                // to see its lines pass the foot.
                if (FlowReferenceArea* flow = column->getFlowReferenceArea(); flow && !flow->isFinished())
                    flow->finish();
                if (!column->isFinished())
                    column->finish();
                box->balanceRestInCell(*columns);
            }

            equalHeight = equalHeight && !columns->hasAfterAbsoluteFloatArea();
            if (equalHeight && column->getColumnNumber() > 1)
                for (Area* piece = column->getPreviousContinued(); piece; piece = piece->getPreviousContinued()) {
                    auto* earlier = zu_cast<ColumnReferenceArea>(piece);
                    if (!earlier || earlier->getColumnNumber() == 1)
                        break;
                    if (!earlier->isBalanceColumn())
                        equalHeight = false;
                }

            const int count = std::max(1, columns->getColumnCount());
            placeColumns(*columns, column, count);
            if (columns->hasPendingFloatReferenceArea())
                if (ColumnReferenceArea* last = columns->getLastColumn()) {
                    if (FlowReferenceArea* lastFlow = last->getFlowReferenceArea())
                        lastFlow->splitArea(nullptr);
                    if (auto* next = zu_cast<ColumnReferenceArea>(last->splitArea(nullptr).get()))
                        placeColumns(*columns, next, count);
                }
            lastSet = splitBeyondCount(*columns, container, count, options, equalHeight, inCell);
        }

        // The set is finished (again) as the current area, after its columns are evened out.
        m_context.m_currentArea = lastSet;
        if (lastSet->isFinished())
            lastSet->setFlag(AreaFlag::Unfinished);
        if (equalHeight)
            equaliseColumns(*lastSet, swapped);
        m_context.finishArea();
        restackHeldPieces(*lastSet);

        m_flow = tallestFlow(*lastSet);
    }

    // Whether `box` continues a piece that stands in the same piece of its cell: the row has not been cut there yet.
    static bool standsBelowPieceBefore(const BlockViewportArea& box)
    {
        const Area* before = box.getPreviousContinued();
        return before && before->getContainingReferenceArea() == box.getContainingReferenceArea();
    }

    static void placeColumns(MultiColumnReferenceArea& columns, ColumnReferenceArea* from, int count)
    {
        const ZuLength width = columns.getColumnWidth();
        const ZuLength gap = columns.getColumnSpacing();
        for (ColumnReferenceArea* c = from; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
            const int number = c->getColumnNumber();
            if (number > count)
                break;
            c->setPosition(QmSide(QmSide_start), ZuLength(float(number - 1) * (width + gap)));
        }
    }

    // Moves the columns numbered beyond the count into continuations of the set; answers the last set.
    //
    // Each continuation belongs to the following page, and as a rule the page break that its viewport piece asks
    // for puts it there before its columns are split. While page breaks are held (a re-layout), the piece stays on
    // the page of the piece before, below it, until page making moves it on whole to the top of the next page's
    // flow. It is measured from there from the start, so that its columns are cut for the room of a page, not for
    // what is left below the piece before. (The re-layouts that its columns' floats ask for lay it out again in the
    // same room.) A box inside a column of another box of columns is held in the same way: its continuation stays
    // below the piece before in that column, which is cut into the outer box's columns only when the outer box
    // ends, so it is measured at the top of the column, for the room of a whole column of the box around. A held
    // piece whose columns take nothing even so is the last measured so: the pieces after it keep their place, and
    // the splitting ends.
    MultiColumnReferenceArea* splitBeyondCount(MultiColumnReferenceArea& first, Area* container, int count,
                                               const FlowSplitOptions& options, bool& equalHeight, bool inCell)
    {
        MultiColumnReferenceArea* columns = &first;
        bool measureHeldPiecesAtTop = true;
        for (int guard = 0; guard < 10000; ++guard) {
            ColumnReferenceArea* beyond = columns->getFirstColumnPast(count);
            if (!beyond)
                return columns;
            if (!columns->isFinished())
                columns->finish();
            auto* next = zu_cast<MultiColumnReferenceArea>(columns->splitArea(beyond).get());
            if (!next)
                return columns;
            if (columns->relocateFloatReferenceArea(next))
                if (FlowReferenceArea* flow = beyond->getFlowReferenceArea())
                    m_context.reserveReflow(flow, false);
            equalHeight = equalHeight && !next->hasAfterAbsoluteFloatArea();
            // The row moved on stands at the top of its new set, not where it stood below a span of the set before:
            // kept there, its columns were cut for the room left below that span on every page made for them, and a
            // float they could not hold there was carried on to the next set, and again, without end.
            for (ColumnReferenceArea* c = next->getFirstColumn(); c && c->getColumnNumber() <= count;
                 c = MultiColumnReferenceArea::getNextColumn(c))
                c->setPosition(QmSide(QmSide_before), 0.0f);
            placeColumns(*next, next->getFirstColumn(), count);
            BlockArea* held = nullptr;
            if (auto* viewport = zu_cast<BlockViewportArea>(container)) {
                container = splitViewport(*viewport, *next);
                if (measureHeldPiecesAtTop && container != viewport &&
                    (isHeldOnPageOf(*container, *viewport) ||
                     MultiColumnManager::isHeldInOpenColumn(*container, *viewport)))
                    held = zu_cast<BlockArea>(container);
            }
            if (held)
                held->setPositionRange(QmLengthRange::fixed(0.0f));
            // In a table cell the continuation stands below the piece before, at the page's foot, until the row's
            // cut takes it on: cut there, its columns would have no room.
            if (inCell) {
                if (auto* rest = zu_cast<BlockViewportArea>(container))
                    rest->balanceRestInCell(*next);
                return next;
            }
            splitColumns(*next, count, options);
            if (held)
                measureHeldPiecesAtTop = columnsHoldContent(*next, count);
            columns = next;
        }
        return columns;
    }

    // The pieces of the box held on the page of the piece before, measured at the top of the flow for their
    // layout, stand below that piece again once the columns are laid out, so that the page's flow overflows and page
    // making moves them on to the pages they belong to; pieces held in a column of a box around go on into its next
    // columns when that box cuts the column.
    void restackHeldPieces(const MultiColumnReferenceArea& lastSet) const
    {
        const Area* piece = lastSet.getParentArea();
        if (!zu_cast<BlockViewportArea>(piece))
            return;
        Area* reference = nullptr;
        for (; piece; piece = piece->getPreviousContinued()) {
            const Area* earlier = piece->getPreviousContinued();
            if (!earlier || piece->getContainingPage() != earlier->getContainingPage())
                break;
            reference = piece->getContainingReferenceArea();
        }
        if (reference &&
            (reference->getAreaName() == name::PageRegionRef || MultiColumnManager::isOpenColumnFlow(*reference)))
            BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
    }

    // The new viewport piece stayed on the page of the piece it continues, in the flow of that page: because page
    // breaks are held, or because the page it overflows could not be cut while the re-layout that the set's split
    // reserved from one of the piece's columns waits (and no page float of this page stands in the room it is
    // measured in). Measured where it stands, at the page's foot, its columns would have no room: they would not be
    // cut, the piece would take no height, and the page would never see the text it holds.
    bool isHeldOnPageOf(const Area& piece, const Area& earlier) const
    {
        if (!(m_context.m_noPageBreak || m_pieceLeftOnOverfullPage) ||
            piece.getContainingPage() != earlier.getContainingPage())
            return false;
        const Area* reference = piece.getContainingReferenceArea();
        return reference && reference->getAreaName() == name::PageRegionRef;
    }

    static void splitColumns(MultiColumnReferenceArea& columns, int count, const FlowSplitOptions& options)
    {
        for (ColumnReferenceArea* c = columns.getFirstColumn(); c && c->getColumnNumber() <= count;
             c = MultiColumnReferenceArea::getNextColumn(c)) {
            c->afterRelocateFloatReferenceArea(false);
            c->splitColumn(nullptr, options, KeepStrength::Always);
        }
    }

    static bool columnsHoldContent(const MultiColumnReferenceArea& columns, int count)
    {
        for (ColumnReferenceArea* c = columns.getFirstColumn(); c && c->getColumnNumber() <= count;
             c = MultiColumnReferenceArea::getNextColumn(c))
            if (const FlowReferenceArea* flow = c->getFlowReferenceArea(); flow && flow->getFirstChildNormalArea())
                return true;
        return false;
    }

    // A viewport around a set of columns goes on in a new piece with the set's continuation; a viewport of fixed
    // height keeps the room left beside it as its after space.
    Area* splitViewport(BlockViewportArea& viewport, MultiColumnReferenceArea& next)
    {
        m_pieceLeftOnOverfullPage = false;
        if (!viewport.isFinished())
            viewport.finish();
        ZuPtr<Area> piece = viewport.splitArea(&next);
        if (!piece)
            return &viewport;
        Area* reference = viewport.getContainingReferenceArea();
        const bool fixedHeight = viewport.hasFlag(AreaFlag::FixedBPDim);
        if (fixedHeight && reference) {
            QmSpace after;
            after.range = QmLengthRange::fixed(reference->getAmountLimit(nullptr) - viewport.getBPDimRange().value);
            after.init(QmSpace::SSFixed);
            viewport.setBlockSpace(QmSide(QmSide_after), after);
        }
        if (reference)
            BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
        if (piece->isFinished())
            piece->setFlag(AreaFlag::Unfinished);
        const bool pageOverfull =
            reference && reference == m_context.getCurrentPageRegionReferenceArea() && overflows(*reference);
        const bool paginated = m_context.checkColumnOverAndPaginate(false, nullptr);
        if (!paginated && pageOverfull && !fixedHeight) {
            const Area* reserved = m_context.getReservedReflow();
            const Area* column = reserved ? reserved->getParentArea() : nullptr;
            m_pieceLeftOnOverfullPage = column && column->getParentArea() == &next && !holdsPageFloats(*reference);
            redoHeldPageBreak(*piece, next, *reference);
        }
        if (!fixedHeight) {
            piece->setBPDim(ZuLength::autoLength());
            next.setBPDim(ZuLength::autoLength());
        }
        return piece.get();
    }

    // A page float is placed in the page's flow: the top of this page is not the top of the next one, where a piece
    // of the box that goes on stands. (One still waiting takes no room here.)
    static bool holdsPageFloats(const Area& flow)
    {
        for (const Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (const auto* placed = zu_cast<FloatReferenceArea>(child);
                placed && placed->getAreaName() == name::AbsoluteFloat && placed->isPlaced() &&
                !Floater::isNote(placed->getFObject()))
                return true;
        return false;
    }

    static bool overflows(const Area& flow)
    {
        return float(flow.getContentAmount().value) >
               float(flow.getAmountLimit(nullptr)) + float(ZuLength::tolerance());
    }

    // The page flow overflows with the new piece but was not split: a re-layout reserved inside it holds the split
    // for the layout it will redo. That re-layout is done now, as page making does one after each page it makes, and
    // not once the box has ended, after the piece's columns were cut below the piece before, where no room is left.
    // The piece belongs to the following page: until the re-layout moves it there, it is a page high, so that the
    // page flow still overflows when the box ends again and splits the piece off anew. The re-layout that the set's
    // split reserves from a column of its own, for the floats it carried into it, is not one of these: it lays out
    // the columns that the piece will take on, and is left for later.
    void redoHeldPageBreak(Area& piece, MultiColumnReferenceArea& next, const Area& pageFlow)
    {
        const Area* reserved = m_context.getReservedReflow();
        if (!reserved || !reserved->isDescendantOf(&pageFlow))
            return;
        if (const Area* column = reserved->getParentArea(); column && column->getParentArea() == &next)
            return;
        const ZuLength room(pageFlow.getAmountLimit(nullptr));
        piece.setBPDim(room);
        next.setBPDim(room);
        m_context.checkReservedReflow();
    }

    // Balanced columns end equally high: as high as the fullest of them.
    // The last row of columns takes the tallest one's extent; the rows above a span keep the extent the span
    // gave them, and the set ends below the last row.
    static void equaliseColumns(MultiColumnReferenceArea& columns, bool swapped)
    {
        ColumnReferenceArea* first = columns.getFirstColumnInLastSpan(nullptr);
        ZuLength tallest = 0.0f;
        for (ColumnReferenceArea* c = first; c; c = MultiColumnReferenceArea::getNextColumn(c))
            if (c->getParentArea() == &columns)
                tallest = std::max(tallest, ZuLength(c->getContentAmount().value));
        for (ColumnReferenceArea* c = first; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
            if (c->getParentArea() != &columns)
                continue;
            c->setBPDim(tallest);
            c->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
            if (FlowReferenceArea* flow = c->getFlowReferenceArea()) {
                flow->setBPDim(tallest);
                flow->refinish();
            }
        }
        if (!swapped) {
            const float before = first ? float(first->getPosition(QmSide(QmSide_before))) : 0.0f;
            const ZuLength extent = std::isnan(before) ? tallest : ZuLength(float(tallest) + before);
            columns.setBPDim(extent);
            if (Area* container = columns.getParentArea())
                container->setBPDim(extent);
        }
        columns.notifyAddFloatReferenceArea(nullptr);
    }

    // The flow that overflow handling looks at: the fullest flow of the set's columns.
    static FlowReferenceArea* tallestFlow(MultiColumnReferenceArea& columns)
    {
        FlowReferenceArea* tallest = nullptr;
        for (ColumnReferenceArea* c = columns.getFirstColumn(); c; c = MultiColumnReferenceArea::getNextColumn(c))
            if (FlowReferenceArea* flow = c->getFlowReferenceArea())
                if (!tallest || flow->getContentAmount().value > tallest->getContentAmount().value)
                    tallest = flow;
        return tallest;
    }

    // A viewport of auto height (or width) takes the size of its content.
    void fitViewport()
    {
        auto* flow = zu_cast<FlowReferenceArea>(m_context.m_currentArea.get());
        // The root's page flow belongs to page making, which finishes it with its page; a table cell's own area
        // (a cell that needs no viewport of its own) to the cell's end, which carries its content on into the
        // later pieces of a row split meanwhile.
        if (!flow || !owns(flow) || !m_static || flow->getAreaName() == name::PageRegionRef ||
            flow->getAreaName() == name::TableCell)
            return;
        bool heightGiven = m_element.isBPDimSpecified();
        bool widthAuto = !m_element.isIPDimSpecified();
        if (flow->isBpIpSwapped()) {
            const bool widthGiven = !widthAuto;
            widthAuto = !heightGiven;
            heightGiven = widthGiven;
        }
        if (heightGiven && !widthAuto)
            return;
        m_context.finishArea();
        m_flow = flow;
        auto* viewport = zu_cast<BlockViewportArea>(m_context.m_currentArea.get());
        if (!viewport || !owns(viewport))
            return;
        m_context.finishArea();
        if (widthAuto) {
            Area* parent = m_context.m_currentArea.get();
            widthAuto = parent && parent->isFitInnerContents();
            if (heightGiven && !widthAuto)
                return;
        }
        const bool swapped = flow->isBpIpSwapped();
        if ((swapped && !heightGiven) || (!swapped && widthAuto))
            flow->fitIPDim(ZuLength::autoLength());
        if (!heightGiven)
            viewport->setBPDim(swapped ? flow->getIPDimRange().value : flow->getContentAmount().value);
        if (widthAuto)
            viewport->setIPDim(swapped ? flow->getContentAmount().value : flow->getIPDimRange().value);
        flow->refinish();
    }

    void handleOverflow()
    {
        if (m_flow) {
            // Reported, repeated, replaced, or condensed and formatted again, as a block container's flow is.
            m_model.m_condense.processBlockOverflow(&m_element, m_flow);
            return;
        }
        if (m_overflow == name::error_if_overflow && m_element.isBPDimSpecified())
            reportChildOverflow();
    }

    // Without a flow, a block of given height whose children pass it reports the first child that does not fit.
    void reportChildOverflow()
    {
        Area* area = m_context.m_currentArea.get();
        if (!area)
            return;
        ZuLength rest = area->getBPDimRange().value;
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (!std::isnan(rest))
                rest -= child->getBPDimRange().value;
            if (rest < 0.0f) {
                m_element.issueAreaOverflow(&m_element, 0.0f, -rest, child, UnicodeString());
                return;
            }
        }
    }

    BlockInsideModel& m_model;
    XcssElement& m_element;
    FContext& m_context;
    bool m_static = false;
    ZuName m_overflow;
    FlowReferenceArea* m_flow = nullptr;
    // The last viewport piece made for columns past the count stayed on the page of the piece before, which
    // overflowed with it, held back from the cut by the re-layout reserved from one of the piece's own columns.
    bool m_pieceLeftOnOverfullPage = false;
};

void BlockInsideModel::endFormatting()
{
    XcssElement& element = *getElement();
    if (FContext* context = element.getFContext())
        Ending(*this, element, *context).run();
}

void BlockModel::startFormatting()
{
    XcssElement& element = *getElement();
    Bidi::pushResetEmbedLevel(&element);
    element.startAbsolutePositionBox(false);
    BlockInsideModel::startFormatting();
}

void BlockModel::endFormatting()
{
    XcssElement& element = *getElement();
    BlockInsideModel::endFormatting();
    Bidi::popResetEmbedLevel(&element);
    element.endAbsolutePositionBox();
}

} // namespace GyrEngine
