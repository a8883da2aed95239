// The measures of one item in the cursor's direction: its extent, where it starts and ends, what would still
// close after it, and the room left in its owner.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuInlineVector.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "engine/ProgressItemInternal.h"
#include "properties/FPNames.h"
#include "traits/QmLengthConditional.h"
#include "traits/QmSpace.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
using Type = ProgressItem::ItemType;

namespace progress {

namespace {

QmLengthRange s_zero;

} // namespace

// Every step of a walk along a line asks an area for its position: its type path is read once for both kinds.
const QmLengthRange& positionRange(const Area* area)
{
    if (!area)
        return s_zero;
    const std::span<const ZuCommonNS::ZuTypeID> path = area->getTypePath();
    if (ZuCommonNS::ZuObjectBase::pathHolds<BlockArea>(path))
        return static_cast<const BlockArea*>(area)->getPositionRange();
    if (ZuCommonNS::ZuObjectBase::pathHolds<InlineArea>(path))
        return static_cast<const InlineArea*>(area)->getPositionRange();
    return s_zero;
}

void setPositionRange(Area* area, const QmLengthRange& range)
{
    if (!area)
        return;
    const std::span<const ZuCommonNS::ZuTypeID> path = area->getTypePath();
    if (ZuCommonNS::ZuObjectBase::pathHolds<BlockArea>(path))
        static_cast<BlockArea*>(area)->setPositionRange(range);
    else if (ZuCommonNS::ZuObjectBase::pathHolds<InlineArea>(path))
        static_cast<InlineArea*>(area)->setPositionRange(range);
}

} // namespace progress

namespace {

// Adds a length to the components of `sum` that are set.
void addToSet(QmLengthRange& sum, ZuLength length)
{
    sum += QmLengthRange::fixed(length);
}

// The extent of an edge item whose space is `space`: the space, border and padding of its side, and for the open
// edge of a block that side floats pushed down, that clearance too.
QmLengthRange edgeExtent(const ProgressItem& item, const QmSpace& space)
{
    const Area* area = item.getArea();
    const bool open = item.getType() == Type::Open;
    QmLengthRange dim = space.getLengthRange();
    const ZuLength edge = area->getBorderPlusPadding(progress::edgeSide(item));
    dim = dim + QmLengthRange::fixed(edge);
    // The flag is read before the kind: nearly every edge is an inline one, or a block's that no float pushed.
    const BlockArea* block = open && area->hasFlag(AreaFlag::Intrusion) ? zu_cast<BlockArea>(area) : nullptr;
    if (block) {
        // Side floats pushed the block down: the open edge takes that room too, as the flow stacked it.
        dim = dim + QmLengthRange::fixed(block->getSideFloatClearance());
    }
    return dim;
}

} // namespace

const QmLengthRange* ProgressItem::getContentDim() const
{
    if (!m_area)
        return nullptr;
    return m_inline ? &m_area->getStoredIPDimRange() : &m_area->getStoredBPDimRange();
}

QmLengthRange ProgressItem::getItemDim() const
{
    if (!m_area || isNone())
        return {};
    if (isContentItem())
        return *getContentDim();
    // The ellipsis line, a single edge in the walk, takes no room in the stacking of its block.
    if (m_area->getAreaName() == ZuCommonNS::name::EllipsingText)
        return QmLengthRange::fixed(0.0f);
    return edgeExtent(*this, progress::edgeSpace(m_area, m_inline, m_type == Type::Open));
}

QmLengthRange progress::edgeDim(const ProgressItem& item, const QmSpace& space)
{
    if (item.getArea()->getAreaName() == ZuCommonNS::name::EllipsingText)
        return QmLengthRange::fixed(0.0f);
    return edgeExtent(item, space);
}

QmLengthRange ProgressItem::getItemPos() const
{
    if (!m_area || isNone())
        return {};
    const QmLengthRange& position = progress::positionRange(m_area);
    if (m_type == Type::Open) {
        QmLengthRange start = position;
        const QmLengthRange dim = getItemDim();
        start.value = start.value - dim.value;
        start.minimum = start.minimum - dim.minimum;
        start.optimum = start.optimum - dim.optimum;
        start.maximum = start.maximum - dim.maximum;
        start.normalize();
        return start;
    }
    if (m_type == Type::Close)
        return *getContentDim() + position;
    return position;
}

QmLengthRange ProgressItem::getItemAmount() const
{
    if (!m_area || isNone())
        return {};
    const QmLengthRange& position = progress::positionRange(m_area);
    if (m_type == Type::Open)
        return position;
    if (m_type == Type::Close)
        return (*getContentDim() + position) + getItemDim();
    return *getContentDim() + position;
}

QmLengthRange* ProgressItem::getOwnerContentAmount() const
{
    // An inline item's owner is the nearest line around it, and only a line answers to that search: its amount needs
    // no test of the owner's type.
    if (m_inline) {
        LineArea* line = m_area ? m_area->getContainingLineArea() : nullptr;
        return line ? &line->contentAmount() : nullptr;
    }
    Area* owner = getOwnerArea();
    if (LineArea* line = zu_cast<LineArea>(owner))
        return &line->contentAmount();
    if (FlowReferenceArea* flow = zu_cast<FlowReferenceArea>(owner))
        return &flow->contentAmount();
    return nullptr;
}

QmLengthRange ProgressItem::getClosingBrdpadsp(bool atBreak) const
{
    QmLengthRange sum;
    if (!m_area || isNone())
        return sum;
    const Area* target = m_area;
    if (atBreak ? !isContentItem() : m_type == Type::Close)
        target = m_area->getParentArea();
    const Area* owner = getOwnerArea();
    if (!target || target == owner || !owner)
        return sum;

    const FPName borderName = m_inline ? fp::border_end_width : fp::border_after_width;
    const FPName paddingName = m_inline ? fp::padding_end : fp::padding_after;
    bool added = false;
    const auto addEdge = [&](const Area* area, FPName property) {
        const QmLengthConditional width(area->getTrait(property), true);
        if ((atBreak && width.discard) || width.length == 0.0f)
            return;
        addToSet(sum, width.length);
        added = true;
    };
    // From the owner inward, so that only the conditional spaces at the very end fall away. The way in is found
    // once, from the target up, not among the children (a line that holds a long paragraph has thousands): a walk up
    // for each level cost the depth at every level of a nesting hundreds deep. Nothing when the owner does not hold
    // the target.
    ZuCommonNS::ZuInlineVector<const ZuNode*, 16> inward;
    const ZuNode* node = target;
    for (; node && node != owner; node = node->getParentNode())
        inward.emplace_back(node);
    if (!node)
        inward.clear();
    for (auto step = inward.size(); step > 0; --step) {
        const Area* child = zu_cast<Area>(inward[step - 1]);
        if (!child)
            break;
        const QmSpace space = progress::edgeSpace(child, m_inline, false);
        const bool dropped = !added && space.discard && (atBreak || !progress::isCssMarginSpace(space));
        if (!dropped && space.range.value != 0.0f) {
            sum += space.range;
            added = true;
        }
        if (child->hasFlag(AreaFlag::Border))
            addEdge(child, borderName);
        if (child->hasFlag(AreaFlag::Padding))
            addEdge(child, paddingName);
    }
    return sum;
}

bool ProgressItem::hasBrdpad() const
{
    if (!m_area || (m_type != Type::Open && m_type != Type::Close))
        return false;
    if (!m_area->hasFlag(AreaFlag::Border) && !m_area->hasFlag(AreaFlag::Padding))
        return false;
    return !(m_area->getBorderPlusPadding(progress::edgeSide(*this)) == 0.0f);
}

QmLengthRange ProgressItem::getRemainingSpace() const
{
    const Area* owner = getOwnerArea();
    if (!owner)
        return {};
    QmLengthRange remaining = m_inline ? owner->getIPDimRange() : owner->getBPDimRange();
    remaining -= getItemAmount();
    remaining -= getClosingBrdpadsp(false);
    return remaining;
}

} // namespace GyrEngine
