// BreakPositionSearch: the walk over the flow's edges, the end of the walk and the answer.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/SavedBPDimRange.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearch.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;
using namespace breaksearch;

namespace {

// Keeps the range the area was given and its trial-range mark, and puts them back when the scope ends.
class RangeGuard
{
public:
    explicit RangeGuard(Area* area)
        : m_area(area), m_trial(area && area->hasFlag2(AreaFlag2::TrialRange)), m_range(area)
    {
    }
    ~RangeGuard()
    {
        if (m_area)
            m_area->setFlag2(AreaFlag2::TrialRange, m_trial);
    }
    RangeGuard(const RangeGuard&) = delete;
    RangeGuard& operator=(const RangeGuard&) = delete;

private:
    Area* m_area;
    bool m_trial;
    SavedBPDimRange m_range; // put back first
};

bool isAllAuto(const KeepCondition& keep)
{
    return keep.withinLine.isAuto() && keep.withinColumn.isAuto() && keep.withinPage.isAuto();
}

// The area, or an area of its chain of first children, was narrowed by a float.
bool chainIsIntruded(const Area* area)
{
    for (const Area* a = area; a; a = a->getFirstChildArea())
        if (a->hasFlag(AreaFlag::IntrusionAdjusted))
            return true;
    return false;
}

// The absolute floats that shape `flow`, its own and those of the areas around it up to its page region, are a
// page's footnotes and nothing else. They stand at the page's foot: whatever room they take there, none stands
// above the text at the top of the flow.
bool onlyFootnotesShape(const FlowReferenceArea& flow)
{
    bool footnotes = false;
    for (const Area* a = &flow; a; a = a->getParentArea()) {
        if (const auto* holder = zu_cast<const AbsoluteReferenceArea>(a)) {
            const auto& notes = holder->getFootnoteFloats();
            for (const auto& registered : holder->getFloats())
                if (std::find(notes.begin(), notes.end(), registered) == notes.end())
                    return false;
            if (!holder->getBeforeFloats().empty() || !holder->getAfterFloats().empty())
                return false;
            footnotes = footnotes || !notes.empty();
        }
        if (a->getAreaName() == name::PageRegionRef)
            break;
    }
    return footnotes;
}

ColumnReferenceArea* enclosingColumn(Area* area)
{
    for (Area* a = area; a; a = a->getParentArea())
        if (auto* column = zu_cast<ColumnReferenceArea>(a))
            return column;
    return nullptr;
}

BlockViewportArea* enclosingBlockViewport(Area* area)
{
    for (Area* a = area ? area->getParentArea() : nullptr; a; a = a->getParentArea())
        if (auto* viewport = zu_cast<BlockViewportArea>(a))
            return viewport;
    return nullptr;
}

// Whether the side floats standing in place beside content before `at`, anchored there, end within `limit`: a break
// before `at` leaves them in this piece with their anchors. A float taller than the room counts as ending within it,
// since no break before its anchor would make it fit either. Side notes, which stand beside the flow in the page's
// margin and go on to the next page by themselves, are no such floats.
bool sideFloatsBeforeEndWithin(const FlowReferenceArea& flow, const Area& at, float limit)
{
    for (Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea || !floatArea->isPlaced() || Floater::isNote(floatArea->getFObject()))
            continue;
        const Area* anchor = floatArea->getAnchorArea();
        if (anchor && anchor->isInline())
            if (const Area* line = anchor->getContainingLineArea())
                anchor = line;
        if (!anchor || anchor->isDescendantOrSelfOf(&at) || !anchor->isPrecedingOf(&at))
            continue;
        const float extent = floatArea->getBPDimValue();
        const float end = float(floatArea->getPosition(QmSide(QmSide_before))) + extent;
        if (end > limit + float(kEps) && extent <= limit)
            return false;
    }
    return true;
}

} // namespace

namespace {

// Whether a float standing in place beside its anchor goes on with it from `at`: one kept with its anchor, or one
// that goes on when it does not fit. One that stays where it stands while its anchor goes on (moved above it, fixed,
// or sent on by itself) is no such float.
bool followsItsAnchorOn(const FloatReferenceArea& area, const Area* at)
{
    if (area.getFloatMove() != FloatReferenceArea::InPlace || !area.isBreakNext(at))
        return false;
    const ZuName move = Floater(&area).getFloatMove();
    return move == name::keep || move == name::auto_next;
}

// Whether a footnote cited at `call` goes on with the text from `at`. A call in a float or in another footnote stands
// away from the text, wherever the float or footnote was placed in the tree: it goes where that float or footnote
// goes, with its anchor in the text. A placed float goes on with its anchor only when it follows it on; of the floats
// still waiting for their place, only one sent on to the next page after its anchor (its object remembers "next")
// is known to: of any other, the call is taken where it stands.
bool footnoteCallGoesOn(const Area* call, const Area* at)
{
    const auto standsAfter = [at](const Area* a) {
        return a && (a == at || a->isDescendantOf(at) || at->isPrecedingOf(a));
    };
    // Floats and footnotes cited in each other nest a few deep; the bound only guards against a cycle of anchors.
    constexpr int kMaxNesting = 64;
    const Area* cited = call;
    for (int depth = 0; cited && depth < kMaxNesting; ++depth) {
        if (cited == at || cited->isDescendantOf(at))
            return true;
        // The nearest float or footnote around the call that does not hold `at` too.
        const Area* holder = nullptr;
        for (const Area* a = cited->getParentArea(); a && !at->isDescendantOf(a); a = a->getParentArea())
            if (zu_cast<const FloatReferenceArea>(a) || zu_cast<const FootnoteArea>(a)) {
                holder = a;
                break;
            }
        if (!holder)
            return standsAfter(cited);
        if (const auto* floatArea = zu_cast<const FloatReferenceArea>(holder)) {
            if (!floatArea->isPlaced()) {
                if (Floater(floatArea).getFloatMove() != name::next)
                    return standsAfter(call);
            } else if (!followsItsAnchorOn(*floatArea, at)) {
                return false;
            }
        }
        cited = holder->getAnchorArea();
    }
    return false;
}

// Whether the first line that `at` opens with ends below the room of `flow`: the floats at the top leave it none.
bool firstLineEndsBelowTheRoom(const FlowReferenceArea& flow, const Area* at, float limit)
{
    if (flow.isVerticalWritingMode())
        return false;
    const Area* line = at;
    while (line && !line->isLineArea())
        line = line->getFirstChildNormalArea();
    if (!line)
        return false;
    return float(pageExtent(*line).bottom) - float(pageExtent(flow).top) > limit + ZuLength::tolerance();
}

// Whether `at`, or a block it begins in `flow`, clears floats: it stands below any float that reaches into its column.
bool beginsABlockThatClears(const Area& at, const FlowReferenceArea& flow)
{
    for (const Area* a = &at; a && a != &flow; a = a->getParentArea()) {
        if (a != &at && !at.isLeadingIn(a))
            break;
        if (a->isLineArea() || a->hasFlag(AreaFlag::HasPrevious))
            continue;
        const ZuName clear = a->getResolvedFloatPosition(a->getTrait(fp::clear).getNameValue());
        if (clear.getID() != 0 && clear != name::none)
            return true;
    }
    return false;
}

// Whether a float of the page takes the same room from every column after `column` on the page as from `column`, for
// text that begins with `at`: it stands across the whole of each (one column and gap further on at the inline end
// each time), or, for a block that clears floats, it reaches into the last of them.
bool coversTheColumnsAfter(const FloatReferenceArea& area, const ColumnReferenceArea& column, const Area& at,
                           const FlowReferenceArea& flow)
{
    const auto* set = zu_cast<const MultiColumnReferenceArea>(column.getParentArea());
    if (!set)
        return false;
    const float step = float(set->getColumnSpacing()) + float(column.getIPDimRange().value);
    const int after = column.getColumnCount() - column.getColumnNumber();
    if (!isNumber(step) || after < 1)
        return false;
    // Along the column progression, made to run forwards: the float's extent, where the next column begins, and
    // where the last one begins and ends.
    const ZuAreaRect here = pageExtent(column);
    const ZuAreaRect covering = pageExtent(area);
    float start = 0.0f, end = 0.0f, from = 0.0f, to = 0.0f;
    switch (absoluteSide(column.getWritingMode(), QmSide_end)) {
    case QmSide_right:
        start = covering.left, end = covering.right, from = here.left, to = here.right;
        break;
    case QmSide_left:
        start = -float(covering.right), end = -float(covering.left), from = -float(here.right), to = -float(here.left);
        break;
    case QmSide_bottom:
        start = covering.top, end = covering.bottom, from = here.top, to = here.bottom;
        break;
    case QmSide_top:
        start = -float(covering.bottom), end = -float(covering.top), from = -float(here.bottom), to = -float(here.top);
        break;
    default:
        return false;
    }
    const float reach = step * float(after);
    const float tolerance = ZuLength::tolerance();
    if (!(start <= from + step + tolerance))
        return false;
    return beginsABlockThatClears(at, flow) ? end > from + reach + tolerance : end >= to + reach - tolerance;
}

} // namespace

bool breaksearch::shapedOnlyByFloatsGoingOnFrom(const FlowReferenceArea& flow, const Area* at)
{
    if (!at)
        return false;
    const auto goesOn = [at](const Area* anchor) { return footnoteCallGoesOn(anchor, at); };
    // Moved on to the next page, the text takes its floats along. Moved on to a later column of the page, it finds a
    // float of the page where it was, and the same room beside it only where the float takes it from those columns.
    // Only CSS text: an XSL-FO block kept together beside such a float gives way where the break at its top is
    // weighed, and refused that break, it stands whole over the float.
    const ColumnReferenceArea* column = enclosingColumn(const_cast<FlowReferenceArea*>(&flow));
    const bool nextPieceBeginsAPage = !column || flow.isLastColumn();
    bool any = false;
    for (const Area* a = &flow; a; a = a->getParentArea()) {
        if (const auto* holder = zu_cast<const AbsoluteReferenceArea>(a)) {
            for (const auto& registered : holder->getFloats()) {
                any = true;
                if (!flow.isCSS())
                    return false;
                // One waiting for the next column or page goes on whatever the break, and takes its room there: it
                // makes none here (mended: a column float taller than the room, waiting, kept the break at the top
                // of the first column a candidate beside the footnote cited below it, and the line heading that
                // column went on with its side float from page to page, each page left empty).
                if (!registered->isPlaced())
                    continue;
                if (!followsItsAnchorOn(*registered, at) ||
                    !(nextPieceBeginsAPage || coversTheColumnsAfter(*registered, *column, *at, flow)))
                    return false;
            }
            for (const auto& registered : holder->getFootnoteFloats()) {
                any = true;
                for (const Area* child = registered->getFirstChildArea(); child; child = child->getNextSiblingArea())
                    if (const auto* note = zu_cast<const FootnoteArea>(child); note && !goesOn(note->getAnchorArea()))
                        return false;
            }
        }
        if (a->getAreaName() == name::PageRegionRef)
            break;
    }
    return any;
}

BreakPositionSearch::Outcome BreakPositionSearch::walk()
{
    for (int pass = 0; pass < 2; ++pass) {
        if (Outcome decided = prepareBalancing())
            return decided;
        m_footnoteAnchor = m_flow.findFootnoteKeepAnchorOnNextColumnOrPage();
        m_limit2 = isNumber(m_balanceTarget) ? m_balanceTarget : m_limit;
        ProgressItem item = BlockProgressItem(&m_flow, Item::Open);
        m_flowStart = item.getItemPos().minimum;
        m_leading = true;
        m_sideFloats = firstChildNamed(&m_flow, name::RelativeFloat) != nullptr;

        for (int guard = 0; !item.isNone() && guard < kMaxWalk; ++guard) {
            // Content items (a line taken whole) stand between the open and close edges of their own areas.
            Step step = Step::Advance;
            if (item.getType() == Item::Open)
                step = atOpenItem(item);
            else if (item.getType() == Item::Close)
                step = atCloseItem(item);
            if (item.getType() != Item::Open)
                m_leading = false;
            if (step == Step::Answer)
                return m_answer;
            if (step == Step::Restart) {
                m_restart = true;
                return std::nullopt;
            }
            if (step == Step::EndWalk)
                break;
            if (!(item.getType() == Item::Open && item.goInside()))
                item.nextItem();
        }

        bool rerun = false;
        if (Outcome decided = endOfWalk(rerun))
            return decided;
        if (!rerun)
            return std::nullopt;
        // The second pass starts from nothing, with the larger balancing target.
        m_candidate = nullptr;
        m_threshold = m_ks;
        m_overflowForced = false;
        forgetKeptPositions();
    }
    return std::nullopt;
}

BreakPositionSearch::Outcome BreakPositionSearch::prepareBalancing()
{
    if (m_css) {
        m_holder = nullptr;
        for (Area* a = &m_flow; a && !m_holder; a = a->getContainingReferenceArea())
            if (auto* reference = zu_cast<AbsoluteReferenceArea>(a); reference && reference->hasFootNoteArea(nullptr))
                m_holder = a;
    }
    m_balanceTarget = ZuLength::autoLength();
    m_balanceStep = 0.0f;
    if (!m_options.balance)
        return std::nullopt;

    m_firstColumn = m_columnNumber == 1;
    Area* column = m_flow.getParentArea();
    const bool inViewport = column && column->getAreaName() == name::BlockViewport;
    if (m_cellFlow || inViewport)
        column = enclosingColumn(column);
    Area* set = column ? column->getParentArea() : nullptr;
    const QmSide before(QmSide_before);

    if (set && set->getAreaName() == name::MainRef) {
        m_balanceTarget = kEps + set->getBPDimValue();
        if (!m_secondPass) {
            ZuLength position = column->getPosition(before);
            if (m_cellFlow) {
                if (Area* row = selfOrAncestorNamed(&m_flow, name::TableRow))
                    position += row->getPosition(before);
                if (Area* table = selfOrAncestorNamed(&m_flow, name::TableViewport))
                    position += table->getPosition(before);
            } else if (inViewport) {
                position += m_flow.getParentArea()->getPosition(before);
            }
            if (position == 0.0f)
                m_secondPass = true;
            else
                m_balanceTarget -= position;
        }
        if (auto* columnArea = zu_cast<ColumnReferenceArea>(column)) {
            ZuLength offset = 0.0f;
            {
                SavedBPDimRange keep(columnArea);
                columnArea->setBPDimRange(QmLengthRange::allAuto());
                offset = columnArea->getAfterAbsoluteFloatOffset(nullptr);
            }
            if (offset > 0.0f)
                m_balanceTarget -= offset;
        }
    } else if (set && set->getAreaName() == name::MultiColumnRef && column->hasFlag(AreaFlag::FixedBPDim)) {
        if (!m_options.force && !hasRelativeFloats()) {
            m_balanceTarget = set->getBPDimValue() - column->getPosition(before);
            if (m_balanceTarget > m_limit + kEps) {
                m_secondPass = true;
            } else {
                m_balanceTarget = ZuLength::autoLength();
                m_options.balance = false;
            }
        } else if (m_css) {
            column->setBPDimRange(QmLengthRange::allAuto());
            FlowSplitOptions unbalanced = m_options;
            unbalanced.balance = false;
            return BreakPositionSearch(m_flow, m_fo, m_bc, unbalanced, m_ks).run();
        } else {
            m_options.balance = false;
        }
    } else if (Area* viewport = m_flow.getMultiColumnBlockViewportArea();
               viewport && viewport->getContainingReferenceArea() &&
               viewport->getContainingReferenceArea()->isFlowReferenceArea()) {
        // The viewport may stand in blocks of its flow (a CSS box inside the body's block): its room on the page
        // bounds the balanced first column all the same, less how far down the set the column's row starts (a
        // row below a span has only the rest of that room).
        m_balanceTarget = viewport->getAmountLimit(nullptr);
        if (m_limit > m_balanceTarget && !KeepCondition(viewport->getTrait(fp::keep_together)).withinPage.isAuto())
            m_balanceTarget = ZuLength::autoLength();
        else if (column && isNumber(m_balanceTarget) && isNumber(column->getPosition(before)))
            m_balanceTarget -= column->getPosition(before);
        if (!m_secondPass && viewport->getPosition(before) == 0.0f)
            m_secondPass = true;
    } else if (m_cellFlow && set && set->getAreaName() == name::MultiColumnRef) {
        // A cell in a column of a multi-column block is held to the room the block has on the page too, less how far
        // down the column the cell stands: balancing stretches no cell past the page's foot. The block may stand in
        // blocks of its flow (a CSS box of columns inside the body's block), as for the column's own flow above.
        Area* viewport = set->getParentArea();
        const Area* around = viewport ? viewport->getContainingReferenceArea() : nullptr;
        if (viewport && viewport->getAreaName() == name::BlockViewport && around && around->isFlowReferenceArea() &&
            KeepCondition(viewport->getTrait(fp::keep_together)).withinPage.isAuto()) {
            ZuLength position = 0.0f;
            for (Area* a = &m_flow; a && a != set; a = a->getParentArea())
                position += a->getPosition(before);
            m_balanceTarget = viewport->getAmountLimit(nullptr) - position;
        }
    }
    if (m_options.balance && 1 < m_columnNumber && m_columnNumber < m_columnCount)
        m_balanceStep = (m_content.optimum - m_floatsAll) / ZuLength(float(m_columnCount - m_columnNumber + 1)) - kEps;
    return std::nullopt;
}

// --- A position before an area: its open edge, or a line.

BreakPositionSearch::Step BreakPositionSearch::atOpenItem(ProgressItem& item)
{
    Area* a = item.getEditableArea();
    // A forced break between two blocks of a column's flow is taken as it stands.
    if (m_flow.getAreaName() == name::FlowRef && parentIsColumn() && !m_footnoteOnly &&
        !a->hasFlag(AreaFlag::HasPrevious)) {
        const ProgressItem before = item.getPreviousItem();
        if (before.getType() == Item::Close && before.getArea() &&
            !before.getBreakConditionWithNextFO(a->isLineArea() ? nullptr : a->getFObject()).isAuto())
            return answer(a);
    }
    if (a->isMultiColumnViewportArea() && a->getPreviousContinued() &&
        a->getPreviousContinued() == a->getPreviousSiblingArea())
        return answer(a);

    const QmLengthRange range = item.getAmountAtBreak();
    if (m_css && (m_cellFlow || parentIsColumn()) && !m_options.balance && m_holder &&
        m_holder->getAreaName() == name::PageRegionRef)
        m_limit = m_limit2 = m_flow.getAmountLimit(a);

    if (!liesInsideRelativeFloat()) {
        Area* normalFlow = selfOrAncestorNamed(&m_flow, name::NormalFlowRef);
        FObject* flowFO = m_flow.getFObject();
        auto* sequence = zu_cast<FOPageSequence>(flowFO ? flowFO->getFOPageSequence() : nullptr);
        const bool moved =
            normalFlow && sequence && sequence->relocateOutOfLineAreas(normalFlow, a, false, m_options.balance, false);
        if (normalFlow && sequence)
            m_trialCuts.forget(); // footnotes and before floats may have moved
        if (m_footnoteOnly)
            return answer(nullptr);
        if (moved) {
            if (m_context && m_context->m_currentArea && m_context->m_currentArea->isLineArea())
                return answer(nullptr);
            const ZuLength raised = kEps + m_flow.getBPDimValue();
            const bool grew = raised > m_limit;
            m_limit = raised;
            if (grew && !m_footnoteAnchor) {
                m_footnoteAnchor = m_flow.findFootnoteKeepAnchorOnNextColumnOrPage();
                if (!m_footnoteAnchor) {
                    m_pendingViewports.clear();
                    return Step::Restart;
                }
            }
            m_limit2 = m_limit;
        }
    }

    const ZuLength floats = m_flow.getFloatAmount(a, false);
    bool spanCandidate = m_mainFlow;
    if (m_css && !spanCandidate) {
        // A CSS multi-column box in a page region, not pushed by a float and not kept together in its column.
        if (Area* viewport = m_flow.getMultiColumnBlockViewportArea()) {
            const KeepCondition keep(viewport->getTrait(fp::keep_together));
            const Area* reference = viewport->getContainingReferenceArea();
            spanCandidate = !viewport->hasFlag(AreaFlag::Intrusion) && keep.withinColumn != KeepStrength::Always &&
                            reference && reference->getAreaName() == name::PageRegionRef;
        }
    }

    Area* first = m_flow.getFirstChildNormalArea();
    if ((std::fabs(m_flowStart - range.minimum) <= kEps || followsOnlyCarriedFloats(*a)) &&
        (m_options.balance || m_pageRegionFlow || (spanCandidate && parentBeforePosition() == 0.0f) || a == first ||
         a->isPrecedingOf(first))) {
        applyEmptyBreakRules(item, range, floats, spanCandidate);
        return Step::Advance;
    }

    // Only the opening edges of its ancestors, borders and paddings, stand before this area: on a fresh page a
    // break here would move the same content on and on, so the break is looked for after it.
    if (m_leading) {
        m_leading = a->isLeadingIn(&m_flow);
        if (m_leading && leavesFreshPieceEmpty(m_flow, a))
            return Step::Advance;
    }

    if (!(range.minimum <= m_limit && range.minimum + floats <= m_limit2))
        return atItemThatDoesNotFit(item, range, floats);

    KeepStrength keep = item.getKeepStrengthWithPrevious(nullptr);
    if (std::fabs(item.getItemPos().value) <= kEps) {
        const ProgressItem before = item.getPreviousItem();
        const bool freeAnchor =
            before.getArea() && before.getArea()->getAreaName() == name::BlockAnchor && isAllAuto(before.getKeep());
        // A side float reaching past the top makes a break there free.
        if ((before.isNone() || freeAnchor) && !ZuLength::nearlyZero(m_flow.getSideFloatAfterPosMax(a, false)))
            keep = KeepStrength::Auto;
    }

    m_weakestPastFloats.offer(item, keep, range, floats);
    if (keep <= m_weakest.keep && (!m_sideFloats || sideFloatsBeforeEndWithin(m_flow, *a, m_limit)))
        m_weakest.offer(item, keep, range, floats);

    Step step = Step::Advance;
    const bool legal = keep <= KeepStrength::Breakable && !isIllegalWhileBalancing(item, range);
    if (legal && keep <= m_threshold)
        step = accept(item, keep, range, floats);
    if (step == Step::Advance && endsFirstColumnBalancing(item))
        return Step::EndWalk;
    return step;
}

// A break here would leave the piece empty: only floats at the top or a footnote carried over make it a
// candidate, and then with the weakest threshold, so that any keep-free position replaces it.
void BreakPositionSearch::applyEmptyBreakRules(const ProgressItem& item, const QmLengthRange& range, ZuLength floats,
                                               bool spanCandidate)
{
    Area* a = item.getEditableArea();
    auto* column = zu_cast<AbsoluteReferenceArea>(m_flow.getParentArea());
    const bool absoluteFloats =
        m_flow.hasChildAbsoluteFloatArea(a) ||
        (column && zu_cast<ColumnReferenceArea>(column) && column->hasChildAbsoluteFloatArea(a));
    auto takeAsCandidate = [&] { setCandidate(item, KeepStrength::Auto, range, floats); };
    // A side float's piece carried onto a page whose floats leave no room for its first line keeps nothing here.
    if (isCarriedFloatPieceWithoutRoom(m_flow)) {
        takeAsCandidate();
        return;
    }
    if (!spanCandidate && !absoluteFloats)
        return;
    Area* first = m_flow.getFirstChildNormalArea();
    // Floats that stay on the page while the text goes on shape only this page: where they leave the first line of
    // the page's last column no room, the next page gives it some, and the break at the top is weighed.
    const bool onlyCarried = spanCandidate && m_options.balance && first &&
                             !m_flow.getFlowIntrusionRect(first).isEmpty() && !absoluteFloats &&
                             !(m_css && m_flow.isLastColumn() && firstLineEndsBelowTheRoom(m_flow, a, m_limit) &&
                               !shapedOnlyByFloatsGoingOnFrom(m_flow, a));
    if (!onlyCarried) {
        const bool inLabel = selfOrAncestorNamed(a, name::ListItemLabel) != nullptr;
        Area* body = selfOrAncestorNamed(a, name::ListItemBody);
        if (!inLabel && !(body && !body->hasFlag(AreaFlag::HasPrevious))) {
            // A page's footnotes cited above the break keep their room beside it, at the page's foot: they stand
            // above the text only where they leave it no room for what precedes its first break. Otherwise a
            // footnote carried over from the page before would send the page's text on to the next page, where it
            // stands again.
            // Nor does a float count as one at the top where the split refuses the break beside it: a float that
            // goes on with what the break sends on takes the same room on the fresh page. Taken as the candidate,
            // that break would keep the walk from the weakest keep, where the content must give way instead. Where
            // footnotes alone shape the flow, the break stays the candidate, unless every one of them is cited in
            // what the break sends on and no side float stands in the flow: they go on with their citations and take
            // the same room there, and a block kept whole around the citations, taller than the room, would go on from
            // column to column, never cut.
            const bool footnotesOnly = m_css && onlyFootnotesShape(m_flow);
            const bool footnotesKeepTheTopBreak =
                footnotesOnly && (hasRelativeFloats() || !shapedOnlyByFloatsGoingOnFrom(m_flow, a));
            // Nor where a block kept together that the flow opens with is taller than the column itself and the
            // next piece is a later column of the same set on this page: it fits there no better, and the break at
            // the top would only leave this column empty, the block standing past the foot of the next one or
            // going on to the page after. Its keep gives way here.
            bool floatAtTop = m_flow.hasOverlappingAbsoluteFloatArea(a) &&
                              !(footnotesOnly && roomBeforeTheFirstBreak(item, floats)) &&
                              (footnotesKeepTheTopBreak || !leavesFreshPieceEmpty(m_flow, a)) &&
                              !(m_css && keptTallerThanTheColumnsOfThePage(*a));
            for (Area* child = firstChildNamed(&m_flow, name::RelativeFloat); child && !floatAtTop;
                 child = nextSiblingNamed(child, name::RelativeFloat)) {
                auto* floatArea = zu_cast<RelativeFloatArea>(child);
                if (!floatArea || !(floatArea->getBPDimValue() > kEps))
                    continue;
                const int move = floatArea->getFloatMove();
                floatAtTop = move == FloatReferenceArea::Relocated || move == FloatReferenceArea::Fixed ||
                             (move == FloatReferenceArea::InPlace && !floatArea->isBreakNext(a));
                break;
            }
            if (floatAtTop)
                takeAsCandidate();
        }
    }
    if (m_carriedFootnote)
        takeAsCandidate();
}

bool BreakPositionSearch::followsOnlyCarriedFloats(const Area& at) const
{
    Area* first = m_flow.getFirstChildNormalArea();
    if (!m_css || !first || !(&at == first || at.isLeadingIn(first)))
        return false;
    const bool pageFloats = m_flow.hasOverlappingAbsoluteFloatArea(&at);
    if (!pageFloats && !m_pageRegionFlow)
        return false;
    // Without a float of the page, in the page's own flow, the text must stand below the rest itself, pushed there
    // for want of room beside it: text beside the rest begins at the piece's start.
    const float top = float(pageExtent(at).top);
    // Only floats and the like stand before the first normal area.
    for (const Area* child = m_flow.getFirstChildArea(); child && child != first; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::RelativeFloat && child->hasFlag(AreaFlag::HasPrevious) &&
            (pageFloats ||
             (FloatReferenceArea::isPlacedMove(zu_cast<const FloatReferenceArea>(child)->getFloatMove()) &&
              top >= float(pageExtent(*child).bottom) - float(kEps))))
            return true;
    return false;
}

bool BreakPositionSearch::keptTallerThanTheColumnsOfThePage(const Area& at) const
{
    if (!enclosingColumn(&m_flow) || m_flow.isLastColumn() || !isNumber(float(m_limit)))
        return false;
    for (const Area* a = &at; a && !a->isLineArea(); a = a->getFirstChildNormalArea()) {
        if (KeepCondition(a->getTrait(fp::keep_together)).atBlockBreak() <= KeepStrength::Breakable)
            continue;
        // From its first line on: a float at the top may have pushed that line down.
        const Area* line = a->getFirstChildNormalArea();
        while (line && !line->isLineArea())
            line = line->getFirstChildNormalArea();
        const float pushed = line ? float(pageExtent(*line).top) - float(pageExtent(*a).top) : 0.0f;
        return float(a->getBPDimValue()) - pushed > float(m_limit) + float(kEps);
    }
    return false;
}

bool BreakPositionSearch::roomBeforeTheFirstBreak(const ProgressItem& from, ZuLength floatsAtStart) const
{
    const float start = from.getAmountAtBreak().minimum;
    ProgressItem item = from;
    for (int guard = 0; guard < kMaxWalk; ++guard) {
        if (!(item.getType() == Item::Open && item.goInside()))
            item.nextItem();
        if (item.isNone() || !item.getArea())
            break;
        if (item.getType() != Item::Open || item.getKeepStrengthWithPrevious(nullptr) > KeepStrength::Breakable)
            continue;
        // Only the edges of the areas the flow opens with stand before this break: it leaves the piece as empty.
        if (const QmLengthRange range = item.getAmountAtBreak(); float(range.minimum) - start > kEps) {
            const ZuLength floats = m_flow.getFloatAmount(item.getEditableArea(), false);
            return range.minimum <= m_limit && range.minimum + floats <= m_limit2;
        }
    }
    // No break this walk sees (the content is a box whose own search breaks it): the floats leave it some room
    // (the limit holds the tolerance already).
    return float(m_limit2) - float(kEps) - (start + float(floatsAtStart)) > kEps;
}

BreakPositionSearch::Step BreakPositionSearch::accept(const ProgressItem& item, KeepStrength keep,
                                                      const QmLengthRange& range, ZuLength floats)
{
    Area* a = item.getEditableArea();
    if (m_footnoteAnchor && m_candidate) {
        if (m_candidate->isPrecedingOf(m_footnoteAnchor) && m_footnoteAnchor->isPrecedingOf(a))
            return answer(m_candidate);
        if (range.optimum > m_limit || floats + range.optimum > m_limit2)
            return answer(m_candidate);
    }
    // On a CSS page a footnote starts on the page of its citation: where a break here would send one on whole and
    // leave its citation behind, the break falls before the citation, when that leaves something on the page.
    if (m_css && m_candidate && m_candidateRange.minimum - m_flowStart > kEps && !liesInsideRelativeFloat())
        if (const Area* citation = cssFootnoteLeftWithoutItsStart(m_context, a);
            citation && m_candidate->isPrecedingOf(citation))
            return answer(m_candidate);
    auto take = [&] {
        setCandidate(item, keep, range, floats);
        m_pendingViewports.clear();
    };
    // A nested overflow alone does not make content that fits break.
    const bool heldByNestedOverflow = m_nestedOverflow && !m_options.rawContentTest && m_content.value <= m_limit;
    if (range.optimum <= m_limit && floats + range.optimum <= m_limit2) {
        if (!heldByNestedOverflow)
            take();
        return Step::Advance;
    }
    // It fits only shrunk.
    if (m_options.balance && m_firstColumn &&
        (!isNumber(m_balanceTarget) || floats + range.optimum <= m_balanceTarget)) {
        take();
        return Step::EndWalk;
    }
    if (m_candidate) {
        const float devA = range.getDeviation(m_limit - m_candidateFloats);
        const float devC = m_candidateRange.getDeviation(m_limit - floats);
        return answer(devC <= -devA ? m_candidate : a);
    }
    if (!heldByNestedOverflow)
        take();
    return Step::Advance;
}

// While the first column is balanced, a candidate right before a position at the limit ends the walk.
bool BreakPositionSearch::endsFirstColumnBalancing(const ProgressItem& item) const
{
    if (!(m_options.balance && m_firstColumn && m_candidate))
        return false;
    if (!(item.getArea()->getPosition(QmSide(QmSide_before)) >= m_limit))
        return false;
    ProgressItem back = item;
    for (int guard = 0; !back.isNone() && back.getType() != Item::Close && guard < kMaxWalk; ++guard) {
        if (back.getArea() == m_candidate)
            return true;
        back.previousItem();
    }
    return false;
}

bool BreakPositionSearch::isIllegalWhileBalancing(const ProgressItem& item, const QmLengthRange& range) const
{
    return m_options.balance && chainIsIntruded(item.getArea()) && isNumber(m_balanceTarget) &&
           range.value <= m_balanceTarget && item.getItemAmount().value < getRelatedSideFloatAfterPos(m_flow, item);
}

BreakPositionSearch::Step BreakPositionSearch::atItemThatDoesNotFit(const ProgressItem& item,
                                                                    const QmLengthRange& range, ZuLength floats)
{
    for (auto it = m_pendingViewports.rbegin(); it != m_pendingViewports.rend(); ++it)
        if (splitViewport(*it, !m_options.balance && !(*it)->isMultiColumnViewportArea(), m_threshold) == Step::Answer)
            return Step::Answer;

    if (m_options.balance && m_columnNumber < m_columnCount) {
        if (m_candidate) {
            if (m_firstColumn) {
                const float half = (m_candidatePos.optimum - m_candidateRange.optimum) * 0.5f;
                if (m_limit - (half + 1.0f) < m_candidateRange.optimum)
                    return Step::EndWalk;
                if (m_limit * 0.85f < m_candidatePos.optimum && m_limit * 1.5f < range.optimum)
                    return Step::EndWalk;
            } else {
                if (m_balanceStep <= m_candidateRange.optimum)
                    return Step::EndWalk;
                const float share = (m_content.optimum - m_floatsAll - m_candidateRange.optimum) /
                                    float(m_columnCount - m_columnNumber);
                if (share - 6.0f < m_limit)
                    return Step::EndWalk;
            }
        }
        const KeepStrength keep = item.getKeepStrengthWithPrevious(nullptr);
        if (!isIllegalWhileBalancing(item, range) && keep < KeepStrength::Forbidden && keep <= m_threshold) {
            // At the top of the column the first legal break is taken even past the balanced height, but not past
            // the room the columns have at all: content kept together that is taller than that would run off the
            // page. Without a candidate the columns are split again unbalanced, where such a keep gives way.
            const bool withinRoom = !isNumber(m_balanceTarget) || floats + range.minimum <= m_balanceTarget;
            const bool takeFirst =
                !m_candidate && m_ks == KeepStrength::Always && parentBeforePosition() == 0.0f && withinRoom;
            if (takeFirst || !isNumber(m_balanceTarget) || floats + range.optimum <= m_balanceTarget) {
                setCandidate(item, keep, range, floats);
            }
        }
        return Step::Advance;
    }
    if (m_candidate)
        return Step::EndWalk;
    if (const KeptPosition& weakest = weakestKept(); m_ks == KeepStrength::Always && weakest.item.getArea()) {
        // Nothing legal fits, but a kept position does: a keep that cannot be satisfied gives way at its
        // weakest point rather than run the content off the end of the piece.
        setCandidate(weakest.item, weakest.keep, weakest.range, weakest.floats);
        return Step::EndWalk;
    }
    if (m_ks == KeepStrength::Always) {
        // Nothing fits at all: break before the first position that is not kept always, overflowing.
        const KeepStrength keep = item.getKeepStrengthWithPrevious(nullptr);
        if (keep != KeepStrength::Always) {
            setCandidate(item, keep, range, floats);
            m_overflowForced = true;
        }
    }
    return Step::Advance;
}

// --- The close edge of an area: block viewports that can be broken inside.

BreakPositionSearch::Step BreakPositionSearch::atCloseItem(const ProgressItem& item)
{
    Area* a = item.getEditableArea();
    if ((m_candidate && m_overflowForced) || !a->isViewportArea())
        return Step::Advance;
    auto* viewport = zu_cast<BlockViewportArea>(a);
    if (!viewport)
        return Step::Advance;

    const ZuLength reached = item.getAmountAtBreak().optimum;
    const ZuLength floats = m_flow.getFloatAmount(a, false);
    if (viewport->isFinished() && isNumber(reached) && reached + floats <= m_limit) {
        if (!m_nestedOverflow && viewport->checkBlockViewportAreaBreakable())
            m_pendingViewports.push_back(viewport);
        return Step::Advance;
    }

    KeepStrength keepLimit = m_threshold;
    if (m_options.balance && !m_threshold.isAuto()) {
        if (viewport->isFinished() && reached + floats > m_limit && reached + floats < m_balanceTarget)
            keepLimit = weakestKeepWithinTarget(item, floats);
        if (m_threshold == KeepStrength::Always)
            keepLimit = KeepStrength::Always;
    } else if (isNumber(m_balanceTarget) &&
               BlockProgressItem(viewport, Item::Open).getItemPos().optimum + floats > m_balanceTarget) {
        return Step::Advance;
    }

    Area* next = viewport->getNextSiblingArea();
    const ZuLength nextFloats = next ? m_flow.getFloatAmount(next, false) : ZuLength(0.0f);
    {
        RangeGuard restore(&m_flow);
        if (nextFloats != 0.0f) {
            // The floats after the viewport take their room from the trial range of the flow.
            QmLengthRange room = m_flow.getBPDimRange();
            room -= QmLengthRange::fixed(nextFloats);
            for (Area* x = viewport; x && x != &m_flow; x = x->getParentArea()) {
                QmLengthRange closing = x->getSpace(QmSide(QmSide_after)).getLengthRange();
                closing += QmLengthRange::fixed(x->getBorderPlusPadding(QmSide(QmSide_after)));
                closing.normalize();
                room -= closing;
            }
            room.normalize();
            if (room.value > kEps) {
                m_flow.setBPDimRange(room);
                m_flow.setFlag2(AreaFlag2::TrialRange, true);
                m_flow.notifyAddFloatReferenceAreaChild(nullptr);
            } else if (m_candidate) {
                return Step::EndWalk;
            }
        }
        if (splitViewport(viewport, !m_options.balance && !viewport->isMultiColumnViewportArea(), keepLimit) ==
            Step::Answer)
            return Step::Answer;
    }

    if (viewport->getPendingBreak().value == name::no_split) {
        viewport->setPendingBreak(BreakCondition());
        if (BlockViewportArea* outer = enclosingBlockViewport(viewport))
            outer->setPendingBreak(BreakCondition(name::no_split));
        return answer(nullptr);
    }

    if (viewport == m_last) {
        auto* columns = zu_cast<MultiColumnReferenceArea>(firstChildNamed(viewport, name::MultiColumnRef));
        const KeepCondition keep(viewport->getTrait(fp::keep_together));
        ColumnReferenceArea* lastColumn = columns ? columns->getLastColumn() : nullptr;
        if (lastColumn && keep.withinColumn != KeepStrength::Always && keep.withinPage == KeepStrength::Always &&
            viewport->getBPDimRange().isAllAuto() && lastColumn->getColumnNumber() == 1) {
            ZuLength room = m_flow.getAmountLimit(nullptr);
            if (zu_cast<ColumnReferenceArea>(m_flow.getParentArea()))
                room += parentBeforePosition();
            FlowReferenceArea* columnFlow = lastColumn->getFlowReferenceArea();
            if (columnFlow &&
                columnFlow->getContentAmount().value < room * ZuLength(float(lastColumn->getColumnCount())))
                return answer(nullptr);
        }
        return Step::Advance;
    }
    if (m_options.balance && m_threshold < KeepStrength::Forbidden)
        return isNumber(m_balanceTarget) && reached + nextFloats <= m_balanceTarget ? Step::Advance : Step::EndWalk;
    return Step::Advance;
}

// The weakest keep among the positions after `closeItem` that stay within the balancing target.
KeepStrength BreakPositionSearch::weakestKeepWithinTarget(const ProgressItem& closeItem, ZuLength floats) const
{
    KeepStrength weakest = KeepStrength::Always;
    bool found = false;
    ProgressItem item = closeItem;
    for (int guard = 0; guard < kMaxWalk; ++guard) {
        item.nextItem();
        if (item.isNone() || item.getType() == Item::Close)
            break;
        if (!(item.getAmountAtBreak().value + floats <= m_balanceTarget))
            break;
        weakest = std::min<std::int32_t>(weakest, item.getKeepStrengthWithPrevious(nullptr));
        found = true;
    }
    return found ? weakest : m_threshold;
}

BreakPositionSearch::Step BreakPositionSearch::splitViewport(BlockViewportArea* viewport, bool rawContentTest,
                                                             KeepStrength keep)
{
    FlowSplitOptions options = m_options;
    options.rawContentTest = rawContentTest;
    BlockViewportArea* piece = viewport->splitBlockViewportArea(nullptr, options, keep);
    m_trialCuts.forget();
    if (piece) {
        // The new piece carries the break it starts under.
        m_bc = piece->getPendingBreak();
        return answer(piece);
    }
    return Step::Advance;
}

void BreakPositionSearch::setCandidate(const ProgressItem& item, KeepStrength threshold, const QmLengthRange& range,
                                       ZuLength floats)
{
    m_candidate = item.getEditableArea();
    m_threshold = threshold;
    m_candidateRange = range;
    m_candidatePos = item.getItemPos();
    m_candidateFloats = floats;
}

BreakPositionSearch::Step BreakPositionSearch::answer(Area* area)
{
    m_answer = area;
    return Step::Answer;
}

void BreakPositionSearch::KeptPosition::offer(const ProgressItem& at, KeepStrength strength,
                                              const QmLengthRange& amount, ZuLength floatAmount)
{
    if (!(strength <= keep))
        return;
    item = at;
    keep = strength;
    range = amount;
    floats = floatAmount;
}

void BreakPositionSearch::forgetKeptPositions()
{
    m_weakest = KeptPosition();
    m_weakestPastFloats = KeptPosition();
}

// --- The end of the walk.

BreakPositionSearch::Outcome BreakPositionSearch::endOfWalk(bool& rerun)
{
    const KeptPosition& weakest = weakestKept();
    if (!m_candidate && !m_overflowForced && m_ks == KeepStrength::Always && !m_options.balance &&
        weakest.item.getArea() && !weakest.item.getArea()->isLeadingIn(&m_flow) && m_content.minimum > m_limit &&
        m_pendingViewports.empty()) {
        // The walk ran out of positions with the content past the end of the piece, every position that fits
        // kept: the keep gives way at its weakest point, as it does where a position does not fit. Not at the
        // piece's start, which would only move the same content on.
        setCandidate(weakest.item, weakest.keep, weakest.range, weakest.floats);
        return std::nullopt;
    }
    if (!m_candidate && !m_overflowForced) {
        if (m_content.minimum <= m_limit)
            return std::nullopt;
        m_overflowForced = true;
    }
    // A legal break that fits needs none of the rules for breaking without one.
    if (!m_overflowForced)
        return std::nullopt;
    if (m_options.balance) {
        if (!isNumber(m_balanceTarget) || m_content.minimum <= m_balanceTarget)
            return std::nullopt;
        if (!m_secondPass && !m_mainFlow && m_ks != KeepStrength::Always && parentIsColumn()) {
            m_pendingViewports.clear();
            m_secondPass = true;
            rerun = true;
            return std::nullopt;
        }
    }

    KeepStrength spanKeep = KeepStrength::Always;
    if (auto* column = zu_cast<ColumnReferenceArea>(m_flow.getParentArea()))
        spanKeep = m_columnNumber < 2 ? column->getKeepStrengthWithPrecedingSpans(nullptr)
                                      : column->getKeepStrengthWithPreviousSpan(nullptr);
    if (m_ks < spanKeep) {
        // The span before holds this one: only a viewport inside can still break.
        if (m_pendingViewports.empty())
            return nullptr;
        m_candidate = nullptr;
        m_endDeferred = false;
        m_threshold = m_ks;
        return std::nullopt;
    }

    for (Area* last = m_last; last && last->getAreaName() == name::BlockViewport;) {
        Area* child = last->getFirstChildArea();
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(child)) {
            ColumnReferenceArea* lastColumn = columns->getLastColumn();
            if (lastColumn && !lastColumn->hasFlag(AreaFlag::Overflowed))
                return std::nullopt;
            break;
        }
        if (!child || !child->isFlowReferenceArea())
            break;
        last = child->getLastUnfinishedNormalArea();
    }

    if (m_context && m_context->m_dummyMode)
        return m_candidate;
    m_passedOverfull = true;
    if (m_mainFlow) {
        m_flow.setFlag(AreaFlag::Overflowed);
        if (spanKeep != KeepStrength::Always)
            return nullptr;
        const Area* parent = m_flow.getParentArea();
        const Area* grandparent = parent ? parent->getParentArea() : nullptr;
        if (m_limit <= kEps && m_columnNumber == 1 && grandparent &&
            grandparent->getPosition(QmSide(QmSide_before)) != 0.0f)
            return m_flow.getFirstChildNormalArea();
    } else if (auto* column = zu_cast<ColumnReferenceArea>(m_flow.getParentArea());
               column && ancestorNamed(column, name::BlockViewport)) {
        // A span over the columns is a column of its set too: the split of the block learns from the mark that
        // its last column cannot be broken and moves it on whole.
        column->setFlag(AreaFlag::Overflowed);
    }
    return std::nullopt;
}

Area* BreakPositionSearch::result()
{
    while (!m_pendingViewports.empty()) {
        BlockViewportArea* viewport = m_pendingViewports.back();
        m_pendingViewports.pop_back();
        if (splitViewport(viewport, true, m_threshold) == Step::Answer) {
            m_flow.setFlag(AreaFlag::Overflowed, false);
            return m_answer;
        }
    }
    if (m_candidate)
        return m_insideAbsoluteViewport && !m_passedOverfull ? nullptr : m_candidate;
    if (m_endDeferred) {
        // A CSS column that holds with the span above it only as far as `m_ks`, whose content before the forced
        // break has no room here and no break this search may take: taken, the forced break would leave that
        // content running past the end of the piece. The flow is left whole, and the split around it, which may
        // move the column on or break stronger keeps, meets the forced break again.
        if (m_passedOverfull && !m_mainFlow && m_css && parentIsColumn() && m_ks != KeepStrength::Always)
            return nullptr;
        m_bc = m_endCondition;
        return areaAfterEnd(m_endItem);
    }
    return nullptr;
}

// --- Side floats that a break must not cut.

ZuLength breaksearch::getRelatedSideFloatAfterPos(const FlowReferenceArea& flow, const ProgressItem& item)
{
    const Area* area = item.getArea();
    ZuLength result = 0.0f;
    if (!area)
        return result;
    const ZuLength amount = item.getItemAmount().value;
    const ZuLength extent = area->getBPDimValue();
    const bool open = item.getType() == Item::Open;
    const float start = open ? float(amount) : float(amount - extent);
    const float end = open ? float(amount + extent) : float(amount);
    const Area* intruded = nullptr;
    for (const Area* a = area; a && !intruded; a = a->getFirstChildArea())
        if (a->hasFlag(AreaFlag::IntrusionAdjusted))
            intruded = a;
    for (Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea)
            continue;
        const ZuLength top = floatArea->getPosition(QmSide(QmSide_before));
        const ZuLength bottom = top + floatArea->getBPDimValue();
        const Area* anchor = floatArea->getAnchorArea();
        const bool anchoredHere = area->hasFlag(AreaFlag::AnchorsFloat) && anchor && anchor->isDescendantOrSelfOf(area);
        const bool beside = intruded && end > top && bottom > start;
        const bool touching = !(top > result);
        if ((anchoredHere || beside || touching) && bottom > result)
            result = bottom;
    }
    return result;
}

} // namespace GyrEngine
