// FlowReferenceArea: the class family, its plain queries, copying, the amount limit and the page numbers of region
// and column flows.
#include "areas/FlowReferenceArea.h"

#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

FlowReferenceArea::FlowReferenceArea(ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

// The pairs go second element first, as they were taken.
FlowReferenceArea::~FlowReferenceArea()
{
    m_lineNumberAreaInfo.reset();
    for (auto& [box, reference] : m_referenceRelativeAbsoluteAreas) {
        reference = nullptr;
        box = nullptr;
    }
}

ZuName FlowReferenceArea::getAreaName() const
{
    return name::FlowRef;
}

bool FlowReferenceArea::isColumnFlowReferenceArea() const
{
    const Area* parent = getParentArea();
    return parent && parent->getAreaName() == name::ColumnRef;
}

bool FlowReferenceArea::isFlowRootReferenceArea() const
{
    if (getAreaName() == name::TableCell)
        return true;
    const Area* parent = getParentArea();
    if (!parent)
        return false;
    const ZuName parentKind = parent->getAreaName();
    if (parentKind == name::ColumnRef)
        return true;
    if (parentKind == name::FixedViewport || parentKind == name::AbsoluteViewport ||
        parentKind == name::InlineViewport || parentKind == name::TableCaptionViewport)
        return true;
    if (!parent->isViewportArea())
        return false;
    if (parent->getOverflow(false) != name::visible)
        return true;
    if (isVerticalWritingMode() != parent->isVerticalWritingMode())
        return true;
    if (getReferenceOrientation() != 0)
        return true;
    if (parentKind == name::BlockViewport) {
        const Area* grandparent = parent->getParentArea();
        if (grandparent && grandparent->getFObject() == getFObject())
            return true;
    }
    return getDisplayAlign() != name::auto_;
}

QmLengthRange FlowReferenceArea::getContentAmount() const
{
    return getContentAmount(false, false);
}

Area* FlowReferenceArea::getMultiColumnBlockViewportArea() const
{
    if (getAreaName() != name::FlowRef)
        return nullptr;
    Area* column = getParentArea();
    if (!column || !column->isA(ColumnReferenceArea::s_typeID))
        return nullptr;
    Area* multiColumn = column->getParentArea();
    if (!multiColumn || multiColumn->getAreaName() != name::MultiColumnRef)
        return nullptr;
    Area* viewport = multiColumn->getParentArea();
    return viewport && viewport->getAreaName() == name::BlockViewport ? viewport : nullptr;
}

ZuName FlowReferenceArea::getDisplayAlign() const
{
    static const FPName cssDisplayAlign(name::display_align, true);
    return getTrait(isCSS() ? cssDisplayAlign : fp::display_align).getNameValue();
}

bool FlowReferenceArea::isLineGridAvailable() const
{
    return getDisplayAlign() == name::auto_ && hasLineGridPitch();
}

bool FlowReferenceArea::hasLineGridPitch() const
{
    if (!isGridAvailable())
        return false;
    for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        const Area* area = zu_cast<Area>(child);
        if (!area)
            return false;
        if (!area->isNormalArea())
            continue;
        const Area* root = area->getLineGridRoot();
        return root && root->getGd() > ZuLength::tolerance();
    }
    return false;
}

namespace {

// The room of the column that holds `flow` in a box of columns standing in a table cell (a CSS box or an XSL-FO
// block container), when the column has no extent of its own: the cell's row gives it one only once it ends, while
// the cell's content is laid out, and its cuts are made, before that. The column has the room the cell leaves its
// set on the page, below where it stands. NaN for any other flow.
ZuLength roomOfColumnInCell(const FlowReferenceArea& flow)
{
    const Area* column = flow.getParentArea();
    if (!column || column->getAreaName() != name::ColumnRef)
        return ZuLength::autoLength();
    const Area* set = column->getParentArea();
    const auto* box =
        set && set->getAreaName() == name::MultiColumnRef ? zu_cast<BlockViewportArea>(set->getParentArea()) : nullptr;
    if (!box || box->getAreaName() != name::BlockViewport || !box->isBoxInTableCell())
        return ZuLength::autoLength();
    const float room = float(set->getAmountLimit(nullptr)) - float(column->getPosition(QmSide(QmSide_before)));
    return room > float(ZuLength::tolerance()) ? ZuLength(room) : ZuLength::autoLength();
}

} // namespace

ZuLength FlowReferenceArea::getPlainAmountLimit() const
{
    if (m_heldPlainAmountLimit)
        return *m_heldPlainAmountLimit;
    ZuLength limit = AbsoluteReferenceArea::getAmountLimit(nullptr);
    if (std::isnan(limit))
        limit = roomOfColumnInCell(*this);
    if (std::isnan(limit)) {
        if (const Area* previous = getPreviousContinued())
            if (const Area* parent = previous->getParentArea())
                limit = parent->getBPDimRange().value;
    }
    return limit;
}

ZuLength FlowReferenceArea::getAmountLimit(Area* area) const
{
    if (m_plainAmountLimit)
        return getPlainAmountLimit();
    ZuLength limit = NAN;
    if (hasAbsoluteFloatArea(area)) {
        // While the break search tries a range on the flow, floats are measured against the flow without it.
        auto* self = const_cast<FlowReferenceArea*>(this);
        const bool trial = area && hasFlag2(AreaFlag2::TrialRange);
        const QmLengthRange trialRange = m_bpDim;
        // The ranges of the viewports inside follow the flow's while it has none.
        const ViewportExtentScope noneKnown(nullptr, QmLengthRange());
        // The measures below derive the ranges of this flow and of the flows around it again and again.
        const DerivedRangeMemo keptRanges;
        if (trial) {
            self->setFlag2(AreaFlag2::TrialRange, false);
            self->m_bpDim = QmLengthRange::allAuto();
            DerivedRangeMemo::forget();
        }
        ZuAreaRect outer;
        ZuAreaRect flow;
        {
            // The two rectangles cut the flow at its plain limit, which asks the flow around it in full: asked
            // once and held while they are measured, a flow nested in floating flows costs its depth, not three
            // asks of the flow around it at each level.
            const std::optional<ZuLength> held = m_heldPlainAmountLimit;
            m_heldPlainAmountLimit = getPlainAmountLimit();
            outer = getFlowIntrusionRect(area).getOuterRect();
            flow = getFlowRect();
            m_heldPlainAmountLimit = held;
        }
        if (trial) {
            self->m_bpDim = trialRange;
            self->setFlag2(AreaFlag2::TrialRange, true);
            DerivedRangeMemo::forget();
        }
        switch (QmSide(QmSide_after).toAbsolute(getWritingMode()).getIndex()) {
        case QmSide_bottom:
            limit = outer.bottom - flow.top;
            break;
        case QmSide_top:
            limit = flow.bottom - outer.top;
            break;
        case QmSide_left:
            limit = flow.right - outer.left;
            break;
        case QmSide_right:
            limit = outer.right - flow.left;
            break;
        default:
            limit = getPlainAmountLimit();
            break;
        }
    } else {
        limit = getPlainAmountLimit();
    }
    return std::isnan(limit) ? ZuLength::tolerance() : std::max<ZuLength>(limit, ZuLength::tolerance());
}

void FlowReferenceArea::giveTurnedFlowItsRoom(Area& flow, Area& viewport)
{
    const QmLengthRange own = flow.getIPDimRange();
    if (!flow.isBpIpSwapped() || !std::isnan(own.value))
        return;
    Area* reference = viewport.getContainingReferenceArea();
    if (!reference)
        return;
    ZuLength room = reference->getAmountLimit(&viewport);
    FContext* context = flow.getFContext();
    const bool openHeight = std::isnan(reference->getBPDimRange().value);
    if (context && context->m_measuringMode && !std::isnan(context->m_measuringRoom) && openHeight) {
        // A cell measured for its table's column widths is laid out in a trial area of open height, which has no
        // room to give: the room is the one the cell's rows will have.
        room = context->m_measuringRoom;
        context->m_measuringRoomTaken = true;
    } else if (const auto* cell = zu_cast<TableCellArea>(reference); cell && openHeight) {
        // Every row of the table breaks the lines as its column was measured for.
        room = cell->getTurnedContentRoom(room);
    }
    QmLengthRange range = QmLengthRange::fixed(room);
    range.limitMinMaxValue(own);
    flow.setIPDimRange(range);
}

ZuAreaRect FlowReferenceArea::getFlowRect() const
{
    const bool plain = m_plainAmountLimit;
    m_plainAmountLimit = true;
    const ZuAreaRect rect = Area::getFlowRect();
    m_plainAmountLimit = plain;
    return rect;
}

void FlowReferenceArea::unsplitArea()
{
    Area::unsplitArea();
    BlockProgressItem item(this, ProgressItem::ItemType::Open);
    if (!item.isNone())
        item.repositionAreaContent(0.0f);
    refinish();
}

void FlowReferenceArea::notifyChangePlacement(bool changed)
{
    if (m_absoluteFloatState != AbsoluteFloatState::Some)
        return;
    m_absoluteFloatState = AbsoluteFloatState::Unknown;
    AbsoluteReferenceArea::notifyChangePlacement(changed);
}

bool FlowReferenceArea::notifyAddFloatReferenceArea(const Area* area)
{
    const bool result = AbsoluteReferenceArea::notifyAddFloatReferenceArea(area);
    if (result && hasChildAbsoluteFloatArea(nullptr) && isFinished())
        refinish();
    return result;
}

ZuPtr<Area> FlowReferenceArea::clone(bool deep) const
{
    ZuPtr<Area> copy = AbsoluteReferenceArea::clone(deep);
    if (auto* flow = zu_cast<FlowReferenceArea>(copy.get())) {
        flow->m_contentAlignOffset = m_contentAlignOffset;
        flow->m_contentAmount = m_contentAmount;
        flow->m_breakCondition = m_breakCondition;
        flow->m_splitBreakCondition = m_splitBreakCondition;
    }
    return copy;
}

void FlowReferenceArea::setReflowColumnPending(bool pending)
{
    m_reflowColumnPending = pending;
    if (auto* page = zu_cast<PageViewportArea>(getContainingPage()))
        page->setReflowCheck(pending);
}

void FlowReferenceArea::begin()
{
    m_contentAlignOffset = 0.0f;
    AbsoluteReferenceArea::begin();
}

void FlowReferenceArea::addReferenceRelativeAbsoluteArea(Area* box, Area* reference)
{
    m_referenceRelativeAbsoluteAreas.emplace_back(ZuPtr<Area>(box),
                                                  ZuPtr<Area>(reference == this ? nullptr : reference));
}

// --- The anchor of the flow's line-number areas, made on first use.

FlowReferenceArea::LineNumberAreaInfo* FlowReferenceArea::lineNumberAreaInfo(bool create)
{
    if (!m_lineNumberAreaInfo && create)
        m_lineNumberAreaInfo = std::make_unique<LineNumberAreaInfo>();
    return m_lineNumberAreaInfo.get();
}

Area* FlowReferenceArea::getLineNumberFirstArea() const
{
    return m_lineNumberAreaInfo ? m_lineNumberAreaInfo->first.get() : nullptr;
}

int FlowReferenceArea::getSpaceCount(QmSpace::SSType type) const
{
    int best = 0;
    int count = 0;
    const Area* current = nullptr;
    for (BlockProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone();) {
        const Area* area = item.getArea();
        if (item.getType() == ProgressItem::ItemType::Open && area->isBlock() && !current) {
            current = area;
            count = 0;
        } else if (item.getType() == ProgressItem::ItemType::Close && area == current) {
            best = std::max(best, count);
            current = nullptr;
        } else if (item.isContentItem()) {
            if (const auto* line = zu_cast<LineArea>(area)) {
                count += line->getSpaceCount(type) + 1;
                if (line->endsWithHardBreak()) {
                    best = std::max(best, count);
                    count = 0;
                }
            }
        }
        if (!item.goInside())
            item.nextItem();
    }
    return best > 0 ? best - 1 : 0;
}

// --- Page numbers of region and column flows, from the piece before them and their break condition.

namespace {

// The page number after page `n` for a piece that starts under `condition`; a page number at the limit of its
// integer stays there.
int pageAfterBreak(int n, ZuName condition)
{
    const bool odd = (n % 2) != 0;
    int step = 1;
    if ((condition == name::odd_page && odd) || (condition == name::even_page && !odd))
        step = 2;
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(n) + step, INT32_MAX));
}

} // namespace

int NormalFlowReferenceArea::getPageNumber() const
{
    const Area* previous = zu_cast<Area>(getPreviousSibling());
    if (!previous) {
        const Area* parent = getParentArea();
        return parent ? parent->getPageNumber() : 0;
    }
    const int n = previous->getPageNumber();
    const ZuName condition = m_breakCondition.value;
    if (condition == name::odd_page || condition == name::even_page || condition == name::page)
        return pageAfterBreak(n, condition);
    // Columns of one page share its number; the piece after the last column starts the next page.
    const int columns = getColumnCount();
    if (columns == 1)
        return n + 1;
    return previous->getColumnNumber() == columns ? n + 1 : n;
}

int NormalFlowReferenceArea::getAbsPageNumber() const
{
    return getPageNumber() + (Area::getAbsPageNumber() - Area::getPageNumber());
}

int PageRegionReferenceArea::getPageNumber() const
{
    const Area* previous = zu_cast<Area>(getPreviousSibling());
    if (!previous)
        return Area::getPageNumber();
    return pageAfterBreak(previous->getPageNumber(), m_breakCondition.value);
}

int PageRegionReferenceArea::getAbsPageNumber() const
{
    return getPageNumber() + (Area::getAbsPageNumber() - Area::getPageNumber());
}

ZuName RegionReferenceArea::getAreaName() const
{
    return name::RegionRef;
}

ZuName NormalFlowReferenceArea::getAreaName() const
{
    return name::NormalFlowRef;
}

ZuName PageRegionReferenceArea::getAreaName() const
{
    return name::PageRegionRef;
}

} // namespace GyrEngine
