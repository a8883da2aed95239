// TableColumnArea: The background of a column of a table; drawn only where the table collapses its borders.
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

class TableColumnArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableColumnArea, AbsoluteReferenceArea, 0x465A9197)
public:
    TableColumnArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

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
