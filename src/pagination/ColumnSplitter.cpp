// Column splitting: a full column, or the columns of a set that ends and is to be balanced, cut into column pieces
// through the flow split.
#include "pagination/ColumnSplitter.h"

#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/elements/FOFlow.h"
#include "pagination/BalancingRoomForTheCut.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::isNumber;

namespace {

float bpd(const Area* area)
{
    return area->getBPDimValue();
}

// The block viewport that holds `area`'s parent (a multi-column block), else null.
Area* viewportAbove(const Area* area)
{
    const Area* parent = area->getParentArea();
    Area* grandParent = parent ? parent->getParentArea() : nullptr;
    return grandParent && grandParent->getAreaName() == name::BlockViewport ? grandParent : nullptr;
}

Area* enclosingViewport(const Area* area)
{
    return ancestorNamed(area, name::BlockViewport);
}

// Whether the break before `item` follows the close edge of an earlier piece of `viewport`: the break its pieces
// were cut at, made already, not one that could send the block on instead of breaking it.
bool followsEarlierPieceOf(const ProgressItem& item, const Area* viewport)
{
    const ProgressItem before = item.getPreviousItem();
    if (before.getType() != ProgressItem::ItemType::Close || !before.getArea())
        return false;
    for (const Area* piece = viewport->getPreviousContinued(); piece; piece = piece->getPreviousContinued())
        if (before.getArea() == piece)
            return true;
    return false;
}

// Whether floats of the column wait for a later column or page: its registered floats and footnotes, and the side
// floats of its flow, which no registry holds.
bool hasPendingFloat(const AbsoluteReferenceArea* flow, const AbsoluteReferenceArea* column)
{
    return flow->hasPendingFloatReferenceArea() || column->hasPendingFloatReferenceArea() ||
           floatwalk::holdsWaitingSideFloat(flow);
}

// A piece holding nothing but the later pieces of side floats cut before it: the rest of floats that run on after
// the text of their flow ended.
bool holdsOnlyFloatsRunningOn(const FlowReferenceArea& flow)
{
    if (flow.getFirstChildNormalArea())
        return false;
    bool any = false;
    for (const Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!zu_cast<RelativeFloatArea>(child))
            continue;
        if (!child->hasFlag(AreaFlag::HasPrevious))
            return false;
        any = true;
    }
    return any;
}

void finishIfOpen(Area* area)
{
    if (area && !area->isFinished())
        area->finish();
}

ZuName overflowOf(const Area* area)
{
    return area->getOverflow(false);
}

// The page footnote floats of the nearest reference area above `viewport` that holds any take the extent of the
// footnotes as the columns now cite them. Their last finishing may have been made while the set's content still
// stood in one column, its later citations below the page's foot: the footnotes cited there are then left out of
// the room they take, and the last column, measured against that room, would run under the floats on them.
void refinishPageFootnotesAbove(const Area* viewport)
{
    for (Area* a = viewport->getParentArea(); a; a = a->getParentArea())
        if (const auto* reference = zu_cast<AbsoluteReferenceArea>(a);
            reference && !reference->getFootnoteFloats().empty()) {
            for (const auto& notes : reference->getFootnoteFloats())
                notes->refinish();
            return;
        }
}

// Where a side note's float stands across its flow: its start and end positions.
struct NoteStand
{
    Area* note;
    float start;
    float end;
};

// Equal within the length tolerance, or both auto.
bool samePosition(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || ZuLength::nearlyEqual(a, b);
}

// The rests of side notes that the cut carried into `piece`, and where they stand now. They were placed as the cut
// carried them, before the piece had a column of its own, and their lines were laid out beside the pieces they came
// from.
std::vector<NoteStand> carriedNoteStands(const Area& piece)
{
    std::vector<NoteStand> stands;
    for (Area* child = piece.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::RelativeFloat && child->hasFlag(AreaFlag::HasPrevious) &&
            Floater(child).isNote())
            stands.push_back({child, child->getPosition(QmSide_start), child->getPosition(QmSide_end)});
    return stands;
}

// The side notes in the columns of boxes of columns within `piece`, and where they stand now. Whether such a note's
// side faces another column follows the columns around its box as well (`Floater::noteSideFacesColumn`), and the cut
// placed them while the piece still stood after its flow, in the column before.
void collectNestedNoteStands(Area& area, bool inColumns, std::vector<NoteStand>& stands)
{
    for (Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isLineArea())
            continue; // a note's float stands in its flow, never in a line
        if (inColumns && child->getAreaName() == name::RelativeFloat) {
            Floater floater(child);
            if (floater.isNote() && floater.getFloatReference() == name::auto_)
                stands.push_back({child, child->getPosition(QmSide_start), child->getPosition(QmSide_end)});
            continue;
        }
        collectNestedNoteStands(*child, inColumns || child->getAreaName() == name::ColumnRef, stands);
    }
}

bool anyNoteMoved(const std::vector<NoteStand>& stands)
{
    return std::any_of(stands.begin(), stands.end(), [](const NoteStand& was) {
        return !samePosition(was.note->getPosition(QmSide_start), was.start) ||
               !samePosition(was.note->getPosition(QmSide_end), was.end);
    });
}

} // namespace

ColumnSplitter::ColumnSplitter(ColumnReferenceArea& column, FObject* fo, const FlowSplitOptions& options,
                               KeepStrength keep)
    : m_self(column), m_fo(fo), m_options(options), m_keep(keep), m_context(column.getFContext()), m_column(&column),
      m_flow(column.getFlowReferenceArea())
{
    FObject* owner = column.getGeneratedByNode();
    m_sequence = owner ? zu_cast<FOPageSequence>(owner->getFOPageSequence()) : nullptr;
}

int ColumnSplitter::run()
{
    int result = 1;
    if (entry(result))
        return result;
    if (!setUp()) {
        finishCurrent();
        return 1;
    }
    Pass outcome;
    while ((outcome = pass()) == Pass::Next) {
    }
    return end(outcome == Pass::Done);
}

// ----- Entry: nothing to split.

bool ColumnSplitter::entry(int& result)
{
    result = 1;
    FlowReferenceArea* flow = m_flow.get();
    if (!flow || (!flow->hasChildNodes() && !hasPendingFloat(flow, &m_self))) {
        finishCurrent();
        return true;
    }
    if (m_self.isFinished() && !flow->getLastUnfinishedNormalArea()) {
        resplitTableRow();
        // A finished page column only moves its out-of-line areas. Any other finished column is split again, as
        // its set is balanced anew once its pieces were joined; so is one whose floats still wait for a place.
        if (!hasPendingFloat(flow, &m_self) && flow->isA(NormalFlowReferenceArea::s_typeID)) {
            if (m_sequence) {
                m_sequence->relocateOutOfLineAreas(flow);
                // The footnotes of citations that the cut took on to a page laid out already go there at once, so
                // that what follows them on that page leaves them their room.
                Area* onward = m_context ? m_context->getCurrentNormalFlowReferenceArea() : nullptr;
                if (onward && onward->getContainingPage() != flow->getContainingPage())
                    m_sequence->carryWaitingFootnotesOnto(flow, onward);
            }
            return true;
        }
    }
    return m_self.hasFlag(AreaFlag::HasNext);
}

// The table row that the current area lies in, split once already at this column's end, is cut there again, and
// formatting goes on in the last piece of the current area.
void ColumnSplitter::resplitTableRow()
{
    Area* current = m_context ? m_context->m_currentArea.get() : nullptr;
    auto* row = current ? zu_cast<TableRowArea>(current->getAncestorByName(name::TableRow)) : nullptr;
    while (row && row->isDescendantOf(&m_self) && !row->hasFlag(AreaFlag::HasNext))
        row = zu_cast<TableRowArea>(row->getAncestorByName(name::TableRow));
    if (!row || !row->isDescendantOf(&m_self) || !row->splitAlreadySplitedRow(m_fo))
        return;
    Area* last = current->getLastContinued();
    m_context->m_currentArea = last;
    m_context->m_currentPage = zu_cast<PageViewportArea>(last->getContainingPage());
}

void ColumnSplitter::finishCurrent()
{
    if (!m_options.force)
        return;
    finishIfOpen(m_flow.get());
    finishIfOpen(m_column.get());
}

// ----- Set-up.

bool ColumnSplitter::setUp()
{
    FlowReferenceArea* flow = m_flow.get();
    m_normalFlow = flow->getAreaName() == name::NormalFlowRef;
    m_treatAsNormal = m_normalFlow;
    if (!m_normalFlow) {
        if (overflowOf(&m_self) == name::condense) {
            m_min = 0.0f;
            m_max = ZuLength::autoLength();
        } else {
            // Only a minimum the column was given bounds the target: a range derived from the room around an
            // open-ended set has the whole room as its minimum, which would leave nothing to balance.
            const QmLengthRange range = m_self.getBPDimRange();
            const ZuLength given = m_self.getStoredBPDimRange().minimum;
            m_min = isNumber(given) ? given : ZuLength(0.0f);
            m_max = m_self.isCSS() || m_self.isBPDimFixed() ? range.maximum : ZuLength::autoLength();
        }
        flow->setBPDim(ZuLength::autoLength());

        m_viewport = viewportAbove(&m_self);
        m_viewportKeep = m_viewport != nullptr;
        const bool viewportFixed = m_viewport && m_viewport->isBPDimFixed();
        if ((!m_viewport || m_options.balance || viewportFixed) && m_self.getAreaName() == name::SpanRef)
            return false;
        if (m_viewport && !m_options.balance && !viewportFixed)
            m_treatAsNormal = true;
        lowerKeepBeforeViewport();
    }

    if (!m_self.isCSS() && m_sequence)
        m_outsideColumnFootnotes = m_self.whichSide(m_sequence->m_footnotePosition) == name::end_column;
    m_multi = zu_cast<MultiColumnReferenceArea>(m_self.getParentArea());

    // The after space of a balanced block goes with the break when it is discarded there.
    if ((m_options.balance || m_self.getAreaName() == name::SpanRef) && m_viewportKeep) {
        QmSpace space = m_viewport->getSpace(QmSide_after);
        if (!space.suppressed && float(space.range.value) > 0.0f) {
            space.suppressed = space.discard;
            m_viewport->setBlockSpace(QmSide_after, space);
            m_afterSpaceSuppressed = true;
        }
    }

    m_balance = m_options.balance;
    m_passKeep = m_keep;
    m_forceSplit = m_options.forceSplit;
    m_emptyPrevious = false;
    return true;
}

// The keep of a multi-column block with what precedes it, and of each block viewport around it, bounds the break.
void ColumnSplitter::lowerKeepBeforeViewport()
{
    for (Area* viewport = m_viewport; viewport && !m_keep.isAuto(); viewport = enclosingViewport(viewport)) {
        BlockProgressItem item(viewport, ProgressItem::ItemType::Open);
        for (; !item.isNone() && item.getArea() && !m_keep.isAuto(); item.previousItem()) {
            if (followsEarlierPieceOf(item, viewport))
                break;
            const KeepStrength strength = item.getKeepStrengthWithPrevious(nullptr);
            if (strength < m_keep)
                m_keep = strength;
        }
    }
}

// ----- One pass.

ColumnSplitter::Pass ColumnSplitter::pass()
{
    ColumnReferenceArea* column = m_column.get();
    FlowReferenceArea* flow = m_flow.get();
    m_number = column->getColumnNumber();
    m_columnCount = column->getColumnCount();
    m_last = m_number >= m_columnCount;
    m_beyond = m_number > m_columnCount;

    const bool floatsInSet = flow->hasChildAbsoluteFloatArea(nullptr) || column->hasChildAbsoluteFloatArea(nullptr) ||
                             (m_multi && m_multi->hasChildAbsoluteFloatArea(nullptr));
    const FObject* flowFO = m_context ? m_context->m_currentFlow : nullptr;
    if ((m_columnCount > 1 && m_last && !m_options.balance && overflowOf(&m_self) == name::condense) ||
        (m_last && !m_treatAsNormal && !m_viewportKeep) || (m_beyond && m_emptyPrevious) || (m_beyond && floatsInSet) ||
        (m_last && flowFO && flowFO->getFOName() == name::static_content))
        return Pass::Done;

    if (m_last && !m_options.force && !m_self.isCSS() && m_sequence && m_sequence->m_lastMasterUsed)
        return Pass::Return;

    m_footnotes = childNamed(column, name::FootnoteRef);
    if (m_footnotes && !m_footnotes->isFlowReferenceArea())
        m_footnotes = nullptr;
    if (m_number == m_columnCount + 1 && m_options.carryLoneFloatsWhole && holdsOnlyFloatsRunningOn(*flow) &&
        !hasPendingFloat(flow, column)) {
        m_carriedWhole = true;
        return Pass::Done;
    }
    if (m_beyond && ((m_options.lastColumnToCut > 0 && m_number > m_options.lastColumnToCut) || !beyondCount()))
        return Pass::Done;
    // A piece of a container's set on a following page is balanced within the columns of that page.
    if (m_beyond && !m_normalFlow)
        m_last = m_number >= m_columnCount;

    takeKeeps();
    m_pending = hasPendingFloat(flow, column);
    if (!m_balance)
        return withoutBalancing();
    if (m_last)
        return balanceLastColumn();
    return balanceTarget();
}

// A piece beyond the count goes on only where the page's main flow still has content for it; it is then column
// `m_number` of its own page.
bool ColumnSplitter::beyondCount()
{
    if (!m_normalFlow) {
        if (!m_self.isFinished())
            return false;
    } else {
        auto* flowFO = zu_cast<FOFlow>(m_column->getFOFlow());
        const bool content = childNamed(m_flow.get(), name::RelativeFloat) || m_flow->getFirstChildNormalArea();
        if (!(flowFO && flowFO->isMainFlow() && content))
            return false;
    }
    if (m_footnotes)
        return false;
    m_number = (m_number - 1) % m_columnCount + 1;
    return true;
}

void ColumnSplitter::takeKeeps()
{
    ColumnReferenceArea* column = m_column.get();
    if (m_number == 1) {
        m_balance = m_columnCount != 1 && m_options.balance;
        if (m_count == 1) {
            const KeepStrength k = column->getKeepStrengthWithPrecedingSpans(nullptr);
            if (k < m_passKeep && !m_balance)
                m_passKeep = k;
        } else {
            // The first column of a following page starts at its set's top.
            column->setPosition(QmSide_before, 0.0f);
            column->setPosition(QmSide_after, 0.0f);
            column->setBPDim(ZuLength::autoLength());
        }
    } else {
        m_passKeep = column->getKeepStrengthWithPreviousSpan(nullptr);
        if (m_number == m_columnCount && m_viewportKeep)
            m_passKeep = std::min(m_passKeep, m_keep);
    }
    if (m_balance)
        m_balance = column->isBalanceColumn();
}

ColumnSplitter::Pass ColumnSplitter::withoutBalancing()
{
    if (!m_treatAsNormal && m_beyond && m_pending)
        return Pass::Done;
    if (m_number == m_columnCount && m_options.balance && !m_treatAsNormal && m_self.isBPDimFixed()) {
        const ZuName overflow = overflowOf(&m_self);
        if (overflow == name::condense)
            return Pass::Done;
        if (overflow != name::repeat) {
            // A block of fixed extent that already ends below its room keeps its last column whole.
            if (Area* holder = viewportAbove(m_column.get());
                holder && float(holder->getPosition(QmSide_after)) - bpd(holder) >= -ZuLength::tolerance())
                return Pass::Done;
        }
    }
    return split(Split::Plain);
}

ColumnSplitter::Pass ColumnSplitter::balanceLastColumn()
{
    ColumnReferenceArea* column = m_column.get();
    if (!m_pending && !m_treatAsNormal) {
        if (m_self.isBPDimFixed())
            return Pass::Done;
        if (Area* holder = viewportAbove(column);
            holder && !KeepCondition(holder->getTrait(fp::keep_together)).withinPage.isAuto())
            return Pass::Done;
    }
    float limit = float(column->getPosition(QmSide_after)) + bpd(column);
    if (!m_normalFlow)
        if (Area* holder = viewportAbove(column)) {
            refinishPageFootnotesAbove(holder);
            limit = holder->getAmountLimit(nullptr);
        }
    const float amount = column->getContentAmount().value;
    if (amount > limit) {
        column->setBPDim(ZuLength::autoLength());
        column->setPosition(QmSide_after, 0.0f);
        return split(Split::Balanced);
    }
    return m_pending ? split(Split::Balanced) : Pass::Done;
}

// ----- The balancing target.

// The content that remains for this and the following columns of the span, with the floats that take room there.
ZuLength ColumnSplitter::contentToShare(ZuLength& extra, ZuLength& footnoteCorrection) const
{
    ColumnReferenceArea* column = m_column.get();
    FlowReferenceArea* flow = m_flow.get();
    float amount = column->getContentAmount().value;
    if (isNumber(amount))
        amount += float(column->getNextBeforeFloatOffset());

    extra = 0.0f;
    footnoteCorrection = 0.0f;
    if ((column->hasChildAbsoluteFloatArea(nullptr) || flow->hasChildAbsoluteFloatArea(nullptr)) && m_multi) {
        QmCompoundRect shape = m_multi->getFlowIntrusionRect(nullptr);
        shape.intersectRect(column->getContentRect(), ZuLength::tolerance());
        const ZuAreaRect outer = shape.getOuterRect();
        const QmLengthRange saved = column->getStoredBPDimRange();
        column->setBPDim(m_self.isVerticalWritingMode() ? outer.getWidth() : outer.getHeight());
        extra = flow->getAfterAbsoluteFloatOffset(nullptr);
        column->setBPDimRange(saved);
        Area* notes = m_context ? m_context->getCurrentFootnoteArea() : nullptr;
        if (float(extra) > 0.0f && notes && notes->isA(AbsoluteFloatArea::s_typeID) && notes->isDescendantOf(column) &&
            Floater(notes).getFloatY() == name::after) {
            auto* holder = zu_cast<AbsoluteReferenceArea>(notes->getParentArea());
            const float space = holder ? float(holder->getFootnoteSpace(notes, QmSide_before)) : 0.0f;
            footnoteCorrection = space + bpd(notes) + float(notes->getPosition(QmSide_after));
            if (isNumber(amount))
                amount -= float(footnoteCorrection);
        }
    }
    if (isNumber(amount))
        amount += float(flow->getPendingBeforeFloatHeight()) + float(column->getPendingBeforeFloatHeight());
    if (isNumber(amount))
        amount += float(flow->getPendingAfterFloatHeight()) + float(column->getPendingAfterFloatHeight());
    return amount;
}

// Footnotes that may be split: the column reaches at least to the first legal break of its flow.
bool ColumnSplitter::splittableFootnoteTarget(ZuLength& target) const
{
    BlockProgressItem item(m_flow.get(), ProgressItem::ItemType::Open);
    for (;;) {
        if (item.isNone() || !item.getArea())
            return false;
        if (item.getType() != ProgressItem::ItemType::Open) {
            item.nextItem();
            continue;
        }
        if (item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable) {
            target = std::max(float(target), float(item.getAmountAtBreak().value));
            return true;
        }
        const Area* area = item.getArea();
        if (area->isNormalArea() && (area->isReferenceArea() || area->isSpecialNonReferenceNormalArea()))
            return true;
        if (!item.goInside())
            item.nextItem();
    }
}

ColumnSplitter::Pass ColumnSplitter::balanceTarget()
{
    ColumnReferenceArea* column = m_column.get();
    FlowReferenceArea* flow = m_flow.get();
    ZuLength extra, footnoteCorrection;
    const float amount = contentToShare(extra, footnoteCorrection);

    // The share of this column: what remains spread over it and the following columns, the spaces that stay at
    // the break counted once per column, and a little more from the second column on.
    const int remaining = m_columnCount - m_number;
    const float bonus = m_number > 1 ? 6.0f : 0.0f;
    const float margin = column->getMarginAtBreak();
    float target = margin * float(remaining) / float(remaining + 1) + bonus + amount / float(remaining + 1);
    if (isNumber(target))
        target -= float(extra) - float(footnoteCorrection);
    // The column holds at least the after floats that stand at its foot: a shorter one sends them on past the
    // last column of the set, where the flow ends and nothing places them.
    if (isNumber(target) && float(extra) > 0.0f && target < float(extra))
        target = float(extra) + float(ZuLength::tolerance());

    bool footnoteMode = false;
    if (!m_self.isCSS() && m_sequence && m_sequence->m_columnSideFootnotes && m_footnotes) {
        footnoteMode = true;
        if (m_number == 1)
            target = std::max(target, bpd(m_footnotes));
    }

    const float columnExtent = bpd(column);
    bool previousColumns = true;
    if (!m_normalFlow) {
        const float room = m_number == 1 ? roomOnPage() : NAN;
        if (float(m_min) > target) {
            target = m_min;
        } else if (target > float(m_max)) {
            m_balance = false;
            target = m_max;
        } else if (overflowOf(&m_self) != name::condense && m_number > 1 && target > columnExtent) {
            target = columnExtent;
            previousColumns = false;
        } else if (overflowOf(&m_self) != name::condense && target > room) {
            // The first column of a block's set, shared over pages, takes no more than the block has room for on
            // the page, as the flow's break search holds it: the columns past it start the next page, and content
            // put below that room would stand past the page's foot.
            target = room;
        }
    }
    if (previousColumns && m_number > 1 && columnExtent > target && !footnoteMode) {
        // No column of the span is made shorter than one already filled before it.
        for (Area* before = column->getPreviousSiblingArea(); before && before->isA(ColumnReferenceArea::s_typeID);
             before = before->getPreviousSiblingArea()) {
            auto* previous = zu_cast<ColumnReferenceArea>(before);
            float v = previous->getContentAmount().value;
            if (isNumber(v)) {
                const FlowReferenceArea* previousFlow = previous->getFlowReferenceArea();
                v -= float(previous->getBeforeAbsoluteFloatOffset(nullptr)) +
                     (previousFlow ? float(previousFlow->getFloatAmount(nullptr, false)) : 0.0f);
            }
            target = std::max(target, v);
            if (previous->getColumnNumber() == 1)
                break;
        }
    }

    ZuLength reach = target;
    if (column->isFootnoteSplittable() && !splittableFootnoteTarget(reach))
        return noBalanceFallback();
    target = reach;
    if (!m_balance)
        return noBalanceFallback();

    const float afterFloats = column->getAfterAbsoluteFloatOffset(nullptr);
    if ((target > columnExtent + ZuLength::tolerance() && m_viewportKeep && m_number == 1 &&
         ancestorNamed(column, name::TableCell)) ||
        (afterFloats > 0.0f && target > columnExtent - afterFloats) ||
        (float(extra) > 0.0f && target > columnExtent - float(extra)))
        return noBalanceFallback();

    // The room the column has on its page, which a float at the top of its flow is measured by while the flow is
    // cut at the target.
    float room = columnExtent;
    if (const float onPage = m_normalFlow ? NAN : roomOnPage(); isNumber(onPage))
        room = isNumber(room) ? std::min(room, onPage) : onPage;
    column->setBPDim(target);
    column->setPosition(QmSide_after, ZuLength::autoLength());
    const float roomBelow = column->getPosition(QmSide_after);
    flow->setBPDim(ZuLength::autoLength());
    if (!m_treatAsNormal || !(roomBelow <= ZuLength::tolerance()))
        return split(Split::Balanced, room);
    // A target that leaves no room below the column cannot balance a page's flow.
    column->setBPDim(ZuLength::autoLength());
    column->setPosition(QmSide_after, 0.0f);
    return noBalanceFallback();
}

// What the block viewport that holds the column's set leaves the column on its page; NaN (no bound) outside a
// viewport and for a viewport kept together within the page, which moves on whole when it does not fit.
float ColumnSplitter::roomOnPage() const
{
    const Area* holder = viewportAbove(m_column.get());
    if (!holder || !KeepCondition(holder->getTrait(fp::keep_together)).withinPage.isAuto())
        return NAN;
    return float(holder->getAmountLimit(nullptr)) - float(m_column->getPosition(QmSide_before));
}

ColumnSplitter::Pass ColumnSplitter::noBalanceFallback()
{
    m_flow->setBPDim(ZuLength::autoLength());
    m_flow->setBPDimUnset(true);
    m_balance = false;
    m_forceSplit = true;
    return split(Split::Plain);
}

// ----- The split and the next piece.

namespace {

// What a flow piece holds of its own: its content less the header and the footer that a table it continues
// repeats in it.
float ownContentAmount(const FlowReferenceArea& flow)
{
    float amount = flow.getContentAmount().value;
    Area* first = flow.getFirstChildNormalArea();
    auto* viewport = first && first->hasFlag(AreaFlag::HasPrevious) ? zu_cast<TableViewportArea>(first) : nullptr;
    if (auto* table = viewport ? zu_cast<TableArea>(childNamed(viewport, name::Table)) : nullptr)
        for (const float repeated : {table->getTableHeaderHeight().value, table->getTableFooterHeight().value})
            if (repeated > 0.0f)
                amount -= repeated;
    return amount;
}

} // namespace

// Whether a cut beyond the count took nothing on: `flow` kept nothing of its content but the header and footer of
// the table it continues, or a float anchored in it, or the rest cut off, `pieceAmount`, holds no less than the
// piece `flow` was (what stays, a table's borders round no row, say, comes again in every piece). Every later piece
// then gets the room on this page that this one got and does the same, without end, in the columns of a block as in
// the page's own; the rest goes on to the next page as it stands, where its room is known.
bool ColumnSplitter::madeNoProgress(const FlowReferenceArea& flow, float pieceAmount) const
{
    if (!(ownContentAmount(flow) > ZuLength::tolerance()))
        return true;
    return !std::isnan(m_previousPieceAmount) && !(pieceAmount < m_previousPieceAmount - float(ZuLength::tolerance()));
}

ColumnSplitter::Pass ColumnSplitter::split(Split kind, float balancingRoom)
{
    ColumnReferenceArea* column = m_column.get();
    FlowReferenceArea* flow = m_flow.get();
    const bool balanced = kind == Split::Balanced;
    const FlowSplitOptions options{.force = m_options.force,
                                   .balance = balanced,
                                   .forceSplit = m_forceSplit,
                                   .rawContentTest = m_options.rawContentTest,
                                   .cutSideFloatsAtEnd = m_options.cutSideFloatsAtEnd,
                                   .carryFloatsWithoutRoom = m_options.carryFloatsWithoutRoom};
    const KeepStrength keep = balanced && !m_treatAsNormal ? KeepStrength(KeepStrength::Always) : m_passKeep;
    ZuPtr<FlowReferenceArea> piece;
    {
        const BalancingRoomForTheCut scope(*column, balancingRoom);
        piece = flow->splitFlowReferenceArea(m_fo, options, keep);
    }

    if (!piece)
        piece = retryOrEndPiece();
    column->setBPDim(ZuLength::autoLength());
    if (!piece)
        return Pass::Done;

    ZuPtr<ColumnReferenceArea> nextColumn(column->splitArea(piece.get()));
    if (m_balance && !m_options.force) {
        flow->setBPDim(flow->contentAmount().value);
        flow->refinish();
        flow->setBPDim(ZuLength::autoLength());
    } else {
        flow->refinish();
    }
    if (m_footnotes)
        column->appendChild(m_footnotes); // the footnote reference area stays the column's last child
    // Set in its column, the rest of a side note may stand elsewhere than the cut placed it (one whose side faces the
    // column before keeps to its own, where the piece it came from stood at its offset in the margin): the lines
    // carried with it are laid out again beside it.
    // So may a note in a box of columns that the piece carries, placed while the piece stood in the column before:
    // it is placed again where the piece stands now.
    const std::vector<NoteStand> carriedNotes = carriedNoteStands(*piece);
    std::vector<NoteStand> nestedNotes;
    collectNestedNoteStands(*piece, false, nestedNotes);
    if (m_multi)
        m_multi->repositionColumns();
    for (const NoteStand& stand : nestedNotes)
        Floater(stand.note).relocateRelativeFloat();
    const bool notesMoved =
        piece->getFirstChildNormalArea() && (anyNoteMoved(carriedNotes) || anyNoteMoved(nestedNotes));
    if ((column->relocateFloatReferenceArea(nullptr) || notesMoved) && m_context)
        m_context->reserveReflow(piece.get(), false);

    if (flow->getFirstChildNormalArea())
        m_emptyPrevious = false;
    else if (m_context && m_context->hasReservedReflow() && piece->getFirstChildNormalArea())
        m_emptyPrevious = true;
    else
        m_emptyPrevious = !zu_cast<Area>(piece->getFirstChild());
    const float pieceAmount = piece->getContentAmount().value;
    if (m_beyond && madeNoProgress(*flow, pieceAmount))
        m_emptyPrevious = true;
    m_previousPieceAmount = pieceAmount;

    if (!nextColumn)
        return Pass::Done;
    // The column's footnotes stay with it and close with it: the page is handed out with them as they stand.
    finishIfOpen(m_footnotes);
    if (column->isFinished()) {
        column->refinish();
        piece->finish();
        nextColumn->refinish();
    } else {
        column->finish();
        nextColumn->begin();
    }
    nextColumn->afterRelocateFloatReferenceArea(false);
    placeOutOfLineAreas(piece.get());

    ++m_count;
    if (m_context && m_context->m_lastFootnoteColumn != 0 && m_context->m_lastFootnoteNumberArea &&
        m_context->m_lastFootnoteNumberArea->isDescendantOrSelfOf(piece.get()))
        ++m_context->m_lastFootnoteColumn;

    return continueWith(piece.get(), nextColumn.get()) ? Pass::Next : Pass::Done;
}

// When the flow found no break: a balanced first column is tried once more unbalanced, and a column whose
// footnotes or pending floats must move on is cut after all its content.
FlowReferenceArea* ColumnSplitter::retryOrEndPiece()
{
    ColumnReferenceArea* column = m_column.get();
    FlowReferenceArea* flow = m_flow.get();
    if (m_balance && m_number == 1) {
        column->setBPDim(ZuLength::autoLength());
        m_balance = false;
        const FlowSplitOptions options{.force = m_options.force,
                                       .forceSplit = m_forceSplit,
                                       .rawContentTest = m_options.rawContentTest,
                                       .cutSideFloatsAtEnd = m_options.cutSideFloatsAtEnd};
        if (FlowReferenceArea* piece = flow->splitFlowReferenceArea(m_fo, options, m_passKeep))
            return piece;
    }
    finishIfOpen(m_footnotes);
    const bool endFootnotes =
        m_outsideColumnFootnotes && m_number < m_columnCount && (m_balance || m_options.forceSplit);
    const bool endFloats = !endFootnotes && m_context && !m_context->getReservedReflow() &&
                           (m_options.force || m_options.forceSplit) && column->hasPendingFloatReferenceArea();
    if (!endFootnotes && !endFloats)
        return nullptr;
    FlowReferenceArea* piece = flow->splitAtEndOfArea();
    if (piece)
        piece->setBPDim(0.0f);
    return piece;
}

// The footnotes and before floats of a page's main flow follow the break. While some of them wait for a later
// column or page, none is moved here; the flows still give up the room of those that stand, among them the waiting
// column footnotes that the split took along into the next column, where they stand now.
void ColumnSplitter::placeOutOfLineAreas(FlowReferenceArea* piece)
{
    FlowReferenceArea* flow = m_flow.get();
    auto* sequence = zu_cast<FOPageSequence>(m_self.getGeneratedByNode());
    if (!m_normalFlow || !sequence || !flow->isA(NormalFlowReferenceArea::s_typeID) ||
        !piece->isA(NormalFlowReferenceArea::s_typeID))
        return;
    if (!sequence->hasUnlocatedOutOfLineAreas(flow) && childNamed(&m_self, name::FootnoteRef))
        sequence->relocateOutOfLineAreas(flow);
    sequence->intrudeOutOfLineAreas(flow);
    sequence->intrudeOutOfLineAreas(piece);
}

// Whether the next pass fills the new piece.
bool ColumnSplitter::continueWith(FlowReferenceArea* piece, ColumnReferenceArea* nextColumn)
{
    m_column = nextColumn;
    m_flow = piece;
    if (piece->isA(NormalFlowReferenceArea::s_typeID) && childNamed(piece, name::RelativeFloat) && m_sequence &&
        m_sequence->isNeededReflowColumn(piece)) {
        piece->setReflowColumnPending(false);
        return false;
    }
    if (m_fo && m_fo->hasFlag(FOFlag::BreakingBeforeAnchor)) {
        if (!piece->getBreakCondition().isAuto())
            return false;
        if (m_number < m_columnCount && m_context && m_context->getReservedReflow() == piece &&
            m_fo->getComputedProperty(fp::break_before).getNameValue() == name::page)
            m_context->clearReservedReflow();
    }
    return true;
}

int ColumnSplitter::end(bool done)
{
    if (done)
        finishCurrent();
    // The floats carried on whole run past the room of the page they wait on until their own page cuts them.
    if (m_carriedWhole)
        m_flow->clearFlag(AreaFlag::Overflowed);
    if (m_afterSpaceSuppressed) {
        QmSpace space = m_viewport->getSpace(QmSide_after);
        space.suppressed = false;
        m_viewport->setBlockSpace(QmSide_after, space);
    }
    return m_count;
}

// ----- The room that floats take at the before edge of the following columns.

ZuLength ColumnReferenceArea::getNextBeforeFloatOffset() const
{
    auto* multi = zu_cast<MultiColumnReferenceArea>(getParentArea());
    if (!multi || !multi->hasAbsoluteFloatArea(nullptr))
        return 0.0f;
    const int number = getColumnNumber(), count = getColumnCount();
    if (number >= count)
        return 0.0f;
    const QmCompoundRect shape = multi->getFlowIntrusionRect(nullptr);
    const QmSideEnum before = absoluteSide(getWritingMode(), QmSide_before);
    float total = 0.0f;
    for (const ZuAreaRect& place : multi->getFollowingColumnPlaces(this)) {
        QmCompoundRect part = shape;
        part.intersectRect(place, ZuLength::tolerance());
        const ZuAreaRect o = part.getOuterRect();
        if (!isNumber(total))
            continue;
        // The distance from the column's before edge to where the floats leave room.
        total += insetOnSide(place, o, before);
    }
    return total;
}

// ----- The entry points.

int ColumnReferenceArea::splitColumn(FObject* fo, const FlowSplitOptions& options, KeepStrength keep)
{
    return ColumnSplitter(*this, fo, options, keep).run();
}

int MultiColumnReferenceArea::rebalanceColumns(ColumnReferenceArea* column)
{
    ColumnReferenceArea* first = column ? column : getFirstColumn();
    if (!first)
        return 1;
    first->unsplitArea();
    return first->splitColumn(nullptr, FlowSplitOptions{.force = true, .balance = true}, KeepStrength::Always);
}

} // namespace GyrEngine
