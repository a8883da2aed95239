// TableFooterGroupArea: The background of a table's footer.
#pragma once

#include "areas/kinds/TableRowGroupArea.h"

namespace GyrEngine {

class TableFooterGroupArea : public TableRowGroupArea
{
    ZU_DECLARE_TYPE(TableFooterGroupArea, TableRowGroupArea, 0xA53626B4)
public:
    TableFooterGroupArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    Area* getTableArea() const override;
};

} // namespace GyrEngine
