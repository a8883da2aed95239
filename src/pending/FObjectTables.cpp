// Provisional: line numbering follows the table column of a cell once line-number columns are laid out; until
// then a line-numbering property is the one the object specifies or inherits.
#include "fotree/FObject.h"

namespace GyrEngine {

ZuValue FObject::lineNumberingValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const
{
    return getSpecifiedPropertyValue(name, area, requester, columnNumber).normalizeUnit();
}

} // namespace GyrEngine
