// FlowReferenceArea: the part of the flow rectangle that absolute floats leave free, and the stretching of the blocks
// cut at the end of a continued CSS flow piece down to the piece's edge.
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"
#include "traits/QmBackground.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

// Pieces of the free region this thin or thinner are no room for content.
constexpr float s_slimPiece = 5.0f;

} // namespace

bool FlowReferenceArea::hasAbsoluteFloatArea(const Area* area) const
{
    if (m_absoluteFloatState == AbsoluteFloatState::Unknown)
        refreshFlowIntrusionRect();
    return AbsoluteReferenceArea::hasAbsoluteFloatArea(area);
}

void FlowReferenceArea::refreshFlowIntrusionRect() const
{
    ZuAreaRect rect = getFlowRect();
    if (!AbsoluteReferenceArea::hasAbsoluteFloatArea(nullptr)) {
        m_flowIntrusionRect = rect;
        return;
    }
    const QmCompoundRect shape = getFlowCompoundRect(true, nullptr);
    const ZuAreaRect full = shape.getOuterRect();
    QmCompoundRect clipped = shape;
    clipped.intersectRect(rect, ZuLength::tolerance());
    if (clipped.isEmpty()) {
        m_flowIntrusionRect = clipped;
        return;
    }
    // Where the free region reaches an edge of the flow along the block direction, the region goes on past it as
    // far as the shape does.
    const ZuAreaRect o = clipped.getOuterRect();
    const int before = QmSide(QmSide_before).toAbsolute(getWritingMode()).getIndex();
    if (before == QmSide_top || before == QmSide_bottom) {
        if (std::fabs(rect.top - o.top) <= ZuLength::tolerance())
            rect.top = full.top;
        if (std::fabs(rect.bottom - o.bottom) <= ZuLength::tolerance())
            rect.bottom = full.bottom;
    } else {
        if (std::fabs(rect.left - o.left) <= ZuLength::tolerance())
            rect.left = full.left;
        if (std::fabs(rect.right - o.right) <= ZuLength::tolerance())
            rect.right = full.right;
    }
    QmCompoundRect region = shape;
    region.intersectRect(rect, ZuLength::tolerance());
    m_flowIntrusionRect = region;
}

QmCompoundRect FlowReferenceArea::getFlowIntrusionRect(const Area* area) const
{
    const ZuAreaRect rect = getFlowRect();
    QmCompoundRect result;
    if (hasAbsoluteFloatArea(nullptr) && area) {
        result = Area::getFlowIntrusionRect(area);
    } else {
        result = m_flowIntrusionRect;
        result.intersectRect(rect, ZuLength::tolerance());
        if (m_absoluteFloatState == AbsoluteFloatState::None && result.isEmpty())
            result = rect;
    }
    if (getIPDimRange().value > s_slimPiece && getBPDimRange().value > s_slimPiece)
        result.intersectRect(rect, s_slimPiece);
    return result;
}

// --- Split-edge expansion.

namespace {

void unsetBPDim(Area* area)
{
    area->setBPDimRange(QmLengthRange::allAuto());
}

// A table cut at the split edge: its continuing last row and every cell of it reach the edge.
void expandTableRow(Area* tableViewport)
{
    std::vector<Area*> chain;
    Area* row = tableViewport;
    while (row && row->getAreaName() != name::TableRow) {
        chain.push_back(row);
        row = row->getLastChildArea();
    }
    if (!row || !row->hasFlag(AreaFlag::HasNext))
        return;
    chain.push_back(row);
    for (Area* a : chain)
        unsetBPDim(a);
    // A table and its rows keep the extent they are given rather than one derived from the area around them, so
    // the two on the chain take here, from the top down, what their parent leaves inside their offsets: without
    // it the cut row and its cells would have no extent at all, and their lines would stand at the table's top.
    for (Area* a : chain)
        if (zu_cast<TableArea>(a) || zu_cast<TableRowArea>(a)) {
            auto* reference = static_cast<AbsoluteReferenceArea*>(a);
            reference->setBPDimRange(reference->AbsoluteReferenceArea::getBPDimRange());
        }
    const auto* table = zu_cast<TableArea>(row->getTableArea());
    FObject* tableFO = table ? table->getFObject() : nullptr;
    const TableImpl* impl = tableFO ? tableFO->getTableImpl() : nullptr;
    if (!impl)
        return;
    const int rowNumber = row->getTableRowNumber();
    for (int column = 1; column <= impl->getColumnCount(); ++column) {
        const FObject* cellFO = TableImpl::getOccupantFOTableCell(tableFO, rowNumber, column);
        const TableCellImpl* cell = cellFO ? cellFO->getTableCellImpl() : nullptr;
        if (!cell)
            continue;
        auto* cellArea = zu_cast<TableCellArea>(table->getTableCellArea(cell->getRowNumber(), column));
        if (!cellArea)
            continue;
        unsetBPDim(cellArea);
        cellArea->markSplitEdgeExpanded(cellArea->getBPDimRange().value);
    }
}

} // namespace

void FlowReferenceArea::expandSplitEdge()
{
    const FlowReferenceArea* next = zu_cast<FlowReferenceArea>(getNextContinued());
    const QmSettings* settings = getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    const bool splittingBlocksSpace = options && options->members().splittingBlocksSpace;
    if (isCSS() && hasFlag(AreaFlag::HasNext) && m_contentAlignOffset == 0.0f && !hasAfterAbsoluteFloatOffset() &&
        !splittingBlocksSpace && next && next->getBreakCondition().isAuto()) {
        if (getBPDimRange().value > m_contentAmount.value)
            expandCutBlocks();
        // A piece that its content fills keeps its blocks, but its continued side floats still reach its edge.
        expandContinuedSideFloats();
    }
    m_referenceRelativeAbsoluteAreas.clear();
}

// Walks back from the flow's end through the blocks cut at the split edge, outermost first, and lets each reach
// the edge; then the flow counts as filled to its dimension.
void FlowReferenceArea::expandCutBlocks()
{
    for (BlockProgressItem item(this, Item::Close);
         item.getType() == Item::Close && item.getArea()->hasFlag(AreaFlag::HasNext); item.previousItem()) {
        auto* area = const_cast<Area*>(item.getArea());
        if (area->isLineArea())
            break;
        if (area->getAreaName() == name::TableViewport) {
            expandTableRow(area);
            break;
        }
        const QmLengthRange remembered = area->getBPDimRange();
        unsetBPDim(area);
        if (area->getAreaName() == name::BlockViewport && !expandViewportContent(area, remembered))
            break;
        Area* nextPiece = area->getNextContinued();
        if (nextPiece && nextPiece->isFinished())
            if (QmBackground* background = nextPiece->getBackground())
                background->sliceGraphicImage();
    }
    const ZuLength bp = getBPDimRange().value;
    m_splitEdgeExpanded = true;
    m_contentAmount = QmLengthRange::fixed(bp);
    for (const auto& [box, reference] : m_referenceRelativeAbsoluteAreas) {
        if (!box || !box->isDescendantOf(this) || (reference && !reference->isDescendantOf(this)))
            continue;
        if (auto* element = zu_cast<XcssElement>(box->getFObject()))
            element->relocateAbsolutePositionBox(box.get(), reference ? reference.get() : this);
    }
}

// A cut viewport passes the expansion on to its flow or its columns; false (the viewport keeping `remembered`)
// when its flow is turned so that its end lies on the viewport's after edge.
bool FlowReferenceArea::expandViewportContent(Area* viewport, const QmLengthRange& remembered)
{
    for (Area* child = viewport->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::FlowRef) {
            auto* flow = zu_cast<FlowReferenceArea>(child);
            if (!flow)
                continue;
            const QmSide afterInFlow =
                QmSide(QmSide_after).toAbsolute(viewport->getWritingMode()).toRelative(flow->getWritingMode());
            if (flow->isBpIpSwapped() && afterInFlow == QmSide(QmSide_end)) {
                viewport->setBPDimRange(remembered);
                return false;
            }
            unsetBPDim(flow);
            flow->expandSplitEdge();
            return true;
        }
    }
    for (Area* child = viewport->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* multiColumn = zu_cast<MultiColumnReferenceArea>(child);
        if (!multiColumn || child->getAreaName() != name::MultiColumnRef)
            continue;
        unsetBPDim(multiColumn);
        for (ColumnReferenceArea* column = multiColumn->getFirstColumnInLastSpan(nullptr);
             column && column->hasFlag(AreaFlag::HasNext); column = multiColumn->getNextColumn(column)) {
            unsetBPDim(column);
            if (FlowReferenceArea* flow = column->getFlowReferenceArea()) {
                unsetBPDim(flow);
                flow->expandSplitEdge();
            }
        }
        return true;
    }
    return true;
}

// Side floats that go on in the next piece reach the piece's edge too.
void FlowReferenceArea::expandContinuedSideFloats()
{
    const ZuLength bp = getBPDimRange().value;
    auto isSideFloat = [](Area* area) {
        return area->getAreaName() == name::RelativeFloat ? zu_cast<FlowReferenceArea>(area) : nullptr;
    };
    Area* child = getFirstChildArea();
    while (child && !isSideFloat(child))
        child = child->getNextSiblingArea();
    for (; child; child = child->getNextSiblingArea()) {
        FlowReferenceArea* side = isSideFloat(child);
        if (!side)
            break;
        if (side->hasFlag(AreaFlag::HasNext) && !(side->getPosition(QmSide(QmSide_after)) == 0.0f)) {
            side->setBPDimRange(QmLengthRange::fixed(bp - side->getPosition(QmSide(QmSide_before))));
            side->expandSplitEdge();
        }
    }
}

} // namespace GyrEngine
