// Provisional: what the area node owes to subsystems still to come: the width and height that CSS pages and
// gradients read, and ellipsis lines. Until then none of them is read or kept.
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
