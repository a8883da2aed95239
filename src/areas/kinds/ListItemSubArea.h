// ListItemSubArea: The base of the label and body areas of a list item; neither takes a margin, border, padding or background.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class ListItemSubArea : public BlockArea
{
    ZU_DECLARE_TYPE(ListItemSubArea, BlockArea, 0x55210D9B)
public:
    ListItemSubArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
};

} // namespace GyrEngine
