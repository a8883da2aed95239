// ColumnruleArea: A rule between two columns.
#pragma once

#include "areas/kinds/BarReferenceArea.h"

namespace GyrEngine {

class ColumnruleArea : public BarReferenceArea
{
    ZU_DECLARE_TYPE(ColumnruleArea, BarReferenceArea, 0xF61791E2)
public:
    ColumnruleArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
