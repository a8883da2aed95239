// The border questions of an area: widths, styles and colours per side, partial overrides of table cells, the
// diagonal borders and the rounding switch.
#include "traits/QmBorder.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellBorders.h"

namespace GyrEngine {

using namespace ZuCommonNS;

ZuLength QmBorder::getBorderWidth(QmSide side, bool resolved) const
{
    const Area* area = borderArea();
    // The side is passed on as given, without turning it into a relative one as the style and
    // colour questions do.
    return area ? area->getBorderWidth(side, resolved) : ZuLength(0.0f);
}

namespace {

// The style and colour of a side that no neighbour overrides, `relative` being the side in the area's writing mode.
ZuName styleOf(const Area* area, QmSide relative)
{
    // Table cells don't answer from their own trait here; their style comes from the cell border
    // functions.
    if (area->getAreaName() == name::TableCell)
        return getCellBorderStyle(area, relative);
    const ZuValue style = area->getTrait(FPName(relative.concatName(name::border_style)));
    // A trait that isn't set means no border line, so callers always get a style name to compare.
    if (style.isEmpty())
        return name::none;
    return style.getNameValue();
}

ZuColor colorOf(const Area* area, QmSide relative)
{
    if (area->getAreaName() == name::TableCell)
        return getCellBorderColor(area, relative);
    const ZuValue color = area->getTrait(FPName(relative.concatName(name::border_color)));
    return color.isEmpty() ? ZuColor::noColor() : color.getColorValue();
}

} // namespace

ZuName QmBorder::getBorderStyle(QmSide side) const
{
    const Area* area = borderArea();
    // The override test takes the side as the caller gave it; only the lookup after it uses the
    // side relative to the writing mode. Table rows answer none whatever their traits say.
    if (!area || area->getAreaName() == name::TableRow || area->isBorderOverridden(side))
        return name::none;
    return styleOf(area, side.toRelative(area->getWritingMode()));
}

ZuColor QmBorder::getBorderColor(QmSide side) const
{
    const Area* area = borderArea();
    // Rows aren't excluded here, so a row can report a colour for a side whose style is none.
    if (!area || area->isBorderOverridden(side))
        return ZuColor::noColor();
    return colorOf(area, side.toRelative(area->getWritingMode()));
}

// Gives the same answers as getBorderStyle() and getBorderColor() together while finding the area
// and the relative side once. A change to the rules of either has to be made here too, such as the
// one that a row has no style but keeps its colour.
QmBorder::StyleAndColor QmBorder::getBorderStyleAndColor(QmSide side) const
{
    const Area* area = borderArea();
    if (!area || area->isBorderOverridden(side))
        return {name::none, ZuColor::noColor()};
    const QmSide relative = side.toRelative(area->getWritingMode());
    const ZuName style = area->getAreaName() == name::TableRow ? ZuName(name::none) : styleOf(area, relative);
    return {style, colorOf(area, relative)};
}

const std::vector<bool>* QmBorder::getBorderPartialOverridden(QmSide side) const
{
    const Area* area = borderArea();
    // Partial overrides exist for table cells alone, so null is the normal answer for other areas
    // and callers must test for it.
    if (!area || area->getAreaName() != name::TableCell)
        return nullptr;
    return getCellPartialOverridden(area, side.toRelative(area->getWritingMode()));
}

QmBorder::SideBorder QmBorder::getBorderSide(QmSide side) const
{
    // A cell object answers for the whole side itself. An area that is named a cell but isn't a
    // TableCellArea falls through and is put together from the single questions below.
    if (const Area* area = borderArea(); area && area->getAreaName() == name::TableCell)
        if (const auto* cell = zu_cast<TableCellArea>(area))
            return cell->getBorderSide(side);
    const StyleAndColor line = getBorderStyleAndColor(side);
    // The width is asked for as resolved, and the override list is null here unless the area is
    // named a table cell.
    return {getBorderWidth(side, true), line.style, line.color, getBorderPartialOverridden(side)};
}

// Turns a direction into the choice between the two trait families. ReverseDiagonal names a family
// outright and ignores the writing mode, while the corner-to-corner directions depend on it. In
// lr_tb, top-left to bottom-right uses the plain family; in rl_tb the same line uses the reverse
// one. Without an area lr_tb is assumed, and any other direction means the plain family.
bool QmBorder::isReverseDiagonalDirection(DiagonalDirection direction) const
{
    const Area* area = borderArea();
    const ZuWritingMode mode = area ? area->getWritingMode() : ZuWritingMode::lr_tb;
    // In these modes the relative diagonal runs from the top-right corner to the bottom-left one.
    const bool mirrored = mode == ZuWritingMode::rl_tb || mode == ZuWritingMode::tb_rl ||
                          mode == ZuWritingMode::lr_bt || mode == ZuWritingMode::bt_lr;
    switch (direction) {
    case ReverseDiagonal:
        return true;
    case TopLeftToBottomRight:
        return mirrored;
    case TopRightToBottomLeft:
        return !mirrored;
    default:
        return false;
    }
}

namespace {

// The three traits of one diagonal, kept together so that width, style and colour are read from
// the same family.
struct DiagonalFamily
{
    FPName width;
    FPName style;
    FPName color;
};

const DiagonalFamily& diagonalFamily(bool reverse)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Nothing here depends on the order in which globals are initialised at start-up.
    static const DiagonalFamily diagonal{fp::diagonal_border_width, fp::diagonal_border_style,
                                         fp::diagonal_border_color};
    static const DiagonalFamily reverseDiagonal{fp::reverse_diagonal_border_width, fp::reverse_diagonal_border_style,
                                                fp::reverse_diagonal_border_color};
    return reverse ? reverseDiagonal : diagonal;
}

} // namespace

ZuLength QmBorder::getDiagonalBorderWidth(DiagonalDirection direction) const
{
    const Area* area = borderArea();
    // Diagonal traits are read only when the area carries the SpecialBorder flag. Setting the
    // traits without the flag has no effect on this answer, nor on the style and colour below.
    if (!area || !area->hasFlag(AreaFlag::SpecialBorder))
        return 0.0f;
    return area->getTrait(diagonalFamily(isReverseDiagonalDirection(direction)).width).getLengthValue();
}

ZuName QmBorder::getDiagonalBorderStyle(DiagonalDirection direction) const
{
    const Area* area = borderArea();
    if (!area || !area->hasFlag(AreaFlag::SpecialBorder))
        return name::none;
    return area->getTrait(diagonalFamily(isReverseDiagonalDirection(direction)).style).getNameValue();
}

ZuColor QmBorder::getDiagonalBorderColor(DiagonalDirection direction) const
{
    const Area* area = borderArea();
    // The colour falls back to a default-built ZuColor, where the side questions use noColor().
    if (!area || !area->hasFlag(AreaFlag::SpecialBorder))
        return ZuColor();
    return area->getTrait(diagonalFamily(isReverseDiagonalDirection(direction)).color).getColorValue();
}

bool QmBorder::getRoundingBorderMode() const
{
    const Area* area = borderArea();
    const QmSettings* settings = area ? area->getSettings() : nullptr;
    // Rounding is on unless the settings hold exactly 5. An area without settings, or no area at
    // all, counts as on.
    return !settings || settings->getRoundingBorderMode() != 5;
}

} // namespace GyrEngine
