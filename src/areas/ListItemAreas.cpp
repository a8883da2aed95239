// ListItemArea and ListItemSubArea: label and body side by side from the item's before edge, the item as tall as
// the taller of them, and the two first baselines aligned when the item asks for it.
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/ListItemSubArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

FlowReferenceArea* flowOf(const Area* area)
{
    return zu_cast<FlowReferenceArea>(area->getContainingReferenceArea());
}

// Component by component, normalised.
QmLengthRange difference(const QmLengthRange& a, const QmLengthRange& b)
{
    QmLengthRange d(a.value - b.value, a.minimum - b.minimum, a.optimum - b.optimum, a.maximum - b.maximum);
    d.normalize();
    return d;
}

QmLengthRange sum(const QmLengthRange& a, const QmLengthRange& b)
{
    QmLengthRange s = a + b;
    s.normalize();
    return s;
}

// Each component the larger of its own and 0.
QmLengthRange nonNegative(const QmLengthRange& r)
{
    auto up = [](ZuLength v) { return std::isnan(v) ? v : ZuLength(std::max<float>(v, 0.0f)); };
    return {up(r.value), up(r.minimum), up(r.optimum), up(r.maximum)};
}

QmLengthRange negated(const QmLengthRange& r)
{
    return {-r.value, -r.minimum, -r.optimum, -r.maximum};
}

// Two ranges differ by more than single-precision epsilon in some component; a NaN difference counts as equal.
bool differs(const QmLengthRange& a, const QmLengthRange& b)
{
    for (float d : {a.value - b.value, a.minimum - b.minimum, a.optimum - b.optimum, a.maximum - b.maximum})
        if (std::fabs(d) > QmLengthRange::s_exactEpsilon)
            return true;
    return false;
}

QmLengthRange largerEach(const QmLengthRange& a, const QmLengthRange& b)
{
    auto most = [](ZuLength x, ZuLength y) { return std::isnan(x) ? y : std::isnan(y) ? x : std::max(x, y); };
    return {most(a.value, b.value), most(a.minimum, b.minimum), most(a.optimum, b.optimum), most(a.maximum, b.maximum)};
}

// What the content stacked below a sub-area reaches at the close edge of its last child, from its own position.
bool extentOfLastChild(const ListItemSubArea& area, QmLengthRange& extent)
{
    const Area* last = area.getLastChildArea();
    if (!last || !last->isA(BlockArea::s_typeID))
        return false;
    extent = difference(BlockProgressItem(last, Item::Close).getItemAmount(), area.getPositionRange());
    return true;
}

} // namespace

// --- The sub-areas.

ListItemSubArea::ListItemSubArea(ZuDocument* document, FObject* generatedBy) : BlockArea(document, generatedBy) {}

void ListItemSubArea::begin()
{
    Area::begin();
    if (FObject* fo = getFObject()) {
        m_startIndent = ZuLength(fo->inheritedPropertyValue(fp::start_indent));
        m_endIndent = ZuLength(fo->inheritedPropertyValue(fp::end_indent));
    }
    if (const auto* item = zu_cast<BlockArea>(getParentArea()))
        m_openPosition = item->getPositionRange();
    // Label and body both stack their content from the item's before edge.
    if (FlowReferenceArea* flow = flowOf(this))
        flow->contentAmount() = m_openPosition;
    setIntrusionAdjustment(false);
}

void ListItemSubArea::finish()
{
    if (FlowReferenceArea* flow = flowOf(this))
        setBPDimRange(difference(flow->contentAmount(), m_openPosition));
    Area::finish();
}

void ListItemSubArea::refinish()
{
    const ZuLength shift = m_spaceBefore.suppressed ? ZuLength(0.0f) : m_spaceBefore.range.value;
    if (const auto* item = zu_cast<BlockArea>(getParentArea()))
        m_openPosition = sum(item->getPositionRange(), QmLengthRange::fixed(shift));
    BlockProgressItem(this, Item::Open).repositionAreaContent(0.0f);
    QmLengthRange extent;
    if (extentOfLastChild(*this, extent))
        setBPDimRange(extent);
    if (FlowReferenceArea* flow = flowOf(this))
        flow->adjustSideFloatPos(true);
    Area::refinish();
}

QmLengthRange ListItemSubArea::getFirstLineBaselineBefore() const
{
    const Area* first = getFirstChildArea();
    if (!first || first != getFirstChild())
        return QmLengthRange::allAuto();
    QmLengthRange total = QmLengthRange::fixed(0.0f);
    auto addTo = [&](const QmLengthRange& r) {
        for (auto [to, from] : {std::pair{&total.value, r.value}, std::pair{&total.minimum, r.minimum},
                                std::pair{&total.optimum, r.optimum}, std::pair{&total.maximum, r.maximum}})
            if (!std::isnan(*to))
                *to += from;
    };
    for (BlockProgressItem item(first, Item::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (area && area->getAreaName() == name::BlockAnchor && item.getType() != Item::Close) {
            item = BlockProgressItem(area, Item::Close);
            continue;
        }
        if (item.getType() == Item::Open) {
            addTo(item.getItemDim());
            continue;
        }
        if (item.getType() == Item::Line && area) {
            const ZuLength toBaseline = area->getAllocContentOffset(QmSide(QmSide_after)) +
                                        area->getAllocContentOffset(QmSide(QmSide_before)) +
                                        area->getBPDimRange().value - area->getBaselineAfter();
            addTo(QmLengthRange::fixed(toBaseline));
            return total;
        }
        break;
    }
    return QmLengthRange::allAuto();
}

// --- The item.

ListItemArea::ListItemArea(ZuDocument* document, FObject* generatedBy) : BlockArea(document, generatedBy) {}

ZuName ListItemArea::getAreaName() const
{
    return name::ListItem;
}

ZuPtr<Area> ListItemArea::clone(bool deep) const
{
    ZuPtr<Area> copy = BlockArea::clone(deep);
    if (auto* item = zu_cast<ListItemArea>(copy.get())) {
        item->setBodyStartFold(m_bodyStartFold, m_bodyStart);
        item->m_labelEndFold = m_labelEndFold;
    }
    return copy;
}

namespace {

// The area around `area` for the folds of list items: its parent, but for a footnote its citation and for a side
// float its anchor. A footnote stands among the notes of the page, and a side float in its anchor's flow, before the
// list that holds the anchor, never beside the floats of the list body whose objects hold them; their objects inherit
// the indents of that body, float's push and all: they give them back as the lines of the body do below the floats.
const Area* outsideForFolds(const Area* area)
{
    const ZuName areaName = area->getAreaName();
    if (areaName == name::Footnote || areaName == name::RelativeFloat)
        if (const Area* anchor = area->getAnchorArea())
            return anchor;
    return area->getParentArea();
}

} // namespace

float ListItemArea::bodyStartFoldAround(const Area* area, float startIndent, Within within)
{
    float fold = 0.0f;
    for (const Area* a = area; a; a = outsideForFolds(a)) {
        // Within the reference area, the bodies counted end at the reference area that holds `area`.
        if (within == Within::ReferenceArea && a != area && a->isReferenceArea())
            break;
        if (a->getAreaName() != name::ListItemBody)
            continue;
        const auto* item = zu_cast<ListItemArea>(a->getParentArea());
        if (item && startIndent + float(ZuLength::tolerance()) >= float(item->getBodyStart()))
            fold += float(item->getBodyStartFold());
    }
    return fold;
}

bool ListItemArea::leavesFoldOutOfIndent(const Area& area)
{
    const ZuName areaName = area.getAreaName();
    return area.isLineArea() || (areaName == name::BlockViewport && !area.isTableRelated()) ||
           areaName == name::TableViewport;
}

float ListItemArea::labelEndFoldAround(const Area* area)
{
    for (const Area* a = area; a; a = outsideForFolds(a)) {
        if (a->getAreaName() != name::ListItemLabel)
            continue;
        const auto* item = zu_cast<ListItemArea>(a->getParentArea());
        if (!item)
            return 0.0f;
        return float(item->getLabelEndFold()) +
               bodyStartFoldAround(item, float(item->getTrait(fp::start_indent).getLengthValue()),
                                   Within::ReferenceArea);
    }
    return 0.0f;
}

ListItemSubArea* ListItemArea::getListItemLabelArea() const
{
    auto* first = zu_cast<ListItemSubArea>(getFirstChild());
    return first && first->getAreaName() == name::ListItemLabel ? first : nullptr;
}

ListItemSubArea* ListItemArea::getListItemBodyArea() const
{
    auto* last = zu_cast<ListItemSubArea>(getLastChild());
    return last && last->getAreaName() == name::ListItemBody ? last : nullptr;
}

void ListItemArea::finish()
{
    finishListItem();
    BlockArea::finish();
}

void ListItemArea::refinish()
{
    if (isFinished())
        finishListItem();
    Area::refinish();
}

void ListItemArea::finishListItem()
{
    ListItemSubArea* label = getListItemLabelArea();
    ListItemSubArea* body = getListItemBodyArea();
    if (!label || !body) {
        if (ListItemSubArea* only = label ? label : body) {
            only->setPositionRange(m_openPosition);
            setBPDimRange(only->getBPDimRange());
        } else {
            setBPDimRange(QmLengthRange::fixed(0.0f));
        }
        return;
    }

    // With baseline alignment the sub-area whose first baseline stands higher moves down to the other's.
    QmLengthRange labelShift = QmLengthRange::fixed(0.0f);
    QmLengthRange bodyShift = QmLengthRange::fixed(0.0f);
    if (getTrait(fp::relative_align).getNameValue() == name::baseline) {
        const QmLengthRange l = label->getFirstLineBaselineBefore();
        const QmLengthRange b = body->getFirstLineBaselineBefore();
        if (!std::isnan(l.value) && !std::isnan(b.value)) {
            const QmLengthRange d = difference(b, l);
            labelShift = nonNegative(d);
            bodyShift = nonNegative(negated(d));
        }
    }

    // Each sub-area keeps its shift as a forced space before it, moves when its place changed, and reaches down
    // by its shift beyond its own extent.
    auto place = [this](ListItemSubArea* sub, const QmLengthRange& shift) {
        QmSpace space;
        space.range = shift;
        space.init(QmSpace::SSFixed);
        sub->setBlockSpace(QmSide(QmSide_before), space);
        const QmLengthRange position = sum(m_openPosition, shift);
        if (differs(sub->getPositionRange(), position)) {
            sub->setPositionRange(position);
            sub->refinish();
        }
        return sum(sub->getBPDimRange(), shift);
    };
    const QmLengthRange labelReach = place(label, labelShift);
    setBPDimRange(largerEach(labelReach, place(body, bodyShift)));
}

} // namespace GyrEngine
