// Provisional: property evaluation on formatting objects, until the property evaluator is in. Initial keywords
// stay keywords, and a computed value is the specified value as parsed, checked against its definition.
#include "engine/Errors.h"
#include "fotree/FObject.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

ZuValue FObject::evaluateInitialKeyword(ZuName keyword, FPName) const
{
    return ZuValue(keyword);
}

void FObject::setComputedProperty(FPName name)
{
    ZuValue specified = getSpecifiedPropertyValue(name, nullptr, nullptr, 0);
    ZuValue value = specified;
    const QmSettings* settings = getSettings();
    const int mode = settings && settings->isLooseFamilyNameSyntax(isCSS()) ? FPName::CHECK_LOOSE_FAMILY : 0;
    if (!value.isNull() && !name.checkPropertyValue(value, nullptr, mode)) {
        issueError(QmEngineErrorCode::InvalidPropertyValue, name.getQName().toString(), specified.toString());
        value = ZuValue();
    }
    setComputedProperty(name, value);
}

} // namespace GyrEngine
