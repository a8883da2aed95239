// Provisional: where a CSS element inherits from, until the CSS documents are written. Only the root element
// stands apart: it has no parent to inherit from.
#include "fotree/FObject.h"

namespace GyrEngine {

const FObject* FObject::cssInheritanceSource(const FObject* parent, FPName) const
{
    return isRoot() ? nullptr : parent;
}

const FObject* FObject::cssParentSource(const FObject* parent, FPName) const
{
    return isRoot() ? nullptr : parent;
}

} // namespace GyrEngine
