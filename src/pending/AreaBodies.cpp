// Provisional: the area node, until the area core and geometry are written. Areas have no traits, no ids, no
// pieces, no borders and no size beyond their stored ranges; lookups find nothing.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuColor.h"
#include "common/ZuLang.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "common/ZuTransMatrix.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

void Area::finishAttributes() {}

bool Area::appendChildEx(ZuCommonNS::ZuNode*)
{
    return {};
}

UnicodeString Area::getBaseUri() const
{
    return {};
}

void Area::setAttributeEx(ZuName, ZuName, ZuName, const UnicodeString&) {}

void Area::setFlagsAttribute() {}

QmOutlineItem* Area::getOutlineItem() const
{
    return {};
}

QmAnnotation* Area::getAnnotation() const
{
    return {};
}

float Area::getIntrusionAdjustment() const
{
    return {};
}

void Area::setIntrusionAdjustment(bool) {}

float Area::getWidth() const
{
    return ZuLength::autoLength();
}

float Area::getHeight() const
{
    return ZuLength::autoLength();
}

void Area::setWidth(ZuLength width) {}

void Area::setHeight(ZuLength height) {}

void Area::makeEllipsingTextArea(Area* flow) {}

} // namespace GyrEngine
