// BreakPositionSearch: the set-up of a search (room, content, the last open area), a forced break at the end of
// the content, and the cases where the content fits or nothing can be broken yet.
#include "pagination/BreakPositionSearch.h"

#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;
using namespace breaksearch;

BreakPositionSearch::BreakPositionSearch(FlowReferenceArea& flow, FObject* fo, BreakCondition& breakCondition,
                                         const FlowSplitOptions& options, KeepStrength keep)
    : m_flow(flow), m_fo(fo), m_bc(breakCondition), m_options(options), m_ks(keep), m_context(flow.getFContext()),
      m_trialCuts(flow), m_threshold(keep), m_balanceTarget(ZuLength::autoLength())
{
}

Area* BreakPositionSearch::run()
{
    m_bc = BreakCondition();
    if (!m_flow.getFirstChildNormalArea()) {
        if (m_fo)
            m_bc = BreakCondition(m_fo->getComputedProperty(fp::break_before));
        return nullptr;
    }
    const TableCellArea::BreakSearchScope searched(m_flow);
    measureLimit();
    classifyFlow();
    measureContent();
    if (Outcome decided = reviewLastArea())
        return *decided;
    checkWholeMultiColumnBlock();
    if (Outcome decided = forcedBreakAtEnd())
        return *decided;
    if (m_keepWhole)
        return nullptr;
    checkNestedOverflow();
    if (cssPageFitsWithoutBreak())
        return nullptr;

    // A walk starts over when relocating out-of-line areas gave the flow more room; the room only grows, and a
    // few rounds settle it.
    for (int round = 0; round < kMaxRestarts; ++round) {
        readColumnPlace();
        if (Outcome decided = contentThatFits())
            return *decided;
        m_restart = false;
        if (Outcome walked = walk())
            return *walked;
        if (!m_restart)
            return result();
    }
    return result();
}

// --- The room and the content.

void BreakPositionSearch::measureLimit()
{
    // The plain limit leaves out the room taken by floats; the search subtracts the floats itself.
    const bool plain = m_flow.isPlainAmountLimit();
    m_flow.setPlainAmountLimit(true);
    m_limit = m_flow.getAmountLimit(nullptr);
    m_flow.setPlainAmountLimit(plain);
    m_plainLimit = m_limit;
    if (m_limit < kEps)
        m_limit = kEps;
}

void BreakPositionSearch::classifyFlow()
{
    m_last = m_flow.getLastUnfinishedNormalArea();
    m_css = m_flow.isCSS();
    switch (m_flow.getAreaName()) {
    case name::TableCell:
        m_cellFlow = true;
        break;
    case name::NormalFlowRef:
        m_mainFlow = true;
        break;
    case name::PageRegionRef:
        m_mainFlow = true;
        m_pageRegionFlow = true;
        break;
    default:
        break;
    }
}

void BreakPositionSearch::measureContent()
{
    const bool includeTrailing = m_ks == KeepStrength::Always && m_last && m_mainFlow && countsTrailingSideFloats();
    // The open area of the amount is the last unfinished one, found already.
    m_content =
        m_flow.getOpenContentAmount(m_flow.isFinished() ? nullptr : m_last, !m_flow.isBPDimUnset(), includeTrailing);
    m_floatsAll = m_flow.getFloatAmount(nullptr, true);
    m_floatsStay = m_flow.getFloatAmount(nullptr, false);
    m_moving = m_floatsAll - m_floatsStay;
}

// Whether the side floats at the end of the flow count in its content: they do when the last placed one of the
// first run of relative floats is anchored outside the flow, or in front of content that still follows.
bool BreakPositionSearch::countsTrailingSideFloats() const
{
    const FloatReferenceArea* trailing = nullptr;
    for (Area* child = firstChildNamed(&m_flow, name::RelativeFloat); child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea)
            break;
        if (floatArea->isPlaced())
            trailing = floatArea;
    }
    if (!trailing)
        return false;
    Area* anchor = trailing->getAnchorArea();
    if (!anchor || !anchor->getContainingReferenceArea())
        return false;
    if (!anchor->isDescendantOf(&m_flow))
        return true;
    if (anchor->isInline())
        return false;
    BlockProgressItem item(anchor, Item::Open);
    while (!item.isNone() && item.getType() == Item::Open)
        item.previousItem();
    if (item.isNone())
        return true;
    // From the close of the area reached, the next item that is no close; areas without extent pass over.
    ProgressItem next = BlockProgressItem(item.getArea(), Item::Close);
    for (int guard = 0; guard < kMaxWalk; ++guard) {
        next.nextItem();
        while (!next.isNone() && next.getType() == Item::Close)
            next.nextItem();
        if (next.isNone())
            return false;
        if (next.getArea()->getBPDimValue() != 0.0f)
            return true;
        next = BlockProgressItem(next.getArea(), Item::Close);
    }
    return false;
}

BreakPositionSearch::Outcome BreakPositionSearch::reviewLastArea()
{
    if (!m_last)
        return std::nullopt;
    if (m_last->getAreaName() == name::ListItem) {
        if (Area* lastChild = m_last->getLastChildArea(); lastChild && lastChild->getAreaName() == name::ListItemLabel)
            m_last = nullptr;
        return std::nullopt;
    }
    if (m_last->getAreaName() != name::TableViewport)
        return std::nullopt;
    // A table that holds only header or footer rows so far cannot break yet.
    auto* table = zu_cast<TableArea>(firstChildNamed(m_last, name::Table));
    if (!table || table->getTableBodyRowArea() || !table->getFirstTableRowArea())
        return std::nullopt;
    if (!m_mainFlow && m_limit < m_content.value) {
        m_last = nullptr;
        return std::nullopt;
    }
    if (m_context && m_context->m_dummyMode)
        return std::nullopt;
    return nullptr;
}

void BreakPositionSearch::checkWholeMultiColumnBlock()
{
    if (m_options.force || m_options.balance)
        return;
    Area* viewport = m_flow.getMultiColumnBlockViewportArea();
    if (!viewport)
        return;
    const KeepCondition keep(viewport->getTrait(fp::keep_together));
    if (keep.withinColumn == KeepStrength::Always || keep.withinPage == KeepStrength::Always) {
        const ZuValue limitValue = viewport->getTrait(fp::keep_together_limit);
        const ZuLength wholeLimit = limitValue.isNumber() ? ZuLength(limitValue) : ZuLength::autoLength();
        if (!(isNumber(wholeLimit) && wholeLimit < m_limit))
            m_keepWhole = viewport->getBPDimRange().isAllAuto();
    }
    if (!isNumber(viewport->getBPDimValue())) {
        const ZuLength closing = BlockProgressItem(viewport, Item::Close).getItemDim().value;
        if (isNumber(m_limit))
            m_limit += closing;
        if (isNumber(m_plainLimit))
            m_plainLimit += closing;
    }
}

// --- A forced break at the end of the finished content.

namespace {

// Whether the float's break moves a line that it took out of the last area, the open block of `fo` where
// formatting stands: the last area then holds what stands before the break, not the area the break moves.
bool floatBreakTakesLineOutOf(const Area& last, const FObject& fo, const FContext* context)
{
    if (!context || context->m_currentLineArea)
        return false;
    const Area* open = context->m_currentArea.get();
    if (!open || open->getFObject() != &fo || open->getAreaName() == name::BlockAnchor)
        return false;
    return open == &last || open->isDescendantOf(&last);
}

// The amount the flow's content takes down to the end of the last line inside `last`, or to the end of `last`.
ZuLength amountToEndOf(const Area& last)
{
    const Area* end = &last;
    while (!end->isLineArea())
        if (const Area* child = end->getLastChildNormalArea())
            end = child;
        else
            break;
    return BlockProgressItem(end, ProgressItem::ItemType::Close).getAmountAtBreak().value;
}

} // namespace

BreakPositionSearch::Outcome BreakPositionSearch::forcedBreakAtEnd()
{
    if (!m_fo) {
        if (m_cellFlow && m_flow.getFObject() && m_flow.isFinished())
            if (Area* found = m_flow.findHardBreakInCellArea(m_limit, m_bc))
                return found;
        return std::nullopt;
    }

    // The end of the finished content: back from the flow's close, into the last child wherever there is one.
    ProgressItem item = BlockProgressItem(&m_flow, Item::Close);
    auto* lastViewport = zu_cast<BlockViewportArea>(m_last);
    Area* lastFirstChild = m_last && m_last->isViewportArea() ? m_last->getFirstChildArea() : nullptr;
    if (lastFirstChild && lastFirstChild->hasChildNodes()) {
        item = BlockProgressItem(nullptr, Item::None);
    } else {
        for (int guard = 0; !item.isNone() && !item.getArea()->isFinished() && guard < kMaxWalk; ++guard)
            if (!(item.getType() == Item::Close && item.goInside()))
                item.previousItem();
    }
    const BreakCondition next = item.getBreakConditionWithNextFO(m_fo);
    if (next.isAuto())
        return std::nullopt;
    // The anchor's line, taken out of its paragraph by a float kept with it, is not moved while what stands of the
    // paragraph overflows the flow: the break is searched for that content as for any. The end of the finished
    // content lies before the paragraph, which is still open, and a break there took the whole paragraph on, to
    // stand past the foot of the column it was cut from. CSS flows break there as before.
    if (m_fo->hasFlag(FOFlag::FloatBreakBefore) && !m_flow.isCSS() && m_last && !m_last->isViewportArea() &&
        floatBreakTakesLineOutOf(*m_last, *m_fo, m_context) && amountToEndOf(*m_last) - m_moving - m_limit > kEps)
        return std::nullopt;

    KeepStrength keepOfLast = KeepStrength::Always;
    BreakCondition pendingOfLast;
    if (lastViewport) {
        keepOfLast = BlockProgressItem(lastViewport, Item::Open).getKeepStrengthWithPrevious(nullptr);
        FlowSplitOptions options = m_options;
        options.rawContentTest = false;
        BlockViewportArea* piece = lastViewport->splitBlockViewportArea(m_fo, options, keepOfLast);
        m_trialCuts.forget();
        if (piece) {
            // The new piece carries the break it starts under.
            m_bc = piece->getPendingBreak();
            noteFloatBreakMoved(piece);
            return piece;
        }
        pendingOfLast = lastViewport->getPendingBreak();
        lastViewport->setPendingBreak(BreakCondition());
    }

    if (m_flow.hasFlag(AreaFlag::HasNext) && m_flow.getNextContinued())
        return std::nullopt;
    if (item.getType() == Item::Close)
        return breakAtEndOfContent(item, next, keepOfLast);
    if (pendingOfLast.isAuto())
        if (Outcome moved = breakAtEndOfContent(item, next, keepOfLast))
            return moved;
    return pendingBreakBefore();
}

// The break found at the end of the content: taken now, deferred to the walk when what stands before it does not
// fit, or (without a close item there) the whole flow moves with floats anchored elsewhere.
BreakPositionSearch::Outcome
BreakPositionSearch::breakAtEndOfContent(const ProgressItem& item, const BreakCondition& next, KeepStrength keepOfLast)
{
    if (item.getType() == Item::Close) {
        ZuLength before = 0.0f;
        if (!m_css) {
            before = m_content.value - m_floatsAll;
            if (!isNumber(before))
                before = m_content.value;
        } else {
            before = std::max(float(item.getItemPos().value), float(getRelatedSideFloatAfterPos(m_flow, item)));
        }
        if (!m_keepWhole && before > m_limit - m_floatsStay) {
            m_endDeferred = true;
            m_endCondition = next;
            m_endItem = item;
            return std::nullopt;
        }
        m_bc = next;
        return areaAfterEnd(item);
    }

    // A piece that this very break began holds nothing laid out before it: the break is made already. Moving the
    // whole piece on would make it a second time and leave a page with nothing but the floats carried onto it.
    if (m_flow.hasFlag(AreaFlag::HasPrevious) && m_flow.getSplitBreakCondition().value == next.value)
        return std::nullopt;
    Area* firstChild = m_flow.getFirstChildNormalArea();
    if (auto* relative = zu_cast<RelativeFloatArea>(firstChildNamed(&m_flow, name::RelativeFloat))) {
        Area* anchor = relative->getAnchorArea();
        if (anchor && !anchor->isDescendantOf(&m_flow)) {
            m_bc = next;
            return firstChild;
        }
    }
    Area* absolute = firstChildNamed(&m_flow, name::AbsoluteFloat);
    if (absolute && Floater::isNote(absolute->getFObject()) && !absolute->getFirstChildNormalArea())
        absolute = nextSiblingNamed(absolute, name::AbsoluteFloat);
    if (auto* floatArea = zu_cast<AbsoluteFloatArea>(absolute)) {
        const bool parity = next.value == name::even_page || next.value == name::odd_page;
        // An anchor that a re-layout took back, and has not made again yet, is on no page: it is made again in
        // this flow as formatting goes on, not elsewhere. The float goes on with the break as far as the flow does
        // (the anchor comes after the break), so moving the whole flow with it would leave every page it reaches
        // as empty as this one, without end.
        Area* anchor = floatArea->getAnchorArea();
        const bool elsewhere = !Floater::isNote(floatArea->getFObject()) && anchor && anchor->getContainingPage() &&
                               !anchor->isDescendantOf(&m_flow);
        if (parity || elsewhere) {
            m_bc = next;
            return firstChild;
        }
    }
    if ((next.value == name::odd_page || next.value == name::page || next.value == name::even_page) &&
        keepOfLast == KeepStrength::Auto) {
        m_bc = next;
        return m_last;
    }
    return std::nullopt;
}

namespace {

// Whether the block that a float's break moves on, the open area of `fo` where formatting stands, already begins a
// later piece of a flow inside `last`: the columns of a set there broke before it, on this page.
bool floatBreakMadeInside(const Area& last, const FObject& fo, const FContext* context)
{
    const Area* block = context ? context->m_currentArea.get() : nullptr;
    while (block && block->getFObject() != &fo)
        block = block->getParentArea();
    if (!block || !block->isDescendantOf(&last))
        return false;
    const Area* piece = block->getContainingReferenceArea();
    if (!piece || !piece->isFlowReferenceArea() || !piece->hasFlag(AreaFlag::HasPrevious) ||
        !piece->isDescendantOf(&last))
        return false;
    for (const Area* area = block; area != piece; area = area->getParentArea())
        if (area->getParentArea()->getFirstChildNormalArea() != area)
            return false;
    return true;
}

} // namespace

void BreakPositionSearch::noteFloatBreakMoved(Area* moved) const
{
    if (m_context && m_fo && m_fo->hasFlag(FOFlag::FloatBreakBefore))
        m_context->m_floatBreakMoved = moved;
}

// The break-before of the object about to be formatted inside the open content: a float's break moves the last
// area at once; any other waits on the flow until the split.
BreakPositionSearch::Outcome BreakPositionSearch::pendingBreakBefore()
{
    const BreakCondition before(m_fo->getComputedProperty(fp::break_before));
    if (before.isAuto())
        return std::nullopt;
    if (m_fo->hasFlag(FOFlag::FloatBreakBefore)) {
        // Made inside the last area, the break moves nothing more: moving that area on whole would take along what
        // stands before the break, and a float kept with its anchor would meet the same room on every page.
        if (m_last && floatBreakMadeInside(*m_last, *m_fo, m_context))
            return nullptr;
        // The last area is the one this break moved on already: page making goes on through the pieces it
        // reaches while the break is made, and moving that area on again would leave its page with nothing but the
        // float carried onto it.
        if (m_last && m_context && m_context->m_floatBreakMoved == m_last)
            return nullptr;
        m_bc = before;
        noteFloatBreakMoved(m_last);
        return m_last;
    }
    const BreakCondition& stored = m_flow.getBreakCondition();
    const bool parity = before.value == name::even_page || before.value == name::odd_page;
    if (stored.isAuto() || stored.value == name::column || parity)
        m_flow.setBreakCondition(before);
    return nullptr;
}

Area* BreakPositionSearch::areaAfterEnd(const ProgressItem& closeItem)
{
    const ProgressItem after = closeItem.getNextItem();
    if (after.getType() == Item::Open)
        return after.getEditableArea();
    if (after.isNone())
        return nullptr;
    // The break falls inside an area that goes on: it gets an empty continuation, where the next piece begins.
    return after.getEditableArea()->splitArea(nullptr).get();
}

// --- Conditions for the walk.

void BreakPositionSearch::checkNestedOverflow()
{
    if (!m_last || !m_last->isViewportArea())
        return;
    // Only a level whose content runs across the block axis can overflow unseen, so the amounts are measured
    // there alone: the check runs after every line and row, through every level of nested viewports.
    Area* enclosing = nullptr; // the viewport of the level above, whose room bounds this level's start
    for (Area* viewport = m_last; viewport && viewport->isViewportArea();) {
        Area* child = viewport->getFirstChildArea();
        if (!child)
            return;
        // An open table runs down past the point where the floats of its flow leave it less than its width: its
        // rows are not narrowed by them, so the table breaks there though the flow's outline still has room.
        if (const auto* table = zu_cast<TableArea>(child)) {
            const float room = table->getRoomBesideFloats();
            if (isNumber(room) && float(table->getContentAmount().value) - room > kEps) {
                m_nestedOverflow = true;
                return;
            }
        }
        if (child->isBpIpSwapped()) {
            const ZuLength levelLimit = enclosing ? enclosing->getAmountLimit(nullptr) : m_limit;
            const ZuLength before = BlockProgressItem(viewport, Item::Open).getAmountAtBreak().value;
            if (before < levelLimit && child->getContentAmount().value > child->getAmountLimit(nullptr) &&
                child->getOverflow(false) != name::repeat) {
                m_nestedOverflow = true;
                return;
            }
        }
        enclosing = viewport;
        viewport = child->getLastUnfinishedNormalArea();
    }
}

namespace breaksearch {

namespace {

// The first footnote of a footnote reference area, past its separator; in the columns of a footnote region, the
// first of the first column that holds one.
const FootnoteArea* firstFootnoteIn(const Area* footnotes)
{
    for (Area* child = footnotes ? footnotes->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea()) {
        if (auto* footnote = zu_cast<FootnoteArea>(child)) {
            if (!footnote->isSeparator())
                return footnote;
        } else if (const FootnoteArea* inner = firstFootnoteIn(child)) {
            return inner;
        }
    }
    return nullptr;
}

} // namespace

bool startsWithCarriedFootnote(const FlowReferenceArea& flow, const Area* holder)
{
    const FootnoteArea* footnote = firstFootnoteIn(holder ? firstChildNamed(holder, name::FootnoteRef) : nullptr);
    if (!footnote)
        return false;
    // A footnote relocated beside the text that cites it goes on with that text: leaving the column to it would
    // only send both on again, column after column.
    const Area* anchor = footnote->getAnchorArea();
    return footnote->isCarriedOver() && !(anchor && anchor->isDescendantOf(&flow));
}

Area* pageFootnoteHolderOf(const FlowReferenceArea& flow)
{
    // The cells of a table stand in the flow of the page's column, and share the room it leaves them.
    const Area* pageFlow = &flow;
    if (flow.getAreaName() == name::TableCell)
        pageFlow = zu_cast<Area>(flow.getAncestorByName(name::NormalFlowRef));
    if (!pageFlow || pageFlow->getAreaName() != name::NormalFlowRef)
        return nullptr;
    Area* column = pageFlow->getParentArea();
    Area* main = column && column->getAreaName() == name::ColumnRef ? column->getParentArea() : nullptr;
    Area* region = main && main->getAreaName() == name::MainRef ? main->getParentArea() : nullptr;
    // A piece numbered past the columns of the page belongs to a page still to be made.
    if (!region || region->getAreaName() != name::RegionRef || pageFlow->getColumnNumber() > pageFlow->getColumnCount())
        return nullptr;
    return region;
}

} // namespace breaksearch

void BreakPositionSearch::readColumnPlace()
{
    m_columnSide = false;
    m_endColumn = false;
    if (!m_css) {
        if (auto* sequence =
                zu_cast<FOPageSequence>(m_flow.getFObject() ? m_flow.getFObject()->getFOPageSequence() : nullptr)) {
            const ZuName side = m_flow.whichSide(sequence->m_footnotePosition);
            m_columnSide = side == name::start_column || side == name::end_column;
            m_endColumn = side == name::end_column;
        }
    }
    // A footnote carried over takes the room of the column's own footnotes or, on a page's body, that of the
    // page's: either may leave the column without room for its first line.
    if (m_flow.getAreaName() != name::FootnoteRef)
        m_carriedFootnote = startsWithCarriedFootnote(m_flow, m_flow.getParentArea()) ||
                            startsWithCarriedFootnote(m_flow, pageFootnoteHolderOf(m_flow));
    if (ancestorNamed(&m_flow, name::FootnoteRef)) {
        m_columnNumber = 1;
        m_columnCount = 1;
        return;
    }
    m_columnCount = std::max(1, m_flow.getColumnCount());
    m_columnNumber = m_flow.getColumnNumber();
    if (m_columnNumber > m_columnCount)
        m_columnNumber = ((m_columnNumber - 1) % m_columnCount) + 1;
}

// --- Content that fits, and nothing to break yet.

// The quick answer of a CSS page's flow, asked after every line and row: where its content fits its room, the first
// round answers no break through the test of content that fits (contentThatFits, then footnoteKeptWithAnchor), which
// for such a flow reads nothing of the column place that the round reads first. A CSS flow has no footnotes at a
// column's side, so the side marks stay false, and a page's flow is no column of a set, so it has no multi-column
// block to mark and no column share to estimate. The answer is the same, and so is everything the search leaves:
// that route writes neither a mark nor the break condition, and the place it skips only reads.
bool BreakPositionSearch::cssPageFitsWithoutBreak() const
{
    if (!m_css || !m_pageRegionFlow || m_options.rawContentTest || m_options.forceSplit || m_endDeferred ||
        m_nestedOverflow)
        return false;
    if ((m_content.value - m_moving) - m_limit > kEps)
        return false;
    // An open box marked at its end has the mark taken off by the round, which then looks further.
    if (const auto* lastViewport = zu_cast<BlockViewportArea>(m_last);
        lastViewport && lastViewport->hasContainerEndMark())
        return false;
    // A footnote kept with its citation that went on ahead moves the break before the citation.
    const Area* anchor = m_flow.findFootnoteKeepAnchorOnNextColumnOrPage();
    return !anchor || anchor->getContainingReferenceArea() != &m_flow;
}

BreakPositionSearch::Outcome BreakPositionSearch::contentThatFits()
{
    bool skipNothingToBreak = false;
    const bool fitsTest = !m_endDeferred && !m_nestedOverflow;
    if (fitsTest && !((m_content.value - m_moving) - m_limit > kEps)) {
        Area* viewport = m_flow.getMultiColumnBlockViewportArea();
        if (!m_options.rawContentTest) {
            if (m_mainFlow || !ancestorNamed(&m_flow, name::AbsoluteViewport)) {
                if (auto* columns = zu_cast<BlockViewportArea>(viewport); columns && !columns->isFinished())
                    columns->setPendingBreak(BreakCondition(name::no_split));
                auto* lastViewport = zu_cast<BlockViewportArea>(m_last);
                if (lastViewport && lastViewport->hasContainerEndMark()) {
                    lastViewport->setContainerEndMark(false);
                } else if (Outcome decided = footnoteKeptWithAnchor()) {
                    return decided;
                }
            } else {
                m_insideAbsoluteViewport = true;
            }
        } else if (!(m_flow.getContentAmount(false, false).value <= m_limit)) {
            if (Outcome decided = footnoteKeptWithAnchor())
                return decided;
        }
    }
    if (Outcome decided = spanBalancingEstimate(skipNothingToBreak))
        return decided;
    if (!skipNothingToBreak)
        if (Outcome decided = nothingToBreak())
            return decided;
    return std::nullopt;
}

// The content was measured with the page's footnotes as they stood while it was laid out. Asked whether a footnote is
// left without its start, the page fits them to all of the content, and their first footnote may come out taller:
// where no break cuts it (its orphans and widows hold its lines together), it keeps that whole extent, as a first
// footnote never goes on for its height alone, and the content is measured again, with the footnotes as the fitting
// left them. Only the first footnote's growth calls for that measure: a later one may go on whole, and one that
// breaks is cut to the room the text leaves when the page is broken. A footnote left without its start takes its
// citation's line with it instead, unless that citation stands in a column set inside this flow, which gives this
// search no break before it.
bool BreakPositionSearch::overflowsBelowAGrownFirstFootnote(const Area& notes, float extentBefore,
                                                            const Area* leftBehind)
{
    if (leftBehind && leftBehind->getContainingReferenceArea() == &m_flow)
        return false;
    const Area* first = notes.getFirstChildArea();
    if (!zu_cast<FootnoteArea>(first) || !(floatwalk::amountAt(first, Item::Close) - extentBefore > kEps) ||
        floatwalk::breakWithin(first, std::numeric_limits<float>::infinity()))
        return false;
    measureContent();
    return (m_content.value - m_moving) - m_limit > kEps;
}

// The content fits, unless a footnote that must stay with its citation went on to the next column or page: then
// the break falls before the citation, as late as the keeps allow.
BreakPositionSearch::Outcome BreakPositionSearch::footnoteKeptWithAnchor()
{
    if ((m_endColumn && m_options.force && m_columnNumber == 1) || (m_columnSide && m_columnNumber == m_columnCount)) {
        m_footnoteOnly = true;
        return std::nullopt;
    }
    // On XSL-FO pages the footnote itself is known, on CSS pages its citation only.
    FootnoteArea* footnote = m_css ? nullptr : footnoteKeptOnNextColumnOrPage(m_flow);
    Area* anchor = m_css      ? m_flow.findFootnoteKeepAnchorOnNextColumnOrPage()
                   : footnote ? footnote->getAnchorArea()
                              : nullptr;
    // On a CSS page a footnote also starts on the page of its citation: one that the room left below the page's
    // content sends on whole takes the line of its citation with it, when something stays on the page.
    bool startKept = false;
    const auto* notes = m_context ? m_context->getCurrentFootnoteArea() : nullptr;
    if (m_css && m_options.forceSplit && !anchor && notes && notes->getParentArea() == &m_flow) {
        const float extentBefore = float(notes->getBPDimValue());
        anchor = cssFootnoteLeftWithoutItsStart(m_context, nullptr);
        startKept = anchor != nullptr;
        if (overflowsBelowAGrownFirstFootnote(*notes, extentBefore, anchor))
            return std::nullopt; // the walk breaks the content as any that overflows
    }
    // The cheap tests first: mostly no footnote went on.
    if (!anchor || anchor->getContainingReferenceArea() != &m_flow || !(m_mainFlow || m_css) ||
        m_flow.getColumnNumber() > m_flow.getColumnCount())
        return nullptr;
    if (anchor->isInline())
        if (Area* line = anchor->getContainingLineArea())
            anchor = line;
    ProgressItem item = BlockProgressItem(anchor, Item::Open);
    for (int guard = 0; !item.isNone() && guard < kMaxWalk; ++guard) {
        if (item.getKeepStrengthWithPrevious(nullptr) < KeepStrength::Forbidden) {
            Area* before = item.getEditableArea();
            if (startKept && (!before || before->isLeadingIn(&m_flow)))
                return nullptr;
            return before;
        }
        item.previousItem();
    }
    if (startKept)
        return nullptr;
    // Nothing before the citation can go: the whole piece follows its footnote to the next column, unless the
    // footnote is taller than the body region, where it would send the citation on from page to page for ever.
    if (m_flow.hasFlag(AreaFlag::HasPrevious) && !(footnote && tallerThanTheBody(*footnote))) {
        Area* first = m_flow.getFirstChildNormalArea();
        // A piece that would begin a fresh page as it begins this one meets the same room there, and so on
        // page after page, each left empty. The keep that holds everything before the citation gave way where
        // the piece began: it gives way before the citation's line too, which goes on with its footnote.
        if (first && leavesFreshPieceEmpty(m_flow, first))
            return anchor->isLeadingIn(&m_flow) ? nullptr : anchor;
        m_bc = BreakCondition(name::column);
        return first;
    }
    return nullptr;
}

bool BreakPositionSearch::tallerThanTheBody(const FootnoteArea& footnote) const
{
    const Area* region = m_flow.getParentArea();
    while (region && region->getAreaName() != name::RegionRef)
        region = region->getParentArea();
    return region && float(footnote.getBPDimValue()) - float(region->getBPDimValue()) > kEps;
}

// In a column set that is not full yet, content that will fit into the remaining columns needs no break now.
BreakPositionSearch::Outcome BreakPositionSearch::spanBalancingEstimate(bool& skipNothingToBreak)
{
    if (m_options.balance || m_options.force || m_options.forceSplit || m_endDeferred) {
        skipNothingToBreak = true;
        return std::nullopt;
    }
    if (m_nestedOverflow)
        return std::nullopt;
    // Footnotes in a column that a maximum height limits are cut at that height, whatever the following columns
    // could take in.
    auto* column = zu_cast<ColumnReferenceArea>(m_flow.getParentArea());
    if (!column || column->getAreaName() != name::ColumnRef || m_columnCount < 2 || limitedFootnotes())
        return std::nullopt;
    const bool lastColumn = m_columnNumber >= m_columnCount;
    if (lastColumn && !m_columnSide)
        return std::nullopt;
    if (!m_fo && m_last && m_last->isViewportArea() && m_last->hasChildNodes() && m_last->getFObject() && m_context) {
        // The object formatted next: a forced break inside the open viewport ends the estimate.
        FObject* next = m_context->nextFO();
        m_context->previousFO();
        if (next && next->isDescendantOf(m_last->getFObject()) &&
            !BlockProgressItem(nullptr, Item::None).getBreakConditionWithNextFO(next).isAuto())
            return std::nullopt;
    }

    ZuLength share = m_limit;
    Area* footnotes = firstChildNamed(column, name::FootnoteRef);
    if (footnotes)
        share = std::max(float(kEps), float(m_plainLimit + footnotes->getAmountLimit(nullptr) - m_moving));
    const int remaining = m_columnCount - m_columnNumber;
    ZuLength estimate = m_limit + share * ZuLength(float(remaining));
    if (ZuLength::nearlyZero(m_floatsAll)) {
        ZuLength reserve = 3.0f * m_flow.getFontSize() * ZuLength(float(remaining));
        if (!isNumber(reserve))
            reserve = 3.0f * m_flow.getFontSize();
        reserve = std::min(float(reserve), float(m_limit / 5.0f));
        if (isNumber(reserve))
            estimate -= reserve;
    }
    if (lastColumn && footnotes) {
        Area* next = footnotes->getNextContinued();
        if (next && next->getAreaName() == name::FootnoteRef) {
            m_footnoteOnly = false;
            skipNothingToBreak = true;
            return std::nullopt;
        }
    }
    if (!(m_flow.getContentAmount(true, true).value <= estimate))
        return std::nullopt;
    auto* columns = zu_cast<BlockViewportArea>(m_flow.getMultiColumnBlockViewportArea());
    // A box that ended in a table cell is laid out whole: what its column holds past the room is not spread over
    // the columns after it by any later end of the box, and is cut here.
    if (columns && columns->isFinished() && columns->isCssBoxInTableCell())
        return std::nullopt;
    if (m_last && m_last->getAreaName() == name::BlockViewport && firstChildNamed(m_last, name::MultiColumnRef))
        return std::nullopt;
    if (!columns)
        return nullptr;
    // The rest fits into the remaining columns: neither the multi-column block nor what holds it is split here.
    for (Area* a = columns; a; a = a->getParentArea())
        if (auto* viewport = zu_cast<BlockViewportArea>(a))
            viewport->setPendingBreak(BreakCondition(name::no_split));
    return nullptr;
}

bool BreakPositionSearch::limitedFootnotes() const
{
    if (m_flow.getAreaName() != name::FootnoteRef || !m_context || !m_context->m_currentRegion)
        return false;
    const float limit = m_context->m_currentRegion->getComputedProperty(fp::footnote_max_height).getLengthValue();
    return !std::isnan(limit) && limit > kEps;
}

BreakPositionSearch::Outcome BreakPositionSearch::nothingToBreak()
{
    if (m_options.balance || m_options.force || m_options.forceSplit || m_options.rawContentTest || !m_last ||
        m_endDeferred)
        return std::nullopt;
    // The last open edge: what stands before the content still being made.
    ProgressItem item = BlockProgressItem(&m_flow, Item::Close);
    for (int guard = 0; !item.isNone() && item.getType() != Item::Open && guard < kMaxWalk; ++guard)
        if (!(item.getType() == Item::Close && item.goInside()))
            item.previousItem();
    if (!(item.getAmountAtBreak().value <= m_limit - m_floatsAll))
        return std::nullopt;
    if (m_last->getAreaName() == name::TableViewport || m_last->getAreaName() == name::BlockViewport)
        return std::nullopt;
    if (hasRelativeFloats() && item.getArea() && item.getArea()->hasFlag(AreaFlag::IntrusionAdjusted))
        return std::nullopt;
    if (auto* columns = zu_cast<BlockViewportArea>(m_flow.getMultiColumnBlockViewportArea()))
        columns->setPendingBreak(BreakCondition(name::no_split));
    return nullptr;
}

// --- Small queries.

bool BreakPositionSearch::parentIsColumn() const
{
    const Area* parent = m_flow.getParentArea();
    return parent && parent->getAreaName() == name::ColumnRef;
}

ZuLength BreakPositionSearch::parentBeforePosition() const
{
    const Area* parent = m_flow.getParentArea();
    return parent ? parent->getPosition(QmSide(QmSide_before)) : ZuLength(0.0f);
}

bool BreakPositionSearch::liesInsideRelativeFloat() const
{
    return ancestorNamed(&m_flow, name::RelativeFloat) || m_flow.getAreaName() == name::RelativeFloat;
}

bool BreakPositionSearch::hasRelativeFloats() const
{
    return firstChildNamed(&m_flow, name::RelativeFloat) != nullptr;
}

} // namespace GyrEngine
