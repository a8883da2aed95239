// FormArea: The block of a form.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class FormArea : public BlockArea
{
    ZU_DECLARE_TYPE(FormArea, BlockArea, 0xFD2CBF0E)
public:
    FormArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
