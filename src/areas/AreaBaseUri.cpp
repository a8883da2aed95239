// The base URI of an area: what relative references on it (images, destinations) resolve against.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

UnicodeString Area::getBaseUri() const
{
    if (FObject* fo = getGeneratedByNode())
        return fo->getBaseUri();
    // An area read back from a file carries the base of what it was made from as a trait, or inherits it.
    for (const Area* area = this; area; area = area->getParentArea()) {
        const ZuValue& base = area->getAttributeValueNS({}, fp::base_uri.toName());
        if (!base.isEmpty() && !base.toString().isEmpty())
            return base.toString();
    }
    const AreaTree* tree = getAreaTree();
    return tree ? tree->getBaseUri() : UnicodeString();
}

} // namespace GyrEngine
