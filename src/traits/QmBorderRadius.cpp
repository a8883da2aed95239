// Rounded corners and box shadows of an area's border box.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "properties/FPNames.h"
#include "tables/TableCellBorders.h"
#include "traits/QmBorder.h"
#include "traits/QmLengthConditional.h"
#include "traits/QmShadowLayer.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

struct CornerSides
{
    QmSideEnum vertical;   // the horizontal edge it joins: top or bottom
    QmSideEnum horizontal; // the vertical edge it joins: left or right
    FPName radius;
};

// The numeric value of the corner is the index, so the rows must stay in the order of the `Corner`
// enumerators; the mask keeps the index within the four rows.
const CornerSides& cornerSides(QmBorder::Corner corner)
{
    static const CornerSides corners[] = {
        {QmSide_top, QmSide_left, fp::border_top_left_radius},
        {QmSide_top, QmSide_right, fp::border_top_right_radius},
        {QmSide_bottom, QmSide_left, fp::border_bottom_left_radius},
        {QmSide_bottom, QmSide_right, fp::border_bottom_right_radius},
    };
    return corners[corner & 3];
}

// Whether a border is dropped where the area is broken: `clone` keeps it, so does `border-break: close` in CSS.
bool discardsAtBreaks(const Area* area, const ZuValue& width)
{
    // This is the fallback handed to `QmLengthConditional` together with the width. `clone` is
    // looked at first; `border_break` is read for CSS areas alone.
    bool discardByDefault = true;
    if (area->getTrait(fp::box_decoration_break).getNameValue() == name::clone)
        discardByDefault = false;
    else if (area->isCSS())
        discardByDefault = area->getTrait(fp::border_break).getNameValue() != name::close;
    return QmLengthConditional(width, discardByDefault).discard;
}

// `relative` must be a side relative to the writing mode. An inline area breaks at start and end,
// other areas at before and after: a block with `HasNext` set is broken at its after edge.
bool isBrokenEdge(const Area* area, QmSide relative)
{
    const bool isInline = area->isInline();
    if (area->hasFlag(AreaFlag::HasPrevious) && relative == (isInline ? QmSide_start : QmSide_before))
        return true;
    return area->hasFlag(AreaFlag::HasNext) && relative == (isInline ? QmSide_end : QmSide_after);
}

bool isRadiusTerm(const ZuValue& value)
{
    return value.isAbsoluteLength() || value.isPercent() || (value.isList() && value.getArrayCount() > 0);
}

// A radius term against the extent of its axis.
ZuLength radiusAgainst(const ZuValue& value, ZuLength extent)
{
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    return value.sumItem(extent).getLengthValue();
}

// The area whose radius applies to a corner: a collapsed table's own corners for its cells and rows.
const Area* cornerOwner(const Area* area, const CornerSides& sides)
{
    // The edge that lies in the block direction: left or right in vertical writing, top or bottom
    // otherwise. Suppression is checked on this edge alone.
    const QmSide suppressionSide = area->isVerticalWritingMode() ? sides.horizontal : sides.vertical;
    const ZuName areaName = area->getAreaName();
    const Area* table = (areaName == name::TableCell || areaName == name::TableRow) ? area->getTableArea() : nullptr;
    if (table && !table->isBorderSeparate()) {
        if (!table->hasFlag(AreaFlag::SpecialBorder))
            return nullptr;
        // `isCellTableEdge` is asked with relative sides, so the corner's two physical sides are
        // first turned by the table's writing mode, not the area's own.
        const ZuWritingMode mode = table->getWritingMode();
        const QmSide first = QmSide(sides.vertical).toRelative(mode);
        const QmSide second = QmSide(sides.horizontal).toRelative(mode);
        if (area->isBorderSuppressed(suppressionSide))
            return nullptr;
        if (areaName == name::TableCell)
            return isCellTableEdge(area, first) && isCellTableEdge(area, second) ? table : nullptr;
        // A row is tested in the block direction alone: for the table's radius to apply, it must
        // have no previous row at a before corner and no next row at an after corner.
        const bool before = first == QmSide_before || second == QmSide_before;
        const Area* neighbour = before ? getPreviousTableRow(area) : getNextTableRow(area);
        return neighbour ? nullptr : table;
    }
    if (!area->hasFlag(AreaFlag::SpecialBorder) || area->isBorderSuppressed(suppressionSide))
        return nullptr;
    return area;
}

} // namespace

// The radius is zeroed first, so each early return leaves a square corner and answers true. False
// comes back just when both final radii are positive and a side's style has rounding mode 0, as
// `dashed` has.
bool QmBorder::getBorderRadius(Corner corner, ZuSizeT<ZuLength>& radius, ZuLength offset) const
{
    radius = {0.0f, 0.0f};
    const Area* area = borderArea();
    if (!area)
        return true;
    const CornerSides& sides = cornerSides(corner);
    const ZuName verticalStyle = getBorderStyle(sides.vertical);
    const ZuName horizontalStyle = getBorderStyle(sides.horizontal);

    // A corner on an edge where the area was broken stays square, unless the border is kept at breaks.
    const QmSide widthSide =
        QmSide(area->isInline() ? sides.horizontal : sides.vertical).toRelative(area->getWritingMode());
    ZuValue width = area->getTrait(FPName(widthSide.concatName(name::border_width)));
    if (width.isEmpty())
        width = ZuValue(ZuLength(0.0f));
    if (isBrokenEdge(area, widthSide) && discardsAtBreaks(area, width))
        return true;

    // Waves are never rounded; dots and dashes are, but say so by answering false.
    bool round = true;
    if (getRoundingBorderMode()) {
        // One wavy side squares the corner at once, whatever the other side is; a `solid` side
        // meeting a `dashed` one keeps the radius but clears `round`.
        for (ZuName style : {verticalStyle, horizontalStyle}) {
            const int mode = getRoundingBorderMode(style);
            if (mode < 0)
                return true;
            if (mode == 0)
                round = false;
        }
    }

    // A side drawn in parts keeps its corners square.
    std::vector<ZuLength> parts;
    // `getBorderParts` clears the list on entry and fills it just on success, so an empty list
    // after these calls means that neither side is drawn in parts.
    if (!getBorderParts(sides.vertical, parts))
        getBorderParts(sides.horizontal, parts);
    if (!parts.empty())
        return true;

    const Area* owner = cornerOwner(area, sides);
    if (!owner)
        return true;
    const ZuValue value = owner->getTrait(sides.radius);
    if (value.isEmpty())
        return true;
    // Percentages resolve against the owner's box, which for a corner cell of a collapsed table is
    // the table's: 10% of 200 by 100 gives 20 and 10.
    const ZuAreaRect box = owner->getBorderRect();
    const ZuLength boxWidth = box.getWidth();
    const ZuLength boxHeight = box.getHeight();
    ZuLength horizontal = 0.0f;
    ZuLength vertical = 0.0f;
    if (value.isAbsoluteLength()) {
        horizontal = vertical = value.getLengthValue();
    } else if (isRadiusTerm(value)) { // a percentage or an expression, against each axis
        horizontal = radiusAgainst(value, boxWidth);
        vertical = radiusAgainst(value, boxHeight);
    } else {
        ZuTokenizer tokens(value.toString());
        ZuValue first = tokens.nextTokenValueSigned();
        ZuValue second = tokens.nextTokenValueSigned();
        // A bare 0 carries no unit, so it is turned into a zero length before the terms are
        // checked: `0 5pt` gives 0 across and 5 down.
        for (ZuValue* term : {&first, &second})
            if (term->isInteger() && term->isPlainNumber() && term->getIntegerValue() == 0)
                *term = ZuValue(ZuLength(0.0f));
        // A second term that is missing or unusable takes the first, so one term serves both axes.
        if (!isRadiusTerm(second))
            second = first;
        if (!isRadiusTerm(first))
            return true;
        horizontal = radiusAgainst(first, boxWidth);
        vertical = radiusAgainst(second, boxHeight);
    }

    // The corner cell of a collapsed table bounds the table's radius.
    if (area->getAreaName() == name::TableViewport && !owner->isBorderSeparate()) {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() != name::Table)
                continue;
            const int rows = getTableRowCount(child);
            const int columns = getTableColumnCount(child);
            // Rows and columns count from 1, so the corner cell is found at 1 or at the last row
            // or column.
            const int row = corner == TopLeft || corner == TopRight ? 1 : rows;
            const int column = corner == TopLeft || corner == BottomLeft ? 1 : columns;
            if (const Area* cell = getTableOccupantCell(child, row, column)) {
                const ZuAreaRect cellBox = cell->getBorderRect();
                // Half the corner cell is the limit: a radius of 20 with a cell 30 wide comes down
                // to 15. The offset is added afterwards and is not bound by this limit.
                horizontal = std::min(float(horizontal), 0.5f * cellBox.getWidth());
                vertical = std::min(float(vertical), 0.5f * cellBox.getHeight());
            }
            break;
        }
    }

    if (float(offset) != 0.0f) {
        // A zero radius stays zero whatever the offset; others move with it but not below zero: 5
        // with offset 2 gives 7, with offset -8 gives 0.
        for (ZuLength* r : {&horizontal, &vertical}) {
            if (float(*r) == 0.0f || r->isAuto())
                continue;
            *r = std::max(0.0f, float(*r) + float(offset));
        }
    }
    radius = {horizontal, vertical};
    return horizontal > 0.0f && vertical > 0.0f ? round : true;
}

QmBorder::BoxShadow QmBorder::getBoxShadow(int index) const
{
    BoxShadow shadow;
    const Area* area = borderArea();
    if (!area || !area->hasFlag(AreaFlag::SpecialBorder))
        return shadow;
    const QmShadowLayer layer = QmShadowLayer::read(area->getTrait(fp::box_shadow), index, area, 4);
    shadow.inset = layer.inset;
    shadow.valid = layer.valid;
    shadow.offsetX = layer.lengths[0];
    shadow.offsetY = layer.lengths[1];
    shadow.spread = layer.lengths[3];
    if (layer.lengths[2] < 0.0f) {
        // A negative blur takes the offsets with it.
        shadow.offsetX = 0.0f;
        shadow.offsetY = 0.0f;
    } else {
        shadow.blur = layer.lengths[2];
    }
    // The area's own colour stands in just for a valid layer that names none; an invalid layer
    // keeps the colour it was read with.
    shadow.color = layer.colorFound || !layer.valid ? layer.color : area->getColor();
    return shadow;
}

} // namespace GyrEngine
