// ListItemLabelArea: The label of a list item; unbreakable from its begin on.
#pragma once

#include "areas/kinds/ListItemSubArea.h"

namespace GyrEngine {

class ListItemLabelArea : public ListItemSubArea
{
    ZU_DECLARE_TYPE(ListItemLabelArea, ListItemSubArea, 0x95A5D15D)
public:
    ListItemLabelArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    void begin() override;
};

} // namespace GyrEngine
