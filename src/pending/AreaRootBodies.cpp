// Provisional: the area root's form-field registry, which comes with the form-field declarations.
#include "areas/AreaRoot.h"
#include "fotree/FObject.h"
#include "hyphen/QmHyphenationDic.h"

namespace GyrEngine {

QmFieldManager* AreaRoot::getFieldManager()
{
    return {};
}

} // namespace GyrEngine
