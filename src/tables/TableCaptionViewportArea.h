// TableCaptionViewportArea: the block-level box of a table caption, holding the caption's reference area.
#pragma once

#include "areas/BlockViewportArea.h"

namespace GyrEngine {

class TableCaptionViewportArea : public BlockViewportArea
{
    ZU_DECLARE_TYPE(TableCaptionViewportArea, BlockViewportArea, 0x5E148B22)
public:
    using BlockViewportArea::BlockViewportArea;

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    QmLengthRange getIPDimRange() const override;
};

} // namespace GyrEngine
