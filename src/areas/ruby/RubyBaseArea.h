// RubyBaseArea: the base of a ruby container, a block holding one line of base text.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class RubyBaseArea : public BlockArea
{
    ZU_DECLARE_TYPE(RubyBaseArea, BlockArea, 0xA08DA238)
public:
    RubyBaseArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    int getBidiLevel() const override { return 0; }
};

} // namespace GyrEngine
