// ListItemBodyArea: The body of a list item.
#pragma once

#include "areas/kinds/ListItemSubArea.h"

namespace GyrEngine {

class ListItemBodyArea : public ListItemSubArea
{
    ZU_DECLARE_TYPE(ListItemBodyArea, ListItemSubArea, 0xAE74FE59)
public:
    ListItemBodyArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
