// Borders, padding and background of an area, with conditional widths dropped where the area is broken, and the
// reference dimensions against which its percentages resolve.
#include "areas/Area.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableCellBorders.h"
#include "traits/QmLengthConditional.h"

#include <array>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isTableCell(const Area* area)
{
    return area->getAreaName() == name::TableCell;
}

// The side at which a piece of a split area was cut: its leading side when it continues a previous piece, its
// trailing side when a next piece continues it.
bool isBreakSide(const Area* area, QmSide side)
{
    const bool isInline = area->isInline();
    if (area->hasFlag(AreaFlag::HasPrevious) && side == (isInline ? QmSide_start : QmSide_before))
        return true;
    return area->hasFlag(AreaFlag::HasNext) && side == (isInline ? QmSide_end : QmSide_after);
}

// The width property of a relative side for `padding` or `border-width`, looked up once: space resolution asks
// every edge of a nested run for it, and finding the property by its name cost as much as reading the trait.
FPName sideWidthProperty(QmSide side, ZuName base)
{
    using Sides = std::array<FPName, 4>;
    const auto sides = [](ZuName family) {
        Sides properties;
        for (int i = 0; i < 4; ++i)
            properties[i] = FPName(QmSide(QmSideEnum(i)).concatName(family));
        return properties;
    };
    static const Sides padding = sides(name::padding);
    static const Sides borderWidth = sides(name::border_width);
    const int index = side.getIndex();
    if (index < 0 || index >= 4 || (base != name::padding && base != name::border_width))
        return FPName(side.concatName(base));
    return (base == name::padding ? padding : borderWidth)[index];
}

// A border or padding width trait of a relative side; 0 when absent, 0 when conditional on a break side.
ZuLength conditionalWidth(const Area* area, QmSide side, ZuName base)
{
    const ZuValue trait = area->getTrait(sideWidthProperty(side, base));
    if (trait.isEmpty())
        return 0.0f;
    const QmLengthConditional width(trait, true);
    if (float(width.length) == 0.0f)
        return 0.0f;
    return width.discard && isBreakSide(area, side) ? ZuLength(0.0f) : width.length;
}

} // namespace

bool Area::isBackgroundRepeatPaginate(int layer) const
{
    const QmBackground* background = getBackground();
    return background &&
           (background->getRepeatX(layer) == name::paginate || background->getRepeatY(layer) == name::paginate);
}

ZuLength Area::getPadding(QmSide side) const
{
    if (!hasFlag(AreaFlag::Padding))
        return 0.0f;
    const QmSide relative = side.toRelative(getWritingMode());
    if (isTableCell(this))
        return getCellResolvedPadding(this, relative);
    return conditionalWidth(this, relative, name::padding);
}

ZuLength Area::getBorderWidth(QmSide side, bool resolved) const
{
    if (!hasFlag(AreaFlag::Border))
        return 0.0f;
    const QmSide relative = side.toRelative(getWritingMode());
    if (isTableCell(this))
        return getCellBorderWidth(this, relative, resolved);
    return conditionalWidth(this, relative, name::border_width);
}

bool Area::isBorderSuppressed(QmSide side) const
{
    if (!hasFlag(AreaFlag::Border))
        return false;
    const QmSide relative = side.toRelative(getWritingMode());
    const ZuValue trait = getTrait(sideWidthProperty(relative, name::border_width));
    return !trait.isEmpty() && QmLengthConditional(trait, true).discard && isBreakSide(this, relative);
}

namespace {

enum class Extent
{
    Width,
    Height,
};

// The width or height of the nearest ancestor that has one, for percentages of CSS and XSL properties alike.
ZuLength referenceExtent(const Area* self, Extent wanted, bool turned, bool storedOnly)
{
    bool across = turned;
    for (const Area* p = self; p; p = p->getParentArea()) {
        const bool counts = (!p->isInline() && !p->isLineArea()) || (storedOnly && p->isViewportArea());
        if (!counts)
            continue;
        const bool vertical = p->isVerticalWritingMode();
        const ZuLength inlineExtent = storedOnly ? p->getStoredIPDimRange().value : p->getIPDimRange().value;
        const ZuLength blockExtent = storedOnly ? p->getStoredBPDimRange().value : p->getBPDimRange().value;
        // The block extent gives the width when the axes cross, the height when they agree.
        const bool isBlockExtent = wanted == Extent::Width ? across != vertical : across == vertical;
        ZuLength d = isBlockExtent ? blockExtent : inlineExtent;
        if (self->isCSS()) {
            // A positioned box is the reference through its padding box.
            const FObject* fo = p->getFObject();
            if (fo && fo->getComputedProperty(fp::position, nullptr).getNameValue() != name::static_) {
                const ZuAreaRect padding = p->getPaddingRect();
                d = wanted == Extent::Width ? padding.getWidth() : padding.getHeight();
            }
        }
        if (!d.isAuto()) {
            if (storedOnly || !isBlockExtent)
                return d;
            // A block extent is capped by the room left in the block progression.
            const Area* room = p->isReferenceArea() ? p : p->getContainingReferenceArea();
            const ZuLength limit = room ? room->getAmountLimit(nullptr) : ZuLength::autoLength();
            if (limit.isAuto() || limit <= ZuLength::tolerance())
                return d;
            return std::min(float(d), float(limit));
        }
        // Passing a box turned a quarter measures the other axis above it.
        if (((p->getReferenceOrientation() / 90) & 1) != 0)
            across = !across;
    }
    return ZuLength::autoLength();
}

enum class Progression
{
    Inline,
    Block,
};

ZuLength referenceProgression(const Area* self, Progression wanted, bool turned, bool anyArea)
{
    const bool absolute = !anyArea && self->isCSS() && self->getTrait(fp::position).getNameValue() == name::absolute;
    const FContext* context = self->getFContext();
    const bool inBlockViewport =
        context && context->m_currentArea && context->m_currentArea->getAreaName() == name::BlockViewport;
    bool across = turned;
    for (const Area* p = self; p; p = p->getParentArea()) {
        if (absolute) {
            // The reference of an absolutely positioned CSS box is its nearest positioned viewport.
            const bool positioned = p->isViewportArea() && (p->getTrait(fp::position).getNameValue() != name::static_ ||
                                                            p->getAreaName() == name::AbsoluteViewport);
            if (!positioned)
                continue;
        }
        const bool counts =
            anyArea || (!p->isInline() && !p->isLineArea()) || (wanted == Progression::Block && p->isViewportArea());
        if (!counts)
            continue;
        if (wanted == Progression::Block && self->isCSS()) {
            if (p->isChildOfViewportArea()) {
                if (p->isBpIpSwapped())
                    across = !across;
                continue;
            }
            const bool fixed = across ? p->isIPDimFixed() : p->isBPDimFixed();
            // Regions of every kind (those of CSS pages and their margin boxes too) and pages have their size.
            const bool sized = p->isA(RegionViewportArea::s_typeID) || p->isA(PageViewportArea::s_typeID);
            if (!inBlockViewport && !fixed && !sized) {
                // An auto extent cannot be the reference of a percentage; pseudo-element boxes are passed.
                const FObject* fo = p->getFObject();
                if (fo && fo->isCSS() && fo->isPseudoElement())
                    continue;
                return ZuLength::autoLength();
            }
        }
        const bool takeBlock = (wanted == Progression::Block) != across;
        const ZuLength d = takeBlock ? p->getBPDimRange().value : p->getIPDimRange().value;
        if (!d.isAuto()) {
            if (!absolute)
                return d;
            // The box's padding on both sides of the measured direction.
            const QmSide first = takeBlock ? QmSide_before : QmSide_start;
            const QmSide second = takeBlock ? QmSide_after : QmSide_end;
            ZuLength total = d + p->getPadding(first);
            if (!total.isAuto())
                total = total + p->getPadding(second);
            return total;
        }
        if (p->isBpIpSwapped())
            across = !across;
    }
    return ZuLength::autoLength();
}

} // namespace

ZuLength Area::getReferenceWidth(bool turned, bool storedOnly) const
{
    return referenceExtent(this, Extent::Width, turned, storedOnly);
}

ZuLength Area::getReferenceHeight(bool turned, bool storedOnly) const
{
    return referenceExtent(this, Extent::Height, turned, storedOnly);
}

ZuLength Area::getReferenceIPDim(bool turned, bool anyArea) const
{
    return referenceProgression(this, Progression::Inline, turned, anyArea);
}

ZuLength Area::getReferenceBPDim(bool turned, bool anyArea) const
{
    return referenceProgression(this, Progression::Block, turned, anyArea);
}

} // namespace GyrEngine
