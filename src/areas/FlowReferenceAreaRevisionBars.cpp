// Revision bars of a flow: rules beside the content that carries revision-bar settings.
//
// A flow makes its bars itself whenever it is finished: it takes away the bars it made before, walks its subtree
// collecting, for every distinct bar setting, the stretches of the block-progression axis that the setting covers,
// merges them and makes one bar area for each stretch left. A bar's start or end border is the visible rule; it
// stands the bar's offset beyond the flow's edge, or beyond the region viewport's border in the first and last
// column. Bars go into the flow itself, or after it into its parent when the flow is a column.
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/RevisionBarInfo.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "fotree/elements/FOBookmarks.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// One stretch of the block-progression axis that a bar setting covers, measured from the origin of the flow's
// parent area. Index 0 is a block's own bar; a line's stretch carries the running index of the line.
struct BpAmountInfo
{
    std::int32_t m_lineIndex = 0;
    ZuLength m_start;
    ZuLength m_end;
    bool m_removed = false;

    bool isEmpty() const { return float(m_start) == float(m_end); }
    void clear() { m_start = m_end; }
};

using RevisionSpans = std::map<Area::RevisionBarInfo, std::vector<BpAmountInfo>>;

// A quarter turn reduced to 0, 90, 180 or 270.
int quarterTurn(int degrees)
{
    const int turned = degrees % 360;
    return turned < 0 ? turned + 360 : turned;
}

// The side the walk measures from, and an area's extent along the walk, under walk orientation `o`.
QmSide leadingSide(int o)
{
    static constexpr QmSideEnum sides[] = {QmSide_before, QmSide_end, QmSide_after, QmSide_start};
    return sides[(o / 90) & 3];
}

float extentAlong(const Area* area, int o)
{
    return o == 90 || o == 270 ? area->getIPDimValue() : area->getBPDimValue();
}

// Puts a table's rows in body-and-footer order for the walk and back when it ends.
class RowOrderForWalk
{
public:
    explicit RowOrderForWalk(Area* area) : m_table(zu_cast<TableArea>(area))
    {
        if (m_table && !m_table->isBodyFooterOrdered())
            m_table->sortRowAreas(true, true);
        else
            m_table = nullptr;
    }
    ~RowOrderForWalk()
    {
        if (m_table)
            m_table->sortRowAreas(false, true);
    }
    RowOrderForWalk(const RowOrderForWalk&) = delete;
    RowOrderForWalk& operator=(const RowOrderForWalk&) = delete;

private:
    TableArea* m_table;
};

void collectRevision(Area* area, RevisionSpans& spans, ZuLength offset, int& index, int o)
{
    const ZuName kind = area->getAreaName();
    if (kind == name::ColumnRef || kind == name::RelativeFloat)
        return;
    if (area->getVisibility() != name::visible)
        return;
    RowOrderForWalk rows(area);
    if (area->isReferenceArea() && area->isBpIpSwapped())
        o = quarterTurn(o + area->getReferenceOrientation());
    const QmSide side = leadingSide(o);

    if (Area::RevisionBarInfo::drawsOwnBar(area)) {
        const float start = float(offset) + float(area->getPosition(side));
        spans[Area::RevisionBarInfo(area)].push_back({0, start, start + extentAlong(area, o)});
    }
    if (area->isReferenceArea() && !std::isnan(float(offset)))
        offset = float(offset) + float(area->getPosition(side));

    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isLineArea()) {
            std::set<Area::RevisionBarInfo> bars;
            for (Area* item = child->getFirstChildArea(); item; item = item->getNextSiblingArea())
                item->findRevisionBar(bars);
            if (!bars.empty()) {
                const float start = float(offset) + float(child->getPosition(side));
                const float end = start + extentAlong(child, o);
                for (const Area::RevisionBarInfo& bar : bars)
                    spans[bar].push_back({index, start, end});
            }
        } else {
            collectRevision(child, spans, offset, index, o);
        }
        ++index;
    }
}

// Merges the stretches of one setting. A class makes one bar over all of them; otherwise a block's bar takes in
// the blocks it touches and the lines it covers, and lines that follow each other in one block join.
void mergeSpans(const Area::RevisionBarInfo& bar, std::vector<BpAmountInfo>& list)
{
    if (list.size() < 2)
        return;
    if (!bar.barClass.isEmpty()) {
        BpAmountInfo& first = list.front();
        for (auto it = list.begin() + 1; it != list.end(); ++it) {
            first.m_start = std::min(float(first.m_start), float(it->m_start));
            first.m_end = std::max(float(first.m_end), float(it->m_end));
            it->clear();
        }
        return;
    }
    const float tolerance = ZuLength::tolerance();
    BpAmountInfo* blockRun = nullptr;
    BpAmountInfo* head = nullptr;
    std::int32_t expected = 0;
    auto it = list.begin();
    if (it->m_lineIndex == 0) {
        expected = 1;
    } else {
        head = &*it;
        expected = it->m_lineIndex + 1;
        ++it;
    }
    for (; it != list.end(); ++it) {
        BpAmountInfo& span = *it;
        if (span.m_lineIndex == 0) {
            if (blockRun && span.m_start <= blockRun->m_end && blockRun->m_start <= span.m_end) {
                blockRun->m_start = std::min(float(blockRun->m_start), float(span.m_start));
                blockRun->m_end = std::max(float(blockRun->m_end), float(span.m_end));
                span.m_removed = true;
            } else {
                blockRun = &span;
            }
            expected = 0;
        } else if (blockRun && !(float(span.m_end) - tolerance > float(blockRun->m_end))) {
            span.m_removed = true;
            expected = 0;
        } else if (span.m_lineIndex == expected && head) {
            head->m_end = span.m_end;
            span.clear();
            ++expected;
        } else {
            head = &span;
            expected = span.m_lineIndex + 1;
        }
    }
    std::erase_if(list, [](const BpAmountInfo& span) { return span.m_removed; });
}

// Where the bars of one flow stand, and what they measure against.
struct BarPlacement
{
    Area* container = nullptr;
    bool inFlow = true;
    int column = 1;
    int columns = 1;
    int page = 0;
    float startRoom = 0.0f;
    float endRoom = 0.0f;
};

enum class RuleSides
{
    Start,
    End,
    Both
};

RuleSides ruleSides(const Area::RevisionBarInfo& bar, const BarPlacement& at)
{
    const bool oddPage = (at.page & 1) != 0;
    switch (bar.placement) {
    case name::end:
    case name::right:
        return RuleSides::End;
    case name::both:
        return RuleSides::Both;
    case name::outside:
        return oddPage ? RuleSides::End : RuleSides::Start;
    case name::inside:
        return oddPage ? RuleSides::Start : RuleSides::End;
    case name::alternate:
        if (bar.barClass.isEmpty() || at.columns == 2)
            return at.column == at.columns && at.columns > 1 ? RuleSides::End : RuleSides::Start;
        return oddPage ? RuleSides::End : RuleSides::Start;
    default:
        return RuleSides::Start;
    }
}

void setRule(Area* rule, const Area::RevisionBarInfo& bar, FPName style, FPName width, FPName color)
{
    rule->setTrait(style, ZuValue(bar.style));
    rule->setTrait(width, ZuValue(ZuLength{bar.width}));
    rule->setTrait(color, ZuValue(bar.color));
}

// Inserts the bar among the bars made before it in this call: they stand after the content, ordered by start and
// then by end, a later bar after an earlier one of equal extent.
void insertBar(Area* container, Area* bar, Area* firstBar, float start, float end)
{
    if (firstBar) {
        for (Area* sibling = firstBar; sibling; sibling = sibling->getNextSiblingArea()) {
            const float before = sibling->getPosition(QmSide_before);
            if (before > start || (before == start && before + sibling->getBPDimValue() > end)) {
                container->insertBefore(bar, sibling);
                return;
            }
        }
    }
    container->appendChild(bar);
}

// The rooms between the nearest region viewport's border and content edges on the flow's start and end sides;
// none outside any region.
void setRegionRooms(BarPlacement& at, const Area* flow, int r)
{
    for (Area* ancestor = flow->getParentArea(); ancestor; ancestor = ancestor->getParentArea()) {
        if (!zu_cast<RegionViewportArea>(ancestor))
            continue;
        const ZuAreaRect border = ancestor->getBorderRect();
        const ZuAreaRect content = ancestor->getContentRect();
        const float left = content.left - border.left, right = border.right - content.right;
        const float top = content.top - border.top, bottom = border.bottom - content.bottom;
        switch ((r / 90) & 3) {
        case 0:
            at.startRoom = left, at.endRoom = right;
            break;
        case 1:
            at.startRoom = bottom, at.endRoom = top;
            break;
        case 2:
            at.startRoom = right, at.endRoom = left;
            break;
        default:
            at.startRoom = top, at.endRoom = bottom;
            break;
        }
        return;
    }
}

// Where the bars of `flow` stand: in the flow itself, or for a column after it in its parent, as that column of
// the set.
BarPlacement barPlacementOf(const FlowReferenceArea* flow)
{
    BarPlacement at;
    setRegionRooms(at, flow, flow->getReferenceOrientation());
    at.page = flow->getPageNumber();
    const int columns = flow->getColumnCount();
    if (columns != 0) {
        at.container = flow->getParentArea();
        at.inFlow = false;
        at.columns = columns;
        at.column = (flow->getColumnNumber() - 1) % columns + 1;
    } else {
        at.container = const_cast<FlowReferenceArea*>(flow);
    }
    return at;
}

// Gives a bar made for one stretch of `bar` its traits, its rule sides and its place beside the flow.
void shapeBar(Area* made, const Area::RevisionBarInfo& bar, const BarPlacement& at, const BpAmountInfo& span,
              const FlowReferenceArea* flow)
{
    if (!bar.barClass.isEmpty())
        made->setTrait(fp::change_bar_class, ZuValue(bar.barClass));
    if (!bar.role.isEmpty())
        made->setTrait(fp::role, ZuValue(bar.role));
    made->setWritingMode(flow->getWritingMode());

    const RuleSides sides = ruleSides(bar, at);
    if (sides != RuleSides::Start)
        setRule(made, bar, fp::border_end_style, fp::border_end_width, fp::border_end_color);
    if (sides != RuleSides::End)
        setRule(made, bar, fp::border_start_style, fp::border_start_width, fp::border_start_color);

    const float start = span.m_start, end = span.m_end;
    const float startOffset = bar.offset + (at.column == 1 ? at.startRoom : 0.0f);
    const float endOffset = bar.offset + (at.column == at.columns ? at.endRoom : 0.0f);
    if (at.inFlow) {
        made->setPosition(QmSide_before, start - float(flow->getPosition(QmSide_before)));
    } else {
        made->setPosition(QmSide_before, start);
        made->setPosition(QmSide_after, at.container->getBPDimValue() - end);
    }
    made->setBPDim(end - start);
    made->setPosition(QmSide_start, -startOffset);
    made->setPosition(QmSide_end, -endOffset);
}

// The content of a change-bar-begin object is formatted into its bar, out of turn.
void formatBarContent(Area* bar, const FObject* beginObject)
{
    const auto* begin = zu_cast<FOChangeBarBegin>(beginObject);
    if (!begin)
        return;
    FObject* first = begin->getFirstChildFO();
    while (first && !first->isFO())
        first = first->getNextSiblingFO();
    FContext* context = first ? first->getFContext() : nullptr;
    if (!context)
        return;
    FContextSave save(context, true);
    context->m_currentArea = bar;
    for (FObject* child = first; child; child = child->getNextSiblingFO()) {
        if (!child->isFO())
            continue;
        context->setNextFO(child, false);
        for (FObject* step = context->nextFormatting(nullptr); step; step = context->nextFormatting(nullptr))
            if (step == child && context->m_leaving)
                break;
    }
    save.restore(context);
}

} // namespace

void FlowReferenceArea::removeRevisionBar()
{
    if (!hasFlag(AreaFlag::RevisionBar))
        return;
    Area* container = getColumnCount() == 0 ? this : getParentArea();
    Area* area = getColumnCount() == 0 ? getFirstChildArea() : this;
    if (!container)
        return;
    while (area) {
        Area* next = area->getNextSiblingArea();
        if (area->getAreaName() == name::Revisionbar)
            container->removeChild(area);
        area = next;
    }
}

void FlowReferenceArea::createRevisionBar()
{
    if (!hasFlag(AreaFlag::RevisionBar))
        return;
    const int r = getReferenceOrientation();
    const int o = r % 180 == 0 ? 0 : quarterTurn(-r);
    RevisionSpans spans;
    int index = 1;
    collectRevision(this, spans, ZuLength{0.0f}, index, o);
    if (spans.empty()) {
        clearFlag(AreaFlag::RevisionBar);
        return;
    }
    const BarPlacement at = barPlacementOf(this);
    AreaTree* tree = getAreaTree();
    if (!at.container || !tree)
        return;

    Area* firstBar = nullptr;
    for (auto& [bar, list] : spans) {
        mergeSpans(bar, list);
        for (const BpAmountInfo& span : list) {
            if (span.isEmpty())
                continue;
            ZuPtr<Area> made = tree->createArea(name::Revisionbar, nullptr);
            insertBar(at.container, made.get(), firstBar, span.m_start, span.m_end);
            if (!firstBar)
                firstBar = made.get();
            shapeBar(made.get(), bar, at, span, this);
            formatBarContent(made.get(), bar.beginObject);
        }
    }
}

} // namespace GyrEngine
