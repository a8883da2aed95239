// QmOutlineBorder: a border of one width, style and colour on every side, belonging to no area, so that an outline
// is drawn through the same border code as the borders of areas. It has no diagonals, radii, shadows or parts.
#pragma once

#include "traits/QmBorder.h"

namespace GyrEngine {

class QmOutlineBorder : public QmBorder
{
public:
    QmOutlineBorder(ZuLength width, ZuName style, const ZuColor& color) : m_width(width), m_style(style), m_color(color)
    {
    }

    ZuLength getBorderWidth(QmSide side, bool resolved) const override;
    ZuName getBorderStyle(QmSide side) const override;
    ZuColor getBorderColor(QmSide side) const override;
    StyleAndColor getBorderStyleAndColor(QmSide side) const override;
    const std::vector<bool>* getBorderPartialOverridden(QmSide side) const override;
    bool isReverseDiagonalDirection(DiagonalDirection direction) const override;
    ZuLength getDiagonalBorderWidth(DiagonalDirection direction) const override;
    ZuName getDiagonalBorderStyle(DiagonalDirection direction) const override;
    ZuColor getDiagonalBorderColor(DiagonalDirection direction) const override;
    // Square corners: (0, 0) and false.
    bool getBorderRadius(Corner corner, ZuSizeT<ZuLength>& radius, ZuLength offset) const override;
    BoxShadow getBoxShadow(int index) const override;
    // The outline is drawn whole; `parts` is left as it was.
    bool getBorderParts(QmSide side, std::vector<ZuLength>& parts) const override;
    bool getBorderThicknesses(const ZuValue& value, ZuValue* out, int count) const override;
    bool getBorderWaveForm(const ZuValue& value, BorderWaveForm* out) const override;
    bool getRoundingBorderMode() const override;

private:
    ZuLength m_width;
    ZuName m_style;
    ZuColor m_color;
};

} // namespace GyrEngine
