// Provisional: no enclosing construct refuses a page-number check until the element classes say which do.
#include "fotree/FObject.h"

namespace GyrEngine {

ZuName FObject::checkAncestorPageNumberCheck() const
{
    return {};
}

} // namespace GyrEngine
