// TableHeaderGroupArea: The background of a table's header.
#pragma once

#include "areas/kinds/TableRowGroupArea.h"

namespace GyrEngine {

class TableHeaderGroupArea : public TableRowGroupArea
{
    ZU_DECLARE_TYPE(TableHeaderGroupArea, TableRowGroupArea, 0x8967AC42)
public:
    TableHeaderGroupArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    Area* getTableArea() const override;
};

} // namespace GyrEngine
