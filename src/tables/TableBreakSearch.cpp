// Where a table breaks at a page or column end: whether it can break at all, and the row before which it breaks
// (or the continuation of a row cut there). The rows are weighed by the keeps between them (keep-together of the
// table, of its rows and row groups, keep-with-previous and keep-with-next of rows) and by the widow and orphan
// rules of body rows; a row that the break falls inside is cut when its cells allow it.
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableImpl.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::isNumber;
using ZuCommonNS::zu_cast;

namespace {

using Item = ProgressItem::ItemType;

// The strongest keep that a row rule (widows, orphans) gives a break.
constexpr std::int32_t s_rowRuleKeep = KeepStrength::Forbidden;
// Balancing leaves a break alone that fills its column but for this much, and a tenth of the room.
constexpr float s_balanceSlack = 1.0f;

float tolerance()
{
    return float(ZuLength::tolerance());
}

float lengthOf(const ZuValue& value)
{
    return float(ZuLength(value));
}

bool isTableRowFO(const FObject* fo)
{
    return fo && fo->getFOName() == name::table_row;
}

// The object whose keeps a row answers: its row, or for cells placed directly in a row group, the group.
FObject* keepOwnerOfRow(const TableRowArea& row)
{
    FObject* fo = row.getGeneratedByNode();
    if (!fo || isTableRowFO(fo))
        return fo;
    return fo->getParentFO();
}

// How strongly the table holds together at this break.
KeepStrength getKeepTogetherStrengthOfTable(const TableArea& table)
{
    if (table.isUnbreakable())
        return KeepStrength::Always;
    const FObject* fo = table.getGeneratedByNode();
    if (!fo)
        return KeepStrength();
    const KeepStrength strength =
        KeepCondition(fo->getComputedProperty(fp::keep_together, &table)).atBlockBreakIn(table);
    if (strength.isAuto())
        return strength;
    const float limit = lengthOf(fo->getComputedProperty(fp::keep_together_limit, &table));
    if (isNumber(limit) && float(table.getAmountLimit(nullptr)) > limit)
        return KeepStrength();
    return strength;
}

// How strongly a row holds together at this break.
KeepStrength getKeepTogetherStrengthOfTableRow(const TableRowArea& row)
{
    if (row.isUnbreakable())
        return KeepStrength::Always;
    const FObject* owner = keepOwnerOfRow(row);
    if (!owner)
        return KeepStrength();
    const KeepStrength strength =
        KeepCondition(owner->getComputedProperty(fp::keep_together, &row)).atBlockBreakIn(row);
    if (strength.isAuto())
        return strength;
    const float room = float(row.getAmountLimit(nullptr));
    float limit = lengthOf(owner->getComputedProperty(fp::keep_together_limit, &row));
    if (!isNumber(limit)) {
        if (owner->hasExplicitProperty(fp::keep_together))
            return strength;
        const Area* table = row.getTableArea();
        limit = table ? lengthOf(table->getTrait(fp::keep_together_limit)) - float(row.getRowOffset().value) : NAN;
        if (!isNumber(limit))
            return strength;
    }
    return room > limit ? KeepStrength() : strength;
}

// Fewer body rows than the row's widows rule asks for follow a break before it.
bool checkWidows(const TableRowArea& row)
{
    int needed = row.getTrait(fp::table_row_widows).getIntegerValue();
    if (needed == 0)
        return false;
    for (const Area* area = &row; area && needed > 0; area = area->getNextSiblingArea()) {
        const auto* following = zu_cast<TableRowArea>(const_cast<Area*>(area));
        if (!following || !following->isTableBody())
            break;
        --needed;
    }
    return needed > 0;
}

// Fewer body rows than the row's orphans rule asks for stand before a break before it.
bool checkOrphans(const TableRowArea& row)
{
    int needed = row.getTrait(fp::table_row_orphans).getIntegerValue();
    if (needed <= 1)
        return false;
    for (const Area* area = row.getPreviousSiblingArea(); area && needed > 0; area = area->getPreviousSiblingArea()) {
        const auto* previous = zu_cast<TableRowArea>(const_cast<Area*>(area));
        if (!previous || !previous->isTableBody())
            break;
        --needed;
    }
    return needed > 0;
}

// The keep between the table and what precedes it in its flow: at the first open edge of the chain that leads
// into the table's viewport.
KeepStrength entryKeep(const TableArea& table)
{
    const auto* viewport = zu_cast<TableViewportArea>(table.getParentArea());
    if (!viewport)
        return KeepStrength::Always;
    BlockProgressItem item(viewport, Item::Open);
    while (!item.isNone() && item.getType() == Item::Open)
        item.previousItem();
    if (item.isNone())
        return KeepStrength::Always;
    return item.getNextItem().getKeepStrengthWithPrevious(nullptr);
}

// The keep-together of the group or table that holds both `row` and `previous`; auto when none holds both.
KeepStrength commonOwnerKeep(const TableArea& table, const TableRowArea& row, const TableRowArea& previous)
{
    FObject* rowFO = row.getGeneratedByNode();
    FObject* own = isTableRowFO(rowFO) ? rowFO->getParentFO() : rowFO;
    const FObject* other = previous.getGeneratedByNode();
    if (!own || !other)
        return KeepStrength();
    const FObject* otherParent = other->getParentFO();
    FObject* owner = nullptr;
    if (other == own || otherParent == own)
        owner = own;
    else if (otherParent && otherParent->getParentFO() == own->getParentFO())
        owner = own->getParentFO();
    if (!owner)
        return KeepStrength();

    const KeepStrength strength =
        KeepCondition(owner->getComputedProperty(fp::keep_together, &row)).atBlockBreakIn(row);
    if (strength.isAuto())
        return strength;
    QmLengthRange headerFooter = table.getTableFooterHeight();
    headerFooter += table.getTableHeaderHeight();
    headerFooter.normalize();
    const float repeated = float(headerFooter.value);
    float limit = lengthOf(owner->getComputedProperty(fp::keep_together_limit, &row));
    if (!isNumber(limit)) {
        if (owner->hasExplicitProperty(fp::keep_together))
            return strength;
        limit = lengthOf(table.getTrait(fp::keep_together_limit)) - repeated;
        if (!isNumber(limit))
            return strength;
    }
    return limit < float(table.getAmountLimit(nullptr)) - repeated ? KeepStrength() : strength;
}

// A keep-with-previous or keep-with-next folded into a strength at a row break.
KeepStrength foldRowKeep(KeepStrength strength, const ZuValue& keep, const TableRowArea& row)
{
    return std::max(strength, KeepCondition(keep).atBlockBreakIn(row));
}

// How strongly `row` is bound to the row before it: a break before `row` is allowed when the answer is within the
// caller's limit.
KeepStrength getKeepStrengthWithPreviousRow(TableRowArea& row, bool omitHeader, bool omitFooter)
{
    const auto* table = zu_cast<TableArea>(row.getTableArea());
    if (!table)
        return KeepStrength::Always;
    // Header rows are candidates only when the header is left out at the break, footer rows only in a finished
    // piece whose footer is left out.
    const bool candidate = row.isTableBody() || (row.isTableHeader() && omitHeader) ||
                           (row.isTableFooter() && omitFooter && table->isFinished());
    if (!candidate)
        return KeepStrength::Always;

    auto* previous = zu_cast<TableRowArea>(row.getPreviousSiblingArea());
    if (!previous)
        return KeepStrength::Always;
    if (!previous->isTableBody()) {
        if (!omitHeader)
            return KeepStrength::Always;
        while (previous->isTableFooter()) {
            previous = zu_cast<TableRowArea>(previous->getPreviousSiblingArea());
            if (!previous)
                return KeepStrength::Always;
        }
    }

    if (!row.checkTableRowBreakable(nullptr, true, entryKeep(*table), false, false))
        return KeepStrength::Always;
    KeepStrength strength = commonOwnerKeep(*table, row, *previous);
    const FObject* rowFO = row.getGeneratedByNode();
    if (!isTableRowFO(rowFO))
        return strength;
    strength = foldRowKeep(strength, rowFO->getComputedProperty(fp::keep_with_previous, &row), row);
    if (strength == KeepStrength::Always)
        return strength;
    const FObject* previousFO = previous->getGeneratedByNode();
    if (isTableRowFO(previousFO))
        strength = foldRowKeep(strength, previousFO->getComputedProperty(fp::keep_with_next, previous), row);
    if (!row.checkTableRowBreakable(nullptr, true, strength, false, false))
        return KeepStrength::Always;
    if (checkOrphans(row) || checkWidows(row))
        return s_rowRuleKeep;
    return strength;
}

// The break value that stands between two rows: break-after of the row before, break-before of the row after.
BreakCondition breakBetweenRows(const FObject* next)
{
    const FObject* before = next->getPreviousSiblingFO();
    if (!before) {
        const FObject* group = next->getParentFO();
        const FObject* previousGroup = group ? group->getPreviousSiblingFO() : nullptr;
        const FObject* last =
            previousGroup && previousGroup->getFOName() == name::table_body ? previousGroup->getLastChildFO() : nullptr;
        before = isTableRowFO(last) ? last : nullptr;
    }
    const BreakCondition after =
        before ? BreakCondition(before->getComputedProperty(fp::break_after)) : BreakCondition();
    const BreakCondition beforeNext(next->getComputedProperty(fp::break_before));
    if (beforeNext.isAuto())
        return after;
    if (after.isAuto() || after.value == name::column || beforeNext.value == name::even_page ||
        beforeNext.value == name::odd_page)
        return beforeNext;
    return after;
}

template <typename T> T* ancestorOf(const Area* area)
{
    for (Area* a = area ? area->getParentArea() : nullptr; a; a = a->getParentArea())
        if (auto* found = zu_cast<T>(a))
            return found;
    return nullptr;
}

// Header and footer rows stand before the body while the piece is searched.
bool hasBodyRowBefore(const TableRowArea& row)
{
    for (auto* previous = zu_cast<TableRowArea>(row.getPreviousSiblingArea()); previous;
         previous = zu_cast<TableRowArea>(previous->getPreviousSiblingArea()))
        if (previous->isTableBody())
            return true;
    return false;
}

bool isLastRowArea(const TableRowArea& row)
{
    return !zu_cast<TableRowArea>(row.getNextSiblingArea());
}

// The search for one break: its set-up, the walk over the rows and what it answers after the walk.
class TableBreakSearch
{
public:
    TableBreakSearch(TableArea& table, FObject* nextFO, BreakCondition& bc, bool mustBreakInside, bool balancing,
                     KeepStrength keep)
        : m_table(table), m_tableFO(table.getGeneratedByNode()), m_nextFO(nextFO), m_bc(bc),
          m_mustBreakInside(mustBreakInside), m_balancing(balancing), m_keep(keep)
    {
    }

    TableRowArea* run()
    {
        if (!m_tableFO)
            return nullptr;
        if (!readPendingBreak())
            return nullptr;
        if (!m_forced && getKeepTogetherStrengthOfTable(m_table) == KeepStrength::Always &&
            !(mayGiveWay() && !m_table.isUnbreakable()))
            return nullNoting();
        TableRowArea* answer = nullptr;
        if (setUp(answer))
            return answer;
        for (;;) {
            if (!fitTest())
                return nullNoting();
            prepareWalk();
            const Walk walk = walkRows(answer);
            if (walk == Walk::Answered)
                return answer;
            if (walk == Walk::Restart)
                continue;
            return afterWalk();
        }
    }

private:
    enum class Walk
    {
        Ended,
        Answered,
        Restart,
    };

    // No break here; a break value that stands between the rows is handed back to be honoured later.
    TableRowArea* nullNoting()
    {
        if (m_report)
            m_bc = m_pending;
        return nullptr;
    }

    // Phases one and two: a break value between the rows around the break, or a forced break inside the last
    // cell. False when the search ends here with nothing.
    bool readPendingBreak()
    {
        const FObject* group = isTableRowFO(m_nextFO) ? m_nextFO->getParentFO() : nullptr;
        if (group && group->getParentFO() == m_tableFO) {
            if (m_table.isFinished())
                return true;
            m_pending = breakBetweenRows(m_nextFO);
            if (m_pending.isAuto())
                return true;
            const TableRowArea* last = m_table.getLastTableRowArea();
            if (!last || !last->isTableBody())
                return false;
            m_report = true;
            return true;
        }
        const TableRowArea* last = m_table.getLastTableRowArea();
        const auto* cell = m_nextFO && last ? zu_cast<TableCellArea>(last->getLastChildArea()) : nullptr;
        if (cell && !cell->isFinished()) {
            const BreakCondition inside = BlockProgressItem(cell, Item::Close).getBreakConditionWithNextFO(m_nextFO);
            if (!inside.isAuto()) {
                m_pending = inside;
                m_forced = true;
            }
        }
        return true;
    }

    // Phase four up to the fit test. True when the search answers already (in `answer`).
    bool setUp(TableRowArea*& answer)
    {
        m_omitHeader = m_tableFO->isTableOmitHeaderAtBreak(&m_table);
        m_omitFooter = m_tableFO->isTableOmitFooterAtBreak(&m_table, m_pending) && m_table.getTableFooterRowArea();

        m_limit = float(m_table.getAmountLimit(nullptr));
        if (m_limit <= tolerance() && m_keep != KeepStrength::Always) {
            answer = nullptr;
            return true;
        }
        if (m_omitFooter) {
            if (!m_table.isBodyFooterOrdered() && m_table.isFinished()) {
                m_table.sortRowAreas(true, false);
            } else if (!m_forced && m_table.hasFlag(AreaFlag::HasPrevious) && !m_table.isFinished() &&
                       float(m_table.getTableFooterHeight().value) > m_limit) {
                answer = nullNoting();
                return true;
            }
        }
        if (!currentAreaInHeaderOrFooter()) {
            TableImpl* impl = m_tableFO->getTableImpl();
            if (impl && impl->isRetrieveTableMarker()) {
                m_table.setReformattedForBreak(true);
                impl->reformatTableHeaderFooter(m_tableFO, &m_table);
            }
            m_table.sortRowAreas(!m_balancing && m_omitFooter, false);
        }
        m_content = m_table.getContentAmount();
        return false;
    }

    // Keeps give way only to a caller that must break, in a table that nothing stands before in its flow piece:
    // moving the table on cannot meet them there either.
    bool mayGiveWay() const
    {
        if (m_keep != KeepStrength::Always)
            return false;
        const Area* viewport = m_table.getParentArea();
        return viewport && !viewport->getPreviousSiblingNormalArea();
    }

    // Whether the area being filled lies in a header or footer row of this piece: those are not re-ordered under
    // its feet.
    bool currentAreaInHeaderOrFooter() const
    {
        const FContext* context = m_table.getFContext();
        for (Area* area = context ? context->m_currentArea.get() : nullptr; area; area = area->getParentArea()) {
            if (area == &m_table)
                return false;
            if (const auto* row = zu_cast<TableRowArea>(area); row && row->getParentArea() == &m_table)
                return row->isTableHeader() || row->isTableFooter();
        }
        return false;
    }

    // The table fits in the room: no break unless one is asked for inside it.
    bool fitTest()
    {
        const bool fits = m_limit >= float(m_content.value);
        if (!m_mustBreakInside && !m_forced && fits)
            return false;
        m_splitLast = m_mustBreakInside && !m_forced && m_table.isFinished() && fits;
        return true;
    }

    void prepareWalk()
    {
        findBalanceTarget();
        m_balanceInForce = m_balancing && m_firstColumn;
        m_anchor = nullptr;
        if (auto* flow = ancestorOf<FlowReferenceArea>(&m_table))
            m_anchor = flow->findFootnoteKeepAnchorOnNextColumnOrPage();
        m_start = m_table.getFirstTableRowArea();
        // The mark of a piece that ran over its room holds for that room: a piece that footnotes gone on, or a new
        // column or page, have given more is weighed from its first row again.
        if (m_table.hasFlag(AreaFlag::Overflowed) && m_limit > float(m_table.getOverflowedRoom()) + tolerance())
            m_table.setFlag(AreaFlag::Overflowed, false);
        if (m_table.hasFlag(AreaFlag::Overflowed) && !m_table.isFinished()) {
            // An overflowing piece that goes on breaks as late as it may, though never before a row that stands
            // nowhere yet (a row after one whose extent is open): the rows before it are weighed, and cut.
            m_start = m_table.getLastTableRowArea();
            while (m_start &&
                   (getKeepStrengthWithPreviousRow(*m_start, m_omitHeader, m_omitFooter) > KeepStrength::Breakable ||
                    std::isnan(float(m_start->getRowOffset().value)))) {
                auto* previous = zu_cast<TableRowArea>(m_start->getPreviousSiblingArea());
                if (!previous)
                    break;
                m_start = previous;
            }
        }
        // Weighed again as the walk starts again: footnotes and floats that went on have given the room back.
        m_filled = m_table.isFilledByHeaderAndFooter();
        m_threshold = m_keep;
        m_best = nullptr;
        m_overflowForced = false;
        m_cutAwaitsRowEnd = false;
        m_cutHeld = false;
        m_weakest = nullptr;
        m_weakestKeep = KeepStrength::Always;
    }

    // The height that balancing aims the first column at, and whether this piece stands in a first column.
    void findBalanceTarget()
    {
        m_target = NAN;
        // Read only while balancing: the walk up to the column crosses every level the table is nested in.
        m_firstColumn = false;
        if (!m_balancing)
            return;
        m_firstColumn = m_table.getColumnNumber() == 1;
        const auto* viewport = zu_cast<TableViewportArea>(m_table.getParentArea());
        auto* flow = viewport ? zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea()) : nullptr;
        Area* column = flow ? flow->getParentArea() : nullptr;
        Area* holder = column ? column->getParentArea() : nullptr;
        if (!holder)
            return;
        // A table inside blocks of the flow stands as far down as those blocks put it.
        float viewportBefore = 0.0f;
        for (const Area* a = viewport; a && a != flow; a = a->getParentArea())
            viewportBefore += float(a->getPosition(QmSide(QmSide_before)));
        if (holder->getAreaName() == name::MainRef) {
            m_target = tolerance() + float(holder->getBPDimRange().value) -
                       float(column->getPosition(QmSide(QmSide_before))) - viewportBefore;
        } else if (holder->getAreaName() == name::MultiColumnRef) {
            if (column->hasFlag(AreaFlag::FixedBPDim)) {
                m_firstColumn = false;
                return;
            }
            const Area* multi = flow->getMultiColumnBlockViewportArea();
            const Area* outer = multi ? ancestorOf<FlowReferenceArea>(multi) : nullptr;
            if (!outer)
                return;
            m_target = tolerance() + float(outer->getBPDimRange().value) -
                       float(multi->getPosition(QmSide(QmSide_before))) - viewportBefore;
        } else {
            return;
        }
        if (auto* columnArea = zu_cast<ColumnReferenceArea>(column)) {
            // The after-floats of the column take their room from the column's open extent.
            const QmLengthRange range = columnArea->getStoredBPDimRange();
            columnArea->setBPDim(ZuLength::autoLength());
            const float afterFloats = float(columnArea->getAfterAbsoluteFloatOffset(nullptr));
            columnArea->setBPDimRange(range);
            if (afterFloats > 0.0f)
                m_target -= afterFloats;
        }
    }

    bool isCssTable() const { return m_tableFO->isCSS(); }

    // Phase five: the rows from the start on, each a candidate to break before, and the row splits.
    Walk walkRows(TableRowArea*& answer)
    {
        for (TableRowArea* row = m_start; row; row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
            const QmLengthRange offset = row->getRowOffset();
            if (!m_balancing && isCssTable())
                m_limit = float(m_table.getAmountLimit(row));
            if (relocatedOutOfLine(row))
                return Walk::Restart;

            if (float(offset.minimum) != 0.0f) {
                Walk outcome = Walk::Ended;
                const bool goOn = float(offset.value) <= m_limit ? weighWithinRoom(*row, offset, answer, outcome)
                                                                 : weighBeyondRoom(*row, offset, answer, outcome);
                if (!goOn)
                    return outcome;
            }
            if (trySplitRows(*row, offset, answer))
                return Walk::Answered;
        }
        return Walk::Ended;
    }

    // Footnotes and floats anchored from the row move on to the next page; with more room now, the search starts
    // again at its fit test.
    bool relocatedOutOfLine(TableRowArea* row)
    {
        if (ancestorOf<RelativeFloatArea>(&m_table))
            return false;
        auto* normalFlow = ancestorOf<NormalFlowReferenceArea>(row);
        const FObject* sequenceFO = m_tableFO->getFOPageSequence();
        auto* sequence = sequenceFO ? zu_cast<FOPageSequence>(const_cast<FObject*>(sequenceFO)) : nullptr;
        if (!normalFlow || !sequence || !sequence->relocateOutOfLineAreas(normalFlow, row, false, m_balancing, false))
            return false;
        const float previous = m_limit;
        m_limit = float(m_table.getAmountLimit(nullptr));
        if (!(m_limit > previous))
            return false;
        // A walk that the overflow mark started late starts again: the room it was marked for has grown.
        if (m_start != m_table.getFirstTableRowArea())
            return true;
        if (m_anchor)
            return false;
        m_anchor = normalFlow->findFootnoteKeepAnchorOnNextColumnOrPage();
        return !m_anchor;
    }

    // The keep of a row with the row before it. Below a header and footer that fill a fresh page, which the
    // pieces going on do not repeat, the first body row may be broken before: breaking there moves the body on to
    // where it has room.
    KeepStrength keepWithPreviousRow(TableRowArea& row) const
    {
        if (m_filled && row.isTableBody() && !hasBodyRowBefore(row))
            return KeepStrength();
        return getKeepStrengthWithPreviousRow(row, m_omitHeader, m_omitFooter);
    }

    void takeBest(TableRowArea* row, KeepStrength strength, const QmLengthRange& offset)
    {
        m_best = row;
        m_threshold = strength;
        m_bestOffset = offset;
    }

    // A row that starts within the room. False when the walk ends (the outcome says how).
    bool weighWithinRoom(TableRowArea& row, const QmLengthRange& offset, TableRowArea*& answer, Walk& outcome)
    {
        const KeepStrength strength = keepWithPreviousRow(row);
        if (strength >= s_rowRuleKeep) {
            if (strength == s_rowRuleKeep && !m_table.isFinished() && row.isTableBody() && checkWidows(row)) {
                // Too few rows follow yet: the break waits until more are laid out.
                m_bc = BreakCondition(name::no_split);
                answer = nullptr;
                outcome = Walk::Answered;
                return false;
            }
            // A caller that must break gives way to the row rules last: the first row they rule out that does not
            // end within the room is broken before, rather than left hanging past the room's end.
            if (strength == s_rowRuleKeep && m_keep == KeepStrength::Always && !m_best && !endsWithinRoom(row)) {
                takeBest(&row, strength, offset);
                m_overflowForced = true;
            }
            noteKept(row, strength);
            return true;
        }
        if (strength > m_threshold) {
            noteKept(row, strength);
            return true;
        }
        if (m_anchor && m_best && !m_anchor->isPrecedingOf(m_best) && m_anchor->isPrecedingOf(&row)) {
            answer = m_best;
            outcome = Walk::Answered;
            return false;
        }
        if (float(offset.optimum) > m_limit && m_best) {
            // Of the two, the break that strays less from the room: the earlier one stretched or this one shrunk.
            answer = m_bestOffset.getDeviation(m_limit) > -offset.getDeviation(m_limit) ? &row : m_best;
            outcome = Walk::Answered;
            return false;
        }
        takeBest(&row, strength, offset);
        return true;
    }

    // The weakest kept row within the room, the later of equals: where keeps that cannot be met give way. A break
    // before a row that no body row precedes in this piece would only move the whole table on, to meet the same
    // keeps on the next page: no such row gives way.
    void noteKept(TableRowArea& row, KeepStrength strength)
    {
        if (strength <= m_weakestKeep && hasBodyRowBefore(row)) {
            m_weakest = &row;
            m_weakestKeep = strength;
        }
    }

    // Nothing may break within the room, and the keeps give way: at the weakest kept row.
    TableRowArea* givenWay() const { return !m_best && m_weakest && mayGiveWay() ? m_weakest : nullptr; }

    bool endsWithinRoom(const TableRowArea& row) const
    {
        const auto* next = isLastRowArea(row) ? nullptr : zu_cast<TableRowArea>(row.getNextSiblingArea());
        return float(next ? next->getRowOffset().optimum : m_content.optimum) <= m_limit;
    }

    // A row that starts beyond the room. False when the walk ends (the outcome says how).
    bool weighBeyondRoom(TableRowArea& row, const QmLengthRange& offset, TableRowArea*& answer, Walk& outcome)
    {
        if (!m_balanceInForce) {
            if (TableRowArea* chosen = m_best ? m_best : givenWay()) {
                answer = chosen;
                outcome = Walk::Answered;
                return false;
            }
            if (m_keep != KeepStrength::Always)
                return true;
            const KeepStrength strength = keepWithPreviousRow(row);
            if (strength != KeepStrength::Always) {
                takeBest(&row, strength, offset);
                m_overflowForced = true;
            }
            return true;
        }
        if (m_best && float(m_bestOffset.optimum) > m_limit - stretchSlack()) {
            outcome = Walk::Ended;
            return false;
        }
        const KeepStrength strength = keepWithPreviousRow(row);
        if (strength <= KeepStrength::Breakable && strength <= m_threshold &&
            (std::isnan(m_target) || float(offset.optimum) <= m_target))
            takeBest(&row, strength, offset);
        return true;
    }

    // Half of how far the best row has moved since it was recorded, and a point more.
    float stretchSlack() const
    {
        return 0.5f * (float(m_best->getRowOffset().optimum) - float(m_bestOffset.optimum)) + s_balanceSlack;
    }

    // A row the room ends inside is cut when it can be; the rows before it back to the best candidate are tried
    // too. True when the search answers (in `answer`).
    bool trySplitRows(TableRowArea& row, const QmLengthRange& offset, TableRowArea*& answer)
    {
        const bool last = isLastRowArea(row);
        if (!((m_splitLast && last) || float(offset.optimum) < m_limit || m_threshold == KeepStrength::Always))
            return false;
        auto* next = last ? nullptr : zu_cast<TableRowArea>(row.getNextSiblingArea());
        const float nextStart = float(next ? next->getRowOffset().optimum : m_content.optimum);
        if (!m_balancing && isCssTable())
            m_limit = float(m_table.getAmountLimit(next));
        if (!(last && m_splitLast) && nextStart <= m_limit)
            return false;

        for (TableRowArea* candidate = &row; candidate;
             candidate = zu_cast<TableRowArea>(candidate->getPreviousSiblingArea())) {
            if (isSplittable(*candidate)) {
                if (!candidate->isFinished() && inSpreadRegion()) {
                    m_table.setBreakCondition(BreakCondition(name::no_split));
                    answer = nullptr;
                    return true;
                }
                FObject* resume = candidate == &row && last ? m_nextFO : nullptr;
                if (TableRowArea* continuation = candidate->splitTableRowArea(resume, m_threshold, true, m_balancing)) {
                    answer = continuation;
                    return true;
                }
                if (candidate->getNextContinued()) {
                    answer = nullptr;
                    return true;
                }
                if (cutsHeldForRelayout())
                    m_cutHeld = true;
                // A row still being laid out is cut only in the cell being laid out. When that one fits, the cell
                // that runs past the room is an earlier one, left to the cut of the finished row.
                if (candidate == &row && last && !row.isFinished())
                    m_cutAwaitsRowEnd = true;
            }
            if (candidate == m_best || (!m_best && m_table.hasFlag(AreaFlag::Overflowed)))
                break;
        }
        // A row that nothing before it can take the break for is cut, its keep-together giving way, rather than
        // run past the end of the room.
        if (!m_best && !m_weakest && mayGiveWay() && isOfSplittableKind(row)) {
            answer = row.splitTableRowAreaAgainstKeeps(last ? m_nextFO : nullptr, m_balancing);
            return answer != nullptr;
        }
        return false;
    }

    // A re-layout reserved from before the table, or from inside it, holds the flow splits that would cut its rows:
    // it lays them out again. A row that could not be cut meanwhile tells nothing of the room.
    bool cutsHeldForRelayout() const
    {
        const FContext* context = m_table.getFContext();
        const Area* reserved = context && !context->refusesReflow() ? context->getReservedReflow() : nullptr;
        return reserved && (reserved->isPrecedingOf(&m_table) || reserved->isDescendantOf(&m_table));
    }

    bool isOfSplittableKind(const TableRowArea& row) const
    {
        return row.isTableBody() || (row.isTableHeader() && m_omitHeader) || (row.isTableFooter() && m_omitFooter);
    }

    bool isSplittable(const TableRowArea& row) const
    {
        if (!isOfSplittableKind(row))
            return false;
        const KeepStrength strength = getKeepTogetherStrengthOfTableRow(row);
        return strength != KeepStrength::Always && strength <= m_threshold;
    }

    bool inSpreadRegion() const
    {
        const FObject* region = m_table.getFORegion();
        return region && zu_cast<KZNOSpreadRegion>(const_cast<FObject*>(region));
    }

    // Phase six: a forced break, an overflow, and the check of a balanced break.
    TableRowArea* afterWalk()
    {
        if (!m_best && m_report)
            return nullNoting();
        if (m_forced) {
            if (TableRowArea* last = m_table.getLastTableRowArea()) {
                const bool hadContinuation = last->getNextContinued() != nullptr;
                if (TableRowArea* continuation =
                        last->splitTableRowArea(m_nextFO, KeepStrength(KeepStrength::Always), false, m_balancing)) {
                    if (const auto* cell = zu_cast<TableCellArea>(continuation->getLastChildArea()))
                        m_bc = cell->getBreakCondition();
                    return continuation;
                }
                if (hadContinuation)
                    return nullptr;
            }
        }
        if (TableRowArea* chosen = givenWay())
            return chosen;
        // A row whose cut waits for its end does not mark the piece: marked, it would break as late as it may,
        // after the rows that follow, and the row would stand whole below the room.
        if (!m_cutHeld && (m_overflowForced || (!m_best && !m_cutAwaitsRowEnd && float(m_content.value) > m_limit))) {
            const bool balanced = m_balancing && (std::isnan(m_target) || float(m_content.minimum) <= m_target);
            if (!balanced) {
                if (m_keep != KeepStrength::Always)
                    return nullptr;
                m_table.setFlag(AreaFlag::Overflowed);
                m_table.setOverflowedRoom(m_limit);
            }
        }
        if (!m_best)
            return nullptr;
        if (!m_balanceInForce || std::isnan(m_target) || m_target <= float(m_content.value))
            return m_best;
        float slack = stretchSlack();
        if (!std::isnan(slack))
            slack += 0.1f * m_limit;
        if (m_limit - slack >= float(m_bestOffset.optimum))
            return m_mustBreakInside ? m_best : nullptr;
        return m_best;
    }

    TableArea& m_table;
    FObject* m_tableFO;
    FObject* m_nextFO;
    BreakCondition& m_bc;
    bool m_mustBreakInside;
    bool m_balancing;
    KeepStrength m_keep;

    // The break value in force, whether it is to be handed back, and whether it forces a break.
    BreakCondition m_pending;
    bool m_report = false;
    bool m_forced = false;
    bool m_omitHeader = false;
    bool m_omitFooter = false;
    // The header and footer rows alone fill this piece on a fresh page.
    bool m_filled = false;
    float m_limit = 0.0f;
    QmLengthRange m_content;
    bool m_splitLast = false;
    float m_target = NAN;
    bool m_firstColumn = false;
    bool m_balanceInForce = false;
    Area* m_anchor = nullptr;
    TableRowArea* m_start = nullptr;
    // The best row so far, the keep it was taken under and its offset when it was taken.
    TableRowArea* m_best = nullptr;
    KeepStrength m_threshold;
    QmLengthRange m_bestOffset;
    bool m_overflowForced = false;
    // The last row, still being laid out, runs past the room in a cell that only its end may cut.
    bool m_cutAwaitsRowEnd = false;
    // A row could not be cut while a re-layout reserved around the table held the cut.
    bool m_cutHeld = false;
    TableRowArea* m_weakest = nullptr;
    KeepStrength m_weakestKeep = KeepStrength::Always;
};

} // namespace

TableRowArea* TableArea::findBreakPosRowArea(FObject* nextFO, BreakCondition& bc, bool mustBreakInside, bool balancing,
                                             KeepStrength keep)
{
    return TableBreakSearch(*this, nextFO, bc, mustBreakInside, balancing, keep).run();
}

bool TableArea::checkTableBreakable() const
{
    if (getKeepTogetherStrengthOfTable(*this) == KeepStrength::Always)
        return false;
    const FObject* fo = getGeneratedByNode();
    if (!fo)
        return false;
    const bool omitHeader = fo->isTableOmitHeaderAtBreak(this);
    const bool omitFooter = fo->isTableOmitFooterAtBreak(this, BreakCondition());
    TableRowArea* row = getLastTableRowArea();
    if (omitHeader && !omitFooter)
        while (row && row->isTableFooter())
            row = row->getPreviousTableRowArea();
    for (; row; row = row->getPreviousTableRowArea()) {
        const bool considered =
            row->isTableBody() || (row->isTableHeader() && omitHeader) || (row->isTableFooter() && omitFooter);
        if (!considered)
            continue;
        if (getKeepStrengthWithPreviousRow(*row, omitHeader, omitFooter) != KeepStrength::Always)
            return true;
        if (getKeepTogetherStrengthOfTableRow(*row) != KeepStrength::Always &&
            row->checkTableRowBreakable(nullptr, false, KeepStrength(KeepStrength::Always), false, false))
            return true;
    }
    return false;
}

} // namespace GyrEngine
