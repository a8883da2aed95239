/*
 * Answers the border queries from three values fixed at construction and ignores which side is
 * asked about. Features an outline lacks get a neutral answer: a null pointer, zero, the name
 * none, no colour or false. No method changes the object, so the queries may come in any order.
 */
#include "traits/QmOutlineBorder.h"

#include "common/ZuNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

// The flag has no effect: the stored width comes back even when the style is none.
ZuLength QmOutlineBorder::getBorderWidth(QmSide, bool) const
{
    return m_width;
}

ZuName QmOutlineBorder::getBorderStyle(QmSide) const
{
    return m_style;
}

ZuColor QmOutlineBorder::getBorderColor(QmSide) const
{
    return m_color;
}

QmBorder::StyleAndColor QmOutlineBorder::getBorderStyleAndColor(QmSide) const
{
    return {m_style, m_color};
}

const std::vector<bool>* QmOutlineBorder::getBorderPartialOverridden(QmSide) const
{
    return nullptr;
}

bool QmOutlineBorder::isReverseDiagonalDirection(DiagonalDirection) const
{
    return false;
}

ZuLength QmOutlineBorder::getDiagonalBorderWidth(DiagonalDirection) const
{
    return 0.0f;
}

ZuName QmOutlineBorder::getDiagonalBorderStyle(DiagonalDirection) const
{
    return name::none;
}

ZuColor QmOutlineBorder::getDiagonalBorderColor(DiagonalDirection) const
{
    return ZuColor::noColor();
}

bool QmOutlineBorder::getBorderRadius(Corner, ZuSizeT<ZuLength>& radius, ZuLength) const
{
    // Written although the result is false, so a caller that ignores the result still reads zero
    // radii.
    radius = ZuSizeT<ZuLength>{0.0f, 0.0f};
    return false;
}

QmBorder::BoxShadow QmOutlineBorder::getBoxShadow(int) const
{
    return {};
}

bool QmOutlineBorder::getBorderParts(QmSide, std::vector<ZuLength>&) const
{
    return false;
}

bool QmOutlineBorder::getBorderThicknesses(const ZuValue&, ZuValue*, int) const
{
    // The output stays untouched, so the result must be tested before reading it.
    return false;
}

bool QmOutlineBorder::getBorderWaveForm(const ZuValue&, BorderWaveForm*) const
{
    return false;
}

bool QmOutlineBorder::getRoundingBorderMode() const
{
    return false;
}

} // namespace GyrEngine
