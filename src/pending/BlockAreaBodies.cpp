// Provisional: block areas, until stacking is written: they have no position, spaces or indents.
#include "areas/BlockArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

BlockArea::BlockArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : NormalArea(document, generatedBy) {}

ZuName BlockArea::getAreaName() const
{
    return {};
}

ZuLength BlockArea::getPosition(QmSide) const
{
    return {};
}

void BlockArea::setPosition(QmSide, ZuLength) {}

ZuLength BlockArea::getAllocContentOffset(QmSide) const
{
    return {};
}

int BlockArea::getBidiLevel() const
{
    return {};
}

ZuLength BlockArea::getAmountLimit(Area*) const
{
    return {};
}

QmSpace BlockArea::getSpace(QmSide) const
{
    return {};
}

void BlockArea::setBlockSpace(QmSide, const QmSpace&) {}

ZuLength BlockArea::getIndent(QmSide) const
{
    return {};
}

ZuLength BlockArea::getIntrusionAdjustment(QmSide) const
{
    return {};
}

ZuPtr<Area> BlockArea::clone(bool) const
{
    return {};
}

void BlockArea::begin() {}

void BlockArea::finish() {}

void BlockArea::refinish() {}

void BlockArea::checkSuppressIfFirstOnPage() {}

bool BlockArea::isFirstOnPage() const
{
    return {};
}

void BlockArea::suppressIfFirstOnPage() {}

} // namespace GyrEngine
