// Provisional: the table numbers of formatting objects, until the table parts exist. No object has a table part
// yet, so none is in a column or a row, and no column width can be proportional.
#include "fotree/FObject.h"

namespace GyrEngine {

int FObject::getTableColumnNumber() const
{
    return 0;
}

int FObject::getTableRowNumber() const
{
    return 0;
}

FObject* FObject::findTableColumn() const
{
    return nullptr;
}

ZuValue FObject::proportionalColumnWidth(const ZuValue&) const
{
    return ZuValue();
}

ZuValue FObject::lineNumberingValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const
{
    return getSpecifiedPropertyValue(name, area, requester, columnNumber).normalizeUnit();
}

} // namespace GyrEngine
