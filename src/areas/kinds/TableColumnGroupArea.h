// TableColumnGroupArea: The background of a column group of a table.
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrEngine {

class TableColumnGroupArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableColumnGroupArea, AbsoluteReferenceArea, 0x1B37BB63)
public:
    TableColumnGroupArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    // A column group shows its background behind its columns, in either border model.
    bool canHaveBackground() const override { return true; }
    bool isTableRelated() const override { return true; }
};

} // namespace GyrEngine
