// Laying a flow out again. `reflow` throws the flow's areas away and formats its objects again into it;
// `recalcContentPosition` keeps the areas and walks them again, redoing the bookkeeping of their edges, the
// intrusion of floats into each block and the finishing of areas whose size follows their content, and tells the
// caller whether something moved that needs a new layout.
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool movedBeyondTolerance(float before, float after)
{
    if (std::isnan(before) && std::isnan(after))
        return false;
    return !(std::fabs(before - after) <= ZuLength::tolerance());
}

// The first child of `fo` worth formatting: white-space text and nodes that are no formatting objects are passed
// over.
FObject* firstFormattableChild(const FObject* fo)
{
    for (ZuCommonNS::ZuNode* node = fo ? fo->getFirstChild() : nullptr; node; node = node->getNextSibling()) {
        auto* child = zu_cast<FObject>(node);
        if (!child || !child->isFO())
            continue;
        if (child->isText() && ZuCommonNS::ZuChar::isEmptyOrWhitespace(child->getText()))
            continue;
        return child;
    }
    return nullptr;
}

// Formats the children of `fo` from its first formattable child, inside `fo`.
void formatChildren(FContext* context, FObject* fo)
{
    FObject* first = firstFormattableChild(fo);
    if (!first)
        return;
    context->setNextFO(first, false);
    while (context->nextFormatting(fo)) {
    }
}

void removeChildAreas(FContext* context, Area* area)
{
    while (Area* child = area->getLastChildArea())
        context->removeArea(child);
}

void resetContent(FlowReferenceArea& flow)
{
    flow.setContentAlignOffset(0.0f);
    flow.contentAmount() = QmLengthRange(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

// ----- Formatting again.

// A footnote or before-float reference area is rebuilt from the objects of the footnotes (floats) it holds, each
// in its own area again, and its separator from the page sequence's separator flow. The rest of a footnote cut on
// an earlier page is made again from its cut (`Rewinder::layOutFootnoteRestAgain`), its earlier pieces keeping
// their words. Footnotes that stack inline or go on in a later piece keep their split, and so does a rest that holds
// no place to resume at: such an area is only finished again.
static void reflowOutOfLineArea(FlowReferenceArea& flow, FContext* context)
{
    const bool footnotes = flow.getAreaName() == name::FootnoteRef;
    const ZuName childName = footnotes ? name::Footnote : name::BeforeFloat;
    for (Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != childName)
            continue;
        auto* footnote = zu_cast<FootnoteArea>(child);
        const Area* next = child->getNextSiblingArea();
        const bool restResumes =
            footnote && child->hasFlag(AreaFlag::HasPrevious) && Rewinder::resumesFootnoteRest(*child);
        // A following footnote or float is weighed on its own turn.
        const bool nextGoesOn = next && next->getAreaName() != childName && next->hasFlag(AreaFlag::HasPrevious);
        if ((footnote && footnote->getFootnoteStacking() == name::inline_) ||
            (child->hasFlag(AreaFlag::HasPrevious) && !restResumes) || child->hasFlag(AreaFlag::HasNext) ||
            nextGoesOn) {
            flow.refinish();
            return;
        }
    }

    std::vector<ZuPtr<Area>> collected;
    for (Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == childName)
            collected.emplace_back(child);
    while (ZuCommonNS::ZuNode* child = flow.getLastChild())
        flow.removeChild(child);

    FObject* owner = flow.getGeneratedByNode();
    auto* sequence = owner ? zu_cast<FOPageSequence>(owner->getFOPageSequence()) : nullptr;
    // The separator comes from the separator flow, when the sequence has one.
    const ZuName separatorFlow = footnotes ? name::xsl_footnote_separator : name::xsl_before_float_separator;
    FContextSave save(context, true);
    resetContent(flow);
    context->beginArea(&flow);
    for (const ZuPtr<Area>& area : collected) {
        FObject* fo = area->getGeneratedByNode();
        if (!fo)
            continue;
        FObject* separator = fo == sequence ? sequence->getFlow(separatorFlow) : nullptr;
        if (fo == sequence && !separator)
            continue;
        // Each footnote or float keeps its own area, with its anchor and marks: only what it holds is laid out
        // again, in the width of the area it now stands in.
        area->setIPDimRange(QmLengthRange::allAuto());
        flow.appendChild(area.get());
        if (area->hasFlag(AreaFlag::HasPrevious)) {
            if (!Rewinder::layOutFootnoteRestAgain(*area, *context))
                area->refinish();
            continue;
        }
        removeChildAreas(context, area.get());
        if (!area->isSpecialNonReferenceNormalArea())
            area->setBPDimRange(QmLengthRange::allAuto());
        context->beginArea(area.get());
        if (separator)
            sequence->doStaticContentFormatting(separator);
        else
            formatChildren(context, fo);
        while (context->m_currentArea && !area->isFinished())
            context->finishArea();
    }
    context->finishArea();
    save.restore(context);
}

void FlowReferenceArea::reflow()
{
    FObject* fo = getGeneratedByNode();
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    const ZuName kind = getAreaName();
    if (kind == name::FootnoteRef || kind == name::BeforeFloatRef) {
        reflowOutOfLineArea(*this, context);
        return;
    }

    const bool wasReflowing = context->m_reflowing;
    FContextSave save(context, true);
    context->m_reflowing = true;

    // (A cell of a repeated table header or footer takes the duplicate id of its row once table rows record one.)

    Area* first = zu_cast<Area>(getFirstChild());
    if (first && first->getGeneratedByNode() == fo) {
        // The flow wraps an inner area of its own object.
        if (first->getAreaName() == name::BlockViewport) {
            Area* inner = first;
            while (Area* child = zu_cast<Area>(inner->getFirstChild())) {
                if (child->getGeneratedByNode() != fo)
                    break;
                inner = child;
            }
            if (auto* innerFlow = zu_cast<FlowReferenceArea>(inner); innerFlow && innerFlow != this)
                innerFlow->reflow();
        } else {
            removeChildAreas(context, first);
            context->beginArea(this);
            context->beginArea(first);
            context->setCurrentFO(fo, false);
            while (context->nextFormatting(fo)) {
            }
            if (context->m_currentLineArea)
                context->finishLineArea();
            context->finishArea();
            context->finishArea();
        }
    } else {
        resetContent(*this);
        removeChildAreas(context, this);
        context->beginArea(this);
        FObject* content = kind == name::NormalFlowRef ? getFOFlow() : fo;
        formatChildren(context, content);
        if (context->m_currentLineArea)
            context->finishLineArea();
        context->finishArea();
    }

    context->m_reflowing = wasReflowing;
    save.restore(context);
}

// ----- Repositioning the content.

namespace {

// The walk of recalcContentPosition over one flow.
class ContentRepositioning
{
public:
    explicit ContentRepositioning(FlowReferenceArea& flow) : m_flow(flow)
    {
        const Area* previous = flow.getPreviousContinued();
        m_sameParentAsPrevious = previous && previous->getParentArea() == flow.getParentArea();
        const QmSettings* settings = flow.getSettings();
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        m_intrusionDisplace = !options || options->members().intrusionDisplace;
    }

    bool run();

private:
    void openItem(BlockProgressItem& item, Area* area);
    bool needsIntrusion(const Area* area) const;
    void intrusionAgain(Area* area);
    void closeItem(Area* area);
    void refinishBelowViewport(Area* viewport);
    void findAnchorHolders();
    void passAnchor(const Area* area);

    FlowReferenceArea& m_flow;
    bool m_changed = false;
    // At or past the anchor of a side float of this flow (the area holding it on): every area from there on is fitted
    // beside the floats again, as the float may have come to the flow (with its anchor, from the column or page
    // before) since they were last fitted.
    std::vector<const Area*> m_anchorHolders;
    bool m_pastFloatAnchor = false;
    bool m_inLabel = false;
    bool m_first = true;
    bool m_sameParentAsPrevious = false;
    bool m_intrusionDisplace = true;
};

bool ContentRepositioning::run()
{
    resetContent(m_flow);
    findAnchorHolders();
    BlockProgressItem item(&m_flow, ProgressItem::ItemType::Open);
    while (!item.isNone() && item.getArea()) {
        Area* area = item.getEditableArea();
        passAnchor(area);
        switch (item.getType()) {
        case ProgressItem::ItemType::Open:
            openItem(item, area);
            if (!item.goInside())
                item.nextItem();
            break;
        case ProgressItem::ItemType::Close:
            closeItem(area);
            item.nextItem();
            break;
        default:
            m_first = false;
            if (area->isFinished())
                if (auto* block = zu_cast<BlockArea>(area))
                    m_flow.addContentItem(block);
            item.nextItem();
            break;
        }
    }
    m_flow.adjustSideFloatPos(true);
    return m_changed;
}

void ContentRepositioning::openItem(BlockProgressItem& item, Area* area)
{
    auto* block = zu_cast<BlockArea>(area);
    if (block)
        block->checkSuppressIfFirstOnPage();
    if (m_first && area->getAreaName() == name::ListItemLabel)
        m_inLabel = true;
    if (block && area->hasFlag(AreaFlag::Intrusion))
        block->setSideFloatClearance(0.0f);
    if (block)
        m_flow.addOpenItem(block);
    if (needsIntrusion(area))
        intrusionAgain(area);
}

// The anchors of the flow's side floats and the areas of the flow around them.
void ContentRepositioning::findAnchorHolders()
{
    for (const Area* child = m_flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<RelativeFloatArea>(child))
            for (const Area* a = child->getAnchorArea(); a && a != &m_flow; a = a->getParentArea())
                m_anchorHolders.push_back(a);
}

void ContentRepositioning::passAnchor(const Area* area)
{
    if (!m_pastFloatAnchor && std::find(m_anchorHolders.begin(), m_anchorHolders.end(), area) != m_anchorHolders.end())
        m_pastFloatAnchor = true;
}

bool ContentRepositioning::needsIntrusion(const Area* area) const
{
    const Area* previous = area->getPreviousContinued();
    const auto* block = zu_cast<BlockArea>(area);
    return area->hasFlag(AreaFlag::Intrusion) || area->hasFlag(AreaFlag::IntrusionAdjusted) ||
           (previous && previous->hasFlag(AreaFlag::IntrusionAdjusted)) ||
           (area->isNormalArea() && (area->isReferenceArea() || area->isSpecialNonReferenceNormalArea()) &&
            !area->isBPDimFixed()) ||
           m_changed || m_pastFloatAnchor || (block && float(block->getPositionRange().value) == 0.0f) ||
           (m_first && m_sameParentAsPrevious);
}

void ContentRepositioning::intrusionAgain(Area* area)
{
    m_flow.adjustSideFloatPos(true);

    // A continued footnote whose space before is forced keeps where it is.
    const Area* parent = area->getParentArea();
    const Area* grandParent = parent ? parent->getParentArea() : nullptr;
    const bool keptFootnote = !m_flow.isCSS() && !area->hasFlag(AreaFlag::HasPrevious) && grandParent &&
                              grandParent->getAreaName() == name::Footnote &&
                              grandParent->getSpace(QmSide_before).precedence == QmSpace::s_forcePrecedence;
    if (!keptFootnote) {
        auto* block = zu_cast<BlockArea>(area);
        const float start = area->getIntrusionAdjustment(QmSide_start);
        const float end = area->getIntrusionAdjustment(QmSide_end);
        const float displacement = block ? float(block->getSideFloatClearance()) : 0.0f;
        if (m_intrusionDisplace)
            if (Area::IntrusionAdjustment* stored = area->getIntrusionAdjustmentPair())
                *stored = Area::IntrusionAdjustment();
        area->setIntrusionAdjustment(false);
        if (movedBeyondTolerance(start, area->getIntrusionAdjustment(QmSide_start)) ||
            movedBeyondTolerance(end, area->getIntrusionAdjustment(QmSide_end)) ||
            (block && movedBeyondTolerance(displacement, block->getSideFloatClearance())))
            m_changed = true;
    }

    if (area->getAreaName() == name::BlockViewport) {
        // The content of a nested viewport is brought up to date too; what it reports concerns that flow.
        Area* inner = area->getFirstChildArea();
        if (auto* innerFlow = zu_cast<FlowReferenceArea>(inner))
            innerFlow->recalcContentPosition();
        else if (auto* multi = zu_cast<MultiColumnReferenceArea>(inner))
            if (ColumnReferenceArea* column = multi->getFirstColumn())
                if (FlowReferenceArea* columnFlow = column->getFlowReferenceArea())
                    columnFlow->recalcContentPosition();
    }
    // The rows of a table are measured again by the tables that lay them out.
}

void ContentRepositioning::closeItem(Area* area)
{
    m_first = false;
    if (m_inLabel && area->getAreaName() == name::ListItemLabel) {
        // The body of a list item starts level with its label.
        m_inLabel = false;
        m_first = true;
    }
    if (area->isFinished())
        area->refinish();
    if (area->isViewportArea())
        refinishBelowViewport(area);
    if (area->isFinished())
        if (auto* block = zu_cast<BlockArea>(area))
            m_flow.addCloseItem(block, false);
}

// A CSS box of columns without a height is finished again, which balances it. So is a piece of one in the page's
// flow that goes on, left without a height of its own where it was made, once its columns fill the room its parent
// leaves it: a piece held on the page of the piece before is not balanced there, and, moved on to a page of its own,
// it took the room left above the pieces held below it, and the side floats its columns carry, filled for the room
// of a page, stood past its foot over those pieces. A piece whose columns hold less than that room is still being
// filled (boxes of columns held in its columns measure short until it is cut), and one whose columns hold more than
// the page has below its top overflows the page whatever its height: both keep the room. The box's last piece keeps
// the extent it was given: its columns are cut at a balancing target, which its floats that go on from one column to
// the next would be measured past. A piece held in a column of a box around goes on with that column's cut.
bool isUnsizedPieceOfColumns(const Area& area)
{
    if (area.getAreaName() != name::MultiColumnRef)
        return false;
    const float extent = area.getBPDimValue();
    if (std::isnan(extent))
        return true;
    if (!std::isnan(area.getStoredBPDimRange().value) || !area.hasFlag(AreaFlag::HasNext))
        return false;
    const auto* box = zu_cast<BlockArea>(area.getParentArea());
    const Area* flow = box ? box->getContainingReferenceArea() : nullptr;
    if (!flow || flow->getAreaName() != name::PageRegionRef)
        return false;
    const float tolerance = ZuLength::tolerance();
    const float amount = area.getContentAmount().value;
    const float room = float(flow->getAmountLimit(nullptr)) - float(box->getPositionRange().value);
    return amount >= extent - tolerance && amount <= room + tolerance;
}

// Every area below a viewport is finished again; a rotated flow in a table cell makes the cell lay out again.
void ContentRepositioning::refinishBelowViewport(Area* viewport)
{
    Area* top = viewport->getFirstChildArea();
    if (!top)
        return;
    std::vector<Area*> stack{top};
    while (!stack.empty()) {
        Area* v = stack.back();
        stack.pop_back();
        const Area* parent = v->getParentArea();
        if (v != top && v->isBpIpSwapped() && parent && parent->getAreaName() == name::BlockViewport &&
            v->isFinished() && !v->hasFlag(AreaFlag::HasPrevious) && !v->hasFlag(AreaFlag::HasNext) &&
            v->isFlowReferenceArea()) {
            auto* cell = zu_cast<TableCellArea>(parent->getContainingReferenceArea());
            if (cell && cell->isFinished() && !cell->hasFlag(AreaFlag::HasPrevious) &&
                !cell->hasFlag(AreaFlag::HasNext)) {
                FObject* fo = m_flow.getGeneratedByNode();
                FContext* context = fo ? fo->getFContext() : nullptr;
                FContextSave save(context, true);
                const bool fixing = context && context->m_fixingPendingAreas;
                if (context)
                    context->m_fixingPendingAreas = true;
                const float old = cell->getBPDimValue();
                cell->reflow();
                if (old > cell->getBPDimValue() + ZuLength::tolerance())
                    cell->setBPDim(old); // a cell never comes out shorter than it was laid out
                cell->refinish();
                if (context)
                    context->m_fixingPendingAreas = fixing;
                if (context)
                    save.restore(context);
                // The walk goes on after the cell, whose areas were all made again.
                while (!stack.empty() && stack.back()->isDescendantOf(cell))
                    stack.pop_back();
                continue;
            }
        }
        if (v->isFinished()) {
            if (m_flow.isCSS() && isUnsizedPieceOfColumns(*v)) {
                v->setFlag(AreaFlag::Unfinished);
                v->finish();
            } else {
                const float before = v->getBPDimValue();
                v->refinish();
                if (!m_changed && movedBeyondTolerance(before, v->getBPDimValue()))
                    m_changed = true;
            }
        }
        std::vector<Area*> children;
        for (Area* child = v->getFirstChildArea(); child; child = child->getNextSiblingArea())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

} // namespace

bool FlowReferenceArea::recalcContentPosition()
{
    return ContentRepositioning(*this).run();
}

} // namespace GyrEngine
