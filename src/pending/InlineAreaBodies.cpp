// Provisional: inline areas, until text and inline areas are written: no positions, spaces or baselines.
#include "areas/text/InlineArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

InlineArea::InlineArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : NormalArea(document, generatedBy) {}

ZuName InlineArea::getAreaName() const
{
    return {};
}

ZuLength InlineArea::getPosition(QmSide) const
{
    return {};
}

void InlineArea::setPosition(QmSide, ZuLength) {}

ZuLength InlineArea::getAllocContentOffset(QmSide) const
{
    return {};
}

QmSpace InlineArea::getSpace(QmSide) const
{
    return {};
}

void InlineArea::setInlineSpace(QmSide, const QmSpace&) {}

ZuLength InlineArea::getBaselineOffset() const
{
    return {};
}

ZuLength InlineArea::getBaselineOffsetTotal() const
{
    return {};
}

void InlineArea::begin() {}

void InlineArea::finish() {}

ZuPtr<Area> InlineArea::clone(bool) const
{
    return {};
}

ZuLength InlineArea::getBaselineShift() const
{
    return {};
}

ZuLength InlineArea::getAlignmentBaselineOffset() const
{
    return {};
}

bool InlineArea::setIndentHere()
{
    return {};
}

void InlineArea::setLetterWordSpace(const QmSpace&, const QmSpace&) {}

} // namespace GyrEngine
