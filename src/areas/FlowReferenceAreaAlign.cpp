// FlowReferenceArea: fitting finished content into the flow's block-progression dimension (display-align).
//
// Elastic spaces and block dimensions stretch or shrink by one common deviation; "justify" first widens the gaps
// between lines so that the lines can spread over the whole flow; "center" and "after" move the content as a whole.
// On a line grid the last block can then be snapped so that it ends on a grid line.
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);

// Areas that the item walks pass over whole (a suppressed first block).
bool isPassedOver(const Area* area)
{
    return isTrueKeyword(area->getTrait(fp::suppressed).getNameValue());
}

// One walk of stretching: every elastic space and dimension takes its length at one deviation, and the blocks are
// placed one after another again, with their edges snapped to the grid as during stacking.
class ContentStretcher
{
public:
    ContentStretcher(FlowReferenceArea* flow, float deviation) : m_flow(flow), m_deviation(deviation) {}

    ZuLength run()
    {
        for (BlockProgressItem item(m_flow, Item::Open); !item.isNone(); item.nextItem()) {
            auto* area = const_cast<Area*>(item.getArea());
            if (item.getType() == Item::Open) {
                if (isPassedOver(area)) {
                    item = BlockProgressItem(area, Item::Close);
                    continue;
                }
                openBlock(item, area);
            } else if (item.getType() == Item::Close) {
                closeBlock(item, area);
            } else {
                stretchContent(area);
            }
        }
        takeBackGridExcess();
        return m_pos;
    }

private:
    void openBlock(const ProgressItem& item, Area* area)
    {
        QmSpace space = area->getSpace(s_before);
        space.range.value = space.range.getLengthByDeviation(m_deviation);
        area->setBlockSpace(s_before, space);
        if (isNumber(m_pos))
            m_pos += item.getItemDim().value;
        area->setPosition(s_before, m_pos);
        if (auto* block = zu_cast<BlockArea>(area)) {
            const ZuLength shift = m_flow->setOpenGridPosition(block, false);
            if (isNumber(m_pos))
                m_pos += shift;
        }
        m_excess = 0.0f;
    }

    void closeBlock(const ProgressItem& item, Area* area)
    {
        const ZuLength start = area->getPosition(s_before);
        if (area->isSpecialNonReferenceNormalArea()) {
            area->refinish();
            const ProgressItem next = item.getNextItem();
            if (area->getAreaName() == name::ListItemLabel && next.getArea() &&
                next.getArea()->getAreaName() == name::ListItemBody)
                m_pos = area->getParentArea()->getPosition(s_before); // the body starts level with its label
            else
                m_pos = area->getBPDimRange().value + area->getPosition(s_before);
        } else if (area->hasFlag(AreaFlag::FixedBPDim)) {
            m_pos = area->getBPDimRange().value + start;
        } else {
            area->setBPDim(m_pos - start);
        }
        QmSpace space = area->getSpace(s_after);
        space.range.value = space.range.getLengthByDeviation(m_deviation);
        area->setBlockSpace(s_after, space);
        if (isNumber(m_pos))
            m_pos += item.getItemDim().value;

        auto* block = zu_cast<BlockArea>(area);
        if (!block)
            return;
        const ZuLength startBefore = block->getPosition(s_before);
        ZuLength shift = m_flow->setCloseGridPosition(block, false);
        if (shift == 0.0f)
            return;
        if (isNumber(m_pos))
            m_pos += shift;
        // What the snap moved the block's own start by is no overshoot of the content.
        if (isNumber(shift))
            shift -= block->getPosition(s_before) - startBefore;
        if (shift == 0.0f)
            return;
        if (m_excess == 0.0f)
            m_firstShifted = item;
        if (isNumber(m_excess))
            m_excess += shift;
    }

    void stretchContent(Area* area)
    {
        QmLengthRange range = area->getBPDimRange();
        range.value = range.getLengthByDeviation(m_deviation);
        area->setBPDimRange(range);
        if (range.value != range.optimum && area->getAreaName() == name::BlockViewport) {
            // A viewport whose height changed aligns its own flow in the new height.
            auto* inner = zu_cast<FlowReferenceArea>(area->getFirstChildArea());
            if (inner && !inner->isBpIpSwapped()) {
                range = QmLengthRange::fixed(range.value);
                area->setBPDimRange(range);
                inner->setBPDimRange(range);
                inner->justifyDisplayAlign();
            }
        }
        if (isNumber(m_pos))
            m_pos += range.value;
    }

    // The grid snaps of the last blocks went beyond what the content needs: take the overshoot back from the
    // dimensions of everything after the first snapped block.
    void takeBackGridExcess()
    {
        if (m_excess == 0.0f)
            return;
        if (isNumber(m_pos))
            m_pos -= m_excess;
        if (m_firstShifted.isNone())
            return;
        ProgressItem item = m_firstShifted;
        for (item.nextItem(); !item.isNone(); item.nextItem()) {
            // Each area once: at its close, or as content.
            if (item.getType() == Item::Open)
                continue;
            auto* area = const_cast<Area*>(item.getArea());
            QmLengthRange range = area->getBPDimRange();
            range -= QmLengthRange::fixed(m_excess);
            area->setBPDimRange(range);
        }
    }

    FlowReferenceArea* m_flow;
    float m_deviation;
    ZuLength m_pos = 0.0f;
    ZuLength m_excess = 0.0f;
    ProgressItem m_firstShifted = BlockProgressItem(nullptr, Item::None);
};

} // namespace

void FlowReferenceArea::justifyDisplayAlign()
{
    ZuLength bp = getBPDimRange().value;
    if (std::isnan(bp))
        return;
    if (getAreaName() == name::TableCell && m_splitEdgeExpanded)
        return;
    ZuLength afterOffset = 0.0f;
    if (hasAbsoluteFloatArea(nullptr)) {
        if (!isSimpleFlow(false)) {
            // Content that flows around an absolute float keeps its place; only side floats follow it.
            adjustSideFloatPos(false);
            return;
        }
        afterOffset = getAfterAbsoluteFloatOffset(nullptr);
        bp -= afterOffset;
        if (bp <= ZuLength::tolerance())
            bp = 0.0f;
    }
    const Area* first = getFirstChildArea();
    if (isCSS() && getAreaName() == name::TableCell && first && first->getAreaName() == name::BlockViewport &&
        first->getFObject() == getFObject())
        return; // the cell's viewport aligns the content

    const ZuName align = getDisplayAlign();
    if (!(m_contentAlignOffset == 0.0f)) {
        m_contentAlignOffset = 0.0f;
        adjustSideFloatPos(true);
    }
    QmLengthRange range = m_contentAmount;
    if (!ZuLength::nearlyEqual(bp, range.value)) {
        if (!ZuLength::nearlyEqual(range.optimum, range.value)) {
            resetToOptimum();
            recalcContentPosition();
            range = m_contentAmount;
        }
        stretchOrShrink(align, bp, range);
    }

    if (align == name::after || align == name::center) {
        const float share = align == name::center ? 0.5f : 1.0f;
        const ZuLength content = getContentAmount().value;
        m_contentAlignOffset = ((bp - content) + afterOffset) * share;
        if (m_contentAlignOffset > 0.0f)
            m_contentAlignOffset = keepAlignedCellOnPage(bp, content, share);
    }

    adjustSideFloatPos(false);
    bool hasSideFloat = false;
    for (const Area* c = getFirstChildArea(); c && !hasSideFloat; c = c->getNextSiblingArea())
        hasSideFloat = c->getAreaName() == name::RelativeFloat;
    if (isLineGridAvailable() && m_contentAlignOffset == 0.0f && !hasSideFloat && isSimpleFlow(false))
        snapLastBlockToGrid();
    relocateAbsoluteBoxes();
}

// A cell whose row cannot be cut and runs past the room its table has (beside a float or image taller than the page)
// is aligned in the part of the row that lies in that room: centred or at the after edge of the whole row, its
// content stood below the page, where nothing shows it. Content taller than that room starts at the cell's top.
// A cell clipped by its own viewport is aligned by the viewport's flow, in the same part of the row: the room is the
// cell's, less where the viewport starts in the cell.
ZuLength FlowReferenceArea::keepAlignedCellOnPage(ZuLength bp, ZuLength content, float share) const
{
    const ZuLength aligned = m_contentAlignOffset;
    ZuLength room;
    if (getAreaName() == name::TableCell) {
        room = getAmountLimit(nullptr);
    } else {
        const Area* viewport = getParentArea();
        const Area* cell = viewport ? viewport->getParentArea() : nullptr;
        if (!isCSS() || !cell || viewport->getAreaName() != name::BlockViewport ||
            cell->getAreaName() != name::TableCell || cell->getFirstChildArea() != viewport ||
            viewport->getFObject() != getFObject())
            return aligned;
        room = cell->getAmountLimit(nullptr) - viewport->getPosition(s_before);
    }
    if (!(room < bp - ZuLength::tolerance()))
        return aligned;
    return std::min<ZuLength>(aligned, std::max<ZuLength>((room - content) * share, 0.0f));
}

void FlowReferenceArea::stretchOrShrink(ZuName align, ZuLength bp, QmLengthRange range)
{
    float deviation = range.getDeviation(bp);
    if (deviation > 0.0f) {
        // The content is shorter than the flow.
        if (align == name::justify && widenLineGaps(bp, range)) {
            range.maximum = bp;
            deviation = range.getDeviation(bp);
        }
        if (align == name::after || align == name::center)
            return;
        if (range.maximum == range.optimum || deviation > 2.0f)
            return;
        if (deviation > 1.0f)
            deviation = 1.0f;
    } else if (deviation < -1.0f) {
        deviation = -1.0f;
    }
    if (deviation == 0.0f)
        return;
    m_contentAmount.value = ContentStretcher(this, deviation).run();
}

void FlowReferenceArea::resetToOptimum()
{
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        auto* area = const_cast<Area*>(item.getArea());
        if (item.isContentItem()) {
            QmLengthRange range = area->getBPDimRange();
            range.value = range.optimum;
            area->setBPDimRange(range);
            continue;
        }
        const QmSide side = item.getType() == Item::Open ? s_before : s_after;
        QmSpace space = area->getSpace(side);
        space.range.value = space.range.optimum;
        area->setBlockSpace(side, space);
    }
}

// Gives every gap between lines an equal share of what the content lacks at its full stretch; false when the flow
// has no such gap.
bool FlowReferenceArea::widenLineGaps(ZuLength bp, const QmLengthRange& range)
{
    auto countsAsGap = [this](const ProgressItem& item) {
        const Area* area = item.getArea();
        if (!area->isLineArea())
            return false;
        if (item.getType() == Item::Open)
            return !area->isLeadingIn(this);
        return item.getType() == Item::Close && !area->isTrailingIn(this);
    };
    int gaps = 0;
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() == Item::Open && item.getArea()->getAreaName() == name::ListItemLabel) {
            item = BlockProgressItem(item.getArea(), Item::Close); // label lines are not counted
            continue;
        }
        if (countsAsGap(item))
            ++gaps;
    }
    if (gaps == 0)
        return false;
    const float share = (bp - range.maximum) / static_cast<float>(gaps);
    // Lines inside labels are widened too, though they were not counted.
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        if (!countsAsGap(item))
            continue;
        auto* area = const_cast<Area*>(item.getArea());
        const QmSide side = item.getType() == Item::Open ? s_before : s_after;
        QmSpace space = area->getSpace(side);
        if (space.suppressed) {
            space.suppressed = false;
            space.range.maximum = share;
        } else if (isNumber(space.range.maximum)) {
            space.range.maximum += share;
        }
        area->setBlockSpace(side, space);
    }
    return true;
}

// Moves the last block (and the blocks that end with it) so that its after edge sits on a grid line.
void FlowReferenceArea::snapLastBlockToGrid()
{
    // The candidate: the innermost block at the end of the flow whose box snaps.
    BlockArea* candidate = nullptr;
    for (BlockProgressItem item(this, Item::Close); !item.isNone(); item.previousItem()) {
        if (item.getType() != Item::Close || item.getArea()->isLineArea())
            return;
        if (item.getArea()->getBoxSnap() != name::none) {
            candidate = const_cast<BlockArea*>(zu_cast<BlockArea>(item.getArea()));
            if (!candidate)
                return;
            break;
        }
    }
    if (!candidate || candidate->hasFlag(AreaFlag::HasPrevious))
        return;
    // The room the flow has is asked only once a block that snaps ends it: a table cell answers it through its
    // row and table, which costs more than finding that no block snaps.
    const ZuLength limit = getAmountLimit(nullptr);
    if (!(limit > m_contentAmount.value))
        return;
    const ZuName snap = candidate->getBoxSnap();
    const ZuName align = candidate->getBoxSnapAlign();
    const QmSpace spaceAfter = candidate->getSpace(s_after);
    if (align == name::center || align == name::after) {
        const bool cut = candidate->getNextContinued() != nullptr;
        const bool marginDropped = spaceAfter.range.value != 0.0f && spaceAfter.suppressed && snap == name::margin_box;
        if (!cut && !marginDropped)
            return;
    } else if (align != name::auto_) {
        return;
    }

    BlockProgressItem open(candidate, Item::Open);
    const ProgressItem previous = open.getPreviousItem();
    if (previous.isNone())
        return;
    const ZuLength spaceBefore = candidate->getSpace(s_before).getLengthRange().value;
    const ZuLength bpBefore = candidate->getBorderPlusPadding(s_before);
    const ZuLength bpAfter = candidate->getBorderPlusPadding(s_after);
    if (candidate->getPositionRange().value - bpBefore - spaceBefore <= ZuLength::tolerance())
        return; // the block sits at the very top

    ZuLength amount = previous.getItemAmount().value;
    if (snap == name::border_box && isNumber(amount))
        amount += spaceBefore;
    if (align == name::center)
        amount = candidate->getGridPosition(amount);
    if (snap == name::margin_box && isNumber(amount))
        amount += spaceBefore;
    const ZuLength dim = candidate->getBPDimRange().value;
    if (isNumber(amount))
        amount += bpAfter + dim + bpBefore;
    ZuLength end = bpAfter + dim + candidate->getPosition(s_before);
    if (snap == name::margin_box) {
        const ZuLength s = spaceAfter.getLengthRange().value;
        if (isNumber(amount))
            amount += s;
        if (isNumber(end))
            end += s;
    }
    const Area* root = candidate->getLineGridRoot();
    const ZuLength offset = root ? root->getFontBaselineIdentifierOffset(name::after_edge) : ZuLength(0.0f);
    ZuLength target = offset + candidate->getGridPosition(amount - offset);
    if (align == name::center && isNumber(target))
        target -= (target - amount) * 0.5f;
    if (target - limit > ZuLength::tolerance())
        return;
    const ZuLength shift = target - end;
    if (!(std::fabs(shift) > ZuLength::tolerance()) || shift + m_contentAmount.value > limit)
        return;

    BlockProgressItem item(candidate, Item::Open);
    for (; !item.isNone(); item.nextItem()) {
        if (item.getType() == Item::Close && item.getArea() == candidate)
            break;
        if (item.getType() == Item::Open)
            if (auto* block = const_cast<BlockArea*>(zu_cast<BlockArea>(item.getArea()))) {
                QmLengthRange position = block->getPositionRange();
                position += QmLengthRange::fixed(shift);
                block->setPositionRange(position);
            }
    }
    // The blocks that enclose the candidate grow by the shift.
    for (item.nextItem(); !item.isNone(); item.nextItem())
        if (auto* block = const_cast<BlockArea*>(zu_cast<BlockArea>(item.getArea())))
            block->setBPDimRange(QmLengthRange::fixed(block->getBPDimRange().value + shift));
    m_contentAmount = QmLengthRange::fixed(m_contentAmount.optimum + shift);
    const ZuLength own = m_bpDim.value;
    if (isNumber(own) && own != m_contentAmount.value)
        setBPDimRange(QmLengthRange::fixed(m_contentAmount.value));
}

void FlowReferenceArea::relocateAbsoluteBoxes()
{
    for (const auto& [box, reference] : m_referenceRelativeAbsoluteAreas) {
        if (!box || !box->isDescendantOf(this) || (reference && !reference->isDescendantOf(this)))
            continue;
        if (auto* element = zu_cast<XcssElement>(box->getFObject()))
            element->relocateAbsolutePositionBox(box.get(), reference ? reference.get() : this);
    }
}

} // namespace GyrEngine
