// FlowReferenceArea: the running content amount that block and line areas report their edges to, and the snapping of
// those edges to the line grid.
//
// The flow keeps no list of its items: each block reports its open edge (space, border and padding before, any push
// past side floats), each line or viewport its extent as a whole, and each block its close edge. The amount reached at
// an open edge is stored in the block as its position, which is what the cursor, the break search and alignment read
// later. A component of the amount that became auto stays auto.
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Adds `shift` to every set component (`all`), or to the value alone.
void moveRange(QmLengthRange& range, ZuLength shift, bool all)
{
    if (all)
        range += QmLengthRange::fixed(shift);
    else if (!std::isnan(range.value))
        range.value += shift;
}

QmLengthRange sumOf(const QmLengthRange& a, const QmLengthRange& b)
{
    QmLengthRange sum(a.value + b.value, a.minimum + b.minimum, a.optimum + b.optimum, a.maximum + b.maximum);
    sum.normalize();
    return sum;
}

bool isEllipsisLine(const Area* area)
{
    return area->getAreaName() == name::EllipsingText;
}

// A block stacked by the flow itself: its extent is what its content reached.
bool isStackingBlock(const Area* area)
{
    return !area->isA(TextArea::s_typeID) && !area->isLineArea() && area->isNormalArea() && !area->isReferenceArea() &&
           !area->isSpecialNonReferenceNormalArea() && !area->hasFlag(AreaFlag::FixedBPDim);
}

} // namespace

void FlowReferenceArea::addContentItem(BlockArea* area)
{
    if (isEllipsisLine(area))
        return;
    QmLengthRange extent = area->getBPDimRange();
    if (std::isnan(extent.value)) {
        extent.normalizeZeroDefault();
        area->setBPDimRange(extent);
    }
    m_contentAmount += extent;
}

void FlowReferenceArea::addOpenItem(BlockArea* area)
{
    if (isEllipsisLine(area))
        return;
    const Area* parent = area->getParentArea();
    if (area->getAreaName() == name::ListItemBody && !area->hasFlag(AreaFlag::HasPrevious) && parent) {
        // The body starts beside its label, where the list item started.
        if (const auto* item = zu_cast<BlockArea>(parent))
            m_contentAmount = item->getPositionRange();
    } else {
        const ZuLength before = m_contentAmount.value;
        BlockProgressItem(area, ProgressItem::ItemType::Open).resolveSpace(false);
        const ZuLength after = m_contentAmount.value;
        if (std::isnan(after) || !ZuLength::nearlyEqual(before, after))
            adjustSideFloatPos(true);
    }
    m_contentAmount += area->getSpace(QmSide(QmSide_before)).getLengthRange();
    m_contentAmount += QmLengthRange::fixed(area->getBorderPlusPadding(QmSide(QmSide_before)));
    if (area->hasFlag(AreaFlag::Intrusion))
        m_contentAmount += QmLengthRange::fixed(area->getSideFloatClearance());
    area->setPositionRange(m_contentAmount);
    area->setOpenGridOffset(setOpenGridPosition(area, true));
}

void FlowReferenceArea::addCloseItem(BlockArea* area, bool skipCloseSnap)
{
    if (isEllipsisLine(area))
        return;
    const QmLengthRange open = area->getPositionRange();
    if (isStackingBlock(area)) {
        QmLengthRange extent(m_contentAmount.value - open.value, m_contentAmount.minimum - open.minimum,
                             m_contentAmount.optimum - open.optimum, m_contentAmount.maximum - open.maximum);
        extent.normalize();
        if (extent.value < 0.0f) {
            // Content that ended above its own start (negative spaces): the block keeps no negative extent.
            extent.toLargerEachValue(QmLengthRange::fixed(0.0f));
            m_contentAmount = sumOf(open, extent);
        }
        area->setBPDimRange(extent);
    } else {
        QmLengthRange extent = area->getBPDimRange();
        if (std::isnan(extent.value)) {
            extent.normalizeZeroDefault();
            area->setBPDimRange(extent);
        }
        m_contentAmount = sumOf(open, extent);
    }
    BlockProgressItem(area, ProgressItem::ItemType::Close).resolveSpace(false);
    m_contentAmount += QmLengthRange::fixed(area->getBorderPlusPadding(QmSide(QmSide_after)));
    m_contentAmount += area->getSpace(QmSide(QmSide_after)).getLengthRange();
    if (!skipCloseSnap)
        setCloseGridPosition(area, true);
}

// --- Line-grid snapping.

namespace {

// Carries the shift of a line's first edge up to the blocks that start with it: a block whose own edge is not
// snapped and that begins exactly where the line begins moves with it.
void carryShiftToEnclosingBlocks(BlockArea* line, ZuLength shift, bool moveFlow)
{
    if (line->hasFlag(AreaFlag::HasPrevious))
        return;
    const Area* root = line->getLineGridRoot();
    BlockProgressItem item(line, ProgressItem::ItemType::Open);
    item.previousItem();
    while (!item.isNone() && item.getType() == ProgressItem::ItemType::Open) {
        auto* block = const_cast<BlockArea*>(zu_cast<BlockArea>(item.getArea()));
        if (!block || block == root || block->getBoxSnap() != name::none)
            return;
        const ZuName kind = block->getAreaName();
        if (kind == name::ListItemLabel)
            return;
        QmLengthRange position = block->getPositionRange();
        moveRange(position, shift, moveFlow);
        block->setPositionRange(position);
        if (kind == name::ListItemBody) {
            // The body stands beside its label: the walk goes on before the list item, passing the label by.
            const Area* listItem = block->getParentArea();
            if (!listItem)
                return;
            item = BlockProgressItem(listItem, ProgressItem::ItemType::Open);
            item.nextItem();
        }
        item.previousItem();
    }
}

} // namespace

ZuLength FlowReferenceArea::setOpenGridPosition(BlockArea* area, bool moveFlow)
{
    // The grid is looked for in steps: the edge, the flow's alignment, then the grid root's pitch, which walks the
    // ancestors. Most edges snap to nothing and most flows align auto; each step only reads, so the order that
    // stops soonest in common content answers as any other would.
    const QmSide before(QmSide_before);
    const ZuLength start = area->getPositionRange().value;
    ZuLength edge = 0.0f;
    if (area->isLineArea()) {
        if (area->getTrait(fp::line_snap).getNameValue() == name::baseline)
            edge = start;
    } else {
        const ZuName snap = area->getBoxSnap();
        if (snap == name::border_box)
            edge = start - area->getBorderPlusPadding(before);
        else if (snap == name::margin_box)
            edge = start - area->getBorderPlusPadding(before) - area->getSpace(before).range.value;
    }
    // An edge at the very start of the flow is not snapped.
    if (!(edge > ZuLength::tolerance()) || getDisplayAlign() != name::auto_ || !hasLineGridPitch())
        return 0.0f;
    const ZuLength shift = area->getGridPosition(edge) - edge;
    if (std::isnan(shift) || ZuLength::nearlyZero(shift))
        return 0.0f;
    QmLengthRange position = area->getPositionRange();
    moveRange(position, shift, moveFlow);
    area->setPositionRange(position);
    if (moveFlow)
        m_contentAmount += QmLengthRange::fixed(shift);
    if (area->isLineArea())
        carryShiftToEnclosingBlocks(area, shift, moveFlow);
    return shift;
}

namespace {

// Whether the close edge of an area can snap at all: a line by its baseline, a block by its box.
bool snapsAtClose(const BlockArea* area)
{
    if (area->isLineArea())
        return area->getTrait(fp::line_snap).getNameValue() == name::baseline;
    const ZuName snap = area->getBoxSnap();
    return snap == name::border_box || snap == name::margin_box;
}

// The shift that puts a line's dominant baseline on the next grid line at or below it. The grid lines lie `gd`
// apart from the root's font offset of that baseline; the opening shift is left out of the search and put back.
ZuLength baselineShift(const BlockArea* line)
{
    if (line->getTrait(fp::line_snap).getNameValue() != name::baseline)
        return 0.0f;
    const Area* root = line->getLineGridRoot();
    if (!root)
        return 0.0f;
    const ZuName baseline = line->getDominantBaseline();
    ZuLength gd = root->getGd();
    if (baseline == name::central && !std::isnan(gd))
        gd *= 0.5f;
    const ZuLength b = line->getBaselineIdentifierOffset(baseline);
    const ZuLength f = root->getFontBaselineIdentifierOffset(baseline);
    const ZuLength e = line->getPositionRange().value == 0.0f ? ZuLength(root->getGem() * 0.0625f) : ZuLength(0.0f);
    // The opening snap is left out of the search and stays in; the first line at the very top of the flow may
    // stand a sixteenth of an em below the grid line it takes.
    const ZuLength gridLine = FlowReferenceArea::gridLineReaching(b - line->getOpenGridOffset() - e, f, gd);
    if (std::isnan(gridLine))
        return 0.0f;
    return gridLine - b;
}

} // namespace

ZuLength FlowReferenceArea::gridLineReaching(ZuLength baseline, ZuLength firstLine, ZuLength lineDistance)
{
    // A grid without a positive line distance has no next line to go to: stepping towards one would never end.
    if (!(lineDistance > ZuLength::tolerance()) || std::isnan(baseline) || std::isnan(firstLine))
        return ZuLength::autoLength();
    // Counted in double: far down a tall flow a float step of a small line distance would not move the line at
    // all, and the loop that corrects the rounding would never end.
    const double target = double(float(baseline));
    const double distance = double(float(lineDistance));
    const double tolerance = double(float(ZuLength::tolerance()));
    double line = double(float(firstLine));
    const double excess = target - line - tolerance;
    if (excess > 0.0) {
        line += std::ceil(excess / distance) * distance;
        while (target - line > tolerance) // the rounding of the step count
            line += distance;
    }
    return ZuLength(float(line));
}

namespace {

// The shift that puts a block's after edge (border or margin box) on the grid, by its alignment.
ZuLength boxShift(const BlockArea* area)
{
    const ZuName snap = area->getBoxSnap();
    if (snap != name::border_box && snap != name::margin_box)
        return 0.0f;
    const QmSide before(QmSide_before);
    const QmSide after(QmSide_after);
    ZuLength sa = 0.0f;
    ZuLength sb = 0.0f;
    if (snap == name::margin_box) {
        sa = area->getSpace(after).range.value;
        sb = area->getSpace(before).getLengthRange().value;
    }
    const Area* root = area->getLineGridRoot();
    if (!root)
        return 0.0f;
    const ZuLength start = area->getPositionRange().value;
    const ZuLength f = root->getFontBaselineIdentifierOffset(name::after_edge);
    const ZuLength edge = start + sa + area->getBPDimRange().value + area->getBorderPlusPadding(after) - f;
    ZuName align = area->getBoxSnapAlign();
    if (align == name::auto_)
        align = start - area->getBorderPlusPadding(before) - sb > ZuLength::tolerance() ? name::center : name::before;
    ZuLength shift = area->getGridPosition(edge) - edge;
    if (align == name::center)
        shift *= 0.5f;
    else if (align != name::after)
        shift = 0.0f;
    if (snap == name::border_box && shift > 0.0f) {
        // Never move further than the opening snap and this one together reach: a whole line distance is taken
        // back (half of one when centred).
        const ZuLength gd = root->getGd();
        const ZuLength total = area->getOpenGridOffset() + shift;
        if (total >= gd)
            shift -= gd;
        else if (align == name::center && total >= gd * 0.5f)
            shift -= gd * 0.5f;
    }
    return shift;
}

} // namespace

ZuLength FlowReferenceArea::setCloseGridPosition(BlockArea* area, bool moveFlow)
{
    // As at the open edge, the alignment and the grid root are looked for only behind an edge that snaps.
    if (!snapsAtClose(area) || getDisplayAlign() != name::auto_ || !hasLineGridPitch())
        return 0.0f;
    const ZuLength shift = area->isLineArea() ? baselineShift(area) : boxShift(area);
    if (std::isnan(shift) || ZuLength::nearlyZero(shift))
        return 0.0f;
    // The area moves with everything in it.
    for (BlockProgressItem item(area, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() == ProgressItem::ItemType::Close && item.getArea() == area)
            break;
        if (item.getType() != ProgressItem::ItemType::Open)
            continue;
        if (auto* block = const_cast<BlockArea*>(zu_cast<BlockArea>(item.getArea()))) {
            QmLengthRange position = block->getPositionRange();
            moveRange(position, shift, moveFlow);
            block->setPositionRange(position);
        }
    }
    if (area->isLineArea())
        carryShiftToEnclosingBlocks(area, shift, moveFlow);
    if (moveFlow)
        m_contentAmount += QmLengthRange::fixed(shift);
    return shift;
}

} // namespace GyrEngine
