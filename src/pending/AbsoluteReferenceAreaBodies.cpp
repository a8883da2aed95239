// Provisional: reference areas, until stacking is written: no offsets, no floats, no room.
#include "areas/AbsoluteReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

AbsoluteReferenceArea::AbsoluteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : Area(document, generatedBy)
{
}

AbsoluteReferenceArea::~AbsoluteReferenceArea() = default;

ZuName AbsoluteReferenceArea::getAreaClass() const
{
    return {};
}

ZuLength AbsoluteReferenceArea::getPosition(QmSide) const
{
    return {};
}

void AbsoluteReferenceArea::setPosition(QmSide, ZuLength) {}

QmLengthRange AbsoluteReferenceArea::getBPDimRange() const
{
    return {};
}

QmLengthRange AbsoluteReferenceArea::getIPDimRange() const
{
    return {};
}

void AbsoluteReferenceArea::setBPDimRange(const QmLengthRange&) {}

void AbsoluteReferenceArea::setIPDimRange(const QmLengthRange&) {}

QmSpace AbsoluteReferenceArea::getSpace(QmSide) const
{
    return {};
}

ZuLength AbsoluteReferenceArea::getAmountLimit(Area*) const
{
    return {};
}

void AbsoluteReferenceArea::begin() {}

void AbsoluteReferenceArea::finish() {}

ZuPtr<Area> AbsoluteReferenceArea::clone(bool) const
{
    return {};
}

bool AbsoluteReferenceArea::hasPrecedingPendingFloat(const Area*, bool) const
{
    return {};
}

bool AbsoluteReferenceArea::hasFixedAbsoluteFloatArea() const
{
    return {};
}

bool AbsoluteReferenceArea::notifyAddFloatReferenceArea(const Area*)
{
    return {};
}

bool AbsoluteReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    return {};
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatArea() const
{
    return {};
}

ZuLength AbsoluteReferenceArea::resolveGrUnit(const ZuValue&, QmSide, ZuLength, int) const
{
    return {};
}

void AbsoluteReferenceArea::sortZOrder() {}

const Area* AbsoluteReferenceArea::getParentBreakArea(const Area*) const
{
    return {};
}

bool AbsoluteReferenceArea::notifyAddFloatReferenceAreaChild(const Area*)
{
    return {};
}

void AbsoluteReferenceArea::clearFloatInfo() {}

void AbsoluteReferenceArea::finishFloatArea() {}

void AbsoluteReferenceArea::reautoFloatReferenceArea() {}

void AbsoluteReferenceArea::addFloatReferenceArea(FloatReferenceArea* area) {}

bool AbsoluteReferenceArea::hasChildAbsoluteFloatArea(const Area* area) const
{
    return false;
}

bool AbsoluteReferenceArea::hasPendingFloatReferenceArea() const
{
    return false;
}

bool AbsoluteReferenceArea::isSimpleFlow(bool acceptEmpty) const
{
    return true;
}

} // namespace GyrEngine
