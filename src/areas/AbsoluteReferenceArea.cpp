// AbsoluteReferenceArea: offsets by side, dimension ranges derived from the parent, what begin reads from the
// generating object, the amount limit, z-order at finish, and copying with the float registry.
#include "areas/AbsoluteReferenceArea.h"

#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

ZuLength nanAsZero(ZuLength length)
{
    return std::isnan(length) ? ZuLength(0.0f) : length;
}

// Subtracts `offset` from each component, then puts the optimum between the limits again.
void shrinkBy(QmLengthRange& range, ZuLength offset)
{
    range.value -= offset;
    range.minimum -= offset;
    range.optimum -= offset;
    range.maximum -= offset;
    range.normalize();
}

// Every component of the new range within the epsilon of the stored one; an auto pair counts as different.
bool sameRange(const QmLengthRange& stored, const QmLengthRange& next)
{
    auto same = [](float a, float b) {
        const float d = a - b;
        return d >= -QmLengthRange::s_exactEpsilon && d <= QmLengthRange::s_exactEpsilon;
    };
    return same(stored.value, next.value) && same(stored.minimum, next.minimum) && same(stored.optimum, next.optimum) &&
           same(stored.maximum, next.maximum);
}

bool isVertical(FObject* fo)
{
    return ZuCommonNS::isVertical(fo->getWritingMode());
}

// Room up to a limit: a positive limit gets the tolerance on top, so that content that reaches it exactly fits.
ZuLength withTolerance(ZuLength limit)
{
    return limit > 0.0f ? ZuLength(limit + ZuLength::tolerance()) : limit;
}

} // namespace

AbsoluteReferenceArea::AbsoluteReferenceArea(ZuDocument* document, FObject* generatedBy) : Area(document, generatedBy)
{
}

AbsoluteReferenceArea::~AbsoluteReferenceArea()
{
    m_floats.clear();
    m_beforeFloats.clear();
    m_afterFloats.clear();
    m_footnoteFloats.clear();
}

ZuName AbsoluteReferenceArea::getAreaClass() const
{
    return name::xsl_absolute;
}

// --- Offsets. The four slots hold the relative sides in QmSideEnum order.

ZuLength AbsoluteReferenceArea::getPosition(QmSide side) const
{
    if (hasFlag(AreaFlag::Loaded)) {
        const QmSide absolute = side.toAbsolute(getWritingMode());
        return nanAsZero(ZuLength(getTrait(FPName(absolute.concatName(name::position)))));
    }
    const QmSide relative = side.toRelative(getWritingMode());
    const int slot = relative.getIndex();
    if (slot < QmSide_before || slot > QmSide_end)
        return 0.0f;
    ZuLength p = m_position[slot];
    if (std::isnan(p)) {
        // Placed from the opposite side: what the parent's dimension leaves beyond this area and that offset.
        const ZuLength q = m_position[relative.toOpposite().getIndex()];
        const Area* parent = getParentArea();
        if (std::isnan(q) || !parent || !parent->isReferenceArea())
            return ZuLength::autoLength();
        const bool blockSide = slot == QmSide_before || slot == QmSide_after;
        const ZuLength outer = blockSide ? parent->getBPDimRange().value : parent->getIPDimRange().value;
        const ZuLength own = blockSide ? getBPDimRange().value : getIPDimRange().value;
        p = outer - own - q;
        if (std::isnan(p))
            return ZuLength::autoLength();
    }
    return ZuLength::nearlyZero(p) ? ZuLength(0.0f) : p;
}

ZuLength AbsoluteReferenceArea::getGivenPosition(QmSide side) const
{
    const int slot = side.toRelative(getWritingMode()).getIndex();
    return slot >= QmSide_before && slot <= QmSide_end ? m_position[slot] : ZuLength::autoLength();
}

void AbsoluteReferenceArea::setPosition(QmSide side, ZuLength length)
{
    const int slot = side.toRelative(getWritingMode()).getIndex();
    if (slot < QmSide_before || slot > QmSide_end)
        return;
    // A NaN never equals anything, itself included: storing auto over auto announces a change.
    if (m_position[slot] == length)
        return;
    m_position[slot] = length;
    DerivedRangeMemo::forget();
    notifyChangePlacement(true);
}

QmLengthRange AbsoluteReferenceArea::getBPDimRange() const
{
    return derivedRange(m_bpDim, true);
}

QmLengthRange AbsoluteReferenceArea::getIPDimRange() const
{
    return derivedRange(m_ipDim, false);
}

namespace {

thread_local const AbsoluteReferenceArea::ViewportExtentScope* t_innermostExtentScope
    [[gnu::tls_model("initial-exec")]] = nullptr;

// Every span of a derived-range memo, and every forgetting in one, takes a stamp no thread took before; 0: none open.
std::atomic<std::uint64_t> s_nextRangeStamp{1};
thread_local std::uint64_t t_rangeStamp [[gnu::tls_model("initial-exec")]] = 0;
thread_local std::uint64_t t_rangeChanges [[gnu::tls_model("initial-exec")]] = 0;

std::uint64_t takeRangeStamp()
{
    return s_nextRangeStamp.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

AbsoluteReferenceArea::DerivedRangeMemo::DerivedRangeMemo() : m_outermost(t_rangeStamp == 0)
{
    if (m_outermost)
        t_rangeStamp = takeRangeStamp();
}

AbsoluteReferenceArea::DerivedRangeMemo::~DerivedRangeMemo()
{
    if (m_outermost)
        t_rangeStamp = 0;
}

void AbsoluteReferenceArea::DerivedRangeMemo::forget()
{
    ++t_rangeChanges;
    if (t_rangeStamp != 0)
        t_rangeStamp = takeRangeStamp();
}

std::uint64_t AbsoluteReferenceArea::DerivedRangeMemo::changes()
{
    return t_rangeChanges;
}

AbsoluteReferenceArea::ViewportExtentScope::ViewportExtentScope(const Area* viewport, const QmLengthRange& range)
    : m_range(range), m_outer(t_innermostExtentScope)
{
    if (viewport && viewport->getAreaId() >= 0) {
        m_tree = viewport->getOwnerDocument();
        m_viewportId = viewport->getAreaId();
    }
    t_innermostExtentScope = this;
}

AbsoluteReferenceArea::ViewportExtentScope::~ViewportExtentScope()
{
    t_innermostExtentScope = m_outer;
}

const QmLengthRange* AbsoluteReferenceArea::ViewportExtentScope::rangeOf(const Area& viewport)
{
    const ViewportExtentScope* scope = t_innermostExtentScope;
    if (!scope || scope->m_viewportId < 0 || scope->m_viewportId != viewport.getAreaId() ||
        scope->m_tree != viewport.getOwnerDocument())
        return nullptr;
    return &scope->m_range;
}

bool AbsoluteReferenceArea::ViewportExtentScope::namesNone()
{
    return !t_innermostExtentScope || t_innermostExtentScope->m_viewportId < 0;
}

// A range not given is what the parent reference area leaves inside this area's offsets.
QmLengthRange AbsoluteReferenceArea::derivedRange(const QmLengthRange& stored, bool blockDirection) const
{
    if (!std::isnan(stored.value))
        return stored;
    const Area* parent = getParentArea();
    if (!parent || !parent->isReferenceArea())
        return stored;
    // A range is kept and answered from the memo only while no scope names a viewport, whose range it may take.
    const std::uint64_t stamp = t_rangeStamp;
    const bool keep = stamp != 0 && ViewportExtentScope::namesNone();
    KeptRange& kept = m_keptRange[blockDirection ? 1 : 0];
    if (keep && kept.stamp == stamp)
        return kept.range;
    // Asked once: the question looks at the parent and the reference orientation, and this walk runs up the
    // reference areas of a flow each time the room of its column is checked.
    const bool swapped = isBpIpSwapped();
    const bool alongParentBlock = blockDirection != swapped;
    const QmLengthRange* known = alongParentBlock ? ViewportExtentScope::rangeOf(*parent) : nullptr;
    QmLengthRange range = known ? *known : alongParentBlock ? parent->getBPDimRange() : parent->getIPDimRange();
    const bool blockSides = alongParentBlock;
    const QmSide first(blockSides ? QmSide_before : QmSide_start);
    const QmSide second(blockSides ? QmSide_after : QmSide_end);
    shrinkBy(range, nanAsZero(m_position[first.getIndex()]));
    shrinkBy(range, nanAsZero(m_position[second.getIndex()]));
    range.limitMinMaxValue(stored);
    // While a placeholder is measured the derived inline range may stay negative. Whether one is measured is asked
    // last: the question walks up to the page, and this range is derived at every level of a nesting.
    if (range.mayShrinkBelowZero() && (blockDirection || (getFObject() && !mayBeDummyContent())))
        range.toNonNegative();
    if (keep && t_rangeStamp == stamp)
        kept = KeptRange{stamp, range};
    return range;
}

void AbsoluteReferenceArea::setBPDimRange(const QmLengthRange& range)
{
    if (sameRange(m_bpDim, range) || (m_bpDim.isAllAuto() && range.isAllAuto()))
        return;
    Area::setBPDimRange(range);
    DerivedRangeMemo::forget();
    notifyChangePlacement(true);
}

void AbsoluteReferenceArea::setIPDimRange(const QmLengthRange& range)
{
    if (sameRange(m_ipDim, range) || (m_ipDim.isAllAuto() && range.isAllAuto()))
        return;
    Area::setIPDimRange(range);
    DerivedRangeMemo::forget();
    notifyChangePlacement(true);
}

QmSpace AbsoluteReferenceArea::getSpace(QmSide side) const
{
    QmSpace space;
    space.range = QmLengthRange::fixed(getPosition(side));
    space.init(QmSpace::SSNormal);
    return space;
}

// --- Begin.

void AbsoluteReferenceArea::begin()
{
    Area::begin();
    Area* parent = getParentArea();
    FObject* fo = getFObject();
    if (parent && parent->isViewportArea() && !isViewportArea()) {
        beginInViewport(parent);
        return;
    }
    if (!fo)
        return;
    if (parent && !parent->isViewportArea() && !isViewportArea() &&
        (fo->getFOName() == name::block_container || (isCSS() && parent->getAreaName() == name::MultiColumnRef))) {
        beginAsColumn(fo);
        return;
    }
    const bool swapped = isSwappedAtBegin(fo, parent);
    if (fo->isCSS()) {
        // A CSS element reads its dimensions only once its display model is chosen, and never for the root.
        const auto* element = zu_cast<XcssElement>(fo);
        const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
        if (!model || model->getName() == name::root)
            return;
    }
    readDimensions(fo, parent, swapped);
}

// The content area of a viewport takes the viewport's orientation and given dimensions.
void AbsoluteReferenceArea::beginInViewport(const Area* viewport)
{
    const FObject* setup = getSetupBy();
    if (getAreaName() != name::PageRegionRef && setup && setup->isPropertyApplicable(fp::reference_orientation))
        m_referenceOrientation = normalizeReferenceOrientation(
            setup->getComputedProperty(fp::reference_orientation, viewport).getIntegerValue());
    const bool swapped = isBpIpSwapped();
    if (viewport->hasFlag(swapped ? AreaFlag::FixedIPDim : AreaFlag::FixedBPDim))
        setFlag(AreaFlag::FixedBPDim);
    if (viewport->hasFlag(swapped ? AreaFlag::FixedBPDim : AreaFlag::FixedIPDim))
        setFlag(AreaFlag::FixedIPDim);
}

// A column of a multi-column block is as tall as the block below the column's offset.
void AbsoluteReferenceArea::beginAsColumn(const FObject* fo)
{
    if (getAreaName() != name::ColumnRef)
        return;
    QmLengthRange range(fo->getComputedProperty(fp::block_progression_dimension, nullptr, fo, 0));
    range -= QmLengthRange::fixed(getPosition(QmSide(QmSide_before)));
    m_bpDim = range;
    setFlag(AreaFlag::FixedBPDim, !std::isnan(range.value));
}

bool AbsoluteReferenceArea::isSwappedAtBegin(FObject* fo, const Area* parent) const
{
    const bool viewport = isViewportArea();
    const bool examined = viewport ? (fo->isCSS() || fo->getFOName() == name::block_container)
                                   : (fo->isCSS() && fo->getFOName() == name::table_cell);
    if (!examined)
        return false;
    const bool sameOrientation = !parent || isVertical(fo) == parent->isVerticalWritingMode();
    const int r =
        normalizeReferenceOrientation(fo->getComputedProperty(fp::reference_orientation, parent).getIntegerValue());
    const bool quarterTurn = r == 90 || r == 270;
    bool swapped = sameOrientation ? quarterTurn : !quarterTurn;
    // Inside a viewport that already turned, only a change between horizontal and vertical swaps.
    if (!viewport && quarterTurn)
        swapped = !swapped;
    return swapped;
}

void AbsoluteReferenceArea::readDimensions(FObject* fo, Area* parent, bool swapped)
{
    if (!fo->isPropertyApplicable(fp::block_progression_dimension)) {
        if (getAreaName() == name::TableRow)
            m_bpDim = QmLengthRange::allAuto();
    } else if (!swapped) {
        QmLengthRange range(fo->getComputedProperty(fp::block_progression_dimension, parent, fo, 0));
        if (isTableRelated() && std::isnan(range.value) && !std::isnan(range.minimum))
            range.toLargerEachValue(QmLengthRange::fixed(range.minimum));
        if (isColumnFlowReferenceArea() && parent) {
            const ZuLength before = parent->getPosition(QmSide(QmSide_before));
            if (!(before == 0.0f))
                range -= QmLengthRange::fixed(before);
        }
        m_bpDim = range;
        setFlag(AreaFlag::FixedBPDim, !std::isnan(range.value));
    } else {
        m_ipDim = QmLengthRange(fo->getComputedProperty(fp::block_progression_dimension, parent, fo, 0));
        setFlag(AreaFlag::FixedIPDim, !std::isnan(m_ipDim.value));
    }
    // A continued piece keeps its inline dimension.
    if (hasFlag(AreaFlag::HasPrevious) || !fo->isPropertyApplicable(fp::inline_progression_dimension))
        return;
    if (!swapped) {
        if (getAreaName() == name::TableCell && m_ipDim.isExact())
            return; // the table layout fixed the cell's width
        m_ipDim = QmLengthRange(fo->getComputedProperty(fp::inline_progression_dimension, parent, fo, 0));
        setFlag(AreaFlag::FixedIPDim, !std::isnan(m_ipDim.value));
    } else {
        m_bpDim = QmLengthRange(fo->getComputedProperty(fp::inline_progression_dimension, parent, fo, 0));
        setFlag(AreaFlag::FixedBPDim, !std::isnan(m_bpDim.value));
    }
}

ZuLength AbsoluteReferenceArea::getAmountLimit(Area* child) const
{
    if (!isChildOfViewportArea())
        return withTolerance(getBPDimRange().value);
    const Area* parent = getParentArea();
    if (isBpIpSwapped())
        return withTolerance(parent->getIPDimRange().value);
    if (parent->hasFlag(AreaFlag::FixedBPDim) && parent->getOverflow(false) == name::repeat)
        return withTolerance(getBPDimRange().value);
    return parent->getAmountLimit(child);
}

ZuLength AbsoluteReferenceArea::resolveGrUnit(const ZuValue& value, QmSide side, ZuLength, int) const
{
    const int relative = side.toRelative(getWritingMode()).getIndex();
    ZuLength reference = 0.0f;
    if (relative == QmSide_before || relative == QmSide_after) {
        reference = getReferenceBPDim(false, false);
        if (std::isnan(reference))
            reference = getBPDimRange().value;
    } else if (relative == QmSide_start || relative == QmSide_end) {
        reference = getReferenceIPDim(false, false);
    }
    return reference * static_cast<float>(value.getRealValue(ZuUnitType::gr));
}

// --- Finish and z-order.

void AbsoluteReferenceArea::sortZOrder()
{
    if (!isFlowReferenceArea() && getAreaName() != name::PageViewport)
        return;
    std::vector<Area*> children;
    bool anyAbsolute = false;
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        Area* area = zu_cast<Area>(node);
        if (!area)
            break;
        children.push_back(area);
        anyAbsolute = anyAbsolute || area->isAbsolute();
    }
    if (children.size() < 2 || !anyAbsolute)
        return;
    auto zOf = [](const Area* area) {
        if (!area->isAbsolute())
            return 0;
        const ZuValue z = area->getTrait(fp::z_index);
        return z.getNameValue() == name::auto_ ? 0 : z.getIntegerValue();
    };
    std::vector<int> zs;
    zs.reserve(children.size());
    for (const Area* area : children)
        zs.push_back(zOf(area));
    // One pass per z, lowest first; appending in collected order groups the areas by z in document order. In the
    // pass for 0 the areas in the flow go as one block where the first of them stands.
    long long lower = static_cast<long long>(INT_MIN) - 1;
    for (;;) {
        long long z = LLONG_MAX;
        for (int candidate : zs)
            if (candidate > lower && candidate < z)
                z = candidate;
        if (z == LLONG_MAX)
            return;
        bool flowMoved = false;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (zs[i] != z)
                continue;
            if (children[i]->isAbsolute()) {
                appendChild(children[i]);
            } else if (!flowMoved) {
                for (std::size_t j = i; j < children.size(); ++j)
                    if (!children[j]->isAbsolute())
                        appendChild(children[j]);
                flowMoved = true;
            }
        }
        lower = z;
    }
}

void AbsoluteReferenceArea::finish()
{
    sortZOrder();
    for (const auto& registered : m_floats)
        if (FloatReferenceArea* area = registered.get())
            appendChild(area);
    if (!hasFlag(AreaFlag::HasNext))
        finishFloatArea();
    if (isFinished())
        Area::refinish();
    else
        Area::finish();
}

ZuPtr<Area> AbsoluteReferenceArea::clone(bool deep) const
{
    ZuPtr<Area> copy = Area::clone(deep);
    auto* reference = zu_cast<AbsoluteReferenceArea>(copy.get());
    if (!reference)
        return copy;
    std::copy(std::begin(m_position), std::end(m_position), std::begin(reference->m_position));
    reference->m_referenceOrientation = m_referenceOrientation;
    if (deep)
        reference->rebuildFloatRegistry(getParentArea());
    reference->m_absoluteFloatState =
        m_absoluteFloatState == AbsoluteFloatState::Some ? AbsoluteFloatState::Unknown : m_absoluteFloatState;
    return copy;
}

// A deep copy registers the absolute floats among its children again, in child order.
void AbsoluteReferenceArea::rebuildFloatRegistry(Area* sourceParent)
{
    bool attached = false;
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        Area* child = zu_cast<Area>(node);
        if (!child)
            break;
        auto* floatArea = zu_cast<FloatReferenceArea>(child);
        if (!floatArea || child->getAreaName() != name::AbsoluteFloat)
            continue;
        const FObject* fo = floatArea->getFObject();
        if (fo &&
            (fo->getLocalName() == name::page_footnote_master || fo->getLocalName() == name::page_sidenote_master)) {
            m_footnoteFloats.emplace_back(floatArea);
            continue;
        }
        // float-y resolves against the page, so the copy stands under the source's parent meanwhile.
        if (!getParentArea() && sourceParent) {
            sourceParent->appendChild(this);
            attached = true;
        }
        if (Floater(floatArea).getFloatY() == name::after)
            m_afterFloats.emplace_back(floatArea);
        else
            m_beforeFloats.emplace_back(floatArea);
        m_floats.emplace_back(floatArea);
    }
    if (attached)
        if (Area* parent = getParentArea())
            parent->removeChild(this);
}

// --- Pending floats.

bool AbsoluteReferenceArea::hasPrecedingPendingFloat(const Area* area, bool skipHeld) const
{
    const ColumnReferenceArea* column = nullptr;
    for (const Area* a = this; a && !column; a = a->getParentArea())
        if (a->getAreaName() == name::ColumnRef)
            column = zu_cast<ColumnReferenceArea>(a);
    const bool otherColumn =
        column && (!area || !area->isDescendantOf(column)) && column->getColumnNumber() < column->getColumnCount();
    if (!otherColumn) {
        for (const auto& registered : m_floats) {
            const FloatReferenceArea* floatArea = registered.get();
            if (!floatArea)
                continue;
            const int state = floatArea->getFloatMove();
            if (FloatReferenceArea::isPlacedMove(state) || (state == FloatReferenceArea::Held && skipHeld))
                continue;
            // The first float still waiting decides.
            if (!area)
                return true;
            const Area* anchor = floatArea->getAnchorArea();
            const bool movesToNext = area->getParentArea() != this &&
                                     Floater(floatArea).getFloatMoveOrg() == name::next && anchor &&
                                     anchor->isDescendantOf(this);
            if (!movesToNext && floatArea->getFObject() && area->getFObject() &&
                floatArea->getFObject()->isPrecedingOf(area->getFObject()))
                return true;
            return Area::hasPrecedingPendingFloat(area, skipHeld);
        }
    }
    if (!area && getAreaName() == name::ColumnRef && getColumnCount() < getColumnNumber())
        return false;
    return Area::hasPrecedingPendingFloat(area, skipHeld);
}

bool AbsoluteReferenceArea::hasFixedAbsoluteFloatArea() const
{
    for (const auto* list : {&m_footnoteFloats, &m_floats}) {
        for (const auto& registered : *list) {
            const FloatReferenceArea* floatArea = registered.get();
            if (!floatArea)
                continue;
            if (!floatArea->isPlaced())
                break;
            if (Floater(floatArea).getFloatY() == name::center)
                return true;
        }
    }
    return Area::hasFixedAbsoluteFloatArea();
}

const Area* AbsoluteReferenceArea::getParentBreakArea(const Area* area) const
{
    if (!area)
        return nullptr;
    if (getAreaName() == name::ColumnRef && getColumnNumber() < getColumnCount())
        return nullptr;
    return area;
}

bool AbsoluteReferenceArea::notifyAddFloatReferenceAreaChild(const Area* area)
{
    m_absoluteFloatState = AbsoluteFloatState::Unknown;
    return Area::notifyAddFloatReferenceArea(area);
}

} // namespace GyrEngine
