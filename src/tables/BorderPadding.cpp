/*
 * Stores and answers the border, padding and override values of a cell's four sides. The setters
 * that take a plain number share one helper, which also handles all four sides at once. Override
 * state, part record and partial width are set by separate calls, and the getters combine them
 * when asked.
 */
#include "tables/BorderPadding.h"

#include "common/ZuNames.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool BorderPadding::hasBorder(QmSideEnum side) const
{
    const ZuName style = getBorderStyle(side);
    // A NaN width fails the comparison, so such a side has no border. Only the side's own width
    // counts, not a neighbour's partial width.
    return !style.isEmpty() && style != name::none && float(getOwnBorderWidth(side)) > 0.0f;
}

ZuLength BorderPadding::getBorderWidth(QmSideEnum side) const
{
    const ZuLength own = getOwnBorderWidth(side);
    // This must come before the comparison: NaN is greater than nothing, so the partial width
    // would be returned instead. With real widths, 1 and a partial 3 give 3.
    if (own.isAuto())
        return own;
    const ZuLength partial = getPartialWidth(side);
    return partial.isAuto() || float(own) > float(partial) ? own : partial;
}

const std::vector<bool>* BorderPadding::getPartialOverridden(QmSideEnum side) const
{
    const std::vector<bool>& parts = m_partialOverridden[index(side)];
    // The state is checked as well because setting a plain state leaves an older part record in
    // place. The pointer leads into this object, so it must not outlive it, and a later change of
    // the parts shows through it.
    return getOverridden(side) == Overridden::PartlyOverridden && !parts.empty() ? &parts : nullptr;
}

namespace {

// Stores into one side, or into all four for side -1.
template <typename T, typename V> void storeSide(std::array<T, 4>& sides, int side, const V& value)
{
    // Any other number, such as 4 or -2, stores nothing, whereas the getters wrap a side into 0 to
    // 3.
    if (side == -1)
        sides.fill(value);
    else if (side >= 0 && side < 4)
        sides[static_cast<std::size_t>(side)] = value;
}

} // namespace

void BorderPadding::setBorderStyle(int side, ZuName style)
{
    storeSide(m_borderStyle, side, style);
}

void BorderPadding::setBorderColor(int side, ZuColor color)
{
    storeSide(m_borderColor, side, color);
}

void BorderPadding::setBorderWidth(int side, ZuLength width)
{
    storeSide(m_borderWidth, side, width);
}

void BorderPadding::setPadding(int side, ZuLength padding)
{
    storeSide(m_padding, side, padding);
}

void BorderPadding::setBorder(int side, ZuName style, ZuColor color, ZuLength width)
{
    setBorderStyle(side, style);
    setBorderColor(side, color);
    setBorderWidth(side, width);
}

void BorderPadding::setOverridden(int side, Overridden state)
{
    // The part record and the partial width stay as they were. Comparison covers them too, so two
    // records with the same state can still differ.
    storeSide(m_overridden, side, state);
}

void BorderPadding::setOverridden(QmSideEnum side, const std::vector<bool>& parts)
{
    m_overridden[index(side)] = Overridden::PartlyOverridden;
    m_partialOverridden[index(side)] = parts;
}

void BorderPadding::setPartialWidth(QmSideEnum side, ZuLength width)
{
    m_partialWidth[index(side)] = width;
}

} // namespace GyrEngine
