// ListBlockArea: The block of a list.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class ListBlockArea : public BlockArea
{
    ZU_DECLARE_TYPE(ListBlockArea, BlockArea, 0xC6352446)
public:
    ListBlockArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
