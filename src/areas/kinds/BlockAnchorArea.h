// BlockAnchorArea: The anchor in the block flow of a float or footnote placed elsewhere. It takes no margin, border,
// padding or background.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class BlockAnchorArea : public BlockArea
{
    ZU_DECLARE_TYPE(BlockAnchorArea, BlockArea, 0xC315405A)
public:
    BlockAnchorArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
};

} // namespace GyrEngine
