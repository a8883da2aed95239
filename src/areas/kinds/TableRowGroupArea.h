// TableRowGroupArea: The background of a row group of a table; drawn only where the table collapses its borders.
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

class TableRowGroupArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableRowGroupArea, AbsoluteReferenceArea, 0x617C8DE1)
public:
    TableRowGroupArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return !isBorderSeparate(); }
    bool isTableRelated() const override { return true; }
    // The border model of the table that holds the area; false outside a table.
    bool isBorderSeparate() const override;
};

} // namespace GyrEngine
