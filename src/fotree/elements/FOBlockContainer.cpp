// fo:block-container: its viewport and content areas, the end of its columns, and its overflow handling.
#include "fotree/elements/FOBlockContainer.h"

#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "pagination/MultiColumnManager.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The offsets of a positioned container, by the absolute side they give.
struct Offset
{
    // The sides are physical. The writing mode matters only later, when pairs of given offsets are
    // turned into a fixed inline or block dimension.
    QmSideEnum side;
    FPName property;
};
constexpr Offset kOffsets[] = {
    {QmSide_top, fp::top}, {QmSide_bottom, fp::bottom}, {QmSide_left, fp::left}, {QmSide_right, fp::right}};

// The first area above the viewport that is neither a flow nor a stacked area, and the sum of the before positions
// on the way to it.
Area* stackingBase(Area* viewport, ZuLength& offset)
{
    // The sum starts with the viewport's own position and leaves out that of the area returned.
    // With the viewport at 10 in a flow at 0 in a block at 30, the offset is 40. The result is
    // null when the chain of parents ends first.
    offset = viewport->getPosition(QmSide(QmSide_before));
    Area* area = viewport->getParentArea();
    for (; area && (area->isFlowReferenceArea() || area->isNormalArea()); area = area->getParentArea())
        offset += area->getPosition(QmSide(QmSide_before));
    return area;
}

} // namespace

FOBlockContainer::FOBlockContainer(ZuDocument* document) : FOElement(document, name::ns_fo, name::block_container) {}

// startFormatting and endFormatting both read the count: below 2 a single flow sits directly in
// the viewport, from 2 on a multi-column area lies between.
int FOBlockContainer::getColumnCount() const
{
    return getComputedProperty(fp::column_count).getIntegerValue();
}

void FOBlockContainer::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    // A positioned viewport may hang from another parent than the current area, so endFormatting
    // can't find its way back by closing areas and needs this one.
    m_savedCurrentArea = context->m_currentArea.get();
    const int columnCount = getColumnCount();
    const ZuName position = getComputedProperty(fp::absolute_position).getNameValue();
    Area* viewport = nullptr;
    if (position == name::fixed || position == name::absolute) {
        viewport = startPositionedViewport(*context, position);
    } else {
        ZuPtr<Area> made = generateArea(name::BlockViewport, context->m_currentArea.get());
        viewport = made.get();
        if (viewport) {
            // A container formatted again condensed keeps the size of the viewport it replaces.
            if (!std::isnan(m_overflowState.viewportIPRange.value)) {
                viewport->setIPDimRange(m_overflowState.viewportIPRange);
                viewport->setFlag(AreaFlag::FixedIPDim);
            }
            if (!std::isnan(m_overflowState.viewportBPRange.value)) {
                viewport->setBPDimRange(m_overflowState.viewportBPRange);
                viewport->setFlag(AreaFlag::FixedBPDim);
            }
            // The kept size and its flags are in place before the viewport is begun, so content is
            // laid out against them from the start.
            context->beginArea(viewport);
        }
    }
    if (viewport)
        startContent(*context, viewport, columnCount);
}

Area* FOBlockContainer::startPositionedViewport(FContext& context, ZuName position)
{
    Area* current = context.m_currentArea.get();
    // The current area counts as the reference area when it is one itself; otherwise the search
    // goes up from it.
    Area* reference =
        current ? (current->isReferenceArea() ? current : current->getContainingReferenceArea()) : nullptr;
    // A fixed container is placed on the page that contains the reference area, an absolute one in
    // the reference area itself. Without a reference area both end up with no parent, and no
    // viewport is made.
    Area* parent = position == name::fixed && reference ? reference->getContainingPage() : reference;
    if (!parent)
        return nullptr;
    ZuPtr<Area> made = generateArea(position == name::fixed ? name::FixedViewport : name::AbsoluteViewport, parent);
    Area* viewport = made.get();
    if (!viewport)
        return nullptr;
    // endColumns takes this mark off an absolute viewport again before it splits the columns.
    viewport->setFlag(AreaFlag::Unbreakable);
    context.beginArea(viewport);
    for (const Offset& offset : kOffsets)
        viewport->setPosition(QmSide(offset.side), ZuLength(getComputedProperty(offset.property, viewport)));
    // An automatic offset is NaN and would spoil any arithmetic done with it, so it counts as 0
    // while the content is formatted. restoreAutomaticOffsets undoes this at the end where just
    // one side of a pair was given.
    for (const Offset& offset : kOffsets)
        if (std::isnan(viewport->getPosition(QmSide(offset.side))))
            viewport->setPosition(QmSide(offset.side), 0.0f);
    const bool vertical = viewport->isVerticalWritingMode();
    // This asks the property and not the stored position, because the loop above has already
    // turned automatic positions into 0.
    auto given = [&](FPName name) { return !std::isnan(ZuLength(getComputedProperty(name, viewport))); };
    // Two opposite offsets settle the size between them. Top and bottom settle the height, which
    // is the block dimension in horizontal writing and the inline dimension in vertical writing;
    // left and right work the other way round.
    if (given(fp::top) && given(fp::bottom))
        viewport->setFlag(vertical ? AreaFlag::FixedIPDim : AreaFlag::FixedBPDim);
    if (given(fp::left) && given(fp::right))
        viewport->setFlag(vertical ? AreaFlag::FixedBPDim : AreaFlag::FixedIPDim);
    return viewport;
}

// Each area is begun before the next is generated inside it, so the flow ends up as the current
// area and receives the children. endColumns relies on this nesting of viewport, column set,
// column and flow.
void FOBlockContainer::startContent(FContext& context, Area* viewport, int columnCount)
{
    if (columnCount < 2) {
        ZuPtr<Area> flow = generateArea(name::FlowRef, viewport);
        if (!flow)
            return;
        context.beginArea(flow.get());
        FlowReferenceArea::giveTurnedFlowItsRoom(*flow, *viewport);
        return;
    }
    ZuPtr<Area> made = generateArea(name::MultiColumnRef, viewport);
    auto* columns = zu_cast<MultiColumnReferenceArea>(made.get());
    if (!columns)
        return;
    columns->setMultiColumnManager(makeZu<MultiColumnManager>(columns).get());
    context.beginArea(columns);
    const ZuLength width = columns->getColumnWidth();
    ZuPtr<Area> column = generateArea(name::ColumnRef, columns);
    if (!column)
        return;
    column->setIPDim(width);
    // The width is already set and endColumns sets the start position, so the end side is left
    // automatic.
    column->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
    context.beginArea(column.get());
    ZuPtr<Area> flow = generateArea(name::FlowRef, column.get());
    if (!flow)
        return;
    flow->setIPDim(width);
    context.beginArea(flow.get());
}

void FOBlockContainer::endFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    context->previousFO();
    const int columnCount = getColumnCount();
    // With two or more columns, endColumns closes the flow and makes the column set, or its last
    // continuation, current. The loop below then closes what is still open of this object.
    FlowReferenceArea* flow = columnCount >= 2 ? endColumns(*context, columnCount) : nullptr;

    while (context->m_currentArea && context->m_currentArea->getFObject() == this) {
        Area* current = context->m_currentArea.get();
        // The automatic sides have to be back before finishArea, the last step on this viewport
        // here.
        if (auto* absolute = zu_cast<AbsoluteViewportArea>(current))
            restoreAutomaticOffsets(*absolute);
        // For a single column the flow is the area to check for overflow, so it is picked up here
        // before it is closed.
        if (!flow && columnCount < 2)
            flow = zu_cast<FlowReferenceArea>(current);
        context->finishArea();
    }
    context->checkReservedReflow();
    context->setCurrentFO(this, true);
    // A dummy pass leaves overflow alone, so it neither reports, splits nor restarts anything.
    if (!context->m_dummyMode && flow)
        m_overflowState.processBlockOverflow(this, flow);

    const ZuName position = getComputedProperty(fp::absolute_position).getNameValue();
    // This comes after the overflow check, which may have set another current area for a condensed
    // restart. A positioned container then looks for its reference area from the same place as the
    // first time.
    if (position == name::absolute || position == name::fixed)
        context->m_currentArea = m_savedCurrentArea;
    m_savedCurrentArea = nullptr;
}

// Of a pair with one side given, the other returns to automatic: with top 10 and no bottom, bottom
// was 0 during formatting and ends as automatic. With neither given both stay 0, and with both
// given both stay as computed.
void FOBlockContainer::restoreAutomaticOffsets(AbsoluteViewportArea& viewport) const
{
    auto given = [&](FPName name) { return !std::isnan(ZuLength(getComputedProperty(name, &viewport))); };
    const bool top = given(fp::top), bottom = given(fp::bottom), left = given(fp::left), right = given(fp::right);
    if (!top && bottom)
        viewport.setPosition(QmSide(QmSide_top), ZuLength::autoLength());
    else if (top && !bottom)
        viewport.setPosition(QmSide(QmSide_bottom), ZuLength::autoLength());
    if (!left && right)
        viewport.setPosition(QmSide(QmSide_left), ZuLength::autoLength());
    else if (left && !right)
        viewport.setPosition(QmSide(QmSide_right), ZuLength::autoLength());
}

// Returns the tallest flow of the placed columns for the overflow check, or just the flow it
// closed when the expected areas are not around it.
FlowReferenceArea* FOBlockContainer::endColumns(FContext& context, int columnCount)
{
    auto* flow = zu_cast<FlowReferenceArea>(context.m_currentArea.get());
    if (flow)
        context.finishArea();
    auto* column = zu_cast<ColumnReferenceArea>(context.m_currentArea.get());
    auto* columns = column ? zu_cast<MultiColumnReferenceArea>(column->getParentArea()) : nullptr;
    Area* viewport = columns ? columns->getParentArea() : nullptr;
    // Without the full set of areas there is nothing to split or place, and the caller's loop
    // closes whatever is open.
    if (!columns || !viewport)
        return flow;
    if (viewport->getAreaName() == name::AbsoluteViewport)
        viewport->clearFlag(AreaFlag::Unbreakable);

    // Fill or balance the columns.
    const bool balance = getComputedProperty(fp::column_fill).getNameValue() == name::balance;
    const FlowSplitOptions balanced{.force = true, .balance = true};
    if (balance && flow && flow->getContentAmount().value > flow->getAmountLimit(nullptr)) {
        ZuLength offset = 0.0f;
        Area* base = stackingBase(viewport, offset);
        // In a footnote area, or in a column of a set of several, the base is stretched for the
        // split so that its height does not limit the balancing. Content of 300 at an offset of 40
        // gives it 340.
        const bool temporary = base && (base->getAreaName() == name::FootnoteRef ||
                                        (base->getAreaName() == name::ColumnRef && base->getColumnCount() > 1));
        if (temporary) {
            const QmLengthRange saved = base->getStoredBPDimRange();
            base->setBPDim(flow->getContentAmount().value + offset);
            column->splitColumn(nullptr, balanced, KeepStrength::Always);
            // The stretched size served only the split; the base gets its former range back before
            // anything else is laid out.
            base->setBPDimRange(saved);
        } else {
            column->splitColumn(nullptr, balanced, KeepStrength::Always);
        }
    } else {
        column->splitColumn(nullptr, FlowSplitOptions{.force = true, .balance = balance}, KeepStrength::Always);
    }

    // Place the columns; the tallest flow is the one to check for overflow.
    const ZuLength spacing = columns->getColumnSpacing();
    const ZuLength width = column->getIPDimRange().value;
    ColumnReferenceArea* leftOver = nullptr;
    for (ColumnReferenceArea* c = column; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
        const int number = c->getColumnNumber();
        // In a block viewport the first column past the count starts the left-over part, as does
        // any later column with a span. Columns from there on are not placed here;
        // splitLeftOverColumns moves those past the count into new pieces.
        if ((number > columnCount && viewport->getAreaName() == name::BlockViewport) ||
            (number >= 2 && c->getColumnSpan() != 0)) {
            leftOver = c;
            break;
        }
        // With a width of 100 and a spacing of 10, column 3 starts at 2 * 110 = 220.
        c->setPosition(QmSide(QmSide_start), ZuLength(float(number - 1) * (width + spacing)));
        FlowReferenceArea* own = c->getFlowReferenceArea();
        // The first column's flow is already the candidate. A later one replaces it only when its
        // content is strictly taller, so the earlier one wins a tie.
        if (c != column && own && (!flow || own->getContentAmount().value > flow->getContentAmount().value))
            flow = own;
    }

    // Floats still waiting get an empty column of their own after the last piece.
    if (columns->hasPendingFloatReferenceArea() && viewport->getAreaName() == name::BlockViewport &&
        !viewport->hasFlag(AreaFlag::FixedBPDim)) {
        Area* last = column;
        while (last->getNextContinued())
            last = last->getNextContinued();
        // A left-over column found earlier is kept, since the empty one comes after it in the
        // chain.
        if (Area* empty = last->splitArea(nullptr).get(); empty && !leftOver)
            leftOver = zu_cast<ColumnReferenceArea>(empty);
    }
    columns->finish();
    if (leftOver)
        splitLeftOverColumns(context, *columns, *viewport, columnCount);

    context.m_currentArea = columns;
    // When the check paginates, formatting has to go on in the last continuation of the current
    // area and not in the piece that was left behind. Absolute viewports skip the check.
    if (viewport->getAreaName() != name::AbsoluteViewport && context.checkColumnOverAndPaginate(false, nullptr)) {
        Area* current = context.m_currentArea.get();
        while (current && current->getNextContinued())
            current = current->getNextContinued();
        context.m_currentArea = current;
    }
    return flow;
}

void FOBlockContainer::placeColumns(MultiColumnReferenceArea& columns, ColumnReferenceArea* from, int columnCount,
                                    bool refinish)
{
    const ZuLength spacing = columns.getColumnSpacing();
    const ZuLength width = from ? from->getIPDimRange().value : ZuLength(0.0f);
    for (ColumnReferenceArea* c = from; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
        const int number = c->getColumnNumber();
        // The column passed in is placed whatever its number; a later one past the count belongs
        // to the next piece and ends the loop.
        if (c != from && number > columnCount)
            break;
        // The remainder puts a column numbered past the count back at the left of its row: with
        // three columns, number 4 gets place 0 and number 5 place 1.
        const int place = (number - 1) % columnCount;
        c->setPosition(QmSide(QmSide_start), ZuLength(float(place) * (width + spacing)));
        if (refinish)
            c->refinish();
    }
}

// Columns beyond the count go into further multi-column pieces, each in a viewport piece of its own.
void FOBlockContainer::splitLeftOverColumns(FContext& context, MultiColumnReferenceArea& first, Area& firstViewport,
                                            int columnCount)
{
    const bool repeat = getOverflow(false) == name::repeat;
    MultiColumnReferenceArea* columns = &first;
    Area* viewport = &firstViewport;
    // Each round moves the columns past the count into a new set and then looks at that set, until
    // none is left over. The guard bounds the loop if splitting never gets there.
    for (int guard = 0; guard < 10000; ++guard) {
        ColumnReferenceArea* leftOver = columns->getFirstColumnPast(columnCount);
        if (!leftOver)
            break;
        auto* next = zu_cast<MultiColumnReferenceArea>(columns->splitArea(leftOver).get());
        if (!next)
            break;
        placeColumns(*next, leftOver, columnCount, repeat);
        // Floats still held by the previous set move along to the new one.
        next->relocateFloatReferenceArea(columns);
        if (!viewport->isFinished())
            viewport->finish();
        Area* nextViewport = viewport->splitArea(next).get();
        if (!nextViewport)
            break;
        // The flow counts the new piece too: its overflow check then finds what no longer fits on the page.
        if (Area* reference = nextViewport->getContainingReferenceArea())
            BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
        if (nextViewport->isFinished())
            nextViewport->setFlag(AreaFlag::Unfinished);
        // Pieces made under overflow "repeat" are regular repetitions of the container; under
        // other values they are marked as overflow.
        if (!repeat)
            nextViewport->setFlag2(AreaFlag2::OverflowPiece);
        columns = next;
        viewport = nextViewport;
    }
    // endColumns finished this set before the split but makes it the current area again
    // afterwards, so it must count as open.
    if (first.isFinished())
        first.setFlag(AreaFlag::Unfinished);
    (void)context;
}

void FOBlockContainer::abortFormatting()
{
    // An aborted run doesn't reach the end of endFormatting, where the saved area is normally
    // cleared.
    m_savedCurrentArea = nullptr;
    FOElement::abortFormatting();
}

void FOBlockContainer::beforeReflow()
{
    m_savedCurrentArea = nullptr;
    FOElement::beforeReflow();
}

// --- Overflow.

bool FObject::OverflowCondenseContentDim::processBlockOverflow(FObject* fo, FlowReferenceArea* flow)
{
    // Returns true only when the object has been set up to be formatted again, condensed; false
    // means the layout stands.
    if (!fo || !flow)
        return false;
    const ZuName overflow = fo->getOverflow(true);
    overflowLimit = flow->getOverflowLimit();
    const ZuLength content = flow->getContentAmount().minimum;
    if (overflow != name::condense) {
        // The tolerance keeps rounding differences from counting as overflow.
        if (!(content > overflowLimit + ZuLength::tolerance()))
            return false;
        if (overflow == name::error_if_overflow) {
            fo->issueAreaOverflow(fo, 0.0f, content - overflowLimit, flow, UnicodeString());
        } else if (overflow == name::replace) {
            flow->replaceOverflow();
        } else if (overflow == name::repeat) {
            // The viewport is split until no further piece comes back. Only the last piece's
            // reference area is then measured again. For a viewport of another kind the cast gives
            // null and nothing happens.
            auto* viewport = zu_cast<BlockViewportArea>(flow->getParentArea());
            Area* last = viewport;
            for (int guard = 0; viewport && guard < 10000; ++guard) {
                viewport =
                    viewport->splitBlockViewportArea(nullptr, FlowSplitOptions{.force = true}, KeepStrength::Always);
                if (viewport)
                    last = viewport;
            }
            if (last)
                BlockProgressItem(last->getContainingReferenceArea(), ProgressItem::ItemType::Open)
                    .recalcContentAmount();
        }
        return false;
    }

    ZuLength beyond = 0.0f, widest = 0.0f;
    const ZuLength lineWidth = flow->getContentLineWidth(beyond, widest);
    flowIPDim = flow->getIPDimRange().value;
    inlineExcess = widest - flowIPDim;
    blockExcess = content - overflowLimit;
    FContext* context = fo->getFContext();
    // Condensing is done when neither direction exceeds its room any more. Clearing the register
    // also tells FOBlock::beforeFormatting not to lay out initial letters anew.
    if (!(inlineExcess > ZuLength::tolerance()) && !(blockExcess > ZuLength::tolerance())) {
        if (context)
            context->m_condenseRegister = 0;
        return reset(fo);
    }
    // The first round counts as progress because the last width is still 0. After that the lines
    // must get narrower or the content shorter: 200 then 180 goes on, 180 again with the same
    // content stops. This is what ends the cycle of restarts.
    const bool progress =
        lineWidth > 0.0f && (lastLineWidth == 0.0f || lineWidth < lastLineWidth || content < lastContentAmount);
    if (!progress)
        return reset(fo);

    lastContentAmount = content;
    lastLineWidth = lineWidth;
    const int level = flow->condenseOverflow(lineWidth, beyond);
    if (context)
        context->m_condenseRegister = level;
    // Level 0 means there is nothing to restart for, and without a context no restart can be
    // arranged.
    if (level == 0 || !context)
        return reset(fo);

    // The viewport is laid out again from the start: a flow in a column is redone from the viewport above the set.
    Area* redo = flow->getParentArea();
    if (redo && redo->getAreaName() == name::ColumnRef && redo->getParentArea())
        redo = redo->getParentArea()->getParentArea();
    if (!redo)
        return reset(fo);
    // The order matters: the parent becomes current and the ranges are read while the old viewport
    // still exists, and only then is it removed. startFormatting gives these ranges to the
    // viewport it makes next.
    context->m_currentArea = redo->getParentArea();
    TextArea::resetRefNumberArea(redo, false, nullptr);
    viewportIPRange = redo->getIPDimRange();
    viewportBPRange = redo->getBPDimRange();
    context->removeArea(redo);
    context->setNextFO(fo, false);
    return true;
}

// Forgets the progress values, so a later overflow starts again as a first round. It returns false
// so that processBlockOverflow can end with it directly.
bool FObject::OverflowCondenseContentDim::reset(FObject* fo)
{
    fo->deleteResultProperties();
    lastLineWidth = 0.0f;
    lastContentAmount = 0.0f;
    return false;
}

} // namespace GyrEngine
