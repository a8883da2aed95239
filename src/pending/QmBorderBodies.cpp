// Provisional: the border questions that read an area's traits wait for the area class; until then a border mix-in
// answers no border.
#include "traits/QmBorder.h"

#include "common/ZuNames.h"

namespace GyrEngine {

ZuLength QmBorder::getBorderWidth(QmSide, bool) const { return 0.0f; }
ZuName QmBorder::getBorderStyle(QmSide) const { return ZuCommonNS::name::none; }
ZuColor QmBorder::getBorderColor(QmSide) const { return ZuColor::noColor(); }
const std::vector<bool>* QmBorder::getBorderPartialOverridden(QmSide) const { return nullptr; }
bool QmBorder::isReverseDiagonalDirection(DiagonalDirection) const { return false; }
ZuLength QmBorder::getDiagonalBorderWidth(DiagonalDirection) const { return 0.0f; }
ZuName QmBorder::getDiagonalBorderStyle(DiagonalDirection) const { return ZuCommonNS::name::none; }
ZuColor QmBorder::getDiagonalBorderColor(DiagonalDirection) const { return ZuColor(); }
bool QmBorder::getBorderRadius(Corner, ZuSizeT<ZuLength>& radius, ZuLength) const
{
    radius = {};
    return true;
}
QmBorder::BoxShadow QmBorder::getBoxShadow(int) const { return {}; }
bool QmBorder::getBorderParts(QmSide, std::vector<ZuLength>& parts) const
{
    parts.clear();
    return false;
}
bool QmBorder::getRoundingBorderMode() const { return true; }

} // namespace GyrEngine
