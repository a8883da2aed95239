// Provisional: the area root's layer settings and form-field registry, which come with the layer and form-field declarations.
#include "areas/AreaRoot.h"
#include "fotree/FObject.h"
#include "hyphen/QmHyphenationDic.h"

namespace GyrEngine {

void AreaRoot::parseLayerSetting(const FObject*) {}

QmFieldManager* AreaRoot::getFieldManager()
{
    return {};
}

} // namespace GyrEngine
