// Provisional: what property resolution asks of areas, the formatting context, sides and markers, until the area
// subsystem, the formatting context, the traits and the marker classes are written. No area has a known size or
// traits, no reference area is current, names have no relative form, and no content is retrieved.
#include "areas/Area.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"

#include <cmath>

namespace GyrEngine {

ZuCommonNS::ZuValue Area::getTrait(FPName) const
{
    return {};
}

bool Area::isReferenceArea() const
{
    return false;
}

Area* Area::getContainingReferenceArea() const
{
    return nullptr;
}

FObject* Area::getFObject() const
{
    return nullptr;
}

bool Area::isNormalArea() const
{
    return true;
}

bool Area::isBlock() const
{
    return false;
}

bool Area::isGraphic() const
{
    return false;
}

bool Area::canHaveMargin() const
{
    return false;
}

bool Area::isBPDimFixed() const
{
    return false;
}

bool Area::isVerticalWritingMode() const
{
    return false;
}

float Area::getIPDimValue() const
{
    return std::nanf("");
}

float Area::getBPDimValue() const
{
    return std::nanf("");
}

float Area::getIPDimWithoutBorderPaddingSpacing() const
{
    return std::nanf("");
}

float Area::getReferenceIPDim(bool, bool) const
{
    return std::nanf("");
}

float Area::getReferenceBPDim(bool, bool) const
{
    return std::nanf("");
}

float Area::getReferenceWidth(bool, bool) const
{
    return std::nanf("");
}

float Area::getReferenceHeight(bool, bool) const
{
    return std::nanf("");
}

float Area::getIntrusionAdjustment() const
{
    return 0;
}

Area* FContext::getCurrentReferenceArea() const
{
    return nullptr;
}

Area* FContext::getCurrentRegionBodyArea() const
{
    return nullptr;
}

bool FOMarker::isRetrievableFO(const FObject*)
{
    return false;
}

FObject* FOMarker::getRetrieverFO(const FObject*, const FObject*, const Area*)
{
    return nullptr;
}

} // namespace GyrEngine
