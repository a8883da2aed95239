// FOPageSequence: whether a column's flow must be formatted again after its content moved (a column broken, a
// piece moved on, a page made again): side floats that narrowed its first line now stand elsewhere, floats inside
// it sit at another place, turned content took its size from room that changed, or a percentage height refers to
// a height that changed. A flow found to need it is marked, so that it is reported once.
#include "areas/AreaChildren.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace {

bool hasFloatChild(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<FloatReferenceArea>(child))
            return true;
    return false;
}

// Whether the walk stands on a viewport (met at its open edge, or whole as special content).
bool isViewportItem(const ProgressItem& item)
{
    return item.getType() != Item::Close && item.getArea()->isViewportArea();
}

// Visits the cells of a table area's rows (its first row and the row siblings after it) until one answers true;
// `bodyOnly` passes over the rows of header and footer groups.
template <class Visit> bool anyCell(const Area* table, bool bodyOnly, Visit visit)
{
    const auto* tableArea = zu_cast<TableArea>(table);
    for (Area* row = tableArea ? tableArea->getFirstTableRowArea() : nullptr;
         row && row->getAreaName() == name::TableRow; row = row->getNextSiblingArea()) {
        const Area* group = row->getParentArea();
        const ZuName groupName = group ? group->getAreaName() : ZuName();
        if (bodyOnly && (groupName == name::TableHeaderGroup || groupName == name::TableFooterGroup))
            continue;
        for (Area* cell = row->getFirstChildArea(); cell && cell->getAreaName() == name::TableCell;
             cell = cell->getNextSiblingArea())
            if (visit(cell))
                return true;
    }
    return false;
}

} // namespace

bool FOPageSequence::checkSideFloatForReflowColumn(Area* column) const
{
    auto* flow = zu_cast<FlowReferenceArea>(column);
    if (!flow || (m_reflowCheck.depth > 0 && m_reflowCheck.noSideFloat.count(flow)))
        return false;
    if (sideFloatNeedsReflow(flow))
        return true;
    if (m_reflowCheck.depth > 0)
        m_reflowCheck.noSideFloat.insert(flow);
    return false;
}

bool FOPageSequence::sideFloatNeedsReflow(FlowReferenceArea* flow) const
{
    // Turned content inside a nested flow (a cell) took its size from the room there was.
    if (!zu_cast<NormalFlowReferenceArea>(flow)) {
        for (BlockProgressItem item(flow, Item::Open); !item.isNone() && item.getArea(); item.nextItem()) {
            const Area* area = item.getArea();
            if (!isViewportItem(item) || area->isIPDimFixed())
                continue;
            Area* content = area->getFirstChildArea();
            if (!content)
                continue;
            if (content->isBpIpSwapped() && !content->isBPDimFixed()) {
                if (zu_cast<FlowReferenceArea>(content))
                    for (BlockProgressItem inner(content, Item::Open); !inner.isNone() && inner.getArea();
                         inner.nextItem())
                        if (inner.isContentItem() && inner.getArea()->hasFlag(AreaFlag::HasNext))
                            return true;
            } else if (zu_cast<TableArea>(content)) {
                if (anyCell(content, false, [this](Area* cell) { return checkSideFloatForReflowColumn(cell); }))
                    return true;
            } else if (zu_cast<FlowReferenceArea>(content)) {
                if (checkSideFloatForReflowColumn(content))
                    return true;
            } else if (auto* columns = zu_cast<MultiColumnReferenceArea>(content)) {
                ColumnReferenceArea* last = columns->getLastColumn();
                if (last && last->getColumnNumber() < last->getColumnCount())
                    return true;
            }
        }
    }

    // The first line of a later piece against the last line of the piece before it.
    if (!flow->hasFlag(AreaFlag::HasPrevious))
        return false;
    Area* previous = flow->getPreviousContinued();
    if (!previous)
        return false;
    BlockProgressItem end(previous, Item::Close);
    if (!end.isNone() && end.getArea() && end.getArea()->hasFlag(AreaFlag::IntrusionAdjusted))
        return true;
    BlockProgressItem item(flow, Item::Open);
    for (; !item.isNone() && !item.isContentItem(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open && area && area->getAreaName() == name::ListItem &&
            !area->hasFlag(AreaFlag::HasPrevious) && childNamed(previous, name::RelativeFloat))
            return true;
    }
    if (item.isNone())
        return false;
    auto* first = zu_cast<LineArea>(item.getEditableArea());
    // Which dimension this test reads differs from the reflower's own test; each keeps its own.
    if (!first || (!first->hasFlag(AreaFlag::IntrusionAdjusted) && std::isnan(float(first->getBPDimValue()))))
        return false;
    BlockProgressItem back(previous, Item::Close);
    while (!back.isNone() && !back.isContentItem())
        back.previousItem();
    const auto* last = back.isNone() ? nullptr : zu_cast<LineArea>(back.getArea());
    if (!last || !last->hasFlag(AreaFlag::IntrusionAdjusted))
        return false;
    first->setFlag(AreaFlag::IntrusionAdjusted, false);
    first->setBPDimRange(QmLengthRange::allAuto());
    first->setIntrusionAdjustment(false);
    return true;
}

bool FOPageSequence::isNeededReflowColumn(Area* column) const
{
    auto* flow = zu_cast<FlowReferenceArea>(column);
    if (!flow || flow->isReflowColumnPending() || (m_reflowCheck.depth > 0 && m_reflowCheck.notNeeded.count(flow)))
        return false;
    // The answers are kept while the outermost check runs, and forgotten when it ends: areas change between checks.
    struct Level
    {
        ReflowCheckAnswers& answers;
        explicit Level(ReflowCheckAnswers& a) : answers(a) { ++answers.depth; }
        ~Level()
        {
            if (--answers.depth == 0) {
                answers.notNeeded.clear();
                answers.noSideFloat.clear();
            }
        }
    } level(m_reflowCheck);
    if (reflowNeeded(flow))
        return true;
    m_reflowCheck.notNeeded.insert(flow);
    return false;
}

bool FOPageSequence::reflowNeeded(FlowReferenceArea* flow) const
{
    auto mark = [flow] {
        flow->setReflowColumnPending(true);
        return true;
    };
    if (checkSideFloatForReflowColumn(flow))
        return mark();
    if (!flow->isIPDimFixed() && hasFloatChild(flow)) {
        const bool moved = flow->recalcContentPosition();
        if (flow->isFinished())
            flow->refinish();
        if (moved)
            return mark();
    }
    // Turned or percentage-height content resets what it took from the room, and is laid out again.
    auto turnedOrPercentage = [&mark](Area* viewport, Area* content) {
        if (content->isBpIpSwapped() && !content->isBPDimFixed()) {
            viewport->setIPDimRange(QmLengthRange::allAuto());
            content->setBPDimRange(QmLengthRange::allAuto());
            return mark();
        }
        return content->isPercentageHeight() && mark();
    };
    for (BlockProgressItem item(flow, Item::Open); !item.isNone() && item.getArea(); item.nextItem()) {
        Area* area = item.getEditableArea();
        if (item.getType() == Item::Line) {
            for (InlineProgressItem inner(area, Item::Open); !inner.isNone() && inner.getArea(); inner.nextItem()) {
                Area* inline_ = inner.getEditableArea();
                if (inner.getType() != Item::Close && inline_->getAreaName() == name::InlineViewport)
                    if (Area* content = inline_->getFirstChildArea(); content && turnedOrPercentage(inline_, content))
                        return true;
            }
            continue;
        }
        if (!isViewportItem(item))
            continue;
        Area* content = area->getFirstChildArea();
        if (!content)
            continue;
        if (turnedOrPercentage(area, content))
            return true;
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(content)) {
            ColumnReferenceArea* first = columns->getFirstColumnInLastSpan(nullptr);
            if (first && first->hasFlag(AreaFlag::HasNext)) {
                const auto* sequence = zu_cast<FOPageSequence>(flow->getFObject());
                if (!(sequence && sequence->m_lastMasterUsed))
                    return mark();
            } else if (first && checkSideFloatForReflowColumn(first->getFlowReferenceArea())) {
                return true;
            }
        } else if (zu_cast<TableArea>(content)) {
            const bool bodyOnly =
                content->hasFlag(AreaFlag::HasPrevious) && !selfOrAncestorNamed(flow, name::TableCell);
            const bool needed = anyCell(content, bodyOnly, [this](Area* cell) {
                if (cell->hasFlag(AreaFlag::HasPrevious) &&
                    isTrueKeyword(cell->getTrait(fp::repeat_cell_content).getNameValue()))
                    return false;
                return isNeededReflowColumn(cell);
            });
            if (needed)
                return mark();
        } else if (content->isFlowReferenceArea() && isNeededReflowColumn(content)) {
            return mark();
        }
    }
    return false;
}

} // namespace GyrEngine
