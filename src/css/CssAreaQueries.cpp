// What the area queries ask of the CSS elements that generated an area.
#include "css/CssAreaQueries.h"

#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"

namespace GyrEngine {

namespace {

const DisplayModel* modelOf(const FObject* element)
{
    const auto* css = zu_cast<XcssElement>(element);
    return css ? css->getDisplayModel() : nullptr;
}

} // namespace

ZuCommonNS::ZuName getDisplayModelName(const FObject* element)
{
    const DisplayModel* model = modelOf(element);
    return model ? model->getName() : ZuCommonNS::ZuName();
}

ZuCommonNS::ZuName getDisplayRoleName(const FObject* element)
{
    const DisplayModel* model = modelOf(element);
    return model ? model->getRoleName() : ZuCommonNS::ZuName();
}

bool isMarkerPseudoElement(const FObject* element)
{
    return element && element->isA(CssTypeId::markerPseudoElement);
}

} // namespace GyrEngine
