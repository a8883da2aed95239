// Small walks over the areas around floats that the float room, the flow shape and float relocation share: the
// first normal child, whether there is one, whether a length is a number, the flow of a column, the flow of the
// first column of a set, the amount at an edge, the next place a break is allowed, the line a citation stands on,
// the float a citation stands in, where a footnote breaks to end within a room, the room above a note float measured
// with the float set aside, the footnote area of a set size, taking an area out of the tree and the room a float's box
// takes beside its content.
#pragma once

#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace GyrEngine::floatwalk {

using ZuCommonNS::isNumber;

inline Area* firstNormalChild(const Area* area)
{
    for (Area* a = area ? area->getFirstChildArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

// The last child of `area` that is a normal area, searched from its last child backwards over areas.
inline Area* lastNormalChild(const Area* area)
{
    using ZuCommonNS::zu_cast;
    for (auto* a = area ? zu_cast<Area>(area->getLastChild()) : nullptr; a; a = zu_cast<Area>(a->getPreviousSibling()))
        if (a->isNormalArea())
            return a;
    return nullptr;
}

inline bool hasNormalChild(const Area* area)
{
    return lastNormalChild(area) != nullptr;
}

// Whether the flow holds a side float that waits for a later column or page. It goes there only when the flow is
// split again, and the flow's registered floats do not count it.
inline bool holdsWaitingSideFloat(const Area* flow)
{
    for (Area* child = flow ? flow->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == ZuCommonNS::name::RelativeFloat)
            if (const auto* floatArea = ZuCommonNS::zu_cast<FloatReferenceArea>(child);
                floatArea && !floatArea->isPlaced())
                return true;
    return false;
}

// The area itself when it is a flow, else the flow of the column it is.
inline FlowReferenceArea* flowOf(const Area* area)
{
    using ZuCommonNS::zu_cast;
    auto* editable = const_cast<Area*>(area);
    if (auto* flow = zu_cast<FlowReferenceArea>(editable))
        return flow;
    if (auto* column = zu_cast<ColumnReferenceArea>(editable))
        return column->getFlowReferenceArea();
    return nullptr;
}

// The flow of the first column of `area` when it is a set of columns.
inline FlowReferenceArea* firstColumnFlowOf(const Area* area)
{
    auto* columns = ZuCommonNS::zu_cast<MultiColumnReferenceArea>(const_cast<Area*>(area));
    ColumnReferenceArea* first = columns ? columns->getFirstColumn() : nullptr;
    return first ? first->getFlowReferenceArea() : nullptr;
}

// The flow of the first column of `area`, when it holds columns, or of its child that holds them.
inline FlowReferenceArea* firstColumnFlowIn(Area& area)
{
    Area* columns = ZuCommonNS::zu_cast<MultiColumnReferenceArea>(&area);
    for (Area* child = area.getFirstChildArea(); !columns && child; child = child->getNextSiblingArea())
        if (ZuCommonNS::zu_cast<MultiColumnReferenceArea>(child))
            columns = child;
    return firstColumnFlowOf(columns);
}

// The flow of the first column of the set when `flow` stands in a later column (`flow` itself when the walk back
// finds no previous column).
inline FlowReferenceArea* firstColumnFlow(FlowReferenceArea* flow)
{
    auto* column = flow ? ZuCommonNS::zu_cast<ColumnReferenceArea>(flow->getParentArea()) : nullptr;
    if (!column || column->getColumnNumber() <= 1)
        return flow;
    for (int guard = column->getColumnNumber(); column->getColumnNumber() > 1 && guard > 0; --guard) {
        ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(column);
        if (!previous)
            return flow;
        column = previous;
    }
    return column->getFlowReferenceArea();
}

// The amount of content up to the opening or closing edge of `area` in its flow.
inline float amountAt(const Area* area, ProgressItem::ItemType type)
{
    return BlockProgressItem(area, type).getAmountAtBreak().value;
}

// The first place after `item` where a break is allowed: an opening edge not kept to what precedes it.
inline void toNextLegalBreak(ProgressItem& item)
{
    using Item = ProgressItem::ItemType;
    while (!item.isNone() && item.getArea()) {
        item.nextItem();
        if (item.isNone() || !item.getArea())
            return;
        if (item.getType() == Item::Open && item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable)
            return;
    }
}

// The area whose place in the flow stands for a citation or an anchor: its line when it is inline.
inline Area* citationBlock(const Area* anchor)
{
    if (anchor && anchor->isInline())
        if (Area* line = anchor->getContainingLineArea())
            return line;
    return const_cast<Area*>(anchor);
}

// The float placed in `area` that holds the citation of `footnote`, or null when the footnote is cited in the text.
// A side float goes on with the text and does not count.
inline const FloatReferenceArea* floatCiting(const Area* footnote, const Area& area)
{
    const Area* anchor = footnote->getAnchorArea();
    for (const Area* a = anchor ? anchor->getParentArea() : nullptr; a && a != &area; a = a->getParentArea())
        if (const auto* holder = ZuCommonNS::zu_cast<FloatReferenceArea>(const_cast<Area*>(a)))
            if (!holder->isRelativeFloat() && holder->getParentArea() == &area)
                return holder->isPlaced() ? holder : nullptr;
    return nullptr;
}

// Where `area` begins below the before edge of `reference`, an area around it, in that area's frame: its before
// position and those of the reference areas between. NaN when `reference` is not around it or a reference area
// between turns the block direction.
inline float offsetWithin(const Area* area, const Area* reference)
{
    float offset = float(area->getPosition(QmSide_before));
    for (const Area* a = area->getContainingReferenceArea(); isNumber(offset); a = a->getContainingReferenceArea()) {
        if (!a)
            return NAN;
        if (a == reference)
            return offset;
        if (a->isBpIpSwapped())
            return NAN;
        offset += float(a->getPosition(QmSide_before));
    }
    return offset;
}

// A footnote's citation stays on the page of a break before `breakArea` when it comes first in the document, or when
// it stands above the break in another cell of the row the break cuts: the cells beside it keep what stands above
// the cut, though it comes later in the document. A citation below the break in an earlier cell still counts.
inline bool citedBeforeBreak(const Area* citation, const Area* breakArea)
{
    using ZuCommonNS::name::TableCell;
    if (citation->isPrecedingOf(breakArea))
        return true;
    for (const Area* cell = breakArea->getParentArea(); cell; cell = cell->getParentArea()) {
        if (cell->getAreaName() != TableCell)
            continue;
        if (citation->isDescendantOf(cell))
            return false;
        const Area* row = cell->getParentArea();
        if (!row || !citation->isDescendantOf(row))
            continue;
        const Area* line = citationBlock(citation);
        const float foot = offsetWithin(line, row) + float(line->getBPDimRange().value);
        return foot - offsetWithin(breakArea, row) <= float(ZuCommonNS::ZuLength::tolerance());
    }
    return false;
}

// The amount `flow` holds up to `item`, from the flow's before edge: the amount at the item (the content of
// `holder`, the reference area the item's area stands in, when the walk ran out) and the before positions of the
// reference areas from `holder` up to the flow.
inline float amountInFlow(const ProgressItem& item, const Area* holder, const Area* flow)
{
    const bool ranOut = item.isNone() || !item.getArea();
    float amount = ranOut
                       ? (holder ? float(holder->getContentAmount().value) : float(ZuCommonNS::ZuLength::autoLength()))
                       : float(item.getAmountAtBreak().value);
    for (const Area* a = holder; a && a != flow && isNumber(amount); a = a->getContainingReferenceArea())
        amount += float(a->getPosition(QmSide_before));
    return amount;
}

// The end, measured in `flow`, of the content of the columns of the row `column` stands in, from the row's first
// column up to `column` (itself included when `withColumn`): 0 when none holds anything.
inline float endOfColumns(const ColumnReferenceArea* column, const Area* flow, bool withColumn)
{
    float end = 0.0f;
    const BlockProgressItem ranOut(nullptr, ProgressItem::ItemType::None);
    const auto take = [&](const ColumnReferenceArea* c) {
        if (const FlowReferenceArea* columnFlow = c->getFlowReferenceArea())
            if (const float columnEnd = amountInFlow(ranOut, columnFlow, flow); isNumber(columnEnd))
                end = std::max(end, columnEnd);
    };
    if (column && withColumn)
        take(column);
    for (int guard = column ? column->getColumnNumber() : 0; column && column->getColumnNumber() > 1 && guard > 0;
         --guard) {
        column = MultiColumnReferenceArea::getPreviousColumn(column);
        if (column)
            take(column);
    }
    return end;
}

// While it lives, a note float takes no room from `flow`, so that the room above the float can be measured; the
// flow's absolute-float cache is forgotten on either side.
class NotesSetAside
{
public:
    NotesSetAside(FloatReferenceArea* notes, FlowReferenceArea* flow)
        : m_notes(notes), m_flow(flow), m_kept(notes->getBPDimRange())
    {
        m_notes->setBPDim(0.0f);
        m_flow->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
    }
    ~NotesSetAside()
    {
        m_notes->setBPDimRange(m_kept);
        m_flow->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
    }
    NotesSetAside(const NotesSetAside&) = delete;
    NotesSetAside& operator=(const NotesSetAside&) = delete;

private:
    FloatReferenceArea* m_notes;
    FlowReferenceArea* m_flow;
    QmLengthRange m_kept;
};

// The page footnote floats as they stood before they were fitted to a break being tried. Those the fit queues are
// finished again from the extent they had: a page that goes on already keeps its footnote area as tall as it is
// when finished again, and would keep the fitted extent, a query's, with footnotes below it past the page's foot.
class NotesBeforeFit
{
public:
    explicit NotesBeforeFit(const std::vector<ZuNPtr<FloatReferenceArea>>& notes)
    {
        m_kept.reserve(notes.size());
        for (const auto& note : notes)
            m_kept.emplace_back(note.get(), note->getBPDimRange());
    }

    // Finishes the queued floats again, the last queued first.
    void finishAgain(const std::vector<FloatReferenceArea*>& queued) const
    {
        for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
            const auto kept =
                std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& entry) { return entry.first == *it; });
            if (kept != m_kept.end())
                (*it)->setBPDimRange(kept->second);
            (*it)->refinish();
        }
    }

private:
    std::vector<std::pair<FloatReferenceArea*, QmLengthRange>> m_kept;
};

// Where `footnote` breaks to end within `room`: the last opening edge inside it, from its first line on, that the
// room still holds and that is not kept to what precedes it; null when there is none.
inline Area* breakWithin(const Area* footnote, float room)
{
    Area* found = nullptr;
    BlockProgressItem item(footnote, ProgressItem::ItemType::Open);
    while (!item.isNone() && item.getArea() && item.getType() != ProgressItem::ItemType::Line)
        item.nextItem();
    for (; !item.isNone() && item.getArea() && item.getArea() != footnote; item.nextItem()) {
        if (item.getType() != ProgressItem::ItemType::Open)
            continue;
        if (float(item.getAmountAtBreak().value) > room)
            break;
        if (item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable)
            found = const_cast<Area*>(item.getArea());
    }
    return found;
}

// The footnote area of `reference`, its first footnote-reference child, when its size is set; null otherwise.
inline const Area* footnoteAreaOfSetSize(const Area& reference)
{
    using ZuCommonNS::zu_cast;
    for (const Area* child = reference.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == ZuCommonNS::name::FootnoteRef)
            return zu_cast<FootnoteReferenceArea>(const_cast<Area*>(child)) && isNumber(child->getBPDimRange().value)
                       ? child
                       : nullptr;
    return nullptr;
}

// Takes `area`, when it is in a tree, out of it.
inline void detach(Area* area)
{
    if (ZuCommonNS::ZuNode* parent = area ? area->getParentNode() : nullptr)
        parent->removeChild(area);
}

// A computed length of `fo`, 0 when it has none.
inline float lengthOf(const FObject* fo, FPName property)
{
    const float length = fo->getComputedProperty(property).getLengthValue();
    return std::isnan(length) ? 0.0f : length;
}

// The room a float's box takes beside its content along one axis: its spaces, and unless it is sized by its border
// box, its paddings and borders.
struct BoxEdges
{
    FPName space1, space2, padding1, border1, padding2, border2;

    float spaces(const FObject* fo) const { return lengthOf(fo, space1) + lengthOf(fo, space2); }
    float frame(const FObject* fo) const
    {
        return lengthOf(fo, padding1) + lengthOf(fo, border1) + lengthOf(fo, padding2) + lengthOf(fo, border2);
    }
};

inline const BoxEdges s_inlineEdges{fp::space_start,        fp::space_end,   fp::padding_start,
                                    fp::border_start_width, fp::padding_end, fp::border_end_width};
inline const BoxEdges s_blockEdges{fp::space_before,        fp::space_after,   fp::padding_before,
                                   fp::border_before_width, fp::padding_after, fp::border_after_width};

// Sets the first footnote reference area of `area`, when it is aligned to the after edge, just above the floats at
// that edge (as placing the area's floats does).
void alignFootnotesToAfterFloats(AbsoluteReferenceArea& area);

} // namespace GyrEngine::floatwalk
