// TableAndCaptionArea: the block area around a table and its caption (fo:table-and-caption, and the wrapper box
// of a CSS table).
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class TableAndCaptionArea : public BlockArea
{
    ZU_DECLARE_TYPE(TableAndCaptionArea, BlockArea, 0x58702869)
public:
    using BlockArea::BlockArea;

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    bool canHaveMargin() const override;
    // XSL-FO areas carry them; the wrapper of a CSS table does not.
    bool canHaveBorder() const override { return !isCSS(); }
    bool canHavePadding() const override { return !isCSS(); }
    bool canHaveBackground() const override { return !isCSS(); }
    void finish() override;
};

} // namespace GyrEngine
